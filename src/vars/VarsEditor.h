#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

#include "vars/VarsValueText.h"

namespace tarvix {

namespace engine {
class DataStoreLink;
class VariableHandle;
}  // namespace engine

// The Vars editor's commands on the store, without a window: reading and
// writing slot values in the type-and-text form, the help and macro texts,
// break points, and byte values to and from files. Every failure raises an
// AutomationError whose description the window shows.
class VarsEditor {
 public:
  enum class TextKind { Help, Macro };

  // What "Get" found in a slot: the value text for the value box, or for an
  // array of bytes the bytes themselves (shown as a picture).
  struct Reading {
    VarsShownValue shown;
    std::optional<QByteArray> bytes;
  };

  // Opens the slot object and reads the slot count and the first group's size.
  explicit VarsEditor(Ref<engine::DataStoreLink> link);
  ~VarsEditor();

  const Ref<engine::DataStoreLink>& link() const { return link_; }
  int slotCount() const { return slotCount_; }
  int firstGroupCount() const { return firstGroupCount_; }

  Reading get(int slot) const;
  // Writes the value meant by the code and text to every slot listed; a text
  // that is not a value of the type writes nothing.
  void put(const QList<int>& targets, int code, const QString& text);

  QString text(int slot, TextKind kind) const;
  void putText(const QList<int>& targets, TextKind kind, const QString& text);

  void toggleBreakPoint(int slot);
  void clearBreakPoints();

  // Replaces the file by exactly the slot's bytes (an array of bytes).
  void saveBytes(int slot, const QString& path) const;
  // Writes exactly the file's bytes to the slot as an array of bytes and
  // gives them back.
  QByteArray loadBytes(int slot, const QString& path);

  // The line-number box's text read as a number and rounded to the nearest
  // whole number; nothing when it is not a number or not a slot.
  static std::optional<int> lineNumber(const QString& text, int slotCount);

 private:
  Variant value(int slot) const;
  void setValue(int slot, const Variant& value);

  Ref<engine::DataStoreLink> link_;
  Ref<engine::VariableHandle> slot_;
  int slotCount_;
  int firstGroupCount_;
};

}  // namespace tarvix
