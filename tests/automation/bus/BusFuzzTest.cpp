/*
 * Sends 1500 method calls with random object paths, member names, optional interface names and
 * random argument lists to the automation server, and checks that each one gets a reply or an
 * error reply rather than a timeout. randomValue builds argument values, nesting through itself,
 * and takes its leaf text from randomText. Both draw from one QRandomGenerator with a fixed seed,
 * so a failing run repeats the same calls. After the burst, the manager must still answer a plain
 * Count call with the two scripts added at the start.
 */
#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QRandomGenerator>

#include "BusFixture.h"
#include "automation/bus/BusValue.h"

namespace tarvix::test {
namespace {

// Random member names, argument counts and value types thrown at every
// published object (the project's file commands left out: they would write
// where the random text points). Whatever comes back, Tarvix must go on
// answering.
class BusFuzzTest : public BusFixture {
 protected:
  // The length is uniform over 0..longest, so empty text comes up too. bounded(1, 0xD7FF) gives
  // characters 1..0xD7FE: NUL is left out, and the range stays below the UTF-16 surrogates, so
  // each character is a complete code point on its own.
  QString randomText(int longest) {
    QString text;
    const int length = int(random.bounded(longest + 1));
    for (int i = 0; i < length; ++i) text.append(QChar(char16_t(random.bounded(1, 0xD7FF))));
    return text;
  }

  // Draws one of 16 kinds, but once depth passes 2 only the first 12 are drawn. Those 12 never
  // nest, so lists, maps and variants appear at depths 0, 1 and 2 only, and each value is at most
  // three containers deep.
  QVariant randomValue(int depth = 0) {
    switch (random.bounded(depth > 2 ? 12 : 16)) {
      // Casting the unsigned 32-bit draw to int wraps half the draws to negative numbers.
      case 0: return QVariant::fromValue(int(random.generate()));
      case 1: return QVariant::fromValue(qint64(random.generate64()));
      case 2: return QVariant::fromValue(quint64(random.generate64()));
      // generateDouble lies in [0, 1), so the result spans [-5e11, 5e11), well outside the 32-bit
      // range.
      case 3: return QVariant(random.generateDouble() * 1e12 - 5e11);
      case 4: return QVariant(random.bounded(2) == 1);
      case 5: return QVariant(randomText(20));
      case 6: return QVariant::fromValue(uchar(random.bounded(256)));
      // bounded(65536) - 32768 covers the whole short range, from -32768 to 32767.
      case 7: return QVariant::fromValue(short(random.bounded(65536) - 32768));
      case 8: return QVariant::fromValue(bus::TaggedValue{quint16(random.bounded(8300)), randomText(12)});
      // Either the root path or the path of the first script instance, so object-path arguments
      // sometimes name a real object.
      case 9: return QVariant::fromValue(QDBusObjectPath(random.bounded(2) ? QStringLiteral("/") : QStringLiteral("/org/tarvix/Tarvix/Mgr/Scripts/1")));
      case 10: return QVariant::fromValue(QDBusSignature(QStringLiteral("a{sv}")));
      case 11: return QVariant(QByteArray(int(random.bounded(64)), 'x'));
      case 12: {
        QVariantList list;
        for (int i = int(random.bounded(5)); i > 0; --i) list.append(randomValue(depth + 1));
        return list;
      }
      // A single entry whose key is up to 4 random characters, possibly empty.
      case 13: return QVariantMap{{randomText(4), randomValue(depth + 1)}};
      case 14: return QVariant::fromValue(QDBusVariant(randomValue(depth + 1)));
      default: return QVariant(QStringList{randomText(5), randomText(5)});
    }
  }

