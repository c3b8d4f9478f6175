/*
 * Puts 1-based slot checks in front of the shared store. Every read and write goes through
 * checkedSlot, and text forms go through the engine converter or the Vars editor's conversions.
 */
#include "automation/remote/RemoteVars.h"

#include "dispatch/AutomationError.h"
#include "engine/converter/ValueText.h"
#include "engine/store/VarsStore.h"
#include "vars/VarsValueText.h"

namespace tarvix::remote {

int RemoteVars::count() const { return store_.count(); }

// Takes a 64-bit number so an oversized value is compared, not truncated: with 10 slots, 0 and 11
// raise error 9 while 1 and 10 pass.
int RemoteVars::checkedSlot(std::int64_t number) const {
  if (number < 1 || number > store_.count()) raiseError(ErrorNumber::SubscriptOutOfRange);
  return static_cast<int>(number);
}

const Variant& RemoteVars::value(int number) const { return store_.value(checkedSlot(number)); }

void RemoteVars::setValue(int number, const Variant& value) { store_.setValue(checkedSlot(number), value); }

QString RemoteVars::text(int number) const { return engine::valueToText(value(number)); }

void RemoteVars::setText(int number, const QString& text) {
  const int slot = checkedSlot(number);
  store_.setValue(slot, engine::textToValue(text));
}

RemoteVars::Shown RemoteVars::shown(int number) const {
  const VarsShownValue shown = editableValue(value(number));
  return {shown.code, shown.text};
}

void RemoteVars::enter(int number, int code, const QString& text) {
  const int slot = checkedSlot(number);
  store_.setValue(slot, enteredValue(code, text));
}

}  // namespace tarvix::remote
