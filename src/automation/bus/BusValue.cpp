/*
 * Converts automation Variants to Qt D-Bus values and back. toBus maps each value by its type:
 * arrays go through arrayToBus, and anything without a native bus form is sent as a TaggedValue
 * struct. fromBus starts a fresh Budget and hands the incoming value to read, which dispatches on
 * the Qt type. read passes values still in wire form to readArgument, and the two recurse into
 * each other for nested variants and arrays, all sharing one Budget for element count, text size
 * and array depth.
 */
#include "automation/bus/BusValue.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <cmath>
#include <limits>

#include "automation/bus/BusSize.h"
#include "dispatch/SafeArray.h"
#include "engine/converter/ValueText.h"
#include "lang/modLocale.h"

// Marshals a TaggedValue as the struct (qs), type code first; readArgument accepts a struct only
// with exactly this signature.
QDBusArgument& operator<<(QDBusArgument& argument, const tarvix::bus::TaggedValue& value) {
  argument.beginStructure();
  argument << value.code << value.text;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, tarvix::bus::TaggedValue& value) {
  argument.beginStructure();
  argument >> value.code >> value.text;
  argument.endStructure();
  return argument;
}

namespace tarvix::bus {

void registerBusTypes() { qDBusRegisterMetaType<TaggedValue>(); }

namespace {

constexpr int kTooManyElementsText = 24002;
constexpr int kTooDeepText = 24020;
constexpr int kTooLargeText = 24021;
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

// The fallback form carries the type code and the converter's text, which fromTagged parses back
// and checks against the code.
QVariant tagged(const Variant& value) {
  return QVariant::fromValue(TaggedValue{value.vartype(), engine::valueToText(value)});
}

// Builds a typed Qt list by calling the given Variant reader on each element, so an Integer array
// becomes QList<int16_t> and is sent as "an".
template <class T>
QVariant listOf(const SafeArray& array, T (Variant::*read)() const) {
  QList<T> list;
  list.reserve(static_cast<qsizetype>(array.size()));
  for (const Variant& element : array.data()) list.append((element.*read)());
  return QVariant::fromValue(list);
}

QVariant arrayToBus(const Variant& value, const ObjectPaths& paths) {
  const SafeArray& array = value.rawArray();
  // Only one-dimensional arrays with lower bound 0 have a native form. A 1-based or
  // two-dimensional array goes tagged, so its bounds survive the trip.
  if (array.rank() != 1 || array.lbound(1) != 0) return tagged(value);
  switch (array.elementType()) {
    case VarType::Integer: return listOf<std::int16_t>(array, &Variant::rawInteger);
    case VarType::Long: return listOf<std::int32_t>(array, &Variant::rawLong);
    case VarType::Single:
    case VarType::Double: return listOf<double>(array, &Variant::toDouble);
    case VarType::Boolean: return listOf<bool>(array, &Variant::rawBool);
    case VarType::String: {
      QStringList list;
      list.reserve(static_cast<qsizetype>(array.size()));
      for (const Variant& element : array.data()) list.append(element.rawString());
      return list;
    }
    case VarType::Byte: {
      QByteArray bytes;
      bytes.reserve(static_cast<qsizetype>(array.size()));
      for (const Variant& element : array.data()) bytes.append(static_cast<char>(element.rawByte()));
      return bytes;
    }
    case VarType::Variant: {
      QVariantList list;
      list.reserve(static_cast<qsizetype>(array.size()));
      for (const Variant& element : array.data()) list.append(toBus(element, paths));
      return list;
    }
    default: return tagged(value);
  }
}

// Counts elements across one incoming value, so that a huge array is refused
// before its elements are converted, and the depth of nested arrays.
class Budget {
 public:
  // The test is count > limit - used rather than used + count > limit, so a huge count cannot wrap
  // the sum. used_ never exceeds kMaxElements, so the subtraction cannot underflow. With used_ =
  // 1048570, take(10) fails because 10 > 6.
  void take(std::size_t count) {
    if (count > kMaxElements - used_) raiseError(ErrorNumber::OutOfMemory, LStr(kTooManyElementsText));
    used_ += count;
  }

  // Characters of texts and bytes of byte arrays, against kMaxValueSize.
  void takeSize(qint64 size) {
    // This is the same wrap-free comparison against the 16 MiB total, shared by every text and
    // byte array in one incoming value.
    if (size > kMaxValueSize - size_) raiseError(ErrorNumber::OutOfMemory, LStr(kTooLargeText));
    size_ += size;
  }

