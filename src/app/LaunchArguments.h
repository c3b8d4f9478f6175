#pragma once

#include <QStringList>
#include <optional>

namespace tarvix {

// How the program was launched. Its own switches are "--help", "--version",
// "--automation" (started by the automation system over D-Bus: no command
// line is read and no window becomes visible) and "--web-port N" or
// "--web-port=N" (the web console on port N, 1 to 65535, whatever the
// options say); every other argument is a word of the Tarvix command line,
// in order, empty arguments included. A web port that is missing or not a
// port leaves webPortError set.
struct LaunchArguments {
  bool automation = false;
  bool help = false;
  bool version = false;
  std::optional<int> webPort;
  QString webPortError;
  QStringList words;
};

// arguments: as QCoreApplication::arguments() gives them, the program first.
LaunchArguments ParseLaunchArguments(const QStringList& arguments);

// Prints the usage or the version to standard output when the arguments ask
// for it, through Qt's command-line parser, and ends the process; returns
// otherwise. Needs no display: call it before the application object exists.
void HandleHelpAndVersion(int& argc, char** argv);

}  // namespace tarvix
