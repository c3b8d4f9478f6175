// The bank window's commands on categories and programs.

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include "bank/BankNames.h"
#include "bank/windows/BankTreeItems.h"
#include "bank/windows/frmBank.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "project/Project.h"

namespace tarvix {
namespace {

// Asks for a name; nothing when the answer is empty or refused by the name rule.
std::optional<QString> askName(int prompt, int title, const QString& current = {}) {
  // A refused dialog, an empty answer and a name ValidateBankName rejects all give nothing, so
  // callers simply stop.
  const auto answer = prompts().inputBox(LStr(prompt), LStr(title), current);
  if (!answer || answer->isEmpty() || !ValidateBankName(*answer)) return std::nullopt;
  return answer;
}

bool confirmDelete(int before, const QString& name, int after, int title) {
  const int style = int(MsgBox::YesNo) | MsgBox::Information;
  // The name goes between the two texts, and only Yes confirms.
  return prompts().messageBox(LStr(before) + name + LStr(after), style, LStr(title)) == MsgBox::Yes;
}

// The node before `item` among its siblings, else its parent.
QTreeWidgetItem* nodeBefore(QTreeWidgetItem* item) {
  // Needs a node with a parent: the callers only pass categories and programs, whose parent is the
  // root or a category.
  QTreeWidgetItem* parent = item->parent();
  const int index = parent->indexOfChild(item);
  // For the first child, index 0, the parent itself is chosen, so deleting a category's only
  // program selects the category.
  return index > 0 ? parent->child(index - 1) : parent;
}

}  // namespace

void frmBank::runCommand(const QString& key) {
  // Commands without arguments map straight to members; the rest are handled by the branches
  // below.
  static const QHash<QString, void (frmBank::*)()> commands{
      {QStringLiteral("update"), &frmBank::updateTexts},
      {QStringLiteral("addcategory"), &frmBank::addCategory},
      {QStringLiteral("addprogram"), &frmBank::addProgram},
      {QStringLiteral("removecategory"), &frmBank::deleteCategory},
      {QStringLiteral("renamecategory"), &frmBank::renameCategory},
      {QStringLiteral("renametitle"), &frmBank::renameProgram},
      {QStringLiteral("lock"), &frmBank::toggleLock},
      {QStringLiteral("addproject"), &frmBank::addToProject},
      {QStringLiteral("prgpaste"), &frmBank::pasteProgram},
  };
  // Cut, copy and paste work on the text box whose tab is shown.
  QPlainTextEdit* visible = txtProgram[tabProgram->currentIndex() == 1 ? 1 : 0];
  if (const auto found = commands.find(key); found != commands.end()) {
    (this->*found.value())();
  } else if (key == u"removeprogram") {
    deleteProgram(true);
  } else if (key == u"cut" || key == u"copy") {
    // Without a selection nothing is copied, so the clipboard keeps its contents.
    if (!visible->textCursor().hasSelection()) return;
    key == u"cut" ? visible->cut() : visible->copy();
    RefreshCommands();
  } else if (key == u"paste") {
    visible->paste();
  } else if (key == u"prgcut" || key == u"prgcopy") {
    putProgramOnClipboard(key == u"prgcut");
  } else if (key == u"search" || key == u"searchforward" || key == u"searchback") {
    // Only the search button restarts; searchback is the one key that searches backwards.
    runSearch(key == u"search", key != u"searchback");
  }
}

void frmBank::updateTexts() {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item) return;
  const int style = int(MsgBox::YesNo) | MsgBox::Question;
  // The question is asked first; on a node that is not a program, Yes then does nothing.
  if (prompts().messageBox(LStr(21034), style, windowTitle()) != MsgBox::Yes) return;
  if (BankItem::kind(item) != BankNodeKind::Program) return;
  for (int box = 0; box < 2; ++box) {
    const BankText which = box == 0 ? BankText::Readme : BankText::Source;
    // The readme is saved before the source; a failed save stops there and leaves that box and the
    // source marked as changed.
    if (!bank_.SaveText(categoryOf(item), BankItem::id(item), which, txtProgram[box]->toPlainText())) return;
    txtProgram[box]->document()->setModified(false);
  }
}

void frmBank::addCategory() {
  const auto name = askName(21027, 21028);
  if (!name) return;
  const auto added = bank_.AddCategory(*name);
  if (!added) return;
  // selectNode ends in ShowNode, which does not clear the boxes for a category when the unsaved
  // question is cancelled, so they are emptied here.
  selectNode(addNode(root_, added->name, added->id, BankNodeKind::Category, added->locked));
  clearTexts();
}

