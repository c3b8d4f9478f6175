/*
 * Drives the automation server over a private bus and checks each published object: the manager
 * and its scripts, the variable slots, the data sheet, the log, the project and the standard
 * Properties and Introspectable interfaces. Tests call members through the fixture's call and
 * unwrap replies with value. Failures are read back as numbers by errorNumber. Signals are caught
 * by listen into a SignalRecorder. Because replies and signals arrive through the event loop,
 * checks that depend on them first spin it with waitFor until the condition holds.
 */
#include <gtest/gtest.h>

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QTest>

#include "BusFixture.h"
#include "automation/bus/BusSize.h"
#include "automation/bus/BusValue.h"
#include "dispatch/SafeArray.h"
#include "engine/converter/ValueText.h"
#include "engine/instance/IxoScript.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace tarvix::test {
namespace {

using bus::TaggedValue;

// Loops forever with a short delay, so a started script stays running until it is stopped.
const QString kLoop = QStringLiteral("Do\r\n  Ext.Delay 5\r\nLoop\r\n");
// An empty Main: a script that loads and has a startup procedure but does nothing.
const QString kIdle = QStringLiteral("Sub Main\r\nEnd Sub\r\n");

// Unwraps the first reply argument from its variant into an object path, the form in which manager
// members hand back scripts.
QString pathIn(const QDBusMessage& reply) {
  return reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
}

class AutomationServerTest : public BusFixture {
 protected:
  // Every test needs the server published; on failure the server's own error text is printed.
  void SetUp() override { ASSERT_TRUE(started) << server->errorText().toStdString(); }
  // Reads a slot through Vars.Text, which returns the type-and-text form, such as "3,42" for an
  // int 42.
  QString text(int slot) { return value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Text"), {slot})).toString(); }
};

// The first script added is Script(1), so manager indexing starts at 1. An index with no script
// (99) yields the root path "/" rather than an error.
TEST_F(AutomationServerTest, PublishesTheManagerWithItsScriptsAtFixedPaths) {
  const qint32 a = addScript(QStringLiteral("a.vbs"), kIdle);
  const qint32 b = addScript(QStringLiteral("b.vbs"), kIdle, QStringLiteral("Main"));
  const QString mgr = QStringLiteral("Mgr");
  const QString cls = QStringLiteral("clsTarvix");
  EXPECT_EQ(value(call(mgr, cls, QStringLiteral("Count"))).toLong(), 2);
  EXPECT_EQ(pathIn(call(mgr, cls, QStringLiteral("Script"), {1})), bus::scriptPath(a));
  // ScriptList rows start at 0, so row 1 is the second script, b.vbs; its file name is then used
  // to look the same script up by name.
  const QString fileB = window->project().scripts().text(1, ScriptList::File);
  EXPECT_EQ(pathIn(call(mgr, cls, QStringLiteral("Script"), {fileB})), bus::scriptPath(b));
  EXPECT_EQ(pathIn(call(mgr, cls, QStringLiteral("Script"), {99})), QStringLiteral("/"));

  // Each row of Project.Scripts is an 8-element array: number, file, startup procedure, a value
  // expected to be 0 here, the system, checked and locked flags, and the script's object path.
  const Variant rows = value(call(QStringLiteral("Project"), QStringLiteral("Project"), QStringLiteral("Scripts")));
  ASSERT_TRUE(rows.isArray());
  ASSERT_EQ(rows.rawArray().size(), 2u);
  const std::vector<Variant>& second = rows.rawArray().data()[1].rawArray().data();
  ASSERT_EQ(second.size(), 8u);
  EXPECT_EQ(second[0].toLong(), 2);
  EXPECT_EQ(second[1].toString(), fileB);
  EXPECT_EQ(second[2].toString(), QStringLiteral("Main"));
  EXPECT_EQ(second[3].toLong(), 0);
  EXPECT_FALSE(second[4].toBool());  // system
  EXPECT_TRUE(second[5].toBool());   // checked
  EXPECT_FALSE(second[6].toBool());  // locked
  EXPECT_EQ(second[7].toString(), bus::scriptPath(b));
}

TEST_F(AutomationServerTest, StartsAndStopsAScriptAndSignalsEachStateChange) {
  const qint32 number = addScript(QStringLiteral("loop.vbs"), kLoop);
  // call prefixes the root path and a slash, so both are cut from the script's full path to leave
  // the relative part.
  const QString script = bus::scriptPath(number).mid(bus::kRootPath.size() + 1);
  const QString cls = QStringLiteral("IxoScript");
  SignalRecorder states;
  listen(QStringLiteral("Mgr"), QStringLiteral("clsTarvix"), QStringLiteral("ScriptStateChanged"), states);
  // 99 stands for no signal yet, so no real state matches before the first ScriptStateChanged
  // arrives. Argument 2 carries the new state, argument 0 the script's path and argument 1 its
  // file.
  const auto lastState = [&] { return states.messages.isEmpty() ? 99 : states.messages.last().arguments().value(2).toInt(); };

  // StartScript with 1 leads to state 1. The test then expects StopScript with 2 to reach state 2
  // and StopScript with 1 to reach 0, each announced by a signal before it is checked.
  value(call(script, cls, QStringLiteral("StartScript"), {1}));
  ASSERT_TRUE(waitFor([&] { return lastState() == 1; }));
  EXPECT_EQ(value(call(script, cls, QStringLiteral("ScriptState"))).toLong(), 1);
  EXPECT_EQ(states.messages.last().arguments().value(0).value<QDBusObjectPath>().path(), bus::scriptPath(number));
  EXPECT_EQ(states.messages.last().arguments().value(1).toString(), path(QStringLiteral("loop.vbs")));

  value(call(script, cls, QStringLiteral("StopScript"), {2}));
  ASSERT_TRUE(waitFor([&] { return lastState() == 2; }));
  value(call(script, cls, QStringLiteral("StopScript"), {1}));
  ASSERT_TRUE(waitFor([&] { return lastState() == 0; }));
  EXPECT_EQ(value(call(script, cls, QStringLiteral("ScriptState"))).toLong(), 0);
}

// Each value goes in through Value and comes back as its type-and-text form.
TEST_F(AutomationServerTest, VarsTakeEveryMappedTypeAndGiveItBack) {
  // Registered so the last case can send a QList<qlonglong> argument.
  qDBusRegisterMetaType<QList<qlonglong>>();
  // Each case pairs a value sent with the type-and-text form the slot must then show. Array forms
  // carry their element code plus 8192: 8195 for ints, whose scalar code is 3, and 8197 for
  // doubles, code 5. A list of mixed types comes back as 8204 with each element in its own quoted
  // type-and-text form. A 64-bit 5 keeps code 3, while 1<<40 and an unsigned 4000000000 come back
  // as code 5.
  const struct {
    QVariant sent;
    const char* text;
  } cases[] = {
      {QVariant::fromValue(int(42)), "3,42"},
      {QVariant::fromValue(short(-7)), "2,-7"},
      {QVariant::fromValue(uchar(200)), "17,200"},
      {QVariant(true), "11,True"},
      {QVariant(0.5), "5,0.5"},
      {QVariant(QStringLiteral("a, b")), "8,a, b"},
      {QVariant::fromValue(qlonglong(5)), "3,5"},
      {QVariant::fromValue(qlonglong(1) << 40), "5,1099511627776"},
      {QVariant::fromValue(uint(4000000000u)), "5,4e+09"},
      {QVariant::fromValue(TaggedValue{6, QStringLiteral("6,12.5")}), "6,12.5"},
      {QVariant::fromValue(TaggedValue{7, QStringLiteral("7,2026/01/31")}), "7,2026/01/31"},
      {QVariant::fromValue(TaggedValue{0, QStringLiteral("0,")}), "0,"},
      {QVariant::fromValue(TaggedValue{1, QStringLiteral("1,")}), "1,"},
      {QVariant::fromValue(QList<int>{1, 2, 3}), "8195,{1,2,3}"},
      {QVariant::fromValue(QList<double>{0.25}), "8197,{0.25}"},
      {QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b,c")}), "8200,{\"a\",\"b,c\"}"},
      {QVariant(QByteArray("\x01\x02", 2)), "8209,{1,2}"},
      {QVariant(QVariantList{1, QStringLiteral("x")}), "8204,{\"3,1\",\"8,x\"}"},
      {QVariant::fromValue(QList<qlonglong>{7, qlonglong(1) << 40}), "8204,{\"3,7\",\"5,1099511627776\"}"},
  };
  // Slot 7 is reused by every case, each write replacing the previous value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"), {7, c.sent}));
    EXPECT_EQ(text(7), QString::fromUtf8(c.text));
    // And back out through Value: the same value again.
    const Variant back = value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Value"), {7}));
    // Reading back through Value and converting to text again must give the same form, so a type
    // lost on the way out would show here.
    EXPECT_EQ(engine::valueToText(back), QString::fromUtf8(c.text));
  }
}

TEST_F(AutomationServerTest, VarsTextFormWritesAndBadTextIsAnError) {
  // The "(1 to 2)" part sets the array's bounds, which is why the lower bound of dimension 1 is 1
  // below.
  value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetText"), {3, QStringLiteral("8197,(1 to 2){1,2}")}));
  EXPECT_EQ(text(3), QStringLiteral("8197,(1 to 2){1,2}"));
  EXPECT_EQ(store->value(3).rawArray().lbound(1), 1);
  // Text that does not parse for its code, as "x" for code 3, fails with 13 and leaves the slot's
  // earlier value in place, as the next line checks.
  EXPECT_EQ(errorNumber(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetText"), {3, QStringLiteral("3,x")})), 13);
  EXPECT_EQ(text(3), QStringLiteral("8197,(1 to 2){1,2}"));
}

TEST_F(AutomationServerTest, OnlyWatchedSlotsSignalTheirChanges) {
  SignalRecorder changes;
  listen(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Changed"), changes);
  // Watch takes a slot number and a list of slot numbers in one call, so slots 5 and 9 are both
  // watched.
  value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Watch"), {5, QVariant(QVariantList{9})}));

  // Slot 6 is written first but is not watched, so the first Changed message must be for slot 5.
  // Argument 0 is the slot, argument 1 the value and argument 2 its type-and-text form.
  store->setValue(6, Variant(std::int32_t(1)));
  store->setValue(5, Variant(std::int32_t(1)));
  ASSERT_TRUE(waitFor([&] { return !changes.messages.isEmpty(); }));
  QVariantList arguments = changes.messages.first().arguments();
  EXPECT_EQ(arguments.value(0).toInt(), 5);
  EXPECT_EQ(arguments.value(2).toString(), QStringLiteral("3,1"));

  // A script's write is heard too, and an array of slots watches each.
  addScript(QStringLiteral("w.vbs"), QStringLiteral("Vars(9).Value = \"done\"\r\n"));
  // The script is started from the project itself, not through the bus, to show that engine-side
  // writes reach watchers too.
  window->project().scripts().GetRowScript(0)->startScript(1);
  ASSERT_TRUE(waitFor([&] { return changes.messages.size() >= 2; }));
  arguments = changes.messages.last().arguments();
  EXPECT_EQ(arguments.value(0).toInt(), 9);
  EXPECT_EQ(arguments.value(1).value<QDBusVariant>().variant().toString(), QStringLiteral("done"));

  // Unwatch takes several slot numbers as separate arguments.
  value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Unwatch"), {5, 9}));
  const qsizetype heard = changes.messages.size();
  store->setValue(5, Variant(std::int32_t(2)));
  // Gives any stray Changed signal 50 ms to arrive before the count is compared.
  QTest::qWait(50);
  EXPECT_EQ(changes.messages.size(), heard);
}

TEST_F(AutomationServerTest, ASlotWrittenInATightLoopIsHeardWithItsLatestValue) {
  SignalRecorder changes;
  listen(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Changed"), changes);
  value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Watch"), {4}));
  // 10000 writes run with no event loop in between. The test expects at most 3 signals, the last
  // carrying "3,10000", so pending changes to one slot are merged and only the latest value is
  // sent.
  for (std::int32_t i = 1; i <= 10000; ++i) store->setValue(4, Variant(i));
  ASSERT_TRUE(waitFor([&] {
    return !changes.messages.isEmpty() && changes.messages.last().arguments().value(2).toString() == QStringLiteral("3,10000");
  }));
  EXPECT_LE(changes.messages.size(), 3);
}

TEST_F(AutomationServerTest, DataSheetCellsReadAndWrite) {
  const QString csv = QStringLiteral("Csv");
  const QString cls = QStringLiteral("clsDataSheet");
  // The tab splits "x\ty" across row 1, columns 1 to 2, so TextMatrix(1, 2) reads "y".
  value(call(csv, cls, QStringLiteral("SetTextMatrix"), {1, 1, 1, 2, QStringLiteral("x\ty")}));
  EXPECT_EQ(value(call(csv, cls, QStringLiteral("TextMatrix"), {1, 2})).toString(), QStringLiteral("y"));
  // The range from 1,1 to 2,2 comes back as a 2-dimensional array indexed from 1.
  const Variant matrix = value(call(csv, cls, QStringLiteral("ValueMatrix"), {1, 1, 2, 2}));
  ASSERT_TRUE(matrix.isArray());
  EXPECT_EQ(matrix.rawArray().rank(), 2);
  EXPECT_EQ(matrix.rawArray().at(std::array<std::int32_t, 2>{1, 1}).toString(), QStringLiteral("x"));
  // A cell write through the bus marks the project modified.
  EXPECT_TRUE(window->project().isModified());
}

TEST_F(AutomationServerTest, OversizedCallsAreRefusedAndTheServerStillAnswers) {
  // A byte array just above the limit (the protocol carries arrays up to
  // 64 MiB), and texts just above the limit and large enough to stop the
  // connection from reading further calls if it were held against the bus
  // library's limit.
  QDBusMessage refused = call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"),
                              {4, QByteArray(bus::kMaxValueSize + 1, 'b')});
  // A value over kMaxValueSize is refused with 7 before it is stored.
  EXPECT_EQ(errorNumber(refused), 7) << refused.errorMessage().toStdString();
  // One size just past kMaxValueSize and one at 65 MiB, beyond the 64 MiB array limit named above.
  const qsizetype sizes[] = {bus::kMaxValueSize + 1, qsizetype(65) << 20};
  for (const qsizetype size : sizes) {
    SCOPED_TRACE(size);
    const QString sent = QStringLiteral("8,") + QString(size, u'x');
    QDBusMessage reply = call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetText"), {4, sent});
    EXPECT_EQ(errorNumber(reply), 7) << reply.errorMessage().toStdString();
    // Oversized text gets the message LStr(24021) as well as error 7.
    EXPECT_EQ(reply.errorMessage(), LStr(24021));
    // The next call is heard and answered.
    value(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetText"), {4, QStringLiteral("3,42")}));
    EXPECT_EQ(text(4), QStringLiteral("3,42"));
  }
}

TEST_F(AutomationServerTest, FailuresComeBackAsAutomationErrorsWithNumberAndDescription) {
  const qint32 number = addScript(QStringLiteral("a.vbs"), kIdle);
  const QString script = bus::scriptPath(number).mid(bus::kRootPath.size() + 1);
  // One level deeper than the engine allows for nested arrays, built as repeated "8204,{" openings
  // around a single "3,1" element; it is expected to fail with 28.
  const int depth = engine::kMaxNestedArrays + 1;
  const QString tooDeep = QStringLiteral("8204,{").repeated(depth) + QStringLiteral("\"3,1\"") + QStringLiteral("}").repeated(depth);
  // Each case names the object, interface, member, arguments and expected error number. Every
  // reply must also carry a non-empty message.
  const struct {
    QString path, cls, member;
    QVariantList arguments;
    int number;
  } cases[] = {
      {QStringLiteral("Mgr"), QStringLiteral("clsTarvix"), QStringLiteral("NoSuchMember"), {}, 438},
      {QStringLiteral("Mgr"), QStringLiteral("clsTarvix"), QStringLiteral("Script"), {}, 450},
      {QStringLiteral("Mgr"), QStringLiteral("clsTarvix"), QStringLiteral("Count"), {1, 2}, 450},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Value"), {0}, 9},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Value"), {100000}, 9},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("Value"), {QStringLiteral("abc")}, 13},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetText"), {1, QStringLiteral("99,x")}, 5},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetText"), {1, tooDeep}, 28},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"), {1, QVariantMap{{QStringLiteral("k"), 1}}}, 13},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"), {1, QVariant::fromValue(TaggedValue{3, QStringLiteral("8,x")})}, 13},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"), {1, QVariant::fromValue(qulonglong(1) << 60)}, 6},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"), {1, QVariant::fromValue(QDBusObjectPath(QStringLiteral("/nowhere")))}, 424},
      {QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"), {1, QVariant::fromValue(QList<int>(int(bus::kMaxElements) + 1))}, 7},
      {script, QStringLiteral("IxoScript"), QStringLiteral("StartScript"), {7}, 5},
      // Members other programs are not given.
      {script, QStringLiteral("IxoScript"), QStringLiteral("AddObject"), {QStringLiteral("X"), 1}, 438},
      {script, QStringLiteral("IxoScript"), QStringLiteral("SetSourceText"), {QStringLiteral("x")}, 438},
      {QStringLiteral("Csv"), QStringLiteral("clsDataSheet"), QStringLiteral("LoadFile"), {QStringLiteral("/etc/passwd")}, 438},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member.toStdString() + " " + std::to_string(c.number));
    const QDBusMessage reply = call(c.path, c.cls, c.member, c.arguments);
    EXPECT_EQ(errorNumber(reply), c.number) << reply.errorName().toStdString() << " " << reply.errorMessage().toStdString();
    EXPECT_FALSE(reply.errorMessage().isEmpty());
  }
  // An unknown member's message is the standard text for 438, and an array over kMaxElements gets
  // LStr(24002).
  EXPECT_EQ(call(QStringLiteral("Mgr"), QStringLiteral("clsTarvix"), QStringLiteral("Nope")).errorMessage(),
            standardErrorText(438));
  EXPECT_EQ(call(QStringLiteral("Vars"), QStringLiteral("Vars"), QStringLiteral("SetValue"),
                 {1, QVariant::fromValue(QList<int>(int(bus::kMaxElements) + 1))})
                .errorMessage(),
            LStr(24002));
}

