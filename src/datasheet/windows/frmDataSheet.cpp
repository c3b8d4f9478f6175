/*
 * Shows a DataSheet model in a table view inside a tool window, with a toolbar, a range label and
 * a right-click menu for cut, copy, paste and delete. Every command works on a Selection in
 * 1-based sheet coordinates: selection() rebuilds it from Qt's 0-based current index and selection
 * range, and selectCells writes one back. The clipboard carries cells as tab-separated columns and
 * CR LF rows. An event filter on the view and its viewport turns keys and mouse buttons into these
 * commands, and closing only hides the window.
 */
#include "datasheet/windows/frmDataSheet.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "datasheet/DataSheet.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "platform/windows/ToolIcons.h"

namespace tarvix {
namespace {

// Used both when copying cells out and when splitting pasted text back into cells.
const QString kClipboardRowDelimiter = QStringLiteral("\r\n");
const QString kClipboardColumnDelimiter = QStringLiteral("\t");

// 7665 x 4305 twips as designed, at 15 twips to the pixel.
constexpr QSize kDesignedSize(511, 287);

QFont sheetFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("Sans Serif")});
  font.setPointSize(9);
  return font;
}

}  // namespace

// Orders the two corners from top-left to bottom-right; e.g. a selection started at (5, 7) and
// dragged to (2, 3) gives rows 2 to 5 and columns 3 to 7.
SheetRange frmDataSheet::Selection::rectangle() const {
  return {std::min(row, oppositeRow), std::min(column, oppositeColumn), std::max(row, oppositeRow),
          std::max(column, oppositeColumn)};
}

frmDataSheet::frmDataSheet(DataSheet& sheet, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sheet_(sheet) {
  setObjectName(QStringLiteral("frmDataSheet"));
  setWindowTitle(QStringLiteral("Data Sheet#6000"));

  tbrDataSheet = new QToolBar(this);
  tbrDataSheet->setObjectName(QStringLiteral("tbrDataSheet"));
  itgData = new QTableView(this);
  itgData->setObjectName(QStringLiteral("itgData"));
  itgData->setModel(&sheet_);
  itgData->setSelectionMode(QAbstractItemView::ContiguousSelection);
  itgData->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  itgData->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Qt's context menu is blocked so that the right button reaches eventFilter, which keeps the
  // selection and opens mnuPopup itself.
  itgData->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
  // Key presses arrive at the view itself but mouse presses at its viewport, so both need the
  // filter; it sees them before the view does, which lets Delete and the Ctrl keys go to the
  // commands instead of starting an edit.
  itgData->installEventFilter(this);
  itgData->viewport()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbrDataSheet);
  layout->addWidget(itgData, 1);

  buildToolBar();
  buildPopupMenu();
  LocalizeForm(this);
  // A header click selects the whole row or column from its first cell, so
  // that a paste starts there.
  connect(itgData->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { selectCells(1, column + 1, sheet_.rows(), column + 1); });
  connect(itgData->verticalHeader(), &QHeaderView::sectionClicked, this,
          [this](int row) { selectCells(row + 1, 1, row + 1, sheet_.columns()); });
  // The label follows every change of the selection: clicks, keys, headers.
  connect(itgData->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmDataSheet::UpdateRangeLabel);
  connect(itgData->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmDataSheet::UpdateRangeLabel);
  itgData->setFont(sheetFont());
  itgData->verticalHeader()->setDefaultSectionSize(itgData->fontMetrics().height() + 6);
  // Needs lblRange, which buildToolBar created, and replaces the caption given to it there.
  lblRange->setText(LStr(150));
  resize(kDesignedSize);
}

