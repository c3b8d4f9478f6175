/*
 * Implements the scriptable SQLite query object. Each object adds its own uniquely named Qt SQL
 * connection when it is built and removes it when it is destroyed. Members are dispatched through
 * a static name table. Most of them run inside recorded, which refuses to start while another call
 * on the same object is still running, clears LastError and records any error raised. run
 * prepares, binds and executes one statement for Execute and Query. A non-empty path_ is the
 * single sign that a database is open.
 */
#include "project/IxoSqlEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "base/PromptService.h"
#include "dispatch/SafeArray.h"
#include "project/SqlStatementWatch.h"
#include "project/SqlValues.h"

namespace tarvix::automation {
namespace {

QString className() { return QStringLiteral("IxoSQL.IxoSQLEngine"); }

// The database's own message; the driver's where the failure is the
// driver's own: a wrong parameter count has no database text, and several
// statements in one text come with SQLite's misuse code (21) and its text
// for success, "not an error".
QString messageOf(const QSqlError& error) {
  // For example, an error whose native code is "21" reports the driver's text even when the
  // database text is not empty.
  const bool fromDatabase = !error.databaseText().isEmpty() && error.nativeErrorCode() != QLatin1String("21");
  return fromDatabase ? error.databaseText() : error.driverText();
}

// Rows of a query as a two-dimensional array, rows first; Empty for none.
Variant rowsArray(const std::vector<Variant>& cells, int columnCount) {
  // No rows, or no columns, gives Empty. Six cells with two columns give a 3 by 2 array, filled in
  // the row-by-row order in which query collected the cells.
  if (cells.empty() || columnCount == 0) return {};
  const auto rows = static_cast<std::int32_t>(cells.size() / static_cast<std::size_t>(columnCount));
  auto* array = new SafeArray(VarType::Variant, {{0, rows}, {0, columnCount}});
  Variant result(array);
  std::copy(cells.begin(), cells.end(), array->data().begin());
  return result;
}

}  // namespace

// The table is built once, on first use, and then shared by every object.
const MemberTable<IxoSqlEngine>& IxoSqlEngine::table() {
  static const auto t = MemberTable<IxoSqlEngine>(u"IxoSQLEngine")
                            .method(u"Open", &IxoSqlEngine::open, 1, 1)
                            .method(u"Close", &IxoSqlEngine::close)
                            .method(u"Execute", &IxoSqlEngine::execute, 1, 2)
                            .method(u"Query", &IxoSqlEngine::query, 1, 2)
                            .get(u"Columns", &IxoSqlEngine::columns)
                            .get(u"LastInsertId", &IxoSqlEngine::lastInsertId)
                            .method(u"BeginTransaction", &IxoSqlEngine::beginTransaction)
                            .method(u"Commit", &IxoSqlEngine::commit)
                            .method(u"Rollback", &IxoSqlEngine::rollback)
                            .get(u"Timeout", &IxoSqlEngine::timeout)
                            .let(u"Timeout", &IxoSqlEngine::setTimeout)
                            .get(u"IsOpen", &IxoSqlEngine::isOpen)
                            .get(u"Path", &IxoSqlEngine::path)
                            .get(u"LastError", &IxoSqlEngine::lastError)
                            .method(u"Show", &IxoSqlEngine::show);
  return t;
}

IxoSqlEngine::IxoSqlEngine()
    : connectionName_(QStringLiteral("ixosql-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
}

IxoSqlEngine::~IxoSqlEngine() {
  closeDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

// Passing false returns the connection without opening it.
QSqlDatabase IxoSqlEngine::database() const { return QSqlDatabase::database(connectionName_, false); }

template <class F>
Variant IxoSqlEngine::recorded(F&& action) {
  // A long statement lets the event loop run, and with it other scripts:
  // they may not use the connection until it ends.
  if (busy_) fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("The database is busy with a statement that has not ended"));
  busy_ = true;
  const struct Free {
    bool& busy;
    ~Free() { busy = false; }
  } free{busy_};
  lastError_.clear();
  try {
    return action();
  } catch (AutomationError& error) {
    // Errors that carry no source get the class name as Err.Source.
    if (error.source().isEmpty()) error.setSource(className());
    lastError_ = error.description();
    throw;
  }
}

void IxoSqlEngine::fail(int number, const QString& description) { throw AutomationError(number, description); }

void IxoSqlEngine::requireOpen() const {
  if (path_.isEmpty()) fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("No database is open: call Open first"));
}

void IxoSqlEngine::closeDatabase() {
  if (path_.isEmpty()) return;
  database().close();
  path_.clear();
  columns_.clear();
}

Variant IxoSqlEngine::open(Call& c) {
  return recorded([&] {
    const QString given = c.arg(0).toString();
    // The old database is closed before the new path is checked, so a failed Open leaves no
    // database open.
    closeDatabase();
    if (given.isEmpty()) fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("Open needs the path of a database file"));
    const QFileInfo file(given);
    const QString full = file.absoluteFilePath();
    if (file.isDir()) fail(kPathFileAccessError, QStringLiteral("'%1' is a folder, not a database file").arg(full));
    // For example, "/missing/a.db" fails here with error 76 before the driver is asked to open it.
    if (!file.absoluteDir().exists()) fail(ErrorNumber::PathNotFound, QStringLiteral("The folder of '%1' does not exist").arg(full));

    QSqlDatabase db = database();
    if (!db.isValid()) fail(ErrorNumber::CannotCreateObject, QStringLiteral("The SQLite driver of Qt SQL is not available"));
    db.setDatabaseName(full);
    if (!db.open()) failOpen(full, messageOf(db.lastError()));
    watchStatements(db);
    // The timeout is applied on every open, so a Timeout set before Open takes effect once the
    // database opens.
    applyTimeout();
    // SQLite reads a file only when it first needs it; reading the schema
    // now proves that the file is a database.
    QString probeError;
    {
      // The probe sits in its own scope so that the query is destroyed before db.close().
      QSqlQuery probe(db);
      if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) probeError = messageOf(probe.lastError());
    }
    if (!probeError.isEmpty()) {
      db.close();
      failOpen(full, probeError);
    }
    // path_ is set only after every check has passed, and requireOpen, IsOpen and closeDatabase
    // all rely on it.
    path_ = full;
    return Variant();
  });
}

