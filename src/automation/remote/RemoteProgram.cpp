/*
 * Forwards scheduler and run commands to the main window; runTargets maps Start or Stop to the run
 * control's command and then calls SetStartupEnabled on the window.
 */
#include "automation/remote/RemoteProgram.h"

#include "mainwindow/RunControl.h"
#include "mainwindow/windows/frmMain.h"

namespace tarvix::remote {

bool schedulerOn(const frmMain& window) { return window.schedulerOn(); }

void setScheduler(frmMain& window, bool on) { window.EnableScheduler(on); }

void runTargets(frmMain& window, TargetCommand command) {
  window.runControl().runCommand(command == TargetCommand::Start ? RunControl::Start : RunControl::Stop);
  window.SetStartupEnabled();
}

}  // namespace tarvix::remote
