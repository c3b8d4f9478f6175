/*
 * Drives the bank window frmBank through its widgets and actions over a master of four categories.
 * It checks the tree and its node keys, read-only states, the unsaved-text question, deletion,
 * names, the program clipboard, search and its history, and adding a program to a project. Answers
 * for message and input boxes are queued in prompts before an action, and each box shown is
 * recorded there. A second fixture checks the window when no master file exists.
 */
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include "BankFixture.h"
#include "bank/BankFileBuilder.h"
#include "bank/BankIntegrity.h"
#include "bank/windows/BankTreeItems.h"
#include "bank/windows/frmBank.h"
#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

// A bank of four categories, the third locked:
//   Motion: Move (readme "moves the arm"), Home (source "Sub Home ' park")
//   Files: Read (readme "reads a file"), Write
//   Locked: Fixed
//   Spare: (empty)
class BankWindow : public ProjectFixture {
 protected:
  BankWindow() {
    // Master and user bank share the one temporary folder.
    files = BankFiles::in(folder.path(), folder.path(), QStringLiteral("en"));
    const QString content =
        CategorySql(QStringLiteral("A"), QStringLiteral("Motion"),
                    {{"Move", "Sub Move\nEnd Sub", "moves the arm"}, {"Home", "Sub Home ' park\nEnd Sub", ""}}) +
        CategorySql(QStringLiteral("B"), QStringLiteral("Files"), {{"Read", "", "reads a file"}, {"Write", "", ""}}) +
        CategorySql(QStringLiteral("C"), QStringLiteral("Locked"), {{"Fixed", "x", "y"}}, true) +
        CategorySql(QStringLiteral("D"), QStringLiteral("Spare"));
    EXPECT_EQ(BuildBankFile(files.master, MasterSql(QStringLiteral("1"), content)), QString());
    // The junk text lets the first test prove that opening the window empties the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("left over"));
    // InitBank is not called here. As the test without a master shows, constructing frmBank starts
    // the bank itself.
    bank = std::make_unique<ProgramBank>(files);
    window = std::make_unique<frmBank>(*bank, *project);
  }

  // Walks from the root by the backslash-separated names, so "Motion\\Home" goes root → Motion →
  // Home. The first child with a matching text wins, which matters once a paste makes two "Move"
  // nodes. Any missing part gives nullptr.
  QTreeWidgetItem* node(const QString& path) const {
    QTreeWidgetItem* item = window->root();
    for (const QString& text : path.split(u'\\')) {
      QTreeWidgetItem* found = nullptr;
      for (int child = 0; child < item->childCount() && !found; ++child)
        if (item->child(child)->text(0) == text) found = item->child(child);
      if (!found) return nullptr;
      item = found;
    }
    return item;
  }
  // Clicks a node: the selection change shows it.
  void click(const QString& path) { window->treeBank->setCurrentItem(node(path)); }
  QString selected() const {
    QTreeWidgetItem* item = window->treeBank->currentItem();
    // The full path always starts with the stored root name "Bank\\", which is five characters;
    // the tests strip it with mid(5).
    return item ? BankItem::fullPath(item) : QString();
  }
  QStringList children(const QString& path) const {
    QStringList texts;
    // An empty path means the root itself.
    QTreeWidgetItem* parent = path.isEmpty() ? window->root() : node(path);
    for (int child = 0; child < parent->childCount(); ++child) texts << parent->child(child)->text(0);
    return texts;
  }
  QStringList enabledButtons() const {
    QStringList keys;
    // Unnamed actions are skipped, and sorting makes the comparison independent of tool-bar order.
    for (QAction* action : window->tbarMain->actions())
      if (action->isEnabled() && !action->objectName().isEmpty()) keys << action->objectName();
    keys.sort();
    return keys;
  }
  void press(const char* key) { window->button(QString::fromLatin1(key))->trigger(); }
  void popup(int item) {
    // The ASSERT only ends this helper on failure; the calling test goes on.
    ASSERT_TRUE(window->mnuPopupItem[item]->isEnabled()) << item;
    window->mnuPopupItem[item]->trigger();
  }
  void search(const QString& text, const char* key = "search") {
    window->cmbSearchText->setEditText(text);
    press(key);
  }
  QPlainTextEdit* readme() const { return window->txtProgram[0]; }
  QPlainTextEdit* source() const { return window->txtProgram[1]; }
  void edit(QPlainTextEdit* box, const QString& text) {
    box->selectAll();
    box->insertPlainText(text);
  }
  // {1, "Motion"} is the first category and program 1 is Move. "?" makes a failed read differ from
  // any stored text.
  QString storedReadmeOfMove() { return bank->ReadTexts({1, "Motion"}, 1, BankText::Readme).value_or("?"); }

