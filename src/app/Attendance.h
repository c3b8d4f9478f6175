#pragma once

namespace tarvix {

// Whether anybody can answer the program's dialogs; the one place that
// decides it. Nobody can when the platform has no screen (offscreen or
// minimal), nor when the program was started by the automation system
// ("--automation") or by the user service and its main window is not
// visible. A desktop start is attended, also while its window waits in the
// notification area.
class Attendance {
 public:
  Attendance(bool automation, bool service, bool displayless)
      : automation_(automation), service_(service), displayless_(displayless) {}
  // This process: the switch it was started with, the service manager's
  // notify socket and the Qt platform in use (call after the application
  // object exists).
  static Attendance ofThisProcess(bool automation);

  bool unattended(bool mainWindowVisible) const {
    return displayless_ || ((automation_ || service_) && !mainWindowVisible);
  }
  // Before there is a main window to show.
  bool unattendedAtStart() const { return unattended(false); }
  // Whether a prompt may ever be answered without being shown; the program
  // installs its unattended prompt service only then.
  bool mayBeUnattended() const { return displayless_ || automation_ || service_; }

 private:
  bool automation_;
  bool service_;
  bool displayless_;
};

}  // namespace tarvix
