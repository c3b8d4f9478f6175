#include <QApplication>

#include "automation/bus/AutomationServer.h"
#include "automation/bus/BusAddress.h"
#include "base/PromptService.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "project/Project.h"
#include "ui/modLocale.h"
#include "ui/windows/QtPrompts.h"
#include "ui/windows/frmMain.h"

#include <cstdio>

namespace {

// ---- Started by the automation system --------------------------------------
// "--automation" is how the session bus starts the program when a client
// first calls its name: no command line is read and the window stays
// hidden; the automation server answers.
bool startedForAutomation(const QStringList& arguments) {
  return arguments.contains(QStringLiteral("--automation"));
}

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
// -----------------------------------------------------------------------------

}  // namespace

// Starts into the main window with a new project, or with the project file
// named as the first argument.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvix::InitLocale();
  tarvix::QtPrompts qtPrompts;
  tarvix::setPrompts(&qtPrompts);

  // The process-wide engine root and context live until the process ends.
  const tarvix::Ref<tarvix::engine::EngineRoot> processRoot = tarvix::makeRef<tarvix::engine::EngineRoot>();
  tarvix::frmMain window(*processRoot->defaultContext());
  const bool automation = startedForAutomation(app.arguments().mid(1));
  const std::unique_ptr<tarvix::bus::AutomationServer> server = startAutomationServer(window);
  if (automation && !server) return 1;
  const QStringList arguments = automation ? QStringList() : app.arguments().mid(1);
  bool opened = false;
  if (!arguments.isEmpty()) {
    opened = window.OpenProject(arguments.first());
    if (!opened) {
      tarvix::prompts().messageBox(tarvix::LStr(204) + QLatin1Char('\n') + arguments.first(),
                                   tarvix::MsgBox::Exclamation, tarvix::applicationTitle());
    }
  }
  if (!automation) window.show();
  if (opened) {
    window.SetStartupEnabled();
  } else if (!window.NewProject()) {
    tarvix::prompts().messageBox(tarvix::LStr(205), tarvix::MsgBox::Critical, tarvix::applicationTitle());
    return 1;
  }
  const int result = app.exec();
  tarvix::setPrompts(nullptr);
  return result;
}
