/*
 * Three trees side by side in a splitter (call stack, variables, watches) with the immediate line
 * under them, all filled from one DebugSession. Each refresh clears a tree and rebuilds it from
 * the session. filling_ is set during a rebuild so that the itemChanged and currentItemChanged
 * signals it raises are ignored. Choosing a stack row chooses that frame in the session and
 * reloads variables and watches. Edits to a value or to a watch name go to the session, and the
 * trees are rebuilt afterwards through a queued call. Refused values, echoed statements and their
 * results leave as message signals.
 */
#include "engine/instance/DebugPanes.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dispatch/AutomationError.h"
#include "engine/texts/EngineTexts.h"

namespace tarvix::engine {

namespace {

QTreeWidget* newTree(const QStringList& headers) {
  auto* tree = new QTreeWidget;
  tree->setHeaderLabels(headers);
  // Only trees with more than two columns get expand arrows: the variable and watch trees, whose
  // rows can have children. The two-column stack tree stays flat.
  tree->setRootIsDecorated(headers.size() > 2);
  tree->header()->setSectionResizeMode(QHeaderView::Interactive);
  tree->setUniformRowHeights(true);
  return tree;
}

QWidget* titled(const QString& title, QWidget* content) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(new QLabel(title));
  layout->addWidget(content);
  return box;
}

// Child rows are added recursively and never get the editable flag, so only top rows can be
// edited.
void addVariable(QTreeWidgetItem* parent, const DebugVariable& v) {
  auto* item = new QTreeWidgetItem(parent, {v.name, v.type, v.value});
  for (const DebugVariable& child : v.children) addVariable(item, child);
}

QTreeWidgetItem* variableRow(const DebugVariable& v, bool editable) {
  auto* item = new QTreeWidgetItem({v.name, v.type, v.value});
  for (const DebugVariable& child : v.children) addVariable(item, child);
  if (editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

}  // namespace

DebugPanes::DebugPanes(QWidget* parent) : QWidget(parent) {
  const EngineTexts& t = engineTexts();
  stack_ = newTree({t.columnProcedure, t.columnLine});
  variables_ = newTree({t.columnName, t.columnType, t.columnValue});
  watch_ = newTree({t.columnName, t.columnType, t.columnValue});
  immediate_ = new QLineEdit;
  immediate_->setPlaceholderText(t.immediate);
  // Editing starts only on a double click or the edit key, so a single click just selects.
  variables_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  watch_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

  auto* panes = new QSplitter(Qt::Horizontal);
  panes->addWidget(titled(t.callStack, stack_));
  panes->addWidget(titled(t.variables, variables_));
  panes->addWidget(titled(t.watch, watch_));
  // The panes share the width in the ratio 2:3:3.
  panes->setStretchFactor(0, 2);
  panes->setStretchFactor(1, 3);
  panes->setStretchFactor(2, 3);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panes);
  layout->addWidget(immediate_);

  connect(stack_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (filling_ || !item) return;
    // The row number is the frame number, because refresh adds the rows in the order
    // session_.stack() gives them.
    session_.chooseFrame(stack_->indexOfTopLevelItem(item));
    refreshVariables();
    refreshWatches();
    Q_EMIT frameLineChosen(session_.chosenLine());
  });
  connect(variables_, &QTreeWidget::itemChanged, this, &DebugPanes::valueEdited);
  connect(watch_, &QTreeWidget::itemChanged, this, &DebugPanes::watchEdited);
  connect(immediate_, &QLineEdit::returnPressed, this, &DebugPanes::runImmediate);
  // Fills the panes once so they show their empty state before any fiber is attached.
  refresh();
}

void DebugPanes::setPausedFiber(script::Execution* fiber) {
  // A null fiber while nothing is attached changes nothing and skips the rebuild. Any other call
  // attaches, and a null fiber then detaches.
  if (!fiber && !session_.active()) return;
  session_.attach(fiber);
  refresh();
}

void DebugPanes::refresh() {
  const EngineTexts& t = engineTexts();
  filling_ = true;
  stack_->clear();
  for (const StackEntry& entry : session_.stack()) {
    const QString name = entry.executedText ? t.executedText
                         : entry.procedure.isEmpty() ? t.topLevelCode
                                                     : entry.procedure;
    stack_->addTopLevelItem(new QTreeWidgetItem({name, QString::number(entry.line)}));
  }
  // Selecting row 0 while filling_ is set does not call chooseFrame.
  if (stack_->topLevelItemCount() > 0) stack_->setCurrentItem(stack_->topLevelItem(0));
  filling_ = false;
  immediate_->setEnabled(session_.active());
  refreshVariables();
  refreshWatches();
}

