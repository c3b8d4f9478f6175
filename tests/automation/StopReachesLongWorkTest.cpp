// Work that runs inside one statement of a script (a Class_Terminate that
// loops, a database query without an end) still lets the program run and
// ends on Stop; opening a pipe never waits for its other end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

#include "project/IxoSqlEngine.h"
#include "dispatch/ClassRegistry.h"
#include "dispatch/SafeArray.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/instance/EngineScheduler.h"
#include "engine/instance/IxoScript.h"
#include "engine/language/Scheduler.h"
#include "engine/language/scripting/ScriptingClasses.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"

namespace tarvix::automation {
namespace {

// Sets up a process-wide Vars store, the scripting classes, a named pipe and an open SQL database
// in a temporary folder. Each hosted script gets that database as Qdb and the engine root's
// default context as Ixo.
class StopReachesLongWork : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scripts reach Vars through the process-wide store; TearDown clears it again.
    engine::setProcessVarsStore(store);
    scripting::registerScriptingClasses(ClassRegistry::global());
    // mkfifo makes a named pipe with owner-only access. The assertion stops the test when the pipe
    // cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    db->call(u"Open", CallKind::Method, {Variant(dir.filePath("data.db"))});
  }
  void TearDown() override { engine::setProcessVarsStore(nullptr); }

  Ref<engine::IxoScript> hosted(const QString& source) {
    Ref<engine::IxoScript> script(new engine::IxoScript);
    script->call(u"SetupInstance", CallKind::Method, {makeArray({Variant(), Variant(true), Variant(32)})});
    script->call(u"AddObject", CallKind::Method, {"Ixo", Variant(root->defaultContext())});
    script->call(u"AddObject", CallKind::Method, {"Qdb", Variant(db.get())});
    script->setSourceText(source);
    return script;
  }

  // Runs scheduler rounds until the script leaves the running state.
  static int runToEnd(engine::IxoScript& script) {
    // The round limit ends the loop even when a script never stops, and then state 1 is returned.
    for (int round = 0; round < 100000 && script.scriptState() == 1; ++round) {
      engine::engineScheduler().runRound();
      // Processing events between rounds lets the ticker's timeouts fire.
      QCoreApplication::processEvents();
    }
    return script.scriptState();
  }

  QTemporaryDir dir;
  // Members start in declaration order, so dir already exists when fifo asks it for a path.
  const QString fifo = dir.filePath("pipe");
  std::shared_ptr<engine::VarsStore> store = std::make_shared<engine::VarsStore>(QString(), 100, 50);
  Ref<engine::EngineRoot> root{new engine::EngineRoot(store)};
  Ref<IxoSqlEngine> db{new IxoSqlEngine};
};

TEST_F(StopReachesLongWork, StopEndsWorkInsideOneStatementAndEventsRunMeanwhile) {
  const struct {
    const char* name;
    QString source;
  } cases[] = {
      {"a loop in Class_Terminate",
       "Class Endless\n  Private Sub Class_Terminate\n    Do: Vars(1).Value = Vars(1).Value + 1: Loop\n  End Sub\nEnd Class\n"
       "Set o = New Endless\nSet o = Nothing\nVars(2).Value = \"after\"\n"},
      {"a loop in Class_Terminate, errors resumed",
       "Class Endless\n  Private Sub Class_Terminate\n    On Error Resume Next\n    Do: Vars(1).Value = Vars(1).Value + 1: Loop\n"
       "  End Sub\nEnd Class\nOn Error Resume Next\nSet o = New Endless\nSet o = Nothing\nVars(2).Value = \"after\"\n"},
      {"a recursive query without an end",
       "Qdb.Query \"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c\"\n"
       "Vars(2).Value = \"after\"\n"},
      {"the same query, errors resumed",
       "On Error Resume Next\n"
       "Qdb.Query \"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c\"\n"
       "Vars(2).Value = \"after\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 2 is cleared for each case, so only this case's script could fill it.
    store->setValue(2, Variant());
    auto script = hosted(c.source);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      // The stop comes on the fifth tick, about 100 ms after the ticker starts. The long work is
      // running by then.
      if (++ticks == 5) script->stopScript(1);
    });
    ticker.start(20);
    script->startScript(1);
    // A stopped script is expected to end in state 0.
    EXPECT_EQ(runToEnd(*script), 0);
    EXPECT_GE(ticks, 5) << "the event loop ran while the work went on";
    // Even with On Error Resume Next, the statement after the cut-short one must not run.
    EXPECT_TRUE(store->value(2).isEmpty()) << "nothing after the cut-short statement ran";
  }
  // The database stays usable after a cut-short statement.
  EXPECT_EQ(db->call(u"Query", CallKind::Method, {"SELECT 6 * 7"}).rawArray().data()[0].toLong(), 42);
}

TEST_F(StopReachesLongWork, APipeIsRefusedWithoutWaitingForItsOtherEnd) {
  // The reading, writing and appending modes of OpenTextFile.
  for (const int mode : {1, 2, 8}) {
    SCOPED_TRACE(mode);
    auto script = hosted(QStringLiteral("Set f = CreateObject(\"Scripting.FileSystemObject\").OpenTextFile(\"%1\", %2)\n"
                                        "f.Write \"x\"\nf.Close\n")
                             .arg(fifo)
                             .arg(mode));
    script->startScript(1);
    // The script ends in state -1 and does not hang, although nothing ever opens the pipe's other
    // end.
    EXPECT_EQ(runToEnd(*script), -1);
  }
}

}  // namespace
}  // namespace tarvix::automation
