/*
 * Builds the modal Option dialog over two records held by reference: the application options and
 * the web console options. The constructor builds the controls, runs LocalizeForm, fills each
 * control from the records and then calls the click handlers once, so the dependent controls start
 * enabled or disabled to match. While the dialog is open, the handlers only change which controls
 * are enabled and whether the TLS warning shows. The records change only in cmdOKClick, which
 * copies the controls back and accepts.
 */
#include "mainwindow/windows/frmOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "platform/FileDialog.h"
#include "platform/windows/FieldState.h"

namespace tarvix {

namespace {

// Text ids passed to LStr for the file dialog filters: one for the start-up project browse button,
// one for the web certificate and key browse buttons.
constexpr int kProjectFilterText = 207;
constexpr int kPemFilterText = 27066;
// Minimum width of grid column 0, so rows placed from column 1 sit indented under the check box
// that governs them.
constexpr int kIndent = 20;

// Checked gives 1 and unchecked gives 0, the form the option records keep their flags in.
int checkOf(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

// With no web record passed in, the web part edits the dialog's own ownWeb_ member, starting from
// its defaults, and shows an empty token.
frmOption::frmOption(AppOptions& options, QWidget* owner) : frmOption(options, ownWeb_, QString(), owner) {}

// The window flags give a title bar with only a close button; with the fixed size constraint set
// below, the dialog cannot be resized.
frmOption::frmOption(AppOptions& options, WebConsoleOptions& web, const QString& token, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options),
      web_(web) {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("Option#8000"));
  buildLayout();
  LocalizeForm(this);
  // This is set after LocalizeForm, so the fixed size fits the controls as they stand once
  // LocalizeForm has run.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // A flag counts as set only when it equals 1; any other stored value leaves the box clear.
  chkOpenPrj->setChecked(options_.m_chkOpenPrj == 1);
  txtPrjFile->setText(options_.m_txtPrjFile);
  chkScheduler->setChecked(options_.m_chkScheduler == 1);
  chkTaskTray->setChecked(options_.m_chkTaskTray == 1);
  chkMinimize->setChecked(options_.m_chkMinimize == 1);
  chkLoadHelp->setChecked(options_.m_chkLoadHelp == 1);
  chkPanelx->setChecked(options_.m_chkPanelx == 1);
  // setChecked does not emit clicked, so the handlers are called here to match the enabled states
  // to the loaded values; for example, m_chkOpenPrj 0 disables the path field, its browse button
  // and the scheduler box.
  chkOpenPrjClick();
  chkTaskTrayClick();

  chkWeb->setChecked(web_.enabled == 1);
  spnWebPort->setValue(web_.port);
  chkWebOthers->setChecked(web_.otherComputers == 1);
  txtWebCertificate->setText(web_.certificateFile);
  txtWebKey->setText(web_.keyFile);
  // The token is only shown, in a read-only field, and OK never copies it back.
  txtWebToken->setText(token);
  // Sets the web fields' enabled state and the warning from the loaded values, for the same reason
  // as the calls above.
  webFieldsChanged();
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
  // The browse button is four dots wide plus 16 pixels; the web part's browse buttons copy this
  // width, which is why buildWebLayout runs after this line.
  cmdRefer->setFixedWidth(cmdRefer->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);

  auto* frame = new QGroupBox(this);
  auto* grid = new QGridLayout(frame);
  // Rows that depend on another box start at column 1 and so sit indented: the path row and the
  // scheduler box under chkOpenPrj, and chkMinimize under chkTaskTray. The independent boxes span
  // all three columns from column 0.
  grid->setColumnMinimumWidth(0, kIndent);
  grid->addWidget(chkOpenPrj, 0, 0, 1, 3);
  grid->addWidget(txtPrjFile, 1, 1);
  grid->addWidget(cmdRefer, 1, 2);
  grid->addWidget(chkScheduler, 2, 1, 1, 2);
  grid->addWidget(chkTaskTray, 3, 0, 1, 3);
  grid->addWidget(chkMinimize, 4, 1, 1, 2);
  grid->addWidget(chkLoadHelp, 5, 0, 1, 3);
  grid->addWidget(chkPanelx, 6, 0, 1, 3);
  // Column 1 takes any spare width, so the path field grows rather than the browse button.
  grid->setColumnStretch(1, 1);

  buildWebLayout();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(fraWeb);
  layout->addLayout(buttons);

  // clicked fires only on user action, which is why the constructor calls these two handlers
  // itself.
  connect(chkOpenPrj, &QCheckBox::clicked, this, &frmOption::chkOpenPrjClick);
  connect(chkTaskTray, &QCheckBox::clicked, this, &frmOption::chkTaskTrayClick);
  connect(cmdRefer, &QPushButton::clicked, this, &frmOption::cmdReferClick);
  connect(cmdOK, &QPushButton::clicked, this, &frmOption::cmdOKClick);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOption::buildWebLayout() {
  fraWeb = new QGroupBox(QStringLiteral("Web console#27060"), this);
  chkWeb = new QCheckBox(QStringLiteral("Turn on the web console#27061"), fraWeb);
  spnWebPort = new QSpinBox(fraWeb);
  // Port 0 is excluded; the box keeps a value between 1 and 65535.
  spnWebPort->setRange(1, 65535);
  chkWebOthers = new QCheckBox(QStringLiteral("Allow other computers#27063"), fraWeb);
  lblWebWarning = new QLabel(QStringLiteral("Other computers connect without TLS#27064"), fraWeb);
  lblWebWarning->setWordWrap(true);
  lblWebWarning->setStyleSheet(QStringLiteral("color: #b00020;"));
  txtWebCertificate = new QLineEdit(fraWeb);
  cmdWebCertificate = new QPushButton(QStringLiteral("...#8008"), fraWeb);
  txtWebKey = new QLineEdit(fraWeb);
  cmdWebKey = new QPushButton(QStringLiteral("...#8008"), fraWeb);
  txtWebToken = new QLineEdit(fraWeb);
  txtWebToken->setReadOnly(true);
  for (QPushButton* button : {cmdWebCertificate, cmdWebKey}) button->setFixedWidth(cmdRefer->width());

  auto* grid = new QGridLayout(fraWeb);
  grid->addWidget(chkWeb, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Port#27062"), fraWeb), 1, 0);
  grid->addWidget(spnWebPort, 1, 1, Qt::AlignLeft);
  grid->addWidget(chkWebOthers, 2, 0, 1, 3);
  grid->addWidget(lblWebWarning, 3, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Certificate file (PEM)#27065"), fraWeb), 4, 0);
  grid->addWidget(txtWebCertificate, 4, 1);
  grid->addWidget(cmdWebCertificate, 4, 2);
  grid->addWidget(new QLabel(QStringLiteral("Key file (PEM)#27067"), fraWeb), 5, 0);
  grid->addWidget(txtWebKey, 5, 1);
  grid->addWidget(cmdWebKey, 5, 2);
  grid->addWidget(new QLabel(QStringLiteral("Access token#27068"), fraWeb), 6, 0);
  grid->addWidget(txtWebToken, 6, 1, 1, 2);
  grid->setColumnStretch(1, 1);

  // The two check boxes and any change to either path field, typed or set by chooseWebFile through
  // setText, re-evaluate the fields and the warning.
  connect(chkWeb, &QCheckBox::clicked, this, &frmOption::webFieldsChanged);
  connect(chkWebOthers, &QCheckBox::clicked, this, &frmOption::webFieldsChanged);
  connect(txtWebCertificate, &QLineEdit::textChanged, this, &frmOption::webFieldsChanged);
  connect(txtWebKey, &QLineEdit::textChanged, this, &frmOption::webFieldsChanged);
  connect(cmdWebCertificate, &QPushButton::clicked, this, [this] { chooseWebFile(txtWebCertificate); });
  connect(cmdWebKey, &QPushButton::clicked, this, [this] { chooseWebFile(txtWebKey); });
}

// With the console off, every web field except the on box and the token is disabled. The warning
// shows only when the console is on, other computers are allowed and TLS is incomplete.
void frmOption::webFieldsChanged() {
  const bool on = chkWeb->isChecked();
  for (QWidget* field : std::initializer_list<QWidget*>{spnWebPort, chkWebOthers, txtWebCertificate, cmdWebCertificate,
                                                        txtWebKey, cmdWebKey})
    field->setEnabled(on);
  // TLS counts as set up when both paths are non-empty; the files themselves are not read here.
  // For example, a certificate path with an empty key path still shows the warning.
  const bool tls = !txtWebCertificate->text().isEmpty() && !txtWebKey->text().isEmpty();
  lblWebWarning->setVisible(on && chkWebOthers->isChecked() && !tls);
}

void frmOption::chooseWebFile(QLineEdit* field) {
  const QString chosen = ShowFileDialog(FileDialogMode::Open, LStr(kPemFilterText), QString());
  // An empty result leaves the field unchanged.
  if (!chosen.isEmpty()) field->setText(chosen);
}

void frmOption::chkOpenPrjClick() {
  const bool on = chkOpenPrj->isChecked();
  // Unchecking disables the path, its browse button and the scheduler box but keeps their values,
  // and OK still saves them.
  on ? EnableField(txtPrjFile) : DisableField(txtPrjFile);
  cmdRefer->setEnabled(on);
  chkScheduler->setEnabled(on);
}

void frmOption::chkTaskTrayClick() { chkMinimize->setEnabled(chkTaskTray->isChecked()); }

// As with chooseWebFile, an empty choice leaves the path field as it was.
void frmOption::cmdReferClick() {
  const QString chosen = ShowFileDialog(FileDialogMode::Open, LStr(kProjectFilterText), QString());
  if (!chosen.isEmpty()) txtPrjFile->setText(chosen);
}

// Writes straight into the referenced records, so the caller sees the new values once exec
// returns; the read-only token is not written back.
void frmOption::cmdOKClick() {
  options_.m_chkOpenPrj = checkOf(chkOpenPrj);
  options_.m_txtPrjFile = txtPrjFile->text();
  options_.m_chkScheduler = checkOf(chkScheduler);
  options_.m_chkTaskTray = checkOf(chkTaskTray);
  options_.m_chkMinimize = checkOf(chkMinimize);
  options_.m_chkLoadHelp = checkOf(chkLoadHelp);
  options_.m_chkPanelx = checkOf(chkPanelx);
  web_.enabled = checkOf(chkWeb);
  web_.port = spnWebPort->value();
  web_.otherComputers = checkOf(chkWebOthers);
  web_.certificateFile = txtWebCertificate->text();
  web_.keyFile = txtWebKey->text();
  accept();
}

}  // namespace tarvix
