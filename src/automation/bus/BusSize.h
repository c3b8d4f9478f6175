#pragma once

#include <QVariant>

// How much a call may carry on the bus. The server and the client
// (tarvixctl) share this header.
namespace tarvix::bus {

// The most one value may carry: characters of its texts and bytes of its
// byte arrays, counted together. Well below the size from which one call
// can leave the server's bus connection unable to read further calls.
inline constexpr qint64 kMaxValueSize = qint64(16) << 20;

// The size of a plain Qt value (numbers, texts, byte arrays, lists and maps
// of them) as counted against kMaxValueSize; other values count 8.
qint64 busSize(const QVariant& value);

}  // namespace tarvix::bus
