/*
 * Carries out the value rules of the script language for Variant. Numeric conversions go through a
 * switch on the stored type: Null raises its own error, text is parsed by parseNumberText, objects
 * are read through their default member, and ByRef follows the variable it points at. Integer
 * targets round half to even and raise an overflow out of range. The file also builds counted
 * strings after a length check, keeps byte strings with an odd length, copies shared arrays before
 * they are changed, compares values by identity and formats dates.
 */
#include "dispatch/Variant.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "dispatch/AutomationError.h"
#include "dispatch/DateSerial.h"
#include "dispatch/DispatchObject.h"
#include "dispatch/TextLocale.h"
#include "dispatch/NumberText.h"
#include "dispatch/SafeArray.h"

namespace tarvix {
namespace {

[[noreturn]] void typeMismatch() { raiseError(ErrorNumber::TypeMismatch); }
[[noreturn]] void overflow() { raiseError(ErrorNumber::Overflow); }
[[noreturn]] void invalidNull() { raiseError(ErrorNumber::InvalidUseOfNull); }

// Text that is not a number raises a type mismatch instead of giving 0.
double parseOrMismatch(const QString& text) {
  if (const auto value = parseNumberText(text)) return *value;
  typeMismatch();
}

template <class Int>
Int roundToInteger(double value) {
  // Half-even rounding: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = roundHalfEven(value);
  // The test is written as a negated range, so NaN also ends in overflow; for a 16-bit target
  // 32767.5 rounds to 32768 and overflows.
  if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<Int>::max())))
    overflow();
  return static_cast<Int>(rounded);
}

// Currency scaled by 10000 to an integer, banker's rounding.
std::int64_t currencyToWhole(std::int64_t scaled) {
  // Division truncates toward zero and rest keeps the sign of scaled, so the two ties are handled
  // separately.
  std::int64_t whole = scaled / 10000;
  const std::int64_t rest = scaled % 10000;
  // 2.5 (25000) stays 2, 3.5 (35000) becomes 4, and -3.5 becomes -4 through the second test.
  if (rest > 5000 || (rest == 5000 && (whole & 1))) ++whole;
  if (rest < -5000 || (rest == -5000 && (whole & 1))) --whole;
  return whole;
}

template <class Int>
Int checkedNarrow(std::int64_t value) {
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) overflow();
  return static_cast<Int>(value);
}

bool textToBool(const QString& text) {
  const QString trimmed = text.trimmed();
  // "#TRUE#" and "#FALSE#" are how Booleans appear in text written by Write #.
  if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
      trimmed.compare(QLatin1String("#True#"), Qt::CaseInsensitive) == 0)
    return true;
  if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
      trimmed.compare(QLatin1String("#False#"), Qt::CaseInsensitive) == 0)
    return false;
  // Any other text must be a number; nonzero is True, so "0.0" is False and "abc" raises a type
  // mismatch.
  return parseOrMismatch(text) != 0;
}

// The integral value of an integral-typed Variant.
template <class Int>
Int toIntegral(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return 0;
    case VarType::Null: invalidNull();
    // True counts as -1 for Integer and Long.
    case VarType::Boolean: return v.rawBool() ? -1 : 0;
    case VarType::Byte: return checkedNarrow<Int>(v.rawByte());
    case VarType::Integer: return checkedNarrow<Int>(v.rawInteger());
    case VarType::Long: return checkedNarrow<Int>(v.rawLong());
    case VarType::Single: return roundToInteger<Int>(v.rawSingle());
    case VarType::Double:
    case VarType::Date: return roundToInteger<Int>(v.rawDouble());
    // Currency is rounded half-even to whole units before the range check.
    case VarType::Currency: return checkedNarrow<Int>(currencyToWhole(v.rawCurrency()));
    // Numeric text is parsed and then rounded, so "2.5" gives 2.
    case VarType::String: return roundToInteger<Int>(parseOrMismatch(v.rawString()));
    // An object gives the value of its default member, which is then converted again.
    case VarType::Object: return toIntegral<Int>(v.resolved());
    case VarType::ByRef: return toIntegral<Int>(v.deref());
    default: typeMismatch();
  }
}

}  // namespace

