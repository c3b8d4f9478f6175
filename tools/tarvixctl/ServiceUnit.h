#pragma once

#include <QString>
#include <QStringList>

namespace tarvixctl {

// The systemd user unit that runs Tarvix unattended: offscreen, with one
// project and its scheduler, started at login (at boot with lingering) and
// restarted when it fails. The program tells systemd when it is ready and,
// from its event loop, that it is alive; an event loop that hangs for the
// watchdog time counts as a failure.
struct ServiceUnit {
  static constexpr const char* kName = "tarvix.service";

  // $XDG_CONFIG_HOME/systemd/user/tarvix.service (~/.config by default).
  static QString unitPath();
  // The unit's text for the program and the project, both absolute paths.
  static QString text(const QString& program, const QString& project);
  // An argument of ExecStart= in systemd's quoting: in double quotes, with
  // backslash, quote, "%" and "$" escaped so that systemd passes it as it is.
  static QString quoted(const QString& argument);
  // Whether the path can go into a unit file: systemd ends a line at a
  // carriage return as at a line feed, so no control character may appear.
  static bool fitsUnitFile(const QString& path);
  // Asks systemd-analyze to check the unit text: what it said when it refuses
  // the unit, empty when it accepts it or is not installed.
  static QString verify(const QByteArray& unitText);
};

// The systemctl commands install and uninstall run: the program
// (TARVIXCTL_SYSTEMCTL overrides "systemctl", for tests) and each command's
// arguments.
QString systemctlProgram();
// systemd-analyze, which checks a unit before it is installed
// (TARVIXCTL_SYSTEMD_ANALYZE overrides it, for tests); empty when absent.
QString systemdAnalyzeProgram();
QList<QStringList> enableCommands();
QList<QStringList> disableCommands();

}  // namespace tarvixctl
