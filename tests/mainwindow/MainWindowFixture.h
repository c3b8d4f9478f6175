#pragma once

#include <QAction>
#include <memory>

#include "mainwindow/windows/frmMain.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {

// The real main window over a private Vars store, English texts and scripted
// prompts, with a copy of the demo project in the temporary folder.
class MainWindowFixture : public ProjectFixture {
 protected:
  MainWindowFixture();
  ~MainWindowFixture() override;

  // Copies the demo project into the folder; the copy's project file.
  QString copyDemo();
  // Opens the demo copy through the window; false when it failed.
  bool openDemo();
  // Selects from row `from` to row `to` with the mouse (click, Shift+click).
  void selectRows(int from, int to);
  QList<int> states() const;
  // Texts of the message boxes shown so far.
  QStringList messages() const;
  ScriptList& scripts() const;

  std::unique_ptr<frmMain> window;
  QString demo;
};

}  // namespace tarvix::test
