/*
 * Keeps the debugger's view of one paused fiber, namely the chosen stack frame and the watch list,
 * and forwards each request to the frame helpers or to the fiber's evaluator. Callers number
 * frames innermost first while the fiber numbers them outermost first, and frameIndex maps between
 * the two. The methods that read or change a frame first check for an attached fiber with frames.
 */
#include "engine/debug/DebugSession.h"

#include <algorithm>

#include "dispatch/AutomationError.h"
#include "engine/language/Execution.h"

namespace tarvix::engine {

namespace {
// Uses the standard text for the number when the error carries no description.
QString errorText(const AutomationError& e) {
  return QStringLiteral("%1: %2").arg(e.number()).arg(e.description().isEmpty() ? standardErrorText(e.number())
                                                                                  : e.description());
}
}  // namespace

void DebugSession::attach(script::Execution* fiber) {
  fiber_ = fiber;
  // Each pause starts at the innermost frame.
  chosen_ = 0;
}

std::vector<StackEntry> DebugSession::stack() const {
  if (!fiber_) return {};
  std::vector<StackEntry> entries = callStack(*fiber_);
  std::reverse(entries.begin(), entries.end());
  return entries;
}

void DebugSession::chooseFrame(int index) {
  // An out-of-range index is ignored and the chosen frame stays.
  if (fiber_ && index >= 0 && static_cast<std::size_t>(index) < fiber_->frameCount()) chosen_ = index;
}

// Turns the innermost-first choice into the fiber's index: with 3 frames, choice 0 is frame 2.
// Callers must check first that a fiber with frames is attached.
std::size_t DebugSession::frameIndex() const { return fiber_->frameCount() - 1 - static_cast<std::size_t>(chosen_); }

int DebugSession::chosenLine() const {
  if (!fiber_ || fiber_->frameCount() == 0) return 0;
  return fiber_->frame(frameIndex()).line;
}

std::vector<DebugVariable> DebugSession::variables() const {
  if (!fiber_ || fiber_->frameCount() == 0) return {};
  return frameVariables(*fiber_, frameIndex());
}

void DebugSession::setValue(const DebugVariable& variable, int typeCode, const QString& text) {
  if (!fiber_ || fiber_->frameCount() == 0) throw AutomationError(ErrorNumber::InvalidProcedureCall);
  setFrameVariable(*fiber_, frameIndex(), variable.scope, variable.index, typeCode, text);
}

std::vector<DebugVariable> DebugSession::watchValues() const {
  std::vector<DebugVariable> values;
  for (const QString& watch : watches) {
    if (!fiber_ || fiber_->frameCount() == 0) {
      // With no frame to evaluate in, each watch still gets an entry carrying its name and no
      // value.
      values.push_back({DebugVariable::Scope::Child, -1, watch, {}, {}, {}, 0});
      continue;
    }
    try {
      values.push_back(describeValue(watch, fiber_->evaluateIn(frameIndex(), watch, true)));
    } catch (const AutomationError& e) {
      values.push_back({DebugVariable::Scope::Child, -1, watch, QStringLiteral("Error"), errorText(e), {}, 0});
    }
  }
  return values;
}

QString DebugSession::runImmediate(const QString& text) {
  if (!fiber_ || fiber_->frameCount() == 0) return {};
  const QString trimmed = text.trimmed();
  // A leading '?' makes the rest an expression whose value is returned; anything else runs as a
  // statement and gives empty text.
  const bool expression = trimmed.startsWith(QLatin1Char('?'));
  try {
    const Variant value = fiber_->evaluateIn(frameIndex(), expression ? trimmed.mid(1) : trimmed, expression);
    return expression ? describeValue(trimmed.mid(1), value).value : QString();
  } catch (const AutomationError& e) {
    return errorText(e);
  }
}

}  // namespace tarvix::engine
