/*
 * Shows a row flag as a localised text and reads flag texts back, accepting words or any finite
 * decimal number.
 */
#include "lang/FlagText.h"

#include <cmath>

#include "lang/modLocale.h"

namespace tarvix {

QString FlagText(bool flag) { return LStr(flag ? 212 : 213); }

std::optional<bool> BooleanFromText(QStringView text) {
  const QStringView trimmed = text.trimmed();
  if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  bool isNumber = false;
  const double number = trimmed.toDouble(&isNumber);
  if (!isNumber || !std::isfinite(number)) return std::nullopt;
  return number != 0;
}

}  // namespace tarvix
