#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace tarvix {

// How values become text in the script language's conversions: the order and
// separator of date parts, the clock, and the decimal sign. A script chooses
// it with SetLocale; the default is the program's own (2003/01/02 13:02:03)
// unless the host sets another one (ixoscript takes the system's).
struct TextLocale {
  enum class DateOrder { YearMonthDay, MonthDayYear, DayMonthYear };
  int id = 1041;
  DateOrder order = DateOrder::YearMonthDay;
  QChar dateSeparator = u'/';
  bool padDayAndMonth = true;  // 01/02 rather than 1/2
  bool twelveHour = false;     // 1:02:03 PM rather than 13:02:03
  QChar decimal = u'.';
  QChar thousands = u',';  // between groups of three digits in formatted numbers
};

const TextLocale& textLocale();
void setTextLocale(const TextLocale& locale);
// The locale SetLocale(0) returns to; setting it also makes it the current one.
const TextLocale& defaultTextLocale();
void setDefaultTextLocale(const TextLocale& locale);
// The locale of a locale id (1033) or name ("en-us"); nullopt when unknown.
std::optional<TextLocale> textLocaleFor(int id);
std::optional<TextLocale> textLocaleNamed(const QString& name);

// Date and time parts in the current locale's form.
QString dateText(int year, int month, int day);
QString timeText(int hour, int minute, int second);

}  // namespace tarvix
