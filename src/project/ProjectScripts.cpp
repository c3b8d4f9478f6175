/*
 * Creates script instances for the project's list and handles edits of its rows. AddIxoScript
 * builds an instance, opens its file, and shares the context, manager, user objects, panel, sheet
 * and host objects with it under fixed names. It also hooks the run and breakpoint observers, then
 * registers the instance in ScriptList before adding its row, undoing the registration when the
 * row fails. The edit commands act on the selected or current rows and end in editFinished, which
 * marks the project modified and refreshes the startup command.
 */
#include <QFileInfo>
#include <QPointer>

#include "base/PromptService.h"
#include "datasheet/clsDataSheet.h"
#include "dispatch/SafeArray.h"
#include "engine/context/EngineContext.h"
#include "lang/FlagText.h"
#include "lang/modLocale.h"
#include "platform/PathParts.h"
#include "project/InstanceCommands.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/RunLog.h"
#include "project/clsScrPanel.h"
#include "project/clsTarvix.h"

namespace tarvix {

namespace {

const QString kEventRole = QStringLiteral("Event");
constexpr QStringView kStartupItem = u"tlbar.startup";

void addObject(engine::IxoScript& script, const QString& name, DispatchObject* object) {
  Variant reference(object);
  script.call(u"AddObject", CallKind::Method, {Variant(name), reference});
}

// Logs the script's starts, ends and errors in the project's message log
// for as long as the project lives.
void logRuns(engine::IxoScript& script, Project& project) {
  // The observer holds the log through a QPointer, so once the log is gone a state change writes
  // nothing.
  script.setRunObserver([&script, log = QPointer<MessageLog>(&project.log())](int before, int after) {
    if (!log) return;
    const QString name = script.fileName().isEmpty() ? LStr(235) : QFileInfo(script.fileName()).fileName();
    const QString line = RunLog::stateChanged(name, before, after, script.lastError());
    if (!line.isEmpty()) log->WriteMessage(line);
  });
}

}  // namespace

bool Project::AddIxoScript(const QString& strPath, const QString& strStartup, bool bChecked, bool bLocked,
                           bool bSystem, const QString& strSrc) {
  bool added = false;
  // The number is taken now, but nextInstance_ grows only when the row is added, so a failed add
  // leaves that number for the next script.
  const qint32 number = nextInstance_;
  bool registered = false;
  // While the scheduler runs, no script is added and false is returned.
  if (!schedulerRunning_) {
    try {
      auto script = makeRef<engine::IxoScript>();
      script->call(u"SetupInstance", CallKind::Method,
                   {makeArray({Variant(), Variant(true), Variant(std::int32_t(priorityClass_))})});
      if (!strPath.isEmpty()) {
        // A file that fails to open returns false before the instance is registered, and without
        // the commandStatesChanged signal.
        if (!script->call(u"OpenFile", CallKind::Method, {Variant(strPath)}).toBool()) return false;
        script->call(u"FileNameChanged", CallKind::PropertyLet, {Variant(false)});
      }
      addObject(*script, QStringLiteral("Ixo"), context_.get());
      addObject(*script, QStringLiteral("Mgr"), manager_.get());
      ShareUserObjects(*script);
      if (panel_) addObject(*script, QStringLiteral("Pnl"), panel_.get());
      addObject(*script, QStringLiteral("Csv"), sheetObject_.get());
      for (const auto& [name, object] : hostObjects_) addObject(*script, name, object.get());
      logRuns(*script, *this);
      // Breakpoints are saved with the project, so changing one is a change to it.
      script->setBreakpointObserver([this] { setModified(true); });
      // A .vbe file, matched without regard to case, is always edit-locked, like a system or
      // locked script.
      const bool encoded = GetExtension(strPath).compare(u"vbe", Qt::CaseInsensitive) == 0;
      if (!strStartup.isEmpty()) script->setStartupProcedure(strStartup);
      if (!strSrc.isEmpty()) script->call(u"SourceText", CallKind::PropertyLet, {Variant(strSrc)});
      script->call(u"EditLocked", CallKind::PropertyLet, {Variant(bSystem || encoded || bLocked)});
      instance::execute(*script, u"PutSystem", Variant(bSystem));
      instance::setItemEnabled(*script, u"menu.file.exit", false);
      // The instance is registered before AddScriptRow, and registered tracks this so the catch
      // below removes it only when the row was not added.
      scripts_->insertInstance(number, script);
      registered = true;
      if (scripts_->AddScriptRow(*script, bChecked, number, SettingPath)) {
        ++nextInstance_;
        setModified(true);
        added = true;
      } else {
        scripts_->removeInstance(number);
      }
    } catch (...) {
      if (registered && !added) scripts_->removeInstance(number);
    }
  }
  emit commandStatesChanged();
  return added;
}

bool Project::ShareUserObjects(engine::IxoScript& script) {
  try {
    // Only ticked objects that have an instance are shared; an exception stops the sharing, and
    // objects already added stay with the script.
    for (const auto& object : m_colObjects.items()) {
      if (object->m_bChecked && object->m_Object) addObject(script, object->m_strUserName, object->m_Object.get());
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool Project::UnshareUserObjects(engine::IxoScript& script) {
  try {
    for (const auto& object : m_colObjects.items()) {
      if (!object->m_bChecked) continue;
      // Every ticked object is removed by name and its instance dropped, so a later
      // ShareUserObjects skips it until it is created again.
      script.call(u"RemoveObject", CallKind::Method, {Variant(object->m_strUserName)});
      object->m_Object = nullptr;
    }
    return true;
  } catch (...) {
    return false;
  }
}

void Project::SetStartupEnabled() {
  engine::IxoScript* script = scripts_->GetRowScript(-1);
  if (!script) return;
  try {
    // Scripts in the Event role cannot have their startup edited; if this throws, startupEditable_
    // keeps its value and no signal is sent.
    const bool editable = instance::role(*script) != kEventRole;
    instance::setItemEnabled(*script, kStartupItem, editable);
    startupEditable_ = editable;
  } catch (...) {
    return;
  }
  emit commandStatesChanged();
}

bool Project::editFinished() {
  setModified(true);
  SetStartupEnabled();
  emit commandStatesChanged();
  return true;
}

void Project::releaseSelectedScripts() {
  if (scripts_->count() == 0) return;
  const QString question = LStr(125) + QLatin1Char('\n') + LStr(126);
  if (prompts().messageBox(question, int(MsgBox::OkCancel) | MsgBox::Exclamation, applicationTitle()) != MsgBox::Ok) return;
  SetPolling(false);
  // Rows are taken from the current row towards the other end. Going down,
  // each removed row moves the rest of the selection up by one.
  const QList<int> selected = scripts_->selectedRows();
  const bool downwards = selected.size() > 1 && selected[1] > selected[0];
  int removed = 0;
  for (int ordinal = 1; ordinal <= selected.size(); ++ordinal) {
    // Going down, a row is shifted by the rows already removed, so selected rows 2, 3 and 4 are
    // each removed at row 2. A row skipped for a running script is not counted in removed.
    const int row = selected[ordinal - 1] - (downwards ? removed : 0);
    engine::IxoScript* script = scripts_->GetRowScript(row);
    // A running script is not removed: Yes skips it and goes on with the next row, No stops the
    // whole removal.
    if (script && script->scriptState() != 0) {
      const QString text = LFormat(127, ordinal) + QLatin1Char('\n') + LStr(128);
      if (prompts().messageBox(text, int(MsgBox::YesNo) | MsgBox::Critical, applicationTitle()) == MsgBox::No) break;
      continue;
    }
    scripts_->removeScriptRow(row);
    ++removed;
  }
  scripts_->RenumberIndex();
  if (scripts_->count() > 0) SetPolling(true);
  // The first selected row becomes current, or the last remaining row if fewer rows are left.
  const int current = std::min(selected.front(), scripts_->count() - 1);
  scripts_->setSelection(current, current);
  editFinished();
}

void Project::setStartupOfSelected(const QString& procedure) {
  for (const int row : scripts_->selectedRows()) {
    if (engine::IxoScript* script = scripts_->GetRowScript(row)) script->setStartupProcedure(procedure);
    scripts_->setText(row, ScriptList::Startup, procedure);
  }
  editFinished();
}

void Project::toggleCheckedOfSelected() {
  // One shared tick goes to every selected row, so mixed rows all end with the same value rather
  // than each being inverted.
  checkedTick = !checkedTick;
  for (const int row : scripts_->selectedRows()) scripts_->setText(row, ScriptList::Checked, FlagText(checkedTick));
  editFinished();
}

void Project::toggleLockedOfCurrent() {
  const bool locked = !lockedTick;
  engine::IxoScript* script = scripts_->GetRowScript(-1);
  if (script) {
    script->setEditLocked(locked);
    scripts_->setText(scripts_->currentRow(), ScriptList::Locked, FlagText(locked));
    lockedTick = locked;
  }
  editFinished();
}

void Project::dropFiles(const QStringList& paths) {
  int operation = 0;
  bool failed = false;
  for (int i = 0; i < paths.size() && !failed; ++i) {
    const QString extension = GetExtension(paths[i]);
    // A project file is recognised only as the first path; once it opens, the remaining paths are
    // ignored.
    if (i == 0 && extension.compare(u"ixp", Qt::CaseInsensitive) == 0) {
      operation = 134;
      if (!ConfirmSaveProject()) return;
      failed = !(CloseProject() && OpenProject(paths[i]));
      if (!failed) return;
    } else if (extension.compare(u"vbe", Qt::CaseInsensitive) == 0 ||
               extension.compare(u"vbs", Qt::CaseInsensitive) == 0) {
      operation = 135;
      // Dropped scripts are added ticked, unlocked and not system; files with other extensions are
      // passed over.
      failed = !AddIxoScript(paths[i], {}, true, false, false, {});
    }
  }
  // The first failure stops the loop, and the message names the failed operation through its text
  // number.
  if (failed) prompts().messageBox(LFormat(136, LStr(operation)), MsgBox::Exclamation, applicationTitle());
}

}  // namespace tarvix
