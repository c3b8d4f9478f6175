#include "project/SqlStatementWatch.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QVariant>

#include "engine/language/Execution.h"

namespace tarvix {
namespace {

// SQLite virtual-machine steps between two callbacks.
constexpr int kStepsPerCallback = 10000;
// The event loop runs at least this often (ms) while a statement runs.
constexpr qint64 kEventGapMs = 10;

int progress(void*) {
  static QElapsedTimer sinceEvents;
  if (!sinceEvents.isValid() || sinceEvents.elapsed() >= kEventGapMs) {
    QCoreApplication::processEvents();
    sinceEvents.start();
  }
  const script::Execution* caller = script::Execution::current();
  return caller && caller->abortRequested() ? 1 : 0;
}

}  // namespace

void watchStatements(const QSqlDatabase& database) {
  const QVariant handle = database.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
  if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData()))
    sqlite3_progress_handler(connection, kStepsPerCallback, progress, nullptr);
}

}  // namespace tarvix
