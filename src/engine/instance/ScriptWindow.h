#pragma once

#include <QHash>
#include <QMainWindow>
#include <map>

#include "engine/language/Breakpoints.h"

class QAction;
class QComboBox;
class QPlainTextEdit;

namespace tarvix::script {
class Execution;
}

namespace tarvix::engine {

class DebugPanes;
class ScriptEditor;
struct ScriptWindowCommand;

// The window of one script instance: the editor, a tool bar with the run
// commands and the start-procedure box, a File menu and an output pane. It is
// a view: user actions leave as signals and the instance decides. Closing the
// window only hides it.
//
// Command names for setItemEnabled: "menu.file.save", "menu.file.saveas",
// "menu.file.exit", "tlbar.start", "tlbar.cycle", "tlbar.stepover",
// "tlbar.pause", "tlbar.stop", "tlbar.endcycle", "tlbar.startup",
// "tlbar.stepinto", "tlbar.stepout", "tlbar.runtocursor", "tlbar.continue",
// "tlbar.breakpoint", "tlbar.breakpointsettings", "tlbar.pauseonerror".
//
// Under the editor, the debugging panes show the paused script.
class ScriptWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit ScriptWindow(QWidget* parent = nullptr);

  // Whether setItemEnabled knows the (lower-case) command name.
  static bool isItemName(const QString& name);

  ScriptEditor* editor() const { return editor_; }
  QComboBox* startupBox() const { return startupBox_; }
  QAction* command(const QString& name) const { return commands_.value(name); }

  void setSourceText(const QString& text);
  QString sourceText() const;
  void setFilePath(const QString& path);
  void setEditLocked(bool locked);
  // False when the name is not one of this window's commands.
  bool setItemEnabled(const QString& name, bool enabled);
  void setStartupProcedure(const QString& name);
  // State code of the instance (-1 error, 0 idle, 1 running, 2 paused) and the
  // line to mark (0 for none).
  void setRunState(int state, int line);

  // Debugging: the breakpoints (the margin's marks and what the settings
  // dialog starts from), the Pause on Error option and the paused fiber the
  // panes show (nullptr when not paused).
  void setBreakpoints(const std::map<int, script::Breakpoint>& breakpoints);
  // Opens the settings dialog of the breakpoint on the line (a new one when
  // the line has none); OK sends breakpointEdited.
  void editBreakpoint(int line);
  void setPauseOnError(bool on);
  void setPausedFiber(script::Execution* fiber);
  DebugPanes* debugPanes() const { return debugPanes_; }

  void appendOutput(const QString& line);
  void appendError(const QString& message);
  QString outputText() const;

 Q_SIGNALS:
  void startRequested(int mode);
  void stopRequested(int mode);
  void saveRequested();
  void saveAsRequested();
  void startupProcedureEdited(const QString& name);
  void sourceEdited();
  void stepIntoRequested();
  void stepOutRequested();
  void runToCursorRequested(int line);
  void breakpointToggled(int line);
  void breakpointEdited(int line, const script::Breakpoint& breakpoint);
  void pauseOnErrorToggled(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* addCommand(const ScriptWindowCommand& command);
  void refreshCommands();
  void refreshProcedureList();

  ScriptEditor* editor_;
  QPlainTextEdit* output_;
  QComboBox* startupBox_;
  DebugPanes* debugPanes_;
  QHash<QString, QAction*> commands_;
  QHash<QString, bool> allowed_;  // what setItemEnabled said, by command name
  std::map<int, script::Breakpoint> breakpoints_;
  int state_ = 0;
  bool loadingText_ = false;
};

}  // namespace tarvix::engine
