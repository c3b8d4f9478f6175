/*
 * Checks two parts of start-up. Attendance decides when nobody can answer a prompt.
 * UnattendedPrompts wraps the fixture's scripted prompts: while its predicate says nobody is
 * there, it answers each box at once without showing it and reports one line with the clock time
 * and the text; otherwise it forwards to the wrapped prompts. The fixture installs a manual clock
 * and the unattended prompts for its lifetime, so every line has a known time stamp.
 */
#include <gtest/gtest.h>

#include "app/Attendance.h"
#include "app/UnattendedPrompts.h"
#include "base/Clock.h"
#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

TEST(Attendance, NobodyAnswersWithoutAScreenOrAHiddenWindowOfAnAutomatedStart) {
  const struct {
    bool automation, service, displayless, visible, unattended;
  } cases[] = {
      {false, false, false, false, false},  // a desktop start, also hidden in the notification area
      {false, false, false, true, false},  {true, false, false, false, true},  {true, false, false, true, false},
      {false, true, false, false, true},   {false, true, false, true, false},  {false, false, true, true, true},
      {true, true, true, false, true},
  };
  // By the table, a display-less run is always unattended. An automated or service start is
  // unattended only while the window is hidden, and a desktop start never is. mayBeUnattended is
  // true when any of the three applies.
  for (const auto& c : cases) {
    const Attendance attendance(c.automation, c.service, c.displayless);
    EXPECT_EQ(attendance.unattended(c.visible), c.unattended)
        << c.automation << c.service << c.displayless << c.visible;
    EXPECT_EQ(attendance.mayBeUnattended(), c.automation || c.service || c.displayless);
  }
}

class UnattendedPromptsTest : public ProjectFixture {
 protected:
  UnattendedPromptsTest() {
    setClock(&clock_);
    setPrompts(&unattended_);
  }
  // The fixture's own prompts and the real clock come back, in the reverse order of the
  // constructor.
  ~UnattendedPromptsTest() override {
    setPrompts(&prompts);
    setClock(nullptr);
  }

  struct Line {
    QString text;
    int style;
  };
  bool nobodyThere_ = true;
  std::vector<Line> lines_;
  ManualClock clock_{QDateTime(QDate(2026, 3, 29), QTime(1, 59, 58))};
  // The wrapped prompts, the predicate asked on each prompt, and the sink that collects each
  // reported line with its style.
  UnattendedPrompts unattended_{prompts, [this] { return nobodyThere_; },
                                [this](const QString& line, int style) { lines_.push_back({line, style}); }};
};

TEST_F(UnattendedPromptsTest, EveryPromptGetsItsCautiousAnswerAtOnceAndALineWithTimeAndText) {
  const struct {
    int style;
    int answer;
    int answerText;
  } cases[] = {
      {int(MsgBox::OkOnly) | MsgBox::Critical, MsgBox::Ok, 24104},
      {MsgBox::OkCancel, MsgBox::Cancel, 24105},
      {MsgBox::AbortRetryIgnore, MsgBox::Abort, 24106},
      {int(MsgBox::YesNoCancel) | MsgBox::Question, MsgBox::Cancel, 24105},
      {int(MsgBox::YesNo) | MsgBox::DefaultButton1, MsgBox::No, 24107},
      {MsgBox::RetryCancel, MsgBox::Cancel, 24105},
  };
  // The cautious answer is OK for OkOnly, Cancel where it is offered, Abort for AbortRetryIgnore
  // and No for YesNo, even when the first button is the default.
  for (const auto& c : cases) {
    lines_.clear();
    EXPECT_EQ(tarvix::prompts().messageBox(QStringLiteral("Delete it?\nReally?"), c.style, applicationTitle()),
              c.answer);
    ASSERT_EQ(lines_.size(), 1u);
    // The line starts with the fixed clock time, and the line break in the prompt text becomes a
    // space.
    EXPECT_EQ(lines_[0].text, QStringLiteral("2026-03-29 01:59:58 ") +
                                  LFormat(24101, QStringLiteral("Delete it? Really?"), LStr(c.answerText)));
    // The style reaches the sink unchanged.
    EXPECT_EQ(lines_[0].style, c.style);
  }
  lines_.clear();
  // An input box answers as cancelled (nullopt) and a file dialog as an empty path, each with its
  // own report line.
  EXPECT_EQ(tarvix::prompts().inputBox(QStringLiteral("Name?"), QString(), QStringLiteral("x")), std::nullopt);
  FileDialogRequest request;
  request.title = QStringLiteral("Save as");
  EXPECT_EQ(tarvix::prompts().fileDialog(request), QString());
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_TRUE(lines_[0].text.endsWith(LFormat(24102, QStringLiteral("Name?"))));
  EXPECT_TRUE(lines_[1].text.endsWith(LFormat(24103, QStringLiteral("Save as"))));
  // The wrapped prompts recorded nothing, so no box was shown.
  EXPECT_TRUE(prompts.records.empty()) << "nothing was shown";
}

TEST_F(UnattendedPromptsTest, SomebodyAtTheScreenSeesThePromptsAgain) {
  nobodyThere_ = false;
  // These scripted answers go to the wrapped prompts, which are used once somebody is there.
  prompts.answers = {MsgBox::Yes};
  prompts.inputs = {QStringLiteral("typed")};
  EXPECT_EQ(tarvix::prompts().messageBox(QStringLiteral("Go?"), MsgBox::YesNo, applicationTitle()), MsgBox::Yes);
  EXPECT_EQ(tarvix::prompts().inputBox(QStringLiteral("Name?"), QString(), QString()), QStringLiteral("typed"));
  EXPECT_EQ(prompts.records.size(), 2u);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(UnattendedPromptsTest, AScriptsBoxesNameTheScriptAndTheScriptGoesOn) {
  const QString path = writeScript(QStringLiteral("ask.vbs"),
                                   QStringLiteral("Sub Main\r\n"
                                                  "  Ext.Print MsgBox(\"Stop the pump?\", vbYesNo)\r\n"
                                                  "  Ext.Print IsEmpty(InputBox(\"Value?\"))\r\n"
                                                  "End Sub\r\n"));
  ASSERT_TRUE(project->AddIxoScript(path, QStringLiteral("Main"), true, false, false, {}));
  engine::IxoScript* script = project->scripts().instances().rbegin()->second.get();
  script->startScript(1);
  // The loop waits until the script leaves state 1. State 0 then means it ran to its end without
  // being stopped.
  ASSERT_TRUE(runUntil([&] { return script->scriptState() != 1; }));
  EXPECT_EQ(script->scriptState(), 0);
  // The No answer reaches the script as 7, and the cancelled InputBox yields Empty, so IsEmpty
  // prints True.
  EXPECT_EQ(script->output(), (QStringList{QStringLiteral("7"), QStringLiteral("True")}));
  ASSERT_EQ(lines_.size(), 2u);
  // Inside a script, each line names the script file after the time.
  EXPECT_EQ(lines_[0].text, QStringLiteral("2026-03-29 01:59:58 ask.vbs: ") +
                                LFormat(24101, QStringLiteral("Stop the pump?"), LStr(24107)));
  EXPECT_TRUE(lines_[1].text.startsWith(QStringLiteral("2026-03-29 01:59:58 ask.vbs: ")));
  // Outside any script, only the time comes before the text.
  EXPECT_TRUE(UnattendedPrompts::reportLine(QStringLiteral("x")).endsWith(QStringLiteral(":58 x")))
      << "outside a script no script is named";
}

}  // namespace
}  // namespace tarvix::test
