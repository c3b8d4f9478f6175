#include "platform/ProcessSearch.h"

#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QFile>

#include "platform/PathParts.h"

namespace tarvix {
namespace {

QString comparableName(QString name) {
  name = name.toCaseFolded();
  if (name.endsWith(QStringLiteral(".exe"))) name.chop(4);
  return name;
}

bool isProcessFolder(const QString& name) {
  return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isDigit(); });
}

// The superuser can read every process's executable link, so the owner is
// checked on its own: the real user id on the "Uid:" line of the status
// file. The folder's owner would not do: the folder of a process that may
// not be dumped belongs to root whoever runs it.
bool ownedByThisUser(const QString& processFolder) {
  QFile status(processFolder + QStringLiteral("/status"));
  if (!status.open(QIODevice::ReadOnly)) return false;
  // Files under /proc have no size, so the whole text is read at once.
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("Uid:")) continue;
    const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
    bool ok = false;
    const uint realId = ids.value(0).toUInt(&ok);
    return ok && realId == ::getuid();
  }
  return false;
}

QString executableOf(const QString& processFolder) {
  static const QString deletedMark = QStringLiteral(" (deleted)");
  QString target = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
  if (target.endsWith(deletedMark)) target.chop(deletedMark.size());
  return target;
}

}  // namespace

bool FindProcess(const QString& executableName) {
  const QString wanted = comparableName(executableName);
  if (wanted.isEmpty()) return false;
  const QDir proc(QStringLiteral("/proc"));
  const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    if (!isProcessFolder(entry) || !ownedByThisUser(proc.filePath(entry))) continue;
    const QString executable = executableOf(proc.filePath(entry));
    if (!executable.isEmpty() && comparableName(FileNamePart(executable)) == wanted) return true;
  }
  return false;
}

}  // namespace tarvix
