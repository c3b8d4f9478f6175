#include "mainwindow/windows/frmMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringListModel>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "bank/ProgramBank.h"
#include "bank/windows/frmBank.h"
#include "base/PromptService.h"
#include "datasheet/windows/frmDataSheet.h"
#include "engine/context/DataStoreLink.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/panel/Dialdeck.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "mainwindow/EngineWindowTexts.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/MainTimer.h"
#include "mainwindow/RunControl.h"
#include "mainwindow/VarsProblemReports.h"
#include "mainwindow/windows/ScriptGrid.h"
#include "mainwindow/windows/TrayIcon.h"
#include "mainwindow/windows/frmOption.h"
#include "mqtt/MqttBridge.h"
#include "mqtt/MqttScriptObject.h"
#include "mqtt/windows/frmMqtt.h"
#include "platform/WebConsoleToken.h"
#include "platform/windows/WindowsOnScreen.h"
#include "project/FileMenu.h"
#include "project/InstanceCommands.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/RecentProjects.h"
#include "project/VarsTexts.h"
#include "scheduler/TaskScheduler.h"
#include "scheduler/windows/frmTask.h"
#include "vars/windows/frmVarMon.h"
#include "vars/windows/frmVarsEvent.h"

namespace tarvix {

namespace {

// The first size of the window, until the settings keep one.
constexpr int kDesignedWidthTwips = 12000;
constexpr int kDesignedHeightTwips = 7200;
// Widths of columns 0 to 6 in twips; 0 keeps the grid's default.
constexpr int kColumnTwips[] = {800, 3600, 1600, 800, 0, 800, 800};
constexpr int kQuestionClose = 255;

// Waits with the screen painted and the scripts running, but no user command.
void waitWithoutUserInput(int seconds) {
  if (seconds <= 0) return;
  QEventLoop wait;
  QTimer::singleShot(seconds * 1000, &wait, &QEventLoop::quit);
  wait.exec(QEventLoop::ExcludeUserInputEvents);
}

// The tip of the notification-area icon.
QString executableName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

}  // namespace

frmMain::frmMain(engine::EngineContext& processContext, QWidget* parent)
    : QMainWindow(parent),
      engineTexts_((LocalizeEngineWindows(), true)),
      link_(processContext.connectDataStore()),
      varsTexts_(std::make_unique<VarsTexts>(link_)),
      project_(std::make_unique<Project>(*varsTexts_)),
      recent_(std::make_unique<RecentProjects>()),
      fileMenu_(std::make_unique<FileMenu>(*project_, *recent_)),
      run_(std::make_unique<RunControl>(project_->scripts())),
      settingsPath_(SettingsFilePath()) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowIcon(QIcon(QStringLiteral(":/appicon/tarvix-256.png")));
  // The space the tool bars leave; the resize rule places the controls on it.
  setCentralWidget(new QWidget);
  grdScripts = new ScriptGrid(project_->scripts(), this);
  timer_ = std::make_unique<MainTimer>(*project_, link_);
  timer_->isMinimized = [this] { return isMinimized(); };
  timer_->visibleRows = [this] { return grdScripts->visibleRows(); };
  timer_->letEventsRun = [] { QCoreApplication::processEvents(); };
  scheduler_ = std::make_unique<TaskScheduler>(*project_);
  varsReports_ = std::make_unique<VarsProblemReports>(project_->log());

  // The tool windows are loaded hidden.
  dataSheet_ = new frmDataSheet(project_->dataSheet(), this);
  taskWindow_ = new frmTask(*project_, *scheduler_, this);
  varMon_ = new frmVarMon(processContext, *project_, *varsTexts_, this);
  bank_ = std::make_unique<ProgramBank>(BankFiles::forProgram());
  bankWindow_ = new frmBank(*bank_, *project_, this);
  mqtt_ = std::make_unique<MqttBridge>(project_->engineRoot().store(), project_->log());
  project_->addPart(*mqtt_);
  project_->addHostObject(QStringLiteral("Mqtt"), ObjectRef(new MqttScriptObject(*mqtt_)));

