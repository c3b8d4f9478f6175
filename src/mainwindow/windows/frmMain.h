#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchClass.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "mainwindow/AppSettings.h"
#include "mainwindow/StartupWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;

namespace tarvix {

namespace engine {
class DataStoreLink;
class EngineContext;
}  // namespace engine
class FileMenu;
class MainTimer;
class Project;
class RecentProjects;
class RunControl;
class ScriptGrid;
class TaskScheduler;
class TrayIcon;
class VarsProblemReports;
class VarsTexts;
class frmDataSheet;
class frmTask;
class frmVarMon;
class frmVarsEvent;
class frmBank;
class frmMqtt;
class MqttBridge;
class ProgramBank;

// The main window: it owns the project and shows it (the script grid, the
// edit and function-key tool bars, the menus, the message log and the row
// count) and hands every command to the models. It keeps no project rules of
// its own.
//
// As it loads it reads the settings file (recent projects, window state and
// size, the application options); the accepted close request writes it.
class frmMain : public QMainWindow, public StartupWindow {
  Q_OBJECT

 public:
  // processContext: the process-wide engine context whose Vars store the
  // window's link reaches (the shutdown watch, the Vars texts).
  explicit frmMain(engine::EngineContext& processContext, QWidget* parent = nullptr);
  ~frmMain() override;

  Project& project() const { return *project_; }
  RecentProjects& recentProjects() const { return *recent_; }
  RunControl& runControl() const { return *run_; }
  MainTimer& mainTimer() const { return *timer_; }
  frmDataSheet& dataSheetWindow() const { return *dataSheet_; }
  TaskScheduler& scheduler() const { return *scheduler_; }
  frmTask& taskWindow() const { return *taskWindow_; }
  TrayIcon& trayIcon() const { return *tray_; }

  // The application options; applyOptions hands those the project and the
  // main timer use to them.
  AppOptions& options() { return options_; }
  const WebConsoleOptions& webConsoleOptions() const { return webOptions_; }
  const AppOptions& startupOptions() const override { return options_; }
  void applyOptions();
  frmVarMon& varsWindow() const { return *varMon_; }
  // The Vars event window while it is open.
  frmVarsEvent* varsEventWindow() const;
  frmBank& bankWindow() const { return *bankWindow_; }
  MqttBridge& mqttBridge() const { return *mqtt_; }

  // ---- Controls, by the names and indices the menus and tool bars use ----
  ScriptGrid* grdScripts = nullptr;
  QToolBar* tbrEdit = nullptr;
  QToolBar* tbrMacro = nullptr;
  QLineEdit* txtProc = nullptr;
  QComboBox* cmbMessage = nullptr;
  QWidget* picMessage = nullptr;
  QLabel* rowCountPanel = nullptr;
  QLabel* mqttPanel = nullptr;  // the MQTT bridge's state; hidden while it is off
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuRun = nullptr;
  QMenu* mnuMacro = nullptr;
  QMenu* mnuTool = nullptr;
  QMenu* mnuWindow = nullptr;
  QMenu* mnuHelp = nullptr;
  // Menu items by index, separators included.
  QList<QAction*> mnuFileItem, mnuEditItem, mnuRunItem, mnuRunTargetItem, mnuToolItem, mnuWindowItem,
      mnuWindowTargetItem, mnuHelpItem;
  // A tool-bar button by key ("openprj", "start", "f1", "reg") and tbrEdit's
  // buttons by position (1-based, separators included).
  QAction* button(const QString& key) const { return buttons_.value(key); }
  QAction* buttonAt(int position) const { return positions_.value(position - 1); }
  int buttonCount() const { return static_cast<int>(positions_.size()); }

  // ---- Operations other parts of the program call ----
  bool OpenProject(const QString& path) override;
  bool NewProject() override;
  void UpdateCommandStates();
  void ShowCurrentRow();
  void SetStartupEnabled() override;
  // Starts or stops the scheduler; its menu mark and button show whether it
  // was asked to run and did start.
  void EnableScheduler(bool on) override;
  void letEventsRun() override;
  // Adds the notification-area icon, hides every script window and the main
  // window.
  void hideToTray() override;
  // Shows the window; one that loads minimised goes to the notification area
  // when that option is on.
  void showWindow() override;
  // The notification-area icon removed, the window shown in its normal state.
  void restoreFromTray();
  // A later start of the program asked for the window.
  void bringForward();
  // A later start of the program was given this project: the window comes
  // forward and opens it as the File menu's Open does.
  void openHandedProject(const QString& path);
  // Closes as the shutdown watch does: no question is asked.
  void forceClose();
  bool schedulerOn() const;
  void editOptions();
  void chooseRunTarget(int item);
  void chooseWindowTarget(int item);

 signals:
  // The close request was accepted and the settings are written.
  void closeAccepted();
  // The Option window changed the web console's options.
  void webConsoleOptionsChanged();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildMenus();
  void buildFileMenu();
  void buildEditMenu();
  void buildRunMenu();
  void buildMacroMenu();
  void buildToolMenu();
  void buildWindowMenu();
  void buildHelpMenu();
  void buildEditBar();
  void buildMacroBar();
  void buildMessageStrip();
  void connectModels();
  QAction* addItem(QMenu* menu, QList<QAction*>& items, const QString& caption, const QKeySequence& shortcut = {});
  void addSeparator(QMenu* menu, QList<QAction*>& items);
  QAction* addButton(const QString& key, const QString& toolTip, bool checkable = false);
  void addBarSeparator();
  void runFileItem(int item);
  void runEditItem(int item);
  void runRunItem(int item);
  void runWindowItem(int item);
  void runToolItem(int item);
  void runHelpItem(int item);
  void showVarsEventWindow();
  void showMqttWindow();
  void showMqttStatus();
  void rebuildObjectMenu();
  void updateRecentMenu();
  void updateMacroToolTips();
  void showRowScript();
  void showSchedulerMarks(bool on);
  void chooseMacro(int index);
  void editMacros();
  void editProperties();
  void layoutWindow();
  void sizeGridColumns();
  void fitMacroKeys();
  bool askToClose(bool interactive);
  void loadSettings();
  void saveSettings();

  bool engineTexts_;  // handed to the engine before the project makes any window
  Ref<engine::DataStoreLink> link_;
  std::unique_ptr<VarsTexts> varsTexts_;
  std::unique_ptr<Project> project_;
  std::unique_ptr<RecentProjects> recent_;
  std::unique_ptr<FileMenu> fileMenu_;
  std::unique_ptr<RunControl> run_;
  std::unique_ptr<MainTimer> timer_;
  std::unique_ptr<TaskScheduler> scheduler_;
  std::unique_ptr<VarsProblemReports> varsReports_;
  frmDataSheet* dataSheet_ = nullptr;
  frmTask* taskWindow_ = nullptr;
  TrayIcon* tray_ = nullptr;
  AppOptions options_;
  WebConsoleOptions webOptions_;
  QString settingsPath_;
  bool forcedClose_ = false;
  frmVarMon* varMon_ = nullptr;
  QPointer<frmVarsEvent> varsEvent_;
  std::unique_ptr<ProgramBank> bank_;
  frmBank* bankWindow_ = nullptr;
  std::unique_ptr<MqttBridge> mqtt_;
  QPointer<frmMqtt> mqttWindow_;
  QHash<QString, QAction*> buttons_;
  QList<QAction*> positions_;
};

}  // namespace tarvix
