/*
 * Keeps the numbered slots in memory and saves the first group's values to a SQLite file in the
 * given folder. The constructor loads the file once. Each first-group write adds its slot number
 * to pending_ and starts a single-shot timer, whose timeout calls flush to write every pending
 * slot in one transaction. A failed flush doubles the timer delay up to a minute, and a successful
 * one resets it. Troubles go through report(), at most once per kind: to the installed reporter,
 * or to standard error and a buffer the next reporter receives. The destructor makes a last flush.
 */
#include "engine/store/VarsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <utility>
#include <cstdio>

#include "dispatch/AutomationError.h"
#include "engine/converter/ValueText.h"

namespace tarvix::engine {

namespace {

// Both the delay that gathers writes and the first retry delay.
constexpr int kFlushDelayMs = 1000;
// A file that refuses writes is tried again after longer and longer waits.
constexpr int kMaxRetryDelayMs = 60 * 1000;
// How long SQLite waits on a file another connection holds before failing as busy.
constexpr int kBusyTimeoutMs = 250;

// SQLite's primary result codes, as the driver reports them.
enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, Corrupt = 11, NotADatabase = 26 };

// SQLite's extended result codes keep the primary code in their low byte, so extended codes
// compare equal to their primary ones.
int sqliteCode(const QSqlError& error) { return error.nativeErrorCode().toInt() & 0xFF; }
bool isDamage(const QSqlError& error) {
  const int code = sqliteCode(error);
  return code == Corrupt || code == NotADatabase;
}

// One reporter for the whole process, shared by every store.
std::function<void(const QString&)>& problemReporter() {
  static std::function<void(const QString&)> reporter;
  return reporter;
}

// Opens (and closes when it goes) one connection to the store's file.
class Connection {
 public:
  // name_ is the store's UUID-based name, so stores never share a Qt connection. Load and flush
  // reuse it for one Connection at a time. Queries and QSqlDatabase copies must be gone before the
  // destructor removes the connection, which callers get by declaring them after the Connection in
  // the same scope.
  Connection(const QString& name, const QString& path, const QString& options = {}) : name_(name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    // Extra driver options follow the busy timeout; load passes read-only URI options.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;").arg(kBusyTimeoutMs) + options);
    if (!db.open()) {
      error_ = db.lastError();
      return;
    }
    open_ = true;
  }
  ~Connection() { QSqlDatabase::removeDatabase(name_); }
  bool isOpen() const { return open_; }
  // Passing false keeps the lookup from opening the connection again.
  QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
  const QSqlError& error() const { return error_; }

  // Runs a statement; false (with error()) when it fails.
  bool exec(const QString& statement) {
    QSqlQuery query(database());
    if (query.exec(statement)) return true;
    error_ = query.lastError();
    return false;
  }
  // Write-ahead logging and the table; false when the file refuses them.
  bool prepareForWriting() {
    // If write-ahead logging is refused, the table statement is not run.
    return exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
           exec(QStringLiteral("CREATE TABLE IF NOT EXISTS vars (slot INTEGER PRIMARY KEY, value TEXT NOT NULL)"));
  }

 private:
  QString name_;
  QSqlError error_;
  bool open_ = false;
};

}  // namespace

// Reports made while no reporter listened (the process store opens before
// the program's window): the next reporter hears them too.
QStringList& unheardReports() {
  static QStringList reports;
  return reports;
}

void setVarsProblemReporter(std::function<void(const QString&)> reporter) {
  problemReporter() = std::move(reporter);
  if (!problemReporter()) return;
  // The buffer is emptied before the reporter runs, so each buffered message is delivered once.
  const QStringList unheard = std::exchange(unheardReports(), {});
  for (const QString& message : unheard) problemReporter()(message);
}