  // One level deeper for the life of the returned guard.
  class Level {
   public:
    // The depth goes up before the check, so the first array nested beyond kMaxNestedArrays fails.
    // The destructor lowers the depth again once that array has been read.
    explicit Level(Budget& budget) : budget_(budget) {
      if (++budget_.depth_ > engine::kMaxNestedArrays) raiseError(ErrorNumber::OutOfStackSpace, LStr(kTooDeepText));
    }
    ~Level() { --budget_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Budget& budget_;
  };

 private:
  std::size_t used_ = 0;
  qint64 size_ = 0;
  int depth_ = 0;
};

// Magnitudes above 2^53 are refused because a Double cannot hold every such integer exactly.
// Values in the int32 range become Long and others become Double: 3000000000 becomes a Double, and
// -5 becomes a Long.
Variant fromWhole(double value) {
  if (std::fabs(value) > kLargestExactInteger) raiseError(ErrorNumber::Overflow);
  if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
    return Variant(static_cast<std::int32_t>(value));
  return Variant(value);
}

Variant fromTagged(const TaggedValue& value, Budget& budget) {
  budget.takeSize(value.text.size());
  Variant result = engine::textToValue(value.text);
  // The type parsed from the text must match the declared code, so a code that disagrees with the
  // text's own type is a type mismatch.
  if (result.vartype() != value.code) raiseError(ErrorNumber::TypeMismatch);
  return result;
}

Variant arrayOf(VarType elementType, std::vector<Variant> elements) {
  // Variant arrays go through makeArray. Other element types get a SafeArray of that type, whose
  // storage is then replaced by the moved element vector.
  if (elementType == VarType::Variant) return makeArray(std::move(elements));
  auto* array = new SafeArray(elementType, {{0, static_cast<std::int32_t>(elements.size())}});
  Variant result(array);
  array->data() = std::move(elements);
  return result;
}

VarType elementTypeOf(const QString& arraySignature) {
  // Only a signature of "a" plus one listed code names a typed array. "ai" gives Long, while "ax",
  // "aai" or "a(qs)" fall back to Variant.
  switch (arraySignature.size() == 2 ? arraySignature.at(1).unicode() : 0) {
    case 'y': return VarType::Byte;
    case 'n': return VarType::Integer;
    case 'i': return VarType::Long;
    case 'd': return VarType::Double;
    case 's': return VarType::String;
    case 'b': return VarType::Boolean;
    default: return VarType::Variant;
  }
}

Variant read(const QVariant& value, const ObjectPaths& paths, Budget& budget);

// Inside an array of an incoming argument. Leaving it also when reading an
// element failed frees the reader's state for it, which would otherwise be
// lost with the whole message it points into.
class InsideArray {
 public:
  explicit InsideArray(const QDBusArgument& argument) : argument_(argument) { argument_.beginArray(); }
  ~InsideArray() { argument_.endArray(); }
  InsideArray(const InsideArray&) = delete;
  InsideArray& operator=(const InsideArray&) = delete;

