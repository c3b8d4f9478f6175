/*
 * Converts automation values to and from the type-and-text form described in the header. Writing
 * goes through appendValueText, which emits the type code and a comma, then either a scalar's text
 * from scalarText or an array's optional bounds and braced element list; arrays of Variants
 * recurse into the same appender. Reading goes through readValue, which splits off the code and
 * hands the rest to readScalar or readArray. readArray parses the bounds and raw element texts,
 * then reads each element as a scalar or, for Variant arrays, as a full form again, carrying a
 * depth counter so nesting stays within kMaxNestedArrays. Codes it cannot handle raise automation
 * errors instead of returning partial values.
 */
#include "engine/converter/ValueText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "dispatch/AutomationError.h"
#include "dispatch/DateSerial.h"
#include "dispatch/SafeArray.h"

namespace tarvix::engine {

namespace {

constexpr int kArrayBit = int(VarType::Array);

// Codes with a plain text form in both scalarText and readScalar; the header lists what each one's
// text looks like.
bool isScalarCode(int code) {
  switch (code) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 11: case 17:
      return true;
    default:
      return false;
  }
}

// An array may hold any scalar code, or Variant, in which case each element is a full
// type-and-text form.
bool isArrayElementCode(int code) { return isScalarCode(code) || code == int(VarType::Variant); }

// Raises TypeMismatch and never returns, so callers can use it where a value would be expected.
[[noreturn]] void mismatch() { raiseError(ErrorNumber::TypeMismatch); }

// ---- numbers -------------------------------------------------------------

template <class Float>
QString shortestText(Float value) {
  // to_chars without a format or precision writes the shortest text that reads back to the same
  // value, so 0.1 gives "0.1".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Reads the whole trimmed text as a float, or returns nullopt when a character is left over, the
// text is empty or the value is out of range. from_chars takes no leading '+', so one is dropped
// first: "+1.5" reads as 1.5.
template <class Float>
std::optional<Float> readFloat(const QString& text) {
  QByteArray bytes = text.trimmed().toLatin1();
  if (bytes.startsWith('+')) bytes.remove(0, 1);
  Float value{};
  const char* end = bytes.constData() + bytes.size();
  const auto result = std::from_chars(bytes.constData(), end, value);
  if (result.ec != std::errc() || result.ptr != end || bytes.isEmpty()) return std::nullopt;
  return value;
}

// Writes a currency held as an integer scaled by 10000, dropping trailing fraction zeros: -125000
// gives "-12.5" and 30000 gives "3". The magnitude is negated in unsigned arithmetic so the most
// negative value does not overflow.
QString currencyText(std::int64_t scaled) {
  const bool negative = scaled < 0;
  const auto magnitude = negative ? std::uint64_t(0) - std::uint64_t(scaled) : std::uint64_t(scaled);
  QString text = QString::number(magnitude / 10000);
  if (const auto fraction = magnitude % 10000; fraction != 0) {
    QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QChar(u'0'));
    while (digits.endsWith(u'0')) digits.chop(1);
    text += u'.' + digits;
  }
  return negative ? u'-' + text : text;
}

// Exact decimal reading: more than four places round half to even.
std::optional<std::int64_t> readCurrency(const QString& text) {
  // One past the largest positive int64, which is the magnitude of the most negative one; only a
  // negative result may reach it.
  constexpr std::uint64_t kLimit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
  std::uint64_t whole = 0;
  int digits = 0;
  for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
    whole = whole * 10 + std::uint64_t(t[i].digitValue());
    // Checked after each digit, so whole times 10000 stays within kLimit and the multiplication
    // below cannot wrap.
    if (whole > kLimit / 10000) raiseError(ErrorNumber::Overflow);
  }
  std::uint64_t scaled = whole * 10000;
  if (i < t.size() && t[i] == u'.') {
    ++i;
    std::uint64_t fraction = 0;
    int places = 0;
    // The fifth fraction digit decides the rounding; any later nonzero digit marks the rest as
    // more than an exact half.
    int roundDigit = -1;
    bool beyondRound = false;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
      if (places < 4) {
        fraction = fraction * 10 + std::uint64_t(t[i].digitValue());
        ++places;
      } else if (roundDigit < 0) {
        roundDigit = t[i].digitValue();
      } else if (t[i] != u'0') {
        beyondRound = true;
      }
    }
    // Pads the fraction to four places, so ".5" becomes 5000 ten-thousandths.
    for (int p = places; p < 4; ++p) fraction *= 10;
    scaled += fraction;
    // Rounds half to even on the scaled value: "0.00005" stays 0, "0.00015" becomes 2 and
    // "0.000051" becomes 1.
    if (roundDigit > 5 || (roundDigit == 5 && (beyondRound || scaled % 2 != 0))) ++scaled;
  }
  // A text with no digit, such as "-" or ".", or with characters left over gives nullopt, and the
  // caller falls back to the general conversion.
  if (digits == 0 || i != t.size()) return std::nullopt;
  // kLimit itself is allowed only when negative, giving the minimum int64.
  if (scaled > kLimit || (!negative && scaled == kLimit)) raiseError(ErrorNumber::Overflow);
  return negative ? std::int64_t(0 - scaled) : std::int64_t(scaled);
}

