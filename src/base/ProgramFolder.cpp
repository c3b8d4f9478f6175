/*
 * Picks the folders where settings and user data are written, and finds read-only data files.
 * ProgramFolder and UserDataFolder both go through chosenFolder: a non-empty override set by
 * SetProgramFolderOverride wins, otherwise WritableFolderOr tests the executable's folder and
 * falls back to a Tarvix folder under a standard location. IsInstalledLayout and ReadOnlyDataFile
 * both derive the installed data folder from the executable's folder through InstalledDataFolder.
 */
#include "base/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvix {
namespace {

// Empty means no override is in force; a set value always ends with a slash, because
// SetProgramFolderOverride adds one.
QString overrideFolder;

QString withTrailingSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString chosenFolder(QStandardPaths::StandardLocation fallback) {
  if (!overrideFolder.isEmpty()) return overrideFolder;
  return WritableFolderOr(QCoreApplication::applicationDirPath(), fallback);
}

}  // namespace

QString WritableFolderOr(const QString& executableFolder, QStandardPaths::StandardLocation fallback) {
  const QFileInfo info(executableFolder);
  if (!executableFolder.isEmpty() && info.isDir() && info.isWritable() && !IsInstalledLayout(executableFolder))
    return withTrailingSlash(executableFolder);
  const QString folder = QStandardPaths::writableLocation(fallback) + QStringLiteral("/Tarvix");
  QDir().mkpath(folder);
  return withTrailingSlash(folder);
}

QString InstalledDataFolder(const QString& executableFolder) {
  // The executable's parent folder plus share/tarvix, cleaned: for example "/opt/t/bin" gives
  // "/opt/t/share/tarvix/".
  return withTrailingSlash(QDir::cleanPath(executableFolder + QStringLiteral("/../share/tarvix")));
}

bool IsInstalledLayout(const QString& executableFolder) {
  return !executableFolder.isEmpty() && QFileInfo(InstalledDataFolder(executableFolder)).isDir();
}

QString ReadOnlyDataFile(const QString& name, const QString& executableFolder) {
  const QString beside = QDir(executableFolder).filePath(name);
  if (QFileInfo::exists(beside)) return beside;
  const QString installed = InstalledDataFolder(executableFolder) + name;
  // When the file is in neither place, the path beside the executable is returned, so callers
  // always get a path to try.
  return QFileInfo::exists(installed) ? installed : beside;
}

QString ReadOnlyDataFile(const QString& name) {
  return ReadOnlyDataFile(name, QCoreApplication::applicationDirPath());
}

QString ProgramFolder() { return chosenFolder(QStandardPaths::GenericConfigLocation); }

QString UserDataFolder() { return chosenFolder(QStandardPaths::GenericDataLocation); }

void SetProgramFolderOverride(const QString& folder) {
  // For example "/tmp/t" is stored as "/tmp/t/", while empty text clears the override.
  overrideFolder = folder.isEmpty() ? QString() : withTrailingSlash(folder);
}

}  // namespace tarvix
