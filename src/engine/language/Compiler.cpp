/*
 * Compiles parsed script modules into word-coded bytecode for a stack machine.
 * Compiler::compileScript first folds module constants and declares every module's procedures,
 * classes and global variables, then compiles each queued procedure body with its own
 * ProcCompiler, and last compiles every module's top-level code into one shared TopLevel
 * procedure. A ProcCompiler resolves each name in the order locals, local constants, class
 * members, globals, intrinsics, built-ins, then built-in constants. It emits code through gen,
 * which tracks stack depth. It fuses short runs just emitted (a local load, a comparison with a
 * constant, a jump) by cutting back the end of the code, guided by the last* position fields. Text
 * run by Execute, ExecuteGlobal or Eval is compiled into new procedures, and a snippet reaches the
 * caller's named slots through by-reference parameters.
 */
#include "engine/language/Compiler.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "dispatch/DispatchObject.h"
#include "engine/language/Bytecode.h"
#include "engine/language/JumpThreading.h"
#include "engine/language/LiteralComparison.h"
#include "engine/language/ScriptError.h"
#include "dispatch/VariantOps.h"

namespace tarvix::script {
namespace {

using namespace ast;

// Names the VM itself answers instead of the built-in table.
enum class Intrinsic { None, Err, Eval, Execute, ExecuteGlobal, GetRef };

// Expects a name already lower-cased (resolve passes its key) and matches it exactly; anything
// else is None, so the name falls through to the built-in table.
Intrinsic intrinsicOf(const QString& lower) {
  if (lower == QLatin1String("err")) return Intrinsic::Err;
  if (lower == QLatin1String("eval")) return Intrinsic::Eval;
  if (lower == QLatin1String("execute")) return Intrinsic::Execute;
  if (lower == QLatin1String("executeglobal")) return Intrinsic::ExecuteGlobal;
  if (lower == QLatin1String("getref")) return Intrinsic::GetRef;
  return Intrinsic::None;
}

// Integer and Long literals are narrowed from the stored number to 16 and 32 bits, and a Boolean
// is true for any nonzero number; a kind outside the switch yields Empty.
Variant literalValue(const Literal& lit) {
  switch (lit.kind) {
    case Literal::Kind::Empty: return Variant();
    case Literal::Kind::Null: return Variant::null();
    case Literal::Kind::Nothing: return Variant::nothing();
    case Literal::Kind::Boolean: return Variant(lit.number != 0);
    case Literal::Kind::Integer: return Variant(static_cast<std::int16_t>(lit.number));
    case Literal::Kind::Long: return Variant(static_cast<std::int32_t>(lit.number));
    case Literal::Kind::Double: return Variant(lit.number);
    case Literal::Kind::String: return Variant(lit.text);
    case Literal::Kind::Date: return Variant::date(lit.number);
  }
  return Variant();
}

// A one-to-one mapping from the parser's operator to the VM instruction; Nop is returned only for
// a value no case names.
Op binaryOp(BinaryOp op) {
  switch (op) {
    case BinaryOp::Power: return Op::Power;
    case BinaryOp::Multiply: return Op::Multiply;
    case BinaryOp::Divide: return Op::Divide;
    case BinaryOp::IntDivide: return Op::IntDivide;
    case BinaryOp::Mod: return Op::Mod;
    case BinaryOp::Add: return Op::Add;
    case BinaryOp::Subtract: return Op::Subtract;
    case BinaryOp::Concat: return Op::Concat;
    case BinaryOp::Equal: return Op::Equal;
    case BinaryOp::NotEqual: return Op::NotEqual;
    case BinaryOp::Less: return Op::Less;
    case BinaryOp::Greater: return Op::Greater;
    case BinaryOp::LessEqual: return Op::LessEqual;
    case BinaryOp::GreaterEqual: return Op::GreaterEqual;
    case BinaryOp::Is: return Op::Is;
    case BinaryOp::And: return Op::And;
    case BinaryOp::Or: return Op::Or;
    case BinaryOp::Xor: return Op::Xor;
    case BinaryOp::Eqv: return Op::Eqv;
    case BinaryOp::Imp: return Op::Imp;
  }
  return Op::Nop;
}

// The instruction that takes its right operand from the constants, for the
// operations that have one.
std::optional<Op> constantForm(Op op) {
  // Divide, Power, Concat and the logical operators have no constant form, so they always take
  // both operands from the stack.
  switch (op) {
    case Op::Add: return Op::AddConst;
    case Op::Subtract: return Op::SubtractConst;
    case Op::Multiply: return Op::MultiplyConst;
    case Op::IntDivide: return Op::IntDivideConst;
    case Op::Mod: return Op::ModConst;
    case Op::Equal: return Op::EqualConst;
    case Op::NotEqual: return Op::NotEqualConst;
    case Op::Less: return Op::LessConst;
    case Op::Greater: return Op::GreaterConst;
    case Op::LessEqual: return Op::LessEqualConst;
    case Op::GreaterEqual: return Op::GreaterEqualConst;
    default: return std::nullopt;
  }
}

// The form that takes its right operand from a local, for the arithmetic.
std::optional<Op> localForm(Op op) {
  // Comparisons have no local-right form, so a comparison whose right operand is a local stays a
  // plain stack comparison that genJump may later fuse.
  switch (op) {
    case Op::Add: return Op::AddLocal;
    case Op::Subtract: return Op::SubtractLocal;
    case Op::Multiply: return Op::MultiplyLocal;
    case Op::IntDivide: return Op::IntDivideLocal;
    case Op::Mod: return Op::ModLocal;
    default: return std::nullopt;
  }
}

// The comparison of a local with a constant.
std::optional<Op> comparisonLocalConstForm(Op op) {
  // Takes the output of constantForm, not a plain operator: Equal must first become EqualConst
  // before it maps to EqualLocalConst.
  switch (op) {
    case Op::EqualConst: return Op::EqualLocalConst;
    case Op::NotEqualConst: return Op::NotEqualLocalConst;
    case Op::LessConst: return Op::LessLocalConst;
    case Op::GreaterConst: return Op::GreaterLocalConst;
    case Op::LessEqualConst: return Op::LessEqualLocalConst;
    case Op::GreaterEqualConst: return Op::GreaterEqualLocalConst;
    default: return std::nullopt;
  }
}

// The form that reads both operands from locals, for the arithmetic.
std::optional<Op> localsForm(Op op) {
  // Used by binaryWith only after localForm has already matched, so the dereference there cannot
  // meet nullopt.
  switch (op) {
    case Op::Add: return Op::AddLocals;
    case Op::Subtract: return Op::SubtractLocals;
    case Op::Multiply: return Op::MultiplyLocals;
    case Op::IntDivide: return Op::IntDivideLocals;
    case Op::Mod: return Op::ModLocals;
    default: return std::nullopt;
  }
}

// The form that reads its left operand from a local, for the arithmetic.
std::optional<Op> leftLocalForm(Op op) {
  // Read by leftLocalArithmetic, which emits the result form after the right operand is already on
  // the stack.
  switch (op) {
    case Op::Add: return Op::AddLeftLocal;
    case Op::Subtract: return Op::SubtractLeftLocal;
    case Op::Multiply: return Op::MultiplyLeftLocal;
    case Op::IntDivide: return Op::IntDivideLeftLocal;
    case Op::Mod: return Op::ModLeftLocal;
    default: return std::nullopt;
  }
}

// The constant form that also reads its left operand from a local, for the arithmetic.
std::optional<Op> localConstantForm(Op op) {
  // Maps only the stack-left constant forms; the LocalConst forms themselves map to nullopt, which
  // store relies on to tell them apart.
  switch (op) {
    case Op::AddConst: return Op::AddLocalConst;
    case Op::SubtractConst: return Op::SubtractLocalConst;
    case Op::MultiplyConst: return Op::MultiplyLocalConst;
    case Op::IntDivideConst: return Op::IntDivideLocalConst;
    case Op::ModConst: return Op::ModLocalConst;
    default: return std::nullopt;
  }
}

// Sub is the answer for any kind the switch does not name.
CompiledProc::Kind procKind(Procedure::Kind k) {
  switch (k) {
    case Procedure::Kind::Sub: return CompiledProc::Kind::Sub;
    case Procedure::Kind::Function: return CompiledProc::Kind::Function;
    case Procedure::Kind::PropertyGet: return CompiledProc::Kind::PropertyGet;
    case Procedure::Kind::PropertyLet: return CompiledProc::Kind::PropertyLet;
    case Procedure::Kind::PropertySet: return CompiledProc::Kind::PropertySet;
  }
  return CompiledProc::Kind::Sub;
}

// A name as the code of one procedure sees it.
struct Target {
  // Which other fields hold meaning depends on kind: index is the slot, global, field, procedure
  // or class index; value is filled only for Const; member only for Member; builtin only for
  // Builtin. Unknown with index -1 means nothing resolved the name.
  enum class Kind { Local, Global, Field, Const, Proc, Member, Builtin, Intrinsic, Class, Unknown } kind = Kind::Unknown;
  int index = -1;
  Variant value;
  const ScriptClass::Member* member = nullptr;
  const builtins::Builtin* builtin = nullptr;
  Intrinsic intrinsic = Intrinsic::None;
  // Only these three kinds can be loaded, stored or referenced through refOf; every other kind is
  // a value or a callable.
  bool isVariable() const { return kind == Kind::Local || kind == Kind::Global || kind == Kind::Field; }
};

// Compiles the body of one procedure.
class ProcCompiler {
 public:
  // explicitNames is Option Explicit for the code being compiled; implicitGlobals makes undeclared
  // names global variables instead of new local slots, as top-level and global text need.
  ProcCompiler(Program& program, CompiledProc& proc, bool explicitNames, bool implicitGlobals)
      : program_(program), proc_(proc), explicit_(explicitNames), implicitGlobals_(implicitGlobals) {}

  // Keys are lower-case, so Dim A and Dim a in one procedure collide and throw 1041 at the line of
  // the second.
  void declareLocal(const QString& name, int line) {
    const QString key = name.toLower();
    if (locals_.contains(key)) throw CompileError(1041, line);
    locals_.insert(key, newSlot(name));
  }
  // Unlike declareLocal this never checks for duplicates and overwrites an earlier binding; it is
  // used for parameters, the result slot and snippet parameters.
  void bindLocal(const QString& name, int slot) { locals_.insert(name.toLower(), slot); }
  // A name that is already local, or that names a member of the owning class or any global, is
  // left alone, so assigning it in the body writes the outer variable.
  void declareImplicitLocal(const QString& name) {
    if (!locals_.contains(name.toLower()) && !resolvesOutside(name)) locals_.insert(name.toLower(), newSlot(name));
  }
  // Each slot's name is appended to localNames and slotCount is then incremented, so the two stay
  // in step; hidden slots get an empty name, which snippetFor skips.
  int newSlot(const QString& name = {}) {
    proc_.localNames.push_back(name);
    return proc_.slotCount++;
  }

  // Dim and ReDim anywhere in the body declare for the whole procedure.
  void hoistDeclarations(const Block& block) {
    // Walks If branches, Case bodies and every nested body, so a Dim inside a loop or branch
    // declares the name for all the code before and after it. ReDim declares only a name nothing
    // else makes visible. A Dim with bounds records a fixed array, which redim later refuses.
    for (const StmtPtr& s : block) {
      if (s->kind == Stmt::Kind::Dim) {
        for (const DimItem& item : s->items) {
          declareLocal(item.name, item.line);
          if (!item.bounds.empty()) fixedArrays_.insert(item.name.toLower());
        }
      } else if (s->kind == Stmt::Kind::ReDim) {
        for (const DimItem& item : s->items)
          if (!locals_.contains(item.name.toLower()) && !resolvesOutside(item.name)) declareLocal(item.name, item.line);
      }
      for (const IfBranch& b : s->branches) hoistDeclarations(b.body);
      for (const CaseClause& c : s->cases) hoistDeclarations(c.body);
      hoistDeclarations(s->body);
    }
  }

  // The trailing Return makes falling off the end of the body return; finish then threads jumps,
  // and it must run after all code is emitted because it rewrites jump targets.
  void compileBody(const Block& body) {
    block(body);
    gen(Op::Return, 0, 0);
    finish();
  }

  // Text run by Execute at the top level or by ExecuteGlobal: its Dim of an
  // array the script holds already is refused.
  void compilesGlobalText() { globalText_ = true; }

  // SetModule tags the following code with its module, since all modules share one top-level
  // procedure; no Return is added, so finishTopLevel must follow once after the last module.
  void compileTopLevelModule(const Block& body, int module) {
    gen(Op::SetModule, module, 0);
    block(body);
  }
  void finishTopLevel() {
    gen(Op::Return, 0, 0);
    finish();
  }

  // The value is stored into slot 0, the snippet's own result slot, and then the snippet returns.
  void compileEvalExpr(const Expr& e) {
    expr(e);
    gen(Op::StoreLocal, 0, -1);
    gen(Op::Return, 0, 0);
    finish();
  }

