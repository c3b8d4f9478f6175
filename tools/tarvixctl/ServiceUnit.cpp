/*
 * Builds the systemd user unit that runs a project unattended, finds where it is installed, and
 * checks it with systemd-analyze before installing. It also names the systemctl commands that
 * enable and disable it. The unit text relies on quoted for the ExecStart arguments; fitsUnitFile
 * is the separate check that a path can go into a unit at all. Environment variables can replace
 * both external programs.
 */
#include "ServiceUnit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <algorithm>

namespace tarvixctl {

QString ServiceUnit::unitPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user/") +
         QLatin1String(kName);
}

QString ServiceUnit::quoted(const QString& argument) {
  QString text = argument;
  // Backslashes are doubled first, so the backslashes added for quotes are not doubled again. %%
  // stops specifier expansion and $$ stops variable expansion. For example, /a"50%$x becomes
  // "/a\"50%%$$x".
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

bool ServiceUnit::fitsUnitFile(const QString& path) {
  // Other_Control covers every C0 and C1 control, carriage return and line feed among them.
  return std::none_of(path.cbegin(), path.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Under its own name in a folder of its own, as systemd-analyze wants it.
QString ServiceUnit::verify(const QByteArray& unitText) {
  const QString analyze = systemdAnalyzeProgram();
  // An absent checker counts as acceptance.
  if (analyze.isEmpty()) return {};
  // The folder and the unit in it are deleted when folder goes out of scope, after the check has
  // finished.
  QTemporaryDir folder;
  QFile file(folder.filePath(QLatin1String(ServiceUnit::kName)));
  if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(unitText) < 0 || !file.flush())
    return QStringLiteral("cannot write the unit for checking: %1").arg(file.errorString());
  file.close();
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(analyze, {QStringLiteral("--user"), QStringLiteral("verify"), file.fileName()});
  // Also false when the program could not start; errorString then says why.
  if (!process.waitForFinished(60000)) return QStringLiteral("%1 did not finish: %2").arg(analyze, process.errorString());
  // A crash or a nonzero exit is a refusal. The merged output is returned, or the exit code when
  // the output was empty.
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
  const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
  return said.isEmpty() ? QStringLiteral("%1 verify failed (exit code %2)").arg(analyze).arg(process.exitCode()) : said;
}

QString systemdAnalyzeProgram() {
  const QString override = qEnvironmentVariable("TARVIXCTL_SYSTEMD_ANALYZE");
  // findExecutable searches PATH and returns empty when nothing is found.
  return override.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")) : override;
}

QString systemctlProgram() {
  const QString override = qEnvironmentVariable("TARVIXCTL_SYSTEMCTL");
  // Not looked up here: systemctl is found by name only when it is run.
  return override.isEmpty() ? QStringLiteral("systemctl") : override;
}

QList<QStringList> enableCommands() {
  // daemon-reload comes first, so systemd reads the new or changed unit before enable --now starts
  // it.
  return {{QStringLiteral("--user"), QStringLiteral("daemon-reload")},
          {QStringLiteral("--user"), QStringLiteral("enable"), QStringLiteral("--now"), QLatin1String(ServiceUnit::kName)}};
}

QList<QStringList> disableCommands() {
  // disable --now both stops the running service and removes it from login start.
  return {{QStringLiteral("--user"), QStringLiteral("disable"), QStringLiteral("--now"), QLatin1String(ServiceUnit::kName)}};
}

}  // namespace tarvixctl
