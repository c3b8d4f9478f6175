/*
 * Checks how saving treats script files. Unedited scripts keep their exact bytes, whether saved in
 * place or into another folder. An edited script is not written over a file whose bytes it would
 * change. A project file that opened incompletely is not overwritten without a Yes. A backslash
 * inside a script name is treated as an ordinary character. The fixture's projectWith writes the
 * project file, and kInexactFiles holds script contents that do not survive decoding and
 * re-encoding; the first two tests share them.
 */
#include <QDir>
#include <QFile>

#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

// Saving a project must leave the files it only points at as they are, and
// must not write over a project file it did not read completely.
class ProjectFileSafety : public ProjectFixture {
 protected:
  // Writes p.ixp with one grdScripts section per name, numbered from 1 and stored in the ".\\name"
  // relative form, then returns its path. Every call overwrites the same p.ixp.
  QString projectWith(const QStringList& scriptNames, const QByteArray& extra = {}) {
    QByteArray bytes;
    int row = 0;
    for (const QString& name : scriptNames)
      bytes += "[grdScripts(" + QByteArray::number(++row) + ")]\r\nFile=.\\" + name.toUtf8() +
               "\r\nStartup=\r\nChecked=True\r\nLocked=False\r\nSystem=False\r\n";
    // The extra sections go before Properties, so a caller can slip in sections such as a Task.
    bytes += extra + "[Properties]\r\nSaveHelp=0\r\n[Version]\r\nAppVersion=1.2\r\n";
    return writeFile(QStringLiteral("p.ixp"), bytes);
  }
};

// Files whose bytes do not come back from their decoded text.
struct InexactFile {
  const char* what;
  const char* name;
  QByteArray bytes;
};

// The literals are split after "\x7f" because "\x7fELF" would otherwise be read as one longer hex
// escape. The explicit length keeps the embedded NUL bytes. Byte E9 on its own is Latin-1 "é" and
// is not valid UTF-8. The third file has one bare LF among CR LF endings.
const InexactFile kInexactFiles[] = {
    {"binary", "bin.vbs", QByteArray("\x7f" "ELF\x02\x01\x01\x00\xff\xfe\x00\x00\r\x00\n\x80\x81", 18)},
    {"Latin-1", "latin.vbs", "' caf\xe9\r\nSub Main\r\nEnd Sub\r\n"},
    {"mixed line ends", "mixed.vbs", "Sub Main\r\nEnd Sub\nSub Two\r\nEnd Sub\r\n"},
};

TEST_F(ProjectFileSafety, SavingUneditedScriptsKeepsTheirBytes) {
  QStringList names;
  for (const InexactFile& file : kInexactFiles) {
    writeFile(QString::fromLatin1(file.name), file.bytes);
    names << QString::fromLatin1(file.name);
  }
  // The UTF-8 byte-order mark is checked separately here: saving must keep it in front of the
  // text.
  writeFile(QStringLiteral("bom.vbs"), "\xEF\xBB\xBFSub Main\r\nEnd Sub\r\n");
  names << QStringLiteral("bom.vbs");
  const QString file = projectWith(names);
  ASSERT_TRUE(project->OpenProject(file));
  ASSERT_TRUE(project->SaveProject(file));
  for (const InexactFile& inexact : kInexactFiles)
    EXPECT_EQ(readFile(path(QString::fromLatin1(inexact.name))), inexact.bytes) << inexact.what;
  EXPECT_EQ(readFile(path(QStringLiteral("bom.vbs"))), QByteArray("\xEF\xBB\xBFSub Main\r\nEnd Sub\r\n"));

  // Saved into another folder, an unedited script is copied byte for byte.
  QDir(folder.path()).mkpath(QStringLiteral("copy"));
  // Saving into copy/ copies each unedited script beside the new project file with identical
  // bytes.
  ASSERT_TRUE(project->SaveProject(path(QStringLiteral("copy/p.ixp"))));
  for (const InexactFile& inexact : kInexactFiles)
    EXPECT_EQ(readFile(path(QStringLiteral("copy/") + QString::fromLatin1(inexact.name))), inexact.bytes) << inexact.what;
}

TEST_F(ProjectFileSafety, EditedScriptIsNotWrittenOverAFileItWouldChange) {
  for (const InexactFile& inexact : kInexactFiles) {
    SCOPED_TRACE(inexact.what);
    const QString name = QString::fromLatin1(inexact.name);
    writeFile(name, inexact.bytes);
    const QString file = projectWith({name});
    // A new Project each round, because projectWith has just rewritten p.ixp for this file.
    Project fresh(*varsTexts);
    ASSERT_TRUE(fresh.OpenProject(file));
    fresh.scripts().GetRowScript(0)->setSourceText(QStringLiteral("Sub Edited\nEnd Sub\n"));
    // Clearing the records makes front() the message raised by this save.
    prompts.records.clear();
    EXPECT_FALSE(fresh.SaveProject(file));
    EXPECT_EQ(readFile(path(name)), inexact.bytes);
    ASSERT_FALSE(prompts.records.empty());
    EXPECT_EQ(prompts.records.front().text, LFormat(16039, path(name)));
    // The edited text may go to a new file.
    engine::IxoScript* script = fresh.scripts().GetRowScript(0);
    EXPECT_TRUE(script->saveFile(path(QStringLiteral("new.vbs"))));
    // Removing CR lets the check hold whatever line ending saveFile writes.
    EXPECT_EQ(readFile(path(QStringLiteral("new.vbs"))).replace('\r', ""), QByteArray("Sub Edited\nEnd Sub\n"));
  }
}