 private:
  // ---- emission ----
  void gen(Op op, std::int32_t a, int delta) {
    // Opcode and operand share one 32-bit word; delta is the net stack effect of the instruction,
    // and maxStack keeps the highest depth reached, for example 3 after pushes of +1, +1, +1 with
    // no pops between.
    proc_.code.push_back(encode(op, a));
    depth_ += delta;
    if (depth_ > proc_.maxStack) proc_.maxStack = depth_;
  }
  // Extra operand words never change the modeled stack depth; only gen does.
  void word(std::uint32_t w) { proc_.code.push_back(w); }
  // Positions are word indices into code; they serve as jump targets and as the last* markers that
  // the fusions compare with to prove adjacency.
  int here() const { return static_cast<int>(proc_.code.size()); }
  // A jump whose target is filled in later; returns its position. A
  // conditional jump right after a comparison with a constant becomes one
  // instruction with it.
  int genJump(Op op, int delta) {
    // A comparison with a constant takes two words (opcode with constant index, then the sides
    // word), so it must sit exactly at here() - 2 to be the last thing emitted.
    if (const std::optional<Op> fused = comparisonJump(op); fused && lastComparison_ == here() - 2) {
      const int at = lastComparison_;
      // The constant index rides in the comparison's operand and the sides flags in the word after
      // it; both move into the fused jump's extra words.
      const std::uint32_t constantIndex = static_cast<std::uint32_t>(operandOf(proc_.code[at]));
      const std::uint32_t sides = proc_.code[at + 1];
      if (lastLocalLoad_ == at - 1) {
        // The left operand was just loaded from a local: the jump reads it in place.
        const std::uint32_t slot = static_cast<std::uint32_t>(takeLocalLoad());
        // The fused instruction is laid out as opcode, constant index, sides, slot, and starts
        // where the LoadLocal stood, which is why at - 1 is returned for patching.
        gen(onLocal(*fused), 0, delta);
        word(constantIndex);
        word(sides);
        word(slot);
        return at - 1;
      }
      // Cutting the code back to the comparison drops it; the fused jump replaces it and takes the
      // same operand words.
      proc_.code.resize(static_cast<std::size_t>(at));
      gen(*fused, 0, delta);
      word(constantIndex);
      word(sides);
      return at;
    }
    // Here the comparison is the three-word local form (opcode, slot, sides); the fused jump
    // stores its words in the other order, constant, sides, slot, matching the layout used above.
    if (const std::optional<Op> fused = localComparisonJump(op)) {
      // A local compared with a constant, then the jump: one instruction.
      const int at = lastComparison_;
      const std::uint32_t constantIndex = static_cast<std::uint32_t>(operandOf(proc_.code[static_cast<std::size_t>(at)]));
      const std::uint32_t slot = proc_.code[static_cast<std::size_t>(at) + 1];
      const std::uint32_t sides = proc_.code[static_cast<std::size_t>(at) + 2];
      proc_.code.resize(static_cast<std::size_t>(at));
      lastComparison_ = -1;
      gen(onLocal(*fused), 0, delta);
      word(constantIndex);
      word(sides);
      word(slot);
      return at;
    }
    // The opcode check guards against lastNot_ pointing at a position that later truncation has
    // since reused for another instruction. The Not word is dropped and the jump itself tests the
    // negated value.
    if ((op == Op::JumpIfFalse || op == Op::JumpIfTrue) && lastNot_ >= 0 && lastNot_ == here() - 1 &&
        opOf(proc_.code[static_cast<std::size_t>(lastNot_)]) == Op::Not) {
      const int at = lastNot_;
      proc_.code.resize(static_cast<std::size_t>(at));
      lastNot_ = -1;
      gen(op == Op::JumpIfFalse ? Op::NotJumpIfFalse : Op::NotJumpIfTrue, 0, delta);
      return at;
    }
    // A plain comparison is one word whose operand holds the sides flags; lastPlainBinary_ points
    // at it.
    if (const std::optional<Op> fused = plainComparisonJump(op)) {
      const int at = lastPlainBinary_;
      // Example: LoadLocal a, LoadLocal b, Less, JumpIfFalse become one JumpUnlessLessLocals with
      // words a and b, placed where LoadLocal a stood.
      if (previousLocalLoad_ >= 0 && lastLocalLoad_ == at - 1 && previousLocalLoad_ == at - 2) {
        // Both operands were just loaded from locals: the jump reads them in place.
        const std::uint32_t right = static_cast<std::uint32_t>(operandOf(proc_.code[static_cast<std::size_t>(at - 1)]));
        const std::uint32_t left = static_cast<std::uint32_t>(operandOf(proc_.code[static_cast<std::size_t>(at - 2)]));
        proc_.code.resize(static_cast<std::size_t>(at - 2));
        lastPlainBinary_ = lastLocalLoad_ = previousLocalLoad_ = -1;
        gen(onLocals(*fused), 0, delta);
        word(left);
        word(right);
        return at - 2;
      }
      // A comparison of two computed operands: the jump pops them both.
      const std::uint32_t sides = static_cast<std::uint32_t>(operandOf(proc_.code[at]));
      proc_.code.resize(static_cast<std::size_t>(at));
      lastPlainBinary_ = -1;
      gen(*fused, 0, delta);
      word(sides);
      return at;
    }
    // No fusion applies: a plain jump with operand 0, which patch later sets to the absolute
    // target.
    int at = here();
    gen(op, 0, delta);
    return at;
  }
  // The compare-and-jump that reads both operands from locals; both sets are in the same order.
  static Op onLocals(Op fused) {
    // Relies on the enum order: both families must span the same range, which the static_assert
    // checks, so JumpIfEqual + k maps to JumpIfEqualLocals + k.
    static_assert(static_cast<int>(Op::JumpUnlessGreaterEqualLocals) - static_cast<int>(Op::JumpIfEqualLocals) ==
                  static_cast<int>(Op::JumpUnlessGreaterEqual) - static_cast<int>(Op::JumpIfEqual));
    return static_cast<Op>(static_cast<int>(fused) - static_cast<int>(Op::JumpIfEqual) +
                           static_cast<int>(Op::JumpIfEqualLocals));
  }
  // The fused form (on the stack) of a comparison of a local with a constant just emitted, followed by op.
  std::optional<Op> localComparisonJump(Op op) const {
    // Three words: the local comparison opcode, its slot and its sides.
    return fusedJump(op, lastComparison_, 3, Op::EqualLocalConst, Op::GreaterEqualLocalConst, Op::JumpIfEqualConst,
                     Op::JumpUnlessEqualConst);
  }
  // The fused form of a comparison of two stack operands just emitted, followed by op.
  std::optional<Op> plainComparisonJump(Op op) const {
    return fusedJump(op, lastPlainBinary_, 1, Op::Equal, Op::GreaterEqual, Op::JumpIfEqual, Op::JumpUnlessEqual);
  }
  // The compare-and-jump for op when the comparison at `at` (`length` words,
  // the last ones emitted) is one of first..last; both jump sets follow the
  // comparisons' order.
  std::optional<Op> fusedJump(Op op, int at, int length, Op first, Op last, Op ifTrueFirst, Op unlessFirst) const {
    // The comparison must be the very last instruction. The If and Unless families follow the
    // comparisons' enum order, so with GreaterEqual as comparison the offset from Equal is 5 and
    // the result is JumpIfEqual + 5 or JumpUnlessEqual + 5.
    if ((op != Op::JumpIfTrue && op != Op::JumpIfFalse) || at < 0 || at != here() - length) return std::nullopt;
    const Op comparison = opOf(proc_.code[static_cast<std::size_t>(at)]);
    if (comparison < first || comparison > last) return std::nullopt;
    const int offset = static_cast<int>(comparison) - static_cast<int>(first);
    return static_cast<Op>(static_cast<int>(op == Op::JumpIfTrue ? ifTrueFirst : unlessFirst) + offset);
  }
  // The compare-and-jump that reads its left operand from a local; both sets are in the same order.
  static Op onLocal(Op fused) {
    // Same offset mapping as onLocals, from the on-stack constant compare-and-jumps to those whose
    // left operand is a local slot.
    static_assert(static_cast<int>(Op::JumpUnlessGreaterEqualLocalConst) - static_cast<int>(Op::JumpIfEqualLocalConst) ==
                  static_cast<int>(Op::JumpUnlessGreaterEqualConst) - static_cast<int>(Op::JumpIfEqualConst));
    return static_cast<Op>(static_cast<int>(fused) - static_cast<int>(Op::JumpIfEqualConst) +
                           static_cast<int>(Op::JumpIfEqualLocalConst));
  }
  // The fused form of the comparison at lastComparison_ followed by op.
  std::optional<Op> comparisonJump(Op op) const {
    // Spelled out case by case rather than by enum offset; the same adjacency test as in genJump
    // is repeated here.
    if ((op != Op::JumpIfTrue && op != Op::JumpIfFalse) || lastComparison_ < 0 || lastComparison_ != here() - 2)
      return std::nullopt;
    const bool ifTrue = op == Op::JumpIfTrue;
    switch (opOf(proc_.code[lastComparison_])) {
      case Op::EqualConst: return ifTrue ? Op::JumpIfEqualConst : Op::JumpUnlessEqualConst;
      case Op::NotEqualConst: return ifTrue ? Op::JumpIfNotEqualConst : Op::JumpUnlessNotEqualConst;
      case Op::LessConst: return ifTrue ? Op::JumpIfLessConst : Op::JumpUnlessLessConst;
      case Op::GreaterConst: return ifTrue ? Op::JumpIfGreaterConst : Op::JumpUnlessGreaterConst;
      case Op::LessEqualConst: return ifTrue ? Op::JumpIfLessEqualConst : Op::JumpUnlessLessEqualConst;
      case Op::GreaterEqualConst: return ifTrue ? Op::JumpIfGreaterEqualConst : Op::JumpUnlessGreaterEqualConst;
      default: return std::nullopt;
    }
  }
  // Keeps the opcode and overwrites only the operand with an absolute code position.
  void patch(int at, int target) {
    proc_.code[at] = encode(opOf(proc_.code[at]), target);
  }
  // For targets held in an extra word, such as the exit position of ForPrep and ForEachNext.
  void patchWord(int at, int target) { proc_.code[at] = static_cast<std::uint32_t>(target); }
  void patchHere(int at) { patch(at, here()); }

  // No deduplication: every call appends, so the same literal used twice gets two constant
  // entries.
  int constant(const Variant& v) {
    proc_.constants.push_back(v);
    return static_cast<int>(proc_.constants.size()) - 1;
  }
  void pushConst(const Variant& v) {
    // Empty needs no constant entry; because lastConstPush_ is not set, store never turns
    // PushEmpty into StoreLocalConst.
    if (v.isEmpty()) {
      gen(Op::PushEmpty, 0, 1);
      return;
    }
    lastConstPush_ = here();
    gen(Op::PushConst, constant(v), 1);
  }
  // Deduplicated only within this ProcCompiler: the case-sensitive key lives in names_, so another
  // compiler working on the same procedure appends its own entries.
  int nameIndex(const QString& name) {
    auto it = names_.constFind(name);
    if (it != names_.constEnd()) return *it;
    proc_.names.push_back(name);
    int index = static_cast<int>(proc_.names.size()) - 1;
    names_.insert(name, index);
    return index;
  }
  // A linear search by pointer keeps one table entry per distinct built-in used in the procedure.
  int builtinIndex(const builtins::Builtin* b) {
    for (size_t i = 0; i < proc_.builtins.size(); ++i)
      if (proc_.builtins[i] == b) return static_cast<int>(i);
    proc_.builtins.push_back(b);
    return static_cast<int>(proc_.builtins.size()) - 1;
  }
  // The error is raised only when the instruction runs, not at compile time; the extra word is a
  // name index or all bits set when no name goes with it.
  void genRaise(int number, const QString& name) {
    gen(Op::Raise, number, 0);
    word(static_cast<std::uint32_t>(name.isEmpty() ? -1 : nameIndex(name)));
  }
  void genLine(int line) { gen(Op::Line, line, 0); }

  void finish() {
    // threadJumps runs first, so a jump whose chain ends at a Return is seen with its final target
    // by the rewrite that follows.
    threadJumps(proc_.code);
    returnInsteadOfJumpToReturn();
    proc_.compiled = true;
  }
  // A jump to a Return (the end of a Then branch at the end of a Function,
  // say) returns at once instead.
  void returnInsteadOfJumpToReturn() {
    std::vector<std::uint32_t>& code = proc_.code;
    // Steps by opLength so operand words are never read as opcodes; an unconditional Jump whose
    // target instruction is a Return becomes a Return in place.
    for (std::size_t i = 0; i < code.size(); i += static_cast<std::size_t>(opLength(opOf(code[i]))))
      if (opOf(code[i]) == Op::Jump && opOf(code[static_cast<std::size_t>(operandOf(code[i]))]) == Op::Return)
        code[i] = encode(Op::Return);
  }

