/*
 * Builds and runs the program bank's window: a tree of the root, categories and programs beside a
 * tab bar over two text boxes for the selected program's readme and source, plus a tool bar, a
 * search box and a popup menu. The constructor builds the controls, starts the bank and fills the
 * tree once; after that, selecting a node runs ShowNode, which asks about unsaved edits before
 * loading the new node's texts. Tool bar and popup actions all go through runCommand by key, and
 * RefreshCommands enables them from the current node's kind and lock and the clipboard text. The
 * shared state is current_, the node whose texts the boxes show.
 */
#include "bank/windows/frmBank.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "bank/BankNames.h"
#include "bank/windows/BankTreeItems.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "platform/Twips.h"
#include "platform/windows/ToolIcons.h"

namespace tarvix {
namespace {

// Sizes are kept in twips and turned into pixels at the screen's DPI, so the window keeps its
// proportions at any scaling.
constexpr int kDesignedWidthTwips = 10020;
constexpr int kDesignedHeightTwips = 7005;
constexpr int kSplitLimitTwips = 2400;
constexpr int kTreeTwips = 3000;
constexpr int kTextsTwips = 7000;
constexpr int kSearchBoxTwips = 2400;
constexpr int kUnsavedQuestion = 21029;
constexpr int kRootCaptionText = 25050;

// One tool bar entry; a button with shown false is made and registered but never put on the bar,
// so only the popup reaches it.
struct ButtonSpec {
  const char* key;
  int toolTip;  // 0: none
  bool shown;
};

// The tool bar in its order; nullptr keys are separators.
constexpr ButtonSpec kButtons[] = {
    {nullptr, 0, true},           {"update", 20003, true},        {nullptr, 0, true},
    {"cut", 20004, true},         {"copy", 20005, true},          {"paste", 20006, true},
    {"prgcut", 20007, false},     {"prgcopy", 20008, false},      {"prgpaste", 20009, false},
    {nullptr, 0, true},           {"addcategory", 20010, true},   {"addprogram", 20011, true},
    {"removecategory", 20012, true}, {"removeprogram", 20013, true}, {"renamecategory", 20014, false},
    {"renametitle", 0, false},    {"lock", 20015, true},          {nullptr, 0, true},
    {"search", 20016, true},      {"searchforward", 20017, true}, {"searchback", 20018, true},
    {"serchstr", 20019, true},    {nullptr, 0, true},             {"addproject", 20020, true},
};

// Popup items by index: caption text and the command key they run.
struct PopupSpec {
  int caption;  // 0: separator
  const char* key;
};
// The separators take an index too, so each entry's position here is its index in mnuPopupItem and
// in the states RefreshCommands reads.
constexpr PopupSpec kPopup[] = {
    {20010, "addcategory"}, {20014, "renamecategory"}, {20012, "removecategory"}, {20015, "lock"}, {0, nullptr},
    {20011, "addprogram"},  {20025, "renametitle"},    {20013, "removeprogram"},  {20026, "lock"}, {0, nullptr},
    {20027, "prgcut"},      {20008, "prgcopy"},        {20009, "prgpaste"},
};

// Keys listed here use a desktop theme icon with a style picture as fallback; every other key
// takes ToolIcon's picture.
QIcon buttonIcon(const QString& key) {
  QStyle* style = QApplication::style();
  static const QHash<QString, std::pair<const char*, QStyle::StandardPixmap>> themed{
      {QStringLiteral("update"), {"document-save", QStyle::SP_DialogSaveButton}},
      {QStringLiteral("readme"), {"help-about", QStyle::SP_FileDialogInfoView}},
      {QStringLiteral("addcategory"), {"folder-new", QStyle::SP_FileDialogNewFolder}},
      {QStringLiteral("addprogram"), {"document-new", QStyle::SP_FileIcon}},
      {QStringLiteral("removecategory"), {"edit-delete", QStyle::SP_DialogDiscardButton}},
      {QStringLiteral("removeprogram"), {"list-remove", QStyle::SP_TrashIcon}},
      {QStringLiteral("search"), {"edit-find", QStyle::SP_FileDialogContentsView}},
      {QStringLiteral("searchforward"), {"go-down", QStyle::SP_ArrowDown}},
      {QStringLiteral("searchback"), {"go-up", QStyle::SP_ArrowUp}},
      {QStringLiteral("addproject"), {"list-add", QStyle::SP_ArrowRight}},
  };
  const auto found = themed.find(key);
  if (found == themed.end()) return ToolIcon(key);
  return QIcon::fromTheme(QString::fromLatin1(found->first), style->standardIcon(found->second));
}

}  // namespace

frmBank::frmBank(ProgramBank& bank, Project& project, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), bank_(bank), project_(project) {
  setObjectName(QStringLiteral("frmBank"));
  setWindowTitle(QStringLiteral("Program Bank#20000"));

  treeBank = new QTreeWidget;
  treeBank->setObjectName(QStringLiteral("treeBank"));
  treeBank->setHeaderHidden(true);
  // Long titles scroll sideways instead of being cut short.
  treeBank->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  treeBank->header()->setStretchLastSection(false);
  treeBank->setContextMenuPolicy(Qt::CustomContextMenu);
  tabProgram = new QTabBar;
  tabProgram->setObjectName(QStringLiteral("tabProgram"));
  tabProgram->addTab(buttonIcon(QStringLiteral("readme")), QStringLiteral("Readme#20001"));
  tabProgram->addTab(buttonIcon(QStringLiteral("addprogram")), QStringLiteral("Source#20002"));
  auto* texts = new QWidget;
  auto* textLayout = new QVBoxLayout(texts);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->setSpacing(0);
  textLayout->addWidget(tabProgram);
  // Box 0 is the readme and box 1 the source, the same order as the tabs, so a tab index picks its
  // box directly.
  for (int box = 0; box < 2; ++box) {
    txtProgram[box] = new QPlainTextEdit;
    txtProgram[box]->setObjectName(QStringLiteral("txtProgram%1").arg(box));
    // The readme is prose and wraps; source lines keep their shape.
    txtProgram[box]->setLineWrapMode(box == 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The boxes start read-only; ShowNode opens them only for an unlocked program.
    txtProgram[box]->setReadOnly(true);
    textLayout->addWidget(txtProgram[box]);
  }

  picSplit = new QSplitter(Qt::Horizontal);
  picSplit->setObjectName(QStringLiteral("picSplit"));
  picSplit->setChildrenCollapsible(false);
  // 45 twips plus one pixel keeps the handle at least one pixel wide on low-DPI screens.
  picSplit->setHandleWidth(TwipsToPixels(45, logicalDpiX()) + 1);
  picSplit->addWidget(treeBank);
  picSplit->addWidget(texts);
  // Neither side can be dragged narrower than the bar's limit.
  treeBank->setMinimumWidth(TwipsToPixels(kSplitLimitTwips, logicalDpiX()));
  texts->setMinimumWidth(TwipsToPixels(kSplitLimitTwips, logicalDpiX()));
  picSplit->setStretchFactor(1, 1);
  setCentralWidget(picSplit);

  statusPanel = new QLabel;
  statusBar()->addWidget(statusPanel, 1);
  buildToolBar();
  buildPopup();
  LocalizeForm(this);
  // Source lines line up in a fixed-pitch font, also under the interface font.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The point size is taken from the box's current font, so only the family changes.
  fixed.setPointSize(txtProgram[1]->font().pointSize());
  txtProgram[1]->setFont(fixed);
  // At 96 dpi, with 1440 twips to the inch, the window starts at about 668 by 467 pixels.
  resize(TwipsToPixels(kDesignedWidthTwips, logicalDpiX()), TwipsToPixels(kDesignedHeightTwips, logicalDpiY()));
  // The tab bar starts on tab 0 and so sends no currentChanged; this call hides the source box by
  // hand.
  showTab(0);

  // The tree also reports a null current item, for example while it is being cleared; that case
  // shows nothing.
  connect(treeBank, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) ShowNode(item);
  });
  // Swaps the folder picture for the open one; the collapse handler below swaps it back.
  connect(treeBank, &QTreeWidget::itemExpanded, this, &BankItem::showImage);
  connect(treeBank, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    BankItem::showImage(item);
    RefreshCommands();
  });
  connect(treeBank, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // With no current node there is nothing for the commands to act on, so no menu opens.
    if (treeBank->currentItem()) mnuPopup->popup(treeBank->viewport()->mapToGlobal(at));
  });
  connect(tabProgram, &QTabBar::currentChanged, this, &frmBank::showTab);
  // The command states depend on the clipboard text, so any clipboard change, here or in another
  // application, re-evaluates them.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &frmBank::RefreshCommands);

  // A failed start-up that still reached the user bank (an upgrade that
  // kept the old one) shows what is there; otherwise the tree holds the root alone.
  const bool started = bank_.InitBank();
  // A failed read inside buildTree shows its own message and leaves the root alone.
  buildTree(started || bank_.userBank().isOpen());
  fitTreeToNames();
}

