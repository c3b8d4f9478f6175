/*
 * Passes the Vars members through to a RemoteVars over the shared store, which checks every slot
 * number. Watch and Unwatch gather their slot numbers and hand them, with true or false, to the
 * callback the owner supplied; this class keeps no watch list itself.
 */
#include "automation/bus/VarsBusObject.h"

#include "dispatch/SafeArray.h"

namespace tarvix::bus {

const MemberTable<VarsBusObject>& VarsBusObject::table() {
  static const auto t = MemberTable<VarsBusObject>(u"Vars")
                            .get(u"Count", &VarsBusObject::count)
                            .get(u"Value", &VarsBusObject::value, 1, 1)
                            .let(u"Value", &VarsBusObject::setValue, 1, 1)
                            .get(u"Text", &VarsBusObject::text, 1, 1)
                            .let(u"Text", &VarsBusObject::setText, 1, 1)
                            .method(u"Watch", &VarsBusObject::watch, 1, -1)
                            .method(u"Unwatch", &VarsBusObject::unwatch, 1, -1);
  return t;
}

// checkedSlot takes a 64-bit number, so slots outside 1 to Count raise error 9.
int VarsBusObject::slotOf(const Variant& number) const { return vars_.checkedSlot(number.toLong()); }

Variant VarsBusObject::count(Call&) { return Variant(static_cast<std::int32_t>(vars_.count())); }

Variant VarsBusObject::value(Call& call) { return vars_.value(slotOf(call.arg(0))); }

Variant VarsBusObject::setValue(Call& call) {
  vars_.setValue(slotOf(call.arg(0)), call.value());
  return {};
}

Variant VarsBusObject::text(Call& call) { return Variant(vars_.text(slotOf(call.arg(0)))); }

Variant VarsBusObject::setText(Call& call) {
  vars_.setText(slotOf(call.arg(0)), call.value().toString());
  return {};
}

// Flattens plain numbers and arrays: Watch(2, [3, 4]) yields 2, 3, 4. Any bad number raises before
// the callback runs, so nothing is half watched; duplicates are kept.
QList<int> VarsBusObject::slotsOf(const Call& call) const {
  QList<int> numbers;
  for (std::size_t i = 0; i < call.count(); ++i) {
    const Variant& argument = call.arg(i);
    if (!argument.isArray()) {
      numbers.append(slotOf(argument));
      continue;
    }
    for (const Variant& element : argument.rawArray().data()) numbers.append(slotOf(element));
  }
  return numbers;
}

Variant VarsBusObject::watch(Call& call) {
  watchChange_(slotsOf(call), true);
  return {};
}

Variant VarsBusObject::unwatch(Call& call) {
  watchChange_(slotsOf(call), false);
  return {};
}

}  // namespace tarvix::bus