  // ---- names ----
  bool resolvesOutside(const QString& name) const {
    // memberIdOf returns 1-based ids, so a positive value means the class has the member.
    if (proc_.owner && proc_.owner->memberIdOf(name) > 0) return true;
    return program_.globals.find(name) != nullptr;
  }

  // With arguments, a function's own name inside it is a recursive call, not its result.
  Target resolveCallee(const QString& name) {
    // Slot 0 is the result variable bound to the function's name; with arguments, locals are
    // skipped so the name finds the procedure or member. Example: in Function F(n), F(n - 1) calls
    // F while F = 1 assigns the result.
    Target t = resolve(name);
    if (t.kind == Target::Kind::Local && t.index == 0) t = resolve(name, true);
    return t;
  }

  Target resolve(const QString& name, bool skipLocals = false) {
    Target t;
    const QString key = name.toLower();
    // skipLocals skips only locals_; a local constant of the same name is still found next.
    if (auto it = locals_.constFind(key); !skipLocals && it != locals_.constEnd()) {
      t.kind = Target::Kind::Local;
      t.index = *it;
      return t;
    }
    if (auto it = localConsts_.constFind(key); it != localConsts_.constEnd()) {
      t.kind = Target::Kind::Const;
      t.value = *it;
      return t;
    }
    if (ScriptClass* cls = proc_.owner) {
      int id = cls->memberIdOf(name);
      if (id > 0) {
        // Member ids start at 1, so members[id - 1] is the member; a field takes precedence over
        // its accessors.
        const ScriptClass::Member& m = cls->members[id - 1];
        if (m.field >= 0) {
          t.kind = Target::Kind::Field;
          t.index = m.field;
        } else {
          t.kind = Target::Kind::Member;
          t.member = &m;
        }
        return t;
      }
    }
    // Entry kinds map to targets; for a global constant the value itself is copied into the target
    // so it can be folded, and index keeps the entry's index for the other kinds.
    if (const Globals::Entry* g = program_.globals.find(name)) {
      switch (g->kind) {
        case Globals::Entry::Kind::Variable: t.kind = Target::Kind::Global; break;
        case Globals::Entry::Kind::Constant:
          t.kind = Target::Kind::Const;
          t.value = program_.globals.constant(g->index);
          break;
        case Globals::Entry::Kind::Procedure: t.kind = Target::Kind::Proc; break;
        case Globals::Entry::Kind::Class: t.kind = Target::Kind::Class; break;
      }
      t.index = g->index;
      return t;
    }
    // Script globals and class members shadow intrinsics, and intrinsics shadow built-ins of the
    // same name.
    if (Intrinsic i = intrinsicOf(key); i != Intrinsic::None) {
      t.kind = Target::Kind::Intrinsic;
      t.intrinsic = i;
      return t;
    }
    if (const builtins::Builtin* b = builtins::findBuiltin(name)) {
      t.kind = Target::Kind::Builtin;
      t.builtin = b;
      return t;
    }
    if (std::optional<Variant> c = builtins::findConstant(name)) {
      t.kind = Target::Kind::Const;
      t.value = *c;
      return t;
    }
    // Nothing matched: kind stays Unknown and index -1.
    return t;
  }

  // An undeclared name that is assigned or read: a new variable, or error 500
  // under Option Explicit (raised when the statement runs).
  Target declareImplicit(const QString& name) {
    // Under Option Explicit the Unknown target comes back unchanged, and the caller emits a Raise
    // 500 or a by-name instruction resolved at run time.
    Target t;
    if (explicit_) return t;
    if (implicitGlobals_) {
      t.kind = Target::Kind::Global;
      t.index = program_.globals.addVariable(name);
    } else {
      t.kind = Target::Kind::Local;
      t.index = newSlot(name);
      locals_.insert(name.toLower(), t.index);
    }
    return t;
  }

  // Anything that is not Local or Global is encoded as a field, so only variables may be passed
  // here.
  static std::int32_t refOf(const Target& t) {
    switch (t.kind) {
      case Target::Kind::Local: return varRef(VarKind::Local, t.index);
      case Target::Kind::Global: return varRef(VarKind::Global, t.index);
      default: return varRef(VarKind::Field, t.index);
    }
  }
  // Locals go through loadLocal so the load is recorded for the fusions; globals and fields are
  // loaded directly.
  void load(const Target& t) {
    if (t.kind == Target::Kind::Local) loadLocal(t.index);
    else gen(t.kind == Target::Kind::Global ? Op::LoadGlobal : Op::LoadField, t.index, 1);
  }
  void loadLocal(int slot) {
    // The earlier load is kept only when it is the immediately preceding word, so two adjacent
    // loads can be recognised as the two operands of the next operation.
    previousLocalLoad_ = lastLocalLoad_ == here() - 1 ? lastLocalLoad_ : -1;
    lastLocalLoad_ = here();
    gen(Op::LoadLocal, slot, 1);
  }
  // Takes back the LoadLocal just emitted, for an instruction that reads the local in place; returns its slot.
  std::int32_t takeLocalLoad() {
    // Valid only while the LoadLocal is the last instruction: cutting the code back to it removes
    // everything after it.
    const std::int32_t slot = operandOf(proc_.code[static_cast<std::size_t>(lastLocalLoad_)]);
    proc_.code.resize(static_cast<std::size_t>(lastLocalLoad_));
    lastLocalLoad_ = -1;
    return slot;
  }
  void store(const Target& t, bool isSet) {
    // Example: x = 5 with x local first emits PushConst k, which becomes the single
    // StoreLocalConst x with k in its extra word.
    if (t.kind == Target::Kind::Local && !isSet && lastConstPush_ == here() - 1) {
      // A constant just pushed: stored straight from the constants.
      const std::int32_t constantIndex = operandOf(proc_.code[static_cast<std::size_t>(lastConstPush_)]);
      proc_.code.resize(static_cast<std::size_t>(lastConstPush_));
      lastConstPush_ = -1;
      gen(Op::StoreLocalConst, t.index, -1);
      word(static_cast<std::uint32_t>(constantIndex));
      return;
    }
    // The stack-left arithmetic forms carry 0 in the word after them, since sides only matter for
    // comparisons; that word now names the destination slot plus one, so 0 can never name a slot.
    // The result never reaches the stack, hence the lower depth.
    if (t.kind == Target::Kind::Local && !isSet && lastComparison_ == here() - 2 &&
        localConstantForm(opOf(proc_.code[static_cast<std::size_t>(lastComparison_)]))) {
      // Arithmetic with a constant just emitted: it stores its result itself.
      proc_.code[static_cast<std::size_t>(lastComparison_) + 1] = static_cast<std::uint32_t>(t.index + 1);
      lastComparison_ = -1;
      --depth_;
      return;
    }
    // Same scheme for a plain Add, Subtract, Multiply, IntDivide or Mod: its operand, 0 for
    // arithmetic, becomes the destination slot plus one.
    if (t.kind == Target::Kind::Local && !isSet && lastPlainBinary_ == here() - 1 &&
        localForm(opOf(proc_.code[static_cast<std::size_t>(lastPlainBinary_)]))) {
      // Arithmetic on two operands just emitted: it stores its result itself.
      proc_.code[static_cast<std::size_t>(lastPlainBinary_)] =
          encode(opOf(proc_.code[static_cast<std::size_t>(lastPlainBinary_)]), t.index + 1);
      lastPlainBinary_ = -1;
      --depth_;
      return;
    }
    // Set stores an object reference, the ordinary store assigns a value; both pop the stack.
    Op op;
    if (t.kind == Target::Kind::Local) op = isSet ? Op::SetLocal : Op::StoreLocal;
    else if (t.kind == Target::Kind::Global) op = isSet ? Op::SetGlobal : Op::StoreGlobal;
    else op = isSet ? Op::SetField : Op::StoreField;
    gen(op, t.index, -1);
  }
  void pushRef(const Target& t) {
    // Pushes a reference to the variable, used for ByRef arguments.
    Op op = t.kind == Target::Kind::Local ? Op::RefLocal : t.kind == Target::Kind::Global ? Op::RefGlobal : Op::RefField;
    gen(op, t.index, 1);
  }
  // A variable for a loop counter or ReDim: declared implicitly when needed.
  Target variable(const QString& name, int line) {
    // Under Option Explicit an undeclared name stays Unknown and a Raise 500 is emitted before the
    // instruction that uses it; a name resolving to a constant, procedure or class throws 1040 at
    // compile time.
    Target t = resolve(name);
    if (t.kind == Target::Kind::Unknown) t = declareImplicit(name);
    if (!t.isVariable()) {
      if (t.kind == Target::Kind::Unknown) genRaise(500, name);
      else throw CompileError(1040, line);
    }
    return t;
  }

  // ---- expressions ----
  void expr(const Expr& e) {
    switch (e.kind) {
      // A literal of Empty becomes PushEmpty; any other literal becomes a constant entry.
      case Expr::Kind::Literal: pushConst(literalValue(e.literal)); return;
      case Expr::Kind::Name: loadName(e); return;
      case Expr::Kind::Member: memberCall(e, nullptr, CallKind::PropertyGet); return;
      case Expr::Kind::Call: callExpr(e, CallKind::PropertyGet); return;
      case Expr::Kind::Unary:
        expr(*e.object);
        // A plus sign leaves its operand as it is, an object included.
        if (e.unary == UnaryOp::Not) lastNot_ = here();
        if (e.unary != UnaryOp::Plus) gen(e.unary == UnaryOp::Negate ? Op::Negate : Op::Not, 0, 0);
        return;
      case Expr::Kind::Binary:
        // Tried first because it computes the right operand before reading the local, which the
        // general path below does the other way round.
        if (leftLocalArithmetic(e)) return;
        expr(*e.object);
        // Sides are computed only for comparisons, so arithmetic always gets 0, which store
        // depends on when it reuses that word.
        binaryWith(binaryOp(e.binary), isComparison(e.binary) ? literalSides(e.object.get(), e.right.get()) : 0,
                   *e.right);
        return;
      case Expr::Kind::New: {
        // A class not known at compile time is created by name when the code runs, so
        // ExecuteGlobal may still define it.
        const Globals::Entry* g = program_.globals.find(e.name);
        if (!g) {
          gen(Op::NewByName, nameIndex(e.name), 1);
          return;
        }
        // A known global that is not a class raises 506 at run time; PushEmpty keeps the stack as
        // deep as a successful New would leave it.
        if (!g || g->kind != Globals::Entry::Kind::Class) {
          genRaise(506, e.name);
          gen(Op::PushEmpty, 0, 1);
          return;
        }
        gen(Op::NewObject, g->index, 1);
        return;
      }
      case Expr::Kind::Me:
        // Me outside a class is refused at compile time with 1037.
        if (!proc_.owner) throw CompileError(1037, e.line);
        gen(Op::PushMe, 0, 1);
        return;
    }
  }

  // The operation on the value on the stack and `right`; sides are the
  // comparisons' literal sides. A constant right operand rides in the instruction.
  void binaryWith(Op op, int sides, const Expr& right) {
    // Order of preference: arithmetic on a just-loaded local with a constant, then a just-loaded
    // local compared with a constant, then any operation with a constant. These forms have delta 0
    // because the left operand is already counted on the stack. Example: i < 10 becomes
    // LessLocalConst k, i, sides, which JumpIfFalse then fuses.
    if (const std::optional<Op> withConstant = constantForm(op)) {
      if (std::optional<Variant> value = foldConstant(right)) {
        const std::optional<Op> onLocal = localConstantForm(*withConstant);
        if (onLocal && lastLocalLoad_ == here() - 1) {
          // The left operand was just loaded from a local: read it in place.
          const std::uint32_t slot = static_cast<std::uint32_t>(takeLocalLoad());
          lastComparison_ = here();
          // lastComparison_ marks arithmetic too, so store and genJump can inspect the
          // instruction; each checks its opcode before using it.
          gen(*onLocal, constant(*value), 0);
          word(slot);
          return;
        }
        if (const std::optional<Op> compared = comparisonLocalConstForm(*withConstant);
            compared && lastLocalLoad_ == here() - 1) {
          // A local compared with a constant: read in place.
          const std::uint32_t slot = static_cast<std::uint32_t>(takeLocalLoad());
          lastComparison_ = here();
          gen(*compared, constant(*value), 0);
          word(slot);
          word(static_cast<std::uint32_t>(sides));
          return;
        }
        lastComparison_ = here();
        gen(*withConstant, constant(*value), 0);
        word(static_cast<std::uint32_t>(sides));
        return;
      }
    }
    // Left is already on the stack, so the right operand is evaluated after it, keeping source
    // order.
    expr(right);
    if (const std::optional<Op> onLocal = localForm(op); onLocal && lastLocalLoad_ == here() - 1) {
      // Example: a + b with both locals: LoadLocal a, LoadLocal b become AddLocals a with b in the
      // extra word; the two loads counted +2, so delta -1 leaves the one result.
      if (previousLocalLoad_ >= 0 && previousLocalLoad_ == lastLocalLoad_ - 1) {
        // Both operands were just loaded from locals: both are read in place.
        const std::int32_t right = takeLocalLoad();
        lastLocalLoad_ = previousLocalLoad_;
        const std::int32_t left = takeLocalLoad();
        gen(*localsForm(op), left, -1);
        word(static_cast<std::uint32_t>(right));
        return;
      }
      // The right operand was just loaded from a local: read it in place.
      gen(*onLocal, takeLocalLoad(), -1);
      return;
    }
    // The operand carries the sides flags for comparisons and 0 for everything else.
    lastPlainBinary_ = here();
    gen(op, sides, -1);
  }

