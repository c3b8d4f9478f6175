/*
 * Checks how LoadSettings and SaveSettings read and write the settings INI file in a temporary
 * folder. The tests cover the defaults for a missing file, the exact sections and keys written in
 * their order, round trips of every field, the rules that turn stored text into option values, and
 * a save into a folder that does not exist. Each test goes through the fixture's helpers, so every
 * path lies inside the fixture's QTemporaryDir.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/TextFile.h"
#include "mainwindow/AppSettings.h"

namespace tarvix {
namespace {

class AppSettingsTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("Tarvix.ini")); }
  // Truncate lets a short file replace a longer one, which the loop over read cases relies on.
  // ASSERT_TRUE inside this void helper only leaves the helper, not the test.
  void write(const QByteArray& bytes) const {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // A missing file reads as "<missing>" rather than empty, so a comparison against expected
  // contents fails visibly.
  QByteArray contents() const { return readFileBytes(path()).value_or("<missing>"); }
  // Removed with the fixture, so each test starts from an empty folder.
  QTemporaryDir dir_;
};

TEST_F(AppSettingsTest, AMissingFileGivesTheDefaults) {
  const AppSettings settings = LoadSettings(path());
  EXPECT_TRUE(settings.recentProjects.isEmpty());
  EXPECT_EQ(settings.window, WindowPlacement{});
  EXPECT_EQ(settings.options, AppOptions{});
  // LoadHelp is the one option that defaults to on.
  EXPECT_EQ(settings.options.m_chkLoadHelp, 1);
}

TEST_F(AppSettingsTest, SavingWritesExactlyTheSectionsAndKeysInOrderAndDropsEverythingElse) {
  // A hand comment, a foreign section, an unknown key and stale values for Panelx and Width. None
  // of them appear in the expected output, so the file is rebuilt from the settings alone.
  write("; hand comment\r\n[Mine]\r\nA=1\r\n[Option]\r\nPanelx=1\r\nExtra=x\r\n[FormSize]\r\nWidth=9\r\n");
  AppSettings settings;
  // Only two entries, yet RecentPath3 to RecentPath5 are still written, empty.
  settings.recentProjects = {QStringLiteral("/p/one.ixp"), QStringLiteral("/p/two words.ixp")};
  // In order WindowState, Width and Height, as the expected FormSize lines show.
  settings.window = {0, 9000, 6000};
  settings.options.m_chkOpenPrj = 1;
  settings.options.m_txtPrjFile = QStringLiteral("/p/one.ixp");
  settings.options.m_chkScheduler = 1;
  ASSERT_TRUE(SaveSettings(settings, path()));
  EXPECT_EQ(contents(),
            "[RecentProject]\r\nRecentPath1=/p/one.ixp\r\nRecentPath2=/p/two words.ixp\r\nRecentPath3=\r\n"
            "RecentPath4=\r\nRecentPath5=\r\n"
            "[FormSize]\r\nWindowState=0\r\nWidth=9000\r\nHeight=6000\r\n"
            "[Option]\r\nOpenPrj=1\r\nPrjFile=/p/one.ixp\r\nScheduler=1\r\nTaskTray=0\r\nMinimize=0\r\n"
            "LoadHelp=1\r\nPanelx=0\r\n");
  // After a successful save, no file named like the settings path plus ".tmp" remains.
  EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".tmp")));
}

TEST_F(AppSettingsTest, EverySettingSurvivesARoundTrip) {
  AppSettings settings;
  settings.recentProjects = {QStringLiteral("/a/1.ixp"), QStringLiteral("/a/2.ixp"), QStringLiteral("/a/3.ixp"),
                             QStringLiteral("/a/4.ixp"), QStringLiteral(" /a/ 5.ixp ")};
  settings.window = {2, 15000, 9000};
  // The project path holds quotes and a space, which must come back unchanged.
  settings.options = {1, QStringLiteral("/a/\"quoted\" name.ixp"), 1, 1, 1, 0, 1};
  ASSERT_TRUE(SaveSettings(settings, path()));
  const AppSettings read = LoadSettings(path());
  EXPECT_EQ(read.recentProjects, settings.recentProjects);
  EXPECT_EQ(read.window, settings.window);
  EXPECT_EQ(read.options, settings.options);
}

TEST_F(AppSettingsTest, OptionsReadBackByTheirRules) {
  struct Case {
    const char* option;
    AppOptions expected;
  };
  // PrjFile stays at its default, because none of the cases set it.
  const auto options = [](int openPrj, int scheduler, int taskTray, int minimize, int loadHelp, int panelx) {
    AppOptions o;
    o.m_chkOpenPrj = openPrj;
    o.m_chkScheduler = scheduler;
    o.m_chkTaskTray = taskTray;
    o.m_chkMinimize = minimize;
    o.m_chkLoadHelp = loadHelp;
    o.m_chkPanelx = panelx;
    return o;
  };
  const Case cases[] = {
      // The scheduler needs the open option, start-hidden the tray option.
      {"OpenPrj=0\r\nScheduler=1\r\nTaskTray=0\r\nMinimize=1\r\n", options(0, 0, 0, 0, 1, 0)},
      {"OpenPrj=1\r\nScheduler=1\r\nTaskTray=1\r\nMinimize=1\r\n", options(1, 1, 1, 1, 1, 0)},
      // Only 1 switches an option on.
      {"OpenPrj=2\r\nScheduler=1\r\nTaskTray=-1\r\nMinimize=1\r\n", options(0, 0, 0, 0, 1, 0)},
      {"OpenPrj=1x\r\nScheduler=01\r\n", options(1, 1, 0, 0, 1, 0)},
      // LoadHelp and Panelx as stored; a value no check box can show gives
      // the default.
      {"LoadHelp=0\r\nPanelx=1\r\n", options(0, 0, 0, 0, 0, 1)},
      {"LoadHelp=7\r\nPanelx=2\r\n", options(0, 0, 0, 0, 1, 0)},
      {"LoadHelp=\r\nPanelx=abc\r\n", options(0, 0, 0, 0, 0, 0)},
  };
  // Each case writes a fresh file holding only its [Option] lines, so absent keys read as
  // defaults. For example, "OpenPrj=1x", "Scheduler=01" gives 1 and 1, while 2 and -1 leave the
  // option off.
  for (const Case& c : cases) {
    write(QByteArray("[Option]\r\n") + c.option);
    EXPECT_EQ(LoadSettings(path()).options, c.expected) << c.option;
  }
}

TEST_F(AppSettingsTest, EmptyRecentEntriesAreSkippedAndSizesReadAsNumbers) {
  // LF-only line endings. There is an empty first entry, a gap at 3 and a sixth entry beyond the
  // five read.
  write("[RecentProject]\nRecentPath1=\nRecentPath2=/b.ixp\nRecentPath4=/d.ixp\nRecentPath6=/f.ixp\n"
        "[FormSize]\nWindowState=1\nWidth=0\nHeight=abc\n");
  const AppSettings settings = LoadSettings(path());
  // The empty entry and RecentPath6 are dropped; the rest keep their order.
  EXPECT_EQ(settings.recentProjects, (QStringList{QStringLiteral("/b.ixp"), QStringLiteral("/d.ixp")}));
  // Height "abc" reads as 0, the same as the stored Width of 0.
  EXPECT_EQ(settings.window, (WindowPlacement{1, 0, 0}));
}

TEST_F(AppSettingsTest, TheWebConsoleOptionsRoundTripAndABadPortReadsAsTheDefault) {
  AppSettings settings;
  // The written keys show the first three fields are Enabled, Port and OtherComputers; a
  // certificate and key are given, so usesTls must hold after reading.
  settings.web = {1, 9000, 1, QStringLiteral("/etc/tarvix/cert.pem"), QStringLiteral("/etc/tarvix/key.pem")};
  ASSERT_TRUE(SaveSettings(settings, path()));
  EXPECT_TRUE(contents().contains("[WebConsole]\r\nEnabled=1\r\nPort=9000\r\nOtherComputers=1\r\n"));
  EXPECT_EQ(LoadSettings(path()).web, settings.web);
  EXPECT_TRUE(LoadSettings(path()).web.usesTls());

  // Port 0, 65536, a negative port and a non-number each give the default port, while Enabled in
  // the same section still reads as 1.
  for (const char* port : {"0", "65536", "-1", "http"}) {
    write(QByteArray("[WebConsole]\r\nEnabled=1\r\nPort=") + port + "\r\n");
    EXPECT_EQ(LoadSettings(path()).web.port, WebConsoleOptions::kDefaultPort) << port;
    EXPECT_EQ(LoadSettings(path()).web.enabled, 1) << port;
  }
}

TEST_F(AppSettingsTest, AFolderThatCannotBeWrittenIsReportedAndLeavesNothing) {
  // The subfolder "missing" does not exist, so the save cannot create the file.
  const QString nowhere = dir_.filePath(QStringLiteral("missing/Tarvix.ini"));
  EXPECT_FALSE(SaveSettings(AppSettings{}, nowhere));
  EXPECT_FALSE(QFile::exists(nowhere));
  // Loading the path that failed to save gives the default options.
  EXPECT_EQ(LoadSettings(nowhere).options, AppOptions{});
}

}  // namespace
}  // namespace tarvix
