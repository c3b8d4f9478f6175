#pragma once

#include <QString>

namespace tarvix::bus {

// Whether a session-bus address (DBUS_SESSION_BUS_ADDRESS, a list separated
// by ";") stays on this machine: every entry must use the "unix" transport.
// A network transport ("tcp:", "nonce-tcp:", ...) would let other machines
// call into the program, so both server and client refuse it.
bool isLocalBusAddress(const QString& address);

// The address the session bus is reached at, from the environment ("" when
// the variable is not set and the bus library's default is used).
QString sessionBusAddress();

}  // namespace tarvix::bus
