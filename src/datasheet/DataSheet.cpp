/*
 * Holds a sheet of text cells as a Qt table model. The cells sit in one flat list of rows_ times
 * columns_ strings reached through offset; sheet methods count rows and columns from 1, Qt indexes
 * from 0. Range methods copy rectangles to and from delimited text, and LoadFile and SaveFile pass
 * the whole sheet through the shared text-file reading and atomic writing. Every change emits
 * dataChanged for the cells it touched, and only an edit made through setData also emits
 * projectModified.
 */
#include "datasheet/DataSheet.h"

#include "base/PromptService.h"
#include "base/TextFile.h"
#include "datasheet/RangeText.h"
#include "datasheet/SheetFileFormat.h"

namespace tarvix {
namespace {

void warnFileFailure(const QString& description) {
  prompts().messageBox(description, int{MsgBox::OkOnly} | MsgBox::Exclamation, applicationTitle());
}

}  // namespace

// cells_ is sized from rows_ and columns_, so those must be declared, and initialized, before it.
DataSheet::DataSheet(QObject* parent) : QAbstractTableModel(parent), cells_(qsizetype(rows_) * columns_) {}

void DataSheet::ResizeTable(int iRow, int iCol) {
  // Sizes outside 1..kMaxRows or 1..kMaxColumns are ignored. Any accepted size empties every cell:
  // 3 by 2 gives six empty cells.
  if (iRow <= 0 || iRow > kMaxRows || iCol <= 0 || iCol > kMaxColumns) return;
  beginResetModel();
  rows_ = iRow;
  columns_ = iCol;
  cells_ = QList<QString>(qsizetype(rows_) * columns_);
  endResetModel();
}

const QString& DataSheet::cell(int row, int column) const { return cells_[offset(row, column)]; }

void DataSheet::setCell(int row, int column, const QString& text) {
  cells_[offset(row, column)] = text;
  // Qt indexes count from 0, so sheet cell (1, 1) is index (0, 0).
  const QModelIndex changed = index(row - 1, column - 1);
  emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

// Rows are joined by rowDelimiter and the cells of a row by columnDelimiter: a 2 by 2 range
// holding a, b over c, d, with newline and tab as delimiters, gives a tab b newline c tab d.
QString DataSheet::rangeText(const SheetRange& range, const QString& rowDelimiter,
                             const QString& columnDelimiter) const {
  QString text;
  for (int row = range.top; row <= range.bottom; ++row) {
    if (row > range.top) text += rowDelimiter;
    for (int column = range.left; column <= range.right; ++column) {
      if (column > range.left) text += columnDelimiter;
      text += cell(row, column);
    }
  }
  return text;
}

void DataSheet::putRangeText(const SheetRange& range, const QString& text, const QString& rowDelimiter,
                             const QString& columnDelimiter) {
  // A single cell takes the whole text unsplit, delimiters included.
  if (range.isSingleCell()) {
    setCell(range.top, range.left, text);
    return;
  }
  putRows(range, splitRangeText(text, rowDelimiter, columnDelimiter));
}

void DataSheet::putRows(const SheetRange& range, QList<QStringList> rows) {
  // Rows and fields beyond the range are dropped, and cells the text does not reach keep their
  // contents: two rows pasted into a three-row range leave the third row as it was.
  const int rowCount = std::min<qsizetype>(rows.size(), range.rowCount());
  for (int i = 0; i < rowCount; ++i) {
    QStringList& fields = rows[i];
    const int fieldCount = std::min<qsizetype>(fields.size(), range.columnCount());
    // rows is this call's own copy, so its fields can be moved into the cells.
    for (int k = 0; k < fieldCount; ++k) cells_[offset(range.top + i, range.left + k)] = std::move(fields[k]);
  }
  announceChanged(range);
}

void DataSheet::clearRange(const SheetRange& range) {
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int column = range.left; column <= range.right; ++column) cells_[offset(row, column)].clear();
  }
  announceChanged(range);
}

bool DataSheet::LoadFile(const QString& strFile) {
  QString error;
  QString text;
  {
    const auto bytes = readFileBytes(strFile, &error);
    if (!bytes) {
      // A failed read shows the description and leaves every cell unchanged.
      warnFileFailure(error);
      return false;
    }
    text = decodeText(*bytes);
  }
  forEachSheetField(text, rows_, columns_,
                    [this](int row, int column, QString field) { cells_[offset(row + 1, column + 1)] = std::move(field); });
  announceChanged(wholeSheet());
  return true;
}

bool DataSheet::SaveFile(const QString& strFile) const {
  QString error;
  // The whole sheet is formatted and replaced atomically, so a failed save keeps the old file; the
  // description is shown and false returned.
  if (writeFileAtomic(strFile, encodeText(formatSheetFile(cells_, columns_)), &error)) return true;
  warnFileFailure(error);
  return false;
}

void DataSheet::announceChanged(const SheetRange& range) {
  emit dataChanged(index(range.top - 1, range.left - 1), index(range.bottom - 1, range.right - 1),
                   {Qt::DisplayRole, Qt::EditRole});
}

int DataSheet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSheet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant DataSheet::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return cell(index.row() + 1, index.column() + 1);
}

bool DataSheet::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  // An equal text is taken as success without storing it or emitting a signal, so the project is
  // not marked modified.
  if (text == cell(index.row() + 1, index.column() + 1)) return true;
  setCell(index.row() + 1, index.column() + 1, text);
  emit projectModified();
  return true;
}

Qt::ItemFlags DataSheet::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant DataSheet::headerData(int section, Qt::Orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Both headers show 1-based numbers, matching how the sheet counts rows and columns.
  return section + 1;
}

}  // namespace tarvix
