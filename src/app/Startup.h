#pragma once

#include <QString>

#include "app/CommandLine.h"
#include "mainwindow/StartupWindow.h"

namespace tarvix {

// How the program was started: by the automation system (no command line is
// read and no window shown), or as a desktop program with the words of its
// command line.
struct StartupMode {
  bool automation = false;
  CommandWords words;
  int wordCount = 0;
};

// The start-up steps after the main window has loaded: the command line or
// the open-at-start option, the project opened (text 204 when it fails) and
// the scheduler started only after a successful open, the window shown or
// hidden in the notification area, then the start procedure enabled or a new
// project made. False, after text 205, when the new project failed and the
// program is to end.
bool RunStartup(StartupWindow& window, const StartupMode& mode);

}  // namespace tarvix