  buildMenus();
  buildEditBar();
  buildMacroBar();
  buildMessageStrip();
  LocalizeForm(this);

  sizeGridColumns();
  fitMacroKeys();
  resize(TwipsToPixels(kDesignedWidthTwips, logicalDpiX()), TwipsToPixels(kDesignedHeightTwips, logicalDpiY()));
  tray_ = new TrayIcon(this);
  new WindowsOnScreen(this);
  connect(tray_, &TrayIcon::restoreRequested, this, &frmMain::restoreFromTray);

  connectModels();
  loadSettings();
  chooseRunTarget(RunControl::Selected);
  chooseWindowTarget(RunControl::Selected);
  UpdateCommandStates();
  ShowCurrentRow();
  project_->CloseProject();
}

frmMain::~frmMain() {
  timer_.reset();
  varsReports_.reset();
  delete mqttWindow_;
  project_->removePart(*mqtt_);
  disconnect(mqtt_.get(), nullptr, this, nullptr);
  mqtt_.reset();
  dataSheet_->hide();
  delete varsEvent_;
  delete varMon_;
  bankWindow_->Unload();
  // The project goes while the controls it updates still exist, and tells
  // this window nothing more on its way.
  disconnect(project_.get(), nullptr, this, nullptr);
  disconnect(&project_->scripts(), nullptr, this, nullptr);
  grdScripts->setModel(nullptr);
  cmbMessage->setModel(new QStringListModel(cmbMessage));
  project_.reset();
}

void frmMain::showMqttWindow() {
  if (!mqttWindow_) mqttWindow_ = new frmMqtt(*mqtt_, this);
  mqttWindow_->show();
  mqttWindow_->raise();
}

void frmMain::showMqttStatus() {
  const QString text = mqtt_->statusText();
  mqttPanel->setText(text);
  mqttPanel->setVisible(!text.isEmpty());
  statusBar()->layout()->activate();
  layoutWindow();
}

void frmMain::connectModels() {
  Project& project = *project_;
  connect(&project, &Project::captionChanged, this, &QWidget::setWindowTitle);
  setWindowTitle(project.caption());
  connect(&project, &Project::commandStatesChanged, this, &frmMain::UpdateCommandStates);
  connect(&project.scripts(), &ScriptList::selectionChanged, this, &frmMain::ShowCurrentRow);
  connect(&project.scripts(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    const int current = project_->scripts().currentRow();
    if (current >= from.row() && current <= to.row() && to.column() >= ScriptList::Checked) ShowCurrentRow();
  });
  connect(&project, &Project::objectMenuChanged, this, &frmMain::rebuildObjectMenu);
  connect(&project, &Project::macroToolTipsChanged, this, &frmMain::updateMacroToolTips);
  connect(&project, &Project::projectFileUsed, recent_.get(), &RecentProjects::AddRecentProject);
  connect(recent_.get(), &RecentProjects::changed, this, &frmMain::updateRecentMenu);
  connect(&project, &Project::projectOpened, this, [this] {
    chooseRunTarget(RunControl::Selected);
    chooseWindowTarget(RunControl::Selected);
    ShowCurrentRow();
  });
  connect(&project, &Project::dataSheetHideRequested, dataSheet_, &QWidget::hide);
  connect(mqtt_.get(), &MqttBridge::settingsChanged, this, [this] { project_->setModified(true); });
  connect(mqtt_.get(), &MqttBridge::statusChanged, this, &frmMain::showMqttStatus);
  showMqttStatus();
  // Opening a project stops the scheduler itself; the marks follow.
  connect(&project, &Project::schedulerStopRequested, this, [this] { showSchedulerMarks(false); });
  connect(&project, &Project::showMainWindowRequested, this, [this] {
    showNormal();
    raise();
  });
  connect(&project, &Project::hideMainWindowRequested, this, &QWidget::hide);
  connect(timer_.get(), &MainTimer::closeRequested, this, [this] { close(); });
  connect(grdScripts, &ScriptGrid::rowActivated, this, &frmMain::showRowScript);
  connect(grdScripts, &ScriptGrid::clicked, this, &frmMain::SetStartupEnabled);
  connect(grdScripts, &ScriptGrid::filesDropped, this, [this](const QStringList& paths) {
    project_->dropFiles(paths);
    SetStartupEnabled();
  });
  updateRecentMenu();
}

