/*
 * Converts date serials to and from the text project files store. The text is built from the parts
 * that datePartsOf yields, and it is read back through parseDateText.
 */
#include "project/ProjectValueText.h"

#include <cmath>

#include "dispatch/DateSerial.h"

namespace tarvix {

QString DateTimeText(double serial) {
  if (!isValidDateSerial(serial)) return {};
  const DateParts p = datePartsOf(serial);
  // The hour is not zero-padded but minutes and seconds are. Serial 1.25 therefore gives
  // "1899/12/31 6:00:00".
  const QString time = QStringLiteral("%1:%2:%3")
                           .arg(p.hour)
                           .arg(p.minute, 2, 10, QLatin1Char('0'))
                           .arg(p.second, 2, 10, QLatin1Char('0'));
  // Serial 0.5 falls on day zero and gives "12:00:00".
  if (p.year == 1899 && p.month == 12 && p.day == 30) return time;
  const QString date = QStringLiteral("%1/%2/%3")
                           .arg(p.year, 4, 10, QLatin1Char('0'))
                           .arg(p.month, 2, 10, QLatin1Char('0'))
                           .arg(p.day, 2, 10, QLatin1Char('0'));
  if (p.hour == 0 && p.minute == 0 && p.second == 0) return date;
  return date + QLatin1Char(' ') + time;
}

std::optional<double> DateTimeFromText(QStringView text) {
  // Text of whitespace alone counts as empty and gives std::nullopt before parseDateText sees it.
  if (text.trimmed().isEmpty()) return std::nullopt;
  return parseDateText(text);
}

}  // namespace tarvix
