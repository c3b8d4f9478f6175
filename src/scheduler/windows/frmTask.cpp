/*
 * The task list dialog: a table over a TaskList model with a column of command buttons placed by
 * hand, using distances written in twips and turned into pixels. Each command first checks
 * TaskList::buttonStates for the selected row, makes its change through TaskList, and then calls
 * afterCommand to select a row, refresh the buttons and focus the list. refreshButtons runs on
 * scheduler state changes, project command-state changes, model resets, row changes, showing and
 * activation, so the buttons follow the model's rules. Add and Edit go through runEditor, which
 * opens frmTaskEdit modally.
 */
#include "scheduler/windows/frmTask.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "project/Project.h"
#include "scheduler/TaskList.h"
#include "scheduler/TaskScheduler.h"
#include "scheduler/windows/frmTaskEdit.h"

namespace tarvix {
namespace {

constexpr int kTwipsPerPixel = 15;
// Integer division by 15, so twips(120) is 8 px and twips(1215) is 81 px.
constexpr int twips(int value) { return value / kTwipsPerPixel; }

// The list and the buttons keep these distances (in twips) to the edges.
constexpr int kEdge = twips(120);
constexpr int kListTop = twips(60);
constexpr int kButtonGap = twips(60);
constexpr int kMoveGap = twips(15);
constexpr int kMinButtonWidth = twips(1215);
// The inner size from which the list and the buttons follow the window.
constexpr int kFollowHeight = twips(3200);
constexpr int kFollowWidth = twips(4000);
constexpr int kMinListWidth = twips(3000);
// 680 by 300 pixels.
constexpr QSize kDesignedSize(twips(10200), twips(4500));
// Long paths are cut rather than pushing the other columns out of sight.
constexpr int kMaxFileColumn = twips(3600);

// Add to Delete, then the move buttons, stand in one column; Close at the bottom.
constexpr int kButtonRows = 6;

constexpr int kRunningCaption = 172;
constexpr int kStoppedCaption = 173;
constexpr int kDeleteQuestion = 161;
constexpr int kDeleteTitle = 162;

}  // namespace

frmTask::frmTask(Project& project, TaskScheduler& scheduler, QWidget* owner)
    : QDialog(owner), project_(project), scheduler_(scheduler), tasks_(new TaskList(project, this)) {
  setObjectName(QStringLiteral("frmTask"));
  setWindowTitle(QStringLiteral("Task Scheduler#11000"));
  buildControls();
  LocalizeForm(this);
  // When stopped, the title set above stays until runningChanged fires.
  if (scheduler_.isRunning()) showSchedulerState(true);

  connect(&scheduler_, &TaskScheduler::runningChanged, this, [this](bool running) {
    showSchedulerState(running);
    refreshButtons();
  });
  connect(&project_, &Project::commandStatesChanged, this, &frmTask::refreshButtons);
  connect(tasks_, &TaskList::modelReset, this, &frmTask::refreshButtons);
  connect(lstTasks->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmTask::refreshButtons);
  // A double click edits only when the Edit button would.
  connect(lstTasks, &QTableView::doubleClicked, this, [this] {
    if (cmdEdit->isEnabled()) editTask();
  });
  connect(cmdAdd, &QPushButton::clicked, this, &frmTask::addTask);
  connect(cmdEdit, &QPushButton::clicked, this, &frmTask::editTask);
  connect(cmdCopy, &QPushButton::clicked, this, &frmTask::copyTask);
  connect(cmdPaste, &QPushButton::clicked, this, &frmTask::pasteTask);
  connect(cmdDelete, &QPushButton::clicked, this, &frmTask::deleteTask);
  connect(cmdSortUp, &QToolButton::clicked, this, &frmTask::moveUp);
  connect(cmdSortDown, &QToolButton::clicked, this, &frmTask::moveDown);
  connect(cmdClose, &QPushButton::clicked, this, &frmTask::reject);

  const QSize button = buttonSize();
  // Wide enough for the button column, both edges and a 200 px list, and tall enough for the
  // button rows plus Close. For example, with 81×23 buttons: width max(267, 81+16+200) = 297 and
  // height max(214, 4+7·27+8) = 214.
  setMinimumSize(std::max(kFollowWidth + 1, button.width() + 2 * kEdge + kMinListWidth),
                 std::max(kFollowHeight + 1, kListTop + (kButtonRows + 1) * (button.height() + kButtonGap) + kEdge));
  resize(kDesignedSize);
  refreshButtons();
}

frmTask::~frmTask() = default;

void frmTask::buildControls() {
  lstTasks = new QTableView(this);
  lstTasks->setObjectName(QStringLiteral("lstTasks"));
  lstTasks->setModel(tasks_);
  lstTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstTasks->setSelectionMode(QAbstractItemView::SingleSelection);
  lstTasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstTasks->setShowGrid(false);
  lstTasks->setWordWrap(false);
  lstTasks->verticalHeader()->hide();
  lstTasks->horizontalHeader()->setHighlightSections(false);
  lstTasks->horizontalHeader()->setStretchLastSection(true);

  const auto makeButton = [this](const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    // No button becomes the dialog's default when it gets focus.
    button->setAutoDefault(false);
    return button;
  };
  cmdAdd = makeButton("cmdAdd", "&Add...#11011");
  cmdEdit = makeButton("cmdEdit", "&Edit...#11010");
  cmdCopy = makeButton("cmdCopy", "&Copy#11002");
  cmdPaste = makeButton("cmdPaste", "&Paste#11001");
  // Stays off until refreshButtons finds something to paste.
  cmdPaste->setEnabled(false);
  cmdDelete = makeButton("cmdDelete", "&Delete#11009");
  cmdClose = makeButton("cmdClose", "Close#11003");
  const auto makeMove = [this](const char* name, Qt::ArrowType arrow) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    return button;
  };
  cmdSortUp = makeMove("cmdSort0", Qt::UpArrow);
  cmdSortDown = makeMove("cmdSort1", Qt::DownArrow);
}

