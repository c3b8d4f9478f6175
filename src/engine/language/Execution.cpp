#include "engine/language/Execution.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <limits>
#include <new>
#include <optional>

#include "base/Clock.h"
#include "dispatch/SafeArray.h"
#include "dispatch/VariantOps.h"
#include "engine/language/Breakpoints.h"
#include "engine/language/Bytecode.h"
#include "engine/language/Compiler.h"
#include "engine/language/ErrObject.h"
#include "engine/language/LiteralComparison.h"
#include "engine/language/NativeClasses.h"
#include "engine/language/Parser.h"
#include "engine/language/Runtime.h"
#include "engine/language/ScriptObject.h"

namespace tarvix::script {
namespace {

// An idle script needs little stack: the first segment is small, so a project
// of a thousand scripts does not hold half a gigabyte of empty stacks. Each
// further segment is four times the one before, up to kSegmentSize; those
// are given back when the fiber ends.
constexpr std::size_t kFirstSegmentSize = std::size_t{1} << 9;
constexpr std::size_t kSegmentSize = std::size_t{1} << 15;
// Script calls deeper than this end in error 28 "Out of stack space".
constexpr std::size_t kMaxFrames = 3000;
// Calls from C++ back into the script (Class_Terminate, host callbacks) nest at most this deep.
constexpr int kMaxNested = 60;
// Room above a frame's operand stack for the VM's own temporaries.
constexpr int kFrameMargin = 4;
constexpr long long kCheckInterval = 1024;
// A nested call lets the event loop run at least this often (ms)...
constexpr long long kNestedEventGapMs = 10;
// ...and a Class_Terminate that a Stop runs may take this long (ms).
constexpr long long kTeardownGraceMs = 500;

// Real time, not the clock tests may set: it paces the event loop.
long long steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

thread_local Execution* currentExecution = nullptr;

// The name behind the error being raised; Err.Description keeps the standard
// text and only the reported message (script window, ixoscript) names it.
thread_local QString pendingErrorName;

[[noreturn]] void raiseNamed(int number, const QString& name) {
  pendingErrorName = name;
  throw AutomationError(number, standardErrorText(number));
}

inline bool isIntegral(VarType t) { return t == VarType::Long || t == VarType::Integer; }
inline std::int32_t intOf(const Variant& v) { return v.rawIntegerOrLong(); }

inline std::int32_t indexValue(const Variant& v) {
  const Variant& d = v.deref();
  if (d.type() == VarType::Long) return d.rawLong();
  if (d.type() == VarType::Integer) return d.rawInteger();
  return d.toLong();
}

// Copies a value into the free slot at the stack top. Every slot above the
// top is Empty (what pops a value leaves Empty behind), so the slot is
// written without the release an assignment would first check for.
inline void push(Variant* top, const Variant& value) { ::new (static_cast<void*>(top)) Variant(value); }

// Whether a value has no string, array or object behind it, so that dropping
// it needs no release.
inline bool holdsNothingShared(const Variant& v) { return v.isEmpty() || v.isNumeric(); }

inline void clearRange(Variant* from, Variant* to) {
  for (Variant* p = from; p < to; ++p) {
    if (p->isEmpty()) continue;
    if (holdsNothingShared(*p)) ::new (static_cast<void*>(p)) Variant();
    else Variant released(std::move(*p));  // the slot is Empty before the value goes
  }
}

// The indices of an element, converted in order; arrays of the usual ranks
// need no heap for them.
class Indices {
 public:
  Indices(const Variant* args, int argc) : count_(static_cast<std::size_t>(argc)) {
    if (count_ > kInline) heap_.resize(count_);
    std::int32_t* out = count_ > kInline ? heap_.data() : inline_;
    for (std::size_t i = 0; i < count_; ++i) out[i] = indexValue(args[i]);
  }
  std::span<const std::int32_t> span() const { return {count_ > kInline ? heap_.data() : inline_, count_}; }

 private:
  static constexpr std::size_t kInline = 8;
  std::size_t count_;
  std::int32_t inline_[kInline];
  std::vector<std::int32_t> heap_;
};

// Whether every index is an Integer or a Long, so none can fail to convert.
inline bool integralIndices(const Variant* args, int argc) {
  for (int d = 0; d < argc; ++d)
    if (!isIntegral(args[d].deref().type())) return false;
  return true;
}

// Offset of an element; error 9 outside the bounds.
std::size_t elementOffset(const SafeArray& array, const Variant* args, int argc) {
  if (argc == array.rank() && integralIndices(args, argc)) {
    std::size_t offset = 0;
    for (int d = 0; d < argc; ++d) {
      const SafeArray::Bound& b = array.bounds()[d];
      const std::int64_t i = std::int64_t{intOf(args[d].deref())} - b.lower;
      if (i < 0 || i >= b.count) raiseError(ErrorNumber::SubscriptOutOfRange);
      offset = offset * static_cast<std::size_t>(b.count) + static_cast<std::size_t>(i);
    }
    return offset;
  }
  if (argc == 1 && array.rank() == 1) {
    const SafeArray::Bound& b = array.bounds()[0];
    const std::int64_t offset = std::int64_t{indexValue(args[0])} - b.lower;
    if (offset < 0 || offset >= b.count) raiseError(ErrorNumber::SubscriptOutOfRange);
    return static_cast<std::size_t>(offset);
  }
  return array.offsetOf(Indices(args, argc).span());
}

// The indices of an element read in place from one or two locals.
class LocalIndices {
 public:
  LocalIndices(Variant* base, const std::uint32_t* indexSlots, int argc)
      : first_(base[indexSlots[0]].deref()), second_(argc == 2 ? base[indexSlots[1]].deref() : first_), argc_(argc) {}
  int count() const { return argc_; }
  std::size_t offsetIn(const SafeArray& array) const {
    if (argc_ == array.rank() && isIntegral(first_.type()) && (argc_ == 1 || isIntegral(second_.type()))) {
      const SafeArray::Bound& b0 = array.bounds()[0];
      const std::int64_t i = std::int64_t{intOf(first_)} - b0.lower;
      if (i < 0 || i >= b0.count) raiseError(ErrorNumber::SubscriptOutOfRange);
      if (argc_ == 1) return static_cast<std::size_t>(i);
      const SafeArray::Bound& b1 = array.bounds()[1];
      const std::int64_t j = std::int64_t{intOf(second_)} - b1.lower;
      if (j < 0 || j >= b1.count) raiseError(ErrorNumber::SubscriptOutOfRange);
      return static_cast<std::size_t>(i) * static_cast<std::size_t>(b1.count) + static_cast<std::size_t>(j);
    }
    const Variant copies[2] = {first_, second_};
    return elementOffset(array, copies, argc_);
  }
  // Copies of the indices pushed at top, for the paths that take them from the stack.
  Variant* pushTo(Variant* top) const {
    push(top, first_);
    if (argc_ == 2) push(top + 1, second_);
    return top + argc_;
  }

 private:
  const Variant& first_;
  const Variant& second_;
  int argc_;
};

void storeElement(Variant& arrayValue, const Variant* args, int argc, Variant&& value) {
  SafeArray& array = arrayValue.mutableArray();
  if (array.elementType() == VarType::Variant) {
    array.data()[elementOffset(array, args, argc)] = std::move(value);
    return;
  }
  array.set(Indices(args, argc).span(), value);
}

std::vector<SafeArray::Bound> boundsFrom(const Variant* args, int n) {
  std::vector<SafeArray::Bound> bounds;
  bounds.reserve(n);
  for (int i = 0; i < n; ++i) {
    bounds.push_back(SafeArray::Bound::upTo(indexValue(args[i])));
  }
  return bounds;
}

// The elements of an array in the order For Each visits them: the first
// index changes fastest (the storage has the last index fastest).
Variant forEachItems(Variant array) {
  const SafeArray& a = array.rawArray();
  if (a.rank() <= 1) return array;
  const std::vector<SafeArray::Bound>& bounds = a.bounds();
  const int rank = a.rank();
  std::vector<std::int64_t> index(rank, 0);
  std::vector<Variant> items;
  items.reserve(a.data().size());
  for (std::size_t n = 0; n < a.data().size(); ++n) {
    std::size_t offset = 0;
    for (int d = 0; d < rank; ++d) offset = offset * static_cast<std::size_t>(bounds[d].count) + index[d];
    items.push_back(a.data()[offset]);
    for (int d = 0; d < rank && ++index[d] == bounds[d].count; ++d) index[d] = 0;
  }
  return makeArray(std::move(items));
}

// Let assignment: an object stands for its default value.
inline void letValue(Variant& v) {
  if (v.isObject()) v = v.resolved();
}
inline void requireObject(const Variant& v) {
  if (!v.isObject()) raiseError(ErrorNumber::ObjectRequired);
}

inline Variant arith(Op op, const Variant& a, const Variant& b) {
  switch (op) {
    case Op::Add: return ops::add(a, b);
    case Op::Subtract: return ops::subtract(a, b);
    case Op::Multiply: return ops::multiply(a, b);
    case Op::Divide: return ops::divide(a, b);
    case Op::IntDivide: return ops::intDivide(a, b);
    case Op::Mod: return ops::modulo(a, b);
    case Op::Power: return ops::power(a, b);
    case Op::Concat: return ops::concat(a, b);
    case Op::Equal: return ops::equal(a, b);
    case Op::NotEqual: return ops::notEqual(a, b);
    case Op::Less: return ops::less(a, b);
    case Op::Greater: return ops::greater(a, b);
    case Op::LessEqual: return ops::lessEqual(a, b);
    case Op::GreaterEqual: return ops::greaterEqual(a, b);
    case Op::Is: return Variant(ops::is(a, b));
    case Op::And: return ops::logicalAnd(a, b);
    case Op::Or: return ops::logicalOr(a, b);
    case Op::Xor: return ops::logicalXor(a, b);
    case Op::Eqv: return ops::logicalEqv(a, b);
    case Op::Imp: return ops::logicalImp(a, b);
    default: return Variant();
  }
}

// The fast paths write their result into out, which holds nothing shared: it
// is one of the operands (both are numbers when a fast path applies) or a
// free slot. Both operands are read before out is written.

// The result of a comparison on two numbers; nothing when op compares nothing.
template <class T>
inline std::optional<bool> compared(Op op, T x, T y) {
  switch (op) {
    case Op::Equal: return x == y;
    case Op::NotEqual: return x != y;
    case Op::Less: return x < y;
    case Op::Greater: return x > y;
    case Op::LessEqual: return x <= y;
    case Op::GreaterEqual: return x >= y;
    default: return std::nullopt;
  }
}
template <class T>
inline bool comparisonInto(Op op, T x, T y, Variant& out) {
  const std::optional<bool> result = compared(op, x, y);
  if (result) out.overwritePlain(Variant(*result));
  return result.has_value();
}

// Integer fast paths: mixed 16/32-bit operands without the general rules' detour.
inline bool fastInt(Op op, const Variant& a, const Variant& b, Variant& out) {
  if (!isIntegral(a.type()) || !isIntegral(b.type())) return false;
  const std::int64_t x = intOf(a), y = intOf(b);
  const bool small = a.type() == VarType::Integer && b.type() == VarType::Integer;
  std::int64_t r;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Subtract: r = x - y; break;
    case Op::Multiply: r = x * y; break;
    // 32-bit division: far cheaper than 64-bit; -1 would overflow it. A
    // remainder always fits the operands' type.
    case Op::Mod:
      if (y == 0) return false;
      r = y == -1 ? 0 : static_cast<std::int32_t>(x) % static_cast<std::int32_t>(y);
      out.overwritePlain(small ? Variant(static_cast<std::int16_t>(r)) : Variant(static_cast<std::int32_t>(r)));
      return true;
    case Op::IntDivide:
      if (y == 0) return false;
      r = y == -1 ? -x : static_cast<std::int32_t>(x) / static_cast<std::int32_t>(y);
      break;
    default: return comparisonInto(op, x, y, out);
  }
  if (small && r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max())
    out.overwritePlain(Variant(static_cast<std::int16_t>(r)));
  else if (r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max())
    out.overwritePlain(Variant(static_cast<std::int32_t>(r)));
  else
    out.overwritePlain(Variant(static_cast<double>(r)));
  return true;
}

// Division of Doubles, Longs and Integers (always a Double); a zero divisor
// and a result out of range take the general path, which raises the error.
inline bool fastDivide(Variant& l, const Variant& r) {
  const VarType tl = l.type(), tr = r.type();
  if (!((tl == VarType::Double || isIntegral(tl)) && (tr == VarType::Double || isIntegral(tr)))) return false;
  const double x = tl == VarType::Double ? l.rawDouble() : intOf(l);
  const double y = tr == VarType::Double ? r.rawDouble() : intOf(r);
  if (y == 0) return false;
  const double q = x / y;
  if (!std::isfinite(q)) return false;
  l.overwritePlain(Variant(q));
  return true;
}

// And, Or and Xor on two Booleans, two Integers or two Longs, into l: the
// result has their type. Anything else (Null, Empty, mixed types, text)
// takes the general rules.
template <Op op>
inline bool fastLogic(Variant& l, const Variant& r) {
  const VarType t = l.type();
  if (t != r.type()) return false;
  if (t == VarType::Boolean) {
    const bool x = l.rawBool(), y = r.rawBool();
    l.overwritePlain(Variant(op == Op::And ? x && y : op == Op::Or ? x || y : x != y));
    return true;
  }
  if (!isIntegral(t)) return false;
  const std::int32_t x = intOf(l), y = intOf(r);
  const std::int32_t v = op == Op::And ? x & y : op == Op::Or ? x | y : x ^ y;
  l.overwritePlain(t == VarType::Integer ? Variant(static_cast<std::int16_t>(v)) : Variant(v));
  return true;
}

inline bool fastNot(Variant& v) {
  switch (v.type()) {
    case VarType::Boolean: v.overwritePlain(Variant(!v.rawBool())); return true;
    case VarType::Integer: v.overwritePlain(Variant(static_cast<std::int16_t>(~v.rawInteger()))); return true;
    case VarType::Long: v.overwritePlain(Variant(~v.rawLong())); return true;
    default: return false;
  }
}

inline bool fastDouble(Op op, const Variant& a, const Variant& b, Variant& out) {
  const VarType ta = a.type(), tb = b.type();
  if (!((ta == VarType::Double || isIntegral(ta)) && (tb == VarType::Double || isIntegral(tb)))) return false;
  const double x = ta == VarType::Double ? a.rawDouble() : intOf(a);
  const double y = tb == VarType::Double ? b.rawDouble() : intOf(b);
  double r;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Subtract: r = x - y; break;
    case Op::Multiply: r = x * y; break;
    default: return comparisonInto(op, x, y, out);
  }
  if (!std::isfinite(r)) raiseError(ErrorNumber::Overflow);
  out.overwritePlain(Variant(r));
  return true;
}

