// The Vars event handler window, offscreen with scripted prompts, over a
// project with real engine instances.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "project/InstanceCommands.h"
#include "project/MessageLog.h"
#include "support/ProjectFixture.h"
#include "vars/VarsBindingModel.h"
#include "vars/VarsEventEditor.h"
#include "vars/windows/BindingGridView.h"
#include "vars/windows/frmVarsEvent.h"

namespace tarvix::test {
namespace {

// The handler copies slot 2 into slot 3 with a prefix, so its effect can be seen in the store.
const QString kHandlers = QStringLiteral(
    "Sub OnLevel\r\n"
    "  Vars(3).Value = \"handled \" & Vars(2).Value\r\n"
    "End Sub\r\n");
// The writer sets slot 2, the slot the end-to-end test binds to OnLevel.
const QString kWriter = QStringLiteral(
    "Sub Main\r\n"
    "  Vars(2).Value = 42\r\n"
    "End Sub\r\n");

class VarsEventWindowTest : public ProjectFixture {
 protected:
  VarsEventWindowTest() {
    // handlers.vbs is added with no startup procedure, and only OK in the window can give it one.
    EXPECT_TRUE(
        project->AddIxoScript(writeScript(QStringLiteral("handlers.vbs"), kHandlers), {}, true, false, false, {}));
    EXPECT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("writer.vbs"), kWriter), QStringLiteral("Main"), true,
                                      false, false, {}));
    handlerFile = path(QStringLiteral("handlers.vbs"));
    // The flag is cleared after setup, so the tests see only what the window itself changes.
    project->setModified(false);
  }
  // Tests that delete the window themselves must either reopen it or set the pointer to null
  // before this runs.
  ~VarsEventWindowTest() override { delete window; }

  void open() {
    window = new frmVarsEvent(*project);
    // With delete-on-close off, OK and Close only hide the window, and the object stays for the
    // test to check and for the fixture to delete.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
  }
  // editor() gives const access only, so the const is cast away to reach the binding model behind
  // the grid.
  VarsBindingModel& bindings() const { return const_cast<VarsEventEditor&>(window->editor()).bindings(); }
  // Types into a cell as the user does and presses the key that ends the edit.
  void type(int row, int column, const QString& text, Qt::Key end = Qt::Key_Return) {
    const QModelIndex cell = bindings().index(row, column);
    window->grdEvent->setCurrentIndex(cell);
    window->grdEvent->edit(cell);
    QLineEdit* editor = openEditor();
    ASSERT_TRUE(editor);
    // Selecting all first lets the typed text replace what the cell held. Empty text is entered
    // with Delete, because keyClicks with nothing to type sends no key.
    editor->selectAll();
    if (text.isEmpty())
      QTest::keyClick(editor, Qt::Key_Delete);
    else
      QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
    // Events are processed so that the commit or refusal triggered by the end key has finished
    // before the test checks the result.
    QCoreApplication::processEvents();
  }
  // The cell editor in use; closed ones linger hidden until deleted.
  QLineEdit* openEditor() const {
    // A closed editor stays a hidden child until it is deleted, so only the visible one counts.
    for (QLineEdit* editor : window->grdEvent->viewport()->findChildren<QLineEdit*>())
      if (editor->isVisible()) return editor;
    return nullptr;
  }
  bool editing() const { return window->grdEvent->isEditing(); }
  void chooseHandler(const QString& file) { window->cmbScript->setCurrentIndex(window->cmbScript->findText(file)); }
  engine::IxoScript* script(const QString& name) { return project->scripts().GetIxoScript(path(name)); }
  void bind(const QString& varsId, const QString& handler) {
    auto binding = makeRef<clsEventSetting>();
    binding->m_strVarsID = varsId;
    binding->m_strHandlerName = handler;
    // Bindings go into the project's own list, so the window must be opened afterwards to pick
    // them up.
    project->events.projectList().push_back(binding);
  }

  QString handlerFile;
  frmVarsEvent* window = nullptr;
};

