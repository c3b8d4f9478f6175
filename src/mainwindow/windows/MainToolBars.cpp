// The main window's tool bars, the message strip and the status bar, and how
// they show the command states and the current row.

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QWidgetAction>

#include "lang/modLocale.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/windows/ScriptGrid.h"
#include "mainwindow/windows/frmMain.h"
#include "platform/windows/ToolIcons.h"
#include "project/MessageLog.h"
#include "project/Project.h"

#include "macros/MacroMenu.h"

namespace tarvix {

namespace {

constexpr int kMacroSlots = 20;
constexpr int kLogLines = 15;
constexpr int kMessagesText = 3001;

}  // namespace

QAction* frmMain::addButton(const QString& key, const QString& toolTip, bool checkable) {
  QAction* action = tbrEdit->addAction(ToolIcon(key), toolTip);
  action->setObjectName(QStringLiteral("tbrEdit_") + key);
  action->setToolTip(toolTip);
  action->setCheckable(checkable);
  buttons_.insert(key, action);
  positions_.append(action);
  return action;
}

void frmMain::addBarSeparator() { positions_.append(tbrEdit->addSeparator()); }

void frmMain::buildEditBar() {
  tbrEdit = addToolBar(QStringLiteral("Edit"));
  tbrEdit->setObjectName(QStringLiteral("tbrEdit"));
  tbrEdit->setMovable(false);
  tbrEdit->setFloatable(false);
  tbrEdit->setIconSize(QSize(20, 20));
  addBarSeparator();
  connect(addButton(QStringLiteral("openprj"), QStringLiteral("Open Project#3002")), &QAction::triggered, this,
          [this] { runFileItem(1); });
  connect(addButton(QStringLiteral("saveprj"), QStringLiteral("Save Project#3003")), &QAction::triggered, this,
          [this] { runFileItem(2); });
  addBarSeparator();
  connect(addButton(QStringLiteral("new"), QStringLiteral("New#3004")), &QAction::triggered, this,
          [this] { runFileItem(5); });
  connect(addButton(QStringLiteral("open"), QStringLiteral("Open#3005")), &QAction::triggered, this,
          [this] { runFileItem(6); });
  connect(addButton(QStringLiteral("save"), QStringLiteral("Save#3006")), &QAction::triggered, this,
          [this] { runFileItem(7); });
  addBarSeparator();
  connect(addButton(QStringLiteral("release"), QStringLiteral("Release#3007")), &QAction::triggered, this,
          [this] { runEditItem(0); });
  addBarSeparator();
  txtProc = new QLineEdit;
  txtProc->setObjectName(QStringLiteral("txtProc"));
  txtProc->setToolTip(QStringLiteral("Startup#3017"));
  txtProc->setFixedWidth(TwipsToPixels(1800, txtProc->logicalDpiX()));
  QAction* proc = tbrEdit->addWidget(txtProc);
  proc->setObjectName(QStringLiteral("tbrEdit_proc"));
  buttons_.insert(QStringLiteral("proc"), proc);
  positions_.append(proc);
  connect(addButton(QStringLiteral("startup"), QStringLiteral("Set Startup#3008")), &QAction::triggered, this,
          [this] { runEditItem(2); });
  addBarSeparator();
  connect(addButton(QStringLiteral("checked"), QStringLiteral("Checked#3009"), true), &QAction::triggered, this,
          [this] { runEditItem(4); });
  connect(addButton(QStringLiteral("locked"), QStringLiteral("Locked#3010"), true), &QAction::triggered, this,
          [this] { runEditItem(5); });
  addBarSeparator();
  const QStringList runKeys{QStringLiteral("start"), QStringLiteral("stepover"), QStringLiteral("pause"),
                            QStringLiteral("stop")};
  const int runItems[] = {0, 1, 2, 3};
  for (int i = 0; i < runKeys.size(); ++i) {
    const int item = runItems[i];
    connect(addButton(runKeys[i], QStringLiteral("#%1").arg(3011 + i)), &QAction::triggered, this,
            [this, item] { runRunItem(item); });
  }
  addBarSeparator();
  connect(addButton(QStringLiteral("stopall"), QStringLiteral("Stop All#3015")), &QAction::triggered, this,
          [this] { runRunItem(10); });
  addBarSeparator();
  connect(addButton(QStringLiteral("Scheduler"), QStringLiteral("Run Scheduler#3016"), true), &QAction::triggered,
          this, [this] { runRunItem(13); });
  button(QStringLiteral("checked"))->setIcon(ToolIcon(QStringLiteral("check")));
  button(QStringLiteral("locked"))->setIcon(ToolIcon(QStringLiteral("unlock")));
}

void frmMain::buildMacroBar() {
  // Placed by the window's layout rule rather than the tool bar areas.
  tbrMacro = new QToolBar(QStringLiteral("Macro"), this);
  tbrMacro->setObjectName(QStringLiteral("tbrMacro"));
  tbrMacro->setMovable(false);
  tbrMacro->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (int slot = 1; slot <= kMacroSlots; ++slot) {
    QAction* action = tbrMacro->addAction(QStringLiteral("F%1").arg(slot));
    action->setObjectName(QStringLiteral("tbrMacro_f%1").arg(slot));
    buttons_.insert(QStringLiteral("f%1").arg(slot), action);
    const int index = MacroMenu::indexOfSlot(slot);
    connect(action, &QAction::triggered, this, [this, index] { chooseMacro(index); });
  }
  tbrMacro->addSeparator();
  QAction* reg = tbrMacro->addAction(ToolIcon(QStringLiteral("reg")), QStringLiteral("Register#2057"));
  reg->setObjectName(QStringLiteral("tbrMacro_reg"));
  buttons_.insert(QStringLiteral("reg"), reg);
  connect(reg, &QAction::triggered, this, &frmMain::editMacros);
}

// Twenty narrow keys side by side, as a function-key row, in the font the
// interface language chose.
void frmMain::fitMacroKeys() {
  const int keyWidth = tbrMacro->fontMetrics().horizontalAdvance(QStringLiteral("F20")) + 8;
  for (int slot = 1; slot <= kMacroSlots; ++slot)
    tbrMacro->widgetForAction(button(QStringLiteral("f%1").arg(slot)))->setFixedWidth(keyWidth);
}

void frmMain::updateMacroToolTips() {
  for (int slot = 1; slot <= kMacroSlots; ++slot)
    button(QStringLiteral("f%1").arg(slot))->setToolTip(project_->macroToolTips[slot - 1]);
}

void frmMain::buildMessageStrip() {
  picMessage = new QWidget(this);
  picMessage->setObjectName(QStringLiteral("picMessage"));
  cmbMessage = new QComboBox(picMessage);
  cmbMessage->setObjectName(QStringLiteral("cmbMessage"));
  cmbMessage->setModel(&project_->log());
  cmbMessage->setMaxVisibleItems(kLogLines);
  cmbMessage->setPlaceholderText(QStringLiteral("Messages#3001"));
  cmbMessage->setCurrentIndex(-1);
  // The log is passive: it keeps no chosen line and never keeps the focus.
  cmbMessage->setFocusPolicy(Qt::NoFocus);
  connect(cmbMessage, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) cmbMessage->setCurrentIndex(-1);
    grdScripts->setFocus();
  });
  // The strip shows the newest line as a status line; the list holds them all.
  connect(&project_->log(), &QAbstractItemModel::rowsInserted, this,
          [this] { cmbMessage->setPlaceholderText(project_->log().lines().constLast()); });
  connect(&project_->log(), &QAbstractItemModel::modelReset, this,
          [this] { cmbMessage->setPlaceholderText(LStr(kMessagesText)); });

  rowCountPanel = new QLabel;
  rowCountPanel->setObjectName(QStringLiteral("sbrMainPanel2"));
  rowCountPanel->setAlignment(Qt::AlignCenter);
  rowCountPanel->setMinimumWidth(TwipsToPixels(1200, rowCountPanel->logicalDpiX()));
  statusBar()->setObjectName(QStringLiteral("sbrMain"));
  statusBar()->setSizeGripEnabled(true);
  mqttPanel = new QLabel;
  mqttPanel->setObjectName(QStringLiteral("sbrMqtt"));
  statusBar()->addPermanentWidget(mqttPanel);
  statusBar()->addPermanentWidget(rowCountPanel);
  statusBar()->setMinimumHeight(cmbMessage->sizeHint().height() + 6);
}

