/*
 * Tests for opening files with their associated desktop application. execArguments splits a
 * desktop entry's Exec line and fills in one file. associatedCommand finds the default application
 * for a file from mimeapps.list and the applications folder. ShellRun with the "edit" verb starts
 * that command and returns a handle that WaitForProcessEnd waits on. The second test writes its
 * own desktop entry and default list into the standard writable data and config locations, then
 * removes them and checks that no editor is started once nothing is associated.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/DesktopAssociation.h"
#include "platform/ShellRun.h"

namespace tarvix {
namespace {

// Returns false when the file cannot be opened or fewer bytes were written. With executable set,
// the mode becomes exactly owner read, write and execute, and the result of that change decides
// the return value.
bool writeFile(const QString& path, const QByteArray& content, bool executable = false) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
  file.close();
  return !executable || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DesktopAssociation, ExecLinesBecomeArguments) {
  const QString file = QStringLiteral("/tmp/a b.crd");
  const QString url = QUrl::fromLocalFile(file).toString();
  // Expected argument lists for each Exec line: %U becomes the file URL, %f and %F the path, and
  // %i and %c are dropped. %% gives a literal %, and a line without a field code gets the path
  // appended ("vim"). An unbalanced quote or an empty line gives an empty list.
  const struct {
    const char* exec;
    QStringList arguments;
  } cases[] = {
      {"gedit %U", {"gedit", url}},
      {"\"/opt/my app/edit\" --new-window %f", {"/opt/my app/edit", "--new-window", file}},
      {"kate -b %F %i %c", {"kate", "-b", file}},
      {"vim", {"vim", file}},
      {"printf 100%% %f", {"printf", "100%", file}},
      {"\"quote \\\"inside\\\"\" %f", {"quote \"inside\"", file}},
      {"broken \"quote", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(execArguments(QString::fromUtf8(c.exec), file), c.arguments) << c.exec;
}

// The user's default application for plain text is a small program that
// writes a mark when it is done; waiting for the handle waits for it, not for
// a launcher.
TEST(DesktopAssociation, EditStartsTheAssociatedApplicationAndWaitingFollowsIt) {
  // The folder holds the editor script, its mark file and the model files.
  QTemporaryDir dir;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString applications =
      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("applications"));
  ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(applications));

  const QString editor = dir.filePath(QStringLiteral("editor.sh"));
  const QString mark = dir.filePath(QStringLiteral("closed"));
  // The editor sleeps 0.4 s before writing its first argument into the mark, so a wait that
  // returned early would find no mark.
  ASSERT_TRUE(writeFile(editor, QStringLiteral("#!/bin/sh\nsleep 0.4\necho \"$1\" > '%1'\n").arg(mark).toUtf8(), true));

  QFile desktop(QDir(applications).filePath(QStringLiteral("tarvix-test-editor.desktop")));
  ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
  desktop.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Test editor\nExec=\"%1\" %f\n").arg(editor).toUtf8());
  desktop.close();
  QFile list(QDir(config).filePath(QStringLiteral("mimeapps.list")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // Makes the test entry the default for text/plain; the .crd model written below holds plain text
  // and is expected to resolve through it.
  list.write("[Default Applications]\ntext/plain=tarvix-test-editor.desktop;\n");
  list.close();

  const QString model = dir.filePath(QStringLiteral("model.crd"));
  QFile text(model);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("VARS 1 = 0\n");
  text.close();

  // The command is the script itself followed by the file path that %f expands to.
  EXPECT_EQ(associatedCommand(model), (QStringList{editor, model}));
  const ProcessHandle handle = ShellRun(QStringLiteral("edit"), model, 1);
  // A handle of 0 means nothing was started.
  ASSERT_NE(handle, 0);
  WaitForProcessEnd(handle);
  QFile closed(mark);
  ASSERT_TRUE(closed.open(QIODevice::ReadOnly));
  // The mark holds the model's path, so the editor received that path and had finished before
  // WaitForProcessEnd returned.
  EXPECT_EQ(closed.readAll().trimmed(), model.toUtf8());
  closed.close();

  // An executable model file goes to the same editor and is not run.
  const QString ran = dir.filePath(QStringLiteral("ran"));
  const QString tool = dir.filePath(QStringLiteral("tool.crd"));
  // tool.crd is an executable script that would write the "ran" file if it were executed.
  ASSERT_TRUE(writeFile(tool, QStringLiteral("#!/bin/sh\necho ran > '%1'\n").arg(ran).toUtf8(), true));
  const ProcessHandle edited = ShellRun(QStringLiteral("edit"), tool, 1);
  ASSERT_NE(edited, 0);
  WaitForProcessEnd(edited);
  // The second editor run overwrote the mark with the tool's path.
  ASSERT_TRUE(closed.open(QIODevice::ReadOnly));
  EXPECT_EQ(closed.readAll().trimmed(), tool.toUtf8());
  EXPECT_FALSE(QFile::exists(ran));

  // Without any editor, nothing is started at all.
  list.remove();
  // With the default list and the desktop entry both removed, nothing in the user's folders names
  // an editor.
  desktop.remove();
  // VISUAL and EDITOR are cleared, and the XDG search folders point at the temporary folder, which
  // holds no entries, so neither a fallback editor nor a system-wide association can be found.
  const char* const unset[] = {"VISUAL", "EDITOR", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};
  QList<QByteArray> saved;
  for (const char* name : unset) saved << qgetenv(name);
  qunsetenv("VISUAL");
  qunsetenv("EDITOR");
  qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.path()));
  qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path()));
  EXPECT_EQ(ShellRun(QStringLiteral("edit"), tool, 1), 0);
  // Puts the saved values back in the same order as the names in unset.
  for (int i = 0; i < saved.size(); ++i) qputenv(unset[i], saved[i]);
  EXPECT_FALSE(QFile::exists(ran));
}

}  // namespace
}  // namespace tarvix
