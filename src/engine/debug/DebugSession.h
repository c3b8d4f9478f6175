#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "engine/debug/FrameVariables.h"

namespace tarvix::script {
class Execution;
}

namespace tarvix::engine {

// What the script window's debugging panes show of a paused script: its call
// stack with one frame chosen (the innermost at each pause), that frame's
// variables, the watch expressions evaluated in it, and the immediate line
// run in it.
class DebugSession {
 public:
  // The paused fiber, or nullptr when the script is not paused.
  void attach(script::Execution* fiber);
  bool active() const { return fiber_ != nullptr; }

  // Innermost first.
  std::vector<StackEntry> stack() const;
  // Index into stack().
  void chooseFrame(int index);
  int chosenFrame() const { return chosen_; }
  int chosenLine() const;

  std::vector<DebugVariable> variables() const;
  // Throws AutomationError when the text is not a value of the type.
  void setValue(const DebugVariable& variable, int typeCode, const QString& text);

  QStringList watches;
  // One per watch, named after it; a watch that fails shows the error.
  std::vector<DebugVariable> watchValues() const;

  // Runs a statement in the chosen frame; "?expression" gives its value.
  // Returns what to show: the value, or the error.
  QString runImmediate(const QString& text);

 private:
  std::size_t frameIndex() const;

  script::Execution* fiber_ = nullptr;
  int chosen_ = 0;
};

}  // namespace tarvix::engine
