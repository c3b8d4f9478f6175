#pragma once

#include <QString>

#include "app/AppSettings.h"
#include "app/CommandLine.h"

namespace tarvix {

// What the start-up sequence needs of the loaded main window.
class StartupWindow {
 public:
  virtual ~StartupWindow() = default;
  virtual const AppOptions& startupOptions() const = 0;
  virtual bool OpenProject(const QString& path) = 0;
  virtual void EnableScheduler(bool on) = 0;
  // Lets the pending window events run once.
  virtual void letEventsRun() = 0;
  // Adds the notification-area icon and hides the main window.
  virtual void hideToTray() = 0;
  virtual void showWindow() = 0;
  virtual void SetStartupEnabled() = 0;
  virtual bool NewProject() = 0;
};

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
