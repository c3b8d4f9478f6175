/*
 * Fills a ProfileDocument in memory with a project file's sections and keys; nothing reaches disk
 * here, and the caller takes document() once every section is written. Each write method turns one
 * record or section into text keys through put, which clears ok_ for good when the document
 * refuses a value, while later puts still run. Path values pass through putPath to be stored
 * relative to the project path. Where a count key exists, it is written after the records it
 * counts, and those records are numbered from 1.
 */
#include "project/ProjectFileWriter.h"

#include "lang/FlagText.h"
#include "platform/ProjectPaths.h"
#include "project/ProjectFileKeys.h"
#include "project/ProjectValueText.h"

namespace tarvix {

using namespace ProjectKeys;

namespace {

QString booleanWord(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A CRLF pair is replaced before lone CR and LF, so "a\r\nb" becomes "a b" with one blank, not
// two.
QString onOneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

}  // namespace

ProjectFileWriter::ProjectFileWriter(QString projectPath) : projectPath_(std::move(projectPath)) {}

void ProjectFileWriter::put(const QString& section, const QString& key, const QString& value) {
  // A refused value leaves ok_ false for the rest of this writer; the save checks ok() before
  // anything is written to disk.
  if (!document_.setValue(section, key, value)) ok_ = false;
}

void ProjectFileWriter::putNumber(const QString& section, const QString& key, qint64 value) {
  put(section, key, QString::number(value));
}

void ProjectFileWriter::putPath(const QString& section, const QString& key, const QString& path) {
  // An empty path stays empty instead of being made relative.
  put(section, key, path.isEmpty() ? QString() : RelativePath(projectPath_, path));
}

void ProjectFileWriter::writeScriptRow(const QString& rowNumber, const ScriptRowRecord& row) {
  const QString section = kScriptRow + QLatin1Char('(') + rowNumber + QLatin1Char(')');
  putPath(section, QStringLiteral("File"), row.fullPath);
  put(section, QStringLiteral("Startup"), row.startup);
  put(section, QStringLiteral("Checked"), FlagText(row.checked));
  put(section, QStringLiteral("Locked"), FlagText(row.locked));
  put(section, QStringLiteral("System"), FlagText(row.system));
  // With no breakpoints at all, the row gets no breakpoint keys and no count key.
  if (row.breakpoints.empty()) return;
  int i = 0;
  for (const auto& [line, point] : row.breakpoints) {
    if (point.temporary) continue;
    put(section, breakpointKey(++i),
        QStringLiteral("%1,%2,%3").arg(line).arg(point.hitCount).arg(onOneLine(point.condition)));
  }
  // i counts only the written breakpoints, so BreakpointCount matches the last key.
  putNumber(section, kBreakpointCount, i);
}

void ProjectFileWriter::writeEvents(const QString& scriptName, const EventSettingList& bindings) {
  put(kEvent, QStringLiteral("ScriptName"), scriptName);
  int i = 0;
  // Event records are numbered from 1 in list order; no count key is written for them.
  for (const auto& binding : bindings) {
    const QString section = record(kEvent, ++i);
    put(section, QStringLiteral("VarsID"), binding->m_strVarsID);
    put(section, QStringLiteral("HandleName"), binding->m_strHandlerName);
  }
}

void ProjectFileWriter::writeTask(int number, const clsTaskSetting& task) {
  const QString section = record(kTask, number);
  put(section, QStringLiteral("FileName"), task.strFileName);
  put(section, QStringLiteral("Startup"), task.strStartup);
  // A stored type 3 is read back unticked and a stored 4 as a ticked 3, so
  // stop tasks are written as 4 to keep their tick.
  putNumber(section, QStringLiteral("Type"), task.lType == clsTaskSetting::AtSchedulerStop ? 4 : task.lType);
  put(section, QStringLiteral("StartTime"), DateTimeText(task.dateStartTime));
  put(section, QStringLiteral("StartSchedule"), DateTimeText(task.dateScheduleStart));
  put(section, QStringLiteral("EndTime"), DateTimeText(task.dateEndTime));
  put(section, QStringLiteral("EndSchedule"), DateTimeText(task.dateScheduleEnd));
  put(section, QStringLiteral("EndEnable"), FlagText(task.bScheduleEnd));
  putNumber(section, QStringLiteral("EveryDate"), task.lEveryDate);
  put(section, QStringLiteral("Repeat"), FlagText(task.bRepeat));
  putNumber(section, QStringLiteral("RepeatTime"), task.lRepeatTime);
  put(section, QStringLiteral("Check"), FlagText(task.bChecked));
}

void ProjectFileWriter::writeMacro(int number, const clsMacroSetting& macro) {
  const QString section = record(kMacro, number);
  put(section, QStringLiteral("FileName"), macro.strFileName);
  put(section, QStringLiteral("Startup"), macro.strStartup);
  put(section, QStringLiteral("ToolHint"), macro.strToolHint);
  put(section, QStringLiteral("EnableMacro"), FlagText(macro.bEnabled));
}

void ProjectFileWriter::writePanel(const QString& panelPath) { putPath(kPanel, QStringLiteral("FilePath"), panelPath); }

void ProjectFileWriter::writeVarsTexts(const QString& section, const QList<QPair<int, QString>>& slotTexts) {
  int written = 0;
  // Keys are numbered by the texts written, not by slot, and the slot goes into the value:
  // (1,"a"), (2,""), (3,"c\nd") give ID1 "1,a", ID2 "3,c d" and Count 2.
  for (const auto& [slot, text] : slotTexts) {
    if (text.isEmpty()) continue;
    put(section, QStringLiteral("ID%1").arg(++written), QString::number(slot) + QLatin1Char(',') + onOneLine(text));
  }
  putNumber(section, QStringLiteral("Count"), written);
}

void ProjectFileWriter::writeProperties(const ProjectProperties& p, const UserObjectList& objects) {
  const QString& s = kProperties;
  putNumber(s, QStringLiteral("CreateUserObject"), p.m_chkCreateQdb);
  int k = 0;
  // Objects are numbered from 1 in list order, and their flags are written as the words True and
  // False, unlike the FlagText used in the other sections.
  for (const auto& object : objects.items()) {
    ++k;
    put(s, objectKey("ObjectSharedName", k), object->m_strUserName);
    put(s, objectKey("ObjectClassName", k), object->m_strCreateString);
    put(s, objectKey("ObjectDescription", k), object->m_strDescription);
    put(s, objectKey("ObjectChecked", k), booleanWord(object->m_bChecked));
    put(s, objectKey("ObjectLocked", k), booleanWord(object->m_bLocked));
    put(s, objectKey("ObjectAddtoMenu", k), booleanWord(object->m_bAddtoMenu));
  }
  // The count is written after the object keys and equals the number of objects written.
  putNumber(s, QStringLiteral("ObjectCount"), k);
  putNumber(s, QStringLiteral("Shutdown"), p.m_chkShutdown);
  putNumber(s, QStringLiteral("SDVarsID"), p.m_lVarsID);
  putNumber(s, QStringLiteral("SDDelay"), p.m_lShutdownDelay);
  putNumber(s, QStringLiteral("LoadCRD"), p.m_chkPreload);
  putPath(s, QStringLiteral("CRDFile"), p.m_txtPreCRDFile);
  putNumber(s, QStringLiteral("ChangeSize"), p.m_chkChangeSize);
  putNumber(s, QStringLiteral("DataSizeRow"), p.m_iDataSizeRow);
  putNumber(s, QStringLiteral("DataSizeCol"), p.m_iDataSizeCol);
  putNumber(s, QStringLiteral("SaveHelp"), p.m_chkSaveHelp);
  putNumber(s, QStringLiteral("ChangePriority"), p.m_chkPriority);
  putNumber(s, QStringLiteral("PriorityIndex"), p.m_iPriority);
  putNumber(s, QStringLiteral("TaskDelayCheck"), p.m_chkTaskDelay);
  putNumber(s, QStringLiteral("TaskDelay"), p.m_lTaskDelay);
}

void ProjectFileWriter::writeVersion(const QString& appVersion) { put(kVersion, QStringLiteral("AppVersion"), appVersion); }

}  // namespace tarvix
