#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "dispatch/DispatchClass.h"
#include "engine/language/Breakpoints.h"
#include "engine/language/Execution.h"

namespace tarvix::script {
class Script;
}

namespace tarvix::engine {

class ScriptWindow;
class VarsObject;

// One script-engine instance: a script file (or an untitled script), its
// window, the named objects the host shares with it, and its run control.
// The instance holds everything its window shows; the window and the
// compiled script are made only when first needed, so that a project's many
// idle instances stay small.
//
// Running: StartScript 1 runs the top-level code and then the start
// procedure; 2 runs the same and then the start procedure again and again
// until StopScript 3 ends the cycle after the current pass; 3 steps over one
// statement (starting the script first when it is idle). StopScript 1 stops,
// 2 pauses. A paused script continues with StartScript 1 or steps with 3.
// Every start compiles the script's own source together with the module
// text (PutModuleText) and sees the added objects, "Vars" (the shared
// variables of the "Ixo" context, or of the process) and "Ext".
//
// ScriptState: -1 stopped by a compile or runtime error (the window shows it
// with its line), 0 idle, 1 running, 2 paused.
//
// Execute words: "GetScriptStates" (FileNameChanged, FileName,
// StartupProcedure, ScriptState, line being executed or 0),
// "PutSystem"/"GetSystem" (the system mark), "PutModuleText" (text; ""
// removes the module), "LockStartup"/"UnlockStartup" (the window's
// start-procedure box is locked; the host can still put StartupProcedure).
// SetupInstance takes (unused, hosted flag, process priority class); the
// priority class weights the instance's share of the scheduler's time.
//
// Debugging members: SetBreakpoint(line [, condition [, hit count]]),
// ClearBreakpoint(line), Breakpoints (the lines), and while paused CallStack
// (one (procedure, line) pair per call, innermost first; empty when not
// paused) and Variables([frame]) (one (name, type, value) triple per
// variable of that frame of CallStack, 0 by default).
// A ".vbe" file is read as script text and locked for editing.
class IxoScript final : public DispatchClass<IxoScript> {
 public:
  IxoScript();
  ~IxoScript() override;
  static const MemberTable<IxoScript>& table();

  // The same operations for C++ callers.
  bool openFile(const QString& path);
  // Writes the file only when the text was edited or the path is another
  // one; false also when refused (see wouldAlterFile).
  bool saveFile(const QString& path);
  // Whether saving to the path would replace the file the script was read
  // from with bytes other than the ones read: its text was edited, and the
  // file held bytes that do not survive being read and written as text.
  // Such a save is refused.
  bool wouldAlterFile(const QString& path) const;
  bool textEdited() const { return textEdited_; }
  void startScript(int mode);
  void stopScript(int mode);
  int scriptState() const;
  int currentLine() const;
  void addObject(const QString& name, DispatchObject* object);
  void removeObject(const QString& name);
  void setSourceText(const QString& text);
  const QString& sourceText() const { return source_; }
  void setStartupProcedure(const QString& name);
  const QString& startupProcedure() const { return startup_; }
  void setModuleText(const QString& text) { moduleText_ = text; }
  void setEditLocked(bool locked);
  bool editLocked() const { return editLocked_; }
  void setPriorityClass(int priorityClass);
  int weight() const { return weight_; }
  const QString& fileName() const { return filePath_; }
  // The instance whose script code runs at this moment (a MsgBox or a host
  // call asks from inside it); nullptr outside every script.
  static IxoScript* running();
  bool fileNameChanged() const { return fileNameChanged_; }
  // Ext.Print lines and error reports, as the output pane shows them.
  QStringList output() const;
  // The window, made now if the instance has none yet.
  ScriptWindow& window();
  bool hasWindow() const { return window_ != nullptr; }

  // Told with the new run state whenever it changed; checked after every
  // run command and every slice, so a change is heard as it happens.
  void setStateObserver(std::function<void(int state)> observer) { stateObserver_ = std::move(observer); }
  // A second listener for the host's run log, told the same way with the
  // state before and after; after a change to -1, lastError() gives the
  // error as the output pane shows it.
  void setRunObserver(std::function<void(int before, int after)> observer) { runObserver_ = std::move(observer); }
  const QString& lastError() const { return lastError_; }

