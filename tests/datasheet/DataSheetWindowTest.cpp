/*
 * Tests the frmDataSheet window on a 6 by 4 DataSheet: copy, cut, paste and delete through keys,
 * toolbar and popup menu, the selection, the range label, and editing in the table. The fixture
 * builds the sheet, then the window on it, then a spy on projectModified, so the spy also sees the
 * SetUp resize, which does not mark the project. Cell coordinates passed to the window and sheet
 * are one-based; centreOf turns them into zero-based model indexes to find pixel positions for
 * mouse events. Tests that need real geometry show the window and wait for it to be exposed first.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "datasheet/DataSheet.h"
#include "datasheet/windows/frmDataSheet.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

class DataSheetWindow : public ::testing::Test {
 protected:
  // Loads the localised strings once for the suite; the label and title checks compare against
  // LStr and LFormat.
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  void SetUp() override {
    sheet.ResizeTable(6, 4);
    // Clears the clipboard so that no test sees text left by another.
    QGuiApplication::clipboard()->clear();
  }

  void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  QString clipboard() const { return QGuiApplication::clipboard()->text(); }
  QString all() const { return sheet.TextMatrix(1, 1, sheet.rows(), sheet.columns(), "|", ","); }
  // Puts without marking the project modified, as loading a file does.
  void put(int row1, int column1, int row2, int column2, const QString& text) {
    // putRangeText is the put that does not mark the project, so these fills leave the modified
    // count at zero.
    sheet.putRangeText(*sheet.range(row1, column1, row2, column2), text, "\r\n", ",");
  }
  QPoint centreOf(int row, int column) const {
    return window.table()->visualRect(sheet.index(row - 1, column - 1)).center();
  }
  void keyOnTable(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.table(), key, modifiers);
  }

  DataSheet sheet;
  // Declared after sheet, so the sheet exists when the window is built on it.
  frmDataSheet window{sheet};
  QSignalSpy modified{&sheet, &DataSheet::projectModified};
};

TEST_F(DataSheetWindow, CopyPutsTabsBetweenCellsAndCrLfBetweenRows) {
  // The third field of each row is empty, so (1, 3) and (2, 3) are set to empty text.
  put(1, 1, 2, 3, "a,b,\r\nc,d,");
  sheet.setCell(2, 3, "x");

  window.selectCells(2, 3, 2, 3);
  keyOnTable(Qt::Key_C, Qt::ControlModifier);
  // A single cell copies with no delimiters.
  EXPECT_EQ(clipboard(), QStringLiteral("x"));

  // Reversed corners select rows 1 to 2 and columns 1 to 2.
  window.selectCells(2, 2, 1, 1);
  window.CopySelection();
  EXPECT_EQ(clipboard(), QStringLiteral("a\tb\r\nc\td"));
}

TEST_F(DataSheetWindow, PasteStartsAtTheCurrentCellAndDropsWhatDoesNotFit) {
  // The current cell is where the selection started, not its top left.
  window.selectCells(3, 3, 2, 2);
  setClipboard("p\tq\r\nr\ts");
  keyOnTable(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(sheet.TextMatrix(3, 3, 4, 4, "|", ","), QStringLiteral("p,q|r,s"));

  // A 3 x 2 block at (R - 1, C) fills (R - 1, C) and (R, C) from its first column.
  sheet.clearRange(sheet.wholeSheet());
  window.selectCells(5, 4, 5, 4);
  setClipboard("a\tb\r\nc\td\r\ne\tf");
  window.PasteClipboard();
  EXPECT_EQ(all(), QStringLiteral(",,,|,,,|,,,|,,,|,,,a|,,,c"));

  // Only one cell fits: it takes the block's first cell, not the whole text.
  window.selectCells(6, 4, 6, 4);
  window.PasteClipboard();
  EXPECT_EQ(sheet.cell(6, 4), QStringLiteral("a"));

  // A trailing CR LF is one more, empty, row.
  sheet.setCell(2, 1, "gone");
  sheet.setCell(2, 2, "kept");
  window.selectCells(1, 1, 1, 1);
  setClipboard("top\tright\r\n");
  window.PasteClipboard();
  EXPECT_EQ(sheet.TextMatrix(1, 1, 2, 2, "|", ","), QStringLiteral("top,right|,kept"));

  // Rows apart by LF (or CR) from other programs paste as rows too.
  for (const char* text : {"A\tB\nC\tD", "A\tB\rC\tD", "A\tB\r\nC\tD"}) {
    sheet.clearRange(sheet.wholeSheet());
    window.selectCells(2, 2, 2, 2);
    setClipboard(QString::fromLatin1(text));
    window.PasteClipboard();
    EXPECT_EQ(sheet.TextMatrix(2, 2, 3, 3, "|", ","), QStringLiteral("A,B|C,D")) << text;
  }

  // An empty clipboard changes nothing.
  const QString before = all();
  QGuiApplication::clipboard()->clear();
  window.PasteClipboard();
  EXPECT_EQ(all(), before);
  // None of the pastes marked the project modified.
  EXPECT_EQ(modified.count(), 0);
}

TEST_F(DataSheetWindow, CutCopiesAndEmptiesTheSelectionWithoutMarkingTheProject) {
  put(1, 1, 2, 2, "a,b\r\nc,d");
  window.selectCells(1, 1, 2, 1);
  // Triggers the toolbar action named "cut" on rows 1 to 2 of column 1.
  window.toolBar()->findChild<QAction*>("cut")->trigger();
  EXPECT_EQ(clipboard(), QStringLiteral("a\r\nc"));
  EXPECT_EQ(sheet.TextMatrix(1, 1, 2, 2, "|", ","), QStringLiteral(",b|,d"));
  EXPECT_EQ(modified.count(), 0);
}

TEST_F(DataSheetWindow, DeleteWorksWithAnyModifierAndCtrlXDoesNothing) {
  for (Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
        Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
    put(1, 1, 1, 2, "a,b");
    window.selectCells(1, 1, 1, 1);
    // Delete empties the selected cell (1, 1) with each modifier, and (1, 2) keeps "b".
    keyOnTable(Qt::Key_Delete, modifiers);
    EXPECT_EQ(sheet.TextMatrix(1, 1, 1, 2, "|", ","), QStringLiteral(",b")) << modifiers;
  }

  sheet.setCell(1, 1, "stays");
  setClipboard("clip");
  // Ctrl+X changes neither the cell nor the clipboard.
  keyOnTable(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("stays"));
  EXPECT_EQ(clipboard(), QStringLiteral("clip"));
  EXPECT_EQ(modified.count(), 0);
}

TEST_F(DataSheetWindow, CtrlASelectsEveryDataCellFromTheTopLeft) {
  window.selectCells(3, 2, 3, 2);
  keyOnTable(Qt::Key_A, Qt::ControlModifier);
  // Before Ctrl+A the current cell was (3, 2); afterwards it is (1, 1).
  const frmDataSheet::Selection selected = window.selection();
  EXPECT_EQ(selected.row, 1);
  EXPECT_EQ(selected.column, 1);
  EXPECT_EQ(selected.rectangle(), sheet.wholeSheet());
}

TEST_F(DataSheetWindow, TheRangeLabelFollowsMouseKeyboardAndHeaderSelections) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_FALSE(LStr(151).isEmpty());
  QWidget* cells = window.table()->viewport();

  // A drag from (2, 2) to (4, 3) shows text 151 with four numbers; a single cell shows text 152
  // with row and column.
  QTest::mousePress(cells, Qt::LeftButton, {}, centreOf(2, 2));
  QTest::mouseMove(cells, centreOf(4, 3));
  QTest::mouseRelease(cells, Qt::LeftButton, {}, centreOf(4, 3));
  EXPECT_EQ(window.rangeLabel()->text(), LFormat(151, 2, 2, 4, 3));
  EXPECT_EQ(window.selection().rectangle(), (SheetRange{2, 2, 4, 3}));

  QTest::mouseClick(cells, Qt::LeftButton, {}, centreOf(5, 1));
  EXPECT_EQ(window.rangeLabel()->text(), LFormat(152, 5, 1));

  // The current cell was (5, 1), so Down moves it to row 6.
  keyOnTable(Qt::Key_Down);
  EXPECT_EQ(window.selection().row, 6);
  EXPECT_EQ(window.rangeLabel()->text(), LFormat(152, 6, 1));
  keyOnTable(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(window.rangeLabel()->text(), LFormat(151, 6, 1, 6, 2));

  QHeaderView* columns = window.table()->horizontalHeader();
  // Section 2 is the third column; the point is 5 pixels inside it, and the whole column is
  // selected.
  QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                    QPoint(columns->sectionViewportPosition(2) + 5, columns->height() / 2));
  EXPECT_EQ(window.selection().rectangle(), (SheetRange{1, 3, sheet.rows(), 3}));
  EXPECT_EQ(window.rangeLabel()->text(), LFormat(151, 1, 3, sheet.rows(), 3));
  EXPECT_EQ(window.selection().row, 1) << "a paste starts at the column's first cell";
  QHeaderView* rows = window.table()->verticalHeader();
  // Section 3 of the vertical header is row 4, which selects it across every column.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    QPoint(rows->width() / 2, rows->sectionViewportPosition(3) + 5));
  EXPECT_EQ(window.rangeLabel()->text(), LFormat(151, 4, 1, 4, sheet.columns()));
}

TEST_F(DataSheetWindow, RightClickKeepsTheSelectionAndOpensThePopupMenu) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  sheet.setCell(2, 2, "b");
  window.selectCells(2, 2, 3, 3);
  bool menuShown = false;
  // The click opens the menu modally, so this zero-delay timer runs inside the menu's loop: it
  // records that the menu is visible, triggers the Copy action and closes the menu.
  QTimer::singleShot(0, [&] {
    menuShown = window.popupMenu()->isVisible();
    window.popupMenu()->actions().at(1)->trigger();  // Copy
    window.popupMenu()->close();
  });
  // The right click is on (5, 1), outside the selection.
  QTest::mouseClick(window.table()->viewport(), Qt::RightButton, {}, centreOf(5, 1));
  EXPECT_TRUE(menuShown);
  // Only (2, 2) has text, so the 2 by 2 copy is "b", a tab, an empty cell, then CR LF, a tab and
  // another empty cell.
  EXPECT_EQ(clipboard(), QStringLiteral("b\t\r\n\t"));
  // The right click did not change the selection.
  EXPECT_EQ(window.rangeLabel()->text(), LFormat(151, 2, 2, 3, 3));
}

TEST_F(DataSheetWindow, AnEditInTheTableMarksTheProjectModified) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.selectCells(1, 2, 1, 2);
  window.table()->edit(sheet.index(0, 1));
  auto* editor = window.table()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("typed");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor commits through a queued call
  EXPECT_EQ(sheet.cell(1, 2), QStringLiteral("typed"));
  EXPECT_EQ(modified.count(), 1);
}

TEST_F(DataSheetWindow, IsLocalisedAndTheCloseBoxOnlyHides) {
  EXPECT_EQ(window.windowTitle(), LStr(6000));
  EXPECT_EQ(window.popupMenu()->actions().at(4)->text(), LStr(6010));
  EXPECT_EQ(window.toolBar()->findChild<QAction*>("paste")->toolTip(), LStr(6003));

  window.show();
  sheet.setCell(1, 1, "still here");
  // close returns false because the close box only hides the window, and the sheet keeps its text.
  EXPECT_FALSE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("still here"));
}

}  // namespace
}  // namespace tarvix
