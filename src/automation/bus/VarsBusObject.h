#pragma once

#include "dispatch/DispatchClass.h"

#include "automation/remote/RemoteVars.h"

#include <QList>
#include <functional>
#include <memory>

namespace tarvix::engine {
class VarsStore;
}

namespace tarvix::bus {

// The shared variables as other programs reach them:
//   Count                    number of slots
//   Value(n)                 slot n's value (get and put)
//   Text(n)                  slot n's value in the type-and-text form
//                            ("3,42", "8,hello"; get and put)
//   Watch(n, ...)            the caller hears the Changed signal for these
//   Unwatch(n, ...)          ... and no longer
// Slots are 1-based; one outside the store is error 9. Watch and Unwatch
// take slot numbers or arrays of them.
class VarsBusObject final : public DispatchClass<VarsBusObject> {
 public:
  using WatchChange = std::function<void(const QList<int>& numbers, bool watch)>;

  VarsBusObject(std::shared_ptr<engine::VarsStore> store, WatchChange watchChange)
      : store_(std::move(store)), vars_(*store_), watchChange_(std::move(watchChange)) {}
  static const MemberTable<VarsBusObject>& table();

 private:
  Variant count(Call&);
  Variant value(Call& call);
  Variant setValue(Call& call);
  Variant text(Call& call);
  Variant setText(Call& call);
  Variant watch(Call& call);
  Variant unwatch(Call& call);
  int slotOf(const Variant& number) const;
  QList<int> slotsOf(const Call& call) const;

  std::shared_ptr<engine::VarsStore> store_;  // kept alive for vars_
  remote::RemoteVars vars_;
  WatchChange watchChange_;
};

}  // namespace tarvix::bus
