/*
 * Checks RunStartup against a fake main window that records each request as a line of text, so a
 * whole start can be compared as one ordered list. Scripted prompts capture any message boxes. The
 * cases combine command-line words with the open, scheduler and minimize options. A failed open
 * must fall back to a new project, and a failed new project ends the start.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "app/Startup.h"
#include "lang/modLocale.h"
#include "support/ScriptedPrompts.h"

namespace tarvix {
namespace {

// Records what start-up asks of the main window, in order.
class FakeWindow : public StartupWindow {
 public:
  const AppOptions& startupOptions() const override { return options; }
  // openSucceeds lets a case send the start down its failed-open path.
  bool OpenProject(const QString& path) override {
    calls << QStringLiteral("open ") + path;
    return openSucceeds;
  }
  void EnableScheduler(bool on) override { calls << (on ? QStringLiteral("scheduler on") : QStringLiteral("scheduler off")); }
  void letEventsRun() override { calls << QStringLiteral("events"); }
  void hideToTray() override { calls << QStringLiteral("tray"); }
  void showWindow() override { calls << QStringLiteral("show"); }
  void SetStartupEnabled() override { calls << QStringLiteral("startup enabled"); }
  bool NewProject() override {
    calls << QStringLiteral("new");
    return newSucceeds;
  }

  AppOptions options;
  bool openSucceeds = true;
  bool newSucceeds = true;
  QStringList calls;
};

class StartupTest : public ::testing::Test {
 protected:
  // The locale is loaded once for the suite, so the LStr texts in the expectations resolve to what
  // start-up shows.
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  // Builds a desktop start mode from split arguments. Automation stays as constructed, and only
  // the automation test sets it.
  StartupMode desktop(const QStringList& arguments) {
    StartupMode mode;
    mode.wordCount = CommandWordsOf(arguments, mode.words);
    return mode;
  }
  QStringList messages() const {
    QStringList texts;
    // Only the message texts are kept; the styles are checked through the records.
    for (const auto& record : prompts.records) texts << record.text;
    return texts;
  }

  test::ScriptedPrompts prompts;
  FakeWindow window;
};

TEST_F(StartupTest, TheStartPathsOpenScheduleAndShowInOrder) {
  struct Case {
    const char* name;
    QStringList arguments;
    int openPrj;
    int scheduler;
    int minimize;
    bool openSucceeds;
    QStringList calls;
  };
  const QString open = QStringLiteral("open x.ixp");
  const Case cases[] = {
      {"no command line, no open option", {}, 0, 1, 0, true, {"show", "new"}},
      {"no command line, start hidden", {}, 0, 0, 1, true, {"tray", "new"}},
      {"the open option with its scheduler",
       {}, 1, 1, 0, true, {open, "events", "scheduler on", "show", "startup enabled"}},
      {"the open option without scheduler", {}, 1, 0, 0, true, {open, "show", "startup enabled"}},
      {"x.ixp start icon",
       {"x.ixp", "start", "icon"}, 0, 0, 0, true, {open, "events", "scheduler on", "tray", "startup enabled"}},
      {"x.ixp icon hides without the option", {"x.ixp", "icon"}, 0, 0, 0, true, {open, "tray", "startup enabled"}},
      // The command line wins over the open option and its scheduler.
      {"x.ixp over the option", {"x.ixp"}, 1, 1, 0, true, {open, "show", "startup enabled"}},
      {"a failed open starts no scheduler", {"x.ixp", "start"}, 0, 0, 0, false, {open, "show", "new"}},
      {"a failed open of the option's project", {}, 1, 1, 1, false, {open, "tray", "new"}},
  };
  for (const Case& c : cases) {
    FakeWindow fake;
    fake.options.m_chkOpenPrj = c.openPrj;
    // The option names the same project as the command-line cases, so the expected "open x.ixp"
    // line fits both sources.
    fake.options.m_txtPrjFile = QStringLiteral("x.ixp");
    fake.options.m_chkScheduler = c.scheduler;
    fake.options.m_chkMinimize = c.minimize;
    fake.openSucceeds = c.openSucceeds;
    EXPECT_TRUE(RunStartup(fake, desktop(c.arguments))) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
  }
}

TEST_F(StartupTest, AFailedOpenNamesThePathAndGoesOnWithANewProject) {
  window.openSucceeds = false;
  // An empty first word still tries an open, which is recorded as "open " with nothing after it.
  EXPECT_TRUE(RunStartup(window, desktop({QString(), QStringLiteral("start")})));
  EXPECT_EQ(window.calls, (QStringList{QStringLiteral("open "), QStringLiteral("show"), QStringLiteral("new")}));
  ASSERT_EQ(prompts.records.size(), 1u);
  // The message is two localized texts with a blank line between them.
  EXPECT_EQ(prompts.records[0].text, LStr(204) + QStringLiteral("\n\n") + LStr(25030));
  // The mask keeps only the icon part of the style.
  EXPECT_EQ(prompts.records[0].style & 0x70, MsgBox::Exclamation);
}

TEST_F(StartupTest, AFailedNewProjectEndsTheStartWithText205) {
  window.newSucceeds = false;
  // RunStartup returns false when the fallback new project fails.
  EXPECT_FALSE(RunStartup(window, desktop({})));
  EXPECT_EQ(messages(), QStringList{LStr(205)});
  EXPECT_EQ(prompts.records[0].style & 0x70, MsgBox::Critical);
}

TEST_F(StartupTest, StartedForAutomationReadsNoCommandLineAndShowsNothing) {
  window.options.m_chkOpenPrj = 1;
  window.options.m_txtPrjFile = QStringLiteral("x.ixp");
  StartupMode mode = desktop({QStringLiteral("y.ixp"), QStringLiteral("start")});
  mode.automation = true;
  EXPECT_TRUE(RunStartup(window, mode));
  // An automated start ignores both the command line and the open option and makes a new project
  // without any prompt.
  EXPECT_EQ(window.calls, QStringList{QStringLiteral("new")});
  EXPECT_TRUE(prompts.records.empty());
}

}  // namespace
}  // namespace tarvix
