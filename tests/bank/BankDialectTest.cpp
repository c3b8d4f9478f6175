/*
 * Checks the text helpers under the bank. TranslateJetSql turns Jet-dialect statements into SQLite
 * ones, CreateProgramTableSql gives the program-table statement, SplitSqlStatements cuts a script
 * into statements, and BankVersionOf reads a version number. Most tests are table-driven and
 * stream the input as the failure message, so a broken case names itself.
 */
#include <gtest/gtest.h>

#include "bank/BankFileBuilder.h"
#include "bank/BankVersion.h"
#include "bank/JetSql.h"
#include "bank/ProgramTable.h"

namespace tarvix {
namespace {

// The cases pin several rules. Text inside single or double quotes is never touched. Brackets
// become double-quoted identifiers, doubling an inner double quote (we"ird → "we""ird"). True and
// False become 1 and 0, and COUNTER becomes INTEGER PRIMARY KEY AUTOINCREMENT. Sizes are dropped
// from TEXT(50). Only whole words match, so TrueValue and Memos survive. An unclosed bracket still
// yields a quoted identifier.
TEST(JetSql, TranslatesTheDialectWordsOutsideQuotesOnly) {
  const struct {
    const char* jet;
    const char* sqlite;
  } cases[] = {
      {"CREATE TABLE [A-1](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),attribute LONG)",
       "CREATE TABLE \"A-1\"(prg_id INTEGER PRIMARY KEY AUTOINCREMENT,source TEXT,locked INTEGER,version TEXT,"
       "attribute INTEGER)"},
      {"create table t(id counter, x yesno default true)",
       "create table t(id INTEGER PRIMARY KEY AUTOINCREMENT, x INTEGER default 1)"},
      {"UPDATE category SET locked =True WHERE cat_id=3", "UPDATE category SET locked =1 WHERE cat_id=3"},
      {"INSERT INTO t VALUES('True MEMO [x]',\"long\",False)", "INSERT INTO t VALUES('True MEMO [x]',\"long\",0)"},
      {"SELECT 'it''s True' FROM [we\"ird]", "SELECT 'it''s True' FROM \"we\"\"ird\""},
      {"SELECT title, locked FROM [G] WHERE prg_id > ?", "SELECT title, locked FROM \"G\" WHERE prg_id > ?"},
      {"SELECT TrueValue, Memos FROM t", "SELECT TrueValue, Memos FROM t"},
      {"SELECT text('x)'), [unclosed", "SELECT TEXT('x)'), \"unclosed\""},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateJetSql(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite)) << c.jet;
}

TEST(JetSql, TheProgramTableStatementIsTheOneLineTheBankAlwaysUsed) {
  EXPECT_EQ(CreateProgramTableSql(QStringLiteral("G")),
            QStringLiteral("CREATE TABLE [G](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),"
                           "title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50))"));
}

TEST(BankSqlText, SplitsOnSemicolonsOutsideQuotesAndDropsComments) {
  // The input mixes a comment line holding a semicolon, quoted semicolons and "--", a trailing
  // comment, an empty statement ";  ;" and a last statement with no semicolon.
  const QStringList statements = SplitSqlStatements(
      u"-- a comment; with a semicolon\nINSERT INTO t VALUES('a;b -- not a comment');\n\n"
      u"INSERT INTO t VALUES(\"x;y\") -- trailing\n;  ;\nSELECT 1");
  // Comments run from "--" to the line end and are dropped. Quoted semicolons do not split, empty
  // statements vanish, and the unterminated last statement is kept.
  EXPECT_EQ(statements, (QStringList{QStringLiteral("INSERT INTO t VALUES('a;b -- not a comment')"),
                                     QStringLiteral("INSERT INTO t VALUES(\"x;y\")"), QStringLiteral("SELECT 1")}));
}

TEST(BankVersion, ReadsTheLeadingDecimalNumber) {
  const struct {
    const char* text;
    float version;
  } cases[] = {{"2", 2.0f}, {"1.5", 1.5f}, {"1.10", 1.1f}, {"1.9", 1.9f}, {" 3.25 beta", 3.25f},
               {"", 0.0f},  {"v2", 0.0f}, {".5", 0.5f},  {"7.", 7.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(BankVersionOf(QString::fromUtf8(c.text)), c.version) << c.text;
  // "1.10" reads as 1.1, so it is not newer than "1.9": versions compare as one decimal number,
  // not part by part.
  EXPECT_FALSE(BankVersionOf(u"1.10") > BankVersionOf(u"1.9"));
}

}  // namespace
}  // namespace tarvix