TEST_F(VarsEventWindowTest, LoadListsTheScriptsThenNoneAndSelectsTheHandlerFile) {
  open();
  // Two script entries come first, then "(None)" as the last entry.
  ASSERT_EQ(window->cmbScript->count(), 3);
  EXPECT_EQ(window->cmbScript->itemText(2), QStringLiteral("(None)"));
  EXPECT_EQ(window->cmbScript->currentIndex(), 2);  // no handler file yet
  // Merely opening the window with no handler file marks the project changed.
  EXPECT_TRUE(project->isModified());               // the choice at load counts
  delete window;
  project->events.ScriptFileName = path(QStringLiteral("writer.vbs"));
  bind(QStringLiteral("4"), QStringLiteral("OnFour"));
  open();
  EXPECT_EQ(window->cmbScript->currentText(), path(QStringLiteral("writer.vbs")));
  EXPECT_EQ(bindings().rowCount(), 1);
  EXPECT_EQ(bindings().data(bindings().index(0, 1)).toString(), QStringLiteral("OnFour"));
  EXPECT_EQ(bindings().headerData(0, Qt::Horizontal).toString(), LStr(250));
  delete window;
  project->events.ScriptFileName = QStringLiteral("gone.vbs");
  open();
  // A handler file that no listed script matches falls back to the first entry.
  EXPECT_EQ(window->cmbScript->currentIndex(), 0);
}

