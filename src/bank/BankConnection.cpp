/*
 * Wraps one SQLite connection registered with Qt under a name made unique by a random UUID, so
 * several banks can be open at once without their names clashing. Open, Run and InTransaction each
 * show a failure in a warning box and then return false or nothing, leaving the caller only to
 * stop.
 */
#include "bank/BankConnection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

#include "bank/JetSql.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

constexpr int kMissingFile = 23001;

void warn(const QString& text) { prompts().messageBox(text, MsgBox::Exclamation, applicationTitle()); }

}  // namespace

BankConnection::BankConnection()
    : name_(QStringLiteral("bank-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
}

BankConnection::~BankConnection() {
  Close();
  // Closed before the name is removed; the QSqlDatabase copies from database() are all locals, so
  // none is still held here.
  QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase BankConnection::database() const { return QSqlDatabase::database(name_, false); }

bool BankConnection::Open(const QString& path) {
  QSqlDatabase db = database();
  // An open connection returns true whatever path is given.
  if (db.isOpen()) return true;
  // SQLite would make an empty database for a missing file; a bank is never made that way.
  if (!QFileInfo(path).isFile()) {
    warn(LFormat(kMissingFile, path));
    return false;
  }
  db.setDatabaseName(path);
  // Waits up to 2 s for a lock held elsewhere before a statement fails as busy.
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
  if (!db.open()) {
    warn(db.lastError().text());
    return false;
  }
  return true;
}

void BankConnection::Close() {
  QSqlDatabase db = database();
  if (db.isOpen()) db.close();
}

bool BankConnection::isOpen() const { return database().isOpen(); }

std::optional<QSqlQuery> BankConnection::Run(const QString& statement, const QVariantList& values) {
  QSqlQuery query(database());
  query.setForwardOnly(true);
  // A failed prepare carries through ok, so exec is skipped. The values bind to the "?" marks in
  // order.
  bool ok = query.prepare(TranslateJetSql(statement));
  for (const QVariant& value : values) query.addBindValue(value);
  ok = ok && query.exec();
  if (!ok) {
    warn(query.lastError().text() + QStringLiteral("\r\nSQL=") + statement);
    return std::nullopt;
  }
  return query;
}

bool BankConnection::InTransaction(const std::function<bool()>& steps) {
  QSqlDatabase db = database();
  if (!db.transaction()) {
    warn(db.lastError().text());
    return false;
  }
  bool done = false;
  // An exception is treated like false, so the transaction is rolled back instead of left open.
  try {
    done = steps();
  } catch (...) {
    done = false;
  }
  if (done && db.commit()) return true;
  db.rollback();
  return false;
}

}  // namespace tarvix
