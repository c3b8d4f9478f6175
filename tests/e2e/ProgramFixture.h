#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace tarvix::test {

constexpr int kRunLimitMs = 30000;

// The real program, copied with its texts into a private program folder, run
// offscreen with a private home, configuration, data and runtime folder.
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  QString folder(const char* name) const { return root_.filePath(QString::fromLatin1(name)); }
  QString settingsFile() const { return folder("program") + QStringLiteral("/Tarvix.ini"); }

  QProcessEnvironment environment() const;
  // Starts the program; its standard error is kept apart from its output
  // when `apart` is set.
  void start(QProcess& process, const QStringList& arguments, bool apart = false,
             const QProcessEnvironment& env = QProcessEnvironment()) const;
  // Waits until the first copy listens for later starts.
  void waitUntilListening() const;
  // Reads standard error until it holds every text (or the time is up).
  static bool waitForError(QProcess& process, QString& seen, const QStringList& texts);
  // Runs tarvixctl against the running program and gives its output.
  QString tarvixctl(const QStringList& arguments) const { return tarvixctl(arguments, environment()); }
  // ... with the environment of another copy of the program.
  static QString tarvixctl(const QStringList& arguments, const QProcessEnvironment& env);

  // A project whose scheduler-start task sets the watched Vars slot, so that
  // the program closes itself; `more` adds further tasks' sections and
  // scripts are written by writeText.
  QString writeSelfClosingProject(const QByteArray& moreTasks = {}, bool closes = true) const;
  static void writeText(const QString& path, const QByteArray& text);

  QTemporaryDir root_;
};

// An X server of its own for a test that needs somebody "at the screen".
class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay();
  // Empty when no X server could be started.
  const QString& name() const { return name_; }

 private:
  QProcess server_;
  QString name_;
};

}  // namespace tarvix::test
