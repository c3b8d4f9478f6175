// Escape and Unescape: the %XX / %uXXXX encoding of texts.
#include "engine/language/builtins/BuiltinSupport.h"

namespace tarvix::builtins {
namespace {

// Letters, digits and the seven marks @ * _ + - . / pass through Escape unchanged; every other
// code unit is encoded.
bool keptAsIs(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'@' ||
         c == u'*' || c == u'_' || c == u'+' || c == u'-' || c == u'.' || c == u'/';
}

// Works per UTF-16 code unit, so a character outside the basic plane becomes two %uXXXX groups.
// Example: space 0x20 gives "%20", 0xE9 gives "%E9" and 0x20AC gives "%u20AC", with upper-case hex
// digits.
Variant escape(BuiltinCall& c) {
  if (c.arg(0).isNull()) return Variant::null();
  const QString text = c.arg(0).toString();
  QString out;
  // Three per character fits the %XX case; %uXXXX output may still grow the buffer.
  out.reserve(text.size() * 3);
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (keptAsIs(u)) out += ch;
    else if (u < 0x100) out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    else out += QStringLiteral("%u") + QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
  }
  return Variant(out);
}

int hexValue(QStringView digits) {
  bool ok = false;
  const int v = digits.toString().toInt(&ok, 16);
  return ok ? v : -1;
}

bool allHex(QStringView s) {
  for (const QChar c : s)
    if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F')) return false;
  return true;
}

// Sequences that are not well formed stay as they are.
Variant unescape(BuiltinCall& c) {
  if (c.arg(0).isNull()) return Variant::null();
  const QString text = c.arg(0).toString();
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The four-digit %u form is tried first; a '%' that fits neither form, such as "%G1" or a
    // trailing "%4", falls through and is copied as it stands.
    if (text[i] == u'%') {
      const QStringView rest = QStringView(text).mid(i + 1);
      if (rest.size() >= 5 && (rest[0] == u'u' || rest[0] == u'U') && allHex(rest.mid(1, 4))) {
        out += QChar(static_cast<char16_t>(hexValue(rest.mid(1, 4))));
        // Together with the loop's ++i this skips all six characters of %uXXXX.
        i += 5;
        continue;
      }
      if (rest.size() >= 2 && allHex(rest.left(2))) {
        out += QChar(static_cast<char16_t>(hexValue(rest.left(2))));
        // With the loop's ++i this skips the three characters of %XX.
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return Variant(out);
}

constexpr Builtin kBuiltins[] = {
    {u"Escape", escape, 1, 1},
    {u"Unescape", unescape, 1, 1},
};

}  // namespace

std::span<const Builtin> escapeBuiltins() { return kBuiltins; }

}  // namespace tarvix::builtins
