/*
 * Creates a bank file from a script. SplitSqlStatements cuts the text at semicolons that lie
 * outside quotes and "--" comments. BuildBankFile runs every statement, translated, in one
 * transaction on a fresh SQLite file. Any failure leaves no file behind and returns the error
 * text; success returns an empty string.
 */
#include "bank/BankFileBuilder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "bank/JetSql.h"

namespace tarvix {
namespace {

QString runAll(QSqlDatabase& db, const QString& sql) {
  if (!db.transaction()) return db.lastError().text();
  for (const QString& statement : SplitSqlStatements(sql)) {
    QSqlQuery query(db);
    if (!query.exec(TranslateJetSql(statement))) {
      const QString error = query.lastError().text() + QStringLiteral("\nSQL=") + statement;
      query.finish();
      db.rollback();
      return error;
    }
  }
  return db.commit() ? QString() : db.lastError().text();
}

}  // namespace

QStringList SplitSqlStatements(QStringView sql) {
  QStringList statements;
  QString current;
  QChar quote;
  bool comment = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (comment) {
      // A comment runs to the end of its line. The newline is kept so the words on either side of
      // it don't join.
      comment = c != u'\n';
      if (!comment) current += c;
      continue;
    }
    if (!quote.isNull()) {
      // A doubled quote closes and reopens at once, so "'it''s'" stays one quoted run.
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
      comment = true;
      continue;
    } else if (c == u';') {
      statements << current.trimmed();
      current.clear();
      continue;
    }
    current += c;
  }
  statements << current.trimmed();
  // Drops the empty pieces that ";;" or a closing semicolon leave.
  statements.removeAll(QString());
  return statements;
}

QString BuildBankFile(const QString& path, const QString& sql) {
  // An old file is removed so SQLite creates a new one instead of adding to it.
  QFile::remove(path);
  const QString name = QStringLiteral("bank-build-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QString error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    error = db.open() ? runAll(db, sql) : db.lastError().text();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  if (!error.isEmpty()) QFile::remove(path);
  return error;
}

}  // namespace tarvix
