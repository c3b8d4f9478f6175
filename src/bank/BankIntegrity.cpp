/*
 * Checks a bank file under its own SQLite connection. problemsIn gathers every table except info,
 * category and SQLite's own, takes each category's GUID out of that set while checking its stored
 * titles against the category name, and reports whatever tables remain as ownerless.
 */
#include "bank/BankIntegrity.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "bank/BankNames.h"
#include "bank/JetSql.h"

namespace tarvix {
namespace {

QStringList problemsIn(QSqlDatabase& db) {
  QStringList problems;
  QSet<QString> tables;
  QSqlQuery query(db);
  query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                            "AND name NOT IN ('info','category')"));
  while (query.next()) tables << query.value(0).toString();
  if (!query.exec(QStringLiteral("SELECT cat_guid,name FROM category ORDER BY cat_id")))
    return {QStringLiteral("no category table")};
  std::vector<std::pair<QString, QString>> categories;
  while (query.next()) categories.emplace_back(query.value(0).toString(), query.value(1).toString());
  for (const auto& [guid, name] : categories) {
    // remove() also claims the table, so a second category with the same GUID is reported as
    // having no table.
    if (!tables.remove(guid)) {
      problems << QStringLiteral("category %1 has no table").arg(guid);
      continue;
    }
    QSqlQuery titles(db);
    titles.exec(TranslateJetSql(QStringLiteral("SELECT title FROM ") + BracketName(guid)));
    while (titles.next()) {
      const QString path = titles.value(0).toString();
      // E.g. category "Games" with stored path "Bank\Old\Pong" rebuilds as "Bank\Games\Pong",
      // which differs, so it is reported.
      if (path != TitlePath(name, TitleOfPath(path))) problems << QStringLiteral("title %1 not under %2").arg(path, name);
    }
  }
  for (const QString& table : tables) problems << QStringLiteral("table %1 has no category").arg(table);
  return problems;
}

}  // namespace

QStringList BankProblems(const QString& path) {
  const QString name = QStringLiteral("bank-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QStringList problems;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    problems = db.open() ? problemsIn(db) : QStringList{QStringLiteral("cannot open")};
    db.close();
  }
  // db lives in the inner block so its handle is gone before the connection is removed, which Qt
  // expects.
  QSqlDatabase::removeDatabase(name);
  return problems;
}

}  // namespace tarvix