TEST_F(VarsEventWindowTest, ColumnZeroKeepsLettersAndEmptyTextInEdit) {
  open();
  window->addBinding();
  type(0, VarsBindingModel::VarsId, QStringLiteral("ab"));
  EXPECT_TRUE(editing());
  // The refused cell is recorded, and the value never reaches the working list.
  EXPECT_EQ(window->grdEvent->refusedCell(), bindings().index(0, 0));
  EXPECT_EQ(project->events.workingList()[0]->m_strVarsID, QString());
  // Clicking elsewhere does not leave the cell either.
  window->grdEvent->setCurrentIndex(bindings().index(0, 1));
  EXPECT_EQ(window->grdEvent->currentIndex(), bindings().index(0, 0));
  EXPECT_TRUE(editing());
  // Esc gives the edit up.
  QTest::keyClick(openEditor(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(editing());
  // Empty text in column 0 is refused just like letters are.
  type(0, VarsBindingModel::VarsId, QString());
  EXPECT_TRUE(editing());
  QTest::keyClick(openEditor(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  // Tab also ends the edit, and a number is accepted.
  type(0, VarsBindingModel::VarsId, QStringLiteral("12"), Qt::Key_Tab);
  EXPECT_EQ(project->events.workingList()[0]->m_strVarsID, QStringLiteral("12"));
  // The handler column takes any text and closes its editor.
  type(0, VarsBindingModel::Handler, QStringLiteral("any text at all"));
  EXPECT_FALSE(editing());
  EXPECT_EQ(project->events.workingList()[0]->m_strHandlerName, QStringLiteral("any text at all"));
}

TEST(VarsBindingRules, OnlyColumnZeroNeedsANumber) {
  struct Case {
    int column;
    const char* text;
    bool accepted;
  };
  // Column 0 accepts padded, fractional and &H-prefixed numbers but refuses empty text and text
  // with letters. Column 1 accepts anything, even empty text.
  for (const Case& c : {Case{0, "12", true}, Case{0, " 3 ", true}, Case{0, "1.5", true}, Case{0, "&H10", true},
                        Case{0, "", false}, Case{0, "ab", false}, Case{0, "1a", false}, Case{1, "", true},
                        Case{1, "x y", true}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VarsBindingModel::acceptsEdit(c.column, QString::fromUtf8(c.text)), c.accepted);
  }
}

TEST_F(VarsEventWindowTest, DeletingTheLastBindingChoosesNone) {
  bind(QStringLiteral("1"), QStringLiteral("A"));
  bind(QStringLiteral("2"), QStringLiteral("B"));
  project->events.ScriptFileName = handlerFile;
  open();
  window->grdEvent->setCurrentIndex(bindings().index(0, 0));
  window->deleteBinding();
  // With one binding left, the chosen handler file stays.
  EXPECT_EQ(window->cmbScript->currentText(), handlerFile);
  ASSERT_EQ(project->events.workingList().size(), 1u);
  EXPECT_EQ(project->events.workingList()[0]->m_strHandlerName, QStringLiteral("B"));
  window->grdEvent->setCurrentIndex(bindings().index(0, 0));
  window->deleteBinding();
  // Removing the final binding switches the choice to "(None)".
  EXPECT_EQ(window->cmbScript->currentText(), QStringLiteral("(None)"));
  // The project's own list is untouched until OK.
  EXPECT_EQ(project->events.projectList().size(), 2u);
}

TEST_F(VarsEventWindowTest, CloseDropsTheEditsAndKeepsTheChangedFlag) {
  bind(QStringLiteral("1"), QStringLiteral("A"));
  // Both starting flags are tried, because loading the window marks the project changed and
  // closing must undo exactly that.
  for (bool modified : {false, true}) {
    SCOPED_TRACE(modified);
    project->setModified(modified);
    open();
    chooseHandler(handlerFile);
    window->addBinding();
    window->cmdClose->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(project->isModified(), modified);
    EXPECT_EQ(project->events.projectList().size(), 1u);
    // Close empties the working list, and the chosen handler file is not applied.
    EXPECT_TRUE(project->events.workingList().empty());
    EXPECT_EQ(project->events.ScriptFileName, QString());
    delete window;
    window = nullptr;
  }
}

TEST_F(VarsEventWindowTest, ANewProjectClosesTheWindowWithoutApplyingItsEdits) {
  bind(QStringLiteral("1"), QStringLiteral("A"));
  open();
  chooseHandler(handlerFile);
  window->addBinding();
  // Starting a new project closes the window and clears the project's bindings and handler file,
  // so the window's pending edits are lost.
  ASSERT_TRUE(project->NewProject());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(project->isModified());
  EXPECT_TRUE(project->events.projectList().empty());
  EXPECT_EQ(project->events.ScriptFileName, QString());
}

TEST_F(VarsEventWindowTest, OkWithoutBindingsEmptiesTheHandlerFileAndUnlocksEveryScript) {
  open();
  chooseHandler(handlerFile);
  window->okClicked();
  EXPECT_FALSE(window->isVisible());
  // With no bindings, OK stores an empty handler file even though one was chosen, and neither
  // script keeps a role.
  EXPECT_EQ(project->events.ScriptFileName, QString());
  EXPECT_TRUE(project->isModified());
  for (const char* name : {"handlers.vbs", "writer.vbs"})
    EXPECT_EQ(instance::role(*script(QString::fromLatin1(name))), QString()) << name;
}

TEST_F(VarsEventWindowTest, OkWithNoneKeepsTheBindingsAndInstallsNothing) {
  bind(QStringLiteral("2"), QStringLiteral("OnLevel"));
  open();
  chooseHandler(QStringLiteral("(None)"));
  window->okClicked();
  // "(None)" is stored as the file name itself. The bindings are kept, and no dispatcher is
  // installed in handlers.vbs.
  EXPECT_EQ(project->events.ScriptFileName, QStringLiteral("(None)"));
  ASSERT_EQ(project->events.projectList().size(), 1u);
  EXPECT_EQ(project->events.projectList()[0]->m_strVarsID, QStringLiteral("2"));
  EXPECT_NE(script(QStringLiteral("handlers.vbs"))->startupProcedure(), QStringLiteral("Dispatcher__"));
}

TEST_F(VarsEventWindowTest, OkFailingKeepsTheWindowAndItsEdits) {
  project->events.ScriptFileName = QStringLiteral("gone.vbs");
  bind(QStringLiteral("2"), QStringLiteral("OnLevel"));
  open();
  // The window lists only files that instances host, so the missing file has to be added to the
  // combo box by hand.
  window->cmbScript->addItem(QStringLiteral("gone.vbs"));  // a file no instance hosts
  chooseHandler(QStringLiteral("gone.vbs"));
  window->okClicked();
  EXPECT_TRUE(window->isVisible());
  ASSERT_GE(prompts.records.size(), 2u);
  // The last two prompts are checked in order: string 252, then string 259 with the exclamation
  // icon.
  EXPECT_EQ(prompts.records[prompts.records.size() - 2].text, LStr(252));
  EXPECT_EQ(prompts.records.back().text, LStr(259));
  EXPECT_EQ(MsgBox::iconOf(prompts.records.back().style), MsgBox::Exclamation);
  // A failed OK leaves the working list as it was, so the user can retry.
  EXPECT_EQ(project->events.workingList().size(), 1u);
}

TEST(VarsDispatcherText, FivePlusOneLinePerBindingWithNoTrailingBreak) {
  for (int count : {0, 1, 3}) {
    EventSettingList bindings;
    for (int i = 0; i < count; ++i) bindings.push_back(makeRef<clsEventSetting>());
    const QString text = VarsEventBindings::DispatcherText(bindings);
    // With n bindings the text splits at CR LF into 5 + n lines: 5, 6 and 8 for the counts tried.
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), 5 + count);
    EXPECT_FALSE(text.endsWith(u'\n'));
    // Equal counts of \n and \r mean no bare line feed appears anywhere in the text.
    EXPECT_EQ(text.count(u'\n'), text.count(u'\r'));
    if (count) {
      // Each binding's block checks the slot's Changed flag and clears it before going on.
      EXPECT_TRUE(text.contains(QStringLiteral("\r\n     If Vars().Changed Then :Vars().Changed = False\r\n")));
    }
  }
}

// The whole path: bindings typed into the window, OK, the handler script
// started; a second script writes the bound slot and the handler runs.
TEST_F(VarsEventWindowTest, EndToEndAWriteToABoundSlotRunsItsHandler) {
  open();
  chooseHandler(handlerFile);
  window->cmdAdd->click();
  type(0, VarsBindingModel::VarsId, QStringLiteral("2"));
  type(0, VarsBindingModel::Handler, QStringLiteral("OnLevel"));
  // OK writes the working bindings to the project and installs the dispatcher as the handler
  // script's startup procedure.
  window->cmdOK->click();
  ASSERT_FALSE(window->isVisible());
  EXPECT_EQ(project->events.ScriptFileName, handlerFile);

  engine::IxoScript* handler = script(QStringLiteral("handlers.vbs"));
  engine::IxoScript* writer = script(QStringLiteral("writer.vbs"));
  ASSERT_TRUE(handler && writer);
  EXPECT_EQ(handler->startupProcedure(), QStringLiteral("Dispatcher__"));
  EXPECT_EQ(instance::role(*handler), QStringLiteral("Event"));
  handler->startScript(1);
  // The handler counts as running once its state reads 1.
  ASSERT_TRUE(runUntil([&] { return handler->scriptState() == 1; }));
  runUntil([] { return false; }, 20);  // the dispatcher polls, nothing changed yet
  EXPECT_TRUE(store->value(3).isEmpty());

  writer->startScript(1);
  // If the handler never writes slot 3, its output is printed to show why.
  ASSERT_TRUE(runUntil([&] { return store->value(3).isString(); })) << handler->output().join(u'\n').toStdString();
  EXPECT_EQ(store->value(3).toString(), QStringLiteral("handled 42"));
  EXPECT_FALSE(store->changed(2));  // the dispatcher cleared the flag
  EXPECT_EQ(handler->scriptState(), 1);
  // The handler is stopped, and the test waits until it leaves state 1 before the fixture is torn
  // down.
  handler->stopScript(1);
  runUntil([&] { return handler->scriptState() != 1; });
}

}  // namespace
}  // namespace tarvix::test
