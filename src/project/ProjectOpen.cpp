/*
 * Loads a project file into the running project in a fixed order: version, shared objects,
 * properties and engine context, sheet size, Vars texts and sheet file, panel, macros, tasks,
 * scripts with breakpoints, event bindings, then the ProjectPart readers. reachPart marks each
 * part as it begins, so when a step returns false or throws, OpenProject keeps the path in
 * incompleteFile_ and incompleteLoadWarning can later name the parts from the one reached up to
 * Done. What was loaded before the stop stays in place.
 */
#include <QFileInfo>

#include "base/PromptService.h"
#include "datasheet/DataSheet.h"
#include "dispatch/ClassRegistry.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/panel/Dialdeck.h"
#include "lang/modLocale.h"
#include "platform/PathParts.h"
#include "platform/ProcessPriority.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/ProjectFileKeys.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectPart.h"
#include "project/VarsTexts.h"
#include "project/WaitCursor.h"
#include "project/clsScrPanel.h"

namespace tarvix {

bool Project::OpenProject(const QString& path) {
  const ChangeScope change(*this);
  WaitCursor wait;
  emit dataSheetHideRequested();
  // A path that is not a file returns before incompleteFile_ is cleared, so a warning about an
  // earlier file stays.
  if (!QFileInfo(path).isFile()) return false;
  incompleteFile_.clear();
  reachPart(OpenPart::Objects);
  try {
    if (openProjectSteps(path)) return true;
  } catch (...) {
    // A value the file must hold and does not, an object that cannot be
    // created, a panel that will not load: what was loaded stays loaded.
    emit commandStatesChanged();
  }
  // This is reached after a false step and after an exception alike; the absolute form lets
  // incompleteLoadWarning match the same file under another spelling of its path.
  incompleteFile_ = QFileInfo(path).absoluteFilePath();
  return false;
}

QString Project::incompleteLoadWarning(const QString& path) const {
  if (incompleteFile_.isEmpty() || QFileInfo(path).absoluteFilePath() != incompleteFile_) return {};
  // Texts 25501.. name the parts in OpenPart order.
  constexpr int kFirstPartText = 25501;
  QStringList parts;
  for (int part = int(openPart_); part < int(OpenPart::Done); ++part) parts.append(LStr(kFirstPartText + part));
  return LFormat(25500, path, parts.join(QStringLiteral(", ")));
}

void Project::loadVarsTexts(const ProjectFileReader& reader) {
  const int slotCount = varsTexts_.slotCount();
  const VarsTextRecords help = reader.readVarsTexts(ProjectKeys::kVarsHelp, true, slotCount);
  // In the older help layout the help texts are not cleared, so slots the file does not name keep
  // their text; macro texts are always cleared first.
  if (!help.olderLayout) varsTexts_.clearHelp();
  for (const auto& [slot, text] : help.entries) varsTexts_.setVarsHelp(slot, text);
  const VarsTextRecords macro = reader.readVarsTexts(ProjectKeys::kVarsMacro, false, slotCount);
  varsTexts_.clearMacro();
  for (const auto& [slot, text] : macro.entries) varsTexts_.setVarsMacro(slot, text);
}

bool Project::openProjectSteps(const QString& path) {
  log_->WriteMessage(LStr(137));
  // SettingPath takes the new path before anything is read, and keeps it even when the open stops.
  SettingPath = path;
  const ProjectFileReader reader(path);
  // Fewer than two sections is taken as no project file and stops the open.
  if (reader.sections().size() < 2) return false;
  CheckProjectVersion(reader.appVersion());
  log_->WriteMessage(LStr(138));

  // User-shared objects: a duplicate name or a class that cannot be made
  // fails the open.
  properties.m_chkCreateQdb = reader.createUserObjectState();
  m_colObjects = UserObjectList();
  const int objectCount = reader.objectCount();
  for (int k = 1; k <= objectCount; ++k) {
    Ref<clsObject> object = reader.readObject(k);
    if (!m_colObjects.add(object)) return false;
    // Only ticked objects get an instance from the class registry; unticked ones stay in the list
    // without one.
    if (object->m_bChecked) object->m_Object = ClassRegistry::global().create(object->m_strCreateString);
  }
  RebuildObjectMenu();

  reachPart(OpenPart::Properties);
  properties = reader.readProperties();
  emit shutdownWatchChanged();

  context_ = root_->defaultContext();
  if (properties.m_chkPreload == 1) {
    Ref<engine::EngineContext> preloaded;
    try {
      // A failure to create the preloaded context is swallowed; the default context stays in use
      // and a message is logged.
      preloaded = root_->addContext(QStringLiteral("Ixo"), QStringLiteral("@CRDFile=") + properties.m_txtPreCRDFile);
    } catch (...) {
    }
    if (preloaded)
      context_ = preloaded;
    else
      log_->WriteMessage(LStr(245));
  }

  if (properties.m_chkChangeSize == 1)
    sheet_->ResizeTable(properties.m_iDataSizeRow, properties.m_iDataSizeCol);
  else
    sheet_->ResizeTable(100, 10);
  // Without the priority option, priorityClass_ keeps its former value; AddIxoScript passes it to
  // each new script.
  if (properties.m_chkPriority == 1) priorityClass_ = PriorityClassOf(properties.m_iPriority);

  if (properties.m_chkSaveHelp == 1 && m_chkLoadHelp == 1) {
    log_->WriteMessage(LStr(139));
    loadVarsTexts(reader);
  }

  const QString sheetFile = ChangeExtension(path, QStringLiteral("csv"));
  log_->WriteMessage(LFormat(140, sheetFile));
  sheet_->LoadFile(sheetFile);

  reachPart(OpenPart::Panel);
  log_->WriteMessage(LStr(141));
  const QString panelFile = reader.panelFile();
  if (!panelFile.isEmpty() &&
      !panel_->panel().call(u"LoadLayout", CallKind::Method, {Variant(panelFile)}).toBool()) {
    return false;
  }

  reachPart(OpenPart::Macros);
  log_->WriteMessage(LStr(142));
  const QStringList macroSections = reader.recordSections(ProjectKeys::kMacro);
  for (int slot = 0; slot < macroSections.size(); ++slot) {
    // Sections fill slots in file order; a section past kSlotCount stops the open after the
    // earlier slots were filled, and slots past the last section are not touched.
    if (slot >= clsMacroSetting::kSlotCount) return false;
    macros[slot] = reader.readMacro(macroSections[slot]);
    macroToolTips[slot] = macros[slot].strToolHint;
  }
  emit macroToolTipsChanged();

  reachPart(OpenPart::Tasks);
  log_->WriteMessage(LStr(143));
  emit schedulerStopRequested();
  tasks.clear();
  for (const QString& section : reader.recordSections(ProjectKeys::kTask)) tasks.append(reader.readTask(section));
  emit tasksReplaced();

  reachPart(OpenPart::Scripts);
  {
    // The guard calls endAdding on leaving the block, also when reading a row throws.
    const struct Adding {
      ScriptList& list;
      explicit Adding(ScriptList& l) : list(l) { list.beginAdding(); }
      ~Adding() { list.endAdding(); }
    } adding(*scripts_);
    for (const QString& section : reader.recordSections(ProjectKeys::kScriptRow)) {
      const ScriptRowRecord row = reader.readScriptRow(section);
      log_->WriteMessage(LFormat(144, row.fullPath));
      // A script that cannot be added is reported and skipped, and the open goes on with the next
      // row.
      if (!AddIxoScript(row.fullPath, row.startup, row.checked, row.locked, row.system, {})) {
        prompts().messageBox(LFormat(145, row.fullPath), MsgBox::Exclamation, applicationTitle());
      } else if (engine::IxoScript* added = scripts_->GetRowScript(scripts_->count() - 1)) {
        for (const auto& [line, point] : row.breakpoints) added->setBreakpoint(line, point);
      }
    }
  }

  reachPart(OpenPart::Events);
  emit aboutToReplaceEventBindings();
  events.clearBindings();
  log_->WriteMessage(LStr(246));
  events.ScriptFileName = reader.eventScriptName();
  for (const QString& section : reader.recordSections(ProjectKeys::kEvent)) {
    events.projectList().push_back(reader.readEvent(section));
  }
  events.CreateClone();
  events.AddDispatchFunction(*scripts_, *log_);

  for (ProjectPart* part : parts_) part->read(reader);
  reachPart(OpenPart::Done);
  SetCaption(path);
  if (scripts_->count() > 0 && scripts_->currentRow() < 0) scripts_->setSelection(0, 0);
  SetStartupEnabled();
  emit commandStatesChanged();
  emit projectOpened();
  emit projectFileUsed(path);
  // Adding the scripts marked the project modified, so the flag is cleared only after everything
  // is in.
  setModified(false);
  log_->WriteMessage(LStr(247));
  return true;
}

}  // namespace tarvix