  // local op right, where right is neither a constant nor a local: right is
  // computed first and the local read in place after it (right cannot change it).
  bool leftLocalArithmetic(const Expr& e) {
    // Example: n - Len(s) with n local: Len(s) is computed, then SubtractLeftLocal n. A local
    // right side uses the two-locals form, a constant one the constant form; right must be pure so
    // that reading n after it sees the value it had before.
    const std::optional<Op> form = leftLocalForm(binaryOp(e.binary));
    if (!form || e.object->kind != Expr::Kind::Name || isLocal(e.right.get())) return false;
    const Target left = resolve(e.object->name);
    if (left.kind != Target::Kind::Local || !isPure(e.right.get()) || foldConstant(*e.right)) return false;
    expr(*e.right);
    gen(*form, left.index, 0);
    return true;
  }
  bool isLocal(const Expr* e) { return e->kind == Expr::Kind::Name && resolve(e->name).kind == Target::Kind::Local; }

  // The slots of one or two indices that are all locals, which the element
  // instructions read in place.
  bool localIndices(const std::vector<ExprPtr>& args, std::uint32_t (&indexSlots)[2]) {
    // Only one or two indices qualify; a second slot that is not used is written as 0, and an
    // omitted index fails the test.
    if (args.empty() || args.size() > 2) return false;
    indexSlots[1] = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!args[i] || !isLocal(args[i].get())) return false;
      indexSlots[i] = static_cast<std::uint32_t>(resolve(args[i]->name).index);
    }
    return true;
  }
  // Layout: opcode with the variable reference, index count, then both index slots, the second 0
  // when there is only one index.
  void genLocalElement(Op op, const Target& t, int argc, const std::uint32_t (&indexSlots)[2], int delta) {
    gen(op, refOf(t), delta);
    word(static_cast<std::uint32_t>(argc));
    word(indexSlots[0]);
    word(indexSlots[1]);
  }

  static bool isComparison(BinaryOp op) {
    return op == BinaryOp::Equal || op == BinaryOp::NotEqual || op == BinaryOp::Less || op == BinaryOp::Greater ||
           op == BinaryOp::LessEqual || op == BinaryOp::GreaterEqual;
  }

  // A value written in the source: a literal, a literal with a unary plus or a
  // constant. A negated literal (-5) is an expression and compares as one.
  bool isLiteral(const Expr* e) {
    // A named constant counts as a literal too, whether local, global or built-in, because it
    // resolves to a Const target.
    if (!e) return false;
    if (e->kind == Expr::Kind::Literal) return true;
    if (e->kind == Expr::Kind::Unary && e->unary == UnaryOp::Plus) return isLiteral(e->object.get());
    return e->kind == Expr::Kind::Name && resolve(e->name).kind == Target::Kind::Const;
  }
  int literalSides(const Expr* left, const Expr* right) {
    // Flags telling the VM which sides of a comparison were written as literals in the source.
    return (isLiteral(left) ? LeftIsLiteral : 0) | (isLiteral(right) ? RightIsLiteral : 0);
  }

  void loadName(const Expr& e) {
    // Each branch leaves exactly one value on the stack. A procedure or member used as a bare
    // value is called with no arguments after a PushEmpty result slot; a built-in pushes its own
    // result, hence no PushEmpty.
    Target t = resolve(e.name);
    switch (t.kind) {
      case Target::Kind::Local:
      case Target::Kind::Global:
      case Target::Kind::Field: load(t); return;
      case Target::Kind::Const: pushConst(t.value); return;
      case Target::Kind::Proc:
        gen(Op::PushEmpty, 0, 1);
        gen(Op::CallProc, t.index, 0);
        word(0);
        return;
      case Target::Kind::Member:
        gen(Op::PushEmpty, 0, 1);
        gen(Op::CallMethod, t.member->get >= 0 ? t.member->get : t.member->let, 0);
        word(0);
        return;
      case Target::Kind::Builtin:
        gen(Op::CallBuiltin, builtinIndex(t.builtin), 1);
        word(0);
        return;
      case Target::Kind::Intrinsic:
        // Only Err may stand alone as a value; Eval or Execute without arguments raises 450 at run
        // time, and a class name used as a value raises 13.
        if (t.intrinsic == Intrinsic::Err) gen(Op::PushErr, 0, 1);
        else {
          genRaise(450, e.name);
          gen(Op::PushEmpty, 0, 1);
        }
        return;
      case Target::Kind::Class:
        genRaise(13, e.name);
        gen(Op::PushEmpty, 0, 1);
        return;
      case Target::Kind::Unknown:
        // A name nothing here declares or assigns: Execute or ExecuteGlobal may
        // define it before this runs.
        gen(Op::LoadByName, nameIndex(e.name), 1);
        // The flag tells the run-time lookup whether Option Explicit was in force here.
        word(explicit_ ? 1 : 0);
        return;
    }
  }

  // v(i, j) written as an argument, where v is a variable.
  bool arrayElement(const Expr* e, Target& t) {
    // A parenthesized call or name is a value, not a variable, so it gets no reference;
    // resolveCallee keeps a function's own name with arguments from counting as its result
    // variable.
    if (e->kind != Expr::Kind::Call || e->parenthesized || e->args.empty() ||
        e->object->kind != Expr::Kind::Name || e->object->parenthesized)
      return false;
    for (const ExprPtr& a : e->args)
      if (!a) return false;
    t = resolveCallee(e->object->name);
    return t.isVariable();
  }

  bool plainVariable(const Expr* e, Target& t) {
    // A parenthesized variable is passed as a value, which is how Foo(a) as a statement ends up by
    // value.
    if (!e || e->kind != Expr::Kind::Name || e->parenthesized) return false;
    t = resolve(e->name);
    return t.isVariable();
  }

  void argument(const Expr* e, bool byRef) {
    // A null argument is one left out in the call, pushed as a Missing marker.
    if (!e) {
      gen(Op::PushMissing, 0, 1);
      return;
    }
    Target t;
    if (byRef && plainVariable(e, t)) pushRef(t);
    else if (byRef && arrayElement(e, t)) {
      const int argc = valueArguments(e->args);
      gen(Op::RefElement, refOf(t), 1 - argc);
      word(static_cast<std::uint32_t>(argc));
    } else {
      expr(*e);
    }
  }

  // Arguments of a call; byRef(i) tells whether parameter i takes a reference.
  template <class ByRef>
  int arguments(const std::vector<ExprPtr>& args, ByRef byRef) {
    for (size_t i = 0; i < args.size(); ++i) argument(args[i].get(), byRef(i));
    return static_cast<int>(args.size());
  }
  int valueArguments(const std::vector<ExprPtr>& args) {
    return arguments(args, [](size_t) { return false; });
  }
  int refArguments(const std::vector<ExprPtr>& args) {
    return arguments(args, [](size_t) { return true; });
  }
  int procArguments(int procIndex, const std::vector<ExprPtr>& args) {
    // Parameters beyond the callee's declared count are passed by value.
    const CompiledProc& callee = *program_.procs[procIndex];
    return arguments(args, [&](size_t i) { return i < callee.paramByRef.size() && callee.paramByRef[i]; });
  }

  void callProc(Op op, int procIndex, const std::vector<ExprPtr>& args, int extraValue) {
    // PushEmpty reserves the return slot below the arguments, and the call pops only the
    // arguments, leaving that slot as the value; each call here passes 0 for extraValue.
    gen(Op::PushEmpty, 0, 1);
    int argc = procArguments(procIndex, args) + extraValue;
    gen(op, procIndex, -argc);
    word(static_cast<std::uint32_t>(argc));
  }

  void callMember(int nameIdx, int argc, CallKind kind) {
    // The second word packs the argument count in the low 16 bits and the call kind above them.
    gen(Op::CallMember, nameIdx, -argc);
    word(static_cast<std::uint32_t>(argc) | (static_cast<std::uint32_t>(kind) << 16));
    // The top-level code of several modules shares one procedure: its call sites share one numbering.
    word(static_cast<std::uint32_t>(proc_.caches.size()));
    proc_.caches.emplace_back();
  }

  // The object of a member access: the expression, or the With object.
  void memberObject(const Expr& e) {
    // A literal object can only be something like Nothing.Name and raises 424; a member with no
    // object uses the innermost With slot, or raises 505 when there is no With.
    if (e.object && e.object->kind == Expr::Kind::Literal) {  // Nothing.Name
      genRaise(424, QString());
      gen(Op::PushEmpty, 0, 1);
    } else if (e.object) {
      expr(*e.object);
    } else if (withSlots_.empty()) {
      genRaise(505, e.name);
      gen(Op::PushEmpty, 0, 1);
    } else {
      gen(Op::LoadLocal, withSlots_.back(), 1);
    }
  }

  // Me.name inside the class: the member of this class, bound directly.
  const ScriptClass::Member* ownMember(const Expr& e) const {
    // Binds only Me.name written inside the owning class; any other object goes through dynamic
    // dispatch.
    if (!e.object || e.object->kind != Expr::Kind::Me || !proc_.owner) return nullptr;
    int id = proc_.owner->memberIdOf(e.name);
    return id > 0 ? &proc_.owner->members[id - 1] : nullptr;
  }

  // obj.name or obj.name(args) as a value (or as a statement when kind is Method).
  void memberCall(const Expr& e, const std::vector<ExprPtr>* args, CallKind kind) {
    static const std::vector<ExprPtr> none;
    const std::vector<ExprPtr>& list = args ? *args : none;
    // Me.field is read or indexed directly; Me.name with a Get (or Function, which also sits in
    // get) is called directly. Everything else uses CallMember, where all arguments are references
    // because the callee's parameters are not known here.
    if (const ScriptClass::Member* m = ownMember(e)) {
      if (m->field >= 0) {
        Target f;
        f.kind = Target::Kind::Field;
        f.index = m->field;
        if (list.empty()) {
          load(f);
        } else {
          int argc = valueArguments(list);
          gen(Op::IndexVar, refOf(f), 1 - argc);
          word(static_cast<std::uint32_t>(argc));
        }
        return;
      }
      if (m->get >= 0) {
        callProc(Op::CallMethod, m->get, list, 0);
        return;
      }
    }
    memberObject(e);
    int argc = refArguments(list);
    callMember(nameIndex(e.name), argc, kind);
  }

  void callExpr(const Expr& e, CallKind kind) {
    const Expr& callee = *e.object;
    if (callee.kind == Expr::Kind::Member) {
      memberCall(callee, &e.args, kind);
      return;
    }
    if (callee.kind == Expr::Kind::Name) {
      // The function-name rule applies only when there are arguments: F alone inside F reads the
      // result slot.
      Target t = e.args.empty() ? resolve(callee.name) : resolveCallee(callee.name);
      switch (t.kind) {
        case Target::Kind::Local:
        case Target::Kind::Global:
        case Target::Kind::Field: {
          // Indices that are all locals are read in place by one instruction; otherwise they are
          // pushed and IndexVar pops argc and pushes one value.
          if (std::uint32_t indexSlots[2]; localIndices(e.args, indexSlots)) {
            genLocalElement(Op::IndexVarLocals, t, static_cast<int>(e.args.size()), indexSlots, 1);
            return;
          }
          int argc = valueArguments(e.args);
          gen(Op::IndexVar, refOf(t), 1 - argc);
          word(static_cast<std::uint32_t>(argc));
          return;
        }
        case Target::Kind::Proc: callProc(Op::CallProc, t.index, e.args, 0); return;
        case Target::Kind::Member:
          callProc(Op::CallMethod, t.member->get >= 0 ? t.member->get : t.member->let, e.args, 0);
          return;
        case Target::Kind::Builtin: {
          int argc = valueArguments(e.args);
          gen(Op::CallBuiltin, builtinIndex(t.builtin), 1 - argc);
          word(static_cast<std::uint32_t>(argc));
          return;
        }
        case Target::Kind::Intrinsic: intrinsicCall(t.intrinsic, e.args, callee.name); return;
        // A constant followed by parentheses is indexed like any value.
        case Target::Kind::Const: {
          pushConst(t.value);
          int argc = valueArguments(e.args);
          gen(Op::Index, argc, -argc);
          return;
        }
        case Target::Kind::Class:
        // A class name or unknown name is called by name at run time with every argument passed as
        // a reference.
        case Target::Kind::Unknown: {
          gen(Op::PushEmpty, 0, 1);
          int argc = refArguments(e.args);
          gen(Op::CallByName, nameIndex(callee.name), -argc);
          word(static_cast<std::uint32_t>(argc));
          return;
        }
      }
    }
    // Any other callee, such as a parenthesized expression or a call's result, is evaluated and
    // indexed.
    expr(callee);
    int argc = valueArguments(e.args);
    gen(Op::Index, argc, -argc);
  }