// ---- dates ---------------------------------------------------------------

QString calendarText(double serial) {
  // A serial with no whole part is shown as a time alone and one with no fraction as a date alone;
  // 0 has neither and is shown as a date.
  const DateParts p = datePartsOf(serial);
  const bool hasDate = std::trunc(serial) != 0;
  const bool hasTime = serial != std::trunc(serial);
  const QString date = QStringLiteral("%1/%2/%3").arg(p.year, 4, 10, QChar(u'0')).arg(p.month, 2, 10, QChar(u'0')).arg(p.day, 2, 10, QChar(u'0'));
  const QString time = QStringLiteral("%1:%2:%3").arg(p.hour, 2, 10, QChar(u'0')).arg(p.minute, 2, 10, QChar(u'0')).arg(p.second, 2, 10, QChar(u'0'));
  if (hasDate && hasTime) return date + u' ' + time;
  return hasTime ? time : date;
}

// The calendar form is used only when parseDateText reads it back to the same serial; a fraction
// of a second, or a serial outside the valid range, gives the number's shortest text instead.
QString dateText(double serial) {
  if (isValidDateSerial(serial)) {
    const QString calendar = calendarText(serial);
    if (const auto back = parseDateText(calendar); back && *back == serial) return calendar;
  }
  return shortestText(serial);
}

// Tries the calendar form first, then a plain serial number, and leaves anything else to the
// script language's conversion to Date.
double readDate(const QString& text) {
  if (const auto serial = parseDateText(text)) return *serial;
  if (const auto serial = readFloat<double>(text)) return *serial;
  return Variant(text).convertedTo(VarType::Date).rawDate();
}

// ---- scalars -------------------------------------------------------------

QString scalarText(const Variant& value) {
  // Empty, Null, objects and arrays fall to the default and raise TypeMismatch; appendValueText
  // handles Empty, Null and arrays before calling.
  switch (value.type()) {
    case VarType::Integer: return QString::number(value.rawInteger());
    case VarType::Long: return QString::number(value.rawLong());
    case VarType::Byte: return QString::number(value.rawByte());
    case VarType::Error: return QString::number(value.rawError());
    case VarType::Single: return shortestText(value.rawSingle());
    case VarType::Double: return shortestText(value.rawDouble());
    case VarType::Currency: return currencyText(value.rawCurrency());
    case VarType::Date: return dateText(value.rawDate());
    case VarType::String: return value.rawString();
    case VarType::Boolean: return value.rawBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: mismatch();
  }
}