void frmBank::addProgram() {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item || BankItem::kind(item) == BankNodeKind::Root) return;
  const auto title = askName(21004, 21005);
  if (!title) return;
  QTreeWidgetItem* category = categoryNode(item);
  // The stored title path is the category's full path, which starts with the root's stored name,
  // then "\" and the title, for example the root's name, "\Tools\Clock".
  const auto added = bank_.AddProgram(categoryOf(category), BankItem::fullPath(category) + u'\\' + *title);
  if (!added) return;
  // The node is added only after the bank accepted the program, with the id and lock the bank gave
  // back.
  QTreeWidgetItem* node = addNode(category, *title, added->id, BankNodeKind::Program, added->locked);
  category->setExpanded(true);
  selectNode(node);
}

void frmBank::deleteCategory() {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item || BankItem::kind(item) != BankNodeKind::Category) return;
  if (!confirmDelete(21024, item->text(0), 21025, 21026)) return;
  // Taken before the delete, because the item and its place are gone afterwards.
  QTreeWidgetItem* next = nodeBefore(item);
  if (!bank_.DeleteCategory(categoryOf(item))) return;
  // Search results pointing into the deleted category are dropped so a later search does not jump
  // to a removed node.
  search_.forgetCategory(BankItem::id(item));
  removeNode(item);
  selectNode(next);
}

void frmBank::deleteProgram(bool ask) {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item || BankItem::kind(item) != BankNodeKind::Program) return;
  if (ask && !confirmDelete(21008, item->text(0), 21009, 21010)) return;
  QTreeWidgetItem* next = nodeBefore(item);
  if (!bank_.DeleteProgram(categoryOf(item), BankItem::id(item))) return;
  // The parent's id is read here, while the item still sits in the tree.
  search_.forgetProgram(BankItem::id(item->parent()), BankItem::id(item));
  removeNode(item);
  selectNode(next);
}

void frmBank::renameCategory() {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item || BankItem::kind(item) != BankNodeKind::Category) return;
  const auto name = askName(21013, 21014, item->text(0));
  if (!name || !bank_.RenameCategory(categoryOf(item), *name)) return;
  item->setText(0, *name);
  // Keys keep their numbers but are rebuilt, because each one holds the full path and the
  // category's programs carry its name in theirs.
  BankItem::setKey(item, BankItem::keyNumber(item));
  for (int child = 0; child < item->childCount(); ++child)
    BankItem::setKey(item->child(child), BankItem::keyNumber(item->child(child)));
}

void frmBank::renameProgram() {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item || BankItem::kind(item) != BankNodeKind::Program) return;
  const auto title = askName(21016, 21017, item->text(0));
  if (!title) return;
  // The new title path uses the category's full path, the same form addProgram stores.
  if (!bank_.RenameProgram(categoryOf(item), BankItem::id(item), BankItem::fullPath(item->parent()) + u'\\' + *title))
    return;
  item->setText(0, *title);
  BankItem::setKey(item, BankItem::keyNumber(item));
}

void frmBank::toggleLock() {
  QTreeWidgetItem* item = treeBank->currentItem();
  // The button has already been flipped, by its own click or by the popup, so its state is the
  // lock being asked for.
  const bool locked = button(QStringLiteral("lock"))->isChecked();
  if (!item || BankItem::kind(item) == BankNodeKind::Root) return;
  const bool done = BankItem::kind(item) == BankNodeKind::Category
                        ? bank_.SetCategoryLock(categoryOf(item), locked)
                        : bank_.SetProgramLock(categoryOf(item), BankItem::id(item), locked);
  // On failure the node keeps its flag, and RefreshCommands below sets the button back from the
  // node.
  if (done) {
    BankItem::setLock(item, locked);
    const bool program = BankItem::kind(item) == BankNodeKind::Program;
    // A category lock changes only its own flag, so the boxes stay read-only for it; a program's
    // boxes follow its own or its category's lock.
    for (QPlainTextEdit* box : txtProgram) box->setReadOnly(!program || BankItem::effectiveLock(item));
  }
  RefreshCommands();
}

void frmBank::addToProject() {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item || BankItem::kind(item) != BankNodeKind::Program) return;
  // The source added is the text in the source box, unsaved edits included.
  project_.AddIxoScript(QString(), QString(), true, false, false, txtProgram[1]->toPlainText());
}

}  // namespace tarvix
