/*
 * Builds the window of a script instance: an editor, debug panes and an output pane stacked in a
 * splitter, with a file menu and two tool bars built from three static command tables. The
 * commands do not act on the script. They emit signals (startRequested with 1, 2 or 3,
 * stopRequested with 1, 2 or 3, steps, saves, breakpoint edits) for the owner to carry out. The
 * owner pushes text, the start procedure, breakpoints and the run state back through setters,
 * which raise loadingText_ so these changes are not echoed as user edits. refreshCommands enables
 * each command only when both the host's flag and the current run state allow it.
 */
#include "engine/instance/ScriptWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolBar>
#include <algorithm>
#include <vector>

#include "engine/editor/ScriptEditor.h"
#include "engine/instance/BreakpointDialog.h"
#include "engine/instance/DebugPanes.h"
#include "engine/texts/EngineTexts.h"

namespace tarvix::engine {

// A command of the window: its name (as SetItemEnabled names it), its caption
// among the engine's texts, and its shortcut.
struct ScriptWindowCommand {
  QString name;
  // A pointer to a member of EngineTexts; addCommand reads the caption from engineTexts() when it
  // makes the action.
  QString EngineTexts::*text;
  QKeySequence shortcut;
};

namespace {

using Command = ScriptWindowCommand;

// The start-procedure box is not in any command table, but it gets its own allowed_ entry, so
// SetItemEnabled can name it.
const QString kStartupItem = QStringLiteral("tlbar.startup");

// Each table is a function-local static, built once on first use and shared by every window and by
// isItemName.
const std::vector<Command>& fileMenuCommands() {
  static const std::vector<Command> commands{
      {QStringLiteral("menu.file.save"), &EngineTexts::save, QKeySequence::Save},
      {QStringLiteral("menu.file.saveas"), &EngineTexts::saveAs, {}},
      {QStringLiteral("menu.file.exit"), &EngineTexts::exit, {}},
  };
  return commands;
}

const std::vector<Command>& toolBarCommands() {
  static const std::vector<Command> commands{
      {QStringLiteral("tlbar.start"), &EngineTexts::start, Qt::Key_F5},
      {QStringLiteral("tlbar.cycle"), &EngineTexts::cycleRun, {}},
      {QStringLiteral("tlbar.stepover"), &EngineTexts::stepOver, Qt::Key_F10},
      {QStringLiteral("tlbar.pause"), &EngineTexts::pause, {}},
      {QStringLiteral("tlbar.stop"), &EngineTexts::stop, Qt::SHIFT | Qt::Key_F5},
      {QStringLiteral("tlbar.endcycle"), &EngineTexts::endCycle, {}},
  };
  return commands;
}

// The debugging commands, on a tool bar of their own below the run commands.
const std::vector<Command>& debugBarCommands() {
  static const std::vector<Command> commands{
      {QStringLiteral("tlbar.continue"), &EngineTexts::continueRun, {}},
      {QStringLiteral("tlbar.stepinto"), &EngineTexts::stepInto, Qt::Key_F11},
      {QStringLiteral("tlbar.stepout"), &EngineTexts::stepOut, Qt::SHIFT | Qt::Key_F11},
      {QStringLiteral("tlbar.runtocursor"), &EngineTexts::runToCursor, Qt::CTRL | Qt::Key_F10},
      {QStringLiteral("tlbar.breakpoint"), &EngineTexts::toggleBreakpoint, Qt::Key_F9},
      {QStringLiteral("tlbar.breakpointsettings"), &EngineTexts::breakpointSettings, Qt::CTRL | Qt::Key_F9},
      {QStringLiteral("tlbar.pauseonerror"), &EngineTexts::pauseOnError, {}},
  };
  return commands;
}

// Collects declared procedure names for the start-procedure box. The pattern matches at each line
// start: optional blanks, an optional public or private, then sub or function in any letter case.
// Example: "  Private Sub Main()" gives "Main" and "FUNCTION Calc(x)" gives "Calc". "End Sub" does
// not match, because the line starts with End.
QStringList procedureNames(const QString& source) {
  static const QRegularExpression declaration(
      QStringLiteral(R"(^[ \t]*(?:(?:public|private)[ \t]+)?(?:sub|function)[ \t]+([A-Za-z_]\w*))"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  QStringList names;
  for (auto it = declaration.globalMatch(source); it.hasNext();) names.append(it.next().captured(1));
  return names;
}

}  // namespace

ScriptWindow::ScriptWindow(QWidget* parent)
    : QMainWindow(parent),
      editor_(new ScriptEditor),
      output_(new QPlainTextEdit),
      startupBox_(new QComboBox),
      debugPanes_(new DebugPanes) {
  const EngineTexts& texts = engineTexts();
  resize(760, 560);
  output_->setReadOnly(true);
  // Past 2000 blocks, the oldest output lines are dropped.
  output_->setMaximumBlockCount(2000);
  output_->setPlaceholderText(texts.output);

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(editor_);
  splitter->addWidget(debugPanes_);
  splitter->addWidget(output_);
  // Space is shared 4:2:1 among the editor, the debug panes and the output pane.
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 2);
  splitter->setStretchFactor(2, 1);
  setCentralWidget(splitter);

  QMenu* fileMenu = menuBar()->addMenu(texts.fileMenu);
  for (const Command& c : fileMenuCommands()) {
    // A separator goes in just before Exit.
    if (c.name == u"menu.file.exit") fileMenu->addSeparator();
    fileMenu->addAction(addCommand(c));
  }

  QToolBar* toolBar = addToolBar(texts.runBar);
  toolBar->setObjectName(QStringLiteral("tlbar"));
  for (const Command& c : toolBarCommands()) toolBar->addAction(addCommand(c));
  toolBar->addSeparator();
  toolBar->addWidget(new QLabel(texts.startProcedure));
  startupBox_->setEditable(true);
  startupBox_->setMinimumWidth(180);
  startupBox_->setInsertPolicy(QComboBox::NoInsert);
  toolBar->addWidget(startupBox_);
  allowed_.insert(kStartupItem, true);
  // The break puts the debug bar on its own row below the run bar.
  addToolBarBreak();
  QToolBar* debugBar = addToolBar(texts.runBar);
  debugBar->setObjectName(QStringLiteral("debugbar"));
  for (const Command& c : debugBarCommands()) debugBar->addAction(addCommand(c));

  connect(command(QStringLiteral("tlbar.start")), &QAction::triggered, this, [this] { Q_EMIT startRequested(1); });
  connect(command(QStringLiteral("tlbar.cycle")), &QAction::triggered, this, [this] { Q_EMIT startRequested(2); });
  connect(command(QStringLiteral("tlbar.stepover")), &QAction::triggered, this, [this] { Q_EMIT startRequested(3); });
  connect(command(QStringLiteral("tlbar.stepinto")), &QAction::triggered, this, &ScriptWindow::stepIntoRequested);
  connect(command(QStringLiteral("tlbar.stepout")), &QAction::triggered, this, &ScriptWindow::stepOutRequested);
  connect(command(QStringLiteral("tlbar.runtocursor")), &QAction::triggered, this,
          [this] { Q_EMIT runToCursorRequested(editor_->caretLine()); });
  // Continue sends the same request as Start (mode 1), which resumes a paused script.
  connect(command(QStringLiteral("tlbar.continue")), &QAction::triggered, this, [this] { Q_EMIT startRequested(1); });
  connect(command(QStringLiteral("tlbar.breakpoint")), &QAction::triggered, this,
          [this] { Q_EMIT breakpointToggled(editor_->caretLine()); });
  connect(command(QStringLiteral("tlbar.breakpointsettings")), &QAction::triggered, this,
          [this] { editBreakpoint(editor_->caretLine()); });
  // toggled also fires on setChecked, so setPauseOnError raises loadingText_ to keep the owner's
  // own change from being sent back.
  command(QStringLiteral("tlbar.pauseonerror"))->setCheckable(true);
  connect(command(QStringLiteral("tlbar.pauseonerror")), &QAction::toggled, this, [this](bool on) {
    if (!loadingText_) Q_EMIT pauseOnErrorToggled(on);
  });
  // A margin click is forwarded straight on as breakpointToggled with its line.
  connect(editor_, &ScriptEditor::marginClicked, this, &ScriptWindow::breakpointToggled);
  connect(editor_, &ScriptEditor::marginRightClicked, this, &ScriptWindow::editBreakpoint);
  connect(debugPanes_, &DebugPanes::frameLineChosen, editor_, &ScriptEditor::setExecutionLine);
  connect(debugPanes_, &DebugPanes::message, this, [this](const QString& text, bool error) {
    if (error)
      appendError(text);
    else
      appendOutput(text);
  });
  connect(command(QStringLiteral("tlbar.stop")), &QAction::triggered, this, [this] { Q_EMIT stopRequested(1); });
  connect(command(QStringLiteral("tlbar.pause")), &QAction::triggered, this, [this] { Q_EMIT stopRequested(2); });
  connect(command(QStringLiteral("tlbar.endcycle")), &QAction::triggered, this, [this] { Q_EMIT stopRequested(3); });
  connect(command(QStringLiteral("menu.file.save")), &QAction::triggered, this, &ScriptWindow::saveRequested);
  connect(command(QStringLiteral("menu.file.saveas")), &QAction::triggered, this, &ScriptWindow::saveAsRequested);
  // Exit only hides the window; the window and its contents stay.
  connect(command(QStringLiteral("menu.file.exit")), &QAction::triggered, this, &QWidget::hide);
  connect(startupBox_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!loadingText_) Q_EMIT startupProcedureEdited(text);
  });
  // Only user edits count as source edits, but the next connection refreshes the procedure list
  // for every text change, including text the owner loaded.
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    if (!loadingText_) Q_EMIT sourceEdited();
  });
  connect(editor_, &QPlainTextEdit::textChanged, this, &ScriptWindow::refreshProcedureList);
  setFilePath({});
  refreshCommands();
}

