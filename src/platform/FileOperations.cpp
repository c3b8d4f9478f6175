/*
 * Copies, renames and deletes files and folders with Qt calls. Rename and delete report failure as
 * errno codes, with EIO for any failure the system reports.
 */
#include "platform/FileOperations.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvix {

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

bool CopyFile(const QString& source, const QString& target) {
  QFile input(source);
  // A folder or a missing source fails before anything is opened.
  if (!QFileInfo(source).isFile() || !input.open(QIODevice::ReadOnly)) return false;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so every early
  // return leaves the target untouched.
  QSaveFile output(target);
  if (!output.open(QIODevice::WriteOnly)) return false;
  // The file is copied in 64 KiB pieces, so memory stays bounded for large files.
  constexpr qint64 kChunk = 1 << 16;
  while (!input.atEnd()) {
    const QByteArray chunk = input.read(kChunk);
    // An empty read is a failure only when the device reports an error.
    if (chunk.isEmpty() && input.error() != QFileDevice::NoError) return false;
    if (output.write(chunk) != chunk.size()) return false;
  }
  return output.commit();
}

int RenameFile(const QString& oldPath, const QString& newPath) {
  const QFileInfo from(oldPath);
  // A dangling symbolic link does not "exist", yet it can still be renamed, so it is tested on its
  // own.
  if (oldPath.isEmpty() || (!from.exists() && !from.isSymLink())) return ENOENT;
  if (newPath.isEmpty()) return EINVAL;
  // A dangling link at the new path also counts as taken.
  if (QFileInfo(newPath).exists() || QFileInfo(newPath).isSymLink()) return EEXIST;
  // A link to a folder is renamed as a link, with QFile::rename.
  const bool moved = from.isDir() && !from.isSymLink() ? QDir().rename(oldPath, newPath)
                                                       : QFile::rename(oldPath, newPath);
  return moved ? 0 : EIO;
}

int DeleteFile(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || (!info.exists() && !info.isSymLink())) return ENOENT;
  // A link is removed itself; its target and the target's contents stay.
  const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
  // removeRecursively keeps going past files it cannot remove, so EIO can leave a folder partly
  // deleted.
  return removed ? 0 : EIO;
}

}  // namespace tarvix
