/*
 * Serves Project::tasks to the task window as a Qt table model, reading and writing the project's
 * list in place by row rather than keeping a copy. Each change goes through beginInsertRows,
 * beginRemoveRows or dataChanged, so attached views stay in step. add, replace, remove and paste
 * mark the project modified through changed(). A copied task is kept as a Clone in copied_, apart
 * from the project's list. When the project replaces its tasks wholesale, the model resets.
 */
#include "scheduler/TaskList.h"

#include "dispatch/Variant.h"
#include "lang/modLocale.h"
#include "project/Project.h"
#include "project/ScriptFileNames.h"

namespace tarvix {
namespace {

// Header text numbers in Column order; the array size ties their count to ColumnCount.
constexpr int kHeaderTexts[TaskList::ColumnCount] = {11004, 11005, 11006, 11007, 11008};

}  // namespace

TaskList::TaskList(Project& project, QObject* parent) : QAbstractTableModel(parent), project_(project) {
  connect(&project_, &Project::tasksReplaced, this, &TaskList::reload);
}

int TaskList::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has child rows.
  return parent.isValid() ? 0 : static_cast<int>(project_.tasks.size());
}

int TaskList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TaskList::scheduleText(const clsTaskSetting& task) {
  switch (task.lType) {
    case clsTaskSetting::Once: return LStr(163);
    case clsTaskSetting::AtSchedulerStart: return LStr(164);
    case clsTaskSetting::EveryNDays: return LStr(166);
    case clsTaskSetting::AtSchedulerStop: return LStr(170);
    // An unknown type gives empty text.
    default: return {};
  }
}

QString TaskList::startTimeText(const clsTaskSetting& task) {
  switch (task.lType) {
    case clsTaskSetting::AtSchedulerStart: return LStr(165);
    case clsTaskSetting::AtSchedulerStop: return LStr(171);
    default: return formatDate(task.dateStartTime);
  }
}

QVariant TaskList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const clsTaskSetting& item = project_.tasks[index.row()];
  if (role == Qt::CheckStateRole && index.column() == Index) return item.bChecked ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    // Row 0 shows "001" and row 41 shows "042"; three digits cover the 999-task limit.
    case Index: return QStringLiteral("%1").arg(index.row() + 1, 3, 10, QLatin1Char('0'));
    case FileName: return item.strFileName;
    case Startup: return item.strStartup;
    case ScheduleTask: return scheduleText(item);
    case StartTime: return startTimeText(item);
    default: return {};
  }
}

bool TaskList::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || index.column() != Index || index.row() >= rowCount()) return false;
  // While the scheduler runs a tick stays as it is.
  if (project_.schedulerRunning()) return false;
  const bool checked = value.toInt() == Qt::Checked;
  clsTaskSetting& item = project_.tasks[index.row()];
  // An unchanged tick is accepted without a signal and without marking the project modified.
  if (item.bChecked == checked) return true;
  item.bChecked = checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  project_.setModified(true);
  return true;
}

Qt::ItemFlags TaskList::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // No cell is editable in place; only column 0 can be ticked.
  if (index.column() == Index) result |= Qt::ItemIsUserCheckable;
  return result;
}

QVariant TaskList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return LStr(kHeaderTexts[section]);
}

bool TaskList::editingPossible() const {
  return !project_.schedulerRunning() && hasScriptFileName(project_.scripts());
}

TaskList::ButtonStates TaskList::buttonStates(int selected) const {
  // Every button is off, as a default ButtonStates holds. At 999 rows, Add and Paste go off while
  // the row buttons still follow the selection.
  if (!editingPossible()) return {};
  const int rows = rowCount();
  const bool room = rows < kMaxTasks;
  const bool onRow = selected >= 0 && selected < rows;
  return {.add = room,
          .edit = onRow,
          .copy = onRow,
          .paste = room && hasCopiedTask(),
          .remove = onRow,
          .moveUp = onRow,
          .moveDown = onRow};
}

const clsTaskSetting& TaskList::task(int row) const { return project_.tasks.at(row); }

void TaskList::changed() { project_.setModified(true); }

int TaskList::add(clsTaskSetting task) {
  const int row = rowCount();
  // Whatever tick the caller's task had, the new row is ticked.
  task.bChecked = true;
  beginInsertRows({}, row, row);
  project_.tasks.append(std::move(task));
  endInsertRows();
  changed();
  return row;
}

void TaskList::replace(int row, clsTaskSetting task) {
  task.bChecked = true;
  project_.tasks[row] = std::move(task);
  // Every column of the row may differ, so the whole row is refreshed.
  emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
  changed();
}

void TaskList::remove(int row) {
  // Removing row 1 of 4 leaves rows 1 and 2 holding the former rows 2 and 3, whose position text
  // is then refreshed.
  beginRemoveRows({}, row, row);
  project_.tasks.removeAt(row);
  endRemoveRows();
  // The rows after it move up one position.
  if (row < rowCount()) emit dataChanged(index(row, Index), index(rowCount() - 1, Index), {Qt::DisplayRole});
  changed();
}

int TaskList::swap(int row, int other) {
  // An index outside the list changes nothing and gives row back, so moveUp(0) gives 0.
  if (row < 0 || row >= rowCount() || other < 0 || other >= rowCount()) return row;
  project_.tasks.swapItemsAt(row, other);
  const int top = std::min(row, other);
  // The two rows are neighbours, so top and top + 1 cover both.
  emit dataChanged(index(top, 0), index(top + 1, ColumnCount - 1));
  return other;
}

int TaskList::moveUp(int row) { return swap(row, row - 1); }

int TaskList::moveDown(int row) { return swap(row, row + 1); }

void TaskList::copy(int row) {
  // An invalid row keeps the earlier copy.
  if (row >= 0 && row < rowCount()) copied_ = project_.tasks[row].Clone();
}

int TaskList::paste() {
  if (!copied_) return -1;
  // A copy of its own, so two pasted rows never share one next-start state;
  // the script is looked up again by name, in case the copy came from an
  // earlier project.
  clsTaskSetting pasted = copied_->Clone();
  pasted.objIxoScr = nullptr;
  pasted.dateNextTime = pasted.dateNextEndTime = clsTaskSetting::kNeverDate;
  return add(std::move(pasted));
}

void TaskList::reload() {
  // The project's list has already changed, so nothing happens between begin and end; views query
  // every row anew.
  beginResetModel();
  endResetModel();
}

}  // namespace tarvix
