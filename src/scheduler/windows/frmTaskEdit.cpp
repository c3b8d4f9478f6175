/*
 * Builds the task editor and keeps its controls in step with TaskEditValues. fillFrom turns a task
 * into TaskEditValues and sets each control. values() reads the controls back into a
 * TaskEditValues, which decides the enabling applied by applyEnabling, the validity of each number
 * box and the first invalid box. The three number boxes are checked, after a deferral, when focus
 * leaves them, and again on OK. checking_ keeps the focus moves made by a check from starting
 * another. m_bCancel tells the caller whether the dialog ended through reject.
 */
#include "scheduler/windows/frmTaskEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "project/ScriptFileNames.h"
#include "scheduler/windows/UpDown.h"

namespace tarvix {
namespace {

using NumberBox = TaskEditValues::NumberBox;

// The combo indexes are used as task types; the constructor selects clsTaskSetting::Once by index.
constexpr int kTypeTexts[] = {223, 224, 225, 227};
// A 24-hour clock without a leading zero on the hour.
const QString kTimeFormat = QStringLiteral("H:mm");
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

QLabel* makeLabel(const char* name, const char* caption, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QLineEdit* makeNumberBox(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setAlignment(Qt::AlignRight);
  box->setFixedWidth(56);
  // A disabled box shows the button face, an enabled one the window colour.
  QPalette palette = box->palette();
  // The Disabled group's Base colour is taken from the active Button colour.
  palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Active, QPalette::Button));
  box->setPalette(palette);
  return box;
}

QTimeEdit* makeTimePicker(const char* name, QWidget* parent) {
  auto* picker = new QTimeEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setDisplayFormat(kTimeFormat);
  return picker;
}

QDateEdit* makeDatePicker(const char* name, QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setDisplayFormat(kDateFormat);
  picker->setCalendarPopup(true);
  // Caps the picker at 9999-12-31.
  picker->setMaximumDate(QDate(9999, 12, 31));
  return picker;
}

// A number box with its up-down control, as one row item.
QWidget* numberRow(QLineEdit* box, UpDown* upDown, QLabel* unit, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // Reparenting into the row widget lets the row be laid out as one grid cell.
  box->setParent(row);
  upDown->setParent(row);
  unit->setParent(row);
  layout->addWidget(box);
  layout->addWidget(upDown);
  layout->addSpacing(4);
  layout->addWidget(unit);
  layout->addStretch(1);
  return row;
}

}  // namespace