// A script number with no script, and a path segment that is not a number, are refused by the bus
// layer as unknown objects rather than with a numbered error.
TEST_F(AutomationServerTest, AScriptThatDoesNotExistIsAnUnknownObject) {
  const QDBusMessage reply = call(QStringLiteral("Mgr/Scripts/42"), QStringLiteral("IxoScript"), QStringLiteral("StartScript"), {1});
  EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
  EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("/Mgr/Scripts/42")));
  EXPECT_EQ(call(QStringLiteral("Mgr/Scripts/x1"), QStringLiteral("IxoScript"), QStringLiteral("ScriptState")).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
}

TEST_F(AutomationServerTest, PropertiesInterfaceReadsAndWrites) {
  addScript(QStringLiteral("a.vbs"), kIdle);
  // Sends to the standard Properties interface directly, without call's wrapping, since its names
  // go as plain strings and only the written value is a variant.
  const auto properties = [&](const QString& path, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(bus::kServiceName, bus::kRootPath + QLatin1Char('/') + path,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), method);
    message.setArguments(arguments);
    return PrivateBus::call(client, message);
  };
  const QString project = bus::interfaceName(QStringLiteral("Project"));
  QDBusMessage reply = properties(QStringLiteral("Mgr"), QStringLiteral("Get"), {bus::interfaceName(QStringLiteral("clsTarvix")), QStringLiteral("Count")});
  // Count is 1 after the single script added above.
  EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().toInt(), 1);

  reply = properties(QStringLiteral("Project"), QStringLiteral("Set"), {project, QStringLiteral("Scheduler"), QVariant::fromValue(QDBusVariant(true))});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_TRUE(window->schedulerOn());
  // Turns the scheduler back off so the setting made over the bus does not stay on into teardown.
  window->EnableScheduler(false);

  reply = properties(QStringLiteral("Project"), QStringLiteral("GetAll"), {project});
  const QDBusArgument all = reply.arguments().value(0).value<QDBusArgument>();
  QVariantMap map;
  all >> map;
  // GetAll returns a map held in a QDBusArgument that must be streamed out. It lists properties
  // such as Scheduler and Modified but not Open, which is called with arguments.
  EXPECT_TRUE(map.contains(QStringLiteral("Scheduler")));
  EXPECT_TRUE(map.contains(QStringLiteral("Modified")));
  EXPECT_FALSE(map.contains(QStringLiteral("Open")));

  // Count has no put; Script needs an argument.
  EXPECT_EQ(errorNumber(properties(QStringLiteral("Mgr"), QStringLiteral("Set"),
                                   {QString(), QStringLiteral("Count"), QVariant::fromValue(QDBusVariant(3))})),
            438);
  EXPECT_EQ(errorNumber(properties(QStringLiteral("Mgr"), QStringLiteral("Get"), {QString(), QStringLiteral("Script")})), 438);
}