TEST_F(ProjectFileSafety, FailedOpenIsNotSavedOverItsFileWithoutConsent) {
  writeScript(QStringLiteral("a.vbs"));
  // StartTime 25:99:00 is not a valid time, so reading this task fails the open.
  const QByteArray badTask =
      "[Task(1)]\r\nFileName=.\\a.vbs\r\nStartup=Main\r\nType=1\r\nStartTime=25:99:00\r\nStartSchedule=2026/03/01\r\n"
      "EndTime=10:00:00\r\nEndSchedule=2026/03/01\r\nEndEnable=False\r\nEveryDate=1\r\nRepeat=False\r\n"
      "RepeatTime=0\r\nCheck=True\r\n";
  const QString file = projectWith({QStringLiteral("a.vbs")}, badTask);
  const QByteArray before = readFile(file);
  // The open fails, but the project keeps what it managed to read and remembers the file for the
  // warning.
  ASSERT_FALSE(project->OpenProject(file));

  const QString warning = project->incompleteLoadWarning(file);
  // The warning names the parts that were not read: tasks and scripts, but not macros.
  EXPECT_TRUE(warning.contains(LStr(25505))) << warning.toStdString();  // tasks
  EXPECT_TRUE(warning.contains(LStr(25506))) << warning.toStdString();  // scripts
  EXPECT_FALSE(warning.contains(LStr(25504))) << warning.toStdString();  // macros were read
  // The warning belongs only to the file that failed; any other path gets an empty string.
  EXPECT_TRUE(project->incompleteLoadWarning(path(QStringLiteral("other.ixp"))).isEmpty());

  prompts.records.clear();
  // A No answer makes SaveProject return true, as for a cancel, and leaves the file's bytes alone.
  prompts.answers = {MsgBox::No};
  EXPECT_TRUE(project->SaveProject(file));  // declined, as a cancelled dialog
  EXPECT_EQ(readFile(file), before);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_TRUE(prompts.records.front().text.startsWith(warning));

  // Saving elsewhere needs no question; the warning stays with the old file.
  prompts.records.clear();
  // Saving to another path asks nothing, and the warning stays attached to the original file.
  EXPECT_TRUE(project->SaveProject(path(QStringLiteral("elsewhere.ixp"))));
  EXPECT_TRUE(prompts.records.empty());
  EXPECT_FALSE(project->incompleteLoadWarning(file).isEmpty());

  // Once Yes is given, the file is overwritten and its warning disappears.
  prompts.answers = {MsgBox::Yes};
  EXPECT_TRUE(project->SaveProject(file));
  EXPECT_NE(readFile(file), before);
  EXPECT_TRUE(project->incompleteLoadWarning(file).isEmpty());
}

// On this platform a backslash is an ordinary file-name character, so "a\\b.vbs" and "a/b.vbs" are
// two different files. The test checks that the project reads and writes the first and never
// touches the second.
TEST_F(ProjectFileSafety, BackslashInAScriptNameReadsAndWritesThatFile) {
  QDir(folder.path()).mkpath(QStringLiteral("a"));
  const QByteArray other = "' a different file\r\n";
  writeFile(QStringLiteral("a/b.vbs"), other);
  const QString odd = writeScript(QStringLiteral("a\\b.vbs"), QStringLiteral("Sub Odd\r\nEnd Sub\r\n"));
  const QString file = path(QStringLiteral("p.ixp"));
  // Saving first gives the project a path, so the script added next is stored relative to it.
  ASSERT_TRUE(project->SaveProject(file));
  ASSERT_TRUE(project->AddIxoScript(odd, {}, true, false, false, {}));
  ASSERT_TRUE(project->SaveProject(file));

  Project reopened(*varsTexts);
  ASSERT_TRUE(reopened.OpenProject(file));
  ASSERT_EQ(reopened.scripts().count(), 1);
  engine::IxoScript* script = reopened.scripts().GetRowScript(0);
  EXPECT_EQ(script->fileName(), odd);
  script->setSourceText(QStringLiteral("Sub Odd2\nEnd Sub\n"));
  ASSERT_TRUE(reopened.SaveProject(file));
  // Text set with LF line ends is written back with CR LF.
  EXPECT_EQ(readFile(odd), QByteArray("Sub Odd2\r\nEnd Sub\r\n"));
  EXPECT_EQ(readFile(path(QStringLiteral("a/b.vbs"))), other);
}

}  // namespace
}  // namespace tarvix::test
