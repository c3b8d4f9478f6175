// Values as other programs send them over the bus. The input describes a call's
// arguments (any D-Bus type the bus can carry, nested, with any texts); the
// call really crosses a D-Bus connection, so that the server reads arguments
// as Qt's D-Bus layer hands them over. Each argument must either convert to a
// value or be refused with one of the documented automation errors; a value
// that converted must, sent back the way the server answers, cross the bus
// again and read as the same value (Singles travel as Doubles).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "automation/bus/BusValue.h"
#include "dispatch/AutomationError.h"
#include "dispatch/SafeArray.h"
#include "engine/converter/ValueText.h"

using namespace tarvix;

namespace {

// Reads the fuzzer's bytes as the recipe of a value; past the end every read
// gives zeros, so every input describes some value.
class Recipe {
 public:
  Recipe(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

  template <class T>
  T number() {
    T value{};
    unsigned char bytes[sizeof(T)];
    for (unsigned char& b : bytes) b = byte();
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  QString text() {
    const int length = byte() % 24;
    QString result;
    for (int i = 0; i < length; ++i) result.append(QChar(char16_t(number<std::uint16_t>())));
    return result;
  }

  QByteArray bytes() {
    const int length = byte() % 24;
    QByteArray result;
    for (int i = 0; i < length; ++i) result.append(char(byte()));
    return result;
  }

  // Containers nest at most 64 deep in a D-Bus message (a dictionary level
  // takes three), and a peer that sends more is disconnected; deeper arrays
  // reach the server as the text form of a tagged value.
  QVariant value(int depth = 0) {
    if (++values_ > 400 || depth >= 20) return QVariant(int(byte()));
    switch (byte() % 20) {
      case 0: return QVariant(bool(byte() & 1));
      case 1: return QVariant::fromValue(uchar(byte()));
      case 2: return QVariant::fromValue(number<short>());
      case 3: return QVariant::fromValue(number<ushort>());
      case 4: return QVariant::fromValue(number<int>());
      case 5: return QVariant::fromValue(number<uint>());
      case 6: return QVariant::fromValue(number<qlonglong>());
      case 7: return QVariant::fromValue(number<qulonglong>());
      case 8: return QVariant(number<double>());
      case 9: return QVariant(text());
      case 10: return QVariant(bytes());
      case 11: return QVariant(QStringList{text(), text()});
      case 12: {
        const quint16 code = byte() & 1 ? number<quint16>() : quint16(byte() % 18 | (byte() & 1 ? 8192 : 0));
        QString form = byte() & 1 ? text() : QString::number(code) + QLatin1Char(',') + text();
        return QVariant::fromValue(bus::TaggedValue{code, form});
      }
      case 13: return QVariant::fromValue(QDBusObjectPath(byte() & 1 ? QStringLiteral("/") : QStringLiteral("/Somewhere")));
      case 14: return QVariant::fromValue(QDBusSignature(QStringLiteral("a{sv}")));
      case 15: return QVariant::fromValue(QDBusVariant(value(depth + 1)));
      case 16: return QVariantMap{{text(), value(depth + 1)}};
      case 17: return QVariant::fromValue(QList<double>{number<double>(), number<double>()});
      case 18: return QVariant::fromValue(QList<short>{number<short>(), number<short>()});
      default: {
        QVariantList list;
        for (int n = byte() % 5; n > 0; --n) list.append(QVariant::fromValue(QDBusVariant(value(depth + 1))));
        return list;
      }
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  int values_ = 0;
};

bool documentedRefusal(int number) {
  switch (number) {
    case ErrorNumber::InvalidProcedureCall:
    case ErrorNumber::Overflow:
    case ErrorNumber::OutOfMemory:
    case ErrorNumber::TypeMismatch:
    case ErrorNumber::OutOfStackSpace:
    case ErrorNumber::ObjectRequired: return true;
    default: return false;
  }
}

bool holdsSingle(const Variant& value) {
  if (value.type() == VarType::Single) return true;
  if (!value.isArray()) return false;
  if (value.rawArray().elementType() == VarType::Single) return true;
  for (const Variant& element : value.rawArray().data())
    if (holdsSingle(element)) return true;
  return false;
}

// Objects have no text form, so values are compared element by element.
bool sameValue(const Variant& a, const Variant& b) {
  if (a.vartype() != b.vartype()) return false;
  if (a.type() == VarType::Object) return a.isNothing() && b.isNothing();
  if (!a.isArray()) return engine::valueToText(a) == engine::valueToText(b);
  const SafeArray& x = a.rawArray();
  const SafeArray& y = b.rawArray();
  if (x.rank() != y.rank() || x.size() != y.size()) return false;
  for (int dimension = 1; dimension <= x.rank(); ++dimension)
    if (x.lbound(dimension) != y.lbound(dimension) || x.ubound(dimension) != y.ubound(dimension)) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (!sameValue(x.data()[i], y.data()[i])) return false;
  return true;
}

const bus::ObjectPaths kNoObjects;

// The server side: reads each argument of a call as the automation server
// does and answers with the values it read, written back as it writes them.
class ValueReader : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    QVariantList answer;
    read.clear();
    for (const QVariant& argument : message.arguments()) {
      try {
        read.push_back(bus::fromBus(argument, kNoObjects));
        answer.append(QVariant::fromValue(QDBusVariant(bus::toBus(read.back(), kNoObjects))));
      } catch (const AutomationError& e) {
        if (!documentedRefusal(e.number())) std::abort();
      }
    }
    // What the server writes must be something the bus can carry.
    if (!connection.send(message.createReply(answer))) std::abort();
    return true;
  }

  std::vector<Variant> read;
};

struct Link {
  Link() {
    bus::registerBusTypes();
    server = new QDBusServer(QStringLiteral("unix:dir=") + folder.path());
    QObject::connect(server, &QDBusServer::newConnection, [this](const QDBusConnection& connection) {
      serverSide = new QDBusConnection(connection);
      serverSide->registerVirtualObject(QStringLiteral("/"), &reader, QDBusConnection::SubPath);
    });
    client = new QDBusConnection(QDBusConnection::connectToPeer(server->address(), QStringLiteral("fuzz")));
    while (!serverSide) QCoreApplication::processEvents();
  }

  QDBusMessage call(const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(QString(), QStringLiteral("/Vars"), QString(), QStringLiteral("Set"));
    message.setArguments(arguments);
    return client->call(message, QDBus::BlockWithGui, 3000);
  }

  QTemporaryDir folder;
  QDBusServer* server = nullptr;
  QDBusConnection* serverSide = nullptr;
  QDBusConnection* client = nullptr;
  ValueReader reader;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_bus_values";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  static Link link;

  Recipe recipe(data, size);
  QVariantList arguments;
  for (int n = recipe.byte() % 4 + 1; n > 0; --n) arguments.append(recipe.value());

  const QDBusMessage first = link.call(arguments);
  if (!link.client->isConnected()) std::abort();
  if (first.type() != QDBusMessage::ReplyMessage) return 0;  // the bus itself would not carry it
  const std::vector<Variant> sent = link.reader.read;

  const QDBusMessage second = link.call(first.arguments());
  if (second.type() != QDBusMessage::ReplyMessage) std::abort();
  const std::vector<Variant>& again = link.reader.read;
  if (again.size() != sent.size()) std::abort();
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (holdsSingle(sent[i])) continue;
    if (!sameValue(sent[i], again[i])) std::abort();
  }
  return 0;
}
