#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "dispatch/Variant.h"

namespace tarvix::script {
class Execution;
}

namespace tarvix::engine {

// A variable of a paused script as the debugger shows it: the name, the type
// as TypeName gives it and the value in the value converter's text form (an
// array shows its bounds, an object its class). Arrays, objects of script
// classes and dictionaries have children: elements, fields, keys with their
// items, at most kShownChildren of them and then one named "…".
struct DebugVariable {
  enum class Scope : std::uint8_t { Argument, Local, Me, Global, Child };
  Scope scope = Scope::Child;
  int index = -1;  // the slot, field or global a variable of the frame stands for
  QString name;
  QString type;
  QString value;
  std::vector<DebugVariable> children;
  int code = 0;  // the automation type code
};

inline constexpr int kShownChildren = 100;
inline constexpr int kShownDepth = 4;

// One frame of the call stack, 0 being the outermost.
struct StackEntry {
  QString procedure;  // "Name", "Class.Member"; empty for the top-level code
  bool executedText = false;  // text given to Execute or Eval
  int module = 0;
  int line = 0;
};
std::vector<StackEntry> callStack(const script::Execution& fiber);

// The arguments, then the locals of the frame's procedure, then Me's fields
// inside a class member, then the script's globals.
std::vector<DebugVariable> frameVariables(script::Execution& fiber, std::size_t frame);
// The value of a watch expression as a variable named after it.
DebugVariable describeValue(const QString& name, const Variant& value);

// Gives a variable of the frame a new value, from a type code and a value
// text checked as the Vars editor checks them (Empty and Null take no text).
// Throws AutomationError for a text that is not a value of the type, and
// for a variable that holds an object (its fields change one by one).
void setFrameVariable(script::Execution& fiber, std::size_t frame, DebugVariable::Scope scope, int index, int typeCode,
                      const QString& text);

}  // namespace tarvix::engine
