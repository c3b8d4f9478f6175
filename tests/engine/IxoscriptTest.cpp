// The free-standing runner as users start it: files as modules, Vars on a
// store of its own, errors on standard error.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "base/TextFile.h"

namespace tarvix::test {
namespace {

// exitCode stays -1 when the runner did not exit normally, for example after a crash.
struct RunResult {
  int exitCode = -1;
  QString out;
  QString err;
};

// Each source is written as m0.vbs, m1.vbs and so on and passed in that order. LC_ALL is set to
// the given locale, C by default, so the date and number texts are predictable. The wait for the
// process is at most 30 seconds.
RunResult runIxoscript(const QTemporaryDir& dir, const QStringList& sources, const QString& locale = QStringLiteral("C")) {
  QStringList files;
  for (int i = 0; i < sources.size(); ++i) {
    const QString path = dir.filePath(QStringLiteral("m%1.vbs").arg(i));
    EXPECT_TRUE(writeTextFileAtomic(path, sources[i]));
    files << path;
  }
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), locale);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(TARVIX_BIN_DIR "/ixoscript"), files);
  EXPECT_TRUE(process.waitForFinished(30000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TEST(Ixoscript, RunsEveryModuleInOrder) {
  QTemporaryDir dir;
  const RunResult r = runIxoscript(dir, {QStringLiteral("Ext.Print 1\n"), QStringLiteral("Dim x\nExt.Print 2\n")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("1\n2\n"));
}

TEST(Ixoscript, ScriptsSeeVarsWithTheirChangeFlags) {
  QTemporaryDir dir;
  const RunResult r = runIxoscript(dir, {QStringLiteral("Vars(5).Value = 42\n"
                                                        "Ext.Print Vars(5).Value & \" \" & Vars(5).Changed\n"
                                                        "Vars(5).Changed = False\n"
                                                        "Ext.Print Vars(5) & \" \" & Vars(5).Changed\n"
                                                        "x = Vars(0).Value\n")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, QStringLiteral("42 True\n42 False\n"));
  EXPECT_TRUE(r.err.contains(QStringLiteral("m0.vbs:5: error 9:"))) << r.err.toStdString();
}

// The same script prints locale 1033 with US formats under C, 1041 with year-first dates under
// ja_JP, and 1031 with day-first dates and a decimal comma under de_DE.
TEST(Ixoscript, DateAndNumberTextsFollowTheSystemLocale) {
  QTemporaryDir dir;
  const QString script = QStringLiteral("Ext.Print GetLocale & \" \" & #1/2/2003 1:02:03 PM# & \" \" & 1.5\n");
  EXPECT_EQ(runIxoscript(dir, {script}).out, QStringLiteral("1033 1/2/2003 1:02:03 PM 1.5\n"));
  EXPECT_EQ(runIxoscript(dir, {script}, QStringLiteral("ja_JP.UTF-8")).out, QStringLiteral("1041 2003/01/02 13:02:03 1.5\n"));
  EXPECT_EQ(runIxoscript(dir, {script}, QStringLiteral("de_DE.UTF-8")).out, QStringLiteral("1031 02.01.2003 13:02:03 1,5\n"));
}

TEST(Ixoscript, NamesTheMissingMemberInItsMessage) {
  QTemporaryDir dir;
  const RunResult r = runIxoscript(dir, {QStringLiteral("Set d = CreateObject(\"Scripting.Dictionary\")\nd.Nope\n")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("m0.vbs:2: error 438:"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Nope"))) << r.err.toStdString();
}

}  // namespace
}  // namespace tarvix::test