void IxoSqlEngine::failOpen(const QString& path, const QString& driverMessage) {
  const QFileInfo file(path);
  // A file that exists but cannot be read, or a missing file whose folder cannot be written, gives
  // error 70. Anything else gives error 75.
  const bool denied = file.exists() ? !file.isReadable() : !QFileInfo(file.absolutePath()).isWritable();
  fail(denied ? ErrorNumber::PermissionDenied : kPathFileAccessError,
       QStringLiteral("Cannot open the database '%1': %2").arg(path, driverMessage));
}

void IxoSqlEngine::applyTimeout() {
  QSqlQuery(database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(timeoutMs_));
}

Variant IxoSqlEngine::close(Call&) {
  return recorded([&] {
    closeDatabase();
    return Variant();
  });
}

QSqlQuery IxoSqlEngine::run(Call& c) {
  requireOpen();
  const QString sql = c.arg(0).toString();
  // A statement made only of whitespace counts as empty.
  if (sql.trimmed().isEmpty()) fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("The statement is empty"));
  const std::vector<QVariant> params = c.has(1) ? sqlParameters(c.arg(1)) : std::vector<QVariant>{};
  QSqlQuery q(database());
  // Rows are read only once, in order; real values come back as double.
  q.setForwardOnly(true);
  q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  if (!q.prepare(sql)) fail(ErrorNumber::InvalidProcedureCall, messageOf(q.lastError()));
  for (const QVariant& value : params) q.addBindValue(value);
  if (!q.exec()) fail(ErrorNumber::InvalidProcedureCall, messageOf(q.lastError()));
  return q;
}

qint64 IxoSqlEngine::totalChanges() const {
  QSqlQuery q(database());
  q.exec(QStringLiteral("SELECT total_changes()"));
  return q.next() ? q.value(0).toLongLong() : 0;
}

Variant IxoSqlEngine::execute(Call& c) {
  return recorded([&] {
    requireOpen();
    // Worked example: the total is 10, an UPDATE changes 3 rows and the total becomes 13, so 3 is
    // returned. A CREATE TABLE after it leaves the total at 13, so 0 is returned even though
    // numRowsAffected may still report 3.
    const qint64 before = totalChanges();
    const int affected = run(c).numRowsAffected();
    // SQLite keeps the count of the last INSERT, UPDATE or DELETE through
    // statements that change no rows (CREATE TABLE, SELECT), so a count is
    // only this statement's when the connection's total moved.
    return Variant(static_cast<std::int32_t>(totalChanges() == before ? 0 : affected));
  });
}

