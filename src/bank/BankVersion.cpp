/*
 * Reads the optional sign and decimal digits at the start after spaces, so " 2.5beta" gives 2.5
 * and "beta" gives 0.
 */
#include "bank/BankVersion.h"

#include <QRegularExpression>

namespace tarvix {

float BankVersionOf(QStringView text) {
  static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+))"));
  const QRegularExpressionMatch match = leadingNumber.match(text.toString());
  return match.hasMatch() ? match.captured(0).trimmed().toFloat() : 0.0f;
}

}  // namespace tarvix