TEST_F(AutomationServerTest, IntrospectionDescribesMembersSignalsAndChildren) {
  const qint32 number = addScript(QStringLiteral("a.vbs"), kIdle);
  const auto introspect = [&](const QString& path) {
    const QDBusMessage message = QDBusMessage::createMethodCall(bus::kServiceName, path,
                                                                QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                                QStringLiteral("Introspect"));
    return PrivateBus::call(client, message).arguments().value(0).toString();
  };
  // The root lists each top-level object as a child node.
  const QString root = introspect(bus::kRootPath);
  for (const char* child : {"Mgr", "Csv", "Pnl", "Vars", "Log", "Project"})
    EXPECT_TRUE(root.contains(QStringLiteral("<node name=\"%1\"/>").arg(QLatin1String(child)))) << child;
  const QString mgr = introspect(bus::kManagerPath);
  EXPECT_TRUE(mgr.contains(QStringLiteral("<interface name=\"org.tarvix.Tarvix.clsTarvix\">")));
  EXPECT_TRUE(mgr.contains(QStringLiteral("<method name=\"Script\">")));
  EXPECT_TRUE(mgr.contains(QStringLiteral("<property name=\"Count\" type=\"v\" access=\"read\"/>")));
  EXPECT_TRUE(mgr.contains(QStringLiteral("<signal name=\"ScriptStateChanged\">")));
  // Each script appears as a child of the scripts path, named by its number.
  EXPECT_TRUE(introspect(bus::kScriptsPath).contains(QStringLiteral("<node name=\"%1\"/>").arg(number)));
  const QString script = introspect(bus::scriptPath(number));
  EXPECT_TRUE(script.contains(QStringLiteral("<method name=\"SetStartupProcedure\">")));
  EXPECT_TRUE(script.contains(QStringLiteral("<property name=\"StartupProcedure\" type=\"v\" access=\"readwrite\"/>")));
  // AddObject, which is not offered to other programs, is also absent from introspection.
  EXPECT_FALSE(script.contains(QStringLiteral("AddObject")));
  const QString vars = introspect(bus::kVarsPath);
  EXPECT_TRUE(vars.contains(QStringLiteral("<method name=\"SetValue\">")));
}