void frmDataSheet::buildToolBar() {
  const auto addButton = [this](const char* key, const char* icon, const QString& caption,
                                void (frmDataSheet::*operation)()) {
    QAction* action = tbrDataSheet->addAction(ToolIcon(QString::fromLatin1(icon)), caption);
    action->setObjectName(QString::fromLatin1(key));
    action->setToolTip(caption);
    connect(action, &QAction::triggered, this, operation);
  };
  tbrDataSheet->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbrDataSheet->setMovable(false);
  addButton("cut", "cut", QStringLiteral("Cut#6001"), &frmDataSheet::CutSelection);
  addButton("copy", "copy", QStringLiteral("Copy#6002"), &frmDataSheet::CopySelection);
  addButton("paste", "paste", QStringLiteral("Paste#6003"), &frmDataSheet::PasteClipboard);
  tbrDataSheet->addSeparator();
  addButton("del", "delete", QStringLiteral("Delete#6004"), &frmDataSheet::DeleteSelection);

  lblRange = new QLabel(QStringLiteral(" Range:#6005"), tbrDataSheet);
  lblRange->setObjectName(QStringLiteral("lblRange"));
  lblRange->setContentsMargins(8, 0, 8, 0);
  tbrDataSheet->addWidget(lblRange)->setObjectName(QStringLiteral("range"));
}

void frmDataSheet::buildPopupMenu() {
  mnuPopup = new QMenu(QStringLiteral("Popup#6006"), this);
  mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
  mnuPopup->addAction(QStringLiteral("&Cut#6007"), this, &frmDataSheet::CutSelection);
  mnuPopup->addAction(QStringLiteral("&Copy#6008"), this, &frmDataSheet::CopySelection);
  mnuPopup->addAction(QStringLiteral("&Paste#6009"), this, &frmDataSheet::PasteClipboard);
  mnuPopup->addSeparator();
  mnuPopup->addAction(QStringLiteral("&Delete#6010"), this, &frmDataSheet::DeleteSelection);
}

frmDataSheet::Selection frmDataSheet::selection() const {
  const QModelIndex current = itgData->currentIndex();
  if (!current.isValid()) return {};
  // Starts as the current cell alone, which is also the result when no selection range holds the
  // current index.
  Selection selected{current.row() + 1, current.column() + 1, current.row() + 1, current.column() + 1};
  // Qt's current index follows the moving end of a selection; the corner
  // diagonally across from it is where the selection started.
  for (const QItemSelectionRange& range : itgData->selectionModel()->selection()) {
    if (!range.contains(current)) continue;
    // Example: a drag from (2, 3) to (5, 7) leaves the current index at 0-based (4, 6) in a range
    // with top 1 and left 2. Neither matches the current cell, so the start becomes top + 1 = 2
    // and left + 1 = 3.
    selected.row = (current.row() == range.top() ? range.bottom() : range.top()) + 1;
    selected.column = (current.column() == range.left() ? range.right() : range.left()) + 1;
    break;
  }
  return selected;
}

void frmDataSheet::selectCells(int row, int column, int oppositeRow, int oppositeColumn) {
  QItemSelectionModel* model = itgData->selectionModel();
  // The current index goes on the opposite corner with NoUpdate, which leaves the selection alone,
  // so that selection() reads row and column back as the start. A click on column header 2 of a
  // 100-row sheet thus puts the current cell at (100, 3) and gives a start of (1, 3).
  model->setCurrentIndex(sheet_.index(oppositeRow - 1, oppositeColumn - 1), QItemSelectionModel::NoUpdate);
  model->select(QItemSelection(sheet_.index(row - 1, column - 1), sheet_.index(oppositeRow - 1, oppositeColumn - 1)),
                QItemSelectionModel::ClearAndSelect);
}

void frmDataSheet::CutSelection() {
  // Copy must run first; deleting first would put the cleared cells on the clipboard.
  CopySelection();
  DeleteSelection();
}

void frmDataSheet::CopySelection() {
  QGuiApplication::clipboard()->setText(
      sheet_.rangeText(selection().rectangle(), kClipboardRowDelimiter, kClipboardColumnDelimiter));
}

// Text copied from other programs on Linux ends its lines with LF (older
// ones with CR); the sheet's rows are CR LF apart.
static QString clipboardRows(QString text) {
  // The order matters. CR LF is folded first so that it does not become two rows, then a lone CR,
  // and only then is every LF widened; e.g. "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), kClipboardRowDelimiter);
  return text;
}

