#pragma once

#include "dispatch/DispatchClass.h"

#include "automation/remote/WebConsoleState.h"

namespace tarvix::bus {

// The web console as other programs see it:
//   On        whether it runs
//   Address   the address a user opens, token included, while it runs
//   Error     why it does not run although it was asked to
class WebBusObject final : public DispatchClass<WebBusObject> {
 public:
  explicit WebBusObject(remote::WebConsoleStateSource source) : source_(std::move(source)) {}
  static const MemberTable<WebBusObject>& table();

 private:
  Variant on(Call&);
  Variant address(Call&);
  Variant error(Call&);
  remote::WebConsoleState state() const;

  remote::WebConsoleStateSource source_;
};

}  // namespace tarvix::bus
