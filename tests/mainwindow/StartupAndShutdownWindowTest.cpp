/*
 * Tests the main window from start to close: it reads the Tarvix.ini settings, the Tool menu's
 * options dialog changes options only on OK, and the file is written only when the window closes.
 * It also covers hiding to the notification area, start-up driven by command words or automation,
 * and forced or cancelled closes. The fixture replaces the tray icon's desktopHasTray check so a
 * test can choose whether a notification area exists. reloadWindow builds a fresh frmMain so that
 * its constructor reads the file as it is at that moment, and each new window needs giveTray
 * again.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <functional>

#include "MainWindowFixture.h"
#include "app/Startup.h"
#include "base/ProgramFolder.h"
#include "engine/context/EngineContext.h"
#include "engine/instance/IxoScript.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/panel/Dialdeck.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "mainwindow/AppSettings.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/MainTimer.h"
#include "mainwindow/windows/TrayIcon.h"
#include "mainwindow/windows/frmOption.h"
#include "profile/clsProfile.h"
#include "project/InstanceCommands.h"
#include "project/RecentProjects.h"
#include "scheduler/TaskScheduler.h"
#include "support/ModalDialog.h"

namespace tarvix::test {
namespace {

// The desktop of these tests has a notification area unless a test says
// otherwise (the offscreen platform itself has none).
class StartupAndShutdownWindowTest : public MainWindowFixture {
 protected:
  StartupAndShutdownWindowTest() { giveTray(); }
  // desktopHasTray belongs to the current window's tray icon, so it must be set again on every new
  // frmMain, otherwise the offscreen platform would report that there is no tray.
  void giveTray(bool present = true) {
    window->trayIcon().desktopHasTray = [present] { return present; };
  }
  // The settings file lives in the test folder. Several tests expect it to be missing until the
  // window has closed.
  QString settingsFile() const { return path(QStringLiteral("Tarvix.ini")); }
  // A new main window that loads the settings file as it is now.
  void reloadWindow() {
    window.reset();
    window = std::make_unique<frmMain>(*processRoot->defaultContext());
    giveTray();
  }
  // Splits the arguments into command words in the same way a real start does. All other
  // StartupMode fields keep their defaults.
  StartupMode desktop(const QStringList& arguments) const {
    StartupMode mode;
    mode.wordCount = CommandWordsOf(arguments, mode.words);
    return mode;
  }
  bool scriptWindowVisible(int row) const {
    return scripts().GetRowScript(row)->window().isVisible();
  }
  // Processing events lets the window react to its new minimised state, which is where the tray
  // option takes effect.
  void minimise() {
    window->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
  }
};

TEST_F(StartupAndShutdownWindowTest, TheWindowLoadsTheSettingsFile) {
  writeFile(QStringLiteral("Tarvix.ini"),
            "[RecentProject]\r\nRecentPath1=/a/one.ixp\r\nRecentPath2=\r\nRecentPath3=/a/three.ixp\r\n"
            "[FormSize]\r\nWindowState=0\r\nWidth=0\r\nHeight=9000\r\n"
            "[Option]\r\nOpenPrj=0\r\nScheduler=1\r\nLoadHelp=0\r\nPanelx=1\r\n");
  // Measured on the window before the reload, so the result shows that a stored width of 0 falls
  // back to the designed 12000 twips.
  const int designedWidth = TwipsToPixels(12000, window->logicalDpiX());
  reloadWindow();
  // The empty RecentPath2 is skipped, so only two entries are loaded.
  EXPECT_EQ(window->recentProjects().entries(),
            (QStringList{QStringLiteral("/a/one.ixp"), QStringLiteral("/a/three.ixp")}));
  EXPECT_EQ(window->width(), designedWidth) << "a stored width of 0 keeps the designed width";
  EXPECT_EQ(window->height(), TwipsToPixels(9000, window->logicalDpiY()));
  EXPECT_EQ(window->options().m_chkScheduler, 0) << "the scheduler option needs the open option";
  // Each option is passed on to the object that uses it: the help option goes to the project and
  // the panel option to the main timer.
  EXPECT_EQ(window->project().m_chkLoadHelp, 0);
  EXPECT_EQ(window->mainTimer().m_chkPanelx, 1);
}

TEST_F(StartupAndShutdownWindowTest, TheToolMenuOptionsDialogChangesTheOptionsOnlyWithOk) {
  onNextModal<frmOption>([](frmOption& dialog) {
    dialog.chkPanelx->click();
    dialog.chkLoadHelp->click();
    dialog.cmdCancel->click();
  });
  // Tool menu item 9 opens the options dialog, and the onNextModal handler above drives it while
  // it runs modally.
  window->mnuToolItem[9]->trigger();
  // After Cancel, the main timer still has the default value 0.
  EXPECT_EQ(window->mainTimer().m_chkPanelx, 0);

  onNextModal<frmOption>([](frmOption& dialog) {
    dialog.chkPanelx->click();
    dialog.chkLoadHelp->click();
    dialog.cmdOK->click();
  });
  window->mnuToolItem[9]->trigger();
  // After OK, both the window's options and the main timer have the new panel value, and the help
  // option reached the project as 0.
  EXPECT_EQ(window->options().m_chkPanelx, 1);
  EXPECT_EQ(window->mainTimer().m_chkPanelx, 1);
  EXPECT_EQ(window->project().m_chkLoadHelp, 0);
  EXPECT_FALSE(QFile::exists(settingsFile())) << "the file is written at shutdown only";
}

// The [Mine] section written by hand is gone after the close, and only the three sections the
// window writes remain, in their own order. The TaskTray value read from the file is written back
// unchanged.
TEST_F(StartupAndShutdownWindowTest, ClosingWritesTheSettingsAndDropsHandAddedSections) {
  writeFile(QStringLiteral("Tarvix.ini"), "[Mine]\r\nA=1\r\n[Option]\r\nTaskTray=1\r\n");
  reloadWindow();
  window->show();
  ASSERT_TRUE(openDemo());
  window->options().m_chkPanelx = 1;
  EXPECT_TRUE(window->close());
  const clsProfile settings(settingsFile());
  EXPECT_EQ(settings.GetSectNames(),
            (QStringList{QStringLiteral("RecentProject"), QStringLiteral("FormSize"), QStringLiteral("Option")}));
  EXPECT_EQ(settings.GetString(QStringLiteral("RecentProject"), QStringLiteral("RecentPath1"), QString()), demo);
  EXPECT_EQ(settings.GetInt(QStringLiteral("FormSize"), QStringLiteral("WindowState"), -1), 0);
  // The width is stored in twips, converted from the window's pixel width at its horizontal DPI.
  EXPECT_EQ(settings.GetInt(QStringLiteral("FormSize"), QStringLiteral("Width"), -1),
            PixelsToTwips(window->width(), window->logicalDpiX()));
  EXPECT_EQ(settings.GetInt(QStringLiteral("Option"), QStringLiteral("TaskTray"), -1), 1);
  EXPECT_EQ(settings.GetInt(QStringLiteral("Option"), QStringLiteral("Panelx"), -1), 1);
}

TEST_F(StartupAndShutdownWindowTest, ASettingsFileThatCannotBeWrittenDoesNotStopTheClose) {
  // The program folder points to a directory that does not exist, so the settings cannot be
  // written. The close must still succeed.
  SetProgramFolderOverride(path(QStringLiteral("missing")));
  reloadWindow();
  window->show();
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing/Tarvix.ini"))));
}

TEST_F(StartupAndShutdownWindowTest, MinimisingWithTheTrayOptionHidesEveryWindowAndTheIconBringsOnlyTheMainWindowBack) {
  ASSERT_TRUE(openDemo());
  minimise();
  EXPECT_FALSE(window->trayIcon().isPresent()) << "without the option the window is only minimised";
  EXPECT_TRUE(window->isVisible());
  window->showNormal();

  window->options().m_chkTaskTray = 1;
  // Shows a script window first, so the test can check that hiding to the tray hides it as well.
  instance::show(*scripts().GetRowScript(0));
  ASSERT_TRUE(scriptWindowVisible(0));
  minimise();
  ASSERT_TRUE(window->trayIcon().isPresent());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(scriptWindowVisible(0));
  QSystemTrayIcon* icon = window->trayIcon().icon();
  EXPECT_EQ(icon->toolTip(), QStringLiteral("test_mainwindow"));

  // Emitting the signal directly stands in for a double-click on the icon. Processing events lets
  // the window restore itself.
  emit icon->activated(QSystemTrayIcon::DoubleClick);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->trayIcon().isPresent());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMinimized());
  EXPECT_FALSE(scriptWindowVisible(0)) << "the script windows stay hidden";

  // Again, now through the pop-up menu; still one icon at a time.
  minimise();
  QSystemTrayIcon* again = window->trayIcon().icon();
  ASSERT_NE(again, nullptr);
  // Hiding to the tray again while the window is already there keeps the same icon instead of
  // adding a second one.
  window->hideToTray();
  EXPECT_EQ(window->trayIcon().icon(), again);
  QMenu* popup = window->trayIcon().mnuPopup();
  ASSERT_EQ(popup->actions().size(), 1);
  // The pop-up menu has exactly one entry, string 2075, and triggering it restores the window just
  // as the double-click did.
  EXPECT_EQ(popup->actions()[0]->text(), LStr(2075));
  popup->actions()[0]->trigger();
  EXPECT_FALSE(window->trayIcon().isPresent());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(StartupAndShutdownWindowTest, WithoutANotificationAreaTheWindowIsMinimisedNotHidden) {
  giveTray(false);
  window->options().m_chkTaskTray = 1;
  window->show();
  const struct {
    const char* how;
    std::function<void()> hide;
  } cases[] = {
      {"minimised by the user", [&] { minimise(); }},
      {"sent to the tray", [&] { window->hideToTray(); }},
  };
  // Both the user's minimise and an explicit hideToTray must fall back to a plain minimise when
  // there is no notification area.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    window->showNormal();
    QCoreApplication::processEvents();
    c.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->trayIcon().isPresent());
    EXPECT_TRUE(window->isVisible()) << "the task bar still reaches it";
    EXPECT_TRUE(window->isMinimized());
  }
}

TEST_F(StartupAndShutdownWindowTest, ClosingFromTheTrayRemovesTheIconAndStoresTheMinimisedState) {
  window->options().m_chkTaskTray = 1;
  minimise();
  ASSERT_TRUE(window->trayIcon().isPresent());
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->trayIcon().isPresent());
  // Closing while hidden in the tray removes the icon and stores WindowState 1, the minimised
  // state.
  EXPECT_EQ(clsProfile(settingsFile()).GetInt(QStringLiteral("FormSize"), QStringLiteral("WindowState"), -1), 1);

  // The next start loads minimised and, with the option on, goes to the tray.
  reloadWindow();
  EXPECT_TRUE(window->isMinimized());
  // The reloaded window is minimised and the tray option is on, so showing it sends it straight to
  // the tray instead of making it visible.
  window->showWindow();
  EXPECT_TRUE(window->trayIcon().isPresent());
  EXPECT_FALSE(window->isVisible());
  // A second start of the program brings it back.
  window->bringForward();
  EXPECT_FALSE(window->trayIcon().isPresent());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(StartupAndShutdownWindowTest, StartWithStartIconOpensSchedulesAndHides) {
  window.reset();
  window = std::make_unique<frmMain>(*processRoot->defaultContext());
  giveTray();
  copyDemo();
  // The arguments name the project and ask for START with icon: the project opens, the scheduler
  // runs and the window is only in the tray.
  ASSERT_TRUE(RunStartup(*window, desktop({demo, QStringLiteral("START"), QStringLiteral("icon")})));
  EXPECT_EQ(window->project().SettingPath, demo);
  EXPECT_TRUE(window->scheduler().isRunning());
  EXPECT_TRUE(window->trayIcon().isPresent());
  EXPECT_FALSE(window->isVisible());
  // forceClose ends the test without the close questions that the running scheduler would
  // otherwise cause.
  window->forceClose();
}

TEST_F(StartupAndShutdownWindowTest, AFailedStartupOpenStartsNoSchedulerAndMakesANewProject) {
  window.reset();
  window = std::make_unique<frmMain>(*processRoot->defaultContext());
  giveTray();
  window->options().m_chkOpenPrj = 1;
  window->options().m_chkScheduler = 1;
  window->options().m_txtPrjFile = path(QStringLiteral("gone.ixp"));
  ASSERT_TRUE(RunStartup(*window, desktop({})));
  EXPECT_FALSE(window->scheduler().isRunning());
  // The project file is missing, so one message joins string 204, the path and string 25030 with
  // line breaks. No scheduler starts and a new, unnamed project is used instead.
  EXPECT_EQ(messages(), QStringList{LStr(204) + u'\n' + path(QStringLiteral("gone.ixp")) + u'\n' + LStr(25030)});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->project().SettingPath.isEmpty());
}

TEST_F(StartupAndShutdownWindowTest, StartedForAutomationNothingOpensAndNothingShows) {
  window.reset();
  window = std::make_unique<frmMain>(*processRoot->defaultContext());
  giveTray();
  window->options().m_chkOpenPrj = 1;
  window->options().m_txtPrjFile = copyDemo();
  StartupMode mode = desktop({demo});
  mode.automation = true;
  // With automation set, neither the open-project option nor the project argument opens anything,
  // the window stays hidden, no tray icon appears and no message is shown.
  ASSERT_TRUE(RunStartup(*window, mode));
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->trayIcon().isPresent());
  EXPECT_TRUE(window->project().SettingPath.isEmpty());
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(StartupAndShutdownWindowTest, AForcedCloseAsksNothingWaitsForTheStopTasksAndSavesTheSettings) {
  ASSERT_TRUE(openDemo());
  const QString stopper = writeScript(QStringLiteral("stopper.vbs"),
                                      QStringLiteral("Sub Go\r\n  Ext.Delay 300\r\n  Vars(5).Value = 7\r\nEnd Sub\r\n"));
  // The stopper script waits 300 ms and then sets variable 5 to 7, so the value shows whether the
  // close waited for it to finish.
  ASSERT_TRUE(window->project().AddIxoScript(stopper, {}, true, false, false, {}));
  clsTaskSetting task;
  task.lType = clsTaskSetting::AtSchedulerStop;
  // The task names the script by the text the script list shows for it, not by its full path.
  task.strFileName = QStringLiteral(".\\stopper.vbs");  // the script list's text for it
  task.strStartup = QStringLiteral("Go");
  task.bChecked = true;
  window->project().tasks = {task};
  window->project().properties.m_chkTaskDelay = 1;
  // A task delay of 1 is set on the project properties before the scheduler starts.
  window->project().properties.m_lTaskDelay = 1;
  window->EnableScheduler(true);
  ASSERT_TRUE(window->scheduler().isRunning());
  window->project().setModified(true);

  window->forceClose();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages().isEmpty()) << "neither the running scripts nor the save are asked about";
  EXPECT_FALSE(window->scheduler().isRunning());
  // StartedCount of 1 means the stop task was started exactly once during the close.
  EXPECT_EQ(window->scheduler().StartedCount(), 1);
  EXPECT_EQ(store->value(5).toLong(), 7) << "the stop task ran to its end during the wait";
  EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(StartupAndShutdownWindowTest, ACloseCancelledAtTheSaveQuestionKeepsTheSchedulerStoppedAndPollsAgain) {
  ASSERT_TRUE(openDemo());
  window->project().tasks.clear();  // the demo's start task would leave a script running
  window->project().properties.m_chkTaskDelay = 0;
  window->EnableScheduler(true);
  window->project().setModified(true);
  // Polling is turned off first, so that its return after the cancelled close can be seen.
  window->project().SetPolling(false);
  // Cancel is the answer to the save question that the modified project raises.
  prompts.answers = {MsgBox::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->scheduler().isRunning());
  // The cancelled close does not restart the scheduler, but it does turn polling back on and
  // records the panel close on the main timer.
  EXPECT_TRUE(window->project().polling());
  EXPECT_TRUE(window->mainTimer().panelCloseSeen());
  EXPECT_FALSE(QFile::exists(settingsFile())) << "a cancelled close writes nothing";
}

TEST_F(StartupAndShutdownWindowTest, ACancelledPanelCloseBeatsAgain) {
  ASSERT_TRUE(openDemo());
  window->options().m_chkPanelx = 1;
  // applyOptions passes the panel option to the main timer, which is why the timer is active here.
  window->applyOptions();
  ASSERT_TRUE(window->mainTimer().isActive());
  engine::Dialdeck* panel = window->project().m_objPanel();
  panel->call(u"PanelStart", CallKind::Method);
  panel->call(u"Hide", CallKind::Method);
  selectRows(1, 1);
  window->mnuRunItem[0]->trigger();
  // No is the answer to the question the beat raises about the hidden panel, string 255.
  prompts.answers = {MsgBox::No};
  window->mainTimer().beat();
  EXPECT_EQ(messages(), QStringList{LStr(255)});
  EXPECT_TRUE(window->isVisible());
  // After No the window stays open and the timer keeps running.
  EXPECT_TRUE(window->mainTimer().isActive()) << "the state columns keep being polled";
  window->mnuRunItem[10]->trigger();
}

}  // namespace
}  // namespace tarvix::test
