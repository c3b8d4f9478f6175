#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "dispatch/ClassRegistry.h"
#include "dispatch/DispatchClass.h"

namespace tarvix::automation {

// "IxoSQL.IxoSQLEngine": a small query object over one SQLite database file,
// shared with every script of a project (by default under the name "Qdb").
//
//   Qdb.Open "/home/me/plant.db"
//   Qdb.Execute "CREATE TABLE IF NOT EXISTS log (t TEXT, v REAL)"
//   Qdb.Execute "INSERT INTO log VALUES (?, ?)", Array(Now, 12.5)
//   rows = Qdb.Query("SELECT t, v FROM log WHERE v > ?", 10)
//   If Not IsEmpty(rows) Then Ext.Print rows(0, 1)
//
// Members:
//   Open path             opens the database file, creating it when missing;
//                         an open database is closed first.
//   Close                 closes the database (a transaction not committed is
//                         rolled back); nothing happens when none is open.
//   Execute(sql [, params])  runs one statement; returns the number of rows
//                         it inserted, changed or deleted (0 for others).
//   Query(sql [, params]) runs one statement and returns its rows as a
//                         two-dimensional array, rows first, both from 0:
//                         rows(r, c); Empty when there are no rows.
//   Columns               the column names of the last Query (also when it
//                         gave no rows), an array from 0; empty (UBound -1)
//                         before the first query.
//   LastInsertId          the row id of the last row inserted on this
//                         connection (0 before the first).
//   BeginTransaction, Commit, Rollback   group statements into one change.
//   Timeout               read/write: milliseconds a statement waits for a
//                         database that another connection has locked
//                         before it fails (default 2000; 0 fails at once).
//   IsOpen                True while a database is open.
//   Path                  the full path of the open database ("" when none).
//   LastError             the description of the error the last call raised
//                         ("" after a call that succeeded).
//   Show                  a message box naming the open database and its tables.
//
// One statement per call: a text holding several is refused (error 5).
// Parameters: "?" placeholders in the statement take params in order. params
// is an array (Array(1, "a", Null)), or a single value for one placeholder;
// a Byte array is one BLOB. What is stored: Empty and Null as NULL, whole
// numbers as integers, Boolean as -1 or 0, Single, Double and Currency as
// reals, a Date as the text "yyyy-mm-dd hh:nn:ss" ("yyyy-mm-dd" for a whole
// day; SQLite's date functions read both), a String as text, a Byte array as a blob. What comes back:
// integers as Long (Double when they do not fit 32 bits), reals as Double,
// text as String, NULL as Null, blobs as Byte arrays.
//
// Errors (Err.Number; Err.Source is "IxoSQL.IxoSQLEngine"):
//   5   invalid procedure call: bad SQL or a failed statement (the
//       description is the database's own message, "no such table: x"), a
//       wrong number of parameters, a parameter array of more than one
//       dimension, an empty statement or path, a call that needs an open
//       database while none is open, a transaction call out of order, a
//       negative Timeout
//   13  type mismatch: a parameter that cannot be stored (an error value, an
//       array other than a Byte array, an object without a value)
//   70  permission denied: the file or its folder may not be read or written
//   75  path/file access error: the path is a folder, or the file is not a
//       database or cannot be opened for another reason
//   76  path not found: the folder of the file does not exist
//   429 the SQLite driver of Qt SQL is missing
//
// Every object has its own connection, so two objects may open the same file.
class IxoSqlEngine final : public DispatchClass<IxoSqlEngine> {
 public:
  static const MemberTable<IxoSqlEngine>& table();
  static constexpr int kDefaultTimeoutMs = 2000;

  IxoSqlEngine();
  ~IxoSqlEngine() override;

 private:
  Variant open(Call& c);
  Variant close(Call& c);
  Variant execute(Call& c);
  Variant query(Call& c);
  Variant columns(Call& c);
  Variant lastInsertId(Call& c);
  Variant beginTransaction(Call& c);
  Variant commit(Call& c);
  Variant rollback(Call& c);
  Variant timeout(Call& c);
  Variant setTimeout(Call& c);
  Variant isOpen(Call& c);
  Variant path(Call& c);
  Variant lastError(Call& c);
  Variant show(Call& c);

  // Error 75, which the shared error list does not name.
  static constexpr int kPathFileAccessError = 75;

  QSqlDatabase database() const;
  // Runs a member's work: LastError is cleared first and keeps the
  // description of an error the work raises.
  template <class F>
  Variant recorded(F&& action);
  [[noreturn]] static void fail(int number, const QString& description);
  [[noreturn]] static void failOpen(const QString& path, const QString& driverMessage);
  void requireOpen() const;
  void closeDatabase();
  void applyTimeout();
  // Prepares, binds and runs the statement of a call (argument 0, params 1).
  QSqlQuery run(Call& c);
  qint64 totalChanges() const;

  QString connectionName_;
  bool busy_ = false;  // a member call is running (a long statement lets events run)
  QString path_;
  QString lastError_;
  QStringList columns_;
  int timeoutMs_ = kDefaultTimeoutMs;
};

// Adds "IxoSQL.IxoSQLEngine".
void registerIxoSqlEngineClass(ClassRegistry& registry);

}  // namespace tarvix::automation
