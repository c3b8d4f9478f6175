/*
 * Keeps at most one running WebConsole, built from the main window's web console options or from
 * the command-line port, and rebuilds it from scratch each time the window signals changed
 * options. A failed start leaves no console and keeps its error text, so state reports either the
 * running address or that text.
 */
#include "automation/web/WebConsoleHost.h"

#include "lang/modLocale.h"
#include "mainwindow/windows/frmMain.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace tarvix::web {

namespace {

constexpr int kStartedText = 27094;
constexpr int kFailedText = 27095;

}  // namespace

WebConsoleHost::WebConsoleHost(frmMain& window, std::optional<int> commandLinePort, QObject* parent)
    : QObject(parent), window_(&window), commandLinePort_(commandLinePort) {
  connect(&window, &frmMain::webConsoleOptionsChanged, this, &WebConsoleHost::apply);
  apply();
}

WebConsoleHost::~WebConsoleHost() = default;

void WebConsoleHost::apply() {
  // The old console is destroyed first, so its port is free before the new one listens.
  console_.reset();
  error_.clear();
  if (!window_) return;
  const WebConsoleOptions& options = window_->webConsoleOptions();
  // A command-line port turns the console on even when the options have it off.
  if (!commandLinePort_ && options.enabled != 1) return;
  WebConsoleConfig config;
  config.port = static_cast<quint16>(commandLinePort_.value_or(options.port));
  config.otherComputers = options.otherComputers == 1;
  if (options.usesTls()) {
    config.certificateFile = options.certificateFile;
    config.keyFile = options.keyFile;
  }
  auto console = std::make_unique<WebConsole>(*window_, config);
  MessageLog& log = window_->project().log();
  if (!console->start()) {
    error_ = console->errorText();
    log.WriteMessage(LFormat(kFailedText, error_));
    return;
  }
  console_ = std::move(console);
  QString shown = console_->address();
  // The token query is cut off before logging, so the log shows only scheme, host and port.
  shown.truncate(shown.indexOf(QLatin1Char('?')));
  log.WriteMessage(LFormat(kStartedText, shown));
}

remote::WebConsoleState WebConsoleHost::state() const {
  if (!console_) return {false, {}, error_};
  return {true, console_->address(), {}};
}

}  // namespace tarvix::web
