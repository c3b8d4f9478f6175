#pragma once

#include <QDBusConnection>

namespace tarvix::bus {

// The bus library stops reading a connection while the messages it has read
// and not yet freed hold more than a limit (63 MiB by default), and starts
// again when they are freed. With the Qt D-Bus version we build on, reading
// never starts again after that: one call of that size leaves the server
// deaf to every later call. This raises the connection's limit above the
// largest message the bus protocol carries (128 MiB), so that no single
// call reaches it; calls above kMaxValueSize are then refused with an error
// like any bad value.
void keepReadingLargeMessages(const QDBusConnection& connection);

}  // namespace tarvix::bus
