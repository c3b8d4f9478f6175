/*
 * Exercises VarsStore, which holds numbered slots of values, change flags, help and macro texts
 * and attributes. The values of the first group of slots are kept in a SQLite file named Vars.db
 * inside the given folder. Several tests damage or lock that file through a separate named
 * QSqlDatabase connection, then check what a new store reads, returns from flush and reports.
 * Reports installs a global problem reporter for its lifetime and is declared before the store
 * blocks, so it outlives them and also catches the messages sent while a store is destroyed. A
 * final test checks that the shared process store takes its folder from XDG_DATA_HOME.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

#include "ErrorOf.h"
#include "dispatch/SafeArray.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"

namespace tarvix::engine {
namespace {

// What the stores tell the user while one lives.
struct Reports {
  QStringList messages;
  Reports() {
    // The reporter is global, and the destructor clears it with an empty function so that later
    // stores never call into a destroyed Reports.
    setVarsProblemReporter([this](const QString& message) { messages << message; });
  }
  ~Reports() { setVarsProblemReporter({}); }
};

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  // An unreadable file yields a marker rather than empty bytes, so it cannot compare equal to an
  // empty expectation.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A store file holding values 1 .. count, each long enough to fill pages.
void writeStoreWithValues(const QString& folder, int count) {
  // Passing count for both sizes places every slot in the kept group. Each value repeats a text of
  // about nine characters 20 times, so 200 of them spread over several database pages.
  VarsStore store(folder, count, count);
  for (int i = 1; i <= count; ++i) store.setValue(i, Variant(QStringLiteral("value %1 ").arg(i).repeated(20)));
  ASSERT_TRUE(store.flush());
}

TEST(VarsStore, EveryAccessRefusesSlotsOutsideTheStore) {
  // Slots run from 1 to the first size given, here 20. 0, -1 and 21 must give error 9 for every
  // getter and setter, while both ends, 1 and 20, must succeed.
  VarsStore store({}, 20, 10);
  const std::vector<std::function<void(int)>> accesses{
      [&](int i) { store.value(i); },          [&](int i) { store.setValue(i, Variant(1)); },
      [&](int i) { store.changed(i); },        [&](int i) { store.setChanged(i, false); },
      [&](int i) { store.helpText(i); },       [&](int i) { store.setHelpText(i, "x"); },
      [&](int i) { store.macroText(i); },      [&](int i) { store.setMacroText(i, "x"); },
      [&](int i) { store.attribute(i); },      [&](int i) { store.setAttribute(i, 8); },
  };
  for (const auto& access : accesses) {
    EXPECT_EQ(errorOf([&] { access(0); }), 9);
    EXPECT_EQ(errorOf([&] { access(21); }), 9);
    EXPECT_EQ(errorOf([&] { access(-1); }), 9);
    EXPECT_EQ(errorOf([&] { access(1); }), 0);
    EXPECT_EQ(errorOf([&] { access(20); }), 0);
  }
}

// A write sets the change flag even when the value is unchanged, and setChanged(false) clears it;
// slot 6 beside it stays untouched.
TEST(VarsStore, AnyWriteSetsTheChangeFlagEvenWithTheSameValue) {
  VarsStore store({}, 10, 5);
  EXPECT_FALSE(store.changed(7));
  store.setValue(7, Variant(3));
  EXPECT_TRUE(store.changed(7));
  store.setChanged(7, false);
  store.setValue(7, Variant(3));
  EXPECT_TRUE(store.changed(7));
  EXPECT_FALSE(store.changed(6));
}

// With sizes 10 and 5, only non-empty values in slots 1 to 5 return after a restart. A slot
// emptied again, an object value (Nothing), slot 6 and help texts all come back empty, and change
// flags start cleared.
TEST(VarsStore, FirstGroupValuesSurviveARestartAndTheSecondGroupStartsEmpty) {
  QTemporaryDir folder;
  {
    VarsStore store(folder.path(), 10, 5);
    store.setValue(1, Variant("kept"));
    store.setValue(5, makeArray({Variant(1), Variant("two")}));
    store.setValue(4, Variant(2.5));
    store.setValue(4, Variant());  // emptied again: nothing to keep
    store.setValue(3, Variant::nothing());
    store.setValue(6, Variant("second group"));
    store.setHelpText(1, "help is the project's business");
  }
  VarsStore store(folder.path(), 10, 5);
  EXPECT_EQ(store.value(1).toString(), "kept");
  ASSERT_TRUE(store.value(5).isArray());
  EXPECT_EQ(store.value(5).rawArray().data()[1].toString(), "two");
  EXPECT_TRUE(store.value(4).isEmpty());
  EXPECT_TRUE(store.value(3).isEmpty());
  EXPECT_TRUE(store.value(6).isEmpty());
  EXPECT_EQ(store.helpText(1), "");
  EXPECT_FALSE(store.changed(1));
}

TEST(VarsStore, ADamagedKeptValueLeavesOnlyItsSlotEmpty) {
  QTemporaryDir folder;
  {
    VarsStore store(folder.path(), 10, 5);
    store.setValue(1, Variant(1));
    store.setValue(2, Variant(2));
  }
  {
    // Damages the file behind the store's back: slot 1 gets text that does not parse, and a row
    // appears for slot 999, outside the store. The new store must empty only slot 1 and keep slot
    // 2.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
    db.setDatabaseName(folder.filePath("Vars.db"));
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(QStringLiteral("UPDATE vars SET value = '3,not a number' WHERE slot = 1"));
    QSqlQuery(db).exec(QStringLiteral("INSERT INTO vars VALUES (999, '3,1')"));
    db.close();
  }
  // The connection is removed only after its handle has left scope, because Qt requires that no
  // QSqlDatabase copies remain alive at that point.
  QSqlDatabase::removeDatabase(QStringLiteral("damage"));
  VarsStore store(folder.path(), 10, 5);
  EXPECT_TRUE(store.value(1).isEmpty());
  EXPECT_EQ(store.value(2).toLong(), 2);
}

TEST(VarsStore, AnUnwritableFolderKeepsValuesPendingWithoutLosingThem) {
  QTemporaryDir folder;
  // A regular file sits where the folder should be, so the store cannot create its database.
  const QString blocked = folder.filePath("file-not-folder");
  QFile(blocked).open(QIODevice::WriteOnly);
  Reports reports;
  {
    VarsStore store(blocked, 10, 5);
    store.setValue(1, Variant(1));
    // flush fails, yet the value stays readable in memory and is still pending when the store is
    // destroyed, which accounts for the second message.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.value(1).toLong(), 1);
  }
  EXPECT_EQ(reports.messages.size(), 2) << "the failed write, then the values lost at exit";
}

TEST(VarsStore, ADamagedFileIsKeptAsideOnceToldAndAFreshStoreKeepsWhatCouldBeRead) {
  const struct {
    const char* name;
    std::function<void(QFile&)> damage;
  } cases[] = {
      {"garbage", [](QFile& f) { f.resize(0); f.write(QByteArray("not a database at all ").repeated(300)); }},
      {"truncated", [](QFile& f) { f.resize(f.size() / 2 + 100); }},
      {"one page broken", [](QFile& f) { f.seek(4096 * 3 + 10); f.write(QByteArray(300, '\x5A')); }},
  };
  // Each damage must cause one "damaged" report. The damaged bytes must be kept unchanged at
  // damagedFileKeptAs, a fresh file must accept writes, and reopening must cause no further
  // report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    writeStoreWithValues(folder.path(), 200);
    const QString path = folder.filePath("Vars.db");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      c.damage(file);
    }
    const QByteArray damaged = bytesOf(path);
    Reports reports;
    {
      VarsStore store(folder.path(), 200, 200);
      ASSERT_EQ(reports.messages.size(), 1) << reports.messages.join(u'\n').toStdString();
      EXPECT_TRUE(reports.messages[0].contains(QStringLiteral("damaged")));
      ASSERT_FALSE(store.damagedFileKeptAs().isEmpty());
      EXPECT_EQ(bytesOf(store.damagedFileKeptAs()), damaged);
      store.setValue(1, Variant(QStringLiteral("after")));
      EXPECT_TRUE(store.flush());
    }
    VarsStore reopened(folder.path(), 200, 200);
    EXPECT_EQ(reopened.value(1).toString(), "after");
    EXPECT_EQ(reports.messages.size(), 1);
    // Reads the journal mode of the new file through a separate connection. Before the connection
    // is removed, the query is finished and the handle is dropped.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mode-check"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery mode(db);
    ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
    EXPECT_EQ(mode.value(0).toString(), "wal");
    mode.finish();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("mode-check"));
  }
}

TEST(VarsStore, ALockedFileIsToldOnceRetriedAndWrittenWhenFreeAndValuesNeverDropSilently) {
  QTemporaryDir folder;
  writeStoreWithValues(folder.path(), 5);
  Reports reports;
  const QString lockName = QStringLiteral("other-process");
  {
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
    other.setDatabaseName(folder.filePath("Vars.db"));
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);
    // The other connection's exclusive transaction blocks the store's writes but not the read of
    // slot 2 checked below.
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    {
      VarsStore store(folder.path(), 5, 5);
      EXPECT_TRUE(store.value(2).toString().startsWith("value 2"));
      store.setValue(1, Variant(QStringLiteral("waiting")));
      // Two failed flushes in a row produce only one report; once the lock is released, the same
      // pending write succeeds.
      EXPECT_FALSE(store.flush());
      EXPECT_FALSE(store.flush());
      ASSERT_EQ(reports.messages.size(), 1);
      EXPECT_TRUE(reports.messages[0].contains(QStringLiteral("cannot be written")));
      ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
      EXPECT_TRUE(store.flush());
      store.setValue(3, Variant(QStringLiteral("lost at exit")));
      ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    // After a success, a new failure is reported again. A pending write to slot 3 when the store
    // closes adds a third, "could not be saved" message.
    ASSERT_EQ(reports.messages.size(), 3) << "told again after a success, and at exit";
    EXPECT_TRUE(reports.messages[2].contains(QStringLiteral("could not be saved")));
    ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
    lock.finish();
    other.close();
  }
  QSqlDatabase::removeDatabase(lockName);
  VarsStore reopened(folder.path(), 5, 5);
  EXPECT_EQ(reopened.value(1).toString(), "waiting");
}

// The process store names its folder from the environment when first used,
// not when the program loads, so a data folder set before (as every test
// binary does) is the one it keeps its slots in.
TEST(ProcessVarsStore, KeepsItsSlotsInTheDataFolderSetBeforeFirstUse) {
  QTemporaryDir dataHome;
  const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
  // Dropping any existing process store makes the next EngineRoot create one under the data folder
  // that was just set.
  setProcessVarsStore(nullptr);
  {
    Ref<EngineRoot> root(new EngineRoot);
    root->store()->setValue(1, Variant(42));
    EXPECT_TRUE(root->store()->flush());
  }
  EXPECT_TRUE(QFile::exists(dataHome.filePath("Tarvix/Vars.db")));
  EXPECT_EQ(Ref<EngineRoot>(new EngineRoot)->store()->value(1).toLong(), 42);
  // Puts the saved data folder value back for the tests that follow.
  qputenv("XDG_DATA_HOME", savedDataHome);
}

}  // namespace
}  // namespace tarvix::engine