frmTaskEdit::frmTaskEdit(const ScriptList& scripts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmTaskEdit"));
  setWindowTitle(QStringLiteral("Task Scheduler#12000"));
  setModal(true);
  buildControls();
  LocalizeForm(this);
  // The calendar button takes room the date's own size hint leaves out.
  for (QDateEdit* picker : {dtpStartDate, dtpEndDate}) {
    // The width of "0000/00/00" in the picker's font, plus 44 px for the calendar button.
    picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 44);
  }

  cmbFileName->addItems(scriptFileNames(scripts));
  // With no script names nothing is selected, and the box stays empty.
  cmbFileName->setCurrentIndex(cmbFileName->count() > 0 ? 0 : -1);
  for (int text : kTypeTexts) cmbTaskType->addItem(LStr(text));
  const QDateTime now = clock().now();
  // New tasks default to the current date and time.
  for (QTimeEdit* picker : {dtpStartTime, dtpUntilTime}) picker->setTime(now.time());
  for (QDateEdit* picker : {dtpStartDate, dtpEndDate}) picker->setDate(now.date());
  chkRepeat->setChecked(false);
  cmbTaskType->setCurrentIndex(clsTaskSetting::Once);
  m_bCancel = false;
  // Run once before the signals are connected, so the initial state is applied.
  applyEnabling();

  for (QCheckBox* box : {chkEndDate, chkRepeat}) connect(box, &QCheckBox::toggled, this, &frmTaskEdit::applyEnabling);
  for (QRadioButton* option : {optUntilTime, optUntilDuration}) {
    connect(option, &QRadioButton::toggled, this, &frmTaskEdit::applyEnabling);
  }
  connect(cmbTaskType, &QComboBox::currentIndexChanged, this, &frmTaskEdit::applyEnabling);
  connect(cmdOK, &QPushButton::clicked, this, &frmTaskEdit::okClicked);
  connect(cmdCancel, &QPushButton::clicked, this, &frmTaskEdit::reject);
  // Only these three boxes get focus-out checks.
  for (QLineEdit* box : {txtEveryDate, txtEveryTime, txtDuration}) box->installEventFilter(this);
  // The dialog takes its layout's size and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmTaskEdit::buildControls() {
  auto* script = new QGroupBox(QStringLiteral("Script#12019"), this);
  script->setObjectName(QStringLiteral("fraScript"));
  cmbFileName = new QComboBox(script);
  cmbFileName->setObjectName(QStringLiteral("cmbFileName"));
  // Names can be typed, and typed names are not added to the list.
  cmbFileName->setEditable(true);
  cmbFileName->setInsertPolicy(QComboBox::NoInsert);
  cmbFileName->setMinimumWidth(300);
  // The default startup procedure is "Main".
  txtStartup = new QLineEdit(QStringLiteral("Main"), script);
  txtStartup->setObjectName(QStringLiteral("txtStartup"));
  auto* scriptGrid = new QGridLayout(script);
  scriptGrid->addWidget(makeLabel("lblFileName", "File Name : #12004", script), 0, 0);
  scriptGrid->addWidget(cmbFileName, 0, 1);
  scriptGrid->addWidget(makeLabel("lblStartup", "Startup : #12005", script), 1, 0);
  scriptGrid->addWidget(txtStartup, 1, 1);
  scriptGrid->setColumnStretch(1, 1);

  auto* schedule = new QGroupBox(QStringLiteral("Schedule#12018"), this);
  schedule->setObjectName(QStringLiteral("fraSchedule"));
  cmbTaskType = new QComboBox(schedule);
  cmbTaskType->setObjectName(QStringLiteral("cmbTaskType"));
  lblStartTime = makeLabel("lblStartTime", "Start Time : #12007", schedule);
  dtpStartTime = makeTimePicker("dtpStartTime", schedule);
  lblStartDate = makeLabel("lblStartDate", "Start Date : #12009", schedule);
  dtpStartDate = makeDatePicker("dtpStartDate", schedule);
  chkEndDate = new QCheckBox(QStringLiteral(" End date : #12008"), schedule);
  chkEndDate->setObjectName(QStringLiteral("chkEndDate"));
  dtpEndDate = makeDatePicker("dtpEndDate", schedule);
  lblEveryDate = makeLabel("lblEveryDate", "Every#12010", schedule);
  txtEveryDate = makeNumberBox("txtEveryDate", schedule);
  txtEveryDate->setText(QStringLiteral("1"));
  // The allowed days, minutes and duration come from TaskEditValues::rangeOf and are passed to
  // each UpDown.
  const auto days = TaskEditValues::rangeOf(NumberBox::EveryDate);
  udEveryDate = new UpDown(txtEveryDate, days.minimum, days.maximum, schedule);
  lblDays = makeLabel("lblDays", "day(s)#12011", schedule);
  auto* scheduleGrid = new QGridLayout(schedule);
  scheduleGrid->addWidget(makeLabel("lblTaskType", "Schedule Task : #12006", schedule), 0, 0);
  scheduleGrid->addWidget(cmbTaskType, 0, 1, 1, 3);
  scheduleGrid->addWidget(lblStartTime, 1, 0);
  scheduleGrid->addWidget(dtpStartTime, 1, 1);
  scheduleGrid->addWidget(lblStartDate, 2, 0);
  scheduleGrid->addWidget(dtpStartDate, 2, 1);
  scheduleGrid->addWidget(chkEndDate, 2, 2);
  scheduleGrid->addWidget(dtpEndDate, 2, 3);
  scheduleGrid->addWidget(lblEveryDate, 3, 0);
  scheduleGrid->addWidget(numberRow(txtEveryDate, udEveryDate, lblDays, schedule), 3, 1, 1, 3);
  scheduleGrid->setColumnStretch(1, 1);
  scheduleGrid->setColumnStretch(3, 1);

  fraRepeat = new QGroupBox(QStringLiteral("Repeat Settings#12020"), this);
  fraRepeat->setObjectName(QStringLiteral("fraRepeat"));
  chkRepeat = new QCheckBox(QStringLiteral("Repeat#12001"), fraRepeat);
  chkRepeat->setObjectName(QStringLiteral("chkRepeat"));
  lblEveryTime = makeLabel("lblEveryTime", "Every#12012", fraRepeat);
  txtEveryTime = makeNumberBox("txtEveryTime", fraRepeat);
  txtEveryTime->setText(QStringLiteral("10"));
  const auto minutes = TaskEditValues::rangeOf(NumberBox::EveryTime);
  udEveryTime = new UpDown(txtEveryTime, minutes.minimum, minutes.maximum, fraRepeat);
  lblMinutes = makeLabel("lblMinutes", "minute(s)#12013", fraRepeat);
  lblUntil = makeLabel("lblUntil", "Until#12014", fraRepeat);
  optUntilTime = new QRadioButton(QStringLiteral("Time :#12003"), fraRepeat);
  optUntilTime->setObjectName(QStringLiteral("optUntil0"));
  optUntilTime->setChecked(true);
  dtpUntilTime = makeTimePicker("dtpUntilTime", fraRepeat);
  optUntilDuration = new QRadioButton(QStringLiteral("Duration :#12002"), fraRepeat);
  optUntilDuration->setObjectName(QStringLiteral("optUntil1"));
  txtDuration = makeNumberBox("txtDuration", fraRepeat);
  txtDuration->setText(QStringLiteral("10"));
  const auto duration = TaskEditValues::rangeOf(NumberBox::Duration);
  udDuration = new UpDown(txtDuration, duration.minimum, duration.maximum, fraRepeat);
  lblDurationMinutes = makeLabel("lblDurationMinutes", "minute(s)#12015", fraRepeat);
  // Grouping makes the two until options exclusive.
  auto* until = new QButtonGroup(fraRepeat);
  until->addButton(optUntilTime, 0);
  until->addButton(optUntilDuration, 1);
  auto* repeatGrid = new QGridLayout(fraRepeat);
  repeatGrid->addWidget(chkRepeat, 0, 0, 1, 3);
  repeatGrid->addWidget(lblEveryTime, 1, 0);
  repeatGrid->addWidget(numberRow(txtEveryTime, udEveryTime, lblMinutes, fraRepeat), 1, 1, 1, 2);
  repeatGrid->addWidget(lblUntil, 2, 0);
  repeatGrid->addWidget(optUntilTime, 2, 1);
  repeatGrid->addWidget(dtpUntilTime, 2, 2, Qt::AlignLeft);
  repeatGrid->addWidget(optUntilDuration, 3, 1);
  repeatGrid->addWidget(numberRow(txtDuration, udDuration, lblDurationMinutes, fraRepeat), 3, 2);
  repeatGrid->setColumnStretch(2, 1);

  cmdOK = new QPushButton(QStringLiteral("OK#12016"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  // Enter presses OK even while a number box has focus; okClicked checks the boxes for that case.
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel#12017"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(script);
  layout->addWidget(schedule);
  layout->addWidget(fraRepeat);
  layout->addLayout(buttons);
}

void frmTaskEdit::fillFrom(const clsTaskSetting& task) {
  const TaskEditValues shown = TaskEditValues::of(task);
  cmbFileName->setEditText(shown.fileName);
  txtStartup->setText(shown.startup);
  // A stored type outside the list is clamped. For example, type 7 with 4 entries shows entry 3.
  cmbTaskType->setCurrentIndex(std::clamp<int>(shown.type, 0, cmbTaskType->count() - 1));
  dtpStartTime->setTime(shown.startTime);
  dtpStartDate->setDate(shown.startDate);
  dtpEndDate->setDate(shown.endDate);
  chkEndDate->setChecked(shown.endDateTicked);
  txtEveryDate->setText(shown.everyDate);
  chkRepeat->setChecked(shown.repeatTicked);
  txtEveryTime->setText(shown.everyTime);
  (shown.untilDuration ? optUntilDuration : optUntilTime)->setChecked(true);
  txtDuration->setText(shown.duration);
  dtpUntilTime->setTime(shown.untilTime);
  // Runs after all controls are set, so enabling matches the loaded task.
  applyEnabling();
}

TaskEditValues frmTaskEdit::values() const {
  TaskEditValues result;
  result.fileName = cmbFileName->currentText();
  result.startup = txtStartup->text();
  result.type = cmbTaskType->currentIndex();
  result.startTime = dtpStartTime->time();
  result.startDate = dtpStartDate->date();
  result.endDateTicked = chkEndDate->isChecked();
  result.endDate = dtpEndDate->date();
  result.everyDate = txtEveryDate->text();
  result.repeatTicked = chkRepeat->isChecked();
  result.everyTime = txtEveryTime->text();
  result.untilDuration = optUntilDuration->isChecked();
  result.untilTime = dtpUntilTime->time();
  result.duration = txtDuration->text();
  return result;
}

void frmTaskEdit::applyEnabling() {
  // All enabling follows from the controls' current values.
  const TaskEditValues::Enabling on = values().enabling();
  for (QWidget* control : std::initializer_list<QWidget*>{lblStartTime, dtpStartTime, lblStartDate, dtpStartDate}) {
    control->setEnabled(on.startTimeAndDate);
  }
  chkEndDate->setEnabled(on.endDateBox);
  dtpEndDate->setEnabled(on.endDatePicker);
  for (QWidget* control : std::initializer_list<QWidget*>{lblEveryDate, txtEveryDate, udEveryDate, lblDays}) {
    control->setEnabled(on.everyDate);
  }
  // Disabling the frame also disables every child in it.
  fraRepeat->setEnabled(on.repeatBox);
  for (QWidget* control : std::initializer_list<QWidget*>{lblEveryTime, txtEveryTime, udEveryTime, lblMinutes,
                                                          lblUntil, optUntilTime, optUntilDuration}) {
    control->setEnabled(on.repeatControls);
  }
  for (QWidget* control : std::initializer_list<QWidget*>{txtDuration, udDuration, lblDurationMinutes}) {
    control->setEnabled(on.duration);
  }
  dtpUntilTime->setEnabled(on.untilTime);
}

QLineEdit* frmTaskEdit::numberBox(NumberBox box) const {
  switch (box) {
    case NumberBox::EveryDate: return txtEveryDate;
    case NumberBox::EveryTime: return txtEveryTime;
    case NumberBox::Duration: return txtDuration;
  }
  // Reached only for a value outside the enum.
  return txtEveryDate;
}

bool frmTaskEdit::checkNumberBox(NumberBox box) {
  QLineEdit* edit = numberBox(box);
  const TaskEditValues::Check result = TaskEditValues::check(box, edit->text());
  if (result == TaskEditValues::Check::Valid) return true;
  // Set while the message box and the focus move run, so the FocusOut events they cause pass
  // through the filter unchecked.
  checking_ = true;
  if (result == TaskEditValues::Check::OutOfRange) {
    // Only an out-of-range value shows a message; any other invalid result just takes the focus
    // back and selects the text.
    prompts().messageBox(TaskEditValues::outOfRangeMessage(box), MsgBox::Exclamation, windowTitle());
  }
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  checking_ = false;
  return false;
}

bool frmTaskEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut || checking_) return QDialog::eventFilter(watched, event);
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // Leaving the window, opening a popup, disabling the box or going to
  // Cancel is not leaving the box for another value.
  if (!edit || !edit->isEnabled() || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
      QApplication::focusWidget() == cmdCancel) {
    // The event is passed on unchanged.
    return QDialog::eventFilter(watched, event);
  }
  for (NumberBox box : {NumberBox::EveryDate, NumberBox::EveryTime, NumberBox::Duration}) {
    if (numberBox(box) != edit) continue;
    // The check is deferred with a zero-delay single shot, so the message box and focus change run
    // after the current focus change ends.
    if (TaskEditValues::check(box, edit->text()) != TaskEditValues::Check::Valid) {
      // The focus is taken back once the move that is under way has ended.
      QTimer::singleShot(0, this, [this, box] { checkNumberBox(box); });
    }
  }
  // The filter never consumes the event.
  return QDialog::eventFilter(watched, event);
}

void frmTaskEdit::okClicked() {
  // Enter presses OK without leaving the box it was typed in.
  if (const std::optional<NumberBox> invalid = values().firstInvalidBox()) {
    // The first invalid box gets the message and the focus, and the dialog stays open.
    checkNumberBox(*invalid);
    return;
  }
  m_bCancel = false;
  accept();
}

void frmTaskEdit::reject() {
  // Esc and the close box also reach here, so each of them reads as a cancel.
  m_bCancel = true;
  QDialog::reject();
}

}  // namespace tarvix
