#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchObject.h"

#include <QDBusArgument>
#include <QMetaType>
#include <QVariant>
#include <functional>

namespace tarvix::bus {

// Automation values on the bus. Every argument and result is a D-Bus
// variant ("v") holding:
//
//   Boolean 11 -> b     Byte 17 -> y      Integer 2 -> n    Long 3 -> i
//   Single 4, Double 5 -> d               String 8 -> s
//   object 9 -> o: the object's path when it is published (a script
//     instance), "/" for Nothing; any other object is error 458
//   a one-dimensional array with lower bound 0 of
//     Integer -> an, Long -> ai, Single/Double -> ad, String -> as,
//     Boolean -> ab, Byte -> ay, Variant -> av (each element mapped as here)
//   everything else (Empty, Null, Currency, Date, Error, other arrays) ->
//     the struct (qs) of a TaggedValue: the type code and the value
//     converter's type-and-text form ("6,12.5", "7,2026/01/31",
//     "8197,(1 to 2,1 to 1){1,2}")
//
// Incoming values are read the same way, and more widely: q, u, x, t become
// Long when they fit and Double otherwise (error 6 beyond 2^53, where a
// Double would not hold them exactly); arrays of any other element type
// become arrays of Variants. Dictionaries, file descriptors, signatures and
// structs other than (qs) are error 13; more than kMaxElements elements in
// one value is error 7, before any of them is converted, and so are texts and
// byte arrays of more than kMaxValueSize (BusSize.h) together; arrays nested
// deeper than engine::kMaxNestedArrays are error 28.
struct TaggedValue {
  quint16 code = 0;
  QString text;
};

constexpr std::size_t kMaxElements = 1 << 20;

// How objects cross: the path of a published object ("" when it is not
// published), and the object at a path (null when there is none).
struct ObjectPaths {
  std::function<QString(DispatchObject*)> pathOf;
  std::function<ObjectRef(const QString&)> objectAt;
};

// Registers TaggedValue with the D-Bus type system; call once before use.
void registerBusTypes();

QVariant toBus(const Variant& value, const ObjectPaths& paths);
// Raises AutomationError (13 type mismatch, 6 overflow, 7 too large).
Variant fromBus(const QVariant& value, const ObjectPaths& paths);

}  // namespace tarvix::bus

Q_DECLARE_METATYPE(tarvix::bus::TaggedValue)

QDBusArgument& operator<<(QDBusArgument& argument, const tarvix::bus::TaggedValue& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, tarvix::bus::TaggedValue& value);
