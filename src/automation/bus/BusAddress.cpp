/*
 * Checks that each ';'-separated address entry uses the unix transport.
 */
#include "automation/bus/BusAddress.h"

#include <QStringList>

namespace tarvix::bus {

bool isLocalBusAddress(const QString& address) {
  // An empty address has no entries and so counts as local.
  const QStringList entries = address.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& entry : entries) {
    if (!entry.trimmed().startsWith(QLatin1String("unix:"))) return false;
  }
  return true;
}

QString sessionBusAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }

}  // namespace tarvix::bus
