#pragma once

#include <memory>

#include "PrivateBus.h"
#include "automation/bus/AutomationServer.h"
#include "automation/bus/BusNames.h"
#include "mainwindow/windows/frmMain.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {

// The real main window (hidden) with its automation server on a private
// bus, and a second connection to that bus as the client.
class BusFixture : public ProjectFixture {
 protected:
  BusFixture();
  ~BusFixture() override;

  // Adds a script file with the source to the project; its instance number.
  qint32 addScript(const QString& name, const QString& source, const QString& startup = {});

  // A call from the client: path below the root ("Vars"), the published
  // class ("Vars"), the member and the arguments, each sent as a variant.
  QDBusMessage call(const QString& path, const QString& className, const QString& member, const QVariantList& arguments = {});
  // The value of a successful answer, read back with the bridge's mapping;
  // an error answer fails the test.
  Variant value(const QDBusMessage& reply);
  // The automation error number of an error answer (0 for another answer).
  static int errorNumber(const QDBusMessage& reply);
  // Subscribes the recorder to a signal of the server.
  void listen(const QString& path, const QString& className, const QString& name, SignalRecorder& recorder);
  // Runs the event loop (and with it the scripts) until done() or timeout.
  static bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

  PrivateBus bus;
  std::unique_ptr<frmMain> window;
  QDBusConnection serverConnection{QString()};
  std::unique_ptr<bus::AutomationServer> server;
  QDBusConnection client{QString()};
  bool started = false;
};

}  // namespace tarvix::test
