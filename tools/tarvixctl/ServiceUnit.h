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
};

// The systemctl commands install and uninstall run: the program
// (TARVIXCTL_SYSTEMCTL overrides "systemctl", for tests) and each command's
// arguments.
QString systemctlProgram();
QList<QStringList> enableCommands();
QList<QStringList> disableCommands();

}  // namespace tarvixctl
