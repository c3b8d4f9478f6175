/*
 * Checks the sheet text format both ways: parseSheetFile splits text into rows of cells,
 * formatSheetFile lays a flat cell list out in rows of a given width, and forEachSheetField hands
 * each field within row and column limits to a callback.
 */
#include <gtest/gtest.h>

#include "datasheet/SheetFileFormat.h"

namespace tarvix {
namespace {

using Rows = QList<QStringList>;

TEST(SheetFileFormat, ParsesLinesAndFields) {
  const struct {
    const char* text;
    Rows rows;
  } cases[] = {
      {"", {}},
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\nc", {{"a", "b"}, {"c"}}},  // LF line ends, no final line end
      {",x,\r\n,,\r\n", {{"", "x", ""}, {"", "", ""}}},
      {"a,", {{"a", ""}}},
      {"\r\n\r\n", {{""}, {""}}},
      {"a\rb,c\r\n", {{"a"}, {"b", "c"}}},  // a CR alone ends a line (old Mac files)
      {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
      {"\"cr\ronly\",x\r", {{"cr\ronly", "x"}}},
      {"\"x,y\",\"say \"\"hi\"\"\"\r\n", {{"x,y", "say \"hi\""}}},
      {"\"two\r\nlines\",z\r\n", {{"two\r\nlines", "z"}}},
      {"\"\",\"\"\"\"\r\n", {{"", "\""}}},
      // Quotes that do not form a quoted field are kept as they stand.
      {"\"open,b\r\nc\r\n", {{"\"open", "b"}, {"c"}}},
      {"\"ab\"cd,e\r\n", {{"\"ab\"cd", "e"}}},
      {"a\"b,\"\r\n", {{"a\"b", "\""}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseSheetFile(QString::fromUtf8(c.text)), c.rows) << c.text;
  }
}

TEST(SheetFileFormat, WritesCrLfAfterEveryRowAndQuotesOnlyWhatWouldShiftCells) {
  const QList<QString> cells{"", "x", "", "", "", ""};
  // Six cells at width 3 give two rows, ",x," and ",,", each closed by CRLF, and empty cells are
  // written bare.
  EXPECT_EQ(formatSheetFile(cells, 3), QStringLiteral(",x,\r\n,,\r\n"));

  const QList<QString> awkward{"a,b", "line\r\nbreak", "\"quoted\"", "in\"side", "lf\nonly", "cr\ronly"};
  // A quote inside a cell that does not start with one stays bare, as in "in\"side", while a
  // leading quote, a comma, a CR or an LF forces quoting with inner quotes doubled.
  EXPECT_EQ(formatSheetFile(awkward, 2),
            QStringLiteral("\"a,b\",\"line\r\nbreak\"\r\n\"\"\"quoted\"\"\",in\"side\r\n\"lf\nonly\",\"cr\ronly\"\r\n"));
}

TEST(SheetFileFormat, EveryWrittenSheetReadsBackCellForCell) {
  const QList<QString> cells{"a,b", "", "\"", "\"\"", "x\"", "\r\n", ",", "\"a\"b", "plain", "\n\"", "", "end"};
  const Rows rows = parseSheetFile(formatSheetFile(cells, 3));
  ASSERT_EQ(rows.size(), 4);
  QList<QString> back;
  for (const QStringList& row : rows) back += row;
  EXPECT_EQ(back, cells);
}

TEST(SheetFileFormat, OnlyTheFieldsWithinTheLimitsAreHandedOver) {
  QStringList kept;
  // Both limits are 2, so the third row and third column never reach the callback; the quoted
  // "e,f" counts as one field in column 1.
  forEachSheetField(QStringLiteral("a,b,c\r\nd,\"e,f\",g\r\nh,i,j\r\n"), 2, 2,
                    [&](int row, int column, const QString& text) {
                      kept << QStringLiteral("%1%2=%3").arg(row).arg(column).arg(text);
                    });
  EXPECT_EQ(kept, QStringList({"00=a", "01=b", "10=d", "11=e,f"}));
}

TEST(SheetFileFormat, ManyUnmatchedQuotesStayLiteral) {
  QString text;
  // No quote in this text is followed by a comma, a line end or the end, so no quoted field can
  // close and every line yields the same two literal cells.
  for (int i = 0; i < 2000; ++i) text += QStringLiteral("\"a,\"\"b\n");
  const Rows rows = parseSheetFile(text);
  ASSERT_EQ(rows.size(), 2000);
  EXPECT_EQ(rows.front(), (QStringList{"\"a", "\"\"b"}));
  EXPECT_EQ(rows.back(), rows.front());
}

}  // namespace
}  // namespace tarvix