TEST_F(AutomationServerTest, LogLinesAreReadAndSignalled) {
  SignalRecorder lines;
  listen(QStringLiteral("Log"), QStringLiteral("Log"), QStringLiteral("LineWritten"), lines);
  // WriteMessage reaches LineWritten with the text as argument 0, and the line then ends
  // Log.Lines.
  window->project().log().WriteMessage(QStringLiteral("hello from the log"));
  ASSERT_TRUE(waitFor([&] { return !lines.messages.isEmpty(); }));
  EXPECT_EQ(lines.messages.last().arguments().value(0).toString(), QStringLiteral("hello from the log"));
  const Variant all = value(call(QStringLiteral("Log"), QStringLiteral("Log"), QStringLiteral("Lines")));
  ASSERT_TRUE(all.isArray());
  EXPECT_EQ(all.rawArray().data().back().toString(), QStringLiteral("hello from the log"));

  // A full log keeps no more rows, but every line still reaches the bus.
  for (int i = 0; i < MessageLog::kMaxLines; ++i) window->project().log().WriteLine(QStringLiteral("filler"));
  window->project().log().WriteLine(QStringLiteral("past the full log"));
  // messages already holds the earlier line, so last() always has an element here.
  ASSERT_TRUE(waitFor([&] {
    return lines.messages.last().arguments().value(0).toString() == QStringLiteral("past the full log");
  }));
}

