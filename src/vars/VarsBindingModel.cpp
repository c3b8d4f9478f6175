/*
 * Table model that edits a referenced list of event bindings in place, with row n being element n
 * of the list. The model holds a reference and no copy, so appendBinding, removeBinding and
 * replaceList wrap each list change in Qt's begin and end notices to keep attached views in step;
 * a change made to the list by other means belongs inside replaceList.
 */
#include "vars/VarsBindingModel.h"

#include "dispatch/NumberText.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

// Resource text numbers for the two column headings, read through LStr.
constexpr int kVarsIdHeading = 250;
constexpr int kHandlerHeading = 251;

}  // namespace

VarsBindingModel::VarsBindingModel(EventSettingList& bindings, QObject* parent)
    : QAbstractTableModel(parent), bindings_(bindings) {}

bool VarsBindingModel::acceptsEdit(int column, const QString& text) {
  // Only the variable column is checked, e.g. "abc" is refused in column 0 but taken in column 1.
  return column != VarsId || parseNumberText(text).has_value();
}

int VarsBindingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(bindings_.size());
}

int VarsBindingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant VarsBindingModel::data(const QModelIndex& index, int role) const {
  // Only display and edit roles carry text; both return the same stored string.
  if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const clsEventSetting& binding = *bindings_[std::size_t(index.row())];
  return index.column() == VarsId ? binding.m_strVarsID : binding.m_strHandlerName;
}

bool VarsBindingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  // A refused edit returns false before any write, so the binding keeps its old text and no
  // dataChanged is sent.
  if (!acceptsEdit(index.column(), text)) return false;
  clsEventSetting& binding = *bindings_[std::size_t(index.row())];
  (index.column() == VarsId ? binding.m_strVarsID : binding.m_strHandlerName) = text;
  emit dataChanged(index, index);
  return true;
}

QVariant VarsBindingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
    return LStr(section == VarsId ? kVarsIdHeading : kHandlerHeading);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags VarsBindingModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void VarsBindingModel::appendBinding() {
  const int row = rowCount();
  // The begin notice must come before push_back so that views learn the row count before the list
  // grows.
  beginInsertRows({}, row, row);
  bindings_.push_back(makeRef<clsEventSetting>());
  endInsertRows();
}

void VarsBindingModel::removeBinding(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  bindings_.erase(bindings_.begin() + row);
  endRemoveRows();
}

void VarsBindingModel::replaceList(const std::function<void()>& change) {
  // The change runs between the reset notices, so views drop every index they hold and reread the
  // list afterwards.
  beginResetModel();
  change();
  endResetModel();
}

}  // namespace tarvix
