#pragma once

#include <QString>
#include <functional>

namespace tarvix::remote {

// What the web console is doing, as other programs ask for it.
struct WebConsoleState {
  bool on = false;
  QString address;  // "http://HOST:PORT/?token=TOKEN" while on
  QString error;    // why it is off although it was asked to run
};

using WebConsoleStateSource = std::function<WebConsoleState()>;

}  // namespace tarvix::remote
