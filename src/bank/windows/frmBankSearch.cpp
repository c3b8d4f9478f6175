// The bank window's search and program clipboard.

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QTabBar>
#include <QTreeWidget>

#include "bank/BankCommands.h"
#include "bank/BankNames.h"
#include "bank/windows/BankTreeItems.h"
#include "bank/windows/frmBank.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

// Text ids passed to LStr for the messages below; kLongestHistory bounds the search-text
// drop-down.
constexpr int kNotFound = 21020;
constexpr int kSearchFailed = 21021;
constexpr int kPasteSourceGone = 21022;
constexpr int kPasteOntoItself = 21023;
constexpr int kLongestHistory = 20;

// Shows the localized text as an exclamation box titled with the application title, through
// whichever PromptService is installed.
void warn(int text) { prompts().messageBox(LStr(text), MsgBox::Exclamation, applicationTitle()); }

// Linear scan of direct children only: the first child whose id matches wins, and null comes back
// when none does.
QTreeWidgetItem* childWithId(QTreeWidgetItem* parent, qint64 id) {
  for (int child = 0; child < parent->childCount(); ++child) {
    if (BankItem::id(parent->child(child)) == id) return parent->child(child);
  }
  return nullptr;
}

// Depth-first, checking the node itself before its children, so a search from root_ covers the
// whole tree.
QTreeWidgetItem* nodeWithKey(QTreeWidgetItem* root, const QString& key) {
  if (BankItem::key(root) == key) return root;
  for (int child = 0; child < root->childCount(); ++child) {
    if (QTreeWidgetItem* found = nodeWithKey(root->child(child), key)) return found;
  }
  return nullptr;
}

}  // namespace

// searchModeItem is indexed by mode minus one, so mode values start at 1; choosing a mode restarts
// the search forward from the beginning.
void frmBank::chooseSearchMode(SearchMode mode) {
  search_.mode = mode;
  button(QStringLiteral("search"))->setToolTip(searchModeItem[int(mode) - 1]->text());
  runSearch(true, true);
}

// restart drops the position kept in search_, so step begins anew. The text is read from the combo
// on every call, and every outcome, failure included, records it in the history.
void frmBank::runSearch(bool restart, bool forward) {
  if (restart) search_.reset();
  search_.forward = forward;
  search_.text = cmbSearchText->currentText();
  const BankSearch::Result result = search_.step(bank_.userBank());
  switch (result.outcome) {
    case BankSearch::Outcome::Found:
      statusPanel->clear();
      showHit(result.hit);
      break;
    case BankSearch::Outcome::Failed: warn(kSearchFailed); break;
    case BankSearch::Outcome::NotFound:
      statusPanel->setText(LStr(kNotFound));
      // With no hit, nothing stays current or selected, and RefreshCommands runs because the
      // selection changed.
      treeBank->setCurrentItem(nullptr);
      treeBank->clearSelection();
      RefreshCommands();
      break;
  }
  updateSearchHistory();
}

// Resolves the hit's category among the top-level nodes, then the program within it; when either
// id has no node, the hit is ignored and the tab and selection stay as they were.
void frmBank::showHit(const SearchHit& hit) {
  QTreeWidgetItem* category = nullptr;
  for (int child = 0; child < root_->childCount() && !category; ++child) {
    QTreeWidgetItem* node = root_->child(child);
    if (BankItem::id(node) == hit.category) category = node;
  }
  QTreeWidgetItem* program = category ? childWithId(category, hit.program) : nullptr;
  if (!program) return;
  // A readme hit shows tab 0 and a source hit tab 1; other fields leave the tab alone.
  if (hit.field == SearchField::Readme) tabProgram->setCurrentIndex(0);
  if (hit.field == SearchField::Source) tabProgram->setCurrentIndex(1);
  category->setExpanded(true);
  treeBank->setCurrentItem(program);
  treeBank->scrollToItem(program);
  // ShowNode runs only when the program really became current and is not already current_, so a
  // repeated hit on the shown program does not show it again.
  if (treeBank->currentItem() == program && current_ != program) ShowNode(program);
}

void frmBank::updateSearchHistory() {
  const QString text = search_.text;
  // Signals stay blocked while items are removed, inserted and selected, so reshaping the history
  // fires none of the combo's handlers.
  const QSignalBlocker quiet(cmbSearchText);
  // With 21 entries the bottom one is dropped first; then a case-insensitive match of the text is
  // removed, so the text appears once, at the top.
  if (cmbSearchText->count() > kLongestHistory) cmbSearchText->removeItem(cmbSearchText->count() - 1);
  const int same = cmbSearchText->findText(text, Qt::MatchFixedString);
  if (same >= 0) cmbSearchText->removeItem(same);
  cmbSearchText->insertItem(0, text);
  cmbSearchText->setCurrentIndex(0);
}

// Only a program node can be copied. The clipboard carries its key while the cut flag stays in the
// window, and pasteProgram combines the two.
void frmBank::putProgramOnClipboard(bool cut) {
  QTreeWidgetItem* item = treeBank->currentItem();
  if (!item || BankItem::kind(item) != BankNodeKind::Program) return;
  lastWasCut_ = cut;
  QGuiApplication::clipboard()->setText(BankItem::key(item));
}

void frmBank::pasteProgram() {
  QTreeWidgetItem* selected = treeBank->currentItem();
  // Any node but the root can receive a paste; the clipboard text counts only when it is a program
  // key still present in the tree.
  if (!selected || BankItem::kind(selected) == BankNodeKind::Root) return;
  const QString key = QGuiApplication::clipboard()->text();
  QTreeWidgetItem* source = IsProgramKey(key) ? nodeWithKey(root_, key) : nullptr;
  if (!source) return warn(kPasteSourceGone);
  // Pasting a program onto its own node is refused; the destination is the category that
  // categoryNode gives for the selection.
  if (source == selected) return warn(kPasteOntoItself);
  const QString title = TitleOfPath(key);
  QTreeWidgetItem* target = categoryNode(selected);
  if (!ValidateBankName(title)) return;
  // The new path is the target's full path, a backslash and the title; an empty result means the
  // bank refused, and the tree is left as it is.
  const auto added = bank_.PasteProgram(categoryOf(source), BankItem::id(source), categoryOf(target),
                                        BankItem::fullPath(target) + u'\\' + title, lastWasCut_);
  if (!added) return;
  if (lastWasCut_) {
    // Reads the id of the source's parent, so it runs while the node is still in the tree, before
    // removeNode.
    search_.forgetProgram(BankItem::id(source->parent()), BankItem::id(source));
    removeNode(source);
  }
  // The node is built from the id and lock state the bank returned; its category is then expanded
  // and the new node selected.
  QTreeWidgetItem* node = addNode(target, title, added->id, BankNodeKind::Program, added->locked);
  target->setExpanded(true);
  selectNode(node);
}

}  // namespace tarvix
