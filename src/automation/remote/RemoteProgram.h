#pragma once

namespace tarvix {
class frmMain;
}

namespace tarvix::remote {

// The main window's commands other programs may give, each as its menu item
// gives it (the same command states and marks follow).
bool schedulerOn(const frmMain& window);
void setScheduler(frmMain& window, bool on);

// Run > Start and Run > Stop on the run target the main window has chosen.
enum class TargetCommand { Start, Stop };
void runTargets(frmMain& window, TargetCommand command);

}  // namespace tarvix::remote
