#include <algorithm>
#include <array>
#include <vector>

#include "dispatch/MemoryBudget.h"
#include "dispatch/SafeArray.h"
#include "engine/language/builtins/BuiltinSupport.h"

namespace tarvix::builtins {
namespace {

// Text arguments: a Null one makes most string functions return Null.
bool anyNull(const BuiltinCall& c, std::size_t n) {
  for (std::size_t i = 0; i < n && i < c.count(); ++i)
    if (c.arg(i).isNull()) return true;
  return false;
}

std::int32_t nonNegative(const Variant& v) {
  const std::int32_t n = v.toLong();
  if (n < 0) invalidArgument();
  return n;
}

Variant len(BuiltinCall& c) {
  if (anyNull(c, 1)) return Variant::null();
  return Variant(static_cast<std::int32_t>(TextArg(c.arg(0))->size()));
}

// A part of the text of a String or converted value: all of a String
// shares it, a shorter part is copied.
Variant piece(const Variant& value, const QString& text, QStringView part) {
  if (part.size() == text.size() && value.isString()) return value;
  return Variant::text(part);
}

Variant left(BuiltinCall& c) {
  const std::int32_t n = nonNegative(c.arg(1));
  if (anyNull(c, 1)) return Variant::null();
  const TextArg text(c.arg(0));
  return piece(c.arg(0), *text, QStringView(*text).left(n));
}

Variant right(BuiltinCall& c) {
  const std::int32_t n = nonNegative(c.arg(1));
  if (anyNull(c, 1)) return Variant::null();
  const TextArg text(c.arg(0));
  return piece(c.arg(0), *text, QStringView(*text).right(n));
}

// The start is checked first for being a number (13), then the start and
// length for Null (94), then the start for being below 1 (5).
Variant mid(BuiltinCall& c) {
  const bool nullStart = c.arg(1).isNull();
  const std::int32_t start = nullStart ? 0 : c.arg(1).toLong();
  if (nullStart || (c.has(2) && c.arg(2).isNull())) raiseError(ErrorNumber::InvalidUseOfNull);
  if (start < 1) invalidArgument();
  const std::int32_t length = c.has(2) ? nonNegative(c.arg(2)) : -1;
  if (anyNull(c, 1)) return Variant::null();
  const TextArg text(c.arg(0));
  return piece(c.arg(0), *text, QStringView(*text).mid(start - 1, length));
}

// InStr([start, ]string1, string2[, compare])
Variant inStr(BuiltinCall& c) {
  std::size_t first = 0;
  std::int32_t start = 1;
  if (c.count() >= 3) {
    if (c.arg(0).isNull()) raiseError(ErrorNumber::InvalidUseOfNull);
    start = c.arg(0).toLong();
    if (start < 1) invalidArgument();
    first = 1;
  }
  const CompareMode mode = compareArg(c, first + 2);
  const Variant& a = c.arg(first);
  const Variant& b = c.arg(first + 1);
  if (a.isNull() || b.isNull()) return Variant::null();
  const TextArg text(a), find(b);
  if (start > text->size()) return Variant(std::int32_t{0});
  if (find->isEmpty()) return Variant(start);
  return Variant(static_cast<std::int32_t>(text->indexOf(*find, start - 1, caseOf(mode)) + 1));
}

// InStrRev(string1, string2[, start[, compare]])
Variant inStrRev(BuiltinCall& c) {
  const std::int32_t start = longArg(c, 2, -1);
  if (start == 0 || start < -1) invalidArgument();
  const CompareMode mode = compareArg(c, 3);
  if (anyNull(c, 2)) return Variant::null();
  const TextArg text(c.arg(0)), find(c.arg(1));
  const std::int32_t from = start == -1 ? static_cast<std::int32_t>(text->size()) : start;
  if (from > text->size()) return Variant(std::int32_t{0});
  if (find->isEmpty()) return Variant(from);
  if (find->size() > from) return Variant(std::int32_t{0});
  const qsizetype found = text->left(from).lastIndexOf(*find, -1, caseOf(mode));
  return Variant(static_cast<std::int32_t>(found + 1));
}

// Replace(expression, find, replacewith[, start[, count[, compare]]]): the
// result starts at start, as users know it.
Variant replace(BuiltinCall& c) {
  const TextArg text(c.arg(0)), find(c.arg(1)), with(c.arg(2));
  const std::int32_t start = longArg(c, 3, 1);
  std::int32_t count = longArg(c, 4, -1);
  if (start < 1 || count < -1) invalidArgument();
  const CompareMode mode = compareArg(c, 5);
  if (start > text->size()) return Variant(QString());
  const QStringView rest = QStringView(*text).mid(start - 1);
  if (find->isEmpty() || count == 0) return piece(c.arg(0), *text, rest);
  QString out;
  // Without growing the text, the result is at least as long as the rest.
  if (with->size() >= find->size()) out.reserve(rest.size());
  qsizetype pos = 0;
  while (count != 0) {
    const qsizetype found = rest.indexOf(*find, pos, caseOf(mode));
    if (found < 0) break;
    checkTextLength(out.size() + (found - pos) + with->size());
    out += rest.mid(pos, found - pos);
    out += *with;
    pos = found + find->size();
    if (count > 0) --count;
  }
  out += rest.mid(pos);
  return Variant(std::move(out));
}

// Split's parts as an array of Strings. Short parts of a text repeat
// (words, field values), so the first distinct short parts are kept in a
// small hash table, and each repeat shares the String made for its first
// occurrence instead of allocating one of its own.
class PartList {
 public:
  void add(QStringView part) {
    makeRoom();
    parts_.push_back(part.size() > kLongPart ? Variant::text(part) : shared(part));
  }
  void add(Variant part) {
    makeRoom();
    parts_.push_back(std::move(part));
  }
  qsizetype size() const { return static_cast<qsizetype>(parts_.size()); }
  Variant array() && { return Variant(new SafeArray(std::move(parts_), VarType::String)); }

