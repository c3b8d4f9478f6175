#pragma once

#include <QDialog>

#include "scheduler/TaskEditValues.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace tarvix {

class ScriptList;
class UpDown;

// The task editor: a fixed modal dialog that makes or changes one task.
//
//   frmTaskEdit editor(project.scripts(), owner);
//   editor.fillFrom(task);               // only when editing a task
//   editor.exec();
//   if (!editor.m_bCancel) use(editor.GetSettingData());
//
// The file list offers the script list's file names (any text may be
// typed); the pickers start at the clock's now. Controls are enabled by the
// chosen type and the ticks. The number boxes keep the focus while their
// text is not a whole number in their range, and OK does not close the
// dialog on such a box either.
class frmTaskEdit : public QDialog {
  Q_OBJECT

 public:
  explicit frmTaskEdit(const ScriptList& scripts, QWidget* owner = nullptr);

  // Shows a task for editing.
  void fillFrom(const clsTaskSetting& task);
  // The controls' values.
  TaskEditValues values() const;
  // The task the controls describe (next start and window end not set).
  clsTaskSetting GetSettingData() const { return values().GetSettingData(); }

  // True unless the dialog was left with OK.
  bool m_bCancel = false;

  // OK: closes the dialog unless a number box holds a value it cannot take.
  void okClicked();
  void reject() override;

  QComboBox* cmbFileName = nullptr;
  QLineEdit* txtStartup = nullptr;
  QComboBox* cmbTaskType = nullptr;
  QLabel* lblStartTime = nullptr;
  QTimeEdit* dtpStartTime = nullptr;
  QLabel* lblStartDate = nullptr;
  QDateEdit* dtpStartDate = nullptr;
  QCheckBox* chkEndDate = nullptr;
  QDateEdit* dtpEndDate = nullptr;
  QLabel* lblEveryDate = nullptr;
  QLineEdit* txtEveryDate = nullptr;
  UpDown* udEveryDate = nullptr;
  QLabel* lblDays = nullptr;
  QGroupBox* fraRepeat = nullptr;
  QCheckBox* chkRepeat = nullptr;
  QLabel* lblEveryTime = nullptr;
  QLineEdit* txtEveryTime = nullptr;
  UpDown* udEveryTime = nullptr;
  QLabel* lblMinutes = nullptr;
  QLabel* lblUntil = nullptr;
  QRadioButton* optUntilTime = nullptr;  // optUntil(0)
  QTimeEdit* dtpUntilTime = nullptr;
  QRadioButton* optUntilDuration = nullptr;  // optUntil(1)
  QLineEdit* txtDuration = nullptr;
  UpDown* udDuration = nullptr;
  QLabel* lblDurationMinutes = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* numberBox(TaskEditValues::NumberBox box) const;
  void buildControls();
  void applyEnabling();
  // Checks a number box; false (focus kept, text selected) when it cannot
  // be taken.
  bool checkNumberBox(TaskEditValues::NumberBox box);

  bool checking_ = false;
};

}  // namespace tarvix