// Floats and currency try the exact readers first and use the general conversion only for other
// forms such as "&H1F". Strings keep their text untrimmed, an Error value takes only a decimal
// integer, and every other code is trimmed and converted.
Variant readScalar(int code, const QString& text) {
  switch (code) {
    case 4:
      if (const auto value = readFloat<float>(text)) return Variant(*value);
      return Variant(text).convertedTo(VarType::Single);
    case 5:
      if (const auto value = readFloat<double>(text)) return Variant(*value);
      return Variant(text).convertedTo(VarType::Double);
    case 6:
      if (const auto value = readCurrency(text)) return Variant::currency(*value);
      return Variant(text).convertedTo(VarType::Currency);
    case 7: return Variant::date(readDate(text));
    case 8: return Variant(text);
    case 10: {
      bool ok = false;
      const int scode = text.trimmed().toInt(&ok);
      if (!ok) mismatch();
      return Variant::error(scode);
    }
    default: return Variant(text.trimmed()).convertedTo(static_cast<VarType>(code));
  }
}

// ---- arrays --------------------------------------------------------------

bool needsQuotes(const QString& text) {
  // Empty text is quoted so an empty element stays distinct; blanks, commas, braces, quotes and
  // parentheses would otherwise be misread when the list is read back.
  if (text.isEmpty()) return true;
  for (const QChar c : text)
    if (c.isSpace() || c == u',' || c == u'{' || c == u'}' || c == u'"' || c == u'(' || c == u')') return true;
  return false;
}

QString quoted(const QString& text) {
  QString copy = text;
  // Doubles every inner quote: a"b becomes "a""b".
  return u'"' + copy.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void appendValueText(const Variant& input, QString& out);

// Appends to one text, never quoting a nested array: the text grows with the
// value, whatever the depth.
void appendArrayText(const Variant& value, QString& out) {
  const SafeArray& array = value.rawArray();
  const int elementCode = int(array.elementType());
  // vartype() keeps the array bit, so an array of Long starts "8195,".
  out += QString::number(value.vartype()) + u',';
  const auto& bounds = array.bounds();
  // Bounds are written for several dimensions or for any lower bound other than 0: one dimension 1
  // to 3 gives "(1 to 3)".
  if (!(bounds.size() == 1 && bounds[0].lower == 0)) {
    QStringList dims;
    for (const auto& bound : bounds) dims.append(QStringLiteral("%1 to %2").arg(bound.lower).arg(bound.upper()));
    out += u'(' + dims.join(QStringLiteral(", ")) + u')';
  }
  out += u'{';
  bool first = true;
  for (const Variant& element : array.data()) {
    if (!first) out += u',';
    first = false;
    // A non-array element of a Variant array is written in full form and quoted, a Long 7 giving
    // "3,7" in quotes; a nested array is appended bare.
    if (elementCode == int(VarType::Variant)) {
      if (element.deref().isArray()) {
        appendArrayText(element.deref(), out);
      } else {
        QString item;
        appendValueText(element, item);
        out += quoted(item);
      }
    } else {
      const QString item = scalarText(element);
      // String elements are always quoted; others only when needsQuotes finds a blank or list
      // character, as a date with a time has.
      out += elementCode == int(VarType::String) || needsQuotes(item) ? quoted(item) : item;
    }
  }
  out += u'}';
}

void appendValueText(const Variant& input, QString& out) {
  const Variant& value = input.deref();
  // Empty and Null have no value text, so only their code and the comma are written.
  if (value.isEmpty()) out += QStringLiteral("0,");
  else if (value.isNull()) out += QStringLiteral("1,");
  else if (value.isArray()) appendArrayText(value, out);
  else out += QString::number(value.vartype()) + u',' + scalarText(value);
}

// Reads "(l to u, ...)" at pos; std::nullopt when the text is malformed.
std::optional<std::vector<SafeArray::Bound>> readBounds(const QString& text, qsizetype& pos) {
  // Takes everything up to the first closing parenthesis and splits it into dimensions on commas,
  // each on " to " in any case: "(1 to 2, 0 to 1)" gives lower 1 count 2 and lower 0 count 2.
  const qsizetype close = text.indexOf(u')', pos);
  if (close < 0) return std::nullopt;
  std::vector<SafeArray::Bound> bounds;
  for (const QString& dim : text.mid(pos + 1, close - pos - 1).split(u',')) {
    const QStringList parts = dim.trimmed().split(QStringLiteral(" to "), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (parts.size() != 2) return std::nullopt;
    bool okLower = false, okUpper = false;
    const qint64 lower = parts[0].trimmed().toLongLong(&okLower);
    const qint64 upper = parts[1].trimmed().toLongLong(&okUpper);
    // The count is computed in 64 bits so the range check sees its true value; an upper bound one
    // below the lower gives an empty dimension, while anything lower is refused.
    const qint64 count = upper - lower + 1;
    if (!okLower || !okUpper || lower < std::numeric_limits<std::int32_t>::min() ||
        upper > std::numeric_limits<std::int32_t>::max() || count < 0 ||
        count > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    bounds.push_back({std::int32_t(lower), std::int32_t(count)});
  }
  pos = close + 1;
  return bounds;
}

// Skips a quoted text at pos (on its opening quote).
bool skipQuoted(const QString& text, qsizetype& pos) {
  // A doubled quote is an escaped quote and does not end the text; on success pos stands just past
  // the closing quote, and an unterminated text returns false.
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] != u'"') continue;
    if (pos + 1 < text.size() && text[pos + 1] == u'"') {
      ++pos;
      continue;
    }
    ++pos;
    return true;
  }
  return false;
}

