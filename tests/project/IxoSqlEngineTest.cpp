/*
 * Checks IxoSqlEngine, a scripting object over an SQLite database, through its dispatch interface:
 * members are called by name with Variant arguments, as a script would call them. The tests cover
 * opening and closing, how parameter Variants map to stored values and back, the shape of Query
 * results, what Execute counts, how errors are raised and kept in LastError, transactions, two
 * objects sharing one file, and use from compiled scripts. The same, L, S and similar helpers come
 * from VariantMatchers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include "../dispatch/VariantMatchers.h"
#include "dispatch/DateSerial.h"
#include "dispatch/SafeArray.h"
#include "engine/language/Script.h"
#include "project/IxoSqlEngine.h"
#include "support/ScriptedPrompts.h"

namespace tarvix::automation {
namespace {

// Builds one single-dimension Byte array sized from the vector, so an empty vector still gives an
// array, not a missing value.
Variant byteArray(std::vector<std::uint8_t> bytes) {
  auto* array = new SafeArray(VarType::Byte, {{0, static_cast<std::int32_t>(bytes.size())}});
  for (std::size_t i = 0; i < bytes.size(); ++i) array->data()[i] = Variant(bytes[i]);
  return Variant(array);
}

// Expects a Byte array and copies every element's raw byte in order.
std::vector<std::uint8_t> bytesOf(const Variant& v) {
  std::vector<std::uint8_t> bytes;
  for (const Variant& b : v.rawArray().data()) bytes.push_back(b.rawByte());
  return bytes;
}

// Cell (row, column) of a Query result.
const Variant& cell(const Variant& rows, std::int32_t row, std::int32_t column) {
  const std::int32_t at[] = {row, column};
  return rows.rawArray().at(at);
}

class IxoSql : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  Ref<IxoSqlEngine> db{new IxoSqlEngine};

  QString file(const QString& name = QStringLiteral("data.db")) const { return dir.filePath(name); }

  // The static form takes any dispatch object, so tests can call members on a second engine; the
  // other form goes to db.
  static Variant call(DispatchObject* object, QStringView name, std::initializer_list<Variant> args = {}) {
    return object->call(name, CallKind::Method, args);
  }
  Variant call(QStringView name, std::initializer_list<Variant> args = {}) { return call(db.get(), name, args); }
  // The description of the error a call raises ("" when it raises none).
  QString errorText(QStringView name, std::initializer_list<Variant> args = {}) {
    try {
      call(name, args);
    } catch (const AutomationError& e) {
      return e.description();
    }
    return {};
  }
  // id is an integer primary key, so it doubles as the row id. v has no declared type, so SQLite
  // stores each value with the type it was given, which the typeof checks rely on.
  void openWithTable() {
    call(u"Open", {file()});
    call(u"Execute", {"CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, v)"});
  }
};

TEST_F(IxoSql, OpenCreatesTheFileAndCloseForgetsIt) {
  EXPECT_TRUE(same(call(u"IsOpen"), Bool(false)));
  EXPECT_TRUE(same(call(u"Path"), S("")));
  call(u"Open", {file()});
  EXPECT_TRUE(QFile::exists(file()));
  EXPECT_TRUE(same(call(u"IsOpen"), Bool(true)));
  EXPECT_EQ(call(u"Path").toString(), file());

  call(u"Close");
  call(u"Close");  // closing twice is harmless
  EXPECT_TRUE(same(call(u"IsOpen"), Bool(false)));
  EXPECT_TRUE(same(call(u"Path"), S("")));
}

TEST_F(IxoSql, ARelativePathIsReportedInFull) {
  const QString previous = QDir::currentPath();
  // The relative name resolves against the current folder at Open time. The folder is restored
  // right away, so Path must already hold the full name.
  QDir::setCurrent(dir.path());
  call(u"Open", {"rel.db"});
  QDir::setCurrent(previous);
  EXPECT_EQ(call(u"Path").toString(), file(QStringLiteral("rel.db")));
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("rel.db"))));
}

struct RoundTrip {
  const char* what;
  Variant stored;
  Variant expected;
};

TEST_F(IxoSql, ParameterValuesComeBackWithSensibleTypes) {
  openWithTable();
  // Each case goes in with its index as id and comes back ordered by id, so row i is case i.
  // Smaller integer types and Boolean come back as Long (True as -1), Currency as Double, both
  // empty and null text as empty text, Empty as NULL, and dates as text with the time left out
  // when it is midnight.
  const std::vector<RoundTrip> cases = {
      {"Long", L(42), L(42)},
      {"Integer", I(-7), L(-7)},
      {"Byte", B(200), L(200)},
      {"Boolean keeps True's value", Bool(true), L(-1)},
      {"Double", D(2.5), D(2.5)},
      {"Currency", Cur(12.3456), D(12.3456)},
      {"String", Variant(QStringLiteral("h\u00e9llo \u65e5\u672c")), Variant(QStringLiteral("h\u00e9llo \u65e5\u672c"))},
      {"empty String is not NULL", S(""), S("")},
      {"null text is not NULL either", Variant(QString()), S("")},
      {"Null", Variant::null(), Variant::null()},
      {"Empty", Variant(), Variant::null()},
      {"Date with time", Variant::date(*daySerial(2026, 12, 11) + timeFraction(18, 30, 15)), S("2026-12-11 18:30:15")},
      {"Date alone", Variant::date(*daySerial(2026, 1, 2)), S("2026-01-02")},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Several placeholders take their values from one array, in order.
    call(u"Execute", {"INSERT INTO t (id, v) VALUES (?, ?)", makeArray({L(static_cast<std::int32_t>(i)), cases[i].stored})});
  }
  const Variant rows = call(u"Query", {"SELECT v FROM t ORDER BY id"});
  ASSERT_EQ(rows.rawArray().ubound(1), static_cast<std::int32_t>(cases.size()) - 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(same(cell(rows, static_cast<std::int32_t>(i), 0), cases[i].expected)) << cases[i].what;
  }
}

TEST_F(IxoSql, IntegersBeyond32BitsAndRealsAreDoubles) {
  openWithTable();
  // A whole Double lands as an INTEGER in an INTEGER column.
  call(u"Execute", {"INSERT INTO t (n) VALUES (?)", D(5000000000.0)});
  EXPECT_EQ(call(u"Query", {"SELECT typeof(n) FROM t"}).rawArray().data()[0].toString(), "integer");
  const Variant rows = call(u"Query", {"SELECT n, 2147483647, -2147483648, 2147483648, 0.5 FROM t"});
  // Long holds only 32 bits, so the stored integer comes back as Double. 2147483647 and
  // -2147483648 fit and stay Long, 2147483648 is one past the top and becomes Double, and 0.5 is a
  // real.
  EXPECT_TRUE(same(cell(rows, 0, 0), D(5000000000.0)));
  EXPECT_TRUE(same(cell(rows, 0, 1), L(2147483647)));
  // -2147483647 - 1 is written this way because the literal 2147483648 does not fit in int before
  // it is negated.
  EXPECT_TRUE(same(cell(rows, 0, 2), L(-2147483647 - 1)));
  EXPECT_TRUE(same(cell(rows, 0, 3), D(2147483648.0)));
  EXPECT_TRUE(same(cell(rows, 0, 4), D(0.5)));
}

TEST_F(IxoSql, BlobsRoundTripAsByteArraysEvenWhenEmpty) {
  openWithTable();
  call(u"Execute", {"INSERT INTO t (id, v) VALUES (1, ?)", byteArray({0, 1, 127, 128, 255})});  // one blob, not five values
  call(u"Execute", {"INSERT INTO t (id, v) VALUES (2, ?)", byteArray({})});
  const Variant rows = call(u"Query", {"SELECT v, typeof(v) FROM t ORDER BY id"});
  // The empty blob comes back with the same array vartype as the five-byte one, and typeof shows
  // it was stored as a blob, not as NULL or text.
  EXPECT_EQ(cell(rows, 0, 0).vartype(), 8192 + 17);
  EXPECT_EQ(bytesOf(cell(rows, 0, 0)), (std::vector<std::uint8_t>{0, 1, 127, 128, 255}));
  EXPECT_EQ(cell(rows, 1, 0).vartype(), 8192 + 17);
  EXPECT_TRUE(bytesOf(cell(rows, 1, 0)).empty());
  EXPECT_EQ(cell(rows, 1, 1).toString(), "blob");
}

TEST_F(IxoSql, QueryGivesRowsFirstFromZeroWithColumnNames) {
  openWithTable();
  EXPECT_EQ(call(u"Columns").rawArray().ubound(1), -1);  // no query yet
  call(u"Execute", {"INSERT INTO t (n, v) VALUES (10, 'a'), (20, 'b'), (30, 'c')"});

  // A single parameter may be passed on its own instead of inside an array.
  const Variant rows = call(u"Query", {"SELECT n, v AS label FROM t WHERE n > ? ORDER BY n", L(10)});
  EXPECT_EQ(rows.vartype(), 8192 + 12);
  const SafeArray& array = rows.rawArray();
  ASSERT_EQ(array.rank(), 2);
  EXPECT_EQ(array.lbound(1), 0);
  // Two rows (20 and 30) and two columns, both counted from 0.
  EXPECT_EQ(array.ubound(1), 1);
  EXPECT_EQ(array.lbound(2), 0);
  EXPECT_EQ(array.ubound(2), 1);
  EXPECT_TRUE(same(cell(rows, 0, 0), L(20)));
  EXPECT_TRUE(same(cell(rows, 1, 1), S("c")));
  const Variant columns = call(u"Columns");
  ASSERT_EQ(columns.rawArray().size(), 2u);
  EXPECT_TRUE(same(columns.rawArray().data()[0], S("n")));
  EXPECT_TRUE(same(columns.rawArray().data()[1], S("label")));

  // A query with no rows returns Empty, not an empty array, but Columns still reports its three
  // names.
  EXPECT_TRUE(call(u"Query", {"SELECT n, v, id FROM t WHERE n > 99"}).isEmpty());
  EXPECT_EQ(call(u"Columns").rawArray().size(), 3u);  // the names even without rows
}

TEST_F(IxoSql, ExecuteCountsOnlyTheRowsItsOwnStatementChanged) {
  openWithTable();
  // Execute returns the rows its own statement changed: 3 inserted, then 2 with n >= 2, and at the
  // end all 3 deleted.
  EXPECT_TRUE(same(call(u"Execute", {"INSERT INTO t (n) VALUES (1), (2), (3)"}), L(3)));
  EXPECT_TRUE(same(call(u"Execute", {"UPDATE t SET v = 'x' WHERE n >= ?", L(2)}), L(2)));
  // SQLite would still report the 2 of the UPDATE for these.
  EXPECT_TRUE(same(call(u"Execute", {"CREATE TABLE u (a)"}), L(0)));
  EXPECT_TRUE(same(call(u"Execute", {"SELECT * FROM t"}), L(0)));
  EXPECT_TRUE(same(call(u"Execute", {"DELETE FROM t WHERE n > 99"}), L(0)));
  EXPECT_TRUE(same(call(u"Execute", {"DELETE FROM t"}), L(3)));
}

TEST_F(IxoSql, LastInsertIdIsTheRowIdOfTheLastInsert) {
  openWithTable();
  // Before any insert the last row id is 0.
  EXPECT_TRUE(same(call(u"LastInsertId"), L(0)));
  call(u"Execute", {"INSERT INTO t (id, n) VALUES (41, 1)"});
  call(u"Execute", {"INSERT INTO t (n) VALUES (2)"});
  // After the explicit id 41, a row without an id takes one more than the largest, 42.
  EXPECT_TRUE(same(call(u"LastInsertId"), L(42)));
}

struct FailingCall {
  const char16_t* member;
  std::vector<Variant> args;
  int error;
  const char* message;  // part of the description
};

TEST_F(IxoSql, BadStatementsAndParametersRaiseClearErrors) {
  openWithTable();
  call(u"Execute", {"INSERT INTO t (id) VALUES (1)"});
  // The mismatch case has two placeholders and one value. The statement with two parts is refused
  // as a whole, and the count check after the loop shows that the DROP never ran. An error Variant
  // or a nested array as a parameter raises 13 "Type mismatch"; every other case raises 5.
  const std::vector<FailingCall> cases = {
      {u"Execute", {S("INSRT INTO t VALUES (1)")}, 5, "syntax error"},
      {u"Query", {S("SELECT * FROM nope")}, 5, "no such table: nope"},
      {u"Execute", {S("INSERT INTO t (id) VALUES (1)")}, 5, "UNIQUE constraint failed"},
      {u"Execute", {S("INSERT INTO t (n, v) VALUES (?, ?)"), makeArray({L(1)})}, 5, "count mismatch"},
      {u"Execute", {S("INSERT INTO t (n) VALUES (1); DROP TABLE t")}, 5, "multiple statements"},
      {u"Execute", {S("  ")}, 5, "statement is empty"},
      {u"Execute", {S("INSERT INTO t (n) VALUES (?)"), Variant::error(5)}, 13, "Type mismatch"},
      {u"Execute", {S("INSERT INTO t (n) VALUES (?)"), makeArray({makeArray({L(1)})})}, 13, "Type mismatch"},
      {u"Query", {S("SELECT abs(column1) FROM (VALUES (1), (-9223372036854775807 - 1))")}, 5, "integer overflow"},
  };
  for (const FailingCall& c : cases) {
    // The call takes a mutable span, so the arguments are copied out of the const case.
    std::vector<Variant> args = c.args;
    try {
      db->call(c.member, CallKind::Method, std::span<Variant>(args));
      ADD_FAILURE() << c.message << ": no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), c.error) << c.message;
      EXPECT_TRUE(e.description().contains(QLatin1String(c.message), Qt::CaseInsensitive)) << e.description().toStdString();
      EXPECT_EQ(e.source(), "IxoSQL.IxoSQLEngine");
      // After each raised error, LastError holds the same description.
      EXPECT_EQ(call(u"LastError").toString(), e.description());
    }
  }
  // Nothing of the failed calls was stored, and success clears LastError.
  EXPECT_TRUE(same(call(u"Query", {"SELECT count(*) FROM t"}).rawArray().data()[0], L(1)));
  EXPECT_TRUE(same(call(u"LastError"), S("")));
}

TEST_F(IxoSql, CallsThatNeedADatabaseFailWhileNoneIsOpen) {
  // Without a database Execute and Query raise 5 with a fixed description, and the transaction
  // members and LastInsertId raise 5 as well, including after a Close.
  for (const char16_t* member : {u"Execute", u"Query"}) {
    EXPECT_EQ(errorOf([&] { call(member, {"SELECT 1"}); }), 5);
    EXPECT_EQ(errorText(member, {"SELECT 1"}), "No database is open: call Open first");
  }
  for (const char16_t* member : {u"BeginTransaction", u"Commit", u"Rollback", u"LastInsertId"}) {
    EXPECT_EQ(errorOf([&] { call(member); }), 5) << QString::fromUtf16(member).toStdString();
  }
  call(u"Open", {file()});
  call(u"Close");
  EXPECT_EQ(errorOf([&] { call(u"Query", {"SELECT 1"}); }), 5);
}

TEST_F(IxoSql, FilesThatCannotBeOpenedAreReportedAndLeftAlone) {
  QFile text(file(QStringLiteral("notes.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // Twenty copies of the line make the file longer than a header page, so it is refused for its
  // content, not for being short.
  const QByteArray content = QByteArrayLiteral("This is not a database, but it is long enough to have a header page.\n").repeated(20);
  text.write(content);
  text.close();

  call(u"Open", {file()});
  EXPECT_EQ(errorOf([&] { call(u"Open", {file(QStringLiteral("notes.txt"))}); }), 75);
  EXPECT_TRUE(same(call(u"IsOpen"), Bool(false)));  // the earlier database was closed first
  EXPECT_TRUE(call(u"LastError").toString().contains(QLatin1String("not a database")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  // The refused Open leaves the text file's bytes as they were.
  EXPECT_EQ(text.readAll(), content);

  // A folder, a path under a missing folder, an empty name and Null each raise a different number,
  // and the missing folder is not created.
  EXPECT_EQ(errorOf([&] { call(u"Open", {dir.path()}); }), 75);
  EXPECT_EQ(errorOf([&] { call(u"Open", {file(QStringLiteral("missing/data.db"))}); }), 76);
  EXPECT_FALSE(QDir(file(QStringLiteral("missing"))).exists());
  EXPECT_EQ(errorOf([&] { call(u"Open", {""}); }), 5);
  EXPECT_EQ(errorOf([&] { call(u"Open", {Variant::null()}); }), 94);
}

TEST_F(IxoSql, AFolderWithoutWriteAccessIsPermissionDenied) {
  // The superuser can write to a read-only folder, so the check would not hold when run that way.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write everywhere";
  QDir(dir.path()).mkdir(QStringLiteral("locked"));
  QFile::setPermissions(file(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(errorOf([&] { call(u"Open", {file(QStringLiteral("locked/data.db"))}); }), 70);
  // Write access is given back so QTemporaryDir can remove the folder.
  QFile::setPermissions(file(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(IxoSql, TransactionsCommitOrRollBack) {
  openWithTable();
  // count(*) comes back as a one-cell array; its first element is the count.
  auto count = [&] { return call(u"Query", {"SELECT count(*) FROM t"}).rawArray().data()[0].toLong(); };
  call(u"BeginTransaction");
  call(u"Execute", {"INSERT INTO t (n) VALUES (1)"});
  call(u"Rollback");
  EXPECT_EQ(count(), 0);

  call(u"BeginTransaction");
  call(u"Execute", {"INSERT INTO t (n) VALUES (1)"});
  // A second BeginTransaction inside an open one raises 5, and so does Commit with none open.
  EXPECT_EQ(errorOf([&] { call(u"BeginTransaction"); }), 5);
  call(u"Commit");
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(errorOf([&] { call(u"Commit"); }), 5);

  call(u"BeginTransaction");
  call(u"Execute", {"INSERT INTO t (n) VALUES (2)"});
  call(u"Close");  // an open transaction is rolled back
  call(u"Open", {file()});
  EXPECT_EQ(count(), 1);
}

TEST_F(IxoSql, TwoObjectsShareOneFileThroughTheirOwnConnections) {
  openWithTable();
  Ref<IxoSqlEngine> other{new IxoSqlEngine};
  call(other.get(), u"Open", {file()});
  call(u"Execute", {"INSERT INTO t (n) VALUES (1)"});
  EXPECT_TRUE(same(cell(call(other.get(), u"Query", {"SELECT n FROM t"}), 0, 0), L(1)));

  // A write waits at most Timeout for the other's open transaction.
  call(u"BeginTransaction");
  call(u"Execute", {"INSERT INTO t (n) VALUES (2)"});
  // With Timeout 0 the other connection does not wait, so its write fails at once with "locked"
  // while this object's transaction stays open; after Commit the same write succeeds.
  other->call(u"Timeout", CallKind::PropertyLet, {L(0)});
  EXPECT_EQ(errorOf([&] { call(other.get(), u"Execute", {"INSERT INTO t (n) VALUES (3)"}); }), 5);
  EXPECT_TRUE(call(other.get(), u"LastError").toString().contains(QLatin1String("locked")));
  call(u"Commit");
  call(other.get(), u"Execute", {"INSERT INTO t (n) VALUES (3)"});

  db = nullptr;  // one object going away leaves the other's connection alone
  // The other connection still sees all three rows, 1, 2 and 3, so its last row index is 2.
  EXPECT_EQ(call(other.get(), u"Query", {"SELECT n FROM t ORDER BY n"}).rawArray().ubound(1), 2);
}

TEST_F(IxoSql, ShowNamesTheDatabaseAndItsTablesInAMessageBox) {
  // The local prompts object records the message boxes that Show raises, first without a database
  // and then with one.
  test::ScriptedPrompts prompts;
  call(u"Show");
  openWithTable();
  call(u"Show");
  ASSERT_EQ(prompts.records.size(), 2u);
  EXPECT_EQ(prompts.records[0].text, "No database is open.");
  EXPECT_EQ(prompts.records[1].text, QStringLiteral("Database: %1\nTables: t").arg(file()));
  EXPECT_EQ(prompts.records[1].style, MsgBox::Information);
}

TEST(IxoSqlRegistry, TheClassIsCreatedByItsName) {
  ClassRegistry registry;
  registerIxoSqlEngineClass(registry);
  // The name is given in lower case and still resolves, while typeName keeps its mixed-case
  // spelling.
  const ObjectRef object = registry.create(u"ixosql.ixosqlengine");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->typeName(), "IxoSQLEngine");
}

// Runs script text to its end; returns its Ext.Print lines, then the error
// number when it stopped on one.
QStringList runScript(const QString& source, const std::vector<std::pair<QString, DispatchObject*>>& objects = {}) {
  QStringList output;
  script::Script script;
  script.addModule(QStringLiteral("main"), source);
  for (const auto& [name, object] : objects) script.addObject(name, object);
  script.setOutput([&](const QString& line) { output << line; });
  // A compile failure returns one line with the compile error's number and runs nothing.
  if (!script.compile()) return {QStringLiteral("compile error %1").arg(script.compileError().number)};
  script::Execution& fiber = script.fiber();
  if (fiber.start()) {
    // Runs slice after slice until the fiber is no longer Running; the loop body is empty on
    // purpose.
    while (fiber.runSlice() == script::FiberState::Running) {
    }
  }
  if (fiber.state() == script::FiberState::Error) output << QStringLiteral("error %1").arg(fiber.error().number);
  return output;
}

TEST_F(IxoSql, ScriptsCreateTheObjectByNameAndShareItAsQdb) {
  // Registering in the global registry is what lets the script's CreateObject find the class.
  registerIxoSqlEngineClass(ClassRegistry::global());
  const QString path = file();
  // The path is pasted into the script text inside quotes. The printed 1 is the row count of the
  // INSERT.
  const QStringList created = runScript(QString::fromUtf8(R"vbs(
Set db = CreateObject("IxoSQL.IxoSQLEngine")
db.Open "%1"
db.Execute "CREATE TABLE log (name TEXT, amount REAL, note)"
Ext.Print db.Execute("INSERT INTO log VALUES (?, ?, ?)", Array("pump", 1.5, Null))
db.Close
)vbs").arg(path));
  EXPECT_EQ(created, QStringList{"1"});

  // Two scripts see one object under the shared name.
  call(u"Open", {path});
  const QStringList writer = runScript(QString::fromUtf8(R"vbs(
Qdb.Execute "INSERT INTO log VALUES (?, ?, ?)", Array("valve", 7, "it's quoted")
)vbs"), {{QStringLiteral("Qdb"), db.get()}});
  EXPECT_TRUE(writer.isEmpty()) << writer.join(u',').toStdString();
  const QStringList reader = runScript(QString::fromUtf8(R"vbs(
rows = Qdb.Query("SELECT name, amount, note FROM log ORDER BY name")
cols = Qdb.Columns
Ext.Print UBound(rows, 1) & " " & UBound(rows, 2) & " " & cols(1)
Ext.Print rows(0, 0) & " " & TypeName(rows(0, 1)) & " " & IsNull(rows(0, 2))
Ext.Print rows(1, 0) & " " & rows(1, 1) & " " & rows(1, 2)
Ext.Print IsEmpty(Qdb.Query("SELECT * FROM log WHERE amount > ?", 100))
On Error Resume Next
Qdb.Execute "SELEC 1"
Ext.Print Err.Number & " " & (InStr(Err.Description, "syntax error") > 0) & " " & (Qdb.LastError = Err.Description)
)vbs"), {{QStringLiteral("Qdb"), db.get()}});
  // The rows are ordered by name, so "pump" comes first with 1.5 as a Double and a Null note, and
  // "valve" follows with 7. UBound gives 1 for two rows and 2 for three columns. The failed "SELEC
  // 1" raises 5, and LastError matches Err.Description.
  EXPECT_EQ(reader, (QStringList{"1 2 amount", "pump Double True", "valve 7 it's quoted", "True", "5 True True"}));
}

}  // namespace
}  // namespace tarvix::automation
