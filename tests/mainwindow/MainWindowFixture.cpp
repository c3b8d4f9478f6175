/*
 * Builds the real main window for the GUI tests, with the program folder pointed at the test's
 * temporary folder. Helpers copy and open the demo project, select grid rows by mouse, and read
 * back script states and message texts.
 */
#include "MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "base/ProgramFolder.h"
#include "engine/context/EngineContext.h"
#include "mainwindow/windows/ScriptGrid.h"

namespace tarvix::test {

MainWindowFixture::MainWindowFixture() {
  // The window makes its own project; the fixture's would only register a
  // second manager class.
  project.reset();
  // The settings file the window reads and writes and the program bank's
  // user copy lie in the test's folder.
  SetProgramFolderOverride(folder.path());
  window = std::make_unique<frmMain>(*processRoot->defaultContext());
  window->show();
}

MainWindowFixture::~MainWindowFixture() {
  // The window is destroyed while the program folder still points at the test folder.
  window.reset();
  SetProgramFolderOverride({});
}

QString MainWindowFixture::copyDemo() {
  // The demo files are found relative to the test data folder.
  const QDir source(QDir::cleanPath(QStringLiteral(TARVIX_TEST_DATA "/../../../resources/demo")));
  for (const QString& name : source.entryList(QDir::Files)) {
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(path(name));
    EXPECT_TRUE(QFile::copy(source.filePath(name), path(name))) << name.toStdString();
  }
  demo = path(QStringLiteral("demo.ixp"));
  return demo;
}

bool MainWindowFixture::openDemo() {
  copyDemo();
  return window->OpenProject(demo);
}

void MainWindowFixture::selectRows(int from, int to) {
  ScriptGrid* grid = window->grdScripts;
  // The centre of the row's cell in column 1.
  auto centre = [grid](int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); };
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(from));
  // Shift+click extends the selection from `from` to `to`, so `from` stays the current row even
  // when `to` is above it.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(to));
}

QList<int> MainWindowFixture::states() const {
  QList<int> result;
  for (int row = 0; row < scripts().count(); ++row) result << scripts().GetRowScript(row)->scriptState();
  return result;
}

QStringList MainWindowFixture::messages() const {
  QStringList result;
  for (const auto& record : prompts.records) {
    // Only message boxes count; other recorded prompts are skipped.
    if (record.kind == ScriptedPrompts::Record::Kind::MessageBox) result << record.text;
  }
  return result;
}

ScriptList& MainWindowFixture::scripts() const { return window->project().scripts(); }

}  // namespace tarvix::test
