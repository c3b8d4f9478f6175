#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "dispatch/DispatchObject.h"
#include "engine/language/Program.h"
#include "engine/language/ScriptError.h"
#include "engine/language/StableStack.h"

class QEventLoop;

namespace tarvix::script {

class Runtime;

enum class FiberState {
  Idle,       // nothing started, or aborted
  Running,    // runnable: the next slice continues it
  Delayed,    // in Ext.Delay until wakeAtMs()
  Paused,     // stopped at a statement boundary by pause() or stepOver()
  Finished,   // ran to its end
  Error,      // stopped by a runtime error: see error()
};

// How much one slice may run: a number of statements and/or a time.
struct SliceBudget {
  long long statements = 100000;  // <= 0: no limit
  long long milliseconds = -1;    // < 0: no limit (measured with clock().monotonicMs())
};

// The virtual machine and the one fiber of a script. Frames and operand
// stack live in the execution's own memory, so the fiber can stop at any
// statement boundary and continue later; script calls never recurse in C++.
class Execution {
 public:
  explicit Execution(Runtime& runtime);
  ~Execution();
  Execution(const Execution&) = delete;
  Execution& operator=(const Execution&) = delete;

  // Starts the top-level code of the modules, then the procedure when one is
  // named. False (and state Error, error 35) when there is no such procedure.
  bool start(const QString& startupProcedure = {});
  // Starts a procedure alone, with the given arguments (the top level is not run again).
  bool startProcedure(const QString& name, std::vector<Variant> args = {});

  // Runs until the budget is used, the script ends or fails, Ext.Delay
  // suspends it or a pause/step boundary is reached. A fiber whose wake time
  // has not come, or that is already running (a host call inside it), is not
  // run. Returns the state after the slice.
  FiberState runSlice(const SliceBudget& budget = {});

  void pause();
  void resume();
  // Runs one statement at the current call depth (calls in it run through), then pauses.
  void stepOver();
  void abort();

  // Debugging. Step Into pauses at the next statement wherever it is; Step
  // Out at the next statement after the current procedure returned.
  void stepInto();
  void stepOut();
  // An error that no On Error takes pauses the fiber instead of ending it;
  // error() tells it, and a resume goes on with the next statement.
  void setPauseOnError(bool on) { pauseOnError_ = on; }
  bool pausedOnError() const { return state_ == FiberState::Paused && pausedOnError_; }
  // A pause inside a call from host code (a script object's member called
  // by another script, Class_Terminate) cannot return to the scheduler: it
  // waits in an event loop until resumed, stepped or aborted, and tells this
  // observer when it begins and ends. The condition observer hears a
  // breakpoint condition that failed (which pauses as if it were true).
  void setPauseObserver(std::function<void()> observer) { pauseObserver_ = std::move(observer); }
  using ConditionObserver = std::function<void(const QString& condition, const AutomationError& error)>;
  void setConditionObserver(ConditionObserver observer) { conditionObserver_ = std::move(observer); }
  bool pausedInCall() const { return waitLoop_ != nullptr; }

  // A frame of the call stack, 0 being the outermost.
  struct FrameView {
    const CompiledProc* proc;
    int module;
    int line;
    Variant* locals;  // by the procedure's slot numbers
    DispatchObject* me;
  };
  std::size_t frameCount() const { return frames_.size(); }
  FrameView frame(std::size_t index) const;
  // Runs an expression (returning its value) or statements in the scope of a
  // frame of a paused fiber: its locals, Me and the globals. Breakpoints do
  // not pause it. Throws AutomationError when it fails or cannot run now.
  Variant evaluateIn(std::size_t index, const QString& text, bool expression);

  FiberState state() const { return state_; }
  // Whether abort() was called while the fiber was busy (in a host call or
  // a nested call): it ends at its next statement.
  bool abortRequested() const { return abortRequested_; }
  bool isRunnable() const;
  // Whether the fiber is inside runSlice (for example in a host call).
  bool isBusy() const { return active_ > 0; }
  long long wakeAtMs() const { return wakeAt_; }
  int currentLine() const;
  int currentModule() const;
  const ScriptError& error() const { return error_; }

  // Ext.Delay: suspend at the next statement boundary until now + ms.
  void requestDelay(long long ms);

  // Calls a procedure of the script from C++ (script objects called by host
  // code, GetRef references, Class_Terminate) and runs it to its end.
  // Throws AutomationError when the script fails.
  Variant callNested(int proc, DispatchObject* me, std::span<Variant> args);

  // The execution running on this thread right now, if any.
  static Execution* current();
  Runtime& runtime() { return runtime_; }

 private:
  struct Frame;
  enum class ResultMode : std::uint8_t { Push, PushMe, Discard };

