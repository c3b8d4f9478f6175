#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace tarvix {

// One running program per user and display. The first start holds a lock
// file and listens on a local socket beside it; a later start finds the lock,
// asks the running program through the socket to bring its main window
// forward (also out of a notification area that may not exist) or to open
// the project the later start was given, and ends.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // folder: where the lock and the socket live; name: unique per user and
  // display (see InstanceName).
  SingleInstance(const QString& folder, const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when no other copy runs: this one now holds the lock and listens.
  // False when another copy runs; it has been asked to come forward, or to
  // open the project when a path is given (made absolute here, as the
  // running copy may have another working folder). A lock file of another
  // user is no copy of this user's program: it is removed.
  bool claim(const QString& projectPath = QString());

  // The per-user runtime folder ($XDG_RUNTIME_DIR), else "tarvix-UID" in
  // the temporary folder, made with mode 0700. Only a folder this user owns
  // and no one else may enter is used: empty when there is none, since a
  // lock another user planted there would keep the program from starting.
  static QString DefaultFolder();
  static QString FallbackFolder();
  // "tarvix-" with the user id and the display name.
  static QString InstanceName();

 signals:
  // A later start asked this program to show its main window.
  void activationRequested();
  // A later start asked this program to open that project (an absolute path).
  void openRequested(const QString& projectPath);

 private:
  void readRequests();

  QString socketPath_;
  QLockFile lock_;
  QLocalServer server_;
};

}  // namespace tarvix