 private:
  static constexpr qsizetype kLongPart = 64;
  static constexpr int kSlotBits = 7;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::size_t kMaxKept = kSlots / 2;  // keeps the probe chains short

  // A cheap hash of a short part, its top bits spread by a Fibonacci multiplier.
  static std::size_t slotOf(QStringView part) {
    std::uint64_t h = static_cast<std::uint64_t>(part.size());
    for (QChar ch : part) h = h * 31 + ch.unicode();
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
  }

  Variant shared(QStringView part) {
    for (std::size_t i = slotOf(part);; i = (i + 1) % kSlots) {
      Variant& slot = kept_[i];
      if (slot.isEmpty()) {
        Variant made = Variant::text(part);
        if (keptCount_ < kMaxKept) {
          slot = made;
          ++keptCount_;
        }
        return made;
      }
      if (slot.rawString() == part) return slot;
    }
  }

  // Many short parts of a long text would take many times its memory.
  void makeRoom() const {
    if (parts_.size() >= maxElementsInBudget()) raiseError(ErrorNumber::OutOfMemory);
  }

  std::array<Variant, kSlots> kept_;
  std::size_t keptCount_ = 0;
  std::vector<Variant> parts_;
};

// Split(expression[, delimiter[, count[, compare]]])
Variant split(BuiltinCall& c) {
  const QString delimiter = c.has(1) ? c.arg(1).toString() : QStringLiteral(" ");
  const std::int32_t count = longArg(c, 2, -1);
  if (count < -1) invalidArgument();
  const CompareMode mode = compareArg(c, 3);
  const TextArg text(c.arg(0));
  PartList parts;
  if (text->isEmpty() || count == 0) return std::move(parts).array();
  qsizetype pos = 0;
  if (!delimiter.isEmpty()) {
    while (count < 0 || parts.size() < count - 1) {
      const qsizetype found = text->indexOf(delimiter, pos, caseOf(mode));
      if (found < 0) break;
      parts.add(QStringView(*text).mid(pos, found - pos));
      pos = found + delimiter.size();
    }
  }
  // The last part; a String without any delimiter is shared whole.
  parts.add(piece(c.arg(0), *text, QStringView(*text).mid(pos)));
  return std::move(parts).array();
}

Variant join(BuiltinCall& c) {
  const Variant& list = c.arg(0);
  if (list.isNull()) raiseError(ErrorNumber::InvalidUseOfNull);
  if (!list.isArray()) raiseError(ErrorNumber::TypeMismatch);
  if (list.rawArray().rank() > 1) raiseError(ErrorNumber::TypeMismatch);
  const QString delimiter = c.has(1) ? c.arg(1).toString() : QStringLiteral(" ");
  const std::vector<Variant>& items = list.rawArray().data();
  // Strings are read in place, other items converted once; the result is
  // then sized exactly and filled.
  std::vector<QString> converted;
  qsizetype size = items.empty() ? 0 : delimiter.size() * static_cast<qsizetype>(items.size() - 1);
  for (const Variant& v : items) {
    if (v.isString()) size += v.rawString().size();
    else if (!v.isNull()) size += converted.emplace_back(v.toString()).size();
  }
  checkTextLength(size);
  QString out(size, Qt::Uninitialized);
  QChar* at = out.data();
  auto put = [&at](const QString& text) { at = std::copy(text.cbegin(), text.cend(), at); };
  auto next = converted.cbegin();
  for (const Variant& v : items) {
    if (&v != &items.front()) put(delimiter);
    if (v.isString()) put(v.rawString());
    else if (!v.isNull()) put(*next++);
  }
  return Variant(std::move(out));
}

// Letter case by the Unicode rules; a text of ASCII characters only, the
// common case, is changed in a plain loop the compiler can vectorise.
QString withCase(const QString& s, bool upper) {
  const char16_t* in = reinterpret_cast<const char16_t*>(s.constData());
  char16_t all = 0;
  for (qsizetype i = 0; i < s.size(); ++i) all |= in[i];
  if (all >= 0x80) return upper ? s.toUpper() : s.toLower();
  const char16_t first = upper ? u'a' : u'A';
  QString out(s.size(), Qt::Uninitialized);
  char16_t* dst = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = 0; i < s.size(); ++i)
    dst[i] = static_cast<char16_t>(static_cast<unsigned>(in[i] - first) < 26u ? in[i] ^ 0x20 : in[i]);
  return out;
}

Variant ucase(BuiltinCall& c) { return anyNull(c, 1) ? Variant::null() : Variant(withCase(*TextArg(c.arg(0)), true)); }
Variant lcase(BuiltinCall& c) { return anyNull(c, 1) ? Variant::null() : Variant(withCase(*TextArg(c.arg(0)), false)); }

// The trims remove spaces only (not tabs or line ends).
QString trimSpaces(const QString& s, bool front, bool back) {
  qsizetype b = 0, e = s.size();
  if (front)
    while (b < e && s[b] == u' ') ++b;
  if (back)
    while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

Variant trim(BuiltinCall& c) { return anyNull(c, 1) ? Variant::null() : Variant(trimSpaces(c.arg(0).toString(), true, true)); }
Variant ltrim(BuiltinCall& c) { return anyNull(c, 1) ? Variant::null() : Variant(trimSpaces(c.arg(0).toString(), true, false)); }
Variant rtrim(BuiltinCall& c) { return anyNull(c, 1) ? Variant::null() : Variant(trimSpaces(c.arg(0).toString(), false, true)); }

// A text of n copies of one character, refused before it is made when it
// would not fit the memory budget.
Variant filled(qsizetype n, QChar fill) {
  checkTextLength(n);
  return Variant(QString(n, fill));
}

Variant space(BuiltinCall& c) { return filled(nonNegative(c.arg(0)), u' '); }

QChar charFromCode(std::int32_t code) {
  if (code < -32768 || code > 65535) invalidArgument();
  return QChar(static_cast<char16_t>(code < 0 ? code + 65536 : code));
}

// String(number, character): character is a text (its first character) or a
// character code.
Variant string(BuiltinCall& c) {
  const std::int32_t n = nonNegative(c.arg(0));
  const Variant& ch = c.arg(1);
  if (ch.isNull()) return Variant::null();
  QChar fill;
  if (ch.isString()) {
    if (ch.rawString().isEmpty()) invalidArgument();
    fill = ch.rawString()[0];
  } else {
    fill = charFromCode((ch.toLong() % 256 + 256) % 256);
  }
  return filled(n, fill);
}

Variant strComp(BuiltinCall& c) {
  const CompareMode mode = compareArg(c, 2);
  if (anyNull(c, 2)) return Variant::null();
  const int r = QString::compare(c.arg(0).toString(), c.arg(1).toString(), caseOf(mode));
  return Variant(static_cast<std::int16_t>(r < 0 ? -1 : r > 0 ? 1 : 0));
}

Variant strReverse(BuiltinCall& c) {
  QString s = c.arg(0).toString();
  std::reverse(s.begin(), s.end());
  return Variant(s);
}

// Chr and Asc use the Windows-1252 code page, the 8-bit code page of English
// systems: codes 128-159 are the typographic characters (Chr(128) is the euro sign).
constexpr char16_t kCodePage1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

Variant asc(BuiltinCall& c) {
  const TextArg s(c.arg(0));
  if (s->isEmpty()) invalidArgument();
  const char16_t u = s->front().unicode();
  if (u < 128) return Variant(static_cast<std::int16_t>(u));
  for (int i = 0; i < 32; ++i)
    if (kCodePage1252[i] == u) return Variant(static_cast<std::int16_t>(128 + i));
  return Variant(static_cast<std::int16_t>(u < 256 ? u : u'?'));
}

Variant ascW(BuiltinCall& c) {
  const TextArg s(c.arg(0));
  if (s->isEmpty()) invalidArgument();
  return Variant(static_cast<std::int16_t>(s->front().unicode()));
}

Variant chr(BuiltinCall& c) {
  const std::int32_t code = c.arg(0).toLong();
  if (code < 0 || code > 255) invalidArgument();
  if (code >= 128 && code < 160) return Variant(QString(QChar(kCodePage1252[code - 128])));
  return Variant(QString(charFromCode(code)));
}
Variant chrW(BuiltinCall& c) { return Variant(QString(charFromCode(c.arg(0).toLong()))); }

// Hex and Oct work on the 16-bit value of Integer, Byte and Boolean
// arguments and on the 32-bit value of anything else.
QString radixText(const Variant& v, int base) {
  const bool narrow = v.type() == VarType::Integer || v.type() == VarType::Byte || v.type() == VarType::Boolean ||
                      v.type() == VarType::Empty;
  const std::int32_t n = v.toLong();
  const quint32 bits = narrow ? static_cast<quint16>(n) : static_cast<quint32>(n);
  return QString::number(bits, base).toUpper();
}

Variant hex(BuiltinCall& c) { return anyNull(c, 1) ? Variant::null() : Variant(radixText(c.arg(0), 16)); }
Variant oct(BuiltinCall& c) { return anyNull(c, 1) ? Variant::null() : Variant(radixText(c.arg(0), 8)); }

constexpr Builtin kBuiltins[] = {
    {u"Len", len, 1, 1},
    {u"Left", left, 2, 2},
    {u"Right", right, 2, 2},
    {u"Mid", mid, 2, 3},
    {u"InStr", inStr, 2, 4},
    {u"InStrRev", inStrRev, 2, 4},
    {u"Replace", replace, 3, 6},
    {u"Split", split, 1, 4},
    {u"Join", join, 1, 2},
    {u"UCase", ucase, 1, 1},
    {u"LCase", lcase, 1, 1},
    {u"Trim", trim, 1, 1},
    {u"LTrim", ltrim, 1, 1},
    {u"RTrim", rtrim, 1, 1},
    {u"Space", space, 1, 1},
    {u"String", string, 2, 2},
    {u"StrComp", strComp, 2, 3},
    {u"StrReverse", strReverse, 1, 1},
    {u"Asc", asc, 1, 1},
    {u"AscW", ascW, 1, 1},
    {u"Chr", chr, 1, 1},
    {u"ChrW", chrW, 1, 1},
    {u"Hex", hex, 1, 1},
    {u"Oct", oct, 1, 1},
};

}  // namespace

std::span<const Builtin> stringBuiltins() { return kBuiltins; }

}  // namespace tarvix::builtins
