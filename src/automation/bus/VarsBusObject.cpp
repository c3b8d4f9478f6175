#include "automation/bus/VarsBusObject.h"

#include "dispatch/SafeArray.h"
#include "engine/converter/ValueText.h"
#include "engine/store/VarsStore.h"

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

int VarsBusObject::slotOf(const Variant& number) const {
  const std::int32_t slot = number.toLong();
  if (slot < 1 || slot > store_->count()) raiseError(ErrorNumber::SubscriptOutOfRange);
  return slot;
}

Variant VarsBusObject::count(Call&) { return Variant(static_cast<std::int32_t>(store_->count())); }

Variant VarsBusObject::value(Call& call) { return store_->value(slotOf(call.arg(0))); }

Variant VarsBusObject::setValue(Call& call) {
  store_->setValue(slotOf(call.arg(0)), call.value());
  return {};
}

Variant VarsBusObject::text(Call& call) { return Variant(engine::valueToText(store_->value(slotOf(call.arg(0))))); }

Variant VarsBusObject::setText(Call& call) {
  const int slot = slotOf(call.arg(0));
  store_->setValue(slot, engine::textToValue(call.value().toString()));
  return {};
}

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