QSize frmTask::buttonSize() const {
  int width = kMinButtonWidth;
  // The widest caption sets one width for all buttons, at least 81 px.
  for (QPushButton* button : {cmdAdd, cmdEdit, cmdCopy, cmdPaste, cmdDelete, cmdClose}) {
    width = std::max(width, button->sizeHint().width());
  }
  return {width, cmdAdd->sizeHint().height()};
}

void frmTask::placeControls() {
  const QSize inner = size();
  const QSize button = buttonSize();
  // The minimum size keeps the window above the size from which the list
  // fills it.
  lstTasks->setGeometry(kListTop, kListTop, inner.width() - button.width() - 2 * kEdge,
                        inner.height() - kListTop - kEdge / 2);
  const int left = inner.width() - kEdge - button.width();
  int top = kListTop;
  for (QPushButton* command : {cmdAdd, cmdEdit, cmdCopy, cmdPaste, cmdDelete}) {
    command->setGeometry(QRect(QPoint(left, top), button));
    top += button.height() + kButtonGap;
  }
  // The two move buttons share one button width. For example, 81 px gives (81−1)/2 = 40 px each
  // with a 1 px gap.
  const int moveWidth = (button.width() - kMoveGap) / 2;
  cmdSortUp->setGeometry(left, top, moveWidth, button.height());
  cmdSortDown->setGeometry(left + moveWidth + kMoveGap, top, moveWidth, button.height());
  // Close is pinned to the bottom edge, away from the column above.
  cmdClose->setGeometry(QRect(QPoint(left, inner.height() - kEdge - button.height()), button));
}

void frmTask::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeControls();
}

void frmTask::fitColumns() {
  // The last column takes the rest of the list's width.
  for (int column = 0; column < TaskList::StartTime; ++column) lstTasks->resizeColumnToContents(column);
  lstTasks->setColumnWidth(TaskList::FileName, std::min(lstTasks->columnWidth(TaskList::FileName), kMaxFileColumn));
}

