#pragma once

#include <QDialog>
#include <optional>

#include "project/clsTaskSetting.h"

class QPushButton;
class QTableView;
class QToolButton;

namespace tarvix {

class Project;
class TaskList;
class TaskScheduler;

// The task list window: the project's tasks with their ticks, and the
// commands that add, edit (also by double click), copy, paste, delete and
// move them. The main window makes it once over its project and scheduler
// and shows it from the Run menu, modally:
//
//   frmTask tasks(project, scheduler, mainWindow);
//   tasks.exec();   // Close, Esc and the close box only hide it
//
// While the scheduler runs the caption says so, the editing buttons are off
// and ticks cannot be changed. Adding, editing and pasting need a script row
// that shows a file name; the list holds at most 999 tasks.
class frmTask : public QDialog {
  Q_OBJECT

 public:
  frmTask(Project& project, TaskScheduler& scheduler, QWidget* owner = nullptr);
  ~frmTask() override;

  // The commands of the buttons. Add and Edit open the task editor modally.
  void addTask();
  void editTask();
  void copyTask();
  void pasteTask();
  void deleteTask();
  void moveUp();
  void moveDown();
  // Enables the buttons by the list's rules.
  void refreshButtons();

  // The selected row, or -1.
  int selectedRow() const;
  void selectRow(int row);
  TaskList& taskList() const { return *tasks_; }

  QTableView* lstTasks = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdCopy = nullptr;
  QPushButton* cmdPaste = nullptr;
  QPushButton* cmdDelete = nullptr;
  QToolButton* cmdSortUp = nullptr;    // cmdSort(0)
  QToolButton* cmdSortDown = nullptr;  // cmdSort(1)
  QPushButton* cmdClose = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  QSize buttonSize() const;
  void placeControls();
  void fitColumns();
  // Opens the editor over the task (nothing: a new task); the edited task,
  // or nothing when cancelled.
  std::optional<clsTaskSetting> runEditor(const clsTaskSetting* task);
  void showSchedulerState(bool running);
  void afterCommand(int selectRowAfter);

  Project& project_;
  TaskScheduler& scheduler_;
  TaskList* tasks_ = nullptr;
};

}  // namespace tarvix
