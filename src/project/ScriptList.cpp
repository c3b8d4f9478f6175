/*
 * Presents the script grid as a Qt table model over rows_, and keeps the instances_ map keyed by
 * instance number, which each row refers to. Rows are added one at a time, placed in sorted
 * position and selected, or in a beginAdding/endAdding batch that appends them and sorts once at
 * the end. Either way, column 0 is renumbered afterwards. Removing a row also releases its
 * instance, and clear releases every instance. The selection is kept as two clamped row indexes
 * and is announced by selectionChanged.
 */
#include "project/ScriptList.h"

#include <algorithm>

#include "lang/FlagText.h"
#include "lang/modLocale.h"
#include "platform/ProjectPaths.h"
#include "project/InstanceCommands.h"

namespace tarvix {

namespace {

// Column headings are consecutive texts starting here, one per column; column 3 uses text 107.
constexpr int kFirstHeadingText = 104;
constexpr int kShownTrueText = 25040;
constexpr int kShownFalseText = 25041;
const QString kEventRole = QStringLiteral("Event");

}  // namespace

ScriptList::ScriptList(QObject* parent) : QAbstractTableModel(parent) {}

ScriptList::~ScriptList() = default;

// Instance number 12 gives "#12".
QString ScriptList::IndexKey(qint32 instanceNumber) { return QLatin1Char('#') + QString::number(instanceNumber); }

int ScriptList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int ScriptList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ScriptList::data(const QModelIndex& index, int role) const {
  // Out-of-range columns need no check here: text() returns an empty string for them.
  if (!index.isValid() || index.row() >= count()) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const QString cell = text(index.row(), index.column());
  // The flag cells keep the words project files store; the grid shows them
  // in the interface language.
  if (index.column() == Checked || index.column() == Locked) {
    // A cell that is not a readable flag is shown as stored.
    if (const std::optional<bool> flag = BooleanFromText(cell)) return LStr(*flag ? kShownTrueText : kShownFalseText);
  }
  return cell;
}

QVariant ScriptList::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers, other roles and out-of-range sections fall back to the base class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return LStr(kFirstHeadingText + section);
}

QString ScriptList::text(int row, int column) const {
  if (row < 0 || row >= count() || column < 0 || column >= ColumnCount) return {};
  return rows_[row].cells[column];
}

void ScriptList::setText(int row, int column, const QString& text) {
  if (row < 0 || row >= count() || column < 0 || column >= ColumnCount) return;
  QString& cell = rows_[row].cells[column];
  // An unchanged text emits no dataChanged.
  if (cell == text) return;
  cell = text;
  emit dataChanged(index(row, column), index(row, column));
}

// An unreadable cell reads as false.
bool ScriptList::flag(int row, int column) const { return BooleanFromText(text(row, column)).value_or(false); }

qint32 ScriptList::instanceNumber(int row) const { return row >= 0 && row < count() ? rows_[row].instanceNumber : 0; }

engine::IxoScript* ScriptList::GetRowScript(int row) const {
  // With no current row, current_ is -1 and the lookup gives nullptr.
  if (row == -1) row = current_;
  if (row < 0 || row >= count()) return nullptr;
  const auto found = instances_.find(rows_[row].instanceNumber);
  return found == instances_.end() ? nullptr : found->second.get();
}

engine::IxoScript* ScriptList::GetIxoScript(const QString& path) const {
  for (int row = 0; row < count(); ++row) {
    // The comparison is exact and case-sensitive, unlike the sort.
    if (rows_[row].cells[File] == path) return GetRowScript(row);
  }
  return nullptr;
}

int ScriptList::rowOf(const engine::IxoScript* script) const {
  for (int row = 0; row < count(); ++row) {
    if (GetRowScript(row) == script) return row;
  }
  return -1;
}

// Replaces any instance already stored under the number.
void ScriptList::insertInstance(qint32 number, Ref<engine::IxoScript> script) { instances_[number] = std::move(script); }

void ScriptList::removeInstance(qint32 number) {
  // Taken out of the collection before it is released, so that anything the
  // release runs finds the collection already consistent.
  const auto found = instances_.find(number);
  if (found == instances_.end()) return;
  Ref<engine::IxoScript> released = std::move(found->second);
  instances_.erase(found);
  // Another script may still hold it: it must not run on outside the project.
  released->detach();
}

bool ScriptList::sortsBefore(const Row& a, const Row& b) {
  // Compares columns File through Locked (1 to 6) in order. Number is left out, so renumbering
  // never changes the order.
  for (int column = File; column <= Locked; ++column) {
    const int order = a.cells[column].compare(b.cells[column], Qt::CaseInsensitive);
    if (order != 0) return order < 0;
  }
  return false;
}

