#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

namespace tarvix::web {

// What a page may ask over its live connection, one JSON object a message:
//   {"type":"vars","from":F,"to":T}   hear slots F..T (at most kMaxSlots)
//   {"type":"vars"}                   hear no slots
//   {"type":"sheet","on":true|false}  hear the data sheet's cells or not
//   {"type":"ping"}                   answered with {"t":"pong"}
namespace live {

constexpr int kMaxMessageBytes = 1024;
constexpr int kMaxSlots = 500;

struct WatchVars {
  int from = 0;  // 0: none
  int to = -1;
};
struct WatchSheet {
  bool on = false;
};
struct Ping {};
// A message that is not one of the above, with why.
struct Refused {
  QString reason;
};

using Request = std::variant<WatchVars, WatchSheet, Ping, Refused>;

// slotCount: the store's slots, which the range must lie in.
Request parse(const QByteArray& message, int slotCount);

}  // namespace live
}  // namespace tarvix::web
