/*
 * Reads and writes the settings file through clsProfile. LoadSettings fills an AppSettings from
 * sections for recent projects, window size, options and web console, and checks each value
 * against its allowed range. SaveSettings builds a new ProfileDocument with the sections in that
 * order and hands it to clsProfile::WriteDocument. Both functions use the same key names, so a
 * name changed in only one of them loses that value at the next load.
 */
#include "mainwindow/AppSettings.h"

#include "base/ProgramFolder.h"
#include "profile/ProfileDocument.h"
#include "profile/clsProfile.h"

namespace tarvix {

namespace {

// The recent list is stored as RecentPath1 to RecentPath5.
constexpr int kRecentEntries = 5;
const QString kRecentSection = QStringLiteral("RecentProject");
const QString kFormSection = QStringLiteral("FormSize");
const QString kOptionSection = QStringLiteral("Option");
const QString kWebSection = QStringLiteral("WebConsole");

QString recentKey(int entry) { return QStringLiteral("RecentPath%1").arg(entry); }

// A check-box value: 0 or 1; anything else stored by hand gives the default.
int checkValue(const clsProfile& profile, const QString& key, int defaultValue) {
  const int value = profile.GetInt(kOptionSection, key, defaultValue);
  // LoadHelp=2 gives the default 1, and Panelx=-1 gives the default 0.
  return value == 0 || value == 1 ? value : defaultValue;
}

// Every key is written; a value that cannot be kept on one line and read back
// the same (a line break in a path) is written empty.
void put(ProfileDocument& document, const QString& section, const QString& key, const QString& value) {
  if (!document.setValue(section, key, value)) document.setValue(section, key, QString());
}

void put(ProfileDocument& document, const QString& section, const QString& key, int value) {
  document.setValue(section, key, QString::number(value));
}

}  // namespace

QString SettingsFilePath() { return ProgramFolder() + QStringLiteral("Tarvix.ini"); }

AppSettings LoadSettings(const QString& path) {
  const clsProfile profile(path);
  AppSettings settings;
  for (int entry = 1; entry <= kRecentEntries; ++entry) {
    const QString value = profile.GetString(kRecentSection, recentKey(entry), QString());
    // Empty entries are skipped, so gaps close up: with only RecentPath1 and RecentPath3 set, the
    // list has two items.
    if (!value.isEmpty()) settings.recentProjects << value;
  }
  settings.window.state = profile.GetInt(kFormSection, QStringLiteral("WindowState"), 0);
  settings.window.widthTwips = profile.GetInt(kFormSection, QStringLiteral("Width"), 0);
  settings.window.heightTwips = profile.GetInt(kFormSection, QStringLiteral("Height"), 0);

  AppOptions& options = settings.options;
  // Only exactly 1 counts as on; 0, 2 or -1 all give 0. OpenPrj is read before Scheduler because
  // the scheduler value depends on it.
  options.m_chkOpenPrj = profile.GetInt(kOptionSection, QStringLiteral("OpenPrj"), 0) == 1 ? 1 : 0;
  options.m_txtPrjFile = profile.GetString(kOptionSection, QStringLiteral("PrjFile"), QString());
  options.m_chkScheduler =
      profile.GetInt(kOptionSection, QStringLiteral("Scheduler"), 0) == 1 && options.m_chkOpenPrj == 1 ? 1 : 0;
  options.m_chkTaskTray = profile.GetInt(kOptionSection, QStringLiteral("TaskTray"), 0) == 1 ? 1 : 0;
  // TaskTray is read first for the same reason: Minimize=1 with TaskTray=0 loads as 0.
  options.m_chkMinimize =
      profile.GetInt(kOptionSection, QStringLiteral("Minimize"), 0) == 1 && options.m_chkTaskTray == 1 ? 1 : 0;
  options.m_chkLoadHelp = checkValue(profile, QStringLiteral("LoadHelp"), 1);
  options.m_chkPanelx = checkValue(profile, QStringLiteral("Panelx"), 0);

  WebConsoleOptions& web = settings.web;
  web.enabled = profile.GetInt(kWebSection, QStringLiteral("Enabled"), 0) == 1 ? 1 : 0;
  const int port = profile.GetInt(kWebSection, QStringLiteral("Port"), WebConsoleOptions::kDefaultPort);
  // A port of 0 or 70000 falls back to 8765.
  web.port = port >= 1 && port <= 65535 ? port : WebConsoleOptions::kDefaultPort;
  web.otherComputers = profile.GetInt(kWebSection, QStringLiteral("OtherComputers"), 0) == 1 ? 1 : 0;
  web.certificateFile = profile.GetString(kWebSection, QStringLiteral("CertificateFile"), QString());
  web.keyFile = profile.GetString(kWebSection, QStringLiteral("KeyFile"), QString());
  return settings;
}

bool SaveSettings(const AppSettings& settings, const QString& path) {
  ProfileDocument document;
  // value(entry - 1) gives an empty string past the end of the list, so all five keys are always
  // written; entries after the fifth are not saved.
  for (int entry = 1; entry <= kRecentEntries; ++entry)
    put(document, kRecentSection, recentKey(entry), settings.recentProjects.value(entry - 1));
  put(document, kFormSection, QStringLiteral("WindowState"), settings.window.state);
  put(document, kFormSection, QStringLiteral("Width"), settings.window.widthTwips);
  put(document, kFormSection, QStringLiteral("Height"), settings.window.heightTwips);
  const AppOptions& options = settings.options;
  put(document, kOptionSection, QStringLiteral("OpenPrj"), options.m_chkOpenPrj);
  put(document, kOptionSection, QStringLiteral("PrjFile"), options.m_txtPrjFile);
  put(document, kOptionSection, QStringLiteral("Scheduler"), options.m_chkScheduler);
  put(document, kOptionSection, QStringLiteral("TaskTray"), options.m_chkTaskTray);
  put(document, kOptionSection, QStringLiteral("Minimize"), options.m_chkMinimize);
  put(document, kOptionSection, QStringLiteral("LoadHelp"), options.m_chkLoadHelp);
  put(document, kOptionSection, QStringLiteral("Panelx"), options.m_chkPanelx);
  const WebConsoleOptions& web = settings.web;
  // The web section is left out while every web value equals its default; LoadSettings then
  // returns those same defaults.
  if (!(web == WebConsoleOptions{})) {
    put(document, kWebSection, QStringLiteral("Enabled"), web.enabled);
    put(document, kWebSection, QStringLiteral("Port"), web.port);
    put(document, kWebSection, QStringLiteral("OtherComputers"), web.otherComputers);
    put(document, kWebSection, QStringLiteral("CertificateFile"), web.certificateFile);
    put(document, kWebSection, QStringLiteral("KeyFile"), web.keyFile);
  }
  clsProfile profile(path);
  // The document goes to clsProfile with path + ".tmp" as the temporary file, and WriteDocument's
  // result is the function's result.
  return profile.WriteDocument(document, path + QStringLiteral(".tmp"));
}

}  // namespace tarvix
