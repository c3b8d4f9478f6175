/*
 * Builds the project properties dialog. It holds shutdown-watch options that take effect at once,
 * options that take effect after reopening, and a button into the object-reference editor. The
 * constructor lays out the widgets, localizes them, loads the project's user-shared objects into
 * the reference form, and fills the widgets from a PropertiesForm read from the project. accept
 * checks each number box, gathers the widgets back into a PropertiesForm, and applies it together
 * with the reference editor's list. While an external editor has the model file open, closing is
 * refused.
 */
#include "project/windows/frmProperty.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "platform/FileDialog.h"
#include "platform/ShellRun.h"
#include "project/Project.h"
#include "project/windows/CheckedLineEdit.h"
#include "project/windows/frmReference.h"

namespace tarvix {

namespace {

// The priority choices are texts 153 to 158, added in this order, so the combo box index is the
// priority index that the form stores.
constexpr int kFirstPriorityText = 153;
constexpr int kPriorityCount = 6;

// Text 9011 holds blanks where the Vars number box stands: the parts before
// and after them.
QPair<QString, QString> aroundTheBox(const QString& text) {
  // Splits at the first double blank and skips every blank after it. For example, "Set  to 1"
  // gives "Set" and "to 1". Text with no double blank stays whole in the first part.
  const qsizetype gap = text.indexOf(QStringLiteral("  "));
  if (gap < 0) return {text, QString()};
  qsizetype after = gap;
  while (after < text.size() && text[after] == u' ') ++after;
  return {text.left(gap), text.mid(after)};
}

// Wraps the form's check in a plain function, so it can be handed to the Vars number box and the
// shutdown wait box.
bool isWholeNumber(const QString& text) { return PropertiesForm::isWholeNumberText(text); }

}  // namespace

frmProperty::frmProperty(Project& project, QWidget* owner) : QDialog(owner), project_(project) {
  setObjectName(QStringLiteral("frmProperty"));
  setWindowTitle(QStringLiteral("Project Properties#9000"));
  buildLayout();
  // Localizing runs after buildLayout, so every captioned widget already exists.
  LocalizeForm(this);
  reference = new frmReference(this);
  // The reference form is loaded here once, so edits made in it survive repeated presses of Refer
  // until OK applies them.
  reference->LoadListObject(project_.m_colObjects);
  showForm(PropertiesForm::of(project_));
}

frmProperty::~frmProperty() = default;

void frmProperty::buildLayout() {
  chkShutdown = new QCheckBox(QStringLiteral("Shutdown after waiting time when the following condition was satisfied.#9004"), this);
  txtVarsID = new CheckedLineEdit(isWholeNumber, this);
  txtShutdownDelay = new CheckedLineEdit(isWholeNumber, this);
  chkTaskDelay = new QCheckBox(QStringLiteral("If TaskScheduler started a task during shutdown, wait for the specified time. #9001"), this);
  txtTaskDelay = new CheckedLineEdit(&PropertiesForm::isTaskDelayText, this);
  chkSaveHelp = new QCheckBox(QStringLiteral("Save Vars.Help into the project file#9003"), this);
  chkQdb = new QCheckBox(QStringLiteral("* Create user-shared objects#9005"), this);
  cmdReferObject = new QPushButton(QStringLiteral("&Refer...#9017"), this);
  chkPreload = new QCheckBox(QStringLiteral("* Preload IXO model : #9006"), this);
  txtPreCRDFile = new QLineEdit(this);
  cmdRefer = new QPushButton(QStringLiteral("...#9007"), this);
  cmdEdit = new QPushButton(QStringLiteral("&Edit...#9018"), this);
  chkPriority = new QCheckBox(QStringLiteral("* Change process priority of IxoScript : #9002"), this);
  cmbPriority = new QComboBox(this);
  chkData = new QCheckBox(QStringLiteral("* Change Data Sheet size : #9008"), this);
  // The row box and the column box check against different limits, kMaxRows and kMaxColumns.
  txtDataSize[0] = new CheckedLineEdit([](const QString& t) { return PropertiesForm::isSizeText(t, PropertiesForm::kMaxRows); }, this);
  txtDataSize[1] = new CheckedLineEdit([](const QString& t) { return PropertiesForm::isSizeText(t, PropertiesForm::kMaxColumns); }, this);
  cmdOK = new QPushButton(QStringLiteral("OK#9014"), this);
  cmdCancel = new QPushButton(QStringLiteral("Cancel#9015"), this);
  cmdOK->setDefault(true);
  for (int i = 0; i < kPriorityCount; ++i) cmbPriority->addItem(LStr(kFirstPriorityText + i));
  for (QLineEdit* box : {static_cast<QLineEdit*>(txtVarsID), static_cast<QLineEdit*>(txtShutdownDelay),
                         static_cast<QLineEdit*>(txtTaskDelay), static_cast<QLineEdit*>(txtDataSize[0]),
                         static_cast<QLineEdit*>(txtDataSize[1])}) {
    box->setMaximumWidth(80);
  }

  // Text 9011 is split around its blanks, so the Vars box sits between its two parts on row 1.
  const auto [beforeBox, afterBox] = aroundTheBox(LStr(9011));
  auto* immediate = new QGroupBox(this);
  auto* shutdown = new QGridLayout(immediate);
  shutdown->addWidget(chkShutdown, 0, 0, 1, 5);
  shutdown->addWidget(new QLabel(QStringLiteral("Condition : #9016"), this), 1, 0);
  shutdown->addWidget(new QLabel(beforeBox.trimmed(), this), 1, 1);
  shutdown->addWidget(txtVarsID, 1, 2);
  shutdown->addWidget(new QLabel(afterBox.trimmed(), this), 1, 3);
  shutdown->addWidget(new QLabel(QStringLiteral("Waiting Time (s) : #9012"), this), 2, 0);
  shutdown->addWidget(txtShutdownDelay, 2, 2);
  shutdown->addWidget(chkTaskDelay, 3, 0, 1, 5);
  shutdown->addWidget(new QLabel(QStringLiteral("Waiting Time (s) : #9009"), this), 4, 0);
  shutdown->addWidget(txtTaskDelay, 4, 2);
  shutdown->addWidget(chkSaveHelp, 5, 0, 1, 5);
  // Column 4 takes the spare width, so the number boxes in column 2 keep their narrow size.
  shutdown->setColumnStretch(4, 1);

  // The options marked with an asterisk, which take effect only after reopening, go in a second
  // group.
  auto* reopen = new QGroupBox(this);
  auto* options = new QGridLayout(reopen);
  options->addWidget(chkQdb, 0, 0);
  options->addWidget(cmdReferObject, 0, 3);
  options->addWidget(chkPreload, 1, 0);
  options->addWidget(txtPreCRDFile, 1, 1, 1, 2);
  auto* modelButtons = new QHBoxLayout;
  modelButtons->addWidget(cmdRefer);
  modelButtons->addWidget(cmdEdit);
  options->addLayout(modelButtons, 1, 3);
  options->addWidget(chkPriority, 2, 0);
  options->addWidget(cmbPriority, 2, 1, 1, 2);
  options->addWidget(chkData, 3, 0);
  auto* size = new QHBoxLayout;
  size->addWidget(txtDataSize[0]);
  size->addWidget(new QLabel(QStringLiteral("x#9010"), this));
  size->addWidget(txtDataSize[1]);
  size->addStretch();
  options->addLayout(size, 3, 1, 1, 3);
  options->setColumnStretch(1, 1);
  cmdRefer->setMaximumWidth(32);
  txtPreCRDFile->setMinimumWidth(260);

  auto* note = new QLabel(QStringLiteral("(*) These options are applied after saving this project file and restarting Tarvix. #9013"), this);
  note->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(immediate);
  layout->addWidget(reopen);
  layout->addWidget(note);
  layout->addLayout(buttons);

  // The enabling rules read every checkbox, so one slot serves all five toggles.
  for (QCheckBox* box : {chkShutdown, chkTaskDelay, chkPreload, chkPriority, chkData}) {
    connect(box, &QCheckBox::toggled, this, &frmProperty::applyEnablingRules);
  }
  connect(cmdRefer, &QPushButton::clicked, this, &frmProperty::chooseModelFile);
  connect(cmdEdit, &QPushButton::clicked, this, &frmProperty::editModelFile);
  // The reference editor runs modally; its changes stay in the reference form until OK hands them
  // to apply.
  connect(cmdReferObject, &QPushButton::clicked, this, [this] { reference->exec(); });
  connect(cmdOK, &QPushButton::clicked, this, &frmProperty::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &frmProperty::reject);
}

void frmProperty::showForm(const PropertiesForm& f) {
  chkShutdown->setChecked(f.shutdown);
  txtVarsID->setText(f.varsId);
  txtShutdownDelay->setText(f.shutdownDelay);
  chkTaskDelay->setChecked(f.taskDelay);
  txtTaskDelay->setText(f.taskDelaySeconds);
  chkSaveHelp->setChecked(f.saveHelp);
  chkQdb->setChecked(f.createObjects);
  chkPreload->setChecked(f.preload);
  txtPreCRDFile->setText(f.modelFile);
  chkPriority->setChecked(f.priority);
  cmbPriority->setCurrentIndex(f.priorityIndex);
  chkData->setChecked(f.changeSize);
  txtDataSize[0]->setText(f.rows);
  txtDataSize[1]->setText(f.columns);
  // Needed after the values are set: setChecked emits toggled only when the state changes, so a
  // box left unchanged would not update its controls.
  applyEnablingRules();
}

PropertiesForm frmProperty::form() const {
  PropertiesForm f;
  f.shutdown = chkShutdown->isChecked();
  f.varsId = txtVarsID->text();
  f.shutdownDelay = txtShutdownDelay->text();
  f.taskDelay = chkTaskDelay->isChecked();
  f.taskDelaySeconds = txtTaskDelay->text();
  f.saveHelp = chkSaveHelp->isChecked();
  f.createObjects = chkQdb->isChecked();
  f.preload = chkPreload->isChecked();
  f.modelFile = txtPreCRDFile->text();
  f.priority = chkPriority->isChecked();
  f.priorityIndex = cmbPriority->currentIndex();
  f.changeSize = chkData->isChecked();
  f.rows = txtDataSize[0]->text();
  f.columns = txtDataSize[1]->text();
  return f;
}

void frmProperty::applyEnablingRules() {
  // A disabled number box counts as accepted, so turning an option off also turns off its check
  // when focus leaves or OK is pressed.
  txtVarsID->setEnabled(chkShutdown->isChecked());
  txtShutdownDelay->setEnabled(chkShutdown->isChecked());
  txtTaskDelay->setEnabled(chkTaskDelay->isChecked());
  txtPreCRDFile->setEnabled(chkPreload->isChecked());
  // cmdEdit stays enabled whatever the tick; editModelFile checks the path itself.
  cmdRefer->setEnabled(chkPreload->isChecked());
  cmbPriority->setEnabled(chkPriority->isChecked());
  txtDataSize[0]->setEnabled(chkData->isChecked());
  txtDataSize[1]->setEnabled(chkData->isChecked());
}

void frmProperty::chooseModelFile() {
  const QString file = ShowFileDialog(FileDialogMode::Open, LStr(159), LStr(160));
  // An empty name from the file dialog leaves the path as it was.
  if (!file.isEmpty()) txtPreCRDFile->setText(file);
}

void frmProperty::editModelFile() {
  const QString file = txtPreCRDFile->text();
  // Nothing happens for an empty path or for a path that is not an existing file.
  if (file.isEmpty() || !QFileInfo(file).isFile()) return;
  const ProcessHandle editor = ShellRun(QStringLiteral("edit"), file, 1);
  // A zero handle means no editor was started, and text 244 says so.
  if (editor == 0) {
    prompts().messageBox(LStr(244), MsgBox::Exclamation, applicationTitle());
    return;
  }
  // The flag stays set across the wait, so refusedWhileEditing, called by accept, done and
  // closeEvent, refuses to close the dialog meanwhile.
  editingModel_ = true;
  WaitForProcessEnd(editor);
  editingModel_ = false;
}

bool frmProperty::refusedWhileEditing() {
  if (!editingModel_) return false;
  prompts().messageBox(LStr(243), MsgBox::Exclamation, applicationTitle());
  return true;
}

void frmProperty::accept() {
  // A box whose text would not pass its check keeps the dialog open with the
  // focus on it, as leaving the box would have.
  for (CheckedLineEdit* box : {txtVarsID, txtShutdownDelay, txtTaskDelay, txtDataSize[0], txtDataSize[1]}) {
    // The boxes are tested in display order, so the first refused box gets the focus.
    if (!box->isAccepted()) {
      box->reclaimFocus();
      return;
    }
  }
  // This runs after the box checks, so a bad number takes the focus even while the model file is
  // being edited.
  if (refusedWhileEditing()) return;
  // apply writes the form into the project together with the reference editor's working list. Its
  // outcome says whether that list was kept as it was and whether a reopen is needed.
  const PropertiesForm::Outcome outcome = form().apply(project_, reference->editor());
  if (outcome.objectListKept) reference->SaveListObject();  // tells the user; the old list stays
  // Text 9013 has the same number as the dialog's note about options applied after saving and
  // restarting.
  if (outcome.reopenNeeded) prompts().messageBox(LStr(9013), MsgBox::Information, applicationTitle());
  // Emitted on every OK, changed or not, so listeners can read the shutdown settings again.
  emit project_.shutdownWatchChanged();
  QDialog::accept();
}

void frmProperty::done(int result) {
  // Cancel, Escape and accept all reach done, so none of them can dismiss the dialog while the
  // model file is being edited.
  if (refusedWhileEditing()) return;
  QDialog::done(result);
}

void frmProperty::closeEvent(QCloseEvent* event) {
  // The event is ignored before QDialog::closeEvent runs, so the dialog stays open and the warning
  // shows once.
  if (editingModel_) {
    refusedWhileEditing();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace tarvix
