/*
 * Exposes a MessageLog on the bus through two argument-free gets, Lines and Count. Both read
 * through log(), which raises ObjectVariableNotSet once the MessageLog is gone. Lines copies the
 * texts into a 0-based String array, so three lines give elements 0 to 2.
 */
#include "automation/bus/LogBusObject.h"

#include "dispatch/SafeArray.h"

namespace tarvix::bus {

const MemberTable<LogBusObject>& LogBusObject::table() {
  static const auto t =
      MemberTable<LogBusObject>(u"Log").get(u"Lines", &LogBusObject::lines).get(u"Count", &LogBusObject::count);
  return t;
}

MessageLog& LogBusObject::log() const {
  if (!log_) raiseError(ErrorNumber::ObjectVariableNotSet);
  return *log_;
}

Variant LogBusObject::lines(Call&) {
  const QStringList& lines = log().lines();
  auto* array = new SafeArray(VarType::String, {{0, static_cast<std::int32_t>(lines.size())}});
  Variant result(array);
  for (qsizetype i = 0; i < lines.size(); ++i) array->data()[static_cast<std::size_t>(i)] = Variant(lines.at(i));
  return result;
}

Variant LogBusObject::count(Call&) { return Variant(static_cast<std::int32_t>(log().lines().size())); }

}  // namespace tarvix::bus
