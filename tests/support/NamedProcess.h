#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tarvix::test {

// A process with the given executable file name (a copy of sleep) that runs
// for a minute, started as this user or, when the tests run as the superuser,
// as the unprivileged user "nobody". Ended with the object.
class NamedProcess {
 public:
  enum class Owner { ThisUser, Nobody };
  NamedProcess(const QString& fileName, Owner owner);
  ~NamedProcess();
  NamedProcess(const NamedProcess&) = delete;
  NamedProcess& operator=(const NamedProcess&) = delete;

  // False when it could not be started (Nobody needs the superuser).
  bool running() const { return process_.state() == QProcess::Running; }
  qint64 processId() const { return process_.processId(); }

  static bool canRunAsNobody();

 private:
  QTemporaryDir dir_;
  QProcess process_;
};

}  // namespace tarvix::test
