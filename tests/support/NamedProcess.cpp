/*
 * Copies /bin/sleep under the chosen name into a private folder and runs it for 60 seconds, either
 * directly or through setpriv with the user and group id of nobody. Any failure ends the
 * constructor early, so running() stays false. Before returning it waits until /proc shows the
 * copy as the executable, so callers that look the process up by name find it rather than setpriv.
 */
#include "support/NamedProcess.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace tarvix::test {

namespace {

constexpr const char* kNobodyId = "65534";

// The new process has replaced its starter (setpriv) once its executable
// link names the copy.
bool runsAs(qint64 pid, const QString& executable) {
  // Only file names are compared, so the folder part of the link does not matter.
  const QString link = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
  return QFileInfo(link).fileName() == QFileInfo(executable).fileName();
}

}  // namespace

NamedProcess::NamedProcess(const QString& fileName, Owner owner) {
  if (!dir_.isValid() || (owner == Owner::Nobody && !canRunAsNobody())) return;
  const QString program = dir_.filePath(fileName);
  if (!QFile::copy(QStringLiteral("/bin/sleep"), program)) return;
  // Another user must reach and run the copy.
  const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
  QFile::setPermissions(dir_.path(), everyone);
  QFile::setPermissions(program, everyone);
  if (owner == Owner::Nobody) {
    process_.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(QLatin1String(kNobodyId)),
                                               QStringLiteral("--regid=%1").arg(QLatin1String(kNobodyId)),
                                               QStringLiteral("--clear-groups"), program, QStringLiteral("60")});
  } else {
    process_.start(program, {QStringLiteral("60")});
  }
  if (!process_.waitForStarted()) return;
  // At most 100 waits of 20 ms, about two seconds, ending early if the process stops.
  for (int i = 0; i < 100 && running() && !runsAs(processId(), program); ++i) QThread::msleep(20);
}

NamedProcess::~NamedProcess() {
  if (!running()) return;
  process_.kill();
  process_.waitForFinished();
}

bool NamedProcess::canRunAsNobody() { return ::geteuid() == 0; }

}  // namespace tarvix::test
