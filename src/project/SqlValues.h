#pragma once

#include <QVariant>
#include <vector>

#include "dispatch/Variant.h"

namespace tarvix::automation {

// Conversions between script values and the values SQLite stores.
//
// Into the database: Empty and Null become NULL; Byte, Integer and Long
// INTEGER; Boolean INTEGER -1 or 0 (so that a value read back still equals
// True); Single, Double and Currency REAL; Date TEXT "yyyy-mm-dd hh:nn:ss"
// ("yyyy-mm-dd" for a whole day), which SQLite's date functions read; String
// TEXT; a Byte array a BLOB; an object its default value. Any other value
// (an error value, another array) raises error 13.
QVariant toSqlValue(const Variant& value);

// Out of the database: INTEGER becomes Long, or Double when it does not fit
// 32 bits; REAL Double; TEXT String; BLOB a Byte array (0-based); NULL Null.
// `isNull` comes from the query, as a null QVariant cannot be told from an
// empty text.
Variant fromSqlValue(const QVariant& value, bool isNull);

// The parameters a script passes with a statement: a Byte array is one BLOB
// parameter; any other one-dimensional array gives its elements in order; a
// single value is one parameter. Error 5 for an array of more dimensions.
std::vector<QVariant> sqlParameters(const Variant& params);

}  // namespace tarvix::automation
