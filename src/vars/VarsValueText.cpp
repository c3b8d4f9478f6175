/*
 * Converts between Variants and the editor's type-and-text form. Values are written by
 * engine::valueToText and split at the first comma into code and text. Entered values are rebuilt
 * as "code,text" for engine::textToValue. Byte arrays pass to and from QByteArray one element at a
 * time.
 */
#include "vars/VarsValueText.h"

#include "dispatch/AutomationError.h"
#include "dispatch/SafeArray.h"
#include "engine/converter/ValueText.h"
#include "lang/modLocale.h"
#include "vars/VarsTypeList.h"

namespace tarvix {
namespace {

constexpr std::size_t kLongestShownArray = 8;
const QString kHidden = QStringLiteral("...");
const QString kUnreadable = QStringLiteral("???");
constexpr int kEnteredValueRefused = 22000;

VarsShownValue convertedForm(const Variant& value) {
  const int code = value.vartype();
  try {
    const QString form = engine::valueToText(value);
    const qsizetype comma = form.indexOf(u',');
    // A form without a comma keeps the value's own vartype and shows no text.
    if (comma < 0) return {code, {}};
    // The code comes from the converter's form, so "8,abc" gives code 8 and text "abc"; toInt
    // yields 0 when the part before the comma is not a number.
    return {form.left(comma).toInt(), form.mid(comma + 1)};
  } catch (const AutomationError&) {
    return {code, kUnreadable};
  }
}

}  // namespace

VarsShownValue shownValue(const Variant& value) {
  // Only the grid hides long arrays; an array of nine elements shows "...", one of eight goes on
  // to editableValue.
  if (value.isArray() && value.rawArray().size() > kLongestShownArray) return {value.vartype(), kHidden};
  return editableValue(value);
}

VarsShownValue editableValue(const Variant& value) {
  if (value.isObject()) return {VarsTypeList::kObjectCode, kHidden};
  if (value.isEmpty() || value.isNull()) return {value.vartype(), {}};
  return convertedForm(value);
}

Variant enteredValue(int code, const QString& text) {
  // Empty and Null send only the code, so code 1 gives "1" whatever the box holds.
  const QString form = VarsTypeList::valueUsable(code) ? QString::number(code) + u',' + text : QString::number(code);
  try {
    // The refusal is raised inside the try, so a code Put may not use gets the same wrapped
    // message as a converter failure.
    if (!VarsTypeList::putUsable(code)) raiseError(ErrorNumber::TypeMismatch);
    return engine::textToValue(form);
  } catch (const AutomationError& error) {
    const QString type = VarsTypeList::text(VarsTypeList::entryOf(code));
    // The converter's error number is kept; only the description is replaced with the text, the
    // type's list text and the reason.
    throw AutomationError(error.number(), LFormat(kEnteredValueRefused, text, type, error.description()));
  }
}

QByteArray valueBytes(const Variant& value) {
  if (value.vartype() != VarsTypeList::kByteArrayCode) raiseError(ErrorNumber::TypeMismatch);
  QByteArray bytes;
  const auto& elements = value.rawArray().data();
  bytes.reserve(qsizetype(elements.size()));
  for (const Variant& element : elements) bytes.append(char(element.rawByte()));
  return bytes;
}

Variant bytesValue(const QByteArray& bytes) {
  // One dimension with lower bound 0 and bytes.size() as its second bound value.
  auto* array = new SafeArray(VarType::Byte, {SafeArray::Bound{0, std::int32_t(bytes.size())}});
  auto& elements = array->data();
  // The cast through std::uint8_t keeps bytes above 127 as 128 to 255 rather than negative.
  for (qsizetype i = 0; i < bytes.size(); ++i) elements[std::size_t(i)] = Variant(std::uint8_t(bytes[i]));
  return Variant(array);
}

}  // namespace tarvix
