#pragma once

#include <QStringView>

namespace tarvix {

// A bank version: the decimal number at the start of the text ("1.10" reads
// as 1.1, text without a number as 0), as a single-precision number.
float BankVersionOf(QStringView text);

}  // namespace tarvix
