#include "mainwindow/windows/ScriptGrid.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QStyledItemDelegate>

#include "project/ScriptList.h"

namespace tarvix {

namespace {

// The list draws whole selected rows and no focus rectangle around a cell.
class NoFocusDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
  }
};

}  // namespace

ScriptGrid::ScriptGrid(ScriptList& scripts, QWidget* parent)
    : QTableView(parent), scripts_(scripts), popup_(new QMenu(this)) {
  setObjectName(QStringLiteral("grdScripts"));
  setModel(&scripts_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setWordWrap(false);
  setItemDelegate(new NoFocusDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);

  popup_->setObjectName(QStringLiteral("mnuPopupMain"));
  QAction* copy = popup_->addAction(QStringLiteral("&Copy the file name to Clipboard#2081"));
  copy->setObjectName(QStringLiteral("mnuPopupMainItem"));
  connect(copy, &QAction::triggered, this, &ScriptGrid::copyFileName);

  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ScriptGrid::selectionToModel);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &ScriptGrid::selectionToModel);
  connect(&scripts_, &ScriptList::selectionChanged, this, &ScriptGrid::selectionFromModel);
  connect(&scripts_, &QAbstractItemModel::modelReset, this, &ScriptGrid::selectionFromModel);
  connect(&scripts_, &QAbstractItemModel::layoutChanged, this, &ScriptGrid::selectionFromModel);
}

// The view's current index is the end the user moves; the list's current row
// is the end the selection started from.
void ScriptGrid::selectionToModel() {
  if (syncing_) return;
  const QModelIndex moving = currentIndex();
  if (!moving.isValid()) return;
  const QModelIndexList rows = selectionModel()->selectedRows();
  int top = moving.row(), bottom = moving.row();
  for (const QModelIndex& index : rows) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
  }
  const int anchor = moving.row() == top ? bottom : top;
  syncing_ = true;
  scripts_.setSelection(anchor, moving.row());
  syncing_ = false;
}

void ScriptGrid::selectionFromModel() {
  if (syncing_) return;
  syncing_ = true;
  const int current = scripts_.currentRow();
  if (current < 0) {
    selectionModel()->clearSelection();
  } else {
    const int end = scripts_.selectionEnd();
    const QItemSelection range(scripts_.index(std::min(current, end), 0),
                               scripts_.index(std::max(current, end), ScriptList::ColumnCount - 1));
    selectionModel()->setCurrentIndex(scripts_.index(end, 1), QItemSelectionModel::NoUpdate);
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    scrollTo(scripts_.index(end, 1));
  }
  syncing_ = false;
}

std::pair<int, int> ScriptGrid::visibleRows() const {
  const int count = scripts_.count();
  if (count == 0 || !isVisible()) return {-1, -1};
  const int first = rowAt(0);
  if (first < 0) return {-1, -1};
  const int bottom = rowAt(viewport()->height() - 1);
  return {first, bottom < 0 ? count - 1 : bottom};
}

void ScriptGrid::copyFileName() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(scripts_.text(popupCell_.row(), popupCell_.column()));
}

void ScriptGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit rowActivated();
    return;
  }
  QTableView::keyPressEvent(event);
}

void ScriptGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (indexAt(event->position().toPoint()).isValid()) emit rowActivated();
}

void ScriptGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
  if (event->button() != Qt::RightButton) return;
  const QModelIndex cell = indexAt(event->position().toPoint());
  if (!cell.isValid() || cell.column() != ScriptList::File) return;
  popupCell_ = cell;
  popup_->popup(viewport()->mapToGlobal(event->position().toPoint()));
}

void ScriptGrid::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ScriptGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ScriptGrid::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  event->acceptProposedAction();
  if (!paths.isEmpty()) emit filesDropped(paths);
}

}  // namespace tarvix