double roundHalfEven(double value) noexcept {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  // Only exact .5 reaches here; fmod keeps the sign, so -2.5 (floor -3, fmod -1) gives -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

Variant::Variant(const QString& s) : type_(VarType::String), heap_(Heap::Counted) {
  // The length is checked before the string is allocated; the Variant then takes its first
  // reference.
  checkTextLength(s.size());
  u_.counted = new VariantString(s);
  u_.counted->addRef();
}

Variant::Variant(QString&& s) : type_(VarType::String), heap_(Heap::Counted) {
  checkTextLength(s.size());
  u_.counted = new VariantString(std::move(s));
  u_.counted->addRef();
}

Variant Variant::fromBytes(const QByteArray& bytes) {
  // Two bytes make one UTF-16 unit, low byte first; an odd trailing byte is kept apart.
  const qsizetype units = bytes.size() / 2;
  checkTextLength(units);
  QString text(units, Qt::Uninitialized);
  for (qsizetype i = 0; i < units; ++i)
    text[i] = QChar(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                          static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  Variant v(VarType::String);
  v.heap_ = Heap::Counted;
  // The odd byte is stored as is, or -1 when the length is even; {0x41, 0x00, 0x42} gives one unit
  // 0x0041 plus the odd byte 0x42.
  v.u_.counted = new VariantString(std::move(text), bytes.size() % 2 ? static_cast<std::uint8_t>(bytes.back()) : -1);
  v.u_.counted->addRef();
  return v;
}

QByteArray Variant::toBytes() const {
  const QString& text = isString() ? rawString() : toString();
  QByteArray bytes;
  bytes.reserve(text.size() * 2 + 1);
  for (const QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  // The odd byte goes back at the end, so fromBytes followed by toBytes returns the same byte
  // count.
  if (hasOddByte()) bytes.append(static_cast<char>(static_cast<VariantString*>(u_.counted)->oddByte));
  return bytes;
}

Variant Variant::text(QStringView s) {
  constexpr qsizetype kEmpty = 256;
  // Longer texts, and single characters at or above 256, are built each time.
  if (s.size() > 1 || (s.size() == 1 && s[0].unicode() >= kEmpty)) return Variant(s.toString());
  // One slot for each character below 256, plus slot 256 for the empty text; each thread has its
  // own table.
  thread_local std::array<Variant, kEmpty + 1> shared;
  // A slot is filled on first use, after which callers share its counted string.
  Variant& v = shared[s.isEmpty() ? kEmpty : s[0].unicode()];
  if (v.isEmpty()) v = Variant(s.toString());
  return v;
}

Variant::Variant(DispatchObject* object) noexcept
    : type_(VarType::Object), heap_(object ? Heap::Counted : Heap::None) {
  u_.i8 = 0;
  u_.counted = object;
  if (object) object->addRef();
}

Variant::Variant(SafeArray* array) noexcept : type_(VarType::Array), heap_(Heap::Counted) {
  u_.counted = array;
  // The array pointer must not be null; it is used without a check.
  array->addRef();
}

std::uint16_t Variant::vartype() const noexcept {
  switch (type_) {
    // Arrays report the array flag together with the element type, and ByRef reports the
    // by-reference flag with Variant.
    case VarType::Array: return 0x2000 | static_cast<std::uint16_t>(rawArray().elementType());
    case VarType::ByRef: return 0x4000 | static_cast<std::uint16_t>(VarType::Variant);
    default: return static_cast<std::uint16_t>(type_);
  }
}

SafeArray& Variant::mutableArray() {
  SafeArray* array = static_cast<SafeArray*>(u_.counted);
  // Copy on write: when other holders share the array, this Variant moves its reference to a
  // private copy and leaves the original to them. The count is above 1, so this release cannot
  // finish the original.
  if (array->refCount() > 1) {
    SafeArray* copy = new SafeArray(*array);
    copy->addRef();
    array->release();
    u_.counted = copy;
    array = copy;
  }
  return *array;
}

bool Variant::toBool() const {
  switch (type_) {
    case VarType::Empty: return false;
    case VarType::Null: invalidNull();
    case VarType::Boolean: return rawBool();
    case VarType::Byte: return u_.ui1 != 0;
    case VarType::Integer: return u_.i2 != 0;
    case VarType::Long: return u_.i4 != 0;
    case VarType::Single: return u_.r4 != 0;
    case VarType::Double:
    case VarType::Date: return u_.r8 != 0;
    case VarType::Currency: return u_.i8 != 0;
    // Text follows textToBool, so "#TRUE#" and " 1 " are both True.
    case VarType::String: return textToBool(rawString());
    case VarType::Object: return resolved().toBool();
    case VarType::ByRef: return u_.ref->toBool();
    default: typeMismatch();
  }
}

std::uint8_t Variant::toByte() const { return toIntegral<std::uint8_t>(*this); }
std::int16_t Variant::toInteger() const { return toIntegral<std::int16_t>(*this); }
std::int32_t Variant::toLong() const { return toIntegral<std::int32_t>(*this); }

float Variant::toSingle() const {
  const double d = toDouble();
  // The check is against the largest finite float, so 1e39 overflows.
  if (std::fabs(d) > std::numeric_limits<float>::max()) overflow();
  return static_cast<float>(d);
}

double Variant::toDouble() const {
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Null: invalidNull();
    case VarType::Boolean: return rawBool() ? -1 : 0;
    case VarType::Byte: return u_.ui1;
    case VarType::Integer: return u_.i2;
    case VarType::Long: return u_.i4;
    case VarType::Single: return u_.r4;
    case VarType::Double:
    case VarType::Date: return u_.r8;
    case VarType::Currency: return static_cast<double>(u_.i8) / 10000.0;
    case VarType::String: return parseOrMismatch(rawString());
    case VarType::Object: return resolved().toDouble();
    case VarType::ByRef: return u_.ref->toDouble();
    default: typeMismatch();
  }
}

std::int64_t Variant::toCurrency() const {
  switch (type_) {
    case VarType::Currency: return u_.i8;
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Boolean:
    // Integral types, Boolean and Empty go through toLong and are scaled exactly, with no trip
    // through double.
    case VarType::Empty: return static_cast<std::int64_t>(toLong()) * 10000;
    default: {
      // The product is taken at 15 significant digits first, so 0.00015
      // (binary 0.000149999...) is the tie it was written as.
      char text[32];
      // 1.23456 gives 12345.6 and then 12346.
      std::snprintf(text, sizeof text, "%.15g", toDouble() * 10000.0);
      const double scaled = roundHalfEven(std::strtod(text, nullptr));
      // Anything at or beyond 2^63 in magnitude, and NaN, raise an overflow.
      if (!(std::fabs(scaled) < 9.2233720368547758e18)) overflow();
      return static_cast<std::int64_t>(scaled);
    }
  }
}

double Variant::toDate() const {
  double serial = 0;
  switch (type_) {
    case VarType::Date: return u_.r8;
    case VarType::String:
      // Text is tried as a date first and only then as a serial number.
      if (const auto parsed = parseDateText(rawString())) return *parsed;
      serial = parseOrMismatch(rawString());
      break;
    case VarType::Object: return resolved().toDate();
    case VarType::ByRef: return u_.ref->toDate();
    default: serial = toDouble(); break;
  }
  // A Date value returns before this check; every other source must give a valid serial.
  if (!isValidDateSerial(serial)) overflow();
  return serial;
}

QString Variant::toString() const {
  switch (type_) {
    case VarType::Empty: return {};
    case VarType::Null: invalidNull();
    case VarType::String: return rawString();
    // Booleans give English words and integers give plain digits, whatever the locale; only
    // fractional and date forms change with it.
    case VarType::Boolean: return rawBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Byte: return QString::number(u_.ui1);
    case VarType::Integer: return QString::number(u_.i2);
    case VarType::Long: return QString::number(u_.i4);
    case VarType::Single: return formatSingle(u_.r4);
    case VarType::Double: return formatDouble(u_.r8);
    case VarType::Currency: return formatCurrency(u_.i8);
    case VarType::Date: return formatDate(u_.r8);
    case VarType::Object: return resolved().toString();
    case VarType::ByRef: return u_.ref->toString();
    default: typeMismatch();
  }
}

DispatchObject* Variant::toObject() const {
  if (type_ == VarType::ByRef) return u_.ref->toObject();
  if (type_ != VarType::Object) raiseError(ErrorNumber::ObjectRequired);
  // This can be null for Nothing; only a value that is not an object raises ObjectRequired.
  return rawObject();
}

Variant Variant::convertedTo(VarType type) const {
  // The ByRef is followed once, so the conversion reads the caller's variable.
  const Variant& v = deref();
  switch (type) {
    case VarType::Empty: return Variant();
    case VarType::Null: return null();
    case VarType::Boolean: return Variant(v.toBool());
    case VarType::Byte: return Variant(v.toByte());
    case VarType::Integer: return Variant(v.toInteger());
    case VarType::Long: return Variant(v.toLong());
    case VarType::Single: return Variant(v.toSingle());
    case VarType::Double: return Variant(v.toDouble());
    case VarType::Currency: return currency(v.toCurrency());
    case VarType::Date: return date(v.toDate());
    case VarType::String: return Variant(v.toString());
    case VarType::Object: return Variant(v.toObject());
    // The Variant target gives the dereferenced value unchanged.
    case VarType::Variant: return v;
    default: typeMismatch();
  }
}

Variant Variant::resolved() const {
  if (type_ == VarType::ByRef) return u_.ref->resolved();
  if (type_ != VarType::Object) return *this;
  DispatchObject* object = rawObject();
  if (!object) raiseError(ErrorNumber::ObjectVariableNotSet);
  // The empty name looks up the default member. Nothing raises ObjectVariableNotSet, and an object
  // with no default member raises ObjectDoesNotSupport.
  const int id = object->memberId(u"");
  if (id == DispId::Unknown) raiseError(ErrorNumber::ObjectDoesNotSupport);
  // The result can be another object; the toX methods that call this one resolve it again.
  return object->invoke(id, CallKind::PropertyGet, {});
}

bool Variant::identical(const Variant& o) const {
  // The types must match exactly, so Integer 1 and Long 1 are not identical.
  if (type_ != o.type_) return false;
  switch (type_) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::Boolean:
    // Boolean shares the 16-bit field with Integer.
    case VarType::Integer: return u_.i2 == o.u_.i2;
    case VarType::Byte: return u_.ui1 == o.u_.ui1;
    case VarType::Long:
    case VarType::Error: return u_.i4 == o.u_.i4;
    case VarType::Single: return u_.r4 == o.u_.r4;
    case VarType::Double:
    case VarType::Date: return u_.r8 == o.u_.r8;
    case VarType::Currency: return u_.i8 == o.u_.i8;
    case VarType::String: return rawString() == o.rawString();
    case VarType::Object:
    // Objects and arrays are identical only when they are the same instance, never by content.
    case VarType::Array: return u_.counted == o.u_.counted;
    case VarType::ByRef: return u_.ref == o.u_.ref;
    default: return false;
  }
}

QString formatDate(double serial) {
  // A serial outside the valid date range is shown as a number.
  if (!isValidDateSerial(serial)) return formatDouble(serial);
  const DateParts p = datePartsOf(serial);
  const QString date = dateText(p.year, p.month, p.day);
  const QString time = timeText(p.hour, p.minute, p.second);
  const bool hasTime = p.hour || p.minute || p.second;
  // A serial whose whole part is 0 shows only the time, even at midnight, when the time is all
  // zeros.
  const bool hasDate = std::trunc(serial) != 0;
  // A date with no time of day shows only the date.
  if (!hasDate) return time;
  if (!hasTime) return date;
  return date + u' ' + time;
}

}  // namespace tarvix
