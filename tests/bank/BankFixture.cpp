/*
 * Implements BankFixture's helpers. It builds master SQL from the repository's schema file, a
 * version row in info and the caller's SQL, then starts a ProgramBank over a master/user folder
 * pair in a temporary folder. It reads the user bank through a short-lived SQLite connection of
 * its own, which tests also use to tamper with the file. makeMaster must come before startBank,
 * because the bank works from whatever master file exists when it starts.
 */
#include "BankFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include "bank/BankFileBuilder.h"
#include "bank/BankIntegrity.h"
#include "bank/ProgramTable.h"
#include "lang/modLocale.h"

namespace tarvix::test {
namespace {

// Makes an SQL string literal by doubling each single quote, so O'Brien becomes 'O''Brien'. The
// parameter is taken by value because replace changes it in place.
QString quoted(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

QString schema() {
  // The schema sits three folders above the test data folder. A failed open is only recorded, and
  // the function then returns empty text.
  QFile file(QDir::cleanPath(QStringLiteral(TARVIX_TEST_DATA "/../../../resources/bank/schema.sql")));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

}  // namespace

QString MasterSql(const QString& version, const QString& content) {
  // The leading ";" ends the schema's last statement before the version row follows. An empty
  // version is stored as ''.
  return schema() + QStringLiteral(";\nINSERT INTO info VALUES('version',%1);\n").arg(quoted(version)) + content;
}

QString CategorySql(const QString& guid, const QString& name,
                    const std::vector<std::tuple<QString, QString, QString>>& programs, bool locked) {
  // The lock is written with the Jet words True and False, which the dialect translation turns
  // into 1 and 0.
  QString sql = QStringLiteral("INSERT INTO category(cat_guid,name,locked) VALUES(%1,%2,%3);\n")
                    .arg(quoted(guid), quoted(name), locked ? QStringLiteral("True") : QStringLiteral("False"));
  sql += CreateProgramTableSql(guid) + QStringLiteral(";\n");
  for (const auto& [title, source, readme] : programs)
    sql += QStringLiteral("INSERT INTO [%1](title,source,readme) VALUES(%2,%3,%4);\n")
               .arg(guid, quoted(QStringLiteral("Bank\\") + name + u'\\' + title), quoted(source), quoted(readme));
  return sql;
}

// folder is declared before files, so the temporary folder exists when its paths are taken. The
// UUID connection name keeps the inspector connection apart from every other named connection in
// Qt's global registry.
BankFixture::BankFixture()
    : files(BankFiles::in(folder.filePath(QStringLiteral("master")), folder.filePath(QStringLiteral("user")),
                          QStringLiteral("en"))),
      inspectorName_(QUuid::createUuid().toString()) {
  QDir().mkpath(folder.filePath(QStringLiteral("master")));
  QDir().mkpath(folder.filePath(QStringLiteral("user")));
}

BankFixture::~BankFixture() = default;

// English (1033) makes LStr return the texts the tests compare messages with.
void BankFixture::SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

void BankFixture::makeMaster(const QString& version, const QString& content) {
  // BuildBankFile returns an error text, and an empty text means success.
  ASSERT_EQ(BuildBankFile(files.master, MasterSql(version, content)), QString());
}

ProgramBank& BankFixture::startBank() {
  bank = std::make_unique<ProgramBank>(files);
  // Startup failures are not returned here. They show up as records in prompts, which tests check.
  bank->InitBank();
  return *bank;
}

QStringList BankFixture::userColumn(const QString& sql) {
  QStringList values;
  {
    // db and query live in the inner block so both are destroyed before removeDatabase. Otherwise
    // Qt would warn that the connection is still in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), inspectorName_);
    db.setDatabaseName(files.user);
    EXPECT_TRUE(db.open());
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    while (query.next()) values << query.value(0).toString();
  }
  QSqlDatabase::removeDatabase(inspectorName_);
  return values;
}

QVariant BankFixture::userValue(const QString& sql) {
  const QStringList values = userColumn(sql);
  // An empty result gives a null QVariant, so toString() yields "" and toInt() yields 0.
  return values.isEmpty() ? QVariant() : QVariant(values.first());
}

QStringList BankFixture::tables() {
  // Leaves out SQLite's own tables and the two fixed ones, so only the program tables named by
  // category GUID remain.
  return userColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                                   "AND name NOT IN ('info','category') ORDER BY name"));
}

// BankProblems lists inconsistencies, and an empty list means every category row matches a program
// table.
void BankFixture::expectConsistent() { EXPECT_EQ(BankProblems(files.user), QStringList()); }

QStringList BankFixture::messages() const {
  QStringList texts;
  for (const auto& record : prompts.records) texts << record.text;
  return texts;
}

}  // namespace tarvix::test