void frmMain::UpdateCommandStates() {
  const CommandStates states = project_->commandStates();
  const bool rows = states.rows;
  const bool idle = states.idle;
  const bool startup = idle && rows && states.startupEditable;
  auto enable = [this](const char* key, bool on) { button(QLatin1String(key))->setEnabled(on); };
  enable("saveprj", rows);
  enable("new", idle);
  enable("open", idle);
  enable("save", idle && rows);
  enable("release", idle && rows);
  enable("proc", startup);
  txtProc->setEnabled(startup);
  enable("startup", startup);
  enable("checked", idle && rows);
  enable("locked", idle && rows);
  for (const char* key : {"start", "stepover", "pause", "stop", "stopall"}) enable(key, rows);

  for (const int item : {2, 3, 7, 8}) mnuFileItem[item]->setEnabled(rows);
  mnuEdit->setEnabled(idle);
  mnuEdit->menuAction()->setEnabled(idle);
  for (const int item : {0, 2, 4, 5}) mnuEditItem[item]->setEnabled(rows);
  for (const int item : {0, 1, 2, 3, 5, 6, 8, 10}) mnuRunItem[item]->setEnabled(rows);
  for (const int item : {0, 1, 3}) mnuWindowItem[item]->setEnabled(rows);
  mnuToolItem[7]->setEnabled(true);
  rowCountPanel->setText(QString::number(project_->scripts().count()));
}

void frmMain::ShowCurrentRow() {
  const CurrentRowView view = project_->currentRowView();
  if (view.hasRow) {
    if (txtProc->text() != view.startup) txtProc->setText(view.startup);
    QAction* checked = button(QStringLiteral("checked"));
    checked->setChecked(view.checked);
    checked->setIcon(ToolIcon(view.checked ? QStringLiteral("check") : QStringLiteral("uncheck")));
    QAction* locked = button(QStringLiteral("locked"));
    locked->setChecked(view.locked);
    locked->setIcon(ToolIcon(view.locked ? QStringLiteral("lock") : QStringLiteral("unlock")));
  } else {
    txtProc->clear();
    UpdateCommandStates();
  }
  rowCountPanel->setText(QString::number(view.rowCount));
}

}  // namespace tarvix
