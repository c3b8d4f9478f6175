#pragma once

#include <QString>
#include <QStringList>

namespace tarvix {

// The seven start-up and behaviour options, each 0 or 1 except the path.
struct AppOptions {
  int m_chkOpenPrj = 0;    // open m_txtPrjFile when the command line names no project
  QString m_txtPrjFile;    // full path of that project
  int m_chkScheduler = 0;  // start the scheduler after that project opened
  int m_chkTaskTray = 0;   // minimising puts the window into the notification area
  int m_chkMinimize = 0;   // start hidden in the notification area
  int m_chkLoadHelp = 1;   // load the Vars texts a project file carries
  int m_chkPanelx = 0;     // closing the panel in run mode closes the program

  bool operator==(const AppOptions&) const = default;
};

// The main window's state (0 normal, 1 minimised, 2 maximised) and size in
// twips; a size of 0 keeps the designed size.
struct WindowPlacement {
  int state = 0;
  int widthTwips = 0;
  int heightTwips = 0;

  bool operator==(const WindowPlacement&) const = default;
};

// The web console's options: whether it runs, its port, whether other
// computers may connect (else it listens on 127.0.0.1 and ::1 only), and the
// certificate and key files that turn on TLS when both are set.
struct WebConsoleOptions {
  static constexpr int kDefaultPort = 8765;
  int enabled = 0;
  int port = kDefaultPort;
  int otherComputers = 0;
  QString certificateFile;
  QString keyFile;

  bool usesTls() const { return !certificateFile.isEmpty() && !keyFile.isEmpty(); }
  bool operator==(const WebConsoleOptions&) const = default;
};

// Everything the settings file keeps between runs.
struct AppSettings {
  QStringList recentProjects;  // most recent first, at most five
  WindowPlacement window;
  AppOptions options;
  WebConsoleOptions web;
};

// "Tarvix.ini" in the program folder.
QString SettingsFilePath();

// Reads the file; a missing or unreadable file gives the defaults (so does a
// web console port outside 1..65535). The
// scheduler option counts only with the open option on, and the start-hidden
// option only with the notification-area option on.
AppSettings LoadSettings(const QString& path);
// Replaces the file with exactly the recent list, the window and the options,
// in that order, and the web console's options when any differs from its
// default, in one atomic write; anything else the file held is gone.
// False when the disk refused; the old file then stays as it was.
bool SaveSettings(const AppSettings& settings, const QString& path);

}  // namespace tarvix
