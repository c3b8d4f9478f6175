#include "mainwindow/windows/frmOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "platform/FileDialog.h"
#include "platform/windows/FieldState.h"

namespace tarvix {

namespace {

constexpr int kProjectFilterText = 207;
constexpr int kIndent = 20;

int checkOf(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

frmOption::frmOption(AppOptions& options, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options) {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("Option#8000"));
  buildLayout();
  LocalizeForm(this);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  chkOpenPrj->setChecked(options_.m_chkOpenPrj == 1);
  txtPrjFile->setText(options_.m_txtPrjFile);
  chkScheduler->setChecked(options_.m_chkScheduler == 1);
  chkTaskTray->setChecked(options_.m_chkTaskTray == 1);
  chkMinimize->setChecked(options_.m_chkMinimize == 1);
  chkLoadHelp->setChecked(options_.m_chkLoadHelp == 1);
  chkPanelx->setChecked(options_.m_chkPanelx == 1);
  chkOpenPrjClick();
  chkTaskTrayClick();
}

void frmOption::buildLayout() {
  chkOpenPrj = new QCheckBox(QStringLiteral("Open project when starting : #8009"), this);
  txtPrjFile = new QLineEdit(this);
  cmdRefer = new QPushButton(QStringLiteral("...#8008"), this);
  chkScheduler = new QCheckBox(QStringLiteral("Run Scheduler when starting.#8006"), this);
  chkTaskTray = new QCheckBox(QStringLiteral("Add to TaskTray when the main window is minimized.#8007"), this);
  chkMinimize = new QCheckBox(QStringLiteral("Minimize the main window when starting.#8005"), this);
  chkLoadHelp = new QCheckBox(QStringLiteral("Load Vars.Help saved in the project file.#8004"), this);
  chkPanelx = new QCheckBox(QStringLiteral("Shutdown when Panel [x] was clicked during [Run] mode.#8003"), this);
  cmdOK = new QPushButton(QStringLiteral("OK#8002"), this);
  cmdCancel = new QPushButton(QStringLiteral("Cancel#8001"), this);
  cmdOK->setDefault(true);
  txtPrjFile->setMinimumWidth(320);
  cmdRefer->setFixedWidth(cmdRefer->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);

  auto* frame = new QGroupBox(this);
  auto* grid = new QGridLayout(frame);
  grid->setColumnMinimumWidth(0, kIndent);
  grid->addWidget(chkOpenPrj, 0, 0, 1, 3);
  grid->addWidget(txtPrjFile, 1, 1);
  grid->addWidget(cmdRefer, 1, 2);
  grid->addWidget(chkScheduler, 2, 1, 1, 2);
  grid->addWidget(chkTaskTray, 3, 0, 1, 3);
  grid->addWidget(chkMinimize, 4, 1, 1, 2);
  grid->addWidget(chkLoadHelp, 5, 0, 1, 3);
  grid->addWidget(chkPanelx, 6, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);

  connect(chkOpenPrj, &QCheckBox::clicked, this, &frmOption::chkOpenPrjClick);
  connect(chkTaskTray, &QCheckBox::clicked, this, &frmOption::chkTaskTrayClick);
  connect(cmdRefer, &QPushButton::clicked, this, &frmOption::cmdReferClick);
  connect(cmdOK, &QPushButton::clicked, this, &frmOption::cmdOKClick);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOption::chkOpenPrjClick() {
  const bool on = chkOpenPrj->isChecked();
  on ? EnableField(txtPrjFile) : DisableField(txtPrjFile);
  cmdRefer->setEnabled(on);
  chkScheduler->setEnabled(on);
}

void frmOption::chkTaskTrayClick() { chkMinimize->setEnabled(chkTaskTray->isChecked()); }

void frmOption::cmdReferClick() {
  const QString chosen = ShowFileDialog(FileDialogMode::Open, LStr(kProjectFilterText), QString());
  if (!chosen.isEmpty()) txtPrjFile->setText(chosen);
}

void frmOption::cmdOKClick() {
  options_.m_chkOpenPrj = checkOf(chkOpenPrj);
  options_.m_txtPrjFile = txtPrjFile->text();
  options_.m_chkScheduler = checkOf(chkScheduler);
  options_.m_chkTaskTray = checkOf(chkTaskTray);
  options_.m_chkMinimize = checkOf(chkMinimize);
  options_.m_chkLoadHelp = checkOf(chkLoadHelp);
  options_.m_chkPanelx = checkOf(chkPanelx);
  accept();
}

}  // namespace tarvix
