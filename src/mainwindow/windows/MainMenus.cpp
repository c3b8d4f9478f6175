// The main window's menus: items by index as the rest of the program knows
// them, their texts, shortcuts and what each runs.

#include <QActionGroup>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>

#include "bank/windows/frmBank.h"
#include "base/PromptService.h"
#include "datasheet/windows/frmDataSheet.h"
#include "dispatch/AutomationError.h"
#include "engine/panel/Dialdeck.h"
#include "lang/modLocale.h"
#include "macros/MacroMenu.h"
#include "macros/windows/frmMacroEdit.h"
#include "mainwindow/RunControl.h"
#include "mainwindow/UserGuide.h"
#include "mainwindow/windows/frmAbout.h"
#include "mainwindow/windows/frmMain.h"
#include "project/FileMenu.h"
#include "project/Project.h"
#include "project/RecentProjects.h"
#include "project/windows/frmProperty.h"
#include "scheduler/TaskScheduler.h"
#include "scheduler/windows/frmTask.h"
#include "vars/windows/frmVarMon.h"
#include "vars/windows/frmVarsEvent.h"

namespace tarvix {

namespace {

// Tool items 0 to 9 are fixed; from index 10 on, rebuildObjectMenu removes and re-adds the
// entries.
constexpr int kFirstObjectItem = 10;

void showWarning(const QString& text) { prompts().messageBox(text, MsgBox::Exclamation, applicationTitle()); }

}  // namespace

// Each item takes the next index in `items`, counting separators. Its object name is the menu's
// name plus "Item" plus that index, e.g. "mnuFileItem3" for the fourth entry.
QAction* frmMain::addItem(QMenu* menu, QList<QAction*>& items, const QString& caption, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(menu->objectName() + QStringLiteral("Item") + QString::number(items.size()));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  items.append(action);
  return action;
}

// Separators are stored as well, so item indexes keep counting positions in the menu.
void frmMain::addSeparator(QMenu* menu, QList<QAction*>& items) { items.append(menu->addSeparator()); }

void frmMain::buildMenus() {
  buildFileMenu();
  buildEditMenu();
  buildRunMenu();
  buildMacroMenu();
  buildToolMenu();
  buildWindowMenu();
  buildHelpMenu();
}

void frmMain::buildFileMenu() {
  mnuFile = menuBar()->addMenu(QStringLiteral("&File#2000"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  QList<QAction*>& items = mnuFileItem;
  addItem(mnuFile, items, QStringLiteral("New &Project#2001"), Qt::CTRL | Qt::Key_N);
  addItem(mnuFile, items, QStringLiteral("Open P&roject...#2002"), Qt::CTRL | Qt::Key_O);
  addItem(mnuFile, items, QStringLiteral("Save Pro&ject#2003"), Qt::CTRL | Qt::Key_S);
  addItem(mnuFile, items, QStringLiteral("Save Proje&ct As...#2004"));
  addSeparator(mnuFile, items);
  addItem(mnuFile, items, QStringLiteral("&New#2005"));
  addItem(mnuFile, items, QStringLiteral("&Open...#2006"));
  addItem(mnuFile, items, QStringLiteral("&Save#2007"));
  addItem(mnuFile, items, QStringLiteral("Save &As...#2008"));
  addSeparator(mnuFile, items);
  addItem(mnuFile, items, QStringLiteral("Export &Log...#2077"));
  addItem(mnuFile, items, QStringLiteral("&Clear Log#2078"));
  addSeparator(mnuFile, items);
  addItem(mnuFile, items, QStringLiteral("&Import CSV...#2009"));
  addItem(mnuFile, items, QStringLiteral("&Export CSV...#2010"));
  addSeparator(mnuFile, items);
  addItem(mnuFile, items, QStringLiteral("Proper&ties#2011"));
  addSeparator(mnuFile, items);
  // One numbered placeholder is added per recent-project slot; updateRecentMenu later sets their
  // texts and visibility.
  for (int entry = 1; entry <= RecentProjects::kMaxEntries; ++entry)
    addItem(mnuFile, items, QStringLiteral("&%1#%2").arg(entry).arg(2011 + entry));
  addSeparator(mnuFile, items);
  addItem(mnuFile, items, QStringLiteral("E&xit#2017"));
  // Each action passes its own position, so runFileItem and FileMenu use the same indexes as
  // mnuFileItem, separators included.
  for (int item = 0; item < items.size(); ++item)
    connect(items[item], &QAction::triggered, this, [this, item] { runFileItem(item); });
}

void frmMain::runFileItem(int item) {
  switch (item) {
    case FileMenu::Properties: editProperties(); break;
    case FileMenu::Exit: close(); break;
    // Every index other than Properties and Exit goes to fileMenu_ unchanged.
    default: fileMenu_->run(item); break;
  }
}

void frmMain::updateRecentMenu() {
  const QStringList& entries = recent_->entries();
  for (int i = 0; i < RecentProjects::kMaxEntries; ++i) {
    // With two entries, slots 0 and 1 read "&1 path" and "&2 path" and the remaining slots are
    // hidden.
    QAction* item = mnuFileItem[FileMenu::FirstRecent + i];
    item->setVisible(i < entries.size());
    if (i < entries.size()) item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(entries[i]));
  }
  // The item before the first recent slot is the separator added in buildFileMenu. It is hidden
  // when the list is empty, so no bare divider shows.
  mnuFileItem[FileMenu::FirstRecent - 1]->setVisible(!entries.isEmpty());
}

void frmMain::buildEditMenu() {
  mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit#2018"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  QList<QAction*>& items = mnuEditItem;
  addItem(mnuEdit, items, QStringLiteral("&Release#2019"));
  addSeparator(mnuEdit, items);
  addItem(mnuEdit, items, QStringLiteral("&Set Startup#2020"));
  addSeparator(mnuEdit, items);
  addItem(mnuEdit, items, QStringLiteral("&Checked#2021"))->setCheckable(true);
  addItem(mnuEdit, items, QStringLiteral("&Locked#2022"))->setCheckable(true);
  for (int item = 0; item < items.size(); ++item) {
    // Triggering a checkable item flips its tick first; the model decides.
    connect(items[item], &QAction::triggered, this, [this, item] { runEditItem(item); });
  }
}

void frmMain::runEditItem(int item) {
  try {
    switch (item) {
      // The cases follow the build order: 0 Release, 2 Set Startup, 4 Checked, 5 Locked. Indexes 1
      // and 3 are separators.
      case 0: project_->releaseSelectedScripts(); break;
      case 2: project_->setStartupOfSelected(txtProc->text()); break;
      case 4: project_->toggleCheckedOfSelected(); break;
      case 5: project_->toggleLockedOfCurrent(); break;
      default: break;
    }
  } catch (const AutomationError& error) {
    showWarning(error.description());
  }
  // The ticks are set from the project after every item, even after a failure, so the model's
  // value replaces the flip the action made when it was triggered.
  mnuEditItem[4]->setChecked(project_->checkedTick);
  mnuEditItem[5]->setChecked(project_->lockedTick);
  ShowCurrentRow();
  SetStartupEnabled();
}

void frmMain::buildRunMenu() {
  mnuRun = menuBar()->addMenu(QStringLiteral("&Run#2023"));
  mnuRun->setObjectName(QStringLiteral("mnuRun"));
  QList<QAction*>& items = mnuRunItem;
  addItem(mnuRun, items, QStringLiteral("&Start#2024"), Qt::Key_F5);
  addItem(mnuRun, items, QStringLiteral("St&ep Over#2025"));
  addItem(mnuRun, items, QStringLiteral("&Pause#2026"));
  addItem(mnuRun, items, QStringLiteral("St&op#2027"));
  addSeparator(mnuRun, items);
  addItem(mnuRun, items, QStringLiteral("&Cycle Start#2028"), Qt::SHIFT | Qt::Key_F5);
  addItem(mnuRun, items, QStringLiteral("Cycl&e Stop#2029"));
  addSeparator(mnuRun, items);
  // The Target submenu's action takes index 8. This keeps Stop All at 10, matching
  // RunControl::StopAll, and the scheduler items at 12 and 13, as runRunItem expects.
  QMenu* target = new QMenu(QStringLiteral("&Target#2030"), mnuRun);
  target->setObjectName(QStringLiteral("mnuRunTarget"));
  items.append(mnuRun->addMenu(target));
  addSeparator(mnuRun, items);
  addItem(mnuRun, items, QStringLiteral("Stop &All#2034"));
  addSeparator(mnuRun, items);
  addItem(mnuRun, items, QStringLiteral("Set Sc&heduler...#2080"));
  addItem(mnuRun, items, QStringLiteral("&Run Scheduler#2035"))->setCheckable(true);
  // Every index is connected, separators included; RunControl ignores the indexes it does not
  // know.
  for (int item = 0; item < items.size(); ++item)
    connect(items[item], &QAction::triggered, this, [this, item] { runRunItem(item); });

  const QStringList captions{QStringLiteral("&Selected#2031"), QStringLiteral("&Checked#2032"),
                             QStringLiteral("&All#2033")};
  for (int item = 0; item < captions.size(); ++item) {
    // Target items go to their own list, so their indexes 0 to 2 match RunControl::Target's
    // values.
    addItem(target, mnuRunTargetItem, captions[item])->setCheckable(true);
    connect(mnuRunTargetItem[item], &QAction::triggered, this, [this, item] { chooseRunTarget(item); });
  }
}

void frmMain::runRunItem(int item) {
  switch (item) {
    // 12 and 13 are the two scheduler items; every other index is passed to RunControl.
    case 12: taskWindow_->exec(); break;
    case 13: EnableScheduler(!schedulerOn()); break;
    default: run_->runCommand(item); break;
  }
  // Startup enabling is refreshed after every Run item.
  SetStartupEnabled();
}

void frmMain::chooseRunTarget(int item) {
  // The cast relies on the target items being added in Target order.
  run_->runTarget = static_cast<RunControl::Target>(item);
  for (int i = 0; i < mnuRunTargetItem.size(); ++i) mnuRunTargetItem[i]->setChecked(i == item);
  const QString caption = mnuRunTargetItem[item]->text();
  const QStringList keys{QStringLiteral("start"), QStringLiteral("stepover"), QStringLiteral("pause"),
                         QStringLiteral("stop")};
  // The four run buttons take texts 129 to 132 in the keys' order, each followed by the chosen
  // target's caption.
  for (int i = 0; i < keys.size(); ++i) button(keys[i])->setToolTip(RunControl::targetToolTip(129 + i, caption));
}

bool frmMain::schedulerOn() const { return scheduler_->isRunning(); }

void frmMain::EnableScheduler(bool on) {
  // The menu tick and the button show what the scheduler reports back, which can differ from the
  // request.
  showSchedulerMarks(scheduler_->EnableScheduler(on));
  UpdateCommandStates();
}

void frmMain::showSchedulerMarks(bool on) {
  mnuRunItem[13]->setChecked(on);
  button(QStringLiteral("Scheduler"))->setChecked(on);
}

void frmMain::editProperties() {
  frmProperty dialog(*project_, this);
  dialog.exec();
}

void frmMain::buildMacroMenu() {
  mnuMacro = menuBar()->addMenu(QStringLiteral("&Macro#2036"));
  mnuMacro->setObjectName(QStringLiteral("mnuMacro"));
  QList<QAction*> slotItems;
  // Each index becomes the Register entry, a numbered slot with its own action, or a separator. A
  // separator is added for a slot of 0 or less, except at the first index.
  for (int index = MacroMenu::kFirstIndex; index <= MacroMenu::kLastIndex; ++index) {
    const int slot = MacroMenu::slotOfIndex(index);
    if (index == MacroMenu::kRegisterIndex) {
      mnuMacro->addSeparator();
      connect(mnuMacro->addAction(QStringLiteral("&Register...#2057")), &QAction::triggered, this, &frmMain::editMacros);
    } else if (slot > 0) {
      QAction* item = mnuMacro->addAction(QStringLiteral("F&%1#%2").arg(slot).arg(2036 + slot));
      connect(item, &QAction::triggered, this, [this, index] { chooseMacro(index); });
      slotItems << item;
    } else if (index > MacroMenu::kFirstIndex) {
      mnuMacro->addSeparator();
    }
  }
  // Captions are refreshed each time the menu opens and are paired with slot actions by position.
  // Whatever lies past the shorter list is left unchanged.
  connect(mnuMacro, &QMenu::aboutToShow, this, [this, slotItems] {
    const QStringList captions = MacroMenu::menuOpened(*project_);
    for (int i = 0; i < slotItems.size() && i < captions.size(); ++i) slotItems[i]->setText(captions[i]);
  });
}

void frmMain::chooseMacro(int index) {
  if (MacroMenu::choose(*project_, index) == MacroMenu::Choice::OpenEditor) editMacros();
}

void frmMain::editMacros() {
  frmMacroEdit editor(*project_, this);
  // Tooltips are refreshed only when the editor is accepted.
  if (editor.exec() == QDialog::Accepted) MacroMenu::showToolTipsOfEnabledSlots(*project_);
}

void frmMain::buildToolMenu() {
  mnuTool = menuBar()->addMenu(QStringLiteral("&Tool#2058"));
  mnuTool->setObjectName(QStringLiteral("mnuTool"));
  QList<QAction*>& items = mnuToolItem;
  addItem(mnuTool, items, QStringLiteral("&Vars Editor#2059"));
  addItem(mnuTool, items, QStringLiteral("Vars &Event Handler#2076"));
  addSeparator(mnuTool, items);
  addItem(mnuTool, items, QStringLiteral("&Data Sheet#2060"));
  addSeparator(mnuTool, items);
  addItem(mnuTool, items, QStringLiteral("Program &Bank#2062"));
  addSeparator(mnuTool, items);
  addItem(mnuTool, items, QStringLiteral("Operation &Panel#2063"));
  addSeparator(mnuTool, items);
  addItem(mnuTool, items, QStringLiteral("&Option...#2064"));
  for (int item = 0; item < items.size(); ++item)
    connect(items[item], &QAction::triggered, this, [this, item] { runToolItem(item); });
  // After the program bank, outside the numbered items that other parts
  // address by position.
  auto* mqtt = new QAction(QStringLiteral("&MQTT Bridge...#28051"), mnuTool);
  mqtt->setObjectName(QStringLiteral("mnuToolMqtt"));
  // items[6] is the separator after Program Bank. The MQTT item shows after the bank but stays out
  // of mnuToolItem, so the numbered indexes do not shift.
  mnuTool->insertAction(items[6], mqtt);
  connect(mqtt, &QAction::triggered, this, &frmMain::showMqttWindow);
  // Command states are brought up to date each time the menu opens, before an item can be picked.
  connect(mnuTool, &QMenu::aboutToShow, this, [this] {
    UpdateCommandStates();
    SetStartupEnabled();
  });
}

void frmMain::runToolItem(int item) {
  switch (item) {
    // The cases follow the build order: 0 Vars Editor, 1 Vars Event Handler, 3 Data Sheet, 5
    // Program Bank, 7 Operation Panel, 9 Option.
    case 3:
      dataSheet_->show();
      dataSheet_->raise();
      break;
    case 7:
      if (engine::Dialdeck* panel = project_->m_objPanel()) {
        try {
          // A failure of the panel's Show is swallowed without a message.
          panel->call(u"Show", CallKind::Method);
        } catch (...) {
        }
      }
      break;
    case 5:
      bankWindow_->show();
      bankWindow_->raise();
      break;
    case 0:
      varMon_->show();
      varMon_->raise();
      break;
    case 1: showVarsEventWindow(); break;
    case 9: editOptions(); break;
    default: {
      // A user-shared object placed in the menu: its Show method by name.
      const QString name = mnuToolItem.value(item) ? mnuToolItem[item]->data().toString() : QString();
      clsObject* entry = project_->m_colObjects.find(name);
      // An unknown name, or an entry whose object is not set, does nothing.
      if (!entry || !entry->m_Object) break;
      try {
        entry->m_Object->call(u"Show", CallKind::Method);
      } catch (const AutomationError& error) {
        showWarning(error.description());
      }
      break;
    }
  }
}

void frmMain::showVarsEventWindow() {
  // The window is created on first use and kept, so later calls show the same window.
  if (!varsEvent_) varsEvent_ = new frmVarsEvent(*project_, this);
  varsEvent_->show();
  varsEvent_->raise();
}

void frmMain::rebuildObjectMenu() {
  // Everything from index 10 on is removed, including the separator added by an earlier rebuild,
  // before the current entries are added.
  while (mnuToolItem.size() > kFirstObjectItem) {
    QAction* item = mnuToolItem.takeLast();
    mnuTool->removeAction(item);
    item->deleteLater();
  }
  const QList<ObjectMenuEntry>& entries = project_->objectMenu();
  // With no entries, not even the separator is added, so the menu ends at Option.
  if (entries.isEmpty()) return;
  addSeparator(mnuTool, mnuToolItem);
  for (const ObjectMenuEntry& entry : entries) {
    QAction* action = addItem(mnuTool, mnuToolItem, entry.caption);
    action->setData(entry.sharedName);
    // This is the index of the action just appended; runToolItem reads that action's shared name
    // from data().
    const int item = static_cast<int>(mnuToolItem.size()) - 1;
    connect(action, &QAction::triggered, this, [this, item] { runToolItem(item); });
  }
}

void frmMain::buildWindowMenu() {
  mnuWindow = menuBar()->addMenu(QStringLiteral("&Window#2065"));
  mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
  QList<QAction*>& items = mnuWindowItem;
  addItem(mnuWindow, items, QStringLiteral("&Show#2066"));
  addItem(mnuWindow, items, QStringLiteral("&Hide#2067"));
  addSeparator(mnuWindow, items);
  QMenu* target = new QMenu(QStringLiteral("&Target#2068"), mnuWindow);
  target->setObjectName(QStringLiteral("mnuWindowTarget"));
  items.append(mnuWindow->addMenu(target));
  // Only Show and Hide are connected; the separator and the Target submenu are not.
  for (int item = 0; item < 2; ++item)
    connect(items[item], &QAction::triggered, this, [this, item] { runWindowItem(item); });
  const QStringList captions{QStringLiteral("&Selected#2069"), QStringLiteral("&Checked#2070"),
                             QStringLiteral("&All#2071")};
  for (int item = 0; item < captions.size(); ++item) {
    addItem(target, mnuWindowTargetItem, captions[item])->setCheckable(true);
    connect(mnuWindowTargetItem[item], &QAction::triggered, this, [this, item] { chooseWindowTarget(item); });
  }
}

void frmMain::runWindowItem(int item) {
  const QString error = run_->windowCommand(item);
  if (!error.isEmpty()) showWarning(error);
  // Startup enabling is refreshed after every window command, even after a failure.
  SetStartupEnabled();
}

void frmMain::chooseWindowTarget(int item) {
  // Unlike chooseRunTarget, choosing a window target changes no tool-tip.
  run_->windowTarget = static_cast<RunControl::Target>(item);
  for (int i = 0; i < mnuWindowTargetItem.size(); ++i) mnuWindowTargetItem[i]->setChecked(i == item);
}

void frmMain::buildHelpMenu() {
  mnuHelp = menuBar()->addMenu(QStringLiteral("&Help#2072"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  QList<QAction*>& items = mnuHelpItem;
  addItem(mnuHelp, items, QStringLiteral("&User's Guide...#2082"), QKeySequence::HelpContents);
  addSeparator(mnuHelp, items);
  addItem(mnuHelp, items, QStringLiteral("&Version...#2074"));
  for (int item = 0; item < items.size(); ++item)
    connect(items[item], &QAction::triggered, this, [this, item] { runHelpItem(item); });
}

void frmMain::runHelpItem(int item) {
  try {
    if (item == 0) {
      // The application directory is the program folder GuideFolders starts from. The result is
      // ignored because OpenUsersGuide shows a message on each path that returns false.
      OpenUsersGuide(CurrentLanguage(), QCoreApplication::applicationDirPath());
    } else {
      frmAbout about(this);
      about.exec();
    }
  } catch (const std::exception& error) {
    showWarning(QString::fromLocal8Bit(error.what()));
  }
}

}  // namespace tarvix
