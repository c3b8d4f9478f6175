// The byte forms of the string functions: a text is seen as its UTF-16 code
// units, two bytes each, low byte first. A result of an odd number of bytes
// is a String whose last byte is no whole character (Variant::fromBytes).
#include <QByteArray>

#include "engine/language/builtins/BuiltinSupport.h"

namespace tarvix::builtins {
namespace {

bool nullIn(const BuiltinCall& c, std::size_t n) {
  for (std::size_t i = 0; i < n && i < c.count(); ++i)
    if (c.arg(i).isNull()) return true;
  return false;
}

std::int32_t countArg(const BuiltinCall& c, std::size_t i) {
  const std::int32_t n = c.arg(i).toLong();
  if (n < 0) invalidArgument();
  return n;
}

Variant leftB(BuiltinCall& c) {
  const std::int32_t n = countArg(c, 1);
  if (nullIn(c, 1)) return Variant::null();
  return Variant::fromBytes(c.arg(0).toBytes().left(n));
}

Variant rightB(BuiltinCall& c) {
  const std::int32_t n = countArg(c, 1);
  if (nullIn(c, 1)) return Variant::null();
  return Variant::fromBytes(c.arg(0).toBytes().right(n));
}

// MidB(text, start[, length]): start counts bytes from 1.
Variant midB(BuiltinCall& c) {
  const std::int32_t start = c.arg(1).toLong();
  if (start < 1) invalidArgument();
  const std::int32_t length = c.has(2) ? countArg(c, 2) : -1;
  if (nullIn(c, 1)) return Variant::null();
  return Variant::fromBytes(c.arg(0).toBytes().mid(start - 1, length));
}

// InStrB([start, ]text, sought): the byte position of sought, 0 when absent.
Variant inStrB(BuiltinCall& c) {
  const bool hasStart = c.count() >= 3;
  std::int32_t start = 1;
  if (hasStart) {
    if (c.arg(0).isNull()) raiseError(ErrorNumber::InvalidUseOfNull);
    start = c.arg(0).toLong();
    if (start < 1) invalidArgument();
  }
  const Variant& text = c.arg(hasStart ? 1 : 0);
  const Variant& sought = c.arg(hasStart ? 2 : 1);
  if (text.isNull() || sought.isNull()) return Variant::null();
  const QByteArray haystack = text.toBytes();
  if (start > haystack.size()) return Variant(std::int32_t{0});
  return Variant(static_cast<std::int32_t>(haystack.indexOf(sought.toBytes(), start - 1) + 1));
}

Variant ascB(BuiltinCall& c) {
  if (c.arg(0).isNull()) raiseError(ErrorNumber::InvalidUseOfNull);
  const QByteArray bytes = c.arg(0).toBytes();
  if (bytes.isEmpty()) invalidArgument();
  return Variant(static_cast<std::uint8_t>(bytes[0]));
}

Variant chrB(BuiltinCall& c) {
  const std::int32_t code = c.arg(0).toLong();
  if (code < 0 || code > 255) invalidArgument();
  return Variant::fromBytes(QByteArray(1, static_cast<char>(code)));
}

Variant lenB(BuiltinCall& c) {
  const Variant& v = c.arg(0);
  if (v.isNull()) return Variant::null();
  const TextArg text(v);
  return Variant(static_cast<std::int32_t>(text->size() * 2 + (v.hasOddByte() ? 1 : 0)));
}

constexpr Builtin kBuiltins[] = {
    {u"LenB", lenB, 1, 1},
    {u"LeftB", leftB, 2, 2}, {u"RightB", rightB, 2, 2}, {u"MidB", midB, 2, 3},
    {u"InStrB", inStrB, 2, 3}, {u"AscB", ascB, 1, 1},   {u"ChrB", chrB, 1, 1},
};

}  // namespace

std::span<const Builtin> byteBuiltins() { return kBuiltins; }

}  // namespace tarvix::builtins
