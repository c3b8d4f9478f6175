// Every writer on a disk that is full, or mounted read-only, reports the
// failure and leaves the file it would have replaced byte for byte. The test
// mounts a small tmpfs of its own, which takes root; elsewhere it is skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "ScriptRunner.h"
#include "base/TextFile.h"
#include "datasheet/DataSheet.h"
#include "engine/store/VarsStore.h"
#include "profile/clsProfile.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"

namespace tarvix {
namespace {

// bytesOf turns a missing file into the "<missing>" marker, so a file that vanished never compares
// equal to the bytes recorded earlier.
QByteArray bytesOf(const QString& path) { return readFileBytes(path).value_or("<missing>"); }

using test::SmallDisk;

// kBig is 20000 characters; it serves as the payload that no writer can store once the disk has
// been filled.
const QString kBig = QString(20000, u'x');

// All four files are first written while there is space, and their bytes are recorded. Then the
// disk is filled and each writer tries to store kBig. Each must report failure: the profile, the
// sheet (with one prompt), the script's write and append (error 61) and the Vars store. Every file
// must keep its recorded bytes.
TEST_F(SmallDisk, EveryWriterReportsAFullDiskAndKeepsThePreviousFile) {
  test::ScriptedPrompts prompts;
  clsProfile profile(path("p.ini"));
  ASSERT_TRUE(profile.WriteString("S", "K", "old"));
  DataSheet sheet;
  sheet.ResizeTable(3, 3);
  sheet.setCell(1, 1, "old");
  ASSERT_TRUE(sheet.SaveFile(path("sheet.csv")));
  ASSERT_TRUE(writeFileAtomic(path("text.txt"), "old text\r\n"));
  {
    // The block ends the store so that Vars.db is written and the store released before its bytes
    // are recorded.
    engine::VarsStore store(root_, 10, 10);
    store.setValue(1, Variant("old"));
    ASSERT_TRUE(store.flush());
  }
  const QStringList files{"p.ini", "sheet.csv", "text.txt", "Vars.db"};
  QList<QByteArray> before;
  for (const QString& file : files) before << bytesOf(path(file));
  fill();

  EXPECT_FALSE(profile.WriteString("S", "Big", kBig));
  EXPECT_EQ(profile.GetString("S", "K", ""), "old");

  sheet.setCell(2, 2, kBig);
  EXPECT_FALSE(sheet.SaveFile(path("sheet.csv")));
  EXPECT_EQ(prompts.records.size(), 1u) << "the sheet warns once";

  const test::ScriptRun run = test::runScript(QStringLiteral(
      "On Error Resume Next\n"
      "Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
      "Set f = fso.OpenTextFile(\"%1\", 2)\n"
      "f.Write String(20000, \"w\")\n"
      "f.Close\n"
      "Ext.Print \"write: \" & Err.Number\n"
      "Err.Clear\n"
      "Set f = fso.OpenTextFile(\"%1\", 8)\n"
      "f.Write String(20000, \"a\")\n"
      "Ext.Print \"append: \" & Err.Number\n"
      "Err.Clear\n"
      "f.Close\n")
                                                  .arg(path("text.txt")));
  EXPECT_EQ(run.output, QStringList({"write: 61", "append: 61"}));

  QStringList reports;
  // The reporter is process-wide and captures the local reports, so it is reset before the test
  // ends.
  engine::setVarsProblemReporter([&](const QString& message) { reports << message; });
  {
    engine::VarsStore store(root_, 10, 10);
    EXPECT_EQ(store.value(1).toString(), "old");
    // Ten kBig values make sure the flush needs more space than the full disk has.
    for (int i = 1; i <= 10; ++i) store.setValue(i, Variant(kBig));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.value(2).toString(), kBig) << "values stay in memory";
  }
  engine::setVarsProblemReporter({});
  EXPECT_EQ(reports.size(), 2) << "the failed write and the values lost at exit";

  for (qsizetype i = 0; i < files.size(); ++i)
    EXPECT_EQ(bytesOf(path(files[i])), before[i]) << files[i].toStdString() << " changed";
}

// The store is written once, and the disk is then remounted read-only. The store still reads
// "kept", and two failed flushes give only one report. After the disk is writable again, the
// pending "new" is flushed and is seen by a newly opened store.
TEST_F(SmallDisk, AReadOnlyVarsFileIsReadToldOnceAndWrittenWhenItCanBe) {
  {
    engine::VarsStore store(root_, 10, 10);
    store.setValue(1, Variant("kept"));
    ASSERT_TRUE(store.flush());
  }
  remount(MS_RDONLY);
  QStringList reports;
  engine::setVarsProblemReporter([&](const QString& message) { reports << message; });
  {
    engine::VarsStore store(root_, 10, 10);
    EXPECT_EQ(store.value(1).toString(), "kept");
    store.setValue(2, Variant("new"));
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
    remount(0);
    EXPECT_TRUE(store.flush());
  }
  engine::setVarsProblemReporter({});
  engine::VarsStore reopened(root_, 10, 10);
  EXPECT_EQ(reopened.value(2).toString(), "new");
}

}  // namespace
}  // namespace tarvix