// Steps a For counter. The common case first: a Long counter, limit and step
// whose sum fits. This step cannot fail; false when it does not apply.
inline bool forStepLong(Variant& v, const Variant& limit, const Variant& step, bool& more) {
  if (v.type() != VarType::Long || step.type() != VarType::Long || limit.type() != VarType::Long) return false;
  const std::int64_t n = std::int64_t{v.rawLong()} + step.rawLong();
  if (n != static_cast<std::int32_t>(n)) return false;
  v.overwritePlain(Variant(static_cast<std::int32_t>(n)));
  more = step.rawLong() >= 0 ? n <= limit.rawLong() : n >= limit.rawLong();
  return true;
}
// Any other step; whether the loop goes on. Integer and Long counters stay on
// the integer path while the sum fits.
inline bool forStep(Variant& v, const Variant& limit, const Variant& step) {
  if (step.isEmpty()) raiseError(ErrorNumber::ForLoopNotInitialized);
  if (isIntegral(v.type()) && isIntegral(step.type()) && isIntegral(limit.type())) {
    const std::int64_t n = std::int64_t{intOf(v)} + intOf(step);
    // The type the addition gives: Integer + Integer stays Integer while it fits.
    const bool small = v.type() == VarType::Integer && step.type() == VarType::Integer &&
                       n >= std::numeric_limits<std::int16_t>::min() && n <= std::numeric_limits<std::int16_t>::max();
    if (small || (n <= std::numeric_limits<std::int32_t>::max() && n >= std::numeric_limits<std::int32_t>::min())) {
      v.overwritePlain(small ? Variant(static_cast<std::int16_t>(n)) : Variant(static_cast<std::int32_t>(n)));
      return intOf(step) >= 0 ? n <= intOf(limit) : n >= intOf(limit);
    }
    // Past the end of Long: the counter becomes a Double, as the addition
    // gives it, and the loop ends.
  }
  v = ops::add(v, step);
  const ops::Order o = ops::compare(v, limit);
  const bool up = ops::isTrue(ops::greaterEqual(step, Variant(std::int16_t{0})));
  return up ? o != ops::Order::Greater : o != ops::Order::Less;
}

Variant orderResult(Op op, ops::Order o) {
  if (o == ops::Order::Null) return Variant::null();
  switch (op) {
    case Op::Equal: return Variant(o == ops::Order::Equal);
    case Op::NotEqual: return Variant(o != ops::Order::Equal);
    case Op::Less: return Variant(o == ops::Order::Less);
    case Op::Greater: return Variant(o == ops::Order::Greater);
    case Op::LessEqual: return Variant(o != ops::Order::Greater);
    default: return Variant(o != ops::Order::Less);
  }
}


// A binary operation into dst, which is one of the operands or a free slot:
// the integer and double fast paths first, then the general rules; sides are
// a comparison's literal sides.
template <Op op>
inline void binaryInto(Variant& dst, const Variant& l, const Variant& r, int sides) {
  if (fastInt(op, l, r, dst) || fastDouble(op, l, r, dst)) return;
  dst = sides != 0 ? orderResult(op, compareWithLiterals(l, r, sides)) : arith(op, l, r);
}
// The result of arithmetic assigned to a local; left is the operand popped
// off the stack, which is left Empty. Numbers are written into the local
// directly when it holds nothing shared; an error leaves the local as it was.
template <Op op>
inline void storeArithmetic(Variant& local, Variant& left, const Variant& right) {
  if (holdsNothingShared(local) && (fastInt(op, left, right, local) || fastDouble(op, left, right, local))) {
    left.overwritePlain(Variant());  // a number: nothing to release
    return;
  }
  binaryInto<op>(left, left, right, 0);
  local.moveAssign(std::move(left));
}
template <Op op>
inline Variant binary(const Variant& l, const Variant& r, int sides) {
  Variant out;
  binaryInto<op>(out, l, r, sides);
  return out;
}

// The same with a local read in place as one operand. An object is copied
// first: its default member may run script code that assigns the local.
// (Plain functions, not lambdas: a captured interpreter register would have
// to live in memory.)
template <Op op>
inline void binaryLeftLocal(Variant& dst, const Variant& local, const Variant& right, int sides) {
  if (!local.isObject()) return binaryInto<op>(dst, local, right, sides);
  const Variant copy(local);
  binaryInto<op>(dst, copy, right, sides);
}
template <Op op>
inline void binaryRightLocal(Variant& dst, const Variant& left, const Variant& local) {
  if (!local.isObject()) return binaryInto<op>(dst, left, local, 0);
  const Variant copy(local);
  binaryInto<op>(dst, left, copy, 0);
}

// The same with both operands locals read in place.
template <Op op>
inline void binaryLocals(Variant& dst, const Variant& left, const Variant& right) {
  if (!left.isObject() && !right.isObject()) return binaryInto<op>(dst, left, right, 0);
  const Variant l(left), r(right);
  binaryInto<op>(dst, l, r, 0);
}

inline bool truth(const Variant& v) {
  if (v.type() == VarType::Boolean) return v.rawBool();
  return ops::isTrue(v.isObject() ? v.resolved() : v);
}

// Whether a comparison is True (not False or Null); integers are compared
// without making the Boolean first.
template <Op op>
inline bool comparesTrue(const Variant& l, const Variant& r, int sides) {
  const VarType tl = l.type(), tr = r.type();
  if (isIntegral(tl) && isIntegral(tr)) return *compared(op, intOf(l), intOf(r));
  if ((tl == VarType::Double || isIntegral(tl)) && (tr == VarType::Double || isIntegral(tr)))
    return *compared(op, tl == VarType::Double ? l.rawDouble() : intOf(l), tr == VarType::Double ? r.rawDouble() : intOf(r));
  return truth(binary<op>(l, r, sides));
}
template <Op op>
inline bool comparesTrueLeftLocal(const Variant& local, const Variant& r, int sides) {
  if (!local.isObject()) return comparesTrue<op>(local, r, sides);
  const Variant copy(local);
  return comparesTrue<op>(copy, r, sides);
}
template <Op op>
inline bool comparesTrueLocals(const Variant& left, const Variant& right) {
  if (!left.isObject() && !right.isObject()) return comparesTrue<op>(left, right, 0);
  const Variant l(left), r(right);
  return comparesTrue<op>(l, r, 0);
}

// Appends without copying when the text is not shared (when Variant offers it).
template <class V>
bool appendInPlace(V& target, const QString& text) {
  if constexpr (requires { target.appendInPlace(text); }) return target.appendInPlace(text);
  else return false;
}

// obj.field and obj.field = value on a public field of a script object,
// done in place: the new stack top, or nullptr when the member is anything
// else (a property, a method, an element of an array field, a private
// field) or the value is an object to be read through its default member;
// those take the call. slot holds the object until the access is done.
inline Variant* accessField(ScriptObject* so, int id, CallKind kind, Variant* slot, int argc) {
  if (id <= 0) return nullptr;
  const ScriptClass::Member& m = so->scriptClass().members[static_cast<std::size_t>(id - 1)];
  if (m.field < 0 || !m.isPublic) return nullptr;
  Variant& field = so->fields()[static_cast<std::size_t>(m.field)];
  if (argc == 0 && (kind == CallKind::PropertyGet || kind == CallKind::Method)) {
    Variant value(field);
    *slot = std::move(value);
    return slot + 1;
  }
  if (argc != 1) return nullptr;
  Variant& value = slot[1].deref();
  if (kind == CallKind::PropertyLet ? value.isObject() : kind != CallKind::PropertySet || !value.isObject())
    return nullptr;
  field = value;
  slot[1] = Variant();
  *slot = Variant();
  return slot + 1;
}

// What a member call site caches its member id for: the class of a script
// object (so), else the type of the host object.
const void* cacheKeyOf(DispatchObject* obj, ScriptObject* so) {
  if (so) return &so->scriptClass();
  return &typeid(*obj);
}

}  // namespace

struct Execution::Frame {
  const CompiledProc* proc = nullptr;
  const std::uint32_t* ip = nullptr;
  Variant* base = nullptr;
  Variant* sp = nullptr;
  ObjectRef me;
  Variant* segEnd = nullptr;  // the end of the frame's stack segment
  int seg = 0;
  int line = 0;
  int module = 0;
  bool resumeNext = false;
  ResultMode mode = ResultMode::Push;
};

Execution::Execution(Runtime& runtime) : runtime_(runtime) {
  segments_.push_back({std::make_unique<Variant[]>(kFirstSegmentSize), kFirstSegmentSize});
}

Execution::~Execution() { unwindAll(); }

Execution* Execution::current() { return currentExecution; }

int Execution::segmentOf(const Variant* p) const {
  for (int i = 0; i < static_cast<int>(segments_.size()); ++i)
    if (p >= segments_[i].data.get() && p <= segmentEnd(i)) return i;
  return 0;
}

inline std::size_t Execution::frameSize(const CompiledProc& proc) {
  return static_cast<std::size_t>(proc.slotCount + proc.maxStack + kFrameMargin);
}

inline Variant* Execution::frameEnd(const Frame& f) { return f.base + frameSize(*f.proc); }

Variant* Execution::frameLimit() const {
  if (frames_.empty()) return segments_[0].data.get();
  return frameEnd(frames_.back());
}

Variant* Execution::scratch(std::size_t count) {
  Variant* at = frameLimit();
  int seg = frames_.empty() ? 0 : frames_.back().seg;
  if (at + count + kFrameMargin <= segmentEnd(seg)) return at;
  return freshSegment(seg + 1, count + kFrameMargin);
}