TEST_F(AutomationServerTest, OpensAndSavesWithoutAnyDialogAndKeepsUnsavedWork) {
  const QString project = QStringLiteral("Project");
  addScript(QStringLiteral("a.vbs"), kIdle);
  // A project never saved has no path, so Save with no argument fails with 5 and LStr(24001).
  QDBusMessage reply = call(project, project, QStringLiteral("Save"));
  EXPECT_EQ(errorNumber(reply), 5);
  EXPECT_EQ(reply.errorMessage(), LStr(24001));

  const QString saved = path(QStringLiteral("one.ixp"));
  // Save with a path returns that path and clears Modified.
  EXPECT_EQ(value(call(project, project, QStringLiteral("Save"), {saved})).toString(), saved);
  EXPECT_TRUE(QFile::exists(saved));
  EXPECT_FALSE(value(call(project, project, QStringLiteral("Modified"))).toBool());

  // Unsaved changes are not dropped unless asked for.
  addScript(QStringLiteral("b.vbs"), kIdle);
  // With unsaved changes, Open without true is refused with LStr(24000) and both scripts stay.
  // Passing true as the second argument discards them and loads the single saved script.
  reply = call(project, project, QStringLiteral("Open"), {saved});
  EXPECT_EQ(reply.errorMessage(), LStr(24000));
  EXPECT_EQ(window->project().scripts().count(), 2);
  value(call(project, project, QStringLiteral("Open"), {saved, true}));
  EXPECT_EQ(window->project().scripts().count(), 1);

  // A missing file fails with 53 and a message naming the file, while Path still points at the
  // project saved before.
  reply = call(project, project, QStringLiteral("Open"), {path(QStringLiteral("missing.ixp"))});
  EXPECT_EQ(errorNumber(reply), 53);
  EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("missing.ixp")));
  EXPECT_EQ(value(call(project, project, QStringLiteral("Path"))).toString(), saved);
}

