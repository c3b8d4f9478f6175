// The byte forms of the string functions: a text is seen as its UTF-16 code
// units, two bytes each, low byte first. A result with an odd number of bytes
// keeps the last byte as a unit of its own.
#include <QByteArray>

#include "engine/language/builtins/BuiltinSupport.h"

namespace tarvix::builtins {
namespace {

QByteArray bytesOf(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size() * 2);
  for (const QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

QString textOf(const QByteArray& bytes) {
  QString text;
  text.reserve((bytes.size() + 1) / 2);
  for (qsizetype i = 0; i < bytes.size(); i += 2) {
    const auto low = static_cast<std::uint8_t>(bytes[i]);
    const auto high = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) : std::uint8_t{0};
    text += QChar(static_cast<char16_t>(low | high << 8));
  }
  return text;
}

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
  return Variant(textOf(bytesOf(c.arg(0).toString()).left(n)));
}

Variant rightB(BuiltinCall& c) {
  const std::int32_t n = countArg(c, 1);
  if (nullIn(c, 1)) return Variant::null();
  return Variant(textOf(bytesOf(c.arg(0).toString()).right(n)));
}

// MidB(text, start[, length]): start counts bytes from 1.
Variant midB(BuiltinCall& c) {
  const std::int32_t start = c.arg(1).toLong();
  if (start < 1) invalidArgument();
  const std::int32_t length = c.has(2) ? countArg(c, 2) : -1;
  if (nullIn(c, 1)) return Variant::null();
  return Variant(textOf(bytesOf(c.arg(0).toString()).mid(start - 1, length)));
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
  const QByteArray haystack = bytesOf(text.toString());
  if (start > haystack.size()) return Variant(std::int32_t{0});
  return Variant(static_cast<std::int32_t>(haystack.indexOf(bytesOf(sought.toString()), start - 1) + 1));
}

Variant ascB(BuiltinCall& c) {
  if (c.arg(0).isNull()) raiseError(ErrorNumber::InvalidUseOfNull);
  const QString text = c.arg(0).toString();
  if (text.isEmpty()) invalidArgument();
  return Variant(static_cast<std::uint8_t>(text[0].unicode() & 0xFF));
}

Variant chrB(BuiltinCall& c) {
  const std::int32_t code = c.arg(0).toLong();
  if (code < 0 || code > 255) invalidArgument();
  return Variant(QString(QChar(static_cast<char16_t>(code))));
}

constexpr Builtin kBuiltins[] = {
    {u"LeftB", leftB, 2, 2}, {u"RightB", rightB, 2, 2}, {u"MidB", midB, 2, 3},
    {u"InStrB", inStrB, 2, 3}, {u"AscB", ascB, 1, 1},   {u"ChrB", chrB, 1, 1},
};

}  // namespace

std::span<const Builtin> byteBuiltins() { return kBuiltins; }

}  // namespace tarvix::builtins
