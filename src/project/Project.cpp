/*
 * Wires the project's owned pieces together and carries out resetting, closing and confirming the
 * save of a project. The constructor creates the script list, log, data sheet, engine root with
 * its default context, and the manager and sheet objects. It connects sheet edits to the modified
 * flag and list selection to command-state updates, builds a panel and registers the creatable
 * classes. NewProject and CloseProject reset the registered parts, rebuild the panel and clear
 * state, reporting through signals. setModified and SetPolling emit only on a real change, while
 * setSchedulerRunning always emits.
 */
#include "project/Project.h"

#include "base/PromptService.h"
#include "datasheet/DataSheet.h"
#include "datasheet/clsDataSheet.h"
#include "dispatch/ClassRegistry.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/language/scripting/ScriptingClasses.h"
#include "engine/panel/Dialdeck.h"
#include "lang/modLocale.h"
#include "project/InstanceCommands.h"
#include "project/IxoSqlEngine.h"
#include "project/ProjectPart.h"
#include "project/MessageLog.h"
#include "project/clsScrPanel.h"
#include "project/clsTarvix.h"

namespace tarvix {

Project::Project(VarsTexts& varsTexts, QObject* parent)
    : QObject(parent),
      varsTexts_(varsTexts),
      scripts_(std::make_unique<ScriptList>()),
      log_(std::make_unique<MessageLog>()),
      sheet_(std::make_unique<DataSheet>()),
      root_(makeRef<engine::EngineRoot>()),
      context_(root_->defaultContext()),
      manager_(makeRef<clsTarvix>(*this)),
      sheetObject_(makeRef<clsDataSheet>(*sheet_)) {
  // Any edit in the data sheet marks the project modified; setModified ignores repeats.
  connect(sheet_.get(), &DataSheet::projectModified, this, [this] { setModified(true); });
  connect(scripts_.get(), &ScriptList::selectionChanged, this, [this] { emit commandStatesChanged(); });
  makePanel();
  // With an empty path the caption is text 235 followed by the application title.
  SetCaption({});
  // Other scripts and programs create these by name; the manager and the
  // data sheet answer from this project.
  ClassRegistry& registry = ClassRegistry::global();
  registerManagerClass(registry, *this);
  registerDataSheetClass(registry, *sheet_);
  registerObjectClass(registry);
  registerEventSettingClass(registry);
  automation::registerIxoSqlEngineClass(registry);
  // The script runtime's own classes (Scripting.Dictionary, Scripting.FileSystemObject).
  scripting::registerScriptingClasses(registry);
}

Project::~Project() {
  SetPolling(false);
  releaseScripts();
  dropPanel();
}

void Project::releaseScripts() {
  // Shared user objects are withdrawn from each instance before the list drops the instances.
  for (const auto& [number, script] : scripts_->instances()) UnshareUserObjects(*script);
  scripts_->clear();
}

QString Project::appVersion() {
  const QStringList parts = QStringLiteral(TARVIX_VERSION).split(QLatin1Char('.'));
  // Keeps only the major and minor parts: "1.2.5" gives "1.2", and a missing part gives an empty
  // piece, so "3" gives "3.".
  return parts.value(0) + QLatin1Char('.') + parts.value(1);
}

// Null while no panel exists; otherwise the engine panel held by the wrapper.
engine::Dialdeck* Project::m_objPanel() const { return panel_ ? &panel_->panel() : nullptr; }

void Project::setModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit modifiedChanged(modified);
}

void Project::setSchedulerRunning(bool running) {
  schedulerRunning_ = running;
  emit commandStatesChanged();
}

void Project::SetPolling(bool on) {
  if (polling_ == on) return;
  polling_ = on;
  emit pollingChanged(on);
}

CommandStates Project::commandStates() const {
  // Built positionally: whether any script is listed, whether the scheduler is stopped, and
  // whether the start procedure may be edited.
  return {scripts_->count() > 0, !schedulerRunning_, startupEditable_};
}

CurrentRowView Project::currentRowView() const {
  CurrentRowView view;
  view.rowCount = scripts_->count();
  const int row = scripts_->currentRow();
  // With no current row (negative index) only rowCount is filled, and hasRow keeps its default.
  if (row < 0) return view;
  view.hasRow = true;
  view.startup = scripts_->text(row, ScriptList::Startup);
  view.checked = scripts_->flag(row, ScriptList::Checked);
  view.locked = scripts_->flag(row, ScriptList::Locked);
  return view;
}

void Project::makePanel() {
  // Builds a panel only when none exists, so a fresh one needs dropPanel first, as NewProject and
  // CloseProject do.
  if (!panel_) panel_ = makeRef<clsScrPanel>(makeRef<engine::Dialdeck>());
}

void Project::dropPanel() { panel_ = nullptr; }