// A client that sends Open and then StartScript without waiting for the
// first answer starts the new project's script, never the old one's.
TEST_F(AutomationServerTest, CallsSentDuringAnOpenWaitForTheNewProject) {
  ASSERT_TRUE(started);
  const QString loop = QStringLiteral("Sub Main\r\n  Do\r\n    Ext.Delay 5\r\n  Loop\r\nEnd Sub\r\n");
  const qint32 old = addScript(QStringLiteral("old.vbs"), loop, QStringLiteral("Main"));
  // Holds the old script object so its state can still be read after Open replaces the project.
  const Ref<engine::IxoScript> oldScript(window->project().scripts().GetRowScript(0));
  // A one-script project file whose checked script runs Main from new.vbs.
  const QString next = writeFile(QStringLiteral("next.ixp"),
                                 "[grdScripts(1)]\r\nFile=.\\new.vbs\r\nStartup=Main\r\nChecked=True\r\n"
                                 "Locked=False\r\nSystem=False\r\n[Properties]\r\nSaveHelp=0\r\n[Version]\r\nAppVersion=1.2\r\n");
  writeScript(QStringLiteral("new.vbs"), loop);

  // Builds the same wrapped message as the fixture's call, but returns it so it can be sent
  // without waiting for the reply.
  auto message = [](const QString& path, const QString& className, const QString& member, const QVariantList& arguments) {
    QDBusMessage m = QDBusMessage::createMethodCall(bus::kServiceName, bus::kRootPath + QLatin1Char('/') + path,
                                                    bus::interfaceName(className), member);
    QVariantList wrapped;
    for (const QVariant& argument : arguments) wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
    m.setArguments(wrapped);
    return m;
  };
  const QString scriptPath = bus::scriptPath(old).mid(bus::kRootPath.size() + 1);
  // Both calls are sent before either reply is read. The StartScript uses the old script's path
  // and is expected to reach the script of the newly opened project, leaving the old one stopped.
  QDBusPendingCall open = client.asyncCall(message(QStringLiteral("Project"), QStringLiteral("Project"), QStringLiteral("Open"), {next, true}));
  QDBusPendingCall start = client.asyncCall(message(scriptPath, QStringLiteral("IxoScript"), QStringLiteral("StartScript"), {1}));
  ASSERT_TRUE(waitFor([&] { return open.isFinished() && start.isFinished(); }));
  EXPECT_FALSE(open.isError()) << open.error().message().toStdString();
  EXPECT_FALSE(start.isError()) << start.error().message().toStdString();
  EXPECT_EQ(oldScript->scriptState(), 0);
  ASSERT_EQ(window->project().scripts().count(), 1);
  EXPECT_EQ(window->project().scripts().GetRowScript(0)->scriptState(), 1);
  // Stops the new project's loop so it does not keep running into teardown.
  window->project().scripts().GetRowScript(0)->stopScript(1);
}

}  // namespace
}  // namespace tarvix::test
