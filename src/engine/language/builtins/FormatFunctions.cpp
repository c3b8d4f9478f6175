/*
 * FormatNumber, FormatPercent and FormatCurrency all go through formatFixed, which reads the
 * optional digit count and three tristate flags, rounds the magnitude half away from zero with
 * roundDecimal, then applies the locale's decimal mark, thousands grouping and sign. FormatPercent
 * scales by 100 first and appends '%'; FormatCurrency hands over the magnitude and adds the dollar
 * sign and its own negative form afterwards. FormatDateTime splits a date serial into parts and
 * picks one of five layouts. Each function here raises a type mismatch on a Null first argument.
 */
#include <QRegularExpression>

#include "dispatch/DateSerial.h"
#include "dispatch/TextLocale.h"
#include "engine/language/builtins/BuiltinSupport.h"
#include "engine/language/builtins/DecimalRounding.h"
#include "engine/language/builtins/NamesOfDays.h"

namespace tarvix::builtins {
namespace {

// A tristate argument: -1 true, 0 false, -2 (or missing) the default.
bool tristate(const BuiltinCall& c, std::size_t i, bool fallback) {
  const std::int32_t v = longArg(c, i, -2);
  if (v == -2) return fallback;
  // Besides -1, 0 and -2, the value 1 is also accepted and counts as true.
  if (v != -1 && v != 0 && v != 1) invalidArgument();
  return v != 0;
}

// Puts the separator before each digit whose count of remaining digits is a multiple of three:
// "1234567" (n = 7) gets it before i = 1 and i = 4, giving 1,234,567 with a comma separator.
QString groupThousands(const QString& digits) {
  const QChar separator = textLocale().thousands;
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// FormatNumber(expression[, digits[, leading zero[, parentheses[, grouping]]]]);
// the defaults are two decimals, a leading zero, a minus sign and grouping.
QString formatFixed(const BuiltinCall& c, double value) {
  std::int32_t digits = longArg(c, 1, -1);
  // Digits run from 0 to 255, with -1 meaning the default of two.
  if (digits < -1 || digits > 255) invalidArgument();
  if (digits == -1) digits = 2;
  const bool leadingDigit = tristate(c, 2, true);
  const bool parens = tristate(c, 3, false);
  const bool group = tristate(c, 4, true);

  // Rounding the magnitude makes both signs round alike: 0.125 and -0.125 both become 0.13 at two
  // digits, the sign being added last.
  const double rounded = roundDecimal(std::fabs(value), digits, Tie::AwayFromZero);
  // The 'f' format always writes '.', which is split off here and replaced by the locale's decimal
  // mark.
  const QString text = QString::number(rounded, 'f', digits);
  const qsizetype point = text.indexOf(u'.');
  QString whole = point < 0 ? text : text.left(point);
  const QString fraction = point < 0 ? QString() : textLocale().decimal + text.mid(point + 1);
  if (group) whole = groupThousands(whole);
  // Without a leading digit "0.50" becomes ".50"; a whole part of "0" with no fraction stays.
  if (!leadingDigit && whole == QLatin1String("0") && !fraction.isEmpty()) whole.clear();
  QString out = whole + fraction;
  // The sign follows the rounded value, so -0.001 at two digits prints "0.00", not "-0.00".
  if (value < 0 && rounded != 0) out = parens ? u'(' + out + u')' : u'-' + out;
  return out;
}

// The formatting functions take no Null.
double formattedNumber(const BuiltinCall& c) {
  if (c.arg(0).isNull()) raiseError(ErrorNumber::TypeMismatch);
  return c.arg(0).toDouble();
}

Variant formatNumber(BuiltinCall& c) {
  return Variant(formatFixed(c, formattedNumber(c)));
}

// 0.125 becomes 12.5 and prints "12.50%".
Variant formatPercent(BuiltinCall& c) { return Variant(formatFixed(c, formattedNumber(c) * 100) + u'%'); }

// FormatCurrency: like FormatNumber with the dollar sign, negative amounts in
// parentheses unless the fourth argument says otherwise.
Variant formatCurrency(BuiltinCall& c) {
  const double value = formattedNumber(c);
  // formatFixed gets the magnitude, so it never adds a sign here; the negative form is chosen
  // below.
  QString text = formatFixed(c, std::fabs(value));
  // A negative form appears only if a nonzero digit survived rounding: -0.004 gives "$0.00".
  if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")))) {
    // The fourth argument is read again, here with parentheses as its default, unlike
    // FormatNumber.
    const bool parens = tristate(c, 3, true);
    return Variant(parens ? QStringLiteral("($%1)").arg(text) : QStringLiteral("-$%1").arg(text));
  }
  return Variant(u'$' + text);
}

// FormatDateTime(date[, format]): 0 general, 1 long date, 2 short date
// (yyyy/mm/dd), 3 long time (hh:nn:ss), 4 short time (hh:nn).
Variant formatDateTime(BuiltinCall& c) {
  if (c.arg(0).isNull()) raiseError(ErrorNumber::TypeMismatch);
  const double serial = c.arg(0).toDate();
  const std::int32_t format = longArg(c, 1, 0);
  const DateParts p = datePartsOf(serial);
  const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  switch (format) {
    case 0: return Variant(formatDate(serial));
    case 1: {
      // QDate numbers Monday 1 to Sunday 7; % 7 + 1 maps this to Sunday 1 through Saturday 7 for
      // weekdayName.
      const int weekday = QDate(p.year, p.month, p.day).dayOfWeek() % 7 + 1;
      return Variant(QStringLiteral("%1, %2 %3, %4")
                         .arg(weekdayName(weekday, false), monthName(p.month, false))
                         .arg(p.day)
                         .arg(p.year));
    }
    case 2: return Variant(dateText(p.year, p.month, p.day));
    case 3: return Variant(timeText(p.hour, p.minute, p.second));
    case 4: return Variant(QStringLiteral("%1:%2").arg(two(p.hour), two(p.minute)));
    // Any other format number is an invalid argument.
    default: invalidArgument();
  }
}

constexpr Builtin kBuiltins[] = {
    {u"FormatNumber", formatNumber, 1, 5},
    {u"FormatPercent", formatPercent, 1, 5},
    {u"FormatCurrency", formatCurrency, 1, 5},
    {u"FormatDateTime", formatDateTime, 1, 2},
};

}  // namespace

std::span<const Builtin> formatBuiltins() { return kBuiltins; }

}  // namespace tarvix::builtins
