#include "automation/bus/BusReceiveLimit.h"

#include <dbus/dbus.h>

namespace tarvix::bus {
namespace {

// Four messages of the protocol's largest size at once.
constexpr long kReceiveLimit = long{512} << 20;

}  // namespace

void keepReadingLargeMessages(const QDBusConnection& connection) {
  if (auto* raw = static_cast<DBusConnection*>(connection.internalPointer()))
    dbus_connection_set_max_received_size(raw, kReceiveLimit);
}

}  // namespace tarvix::bus
