#pragma once

#include <QString>

// Section and key names of project files, shared by the reader and the writer.
namespace tarvix::ProjectKeys {

inline const QString kScriptRow = QStringLiteral("grdScripts");
inline const QString kEvent = QStringLiteral("Event");
inline const QString kTask = QStringLiteral("Task");
inline const QString kMacro = QStringLiteral("Macro");
inline const QString kPanel = QStringLiteral("Panel");
inline const QString kVarsHelp = QStringLiteral("VarsHelp");
inline const QString kVarsMacro = QStringLiteral("VarsMacro");
inline const QString kProperties = QStringLiteral("Properties");
inline const QString kVersion = QStringLiteral("Version");

inline const QString kBreakpointCount = QStringLiteral("BreakpointCount");
inline constexpr int kMaxBreakpoints = 10000;
inline QString breakpointKey(int number) { return QStringLiteral("Breakpoint") + QString::number(number); }

inline QString record(const QString& kind, int number) {
  return kind + QLatin1Char('(') + QString::number(number) + QLatin1Char(')');
}

// Object definition keys carry the definition's 1-based number.
inline QString objectKey(const char* name, int k) { return QLatin1String(name) + QString::number(k); }

}  // namespace tarvix::ProjectKeys