Variant* Execution::freshSegment(int seg, std::size_t need) {
  const std::size_t size = std::max(need, std::min(kSegmentSize, segments_[seg - 1].size * 4));
  if (seg >= static_cast<int>(segments_.size())) segments_.push_back({std::make_unique<Variant[]>(size), size});
  else if (segments_[seg].size < need) segments_[seg] = {std::make_unique<Variant[]>(size), size};
  return segments_[seg].data.get();
}

// The calls, frames and variables the interpreter loop uses are inline, so
// that they are compiled into it (an out-of-line member of a library built
// position-independent may be replaced at load time, so it is never inlined).
inline void Execution::enterFrame(int procIndex, Variant* base, int argc, DispatchObject* me, ResultMode mode) {
  const CompiledProc& proc = *runtime_.program.procs[procIndex];
  if (argc != proc.paramCount) raiseError(ErrorNumber::WrongArgumentCount);
  if (frames_.size() >= kMaxFrames) raiseError(ErrorNumber::OutOfStackSpace);
  int seg;
  Variant* segEnd;
  if (!frames_.empty() && base >= frames_.back().base && base <= frames_.back().segEnd) {
    seg = frames_.back().seg;
    segEnd = frames_.back().segEnd;
  } else {
    seg = segmentOf(base);
    segEnd = segmentEnd(seg);
  }
  if (base + frameSize(proc) > segEnd) {
    const int next = seg + 1;
    Variant* moved = freshSegment(next, frameSize(proc));
    for (int i = 0; i <= argc; ++i) moved[i] = std::move(base[i]);
    base = moved;
    seg = next;
    segEnd = segmentEnd(next);
  }
  pushFrame(proc, base, seg, segEnd, me, mode);
}

// The interpreter's own calls pass the result slot and the arguments on the
// caller's operand stack, in the caller's segment: the common case needs no
// segment search and no checks beyond these.
inline void Execution::enterCall(const Frame& caller, const CompiledProc& proc, int procIndex, Variant* base, int argc,
                                 DispatchObject* me, ResultMode mode) {
  if (argc != proc.paramCount || frames_.size() >= kMaxFrames || base + frameSize(proc) > caller.segEnd)
    [[unlikely]] enterFrame(procIndex, base, argc, me, mode);
  else
    pushFrame(proc, base, caller.seg, caller.segEnd, me, mode);
}

inline void Execution::pushFrame(const CompiledProc& proc, Variant* base, int seg, Variant* segEnd, DispatchObject* me,
                                 ResultMode mode) {
  Frame& f = frames_.push();
  f.proc = &proc;
  f.ip = proc.code.data();
  f.base = base;
  f.sp = base + proc.slotCount;
  if (me) f.me = me;  // a popped frame leaves no Me behind
  f.segEnd = segEnd;
  f.seg = seg;
  f.line = proc.line;
  f.module = proc.module;
  f.resumeNext = false;
  f.mode = mode;
  for (int slot : proc.byValSlots)
    if (base[slot].isByRef()) base[slot] = Variant(base[slot].deref());
}

// Everything above a frame's stack top is Empty, so only its variables and
// the operands below top need clearing; slot 0, the result, stays for the
// caller. Returns the frame's Me, to be released once the frame is gone.
inline ObjectRef Execution::popFrame(Variant* top) {
  releasePins(frames_.size());
  Frame& f = frames_.back();
  clearRange(f.base + 1, top);
  ObjectRef me = std::move(f.me);
  frames_.pop();
  return me;
}

void Execution::unwindAll() {
  while (!frames_.empty()) {
    frames_.back().base[0] = Variant();
    popFrame(frameEnd(frames_.back()));
  }
}

inline Variant& Execution::variable(Frame& f, std::int32_t ref) {
  const std::int32_t index = varIndexOf(ref);
  switch (varKindOf(ref)) {
    case VarKind::Local: return f.base[index].deref();
    case VarKind::Global: return runtime_.program.globals.slot(index);
    default: return static_cast<ScriptObject*>(f.me.get())->fields()[index];
  }
}

inline Variant* Execution::callObject(DispatchObject* obj, int id, CallKind kind, Variant* slot, int argc, ResultMode mode) {
  if (ScriptObject* so = asScriptObject(obj); so && &so->runtime() == &runtime_)
    return callScriptMember(so, id, kind, slot, argc, mode);
  ObjectRef keep(obj);
  return completeCall(obj->invoke(id, kind, std::span<Variant>(slot + 1, argc)), slot, argc, mode);
}

inline Variant* Execution::completeCall(Variant result, Variant* slot, int argc, ResultMode mode) {
  clearRange(slot + 1, slot + 1 + argc);
  if (mode == ResultMode::Discard) {
    *slot = Variant();
    return slot;
  }
  *slot = std::move(result);
  return slot + 1;
}

inline Variant* Execution::callScriptMember(ScriptObject* so, int id, CallKind kind, Variant* slot, int argc,
                                     ResultMode mode) {
  const ScriptClass& cls = so->scriptClass();
  if (id == DispId::Value) id = cls.defaultMember;
  if (id <= 0) raiseError(ErrorNumber::ObjectDoesNotSupport);
  const ScriptClass::Member& m = cls.members[id - 1];
  if (!m.isPublic && (frames_.empty() || frames_.back().proc->owner != &cls))
    raiseError(ErrorNumber::ObjectDoesNotSupport);
  if (m.field >= 0) {
    ObjectRef keep(so);
    Variant& field = so->fields()[m.field];
    Variant result;
    if (kind == CallKind::PropertyLet || kind == CallKind::PropertySet) {
      Variant value = slot[argc].deref();
      if (kind == CallKind::PropertyLet) letValue(value);
      else requireObject(value);
      if (argc == 1) field = std::move(value);
      else if (field.isArray()) storeElement(field, slot + 1, argc - 1, std::move(value));
      else {
        slot[argc] = std::move(value);
        fieldDefault(field, kind, std::span<Variant>(slot + 1, argc));
      }
    } else if (argc == 0) {
      result = field;
    } else if (field.isArray()) {
      result = field.rawArray().data()[elementOffset(field.rawArray(), slot + 1, argc)];
    } else {
      result = fieldDefault(field, kind, std::span<Variant>(slot + 1, argc));
    }
    return completeCall(std::move(result), slot, argc, mode);
  }
  int proc = m.get;
  if (kind == CallKind::PropertyLet) proc = m.let >= 0 ? m.let : m.set;
  else if (kind == CallKind::PropertySet) proc = m.set >= 0 ? m.set : m.let;
  if (proc < 0) raiseError(ErrorNumber::ObjectDoesNotSupport);
  Frame& caller = frames_.back();
  caller.sp = slot;
  enterCall(caller, *runtime_.program.procs[proc], proc, slot, argc, so, mode);
  // The new frame holds the object now: the slot, which becomes its result, lets go of it.
  frames_.back().base[0] = Variant();
  return nullptr;
}

inline Variant* Execution::indexNonArray(const Variant& v, Variant* args, int argc) {
  if (v.isObject()) {
    ObjectRef obj(v.rawObject());
    if (!obj) raiseError(ErrorNumber::ObjectVariableNotSet);
    for (int i = argc; i > 0; --i) args[i] = std::move(args[i - 1]);
    args[0] = Variant();
    return callObject(obj.get(), DispId::Value, CallKind::PropertyGet, args, argc, ResultMode::Push);
  }
  if (argc > 0) raiseError(ErrorNumber::TypeMismatch);
  *args = v;
  return args + 1;
}

inline Variant* Execution::assignNonArray(const Variant& v, Variant* args, int argc, CallKind kind) {
  if (!v.isObject()) raiseError(ErrorNumber::TypeMismatch);
  ObjectRef obj(v.rawObject());
  if (!obj) raiseError(ErrorNumber::ObjectVariableNotSet);
  for (int i = argc; i > 0; --i) args[i] = std::move(args[i - 1]);
  args[0] = Variant();
  return callObject(obj.get(), DispId::Value, kind, args, argc, ResultMode::Discard);
}

Variant* Execution::newObject(int classIndex, Variant* sp) {
  const ScriptClass& cls = *runtime_.program.classes[classIndex];
  runtime_.cycles.collectWhenDue();
  Ref<ScriptObject> obj(ScriptObject::make(runtime_, cls));
  if (cls.initialize < 0) {
    *sp = Variant(static_cast<DispatchObject*>(obj.get()));
    return sp + 1;
  }
  frames_.back().sp = sp;
  *sp = Variant();
  enterFrame(cls.initialize, sp, 0, obj.get(), ResultMode::PushMe);
  return nullptr;
}

void Execution::storeNested(Variant& v, Variant* args, int outer, int inner, bool isSet) {
  Variant value = std::move(args[outer + inner]);
  if (isSet) requireObject(value);
  else letValue(value);
  Variant temp;  // the element of an object's default member: a copy, changed to no effect
  Variant* element = nullptr;
  if (v.isArray()) {
    SafeArray& array = v.mutableArray();
    if (array.elementType() != VarType::Variant) raiseError(ErrorNumber::TypeMismatch);
    element = &array.data()[elementOffset(array, args, outer)];
  } else if (v.isObject()) {
    ObjectRef obj(v.rawObject());
    if (!obj) raiseError(ErrorNumber::ObjectVariableNotSet);
    temp = obj->invoke(DispId::Value, CallKind::PropertyGet, std::span<Variant>(args, outer));
    element = &temp;
  } else {
    raiseError(ErrorNumber::TypeMismatch);
  }
  if (element->isArray()) {
    storeElement(*element, args + outer, inner, std::move(value));
    return;
  }
  if (!element->isObject()) raiseError(ErrorNumber::TypeMismatch);
  ObjectRef obj(element->rawObject());
  if (!obj) raiseError(ErrorNumber::ObjectVariableNotSet);
  std::vector<Variant> callArgs(args + outer, args + outer + inner);
  callArgs.push_back(std::move(value));
  obj->invoke(DispId::Value, isSet ? CallKind::PropertySet : CallKind::PropertyLet, callArgs);
}

int Execution::compileText(const QString& text, const CompiledProc& scope, bool expression, bool global) {
  const CompiledProc* key = global ? nullptr : &scope;
  const QString cacheText = (expression ? QStringLiteral("E") : QStringLiteral("S")) + text;
  auto it = runtime_.snippets.constFind(qMakePair(key, cacheText));
  if (it != runtime_.snippets.constEnd()) return *it;
  int proc;
  try {
    Compiler compiler(runtime_.program);
    if (expression) {
      ast::ExprPtr e = parseExpressionText(text);
      proc = compiler.compileEval(*e, scope);
    } else {
      ast::Module m = parseModule(text);
      proc = global ? compiler.compileGlobalText(m, scope.module) : compiler.compileLocalText(m, scope);
    }
  } catch (const CompileError& e) {
    // Execute text that does not compile, and an expression that ends too
    // early in Eval, are a plain syntax error.
    const int number = !expression || e.error.number == ErrorNumber::ExpectedExpression ? ErrorNumber::SyntaxError
                                                                                        : e.error.number;
    throw AutomationError(number, errorDescription(number));
  }
  runtime_.snippets.insert(qMakePair(key, cacheText), proc);
  return proc;
}

void Execution::runSnippet(int procIndex, ResultMode mode, Variant* sp) {
  Frame& f = frames_.back();
  const CompiledProc& snippet = *runtime_.program.procs[procIndex];
  const int argc = static_cast<int>(snippet.outerSlots.size());
  f.sp = sp;
  Variant* base = scratch(argc + 1);
  base[0] = Variant();
  for (int i = 0; i < argc; ++i) base[i + 1] = Variant::byRef(&f.base[snippet.outerSlots[i]].deref());
  try {
    enterFrame(procIndex, base, argc, f.me.get(), mode);
  } catch (...) {
    clearRange(base, base + argc + 1);
    throw;
  }
}

