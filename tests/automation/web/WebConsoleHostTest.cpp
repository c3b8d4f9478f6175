/*
 * Checks WebConsoleHost, which starts the web console for the main window only when it is given a
 * port. It reports the outcome through state(): whether it is on, its sign-in address or its
 * error. It also writes a line to the project log.
 */
#include <QTcpServer>

#include "automation/web/WebConsoleHost.h"
#include "lang/modLocale.h"
#include "mainwindow/windows/frmMain.h"
#include "project/MessageLog.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class WebConsoleHostTest : public ProjectFixture {
 protected:
  WebConsoleHostTest() {
    project.reset();
    window = std::make_unique<frmMain>(*processRoot->defaultContext());
  }
  ~WebConsoleHostTest() override { window.reset(); }

  std::unique_ptr<frmMain> window;
};

TEST_F(WebConsoleHostTest, StaysOffUntilAskedAndGivesItsAddressWhenOn) {
  // The window's options have the console disabled, and a host given no port stays off with no
  // error.
  ASSERT_EQ(window->webConsoleOptions().enabled, 0);
  const web::WebConsoleHost off(*window, std::nullopt);
  EXPECT_FALSE(off.state().on);
  EXPECT_TRUE(off.state().error.isEmpty());

  // Listening on a free port and closing it again finds a port the host can then bind.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const int port = probe.serverPort();
  probe.close();
  const web::WebConsoleHost on(*window, port);
  const remote::WebConsoleState state = on.state();
  ASSERT_TRUE(state.on) << state.error.toStdString();
  EXPECT_TRUE(state.address.startsWith(QStringLiteral("http://127.0.0.1:%1/?token=").arg(port))) << state.address.toStdString();
  // The token after ?token= is 32 characters long.
  EXPECT_EQ(state.address.section(QStringLiteral("?token="), 1).size(), 32);
  // The log's last line carries the address, recognisable by the port.
  EXPECT_TRUE(window->project().log().lines().last().contains(QStringLiteral(":%1/").arg(port)));
}

TEST_F(WebConsoleHostTest, APortInUseLeavesItOffWithTheReasonInTheLog) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
  // The port is still held by taken, so starting fails and the error names the port.
  const web::WebConsoleHost host(*window, taken.serverPort());
  EXPECT_FALSE(host.state().on);
  EXPECT_TRUE(host.state().error.contains(QString::number(taken.serverPort()))) << host.state().error.toStdString();
  // The log ends with the same error text, passed through LFormat.
  EXPECT_EQ(window->project().log().lines().last(), LFormat(27095, host.state().error));
}

}  // namespace
}  // namespace tarvix::test