  void intrinsicCall(Intrinsic which, const std::vector<ExprPtr>& args, const QString& name) {
    switch (which) {
      // Err(args) indexes the Err object like any other value.
      case Intrinsic::Err: {
        gen(Op::PushErr, 0, 1);
        int argc = valueArguments(args);
        gen(Op::Index, argc, -argc);
        return;
      }
      case Intrinsic::Eval:
      case Intrinsic::GetRef:
      case Intrinsic::Execute:
      case Intrinsic::ExecuteGlobal:
        // These intrinsics need exactly one argument that is not omitted; otherwise 450 is raised
        // at run time and an Empty keeps the stack balanced.
        if (args.size() != 1 || !args[0]) {
          genRaise(450, name);
          gen(Op::PushEmpty, 0, 1);
          return;
        }
        expr(*args[0]);
        if (which == Intrinsic::Eval) gen(Op::Eval, 1, 0);
        else if (which == Intrinsic::GetRef) gen(Op::GetRef, 0, 0);
        else {
          // The operand is 1 for ExecuteGlobal; Execute pops the text and pushes nothing, so
          // PushEmpty gives the expression its value.
          gen(Op::Execute, which == Intrinsic::ExecuteGlobal ? 1 : 0, -1);
          gen(Op::PushEmpty, 0, 1);
        }
        return;
      case Intrinsic::None: return;
    }
  }

  // Whether evaluating the expression cannot change variables (no script
  // procedures or object members are called), so its order may change.
  bool isPure(const Expr* e) {
    // A null expression is an omitted argument and counts as pure; a built-in named without
    // arguments counts only when it takes none. Member access, New and Me are never pure.
    if (!e) return true;
    switch (e->kind) {
      case Expr::Kind::Literal: return true;
      case Expr::Kind::Name: {
        Target t = resolve(e->name);
        return t.isVariable() || t.kind == Target::Kind::Const ||
               (t.kind == Target::Kind::Builtin && t.builtin->minArgs == 0);
      }
      case Expr::Kind::Unary: return isPure(e->object.get());
      case Expr::Kind::Binary: return isPure(e->object.get()) && isPure(e->right.get());
      case Expr::Kind::Call: {
        // Only a call on a plain name can be pure, and only if it is a built-in or an indexed
        // variable with pure arguments.
        if (e->object->kind != Expr::Kind::Name) return false;
        Target t = resolve(e->object->name);
        if (t.kind != Target::Kind::Builtin && !t.isVariable()) return false;
        for (const ExprPtr& a : e->args)
          if (!isPure(a.get())) return false;
        return true;
      }
      default: return false;
    }
  }