// Whether an unquoted array ("CODE,{" or "CODE,(") starts at pos.
bool nestedArrayAt(const QString& text, qsizetype pos) {
  // Matches digits, optional blanks, a comma, optional blanks and a brace or parenthesis without
  // moving the caller's position; a quoted element never matches.
  const qsizetype n = text.size();
  const qsizetype digits = pos;
  while (pos < n && text[pos].isDigit()) ++pos;
  if (pos == digits) return false;
  while (pos < n && text[pos].isSpace()) ++pos;
  if (pos >= n || text[pos] != u',') return false;
  ++pos;
  while (pos < n && text[pos].isSpace()) ++pos;
  return pos < n && (text[pos] == u'{' || text[pos] == u'(');
}

// Moves pos past the nested array that starts there: to the brace that
// closes its elements.
bool skipNestedArray(const QString& text, qsizetype& pos) {
  // Only braces are counted, so a bounds part before the first brace passes as plain text; quoted
  // texts are skipped whole so their braces do not count. Returns false when the text ends first.
  int depth = 0;
  while (pos < text.size()) {
    const QChar c = text[pos];
    if (c == u'"') {
      if (!skipQuoted(text, pos)) return false;
      continue;
    }
    ++pos;
    if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (--depth == 0) return true;
    }
  }
  return false;
}

