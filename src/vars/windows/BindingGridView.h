#pragma once

#include <QTableView>

namespace tarvix {

// The event window's binding grid: a cell whose typed text the model refuses
// (VarsBindingModel::acceptsEdit) stays in edit, with the typed text, until
// the text is mended or the edit is cancelled with Esc.
class BindingGridView : public QTableView {
  Q_OBJECT

 public:
  using QTableView::QTableView;
  using QTableView::edit;

  bool isEditing() const { return state() == EditingState; }
  // The cell being edited while its text is refused, else an invalid index.
  QModelIndex refusedCell() const { return refused_; }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  QPersistentModelIndex editing_;
  QPersistentModelIndex refused_;
};

}  // namespace tarvix