  // The fixed seed makes every run send the same sequence of calls.
  QRandomGenerator random{20261212};
};

TEST_F(BusFuzzTest, RandomCallsGetAnswersAndTarvixKeepsAnswering) {
  ASSERT_TRUE(started);
  // a.vbs gets a startup procedure that delays, so a random StartScript call has something to run;
  // b.vbs has none.
  addScript(QStringLiteral("a.vbs"), QStringLiteral("Sub Main\r\n  Ext.Delay 1\r\nEnd Sub\r\n"), QStringLiteral("Main"));
  addScript(QStringLiteral("b.vbs"), QStringLiteral("x = 1\r\n"));
  // Besides the published objects, the list includes a script number 0 and a name outside the
  // tree, so calls to paths that may have no object behind them are tried too.
  const QStringList paths{QStringLiteral("Mgr"), QStringLiteral("Mgr/Scripts/1"), QStringLiteral("Mgr/Scripts/2"),
                          QStringLiteral("Csv"), QStringLiteral("Pnl"), QStringLiteral("Vars"), QStringLiteral("Log"),
                          QStringLiteral("Mgr/Scripts/0"), QStringLiteral("Nowhere")};
  // Members of all classes are mixed, so most calls reach an object that lacks the member or gets
  // arguments of the wrong shape.
  const QStringList members{QStringLiteral("Count"),       QStringLiteral("Script"),         QStringLiteral("Path"),
                            QStringLiteral("StartScript"), QStringLiteral("StopScript"),     QStringLiteral("ScriptState"),
                            QStringLiteral("SetStartupProcedure"), QStringLiteral("TextMatrix"), QStringLiteral("SetTextMatrix"),
                            QStringLiteral("ValueMatrix"), QStringLiteral("SetValueMatrix"), QStringLiteral("Value"),
                            QStringLiteral("SetValue"),    QStringLiteral("Text"),           QStringLiteral("SetText"),
                            QStringLiteral("Watch"),       QStringLiteral("Unwatch"),        QStringLiteral("Lines"),
                            QStringLiteral("Page"),        QStringLiteral("SetPage"),        QStringLiteral("Execute"),
                            QStringLiteral("Mode"),        QStringLiteral("SetMode"),        QStringLiteral("Set")};
  int answered = 0;
  for (int i = 0; i < 1500; ++i) {
    const QString path = paths.at(random.bounded(int(paths.size())));
    // In one call of four the member is an "M" plus a random number in base 36. The leading letter
    // keeps it a well-formed D-Bus member name, which may not start with a digit.
    const QString member = random.bounded(4) == 0 ? QStringLiteral("M") + QString::number(random.generate(), 36)
                                                  : members.at(random.bounded(int(members.size())));
    // One call in four names the interface "X"; the rest leave the interface empty, which D-Bus
    // allows for method calls.
    QDBusMessage message = QDBusMessage::createMethodCall(bus::kServiceName, bus::kRootPath + QLatin1Char('/') + path,
                                                          random.bounded(4) == 0 ? bus::interfaceName(QStringLiteral("X")) : QString(),
                                                          member);
    QVariantList arguments;
    for (int n = int(random.bounded(6)); n > 0; --n) {
      const QVariant argument = randomValue();
      // Half of the arguments are wrapped in a QDBusVariant, so the same value arrives either as a
      // variant or under its own signature.
      arguments.append(random.bounded(2) ? QVariant::fromValue(QDBusVariant(argument)) : argument);
    }
    message.setArguments(arguments);
    // PrivateBus::call spins the event loop, which lets the server in this thread answer within
    // the default 10 s.
    const QDBusMessage reply = PrivateBus::call(client, message);
    if (reply.type() == QDBusMessage::ReplyMessage || reply.type() == QDBusMessage::ErrorMessage) ++answered;
    // Qt D-Bus reports a call whose timeout lapsed as NoReply, so this catches any call the server
    // never answered. The member name is printed to show which call it was.
    EXPECT_NE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NoReply")) << member.toStdString();
  }
  // Every one of the 1500 calls must have been answered.
  EXPECT_EQ(answered, 1500);
  // The count of 2 checks that the manager still answers a plain call and still holds both scripts
  // after the burst.
  EXPECT_EQ(value(call(QStringLiteral("Mgr"), QStringLiteral("clsTarvix"), QStringLiteral("Count"))).toLong(), 2);
}

}  // namespace
}  // namespace tarvix::test
