// Files the user may not look at give "permission denied" (70), not "file
// not found". Permissions do not bind root, so when the tests run as root the
// script runs in a child process that has given its rights up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ScriptRunner.h"

namespace tarvix::test {
namespace {

constexpr uid_t kNobody = 65534;

// Runs the script as a user without rights over root's files; the child's
// exit status says whether it printed the expected lines.
void expectOutputWithoutPrivileges(const QString& source, const QStringList& expected) {
  if (geteuid() != 0) {
    EXPECT_EQ(runScript(source).output, expected);
    return;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    const QStringList output = runScript(source).output;
    if (output != expected) std::fprintf(stderr, "got: %s\n", qPrintable(output.join(u'|')));
    _exit(output == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not give up root's rights";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "expected: " << expected.join(u'|').toStdString();
}

TEST(FilePermissions, AFileInAFolderThatMayNotBeOpenedIsDeniedNotMissing) {
  // Run by the superuser, the script runs as "nobody", who must reach the
  // folder: the system's temporary folder is open to every user, a given
  // $TMPDIR need not be.
  QTemporaryDir dir((geteuid() == 0 ? QStringLiteral("/tmp") : QDir::tempPath()) + QStringLiteral("/permissions-XXXXXX"));
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
  const QString locked = dir.filePath("locked");
  ASSERT_TRUE(QDir().mkdir(locked));
  QFile file(locked + "/inside.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("text");
  file.close();
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0700), 0);
  if (geteuid() != 0) {
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  }

  const QString script = QStringLiteral(
                             "On Error Resume Next\n"
                             "Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                             "Set f = fso.OpenTextFile(\"%1/inside.txt\")\n"
                             "Ext.Print \"open: \" & Err.Number\n"
                             "Err.Clear\n"
                             "n = fso.GetFolder(\"%1\").Files.Count\n"
                             "Ext.Print \"files: \" & Err.Number\n"
                             "Err.Clear\n"
                             "Set f = fso.OpenTextFile(\"%2/missing.txt\")\n"
                             "Ext.Print \"missing: \" & Err.Number\n")
                             .arg(locked, dir.path());
  expectOutputWithoutPrivileges(script, {"open: 70", "files: 70", "missing: 53"});
  ::chmod(QFile::encodeName(locked).constData(), 0700);
}

}  // namespace
}  // namespace tarvix::test
