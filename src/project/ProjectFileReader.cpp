/*
 * Reads a project file through a profile object and turns its sections into the project's records.
 * The constructor loads the profile and takes the list of section names once; recordSections
 * filters that list for numbered records such as "Task(3)". The typed helpers number16, boolean
 * and dateTime throw ProjectFileError, naming the section and key, when a value is out of range or
 * does not convert, so one bad value aborts the whole read. Plain text and number reads fall back
 * to their defaults instead. Stored paths are passed together with the project file's path to
 * AbsolutePath.
 */
#include "project/ProjectFileReader.h"

#include <limits>

#include "lang/FlagText.h"
#include "platform/ProjectPaths.h"
#include "profile/clsProfile.h"
#include "project/ProjectFileKeys.h"
#include "project/ProjectValueText.h"

namespace tarvix {

using namespace ProjectKeys;

namespace {

const QString kUnknownName = QStringLiteral("Unkown");

}  // namespace

ProjectFileReader::ProjectFileReader(const QString& path)
    : path_(path), profile_(std::make_unique<clsProfile>(path)), sections_(profile_->GetSectNames()) {}

ProjectFileReader::~ProjectFileReader() = default;

QStringList ProjectFileReader::recordSections(const QString& prefix) const {
  QStringList result;
  // A match needs the prefix, an opening parenthesis and a closing one at the end: prefix "Task"
  // accepts "Task(2)" but not "Tasks" or "Task(2". What lies between the parentheses is not
  // checked.
  const QString head = prefix + QLatin1Char('(');
  for (const QString& name : sections_) {
    if (name.startsWith(head) && name.endsWith(QLatin1Char(')'))) result << name;
  }
  return result;
}

QString ProjectFileReader::text(const QString& section, const QString& key, const QString& defaultValue) const {
  return profile_->GetString(section, key, defaultValue);
}

int ProjectFileReader::number(const QString& section, const QString& key, int defaultValue) const {
  return profile_->GetInt(section, key, defaultValue);
}

qint16 ProjectFileReader::number16(const QString& section, const QString& key, int defaultValue) const {
  const int value = number(section, key, defaultValue);
  // Values outside -32768..32767 throw rather than wrap; for example, 40000 for DataSizeRow is an
  // error.
  if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max()) {
    throw ProjectFileError(section, key);
  }
  return static_cast<qint16>(value);
}

bool ProjectFileReader::boolean(const QString& section, const QString& key, const QString& defaultText) const {
  // A key without a default must be present: the empty default converts to nothing.
  const auto flag = BooleanFromText(text(section, key, defaultText));
  if (!flag) throw ProjectFileError(section, key);
  return *flag;
}

double ProjectFileReader::dateTime(const QString& section, const QString& key) const {
  // There is no default, so an absent or unconvertible time throws.
  const auto value = DateTimeFromText(text(section, key));
  if (!value) throw ProjectFileError(section, key);
  return *value;
}

QString ProjectFileReader::absolutePath(const QString& section, const QString& key) const {
  const QString stored = text(section, key);
  // An empty stored value is returned empty, without calling AbsolutePath.
  return stored.isEmpty() ? QString() : AbsolutePath(path_, stored);
}

// A file without the key reads as version "1.0".
QString ProjectFileReader::appVersion() const { return text(kVersion, QStringLiteral("AppVersion"), QStringLiteral("1.0")); }

int ProjectFileReader::createUserObjectState() const { return number(kProperties, QStringLiteral("CreateUserObject"), 0); }

int ProjectFileReader::objectCount() const { return number(kProperties, QStringLiteral("ObjectCount"), 0); }

