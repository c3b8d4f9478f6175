// The debugging members of IxoScript: breakpoints, the step commands and
// pause on error.
#include "dispatch/AutomationError.h"
#include "dispatch/SafeArray.h"
#include "engine/debug/DebugSession.h"
#include "engine/instance/EngineScheduler.h"
#include "engine/instance/IxoScript.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/language/Scheduler.h"
#include "engine/language/Script.h"
#include "engine/texts/EngineTexts.h"

namespace tarvix::engine {

namespace {
// Breakpoint lines count in the instance's own script text, which the compiled script addresses as
// module 0.
constexpr int kSourceModuleIndex = 0;
}

// Lines below 1 are ignored here without an error. Assigning into the map replaces any breakpoint
// already on that line, so setting it again updates its condition and hit count. The map keeps the
// breakpoint for a later compile (see applyDebugSettings), and a compiled script gets it at once.
void IxoScript::setBreakpoint(int line, const script::Breakpoint& breakpoint) {
  if (line < 1) return;
  breakpoints_[line] = breakpoint;
  if (script_) script_->setBreakpoint(kSourceModuleIndex, line, breakpoint);
  breakpointsChanged();
}

void IxoScript::clearBreakpoint(int line) {
  // erase returns 0 for a line without a breakpoint; then nothing changes and no observer is told.
  if (!breakpoints_.erase(line)) return;
  if (script_) script_->clearBreakpoint(kSourceModuleIndex, line);
  breakpointsChanged();
}

void IxoScript::toggleBreakpoint(int line) {
  if (breakpoints_.contains(line))
    clearBreakpoint(line);
  else
    setBreakpoint(line);
}

void IxoScript::breakpointsChanged() {
  if (window_) window_->setBreakpoints(breakpoints_);
  if (breakpointObserver_) breakpointObserver_();
}

QList<int> IxoScript::breakpointLines() const {
  QList<int> lines;
  for (const auto& [line, point] : breakpoints_) lines << line;
  return lines;
}

void IxoScript::setPauseOnError(bool on) {
  pauseOnError_ = on;
  if (script_) script_->fiber().setPauseOnError(on);
  if (window_) window_->setPauseOnError(on);
}

// A fresh compile made a new fiber: it gets the instance's debugging settings.
void IxoScript::applyDebugSettings() {
  // Clearing first leaves the new fiber with exactly the instance's map, with nothing left over
  // from an earlier compile.
  script_->clearBreakpoints();
  for (const auto& [line, point] : breakpoints_) script_->setBreakpoint(kSourceModuleIndex, line, point);
  script::Execution& fiber = script_->fiber();
  fiber.setPauseOnError(pauseOnError_);
  // A pause refreshes the window so the paused line and the debug panes show the stop.
  fiber.setPauseObserver([this] { refreshWindow(); });
  // A breakpoint condition that raises an error is written to the output pane as an error line
  // with the condition, the error number and its description.
  fiber.setConditionObserver([this](const QString& condition, const AutomationError& e) {
    appendOutput(engineTexts().conditionFailed.arg(condition).arg(e.number()).arg(e.description()), true);
  });
}

void IxoScript::stepInto() { step(&script::Execution::stepInto); }
void IxoScript::stepOut() { step(&script::Execution::stepOut); }

// A paused script takes the step; any other starts paused at its first statement.
void IxoScript::step(void (script::Execution::*command)()) {
  // Any state but paused goes through StartScript 3, which begins an idle script paused at its
  // first statement.
  if (scriptState() != 2) {
    startScript(3);
    return;
  }
  (script_->fiber().*command)();
  // Waking the scheduler gives the fiber a slice to carry out the step.
  engineScheduler().wake();
  refreshWindow();
}

void IxoScript::runToLine(int line) {
  // A running script ignores run-to-line. An idle or failed one is started first; if that does not
  // leave it running (for example, a compile error turns the state to -1), nothing more is done.
  if (scriptState() == 1) return;
  if (scriptState() != 2) {
    startScript(1);
    if (scriptState() != 1) return;
  }
  script_->runToLine(kSourceModuleIndex, line);
  engineScheduler().wake();
  refreshWindow();
}

// ---- members -------------------------------------------------------------

Variant IxoScript::setBreakpointMember(Call& call) {
  const int line = call.arg(0).toLong();
  if (line < 1) raiseError(ErrorNumber::InvalidProcedureCall);
  script::Breakpoint point;
  point.condition = call.argOr(1, Variant(QString())).toString();
  // A missing hit count is 0, and a negative one is refused.
  point.hitCount = call.argOr(2, Variant(std::int32_t{0})).toLong();
  if (point.hitCount < 0) raiseError(ErrorNumber::InvalidProcedureCall);
  setBreakpoint(line, point);
  return {};
}

Variant IxoScript::clearBreakpointMember(Call& call) {
  // Clearing a line without a breakpoint raises no error.
  clearBreakpoint(call.arg(0).toLong());
  return {};
}

Variant IxoScript::breakpointsGet(Call&) {
  std::vector<Variant> lines;
  // The lines come out in ascending order because breakpoints_ is a std::map.
  for (int line : breakpointLines()) lines.emplace_back(static_cast<std::int32_t>(line));
  return makeArray(std::move(lines));
}

Variant IxoScript::callStackGet(Call&) {
  DebugSession session;
  session.attach(pausedFiber());
  std::vector<Variant> frames;
  // The name column gives the executed-text label, the top-level-code label for an empty procedure
  // name, or else the procedure's name.
  for (const StackEntry& entry : session.stack())
    frames.push_back(makeArray({Variant(entry.executedText ? engineTexts().executedText
                                        : entry.procedure.isEmpty() ? engineTexts().topLevelCode
                                                                    : entry.procedure),
                                Variant(static_cast<std::int32_t>(entry.line))}));
  return makeArray(std::move(frames));
}

Variant IxoScript::variablesMember(Call& call) {
  DebugSession session;
  session.attach(pausedFiber());
  // Frame 0 is the innermost call. A frame outside the stack raises an error, and so does a script
  // that is not paused.
  const int frame = call.argOr(0, Variant(std::int32_t{0})).toLong();
  if (!session.active() || frame < 0 || frame >= static_cast<int>(session.stack().size()))
    raiseError(ErrorNumber::InvalidProcedureCall);
  session.chooseFrame(frame);
  std::vector<Variant> rows;
  for (const DebugVariable& v : session.variables())
    rows.push_back(makeArray({Variant(v.name), Variant(v.type), Variant(v.value)}));
  return makeArray(std::move(rows));
}

// Only state 2 exposes the fiber, so a running or idle script cannot be looked into.
script::Execution* IxoScript::pausedFiber() { return scriptState() == 2 ? &script_->fiber() : nullptr; }

}  // namespace tarvix::engine