// The designed widths in twips, widened where the interface language's
// heading or state texts would not fit.
void frmMain::sizeGridColumns() {
  const double dpi = logicalDpiX();
  const QFontMetrics metrics(grdScripts->font());
  const int padding = metrics.averageCharWidth() * 2;
  for (int column = 0; column < int(std::size(kColumnTwips)); ++column) {
    if (kColumnTwips[column] == 0) continue;
    int width = std::max(TwipsToPixels(kColumnTwips[column], dpi), grdScripts->horizontalHeader()->sectionSizeHint(column));
    if (column == ScriptList::State) {
      for (int text = 100; text <= 103; ++text) width = std::max(width, metrics.horizontalAdvance(LStr(text)) + padding);
    }
    grdScripts->setColumnWidth(column, width);
  }
  grdScripts->verticalHeader()->setDefaultSectionSize(metrics.height() + metrics.height() / 2);
}

frmVarsEvent* frmMain::varsEventWindow() const { return varsEvent_; }

bool frmMain::OpenProject(const QString& path) { return project_->OpenProject(path); }

bool frmMain::NewProject() { return project_->NewProject(); }

void frmMain::SetStartupEnabled() { project_->SetStartupEnabled(); }

void frmMain::showRowScript() {
  engine::IxoScript* script = project_->scripts().GetRowScript(-1);
  if (!script) return;
  try {
    instance::setItemEnabled(*script, u"tlbar.startup", instance::role(*script) != QStringLiteral("Event"));
    instance::show(*script);
  } catch (...) {
    // The window is best effort, as a double click should be.
  }
}

// Closing: the running-scripts question (not for a forced close), the
// scheduler stopped and the wait for the tasks that stopping started, every
// script window hidden, the save question.
bool frmMain::askToClose(bool interactive) {
  try {
    if (interactive) {
      bool running = false;
      for (const auto& [number, script] : project_->scripts().instances()) {
        try {
          running = running || script->scriptState() == 1;
        } catch (...) {
          running = true;
        }
      }
      const int style = int(MsgBox::YesNo) | MsgBox::Question | MsgBox::DefaultButton2;
      if (running && prompts().messageBox(LStr(kQuestionClose), style, applicationTitle()) != MsgBox::Yes)
        return false;
    }
    EnableScheduler(false);
    if (scheduler_->StartedCount() > 0 && project_->properties.m_chkTaskDelay == 1)
      waitWithoutUserInput(project_->properties.m_lTaskDelay);
    for (const auto& [number, script] : project_->scripts().instances()) instance::hide(*script);
    return !interactive || project_->ConfirmSaveProject();
  } catch (...) {
    return false;
  }
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (askToClose(!forcedClose_ && !timer_->forcedClose())) {
    dataSheet_->hide();
    if (engine::Dialdeck* panel = project_->m_objPanel()) panel->call(u"Hide", CallKind::Method);
    tray_->DeleteTrayIcon();
    saveSettings();
    event->accept();
    emit closeAccepted();
    return;
  }
  event->ignore();
  forcedClose_ = false;
  project_->SetPolling(true);
  timer_->closeCancelled();
}

void frmMain::forceClose() {
  forcedClose_ = true;
  close();
}