  void reset();
  void beginEntry();
  // Runs until the frame count falls to stopDepth (true) or the fiber suspends (false).
  bool loop(std::size_t stopDepth);
  bool run(std::size_t stopDepth);
  bool handleError(const AutomationError& e, std::size_t stopDepth);
  void enterFrame(int proc, Variant* base, int argc, DispatchObject* me, ResultMode mode);
  // proc is procedure procIndex.
  void enterCall(const Frame& caller, const CompiledProc& proc, int procIndex, Variant* base, int argc, DispatchObject* me,
                 ResultMode mode);
  void pushFrame(const CompiledProc& proc, Variant* base, int seg, Variant* segEnd, DispatchObject* me, ResultMode mode);
  static std::size_t frameSize(const CompiledProc& proc);
  Variant* frameLimit() const;
  static Variant* frameEnd(const Frame& f);
  // Removes the top frame, whose stack top is top; returns its Me.
  ObjectRef popFrame(Variant* top);
  // Calls a member of obj with the arguments at slot + 1 .. slot + argc. The
  // calls below return the stack top after the call, or nullptr when they
  // entered a script frame (the interpreter loop then reloads its registers);
  // the stack top never goes by reference, so the loop keeps it in a register.
  Variant* callObject(DispatchObject* obj, int id, CallKind kind, Variant* slot, int argc, ResultMode mode);
  Variant* callScriptMember(class ScriptObject* obj, int id, CallKind kind, Variant* slot, int argc, ResultMode mode);
  // Ends a call that ran no script frame: drops its arguments and leaves the result in slot unless discarded.
  static Variant* completeCall(Variant result, Variant* slot, int argc, ResultMode mode);
  Variant& variable(Frame& f, std::int32_t ref);
  // v(args) for a variable that is not an array: its default member with the
  // arguments at args .. args + argc - 1 (a call, as above), or its value
  // without arguments. assignNonArray assigns the default member, the value
  // being the last argument.
  Variant* indexNonArray(const Variant& v, Variant* args, int argc);
  Variant* assignNonArray(const Variant& v, Variant* args, int argc, CallKind kind);
  void storeNested(Variant& v, Variant* args, int outer, int inner, bool isSet);
  // A new object of a script class pushed at sp.
  Variant* newObject(int classIndex, Variant* sp);
  void runSnippet(int proc, ResultMode mode, Variant* sp);
  int compileText(const QString& text, const CompiledProc& scope, bool expression, bool global);
  void unwindAll();
  // The work of a statement start that is due only when the countdown has
  // run out: pins to let go and the time-slice check; true to suspend.
  bool statementCheck();
  bool sliceCheck();
  void nestedCheck();
  // A pin must be let go at the next statement start of its frame: the
  // countdown is held at zero until then (heldCountdown_ keeps the rest).
  void holdCountdownForPins() {
    if (countdown_ <= 0) return;
    heldCountdown_ += countdown_;
    countdown_ = 0;
  }
  // A request (pause, abort, delay, step) is looked at by the next statement.
  void checkAtNextStatement() {
    countdown_ = 0;
    heldCountdown_ = 0;
  }
  void recordError(const AutomationError& e, const Frame* at);
  // A BreakLine was reached in the top frame: true when the fiber paused and
  // the loop must return.
  // Suspend: the fiber paused and the loop returns; Waited: it paused inside
  // a host call and was continued; Run: the statement runs.
  enum class BreakOutcome : std::uint8_t { Run, Suspend, Waited };
  BreakOutcome breakpointReached(int line);
  bool conditionHolds(const QString& condition);
  // Inside a host call: paused in an event loop until resumed, stepped or aborted.
  void waitWhilePaused();
  void beginStep(std::size_t depth);
  bool stepEnds() const;
  Variant evaluateFrame(std::size_t index, const QString& text, bool expression);
  // Clears the frame's operands and moves its ip past the rest of its statement.
  static void skipStatement(Frame& f);
  bool anyResumeNext() const;
  Variant runNested(int proc, Variant* base, int argc, DispatchObject* me, ResultMode mode);

  struct Segment {
    std::unique_ptr<Variant[]> data;
    std::size_t size;
  };
  Variant* segmentEnd(int seg) const { return segments_[seg].data.get() + segments_[seg].size; }
  int segmentOf(const Variant* p) const;
  // A place above every live frame where count values may be written.
  Variant* scratch(std::size_t count);
  // Segment seg (one past the top frame's, so nothing lives in it), made or
  // enlarged to hold at least need values.
  Variant* freshSegment(int seg, std::size_t need);

  Runtime& runtime_;
  StableStack<Frame> frames_;
  std::vector<Segment> segments_;
  std::vector<std::pair<int, std::vector<Variant>>> entries_;  // queued (procedure, arguments)
  std::size_t nextEntry_ = 0;
  Variant nestedResult_;
  FiberState state_ = FiberState::Idle;
  ScriptError error_;
  bool errorRecorded_ = false;
  long long wakeAt_ = 0;
  long long countdown_ = 0;
  long long heldCountdown_ = 0;
  long long chunk_ = 0;
  long long budgetLeft_ = 0;
  long long deadline_ = -1;
  bool pauseRequested_ = false;
  bool delayRequested_ = false;
  bool abortRequested_ = false;
  // A nested call is being cut short by a Stop: no On Error handler takes
  // the error that ends it.
  bool cutting_ = false;
  long long lastEventsMs_ = 0;      // when a nested call last let the event loop run
  long long teardownSinceMs_ = -1;  // when a Stop began releasing the script's objects
  std::size_t stepDepth_ = 0;
  bool stepping_ = false;
  bool pauseOnError_ = false;
  bool pausedOnError_ = false;
  bool inspecting_ = false;  // evaluateIn is running: breakpoints do not pause
  QEventLoop* waitLoop_ = nullptr;
  std::function<void()> pauseObserver_;
  ConditionObserver conditionObserver_;
  int active_ = 0;
  int nested_ = 0;
  // Arrays whose elements were passed by reference: each stays alive until the
  // frame that passed it (its depth) reaches its next statement or ends.
  struct Pin {
    std::size_t depth;
    Variant array;
  };
  std::vector<Pin> pinned_;
  void releasePins(std::size_t depth) {
    while (!pinned_.empty() && pinned_.back().depth >= depth) pinned_.pop_back();
  }
};

}  // namespace tarvix::script
