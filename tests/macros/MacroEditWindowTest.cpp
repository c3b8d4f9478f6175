/*
 * Tests frmMacroEdit, the dialog that edits the project's twenty macro slots through a MacroEditor
 * working copy. SetUp adds one script and fills slots 0 to 2 with its file, startups P1 to P3 and
 * hints, leaving slot 1 disabled, then clears the modified flag. The tests switch slots in
 * cmbMacro, change the controls, and check that project->macros changes only on OK, while Esc,
 * Cancel and a No answer leave it alone.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lang/modLocale.h"
#include "macros/MacroEditor.h"
#include "macros/windows/frmMacroEdit.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class MacroEditWindow : public ProjectFixture {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp stops the test here if the script cannot be added.
    ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("m.vbs")), {}, true, false, false, {}));
    file = project->scripts().text(0, ScriptList::File);
    for (int slot = 0; slot < 3; ++slot) {
      clsMacroSetting& m = project->macros[slot];
      m.bEnabled = slot != 1;
      m.strFileName = file;
      m.strStartup = QStringLiteral("P%1").arg(slot + 1);
      m.strToolHint = QStringLiteral("hint %1").arg(slot + 1);
    }
    // Cleared so that isModified shows only what the test's own OK writes.
    project->setModified(false);
  }
  QStringList listTexts(const frmMacroEdit& editor) const {
    QStringList texts;
    for (int i = 0; i < editor.cmbMacro->count(); ++i) texts << editor.cmbMacro->itemText(i);
    return texts;
  }
  bool allWorkingSlotsEmpty(const frmMacroEdit& editor) const {
    // Looks at the editor's working table, not at project->macros.
    for (const clsMacroSetting& m : editor.editor().table()) {
      if (m.bEnabled || !m.strFileName.isEmpty() || !m.strStartup.isEmpty() || !m.strToolHint.isEmpty()) return false;
    }
    return true;
  }

  QString file;
};

TEST_F(MacroEditWindow, OpensOnTheFirstSlotWithEveryLabel) {
  frmMacroEdit editor(*project);
  const QStringList texts = listTexts(editor);
  ASSERT_EQ(texts.size(), 20);
  // Every slot's label reads "F<n> - hint", the disabled slot 1 included; item data holds the
  // 1-based number, so index 19 holds 20.
  EXPECT_EQ(texts[1], QStringLiteral("F2 - hint 2")) << "a disabled slot shows its hint too";
  EXPECT_EQ(texts[19], QStringLiteral("F20 - "));
  EXPECT_EQ(editor.cmbMacro->itemData(19).toInt(), 20);
  EXPECT_EQ(editor.cmbMacro->currentIndex(), 0);
  EXPECT_EQ(editor.txtStartup->text(), QStringLiteral("P1"));
  EXPECT_TRUE(editor.chkEnabled->isChecked());
  // The file list holds the single script added in SetUp.
  EXPECT_EQ(editor.cmbFileName->count(), 1);
}

// Switching from slot 2 to slot 4 keeps slot 2's edits in the working copy, which its label "F3 -
// third" shows, and loads slot 4's empty hint into the controls.
TEST_F(MacroEditWindow, EditsOfASlotLeftForAnotherAreKeptByOk) {
  frmMacroEdit editor(*project);
  editor.cmbMacro->setCurrentIndex(2);
  editor.txtToolHint->setText(QStringLiteral("third"));
  // A file name typed in, even one missing from the list, is kept as it was typed.
  editor.cmbFileName->setEditText(QStringLiteral("typed/elsewhere.vbs"));
  editor.cmbMacro->setCurrentIndex(4);
  EXPECT_EQ(editor.cmbMacro->itemText(2), QStringLiteral("F3 - third"));
  EXPECT_EQ(editor.txtToolHint->text(), QString());
  editor.chkEnabled->setChecked(true);
  editor.txtToolHint->setText(QStringLiteral("fifth"));
  EXPECT_EQ(project->macros[2].strToolHint, QStringLiteral("hint 3")) << "nothing is written before OK";

  editor.cmdOK->click();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_EQ(project->macros[2].strToolHint, QStringLiteral("third"));
  EXPECT_EQ(project->macros[2].strFileName, QStringLiteral("typed/elsewhere.vbs"));
  EXPECT_EQ(project->macros[4].strToolHint, QStringLiteral("fifth"));
  EXPECT_TRUE(project->isModified());
  // Tool-tips are derived on OK: an enabled slot gets its hint, and the disabled slot 1 gets an
  // empty string.
  EXPECT_EQ(project->macroToolTips[4], QStringLiteral("fifth"));
  EXPECT_EQ(project->macroToolTips[1], QString()) << "disabled: no tool-tip, even with a hint";
}

TEST_F(MacroEditWindow, EscCancelsTheEditorAndKeepsEverySlot) {
  frmMacroEdit editor(*project);
  editor.show();
  editor.cmbMacro->setCurrentIndex(2);
  editor.txtToolHint->setText(QStringLiteral("changed"));
  // Escape sent to the line edit still closes the dialog as rejected, without any prompt.
  QTest::keyClick(editor.txtToolHint, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_EQ(project->macros[2].strToolHint, QStringLiteral("hint 3"));
  EXPECT_EQ(project->macros[0].strStartup, QStringLiteral("P1"));
  EXPECT_FALSE(project->isModified());
  EXPECT_TRUE(prompts.records.empty()) << "Esc asks nothing";
}

TEST_F(MacroEditWindow, ClearAllAsksFirstAndEmptiesTheWorkingSlotsOnlyOnYes) {
  const struct {
    int answer;
    bool emptied;
  } cases[] = {{MsgBox::No, false}, {MsgBox::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    prompts.records.clear();
    // The prompt recorder answers the confirmation with this case's button.
    prompts.answers = {c.answer};
    frmMacroEdit editor(*project);
    editor.show();
    editor.cmbMacro->setCurrentIndex(2);
    editor.cmdClearAll->click();
    ASSERT_EQ(prompts.records.size(), 1u);
    // The question is text 7010 with Yes and No buttons; the dialog stays open after either
    // answer.
    EXPECT_EQ(prompts.records[0].text, LStr(7010));
    EXPECT_EQ(MsgBox::buttonsOf(prompts.records[0].style), MsgBox::YesNo);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(allWorkingSlotsEmpty(editor), c.emptied);
    // Yes empties every working slot and moves to index 0; No stays on slot 2.
    EXPECT_EQ(editor.cmbMacro->currentIndex(), c.emptied ? 0 : 2);
    EXPECT_EQ(project->macros[0].strStartup, QStringLiteral("P1")) << "nothing is written before OK";
    // OK writes the working copy, so with Yes the project's slots are emptied and with No they
    // keep their values.
    editor.cmdOK->click();
    EXPECT_EQ(project->macros[0].strFileName.isEmpty(), c.emptied);
    EXPECT_EQ(project->macros[2].bEnabled, !c.emptied);
  }
}

// Clear empties only the shown slot and stays on it; slot 0 in the working copy keeps P1, and
// Cancel then leaves the project's P3 in place.
TEST_F(MacroEditWindow, ClearEmptiesTheShownSlotAndStaysOnIt) {
  frmMacroEdit editor(*project);
  editor.cmbMacro->setCurrentIndex(2);
  editor.cmdClear->click();
  EXPECT_EQ(editor.cmbMacro->currentIndex(), 2);
  EXPECT_EQ(editor.cmbMacro->itemText(2), QStringLiteral("F3 - "));
  EXPECT_FALSE(editor.chkEnabled->isChecked());
  EXPECT_EQ(editor.editor().table()[0].strStartup, QStringLiteral("P1"));
  editor.cmdCancel->click();
  EXPECT_EQ(project->macros[2].strStartup, QStringLiteral("P3"));
}

}  // namespace
}  // namespace tarvix::test
