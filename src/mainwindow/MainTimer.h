#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchClass.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

namespace tarvix {

namespace engine {
class DataStoreLink;
class VariableHandle;
}  // namespace engine
class Project;

// The main window's once-a-second beat. Each beat watches the project's
// shutdown variable and the operation panel, either of which can close the
// program, and then refreshes the state cells of the script rows on screen.
// The timer runs while the project polls (Project::SetPolling); tests call
// beat() themselves with a manual clock.
class MainTimer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 1000;

  // link: the main window's link to the process Vars store.
  MainTimer(Project& project, Ref<engine::DataStoreLink> link, QObject* parent = nullptr);
  ~MainTimer() override;

  // What the beat needs of the window: whether it is minimised, the rows
  // visible on screen (first and last, -1 when none) and a way to let pending
  // window events run between rows.
  std::function<bool()> isMinimized = [] { return false; };
  std::function<std::pair<int, int>()> visibleRows = [] { return std::pair{-1, -1}; };
  std::function<void()> letEventsRun = [] {};

  // Application option: close when the panel is closed in run mode.
  int m_chkPanelx = 0;

  // Opens or drops the shutdown handle to match the project's properties; a
  // newly opened watch puts its variable to 0.
  void ApplyShutdownWatch();
  bool shutdownWatchOn() const { return bool(handle_); }
  bool armed() const { return armed_; }
  QDateTime deadline() const { return deadline_; }
  bool forcedClose() const { return forcedClose_; }
  // A close of the main window was cancelled: the panel watch waits until
  // the panel has been visible again, and the beat runs again while the
  // project polls.
  void closeCancelled();
  bool panelCloseSeen() const { return panelCloseSeen_; }
  bool isActive() const { return timer_.isActive(); }

  void beat();

 signals:
  // The main window is to close; forced closes ask nothing.
  void closeRequested(bool forced);

 private:
  void pollingChanged(bool on);
  bool watchShutdown();
  bool watchPanel();
  void pollRows();
  void pollRow(int row);

  Project& project_;
  Ref<engine::DataStoreLink> link_;
  Ref<engine::VariableHandle> handle_;
  QTimer timer_;
  QDateTime deadline_;
  bool armed_ = false;
  bool forcedClose_ = false;
  bool panelCloseSeen_ = false;
  bool inBeat_ = false;
};

}  // namespace tarvix
