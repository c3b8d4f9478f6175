// GetLocale and SetLocale: the locale id that shapes date and number texts.
#include "dispatch/NumberText.h"
#include "dispatch/TextLocale.h"
#include "engine/language/builtins/BuiltinSupport.h"

namespace tarvix::builtins {
namespace {

Variant getLocale(BuiltinCall&) { return Variant(static_cast<std::int32_t>(textLocale().id)); }

// SetLocale(id or name): returns the previous id; 0 or no argument is the
// program's default. An unknown locale is error 5.
Variant setLocale(BuiltinCall& c) {
  const Variant previous(static_cast<std::int32_t>(textLocale().id));
  std::optional<TextLocale> next;
  if (!c.has(0) || (c.arg(0).isNumeric() && c.arg(0).toLong() == 0)) {
    next = defaultTextLocale();
  } else if (c.arg(0).isString() && !parseNumberText(c.arg(0).rawString())) {
    next = textLocaleNamed(c.arg(0).rawString().trimmed());
  } else {
    next = textLocaleFor(c.arg(0).toLong());
  }
  if (!next) invalidArgument();
  setTextLocale(*next);
  return previous;
}

constexpr Builtin kBuiltins[] = {
    {u"GetLocale", getLocale, 0, 0},
    {u"SetLocale", setLocale, 0, 1},
};

}  // namespace

std::span<const Builtin> localeBuiltins() { return kBuiltins; }

}  // namespace tarvix::builtins
