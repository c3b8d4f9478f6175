#include "platform/ShellRun.h"

#include "platform/DesktopAssociation.h"

#include <signal.h>

#include <cerrno>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace tarvix {
namespace {

constexpr int kPollMs = 50;

bool isOpenVerb(const QString& verb) {
  static const QStringList openVerbs = {QString(), QStringLiteral("open"), QStringLiteral("edit"),
                                        QStringLiteral("explore")};
  return openVerbs.contains(verb.trimmed().toLower());
}

// A started process is not our child, so whoever adopted it reaps it; until
// then it lingers as a zombie, which has ended all the same.
bool isZombie(ProcessHandle handle) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(handle));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype afterName = line.lastIndexOf(')');
  return afterName >= 0 && line.mid(afterName + 1).trimmed().startsWith('Z');
}

bool isRunning(ProcessHandle handle) {
  if (handle <= 0) return false;
  const bool exists = ::kill(static_cast<pid_t>(handle), 0) == 0 || errno == EPERM;
  return exists && !isZombie(handle);
}

// Executable bits alone do not make a program: files on some mounted
// volumes carry them all, and those are documents to open.
bool isProgram(const QFileInfo& info) {
  if (!info.isFile() || !info.isExecutable()) return false;
  QFile file(info.absoluteFilePath());
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray start = file.read(4);
  return start.startsWith("#!") || start == "\x7F" "ELF";
}

}  // namespace

ProcessHandle ShellRun(const QString& verb, const QString& file, int /*show*/) {
  const QFileInfo info(file);
  if (!isOpenVerb(verb) || !info.exists()) return 0;
  const QString path = info.absoluteFilePath();
  const bool edit = verb.trimmed().compare(u"edit", Qt::CaseInsensitive) == 0;
  if (!edit && isProgram(info)) return 0;
  // The associated application itself, not a launcher that hands the file
  // over and ends: whoever waits for the process waits for the viewer or
  // editor the user works in.
  QStringList command = edit ? textEditorCommand(path) : associatedCommand(path);
  if (command.isEmpty() && !edit) command = {QStringLiteral("xdg-open"), path};
  if (command.isEmpty()) return 0;
  qint64 pid = 0;
  const bool started = QProcess::startDetached(command.first(), command.mid(1), {}, &pid);
  return started ? pid : 0;
}

void WaitForProcessEnd(ProcessHandle handle) {
  if (!isRunning(handle)) return;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!isRunning(handle)) loop.quit();
  });
  poll.start(kPollMs);
  loop.exec();
}

}  // namespace tarvix
