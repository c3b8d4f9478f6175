/*
 * Converts between the automation Variants that scripts pass and the QVariants that Qt SQL binds
 * and returns. toSqlValue maps each scalar type and one-dimensional byte arrays, and raises a type
 * mismatch for anything else. fromSqlValue maps results back. sqlParameters turns a single value
 * or a one-dimensional array into a parameter list by applying toSqlValue to each element.
 */
#include "project/SqlValues.h"

#include <QByteArray>
#include <limits>

#include "dispatch/AutomationError.h"
#include "dispatch/DateSerial.h"
#include "dispatch/SafeArray.h"

namespace tarvix::automation {
namespace {

bool isByteArray(const Variant& value) {
  // Only rank-1 Byte arrays count as blobs; any other array is a parameter list or a mismatch.
  return value.isArray() && value.rawArray().elementType() == VarType::Byte && value.rawArray().rank() == 1;
}

QByteArray bytesOf(const SafeArray& array) {
  // A blob of no bytes must not look like a null QByteArray, which Qt SQL binds as NULL.
  QByteArray bytes(static_cast<qsizetype>(array.size()), Qt::Uninitialized);
  for (std::size_t i = 0; i < array.size(); ++i) bytes[static_cast<qsizetype>(i)] = static_cast<char>(array.data()[i].rawByte());
  return bytes;
}

QString dateText(double serial) {
  if (!isValidDateSerial(serial)) raiseError(ErrorNumber::TypeMismatch);
  const DateParts p = datePartsOf(serial);
  // Dates are written as "yyyy-MM-dd", with " HH:mm:ss" only when the time is not midnight. Serial
  // 1.25 gives "1899-12-31 06:00:00".
  QString text = QStringLiteral("%1-%2-%3").arg(p.year, 4, 10, QLatin1Char('0')).arg(p.month, 2, 10, QLatin1Char('0')).arg(p.day, 2, 10, QLatin1Char('0'));
  if (p.hour || p.minute || p.second) {
    text += QStringLiteral(" %1:%2:%3").arg(p.hour, 2, 10, QLatin1Char('0')).arg(p.minute, 2, 10, QLatin1Char('0')).arg(p.second, 2, 10, QLatin1Char('0'));
  }
  return text;
}

// An empty text must stay TEXT '', not become NULL (Qt SQL binds a null QString as NULL).
QString nonNullText(const QString& text) { return text.isNull() ? QString(QLatin1String("")) : text; }

Variant byteArrayOf(const QByteArray& bytes) {
  // Returned to the script as a Byte array holding one element per byte, in order.
  auto* array = new SafeArray(VarType::Byte, {{0, static_cast<std::int32_t>(bytes.size())}});
  for (qsizetype i = 0; i < bytes.size(); ++i) array->data()[static_cast<std::size_t>(i)] = Variant(static_cast<std::uint8_t>(bytes[i]));
  return Variant(array);
}

}  // namespace

QVariant toSqlValue(const Variant& value0) {
  // References are followed and the value is resolved before its type is chosen.
  const Variant value = value0.deref().resolved();
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: return QVariant();
    case VarType::Byte: return QVariant(static_cast<int>(value.rawByte()));
    case VarType::Integer: return QVariant(static_cast<int>(value.rawInteger()));
    case VarType::Long: return QVariant(static_cast<int>(value.rawLong()));
    // True is bound as -1, the automation value of True, not 1.
    case VarType::Boolean: return QVariant(value.rawBool() ? -1 : 0);
    case VarType::Single: return QVariant(static_cast<double>(value.rawSingle()));
    case VarType::Double: return QVariant(value.rawDouble());
    // Currency is held scaled by 10000, so a raw 12345 binds as 1.2345.
    case VarType::Currency: return QVariant(static_cast<double>(value.rawCurrency()) / 10000.0);
    case VarType::Date: return QVariant(dateText(value.rawDate()));
    case VarType::String: return QVariant(nonNullText(value.rawString()));
    case VarType::Array:
      if (isByteArray(value)) return QVariant(bytesOf(value.rawArray()));
      break;
    default: break;
  }
  // Reached by every other type, including arrays that are not byte blobs.
  raiseError(ErrorNumber::TypeMismatch);
}

Variant fromSqlValue(const QVariant& value, bool isNull) {
  if (isNull) return Variant::null();
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
      const qint64 n = value.toLongLong();
      // Integers that fit 32 bits become Long; larger ones become Double. 3000000000, for example,
      // becomes 3e9, exact up to 2^53.
      if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
        return Variant(static_cast<std::int32_t>(n));
      }
      return Variant(static_cast<double>(n));
    }
    case QMetaType::Double:
    case QMetaType::Float: return Variant(value.toDouble());
    case QMetaType::QByteArray: return byteArrayOf(value.toByteArray());
    // Every other column type, dates and texts included, comes back as text.
    default: return Variant(value.toString());
  }
}

std::vector<QVariant> sqlParameters(const Variant& params0) {
  const Variant& params = params0.deref();
  // A scalar or a byte blob is one parameter, so a blob is never split into byte parameters.
  if (!params.isArray() || isByteArray(params)) return {toSqlValue(params)};
  const SafeArray& array = params.rawArray();
  if (array.rank() > 1) raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("The parameters must be a one-dimensional array"));
  std::vector<QVariant> values;
  values.reserve(array.size());
  // Each element is converted in turn; an element that is an array but not a byte blob raises a
  // type mismatch through toSqlValue.
  for (const Variant& element : array.data()) values.push_back(toSqlValue(element));
  return values;
}

}  // namespace tarvix::automation