// There is at least one slot, and the first group is clamped to 0 .. count(): asking for 10 slots
// with a first group of 50 gives 10 slots, all in the first group.
VarsStore::VarsStore(QString persistFolder, int slotCount, int firstGroupCount)
    : slots_(std::size_t(qMax(1, slotCount))),
      firstGroupCount_(qBound(0, firstGroupCount, int(slots_.size()))),
      folder_(std::move(persistFolder)),
      connectionName_(QStringLiteral("vars-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      retryDelayMs_(kFlushDelayMs) {
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(kFlushDelayMs);
  connect(&flushTimer_, &QTimer::timeout, this, [this] {
    // A failed timed flush keeps pending_ and re-arms the timer with a longer delay.
    if (!flush()) scheduleRetry();
  });
  // Without a folder nothing is read, and setValue and flush never touch a file.
  if (!folder_.isEmpty()) load();
}

VarsStore::~VarsStore() {
  // The last chance to write; what remains pending is counted in the report.
  if (flush()) return;
  report(QStringLiteral("lost"), QStringLiteral("Vars: %1 value(s) of the first group could not be saved to %2.")
                                     .arg(pending_.size())
                                     .arg(databasePath()));
}

QString VarsStore::databasePath() const { return QDir(folder_).filePath(QStringLiteral("Vars.db")); }

void VarsStore::report(const QString& kind, const QString& message) {
  // A kind already told is not told again. A successful flush forgets "unwritable", so a later
  // write failure is reported anew.
  if (reported_.contains(kind)) return;
  reported_.insert(kind);
  if (problemReporter()) {
    problemReporter()(message);
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(message));
  unheardReports().append(message);
}

void VarsStore::scheduleRetry() {
  // The delay doubles from its current value: 1000 gives retries after 2000, 4000, 8000 ms and so
  // on, and from 64000 on it stays at 60000.
  retryDelayMs_ = qMin(retryDelayMs_ * 2, kMaxRetryDelayMs);
  flushTimer_.start(retryDelayMs_);
}

// A kept value that no longer reads back (a damaged row) is skipped: the slot
// starts empty rather than the whole store failing.
void VarsStore::load() {
  // No file yet: every slot starts empty and nothing is pending.
  if (!QFile::exists(databasePath())) return;
  QString damage, problem;
  // On a read-only or full disk SQLite cannot make the files write-ahead
  // logging needs beside the database: the file is then read as it stands.
  const QString asItStands = QUrl::fromLocalFile(databasePath()).toString() + QStringLiteral("?immutable=1");
  // The plain path is tried first, then the read-only form. continue moves on to the next attempt,
  // and break ends the loop.
  for (const auto& [name, options] : {std::pair{databasePath(), QString()},
                                      std::pair{asItStands, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")}}) {
    Connection connection(connectionName_, name, options);
    if (!connection.isOpen()) {
      problem = connection.error().text();
      continue;
    }
    QSqlQuery query(connection.database());
    // A file without the table (an empty one) holds no values.
    if (query.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'vars'")) &&
        !query.next())
      return;
    if (!query.exec(QStringLiteral("SELECT slot, value FROM vars"))) {
      // Damage is not read again in the read-only form: the file is set aside instead. Other
      // failures try the next form.
      if (isDamage(query.lastError())) {
        damage = query.lastError().text();
        break;
      }
      problem = query.lastError().text();
      continue;
    }
    while (query.next()) {
      const int index = query.value(0).toInt();
      // Rows outside the first group are ignored: with 1000 first-group slots, a row for slot 1500
      // is skipped.
      if (index < 1 || index > firstGroupCount_) continue;
      try {
        slots_[std::size_t(index - 1)].value = textToValue(query.value(1).toString());
        // Read slots are marked pending so that a damaged file's readable values can be written
        // into the fresh one.
        pending_.insert(index);
      } catch (const AutomationError&) {
      }
    }
    // Stepping through the rows can stop at a damaged page; the error shows only after the loop.
    if (query.lastError().isValid() && isDamage(query.lastError())) damage = query.lastError().text();
    // quick_check returns the single row "ok" on a sound file; otherwise its first row becomes the
    // reason.
    if (damage.isEmpty() && query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() &&
        query.value(0).toString() != QLatin1String("ok"))
      damage = query.value(0).toString();
    // A successful read makes any earlier attempt's failure moot.
    problem.clear();
    break;
  }
  if (!problem.isEmpty())
    report(QStringLiteral("unreadable"), QStringLiteral("Vars: %1 cannot be read (%2); the first group starts empty.")
                                             .arg(databasePath(), problem));
  // What was read is written back only where it has to be: into a fresh
  // file that replaces a damaged one.
  if (damage.isEmpty()) pending_.clear();
  else setDamagedFileAside(damage);
}

void VarsStore::setDamagedFileAside(const QString& reason) {
  // The damaged file keeps its name with ".damaged-" and the time it was set aside, as
  // yyyyMMdd-HHmmss.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QString aside = databasePath() + QStringLiteral(".damaged-") + stamp;
  bool moved = QFile::rename(databasePath(), aside);
  // Write-ahead files move with the database under the same suffix. moved ends false if any rename
  // fails.
  for (const char* suffix : {"-wal", "-shm"})
    if (QFile::exists(databasePath() + QLatin1String(suffix)))
      moved = QFile::rename(databasePath() + QLatin1String(suffix), aside + QLatin1String(suffix)) && moved;
  if (moved) damagedKeptAs_ = aside;
  report(QStringLiteral("damaged"),
         moved ? QStringLiteral("Vars: %1 is damaged (%2). It was kept as %3 and a new store was started with the "
                                "values that could be read.")
                     .arg(databasePath(), reason, aside)
               : QStringLiteral("Vars: %1 is damaged (%2) and could not be set aside.").arg(databasePath(), reason));
  // A delay of 0 writes the read values into the new file at the next turn of the event loop.
  if (!pending_.isEmpty()) flushTimer_.start(0);
}

bool VarsStore::flush() {
  // Nothing pending, or no folder: nothing to do, and that counts as success.
  if (pending_.isEmpty() || folder_.isEmpty()) return true;
  QString problem;
  bool written = false;
  if (!QDir().mkpath(folder_)) {
    problem = QStringLiteral("the folder cannot be made");
  } else {
    Connection connection(connectionName_, databasePath());
    if (connection.isOpen() && connection.prepareForWriting()) {
      QSqlDatabase db = connection.database();
      db.transaction();
      QSqlQuery upsert(db);
      upsert.prepare(QStringLiteral("INSERT OR REPLACE INTO vars (slot, value) VALUES (?, ?)"));
      QSqlQuery remove(db);
      remove.prepare(QStringLiteral("DELETE FROM vars WHERE slot = ?"));
      bool ok = true;
      QSqlError failure;
      for (const int index : std::as_const(pending_)) {
        const Variant& value = slots_[std::size_t(index - 1)].value;
        // Empty and object values are not kept: their rows are deleted, so the slot starts empty
        // after a restart.
        QSqlQuery& query = value.isEmpty() || value.isObject() ? remove : upsert;
        query.addBindValue(index);
        // Bound in placeholder order: the slot number first, then the value's text.
        if (&query == &upsert) query.addBindValue(valueToText(value));
        if (!query.exec()) {
          ok = false;
          failure = query.lastError();
          break;
        }
      }
      if (ok && !db.commit()) {
        ok = false;
        failure = db.lastError();
      }
      // On any failure the transaction is rolled back; pending_ is kept whole, so the next try
      // writes every slot again.
      if (!ok) db.rollback();
      written = ok;
      if (!ok) problem = failure.text();
    } else {
      problem = connection.error().text();
    }
  }
  if (!written) {
    report(QStringLiteral("unwritable"),
           QStringLiteral("Vars: %1 cannot be written (%2); the values stay in memory and writing is tried again.")
               .arg(databasePath(), problem));
    return false;
  }
  // Success resets the backoff to its first delay.
  pending_.clear();
  retryDelayMs_ = kFlushDelayMs;
  reported_.remove(QStringLiteral("unwritable"));
  return true;
}

VarsStore::Slot& VarsStore::slot(int index) {
  // Slots count from 1: index 1 is slots_[0], and 0 or count() + 1 raises the error.
  if (index < 1 || index > count()) raiseError(ErrorNumber::SubscriptOutOfRange);
  return slots_[std::size_t(index - 1)];
}

const VarsStore::Slot& VarsStore::slot(int index) const {
  if (index < 1 || index > count()) raiseError(ErrorNumber::SubscriptOutOfRange);
  return slots_[std::size_t(index - 1)];
}

const Variant& VarsStore::value(int index) const { return slot(index).value; }

void VarsStore::setValue(int index, const Variant& value) {
  Slot& target = slot(index);
  target.value = value.deref();
  target.changed = true;
  // Only first-group writes with a folder are queued; second-group values never reach the disk.
  if (index <= firstGroupCount_ && !folder_.isEmpty()) {
    pending_.insert(index);
    // A running timer, whether gathering or in backoff, is not restarted. A script writing every
    // 10 ms therefore gets one flush about a second after its first write, not one pushed back by
    // each write.
    if (!flushTimer_.isActive()) flushTimer_.start(retryDelayMs_);
  }
  // Emitted for every write, first group or not.
  emit valueWritten(index);
}

bool VarsStore::changed(int index) const { return slot(index).changed; }
void VarsStore::setChanged(int index, bool changed) { slot(index).changed = changed; }
const QString& VarsStore::helpText(int index) const { return slot(index).help; }
void VarsStore::setHelpText(int index, const QString& text) { slot(index).help = text; }
const QString& VarsStore::macroText(int index) const { return slot(index).macro; }
void VarsStore::setMacroText(int index, const QString& text) { slot(index).macro = text; }
int VarsStore::attribute(int index) const { return slot(index).attribute; }
void VarsStore::setAttribute(int index, int bits) { slot(index).attribute = bits; }

void VarsStore::setAllAttributes(int bits) {
  for (Slot& each : slots_) each.attribute = bits;
}

void VarsStore::clearHelpTexts() {
  for (Slot& each : slots_) each.help.clear();
}

void VarsStore::clearMacroTexts() {
  for (Slot& each : slots_) each.macro.clear();
}

}  // namespace tarvix::engine
