#pragma once

#include <QStandardPaths>
#include <QString>

namespace tarvix {

// The folder that holds the settings file, ending with "/": the executable's
// folder when it is writable and not an installation (a build tree or a
// portable copy), otherwise $XDG_CONFIG_HOME/Tarvix.
QString ProgramFolder();
// The folder for the user's own data files (the user bank, Temp.bmp), ending
// with "/": the executable's folder when it is writable and not an
// installation, otherwise $XDG_DATA_HOME/Tarvix.
QString UserDataFolder();

// executableFolder + "/" when that folder is writable and not an installation
// (see IsInstalledLayout), otherwise the Tarvix folder under the given
// standard location, created when missing.
QString WritableFolderOr(const QString& executableFolder, QStandardPaths::StandardLocation fallback);

// The folder an installed program keeps its read-only data in, ending with
// "/": "share/tarvix" under the installation prefix, the parent of the
// executable's "bin" folder.
QString InstalledDataFolder(const QString& executableFolder);

// Whether the executable belongs to an installation (its installed data
// folder exists). An installed program never writes beside itself, even when
// it may, so settings and user data go to the user's folders.
bool IsInstalledLayout(const QString& executableFolder);

// A read-only data file (the text library, the bank master): beside the
// executable when it is there (a build tree or a portable copy), else in the
// installed data folder. The path beside the executable when neither holds it.
QString ReadOnlyDataFile(const QString& name, const QString& executableFolder);
QString ReadOnlyDataFile(const QString& name);

// Points ProgramFolder and UserDataFolder at another folder, so that tests
// never write beside the executable; empty text restores the normal choice.
void SetProgramFolderOverride(const QString& folder);

}  // namespace tarvix
