// The Vars editor's commands and grid model over a real store.
#include <gtest/gtest.h>

#include <QBrush>
#include <QSignalSpy>

#include "dispatch/AutomationError.h"
#include "engine/context/DataStoreLink.h"
#include "engine/context/EngineContext.h"
#include "support/ProjectFixture.h"
#include "vars/VarsEditor.h"
#include "vars/VarsGridModel.h"

namespace tarvix::test {
namespace {

class VarsEditorTest : public ProjectFixture {
 protected:
  // Every member reads and writes through this link to the default context's data store, the same
  // store the tests inspect through store.
  Ref<engine::DataStoreLink> link = processRoot->defaultContext()->connectDataStore();
  VarsEditor editor{link};
  // The grid is built from the editor's counts, so editor must stay declared before grid, because
  // members are initialized in declaration order.
  VarsGridModel grid{link, editor.slotCount(), editor.firstGroupCount()};
};

TEST_F(VarsEditorTest, CountsComeFromTheStore) {
  EXPECT_EQ(editor.slotCount(), 50);
  EXPECT_EQ(editor.firstGroupCount(), 20);
  EXPECT_EQ(grid.rowCount(), 50);
  // The second group starts one past the first group's count: 20 + 1 = 21.
  EXPECT_EQ(grid.secondGroupStart(), 21);
}

TEST_F(VarsEditorTest, PutWritesOneValueToEverySlotAndGetReadsItBack) {
  // The slots are listed out of order, and each one still gets the same value, typed as code 3
  // from the text "12".
  editor.put({7, 6, 5}, 3, QStringLiteral("12"));
  for (int slot : {5, 6, 7}) EXPECT_TRUE(store->value(slot).identical(Variant(std::int32_t(12)))) << slot;
  // Slot 8 sits next to the listed slots but is not among them, so it stays empty.
  EXPECT_TRUE(store->value(8).isEmpty());
  EXPECT_TRUE(store->changed(5));
  const VarsEditor::Reading reading = editor.get(6);
  EXPECT_EQ(reading.shown.code, 3);
  EXPECT_EQ(reading.shown.text, QStringLiteral("12"));
  // A slot that holds a number has no bytes to show.
  EXPECT_FALSE(reading.bytes);
}

TEST_F(VarsEditorTest, ARefusedValueWritesNothing) {
  store->setValue(4, Variant(QStringLiteral("kept")));
  // put throws before any slot is written, so the refused text never replaces the earlier string.
  EXPECT_THROW(editor.put({4}, 2, QStringLiteral("99999")), AutomationError);
  EXPECT_TRUE(store->value(4).identical(Variant(QStringLiteral("kept"))));
}

TEST_F(VarsEditorTest, HelpAndMacroTextsGoToTheirOwnStores) {
  editor.putText({2, 3}, VarsEditor::TextKind::Help, QStringLiteral("pump"));
  editor.putText({3}, VarsEditor::TextKind::Macro, QStringLiteral("Ext.Print 1"));
  EXPECT_EQ(store->helpText(2), QStringLiteral("pump"));
  EXPECT_EQ(editor.text(3, VarsEditor::TextKind::Help), QStringLiteral("pump"));
  EXPECT_EQ(editor.text(3, VarsEditor::TextKind::Macro), QStringLiteral("Ext.Print 1"));
  // Slot 2 got only a help text, so its macro text reads back as an empty string: the two kinds
  // are kept apart for each slot.
  EXPECT_EQ(editor.text(2, VarsEditor::TextKind::Macro), QString());
}

TEST_F(VarsEditorTest, BreakPointsToggleAndClearTogether) {
  store->setAttribute(9, 1);
  // Toggling replaces the starting attribute 1 with 8 rather than adding to it, and the second
  // toggle leaves 0, not the 1 that was there before.
  editor.toggleBreakPoint(9);
  EXPECT_EQ(store->attribute(9), 8);
  editor.toggleBreakPoint(9);
  EXPECT_EQ(store->attribute(9), 0);
  editor.toggleBreakPoint(3);
  editor.toggleBreakPoint(40);
  // One call clears slots in both groups, here 3 in the first and 40 in the second.
  editor.clearBreakPoints();
  EXPECT_EQ(store->attribute(3), 0);
  EXPECT_EQ(store->attribute(40), 0);
}

TEST_F(VarsEditorTest, FilesAreReadAndWrittenByteForByte) {
  // The length is given because the bytes hold a NUL. With 0xFE and CR LF also present, any
  // handling as text or as a NUL-ended string would change or shorten them.
  const QByteArray bytes("BM\x00\x01\xfe\r\n", 7);
  const QString source = writeFile(QStringLiteral("in.bin"), bytes);
  EXPECT_EQ(editor.loadBytes(11, source), bytes);
  // After loading, the slot holds the byte-array type code, not a string.
  EXPECT_EQ(store->value(11).vartype(), 8209);
  editor.saveBytes(11, path(QStringLiteral("out.bin")));
  EXPECT_EQ(readFile(path(QStringLiteral("out.bin"))), bytes);
  EXPECT_EQ(editor.get(11).bytes, bytes);
  // A slot that is no byte array, and files that cannot be used, fail
  // without touching the slot or the file.
  store->setValue(12, Variant(QStringLiteral("text")));
  EXPECT_THROW(editor.saveBytes(12, path(QStringLiteral("out.bin"))), AutomationError);
  // The refused save leaves out.bin with the bytes of the earlier save.
  EXPECT_EQ(readFile(path(QStringLiteral("out.bin"))), bytes);
  EXPECT_THROW(editor.loadBytes(12, path(QStringLiteral("missing.bin"))), AutomationError);
  // The target folder does not exist, so the save fails even for a slot that does hold bytes.
  EXPECT_THROW(editor.saveBytes(11, path(QStringLiteral("no/such/folder/out.bin"))), AutomationError);
  EXPECT_TRUE(store->value(12).identical(Variant(QStringLiteral("text"))));
}

TEST_F(VarsEditorTest, RefreshReadsOnlyTheRowsAskedFor) {
  // Every slot holds ten times its own number, so a row's text shows which slot it came from.
  for (int slot = 1; slot <= 50; ++slot) store->setValue(slot, Variant(std::int32_t(slot * 10)));
  QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
  // refresh takes 1-based slot numbers and includes both ends: 10 to 12 is three rows, which is
  // the count it returns.
  EXPECT_EQ(grid.refresh(10, 12), 3);
  EXPECT_EQ(grid.text(10, VarsGridModel::Value), QStringLiteral("100"));
  EXPECT_EQ(grid.text(12, VarsGridModel::Type), QStringLiteral("3"));
  // Slots 9 and 13 lie outside the pass and were never read, so their cells have no text.
  EXPECT_EQ(grid.text(9, VarsGridModel::Value), QString());
  EXPECT_EQ(grid.text(13, VarsGridModel::Value), QString());
  // The view hears of each changed cell (value and type here), never of a range.
  ASSERT_EQ(changed.count(), 6);
  // In each notice the top-left and bottom-right indexes are equal, so it names a single cell.
  for (const QList<QVariant>& notice : changed) EXPECT_EQ(notice[0], notice[1]);
  // Cells whose texts stay the same are not announced again.
  changed.clear();
  // -1 has the same type as the 110 it replaces, so only the Value cell of slot 11 changes. That
  // cell is row 10, because grid.index counts rows from 0.
  store->setValue(11, Variant(std::int32_t(-1)));
  EXPECT_EQ(grid.refresh(10, 12), 3);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex(), grid.index(10, VarsGridModel::Value));
  changed.clear();
  grid.refresh(10, 12);
  // A pass in which nothing changed sends no notice at all.
  EXPECT_EQ(changed.count(), 0);
  // keepGoing stops the pass after the row it answered for.
  int asked = 0;
  // ++asked gives 1, 2 and 3, all below 4, so the pass goes on. It gives 4 after row 4 and stops
  // there, so four rows are read and 4 is returned, and slot 5 is never read.
  EXPECT_EQ(grid.refresh(1, 50, [&] { return ++asked < 4; }), 4);
  EXPECT_EQ(grid.text(4, VarsGridModel::Value), QStringLiteral("40"));
  EXPECT_EQ(grid.text(5, VarsGridModel::Value), QString());
}

TEST_F(VarsEditorTest, MarksTintsAndTextsOfARow) {
  store->setAttribute(21, 8);
  store->setAttribute(22, 8);
  store->setHelpText(22, QStringLiteral("help"));
  store->setMacroText(22, QStringLiteral("macro"));
  grid.refresh(1, 50);
  // Slot 21 has attribute 8 and is also the second group's fixed bookmark, so it shows both marks.
  // Slot 22 has only the attribute, and slot 1 has only its fixed bookmark.
  EXPECT_EQ(grid.text(21, VarsGridModel::Marks), QStringLiteral("[*][B]"));
  EXPECT_EQ(grid.text(22, VarsGridModel::Marks), QStringLiteral("[*]"));
  EXPECT_EQ(grid.text(1, VarsGridModel::Marks), QStringLiteral("[B]"));
  EXPECT_EQ(grid.text(2, VarsGridModel::Marks), QString());
  grid.toggleBookmark(22);
  // Bookmarking slot 22 adds [B] after the [*] that its attribute already gave it.
  EXPECT_EQ(grid.text(22, VarsGridModel::Marks), QStringLiteral("[*][B]"));
  EXPECT_EQ(grid.text(22, VarsGridModel::Help), QStringLiteral("help"));
  EXPECT_EQ(grid.text(22, VarsGridModel::Macro), QStringLiteral("macro"));
  EXPECT_EQ(grid.text(22, VarsGridModel::Number), QStringLiteral("22"));
  // text() takes slot numbers while index() takes rows counted from 0, hence slot - 1.
  const auto tint = [&](int slot, int column) {
    return grid.data(grid.index(slot - 1, column), Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(tint(19, VarsGridModel::Value), QColor(188, 223, 223));
  // Odd slots 19 and 21 lie in different groups and columns, and each gets its own colour.
  EXPECT_EQ(tint(21, VarsGridModel::Help), QColor(188, 238, 153));
  EXPECT_FALSE(grid.data(grid.index(19, VarsGridModel::Value), Qt::BackgroundRole).isValid());  // slot 20: even
  // Slot 1 is odd, yet its Number cell has no background, so the tint does not cover every column.
  EXPECT_FALSE(grid.data(grid.index(0, VarsGridModel::Number), Qt::BackgroundRole).isValid());
}

}  // namespace
}  // namespace tarvix::test
