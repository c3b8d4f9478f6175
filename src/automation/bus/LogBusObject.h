#pragma once

#include "dispatch/DispatchClass.h"

#include <QPointer>

#include "project/MessageLog.h"

namespace tarvix::bus {

// The message log as other programs read it: Lines (an array of texts,
// oldest first) and Count. New lines arrive as the LineWritten signal.
class LogBusObject final : public DispatchClass<LogBusObject> {
 public:
  explicit LogBusObject(MessageLog& log) : log_(&log) {}
  static const MemberTable<LogBusObject>& table();

 private:
  Variant lines(Call&);
  Variant count(Call&);
  MessageLog& log() const;

  QPointer<MessageLog> log_;
};

}  // namespace tarvix::bus