Ref<clsObject> ProjectFileReader::readObject(int k) const {
  auto object = makeRef<clsObject>();
  // A missing shared name or class name falls back to kUnknownName; the description defaults to
  // empty.
  object->m_strUserName = text(kProperties, objectKey("ObjectSharedName", k), kUnknownName);
  object->m_strCreateString = text(kProperties, objectKey("ObjectClassName", k), kUnknownName);
  object->m_strDescription = text(kProperties, objectKey("ObjectDescription", k));
  object->m_bChecked = boolean(kProperties, objectKey("ObjectChecked", k), QStringLiteral("False"));
  // An object shared as "qdb", in any letter case, is locked by default when the key is absent;
  // all other objects default to unlocked.
  const bool isQdb = object->m_strUserName.compare(u"qdb", Qt::CaseInsensitive) == 0;
  object->m_bLocked = boolean(kProperties, objectKey("ObjectLocked", k), isQdb ? QStringLiteral("True") : QStringLiteral("False"));
  object->m_bAddtoMenu = boolean(kProperties, objectKey("ObjectAddtoMenu", k), QStringLiteral("False"));
  return object;
}

ProjectProperties ProjectFileReader::readProperties() const {
  const QString& s = kProperties;
  ProjectProperties p;
  p.m_chkCreateQdb = createUserObjectState();
  p.m_chkShutdown = number(s, QStringLiteral("Shutdown"), 0);
  p.m_lVarsID = number(s, QStringLiteral("SDVarsID"), 1);
  p.m_lShutdownDelay = number(s, QStringLiteral("SDDelay"), 0);
  p.m_chkPreload = number(s, QStringLiteral("LoadCRD"), 0);
  p.m_txtPreCRDFile = absolutePath(s, QStringLiteral("CRDFile"));
  p.m_chkChangeSize = number(s, QStringLiteral("ChangeSize"), 0);
  // The sheet size and the priority index must fit in 16 bits, or the whole read throws.
  p.m_iDataSizeRow = number16(s, QStringLiteral("DataSizeRow"), 100);
  p.m_iDataSizeCol = number16(s, QStringLiteral("DataSizeCol"), 10);
  p.m_chkSaveHelp = number(s, QStringLiteral("SaveHelp"), 0);
  p.m_chkPriority = number(s, QStringLiteral("ChangePriority"), 0);
  p.m_iPriority = number16(s, QStringLiteral("PriorityIndex"), 2);
  p.m_chkTaskDelay = number(s, QStringLiteral("TaskDelayCheck"), 1);
  p.m_lTaskDelay = number(s, QStringLiteral("TaskDelay"), 3);
  return p;
}

VarsTextRecords ProjectFileReader::readVarsTexts(const QString& section, bool olderLayoutAllowed, int slotCount) const {
  VarsTextRecords result;
  // A missing Count (read as -1) marks the older layout, in which keys ID1..IDn hold only the text
  // and the key's number is the slot.
  const int count = number(section, QStringLiteral("Count"), -1);
  if (count == -1) {
    // When the older layout is not allowed, a missing Count gives an empty result.
    if (!olderLayoutAllowed) return result;
    result.olderLayout = true;
    // Reads every slot up to slotCount, capped at 32767 so the slot fits qint16; absent keys read
    // as empty text.
    for (int v = 1; v <= slotCount && v <= std::numeric_limits<qint16>::max(); ++v) {
      result.entries.append({static_cast<qint16>(v), text(section, QStringLiteral("ID%1").arg(v))});
    }
    return result;
  }
  // In the newer layout each IDi holds "slot,text": "12, Pump on" gives slot 12 and the text "
  // Pump on", since only the slot part is trimmed. A count of 0 or below reads nothing.
  for (int i = 1; i <= count; ++i) {
    const QString key = QStringLiteral("ID%1").arg(i);
    const QString entry = text(section, key);
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    // An entry without a comma, or whose slot is not a 16-bit number, throws.
    if (comma < 0) throw ProjectFileError(section, key);
    bool isNumber = false;
    const int slot = entry.left(comma).trimmed().toInt(&isNumber);
    if (!isNumber || slot < std::numeric_limits<qint16>::min() || slot > std::numeric_limits<qint16>::max()) {
      throw ProjectFileError(section, key);
    }
    // Everything after the first comma is kept as the text, further commas included.
    result.entries.append({static_cast<qint16>(slot), entry.mid(comma + 1)});
  }
  return result;
}