  // "s = s & a & b" for a local s: appends the pieces in place when nothing
  // in them can see the difference (no calls of script code).
  bool appendsTo(const QString& name, const Expr& value) {
    // The concatenation chain leans left: s & a & b is (s & a) & b, so walking left collects
    // pieces [b, a] and ends at s. A parenthesized link stops the walk, so (s & a) & b is not
    // matched.
    std::vector<const Expr*> pieces;
    const Expr* e = &value;
    while (e->kind == Expr::Kind::Binary && e->binary == BinaryOp::Concat && !e->parenthesized) {
      pieces.push_back(e->right.get());
      e = e->object.get();
    }
    if (pieces.empty() || e->kind != Expr::Kind::Name || e->parenthesized ||
        e->name.compare(name, Qt::CaseInsensitive) != 0)
      return false;
    for (const Expr* piece : pieces)
      if (!isPure(piece)) return false;
    // assign calls this only for a local target, so the slot is valid.
    const int slot = resolve(name).index;
    // Pieces are emitted in reverse collection order so they append in source order: a, then b.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
      expr(**it);
      gen(Op::AppendLocal, slot, -1);
    }
    return true;
  }

  // "x = x + value" for a local x, when value cannot change x: one instruction adds to x in place.
  bool addsTo(const Target& t, const Expr& value) {
    // Only x = x + value matches; x = value + x and other operators use the general path.
    if (value.kind != Expr::Kind::Binary || value.binary != BinaryOp::Add || value.object->kind != Expr::Kind::Name)
      return false;
    const Target left = resolve(value.object->name);
    if (left.kind != Target::Kind::Local || left.index != t.index || !isPure(value.right.get())) return false;
    // Example: i = i + 1 becomes AddConstToLocal k with i in the extra word, leaving the stack as
    // it was.
    if (std::optional<Variant> k = foldConstant(*value.right)) {
      gen(Op::AddConstToLocal, constant(*k), 0);
      word(static_cast<std::uint32_t>(t.index));
      return true;
    }
    expr(*value.right);
    gen(Op::AddToLocal, t.index, -1);
    return true;
  }

  // "x = y" for locals x and y: one instruction copies y.
  bool copiesLocal(const Target& t, const Expr& value) {
    // Both sides must be locals; CopyLocal takes the destination as operand and the source slot in
    // the extra word.
    if (!isLocal(&value)) return false;
    gen(Op::CopyLocal, t.index, 0);
    word(static_cast<std::uint32_t>(resolve(value.name).index));
    return true;
  }

  // ---- statements ----
  void block(const Block& b) {
    for (const StmtPtr& s : b) statement(*s);
  }

  void statement(const Stmt& s) {
    // Loops emit their own line marker at their top so it runs on each pass; Dim emits markers
    // only for arrays, since a plain Dim compiles to nothing.
    const bool loop = s.kind == Stmt::Kind::DoLoop || s.kind == Stmt::Kind::While;
    if (!loop && s.kind != Stmt::Kind::Dim) genLine(s.line);
    switch (s.kind) {
      case Stmt::Kind::Assign: assign(s); break;
      case Stmt::Kind::CallStmt: callStatement(s); break;
      case Stmt::Kind::Dim: dim(s); break;
      case Stmt::Kind::ReDim: redim(s); break;
      case Stmt::Kind::Const: localConst(s); break;
      case Stmt::Kind::Erase:
        // Each named variable is erased through a reference; an undeclared one under Option
        // Explicit gets a Raise 500 first.
        for (const DimItem& item : s.items) gen(Op::Erase, refOf(variable(item.name, item.line)), 0);
        break;
      case Stmt::Kind::If: ifStatement(s); break;
      case Stmt::Kind::Select: selectStatement(s); break;
      case Stmt::Kind::For: forStatement(s); break;
      case Stmt::Kind::ForEach: forEachStatement(s); break;
      case Stmt::Kind::DoLoop:
      case Stmt::Kind::While: doLoop(s); break;
      case Stmt::Kind::With: withStatement(s); break;
      case Stmt::Kind::Exit: exitStatement(s); break;
      case Stmt::Kind::OnErrorResumeNext: gen(Op::OnErrorResumeNext, 0, 0); break;
      case Stmt::Kind::OnErrorGoto0: gen(Op::OnErrorGoto0, 0, 0); break;
      case Stmt::Kind::OptionExplicit:
      case Stmt::Kind::Nop: break;
    }
  }

  void assign(const Stmt& s) {
    const Expr& target = *s.target;
    const Expr& value = *s.value;
    switch (target.kind) {
      case Expr::Kind::Name: {
        Target t = resolve(target.name);
        // An undeclared target becomes a variable unless Option Explicit is on, in which case it
        // stays Unknown and is stored by name at run time.
        if (t.kind == Target::Kind::Unknown) t = declareImplicit(target.name);
        if (t.isVariable()) {
          // The in-place forms apply only to a value assignment to a local; each helper emits
          // nothing when it declines.
          if (!s.isSet && t.kind == Target::Kind::Local &&
              (appendsTo(target.name, value) || addsTo(t, value) || copiesLocal(t, value)))
            return;
          expr(value);
          store(t, s.isSet);
          return;
        }
        if (t.kind == Target::Kind::Member) {
          // Set prefers Property Set and falls back to Let, a value assignment the other way
          // round; with neither, 501 is raised at run time.
          int setter = s.isSet ? (t.member->set >= 0 ? t.member->set : t.member->let)
                               : (t.member->let >= 0 ? t.member->let : t.member->set);
          if (setter < 0) {
            genRaise(501, target.name);
            return;
          }
          // The setter is called like a procedure with the value as its one argument, then the
          // unused return slot is popped.
          gen(Op::PushEmpty, 0, 1);
          expr(value);
          gen(Op::CallMethod, setter, -1);
          word(1);
          gen(Op::Pop, 0, -1);
          return;
        }
        if (t.kind == Target::Kind::Unknown) {
          expr(value);
          gen(Op::StoreByName, nameIndex(target.name), -1);
          word(s.isSet ? 1 : 0);
          return;
        }
        // Constants, procedures, classes, built-ins and intrinsics cannot be assigned: 501 at run
        // time.
        genRaise(501, target.name);
        return;
      }
      case Expr::Kind::Member: {
        // Me.field = value inside the class stores the field directly, so the store fusions apply
        // to it as well.
        if (const ScriptClass::Member* m = ownMember(target); m && m->field >= 0) {
          expr(value);
          Target f;
          f.kind = Target::Kind::Field;
          f.index = m->field;
          store(f, s.isSet);
          return;
        }
        // The object, then the value, then a property call with that one argument; the call's
        // result is popped.
        memberObject(target);
        expr(value);
        callMember(nameIndex(target.name), 1, s.isSet ? CallKind::PropertySet : CallKind::PropertyLet);
        gen(Op::Pop, 0, -1);
        return;
      }
      case Expr::Kind::Call: {
        const Expr& callee = *target.object;
        if (callee.kind == Expr::Kind::Name) {
          Target t = resolve(callee.name);
          if (t.kind == Target::Kind::Unknown) t = declareImplicit(callee.name);
          if (t.isVariable()) {
            // The value is computed before the index locals are read, which is why it must be
            // pure: an impure value could change an index.
            if (std::uint32_t indexSlots[2]; !s.isSet && localIndices(target.args, indexSlots) && isPure(&value)) {
              expr(value);
              genLocalElement(Op::StoreIndexVarLocals, t, static_cast<int>(target.args.size()), indexSlots, -1);
              return;
            }
            // Indices are pushed, then the value; the store pops all of them, argc + 1 values.
            int argc = valueArguments(target.args);
            expr(value);
            gen(s.isSet ? Op::SetIndexVar : Op::StoreIndexVar, refOf(t), -argc - 1);
            word(static_cast<std::uint32_t>(argc));
            return;
          }
          if (t.kind == Target::Kind::Member) {
            // Unlike the case without arguments, there is no fallback between Let and Set here.
            int setter = s.isSet ? t.member->set : t.member->let;
            if (setter < 0) {
              genRaise(501, callee.name);
              return;
            }
            gen(Op::PushEmpty, 0, 1);
            int argc = procArguments(setter, target.args);
            expr(value);
            gen(Op::CallMethod, setter, -argc - 1);
            word(static_cast<std::uint32_t>(argc + 1));
            gen(Op::Pop, 0, -1);
            return;
          }
          // Unknown can reach here only under Option Explicit, giving 500; any other non-variable
          // gives 501.
          genRaise(t.kind == Target::Kind::Unknown ? 500 : 501, callee.name);
          return;
        }
        if (nestedIndexStore(s)) return;
        if (callee.kind == Expr::Kind::Member) {
          memberObject(callee);
          int argc = refArguments(target.args);
          expr(value);
          // The value is the last argument of the property call, so argc + 1 arguments are passed.
          callMember(nameIndex(callee.name), argc + 1, s.isSet ? CallKind::PropertySet : CallKind::PropertyLet);
          gen(Op::Pop, 0, -1);
          return;
        }
        expr(callee);
        int argc = valueArguments(target.args);
        expr(value);
        // An empty name asks for the default member of the object the callee evaluates to.
        callMember(nameIndex(QString()), argc + 1, s.isSet ? CallKind::PropertySet : CallKind::PropertyLet);
        gen(Op::Pop, 0, -1);
        return;
      }
      case Expr::Kind::Me: throw CompileError(1037, s.line);
      default: genRaise(501, QString()); return;
    }
  }

  // v(i)(j) = value where v is a variable: the element of the element, in place.
  bool nestedIndexStore(const Stmt& s) {
    // Each index count is packed into 8 bits, hence the limit of 255. Example: v(1, 2)(3) = x
    // gives outer 2 and argc 1, packed as 2 | 1 << 8 = 258, with bit 16 set for Set. A
    // non-variable v returns false and the callers below handle it.
    const Expr& target = *s.target;
    const Expr& inner = *target.object;
    if (inner.kind != Expr::Kind::Call || inner.object->kind != Expr::Kind::Name || inner.args.empty() ||
        inner.args.size() > 255 || target.args.empty() || target.args.size() > 255)
      return false;
    for (const ExprPtr& a : inner.args)
      if (!a) return false;
    for (const ExprPtr& a : target.args)
      if (!a) return false;
    Target t = resolve(inner.object->name);
    if (!t.isVariable()) return false;
    const int outer = valueArguments(inner.args);
    const int argc = valueArguments(target.args);
    expr(*s.value);
    gen(Op::StoreNestedIndex, refOf(t), -outer - argc - 1);
    word(static_cast<std::uint32_t>(outer) | static_cast<std::uint32_t>(argc) << 8 | (s.isSet ? 1u << 16 : 0u));
    return true;
  }

  void callStatement(const Stmt& s) {
    const Expr& target = *s.target;
    // "Foo(a)" without Call passes a by value: the parentheses belong to the argument.
    const bool singleParenArg =
        !s.explicitCall && target.kind == Expr::Kind::Call && target.args.size() == 1 && target.args[0];
    const Expr* calleeExpr = target.kind == Expr::Kind::Call ? target.object.get() : &target;
    const std::vector<ExprPtr>& args = target.kind == Expr::Kind::Call ? target.args : s.args;
    // Marking the argument parenthesized makes plainVariable and arrayElement refuse it, so no
    // reference is taken; Call Foo(a) keeps the reference.
    if (singleParenArg) target.args[0]->parenthesized = true;

    if (calleeExpr->kind == Expr::Kind::Name) {
      // Without arguments and without Call the name resolves normally, so a function's own name
      // reaches its result slot; otherwise resolveCallee finds the procedure.
      Target t = args.empty() && !s.explicitCall ? resolve(calleeExpr->name) : resolveCallee(calleeExpr->name);
      switch (t.kind) {
        case Target::Kind::Proc: callProc(Op::CallProc, t.index, args, 0); break;
        case Target::Kind::Member:
          callProc(Op::CallMethod, t.member->get >= 0 ? t.member->get : t.member->let, args, 0);
          break;
        case Target::Kind::Builtin: {
          int argc = valueArguments(args);
          gen(Op::CallBuiltin, builtinIndex(t.builtin), 1 - argc);
          word(static_cast<std::uint32_t>(argc));
          // The built-in's result is dropped by its own instruction, so this branch returns before
          // the shared Pop.
          gen(Op::DropBuiltinResult, 0, -1);
          return;
        }
        case Target::Kind::Intrinsic:
          // As a statement Execute pushes nothing, so it also returns before the Pop.
          if (t.intrinsic == Intrinsic::Execute || t.intrinsic == Intrinsic::ExecuteGlobal) {
            if (args.size() != 1 || !args[0]) {
              genRaise(450, calleeExpr->name);
              return;
            }
            expr(*args[0]);
            gen(Op::Execute, t.intrinsic == Intrinsic::ExecuteGlobal ? 1 : 0, -1);
            return;
          }
          // Eval, GetRef and Err push a value that the shared Pop discards.
          intrinsicCall(t.intrinsic, args, calleeExpr->name);
          break;
        case Target::Kind::Local:
        case Target::Kind::Global:
        case Target::Kind::Field: {
          int argc = valueArguments(args);
          gen(Op::IndexVar, refOf(t), -argc + 1);
          // The flag marks the indexing as a statement call; one value is left for the Pop.
          word(static_cast<std::uint32_t>(argc) | kStatementCall);
          break;
        }
        case Target::Kind::Const:
          pushConst(t.value);
          break;
        case Target::Kind::Class:
        case Target::Kind::Unknown: {
          gen(Op::PushEmpty, 0, 1);
          int argc = refArguments(args);
          gen(Op::CallByName, nameIndex(calleeExpr->name), -argc);
          word(static_cast<std::uint32_t>(argc));
          break;
        }
      }
      // Every branch above leaves exactly one value, discarded here.
      gen(Op::Pop, 0, -1);
      return;
    }
    if (calleeExpr->kind == Expr::Kind::Member) {
      memberCall(*calleeExpr, &args, CallKind::Method);
      gen(Op::Pop, 0, -1);
      return;
    }
    // Any other statement form is evaluated as an expression and its value discarded.
    expr(target);
    gen(Op::Pop, 0, -1);
  }

  void dim(const Stmt& s) {
    for (const DimItem& item : s.items) {
      // Scalars were already given slots by hoisting or by declareModule and need no code.
      if (!item.isArray) continue;
      if (!item.bounds.empty()) fixedArrays_.insert(item.name.toLower());
      genLine(item.line);
      Target t = variable(item.name, item.line);
      int n = valueArguments(item.bounds);
      gen(Op::DimArray, refOf(t), -n);
      // kDeclaredOnce is set for global text, so a Dim there of an array the script already holds
      // is refused when it runs.
      word(static_cast<std::uint32_t>(n) | (globalText_ ? kDeclaredOnce : 0u));
    }
  }

  void redim(const Stmt& s) {
    for (const DimItem& item : s.items) {
      // An array declared with its size cannot be resized: error 10 is raised when the statement
      // runs, and the other items still compile.
      if (fixedArrays_.contains(item.name.toLower()) || isFixedFieldArray(item.name)) {  // declared with its size
        genRaise(10, QString());
        continue;
      }
      Target t = variable(item.name, item.line);
      int n = valueArguments(item.bounds);
      gen(Op::ReDim, refOf(t), -n);
      // Bit 16 carries Preserve; the low bits hold the number of bounds.
      word(static_cast<std::uint32_t>(n) | (s.preserve ? 1u << 16 : 0u));
    }
  }

  // A field of the class being compiled declared as an array with its size.
  bool isFixedFieldArray(const QString& name) {
    // Only a field whose declaration gave upper bounds counts; a field declared with empty
    // parentheses may be resized.
    const Target t = resolve(name);
    if (t.kind != Target::Kind::Field || !proc_.owner) return false;
    const std::vector<ScriptClass::FieldArray>& arrays = proc_.owner->fieldArrays;
    return std::any_of(arrays.begin(), arrays.end(), [&](const ScriptClass::FieldArray& fa) {
      return fa.field == t.index && !fa.upperBounds.empty();
    });
  }

  void localConst(const Stmt& s) {
    // In a procedure a foldable constant costs no code and is read as a literal from then on. At
    // top level the constant was already folded by declareConstants. A value that cannot be folded
    // becomes a variable assigned when the statement runs.
    for (int i = 0; i < s.constNames.size(); ++i) {
      std::optional<Variant> v = foldConstant(*s.constValues[i]);
      if (v && !implicitGlobals_) {
        localConsts_.insert(s.constNames[i].toLower(), *v);
        continue;
      }
      if (implicitGlobals_ && program_.globals.find(s.constNames[i]) &&
          program_.globals.find(s.constNames[i])->kind == Globals::Entry::Kind::Constant)
        continue;  // folded when the module was declared
      Target t = resolve(s.constNames[i]);
      if (!t.isVariable()) {
        t = Target();
        t.kind = implicitGlobals_ ? Target::Kind::Global : Target::Kind::Local;
        t.index = implicitGlobals_ ? program_.globals.addVariable(s.constNames[i]) : newSlot(s.constNames[i]);
      }
      // Bind a new local slot so later reads find it by name.
      if (t.kind == Target::Kind::Local) locals_.insert(s.constNames[i].toLower(), t.index);
      expr(*s.constValues[i]);
      store(t, false);
    }
  }

 public:
  // The value of a constant expression (literals, signs, other constants).
  std::optional<Variant> foldConstant(const Expr& e) {
    // Only literals, named constants and unary plus or minus fold; Not and any binary expression
    // do not, so 2 * 3 is evaluated at run time.
    switch (e.kind) {
      case Expr::Kind::Literal: return literalValue(e.literal);
      case Expr::Kind::Name: {
        Target t = resolve(e.name);
        if (t.kind == Target::Kind::Const) return t.value;
        return std::nullopt;
      }
      case Expr::Kind::Unary: {
        std::optional<Variant> v = foldConstant(*e.object);
        if (!v || e.unary == UnaryOp::Not) return std::nullopt;
        if (e.unary == UnaryOp::Plus) return v;
        // If negation throws, the expression is left unfolded and the error surfaces when the code
        // runs.
        try {
          return ops::negate(*v);
        } catch (const AutomationError&) {
          return std::nullopt;
        }
      }
      default: return std::nullopt;
    }
  }

 private:
  void condition(const Expr& e, Op jumpOp, std::vector<int>& patches) {
    expr(e);
    patches.push_back(genJump(jumpOp, -1));
  }

  void ifStatement(const Stmt& s) {
    // Each conditional branch jumps past its body when false; every body but the last then jumps
    // to the end. A branch without a condition is the Else and just falls through.
    std::vector<int> toEnd;
    for (size_t i = 0; i < s.branches.size(); ++i) {
      const IfBranch& b = s.branches[i];
      if (b.condition) {
        // ElseIf conditions get their own line marker; the first condition uses the statement's
        // marker.
        if (i > 0) genLine(b.line);
        expr(*b.condition);
        int skip = genJump(Op::JumpIfFalse, -1);
        block(b.body);
        if (i + 1 < s.branches.size()) toEnd.push_back(genJump(Op::Jump, 0));
        patchHere(skip);
      } else {
        block(b.body);
      }
    }
    for (int at : toEnd) patchHere(at);
  }

  // The subject is evaluated once into a hidden slot. A local compared only
  // with constants is read in place instead, unless it holds an object at
  // run time: its default value is then read once into the hidden slot, and
  // a second copy of the tests reads that.
  void selectStatement(const Stmt& s) {
    // Example: Select Case n with Case 1, 2 and n local: JumpIfObjectLocal n leads to the copy
    // path; otherwise the tests compare n in place and end in SkipTo. The copy path stores n into
    // the hidden slot and runs a second copy of the tests. The hidden slot is allocated in both
    // cases.
    const bool inPlace = isLocal(s.value.get()) && constantTests(s);
    const int hidden = newSlot();
    std::vector<std::vector<int>> toBodies(s.cases.size());
    std::vector<int> noMatch;
    if (inPlace) {
      const int local = resolve(s.value->name).index;
      const int toCopy = here();
      gen(Op::JumpIfObjectLocal, 0, 0);
      word(static_cast<std::uint32_t>(local));
      caseTests(s, local, toBodies);
      noMatch.push_back(genJump(Op::SkipTo, 0));
      patchHere(toCopy);
      loadLocal(local);
    } else {
      expr(*s.value);
    }
    gen(Op::StoreLocal, hidden, -1);
    caseTests(s, hidden, toBodies);
    noMatch.push_back(genJump(Op::SkipTo, 0));
    // After the tests comes the line marker where an error in the subject or
    // in a test goes on under On Error Resume Next (it leaves the
    // statement); the bodies follow.
    genLine(s.line);
    // Reached only from the line marker; it skips all the bodies and goes to the end.
    std::vector<int> toEnd{genJump(Op::Jump, 0)};
    const CaseClause* otherwise = nullptr;
    for (std::size_t i = 0; i < s.cases.size(); ++i) {
      const CaseClause& c = s.cases[i];
      if (c.isElse) {
        otherwise = &c;
        continue;
      }
      // Every test that matches this Case, from both copies of the tests, lands on its body.
      for (int at : toBodies[i]) patchHere(at);
      genLine(c.line);
      block(c.body);
      toEnd.push_back(genJump(Op::Jump, 0));
    }
    // No match from either copy of the tests reaches the Else body, placed after all the other
    // bodies; without Else it is the end.
    for (int at : noMatch) patchHere(at);
    if (otherwise) block(otherwise->body);
    for (int at : toEnd) patchHere(at);
    // Clearing the hidden copy drops any object it holds once the statement ends.
    if (!inPlace) gen(Op::ClearLocal, hidden, 0);
  }

  // The tests of every Case in order on the subject in a slot, each jumping
  // to the body of its Case when it matches.
  void caseTests(const Stmt& s, int subject, std::vector<std::vector<int>>& toBodies) {
    // Each test reloads the subject so the load-and-compare fusions apply. Example: Case 1 To 5
    // tests subject >= 1, jumping past the test when false, then subject <= 5, jumping to the body
    // when true.
    const int subjectSide = isLiteral(s.value.get()) ? LeftIsLiteral : 0;
    for (std::size_t i = 0; i < s.cases.size(); ++i) {
      for (const CaseClause::Test& test : s.cases[i].tests) {
        loadLocal(subject);
        if (test.kind == CaseClause::Test::Kind::Range) {
          binaryWith(Op::GreaterEqual, subjectSide | literalSides(nullptr, test.value.get()), *test.value);
          const int below = genJump(Op::JumpIfFalse, -1);
          loadLocal(subject);
          binaryWith(Op::LessEqual, subjectSide | literalSides(nullptr, test.upper.get()), *test.upper);
          toBodies[i].push_back(genJump(Op::JumpIfTrue, -1));
          patchHere(below);
          continue;
        }
        const Op compare = test.kind == CaseClause::Test::Kind::Is ? binaryOp(test.compare) : Op::Equal;
        binaryWith(compare, subjectSide | literalSides(nullptr, test.value.get()), *test.value);
        toBodies[i].push_back(genJump(Op::JumpIfTrue, -1));
      }
    }
  }

  // Whether every test of a Select Case compares with a constant, so that
  // none can change the subject.
  bool constantTests(const Stmt& s) {
    // Any test, or the upper bound of a range, that does not fold to a constant rules out reading
    // the subject in place.
    for (const CaseClause& c : s.cases)
      for (const CaseClause::Test& test : c.tests)
        if (!foldConstant(*test.value) || (test.upper && !foldConstant(*test.upper))) return false;
    return true;
  }

  // The counter is assigned only once start, end and step are all known: when
  // one of them raises, the counter keeps its value and, under On Error Resume
  // Next, the body runs with the step slot left empty, which makes Next raise 92.
  void forStatement(const Stmt& s) {
    // Slot hidden holds the limit and hidden + 1 the step. Start stays on the stack while limit
    // and step are stored, and goes into the counter last.
    Target var = variable(s.target->name, s.line);
    int hidden = newSlot();
    newSlot();
    gen(Op::ClearLocal, hidden + 1, 0);
    expr(*s.value);
    expr(*s.limit);
    gen(Op::StoreLocal, hidden, -1);
    if (s.step) expr(*s.step);
    else pushConst(Variant(std::int16_t{1}));
    gen(Op::StoreLocal, hidden + 1, -1);
    store(var, false);
    int prep = here();
    // ForPrep's words are the limit slot and the exit target, patched below to the position after
    // ForNext.
    gen(Op::ForPrep, refOf(var), 0);
    word(static_cast<std::uint32_t>(hidden));
    word(0);
    int bodyStart = here();
    // isDo is false so Exit For finds this loop and Exit Do skips it.
    loops_.push_back({false, {}});
    block(s.body);
    gen(Op::ForNext, refOf(var), 0);
    word(static_cast<std::uint32_t>(hidden));
    // The offset is relative to the end of the four-word ForNext. Example: bodyStart 20 and
    // ForNext at 30 give 20 - 34 = -14.
    word(static_cast<std::uint32_t>(bodyStart - (here() + 2)));
    word(static_cast<std::uint32_t>(s.line));
    // Exit For jumps, patched by closeLoop, land at this same position.
    patchWord(prep + 2, here());
    closeLoop();
  }

  void forEachStatement(const Stmt& s) {
    Target var = variable(s.target->name, s.line);
    // Two consecutive hidden slots hold the loop's state; the first is cleared after the loop.
    int hidden = newSlot();
    newSlot();
    // Both hidden slots empty tell ForEachNext that the group failed to evaluate.
    gen(Op::ClearLocal, hidden, 0);
    gen(Op::ClearLocal, hidden + 1, 0);
    expr(*s.value);
    gen(Op::ForEachPrep, hidden, -1);
    word(0);
    word(0);
    // Each pass goes back to the line marker and then to ForEachNext, which assigns the next
    // element through the reference in its first extra word.
    int top = here();
    genLine(s.line);
    int next = here();
    gen(Op::ForEachNext, hidden, 0);
    word(static_cast<std::uint32_t>(refOf(var)));
    word(0);
    loops_.push_back({false, {}});
    block(s.body);
    // A backward jump patched at once to the top of the loop.
    int back = genJump(Op::Jump, 0);
    patch(back, top);
    // ForEachNext leaves the loop to just after the back jump, the same place Exit For reaches, so
    // the ClearLocal below runs on both exits.
    patchWord(next + 2, here());
    closeLoop();
    gen(Op::ClearLocal, hidden, 0);
  }

  void doLoop(const Stmt& s) {
    // Example: Do Until x > 3 ... Loop emits top, Line, x > 3, JumpIfTrue to exit, body, Jump to
    // top.
    int top = here();
    genLine(s.line);
    loops_.push_back({true, {}});
    // While ... Wend and Do While loop while true; Until loops until true.
    const Op exitWhen = s.untilLoop ? Op::JumpIfTrue : Op::JumpIfFalse;
    if (s.value && s.conditionFirst) {
      expr(*s.value);
      loops_.back().exits.push_back(genJump(exitWhen, -1));
    }
    block(s.body);
    if (s.value && !s.conditionFirst) {
      expr(*s.value);
      // With the test at the end, the jump goes back to the top while the loop should go on: on
      // true for While, on false for Until.
      int back = genJump(s.untilLoop ? Op::JumpIfFalse : Op::JumpIfTrue, -1);
      patch(back, top);
    } else {
      patch(genJump(Op::Jump, 0), top);
    }
    closeLoop();
  }

  void closeLoop() {
    // All Exit jumps of the innermost loop land just after its back jump.
    for (int at : loops_.back().exits) patchHere(at);
    loops_.pop_back();
  }

  void withStatement(const Stmt& s) {
    // The With object is held in a hidden slot; a nested With pushes its slot, and .name always
    // uses the innermost.
    int slot = newSlot();
    expr(*s.target);
    gen(Op::SetLocal, slot, -1);
    withSlots_.push_back(slot);
    block(s.body);
    withSlots_.pop_back();
    gen(Op::ClearLocal, slot, 0);
  }

  void exitStatement(const Stmt& s) {
    // Exit Do and Exit For reach the innermost loop of their kind even through loops of the other
    // kind; with none, 1039. Exit Sub, Function or Property must match the procedure's kind, so
    // top-level code refuses all three.
    switch (s.exit) {
      case ExitKind::Do:
      case ExitKind::For: {
        const bool wantDo = s.exit == ExitKind::Do;
        for (auto it = loops_.rbegin(); it != loops_.rend(); ++it) {
          if (it->isDo == wantDo) {
            it->exits.push_back(genJump(Op::Jump, 0));
            return;
          }
        }
        throw CompileError(1039, s.line);
      }
      case ExitKind::Sub:
        if (proc_.kind != CompiledProc::Kind::Sub) throw CompileError(1039, s.line);
        break;
      case ExitKind::Function:
        if (proc_.kind != CompiledProc::Kind::Function) throw CompileError(1039, s.line);
        break;
      case ExitKind::Property:
        if (proc_.kind != CompiledProc::Kind::PropertyGet && proc_.kind != CompiledProc::Kind::PropertyLet &&
            proc_.kind != CompiledProc::Kind::PropertySet)
          throw CompileError(1039, s.line);
        break;
    }
    gen(Op::Return, 0, 0);
  }

  // isDo tells Do and While loops from For loops; exits collects the jump positions patched when
  // the loop closes.
  struct Loop {
    bool isDo;
    std::vector<int> exits;
  };

  Program& program_;
  CompiledProc& proc_;
  bool explicit_;
  bool implicitGlobals_;
  // Lower-case name to slot; parameters, the result slot, hoisted and implicit locals all live
  // here.
  QHash<QString, int> locals_;
  // Constants of this procedure, already folded.
  QHash<QString, Variant> localConsts_;
  QHash<QString, int> names_;
  // Innermost loop last; exitStatement searches it from the back.
  std::vector<Loop> loops_;
  // Innermost With slot last.
  std::vector<int> withSlots_;
  QSet<QString> fixedArrays_;  // lower-case names declared with Dim a(n)
  bool globalText_ = false;
  // The modeled stack depth, raised and lowered by gen and a few fusions; its highest value is
  // stored in maxStack.
  int depth_ = 0;
  int lastComparison_ = -1;  // where the last operation with a constant operand was emitted
  int lastLocalLoad_ = -1;   // where the last LoadLocal was emitted
  int previousLocalLoad_ = -1;  // the LoadLocal right before that one, if there was one
  int lastNot_ = -1;            // where the last Not was emitted
  int lastConstPush_ = -1;   // where the last PushConst was emitted
  int lastPlainBinary_ = -1; // where the last binary operation on two stack operands was emitted
};

