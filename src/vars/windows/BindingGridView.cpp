/*
 * Keeps a refused edit open. commitData checks the typed text with VarsBindingModel::acceptsEdit
 * and, on refusal, records the cell in refused_ instead of committing. While refused_ is set,
 * closeEditor keeps the editor open and focused, edit starts no other cell, and currentChanged
 * pulls the current cell back. Only an accepted commit or a close with RevertModelCache clears it.
 */
#include "vars/windows/BindingGridView.h"

#include <QLineEdit>

#include "vars/VarsBindingModel.h"

namespace tarvix {

bool BindingGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // While a cell is refused, no other cell may start an edit.
  if (refused_.isValid() && index != refused_) return false;
  const bool started = QTableView::edit(index, trigger, event);
  // The edited cell is remembered so commitData knows which column's rule to apply.
  if (started) editing_ = index;
  return started;
}

void BindingGridView::commitData(QWidget* editor) {
  const auto* line = qobject_cast<QLineEdit*>(editor);
  // Editors that are not a QLineEdit commit without a check.
  if (line && editing_.isValid() && !VarsBindingModel::acceptsEdit(editing_.column(), line->text())) {
    refused_ = editing_;
    return;
  }
  refused_ = QModelIndex();
  QTableView::commitData(editor);
}

void BindingGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // RevertModelCache is the cancel hint; every other hint leaves the refused editor open.
  if (refused_.isValid() && hint != QAbstractItemDelegate::RevertModelCache) {
    // The refused text stays in its cell, in edit.
    if (currentIndex() != refused_) selectionModel()->setCurrentIndex(refused_, QItemSelectionModel::ClearAndSelect);
    editor->setFocus();
    return;
  }
  refused_ = QModelIndex();
  // Both indexes are cleared, so the next edit starts without a refusal.
  editing_ = QModelIndex();
  QTableView::closeEditor(editor, hint);
}

void BindingGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Any move away from a refused cell is undone after the base class has handled it.
  if (refused_.isValid() && current != refused_)
    selectionModel()->setCurrentIndex(refused_, QItemSelectionModel::ClearAndSelect);
}

}  // namespace tarvix
