// The Vars editor window, offscreen with scripted prompts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "base/ProgramFolder.h"
#include "dispatch/SafeArray.h"
#include "engine/context/EngineContext.h"
#include "lang/modLocale.h"
#include "project/windows/CheckedLineEdit.h"
#include "support/ProjectFixture.h"
#include "vars/VarsGridModel.h"
#include "vars/VarsTypeList.h"
#include "vars/VarsValueText.h"
#include "vars/windows/frmVarMon.h"

namespace tarvix::test {
namespace {

// A 2 x 2 picture file, as the open-file button loads it.
QByteArray pictureBytes() {
  // Saved as BMP into memory; each call gives the same bytes, so tests compare stored and written
  // files with a fresh call.
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

class VarMonWindowTest : public ProjectFixture {
 protected:
  VarMonWindowTest() {
    // Points the program folder at the fixture's folder, which is where the Get test finds
    // Temp.bmp.
    SetProgramFolderOverride(folder.path());
    window = std::make_unique<frmVarMon>(*processRoot->defaultContext(), *project, *varsTexts);
    window->show();
  }
  ~VarMonWindowTest() override {
    // The window goes before the override is cleared.
    window.reset();
    SetProgramFolderOverride({});
  }
  // Turns a type code into its entry in the type list.
  void chooseType(int code) { window->cmbValueType->setCurrentIndex(VarsTypeList::entryOf(code)); }
  QString cell(int slot, int column) const { return window->gridModel().text(slot, column); }
  const ScriptedPrompts::Record* lastWarning() const {
    // Walks the prompt records from the newest back; gives nullptr when no message box was shown.
    for (auto it = prompts.records.rbegin(); it != prompts.records.rend(); ++it)
      if (it->kind == ScriptedPrompts::Record::Kind::MessageBox) return &*it;
    return nullptr;
  }

  std::unique_ptr<frmVarMon> window;
};

TEST_F(VarMonWindowTest, LoadsWithTheStoreCountsAndTheStringType) {
  // The title carries the store's 50 and 20 given in the fixture.
  EXPECT_EQ(window->windowTitle(), LFormat(179, 50, 20));
  EXPECT_EQ(window->cmbValueType->count(), 23);
  EXPECT_EQ(window->cmbValueType->currentIndex(), VarsTypeList::kStringEntry);
  EXPECT_EQ(window->txtLineNo->text(), QStringLiteral("1"));
  EXPECT_EQ(cell(1, VarsGridModel::Marks), QStringLiteral("[B]"));
  EXPECT_EQ(cell(21, VarsGridModel::Marks), QStringLiteral("[B]"));
  EXPECT_TRUE(window->timVars->isActive());
  window->close();  // the close box only hides
  EXPECT_FALSE(window->isVisible());
  // Hiding also stops the refresh timer.
  EXPECT_FALSE(window->timVars->isActive());
}

TEST_F(VarMonWindowTest, TypeChoiceEnablesTheValueBoxPutAndFileButtons) {
  chooseType(1);
  EXPECT_FALSE(window->txtValue->isEnabled());
  EXPECT_TRUE(window->cmdValue[frmVarMon::Put]->isEnabled());
  chooseType(9);
  EXPECT_TRUE(window->txtValue->isEnabled());
  EXPECT_FALSE(window->cmdValue[frmVarMon::Put]->isEnabled());
  EXPECT_FALSE(window->cmdValue[frmVarMon::OpenFile]->isEnabled());
  // 8209 is the code a bytes value reports in the Get test below.
  chooseType(8209);
  EXPECT_TRUE(window->cmdValue[frmVarMon::OpenFile]->isEnabled());
  EXPECT_TRUE(window->cmdValue[frmVarMon::SaveFile]->isEnabled());
}

TEST_F(VarMonWindowTest, RefreshShowsNineElementArraysAsDots) {
  auto* array = new SafeArray(VarType::Integer, {SafeArray::Bound{0, 9}});
  store->setValue(2, Variant(array));
  window->refreshVisibleRows();
  EXPECT_EQ(cell(2, VarsGridModel::Value), QStringLiteral("..."));
  EXPECT_EQ(cell(2, VarsGridModel::Type), QStringLiteral("8194"));
  // Rows far below the window are not asked for.
  store->setValue(50, Variant(QStringLiteral("far")));
  window->refreshVisibleRows();
  // An empty cell, not the stored text, proves the row was skipped.
  EXPECT_EQ(cell(50, VarsGridModel::Value), QString());
}

TEST_F(VarMonWindowTest, GetFillsTheValueBoxAndChoosesTheType) {
  store->setValue(3, Variant(std::int32_t(7)));
  window->selectSlots(3, 3);
  window->runCommand(frmVarMon::Get);
  EXPECT_EQ(window->txtValue->text(), QStringLiteral("7"));
  EXPECT_EQ(VarsTypeList::code(window->cmbValueType->currentIndex()), 3);
  EXPECT_EQ(window->grdVars->currentIndex().column(), VarsGridModel::Value);
  // A type the list does not name: the last entry, Put off.
  auto* objects = new SafeArray(VarType::Object, {SafeArray::Bound{0, 1}});
  store->setValue(4, Variant(objects));
  window->selectSlots(4, 4);
  window->runCommand(frmVarMon::Get);
  EXPECT_EQ(window->cmbValueType->currentIndex(), VarsTypeList::kOtherEntry);
  EXPECT_FALSE(window->cmdValue[frmVarMon::Put]->isEnabled());
}

TEST_F(VarMonWindowTest, GetOnBytesShowsThePictureAndKeepsTheValueBox) {
  // The store holds a bitmap, so Get writes it to Temp.bmp in the program folder and shows it
  // instead of filling the value box.
  store->setValue(5, bytesValue(pictureBytes()));
  window->txtValue->setText(QStringLiteral("unchanged"));
  window->selectSlots(5, 5);
  window->runCommand(frmVarMon::Get);
  EXPECT_EQ(window->txtValue->text(), QStringLiteral("unchanged"));
  EXPECT_TRUE(window->pictureShown());
  EXPECT_EQ(readFile(path(QStringLiteral("Temp.bmp"))), pictureBytes());
  EXPECT_EQ(VarsTypeList::code(window->cmbValueType->currentIndex()), 8209);
  // Any other value clears the picture.
  window->selectSlots(6, 6);
  window->runCommand(frmVarMon::Get);
  EXPECT_FALSE(window->pictureShown());
}

TEST_F(VarMonWindowTest, PutOverRowsSelectedUpwardsWritesThemAll) {
  // With type code 5 the text 2.5 is stored as the double 2.5, which identical() checks exactly.
  chooseType(5);
  window->txtValue->setText(QStringLiteral("2.5"));
  window->selectSlots(12, 10);  // current 12, dragged up to 10
  window->runCommand(frmVarMon::Put);
  for (int slot : {10, 11, 12}) EXPECT_TRUE(store->value(slot).identical(Variant(2.5))) << slot;
  // The range covers 10 to 12 inclusive and nothing beyond it.
  EXPECT_TRUE(store->value(9).isEmpty());
  EXPECT_TRUE(store->value(13).isEmpty());
  EXPECT_EQ(cell(11, VarsGridModel::Value), QStringLiteral("2.5"));
}

TEST_F(VarMonWindowTest, BadTypedValuesAreRefusedWithAClearMessage) {
  store->setValue(7, Variant(QStringLiteral("kept")));
  struct Case {
    int code;
    const char* text;
  };
  // Each text is refused by the type chosen with it, always over the same slot holding "kept".
  for (const Case& c : {Case{2, "40000"}, Case{8195, "{1,,"}, Case{7, "2026/13/45"}}) {
    SCOPED_TRACE(c.text);
    chooseType(c.code);
    window->txtValue->setText(QString::fromUtf8(c.text));
    window->selectSlots(7, 7);
    window->runCommand(frmVarMon::Put);
    const auto* warning = lastWarning();
    // ASSERT stops the test here, since later checks would read through a null record.
    ASSERT_TRUE(warning);
    EXPECT_EQ(MsgBox::iconOf(warning->style), MsgBox::Exclamation);
    EXPECT_TRUE(warning->text.contains(QString::fromUtf8(c.text)));
    EXPECT_TRUE(store->value(7).identical(Variant(QStringLiteral("kept"))));
    EXPECT_TRUE(window->timVars->isActive());  // on again after the failure
  }
}

TEST_F(VarMonWindowTest, HelpPutMarksTheProjectChangedOnlyWhenItSavesHelp) {
  window->txtHelp->setPlainText(QStringLiteral("level"));
  window->selectSlots(8, 9);
  // Cleared first, so the check below sees only what PutText does.
  project->setModified(false);
  window->runCommand(frmVarMon::PutText);
  EXPECT_EQ(store->helpText(8), QStringLiteral("level"));
  EXPECT_EQ(store->helpText(9), QStringLiteral("level"));
  // Saving help to the store alone leaves the project unmodified.
  EXPECT_FALSE(project->isModified());
  // With help saving on and the second option chosen, PutText writes macro text instead, and that
  // marks the project changed.
  project->properties.m_chkSaveHelp = 1;
  window->optHelp[1]->setChecked(true);
  window->runCommand(frmVarMon::PutText);
  EXPECT_EQ(store->macroText(8), QStringLiteral("level"));
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(window->VarsMacro(9), QStringLiteral("level"));
  window->txtHelp->clear();
  window->optHelp[0]->setChecked(true);
  window->selectSlots(9, 9);
  // With the first option chosen again, GetText brings slot 9's text back into the emptied box.
  window->runCommand(frmVarMon::GetText);
  EXPECT_EQ(window->txtHelp->toPlainText(), QStringLiteral("level"));
  EXPECT_EQ(window->grdVars->currentIndex().column(), VarsGridModel::Help);
}

TEST_F(VarMonWindowTest, BookmarksAndBreakPointsShowInTheMarksColumn) {
  window->selectSlots(21, 21);
  window->runCommand(frmVarMon::ToggleBookmark);  // stays
  window->runCommand(frmVarMon::ToggleBreakPoint);
  // The break point adds its mark in front of the one slot 21 had from the start.
  EXPECT_EQ(cell(21, VarsGridModel::Marks), QStringLiteral("[*][B]"));
  window->selectSlots(1, 1);
  window->runCommand(frmVarMon::ToggleBookmark);
  EXPECT_EQ(cell(1, VarsGridModel::Marks), QStringLiteral("[B]"));
  // Bookmarks now sit on 4 and 21, so from slot 2 the next ones are 4, then 21.
  window->selectSlots(4, 4);
  window->runCommand(frmVarMon::ToggleBookmark);
  window->selectSlots(2, 2);
  window->runCommand(frmVarMon::NextBookmark);
  EXPECT_EQ(window->currentSlot(), 4);
  window->runCommand(frmVarMon::NextBookmark);
  EXPECT_EQ(window->currentSlot(), 21);
  window->runCommand(frmVarMon::NextBookmark);  // none after the last
  EXPECT_EQ(window->currentSlot(), 21);
  window->runCommand(frmVarMon::PreviousBookmark);
  EXPECT_EQ(window->currentSlot(), 4);
  // Clearing both leaves slot 4 blank, while 21 and 1 keep the mark they loaded with.
  window->runCommand(frmVarMon::ClearBookmarks);
  window->runCommand(frmVarMon::ClearBreakPoints);
  EXPECT_EQ(cell(4, VarsGridModel::Marks), QString());
  EXPECT_EQ(cell(21, VarsGridModel::Marks), QStringLiteral("[B]"));
  EXPECT_EQ(cell(1, VarsGridModel::Marks), QStringLiteral("[B]"));
}

TEST_F(VarMonWindowTest, LineNumbersOutsideTheSlotsCannotLeaveTheBox) {
  window->activateWindow();
  // 0 and 51 lie outside the 50 slots, so the box refuses them and Jump leaves the current slot at
  // 1.
  for (const char* text : {"0", "51"}) {
    SCOPED_TRACE(text);
    window->txtLineNo->setText(QString::fromUtf8(text));
    EXPECT_FALSE(window->txtLineNo->isAccepted());
    window->runCommand(frmVarMon::Jump);  // a refused number jumps nowhere
    EXPECT_EQ(window->currentSlot(), 1);
  }
  window->txtLineNo->setText(QStringLiteral("40.4"));
  EXPECT_TRUE(window->txtLineNo->isAccepted());
  // Finishing the edit turns 40.4 into the whole number 40.
  emit window->txtLineNo->editingFinished();
  EXPECT_EQ(window->txtLineNo->text(), QStringLiteral("40"));
  window->runCommand(frmVarMon::Jump);
  EXPECT_EQ(window->currentSlot(), 40);
  // Scrolled to the top, or as near as the last row allows.
  const QTableView& grid = *window->grdVars;
  // Grid rows count from 0, so slot 40 is row 39; if the grid cannot scroll that far, the last
  // row, 49, must be at the bottom instead.
  EXPECT_TRUE(grid.rowAt(0) == 39 || grid.rowAt(grid.viewport()->height() - 1) == 49) << grid.rowAt(0);
  // Either way the grid has scrolled away from the first row.
  EXPECT_GT(grid.rowAt(0), 0);
}

TEST_F(VarMonWindowTest, FilesGoThroughTheDialogsAndCtrlClickCopiesTheSlot) {
  const QString source = writeFile(QStringLiteral("in.bmp"), pictureBytes());
  chooseType(8209);
  window->selectSlots(15, 15);
  // The scripted prompts answer the next file dialog with this path.
  prompts.files = {source};
  window->runCommand(frmVarMon::OpenFile);
  EXPECT_EQ(store->value(15).vartype(), 8209);
  EXPECT_TRUE(window->pictureShown());
  prompts.files = {path(QStringLiteral("out.bmp"))};
  window->runCommand(frmVarMon::SaveFile);
  EXPECT_EQ(readFile(path(QStringLiteral("out.bmp"))), pictureBytes());
  // The save dialog was asked to confirm overwriting an existing file.
  EXPECT_TRUE(prompts.records.back().file.confirmOverwrite);

  // Row 2 is slot 3, so a Ctrl-click on its cell puts 3 on the clipboard.
  const QRect cellRect = window->grdVars->visualRect(window->gridModel().index(2, 1));
  QTest::mouseClick(window->grdVars->viewport(), Qt::LeftButton, Qt::ControlModifier, cellRect.center());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3"));
}

}  // namespace
}  // namespace tarvix::test
