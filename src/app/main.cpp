#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/Attendance.h"
#include "app/LaunchArguments.h"
#include "app/PromptReports.h"
#include "app/ServiceManager.h"
#include "app/Startup.h"
#include "app/UnattendedPrompts.h"
#include "app/windows/frmSplash.h"
#include "automation/bus/AutomationServer.h"
#include "automation/bus/BusAddress.h"
#include "automation/bus/BusNames.h"
#include "automation/web/WebConsoleHost.h"
#include "base/PromptService.h"
#include "dispatch/MemoryBudget.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "lang/modLocale.h"
#include "mainwindow/windows/frmMain.h"
#include "platform/ProcessSearch.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/windows/QtPrompts.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace {

constexpr int kEngineRunningText = 203;
constexpr int kStartFailedText = 205;

// Puts the program on the session bus. Without a bus (or with a second
// copy holding the name) a desktop start goes on; an automation start has
// nothing to do then.
std::unique_ptr<tarvix::bus::AutomationServer> startAutomationServer(tarvix::frmMain& window) {
  const QString address = tarvix::bus::sessionBusAddress();
  if (!tarvix::bus::isLocalBusAddress(address)) {
    std::fprintf(stderr, "tarvix: the session bus address is not local, automation is off: %s\n", qPrintable(address));
    return nullptr;
  }
  auto server = std::make_unique<tarvix::bus::AutomationServer>(window, QDBusConnection::sessionBus());
  if (server->start()) return server;
  std::fprintf(stderr, "tarvix: automation is off: %s\n", qPrintable(server->errorText()));
  return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace tarvix;
  HandleHelpAndVersion(argc, argv);
  setMemoryBudgetFromEnvironment();
  QApplication app(argc, argv);
  // Desktops match the windows to the desktop entry, which is named after
  // the bus name.
  QGuiApplication::setDesktopFileName(bus::kServiceName);
  const LaunchArguments launch = ParseLaunchArguments(app.arguments());
  if (!launch.webPortError.isEmpty()) {
    std::fprintf(stderr, "tarvix: %s\n", qPrintable(launch.webPortError));
    return 2;
  }
  const Attendance attendance = Attendance::ofThisProcess(launch.automation);
  StartupMode mode;
  mode.automation = launch.automation;
  if (!mode.automation) mode.wordCount = CommandWordsOf(launch.words, mode.words);

  const QString instanceFolder = SingleInstance::DefaultFolder();
  if (instanceFolder.isEmpty()) {
    std::fprintf(stderr, "tarvix: no private folder for the single-instance lock: set XDG_RUNTIME_DIR, or remove %s\n",
                 qPrintable(SingleInstance::FallbackFolder()));
    return 1;
  }
  // A later start hands its project to the running program.
  const StartupRequest request = StartupRequestOf(mode.words, mode.wordCount);
  SingleInstance instance(instanceFolder, SingleInstance::InstanceName());
  if (!instance.claim(request.openWanted ? request.projectPath : QString())) return 0;
  // From here on Ctrl+C and SIGTERM close the main window as a forced close
  // does, once it is loaded.
  frmMain* mainWindow = nullptr;
  bool terminated = false;
  TerminationSignals terminationSignals;
  QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, [&mainWindow, &terminated] {
    terminated = true;
    service::notifyStopping();
    if (mainWindow) mainWindow->forceClose();
    // A message box that waits would keep the program from ending: the
    // event loop's quit reaches it only once the loop runs.
    if (QWidget* prompt = QApplication::activeModalWidget()) prompt->close();
  });
  InitLocale();
  // Where nobody may be at the screen, each prompt is answered at once while
  // nobody is.
  QtPrompts qtPrompts;
  UnattendedPrompts unattendedPrompts(
      qtPrompts, [&] { return attendance.unattended(mainWindow && mainWindow->isVisible()); },
      [&mainWindow](const QString& line, int style) {
        ReportUnattendedPrompt(mainWindow ? &mainWindow->project().log() : nullptr, line, style);
      });
  setPrompts(attendance.mayBeUnattended() ? static_cast<PromptService*>(&unattendedPrompts) : &qtPrompts);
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
    ForwardLogToJournal(window.project().log());
    // The program ends with the main window's accepted close, also while the
    // window is hidden in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);
    bool closed = false;
    QObject::connect(&window, &frmMain::closeAccepted, &app, [&closed] {
      closed = true;
      service::notifyStopping();
      QCoreApplication::quit();
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &frmMain::bringForward);
    QObject::connect(&instance, &SingleInstance::openRequested, &window, &frmMain::openHandedProject);
    mainWindow = &window;
    const struct ForgetWindow {
      frmMain*& window;
      ~ForgetWindow() { window = nullptr; }
    } forgetWindow{mainWindow};
    if (terminated) window.forceClose();
    const std::unique_ptr<bus::AutomationServer> server = startAutomationServer(window);
    if (launch.automation && !server) return 1;
    const web::WebConsoleHost webConsole(window, launch.webPort);
    if (server) server->setWebConsoleState([&webConsole] { return webConsole.state(); });

    if (!closed && !RunStartup(window, mode)) return 1;
    splash.close();
    // A close during start-up (Ctrl+C while a message box waited) ends here.
    if (closed) return 0;
    const service::Watchdog watchdog;
    service::notifyReady();
    return QApplication::exec();
  } catch (...) {
    splash.close();
    prompts().messageBox(LStr(kStartFailedText), MsgBox::Critical, applicationTitle());
    return 1;
  }
}
