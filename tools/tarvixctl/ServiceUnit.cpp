#include "ServiceUnit.h"

#include <QDir>
#include <QStandardPaths>

namespace tarvixctl {

QString ServiceUnit::unitPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user/") +
         QLatin1String(kName);
}

QString ServiceUnit::quoted(const QString& argument) {
  QString text = argument;
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  text.replace(QLatin1Char('"'), QLatin1String("\\\""));
  text.replace(QLatin1Char('%'), QLatin1String("%%"));
  text.replace(QLatin1Char('$'), QLatin1String("$$"));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString ServiceUnit::text(const QString& program, const QString& project) {
  return QStringLiteral(
             "# Written by tarvixctl service install; removed by tarvixctl service uninstall.\n"
             "[Unit]\n"
             "Description=Tarvix running %1 unattended\n"
             "\n"
             "[Service]\n"
             "Type=notify\n"
             "NotifyAccess=main\n"
             "WatchdogSec=30\n"
             "Environment=QT_QPA_PLATFORM=offscreen\n"
             "ExecStart=%2 %3 start\n"
             "Restart=on-failure\n"
             "RestartSec=5\n"
             "\n"
             "[Install]\n"
             "WantedBy=default.target\n")
      .arg(QString(project).replace(QLatin1Char('%'), QLatin1String("%%")), quoted(program), quoted(project));
}

QString systemctlProgram() {
  const QString override = qEnvironmentVariable("TARVIXCTL_SYSTEMCTL");
  return override.isEmpty() ? QStringLiteral("systemctl") : override;
}

QList<QStringList> enableCommands() {
  return {{QStringLiteral("--user"), QStringLiteral("daemon-reload")},
          {QStringLiteral("--user"), QStringLiteral("enable"), QStringLiteral("--now"), QLatin1String(ServiceUnit::kName)}};
}

QList<QStringList> disableCommands() {
  return {{QStringLiteral("--user"), QStringLiteral("disable"), QStringLiteral("--now"), QLatin1String(ServiceUnit::kName)}};
}

}  // namespace tarvixctl
