#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "dispatch/Variant.h"

namespace tarvix::engine {

// The shared variables ("Vars"): a fixed number of numbered slots (1-based),
// each holding a value of any automation type with a help text, a macro text,
// attribute bits and a change flag that every write sets.
//
// Slots 1 .. firstGroupCount form the first group: their values survive a
// restart of the program, kept in the SQLite file "Vars.db" in the folder
// given at construction (no folder: nothing is kept). Object references are
// not kept. Writes are gathered and written out about once a second and when
// the store ends, so a script writing in a tight loop costs no disk traffic.
// The second group starts empty.
//
// The file is kept in write-ahead-log mode. Its troubles are told to the
// user once each, through the reporter (see setVarsProblemReporter):
//  - a damaged file (not a database, or failing its check) is renamed with
//    a time stamp and a fresh store is started, holding what could be read;
//  - a read-only or locked file gives what can be read; writing is tried
//    again, less and less often, with the values kept in their slots (memory
//    does not grow: pending writes are slot numbers);
//  - values still unwritten when the store ends are reported, never dropped
//    in silence.
class VarsStore final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultSlotCount = 2000;
  static constexpr int kDefaultFirstGroupCount = 1000;
  static constexpr int kBreakPointBit = 8;

  explicit VarsStore(QString persistFolder = {}, int slotCount = kDefaultSlotCount,
                     int firstGroupCount = kDefaultFirstGroupCount);
  ~VarsStore() override;

  int count() const { return int(slots_.size()); }
  int firstGroupCount() const { return firstGroupCount_; }

  // Every accessor raises error 9 for an index outside 1 .. count().
  const Variant& value(int index) const;
  void setValue(int index, const Variant& value);
  bool changed(int index) const;
  void setChanged(int index, bool changed);
  const QString& helpText(int index) const;
  void setHelpText(int index, const QString& text);
  const QString& macroText(int index) const;
  void setMacroText(int index, const QString& text);
  int attribute(int index) const;
  void setAttribute(int index, int bits);
  void setAllAttributes(int bits);
  void clearHelpTexts();
  void clearMacroTexts();

  // Writes gathered first-group values now; false when the file could not be
  // written (the values stay pending and are tried again).
  bool flush();

  // The file as the store uses it, and the name a damaged file was given.
  QString databasePath() const;
  const QString& damagedFileKeptAs() const { return damagedKeptAs_; }

 signals:
  // Every write of a value (the change flag is set with it).
  void valueWritten(int index);

 private:
  struct Slot {
    Variant value;
    QString help;
    QString macro;
    int attribute = 0;
    bool changed = false;
  };

  Slot& slot(int index);
  const Slot& slot(int index) const;
  void load();
  void setDamagedFileAside(const QString& reason);
  void scheduleRetry();
  // Tells the user once for each kind of trouble until a write succeeds.
  void report(const QString& kind, const QString& message);

  std::vector<Slot> slots_;
  int firstGroupCount_;
  QString folder_;
  QString connectionName_;
  QSet<int> pending_;
  QTimer flushTimer_;
  int retryDelayMs_;
  QSet<QString> reported_;
  QString damagedKeptAs_;
};

// Where the Vars store tells the user about its file's troubles: standard
// error unless the program installs its own (the message log with a
// warning box). An empty function restores standard error. What was
// reported to standard error before is told to the next reporter as well.
void setVarsProblemReporter(std::function<void(const QString&)> reporter);

}  // namespace tarvix::engine