clsMacroSetting ProjectFileReader::readMacro(const QString& section) const {
  clsMacroSetting macro;
  macro.strFileName = text(section, QStringLiteral("FileName"));
  macro.strStartup = text(section, QStringLiteral("Startup"));
  macro.strToolHint = text(section, QStringLiteral("ToolHint"));
  // EnableMacro has no default, so a macro section without it throws.
  macro.bEnabled = boolean(section, QStringLiteral("EnableMacro"));
  return macro;
}

clsTaskSetting ProjectFileReader::readTask(const QString& section) const {
  clsTaskSetting task;
  task.strFileName = text(section, QStringLiteral("FileName"));
  task.strStartup = text(section, QStringLiteral("Startup"));
  task.lType = number(section, QStringLiteral("Type"), 0);
  // None of the four times has a default, so each must be present and convertible.
  task.dateStartTime = dateTime(section, QStringLiteral("StartTime"));
  task.dateScheduleStart = dateTime(section, QStringLiteral("StartSchedule"));
  task.dateEndTime = dateTime(section, QStringLiteral("EndTime"));
  task.dateScheduleEnd = dateTime(section, QStringLiteral("EndSchedule"));
  task.bScheduleEnd = boolean(section, QStringLiteral("EndEnable"));
  task.lEveryDate = number(section, QStringLiteral("EveryDate"), 0);
  task.bRepeat = boolean(section, QStringLiteral("Repeat"));
  task.lRepeatTime = number(section, QStringLiteral("RepeatTime"), 0);
  // The tick is read first; then a stored type 3 is never ticked and a type
  // above 3 is lowered by one.
  task.bChecked = boolean(section, QStringLiteral("Check"));
  // For example, a stored type 3 with Check True reads as type 3, unticked, and a stored type 5
  // reads as type 4 with its tick kept.
  if (task.lType == 3) task.bChecked = false;
  if (task.lType > 3) --task.lType;
  return task;
}

ScriptRowRecord ProjectFileReader::readScriptRow(const QString& section) const {
  ScriptRowRecord row;
  row.fullPath = absolutePath(section, QStringLiteral("File"));
  row.startup = text(section, QStringLiteral("Startup"));
  // Rows are ticked Checked by default and leave Locked and System off.
  row.checked = boolean(section, QStringLiteral("Checked"), QStringLiteral("True"));
  row.locked = boolean(section, QStringLiteral("Locked"), QStringLiteral("False"));
  row.system = boolean(section, QStringLiteral("System"), QStringLiteral("False"));
  // Breakpoints only help debugging: an entry that cannot be read is left out.
  const int count = number(section, kBreakpointCount, 0);
  // At most kMaxBreakpoints (10000) entries are tried whatever the stored count; a count of 0 or
  // below reads none.
  for (int i = 1; i <= count && i <= kMaxBreakpoints; ++i) {
    const QString entry = text(section, breakpointKey(i));
    const QStringList parts = entry.split(QLatin1Char(','));
    bool lineOk = false;
    bool hitsOk = false;
    const int line = parts.value(0).toInt(&lineOk);
    const int hits = parts.value(1).toInt(&hitsOk);
    if (parts.size() < 3 || !lineOk || !hitsOk || line < 1 || hits < 0) continue;
    script::Breakpoint point;
    point.hitCount = hits;
    point.condition = entry.section(QLatin1Char(','), 2);
    // A repeated line number keeps the later entry.
    row.breakpoints[line] = point;
  }
  return row;
}

QString ProjectFileReader::panelFile() const { return absolutePath(kPanel, QStringLiteral("FilePath")); }

QString ProjectFileReader::eventScriptName() const { return text(kEvent, QStringLiteral("ScriptName")); }

Ref<clsEventSetting> ProjectFileReader::readEvent(const QString& section) const {
  // Missing keys leave both fields empty.
  auto binding = makeRef<clsEventSetting>();
  binding->m_strVarsID = text(section, QStringLiteral("VarsID"));
  binding->m_strHandlerName = text(section, QStringLiteral("HandleName"));
  return binding;
}

}  // namespace tarvix
