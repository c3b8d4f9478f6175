#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace tarvix {

// Date-time values in project files: "yyyy/MM/dd H:mm:ss"; a value at
// midnight as the date alone, a value on day zero (1899-12-30) as the time
// alone.
QString DateTimeText(double serial);
// Reads that form and the other common date and time texts; std::nullopt for
// empty or unreadable text.
std::optional<double> DateTimeFromText(QStringView text);

}  // namespace tarvix