int ScriptList::placeNewRow(Row row) {
  // The list is usually still sorted from the last addition: then the new row
  // goes where a stable sort would put it, after the rows that sort equal.
  // Cells edited since (start procedures, flags, states) may have broken the
  // order; then the whole list is sorted again.
  if (std::is_sorted(rows_.begin(), rows_.end(), sortsBefore)) {
    // upper_bound places the row after equal rows. Adding "b" to rows "a", "b", "c" puts it at
    // position 2.
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), row, sortsBefore);
    const int position = static_cast<int>(at - rows_.begin());
    beginInsertRows(QModelIndex(), position, position);
    rows_.insert(at, std::move(row));
    endInsertRows();
    return position;
  }
  const qint32 number = row.instanceNumber;
  // The row is announced as appended at the end, and the full re-sort is then reported as a layout
  // change.
  beginInsertRows(QModelIndex(), count(), count());
  rows_.push_back(std::move(row));
  endInsertRows();
  emit layoutAboutToBeChanged();
  std::stable_sort(rows_.begin(), rows_.end(), sortsBefore);
  emit layoutChanged();
  // Positions have changed, so the new row is found again by its instance number.
  for (int r = 0; r < count(); ++r) {
    if (rows_[r].instanceNumber == number) return r;
  }
  return count() - 1;
}

bool ScriptList::AddScriptRow(engine::IxoScript& script, bool checked, qint32 number, const QString& settingPath) {
  Row row;
  row.instanceNumber = number;
  // A throw from the script's accessors or from RelativePath leaves the list unchanged and returns
  // false.
  try {
    // The number is provisional; RenumberIndex overwrites it after sorting.
    row.cells[Number] = QString::number(count() + 1);
    row.cells[File] = RelativePath(settingPath, script.fileName());
    row.cells[Startup] = script.startupProcedure();
    row.cells[Checked] = FlagText(checked);
    row.cells[Locked] = FlagText(script.editLocked());
  } catch (...) {
    return false;
  }
  // During a batch there is no sorting, renumbering or selecting here; lastAdded_ remembers which
  // row to select at the end.
  if (adding_) {
    beginInsertRows(QModelIndex(), count(), count());
    rows_.push_back(std::move(row));
    endInsertRows();
    lastAdded_ = number;
    return true;
  }
  const int position = placeNewRow(std::move(row));
  RenumberIndex();
  setSelection(position, position);
  return true;
}

void ScriptList::beginAdding() {
  adding_ = true;
  lastAdded_ = 0;
}

void ScriptList::endAdding() {
  adding_ = false;
  // Zero means nothing was added in the batch, so the order and the selection are left as they
  // were.
  if (lastAdded_ == 0) return;
  emit layoutAboutToBeChanged();
  std::stable_sort(rows_.begin(), rows_.end(), sortsBefore);
  emit layoutChanged();
  RenumberIndex();
  const auto last = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.instanceNumber == lastAdded_; });
  const int position = static_cast<int>(last - rows_.begin());
  setSelection(position, position);
}

void ScriptList::RenumberIndex() {
  for (int row = 0; row < count(); ++row) rows_[row].cells[Number] = QString::number(row + 1);
  // One dataChanged covers the whole Number column.
  if (count() > 0) emit dataChanged(index(0, Number), index(count() - 1, Number));
}

void ScriptList::removeScriptRow(int row) {
  if (row < 0 || row >= count()) return;
  const qint32 number = rows_[row].instanceNumber;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  removeInstance(number);
  // Pulls current_ and selectionEnd_ back into the shorter list without emitting selectionChanged.
  // Removing the last of three rows while it is current leaves row 1 current.
  if (current_ >= count()) current_ = count() - 1;
  if (selectionEnd_ >= count()) selectionEnd_ = count() - 1;
}

void ScriptList::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
  // Released newest first, outside the collection, as removeInstance does.
  auto released = std::move(instances_);
  // A moved-from map is only left valid, not necessarily empty, so it is cleared explicitly.
  instances_.clear();
  // Every instance is detached before any of them is released.
  for (const auto& [number, script] : released) script->detach();
  while (!released.empty()) released.erase(std::prev(released.end()));
  setSelection(-1, -1);
}

bool ScriptList::SetEventScript(const QString& path) {
  try {
    for (int row = 0; row < count(); ++row) {
      engine::IxoScript* script = GetRowScript(row);
      if (!script) continue;
      // Every other script gets its module text emptied, its start procedure unlocked and its role
      // cleared. The matching script locks its start procedure and takes the "Event" role. If no
      // row matches, all scripts are cleared.
      if (rows_[row].cells[File] != path) {
        instance::execute(*script, u"PutModuleText", Variant(QString()));
        instance::execute(*script, u"UnlockStartup");
        instance::setRole(*script, QString());
      } else {
        instance::execute(*script, u"LockStartup");
        instance::setRole(*script, kEventRole);
      }
    }
    return true;
  } catch (...) {
    // A failure partway leaves the earlier rows already changed.
    return false;
  }
}

void ScriptList::setSelection(int current, int selectionEnd) {
  // With no rows, count() - 1 is -1, so current becomes -1.
  current = std::clamp(current, -1, count() - 1);
  // selectionEnd is -1 exactly when there is no current row.
  selectionEnd = current < 0 ? -1 : std::clamp(selectionEnd, 0, count() - 1);
  if (current == current_ && selectionEnd == selectionEnd_) return;
  current_ = current;
  selectionEnd_ = selectionEnd;
  emit selectionChanged();
}

QList<int> ScriptList::selectedRows() const {
  QList<int> result;
  if (current_ < 0) return result;
  // Current row 4 with end 2 gives 4, 3, 2.
  const int step = selectionEnd_ >= current_ ? 1 : -1;
  for (int row = current_;; row += step) {
    result << row;
    if (row == selectionEnd_) break;
  }
  return result;
}

}  // namespace tarvix
