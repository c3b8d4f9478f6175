#pragma once

#include <QAbstractTableModel>
#include <optional>

#include "project/clsTaskSetting.h"

namespace tarvix {

class Project;

// The task list as the task window shows it: one row per task of the
// project, in list order, with the task's tick in column 0. Column 0 shows
// the row's position in three digits, so deleting or moving rows renumbers
// them by itself.
//
// The list edits Project::tasks directly and keeps the rules of the window:
// at most 999 tasks, no editing and no tick changes while the scheduler runs,
// no new tasks while no script row shows a file name, and a copied task that
// each Paste adds as a copy of its own.
class TaskList : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column : int { Index, FileName, Startup, ScheduleTask, StartTime, ColumnCount };
  static constexpr int kMaxTasks = 999;

  // Which of the window's editing buttons may be used.
  struct ButtonStates {
    bool add = false;
    bool edit = false;
    bool copy = false;
    bool paste = false;
    bool remove = false;
    bool moveUp = false;
    bool moveDown = false;
    bool operator==(const ButtonStates&) const = default;
  };

  explicit TaskList(Project& project, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Only the tick of column 0 can be set, and not while the scheduler runs.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The buttons for a list whose selected row is `selected` (-1: none).
  ButtonStates buttonStates(int selected) const;
  // Editing is possible while the scheduler is stopped and a script row
  // shows a file name.
  bool editingPossible() const;

  const clsTaskSetting& task(int row) const;
  // Appends the task ticked; gives its row. The project is marked modified.
  int add(clsTaskSetting task);
  // Puts the edited task into the row, ticked. The project is marked modified.
  void replace(int row, clsTaskSetting task);
  // Removes the row. The project is marked modified.
  void remove(int row);
  // Swaps the row with its neighbour; gives the row's new position, or the
  // row itself when it is already at that end. Moving does not mark the
  // project modified.
  int moveUp(int row);
  int moveDown(int row);

  void copy(int row);
  bool hasCopiedTask() const { return copied_.has_value(); }
  // Appends a copy of the copied task, ticked; gives its row, or -1 when
  // nothing was copied. The project is marked modified.
  int paste();

  // Shows Project::tasks anew after the project replaced them.
  void reload();

  // The texts of the Schedule Task and Start Time columns for a task.
  static QString scheduleText(const clsTaskSetting& task);
  static QString startTimeText(const clsTaskSetting& task);

 private:
  int swap(int row, int other);
  void changed();

  Project& project_;
  std::optional<clsTaskSetting> copied_;
};

}  // namespace tarvix