void Execution::recordError(const AutomationError& e, const Frame* at) {
  error_ = ScriptError();
  error_.number = e.number();
  error_.description = e.description().isEmpty() ? standardErrorText(e.number()) : e.description();
  if (!pendingErrorName.isEmpty()) error_.description += QStringLiteral(": '%1'").arg(pendingErrorName);
  pendingErrorName.clear();
  error_.source = e.source();
  if (at) {
    // An error inside Eval or Execute text belongs to the statement that
    // ran the text: the text's own lines mean nothing in the script.
    std::size_t caller = frames_.size();
    while (caller > 0 && &frames_[caller - 1] != at) --caller;
    while (caller > 1 && frames_[caller - 1].proc->kind == CompiledProc::Kind::Snippet) --caller;
    if (caller > 0) at = &frames_[caller - 1];
    error_.line = at->line;
    error_.module = at->module;
  }
  errorRecorded_ = true;
}

bool Execution::anyResumeNext() const {
  for (std::size_t i = 0; i < frames_.size(); ++i)
    if (frames_[i].resumeNext) return true;
  return false;
}

void Execution::skipStatement(Frame& f) {
  Variant* operands = f.base + f.proc->slotCount;
  clearRange(operands, frameEnd(f));
  f.sp = operands;
  // Continue with the next statement; unconditional jumps are followed so
  // that the end of a loop body or of a Then branch goes where it would.
  const std::uint32_t* code = f.proc->code.data();
  const std::uint32_t* p = f.ip;
  for (std::size_t steps = 0; steps <= f.proc->code.size(); ++steps) {
    const Op op = opOf(*p);
    // Next is a statement of its own when reached from elsewhere (a jump).
    if (op == Op::Line || op == Op::BreakLine || op == Op::Return || (op == Op::ForNext && p != f.ip)) break;
    if (op == Op::Jump) p = code + operandOf(*p);
    else p += opLength(op);
  }
  f.ip = p;
}

bool Execution::handleError(const AutomationError& e, std::size_t stopDepth) {
  if (!errorRecorded_) recordError(e, frames_.empty() ? nullptr : &frames_.back());
  // Pause on error: only where the error would end the script.
  if (pauseOnError_ && stopDepth == 0 && nested_ == 0 && !cutting_ && !abortRequested_ && !frames_.empty() &&
      !anyResumeNext()) {
    errorRecorded_ = false;
    skipStatement(frames_.back());
    stepping_ = false;
    pausedOnError_ = true;
    state_ = FiberState::Paused;
    return true;
  }
  while (frames_.size() > stopDepth) {
    Frame& f = frames_.back();
    if (f.resumeNext && !cutting_) {
      runtime_.err().set(e.number(), e.description().isEmpty() ? standardErrorText(e.number()) : e.description(),
                         e.source().isEmpty() ? QStringLiteral("Script runtime error") : e.source());
      errorRecorded_ = false;
      skipStatement(f);
      return true;
    }
    f.base[0] = Variant();
    popFrame(frameEnd(f));
  }
  return false;
}

bool Execution::run(std::size_t stopDepth) {
  Execution* previous = currentExecution;
  currentExecution = this;
  struct Restore {
    Execution*& slot;
    Execution* value;
    ~Restore() { slot = value; }
  } restore{currentExecution, previous};
  for (;;) {
    std::optional<AutomationError> error;
    try {
      return loop(stopDepth);
    } catch (const AutomationError& e) {
      error = e;
    } catch (const std::bad_alloc&) {
      error.emplace(ErrorNumber::OutOfMemory);
    }
    if (handleError(*error, stopDepth)) {
      if (state_ == FiberState::Paused) return false;
      continue;
    }
    if (stopDepth > 0 || nested_ > 0) {
      errorRecorded_ = false;
      throw *error;
    }
    if (abortRequested_) {
      // Work that a Stop cut short fails; the script is stopped, not in error.
      abortRequested_ = false;
      state_ = FiberState::Idle;
      return false;
    }
    state_ = FiberState::Error;
    entries_.clear();
    return true;
  }
}

bool Execution::statementCheck() {
  countdown_ += heldCountdown_;
  heldCountdown_ = 0;
  if (!pinned_.empty()) releasePins(frames_.size());
  const bool suspend = countdown_ <= 0 && sliceCheck();
  // Pins of a caller: its next statement start must come here too.
  if (!pinned_.empty()) holdCountdownForPins();
  return suspend;
}

// A nested call (Class_Terminate, a member of a script object called by the
// host) runs to its end without yielding, but not past a Stop: now and then
// it lets the event loop run, so that the program stays responsive and a
// Stop can arrive, and a Stop ends it with an error no On Error takes.
void Execution::nestedCheck() {
  const long long now = steadyMs();
  if (now - lastEventsMs_ >= kNestedEventGapMs) {
    lastEventsMs_ = now;
    QCoreApplication::processEvents();
  }
  if (abortRequested_ || (teardownSinceMs_ >= 0 && now - teardownSinceMs_ > kTeardownGraceMs)) {
    cutting_ = true;
    raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("The script was stopped"));
  }
}

bool Execution::sliceCheck() {
  if (nested_ > 0) {
    if (stepping_ && stepEnds()) waitWhilePaused();
    countdown_ = stepping_ ? 1 : kCheckInterval;
    nestedCheck();
    return false;
  }
  if (abortRequested_) {
    abortRequested_ = false;
    state_ = FiberState::Idle;
    return true;
  }
  if (delayRequested_) {
    delayRequested_ = false;
    state_ = FiberState::Delayed;
    countdown_ = 0;
    return true;
  }
  if (pauseRequested_) {
    pauseRequested_ = false;
    state_ = FiberState::Paused;
    return true;
  }
  if (stepping_) {
    if (stepEnds()) {
      stepping_ = false;
      state_ = FiberState::Paused;
      return true;
    }
    countdown_ = 1;
    return false;
  }
  budgetLeft_ -= chunk_;
  if (budgetLeft_ <= 0) return true;
  if (deadline_ >= 0 && tarvix::clock().monotonicMs() >= deadline_) return true;
  chunk_ = std::min(budgetLeft_, kCheckInterval);
  countdown_ = chunk_;
  return false;
}

// Every instruction of the interpreter loop, in the order of Op.
#define TARVIX_ALL_OPS(X) \
  X(Nop) \
  X(Line) \
  X(BreakLine) \
  X(SetModule) \
  X(PushConst) \
  X(PushEmpty) \
  X(PushMissing) \
  X(PushMe) \
  X(PushErr) \
  X(Pop) \
  X(Dup) \
  X(LoadLocal) \
  X(StoreLocal) \
  X(SetLocal) \
  X(RefLocal) \
  X(ClearLocal) \
  X(LoadGlobal) \
  X(StoreGlobal) \
  X(SetGlobal) \
  X(RefGlobal) \
  X(LoadField) \
  X(StoreField) \
  X(SetField) \
  X(RefField) \
  X(IndexVar) \
  X(StoreIndexVar) \
  X(SetIndexVar) \
  X(Index) \
  X(CallProc) \
  X(CallMethod) \
  X(CallBuiltin) \
  X(CallMember) \
  X(CallByName) \
  X(NewObject) \
  X(Jump) \
  X(JumpIfFalse) \
  X(JumpIfTrue) \
  X(SkipTo) \
  X(Add) \
  X(Subtract) \
  X(Multiply) \
  X(Divide) \
  X(IntDivide) \
  X(Mod) \
  X(Power) \
  X(Concat) \
  X(Equal) \
  X(NotEqual) \
  X(Less) \
  X(Greater) \
  X(LessEqual) \
  X(GreaterEqual) \
  X(Is) \
  X(And) \
  X(Or) \
  X(Xor) \
  X(Eqv) \
  X(Imp) \
  X(AddConst) \
  X(SubtractConst) \
  X(MultiplyConst) \
  X(IntDivideConst) \
  X(ModConst) \
  X(EqualConst) \
  X(NotEqualConst) \
  X(LessConst) \
  X(GreaterConst) \
  X(LessEqualConst) \
  X(GreaterEqualConst) \
  X(AddLocalConst) \
  X(SubtractLocalConst) \
  X(MultiplyLocalConst) \
  X(IntDivideLocalConst) \
  X(ModLocalConst) \
  X(EqualLocalConst) \
  X(NotEqualLocalConst) \
  X(LessLocalConst) \
  X(GreaterLocalConst) \
  X(LessEqualLocalConst) \
  X(GreaterEqualLocalConst) \
  X(AddLocal) \
  X(SubtractLocal) \
  X(MultiplyLocal) \
  X(IntDivideLocal) \
  X(ModLocal) \
  X(AddLeftLocal) \
  X(SubtractLeftLocal) \
  X(MultiplyLeftLocal) \
  X(IntDivideLeftLocal) \
  X(ModLeftLocal) \
  X(AddLocals) \
  X(SubtractLocals) \
  X(MultiplyLocals) \
  X(IntDivideLocals) \
  X(ModLocals) \
  X(AddToLocal) \
  X(AddConstToLocal) \
  X(StoreLocalConst) \
  X(CopyLocal) \
  X(JumpIfObjectLocal) \
  X(JumpIfEqualConst) \
  X(JumpIfNotEqualConst) \
  X(JumpIfLessConst) \
  X(JumpIfGreaterConst) \
  X(JumpIfLessEqualConst) \
  X(JumpIfGreaterEqualConst) \
  X(JumpUnlessEqualConst) \
  X(JumpUnlessNotEqualConst) \
  X(JumpUnlessLessConst) \
  X(JumpUnlessGreaterConst) \
  X(JumpUnlessLessEqualConst) \
  X(JumpUnlessGreaterEqualConst) \
  X(JumpIfEqualLocalConst) \
  X(JumpIfNotEqualLocalConst) \
  X(JumpIfLessLocalConst) \
  X(JumpIfGreaterLocalConst) \
  X(JumpIfLessEqualLocalConst) \
  X(JumpIfGreaterEqualLocalConst) \
  X(JumpUnlessEqualLocalConst) \
  X(JumpUnlessNotEqualLocalConst) \
  X(JumpUnlessLessLocalConst) \
  X(JumpUnlessGreaterLocalConst) \
  X(JumpUnlessLessEqualLocalConst) \
  X(JumpUnlessGreaterEqualLocalConst) \
  X(JumpIfEqual) \
  X(JumpIfNotEqual) \
  X(JumpIfLess) \
  X(JumpIfGreater) \
  X(JumpIfLessEqual) \
  X(JumpIfGreaterEqual) \
  X(JumpUnlessEqual) \
  X(JumpUnlessNotEqual) \
  X(JumpUnlessLess) \
  X(JumpUnlessGreater) \
  X(JumpUnlessLessEqual) \
  X(JumpUnlessGreaterEqual) \
  X(JumpIfEqualLocals) \
  X(JumpIfNotEqualLocals) \
  X(JumpIfLessLocals) \
  X(JumpIfGreaterLocals) \
  X(JumpIfLessEqualLocals) \
  X(JumpIfGreaterEqualLocals) \
  X(JumpUnlessEqualLocals) \
  X(JumpUnlessNotEqualLocals) \
  X(JumpUnlessLessLocals) \
  X(JumpUnlessGreaterLocals) \
  X(JumpUnlessLessEqualLocals) \
  X(JumpUnlessGreaterEqualLocals) \
  X(Negate) \
  X(Not) \
  X(NotJumpIfFalse) \
  X(NotJumpIfTrue) \
  X(AppendLocal) \
  X(ForPrep) \
  X(ForNext) \
  X(ForEachPrep) \
  X(ForEachNext) \
  X(Return) \
  X(OnErrorResumeNext) \
  X(OnErrorGoto0) \
  X(Raise) \
  X(DimArray) \
  X(ReDim) \
  X(Erase) \
  X(Eval) \
  X(Execute) \
  X(GetRef) \
  X(LoadByName) \
  X(StoreByName) \
  X(StoreNestedIndex) \
  X(DropBuiltinResult) \
  X(NewByName) \
  X(RefElement) \
  X(IndexVarLocals) \
  X(StoreIndexVarLocals)
