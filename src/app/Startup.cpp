/*
 * Carries out the start-up steps on a StartupWindow. requestOf merges the command line with the
 * saved options. RunStartup opens the project, starts the scheduler, shows or hides the window,
 * and falls back to a new project.
 */
#include "app/Startup.h"

#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "project/OpenFailure.h"

namespace tarvix {

namespace {

constexpr int kOpenFailedText = 204;
constexpr int kStartFailedText = 205;

// The command line when it names a project, otherwise the open-at-start
// option; the start-hidden option adds to either.
StartupRequest requestOf(const StartupMode& mode, const AppOptions& options) {
  StartupRequest request = StartupRequestOf(mode.words, mode.wordCount);
  // A project named on the command line wins, and the option's scheduler setting applies only to
  // the option's own project.
  if (!request.openWanted && options.m_chkOpenPrj == 1) {
    request.projectPath = options.m_txtPrjFile;
    request.openWanted = true;
    request.startScheduler = options.m_chkScheduler == 1;
  }
  request.toTray = request.toTray || options.m_chkMinimize == 1;
  return request;
}

}  // namespace

bool RunStartup(StartupWindow& window, const StartupMode& mode) {
  bool opened = false;
  if (!mode.automation) {
    const StartupRequest request = requestOf(mode, window.startupOptions());
    if (request.openWanted) {
      opened = window.OpenProject(request.projectPath);
      if (!opened) {
        prompts().messageBox(LStr(kOpenFailedText) + u'\n' + OpenFailureDetails(request.projectPath), MsgBox::Exclamation,
                             applicationTitle());
      } else if (request.startScheduler) {
        window.letEventsRun();
        window.EnableScheduler(true);
      }
    }
    if (request.toTray)
      window.hideToTray();
    else
      window.showWindow();
  }
  // An automation start skips everything above, so opened stays false and it always goes on to
  // make a new project.
  if (opened) {
    window.SetStartupEnabled();
    return true;
  }
  if (window.NewProject()) return true;
  prompts().messageBox(LStr(kStartFailedText), MsgBox::Critical, applicationTitle());
  return false;
}

}  // namespace tarvix
