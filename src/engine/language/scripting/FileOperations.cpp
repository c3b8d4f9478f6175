/*
 * Implements the file and folder commands of the scripting file object: create, copy, move and
 * delete. Each public function first turns its source spec into concrete paths with sourcesOrFail,
 * which uses wildcard matching or a single existing entry. It then maps each path to a target with
 * targetFor and hands it to a per-entry helper. Any failed check raises a script error number at
 * once, so with a wildcard spec the entries handled before the failure stay copied, moved or
 * deleted. Whether the spec holds wildcards also decides whether the destination is treated as a
 * folder.
 */
#include "engine/language/scripting/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dispatch/AutomationError.h"
#include "engine/language/scripting/FilePaths.h"

namespace tarvix::scripting {
namespace {

// Never returns, so each check below stops the whole operation at the first failing condition.
[[noreturn]] void fail(int number) { raiseError(number); }

// Returns every match of a wildcard spec, or the one entry a plain spec names, which must exist
// and be of the asked kind. A file command given a folder path fails with FileNotFound; a folder
// command given a file path fails with PathNotFound. An empty match list fails the same way.
QStringList sourcesOrFail(const QString& spec, EntryKind kind) {
  if (hasWildcards(spec)) {
    const QStringList found = matchingEntries(spec, kind);
    if (found.isEmpty()) fail(kind == EntryKind::Files ? ErrorNumber::FileNotFound : ErrorNumber::PathNotFound);
    return found;
  }
  // nativePath turns "\" into "/", so a spec written with Windows separators still resolves here.
  const QFileInfo info(nativePath(spec));
  const bool ok = kind == EntryKind::Files ? info.isFile() : info.isDir();
  if (!ok) fail(kind == EntryKind::Files ? ErrorNumber::FileNotFound : ErrorNumber::PathNotFound);
  return {info.filePath()};
}

// Where one source goes: into the destination folder when the destination
// ends with a separator or several sources are copied, else to it.
QString targetFor(const QString& source, const QString& destination, bool many) {
  const QString dest = nativePath(destination);
  if (many || endsWithSeparator(destination)) {
    // A destination that must be a folder is never created; it has to exist already. Example:
    // source "a/x.txt", destination "out/" gives "out/x.txt".
    if (!QFileInfo(dest).isDir()) fail(ErrorNumber::PathNotFound);
    return QDir(dest).filePath(QFileInfo(source).fileName());
  }
  // Otherwise the destination names the target itself, even when it is an existing folder; the
  // callers then reject it.
  return dest;
}

// Only the owner write bit counts; group and other bits are ignored.
bool isReadOnly(const QString& path) { return !(QFile::permissions(path) & QFileDevice::WriteOwner); }

void copyOneFile(const QString& source, const QString& target, bool overwrite) {
  const QFileInfo targetInfo(target);
  if (targetInfo.isDir()) fail(ErrorNumber::PermissionDenied);
  // Only the parent of the target is checked; no missing folders are created for a single file.
  if (!targetInfo.dir().exists()) fail(ErrorNumber::PathNotFound);
  if (targetInfo.exists()) {
    if (!overwrite) fail(ErrorNumber::FileAlreadyExists);
    // Copying a file onto itself would delete the source in the remove below. Canonical paths also
    // catch the same file reached through links or "..".
    if (QFileInfo(source).canonicalFilePath() == targetInfo.canonicalFilePath()) fail(ErrorNumber::PermissionDenied);
    // Checked on the mode bits, as DeleteFile does: removing the file first
    // would otherwise replace a read-only file whenever its folder is writable.
    if (isReadOnly(target)) fail(ErrorNumber::PermissionDenied);
    // The old file is removed first because QFile::copy does not replace an existing target.
    if (!QFile::remove(target)) fail(ErrorNumber::PermissionDenied);
  }
  if (!QFile::copy(source, target)) fail(ErrorNumber::PermissionDenied);
}

// Merges into an existing target folder and creates a missing one with all its parents. Files
// already in the target go through copyOneFile, so the overwrite rule applies to each file
// separately.
void copyTree(const QString& source, const QString& target, bool overwrite) {
  const QFileInfo targetInfo(target);
  if (targetInfo.isFile()) fail(ErrorNumber::FileAlreadyExists);
  if (!targetInfo.exists() && !QDir().mkpath(target)) fail(ErrorNumber::PathNotFound);
  const QDir from(source);
  // Hidden and system entries are copied too. Skipping "." and ".." keeps the recursion from
  // looping on the folder itself or its parent.
  for (const QFileInfo& entry : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    const QString to = QDir(target).filePath(entry.fileName());
    if (entry.isDir()) copyTree(entry.filePath(), to, overwrite);
    else copyOneFile(entry.filePath(), to, overwrite);
  }
}

// With force, a read-only file first gets its owner write bit back so that it can be removed. A
// failure to set it shows up as the remove failing.
void removeFile(const QString& path, bool force) {
  if (isReadOnly(path)) {
    if (!force) fail(ErrorNumber::PermissionDenied);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
  }
  if (!QFile::remove(path)) fail(ErrorNumber::PermissionDenied);
}

}  // namespace

// Creates only the last component: an existing entry of any kind gives FileAlreadyExists, and a
// missing parent gives PathNotFound.
void createFolder(const QString& path) {
  const QFileInfo info(nativePath(path));
  if (info.exists()) fail(ErrorNumber::FileAlreadyExists);
  if (!info.dir().exists()) fail(ErrorNumber::PathNotFound);
  if (!QDir().mkdir(info.filePath())) fail(ErrorNumber::PermissionDenied);
}

void copyFiles(const QString& source, const QString& destination, bool overwrite) {
  const QStringList sources = sourcesOrFail(source, EntryKind::Files);
  // Depends on the spec, not on the match count: a wildcard that matches one file still copies
  // into the destination folder.
  const bool many = hasWildcards(source);
  for (const QString& s : sources) copyOneFile(s, targetFor(s, destination, many), overwrite);
}

void moveFiles(const QString& source, const QString& destination) {
  const QStringList sources = sourcesOrFail(source, EntryKind::Files);
  const bool many = hasWildcards(source);
  for (const QString& s : sources) {
    const QString target = targetFor(s, destination, many);
    const QFileInfo targetInfo(target);
    // Unlike copying, moving never replaces an existing target.
    if (targetInfo.exists()) fail(ErrorNumber::FileAlreadyExists);
    if (!targetInfo.dir().exists()) fail(ErrorNumber::PathNotFound);
    if (!QFile::rename(s, target)) fail(ErrorNumber::PermissionDenied);
  }
}

void deleteFiles(const QString& spec, bool force) {
  for (const QString& path : sourcesOrFail(spec, EntryKind::Files)) removeFile(path, force);
}

void copyFolders(const QString& source, const QString& destination, bool overwrite) {
  const QStringList sources = sourcesOrFail(source, EntryKind::Folders);
  const bool many = hasWildcards(source);
  for (const QString& s : sources) {
    const QString target = targetFor(s, destination, many);
    // Refuses to copy a folder into itself. For example, "a" copied to "a/b" would have copyTree
    // recurse into its own output. The appended "/" keeps a sibling such as "ab" from counting as
    // inside "a".
    if (QDir(target).absolutePath().startsWith(QDir(s).absolutePath() + u'/')) fail(ErrorNumber::PermissionDenied);
    copyTree(s, target, overwrite);
  }
}

void moveFolders(const QString& source, const QString& destination) {
  const QStringList sources = sourcesOrFail(source, EntryKind::Folders);
  const bool many = hasWildcards(source);
  for (const QString& s : sources) {
    const QString target = targetFor(s, destination, many);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()) fail(ErrorNumber::FileAlreadyExists);
    if (!targetInfo.dir().exists()) fail(ErrorNumber::PathNotFound);
    // A plain rename is tried first and, when it works, no copying is done.
    if (QDir().rename(s, target)) continue;
    // Another file system: copy, then remove the source.
    copyTree(s, target, false);
    // The source is removed only after copyTree has finished, because any copy failure has already
    // raised.
    if (!QDir(s).removeRecursively()) fail(ErrorNumber::PermissionDenied);
  }
}

void deleteFolders(const QString& spec, bool force) {
  for (const QString& path : sourcesOrFail(spec, EntryKind::Folders)) {
    // Only the folder's own mode bits are checked, not those of the entries inside it.
    if (!force && isReadOnly(path)) fail(ErrorNumber::PermissionDenied);
    if (!QDir(path).removeRecursively()) fail(ErrorNumber::PermissionDenied);
  }
}

}  // namespace tarvix::scripting
