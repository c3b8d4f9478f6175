/*
 * Implements the language's operators on Variants: arithmetic, division, power, negation,
 * concatenation, comparison, the logical operators and Is. Most operators first pass each argument
 * through operand, which reads through by-reference Variants and replaces objects by their default
 * values, and most then let a Null operand make the result Null. The operand types then choose the
 * result type: a Date wins over Currency, which wins over the plain numeric ranks. Integral
 * results narrow to the smallest type the ranks allow, floating results go through singleResult or
 * detail::checkedDouble, and failures raise automation errors through raiseError.
 */
#include "dispatch/VariantOps.h"

#include "dispatch/DateSerial.h"
#include "dispatch/DispatchObject.h"
#include "dispatch/NumberText.h"

namespace tarvix::ops {
namespace {

[[noreturn]] void typeMismatch() { raiseError(ErrorNumber::TypeMismatch); }
[[noreturn]] void overflow() { raiseError(ErrorNumber::Overflow); }

// The value an operator works on: by-reference read through, objects by
// their default value.
Variant operand(const Variant& v) {
  // The deref comes first, so a by-reference argument that holds an object is also replaced by the
  // object's default value; Nothing here is error 91 from resolved.
  const Variant& d = v.deref();
  return d.isObject() ? d.resolved() : d;
}

// Ranks of the plain numeric types, in the order results grow.
enum class Rank { None, Byte, Integer, Long, Single, Double };

// Boolean ranks with Integer because it is stored as a 16-bit 0 or -1. Every type not listed,
// Currency and Date included, ranks as Double, so callers must test for Currency and Date before
// they rely on the rank.
Rank rankOf(VarType t) {
  switch (t) {
    case VarType::Empty: return Rank::None;
    case VarType::Byte: return Rank::Byte;
    case VarType::Boolean:
    case VarType::Integer: return Rank::Integer;
    case VarType::Long: return Rank::Long;
    case VarType::Single: return Rank::Single;
    default: return Rank::Double;
  }
}

// None counts as integral, so an Empty operand takes part as an integer zero.
bool isIntegral(Rank r) { return r == Rank::None || r == Rank::Byte || r == Rank::Integer || r == Rank::Long; }

// Strings become Doubles for arithmetic; anything that is not a number is
// a type mismatch.
Variant arithmeticOperand(const Variant& v) {
  switch (v.type()) {
    case VarType::String: return Variant(v.toDouble());
    case VarType::Array:
    case VarType::Error:
    case VarType::Object: typeMismatch();
    default: return v;
  }
}

// The rank is the widest operand rank. For example, Byte 200 + Byte 100 gives 300, which is out of
// Byte range and becomes Integer 300. A Long rank skips both narrow forms.
Variant integralResult(std::int64_t value, Rank rank) {
  if (rank == Rank::Byte && value >= 0 && value <= 255) return Variant(static_cast<std::uint8_t>(value));
  if (rank <= Rank::Integer && value >= -32768 && value <= 32767) return Variant(static_cast<std::int16_t>(value));
  return detail::fromInt64Growing(value);
}

// NaN, infinities and magnitudes beyond the float range are left to checkedDouble instead of
// narrowing to float.
Variant singleResult(double value) {
  if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
    return Variant(static_cast<float>(value));
  return detail::checkedDouble(value);
}

Variant dateResult(double serial) {
  if (!isValidDateSerial(serial)) overflow();
  return Variant::date(serial);
}

// Currency products need 128 bits before they are scaled back.
__extension__ typedef __int128 Int128;

std::int64_t checkedCurrency(Int128 scaled) {
  if (scaled > std::numeric_limits<std::int64_t>::max() || scaled < std::numeric_limits<std::int64_t>::min()) overflow();
  return static_cast<std::int64_t>(scaled);
}

// Rounds the quotient half to even. C++ division truncates toward zero, and the remainder takes
// the dividend's sign. For 35/10, q is 3 and r is 5, a tie with q odd, so the result is 4. For
// 25/10 the tie keeps q at 2. For -35/10, q is -3 and the signs differ, so the result is -4.
Int128 roundedDivide(Int128 value, Int128 divisor) {
  Int128 q = value / divisor;
  const Int128 r = value % divisor;
  const Int128 twice = (r < 0 ? -r : r) * 2;
  const Int128 d = divisor < 0 ? -divisor : divisor;
  if (twice > d || (twice == d && (q & 1))) q += ((value < 0) != (divisor < 0)) ? -1 : 1;
  return q;
}

enum class Arith { Add, Subtract, Multiply };

Variant arithmetic(Arith op, const Variant& a0, const Variant& b0) {
  const Variant a = arithmeticOperand(a0);
  const Variant b = arithmeticOperand(b0);
  const VarType ta = a.type(), tb = b.type();

  // Date - Date is a Double count of days, so 45000.5 minus 45000 gives 0.5. A Date plus or minus
  // a number stays a Date, range-checked, and any product involving a Date is a Double.
  if (ta == VarType::Date || tb == VarType::Date) {
    const double x = a.toDouble(), y = b.toDouble();
    switch (op) {
      case Arith::Add: return dateResult(x + y);
      case Arith::Subtract:
        if (ta == VarType::Date && tb == VarType::Date) return detail::checkedDouble(x - y);
        return dateResult(x - y);
      case Arith::Multiply: return detail::checkedDouble(x * y);
    }
  }
  if (ta == VarType::Currency || tb == VarType::Currency) {
    // Two Currencies are each scaled by 10000, so their product is scaled by 10^8 and must be
    // divided back. For example, 1.5 * 2.25 is 15000 * 22500 = 337500000, which becomes 33750, or
    // 3.375.
    if (op == Arith::Multiply) {
      if (ta == VarType::Currency && tb == VarType::Currency)
        return Variant::currency(checkedCurrency(roundedDivide(Int128{a.rawCurrency()} * b.rawCurrency(), 10000)));
      const Variant& cur = ta == VarType::Currency ? a : b;
      const Variant& other = ta == VarType::Currency ? b : a;
      // An integral factor, Empty and Boolean included, multiplies the scaled value directly, with
      // no rescaling. A Single or Double factor goes through a Double product.
      if (isIntegral(rankOf(other.type())))
        return Variant::currency(checkedCurrency(Int128{cur.rawCurrency()} * other.toLong()));
      return Variant::currency(Variant(cur.toDouble() * other.toDouble()).toCurrency());
    }
    // Addition and subtraction convert both sides to Currency and check the sum in 128 bits.
    const Int128 x = a.toCurrency(), y = b.toCurrency();
    return Variant::currency(checkedCurrency(op == Arith::Add ? x + y : x - y));
  }

  // Empty + Empty gives an Integer. A Single mixed with a Long becomes Double, because a Single
  // cannot hold every Long exactly.
  Rank rank = std::max(rankOf(ta), rankOf(tb));
  if (rank == Rank::None) rank = Rank::Integer;
  if ((rankOf(ta) == Rank::Single && rankOf(tb) == Rank::Long) ||
      (rankOf(ta) == Rank::Long && rankOf(tb) == Rank::Single))
    rank = Rank::Double;

  if (isIntegral(rank)) {
    // Both values fit in 32 bits, so their sum, difference or product cannot overflow 64 bits. For
    // example, Integer 30000 + Integer 30000 gives 60000, which integralResult widens.
    const std::int64_t x = a.toLong(), y = b.toLong();
    switch (op) {
      case Arith::Add: return integralResult(x + y, rank);
      case Arith::Subtract: return integralResult(x - y, rank);
      case Arith::Multiply: return integralResult(x * y, rank);
    }
  }
  const double x = a.toDouble(), y = b.toDouble();
  const double r = op == Arith::Add ? x + y : op == Arith::Subtract ? x - y : x * y;
  return rank == Rank::Single ? singleResult(r) : detail::checkedDouble(r);
}

// The integer operand of "\" and Mod, with the rank that decides the result.
struct IntegerOperand {
  std::int32_t value;
  Rank rank;
};

IntegerOperand integerOperand(const Variant& v) {
  const Variant a = arithmeticOperand(v);
  Rank rank = rankOf(a.type());
  if (!isIntegral(rank)) rank = Rank::Long;
  if (rank == Rank::None) rank = Rank::Integer;
  return {a.toLong(), rank};
}

// Operands of the logical operators.
enum class LogicKind { Empty, Boolean, Byte, Integer, Long };

struct LogicOperand {
  bool null = false;
  std::int32_t value = 0;
  LogicKind kind = LogicKind::Integer;
};

// A text that parses as a number acts as a Long. Any other text goes through toBool as a Boolean.
// The Error case falls into typeMismatch, which does not return.
LogicOperand logicOperand(const Variant& v0) {
  const Variant v = operand(v0);
  switch (v.type()) {
    case VarType::Null: return {true, 0, LogicKind::Integer};
    case VarType::Empty: return {false, 0, LogicKind::Empty};
    case VarType::Boolean: return {false, v.rawBool() ? -1 : 0, LogicKind::Boolean};
    case VarType::Byte: return {false, v.rawByte(), LogicKind::Byte};
    case VarType::Integer: return {false, v.rawInteger(), LogicKind::Integer};
    case VarType::String:
      if (!parseNumberText(v.rawString())) return {false, v.toBool() ? -1 : 0, LogicKind::Boolean};
      return {false, v.toLong(), LogicKind::Long};
    case VarType::Array:
    case VarType::Error: typeMismatch();
    default: return {false, v.toLong(), LogicKind::Long};
  }
}

// Empty counts as an Integer on the left and as a Long on the right, so
// 5 And Empty is a Long, Empty And 5 an Integer and Empty And Empty a Long.
LogicKind combinedKind(LogicKind a, LogicKind b) {
  // For example, Byte And Boolean gives an Integer, while Boolean And Boolean stays a Boolean.
  if (a == LogicKind::Empty) a = LogicKind::Integer;
  if (b == LogicKind::Empty) b = LogicKind::Long;
  if (a == b) return a;
  if (a == LogicKind::Long || b == LogicKind::Long) return LogicKind::Long;
  return LogicKind::Integer;
}

// A Byte keeps only the low 8 bits, so Not of Byte 5 (~5 is -6) gives 250. An Integer keeps the
// low 16 bits.
Variant logicResult(std::int32_t value, LogicKind kind) {
  switch (kind) {
    case LogicKind::Boolean: return Variant(value != 0);
    case LogicKind::Byte: return Variant(static_cast<std::uint8_t>(value & 0xFF));
    case LogicKind::Empty:
    case LogicKind::Integer: return Variant(static_cast<std::int16_t>(value));
    case LogicKind::Long: return Variant(value);
  }
  return Variant(value);
}

// Whether the known operand has every bit of its kind set; for a Boolean this means any nonzero
// value.
bool allOnes(const LogicOperand& o) {
  if (o.kind == LogicKind::Boolean) return o.value != 0;
  if (o.kind == LogicKind::Byte) return o.value == 0xFF;
  return o.value == -1;
}

std::int32_t allOnesValue(LogicKind kind) { return kind == LogicKind::Byte ? 0xFF : -1; }

Order orderOf(int c) { return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal; }

template <class T>
Order orderOf(T x, T y) {
  return x < y ? Order::Less : x > y ? Order::Greater : Order::Equal;
}

// Binary mode compares UTF-16 code units; Text mode ignores letter case.
Order textOrder(const QString& a, const QString& b, CompareMode mode) {
  const Qt::CaseSensitivity cs = mode == CompareMode::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
  return orderOf(QString::compare(a, b, cs));
}

}  // namespace

namespace detail {

// String + String and String + Empty join the texts, and Empty + String returns the String. A
// String with a number goes to arithmetic, where the text becomes a Double.
Variant addSlow(const Variant& a0, const Variant& b0) {
  const Variant a = operand(a0), b = operand(b0);
  if (a.isNull() || b.isNull()) return Variant::null();
  if (a.isString() && (b.isString() || b.isEmpty())) {
    const QString tail = b.toString();
    checkTextLength(a.rawString().size() + tail.size());
    return Variant(a.rawString() + tail);
  }
  if (b.isString() && a.isEmpty()) return b;
  return arithmetic(Arith::Add, a, b);
}

Variant subtractSlow(const Variant& a0, const Variant& b0) {
  const Variant a = operand(a0), b = operand(b0);
  if (a.isNull() || b.isNull()) return Variant::null();
  return arithmetic(Arith::Subtract, a, b);
}

Variant multiplySlow(const Variant& a0, const Variant& b0) {
  const Variant a = operand(a0), b = operand(b0);
  if (a.isNull() || b.isNull()) return Variant::null();
  return arithmetic(Arith::Multiply, a, b);
}

Order compareSlow(const Variant& a0, const Variant& b0, CompareMode mode) {
  // Two texts, the common case, are compared in place, without copies.
  const Variant& da = a0.deref();
  const Variant& db = b0.deref();
  if (da.isString() && db.isString()) return textOrder(da.rawString(), db.rawString(), mode);
  const Variant a = operand(a0), b = operand(b0);
  // A Null on either side makes the comparison Order::Null.
  if (a.isNull() || b.isNull()) return Order::Null;
  const bool aNum = a.isNumeric(), bNum = b.isNumeric();
  // After resolving, arrays, errors and any other non-scalar values are error 13.
  if ((!aNum && !a.isString() && !a.isEmpty()) || (!bNum && !b.isString() && !b.isEmpty())) typeMismatch();

  // A number is always less than a text. Empty against a text compares as text through toString.
  if (a.isString() || b.isString()) {
    if (aNum) return Order::Less;
    if (bNum) return Order::Greater;
    return textOrder(a.toString(), b.toString(), mode);
  }
  // Currency against a Single, a Double or a Date compares as Doubles; against an integral type it
  // compares exactly as Currency.
  if (a.type() == VarType::Currency || b.type() == VarType::Currency) {
    if (a.type() == VarType::Double || b.type() == VarType::Double || a.type() == VarType::Single ||
        b.type() == VarType::Single || a.type() == VarType::Date || b.type() == VarType::Date)
      return orderOf(a.toDouble(), b.toDouble());
    return orderOf(a.toCurrency(), b.toCurrency());
  }
  if (isIntegral(rankOf(a.type())) && isIntegral(rankOf(b.type())) && a.type() != VarType::Date &&
      b.type() != VarType::Date)
    return orderOf(a.toLong(), b.toLong());
  return orderOf(a.toDouble(), b.toDouble());
}

}  // namespace detail

Variant divide(const Variant& a0, const Variant& b0) {
  const Variant a = arithmeticOperand(operand(a0));
  const Variant b = arithmeticOperand(operand(b0));
  if (a.isNull() || b.isNull()) return Variant::null();
  const double x = a.toDouble(), y = b.toDouble();
  // 0/0 is an overflow; any other number divided by zero is division by zero.
  if (y == 0) raiseError(x == 0 ? ErrorNumber::Overflow : ErrorNumber::DivisionByZero);
  const Rank ra = rankOf(a.type()), rb = rankOf(b.type());
  // The result is a Single only when one side is a Single and neither side ranks Long or above. So
  // Single / Integer gives a Single, while Integer / Integer and Long / Single give a Double.
  const bool singleOperands = (ra == Rank::Single || rb == Rank::Single) && ra != Rank::Long && rb != Rank::Long &&
                              ra <= Rank::Single && rb <= Rank::Single;
  return singleOperands ? singleResult(x / y) : detail::checkedDouble(x / y);
}

Variant intDivide(const Variant& a0, const Variant& b0) {
  const Variant a = operand(a0), b = operand(b0);
  if (a.isNull() || b.isNull()) return Variant::null();
  const IntegerOperand x = integerOperand(a), y = integerOperand(b);
  if (y.value == 0) raiseError(ErrorNumber::DivisionByZero);
  return integralResult(std::int64_t{x.value} / y.value, std::max(x.rank, y.rank));
}

Variant modulo(const Variant& a0, const Variant& b0) {
  const Variant a = operand(a0), b = operand(b0);
  if (a.isNull() || b.isNull()) return Variant::null();
  const IntegerOperand x = integerOperand(a), y = integerOperand(b);
  if (y.value == 0) raiseError(ErrorNumber::DivisionByZero);
  // The remainder takes the dividend's sign, so -7 Mod 2 is -1 and 7 Mod -2 is 1.
  return integralResult(std::int64_t{x.value} % y.value, std::max(x.rank, y.rank));
}

Variant power(const Variant& a0, const Variant& b0) {
  const Variant a = arithmeticOperand(operand(a0));
  const Variant b = arithmeticOperand(operand(b0));
  if (a.isNull() || b.isNull()) return Variant::null();
  const double x = a.toDouble(), y = b.toDouble();
  // A negative base with a fractional exponent, or zero to a negative power, raises
  // InvalidProcedureCall. Every other result is a checked Double.
  if ((x < 0 && y != std::trunc(y)) || (x == 0 && y < 0)) raiseError(ErrorNumber::InvalidProcedureCall);
  return detail::checkedDouble(std::pow(x, y));
}

// Byte and Boolean negate to an Integer, so Byte 200 gives -200 and True gives 1. Integer -32768
// and the lowest Long are negated in wider types and handed to the growing helpers. Empty gives
// Integer 0.
Variant negate(const Variant& a0) {
  const Variant a = operand(a0);
  switch (a.type()) {
    case VarType::Null: return a;
    case VarType::Empty: return Variant(std::int16_t{0});
    case VarType::Boolean: return Variant(static_cast<std::int16_t>(a.rawBool() ? 1 : 0));
    case VarType::Byte: return Variant(static_cast<std::int16_t>(-a.rawByte()));
    case VarType::Integer: return detail::fromInt32Growing(-std::int32_t{a.rawInteger()});
    case VarType::Long: return detail::fromInt64Growing(-std::int64_t{a.rawLong()});
    case VarType::Single: return Variant(-a.rawSingle());
    case VarType::Double: return Variant(-a.rawDouble());
    case VarType::Date: return dateResult(-a.rawDate());
    case VarType::Currency:
      if (a.rawCurrency() == std::numeric_limits<std::int64_t>::min()) overflow();
      return Variant::currency(-a.rawCurrency());
    case VarType::String: return Variant(-a.toDouble());
    default: typeMismatch();
  }
}

Variant concat(const Variant& a0, const Variant& b0) {
  const Variant a = operand(a0), b = operand(b0);
  // Null & Null is Null. A single Null acts as empty text.
  if (a.isNull() && b.isNull()) return Variant::null();
  // A String of an odd number of bytes joins the other text byte by byte.
  if (a.hasOddByte() || b.hasOddByte()) {
    QByteArray bytes = a.isNull() ? QByteArray() : a.toBytes();
    if (!b.isNull()) bytes += b.toBytes();
    return Variant::fromBytes(bytes);
  }
  QString text = a.isNull() ? QString() : a.toString();
  if (!b.isNull()) {
    const QString tail = b.toString();
    checkTextLength(text.size() + tail.size());
    text += tail;
  }
  return Variant(std::move(text));
}

Variant logicalNot(const Variant& a0) {
  const LogicOperand a = logicOperand(a0);
  if (a.null) return Variant::null();
  return logicResult(~a.value, a.kind);
}

Variant logicalAnd(const Variant& a0, const Variant& b0) {
  const LogicOperand a = logicOperand(a0), b = logicOperand(b0);
  if (a.null && b.null) return Variant::null();
  if (a.null || b.null) {
    const LogicOperand& known = a.null ? b : a;
    // The result is known only when the other side is zero: 0 And Null gives 0, while 5 And Null
    // gives Null.
    return known.value == 0 ? logicResult(0, known.kind) : Variant::null();
  }
  return logicResult(a.value & b.value, combinedKind(a.kind, b.kind));
}

Variant logicalOr(const Variant& a0, const Variant& b0) {
  const LogicOperand a = logicOperand(a0), b = logicOperand(b0);
  if (a.null && b.null) return Variant::null();
  if (a.null || b.null) {
    const LogicOperand& known = a.null ? b : a;
    // The result is known only when the other side has all bits set: True Or Null gives True,
    // while 5 Or Null gives Null.
    return allOnes(known) ? logicResult(known.value, known.kind) : Variant::null();
  }
  return logicResult(a.value | b.value, combinedKind(a.kind, b.kind));
}

Variant logicalXor(const Variant& a0, const Variant& b0) {
  const LogicOperand a = logicOperand(a0), b = logicOperand(b0);
  // Xor depends on every bit of both operands, so any Null makes the result Null.
  if (a.null || b.null) return Variant::null();
  return logicResult(a.value ^ b.value, combinedKind(a.kind, b.kind));
}

Variant logicalEqv(const Variant& a0, const Variant& b0) {
  const LogicOperand a = logicOperand(a0), b = logicOperand(b0);
  // Like Xor, Eqv with any Null operand is Null.
  if (a.null || b.null) return Variant::null();
  return logicResult(~(a.value ^ b.value), combinedKind(a.kind, b.kind));
}

Variant logicalImp(const Variant& a0, const Variant& b0) {
  const LogicOperand a = logicOperand(a0), b = logicOperand(b0);
  if (a.null && b.null) return Variant::null();
  // Null Imp b is known only when b has all bits set.
  if (a.null) return allOnes(b) ? logicResult(b.value, b.kind) : Variant::null();
  // Not a Or Null: the bits Not a sets are known; with none set the result is unknown.
  if (b.null) {
    // The mask limits Not a to its kind's width. For example, a Byte 255 or True leaves no bits,
    // so the result is Null, while False gives True.
    const std::int32_t notA = ~a.value & allOnesValue(a.kind);
    return notA != 0 ? logicResult(notA, a.kind) : Variant::null();
  }
  return logicResult(~a.value | b.value, combinedKind(a.kind, b.kind));
}

bool is(const Variant& a0, const Variant& b0) {
  // Only by-reference arguments are read through. The objects are compared by identity, not by
  // their default values, and anything other than an object is ObjectRequired.
  const Variant& a = a0.deref();
  const Variant& b = b0.deref();
  if (!a.isObject() || !b.isObject()) raiseError(ErrorNumber::ObjectRequired);
  return a.rawObject() == b.rawObject();
}

}  // namespace tarvix::ops
