#include <QApplication>

#include "app/LaunchArguments.h"
#include "app/ProcessSearch.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/TerminationSignals.h"
#include "app/windows/frmSplash.h"
#include "base/PromptService.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "ui/modLocale.h"
#include "ui/windows/QtPrompts.h"
#include "ui/windows/frmMain.h"

namespace {

constexpr int kEngineRunningText = 203;
constexpr int kStartFailedText = 205;

}  // namespace

int main(int argc, char* argv[]) {
  using namespace tarvix;
  HandleHelpAndVersion(argc, argv);
  QApplication app(argc, argv);
  const LaunchArguments launch = ParseLaunchArguments(app.arguments());

  SingleInstance instance(SingleInstance::DefaultFolder(), SingleInstance::InstanceName());
  if (!instance.claim()) return 0;
  // From here on Ctrl+C and SIGTERM close the main window as a forced close
  // does, once it is loaded.
  frmMain* mainWindow = nullptr;
  bool terminated = false;
  TerminationSignals terminationSignals;
  QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, [&mainWindow, &terminated] {
    terminated = true;
    if (mainWindow) mainWindow->forceClose();
    // A message box that waits would keep the program from ending: the
    // event loop's quit reaches it only once the loop runs.
    if (QWidget* prompt = QApplication::activeModalWidget()) prompt->close();
  });
  InitLocale();
  QtPrompts qtPrompts;
  setPrompts(&qtPrompts);
  const struct ResetPrompts {
    ~ResetPrompts() { setPrompts(nullptr); }
  } resetPrompts;
  if (FindProcess(QStringLiteral("IxoScript.exe"))) {
    prompts().messageBox(LStr(kEngineRunningText), MsgBox::Exclamation, applicationTitle());
    return 1;
  }

  frmSplash splash;
  if (!launch.automation) splash.showNow();
  try {
    // The process-wide engine root and context live until the process ends.
    const Ref<engine::EngineRoot> processRoot = makeRef<engine::EngineRoot>();
    frmMain window(*processRoot->defaultContext());
    // The program ends with the main window's accepted close, also while the
    // window is hidden in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);
    bool closed = false;
    QObject::connect(&window, &frmMain::closeAccepted, &app, [&closed] {
      closed = true;
      QCoreApplication::quit();
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &frmMain::bringForward);
    mainWindow = &window;
    const struct ForgetWindow {
      frmMain*& window;
      ~ForgetWindow() { window = nullptr; }
    } forgetWindow{mainWindow};
    if (terminated) window.forceClose();

    StartupMode mode;
    mode.automation = launch.automation;
    if (!mode.automation) mode.wordCount = CommandWordsOf(launch.words, mode.words);
    if (!closed && !RunStartup(window, mode)) return 1;
    splash.close();
    // A close during start-up (Ctrl+C while a message box waited) ends here.
    return closed ? 0 : QApplication::exec();
  } catch (...) {
    splash.close();
    prompts().messageBox(LStr(kStartFailedText), MsgBox::Critical, applicationTitle());
    return 1;
  }
}
