// The Vars editor's rules without a window: the value-type list, the shown
// and entered forms of values, bookmarks and the line-number check.
#include <gtest/gtest.h>

#include "dispatch/AutomationError.h"
#include "dispatch/SafeArray.h"
#include "lang/modLocale.h"
#include "support/ProjectFixture.h"
#include "vars/VarsBookmarks.h"
#include "vars/VarsEditor.h"
#include "vars/VarsTypeList.h"
#include "vars/VarsValueText.h"

namespace tarvix::test {
namespace {

// The second bound is the element count that the loop fills: longArray(8) holds 0 to 7.
Variant longArray(int count) {
  std::vector<Variant> values;
  for (int i = 0; i < count; ++i) values.emplace_back(std::int32_t(i));
  auto* array = new SafeArray(VarType::Long, {SafeArray::Bound{0, count}});
  for (int i = 0; i < count; ++i) array->data()[std::size_t(i)] = Variant(std::int32_t(i));
  return Variant(array);
}

class VarsValueTest : public ProjectFixture {};

TEST_F(VarsValueTest, TypeListCodesAndTheControlsTheyEnable) {
  EXPECT_EQ(VarsTypeList::code(VarsTypeList::kStringEntry), 8);
  EXPECT_EQ(VarsTypeList::text(0), LFormat(180, 11));
  // Entry 21 has a plain string while entry 0 is formatted with a number, so the entries are not
  // all built the same way.
  EXPECT_EQ(VarsTypeList::text(21), LStr(201));
  // An array of objects (8201) is not in the list; neither is "other" (-1)
  // found by searching, so both land on the last entry.
  EXPECT_EQ(VarsTypeList::entryOf(8201), VarsTypeList::kOtherEntry);
  EXPECT_EQ(VarsTypeList::entryOf(9), 21);
  EXPECT_EQ(VarsTypeList::entryOf(8209), 10);
  struct Case {
    int code;
    bool value, put, files;
  };
  // Code 0 and code 1 can be put but have no value box. Codes 9 and -1 show a value but cannot be
  // put. Only 8209 allows files, and 8 allows value and put.
  for (const Case& c : {Case{0, false, true, false}, Case{1, false, true, false}, Case{9, true, false, false},
                        Case{-1, true, false, false}, Case{8209, true, true, true}, Case{8, true, true, false}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(VarsTypeList::valueUsable(c.code), c.value);
    EXPECT_EQ(VarsTypeList::putUsable(c.code), c.put);
    EXPECT_EQ(VarsTypeList::filesUsable(c.code), c.files);
  }
}

TEST_F(VarsValueTest, ShownFormsOfValuesTheConverterCannotOrShouldNotWrite) {
  struct Case {
    const char* name;
    Variant value;
    int code;
    QString text;
  };
  const std::vector<Case> cases{
      {"long", Variant(std::int32_t(42)), 3, QStringLiteral("42")},
      {"text with comma", Variant(QStringLiteral("a,b")), 8, QStringLiteral("a,b")},
      {"empty", Variant(), 0, QString()},
      {"null", Variant::null(), 1, QString()},
      {"eight elements", longArray(8), 8195, QStringLiteral("{0,1,2,3,4,5,6,7}")},
      {"nine elements", longArray(9), 8195, QStringLiteral("...")},
      {"object", Variant(static_cast<DispatchObject*>(processRoot.get())), 9, QStringLiteral("...")},
      {"error value", Variant::error(5), 10, QStringLiteral("5")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VarsShownValue shown = shownValue(c.value);
    EXPECT_EQ(shown.code, c.code);
    EXPECT_EQ(shown.text, c.text);
  }
  // The value box gets long arrays whole, so that they can be edited and put back.
  EXPECT_EQ(editableValue(longArray(9)).text, QStringLiteral("{0,1,2,3,4,5,6,7,8}"));
}

TEST_F(VarsValueTest, EnteredValuesAreTypedOrRefusedWithTheirReason) {
  // Code 3 takes 70000 as a 32-bit integer, while code 2 refuses the same text further down.
  EXPECT_TRUE(enteredValue(3, QStringLiteral("70000")).identical(Variant(std::int32_t(70000))));
  // Code 1 ignores whatever text is entered and gives null.
  EXPECT_TRUE(enteredValue(1, QStringLiteral("ignored")).isNull());
  EXPECT_TRUE(enteredValue(0, QString()).isEmpty());
  EXPECT_EQ(enteredValue(8209, QStringLiteral("{1,2}")).vartype(), 8209);
  struct Refused {
    int code;
    const char* text;
  };
  // The refusals cover a number out of range, letters, an unclosed brace, an impossible date, a
  // negative number for code 17, and any text for codes 9 and -1.
  for (const Refused& r : {Refused{2, "70000"}, Refused{3, "abc"}, Refused{8195, "{1,2"}, Refused{7, "31/31/2026"},
                           Refused{17, "-1"}, Refused{9, "x"}, Refused{-1, "x"}}) {
    SCOPED_TRACE(r.text);
    try {
      enteredValue(r.code, QString::fromUtf8(r.text));
      ADD_FAILURE() << "accepted";
    } catch (const AutomationError& error) {
      EXPECT_TRUE(error.description().contains(QString::fromUtf8(r.text)));
      // Each error names the refused text and the type's list entry. For -1 that is the entry
      // entryOf falls back to.
      EXPECT_TRUE(error.description().contains(VarsTypeList::text(VarsTypeList::entryOf(r.code))));
    }
  }
}

TEST_F(VarsValueTest, BytesGoBothWaysAndOnlyByteArraysHaveThem) {
  const QByteArray bytes("\x00\xff\x10 BM", 6);
  const Variant value = bytesValue(bytes);
  EXPECT_EQ(value.vartype(), 8209);
  EXPECT_EQ(valueBytes(value), bytes);
  // No bytes round-trip to an empty array rather than an error.
  EXPECT_EQ(valueBytes(bytesValue({})), QByteArray());
  EXPECT_THROW(valueBytes(Variant(QStringLiteral("text"))), AutomationError);
}

TEST(VarsBookmarks, FirstSlotAndSecondGroupStartAlwaysStay) {
  // 50 slots, with the second group starting at 21: slots 1 and 21 start out bookmarked.
  VarsBookmarks marks(50, 21);
  EXPECT_TRUE(marks.isSet(1));
  EXPECT_TRUE(marks.isSet(21));
  // toggle returns the new state, so on the two fixed bookmarks it gives false and changes
  // nothing.
  EXPECT_FALSE(marks.toggle(1));
  EXPECT_FALSE(marks.toggle(21));
  EXPECT_TRUE(marks.isSet(1) && marks.isSet(21));
  EXPECT_TRUE(marks.toggle(30));
  EXPECT_TRUE(marks.toggle(5));
  // next and previous skip unmarked slots: from 1 the next bookmark is 5, and from 21 it is 30.
  EXPECT_EQ(marks.next(1), 5);
  EXPECT_EQ(marks.next(21), 30);
  EXPECT_EQ(marks.previous(30), 21);
  EXPECT_EQ(marks.previous(5), 1);
  // Searching does not wrap past either end.
  EXPECT_EQ(marks.next(30), std::nullopt);  // the last bookmark finds nothing after it
  EXPECT_EQ(marks.previous(1), std::nullopt);
  marks.clear();
  for (int slot = 1; slot <= 50; ++slot) EXPECT_EQ(marks.isSet(slot), slot == 1 || slot == 21) << slot;
}

TEST(VarsLineNumber, WholeSlotsOnlyRoundedToTheNearest) {
  struct Case {
    const char* text;
    std::optional<int> line;
  };
  // Numbers are rounded, and halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
  // result must fall in 1 to 50, so 0.4 rounds to 0 and is refused, while 50.4 rounds to 50 and is
  // kept. Spaces are trimmed, &H10 is read as 16, and 1e300 and -3 fall out of range.
  for (const Case& c : {Case{"1", 1}, Case{"50", 50}, Case{"0", std::nullopt}, Case{"51", std::nullopt},
                        Case{" 7 ", 7}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"0.4", std::nullopt},
                        Case{"50.4", 50}, Case{"&H10", 16}, Case{"abc", std::nullopt}, Case{"", std::nullopt},
                        Case{"1e300", std::nullopt}, Case{"-3", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VarsEditor::lineNumber(QString::fromUtf8(c.text), 50), c.line);
  }
}

}  // namespace
}  // namespace tarvix::test