void Project::clearMacroSlots() {
  for (auto& macro : macros) macro.Clear();
  macroToolTips.fill(QString());
  emit macroToolTipsChanged();
}

void Project::resetParts() {
  for (ProjectPart* part : parts_) part->reset();
}

bool Project::NewProject() {
  // An exception from any step leaves the later steps undone and returns false.
  try {
    resetParts();
    // Returns to the default context; unlike CloseProject, this does not remove a non-default
    // context from the root.
    context_ = root_->defaultContext();
    emit dataSheetHideRequested();
    // A new sheet is 100 rows by 10 columns, the same as the reader's DataSizeRow and DataSizeCol
    // defaults.
    sheet_->ResizeTable(100, 10);
    dropPanel();
    makePanel();
    clearMacroSlots();
    emit aboutToReplaceEventBindings();
    events.clearBindings();
    events.ScriptFileName.clear();
    SetCaption({});
    // The reset itself does not count as an edit.
    setModified(false);
    return true;
  } catch (...) {
    return false;
  }
}

Project::ChangeScope::ChangeScope(Project& project) : project_(project) {
  // Nested scopes share changeDepth_: only the outermost scope emits changeStarted, and only its
  // destruction emits changeFinished.
  if (project_.changeDepth_++ == 0) emit project_.changeStarted();
}

Project::ChangeScope::~ChangeScope() {
  if (--project_.changeDepth_ == 0) emit project_.changeFinished();
}

bool Project::CloseProject() {
  // The scope lives for the whole call, so changeFinished fires on every return, including the
  // refusal below.
  const ChangeScope change(*this);
  for (const auto& [number, script] : scripts_->instances()) {
    // Any instance with a nonzero scriptState stops the close before anything changes, after a
    // critical box showing text 234.
    if (script->scriptState() != 0) {
      prompts().messageBox(LStr(234), MsgBox::Critical, applicationTitle());
      return false;
    }
  }
  bool closed = true;
  // Polling stays off during the teardown and is turned back on afterwards, whether or not the
  // teardown succeeded.
  SetPolling(false);
  try {
    releaseScripts();
    tasks.clear();
    emit tasksReplaced();
    properties.resetForClose();
    emit shutdownWatchChanged();
    // A non-default context (index not 0) is removed from the root's list and replaced by the
    // default one; the default context itself is kept.
    if (context_ && context_->index() != 0) {
      root_->contexts().removeIf([&](const Ref<engine::EngineContext>& c) { return c.get() == context_.get(); });
      context_ = root_->defaultContext();
    }
    dropPanel();
    makePanel();
    // Instance numbering restarts at 1.
    nextInstance_ = 1;
    SettingPath.clear();
    incompleteFile_.clear();
    resetParts();
  } catch (...) {
    closed = false;
  }
  SetPolling(true);
  emit commandStatesChanged();
  return closed;
}

bool Project::ConfirmSaveProject() {
  try {
    // The project counts as changed if its own flag is set or the panel reports IsModified.
    const bool panelChanged = panel_ && panel_->panel().call(u"IsModified", CallKind::PropertyGet).toBool();
    if (!modified_ && !panelChanged) return true;
    const int answer =
        prompts().messageBox(LStr(236), int(MsgBox::YesNoCancel) | MsgBox::Information, applicationTitle());
    if (answer == MsgBox::Cancel) return false;
    if (answer == MsgBox::No) return true;
    // A project with no file yet goes through Save As so that a file can be chosen.
    if (SettingPath.isEmpty())
      saveProjectAsCommand();
    else
      saveProjectCommand();
    return true;
  } catch (...) {
    return false;
  }
}

void Project::CheckProjectVersion(const QString& version) {
  const QString current = appVersion();
  // The versions are compared as strings; for example, a file version "1.0" with a running "1.3"
  // is below both values, so the notice is logged and shown.
  if (version < current && version < QStringLiteral("1.2")) {
    const QString text = QStringLiteral("[Ver. 1.0 -> 1.2] ") + LStr(253);
    // Passing the text and Information as the option list makes the log also show the text in a
    // message box.
    log_->WriteMessage(text, QVariantList{text, int(MsgBox::Information)});
  }
}

void Project::SetCaption(const QString& path) {
  caption_ = (path.isEmpty() ? LStr(235) : path) + QStringLiteral(" - ") + applicationTitle();
  emit captionChanged(caption_);
}

void Project::RebuildObjectMenu() {
  objectMenu_.clear();
  for (const auto& object : m_colObjects.items()) {
    // Only objects that are both checked and marked for the menu get an entry, in collection
    // order.
    if (object->m_bChecked && object->m_bAddtoMenu) objectMenu_.append({object->menuCaption(), object->m_strUserName});
  }
  emit objectMenuChanged();
}

}  // namespace tarvix
