#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

#include "BusClient.h"
#include "Output.h"

class QDBusMessage;

namespace tarvixctl {

// A whole number written in decimal, or nothing.
std::optional<int> wholeNumber(const QString& text);

// The commands of tarvixctl (see usage()). Each returns the exit code.
class Commands : public QObject {
  Q_OBJECT

 public:
  explicit Commands(bool json);

  int run(const QStringList& words);
  static QString usage();

 private slots:
  void onVarsChanged(const QDBusMessage& message);
  void onLogLine(const QDBusMessage& message);
  void onTarvixGone();

 private:
  struct Row {
    int number = 0;
    QString file, startup;
    int state = 0;
    bool system = false, checked = false, locked = false;
    QString path;  // the instance's object path
  };

  int status();
  int runCommand(const QString& command, const QStringList& words);
  int windowCommand(const QString& command, const QStringList& words);
  // break, unbreak, stack, variables.
  int debug(const QString& command, const QStringList& words);
  int open(const QStringList& words);
  int save(const QStringList& words);
  int scheduler(const QStringList& words);
  int vars(const QStringList& words);
  int varsWatch(const QStringList& numbers);
  static QString notASlotNumber(const QString& word);
  // A failed Vars call on `slot`: names the slot range, or for a write of
  // `value` the form the value takes; the exit code.
  int varsFailed(int slot, const QString& value = {});
  int csv(const QStringList& words);
  int mqtt(const QStringList& words);
  int mqttShow();
  int mqttMap(const QStringList& words);
  int log(const QStringList& words);
  int service(const QStringList& words);
  int web();

  std::optional<QList<Row>> rows();
  // The rows TARGET names: a list number, a file name (as the list shows it
  // or without its folder) or "all".
  std::optional<QList<Row>> targets(const QString& target);
  int forEachTarget(const QString& target, const QString& member, int mode);
  // Runs the event loop until Tarvix leaves the bus or the process is
  // stopped; signals are printed meanwhile.
  int follow();
  int failed();
  int usageError(const QString& message);
  bool connected();
  bool call(const QString& path, const QString& className, const QString& member, const QVariantList& arguments = {},
            QVariant* result = nullptr);

  BusClient bus_;
  Output out_;
  QSet<int> watched_;
};

// "running", "idle", "paused" or "error" for a script state.
QString stateName(int state);

}  // namespace tarvixctl