namespace {
constexpr Op kLabelOrder[] = {
#define TARVIX_AS_OP(name) Op::name,
    TARVIX_ALL_OPS(TARVIX_AS_OP)
#undef TARVIX_AS_OP
};
constexpr bool inOpOrder() {
  for (std::size_t i = 0; i < std::size(kLabelOrder); ++i)
    if (kLabelOrder[i] != static_cast<Op>(i)) return false;
  return std::size(kLabelOrder) == static_cast<std::size_t>(Op::Count_);
}
static_assert(inOpOrder(), "TARVIX_ALL_OPS must list every instruction in the order of Op");
}  // namespace

// Each instruction's code ends by jumping straight to the next one's (a
// computed goto, a GNU extension): one indirect jump per handler predicts far
// better than the single jump of a switch. The switch gives the structure;
// an instruction whose code ends in break goes through the loop's own jump.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wregister"
#if defined(__x86_64__)
#define TARVIX_IN_REGISTER(name) asm(name)
#else
#define TARVIX_IN_REGISTER(name)
#endif
__attribute__((flatten)) bool Execution::loop(std::size_t stopDepth) {
  static const void* const labels[] = {
#define TARVIX_AS_LABEL(name) &&op_##name,
      TARVIX_ALL_OPS(TARVIX_AS_LABEL)
#undef TARVIX_AS_LABEL
  };
  // The instruction pointer, the stack top and the frame's variables are
  // used by nearly every instruction: they are given registers of their own
  // (callee-saved, so calls out keep them), which the register allocator
  // does not find by itself in a function this large. Few other values
  // live across every handler: the code start and the globals are found
  // when needed.
  Frame* f = &frames_.back();
  const Variant* constants = f->proc->constants.data();
  register const std::uint32_t* ip TARVIX_IN_REGISTER("r15") = f->ip;
  register Variant* base TARVIX_IN_REGISTER("r13") = f->base;
  register Variant* sp TARVIX_IN_REGISTER("r12") = f->sp;
#define TARVIX_CODE() f->proc->code.data()
// A variable by reference; a local is found without the call.
#define TARVIX_VARIABLE(ref) \
  (varKindOf(ref) == VarKind::Local ? base[varIndexOf(ref)].deref() : variable(*f, (ref)))
#define TARVIX_GLOBALS() runtime_.program.globals

#define TARVIX_RELOAD()        \
  do {                         \
    f = &frames_.back();       \
    constants = f->proc->constants.data(); \
    ip = f->ip;                \
    base = f->base;            \
    sp = f->sp;                \
  } while (0)
// A call's new stack top, or the registers of the frame it entered.
#define TARVIX_CALLED(call)           \
  do {                                \
    if (Variant* top = (call)) sp = top; \
    else TARVIX_RELOAD();             \
  } while (0)

// A statement starts: its line and place for errors and Resume Next, and the
// slice's budget counted (the pins of the statement before are let go when
// the count runs out, which a pin makes happen at once).
#define TARVIX_BEGIN_STATEMENT(number)                 \
  do {                                                 \
    f->line = (number);                                \
    f->ip = ip;                                        \
    if (--countdown_ <= 0 && statementCheck()) {       \
      f->sp = sp;                                      \
      return false;                                    \
    }                                                  \
  } while (0)

#define TARVIX_OP(name) \
  case Op::name:        \
  op_##name:
#define TARVIX_NEXT()                      \
  do {                                     \
    const std::uint32_t word = *ip++;      \
    a = operandOf(word);                   \
    goto* labels[word & 0xFF];             \
  } while (0)
// The instruction being run, for the handlers that several share; valid
// before the handler moves ip. (Not kept in a variable of the loop: the
// fewer values live across every handler, the more stay in registers.)
#define TARVIX_THIS_OP() opOf(ip[-1])

  std::int32_t a;
  for (;;) {
    TARVIX_NEXT();
    // Never evaluated (every instruction ends in a jump to the next); the
    // switch gives the handlers their structure.
    switch (TARVIX_THIS_OP()) {
      TARVIX_OP(Nop) break;
      TARVIX_OP(Line)
        TARVIX_BEGIN_STATEMENT(a);
        TARVIX_NEXT();
      TARVIX_OP(BreakLine)
        f->line = a;
        f->ip = ip;
        f->sp = sp;
        switch (breakpointReached(a)) {
          case BreakOutcome::Suspend: return false;
          case BreakOutcome::Waited:
            // Paused inside a host call and continued: this statement runs
            // without a check of its own, which would pause a step again.
            TARVIX_RELOAD();
            countdown_ = 1;
            TARVIX_NEXT();
          case BreakOutcome::Run: break;
        }
        TARVIX_RELOAD();
        TARVIX_BEGIN_STATEMENT(a);
        TARVIX_NEXT();
      TARVIX_OP(SetModule) f->module = a; break;
      TARVIX_OP(PushConst) push(sp++, constants[a]); TARVIX_NEXT();
      TARVIX_OP(PushEmpty) ++sp; TARVIX_NEXT();  // the slot above the top is Empty already
      TARVIX_OP(PushMissing) *sp++ = Variant::missing(); break;
      TARVIX_OP(PushMe) *sp++ = Variant(f->me.get()); break;
      TARVIX_OP(PushErr) *sp++ = Variant(runtime_.errObject()); break;
      TARVIX_OP(Pop) *--sp = Variant(); TARVIX_NEXT();
      TARVIX_OP(Dup)
        *sp = sp[-1];
        ++sp;
        break;

      TARVIX_OP(LoadLocal) push(sp++, base[a].deref()); TARVIX_NEXT();
      TARVIX_OP(StoreLocal) {
        Variant& v = *--sp;
        letValue(v);
        base[a].deref().moveAssign(std::move(v));
        TARVIX_NEXT();
      }
      TARVIX_OP(SetLocal) {
        Variant& v = *--sp;
        requireObject(v);
        base[a].deref() = std::move(v);
        break;
      }
      TARVIX_OP(RefLocal) *sp++ = Variant::byRef(&base[a].deref()); break;
      TARVIX_OP(ClearLocal) base[a] = Variant(); TARVIX_NEXT();
      TARVIX_OP(LoadGlobal) push(sp++, TARVIX_GLOBALS().slot(a)); TARVIX_NEXT();
      TARVIX_OP(StoreGlobal) {
        Variant& v = *--sp;
        letValue(v);
        TARVIX_GLOBALS().slot(a) = std::move(v);
        TARVIX_NEXT();
      }
      TARVIX_OP(SetGlobal) {
        Variant& v = *--sp;
        requireObject(v);
        TARVIX_GLOBALS().slot(a) = std::move(v);
        break;
      }
      TARVIX_OP(RefGlobal) *sp++ = Variant::byRef(&TARVIX_GLOBALS().slot(a)); break;
      TARVIX_OP(LoadField) push(sp++, static_cast<ScriptObject*>(f->me.get())->fields()[a]); TARVIX_NEXT();
      TARVIX_OP(StoreField) {
        Variant& v = *--sp;
        letValue(v);
        static_cast<ScriptObject*>(f->me.get())->fields()[a].moveAssign(std::move(v));
        TARVIX_NEXT();
      }
      TARVIX_OP(SetField) {
        Variant& v = *--sp;
        requireObject(v);
        static_cast<ScriptObject*>(f->me.get())->fields()[a] = std::move(v);
        break;
      }
      TARVIX_OP(RefField) *sp++ = Variant::byRef(&static_cast<ScriptObject*>(f->me.get())->fields()[a]); break;

      TARVIX_OP(RefElement) {
        Variant& v = variable(*f, a);
        const int argc = static_cast<int>(*ip);
        if (argc > 0 && v.isArray() && v.rawArray().elementType() == VarType::Variant) {
          ++ip;
          Variant* args = sp - argc;
          // The pin shares the array: a second element of an array pinned
          // here already must not copy it again (Swap a(0), a(1)).
          const bool pinnedHere = std::any_of(pinned_.begin(), pinned_.end(), [&](const Pin& p) {
            return p.depth == frames_.size() && &p.array.rawArray() == &v.rawArray();
          });
          SafeArray& array = pinnedHere ? const_cast<SafeArray&>(v.rawArray()) : v.mutableArray();
          Variant* element = &array.data()[elementOffset(array, args, argc)];
          if (!pinnedHere) {
            pinned_.push_back({frames_.size(), v});
            holdCountdownForPins();
          }
          clearRange(args, sp);
          sp = args;
          *sp++ = Variant::byRef(element);
          break;
        }
        [[fallthrough]];  // not an element of a Variant array: its value
      }
      TARVIX_OP(IndexVar) {
        const std::uint32_t w = *ip++;
        const int argc = static_cast<int>(w & kArgCountMask);
        Variant& v = variable(*f, a);
        Variant* args = sp - argc;
        if (v.isArray()) {
          {
            Variant value = v.rawArray().data()[elementOffset(v.rawArray(), args, argc)];
            clearRange(args, sp);
            sp = args;
            *sp++ = std::move(value);
          }
          TARVIX_NEXT();
        }
        f->ip = ip;
        // "x" or "x()" as a statement calls x: a number, text or Empty cannot be called.
        if ((w & kStatementCall) != 0 && !v.isObject()) raiseError(ErrorNumber::TypeMismatch);
        TARVIX_CALLED(indexNonArray(v, args, argc));
        break;
      }
      TARVIX_OP(IndexVarLocals) {
        Variant& v = TARVIX_VARIABLE(a);
        const LocalIndices indices(base, ip + 1, static_cast<int>(ip[0]));
        ip += 3;
        if (v.isArray()) {
          push(sp++, v.rawArray().data()[indices.offsetIn(v.rawArray())]);
          TARVIX_NEXT();
        }
        Variant* args = sp;
        sp = indices.pushTo(sp);
        f->ip = ip;
        TARVIX_CALLED(indexNonArray(v, args, indices.count()));
        break;
      }
      TARVIX_OP(StoreIndexVar)
      TARVIX_OP(SetIndexVar) {
        const bool isLet = TARVIX_THIS_OP() == Op::StoreIndexVar;
        const int argc = static_cast<int>(*ip++);
        Variant& v = variable(*f, a);
        Variant* args = sp - argc - 1;
        if (v.isArray()) {
          {
            Variant value = std::move(sp[-1]);
            if (isLet) letValue(value);
            else requireObject(value);
            storeElement(v, args, argc, std::move(value));
          }
          clearRange(args, sp);
          sp = args;
          TARVIX_NEXT();
        }
        f->ip = ip;
        TARVIX_CALLED(assignNonArray(v, args, argc + 1,
                                     isLet ? CallKind::PropertyLet : CallKind::PropertySet));
        break;
      }
      TARVIX_OP(StoreIndexVarLocals) {
        Variant& v = TARVIX_VARIABLE(a);
        const LocalIndices indices(base, ip + 1, static_cast<int>(ip[0]));
        ip += 3;
        if (v.isArray() && v.rawArray().elementType() == VarType::Variant) {
          letValue(sp[-1]);
          // Not shared (the usual case): written in place without a call.
          SafeArray& array =
              v.rawArray().refCount() == 1 ? const_cast<SafeArray&>(v.rawArray()) : v.mutableArray();
          array.data()[indices.offsetIn(array)].moveAssign(std::move(sp[-1]));
          --sp;
          TARVIX_NEXT();
        }
        // Any other target takes the indices from the stack, below the value.
        Variant* args = sp - 1;
        Variant value = std::move(*args);
        sp = indices.pushTo(args);
        *sp++ = std::move(value);
        if (v.isArray()) {
          letValue(sp[-1]);
          storeElement(v, args, indices.count(), std::move(sp[-1]));
          clearRange(args, sp);
          sp = args;
          break;
        }
        f->ip = ip;
        TARVIX_CALLED(assignNonArray(v, args, indices.count() + 1, CallKind::PropertyLet));
        break;
      }
      TARVIX_OP(Index) {
        const int argc = a;
        Variant* slot = sp - argc - 1;
        if (slot->isArray()) {
          Variant value = slot->rawArray().data()[elementOffset(slot->rawArray(), slot + 1, argc)];
          clearRange(slot, sp);
          sp = slot;
          *sp++ = std::move(value);
          break;
        }
        if (slot->isObject()) {
          ObjectRef obj(slot->rawObject());
          if (!obj) raiseError(ErrorNumber::ObjectVariableNotSet);
          f->ip = ip;
          TARVIX_CALLED(callObject(obj.get(), DispId::Value, CallKind::PropertyGet, slot, argc, ResultMode::Push));
          break;
        }
        if (argc == 0) break;
        raiseError(ErrorNumber::TypeMismatch);
      }
      TARVIX_OP(CallProc)
      TARVIX_OP(CallMethod) {
        const bool isMethod = TARVIX_THIS_OP() == Op::CallMethod;
        const int argc = static_cast<int>(*ip++);
        Variant* slot = sp - argc - 1;
        f->ip = ip;
        f->sp = slot;
        enterCall(*f, *runtime_.program.procs[a], a, slot, argc, isMethod ? f->me.get() : nullptr, ResultMode::Push);
        TARVIX_RELOAD();
        // The callee's first statement starts here, without a dispatch of its own.
        if (opOf(*ip) == Op::Line) {
          const std::int32_t line = operandOf(*ip++);
          TARVIX_BEGIN_STATEMENT(line);
        }
        TARVIX_NEXT();
      }
      TARVIX_OP(CallBuiltin) {
        const int argc = static_cast<int>(*ip++);
        const builtins::Builtin* b = f->proc->builtins[a];
        checkArgumentCount(argc, b->minArgs, b->maxArgs);
        Variant* args = sp - argc;
        f->ip = ip;
        {
          builtins::BuiltinCall call{std::span<Variant>(args, argc)};
          Variant result = b->fn(call);
          clearRange(args, sp);
          sp = args;
          *sp++ = std::move(result);
        }
        TARVIX_NEXT();
      }
      TARVIX_OP(CallMember) {
        const std::uint32_t w2 = *ip++;
        MemberCache& cache = f->proc->caches[*ip++];
        const int argc = static_cast<int>(w2 & 0xFFFF);
        const CallKind kind = static_cast<CallKind>(w2 >> 16);
        Variant* slot = sp - argc - 1;
        if (!slot->isObject()) raiseError(ErrorNumber::ObjectRequired);
        DispatchObject* obj = slot->rawObject();
        if (!obj) raiseError(ErrorNumber::ObjectVariableNotSet);
        ScriptObject* so = asScriptObject(obj);
        const void* key = cacheKeyOf(obj, so);
        int id = cache.id;
        if (cache.key != key) {
          const QString& name = f->proc->names[a];
          if (so) id = so->scriptClass().memberIdOf(name);
          else id = obj->memberId(name);
          if (id == DispId::Unknown || (so && id <= 0 && !name.isEmpty()))
            raiseNamed(ErrorNumber::ObjectDoesNotSupport, name);
          cache.key = key;
          cache.id = id;
        }
        f->ip = ip;
        // The slot holds the object until the call is done with it.
        if (so && &so->runtime() == &runtime_) {
          if (Variant* top = accessField(so, id, kind, slot, argc)) {
            sp = top;
            TARVIX_NEXT();
          }
          TARVIX_CALLED(callScriptMember(so, id, kind, slot, argc, ResultMode::Push));
        } else
          TARVIX_CALLED(callObject(obj, id, kind, slot, argc, ResultMode::Push));
        TARVIX_NEXT();
      }
      TARVIX_OP(CallByName) {
        const int argc = static_cast<int>(*ip++);
        const QString& name = f->proc->names[a];
        const Globals::Entry* g = TARVIX_GLOBALS().find(name);
        if (!g || g->kind != Globals::Entry::Kind::Procedure) raiseNamed(ErrorNumber::TypeMismatch, name);
        Variant* slot = sp - argc - 1;
        f->ip = ip;
        f->sp = slot;
        enterFrame(g->index, slot, argc, nullptr, ResultMode::Push);
        TARVIX_RELOAD();
        break;
      }
      TARVIX_OP(NewObject)
        f->ip = ip;
        TARVIX_CALLED(newObject(a, sp));
        break;
      TARVIX_OP(Jump) ip = TARVIX_CODE() + a; TARVIX_NEXT();
      TARVIX_OP(SkipTo) ip = TARVIX_CODE() + a; TARVIX_NEXT();
      TARVIX_OP(JumpIfFalse) {
        Variant& v = *--sp;
        const bool t = truth(v);
        v = Variant();
        if (!t) ip = TARVIX_CODE() + a;
        TARVIX_NEXT();
      }
      TARVIX_OP(JumpIfTrue) {
        Variant& v = *--sp;
        const bool t = truth(v);
        v = Variant();
        if (t) ip = TARVIX_CODE() + a;
        TARVIX_NEXT();
      }
// Each operation has its own case, so the fast paths are compiled for it alone.
#define TARVIX_BINARY(NAME)                                       \
  TARVIX_OP(NAME)                                                 \
    binaryInto<Op::NAME>(sp[-2], sp[-2], sp[-1], a);              \
    *--sp = Variant();                                            \
    TARVIX_NEXT();
#define TARVIX_COMPARISON(NAME)                                   \
  TARVIX_BINARY(NAME)                                             \
  TARVIX_OP(NAME##Const) {                                        \
    const int sides = static_cast<int>(*ip++);                    \
    binaryInto<Op::NAME>(sp[-1], sp[-1], constants[a], sides); \
    TARVIX_NEXT();                                                \
  }                                                               \
  TARVIX_OP(NAME##LocalConst) {                                   \
    binaryLeftLocal<Op::NAME>(*sp, base[ip[0]].deref(), constants[a], static_cast<int>(ip[1])); \
    ip += 2;                                                      \
    ++sp;                                                         \
    TARVIX_NEXT();                                                \
  }
// Arithmetic operations also have forms that read an operand from a local,
// and their constant form may store its result into a local.
#define TARVIX_ARITHMETIC(NAME)                                      \
  TARVIX_OP(NAME)                                                    \
    if (a == 0) {                                                    \
      binaryInto<Op::NAME>(sp[-2], sp[-2], sp[-1], 0);              \
      *--sp = Variant();                                             \
      TARVIX_NEXT();                                                 \
    }                                                                \
    storeArithmetic<Op::NAME>(base[a - 1].deref(), sp[-2], sp[-1]);  \
    *--sp = Variant();                                               \
    --sp;                                                            \
    TARVIX_NEXT();                                                   \
  TARVIX_OP(NAME##Const) {                                           \
    const std::uint32_t storeTo = *ip++;                             \
    if (storeTo == 0) {                                              \
      binaryInto<Op::NAME>(sp[-1], sp[-1], constants[a], 0);        \
      TARVIX_NEXT();                                                 \
    }                                                                \
    --sp;                                                            \
    storeArithmetic<Op::NAME>(base[storeTo - 1].deref(), *sp, constants[a]); \
    TARVIX_NEXT();                                                   \
  }                                                                  \
  TARVIX_OP(NAME##Local)                                             \
    binaryRightLocal<Op::NAME>(sp[-1], sp[-1], base[a].deref());    \
    TARVIX_NEXT();                                                   \
  TARVIX_OP(NAME##LeftLocal)                                         \
    binaryLeftLocal<Op::NAME>(sp[-1], base[a].deref(), sp[-1], 0);  \
    TARVIX_NEXT();                                                   \
  TARVIX_OP(NAME##LocalConst) {                                      \
    binaryLeftLocal<Op::NAME>(*sp, base[*ip++].deref(), constants[a], 0); \
    ++sp;                                                            \
    TARVIX_NEXT();                                                   \
  }                                                                  \
  TARVIX_OP(NAME##Locals)                                            \
    binaryLocals<Op::NAME>(*sp, base[a].deref(), base[*ip++].deref()); \
    ++sp;                                                            \
    TARVIX_NEXT();
      TARVIX_ARITHMETIC(Add)
      TARVIX_ARITHMETIC(Subtract)
      TARVIX_ARITHMETIC(Multiply)
      TARVIX_ARITHMETIC(Mod)
      TARVIX_ARITHMETIC(IntDivide)
#undef TARVIX_ARITHMETIC
      TARVIX_COMPARISON(Equal)
      TARVIX_COMPARISON(NotEqual)
      TARVIX_COMPARISON(Less)
      TARVIX_COMPARISON(Greater)
      TARVIX_COMPARISON(LessEqual)
      TARVIX_COMPARISON(GreaterEqual)
#undef TARVIX_COMPARISON
#undef TARVIX_BINARY
// A comparison with a constant that decides a jump: JumpIf... on True, JumpUnless...
// otherwise; the left operand on the stack or read from a local.
#define TARVIX_COMPARE_JUMP_WHEN(KIND, NAME, WHEN)                       \
  TARVIX_OP(KIND##NAME##Const) {                                         \
    const Variant& right = constants[*ip++];                       \
    const int sides = static_cast<int>(*ip++);                           \
    const bool t = comparesTrue<Op::NAME>(sp[-1], right, sides);         \
    *--sp = Variant();                                                   \
    if (t == WHEN) ip = TARVIX_CODE() + a;                                        \
    TARVIX_NEXT();                                                       \
  }                                                                      \
  TARVIX_OP(KIND##NAME) {                                                \
    const bool t = comparesTrue<Op::NAME>(sp[-2], sp[-1], static_cast<int>(*ip++)); \
    *--sp = Variant();                                                   \
    *--sp = Variant();                                                   \
    if (t == WHEN) ip = TARVIX_CODE() + a;                               \
    TARVIX_NEXT();                                                       \
  }                                                                      \
  TARVIX_OP(KIND##NAME##Locals) {                                        \
    const bool t = comparesTrueLocals<Op::NAME>(base[ip[0]].deref(), base[ip[1]].deref()); \
    ip += 2;                                                             \
    if (t == WHEN) ip = TARVIX_CODE() + a;                               \
    TARVIX_NEXT();                                                       \
  }                                                                      \
  TARVIX_OP(KIND##NAME##LocalConst) {                                    \
    const bool t = comparesTrueLeftLocal<Op::NAME>(base[ip[2]].deref(), constants[ip[0]], \
                                                   static_cast<int>(ip[1])); \
    ip += 3;                                                             \
    if (t == WHEN) ip = TARVIX_CODE() + a;                                        \
    TARVIX_NEXT();                                                       \
  }
#define TARVIX_COMPARE_JUMP(NAME)                \
  TARVIX_COMPARE_JUMP_WHEN(JumpIf, NAME, true)   \
  TARVIX_COMPARE_JUMP_WHEN(JumpUnless, NAME, false)
      TARVIX_COMPARE_JUMP(Equal)
      TARVIX_COMPARE_JUMP(NotEqual)
      TARVIX_COMPARE_JUMP(Less)
      TARVIX_COMPARE_JUMP(Greater)
      TARVIX_COMPARE_JUMP(LessEqual)
      TARVIX_COMPARE_JUMP(GreaterEqual)
#undef TARVIX_COMPARE_JUMP
#undef TARVIX_COMPARE_JUMP_WHEN
      TARVIX_OP(Divide)
        if (fastDivide(sp[-2], sp[-1])) {
          *--sp = Variant();
          TARVIX_NEXT();
        }
        goto generalBinary;
      TARVIX_OP(Is) {
        const Variant& l = sp[-2].deref();
        const Variant& r = sp[-1].deref();
        if (!l.isObject() || !r.isObject()) raiseError(ErrorNumber::ObjectRequired);
        const bool same = l.rawObject() == r.rawObject();
        sp[-2] = Variant(same);
        *--sp = Variant();
        TARVIX_NEXT();
      }
#define TARVIX_LOGIC(NAME)                      \
  TARVIX_OP(NAME)                               \
    if (fastLogic<Op::NAME>(sp[-2], sp[-1])) {  \
      *--sp = Variant();                        \
      TARVIX_NEXT();                            \
    }                                           \
    goto generalBinary;
      TARVIX_LOGIC(And)
      TARVIX_LOGIC(Or)
      TARVIX_LOGIC(Xor)
#undef TARVIX_LOGIC
      TARVIX_OP(Power)
      TARVIX_OP(Concat)
      TARVIX_OP(Eqv)
      TARVIX_OP(Imp)
      generalBinary: {
        Variant& l = sp[-2];
        Variant& r = sp[-1];
        l = arith(TARVIX_THIS_OP(), l, r);
        r = Variant();
        --sp;
        break;
      }
      TARVIX_OP(AddToLocal) {
        Variant& x = base[a].deref();
        binaryLeftLocal<Op::Add>(x, x, sp[-1], 0);
        *--sp = Variant();
        TARVIX_NEXT();
      }
      TARVIX_OP(AddConstToLocal) {
        Variant& x = base[*ip++].deref();
        binaryLeftLocal<Op::Add>(x, x, constants[a], 0);
        TARVIX_NEXT();
      }
      TARVIX_OP(StoreLocalConst) base[a].deref().moveAssign(Variant(constants[*ip++])); TARVIX_NEXT();
      TARVIX_OP(CopyLocal) {
        {
          Variant value(base[*ip++].deref());
          letValue(value);
          base[a].deref().moveAssign(std::move(value));
        }
        TARVIX_NEXT();
      }
      TARVIX_OP(JumpIfObjectLocal)
        if (base[*ip++].deref().isObject()) ip = TARVIX_CODE() + a;
        TARVIX_NEXT();
      TARVIX_OP(Negate) sp[-1] = ops::negate(sp[-1]); break;
      TARVIX_OP(Not)
        if (!fastNot(sp[-1])) sp[-1] = ops::logicalNot(sp[-1]);
        TARVIX_NEXT();
      TARVIX_OP(NotJumpIfFalse)
      TARVIX_OP(NotJumpIfTrue) {
        const bool ifTrue = TARVIX_THIS_OP() == Op::NotJumpIfTrue;
        Variant& v = *--sp;
        if (!fastNot(v)) v = ops::logicalNot(v);
        const bool t = truth(v);
        v = Variant();
        if (t == ifTrue) ip = TARVIX_CODE() + a;
        TARVIX_NEXT();
      }
      TARVIX_OP(AppendLocal) {
        Variant& v = *--sp;
        Variant& s = base[a].deref();
        bool done = false;
        if (s.isString() && !v.isNull() && !v.isObject() && !v.hasOddByte())
          done = appendInPlace(s, v.isString() ? v.rawString() : v.toString());
        if (!done) s = ops::concat(s, v);
        v = Variant();
        TARVIX_NEXT();
      }
      TARVIX_OP(ForPrep) {
        const int hidden = static_cast<int>(*ip++);
        const std::uint32_t exit = *ip++;
        Variant& v = variable(*f, a);
        Variant& limit = base[hidden];
        Variant& step = base[hidden + 1];
        letValue(limit);
        letValue(step);
        if (step.isEmpty()) step = Variant(std::int16_t{0});  // an empty step slot means "not initialized"
        if (isIntegral(v.type()) && isIntegral(limit.type()) && isIntegral(step.type())) {
          if (v.type() == VarType::Long || limit.type() == VarType::Long || step.type() == VarType::Long) {
            v = Variant(intOf(v));
            limit = Variant(intOf(limit));
            step = Variant(intOf(step));
          }
          const std::int32_t x = intOf(v), l = intOf(limit);
          if (intOf(step) >= 0 ? x > l : x < l) ip = TARVIX_CODE() + exit;
          break;
        }
        if (!v.isNumeric() || !limit.isNumeric() || !step.isNumeric()) {
          v = Variant(v.toDouble());
          limit = Variant(limit.toDouble());
          step = Variant(step.toDouble());
        }
        const ops::Order o = ops::compare(v, limit);
        if (ops::isTrue(ops::greaterEqual(step, Variant(std::int16_t{0}))) ? o == ops::Order::Greater
                                                                            : o == ops::Order::Less)
          ip = TARVIX_CODE() + exit;
        break;
      }
      TARVIX_OP(ForNext) {
        // Next is a statement of the For line. Its line and place are recorded
        // where they can be seen: before a step that can fail (the common
        // Long step cannot) and before the time-slice check. Arrays pinned by
        // the statement before stay pinned until the next line marker:
        // stepping the counter writes no array element.
        const std::int32_t toBody = static_cast<std::int32_t>(ip[1]);
        const int hidden = static_cast<int>(ip[0]);
        const int line = static_cast<int>(ip[2]);
        Variant& counter = TARVIX_VARIABLE(a);
        bool more;
        if (!forStepLong(counter, base[hidden], base[hidden + 1], more)) {
          f->line = line;
          f->ip = ip - 1;
          more = forStep(counter, base[hidden], base[hidden + 1]);
        }
        ip += 3;
        if (more) ip += toBody;
        if (--countdown_ <= 0) {
          f->line = line;
          f->ip = ip;
          if (statementCheck()) {
            f->sp = sp;
            return false;
          }
        }
        TARVIX_NEXT();
      }
      TARVIX_OP(ForEachPrep) {
        ip += 2;
        Variant group = std::move(*--sp);
        if (group.isArray()) {
          base[a] = forEachItems(std::move(group));
        } else if (group.isObject() && group.rawObject()) {
          ObjectRef obj(group.rawObject());
          f->ip = ip;
          base[a] = makeArray(obj->enumerate());
        } else {
          raiseError(ErrorNumber::ObjectNotACollection);
        }
        base[a + 1] = Variant(std::int32_t{0});
        break;
      }
      TARVIX_OP(ForEachNext) {
        const std::int32_t target = static_cast<std::int32_t>(*ip++);
        const std::uint32_t exit = *ip++;
        if (!base[a].isArray()) {
          // The group raised and On Error Resume Next went on: the body runs once.
          if (!base[a + 1].isEmpty()) ip = TARVIX_CODE() + exit;
          base[a + 1] = Variant(true);
          break;
        }
        const SafeArray& items = base[a].rawArray();
        const std::int32_t position = base[a + 1].rawLong();
        if (static_cast<std::size_t>(position) >= items.size()) {
          ip = TARVIX_CODE() + exit;
          break;
        }
        Variant item = items.data()[position];
        base[a + 1] = Variant(position + 1);
        variable(*f, target) = std::move(item);
        break;
      }
      TARVIX_OP(Return) {
        // The handlers that go straight to the next instruction hold no
        // objects then: a computed goto out of their scope runs no destructors.
        {
          // The callee's slot 0 is the slot its caller reserved for the
          // result, unless the frame had to move to a new segment.
          Variant* const result = base;
          const ResultMode mode = f->mode;
          const ObjectRef me = popFrame(sp);
          if (frames_.size() == stopDepth) {
            nestedResult_ = std::move(*result);
            return true;
          }
          TARVIX_RELOAD();
          if (mode == ResultMode::Push && result == sp) {
            ++sp;
          } else {
            Variant value = std::move(*result);
            if (mode == ResultMode::Push) *sp++ = std::move(value);
            else if (mode == ResultMode::PushMe) *sp++ = Variant(me.get());
          }
        }
        TARVIX_NEXT();
      }
      TARVIX_OP(OnErrorResumeNext)
        f->resumeNext = true;
        runtime_.err().clear();
        break;
      TARVIX_OP(OnErrorGoto0)
        f->resumeNext = false;
        runtime_.err().clear();
        break;
      TARVIX_OP(Raise) {
        const std::int32_t name = static_cast<std::int32_t>(*ip++);
        raiseNamed(a, name >= 0 ? f->proc->names[name] : QString());
      }
      TARVIX_OP(DimArray) {
        const std::uint32_t w2 = *ip++;
        const int n = static_cast<int>(w2 & kArgCountMask);
        if ((w2 & kDeclaredOnce) != 0 && variable(*f, a).isArray()) raiseError(ErrorNumber::TypeMismatch);
        Variant* args = sp - n;
        Variant array(new SafeArray(VarType::Variant, boundsFrom(args, n)));
        clearRange(args, sp);
        sp = args;
        variable(*f, a) = std::move(array);
        break;
      }
      TARVIX_OP(ReDim) {
        const std::uint32_t w2 = *ip++;
        const int n = static_cast<int>(w2 & 0xFFFF);
        const bool preserve = (w2 >> 16) != 0;
        Variant* args = sp - n;
        std::vector<SafeArray::Bound> bounds = boundsFrom(args, n);
        clearRange(args, sp);
        sp = args;
        Variant& v = variable(*f, a);
        // "Dim d()" leaves an array without dimensions: Preserve has nothing to keep.
        if (preserve && v.isArray() && v.rawArray().rank() > 0) v.mutableArray().redim(std::move(bounds), true);
        else v = Variant(new SafeArray(VarType::Variant, std::move(bounds)));
        break;
      }
      TARVIX_OP(Erase) {
        Variant& v = variable(*f, a);
        if (!v.isArray()) raiseError(ErrorNumber::TypeMismatch);
        v.mutableArray().clearElements();
        break;
      }
      TARVIX_OP(Eval) {
        if (sp[-1].deref().isNull() || sp[-1].deref().isEmpty()) {  // evaluate to themselves
          sp[-1] = sp[-1].deref().isNull() ? Variant::null() : Variant();
          break;
        }
        const QString text = sp[-1].toString();
        *--sp = Variant();
        f->ip = ip;
        runSnippet(compileText(text, *f->proc, true, false), ResultMode::Push, sp);
        TARVIX_RELOAD();
        break;
      }
      TARVIX_OP(Execute) {
        // An object stands for its default value, which must be the text.
        const Variant code = sp[-1].deref().isObject() ? sp[-1].deref().resolved() : sp[-1].deref();
        if (!code.isString()) raiseError(ErrorNumber::TypeMismatch);
        const QString text = code.rawString();
        *--sp = Variant();
        f->ip = ip;
        runSnippet(compileText(text, *f->proc, false, a == 1), ResultMode::Discard, sp);
        TARVIX_RELOAD();
        break;
      }
      TARVIX_OP(GetRef) {
        if (!sp[-1].deref().isString()) raiseError(ErrorNumber::TypeMismatch);
        const QString name = sp[-1].toString();
        const Globals::Entry* g = TARVIX_GLOBALS().find(name);
        if (!g || g->kind != Globals::Entry::Kind::Procedure) raiseError(ErrorNumber::InvalidProcedureCall);
        sp[-1] = Variant(static_cast<DispatchObject*>(new ProcedureRef(runtime_, g->index)));
        break;
      }
      TARVIX_OP(LoadByName) {
        const bool explicitNames = *ip++ != 0;
        const Globals::Entry* g = TARVIX_GLOBALS().find(f->proc->names[a]);
        if (g && g->kind == Globals::Entry::Kind::Variable) {
          *sp++ = TARVIX_GLOBALS().slot(g->index);
        } else if (g && g->kind == Globals::Entry::Kind::Constant) {
          *sp++ = TARVIX_GLOBALS().constant(g->index);
        } else if (g && g->kind == Globals::Entry::Kind::Procedure) {
          *sp = Variant();
          f->ip = ip;
          f->sp = sp;
          enterFrame(g->index, sp, 0, nullptr, ResultMode::Push);
          TARVIX_RELOAD();
        } else if (explicitNames) {
          raiseNamed(ErrorNumber::VariableUndefined, f->proc->names[a]);
        } else {
          *sp++ = Variant();
        }
        break;
      }
      TARVIX_OP(StoreByName) {
        const bool isSet = *ip++ != 0;
        const Globals::Entry* g = TARVIX_GLOBALS().find(f->proc->names[a]);
        if (!g || g->kind != Globals::Entry::Kind::Variable) raiseNamed(ErrorNumber::VariableUndefined, f->proc->names[a]);
        Variant& v = *--sp;
        if (isSet) requireObject(v);
        else letValue(v);
        TARVIX_GLOBALS().slot(g->index) = std::move(v);
        break;
      }
      TARVIX_OP(StoreNestedIndex) {
        const std::uint32_t w2 = *ip++;
        const int outer = static_cast<int>(w2 & 0xFF), inner = static_cast<int>((w2 >> 8) & 0xFF);
        const bool isSet = (w2 >> 16) != 0;
        Variant* args = sp - outer - inner - 1;
        f->ip = ip;
        storeNested(variable(*f, a), args, outer, inner, isSet);
        clearRange(args, sp);
        sp = args;
        break;
      }
      TARVIX_OP(DropBuiltinResult) {
        Variant& v = *--sp;
        const VarType t = v.type();
        v = Variant();
        if (t == VarType::Byte || t == VarType::Single || t == VarType::Double || t == VarType::Currency ||
            t == VarType::Date)
          raiseError(ErrorNumber::UnsupportedAutomationType);
        break;
      }
      TARVIX_OP(NewByName) {
        const QString& name = f->proc->names[a];
        if (const Globals::Entry* g = TARVIX_GLOBALS().find(name); g && g->kind == Globals::Entry::Kind::Class) {
          f->ip = ip;
          TARVIX_CALLED(newObject(g->index, sp));
          break;
        }
        ObjectRef native = newNativeObject(name);
        if (!native) raiseNamed(ErrorNumber::ClassNotDefined, name);
        *sp++ = Variant(native);
        break;
      }
      case Op::Count_: break;
    }
  }
#undef TARVIX_NEXT
#undef TARVIX_THIS_OP
#undef TARVIX_CODE
#undef TARVIX_VARIABLE
#undef TARVIX_GLOBALS
#undef TARVIX_BEGIN_STATEMENT
#undef TARVIX_IN_REGISTER
#undef TARVIX_OP
#undef TARVIX_CALLED
#undef TARVIX_RELOAD
}
#pragma GCC diagnostic pop
#undef TARVIX_ALL_OPS

// ---- fiber control ----

void Execution::reset() {
  unwindAll();
  entries_.clear();
  nextEntry_ = 0;
  error_ = ScriptError();
  errorRecorded_ = false;
  pauseRequested_ = delayRequested_ = abortRequested_ = stepping_ = pausedOnError_ = false;
}

void Execution::beginEntry() {
  auto& [proc, args] = entries_[nextEntry_++];
  Variant* base = scratch(args.size() + 1);
  base[0] = Variant();
  for (std::size_t i = 0; i < args.size(); ++i) base[i + 1] = args[i];
  enterFrame(proc, base, static_cast<int>(args.size()), nullptr, ResultMode::Discard);
}

namespace {
int findProcedure(Runtime& runtime, const QString& name) {
  const Globals::Entry* g = runtime.program.globals.find(name);
  return g && g->kind == Globals::Entry::Kind::Procedure ? g->index : -1;
}
}  // namespace

bool Execution::start(const QString& startupProcedure) {
  reset();
  const int main = runtime_.program.mainProc;
  if (main < 0) return false;
  entries_.push_back({main, {}});
  if (!startupProcedure.isEmpty()) {
    const int proc = findProcedure(runtime_, startupProcedure);
    if (proc < 0) {
      recordError(AutomationError(ErrorNumber::SubOrFunctionNotDefined,
                                  standardErrorText(ErrorNumber::SubOrFunctionNotDefined) +
                                      QStringLiteral(": '%1'").arg(startupProcedure)),
                  nullptr);
      errorRecorded_ = false;
      entries_.clear();
      state_ = FiberState::Error;
      return false;
    }
    entries_.push_back({proc, {}});
  }
  beginEntry();
  state_ = FiberState::Running;
  return true;
}

bool Execution::startProcedure(const QString& name, std::vector<Variant> args) {
  reset();
  const int proc = findProcedure(runtime_, name);
  if (proc < 0) {
    recordError(AutomationError(ErrorNumber::SubOrFunctionNotDefined), nullptr);
    errorRecorded_ = false;
    state_ = FiberState::Error;
    return false;
  }
  entries_.push_back({proc, std::move(args)});
  try {
    beginEntry();
  } catch (const AutomationError& e) {
    recordError(e, nullptr);
    errorRecorded_ = false;
    state_ = FiberState::Error;
    return false;
  }
  state_ = FiberState::Running;
  return true;
}

bool Execution::isRunnable() const {
  if (active_ > 0) return false;
  if (state_ == FiberState::Running) return true;
  return state_ == FiberState::Delayed && tarvix::clock().monotonicMs() >= wakeAt_;
}

FiberState Execution::runSlice(const SliceBudget& budget) {
  if (active_ > 0) return state_;
  if (state_ == FiberState::Delayed) {
    if (tarvix::clock().monotonicMs() < wakeAt_) return state_;
    state_ = FiberState::Running;
  }
  if (state_ != FiberState::Running) return state_;
  ++active_;
  budgetLeft_ = budget.statements > 0 ? budget.statements : std::numeric_limits<long long>::max();
  deadline_ = budget.milliseconds >= 0 ? tarvix::clock().monotonicMs() + budget.milliseconds : -1;
  chunk_ = std::min(budgetLeft_, stepping_ ? 1LL : kCheckInterval);
  countdown_ = chunk_;
  heldCountdown_ = 0;
  if (!pinned_.empty()) holdCountdownForPins();
  for (;;) {
    if (frames_.empty()) {
      if (nextEntry_ < entries_.size()) {
        try {
          beginEntry();
        } catch (const AutomationError& e) {
          recordError(e, nullptr);
          errorRecorded_ = false;
          state_ = FiberState::Error;
          break;
        }
      } else {
        // A delay asked for by the last statement is taken before the end,
        // as it would be before a next statement.
        state_ = delayRequested_ ? FiberState::Delayed : FiberState::Finished;
        delayRequested_ = false;
        break;
      }
    }
    const bool done = run(0);
    if (state_ == FiberState::Error) break;
    if (!done) break;  // suspended: budget, delay, pause or abort
  }
  if (state_ == FiberState::Idle) reset();
  if (frames_.empty()) segments_.resize(1);  // ended: an idle script keeps only its first segment
  --active_;
  return state_;
}

void Execution::pause() {
  if (active_ > 0) {
    pauseRequested_ = true;
    checkAtNextStatement();
    return;
  }
  if (state_ == FiberState::Running || state_ == FiberState::Delayed) state_ = FiberState::Paused;
}

void Execution::resume() {
  stepping_ = false;
  pausedOnError_ = false;
  if (waitLoop_) {
    waitLoop_->quit();
    return;
  }
  if (state_ == FiberState::Paused) state_ = FiberState::Running;
}

void Execution::stepOver() { beginStep(frames_.size()); }
void Execution::stepInto() { beginStep(std::numeric_limits<std::size_t>::max()); }
void Execution::stepOut() { beginStep(frames_.empty() ? 0 : frames_.size() - 1); }

void Execution::beginStep(std::size_t depth) {
  if (state_ != FiberState::Paused && state_ != FiberState::Running && state_ != FiberState::Delayed) return;
  stepping_ = true;
  stepDepth_ = depth;
  pausedOnError_ = false;
  checkAtNextStatement();
  if (waitLoop_) {
    waitLoop_->quit();
    return;
  }
  state_ = FiberState::Running;
}

bool Execution::stepEnds() const {
  // Execute and Eval text has no lines of the script: a step goes through it.
  return frames_.size() <= stepDepth_ && !inspecting_ && frames_.back().proc->kind != CompiledProc::Kind::Snippet;
}

Execution::BreakOutcome Execution::breakpointReached(int line) {
  if (inspecting_ || !runtime_.breakpoints) return BreakOutcome::Run;
  const Frame& f = frames_.back();
  const int module = f.module;
  Breakpoint* point = runtime_.breakpoints->find(module, line);
  if (!point) return BreakOutcome::Run;
  if (!point->temporary) {
    const QString condition = point->condition;
    if (!condition.isEmpty() && !conditionHolds(condition)) return BreakOutcome::Run;
    // The condition may have changed the breakpoints (through the host).
    point = runtime_.breakpoints->find(module, line);
    if (!point) return BreakOutcome::Run;
    ++point->hits;
    if (point->hits < point->hitCount) return BreakOutcome::Run;
  }
  // Run to Cursor ends at any pause.
  if (runtime_.breakpoints->clearTemporary()) runtime_.applyBreakpoints();
  stepping_ = false;
  if (nested_ == 0) {
    state_ = FiberState::Paused;
    return BreakOutcome::Suspend;
  }
  waitWhilePaused();
  return BreakOutcome::Waited;
}

bool Execution::conditionHolds(const QString& condition) {
  try {
    return ops::isTrue(evaluateFrame(frames_.size() - 1, condition, true));
  } catch (const AutomationError& e) {
    if (conditionObserver_) conditionObserver_(condition, e);
    return true;
  }
}

void Execution::waitWhilePaused() {
  stepping_ = false;
  const FiberState before = state_;
  state_ = FiberState::Paused;
  QEventLoop loop;
  waitLoop_ = &loop;
  if (pauseObserver_) pauseObserver_();
  loop.exec();
  waitLoop_ = nullptr;
  state_ = before;
  if (pauseObserver_) pauseObserver_();
}

Execution::FrameView Execution::frame(std::size_t index) const {
  const Frame& f = frames_[index];
  return {f.proc, f.module, f.line, f.base, f.me.get()};
}

Variant Execution::evaluateIn(std::size_t index, const QString& text, bool expression) {
  if (state_ != FiberState::Paused || index >= frames_.size()) raiseError(ErrorNumber::InvalidProcedureCall);
  return evaluateFrame(index, text, expression);
}

Variant Execution::evaluateFrame(std::size_t index, const QString& text, bool expression) {
  const Frame& target = frames_[index];
  const int procIndex = compileText(text, *target.proc, expression, false);
  const CompiledProc& snippet = *runtime_.program.procs[procIndex];
  const int argc = static_cast<int>(snippet.outerSlots.size());
  Variant* base = scratch(argc + 1);
  base[0] = Variant();
  for (int i = 0; i < argc; ++i) base[i + 1] = Variant::byRef(&target.base[snippet.outerSlots[i]].deref());
  // What the paused fiber shows (its error, its step) stays as it was.
  struct Keep {
    Execution& e;
    ScriptError error;
    bool inspecting;
    ~Keep() {
      e.error_ = std::move(error);
      e.inspecting_ = inspecting;
    }
  } keep{*this, error_, inspecting_};
  inspecting_ = true;
  return runNested(procIndex, base, argc, target.me.get(), expression ? ResultMode::Push : ResultMode::Discard);
}

void Execution::abort() {
  pausedOnError_ = false;
  if (active_ > 0) {
    abortRequested_ = true;
    checkAtNextStatement();
    if (waitLoop_) waitLoop_->quit();
    return;
  }
  // Releasing the objects runs their Class_Terminate, each cut short if it
  // runs on too long.
  teardownSinceMs_ = steadyMs();
  reset();
  teardownSinceMs_ = -1;
  state_ = FiberState::Idle;
}

void Execution::requestDelay(long long ms) {
  if (nested_ > 0 || active_ == 0) return;
  wakeAt_ = tarvix::clock().monotonicMs() + std::max(0LL, ms);
  delayRequested_ = true;
  checkAtNextStatement();
}

int Execution::currentLine() const {
  if (!frames_.empty()) return frames_.back().line;
  return error_.line;
}

int Execution::currentModule() const {
  if (!frames_.empty()) return frames_.back().module;
  return error_.module;
}

Variant Execution::callNested(int proc, DispatchObject* me, std::span<Variant> args) {
  Variant* base = scratch(args.size() + 1);
  base[0] = Variant();
  for (std::size_t i = 0; i < args.size(); ++i) base[i + 1] = args[i];
  return runNested(proc, base, static_cast<int>(args.size()), me, ResultMode::Push);
}

Variant Execution::runNested(int proc, Variant* base, int argc, DispatchObject* me, ResultMode mode) {
  if (nested_ >= kMaxNested) {
    clearRange(base, base + argc + 1);
    raiseError(ErrorNumber::OutOfStackSpace);
  }
  const std::size_t depth = frames_.size();
  const long long savedCountdown = countdown_;
  ++nested_;
  ++active_;
  struct Leave {
    Execution& e;
    long long countdown;
    ~Leave() {
      if (--e.nested_ == 0) e.cutting_ = false;
      --e.active_;
      e.countdown_ = countdown;
      // A Stop that came during the call ends the caller at its next statement.
      if (e.abortRequested_) e.checkAtNextStatement();
    }
  } leave{*this, savedCountdown};
  try {
    enterFrame(proc, base, argc, me, mode);
  } catch (...) {
    clearRange(base, base + argc + 1);
    throw;
  }
  countdown_ = kCheckInterval;
  run(depth);
  return std::move(nestedResult_);
}

}  // namespace tarvix::script