void DebugPanes::refreshVariables() {
  filling_ = true;
  variables_->clear();
  shown_ = session_.variables();
  // Rows with type code 9, the automation code for an object, stay read-only, which matches
  // setFrameVariable refusing variables that hold an object.
  for (const DebugVariable& v : shown_) variables_->addTopLevelItem(variableRow(v, v.code != 9));
  filling_ = false;
}

void DebugPanes::refreshWatches() {
  filling_ = true;
  watch_->clear();
  for (const DebugVariable& v : session_.watchValues()) watch_->addTopLevelItem(variableRow(v, true));
  // A trailing placeholder row where a new watch is typed. Its text spans all columns, and that
  // can only be set once the item is in the tree.
  auto* blank = new QTreeWidgetItem({engineTexts().newWatch});
  blank->setFlags(blank->flags() | Qt::ItemIsEditable);
  blank->setForeground(0, palette().color(QPalette::PlaceholderText));
  watch_->addTopLevelItem(blank);
  blank->setFirstColumnSpanned(true);
  filling_ = false;
}

// A typed value keeps the variable's type unless it starts with a type code
// and a comma, as in the Vars editor's type-and-text form.
void DebugPanes::valueEdited(QTreeWidgetItem* item, int column) {
  if (filling_) return;
  const int row = variables_->indexOfTopLevelItem(item);
  // Only the value column of a top row that has an entry in shown_ is taken.
  if (row < 0 || column != 2 || row >= static_cast<int>(shown_.size())) return;
  const DebugVariable& v = shown_[row];
  QString text = item->text(2);
  // An Empty variable (code 0) is set as code 8, a string, unless a code is typed.
  int code = v.code == 0 ? 8 : v.code;
  const int comma = text.indexOf(QLatin1Char(','));
  bool isCode = false;
  // "3,42" has its comma at 1, and "3" is a number, so the code becomes 3 and the text "42".
  // "Hello, world" keeps the variable's code and the whole text. A comma at position 0 is never
  // read as a code.
  const int typed = comma > 0 ? text.left(comma).toInt(&isCode) : 0;
  if (isCode) {
    code = typed;
    text = text.mid(comma + 1);
  }
  try {
    session_.setValue(v, code, text);
  } catch (const AutomationError& e) {
    Q_EMIT message(engineTexts().valueRefused.arg(v.name, e.description().isEmpty() ? standardErrorText(e.number())
                                                                                    : e.description()),
                   true);
  }
  // Rebuilt after the edit has finished with the item.
  QMetaObject::invokeMethod(this, [this] { refreshVariables(); refreshWatches(); }, Qt::QueuedConnection);
}

void DebugPanes::watchEdited(QTreeWidgetItem* item, int column) {
  if (filling_ || column != 0) return;
  const int row = watch_->indexOfTopLevelItem(item);
  const QString text = item->text(0).trimmed();
  // The placeholder row's index equals watches.size(), so it takes the append branch. Emptying an
  // existing watch removes it. The placeholder left with its own text adds nothing.
  if (row < session_.watches.size()) {
    if (text.isEmpty())
      session_.watches.removeAt(row);
    else
      session_.watches[row] = text;
  } else if (!text.isEmpty() && text != engineTexts().newWatch) {
    session_.watches.append(text);
  }
  // Rebuilt after the edit has finished with the item.
  QMetaObject::invokeMethod(this, [this] { refreshWatches(); }, Qt::QueuedConnection);
}

void DebugPanes::runImmediate() {
  const QString text = immediate_->text();
  if (text.trimmed().isEmpty()) return;
  // The statement is echoed with "> " before its result. An empty result prints nothing.
  Q_EMIT message(QStringLiteral("> ") + text, false);
  const QString result = session_.runImmediate(text);
  if (!result.isEmpty()) Q_EMIT message(result, false);
  immediate_->clear();
  // A statement can change variables, so both panes are reloaded.
  refreshVariables();
  refreshWatches();
}

}  // namespace tarvix::engine
