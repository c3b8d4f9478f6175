/*
 * Tests the DataSheet grid model: range text reads and puts, resizing, which changes mark the
 * project modified, and saving and loading CSV files. Rows and columns in the sheet calls are
 * one-based, while the Qt model index and header sections are zero-based. A QSignalSpy on
 * projectModified counts how often a call marks the project modified, and ScriptedPrompts records
 * the message boxes the sheet shows. File tests write and read real files in a QTemporaryDir.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "base/TextFile.h"
#include "datasheet/DataSheet.h"
#include "dispatch/AutomationError.h"
#include "support/ScriptedPrompts.h"

namespace tarvix {
namespace {

// Row and field delimiters passed to the range calls.
const QString kCrLf = QStringLiteral("\r\n");
const QString kComma = QStringLiteral(",");

// A sheet of the given size with cell (r, c) holding "r.c".
void fillNumbered(DataSheet& sheet) {
  // Loops run from 1 through rows() and columns(), so every cell is filled.
  for (int r = 1; r <= sheet.rows(); ++r)
    for (int c = 1; c <= sheet.columns(); ++c) sheet.setCell(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
}

// Returns the AutomationError number the call raised, or 0 when it returned normally, so a call
// that should fail but succeeds makes the check fail. Other exceptions pass through.
int errorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutomationError& error) {
    return error.number();
  }
  return 0;
}

TEST(DataSheet, CornersOutsideTheSheetRaiseError9AndChangeNothing) {
  DataSheet sheet;
  sheet.ResizeTable(4, 3);
  QSignalSpy modified(&sheet, &DataSheet::projectModified);
  // Each entry is r1, c1, r2, c2 for the 4 by 3 sheet: row or column 0, row 5 or column 4, and
  // only one of r2 and c2 given as -1 are all rejected.
  const struct {
    qint32 r1, c1, r2, c2;
  } bad[] = {{0, 1, -1, -1}, {1, 0, -1, -1}, {5, 1, -1, -1}, {1, 4, -1, -1},
             {1, 1, -1, 3},  {1, 1, 3, -1},  {1, 1, 5, 3},   {1, 1, 0, 0}};
  for (const auto& b : bad) {
    EXPECT_EQ(errorNumberOf([&] { sheet.TextMatrix(b.r1, b.c1, b.r2, b.c2); }), 9) << b.r1 << b.c1 << b.r2 << b.c2;
    EXPECT_EQ(errorNumberOf([&] { sheet.setTextMatrix(b.r1, b.c1, b.r2, b.c2, "x"); }), 9);
    EXPECT_EQ(errorNumberOf([&] { sheet.ValueMatrix(b.r1, b.c1, b.r2, b.c2); }), 9);
    EXPECT_EQ(errorNumberOf([&] { sheet.setValueMatrix(b.r1, b.c1, b.r2, b.c2, Variant(1.0)); }), 9);
  }
  // The failed puts wrote nothing: every cell is empty and the delimiters are empty, so the whole
  // text is empty.
  EXPECT_EQ(sheet.TextMatrix(1, 1, 4, 3, "", ""), QString());
  EXPECT_EQ(modified.count(), 0);

  // With r2 and c2 both -1 the range is the single cell (r1, c1).
  sheet.setTextMatrix(4, 3, -1, -1, "corner");
  EXPECT_EQ(sheet.TextMatrix(4, 3), QStringLiteral("corner"));
  EXPECT_EQ(sheet.TextMatrix(1, 1, -1, -1), QString());
}

TEST(DataSheet, RangeTextJoinsRowsAndFieldsWithoutTrailingDelimiters) {
  DataSheet sheet;
  sheet.ResizeTable(3, 3);
  fillNumbered(sheet);
  EXPECT_EQ(sheet.TextMatrix(1, 1, 2, 2, kCrLf, kComma), QStringLiteral("1.1,1.2\r\n2.1,2.2"));
  // Reversed corners name the same rectangle.
  EXPECT_EQ(sheet.TextMatrix(2, 2, 1, 1, kCrLf, kComma), QStringLiteral("1.1,1.2\r\n2.1,2.2"));
  // Corners (1, 3) and (2, 2) give rows 1 to 2 and columns 2 to 3.
  EXPECT_EQ(sheet.TextMatrix(1, 3, 2, 2, kCrLf, kComma), QStringLiteral("1.2,1.3\r\n2.2,2.3"));
  // Omitted delimiters are the clipboard form: CR LF and tab.
  EXPECT_EQ(sheet.TextMatrix(2, 1, 3, 2), QStringLiteral("2.1\t2.2\r\n3.1\t3.2"));
  // Empty delimiters join the cells with nothing between them.
  EXPECT_EQ(sheet.TextMatrix(1, 1, 2, 2, "", ""), QStringLiteral("1.11.22.12.2"));
}

TEST(DataSheet, RangePutStoresFieldsInsideTheRangeOnly) {
  DataSheet sheet;
  sheet.ResizeTable(4, 4);
  fillNumbered(sheet);
  QSignalSpy modified(&sheet, &DataSheet::projectModified);

  // Extra rows and fields are dropped; cells without a field keep their text.
  sheet.setTextMatrix(3, 3, 2, 2, "a,b,X\r\nc\r\nY", kCrLf, kComma);
  EXPECT_EQ(sheet.TextMatrix(1, 1, 4, 4, "|", ","),
            QStringLiteral("1.1,1.2,1.3,1.4|2.1,a,b,2.4|3.1,c,3.3,3.4|4.1,4.2,4.3,4.4"));
  // One put marks the project modified once.
  EXPECT_EQ(modified.count(), 1);

  // A single cell takes the whole text, delimiters and all.
  sheet.setTextMatrix(1, 1, 1, 1, "x,y\r\nz", kCrLf, kComma);
  EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("x,y\r\nz"));
  EXPECT_EQ(modified.count(), 2);

  // An empty row delimiter puts everything in the first row.
  sheet.setTextMatrix(4, 1, 4, 4, "p\r\nq,r", "", kComma);
  EXPECT_EQ(sheet.TextMatrix(4, 1, 4, 4, "", "|"), QStringLiteral("p\r\nq|r|4.3|4.4"));
}

TEST(DataSheet, ResizeEmptiesTheSheetAndIgnoresSizesOutOfBounds) {
  DataSheet sheet;
  // A new sheet has 100 rows and 10 columns.
  EXPECT_EQ(sheet.rows(), 100);
  EXPECT_EQ(sheet.columns(), 10);
  QSignalSpy modified(&sheet, &DataSheet::projectModified);

  sheet.ResizeTable(1000, 100);
  EXPECT_EQ(sheet.rowCount(), 1000);
  EXPECT_EQ(sheet.columnCount(), 100);
  // Header sections are zero-based and show one-based numbers, so section 999 shows 1000.
  EXPECT_EQ(sheet.headerData(999, Qt::Vertical).toInt(), 1000);
  EXPECT_EQ(sheet.headerData(0, Qt::Horizontal).toInt(), 1);
  EXPECT_EQ(sheet.headerData(99, Qt::Horizontal).toInt(), 100);
  sheet.setCell(1000, 100, "last");

  // Sizes over 1000 rows or 100 columns, and zero or negative sizes, are ignored and keep both the
  // size and the cells.
  for (auto [rows, columns] : {std::pair{1001, 100}, {0, 5}, {10, 101}, {-1, -1}}) {
    sheet.ResizeTable(rows, columns);
    EXPECT_EQ(sheet.rows(), 1000);
    EXPECT_EQ(sheet.columns(), 100);
    EXPECT_EQ(sheet.cell(1000, 100), QStringLiteral("last"));
  }

  // Resizing to the size the sheet already has still empties every cell.
  sheet.ResizeTable(1000, 100);
  EXPECT_EQ(sheet.cell(1000, 100), QString());
  EXPECT_EQ(sheet.TextMatrix(1, 1, 1000, 100, "", ""), QString());
  // Neither resizing nor setCell marks the project modified.
  EXPECT_EQ(modified.count(), 0);
}

TEST(DataSheet, OnlyScriptPutsAndCellEditsMarkTheProjectModified) {
  QTemporaryDir dir;
  const QString file = dir.filePath("sheet.csv");
  ASSERT_TRUE(writeFileAtomic(file, "1,2\r\n"));
  DataSheet sheet;
  sheet.ResizeTable(2, 2);
  QSignalSpy modified(&sheet, &DataSheet::projectModified);

  // Loading, putRangeText and clearRange change cells without marking the project modified.
  EXPECT_TRUE(sheet.LoadFile(file));
  sheet.putRangeText(sheet.wholeSheet(), "a\tb", "\r\n", "\t");
  sheet.clearRange(sheet.wholeSheet());
  EXPECT_EQ(modified.count(), 0);

  // An edit that leaves the text as it was is no change.
  EXPECT_TRUE(sheet.setData(sheet.index(0, 0), QString()));
  EXPECT_EQ(modified.count(), 0);
  EXPECT_TRUE(sheet.setData(sheet.index(0, 0), "edited"));
  EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("edited"));
  EXPECT_EQ(modified.count(), 1);

  // A value put from a script marks the project, as the range text put does.
  sheet.setValueMatrix(2, 2, -1, -1, Variant(std::int32_t(5)));
  EXPECT_EQ(modified.count(), 2);
}

TEST(DataSheet, SavesEveryRowWithCrLfAndCMinusOneCommas) {
  test::ScriptedPrompts prompts;
  QTemporaryDir dir;
  const QString file = dir.filePath("sheet.csv");
  DataSheet sheet;
  sheet.ResizeTable(2, 3);
  sheet.setCell(1, 2, "x");
  ASSERT_TRUE(sheet.SaveFile(file));
  // Each of the 2 rows ends with CR LF and has 3 - 1 commas, the empty row as well.
  EXPECT_EQ(readFileBytes(file).value(), QByteArray(",x,\r\n,,\r\n"));
  // A successful save shows no message box.
  EXPECT_TRUE(prompts.records.empty());
}

TEST(DataSheet, SaveThenLoadKeepsEveryCellEvenWithCommasQuotesAndLineBreaks) {
  QTemporaryDir dir;
  const QString file = dir.filePath("sheet.csv");
  DataSheet saved;
  saved.ResizeTable(3, 3);
  const QStringList texts{"a,b", "\"q\"", "two\r\nlines", "", "caf\u00E9 \u30C6\u30B9\u30C8", "x\"y", "\n", ",", "end"};
  // Entry i goes to row i / 3 + 1 and column i % 3 + 1, so entry 5, "x\"y", is cell (2, 3).
  for (int i = 0; i < texts.size(); ++i) saved.setCell(i / 3 + 1, i % 3 + 1, texts[i]);
  ASSERT_TRUE(saved.SaveFile(file));

  DataSheet loaded;
  loaded.ResizeTable(3, 3);
  ASSERT_TRUE(loaded.LoadFile(file));
  for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(loaded.cell(i / 3 + 1, i % 3 + 1), texts[i]) << i;
  EXPECT_TRUE(readFileBytes(file)->contains("caf\xC3\xA9"));  // written as UTF-8
}

TEST(DataSheet, LoadFillsFromTheTopLeftAndKeepsCellsTheFileDoesNotReach) {
  test::ScriptedPrompts prompts;
  QTemporaryDir dir;
  const QString file = dir.filePath("old.csv");
  // Written elsewhere: LF line ends, legacy code page, a stray quote, a line
  // longer than the sheet and more lines than the sheet has rows.
  ASSERT_TRUE(writeFileAtomic(file, "\"a,caf\xE9,c,d\nonly\n1,2\n3,4\n"));
  DataSheet sheet;
  sheet.ResizeTable(3, 3);
  fillNumbered(sheet);
  ASSERT_TRUE(sheet.LoadFile(file));
  // The stray quote stays in the text and does not join fields, so "d" is cut off at column 3.
  // "only" fills just (2, 1), "1,2" leaves (3, 3) as it was, and the fourth line has no row.
  EXPECT_EQ(sheet.TextMatrix(1, 1, 3, 3, "|", ","), QStringLiteral("\"a,caf\u00E9,c|only,2.2,2.3|1,2,3.3"));
  EXPECT_TRUE(prompts.records.empty());
}

TEST(DataSheet, LoadsUtf16FilesWithCrOnlyLineEnds) {
  QTemporaryDir dir;
  const QString file = dir.filePath("mac.csv");
  const QString text = QStringLiteral("caf\u00E9,b\r1,2\r");
  QByteArray bytes("\xFF\xFE");
  // Each QChar's two bytes are appended after the byte order mark.
  for (QChar ch : text) bytes += QByteArray(reinterpret_cast<const char*>(&ch), 2);
  ASSERT_TRUE(writeFileAtomic(file, bytes));
  DataSheet sheet;
  sheet.ResizeTable(2, 2);
  ASSERT_TRUE(sheet.LoadFile(file));
  EXPECT_EQ(sheet.TextMatrix(1, 1, 2, 2, "|", ","), QStringLiteral("caf\u00E9,b|1,2"));
}

TEST(DataSheet, FileFailuresShowOneWarningAndKeepTheSheetAndTheOldFile) {
  test::ScriptedPrompts prompts;
  QTemporaryDir dir;
  DataSheet sheet;
  sheet.ResizeTable(2, 2);
  sheet.setCell(1, 1, "kept");

  EXPECT_FALSE(sheet.LoadFile(dir.filePath("missing.csv")));
  // A failed load shows one message box, OkOnly with Exclamation, with some text, and the cell
  // keeps its text.
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].kind, test::ScriptedPrompts::Record::Kind::MessageBox);
  EXPECT_EQ(prompts.records[0].style, int{MsgBox::OkOnly} | MsgBox::Exclamation);
  EXPECT_FALSE(prompts.records[0].text.isEmpty());
  EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("kept"));

  // A save into a folder that does not exist fails and adds a second message box with the same
  // style.
  EXPECT_FALSE(sheet.SaveFile(dir.filePath("no/such/folder/sheet.csv")));
  EXPECT_EQ(prompts.records.size(), 2u);
  EXPECT_EQ(prompts.records[1].style, int{MsgBox::OkOnly} | MsgBox::Exclamation);
}

}  // namespace
}  // namespace tarvix
