/*
 * Builds the macro dialog's controls and moves values between its fields and a MacroEditor holding
 * copies of the project's slots. Choosing another entry in cmbMacro first stores the fields into
 * the slot shown until then and then shows the new one. FillMacroList rebuilds the list with
 * filling_ raised, so the currentIndexChanged signals it causes store nothing. Only okClicked
 * commits the slots to the project; closing any other way drops the editor and its copies.
 */
#include "macros/windows/frmMacroEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "macros/MacroEditor.h"
#include "project/Project.h"
#include "project/ScriptFileNames.h"

namespace tarvix {

frmMacroEdit::frmMacroEdit(Project& project, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      project_(project),
      editor_(std::make_unique<MacroEditor>(project)) {
  setObjectName(QStringLiteral("frmMacroEdit"));
  // The title and captions carry text numbers that LocalizeForm resolves, so it runs only after
  // buildControls has created every control.
  setWindowTitle(QStringLiteral("Macro#7000"));
  setModal(true);
  buildControls();
  LocalizeForm(this);
  // The first script name is selected, or none (-1) when the project lists no scripts;
  // FillMacroList then sets the edit text to the shown slot's file name anyway.
  cmbFileName->addItems(scriptFileNames(project_.scripts()));
  cmbFileName->setCurrentIndex(cmbFileName->count() > 0 ? 0 : -1);
  // Runs before the connections below, so filling the list at construction never reaches
  // macroChosen.
  FillMacroList(0);

  connect(cmbMacro, &QComboBox::currentIndexChanged, this, &frmMacroEdit::macroChosen);
  connect(cmdClear, &QPushButton::clicked, this, &frmMacroEdit::clearShown);
  connect(cmdClearAll, &QPushButton::clicked, this, &frmMacroEdit::clearAll);
  connect(cmdOK, &QPushButton::clicked, this, &frmMacroEdit::okClicked);
  connect(cmdCancel, &QPushButton::clicked, this, &frmMacroEdit::reject);
  // Locks the dialog to its layout's size hint, so it cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmMacroEdit::~frmMacroEdit() = default;

void frmMacroEdit::buildControls() {
  const auto makeLabel = [](const char* name, const char* caption, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
  };
  const auto makeButton = [this](const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    // With auto-default off, Enter presses only cmdOK, the default button, and not whichever
    // button has focus.
    button->setAutoDefault(false);
    return button;
  };
  cmbMacro = new QComboBox(this);
  cmbMacro->setObjectName(QStringLiteral("cmbMacro"));
  cmbMacro->setMinimumWidth(220);
  auto* choice = new QHBoxLayout;
  choice->addWidget(makeLabel("lblMacro", "Macro No. : #7009", this));
  choice->addWidget(cmbMacro, 1);

  auto* slot = new QGroupBox(this);
  slot->setObjectName(QStringLiteral("fraMacro"));
  chkEnabled = new QCheckBox(QStringLiteral("Enabled#7002"), slot);
  chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
  cmbFileName = new QComboBox(slot);
  cmbFileName->setObjectName(QStringLiteral("cmbFileName"));
  // Editable with NoInsert: a typed file name stays in the edit text only and is not added to the
  // list; fields reads it through currentText.
  cmbFileName->setEditable(true);
  cmbFileName->setInsertPolicy(QComboBox::NoInsert);
  cmbFileName->setMinimumWidth(300);
  // "Main" is only the initial text; ShowMacro replaces it with the shown slot's startup in the
  // constructor's FillMacroList.
  txtStartup = new QLineEdit(QStringLiteral("Main"), slot);
  txtStartup->setObjectName(QStringLiteral("txtStartup"));
  txtToolHint = new QLineEdit(slot);
  txtToolHint->setObjectName(QStringLiteral("txtToolHint"));
  cmdClear = new QPushButton(QStringLiteral("Clear#7003"), slot);
  cmdClear->setObjectName(QStringLiteral("cmdClear0"));
  cmdClear->setAutoDefault(false);
  auto* grid = new QGridLayout(slot);
  grid->addWidget(chkEnabled, 0, 0, 1, 2);
  grid->addWidget(makeLabel("lblFileName", "File : #7006", slot), 1, 0);
  grid->addWidget(cmbFileName, 1, 1);
  grid->addWidget(makeLabel("lblStartup", "Startup : #7005", slot), 2, 0);
  grid->addWidget(txtStartup, 2, 1);
  grid->addWidget(makeLabel("lblToolHint", "Tool Hint : #7004", slot), 3, 0);
  grid->addWidget(txtToolHint, 3, 1);
  grid->addWidget(cmdClear, 4, 1, Qt::AlignRight);
  grid->setColumnStretch(1, 1);

  cmdClearAll = makeButton("cmdClear1", "Clear All#7001");
  cmdOK = makeButton("cmdOK", "OK#7008");
  cmdOK->setDefault(true);
  cmdCancel = makeButton("cmdCancel", "Cancel#7007");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdClearAll);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(slot);
  layout->addLayout(buttons);
}

void frmMacroEdit::ShowMacro() {
  const clsMacroSetting& shown = editor_->shown();
  cmbFileName->setEditText(shown.strFileName);
  txtStartup->setText(shown.strStartup);
  txtToolHint->setText(shown.strToolHint);
  chkEnabled->setChecked(shown.bEnabled);
}

// Builds a fresh setting from the controls alone; any member of clsMacroSetting other than these
// four keeps its default-constructed value.
clsMacroSetting frmMacroEdit::fields() const {
  clsMacroSetting result;
  result.strFileName = cmbFileName->currentText();
  result.strStartup = txtStartup->text();
  result.strToolHint = txtToolHint->text();
  result.bEnabled = chkEnabled->isChecked();
  return result;
}

// clear, addItem and setCurrentIndex all emit currentIndexChanged; without filling_ each emission
// would store the fields into a slot. Each item's data is its function-key number, slot + 1.
void frmMacroEdit::FillMacroList(int position) {
  filling_ = true;
  cmbMacro->clear();
  const QStringList labels = editor_->labels();
  for (int slot = 0; slot < labels.size(); ++slot) cmbMacro->addItem(labels[slot], slot + 1);
  editor_->show(position);
  ShowMacro();
  cmbMacro->setCurrentIndex(position);
  filling_ = false;
}

// stored is read before choose because choose moves the position. If F3 is shown and F5 is picked,
// the fields go into slot 2, row 2's label is redone with its possibly edited tool hint, and slot
// 4 is shown.
void frmMacroEdit::macroChosen(int position) {
  if (filling_ || position < 0) return;
  const int stored = editor_->position();
  editor_->choose(position, fields());
  cmbMacro->setItemText(stored, editor_->label(stored));
  ShowMacro();
}

void frmMacroEdit::clearShown() {
  // The whole list is rebuilt because the emptied slot's label changes, and FillMacroList also
  // reloads the fields from the now-empty slot; unstored edits to that slot are dropped.
  editor_->clearShown();
  FillMacroList(editor_->position());
}

void frmMacroEdit::clearAll() {
  // DefaultButton2 makes No the default; any answer but Yes leaves every working slot untouched.
  const int answer = prompts().messageBox(LStr(7010), int(MsgBox::YesNo) | MsgBox::Question | MsgBox::DefaultButton2,
                                          applicationTitle());
  if (answer != MsgBox::Yes) return;
  editor_->clearAll();
  FillMacroList(0);
}

void frmMacroEdit::okClicked() {
  // commit stores the fields first, so edits to the shown slot that no list change has stored yet
  // are kept.
  editor_->commit(project_, fields());
  accept();
}

}  // namespace tarvix