// The tree starts wide enough for its longest name (Japanese names run
// wider than the designed width), but leaves the texts at least half.
void frmBank::fitTreeToNames() {
  const QFontMetrics metrics(treeBank->font());
  int widest = 0;
  for (QTreeWidgetItemIterator it(treeBank); *it; ++it) {
    int depth = 0;
    for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
    // The extra indentation step covers the root's own decoration; with the default 20-pixel
    // indentation a program name two levels down is measured from 60 pixels in.
    widest = qMax(widest, (depth + 1) * treeBank->indentation() + metrics.horizontalAdvance((*it)->text(0)));
  }
  const int margins = treeBank->iconSize().width() + 4 * treeBank->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + metrics.averageCharWidth() * 2;
  const int designedTree = TwipsToPixels(kTreeTwips, logicalDpiX());
  const int total = designedTree + TwipsToPixels(kTextsTwips, logicalDpiX());
  // At 96 dpi the tree gets between 200 and 333 pixels of the 667: names needing 150 pixels still
  // get 200, names needing 400 are held to 333.
  const int tree = qBound(designedTree, widest + margins, total / 2);
  picSplit->setSizes({tree, total - tree});
}

// Enter searches: anew for a changed text, onwards for the same one. The key
// is taken here, before the box passes it on a second time.
bool frmBank::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the search box's line edit are handled; every other event goes on
  // unchanged.
  if (watched != cmbSearchText->lineEdit() || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Comparing with the last search's text decides between a fresh search and the next hit, always
  // forwards.
  runSearch(cmbSearchText->currentText() != search_.text, true);
  return true;
}

