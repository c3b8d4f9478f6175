/*
 * Saves the project: each script file first, then events, tasks, macros, panel layout, data sheet,
 * Vars texts, properties, ProjectPart sections and version are collected in a ProjectFileWriter.
 * The project file is written in one call, only after all of them succeeded. A failing step
 * returns false and leaves the project file as it was, though script, panel and sheet files saved
 * before it stay saved. A cancelled file dialog throws SaveCancelled, which SaveProject turns into
 * success without a message.
 */
#include "platform/FileDialog.h"
#include "base/PromptService.h"
#include "datasheet/DataSheet.h"
#include "engine/panel/Dialdeck.h"
#include "lang/modLocale.h"
#include "platform/PathParts.h"
#include "platform/ProjectPaths.h"
#include "profile/clsProfile.h"
#include "project/InstanceCommands.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/ProjectFileKeys.h"
#include "project/ProjectFileWriter.h"
#include "project/ProjectPart.h"
#include "project/VarsTexts.h"
#include "project/WaitCursor.h"
#include "project/clsScrPanel.h"

namespace tarvix {

namespace {

constexpr int kScriptFilterText = 206;
constexpr int kProjectFilterText = 207;
constexpr int kFailedText = 124;
constexpr int kSaveProjectText = 117;
constexpr int kSaveProjectAsText = 118;
constexpr int kSaveScriptText = 121;
constexpr int kScriptSaveRefusedText = 16039;
constexpr int kSaveOverIncompleteText = 25508;

// A dialog chose not to save: the save ends without replacing the project
// file and without a failure.
struct SaveCancelled {};

}  // namespace

QString Project::askSavePath(int filterText) const {
  return ShowFileDialog(FileDialogMode::Save, LStr(filterText), dialogFolder ? dialogFolder() : FolderPart(SettingPath),
                        FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly);
}

// This always returns false, so a command can end with SaveProject(path) || reportFailure(...).
bool Project::reportFailure(int operationText) {
  prompts().messageBox(LFormat(kFailedText, LStr(operationText)), MsgBox::Exclamation, applicationTitle());
  return false;
}

bool Project::SaveProject(const QString& path) {
  WaitCursor wait;
  const QString warning = incompleteLoadWarning(path);
  // Saving over a file whose open stopped early asks first; answering No returns true, so nothing
  // is written and no failure is shown.
  if (!warning.isEmpty() && prompts().messageBox(warning + QStringLiteral("\n\n") + LStr(kSaveOverIncompleteText),
                                                 int(MsgBox::YesNo) | MsgBox::Exclamation,
                                                 applicationTitle()) != MsgBox::Yes)
    return true;
  try {
    if (!saveProjectSteps(path)) return false;
    // Saved over it with consent: that file now holds what is loaded.
    if (!warning.isEmpty()) incompleteFile_.clear();
    return true;
  } catch (const SaveCancelled&) {
    return true;
  } catch (...) {
    return false;
  }
}

bool Project::saveProjectSteps(const QString& path) {
  log_->WriteMessage(LStr(146));
  // SettingPath is set first, so every path below is made relative to the new project location.
  SettingPath = path;
  ProjectFileWriter writer(path);

  for (int row = 0; row < scripts_->count(); ++row) {
    engine::IxoScript* script = scripts_->GetRowScript(row);
    if (!script) return false;
    const QString shown = scripts_->text(row, ScriptList::File);
    QString fullPath = shown.isEmpty() ? askSavePath(kScriptFilterText) : AbsolutePath(SettingPath, shown);
    // Cancelling the dialog for an unsaved script ends the whole save; scripts saved in earlier
    // rows stay saved.
    if (fullPath.isEmpty()) throw SaveCancelled();
    log_->WriteMessage(LFormat(147, fullPath));
    if (script->wouldAlterFile(fullPath)) {
      prompts().messageBox(LFormat(kScriptSaveRefusedText, fullPath), MsgBox::Exclamation, applicationTitle());
      return false;
    }
    if (!script->call(u"SaveFile", CallKind::Method, {Variant(fullPath), Variant(true)}).toBool()) return false;
    script->call(u"FileNameChanged", CallKind::PropertyLet, {Variant(false)});
    // The row now shows the script's saved file name relative to the project.
    scripts_->setText(row, ScriptList::File, RelativePath(SettingPath, script->fileName()));
    writer.writeScriptRow(scripts_->text(row, ScriptList::Number),
                          {script->fileName(), scripts_->text(row, ScriptList::Startup),
                           scripts_->flag(row, ScriptList::Checked), scripts_->flag(row, ScriptList::Locked),
                           instance::isSystem(*script), script->breakpoints()});
  }

  log_->WriteMessage(LStr(248));
  writer.writeEvents(events.ScriptFileName, events.projectList());

  log_->WriteMessage(LStr(228));
  for (int i = 0; i < tasks.size(); ++i) {
    // Task file names are made relative in the task list itself, not only in the file, which is
    // why tasksReplaced follows.
    tasks[i].strFileName = RelativePath(SettingPath, tasks[i].strFileName);
    writer.writeTask(i + 1, tasks[i]);
  }
  emit tasksReplaced();

  log_->WriteMessage(LStr(229));
  // Every macro slot is written, numbered from 1, whether or not it holds a macro, and its file
  // name is made relative in place.
  for (int i = 0; i < clsMacroSetting::kSlotCount; ++i) {
    macros[i].strFileName = RelativePath(SettingPath, macros[i].strFileName);
    writer.writeMacro(i + 1, macros[i]);
  }

  log_->WriteMessage(LStr(230));
  if (panel_) {
    // The layout is saved beside the project with a pnl extension, and its path is stored relative
    // in the Panel section.
    const QString panelFile = ChangeExtension(path, QStringLiteral("pnl"));
    if (!panel_->panel().call(u"SaveLayout", CallKind::Method, {Variant(panelFile)}).toBool()) return false;
    writer.writePanel(panelFile);
  }

  const QString sheetFile = ChangeExtension(path, QStringLiteral("csv"));
  log_->WriteMessage(LFormat(231, sheetFile));
  sheet_->SaveFile(sheetFile);

  if (properties.m_chkSaveHelp != 0) {
    log_->WriteMessage(LStr(232));
    QList<QPair<int, QString>> help, macro;
    const int slotCount = varsTexts_.slotCount();
    // All slots from 1 go to the writer, which drops the empty texts.
    for (int v = 1; v <= slotCount; ++v) {
      help.append({v, varsTexts_.VarsHelp(v)});
      macro.append({v, varsTexts_.VarsMacro(v)});
    }
    writer.writeVarsTexts(ProjectKeys::kVarsHelp, help);
    writer.writeVarsTexts(ProjectKeys::kVarsMacro, macro);
  }

  log_->WriteMessage(LStr(233));
  writer.writeProperties(properties, m_colObjects);
  for (const ProjectPart* part : parts_) part->write(writer);
  writer.writeVersion(appVersion());
  // A value the writer could not store stops the save before the disk is touched.
  if (!writer.ok()) return false;

  emit projectFileUsed(path);
  clsProfile projectFile(path);
  // The document is handed to clsProfile together with a .tmp path beside the project file.
  if (!projectFile.WriteDocument(writer.document(), path + QStringLiteral(".tmp"))) return false;
  SetCaption(path);
  setModified(false);
  log_->WriteMessage(LStr(249));
  return true;
}

bool Project::saveProjectCommand() {
  WaitCursor wait;
  // A project never saved has no SettingPath, so the path is asked for; cancelling returns true
  // without a message.
  const QString path = SettingPath.isEmpty() ? askSavePath(kProjectFilterText) : SettingPath;
  if (path.isEmpty()) return true;
  return SaveProject(path) || reportFailure(kSaveProjectText);
}

bool Project::saveProjectAsCommand() {
  WaitCursor wait;
  const QString path = askSavePath(kProjectFilterText);
  if (path.isEmpty()) return true;
  return SaveProject(path) || reportFailure(kSaveProjectAsText);
}

bool Project::saveCurrentScript() {
  engine::IxoScript* script = scripts_->GetRowScript(-1);
  if (!script) return reportFailure(kSaveScriptText);
  const QString shown = scripts_->text(scripts_->currentRow(), ScriptList::File);
  QString path = AbsolutePath(SettingPath, shown);
  // A script without a file gets a path from the dialog, and choosing one marks the project
  // modified.
  if (shown.isEmpty()) {
    path = askSavePath(kScriptFilterText);
    if (path.isEmpty()) return true;
    setModified(true);
  }
  try {
    if (script->call(u"SaveFile", CallKind::Method, {Variant(path), Variant(true)}).toBool()) return true;
  } catch (...) {
  }
  // A false result and an exception from SaveFile both end in the same failure message.
  return reportFailure(kSaveScriptText);
}

}  // namespace tarvix
