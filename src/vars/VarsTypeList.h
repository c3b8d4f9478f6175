#pragma once

#include <QString>
#include <array>

namespace tarvix {

// The Vars editor's value-type list: 23 entries, each with a type code, and
// the rules for which controls a chosen code enables.
class VarsTypeList {
 public:
  static constexpr int kEntryCount = 23;
  static constexpr int kStringEntry = 6;   // chosen when the window loads
  static constexpr int kOtherEntry = 22;   // a type the list does not name
  static constexpr int kOtherCode = -1;
  static constexpr int kEmptyCode = 0;
  static constexpr int kNullCode = 1;
  static constexpr int kObjectCode = 9;
  static constexpr int kByteArrayCode = 8209;

  static int code(int entry);
  // The entry's text in the interface language.
  static QString text(int entry);
  // The first entry (0 to 21) with that code; entry 22 when none has it.
  static int entryOf(int code);

  // Empty and Null carry no value text.
  static bool valueUsable(int code) { return code != kEmptyCode && code != kNullCode; }
  static bool putUsable(int code) { return code != kObjectCode && code != kOtherCode; }
  static bool filesUsable(int code) { return code == kByteArrayCode; }
};

}  // namespace tarvix