  // The host let go of the instance (its project closed, its row was
  // released): it stops, drops the objects the host added and hides its
  // window; every later call raises an error, since anyone who still holds
  // it would otherwise run a script that no longer belongs anywhere.
  void detach();
  bool detached() const { return detached_; }
  Variant invoke(int id, CallKind kind, std::span<Variant> args) override;

  // Debugging. Breakpoints are lines of the script's own text; they stay
  // while the instance lives and reach a running script at once. The step
  // commands start an idle script paused at its first statement.
  const std::map<int, script::Breakpoint>& breakpoints() const { return breakpoints_; }
  QList<int> breakpointLines() const;
  void setBreakpoint(int line, const script::Breakpoint& breakpoint = {});
  void clearBreakpoint(int line);
  void toggleBreakpoint(int line);
  void setPauseOnError(bool on);
  bool pauseOnError() const { return pauseOnError_; }
  void stepInto();
  void stepOut();
  void runToLine(int line);
  // The fiber of a paused script, to look into; nullptr unless paused.
  script::Execution* pausedFiber();
  // Told when the breakpoints change (the window's margin, the project).
  void setBreakpointObserver(std::function<void()> observer) { breakpointObserver_ = std::move(observer); }

  // The window's Save As: asks for a path, saves there and marks the file
  // name changed. False when cancelled or the file could not be written.
  bool saveAs();

 private:
  Variant setupInstance(Call& call);
  Variant show(Call&);
  Variant hide(Call&);
  Variant editLockedGet(Call&);
  Variant editLockedLet(Call& call);
  Variant setItemEnabled(Call& call);
  Variant openFileMember(Call& call);
  Variant saveFileMember(Call& call);
  Variant fileNameGet(Call&);
  Variant fileNameChangedGet(Call&);
  Variant fileNameChangedLet(Call& call);
  Variant startScriptMember(Call& call);
  Variant stopScriptMember(Call& call);
  Variant addObjectMember(Call& call);
  Variant removeObjectMember(Call& call);
  Variant scriptStateGet(Call&);
  Variant sourceTextGet(Call&);
  Variant sourceTextLet(Call& call);
  Variant startupGet(Call&);
  Variant startupLet(Call& call);
  Variant roleGet(Call&);
  Variant roleLet(Call& call);
  Variant execute(Call& call);
  Variant setBreakpointMember(Call& call);
  Variant clearBreakpointMember(Call& call);
  Variant breakpointsGet(Call&);
  Variant callStackGet(Call&);
  Variant variablesMember(Call& call);

  bool compileAndStart();
  void applyDebugSettings();
  void breakpointsChanged();
  void step(void (script::Execution::*command)());
  void startPass(bool first);
  void onSliceEnded(script::FiberState state);
  void reportError(const script::ScriptError& error);
  void print(const QString& line);
  void appendOutput(const QString& line, bool error);
  void makeWindow();
  void save();
  void refreshWindow();
  void refreshStartupBox();
  Ref<VarsObject> varsForContext();

  struct OutputLine {
    QString text;
    bool error;
  };

  std::unique_ptr<script::Script> script_;  // made by the first start
  std::unique_ptr<ScriptWindow> window_;
  QList<QPair<QString, ObjectRef>> objects_;
  QHash<QString, bool> itemsEnabled_;  // the window's commands as the host set them, by lower-case name
  QString source_;
  QString lineEnd_;
  QByteArray inexactOriginal_;  // the file's bytes when writing its text would change them
  QString filePath_;
  QString startup_;
  QString moduleText_;
  QString role_;
  QList<OutputLine> output_;
  Ref<VarsObject> vars_;
  std::map<int, script::Breakpoint> breakpoints_;
  std::function<void()> breakpointObserver_;
  bool pauseOnError_ = false;
  std::function<void(int)> stateObserver_;
  int reportedState_ = 0;
  std::function<void(int, int)> runObserver_;
  int runReportedState_ = 0;
  QString lastError_;
  int weight_;
  bool fileNameChanged_ = false;
  bool byteOrderMark_ = false;
  bool textEdited_ = false;  // since the file was read or written
  bool editLocked_ = false;
  bool system_ = false;
  bool startupLocked_ = false;
  bool startupItemEnabled_ = true;
  bool started_ = false;      // the fiber belongs to a start since the last compile
  bool compileFailed_ = false;
  bool cycling_ = false;
  bool scheduled_ = false;
  bool detached_ = false;
};

}  // namespace tarvix::engine
