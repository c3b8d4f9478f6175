/*
 * Holds a fixed table of known locales, lookups of them by id or by name, and two locales shared
 * by the whole process: the current one that conversions read and the fallback one SetLocale(0)
 * returns to. dateText and timeText read the current locale on every call, so a change takes
 * effect on the next conversion.
 */
#include "dispatch/TextLocale.h"

namespace tarvix {
namespace {

struct KnownLocale {
  int id;
  const char* name;
  TextLocale::DateOrder order;
  char16_t dateSeparator;
  bool pad;
  bool twelveHour;
  char16_t decimal;
  char16_t thousands;
};

using Order = TextLocale::DateOrder;

// Each row gives, in order: id, name, date order, date separator, padding of day and month,
// twelve-hour clock, decimal sign and thousands separator.
constexpr KnownLocale kLocales[] = {
    {1033, "en-us", Order::MonthDayYear, u'/', false, true, u'.', u','},
    {1041, "ja-jp", Order::YearMonthDay, u'/', true, false, u'.', u','},
    {2057, "en-gb", Order::DayMonthYear, u'/', true, false, u'.', u','},
    {1031, "de-de", Order::DayMonthYear, u'.', true, false, u',', u'.'},
    {1036, "fr-fr", Order::DayMonthYear, u'/', true, false, u',', u'\u00A0'},
    {1040, "it-it", Order::DayMonthYear, u'/', true, false, u',', u'.'},
    {3082, "es-es", Order::DayMonthYear, u'/', true, false, u',', u'.'},
    {1043, "nl-nl", Order::DayMonthYear, u'-', false, false, u',', u'.'},
    {1049, "ru-ru", Order::DayMonthYear, u'.', true, false, u',', u'\u00A0'},
    {1046, "pt-br", Order::DayMonthYear, u'/', true, false, u',', u'.'},
    {2052, "zh-cn", Order::YearMonthDay, u'/', false, false, u'.', u','},
    {1042, "ko-kr", Order::YearMonthDay, u'-', true, false, u'.', u','},
};

// Copies a table row into a TextLocale; any field a row does not list keeps the struct's default.
TextLocale localeOf(const KnownLocale& k) {
  TextLocale l;
  l.id = k.id;
  l.order = k.order;
  l.dateSeparator = k.dateSeparator;
  l.padDayAndMonth = k.pad;
  l.twelveHour = k.twelveHour;
  l.decimal = k.decimal;
  l.thousands = k.thousands;
  return l;
}

TextLocale& current() {
  // Created on first use with TextLocale's defaults and then changed in place by the setters.
  static TextLocale locale;
  return locale;
}

TextLocale& fallback() {
  static TextLocale locale;
  return locale;
}

}  // namespace

const TextLocale& textLocale() { return current(); }
void setTextLocale(const TextLocale& locale) { current() = locale; }
const TextLocale& defaultTextLocale() { return fallback(); }
void setDefaultTextLocale(const TextLocale& locale) {
  fallback() = locale;
  // The current locale is replaced too, so setting a default also takes effect at once.
  current() = locale;
}

std::optional<TextLocale> textLocaleFor(int id) {
  for (const KnownLocale& k : kLocales)
    if (k.id == id) return localeOf(k);
  return std::nullopt;
}

std::optional<TextLocale> textLocaleNamed(const QString& name) {
  for (const KnownLocale& k : kLocales)
    if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return localeOf(k);
  return std::nullopt;
}

QString dateText(int year, int month, int day) {
  const TextLocale& l = textLocale();
  const int width = l.padDayAndMonth ? 2 : 1;
  // The year is always at least four digits; month and day get two only when the locale pads them.
  const QString y = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
  const QString m = QStringLiteral("%1").arg(month, width, 10, QLatin1Char('0'));
  const QString d = QStringLiteral("%1").arg(day, width, 10, QLatin1Char('0'));
  const QString s(l.dateSeparator);
  switch (l.order) {
    // en-us gives 1/2/2003 for (2003, 1, 2), de-de gives 02.01.2003 and the default gives
    // 2003/01/02.
    case TextLocale::DateOrder::YearMonthDay: return y + s + m + s + d;
    case TextLocale::DateOrder::MonthDayYear: return m + s + d + s + y;
    case TextLocale::DateOrder::DayMonthYear: return d + s + m + s + y;
  }
  // Any other order value falls back to year-month-day.
  return y + s + m + s + d;
}

QString timeText(int hour, int minute, int second) {
  const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  if (!textLocale().twelveHour) return two(hour) + u':' + two(minute) + u':' + two(second);
  // Hour 0 shows as 12 AM and hour 12 as 12 PM. The hour has no padding in the twelve-hour form,
  // so hour 13 gives "1:02:03 PM".
  const int h = hour % 12 == 0 ? 12 : hour % 12;
  return QStringLiteral("%1:%2:%3 %4").arg(h).arg(two(minute), two(second), hour < 12 ? QStringLiteral("AM")
                                                                                     : QStringLiteral("PM"));
}

}  // namespace tarvix
