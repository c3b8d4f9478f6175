/*
 * Offers string helpers for script path texts that accept both "/" and "\" as separators, plus
 * wildcard listing and two permission probes. The name functions (lastComponent, baseName,
 * extensionName, parentFolderName) all strip trailing separators first and then split at the last
 * separator or dot. FileOperations calls nativePath, hasWildcards and matchingEntries to turn a
 * spec into real paths.
 */
#include "engine/language/scripting/FilePaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvix::scripting {
namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Keeps at least one character, so "/" stays "/" while "a//" becomes "a".
QString withoutTrailingSeparators(const QString& path) {
  qsizetype end = path.size();
  while (end > 1 && isSeparator(path[end - 1])) --end;
  return path.left(end);
}

// Gives -1 when the path has no separator at all.
qsizetype lastSeparator(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i)
    if (isSeparator(path[i])) return i;
  return -1;
}

}  // namespace

QString nativePath(const QString& path) {
  QString p = path;
  p.replace(u'\\', u'/');
  return p;
}

bool endsWithSeparator(const QString& path) { return !path.isEmpty() && isSeparator(path.back()); }

bool hasWildcards(const QString& path) { return lastComponent(path).contains(u'*') || lastComponent(path).contains(u'?'); }

QString lastComponent(const QString& path) {
  const QString p = withoutTrailingSeparators(path);
  // A bare root has no name. "dir/file.txt/" gives "file.txt".
  if (p.size() == 1 && isSeparator(p[0])) return {};
  return p.mid(lastSeparator(p) + 1);
}

QString baseName(const QString& path) {
  const QString name = lastComponent(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  // Splits at the last dot: "a.tar.gz" gives "a.tar", and ".profile" gives an empty base name with
  // extension "profile".
  return dot < 0 ? name : name.left(dot);
}

QString extensionName(const QString& path) {
  const QString name = lastComponent(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QString parentFolderName(const QString& path) {
  const QString p = withoutTrailingSeparators(path);
  const qsizetype sep = lastSeparator(p);
  if (sep < 0) return {};
  // "/a" gives "/", so the root is kept as the parent.
  if (sep == 0) return p.left(1);
  return withoutTrailingSeparators(p.left(sep));
}

// Joins with the separator the path already uses ("/" by default).
QString buildPath(const QString& path, const QString& name) {
  if (path.isEmpty()) return name;
  if (endsWithSeparator(path) || (!name.isEmpty() && isSeparator(name[0]))) return path + name;
  // Uses "\" only when the path has backslashes and no slashes: "C:\x" joined with "y" gives
  // "C:\x\y".
  const QChar separator = path.contains(u'\\') && !path.contains(u'/') ? u'\\' : u'/';
  return path + separator + name;
}

QStringList matchingEntries(const QString& pattern, EntryKind kind) {
  const QString native = nativePath(pattern);
  const QFileInfo info(native);
  QDir dir = info.dir();
  const QDir::Filters filters = (kind == EntryKind::Files ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot) |
                                QDir::Hidden | QDir::System;
  QStringList result;
  // The folder part is taken literally and only the file name acts as a pattern. Results are
  // sorted by name.
  for (const QString& name : dir.entryList({info.fileName()}, filters, QDir::Name))
    result << dir.filePath(name);
  return result;
}

bool accessDenied(const QString& path) {
  struct stat info {};
  // True only when stat fails for lack of permission; a missing path gives ENOENT and so false.
  return ::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == EACCES;
}

bool folderListingDenied(const QString& folder) {
  // Listing a folder needs both read and search permission.
  return ::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0 && errno == EACCES;
}

}  // namespace tarvix::scripting
