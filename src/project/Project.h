#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchClass.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "project/CommandStates.h"
#include "project/ProjectProperties.h"
#include "project/ScriptList.h"
#include "project/UserObjectList.h"
#include "project/VarsEventBindings.h"
#include "project/clsMacroSetting.h"
#include "project/clsTaskSetting.h"

namespace tarvix {

namespace engine {
class Dialdeck;
class EngineContext;
class EngineRoot;
}  // namespace engine

class DataSheet;
class MessageLog;
class ProjectPart;
class VarsTexts;
class clsDataSheet;
class clsScrPanel;
class clsTarvix;

// One entry the Tool menu lists for a user-shared object.
struct ObjectMenuEntry {
  QString caption;
  QString sharedName;
};

// The open project and everything that lives with it: the project file's
// path and properties, the script list with its engine instances, the
// user-shared objects, the tasks, macros and Vars event bindings, the engine
// root and context handed to scripts, the manager ("Mgr"), panel ("Pnl") and
// data sheet ("Csv") objects, and the message log. The main window owns one
// and shows it; the rules live here.
//
// Operations report through the message log and the prompt service as the
// main window would. Signals tell the window what to show.
class Project : public QObject {
  Q_OBJECT

 public:
  // varsTexts: the Vars help and macro texts, reached through the main
  // window's link on the process-wide engine context.
  explicit Project(VarsTexts& varsTexts, QObject* parent = nullptr);
  ~Project() override;

  // ---- State ----
  QString SettingPath;  // the project file; empty until it is saved
  ProjectProperties properties;
  UserObjectList m_colObjects;
  QList<clsTaskSetting> tasks;  // the task list, in list order
  std::array<clsMacroSetting, clsMacroSetting::kSlotCount> macros;
  VarsEventBindings events;
  // Tool-tips of the macro tool-bar buttons f1..f20.
  std::array<QString, clsMacroSetting::kSlotCount> macroToolTips;
  // Application option: load the Vars texts a project file carries.
  int m_chkLoadHelp = 1;
  // Edit menu ticks: the Checked and Locked values last applied.
  bool checkedTick = true;
  bool lockedTick = false;

  bool isModified() const { return modified_; }
  void setModified(bool modified);
  ScriptList& scripts() { return *scripts_; }
  const ScriptList& scripts() const { return *scripts_; }
  MessageLog& log() { return *log_; }
  DataSheet& dataSheet() { return *sheet_; }
  engine::EngineRoot& engineRoot() { return *root_; }
  engine::EngineContext* currentContext() const { return context_.get(); }
  clsTarvix& manager() { return *manager_; }
  clsScrPanel* panel() const { return panel_.get(); }
  engine::Dialdeck* m_objPanel() const;
  qint32 nextInstanceNumber() const { return nextInstance_; }
  qint32 priorityClass() const { return priorityClass_; }

  // The scheduler tells the project while it runs: scripts cannot be added
  // and the Edit commands are off.
  bool schedulerRunning() const { return schedulerRunning_; }
  void setSchedulerRunning(bool running);
  // The main timer polls the rows only while this is on.
  bool polling() const { return polling_; }
  void SetPolling(bool on);

  QString caption() const { return caption_; }
  const QList<ObjectMenuEntry>& objectMenu() const { return objectMenu_; }
  CommandStates commandStates() const;
  CurrentRowView currentRowView() const;

  // ---- Project operations ----
  // Opening and closing (and an open that closes first) run inside such a
  // scope: changeStarted() when the outermost begins, changeFinished() when
  // it ends. Other programs' calls wait for it.
  class ChangeScope {
   public:
    explicit ChangeScope(Project& project);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

   private:
    Project& project_;
  };

  bool OpenProject(const QString& path);
  // True also when the user cancelled a file dialog the save needed, or
  // chose not to save over a file that was not loaded completely.
  bool SaveProject(const QString& path);
  // After an open that failed part way, what stays loaded is shown, but
  // saving it over the same file would drop what was not loaded: the
  // warning (text 25500) naming those parts; empty when saving there loses
  // nothing. The Save commands ask before they save over it.
  QString incompleteLoadWarning(const QString& path) const;
  bool NewProject();
  // False (after text 234) while a script is not idle.
  bool CloseProject();
  // False when the user cancelled.
  bool ConfirmSaveProject();
  void CheckProjectVersion(const QString& version);
  void SetCaption(const QString& path);
  void RebuildObjectMenu();
  // Where save dialogs start; the main window points it at the most recent
  // project's folder. Without it they start in the project's own folder.
  std::function<QString()> dialogFolder;
  // File menu Save Project (asking for a path while the project has none) and
  // Save Project As; a failure shows text 124. False when it failed.
  bool saveProjectCommand();
  bool saveProjectAsCommand();
  // File menu Save of the current row's script: its path resolved against the
  // project file; a new script asks for one.
  bool saveCurrentScript();

