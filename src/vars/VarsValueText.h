#pragma once

#include <QByteArray>
#include <QString>

#include "dispatch/Variant.h"

namespace tarvix {

// A value as the Vars editor shows it: its type code and its value text, the
// two halves of the type-and-text form.
struct VarsShownValue {
  int code = 0;
  QString text;
};

// The grid's form of a value, which never fails: objects read "9" and
// "...", Empty and Null their code with no text, arrays of more than eight
// elements their code and "...", and a value the converter cannot write its
// code and "???".
VarsShownValue shownValue(const Variant& value);
// The whole value text (arrays of any length), for the value box; objects
// and unconvertible values as in shownValue.
VarsShownValue editableValue(const Variant& value);

// The value the user means by a type code and a value-box text (the text is
// not read for Empty and Null). A text that is not a value of that type
// raises an AutomationError whose description names the text, the type and
// the converter's reason.
Variant enteredValue(int code, const QString& text);

// A value as an array of bytes: an array of bytes gives its elements in
// storage order; anything else raises error 13.
QByteArray valueBytes(const Variant& value);
// An array of bytes (code 8209) from 0 to size - 1.
Variant bytesValue(const QByteArray& bytes);

}  // namespace tarvix
