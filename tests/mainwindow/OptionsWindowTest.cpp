/*
 * Checks the options dialog against the AppOptions it is built on: its captions come from the
 * loaded locale's strings, some controls start enabled or disabled depending on the open-project
 * and tray options, and clicking updates that enabling at once. OK copies every control's value,
 * even from disabled controls, back into the same AppOptions object, while Cancel leaves it
 * unchanged. The fixture loads English once for the suite and keeps a ScriptedPrompts that answers
 * the Refer button's file prompt and records how it was asked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lang/modLocale.h"
#include "mainwindow/windows/frmOption.h"
#include "support/ScriptedPrompts.h"

namespace tarvix {
namespace {

class OptionsWindowTest : public ::testing::Test {
 protected:
  // Loaded once for the whole suite, so every LStr comparison in these tests reads the same
  // English resource that the dialog used for its captions.
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  // Each file prompt takes the next entry of prompts.files, and its settings are logged in
  // prompts.records.
  test::ScriptedPrompts prompts;
  AppOptions options;
};

TEST_F(OptionsWindowTest, ShowsTheOptionsWithItsTextsAndEnablingRules) {
  options.m_chkScheduler = 1;  // stored, but the open option is off
  options.m_chkMinimize = 1;
  options.m_chkLoadHelp = 0;
  options.m_txtPrjFile = QStringLiteral("/p/x.ixp");
  // The dialog is given options itself, and the later tests read the OK result back from that same
  // object, so options has to live at least as long as the dialog.
  frmOption dialog(options);
  EXPECT_EQ(dialog.windowTitle(), LStr(8000));
  EXPECT_EQ(dialog.chkScheduler->text(), LStr(8006));
  EXPECT_EQ(dialog.cmdOK->text(), LStr(8002));
  EXPECT_TRUE(dialog.cmdOK->isDefault());
  EXPECT_EQ(dialog.txtPrjFile->text(), QStringLiteral("/p/x.ixp"));
  EXPECT_TRUE(dialog.chkScheduler->isChecked());
  // The open-project option is off, so the scheduler box, the path field and Refer are disabled
  // even though the stored values are kept. The tray option is off too, so Minimize is disabled.
  EXPECT_FALSE(dialog.chkScheduler->isEnabled());
  EXPECT_FALSE(dialog.txtPrjFile->isEnabled());
  EXPECT_FALSE(dialog.cmdRefer->isEnabled());
  EXPECT_FALSE(dialog.chkMinimize->isEnabled());
  EXPECT_FALSE(dialog.chkLoadHelp->isChecked());

  dialog.show();
  QTest::mouseClick(dialog.chkOpenPrj, Qt::LeftButton);
  EXPECT_TRUE(dialog.txtPrjFile->isEnabled());
  EXPECT_TRUE(dialog.cmdRefer->isEnabled());
  EXPECT_TRUE(dialog.chkScheduler->isEnabled());
  // With the path field enabled, its background must not be the button colour that a disabled
  // field shows.
  EXPECT_NE(dialog.txtPrjFile->palette().color(QPalette::Base), dialog.palette().color(QPalette::Button));
  QTest::mouseClick(dialog.chkTaskTray, Qt::LeftButton);
  EXPECT_TRUE(dialog.chkMinimize->isEnabled());
}

TEST_F(OptionsWindowTest, OkCopiesEveryValueAlsoOfDisabledControls) {
  options.m_chkOpenPrj = 1;
  options.m_chkScheduler = 1;
  frmOption dialog(options);
  dialog.show();
  QTest::mouseClick(dialog.chkOpenPrj, Qt::LeftButton);  // the scheduler tick stays, disabled
  QTest::mouseClick(dialog.chkPanelx, Qt::LeftButton);
  dialog.txtPrjFile->setText(QStringLiteral("/q/y.ixp"));
  QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  AppOptions expected;
  expected.m_chkOpenPrj = 0;
  expected.m_txtPrjFile = QStringLiteral("/q/y.ixp");
  expected.m_chkScheduler = 1;
  expected.m_chkPanelx = 1;
  // Expected starts from default values, so this also proves that OK changes no other field. The
  // scheduler tick is kept even though its control was disabled when OK was clicked.
  EXPECT_EQ(options, expected);
}

TEST_F(OptionsWindowTest, CancelAndACancelledFileDialogChangeNothing) {
  options.m_chkOpenPrj = 1;
  options.m_txtPrjFile = QStringLiteral("/p/x.ixp");
  const AppOptions before = options;
  frmOption dialog(options);
  dialog.show();
  // An empty answer is a cancelled file dialog, so the path field must keep its old text.
  prompts.files.push_back(QString());
  QTest::mouseClick(dialog.cmdRefer, Qt::LeftButton);
  EXPECT_EQ(dialog.txtPrjFile->text(), QStringLiteral("/p/x.ixp"));
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].file.filter, LStr(207));

  prompts.files.push_back(QStringLiteral("/r/z.ixp"));
  QTest::mouseClick(dialog.cmdRefer, Qt::LeftButton);
  EXPECT_EQ(dialog.txtPrjFile->text(), QStringLiteral("/r/z.ixp"));
  QTest::mouseClick(dialog.chkLoadHelp, Qt::LeftButton);
  QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Cancel drops both the path picked through Refer and the help tick, so options still equals the
  // copy taken before the dialog was built.
  EXPECT_EQ(options, before);
}

}  // namespace
}  // namespace tarvix