  // ---- Script instances ----
  bool AddIxoScript(const QString& strPath, const QString& strStartup, bool bChecked, bool bLocked, bool bSystem,
                    const QString& strSrc);
  bool ShareUserObjects(engine::IxoScript& script);
  bool UnshareUserObjects(engine::IxoScript& script);
  // Whether the current row's start procedure may be edited (not for the
  // event script); also tells the instance's own window.
  void SetStartupEnabled();
  bool startupEditable() const { return startupEditable_; }

  // ---- Edit menu ----
  void releaseSelectedScripts();
  void setStartupOfSelected(const QString& procedure);
  void toggleCheckedOfSelected();
  void toggleLockedOfCurrent();
  // Dropped files: a first ".ixp" opens that project, ".vbs"/".vbe" files
  // are added. A failure shows text 136.
  void dropFiles(const QStringList& paths);

  static QString appVersion();

  // ---- What features above the project add ----
  // A part of the project file kept by a feature; it must outlive the
  // project or be removed first.
  void addPart(ProjectPart& part) { parts_.push_back(&part); }
  void removePart(ProjectPart& part) { parts_.removeAll(&part); }
  // A named object every script added from now on sees.
  void addHostObject(const QString& name, ObjectRef object) { hostObjects_.append({name, std::move(object)}); }

 signals:
  void captionChanged(const QString& caption);
  void changeStarted();
  void changeFinished();
  void modifiedChanged(bool modified);
  void objectMenuChanged();
  void commandStatesChanged();
  void macroToolTipsChanged();
  // The task list was emptied, refilled or its file names rewritten.
  void tasksReplaced();
  void pollingChanged(bool on);
  // A project was opened or saved under the path (the recent list).
  void projectFileUsed(const QString& path);
  void projectOpened();
  // The Vars event bindings are about to be replaced by another project's.
  void aboutToReplaceEventBindings();
  void shutdownWatchChanged();
  void dataSheetHideRequested();
  void schedulerStopRequested();
  void showMainWindowRequested();
  void hideMainWindowRequested();

 private:
  // Withdraws the shared objects from every instance and drops them all.
  void releaseScripts();
  void makePanel();
  void dropPanel();
  void clearMacroSlots();
  bool openProjectSteps(const QString& path);
  // The parts of a project file in the order an open reads them.
  enum class OpenPart { Objects, Properties, Panel, Macros, Tasks, Scripts, Events, Done };
  void reachPart(OpenPart part) { openPart_ = part; }
  bool saveProjectSteps(const QString& path);
  void loadVarsTexts(const class ProjectFileReader& reader);
  bool editFinished();
  // The save dialog with the filter of that text number; empty when cancelled.
  QString askSavePath(int filterText) const;
  bool reportFailure(int operationText);

  void resetParts();

  VarsTexts& varsTexts_;
  QList<ProjectPart*> parts_;
  QList<QPair<QString, ObjectRef>> hostObjects_;
  std::unique_ptr<ScriptList> scripts_;
  std::unique_ptr<MessageLog> log_;
  std::unique_ptr<DataSheet> sheet_;
  Ref<engine::EngineRoot> root_;
  Ref<engine::EngineContext> context_;
  Ref<clsTarvix> manager_;
  Ref<clsDataSheet> sheetObject_;
  Ref<clsScrPanel> panel_;
  QList<ObjectMenuEntry> objectMenu_;
  QString caption_;
  int changeDepth_ = 0;
  QString incompleteFile_;  // the file of an open that failed part way
  OpenPart openPart_ = OpenPart::Done;  // the part an open reads now
  qint32 nextInstance_ = 1;
  qint32 priorityClass_ = 32;
  bool modified_ = false;
  bool schedulerRunning_ = false;
  bool polling_ = true;
  bool startupEditable_ = true;
};

}  // namespace tarvix
