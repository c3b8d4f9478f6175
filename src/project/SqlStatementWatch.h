#pragma once

#include <QSqlDatabase>

namespace tarvix {

// Keeps a script's statements on a SQLite connection within reach. They run
// on the UI thread inside the script's call, so a statement that runs long (a
// recursive query without an end) would freeze the program and outlive a
// Stop. Once installed, SQLite calls back every few thousand steps; the
// callback lets the event loop run now and then, so the program stays
// responsive and a Stop can arrive, and interrupts the statement once the
// script that runs it has been asked to stop (the statement then fails).
void watchStatements(const QSqlDatabase& database);

}  // namespace tarvix