void frmTask::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  fitColumns();
  placeControls();
  refreshButtons();
}

void frmTask::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Project and scheduler state may have changed while another window was active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshButtons();
}

void frmTask::showSchedulerState(bool running) { setWindowTitle(LStr(running ? kRunningCaption : kStoppedCaption)); }

int frmTask::selectedRow() const {
  const QModelIndex current = lstTasks->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void frmTask::selectRow(int row) {
  // An out-of-range row, including the −1 left after deleting the last row, leaves the selection
  // as it is.
  if (row < 0 || row >= tasks_->rowCount()) return;
  lstTasks->selectionModel()->setCurrentIndex(tasks_->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void frmTask::refreshButtons() {
  // A list with rows always has one selected, as the commands act on it.
  if (selectedRow() < 0 && tasks_->rowCount() > 0) selectRow(0);
  const TaskList::ButtonStates on = tasks_->buttonStates(selectedRow());
  cmdAdd->setEnabled(on.add);
  cmdEdit->setEnabled(on.edit);
  cmdCopy->setEnabled(on.copy);
  cmdPaste->setEnabled(on.paste);
  cmdDelete->setEnabled(on.remove);
  cmdSortUp->setEnabled(on.moveUp);
  cmdSortDown->setEnabled(on.moveDown);
}

void frmTask::afterCommand(int selectRowAfter) {
  selectRow(selectRowAfter);
  refreshButtons();
  lstTasks->setFocus();
}

std::optional<clsTaskSetting> frmTask::runEditor(const clsTaskSetting* task) {
  frmTaskEdit editor(project_.scripts(), this);
  if (task) editor.fillFrom(*task);
  editor.exec();
  // m_bCancel is read after exec, so an OK that fails its checks never reaches this point.
  if (editor.m_bCancel) return std::nullopt;
  return editor.GetSettingData();
}

void frmTask::addTask() {
  if (!tasks_->buttonStates(selectedRow()).add) return;
  std::optional<clsTaskSetting> added = runEditor(nullptr);
  // After an add the new row, as returned by add, is selected. After a cancel the old selection is
  // kept.
  afterCommand(added ? tasks_->add(std::move(*added)) : selectedRow());
}

void frmTask::editTask() {
  const int row = selectedRow();
  if (!tasks_->buttonStates(row).edit) return;
  std::optional<clsTaskSetting> edited = runEditor(&tasks_->task(row));
  // The list may have been replaced while the editor was open.
  if (edited && row < tasks_->rowCount()) tasks_->replace(row, std::move(*edited));
  afterCommand(row);
}

void frmTask::copyTask() {
  if (!tasks_->buttonStates(selectedRow()).copy) return;
  // Copy only refreshes, which lets Paste turn on, and keeps the selection and focus.
  tasks_->copy(selectedRow());
  refreshButtons();
}

void frmTask::pasteTask() {
  if (!tasks_->buttonStates(selectedRow()).paste) return;
  afterCommand(tasks_->paste());
}

void frmTask::deleteTask() {
  const int row = selectedRow();
  if (!tasks_->buttonStates(row).remove) return;
  // Any answer but Yes leaves the list unchanged.
  if (prompts().messageBox(LStr(kDeleteQuestion), int(MsgBox::YesNo) + MsgBox::Information, LStr(kDeleteTitle)) !=
      MsgBox::Yes) {
    return;
  }
  tasks_->remove(row);
  // The same position is kept, or the new last row. For example, deleting row 4 of 5 selects row
  // 3, and deleting the only row gives −1.
  afterCommand(std::min(row, tasks_->rowCount() - 1));
}

void frmTask::moveUp() {
  const int row = selectedRow();
  if (!tasks_->buttonStates(row).moveUp) return;
  // moveUp returns the row the task moved to, so the selection follows it.
  afterCommand(tasks_->moveUp(row));
}

void frmTask::moveDown() {
  const int row = selectedRow();
  if (!tasks_->buttonStates(row).moveDown) return;
  afterCommand(tasks_->moveDown(row));
}

}  // namespace tarvix