// localNames begins with the unnamed result slot 0, so parameters and locals take the slots after
// it.
int addProc(Program& program, CompiledProc::Kind kind, const QString& name, int module, int line) {
  auto proc = std::make_unique<CompiledProc>();
  proc->kind = kind;
  proc->name = name;
  proc->module = module;
  proc->line = line;
  proc->localNames.push_back(QString());  // the result slot
  program.procs.push_back(std::move(proc));
  return static_cast<int>(program.procs.size()) - 1;
}

// Declares a procedure's signature; its body is compiled later, so calls
// written before it know which parameters take references.
int declareProc(Program& program, const Procedure& p, int module, ScriptClass* owner) {
  // Each parameter gets a slot in order after the result slot; byValSlots lists those of
  // parameters passed by value.
  int index = addProc(program, procKind(p.kind), p.name, module, p.line);
  CompiledProc& proc = *program.procs[index];
  proc.owner = owner;
  proc.paramCount = static_cast<int>(p.params.size());
  for (const Param& param : p.params) {
    proc.paramByRef.push_back(param.byRef);
    if (!param.byRef) proc.byValSlots.push_back(proc.slotCount);
    proc.localNames.push_back(param.name);
    ++proc.slotCount;
  }
  return index;
}

void collectImplicitGlobals(const Block& block, QStringList& names);

// Parameters are bound to slots 1..n, and a repeated name throws 1041. A Function or Property Get
// binds its own name to the result slot 0. Hoisting then declares Dim and ReDim names before any
// code is emitted.
void compileProcBody(Program& program, int index, const Procedure& p, bool optionExplicit) {
  CompiledProc& proc = *program.procs[index];
  ProcCompiler pc(program, proc, optionExplicit, false);
  QSet<QString> seen;
  for (int i = 0; i < static_cast<int>(p.params.size()); ++i) {
    if (seen.contains(p.params[i].name.toLower())) throw CompileError(1041, p.line);
    seen.insert(p.params[i].name.toLower());
    pc.bindLocal(p.params[i].name, i + 1);
  }
  if (p.kind == Procedure::Kind::Function || p.kind == Procedure::Kind::PropertyGet) pc.bindLocal(p.name, 0);
  pc.hoistDeclarations(p.body);
  if (!optionExplicit) {
    // Names the body assigns without declaring them are locals from the start,
    // so a read before the first assignment (in a loop) sees the same variable.
    QStringList assigned;
    collectImplicitGlobals(p.body, assigned);
    for (const QString& name : assigned) pc.declareImplicitLocal(name);
  }
  pc.compileBody(p.body);
}

// Names that Dim (in any block of top-level code) and ReDim declare. A name
// that two Dims of the module declare is error 1041.
void collectDeclarations(const Block& block, QStringList& names) {
  // A Dim anywhere in the module's tree counts, so the same name dimmed in two different branches
  // still throws 1041.
  for (const StmtPtr& s : block) {
    if (s->kind == Stmt::Kind::Dim)
      for (const DimItem& item : s->items) {
        if (names.contains(item.name, Qt::CaseInsensitive)) throw CompileError(1041, item.line);
        names << item.name;
      }
    for (const IfBranch& b : s->branches) collectDeclarations(b.body, names);
    for (const CaseClause& c : s->cases) collectDeclarations(c.body, names);
    collectDeclarations(s->body, names);
  }
}

// Adds each ReDim name only once, without regard to case, after any Dim names already listed.
void collectReDims(const Block& block, QStringList& names) {
  for (const StmtPtr& s : block) {
    if (s->kind == Stmt::Kind::ReDim)
      for (const DimItem& item : s->items)
        if (!names.contains(item.name, Qt::CaseInsensitive)) names << item.name;
    for (const IfBranch& b : s->branches) collectReDims(b.body, names);
    for (const CaseClause& c : s->cases) collectReDims(c.body, names);
    collectReDims(s->body, names);
  }
}

// Names assigned at module level without Dim: global variables too.
void collectImplicitGlobals(const Block& block, QStringList& names) {
  // Assignment targets, For and For Each counters, and ReDim names are gathered; duplicates are
  // kept and the callers skip names already known.
  for (const StmtPtr& s : block) {
    if ((s->kind == Stmt::Kind::Assign || s->kind == Stmt::Kind::For || s->kind == Stmt::Kind::ForEach) &&
        s->target && s->target->kind == Expr::Kind::Name)
      names << s->target->name;
    if (s->kind == Stmt::Kind::ReDim)
      for (const DimItem& item : s->items) names << item.name;
    for (const IfBranch& b : s->branches) collectImplicitGlobals(b.body, names);
    for (const CaseClause& c : s->cases) collectImplicitGlobals(c.body, names);
    collectImplicitGlobals(s->body, names);
  }
}

// procedure points into the module's syntax tree, which must stay alive until compilePending or
// compileScript has compiled the body.
struct PendingProc {
  int index;
  const Procedure* procedure;
  bool optionExplicit;
};