void frmMain::loadSettings() {
  const AppSettings settings = LoadSettings(settingsPath_);
  for (auto entry = settings.recentProjects.crbegin(); entry != settings.recentProjects.crend(); ++entry)
    recent_->AddRecentProject(*entry);
  if (settings.window.state == 1) {
    setWindowState(Qt::WindowMinimized);
  } else if (settings.window.state == 2) {
    setWindowState(Qt::WindowMaximized);
  } else {
    const WindowPlacement& stored = settings.window;
    resize(stored.widthTwips > 0 ? TwipsToPixels(stored.widthTwips, logicalDpiX()) : width(),
           stored.heightTwips > 0 ? TwipsToPixels(stored.heightTwips, logicalDpiY()) : height());
  }
  options_ = settings.options;
  webOptions_ = settings.web;
  applyOptions();
}

void frmMain::saveSettings() {
  AppSettings settings;
  settings.recentProjects = recent_->entries();
  settings.window.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  settings.window.widthTwips = PixelsToTwips(width(), logicalDpiX());
  settings.window.heightTwips = PixelsToTwips(height(), logicalDpiY());
  settings.options = options_;
  settings.web = webOptions_;
  SaveSettings(settings, settingsPath_);  // a refused write loses this run's settings, silently
}

void frmMain::applyOptions() {
  project_->m_chkLoadHelp = options_.m_chkLoadHelp;
  timer_->m_chkPanelx = options_.m_chkPanelx;
}

void frmMain::editOptions() {
  const WebConsoleOptions before = webOptions_;
  const WebConsoleToken token = WebConsoleToken::loadOrCreate(WebConsoleToken::defaultPath());
  frmOption dialog(options_, webOptions_, QString::fromLatin1(token.value()), this);
  if (dialog.exec() != QDialog::Accepted) return;
  applyOptions();
  if (!(webOptions_ == before)) emit webConsoleOptionsChanged();
}

void frmMain::letEventsRun() { QCoreApplication::processEvents(); }

void frmMain::hideToTray() {
  if (!tray_->desktopHasTray()) {
    showMinimized();
    return;
  }
  tray_->AddTrayIcon(executableName());
  for (const auto& [number, script] : project_->scripts().instances()) {
    try {
      instance::hide(*script);
    } catch (...) {
      // A window that cannot be hidden stays as it is.
    }
  }
  hide();
}

void frmMain::showWindow() {
  if (isMinimized() && options_.m_chkTaskTray != 0)
    hideToTray();
  else
    show();
}

void frmMain::restoreFromTray() {
  tray_->DeleteTrayIcon();
  showNormal();
  raise();
  activateWindow();
}

void frmMain::bringForward() {
  if (tray_->isPresent() || isHidden() || isMinimized()) {
    restoreFromTray();
    return;
  }
  raise();
  activateWindow();
}

void frmMain::openHandedProject(const QString& path) {
  bringForward();
  fileMenu_->openGiven(path);
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() && options_.m_chkTaskTray != 0 &&
      tray_->desktopHasTray())
    hideToTray();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layoutWindow();
}

void frmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  layoutWindow();
}

void frmMain::layoutWindow() {
  if (isMinimized()) return;
  const int top = menuBar()->isVisible() ? menuBar()->height() : 0;
  MainLayoutInput input;
  input.inner = QSize(width(), height() - top);
  input.editBarHeight = tbrEdit->height();
  input.statusBarHeight = statusBar()->height();
  input.functionBarHeight = tbrMacro->sizeHint().height();
  input.messageBoxHeight = cmbMessage->sizeHint().height();
  // The message strip leaves room for the status bar's panels at the right.
  input.rowCountPanelWidth =
      rowCountPanel->width() + (mqttPanel->isVisible() ? rowCountPanel->x() - mqttPanel->x() : 0);
  input.dpi = logicalDpiX();
  const MainLayoutResult layout = layoutMainWindow(input);
  grdScripts->setUpdatesEnabled(false);
  grdScripts->setGeometry(layout.grid.translated(0, top));
  tbrMacro->setGeometry(layout.functionBar.translated(0, top));
  picMessage->setGeometry(layout.messageStrip.translated(0, top));
  cmbMessage->setGeometry(layout.messageBox);
  grdScripts->setUpdatesEnabled(true);
  grdScripts->raise();
  tbrMacro->raise();
  picMessage->raise();
}

}  // namespace tarvix
