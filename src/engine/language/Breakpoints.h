#pragma once

#include <QString>
#include <map>
#include <utility>

namespace tarvix::script {

struct Program;

// The breakpoints of one script, by module and line. A line with one has its
// statement-start instruction replaced by BreakLine in the compiled code, so
// lines without one cost nothing more to run.
//
// A breakpoint pauses when its condition (an expression, empty for none) is
// true and it has been reached at least hitCount times (0 or 1: every time).
// A temporary one (Run to Cursor) goes at its first pause.
struct Breakpoint {
  QString condition;
  int hitCount = 0;
  int hits = 0;
  bool temporary = false;
};

class Breakpoints {
 public:
  using Key = std::pair<int, int>;  // module, line

  void set(int module, int line, const Breakpoint& breakpoint = {});
  void clear(int module, int line);
  void clearAll();
  Breakpoint* find(int module, int line);
  const std::map<Key, Breakpoint>& all() const { return points_; }
  // Sets the hit counters back to zero (at every start of the script).
  void resetHits();
  // Removes the temporary ones; true when there were any.
  bool clearTemporary();

  // Marks the statement starts of every line that holds a breakpoint in the
  // first procCount procedures of the program (the ones compiled from the
  // modules: Execute text has lines of its own), and unmarks the others.
  void applyTo(Program& program, std::size_t procCount) const;

 private:
  std::map<Key, Breakpoint> points_;
};

}  // namespace tarvix::script