void frmDataSheet::PasteClipboard() {
  const QString text = clipboardRows(QGuiApplication::clipboard()->text());
  // A clipboard with no text leaves the sheet unchanged.
  if (text.isEmpty()) return;
  // Split rather than stored whole even when only one cell fits, so that a
  // block pasted into the last cell keeps only its first cell there.
  QList<QStringList> rows = splitRangeText(text, kClipboardRowDelimiter, kClipboardColumnDelimiter);
  const Selection at = selection();
  // The block starts at the corner where the selection started, not at its top-left, and its far
  // corner is clipped to the sheet using the first row's width. E.g. 3 rows pasted at row 9 of a
  // 10-row sheet end at row 10, not 11.
  const SheetRange target{at.row, at.column,
                          int(std::min<qsizetype>(at.row + rows.size() - 1, sheet_.rows())),
                          int(std::min<qsizetype>(at.column + rows.front().size() - 1, sheet_.columns()))};
  sheet_.putRows(target, std::move(rows));
}

void frmDataSheet::DeleteSelection() { sheet_.clearRange(selection().rectangle()); }

void frmDataSheet::SelectAllCells() {
  // Selecting moves Qt's current index to the far corner; keep the view where it is.
  const int horizontal = itgData->horizontalScrollBar()->value();
  const int vertical = itgData->verticalScrollBar()->value();
  selectCells(1, 1, sheet_.rows(), sheet_.columns());
  itgData->horizontalScrollBar()->setValue(horizontal);
  itgData->verticalScrollBar()->setValue(vertical);
}

void frmDataSheet::UpdateRangeLabel() {
  const Selection at = selection();
  if (at.row == at.oppositeRow && at.column == at.oppositeColumn) {
    // A single cell shows one position; a range shows its start corner and then the opposite one,
    // in the order the user made them, not sorted.
    lblRange->setText(LFormat(152, at.row, at.column));
  } else {
    lblRange->setText(LFormat(151, at.row, at.column, at.oppositeRow, at.oppositeColumn));
  }
}

void frmDataSheet::showPopupMenu(const QPoint& globalPosition) {
  mnuPopup->exec(globalPosition);
  UpdateRangeLabel();
}

bool frmDataSheet::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes an event so that the view never sees it; returning false passes it on
  // to the view's own handling.
  if (watched == itgData && event->type() == QEvent::KeyPress) return handleTableKey(static_cast<QKeyEvent*>(event));
  if (watched != itgData->viewport()) return false;
  const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  if (!press && !release) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // The right button keeps the selection and opens the popup menu when it is released.
  if (mouse->button() == Qt::RightButton) {
    if (release) showPopupMenu(mouse->globalPosition().toPoint());
    // The press is consumed as well, so the view never moves the current cell to where the right
    // button went down.
    return true;
  }
  // Left-button events pass through to the view, and the label is refreshed on release.
  if (release) UpdateRangeLabel();
  return false;
}

bool frmDataSheet::handleTableKey(QKeyEvent* event) {
  // Delete clears the selection whatever modifiers are held.
  if (event->key() == Qt::Key_Delete) {
    DeleteSelection();
    return true;
  }
  // Only Ctrl alone counts, with the keypad flag ignored so that keypad keys work too;
  // Ctrl+Shift+C, for one, passes through to the view.
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  switch (event->key()) {
    case Qt::Key_C: CopySelection(); return true;
    case Qt::Key_V: PasteClipboard(); return true;
    case Qt::Key_A: SelectAllCells(); return true;
    default: return false;
  }
}

// The owner unloads the window by destroying it, so every close is the
// close box or a request to put the window away.
void frmDataSheet::closeEvent(QCloseEvent* event) {
  // Ignoring the event stops Qt from closing the widget, so the view and its selection remain for
  // the next show.
  event->ignore();
  hide();
}

void frmDataSheet::showEvent(QShowEvent* event) {
  // Only the first show with an owner centers the window over it; later shows keep wherever the
  // user moved it. E.g. an owner centered at (800, 450) and the designed 511 x 287 size, whose
  // rect center is (255, 143), give a top-left of (545, 307).
  if (!placed_ && parentWidget()) {
    move(parentWidget()->frameGeometry().center() - rect().center());
    placed_ = true;
  }
  QWidget::showEvent(event);
}

}  // namespace tarvix
