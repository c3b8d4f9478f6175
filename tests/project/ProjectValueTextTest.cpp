/*
 * Checks the text conversions for date-time serials and booleans. Every fixed-form date-time text
 * must read back to within a millionth of a day, other common date forms must parse, and junk must
 * give an empty optional.
 */
#include <gtest/gtest.h>

#include "dispatch/DateSerial.h"
#include "lang/FlagText.h"
#include "project/ProjectValueText.h"

namespace tarvix {
namespace {

// Builds a value as a day serial plus a fraction of a day. The optional from daySerial is
// dereferenced without a check, so only valid dates may be passed.
double serial(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return combineDateTime(*daySerial(y, mo, d), timeFraction(h, mi, s));
}

// The hour has no leading zero ("9:05:07") while month and day keep theirs. Each case must also
// read back from its own text.
TEST(ProjectValueText, DateTimesAreWrittenInOneFixedForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {serial(2026, 3, 1, 9, 5, 7), "2026/03/01 9:05:07"},
      {serial(2026, 3, 1), "2026/03/01"},                      // midnight: the date alone
      {timeFraction(22, 0, 0), "22:00:00"},                    // day zero: the time alone
      {0.0, "0:00:00"},
      {2958465.99998842593, "9999/12/31 23:59:59"},            // the never mark
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeText(c.value), QString::fromLatin1(c.text));
    const auto back = DateTimeFromText(QString::fromLatin1(c.text));
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_NEAR(*back, c.value, 1e-6) << c.text;
  }
}

TEST(ProjectValueText, DateTimesReadOtherCommonFormsAndRefuseJunk) {
  // "PM" moves 9 to 21, and the month comes first in the slash form.
  EXPECT_NEAR(*DateTimeFromText(u"3/1/2026 9:05:07 PM"), serial(2026, 3, 1, 21, 5, 7), 1e-6);
  EXPECT_NEAR(*DateTimeFromText(u"2026-03-01T09:05"), serial(2026, 3, 1, 9, 5), 1e-6);
  EXPECT_NEAR(*DateTimeFromText(u"9:00"), timeFraction(9, 0, 0), 1e-6);
  // The refused texts cover blank input, words, month 13 with day 45, and hour 25 with minute 61.
  for (const char16_t* bad : {u"", u"  ", u"tomorrow", u"2026/13/45 9:00", u"25:61"}) {
    EXPECT_FALSE(DateTimeFromText(bad).has_value()) << QString::fromUtf16(bad).toStdString();
  }
}

// Words are matched without regard to case and with outer spaces trimmed. Any nonzero number
// counts as true. "Truee" is refused, so a prefix is not enough, and "nan" is refused even though
// it reads as a number.
TEST(ProjectValueText, BooleanTextConversion) {
  const struct {
    const char16_t* text;
    std::optional<bool> value;
  } cases[] = {
      {u"True", true}, {u"FALSE", false}, {u"true", true}, {u" False ", false}, {u"-1", true},
      {u"0", false},   {u"2.5", true},    {u"", std::nullopt}, {u"yes", std::nullopt}, {u"Truee", std::nullopt},
      {u"nan", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(BooleanFromText(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

}  // namespace
}  // namespace tarvix
