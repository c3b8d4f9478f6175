#pragma once

#include <QString>

// The names under which Tarvix answers on the session bus. The client
// (tarvixctl) uses the same header, so both sides always agree.
namespace tarvix::bus {

inline const QString kServiceName = QStringLiteral("org.tarvix.Tarvix");
inline const QString kRootPath = QStringLiteral("/org/tarvix/Tarvix");
inline const QString kInterfacePrefix = QStringLiteral("org.tarvix.Tarvix.");
// An automation error travels as "<prefix><number>" with its description as
// the error message, e.g. "org.tarvix.Tarvix.Error.E438".
inline const QString kErrorPrefix = QStringLiteral("org.tarvix.Tarvix.Error.E");

// Object paths below kRootPath.
inline const QString kManagerPath = kRootPath + QStringLiteral("/Mgr");
inline const QString kScriptsPath = kManagerPath + QStringLiteral("/Scripts");
inline const QString kDataSheetPath = kRootPath + QStringLiteral("/Csv");
inline const QString kPanelPath = kRootPath + QStringLiteral("/Pnl");
inline const QString kVarsPath = kRootPath + QStringLiteral("/Vars");
inline const QString kLogPath = kRootPath + QStringLiteral("/Log");
inline const QString kProjectPath = kRootPath + QStringLiteral("/Project");
inline const QString kWebPath = kRootPath + QStringLiteral("/Web");
inline const QString kMqttPath = kRootPath + QStringLiteral("/Mqtt");

inline QString interfaceName(const QString& className) { return kInterfacePrefix + className; }
inline QString scriptPath(qint32 instanceNumber) { return kScriptsPath + QLatin1Char('/') + QString::number(instanceNumber); }

// A property put as a method: "SetName" takes the member's arguments and then
// the value.
inline const QString kSetPrefix = QStringLiteral("Set");

}  // namespace tarvix::bus
