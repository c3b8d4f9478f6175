#pragma once

#include <QString>

#include "mainwindow/AppSettings.h"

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

}  // namespace tarvix