Variant IxoSqlEngine::query(Call& c) {
  return recorded([&] {
    QSqlQuery q = run(c);
    const QSqlRecord record = q.record();
    const int columnCount = record.count();
    QStringList names;
    // The names are read before any row is stepped through, so Columns also has them for a query
    // that returns no rows.
    for (int i = 0; i < columnCount; ++i) names << record.fieldName(i);
    std::vector<Variant> cells;
    while (q.next()) {
      for (int i = 0; i < columnCount; ++i) cells.push_back(fromSqlValue(q.value(i), q.isNull(i)));
    }
    // A row that fails while stepping (a lock, an overflow in an expression)
    // ends next() like the last row does: never hand back a partial result.
    if (q.lastError().isValid()) fail(ErrorNumber::InvalidProcedureCall, messageOf(q.lastError()));
    // columns_ changes only when the query succeeds, so a failed Query leaves the previous names
    // in place.
    columns_ = names;
    return rowsArray(cells, columnCount);
  });
}

Variant IxoSqlEngine::columns(Call&) {
  // Not run through recorded, so reading Columns neither clears LastError nor checks busy_;
  // Timeout, IsOpen, Path, LastError and Show read the same way.
  std::vector<Variant> names(columns_.begin(), columns_.end());
  return makeArray(std::move(names));
}

Variant IxoSqlEngine::lastInsertId(Call&) {
  return recorded([&] {
    requireOpen();
    QSqlQuery q(database());
    q.exec(QStringLiteral("SELECT last_insert_rowid()"));
    // When no row comes back the result is 0.
    return q.next() ? fromSqlValue(q.value(0), false) : Variant(0);
  });
}

Variant IxoSqlEngine::beginTransaction(Call&) {
  return recorded([&] {
    requireOpen();
    QSqlDatabase db = database();
    if (!db.transaction()) fail(ErrorNumber::InvalidProcedureCall, messageOf(db.lastError()));
    return Variant();
  });
}

Variant IxoSqlEngine::commit(Call&) {
  return recorded([&] {
    requireOpen();
    QSqlDatabase db = database();
    if (!db.commit()) fail(ErrorNumber::InvalidProcedureCall, messageOf(db.lastError()));
    return Variant();
  });
}

Variant IxoSqlEngine::rollback(Call&) {
  return recorded([&] {
    requireOpen();
    QSqlDatabase db = database();
    if (!db.rollback()) fail(ErrorNumber::InvalidProcedureCall, messageOf(db.lastError()));
    return Variant();
  });
}

Variant IxoSqlEngine::timeout(Call&) { return Variant(static_cast<std::int32_t>(timeoutMs_)); }

Variant IxoSqlEngine::setTimeout(Call& c) {
  return recorded([&] {
    const std::int32_t ms = c.value().toLong();
    if (ms < 0) fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("Timeout cannot be negative"));
    timeoutMs_ = ms;
    // When no database is open, the value is stored and applied at the next Open.
    if (!path_.isEmpty()) applyTimeout();
    return Variant();
  });
}

Variant IxoSqlEngine::isOpen(Call&) { return Variant(!path_.isEmpty()); }

Variant IxoSqlEngine::path(Call&) { return Variant(path_); }

Variant IxoSqlEngine::lastError(Call&) { return Variant(lastError_); }

Variant IxoSqlEngine::show(Call&) {
  QString text = QStringLiteral("No database is open.");
  if (!path_.isEmpty()) {
    // Only ordinary tables are listed, not views or system tables.
    const QStringList tables = database().tables(QSql::Tables);
    text = QStringLiteral("Database: %1\nTables: %2").arg(path_, tables.isEmpty() ? QStringLiteral("(none)") : tables.join(QStringLiteral(", ")));
  }
  prompts().messageBox(text, MsgBox::Information, applicationTitle());
  return {};
}

void registerIxoSqlEngineClass(ClassRegistry& registry) {
  // Each creation through the registry builds a new object with its own connection.
  registry.add(className(), [] { return ObjectRef(new IxoSqlEngine); });
}

}  // namespace tarvix::automation