// Checks a name against all three tables and the start-procedure box without needing a window.
bool ScriptWindow::isItemName(const QString& name) {
  auto named = [&](const Command& c) { return c.name == name; };
  return name == kStartupItem || std::ranges::any_of(fileMenuCommands(), named) ||
         std::ranges::any_of(toolBarCommands(), named) || std::ranges::any_of(debugBarCommands(), named);
}

QAction* ScriptWindow::addCommand(const Command& c) {
  auto* action = new QAction(engineTexts().*c.text, this);
  action->setObjectName(c.name);
  if (!c.shortcut.isEmpty()) action->setShortcut(c.shortcut);
  commands_.insert(c.name, action);
  // Every command starts allowed; the host may turn it off later through setItemEnabled.
  allowed_.insert(c.name, true);
  return action;
}

void ScriptWindow::setSourceText(const QString& text) {
  // Skipping identical text keeps setPlainText from resetting the caret and the undo history.
  if (text == editor_->toPlainText()) return;
  loadingText_ = true;
  editor_->setPlainText(text);
  loadingText_ = false;
}

QString ScriptWindow::sourceText() const { return editor_->toPlainText(); }

void ScriptWindow::setFilePath(const QString& path) {
  // Example: the path "/x/a.vbs" gives the title "a.vbs - /x/a.vbs"; an empty path gives the
  // untitled text.
  setWindowTitle(path.isEmpty() ? engineTexts().untitled : QFileInfo(path).fileName() + QStringLiteral(" - ") + path);
}