  BankFiles files;
  std::unique_ptr<ProgramBank> bank;
  std::unique_ptr<frmBank> window;
};

TEST_F(BankWindow, StartsWithTheTreeOfTheBankTheRootSelectedAndTheClipboardEmpty) {
  EXPECT_EQ(children({}), (QStringList{"Motion", "Files", "Locked", "Spare"}));
  EXPECT_EQ(children("Motion"), (QStringList{"Move", "Home"}));
  EXPECT_EQ(selected(), QStringLiteral("Bank"));
  EXPECT_TRUE(window->root()->isExpanded());
  // A key is "<number>\\<full path>", numbered in tree order: root 0, Motion 1, Move 2, Home 3.
  EXPECT_EQ(BankItem::key(window->root()), QStringLiteral("0\\Bank"));
  EXPECT_EQ(BankItem::key(node("Motion")), QStringLiteral("1\\Bank\\Motion"));
  EXPECT_EQ(BankItem::key(node("Motion\\Home")), QStringLiteral("3\\Bank\\Motion\\Home"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
  // With the root selected, only adding a category and the search controls are enabled.
  EXPECT_EQ(enabledButtons(), (QStringList{"addcategory", "search", "searchback", "searchforward", "serchstr"}));
  EXPECT_TRUE(prompts.records.empty());
}

TEST_F(BankWindow, TheUnsavedTextQuestionKeepsTheEditsOnCancelAndDropsThemOnNo) {
  click("Motion\\Move");
  EXPECT_EQ(readme()->toPlainText(), QStringLiteral("moves the arm"));
  EXPECT_FALSE(readme()->isReadOnly());
  edit(readme(), QStringLiteral("edited"));

  // Cancel must keep both the selection and the edited text.
  prompts.answers = {MsgBox::Cancel};
  click("Motion\\Home");
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, LStr(21029));
  // The style is the YesNoCancel buttons combined with the Question icon as bit flags.
  EXPECT_EQ(prompts.records[0].style, int(MsgBox::YesNoCancel) | MsgBox::Question);
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Motion\\Move"));
  EXPECT_EQ(readme()->toPlainText(), QStringLiteral("edited"));

  // No drops the edit: the stored readme stays, and clicking Move again shows the stored text
  // without a question.
  prompts.answers = {MsgBox::No};
  click("Motion\\Home");
  EXPECT_EQ(prompts.records.size(), 2u);
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Motion\\Home"));
  EXPECT_EQ(storedReadmeOfMove(), QStringLiteral("moves the arm"));
  click("Motion\\Move");
  EXPECT_EQ(readme()->toPlainText(), QStringLiteral("moves the arm"));
  EXPECT_EQ(prompts.records.size(), 2u) << "nothing changed, nothing asked";

  edit(readme(), QStringLiteral("saved"));
  // Yes saves the edit before the selection moves away.
  prompts.answers = {MsgBox::Yes};
  click("Files");
  EXPECT_EQ(storedReadmeOfMove(), QStringLiteral("saved"));
}

TEST_F(BankWindow, ALockedCategoryLeavesItsProgramsReadOnlyWithOnlyAddProjectLockAndSearch) {
  click("Locked\\Fixed");
  EXPECT_TRUE(readme()->isReadOnly());
  EXPECT_TRUE(source()->isReadOnly());
  EXPECT_EQ(source()->toPlainText(), QStringLiteral("x"));
  // A program in a locked category shows the lock as checked, and every popup item is disabled.
  EXPECT_TRUE(window->button(QStringLiteral("lock"))->isChecked());
  EXPECT_EQ(enabledButtons(),
            (QStringList{"addproject", "lock", "search", "searchback", "searchforward", "serchstr"}));
  for (int item = 0; item < window->mnuPopupItem.size(); ++item)
    EXPECT_FALSE(window->mnuPopupItem[item]->isEnabled()) << item;

  // Unlocking the category makes its program writable.
  click("Locked");
  // With the category selected, the lock button toggles the category's lock; at(2) is that third
  // category.
  window->button(QStringLiteral("lock"))->trigger();
  EXPECT_FALSE(window->button(QStringLiteral("lock"))->isChecked());
  click("Locked\\Fixed");
  EXPECT_FALSE(source()->isReadOnly());
  EXPECT_FALSE(bank->ReadCategories()->at(2).locked);
}

TEST_F(BankWindow, DeletingSelectsTheNodeBeforeOrTheParent) {
  // One Yes for each of the three deletions.
  prompts.answers = {MsgBox::Yes, MsgBox::Yes, MsgBox::Yes};
  click("Files");
  press("removecategory");
  // The confirmation wraps the name between two localized texts.
  EXPECT_EQ(prompts.records[0].text, LStr(21024) + "Files" + LStr(21025));
  // Deleting Files selects Motion, the node before it. Deleting Motion, which has no node before
  // it, then selects the root.
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Motion"));
  press("removecategory");
  EXPECT_EQ(selected(), QStringLiteral("Bank"));
  EXPECT_EQ(children({}), (QStringList{"Locked", "Spare"}));
  click("Locked");
  window->button(QStringLiteral("lock"))->trigger();  // unlock, then delete its only program
  click("Locked\\Fixed");
  press("removeprogram");
  // Removing a category's only program selects the category and clears the text boxes.
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Locked"));
  EXPECT_EQ(readme()->toPlainText(), QString());
  EXPECT_EQ(bank->ReadCategories()->size(), 2u);
  EXPECT_EQ(BankProblems(files.user), QStringList());
}

TEST_F(BankWindow, AddAndRenameKeepKeyNumbersAndRefuseBadNames) {
  click("Spare");
  // Three inputs: "Park" is accepted, "Tools!" is refused with the bad-character message naming
  // '!', and the empty input adds nothing.
  prompts.inputs = {QStringLiteral("Park"), QStringLiteral("Tools!"), QStringLiteral("")};
  press("addprogram");
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Spare\\Park"));
  press("addprogram");
  EXPECT_EQ(prompts.records.back().text, LStr(21001) + u'!' + LStr(21002));
  press("addprogram");
  EXPECT_EQ(children("Spare"), QStringList{"Park"});

  const QString category = QString::number(BankItem::keyNumber(node("Spare")));
  const QString program = QString::number(BankItem::keyNumber(node("Spare\\Park")));
  click("Spare");
  prompts.inputs = {QStringLiteral("It's spare")};
  popup(BankPopup::RenameCategory);
  // Renaming keeps the key numbers of the category and its programs, and the stored title paths
  // take the new name.
  EXPECT_EQ(BankItem::key(node("It's spare")), category + QStringLiteral("\\Bank\\It's spare"));
  EXPECT_EQ(BankItem::key(node("It's spare\\Park")), program + QStringLiteral("\\Bank\\It's spare\\Park"));
  EXPECT_EQ(bank->ReadPrograms({BankItem::id(node("It's spare")), "It's spare"})->at(0).titlePath,
            QStringLiteral("Bank\\It's spare\\Park"));
}

TEST_F(BankWindow, TheProgramClipboardCopiesMovesAndRefusesWhatItCannotPaste) {
  click("Motion\\Move");
  // The clipboard was emptied at startup, so paste starts disabled.
  EXPECT_FALSE(window->mnuPopupItem[BankPopup::PasteProgram]->isEnabled());
  popup(BankPopup::CopyProgram);
  // Copy puts the program's key on the system clipboard as text.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2\\Bank\\Motion\\Move"));
  EXPECT_TRUE(window->mnuPopupItem[BankPopup::PasteProgram]->isEnabled());
  popup(BankPopup::PasteProgram);
  // Pasting onto a program is refused with LStr(21023).
  EXPECT_EQ(prompts.records.back().text, LStr(21023));

  click("Motion");
  popup(BankPopup::PasteProgram);
  // Pasting onto a category appends a copy with the same title and content and selects it.
  EXPECT_EQ(children("Motion"), (QStringList{"Move", "Home", "Move"}));
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Motion\\Move"));
  EXPECT_EQ(readme()->toPlainText(), QStringLiteral("moves the arm"));

  click("Files\\Read");
  popup(BankPopup::CutProgram);
  const size_t asked = prompts.records.size();
  click("Spare");
  popup(BankPopup::PasteProgram);
  // A cut source is moved without a confirmation.
  EXPECT_EQ(prompts.records.size(), asked) << "a cut source goes without a question";
  EXPECT_EQ(children("Files"), QStringList{"Write"});
  EXPECT_EQ(children("Spare"), QStringList{"Read"});
  EXPECT_EQ(readme()->toPlainText(), QStringLiteral("reads a file"));
  popup(BankPopup::PasteProgram);
  // A second paste after the move is refused with LStr(21022), since the cut source is gone.
  EXPECT_EQ(prompts.records.back().text, LStr(21022));
  EXPECT_EQ(children("Spare"), QStringList{"Read"});

  QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
  // Once the clipboard holds text that is not a copied key, paste is disabled.
  EXPECT_FALSE(window->mnuPopupItem[BankPopup::PasteProgram]->isEnabled());
}

TEST_F(BankWindow, SearchStepsAcrossCategoriesInEachModeAndWrapsAround) {
  const struct {
    SearchMode mode;
    const char* text;
    QStringList forward;  // hits of "search" and then "searchforward" presses
  } cases[] = {
      {SearchMode::All, "e", {"Motion\\Move", "Motion\\Home", "Files\\Read", "Files\\Write", "Locked\\Fixed", "Motion\\Move"}},
      {SearchMode::Title, "o", {"Motion\\Move", "Motion\\Home", "Motion\\Move"}},
      {SearchMode::Readme, "A", {"Motion\\Move", "Files\\Read", "Motion\\Move"}},
      {SearchMode::Source, "park", {"Motion\\Home", "Motion\\Home"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    window->cmbSearchText->setEditText(QString::fromLatin1(c.text));
    // The mode items are indexed from 0 while SearchMode values start at 1. Triggering an item
    // also searches, giving the first hit.
    window->searchModeItem[int(c.mode) - 1]->trigger();
    QStringList hits{selected().mid(5)};
    for (int step = 1; step < c.forward.size(); ++step) {
      press("searchforward");
      hits << selected().mid(5);
    }
    EXPECT_EQ(hits, c.forward);
    // The search button's tooltip follows the chosen mode.
    EXPECT_EQ(window->button(QStringLiteral("search"))->toolTip(), window->searchModeItem[int(c.mode) - 1]->text());
  }
  // Backwards from the last hit of the readme search.
  window->cmbSearchText->setEditText(QStringLiteral("a"));
  window->searchModeItem[int(SearchMode::Readme) - 1]->trigger();
  // From the first hit, Move, searching back wraps to the last hit, Read, and then returns to
  // Move.
  press("searchback");
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Files\\Read"));
  press("searchback");
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Motion\\Move"));
  EXPECT_TRUE(window->statusPanel->text().isEmpty());
}

TEST_F(BankWindow, SearchShowsTheTabOfTheMatchAndReportsNothingFound) {
  window->tabProgram->setCurrentIndex(1);
  window->cmbSearchText->setEditText(QStringLiteral("Read"));
  window->searchModeItem[int(SearchMode::Title) - 1]->trigger();
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Files\\Read"));
  // A title match does not switch the tab, while a readme match shows the readme tab.
  EXPECT_EQ(window->tabProgram->currentIndex(), 1) << "a title match leaves the tab";
  window->cmbSearchText->setEditText(QStringLiteral("ARM"));
  window->searchModeItem[int(SearchMode::All) - 1]->trigger();
  EXPECT_EQ(selected(), QStringLiteral("Bank\\Motion\\Move"));
  EXPECT_EQ(window->tabProgram->currentIndex(), 0) << "a readme match shows the readme";
  window->searchModeItem[int(SearchMode::Source) - 1]->trigger();
  EXPECT_EQ(window->tabProgram->currentIndex(), 0);
  // When nothing is found, the status reads LStr(21020), the selection is cleared and the tab
  // stays.
  EXPECT_EQ(window->statusPanel->text(), LStr(21020));
  EXPECT_EQ(window->treeBank->currentItem(), nullptr);
  // The category part of a stored path is not the title.
  window->cmbSearchText->setEditText(QStringLiteral("Bank"));
  window->searchModeItem[int(SearchMode::Title) - 1]->trigger();
  // Title search looks only at the part after the category, so "Bank" finds nothing. An empty
  // search text also reports nothing found.
  EXPECT_EQ(window->statusPanel->text(), LStr(21020));
  search(QString());
  EXPECT_EQ(window->statusPanel->text(), LStr(21020));
}

TEST_F(BankWindow, EnterInTheSearchBoxSearchesAnewForANewTextAndOnwardsForTheSame) {
  QLineEdit* box = window->cmbSearchText->lineEdit();
  const struct {
    const char* typed;  // nullptr: Enter again on what is there
    const char* hit;
  } steps[] = {{"e", "Motion\\Move"}, {nullptr, "Motion\\Home"}, {nullptr, "Files\\Read"}, {"write", "Files\\Write"}};
  for (const auto& step : steps) {
    if (step.typed) window->cmbSearchText->setEditText(QString::fromLatin1(step.typed));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(selected().mid(5), QString::fromLatin1(step.hit)) << (step.typed ? step.typed : "again");
  }
}

TEST_F(BankWindow, TheRootShowsItsNameInTheInterfaceLanguageAndSourceIsInAFixedPitchFont) {
  // The root shows a localized name, while paths keep the stored "Bank".
  EXPECT_EQ(window->root()->text(0), LStr(25050));
  EXPECT_EQ(BankItem::fullPath(node("Motion\\Home")), QStringLiteral("Bank\\Motion\\Home")) << "paths keep the stored name";
  EXPECT_TRUE(QFontInfo(source()->font()).fixedPitch()) << QFontInfo(source()->font()).family().toStdString();
  EXPECT_FALSE(QFontInfo(readme()->font()).fixedPitch());
  EXPECT_EQ(readme()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(BankWindow, TheSearchHistoryKeepsTheNewestOnTopWithoutDuplicates) {
  for (int n = 0; n < 25; ++n) search(QStringLiteral("text %1").arg(n));
  search(QStringLiteral("TEXT 20"));
  QComboBox* box = window->cmbSearchText;
  // After 25 searches the list holds text 4 to text 24 (21 items). The new entry pushes out the
  // oldest, and its case-insensitive duplicate "text 20" is removed, leaving 20.
  EXPECT_EQ(box->count(), 21 - 1) << "the oldest went, then the duplicate";
  EXPECT_EQ(box->itemText(0), QStringLiteral("TEXT 20"));
  // A case-insensitive find returns only the new top entry.
  EXPECT_EQ(box->findText(QStringLiteral("text 20"), Qt::MatchFixedString), 0);
  EXPECT_EQ(box->itemText(1), QStringLiteral("text 24"));
}

TEST_F(BankWindow, AddToProjectPassesTheSourceWithItsUnsavedEdits) {
  click("Motion\\Move");
  edit(source(), QStringLiteral("Sub Main\r\n  Ext.Print \"edited\"\r\nEnd Sub"));
  const size_t before = project->scripts().instances().size();
  press("addproject");
  ASSERT_EQ(project->scripts().instances().size(), before + 1);
  // The newest script instance is the last in the map. It gets the edited text, while the stored
  // source stays unsaved.
  EXPECT_EQ(project->scripts().instances().rbegin()->second->sourceText(), source()->toPlainText());
  EXPECT_EQ(bank->ReadTexts({1, "Motion"}, 1, BankText::Source), QStringLiteral("Sub Move\nEnd Sub"));
}

}  // namespace
}  // namespace tarvix::test

namespace tarvix::test {
namespace {

using BankWindowWithoutMaster = ProjectFixture;

// Without a master the window still opens: one startup message LStr(23000), and the tree holds
// only the root, which is selected. Later adds fail with LStr(21033) and searches report nothing
// found, and the window stays usable.
TEST_F(BankWindowWithoutMaster, ShowsTheRootAloneAndReportsLaterFailuresWithoutEnding) {
  ProgramBank bank(BankFiles::in(folder.path(), folder.path(), QStringLiteral("en")));
  frmBank window(bank, *project);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, LStr(23000));
  EXPECT_EQ(window.treeBank->topLevelItemCount(), 1);
  EXPECT_EQ(window.treeBank->currentItem(), window.root());
  prompts.inputs = {QStringLiteral("New")};
  window.button(QStringLiteral("addcategory"))->trigger();
  EXPECT_EQ(prompts.records.back().text, LStr(21033));
  EXPECT_EQ(window.root()->childCount(), 0);
  window.cmbSearchText->setEditText(QStringLiteral("x"));
  window.button(QStringLiteral("search"))->trigger();
  EXPECT_EQ(window.statusPanel->text(), LStr(21020));
}

}  // namespace
}  // namespace tarvix::test
