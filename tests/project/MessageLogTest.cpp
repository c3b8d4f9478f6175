/*
 * Tests the message log model. It keeps at most kMaxLines rows, and writing a line can also raise
 * a box from an optional {text, style} list. Export writes UTF-8 with CR LF, either to a given
 * path or through a save dialog opened in the program folder. Clearing happens only after a Yes
 * answer. The tests that check prompts create test::ScriptedPrompts first, which records every box
 * and file dialog and answers them from its queued answers and files.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "base/ProgramFolder.h"
#include "base/TextFile.h"
#include "lang/modLocale.h"
#include "project/MessageLog.h"
#include "support/ScriptedPrompts.h"

namespace tarvix {
namespace {

TEST(MessageLog, KeepsAtMostTwoHundredLinesButStillShowsTheBox) {
  test::ScriptedPrompts prompts;
  MessageLog log;
  QSignalSpy inserted(&log, &QAbstractItemModel::rowsInserted);
  // Writing the same text twice gives two rows, so duplicates are never merged.
  log.WriteMessage("same");
  log.WriteMessage("same");
  // Starting at 2 brings the row count to exactly kMaxLines: the 2 "same" lines plus kMaxLines - 2
  // numbered ones.
  for (int i = 2; i < MessageLog::kMaxLines; ++i) log.WriteMessage(QString::number(i));
  ASSERT_EQ(log.rowCount(), MessageLog::kMaxLines);
  EXPECT_EQ(log.data(log.index(0)).toString(), "same");
  EXPECT_EQ(log.data(log.index(1)).toString(), "same");
  // One rowsInserted signal per write means the model announces each row on its own.
  EXPECT_EQ(inserted.count(), MessageLog::kMaxLines);
  EXPECT_TRUE(prompts.records.empty());

  // The log is full, so this line is dropped and the last row stays kMaxLines - 1. The box from
  // the {text, style} list is still shown.
  log.WriteMessage("dropped", QVariantList{"dropped", 48});
  EXPECT_EQ(log.rowCount(), MessageLog::kMaxLines);
  EXPECT_EQ(log.lines().last(), QString::number(MessageLog::kMaxLines - 1));
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, "dropped");
  EXPECT_EQ(prompts.records[0].style, 48);
}

TEST(MessageLog, ShowsTheBoxWithTheGivenPromptAndStyle) {
  test::ScriptedPrompts prompts;
  MessageLog log;
  // The box shows the text from the list, not the logged line.
  log.WriteMessage("[Task] \"a.vbs\"", QVariantList{"other text", 64});
  // A null QVariant as the second argument logs the line without any box.
  log.WriteMessage("no box", QVariant());
  EXPECT_EQ(log.lines(), QStringList({"[Task] \"a.vbs\"", "no box"}));
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, "other text");
  EXPECT_EQ(prompts.records[0].style, 64);
}

TEST(MessageLog, ExportsEveryLineWithCrLf) {
  QTemporaryDir dir;
  MessageLog log;
  // An empty log still exports and produces a zero-byte file.
  EXPECT_TRUE(log.exportTo(dir.filePath("empty.log")));
  EXPECT_EQ(readFileBytes(dir.filePath("empty.log")).value_or("<missing>"), "");

  log.WriteMessage("first");
  log.WriteMessage(QStringLiteral("caf\u00E9"));
  // Seeding the file proves that export replaces old contents rather than appending to them.
  ASSERT_TRUE(writeFileAtomic(dir.filePath("out.log"), "old contents"));
  EXPECT_TRUE(log.exportTo(dir.filePath("out.log")));
  // "é" becomes the two UTF-8 bytes C3 A9, and every line, the last one included, ends in CR LF.
  EXPECT_EQ(readFileBytes(dir.filePath("out.log")).value(), "first\r\ncaf\xC3\xA9\r\n");
  // Export returns false when the target's folder does not exist.
  EXPECT_FALSE(log.exportTo(dir.filePath("missing/out.log")));
}

TEST(MessageLog, ExportAsksForTheFileInTheProgramFolder) {
  QTemporaryDir dir;
  SetProgramFolderOverride(dir.path());
  test::ScriptedPrompts prompts;
  // The dialog answers chosen.log on the first call and an empty string on the second; the empty
  // string is what makes export report a cancel.
  prompts.files = {dir.filePath("chosen.log"), ""};
  MessageLog log;
  log.WriteMessage("line");

  EXPECT_TRUE(log.exportWithDialog("Log (*.log)"));
  EXPECT_EQ(readFileBytes(dir.filePath("chosen.log")).value(), "line\r\n");
  EXPECT_FALSE(log.exportWithDialog("Log (*.log)"));  // cancelled

  const FileDialogRequest& request = prompts.records.at(0).file;
  EXPECT_EQ(request.mode, FileDialogRequest::Mode::Save);
  EXPECT_EQ(request.title, LStr(211));
  EXPECT_EQ(request.filter, "Log (*.log)");
  EXPECT_EQ(request.initialFolder, dir.path());
  EXPECT_TRUE(request.confirmOverwrite);
  SetProgramFolderOverride({});
}

TEST(MessageLog, ClearsOnlyWhenTheQuestionIsAnsweredYes) {
  test::ScriptedPrompts prompts;
  // Answers are consumed in order: the first question gets No, the second gets Yes.
  prompts.answers = {MsgBox::No, MsgBox::Yes};
  MessageLog log;
  log.WriteMessage("a");
  log.WriteMessage("b");

  EXPECT_FALSE(log.clearWithQuestion());
  EXPECT_EQ(log.rowCount(), 2);
  EXPECT_TRUE(log.clearWithQuestion());
  EXPECT_EQ(log.rowCount(), 0);
  ASSERT_EQ(prompts.records.size(), 2u);
  EXPECT_EQ(prompts.records[0].text, MessageLog::clearQuestion());
  // The question's style is the YesNo button flag added to the Question icon flag.
  EXPECT_EQ(prompts.records[0].style, int(MsgBox::YesNo) + MsgBox::Question);

  // Writing kMaxLines + 1 lines after the clear still caps at kMaxLines.
  for (int i = 0; i < MessageLog::kMaxLines + 1; ++i) log.WriteMessage("x");
  EXPECT_EQ(log.rowCount(), MessageLog::kMaxLines);  // clearing made room again
}

}  // namespace
}  // namespace tarvix
