/*
 * Builds the attendance of this process from the automation switch, whether the service manager
 * gave a notify socket, and whether Qt runs on the offscreen or minimal platform.
 */
#include "app/Attendance.h"

#include <QGuiApplication>

#include "app/ServiceManager.h"

namespace tarvix {

Attendance Attendance::ofThisProcess(bool automation) {
  const QString platform = QGuiApplication::platformName();
  const bool displayless = platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
  return Attendance(automation, service::startedByServiceManager(), displayless);
}

}  // namespace tarvix