 private:
  const QDBusArgument& argument_;
};

Variant readArgument(const QDBusArgument& argument, const ObjectPaths& paths, Budget& budget) {
  switch (argument.currentType()) {
    case QDBusArgument::BasicType: return read(argument.asVariant(), paths, budget);
    case QDBusArgument::VariantType: {
      QDBusVariant inner;
      argument >> inner;
      return read(inner.variant(), paths, budget);
    }
    case QDBusArgument::ArrayType: {
      const VarType elementType = elementTypeOf(argument.currentSignature());
      const Budget::Level level(budget);
      std::vector<Variant> elements;
      {
        const InsideArray inside(argument);
        while (!argument.atEnd()) {
          // Each element is counted before it is read, so an oversized value fails as soon as the
          // running total passes kMaxElements, not after every element has been converted.
          budget.take(1);
          Variant element = readArgument(argument, paths, budget);
          // Elements of a typed array are converted to its element type; a Variant array keeps
          // each element as it was read.
          elements.push_back(elementType == VarType::Variant ? std::move(element) : element.convertedTo(elementType));
        }
      }
      return arrayOf(elementType, std::move(elements));
    }
    case QDBusArgument::StructureType: {
      if (argument.currentSignature() != QLatin1String("(qs)")) raiseError(ErrorNumber::TypeMismatch);
      TaggedValue value;
      argument >> value;
      return fromTagged(value, budget);
    }
    default: raiseError(ErrorNumber::TypeMismatch);
  }
}

Variant read(const QVariant& value, const ObjectPaths& paths, Budget& budget) {
  switch (value.metaType().id()) {
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::UChar: return Variant(static_cast<std::uint8_t>(value.toUInt()));
    case QMetaType::Short: return Variant(static_cast<std::int16_t>(value.toInt()));
    // Short keeps its width as Integer. UShort goes to Long because its range exceeds Integer.
    case QMetaType::UShort:
    case QMetaType::Int: return Variant(static_cast<std::int32_t>(value.toInt()));
    case QMetaType::UInt: return fromWhole(static_cast<double>(value.toUInt()));
    case QMetaType::LongLong: return fromWhole(static_cast<double>(value.toLongLong()));
    case QMetaType::ULongLong: {
      // The integer is checked first because the cast rounds: 9007199254740993 becomes
      // 9007199254740992.0 as a double and would pass fromWhole's check.
      if (value.toULongLong() > static_cast<qulonglong>(kLargestExactInteger)) raiseError(ErrorNumber::Overflow);
      return fromWhole(static_cast<double>(value.toULongLong()));
    }
    case QMetaType::Double: return Variant(value.toDouble());
    case QMetaType::QString: {
      QString text = value.toString();
      budget.takeSize(text.size());
      return Variant(std::move(text));
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      budget.takeSize(bytes.size());
      // A byte array counts both as size and as elements, one per byte, so whichever limit is
      // reached first stops it.
      budget.take(static_cast<std::size_t>(bytes.size()));
      std::vector<Variant> elements;
      elements.reserve(static_cast<std::size_t>(bytes.size()));
      for (char byte : bytes) elements.emplace_back(static_cast<std::uint8_t>(byte));
      return arrayOf(VarType::Byte, std::move(elements));
    }
    case QMetaType::QStringList: {
      const QStringList texts = value.toStringList();
      budget.take(static_cast<std::size_t>(texts.size()));
      for (const QString& text : texts) budget.takeSize(text.size());
      std::vector<Variant> elements(texts.cbegin(), texts.cend());
      return arrayOf(VarType::String, std::move(elements));
    }
    default: break;
  }
  // Nested wrappers are unwrapped: a variant is read again, a still-marshalled argument goes to
  // readArgument, and a TaggedValue is parsed.
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) return read(value.value<QDBusVariant>().variant(), paths, budget);
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) return readArgument(value.value<QDBusArgument>(), paths, budget);
  if (value.metaType() == QMetaType::fromType<TaggedValue>()) return fromTagged(value.value<TaggedValue>(), budget);
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
    const QString path = value.value<QDBusObjectPath>().path();
    // "/" stands for Nothing, mirroring toBus. Any other path must resolve through objectAt, and
    // when objectAt is unset no path resolves.
    if (path == QLatin1String("/")) return Variant::nothing();
    const ObjectRef object = paths.objectAt ? paths.objectAt(path) : ObjectRef();
    if (!object) raiseError(ErrorNumber::ObjectRequired);
    return Variant(object);
  }
  raiseError(ErrorNumber::TypeMismatch);
}

}  // namespace

QVariant toBus(const Variant& input, const ObjectPaths& paths) {
  const Variant& value = input.deref();
  switch (value.type()) {
    case VarType::Boolean: return value.rawBool();
    case VarType::Byte: return QVariant::fromValue(static_cast<uchar>(value.rawByte()));
    case VarType::Integer: return QVariant::fromValue(static_cast<short>(value.rawInteger()));
    case VarType::Long: return QVariant::fromValue(static_cast<int>(value.rawLong()));
    case VarType::Single: return static_cast<double>(value.rawSingle());
    case VarType::Double: return value.rawDouble();
    case VarType::String: return value.rawString();
    case VarType::Object: {
      // Nothing goes as "/". An object without a published path cannot cross and raises the error,
      // and so does any object when pathOf is unset.
      if (value.isNothing()) return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
      const QString path = paths.pathOf ? paths.pathOf(value.rawObject()) : QString();
      if (path.isEmpty()) raiseError(ErrorNumber::UnsupportedAutomationType);
      return QVariant::fromValue(QDBusObjectPath(path));
    }
    case VarType::Array: return arrayToBus(value, paths);
    default: return tagged(value);
  }
}

Variant fromBus(const QVariant& value, const ObjectPaths& paths) {
  // A new budget is made per call, so the limits apply to one incoming value at a time.
  Budget budget;
  return read(value, paths, budget);
}

}  // namespace tarvix::bus