// Reads "{e,e,...}" at pos into raw element texts (quotes removed). In an
// array of Variants, an element may also be an unquoted nested array.
std::optional<QStringList> readElements(const QString& text, qsizetype pos, bool variants) {
  const qsizetype n = text.size();
  auto skipBlanks = [&] {
    while (pos < n && text[pos].isSpace()) ++pos;
  };
  skipBlanks();
  if (pos >= n || text[pos] != u'{') return std::nullopt;
  ++pos;
  QStringList elements;
  skipBlanks();
  // "{}" and "{ }" give no elements, which is how an empty array is read.
  if (pos < n && text[pos] == u'}') {
    ++pos;
  } else {
    for (;;) {
      skipBlanks();
      QString element;
      if (pos < n && text[pos] == u'"') {
        const qsizetype start = pos;
        if (!skipQuoted(text, pos)) return std::nullopt;
        // pos is past the closing quote, so the contents run from start + 1 for pos - start - 2
        // characters, then doubled quotes are undone.
        element = text.mid(start + 1, pos - start - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
      } else if (variants && nestedArrayAt(text, pos)) {
        const qsizetype start = pos;
        if (!skipNestedArray(text, pos)) return std::nullopt;
        // The nested array is kept as text, code included, for readValue to parse.
        element = text.mid(start, pos - start);
      } else {
        const qsizetype start = pos;
        while (pos < n && text[pos] != u',' && text[pos] != u'}') ++pos;
        // An unquoted element ends at the next comma or closing brace and is trimmed; one between
        // two commas becomes empty text.
        element = text.mid(start, pos - start).trimmed();
      }
      elements.append(element);
      skipBlanks();
      if (pos >= n) return std::nullopt;
      if (text[pos++] == u'}') break;
      if (text[pos - 1] != u',') return std::nullopt;
    }
  }
  skipBlanks();
  // Nothing but blanks may follow the closing brace.
  if (pos != n) return std::nullopt;
  return elements;
}

Variant readValue(const QString& text, int depth);

Variant readArray(int elementCode, const QString& text, int depth) {
  // textToValue starts depth at 1 and each nested array adds one, so text nested more than
  // kMaxNestedArrays levels is refused.
  if (depth > kMaxNestedArrays)
    raiseError(ErrorNumber::OutOfStackSpace, QStringLiteral("Arrays nested more than %1 deep").arg(kMaxNestedArrays));
  qsizetype pos = 0;
  while (pos < text.size() && text[pos].isSpace()) ++pos;
  std::optional<std::vector<SafeArray::Bound>> bounds;
  if (pos < text.size() && text[pos] == u'(') {
    bounds = readBounds(text, pos);
    if (!bounds) mismatch();
  }
  const auto elements = readElements(text, pos, elementCode == int(VarType::Variant));
  if (!elements) mismatch();
  // Without bounds the array is one dimension from 0 holding as many elements as were listed.
  if (!bounds) bounds = std::vector<SafeArray::Bound>{{0, std::int32_t(elements->size())}};
  // The product of the counts must equal the number of elements given; the
  // running product is capped so that huge bounds cannot overflow it.
  qint64 total = 1;
  // With 3 elements, counts 2^31-1 and 2 give min(2^31-1, 4) = 4, then min(8, 4) = 4, which
  // differs from 3 and is refused without forming the full product.
  for (const auto& bound : *bounds) total = qMin<qint64>(total * bound.count, qint64(elements->size()) + 1);
  if (total != elements->size()) mismatch();

  Ref<SafeArray> array(new SafeArray(static_cast<VarType>(elementCode), *bounds));
  for (qsizetype i = 0; i < elements->size(); ++i) {
    const QString& element = elements->at(i);
    array->data()[std::size_t(i)] =
        elementCode == int(VarType::Variant) ? readValue(element, depth + 1) : readScalar(elementCode, element);
  }
  return Variant(array.get());
}

Variant readValue(const QString& text, int depth) {
  // Only the first comma separates the code, so a string keeps later commas: "8,a,b" reads as
  // "a,b".
  const qsizetype comma = text.indexOf(u',');
  const QString codeText = (comma < 0 ? text : text.left(comma)).trimmed();
  const QString valueText = comma < 0 ? QString() : text.mid(comma + 1);
  bool ok = false;
  const int code = codeText.toInt(&ok);
  if (!ok) raiseError(ErrorNumber::InvalidProcedureCall);
  // Empty and Null may be given by their code alone; for other codes a missing comma raises
  // InvalidProcedureCall.
  if (code == 0) return Variant();
  if (code == 1) return Variant::null();
  if (code == int(VarType::Object)) mismatch();
  if (comma < 0) raiseError(ErrorNumber::InvalidProcedureCall);
  if (isScalarCode(code)) return readScalar(code, valueText);
  // An array code must be the array bit plus a scalar or Variant element code; any other set bit
  // makes the masked code fail isArrayElementCode.
  if ((code & kArrayBit) && isArrayElementCode(code & ~kArrayBit)) return readArray(code & ~kArrayBit, valueText, depth);
  raiseError(ErrorNumber::InvalidProcedureCall);
}

}  // namespace

QString valueToText(const Variant& value) {
  QString text;
  appendValueText(value, text);
  return text;
}

Variant textToValue(const QString& text) { return readValue(text, 1); }

}  // namespace tarvix::engine