void ScriptWindow::setEditLocked(bool locked) { editor_->setReadOnly(locked); }

bool ScriptWindow::setItemEnabled(const QString& name, bool enabled) {
  // A name that is neither a command nor the start-procedure box returns false and changes
  // nothing.
  if (!allowed_.contains(name)) return false;
  allowed_[name] = enabled;
  refreshCommands();
  return true;
}

void ScriptWindow::setStartupProcedure(const QString& name) {
  if (startupBox_->currentText() == name) return;
  loadingText_ = true;
  startupBox_->setEditText(name);
  loadingText_ = false;
}

void ScriptWindow::setBreakpoints(const std::map<int, script::Breakpoint>& breakpoints) {
  breakpoints_ = breakpoints;
  QList<int> lines, conditional;
  for (const auto& [line, point] : breakpoints) {
    lines << line;
    // Only a condition or a hit count above 1 marks a line as conditional; a hit count of 0 or 1
    // shows as a plain breakpoint.
    if (!point.condition.isEmpty() || point.hitCount > 1) conditional << line;
  }
  editor_->setBreakpointLines(lines, conditional);
}

void ScriptWindow::editBreakpoint(int line) {
  const auto found = breakpoints_.find(line);
  // A line without a breakpoint opens the dialog with default settings. Only an accepted dialog
  // emits, and the window's copy changes only when the owner calls setBreakpoints back.
  BreakpointDialog dialog(line, found == breakpoints_.end() ? script::Breakpoint{} : found->second, this);
  if (dialog.exec() == QDialog::Accepted) Q_EMIT breakpointEdited(line, dialog.breakpoint());
}

