/*
 * Converts between absolute paths and the relative Windows-form paths kept in project files.
 * splitAbsolute breaks an absolute path into a root and components, and flags whether it is a
 * Windows path. RelativePath compares the reference's folder with the target component by
 * component and emits ".." and the rest, joined with "\". AbsolutePath resolves a Windows
 * reference by component lists in resolveWindows, and a native one with QDir::cleanPath.
 */
#include "platform/ProjectPaths.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace tarvix {
namespace {

bool hasDriveLetter(const QString& path) {
  // Only an ASCII letter counts, so "é:" is not a drive.
  return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

bool endsWithSeparator(const QString& path) { return path.endsWith(u'\\') || path.endsWith(u'/'); }

QStringList componentsOf(QStringView path) {
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  // Empty parts are skipped, so doubled or trailing separators add no empty components.
  return path.toString().split(separators, Qt::SkipEmptyParts);
}

// A path split into the part that names its file system ("C:", "\\srv\share",
// "/") and its components.
struct SplitPath {
  // "C:", "\\srv\share" or "/".
  QString root;
  QStringList components;
  // A Windows path compares without letter case.
  bool windows = false;
};

// "C:\a\b.vbs" gives "C:" and [a, b.vbs]. "\\srv\share\x" gives "\\srv\share" and [x].
// "/a/./b/../c" gives "/" and [a, c], because native paths are cleaned while Windows components
// keep "." and "..". A relative path or one like "\x" gives nothing.
std::optional<SplitPath> splitAbsolute(const QString& path) {
  if (hasDriveLetter(path)) return SplitPath{path.left(2), componentsOf(QStringView(path).mid(2)), true};
  if (path.startsWith(QStringLiteral("\\\\"))) {
    QStringList parts = componentsOf(path);
    // A share root needs both a server and a share name.
    if (parts.size() < 2) return std::nullopt;
    const QString root = QStringLiteral("\\\\") + parts[0] + u'\\' + parts[1];
    return SplitPath{root, parts.mid(2), true};
  }
  if (path.startsWith(u'/')) return SplitPath{QStringLiteral("/"), QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts), false};
  return std::nullopt;
}

// Resolves "." and ".." (never above the root) over a Windows root.
QString resolveWindows(const QString& root, const QStringList& components, bool trailingSeparator) {
  // ".." at the top is dropped: root "C:" with [a, .., .., b] gives "C:\b".
  QStringList kept;
  for (const QString& part : components) {
    if (part == u'.') continue;
    if (part == QStringLiteral("..")) {
      if (!kept.isEmpty()) kept.removeLast();
      continue;
    }
    kept.append(part);
  }
  QString result = root + u'\\' + kept.join(u'\\');
  // With nothing kept, the result is already "C:\", so no second separator is added.
  if (trailingSeparator && !kept.isEmpty()) result += u'\\';
  return result;
}

}  // namespace

bool IsAbsolutePath(const QString& path) {
  // "\x" counts as absolute here, although splitAbsolute gives it no root.
  return path.startsWith(u'/') || path.startsWith(u'\\') || hasDriveLetter(path);
}

QString RelativePath(const QString& reference, const QString& target) {
  QString from = reference;
  // A final separator is dropped, except from a path of at most two characters such as "/". The
  // last remaining component is then taken as the file name, like any other reference.
  if (from.size() > 2 && endsWithSeparator(from)) from.chop(1);
  const auto fromParts = splitAbsolute(from);
  const auto toParts = splitAbsolute(target);
  if (!fromParts || !toParts || fromParts->windows != toParts->windows) return target;

  const Qt::CaseSensitivity cs = fromParts->windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
  // "C:" and "c:" match for Windows paths.
  if (fromParts->root.compare(toParts->root, cs) != 0) return target;

  QStringList folder = fromParts->components;
  if (!folder.isEmpty()) folder.removeLast();  // the reference is a file
  const QStringList& to = toParts->components;
  // Counts the leading folders the reference's folder and the target share.
  qsizetype common = 0;
  while (common < folder.size() && common < to.size() && folder[common].compare(to[common], cs) == 0) ++common;

  // A native name holding a "\\" would read back as two components; such a
  // target keeps its full path, which reads back as itself.
  if (!toParts->windows)
    for (qsizetype i = common; i < to.size(); ++i)
      if (to[i].contains(u'\\')) return target;

  QStringList parts;
  // The reference "C:\p\proj.ixp" and the target "C:\q\a.vbs" share no folder, giving
  // "..\q\a.vbs".
  for (qsizetype i = common; i < folder.size(); ++i) parts.append(QStringLiteral(".."));
  // A target in the reference's own folder starts with ".": "C:\p\a.vbs" gives ".\a.vbs".
  if (parts.isEmpty()) parts.append(QStringLiteral("."));
  parts.append(to.mid(common));
  // Windows separators are used for native paths too, so project files read the same on every
  // system.
  return parts.join(u'\\');
}

QString AbsolutePath(const QString& reference, const QString& path) {
  if (IsAbsolutePath(path) || reference.isEmpty()) return path;
  // An empty path keeps a trailing separator, so "C:\p\x.ixp" with "" gives "C:\p\".
  const bool trailingSeparator = path.isEmpty() || endsWithSeparator(path);

  if (const auto windowsReference = splitAbsolute(reference); windowsReference && windowsReference->windows) {
    QStringList components = windowsReference->components;
    if (!components.isEmpty()) components.removeLast();  // the reference is a file
    components.append(componentsOf(path));
    // "C:\p\x.ixp" with "..\q\a.vbs" gives [p, .., q, a.vbs], which resolves to "C:\q\a.vbs".
    return resolveWindows(windowsReference->root, components, trailingSeparator);
  }

  // Backslashes from the stored Windows form become native separators.
  QString native = QString(path).replace(u'\\', u'/');
  // "/../" cancels the reference's file name: "/home/u/p.ixp" with ".\a.vbs" gives
  // "/home/u/a.vbs".
  QString result = QDir::cleanPath(reference + QStringLiteral("/../") + native);
  // cleanPath keeps ".." that climb above the root; the root is as far as it goes.
  while (result == QStringLiteral("/..") || result.startsWith(QStringLiteral("/../"))) result.remove(0, 3);
  // Climbing above "/" leaves "/..", which the loop cuts to nothing; the root is put back.
  if (result.isEmpty()) result = QStringLiteral("/");
  if (trailingSeparator && !result.endsWith(u'/')) result += u'/';
  return result;
}

}  // namespace tarvix
