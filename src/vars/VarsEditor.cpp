/*
 * Drives the slot store through one variable handle opened on "@VARS". Its VarsIndex property
 * selects the slot before each read or write of Value, HelpText or Attribute. The macro, help and
 * attribute writes go instead through named data commands that take a two-item array of slot and
 * value. The slot count and first group size are read once, at construction. Every failure leaves
 * through raiseError.
 */
#include "vars/VarsEditor.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

#include "base/TextFile.h"
#include "dispatch/AutomationError.h"
#include "dispatch/NumberText.h"
#include "dispatch/SafeArray.h"
#include "engine/context/DataStoreLink.h"
#include "vars/VarsGridModel.h"
#include "vars/VarsTypeList.h"

namespace tarvix {
namespace {

int readCount(engine::DataStoreLink& link, const QString& name) {
  // Each call opens a fresh handle on the named variable and reads its Value as a whole number.
  return link.openVariable(name)->call(u"Value", CallKind::PropertyGet).toLong();
}

// Builds the two-item array of slot and value that the Put data commands take.
Variant slotPair(int slot, const Variant& second) { return makeArray({Variant(std::int32_t(slot)), second}); }

[[noreturn]] void fileFailed(const QFileDevice& file) {
  raiseError(ErrorNumber::DeviceIOError, file.fileName() + QStringLiteral(": ") + file.errorString());
}

}  // namespace

VarsEditor::VarsEditor(Ref<engine::DataStoreLink> link)
    : link_(std::move(link)),
      slot_(link_->openVariable(QStringLiteral("@VARS"))),
      slotCount_(readCount(*link_, QStringLiteral("@VARS_MAX"))),
      firstGroupCount_(readCount(*link_, QStringLiteral("@VARSDB_MAX"))) {}

VarsEditor::~VarsEditor() = default;

Variant VarsEditor::value(int slot) const {
  // slot_ is shared by every method, so the slot is selected again right before each access;
  // without that, the read would hit whatever slot was selected last.
  slot_->call(u"VarsIndex", CallKind::PropertyLet, {Variant(std::int32_t(slot))});
  return slot_->call(u"Value", CallKind::PropertyGet);
}

void VarsEditor::setValue(int slot, const Variant& value) {
  slot_->call(u"VarsIndex", CallKind::PropertyLet, {Variant(std::int32_t(slot))});
  slot_->call(u"Value", CallKind::PropertyLet, {value});
}

VarsEditor::Reading VarsEditor::get(int slot) const {
  const Variant current = value(slot);
  // A byte array skips editableValue: the shown part carries only its type code with empty text,
  // and the bytes come back separately.
  if (current.vartype() == VarsTypeList::kByteArrayCode)
    return {{VarsTypeList::kByteArrayCode, {}}, valueBytes(current)};
  return {editableValue(current), std::nullopt};
}

void VarsEditor::put(const QList<int>& targets, int code, const QString& text) {
  // The text is converted once, before the loop, so every target gets the same value, and a failed
  // conversion writes no slot.
  const Variant entered = enteredValue(code, text);
  for (int slot : targets) setValue(slot, entered);
}

QString VarsEditor::text(int slot, TextKind kind) const {
  // Macro texts come from a data command, while help texts are read through the shared handle.
  if (kind == TextKind::Macro)
    return link_->dataCommand(QStringLiteral("GetVarsMacro"), Variant(std::int32_t(slot))).toString();
  slot_->call(u"VarsIndex", CallKind::PropertyLet, {Variant(std::int32_t(slot))});
  return slot_->call(u"HelpText", CallKind::PropertyGet).toString();
}

void VarsEditor::putText(const QList<int>& targets, TextKind kind, const QString& text) {
  const QString word = kind == TextKind::Help ? QStringLiteral("PutVarsHelp") : QStringLiteral("PutVarsMacro");
  for (int slot : targets) link_->dataCommand(word, slotPair(slot, Variant(text)));
}

void VarsEditor::toggleBreakPoint(int slot) {
  slot_->call(u"VarsIndex", CallKind::PropertyLet, {Variant(std::int32_t(slot))});
  // The break-point bit is read from the slot's attribute. The command then sends 0 when the bit
  // was set, and the bit alone when it was not.
  const bool set = slot_->call(u"Attribute", CallKind::PropertyGet).toLong() & VarsGridModel::kBreakPointBit;
  link_->dataCommand(QStringLiteral("PutVarsAttribute"),
                     slotPair(slot, Variant(std::int32_t(set ? 0 : VarsGridModel::kBreakPointBit))));
}

void VarsEditor::clearBreakPoints() {
  link_->dataCommand(QStringLiteral("PutVarsAttribute"), slotPair(-1, Variant(std::int32_t(0))));
}

void VarsEditor::saveBytes(int slot, const QString& path) const {
  const QByteArray bytes = valueBytes(value(slot));
  // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure,
  // including a short write, leaves the old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) fileFailed(file);
}

QByteArray VarsEditor::loadBytes(int slot, const QString& path) {
  QString error;
  const std::optional<QByteArray> bytes = readFileBytes(path, &error);
  // The slot is written only after the whole file has been read.
  if (!bytes) raiseError(ErrorNumber::DeviceIOError, path + QStringLiteral(": ") + error);
  setValue(slot, bytesValue(*bytes));
  return *bytes;
}

std::optional<int> VarsEditor::lineNumber(const QString& text, int slotCount) {
  const std::optional<double> number = parseNumberText(text);
  // NaN and infinities are refused before rounding, so the int conversion below gets a value
  // within the slot range. For example, "2.5" gives 2, "3.5" gives 4, and "0.4" rounds to 0 and
  // gives nothing.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  const double rounded = std::nearbyint(*number);  // to even on a tie, as the language rounds
  if (rounded < 1 || rounded > slotCount) return std::nullopt;
  return int(rounded);
}

}  // namespace tarvix
