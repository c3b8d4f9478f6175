#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace tarvix {

// Text 212 for true, text 213 for false: how the script list and project files
// show a row flag.
QString FlagText(bool flag);

// The Boolean text conversion that reads flags back: "True" or "False" in any
// letter case, or a decimal number (0 false, any other true). Anything else,
// the empty text included, gives std::nullopt.
std::optional<bool> BooleanFromText(QStringView text);

}  // namespace tarvix