void ScriptWindow::setPauseOnError(bool on) {
  loadingText_ = true;
  command(QStringLiteral("tlbar.pauseonerror"))->setChecked(on);
  loadingText_ = false;
}

void ScriptWindow::setPausedFiber(script::Execution* fiber) { debugPanes_->setPausedFiber(fiber); }

void ScriptWindow::setRunState(int state, int line) {
  state_ = state;
  // The execution line shows only when paused or stopped by an error; 0 clears the marker.
  editor_->setExecutionLine(state == 2 || state == -1 ? line : 0);
  refreshCommands();
}

// A command is usable when the host allows it and the run state makes sense
// for it: start and step while not running, pause while running, stop while
// busy or stopped by an error (which brings the script back to idle).
void ScriptWindow::refreshCommands() {
  // Commands missing from this table (save, save as, exit, breakpoint toggle and settings, pause
  // on error) default to true, so only the host's flag governs them. Example: with state_ 2,
  // Start, Stop, End cycle, Continue and the step commands are enabled, while Cycle and Pause are
  // disabled.
  const bool busy = state_ == 1 || state_ == 2;
  const QHash<QString, bool> byState{
      {QStringLiteral("tlbar.start"), state_ != 1},     {QStringLiteral("tlbar.cycle"), !busy},
      {QStringLiteral("tlbar.stepover"), state_ != 1},  {QStringLiteral("tlbar.pause"), state_ == 1},
      {QStringLiteral("tlbar.stop"), state_ != 0},      {QStringLiteral("tlbar.endcycle"), busy},
      {QStringLiteral("tlbar.stepinto"), state_ != 1},  {QStringLiteral("tlbar.stepout"), state_ != 1},
      {QStringLiteral("tlbar.runtocursor"), state_ != 1}, {QStringLiteral("tlbar.continue"), state_ == 2},
  };
  for (auto it = commands_.cbegin(); it != commands_.cend(); ++it)
    it.value()->setEnabled(allowed_.value(it.key()) && byState.value(it.key(), true));
  // The start procedure cannot be changed while the script runs or is paused.
  startupBox_->setEnabled(allowed_.value(kStartupItem) && !busy);
}

void ScriptWindow::refreshProcedureList() {
  const QStringList names = procedureNames(editor_->toPlainText());
  QStringList current;
  for (int i = 0; i < startupBox_->count(); ++i) current.append(startupBox_->itemText(i));
  // The box is rebuilt only when the declared names change; clear() would otherwise wipe the typed
  // text on every keystroke.
  if (names == current) return;
  const QString chosen = startupBox_->currentText();
  loadingText_ = true;
  startupBox_->clear();
  startupBox_->addItems(names);
  // The typed or chosen name is put back, since clear() emptied the edit text.
  startupBox_->setEditText(chosen);
  loadingText_ = false;
}

void ScriptWindow::appendOutput(const QString& line) { output_->appendPlainText(line); }

void ScriptWindow::appendError(const QString& message) {
  // Escaping makes markup characters in the message show as text inside the red span.
  output_->appendHtml(QStringLiteral("<span style=\"color:#c00000\">%1</span>").arg(message.toHtmlEscaped()));
}

QString ScriptWindow::outputText() const { return output_->toPlainText(); }

void ScriptWindow::closeEvent(QCloseEvent* event) {
  // Closing is turned into hiding, so the instance keeps its window and everything it shows.
  event->ignore();
  hide();
}

}  // namespace tarvix::engine
