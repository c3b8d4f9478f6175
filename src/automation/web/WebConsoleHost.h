#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "automation/remote/WebConsoleState.h"
#include "automation/web/WebConsole.h"

namespace tarvix {
class frmMain;
}

namespace tarvix::web {

// Runs the web console as the main window's options say, or on the port
// the command line named (which turns it on whatever the options say), and
// starts it anew when the Option window changes them. Starting and failing
// are written to the message log.
class WebConsoleHost final : public QObject {
  Q_OBJECT

 public:
  WebConsoleHost(frmMain& window, std::optional<int> commandLinePort, QObject* parent = nullptr);
  ~WebConsoleHost() override;

  remote::WebConsoleState state() const;

 private:
  void apply();

  QPointer<frmMain> window_;
  std::optional<int> commandLinePort_;
  std::unique_ptr<WebConsole> console_;
  QString error_;
};

}  // namespace tarvix::web