void frmBank::buildToolBar() {
  tbarMain = addToolBar(QStringLiteral("tbarMain"));
  tbarMain->setObjectName(QStringLiteral("tbarMain"));
  tbarMain->setMovable(false);
  tbarMain->setIconSize(QSize(16, 16));
  cmbSearchText = new QComboBox;
  cmbSearchText->setObjectName(QStringLiteral("cmbSearchText"));
  cmbSearchText->setEditable(true);
  // Typed text is not added to the list by Qt; the list is filled elsewhere from the search
  // history.
  cmbSearchText->setInsertPolicy(QComboBox::NoInsert);
  cmbSearchText->setFixedWidth(TwipsToPixels(kSearchBoxTwips, logicalDpiX()));
  cmbSearchText->setToolTip(QStringLiteral("#20019"));
  cmbSearchText->lineEdit()->installEventFilter(this);
  for (const ButtonSpec& spec : kButtons) {
    if (!spec.key) {
      tbarMain->addSeparator();
      continue;
    }
    const QString key = QString::fromLatin1(spec.key);
    QAction* action = nullptr;
    if (key == u"serchstr") {
      // The search box sits on the bar as a widget; its action is registered under the key but has
      // no command behind it.
      action = tbarMain->addWidget(cmbSearchText);
    } else {
      action = new QAction(buttonIcon(key), QString(), this);
      if (spec.toolTip) action->setToolTip(QStringLiteral("#%1").arg(spec.toolTip));
      action->setCheckable(key == u"lock");
      // A hidden action is still stored in buttons_ below, so RefreshCommands can enable it and
      // the popup can run its key.
      if (spec.shown) tbarMain->addAction(action);
      connect(action, &QAction::triggered, this, [this, key] { runCommand(key); });
    }
    // The object name repeats the key, and button(key) finds the same action through buttons_.
    action->setObjectName(key);
    buttons_.insert(key, action);
  }
  // The search button's drop-down chooses the mode.
  auto* modes = new QMenu(this);
  const int modeTexts[] = {20021, 20022, 20023, 20024};
  // Modes are numbered from 1, so mode n takes caption n - 1 and searchModeItem holds them in mode
  // order.
  for (int mode = 1; mode <= 4; ++mode) {
    QAction* item = modes->addAction(QStringLiteral("#%1").arg(modeTexts[mode - 1]));
    connect(item, &QAction::triggered, this, [this, mode] { chooseSearchMode(SearchMode(mode)); });
    searchModeItem << item;
  }
  // widgetForAction only finds actions that sit on the bar; the search button is one of the shown
  // ones.
  if (auto* searchButton = qobject_cast<QToolButton*>(tbarMain->widgetForAction(button(QStringLiteral("search"))))) {
    searchButton->setMenu(modes);
    searchButton->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

void frmBank::buildPopup() {
  mnuPopup = new QMenu(this);
  mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
  for (const PopupSpec& spec : kPopup) {
    if (!spec.key) {
      // The separator action is stored as well, keeping every later index equal to its place in
      // kPopup.
      mnuPopupItem << mnuPopup->addSeparator();
      continue;
    }
    QAction* item = mnuPopup->addAction(QStringLiteral("#%1").arg(spec.caption));
    const QString key = QString::fromLatin1(spec.key);
    // The lock items are hidden: the tool bar's lock button shows the lock.
    item->setVisible(key != u"lock");
    item->setCheckable(key == u"lock");
    connect(item, &QAction::triggered, this, [this, key] {
      // toggleLock reads the tool bar button's checked state, so the popup flips that button
      // before the command runs.
      if (key == u"lock") button(key)->toggle();
      runCommand(key);
    });
    mnuPopupItem << item;
  }
}

QTreeWidgetItem* frmBank::addNode(QTreeWidgetItem* parent, const QString& text, qint64 id, BankNodeKind kind,
                                  bool locked) {
  // The root is made without a parent and joins the view only in buildTree.
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
  item->setText(0, text);
  item->setData(0, BankItem::Id, id);
  item->setData(0, BankItem::Kind, int(kind));
  // The text is set first because the key holds the full path; the root takes number 0 and every
  // other node the next per-run number, so the first category is 1.
  BankItem::setKey(item, parent ? ++nodeNumber_ : 0);
  // Done last: setLock draws the picture, which depends on the kind already stored.
  BankItem::setLock(item, locked);
  return item;
}

void frmBank::buildTree(bool readBank) {
  root_ = addNode(nullptr, LStr(kRootCaptionText), 0, BankNodeKind::Root, false);
  // Without readBank the bank is not read and no failure message appears.
  const auto categories = readBank ? bank_.ReadCategories() : std::nullopt;
  if (readBank && !categories) prompts().messageBox(LStr(23000), MsgBox::Exclamation, applicationTitle());
  // The whole tree is made before it joins the view, which then lays it out once.
  for (const BankCategory& category : categories.value_or(std::vector<BankCategory>{})) {
    // Each category's programs are added straight after it, in the order ReadCategories gives
    // them.
    QTreeWidgetItem* node = addNode(root_, category.name, category.id, BankNodeKind::Category, category.locked);
    for (const BankProgramRow& program : category.programs)
      addNode(node, TitleOfPath(program.titlePath), program.id, BankNodeKind::Program, program.locked);
  }
  treeBank->addTopLevelItem(root_);
  root_->setExpanded(true);
  selectNode(root_);
  // The program clipboard starts empty.
  QGuiApplication::clipboard()->clear();
}

CategoryRef frmBank::categoryOf(const QTreeWidgetItem* item) const {
  // A program is answered for by its parent; any other node, the root included, by itself.
  const QTreeWidgetItem* category = BankItem::kind(item) == BankNodeKind::Program ? item->parent() : item;
  return {BankItem::id(category), category->text(0)};
}

QTreeWidgetItem* frmBank::categoryNode(QTreeWidgetItem* item) const {
  return BankItem::kind(item) == BankNodeKind::Program ? item->parent() : item;
}

// Selects without the selection change asking or showing anything; ShowNode follows.
void frmBank::selectNode(QTreeWidgetItem* item) {
  {
    const QSignalBlocker quiet(treeBank);
    // The blocker lasts only to the end of this block, so later selection changes report again.
    treeBank->setCurrentItem(item);
  }
  if (item) ShowNode(item);
}

void frmBank::clearTexts() {
  for (QPlainTextEdit* box : txtProgram) {
    box->clear();
    box->document()->setModified(false);
  }
}

void frmBank::removeNode(QTreeWidgetItem* item) {
  // When the removed node or one of its programs is shown, current_ is dropped first, so the next
  // ShowNode does not ask to save texts of a deleted program.
  if (current_ == item || (current_ && current_->parent() == item)) {
    current_ = nullptr;
    clearTexts();
  }
  // Deleting the item also deletes its children and takes it out of the tree; the blocked signals
  // keep the current-item handler from running during the removal.
  const QSignalBlocker quiet(treeBank);
  delete item;
}

void frmBank::showTab(int tab) {
  txtProgram[0]->setVisible(tab == 0);
  txtProgram[1]->setVisible(tab == 1);
}

void frmBank::ShowNode(QTreeWidgetItem* item) {
  RefreshCommands();
  // Showing the current node again must not throw away its edits.
  if (item == current_ && (txtProgram[0]->document()->isModified() || txtProgram[1]->document()->isModified())) return;
  // Cancel puts the selection back on the shown node, quietly, so this method is not entered
  // again.
  if (current_ && item != current_ && CheckUnsaved(MsgBox::YesNoCancel) == MsgBox::Cancel) {
    const QSignalBlocker quiet(treeBank);
    treeBank->setCurrentItem(current_);
    return;
  }
  clearTexts();
  const bool program = BankItem::kind(item) == BankNodeKind::Program;
  // The root and categories have no texts, so their boxes stay read-only and empty; a program is
  // locked by its own flag or its category's.
  const bool readOnly = !program || BankItem::effectiveLock(item);
  for (QPlainTextEdit* box : txtProgram) box->setReadOnly(readOnly);
  if (program) {
    for (const BankText which : {BankText::Readme, BankText::Source}) {
      const auto text = bank_.ReadTexts(categoryOf(item), BankItem::id(item), which);
      // When a text cannot be read, current_ keeps the node it held before and the boxes keep only
      // what was loaded so far.
      if (!text) return;
      QPlainTextEdit* box = txtProgram[which == BankText::Readme ? 0 : 1];
      box->setPlainText(*text);
      box->document()->setModified(false);
    }
  }
  current_ = item;
}

int frmBank::CheckUnsaved(int buttons) {
  // The answer starts as No, which is what the caller gets when neither box was changed.
  int answer = MsgBox::No;
  bool asked = false;
  // One question covers both boxes: with only the source changed, Yes saves just the source; with
  // both, Yes saves the readme and then the source.
  for (int box = 0; box < 2; ++box) {
    if (!txtProgram[box]->document()->isModified()) continue;
    if (!asked) {
      answer = prompts().messageBox(LStr(kUnsavedQuestion), buttons | MsgBox::Question, windowTitle());
      asked = true;
      // Cancel returns before any modified flag is reset, so the edits stay.
      if (answer == MsgBox::Cancel) return answer;
    }
    if (answer == MsgBox::Yes && current_) {
      const BankText which = box == 0 ? BankText::Readme : BankText::Source;
      // Keeps the edits (and the current node) when they cannot be saved.
      if (!bank_.SaveText(categoryOf(current_), BankItem::id(current_), which, txtProgram[box]->toPlainText()))
        return MsgBox::Cancel;
    }
    // With No the flag is dropped as well, so those edits count as thrown away.
    txtProgram[box]->document()->setModified(false);
  }
  return answer;
}

void frmBank::RefreshCommands() {
  QTreeWidgetItem* item = treeBank->currentItem();
  BankSelection selection;
  // With no current node the default selection is used.
  if (item) selection = {true, BankItem::kind(item), BankItem::effectiveLock(item)};
  const BankCommandStates states = BankCommandStatesFor(selection, QGuiApplication::clipboard()->text());
  // A button is enabled only when its key is in the state's set; keys missing from it, the search
  // box's included, are disabled.
  for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) it.value()->setEnabled(states.buttons.contains(it.key()));
  // The popup calls the hidden commands by index; those follow their items.
  for (int index = 0; index < mnuPopupItem.size(); ++index) mnuPopupItem[index]->setEnabled(states.popupItems.contains(index));
  // The lock button and both popup lock items show the same pressed state.
  button(QStringLiteral("lock"))->setChecked(states.lockPressed);
  mnuPopupItem[BankPopup::LockCategory]->setChecked(states.lockPressed);
  mnuPopupItem[BankPopup::LockProgram]->setChecked(states.lockPressed);
}

void frmBank::Unload() {
  // The answer is not checked: even after Cancel the connections close.
  CheckUnsaved(MsgBox::YesNoCancel);
  bank_.CloseConnections();
}

void frmBank::closeEvent(QCloseEvent* event) {
  // Closing only hides the window; it and its tree live on until the program ends, and Unload does
  // the shutdown.
  event->ignore();
  hide();
}

void frmBank::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Centring over the parent happens on the first show only, so a place the user chose later is
  // kept.
  if (!placed_ && parentWidget()) {
    move(parentWidget()->geometry().center() - rect().center());
    placed_ = true;
  }
  RefreshCommands();
}

}  // namespace tarvix
