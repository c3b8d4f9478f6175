/*
 * Supplies the named vb constants as Variants. findConstant looks them up case-insensitively in a
 * table that is built on first use from three arrays: numbers that are stored as Integer when they
 * fit in 16 bits, numbers that are always stored as Long, and text values.
 */
#include <QHash>
#include <limits>

#include "engine/language/builtins/Builtins.h"

namespace tarvix::builtins {
namespace {

struct NumberConstant {
  const char* name;
  std::int32_t value;
};

// Integers where the value fits in 16 bits; the colours and vbObjectError are Longs.
constexpr NumberConstant kNumbers[] = {
    {"vbTrue", -1}, {"vbFalse", 0}, {"vbUseDefault", -2},
    {"vbBinaryCompare", 0}, {"vbTextCompare", 1}, {"vbDatabaseCompare", 2},
    {"vbEmpty", 0}, {"vbNull", 1}, {"vbInteger", 2}, {"vbLong", 3}, {"vbSingle", 4}, {"vbDouble", 5},
    {"vbCurrency", 6}, {"vbDate", 7}, {"vbString", 8}, {"vbObject", 9}, {"vbError", 10}, {"vbBoolean", 11},
    {"vbVariant", 12}, {"vbDataObject", 13}, {"vbDecimal", 14}, {"vbByte", 17}, {"vbArray", 8192},
    {"vbOKOnly", 0}, {"vbOKCancel", 1}, {"vbAbortRetryIgnore", 2}, {"vbYesNoCancel", 3}, {"vbYesNo", 4},
    {"vbRetryCancel", 5}, {"vbCritical", 16}, {"vbQuestion", 32}, {"vbExclamation", 48}, {"vbInformation", 64},
    {"vbDefaultButton1", 0}, {"vbDefaultButton2", 256}, {"vbDefaultButton3", 512}, {"vbDefaultButton4", 768},
    {"vbApplicationModal", 0}, {"vbSystemModal", 4096}, {"vbMsgBoxHelpButton", 16384},
    {"vbMsgBoxSetForeground", 65536}, {"vbMsgBoxRight", 524288}, {"vbMsgBoxRtlReading", 1048576},
    {"vbOK", 1}, {"vbCancel", 2}, {"vbAbort", 3}, {"vbRetry", 4}, {"vbIgnore", 5}, {"vbYes", 6}, {"vbNo", 7},
    {"vbUseSystemDayOfWeek", 0}, {"vbSunday", 1}, {"vbMonday", 2}, {"vbTuesday", 3}, {"vbWednesday", 4},
    {"vbThursday", 5}, {"vbFriday", 6}, {"vbSaturday", 7},
    {"vbUseSystem", 0}, {"vbFirstJan1", 1}, {"vbFirstFourDays", 2}, {"vbFirstFullWeek", 3},
    {"vbGeneralDate", 0}, {"vbLongDate", 1}, {"vbShortDate", 2}, {"vbLongTime", 3}, {"vbShortTime", 4},
};

// These are stored as Long even when small, so vbBlack (0) and vbRed (0xFF) are Longs and not
// Integers.
constexpr NumberConstant kLongs[] = {
    {"vbBlack", 0x000000}, {"vbRed", 0x0000FF}, {"vbGreen", 0x00FF00}, {"vbYellow", 0x00FFFF},
    {"vbBlue", 0xFF0000}, {"vbMagenta", 0xFF00FF}, {"vbCyan", 0xFFFF00}, {"vbWhite", 0xFFFFFF},
    {"vbObjectError", static_cast<std::int32_t>(0x80040000u)},
};

struct TextConstant {
  const char* name;
  const char16_t* value;
};

constexpr TextConstant kTexts[] = {
    {"vbCr", u"\r"},     {"vbLf", u"\n"},       {"vbCrLf", u"\r\n"},      {"vbNewLine", u"\r\n"},
    {"vbTab", u"\t"},    {"vbFormFeed", u"\f"}, {"vbVerticalTab", u"\v"}, {"vbNullString", u""},
};

QHash<QString, Variant> buildConstants() {
  QHash<QString, Variant> table;
  for (const NumberConstant& c : kNumbers) {
    // For example, vbArray (8192) fits and becomes an Integer, while vbMsgBoxSetForeground (65536)
    // does not and becomes a Long.
    const bool narrow = c.value >= std::numeric_limits<std::int16_t>::min() &&
                        c.value <= std::numeric_limits<std::int16_t>::max();
    table.insert(QString::fromLatin1(c.name).toLower(),
                 narrow ? Variant(static_cast<std::int16_t>(c.value)) : Variant(c.value));
  }
  for (const NumberConstant& c : kLongs) table.insert(QString::fromLatin1(c.name).toLower(), Variant(c.value));
  for (const TextConstant& c : kTexts) table.insert(QString::fromLatin1(c.name).toLower(), Variant(c.value));
  // Built from a QChar so the text has length 1 and holds the single U+0000 character.
  table.insert(QStringLiteral("vbnullchar"), Variant(QString(QChar(u'\0'))));
  return table;
}

}  // namespace

std::optional<Variant> findConstant(QStringView name) {
  static const QHash<QString, Variant> table = buildConstants();
  // An unknown name gives nullopt; a hit returns a copy of the stored Variant.
  const auto it = table.constFind(name.toString().toLower());
  if (it == table.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace tarvix::builtins
