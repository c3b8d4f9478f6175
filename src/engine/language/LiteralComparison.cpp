/*
 * Compares two values for instructions that record which operands were written as literals,
 * differing from ops::compare only when exactly one side is a string and the other is numeric or
 * Empty. Both operands are dereferenced and object values resolved first; stringAgainst then
 * decides with the string on its left, and compareWithLiterals reverses that result when the
 * string was the right operand.
 */
#include "engine/language/LiteralComparison.h"

#include "dispatch/DateSerial.h"
#include "dispatch/NumberText.h"

namespace tarvix::script {
namespace {

Variant operand(const Variant& v) {
  const Variant& d = v.deref();
  // An object operand is replaced by resolved(), so an object that resolves to a string or number
  // takes part in the mixed rules.
  return d.isObject() ? d.resolved() : d;
}

ops::Order textOrder(const QString& x, const QString& y) {
  // Case-sensitive comparison of UTF-16 values, with no locale rules.
  const int c = QString::compare(x, y, Qt::CaseSensitive);
  return c < 0 ? ops::Order::Less : c > 0 ? ops::Order::Greater : ops::Order::Equal;
}

ops::Order reversed(ops::Order o) {
  if (o == ops::Order::Less) return ops::Order::Greater;
  if (o == ops::Order::Greater) return ops::Order::Less;
  return o;
}

// The string converted for comparison with a literal number or date.
Variant numberFromText(const QString& text, const Variant& other) {
  // A number is tried first, and a date only when the other side is a Date; any other text raises
  // TypeMismatch.
  if (std::optional<double> n = parseNumberText(text)) return Variant(*n);
  if (other.type() == VarType::Date)
    if (std::optional<double> d = parseDateText(text)) return Variant::date(*d);
  raiseError(ErrorNumber::TypeMismatch);
}

// The string on the left against the other value; reversed by the caller when needed.
ops::Order stringAgainst(const QString& text, bool textLiteral, const Variant& other, bool otherLiteral) {
  switch (other.type()) {
    // Empty defers to ops::compare.
    case VarType::Empty: return ops::compare(Variant(text), other);
    case VarType::Boolean:
      if (textLiteral || otherLiteral) return textOrder(text, other.toString());
      return ops::Order::Greater;
    case VarType::Byte:
    case VarType::Currency: return textOrder(text, other.toString());
    default: break;
  }
  if (otherLiteral) return ops::compare(numberFromText(text, other), other);
  if (textLiteral) return textOrder(text, other.toString());
  return ops::Order::Greater;
}

}  // namespace

// Traced with 5 < "10" and LeftIsLiteral: the string is on the right, so stringAgainst("10",
// false, 5, true) converts the text to 10, finds Greater, and reversal gives Less.
ops::Order compareWithLiterals(const Variant& a0, const Variant& b0, int literalSides) {
  const Variant a = operand(a0), b = operand(b0);
  // Both strings, neither a string, a Null on either side, or an operand that is not numeric,
  // Empty or string all take the ordinary comparison.
  if (a.isString() == b.isString() || a.isNull() || b.isNull() || !(a.isNumeric() || a.isEmpty() || a.isString()) ||
      !(b.isNumeric() || b.isEmpty() || b.isString()))
    return ops::compare(a, b);
  const bool leftLiteral = (literalSides & LeftIsLiteral) != 0;
  const bool rightLiteral = (literalSides & RightIsLiteral) != 0;
  if (a.isString()) return stringAgainst(a.rawString(), leftLiteral, b, rightLiteral);
  return reversed(stringAgainst(b.rawString(), rightLiteral, a, leftLiteral));
}

}  // namespace tarvix::script