void declareClass(Program& program, const ClassDecl& decl, int module, bool optionExplicit,
                  std::vector<PendingProc>& pending) {
  // The class name must not collide with any global, whatever its kind.
  if (program.globals.find(decl.name)) throw CompileError(1041, decl.line);
  auto cls = std::make_unique<ScriptClass>();
  ScriptClass* c = cls.get();
  c->name = decl.name;
  program.classes.push_back(std::move(cls));
  program.globals.addClass(decl.name, static_cast<int>(program.classes.size()) - 1);

  // Member ids are 1-based in memberIds. Only properties may merge, so Get, Let and Set of one
  // name share a member while any other repeat throws 1041.
  auto memberFor = [&](const QString& name, bool isPublic, int line, bool allowMerge) -> ScriptClass::Member& {
    const QString key = name.toLower();
    int id = c->memberIds.value(key, -1);
    if (id > 0) {
      if (!allowMerge) throw CompileError(1041, line);
      return c->members[id - 1];
    }
    ScriptClass::Member m;
    m.name = name;
    m.isPublic = isPublic;
    c->members.push_back(m);
    c->memberIds.insert(key, static_cast<int>(c->members.size()));
    return c->members.back();
  };

  for (const StmtPtr& field : decl.fields) {
    for (const DimItem& item : field->items) {
      ScriptClass::Member& m = memberFor(item.name, field->isPublic, item.line, false);
      m.field = static_cast<int>(c->fieldNames.size());
      c->fieldNames << item.name;
      if (item.isArray) {
        ScriptClass::FieldArray fa;
        fa.field = m.field;
        for (const ExprPtr& b : item.bounds) {
          // Bounds of a field array must be Integer or Long literals, else 1026; a negative bound
          // is a unary expression and fails too.
          if (b->kind != Expr::Kind::Literal ||
              (b->literal.kind != Literal::Kind::Integer && b->literal.kind != Literal::Kind::Long))
            throw CompileError(1026, item.line);
          fa.upperBounds.push_back(static_cast<std::int32_t>(b->literal.number));
        }
        c->fieldArrays.push_back(fa);
      }
    }
  }
  for (const Procedure& p : decl.methods) {
    int index = declareProc(program, p, module, c);
    const bool isProperty = p.kind == Procedure::Kind::PropertyGet || p.kind == Procedure::Kind::PropertyLet ||
                            p.kind == Procedure::Kind::PropertySet;
    ScriptClass::Member& m = memberFor(p.name, p.isPublic, p.line, isProperty);
    // A name already used by a field cannot also be a method or property.
    if (m.field >= 0) throw CompileError(1041, p.line);
    // Let and Set go to their own accessor slots; Get, Sub and Function all use get, so each name
    // may hold one of them.
    int& slot = p.kind == Procedure::Kind::PropertyLet ? m.let : p.kind == Procedure::Kind::PropertySet ? m.set : m.get;
    if (slot >= 0) throw CompileError(1041, p.line);
    slot = index;
    if (p.isPublic) m.isPublic = true;
    // The default member is recorded by member id, shared by all accessors of the property.
    if (p.isDefault) c->defaultMember = c->memberIds.value(p.name.toLower());
    const QString lower = p.name.toLower();
    if (lower == QLatin1String("class_initialize") || lower == QLatin1String("class_terminate")) {
      // Class_Initialize and Class_Terminate must take no parameters, else 1053.
      if (!p.params.empty()) throw CompileError(1053, p.line);
      (lower == QLatin1String("class_initialize") ? c->initialize : c->terminate) = index;
    }
    pending.push_back({index, &p, optionExplicit});
  }
  // Property Let and Set take the arguments of Property Get plus the value.
  for (const ScriptClass::Member& m : c->members) {
    // Example: Property Get Item(i) has one parameter, so Property Let Item(i, v) must have two;
    // any other count throws 1051.
    if (m.get < 0 || program.procs[m.get]->kind != CompiledProc::Kind::PropertyGet) continue;
    for (int setter : {m.let, m.set})
      if (setter >= 0 && program.procs[setter]->paramCount != program.procs[m.get]->paramCount + 1)
        throw CompileError(1051, program.procs[setter]->line);
  }
}

// Declares everything a module puts into the global scope.
void declareModule(Program& program, const Module& module, int moduleIndex, std::vector<PendingProc>& pending) {
  // A procedure may replace a variable or procedure of the same name, but not a constant or a
  // class.
  for (const Procedure& p : module.procedures) {
    // A procedure defined again replaces the earlier definition.
    if (const Globals::Entry* g = program.globals.find(p.name);
        g && g->kind != Globals::Entry::Kind::Variable && g->kind != Globals::Entry::Kind::Procedure)
      throw CompileError(1041, p.line);
    int index = declareProc(program, p, moduleIndex, nullptr);
    program.globals.addProcedure(p.name, index);
    pending.push_back({index, &p, module.optionExplicit});
  }
  for (const ClassDecl& c : module.classes) declareClass(program, c, moduleIndex, module.optionExplicit, pending);
  QStringList declared;
  collectDeclarations(module.topLevel, declared);
  collectReDims(module.topLevel, declared);
  // Names already taken by a constant, procedure or class are not made variables.
  for (const QString& name : declared)
    if (const Globals::Entry* g = program.globals.find(name); !g || g->kind == Globals::Entry::Kind::Variable)
      program.globals.addVariable(name);
  // Only without Option Explicit do assigned, undeclared names become globals ahead of time.
  if (!module.optionExplicit) {
    QStringList implicit;
    collectImplicitGlobals(module.topLevel, implicit);
    for (const QString& name : implicit)
      if (!program.globals.find(name)) program.globals.addVariable(name);
  }
}

// Nested blocks are visited first, so constants in blocks that never run are declared too. Any
// existing global of the name throws 1041; a value that does not fold is left for localConst to
// assign at run time.
void declareConstantsIn(ProcCompiler& folder, Program& program, const Block& block) {
  for (const StmtPtr& s : block) {
    for (const IfBranch& b : s->branches) declareConstantsIn(folder, program, b.body);
    for (const CaseClause& c : s->cases) declareConstantsIn(folder, program, c.body);
    declareConstantsIn(folder, program, s->body);
    if (s->kind != Stmt::Kind::Const) continue;
    for (int i = 0; i < s->constNames.size(); ++i) {
      if (program.globals.find(s->constNames[i])) throw CompileError(1041, s->line);
      if (std::optional<Variant> v = folder.foldConstant(*s->constValues[i]))
        program.globals.addConstant(s->constNames[i], *v);
    }
  }
}

// Module-level constants with literal values are folded into the code that
// uses them, those in blocks that never run (If False Then) included.
void declareConstants(Program& program, const Module& module) {
  // The scratch procedure only gives the folder something to hold; foldConstant emits no code, and
  // the scratch is dropped on return.
  CompiledProc scratch;
  ProcCompiler folder(program, scratch, true, true);
  declareConstantsIn(folder, program, module.topLevel);
}

void compilePending(Program& program, const std::vector<PendingProc>& pending) {
  // Bodies are compiled in declaration order, after every signature is known.
  for (const PendingProc& p : pending) compileProcBody(program, p.index, *p.procedure, p.optionExplicit);
}

}  // namespace

// Every module's declarations are made before any body is compiled, so a procedure can call one
// from a later module and get its ByRef parameters right. A CompileError is tagged with the module
// it arose in.
int Compiler::compileScript(std::vector<ast::Module>& modules) {
  std::vector<PendingProc> pending;
  for (size_t m = 0; m < modules.size(); ++m) {
    try {
      declareConstants(program_, modules[m]);
      declareModule(program_, modules[m], static_cast<int>(m), pending);
    } catch (CompileError& e) {
      e.error.module = static_cast<int>(m);
      throw;
    }
  }
  for (const PendingProc& p : pending) {
    try {
      compileProcBody(program_, p.index, *p.procedure, p.optionExplicit);
    } catch (CompileError& e) {
      e.error.module = program_.procs[p.index]->module;
      throw;
    }
  }
  // One procedure holds the top-level code of all modules, each compiled by a fresh ProcCompiler
  // with implicit globals, so its names become globals rather than locals.
  int main = addProc(program_, CompiledProc::Kind::TopLevel, QStringLiteral("(top level)"), 0, 1);
  program_.mainProc = main;
  CompiledProc& proc = *program_.procs[main];
  for (size_t m = 0; m < modules.size(); ++m) {
    ProcCompiler pc(program_, proc, modules[m].optionExplicit, true);
    try {
      pc.compileTopLevelModule(modules[m].topLevel, static_cast<int>(m));
      // The Return and the jump threading come only after the last module's code.
      if (m + 1 == modules.size()) pc.finishTopLevel();
    } catch (CompileError& e) {
      e.error.module = static_cast<int>(m);
      throw;
    }
  }
  // With no modules the top-level procedure is still finished, giving a lone Return.
  if (modules.empty()) ProcCompiler(program_, proc, false, true).finishTopLevel();
  return main;
}

int Compiler::compileGlobalText(ast::Module& module, int moduleIndex) {
  // ExecuteGlobal text declares into the same globals as the script, compiles its procedures, and
  // runs its top-level code as a new TopLevel procedure in global-text mode.
  std::vector<PendingProc> pending;
  declareConstants(program_, module);
  declareModule(program_, module, moduleIndex, pending);
  compilePending(program_, pending);
  int main = addProc(program_, CompiledProc::Kind::TopLevel, QStringLiteral("(global code)"), moduleIndex, 1);
  ProcCompiler pc(program_, *program_.procs[main], module.optionExplicit, true);
  pc.compilesGlobalText();
  pc.compileTopLevelModule(module.topLevel, moduleIndex);
  pc.finishTopLevel();
  return main;
}

namespace {

// A procedure whose parameters reach the named slots of the scope by reference.
int snippetFor(Program& program, const CompiledProc& scope) {
  // For a procedure scope, every named slot, plus the result slot of a Function or Property Get,
  // becomes a by-reference parameter, and outerSlots records the scope slot for each. Example:
  // Function F(a) with local b gives parameters F, a, b in slots 1 to 3 and outerSlots [0, 1, 2].
  // Hidden slots are skipped; at top level there are none, since names are globals.
  int index = addProc(program, CompiledProc::Kind::Snippet, QStringLiteral("(executed code)"), scope.module, 1);
  CompiledProc& proc = *program.procs[index];
  proc.owner = scope.owner;
  if (scope.kind != CompiledProc::Kind::TopLevel) {
    for (int slot = 0; slot < static_cast<int>(scope.localNames.size()); ++slot) {
      const QString& name = scope.localNames[slot];
      if (name.isEmpty() && !(slot == 0 && (scope.kind == CompiledProc::Kind::Function ||
                                           scope.kind == CompiledProc::Kind::PropertyGet)))
        continue;
      proc.outerSlots.push_back(slot);
      proc.paramByRef.push_back(true);
      proc.localNames.push_back(slot == 0 ? scope.name : name);
      ++proc.paramCount;
      ++proc.slotCount;
    }
  }
  return index;
}

void bindSnippetParams(ProcCompiler& pc, const CompiledProc& proc) {
  // Parameter i sits in slot i + 1 because slot 0 is the snippet's own result.
  for (int i = 0; i < proc.paramCount; ++i) pc.bindLocal(proc.localNames[i + 1], i + 1);
}

}  // namespace

// Declarations in Execute text go into the program's globals under the scope's module. At top
// level undeclared names become globals in global-text mode; inside a procedure they become locals
// of the snippet, while the scope's named variables are reached as parameters.
int Compiler::compileLocalText(ast::Module& module, const CompiledProc& scope) {
  std::vector<PendingProc> pending;
  declareConstants(program_, module);
  declareModule(program_, module, scope.module, pending);
  compilePending(program_, pending);
  int index = snippetFor(program_, scope);
  CompiledProc& proc = *program_.procs[index];
  const bool global = scope.kind == CompiledProc::Kind::TopLevel;
  ProcCompiler pc(program_, proc, module.optionExplicit, global);
  if (global) pc.compilesGlobalText();
  bindSnippetParams(pc, proc);
  pc.compileTopLevelModule(module.topLevel, scope.module);
  pc.finishTopLevel();
  return index;
}

// Eval never runs under Option Explicit, so an unknown name is looked up by name at run time with
// the flag 0; its globals flag follows whether the scope is top level.
int Compiler::compileEval(const ast::Expr& expr, const CompiledProc& scope) {
  int index = snippetFor(program_, scope);
  CompiledProc& proc = *program_.procs[index];
  proc.kind = CompiledProc::Kind::Snippet;
  ProcCompiler pc(program_, proc, false, scope.kind == CompiledProc::Kind::TopLevel);
  bindSnippetParams(pc, proc);
  // The result slot of a snippet is its own; the scope's result is a parameter.
  pc.compileEvalExpr(expr);
  return index;
}

}  // namespace tarvix::script
