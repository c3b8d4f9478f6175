#pragma once

#include <cstdint>

namespace tarvix::script {

// One instruction is a 32-bit word: the opcode in the low 8 bits and a signed
// 24-bit operand above it. Some instructions carry further 32-bit operand
// words; opLength() gives the number of words of each.
enum class Op : std::uint8_t {
  Nop,
  Line,          // a: line; a statement starts here (step, budget, Resume Next)
  BreakLine,     // a Line that holds a breakpoint: written over Line while one is set
  SetModule,     // a: module index of the code that follows
  PushConst,     // a: constant index
  PushEmpty,
  PushMissing,   // an omitted optional argument
  PushMe,
  PushErr,       // the Err object
  Pop,
  Dup,
  // Variables; a = slot. Store applies Let rules, Set requires an object.
  LoadLocal, StoreLocal, SetLocal, RefLocal, ClearLocal,
  LoadGlobal, StoreGlobal, SetGlobal, RefGlobal,
  LoadField, StoreField, SetField, RefField,
  // Element of a variable or a call of its default member; a = variable
  // reference (VarRef), word 2 = argument count, with kStatementCall set when
  // the variable stands alone as a statement.
  IndexVar,
  // a = variable reference, word 2 = argument count; value on top of the indices.
  StoreIndexVar,
  SetIndexVar,
  // Element or default member of a value below the arguments; a = argument count.
  Index,
  CallProc,      // a: procedure, word 2: argument count
  CallMethod,    // a: procedure of Me's class, word 2: argument count
  CallBuiltin,   // a: builtin index, word 2: argument count
  // a: name index, word 2: argument count | call kind << 16, word 3: cache slot.
  // Object below the arguments; for Let/Set the value is the last argument.
  CallMember,
  CallByName,    // a: name index, word 2: argument count; a procedure found at run time
  NewObject,     // a: class index
  Jump,          // a: target
  JumpIfFalse,   // a: target; pops the condition
  JumpIfTrue,
  // a: target; a jump that the search for the next statement after an error
  // (On Error Resume Next) does not follow, unlike Jump.
  SkipTo,
  // a: the literal sides of a comparison; for Add, Subtract, Multiply,
  // IntDivide and Mod, 0, or the slot + 1 of a local that takes the result.
  Add, Subtract, Multiply, Divide, IntDivide, Mod, Power, Concat,
  Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Is,
  And, Or, Xor, Eqv, Imp,
  // The operation with a constant as its right operand: a = constant index,
  // word 2 = the literal sides of a comparison (as the plain forms' a); for
  // the arithmetic, 0, or the slot + 1 of a local that takes the result
  // (which is then not left on the stack).
  AddConst, SubtractConst, MultiplyConst, IntDivideConst, ModConst,
  EqualConst, NotEqualConst, LessConst, GreaterConst, LessEqualConst, GreaterEqualConst,
  // The arithmetic with a constant on a local variable, without pushing it
  // first: a = constant index, word 2 = slot.
  AddLocalConst, SubtractLocalConst, MultiplyLocalConst, IntDivideLocalConst, ModLocalConst,
  // The comparison of a local variable with a constant: a = constant index,
  // word 2 = slot, word 3 = the literal sides.
  EqualLocalConst, NotEqualLocalConst, LessLocalConst, GreaterLocalConst, LessEqualLocalConst,
  GreaterEqualLocalConst,
  // The arithmetic with a local variable as its right operand: a = slot.
  AddLocal, SubtractLocal, MultiplyLocal, IntDivideLocal, ModLocal,
  // The arithmetic with a local variable as its left operand, read after the
  // right one (which cannot change it): a = slot.
  AddLeftLocal, SubtractLeftLocal, MultiplyLeftLocal, IntDivideLeftLocal, ModLeftLocal,
  // The arithmetic on two locals read in place, pushing the result: a = slot
  // of the left operand, word 2 = slot of the right one.
  AddLocals, SubtractLocals, MultiplyLocals, IntDivideLocals, ModLocals,
  // x = x + value for a local x: a = slot; pops the value.
  AddToLocal,
  // x = x + constant for a local x: a = constant index, word 2 = slot.
  AddConstToLocal,
  // A constant stored into a local: a = slot, word 2 = constant index.
  StoreLocalConst,
  // x = y for locals (Let): a = slot of x, word 2 = slot of y.
  CopyLocal,
  // a = target, word 2 = slot: jumps when the local holds an object (whose
  // default value Select Case reads once, not in every test).
  JumpIfObjectLocal,
  // A comparison with a constant and a conditional jump in one: a = target,
  // word 2 = constant index, word 3 = literal sides. JumpIf... jumps when the
  // comparison is True, JumpUnless... when it is not (False or Null).
  JumpIfEqualConst, JumpIfNotEqualConst, JumpIfLessConst, JumpIfGreaterConst, JumpIfLessEqualConst,
  JumpIfGreaterEqualConst,
  JumpUnlessEqualConst, JumpUnlessNotEqualConst, JumpUnlessLessConst, JumpUnlessGreaterConst,
  JumpUnlessLessEqualConst, JumpUnlessGreaterEqualConst,
  // The same in the same order with the left operand read from a local: word 4 = slot.
  JumpIfEqualLocalConst, JumpIfNotEqualLocalConst, JumpIfLessLocalConst, JumpIfGreaterLocalConst,
  JumpIfLessEqualLocalConst, JumpIfGreaterEqualLocalConst,
  JumpUnlessEqualLocalConst, JumpUnlessNotEqualLocalConst, JumpUnlessLessLocalConst, JumpUnlessGreaterLocalConst,
  JumpUnlessLessEqualLocalConst, JumpUnlessGreaterEqualLocalConst,
  // The same in the same order on two operands on the stack, which it pops:
  // a = target, word 2 = literal sides.
  JumpIfEqual, JumpIfNotEqual, JumpIfLess, JumpIfGreater, JumpIfLessEqual, JumpIfGreaterEqual,
  JumpUnlessEqual, JumpUnlessNotEqual, JumpUnlessLess, JumpUnlessGreater, JumpUnlessLessEqual,
  JumpUnlessGreaterEqual,
  // The same in the same order on two locals read in place: a = target,
  // word 2 = slot of the left operand, word 3 = slot of the right one.
  JumpIfEqualLocals, JumpIfNotEqualLocals, JumpIfLessLocals, JumpIfGreaterLocals, JumpIfLessEqualLocals,
  JumpIfGreaterEqualLocals, JumpUnlessEqualLocals, JumpUnlessNotEqualLocals, JumpUnlessLessLocals,
  JumpUnlessGreaterLocals, JumpUnlessLessEqualLocals, JumpUnlessGreaterEqualLocals,
  Negate, Not,
  // Not and a conditional jump in one: a = target; pops the operand and jumps
  // when Not of it is False or Null (NotJumpIfFalse), or True (NotJumpIfTrue).
  NotJumpIfFalse, NotJumpIfTrue,
  // s = s & value for a local string: appends in place when not shared.
  AppendLocal,   // a: slot
  // For loops; a = variable reference, word 2 = first of two hidden slots
  // (limit, step), word 3 = jump target.
  ForPrep,       // start value stored already; jumps to target when done
  // Steps; jumps back to the body while inside the range. Word 3 = the body's
  // start relative to the end of this instruction, word 4 = the line of the
  // For statement: Next is a statement of that line (as Line marks one).
  ForNext,
  // For Each; a = first of two hidden slots (items, position), word 2 = variable
  // reference, word 3 = jump target (the end of the loop).
  ForEachPrep,   // pops the group
  ForEachNext,
  Return,
  OnErrorResumeNext,
  OnErrorGoto0,
  Raise,         // a: error number, word 2: name index for the message or -1
  DimArray,      // a: variable reference, word 2: number of bounds on the stack, with kDeclaredOnce
                 // set when a variable that holds an array already cannot be declared again
  ReDim,         // a: variable reference, word 2: number of bounds | preserve << 16
  Erase,         // a: variable reference
  Eval,          // a: argument count (1)
  Execute,       // a: 0 in the current scope, 1 global; pops the text
  GetRef,        // pops a procedure name, pushes a reference to it
  // A global that the compiler did not know (ExecuteGlobal may declare it
  // later); a: name index, word 2: 1 under Option Explicit. A procedure of
  // that name is called; no such name is Empty, or error 500 under Option Explicit.
  LoadByName,
  StoreByName,   // word 2: 1 for Set; pops the value
  // v(i)(j) = value on an array of arrays; a: variable reference, word 2: outer
  // argument count | inner argument count << 8 | Set << 16. Stack: outer
  // indices, inner indices, value.
  StoreNestedIndex,
  // Pops the result of a built-in called as a statement; error 458 for the
  // subtypes that form cannot take (Byte, Single, Double, Currency, Date).
  DropBuiltinResult,
  // a: name index; New of a class the compiler did not know: one that
  // ExecuteGlobal declared, or one the language itself has (RegExp).
  NewByName,
  // An array element passed by reference; a: variable reference, word 2:
  // argument count. Anything but an element of a Variant array is its value (IndexVar).
  RefElement,
  // An element of an array variable whose one or two indices are locals, read
  // in place: a = variable reference, word 2 = index count, words 3 and 4 =
  // the slots of the indices (the second unused for one).
  IndexVarLocals,
  // The same element assigned the value on the stack (Let), which cannot
  // change the indices.
  StoreIndexVarLocals,
  Count_
};

inline constexpr int opLength(Op op) {
  switch (op) {
    case Op::IndexVar: case Op::StoreIndexVar: case Op::SetIndexVar: case Op::CallProc: case Op::CallMethod:
    case Op::CallBuiltin: case Op::CallByName: case Op::Raise: case Op::DimArray: case Op::ReDim:
    case Op::LoadByName: case Op::StoreByName: case Op::StoreNestedIndex: case Op::RefElement:
    case Op::AddConst: case Op::SubtractConst: case Op::MultiplyConst: case Op::IntDivideConst: case Op::ModConst:
    case Op::EqualConst: case Op::NotEqualConst: case Op::LessConst: case Op::GreaterConst: case Op::LessEqualConst:
    case Op::GreaterEqualConst: case Op::AddLocalConst: case Op::SubtractLocalConst: case Op::MultiplyLocalConst:
    case Op::IntDivideLocalConst: case Op::ModLocalConst: case Op::AddConstToLocal: case Op::StoreLocalConst:
    case Op::JumpIfObjectLocal: case Op::CopyLocal: case Op::JumpIfEqual: case Op::JumpIfNotEqual:
    case Op::JumpIfLess: case Op::JumpIfGreater: case Op::JumpIfLessEqual: case Op::JumpIfGreaterEqual:
    case Op::JumpUnlessEqual: case Op::JumpUnlessNotEqual: case Op::JumpUnlessLess: case Op::JumpUnlessGreater:
    case Op::JumpUnlessLessEqual: case Op::JumpUnlessGreaterEqual: case Op::AddLocals: case Op::SubtractLocals:
    case Op::MultiplyLocals: case Op::IntDivideLocals: case Op::ModLocals:
      return 2;
    case Op::CallMember: case Op::ForPrep: case Op::ForEachPrep: case Op::ForEachNext:
    case Op::JumpIfEqualConst: case Op::JumpIfNotEqualConst: case Op::JumpIfLessConst: case Op::JumpIfGreaterConst:
    case Op::JumpIfLessEqualConst: case Op::JumpIfGreaterEqualConst: case Op::JumpUnlessEqualConst:
    case Op::JumpUnlessNotEqualConst: case Op::JumpUnlessLessConst: case Op::JumpUnlessGreaterConst:
    case Op::JumpUnlessLessEqualConst: case Op::JumpUnlessGreaterEqualConst: case Op::EqualLocalConst:
    case Op::NotEqualLocalConst: case Op::LessLocalConst: case Op::GreaterLocalConst: case Op::LessEqualLocalConst:
    case Op::GreaterEqualLocalConst: case Op::JumpIfEqualLocals:
    case Op::JumpIfNotEqualLocals: case Op::JumpIfLessLocals: case Op::JumpIfGreaterLocals:
    case Op::JumpIfLessEqualLocals: case Op::JumpIfGreaterEqualLocals: case Op::JumpUnlessEqualLocals:
    case Op::JumpUnlessNotEqualLocals: case Op::JumpUnlessLessLocals: case Op::JumpUnlessGreaterLocals:
    case Op::JumpUnlessLessEqualLocals: case Op::JumpUnlessGreaterEqualLocals:
      return 3;
    case Op::JumpIfEqualLocalConst: case Op::JumpIfNotEqualLocalConst: case Op::JumpIfLessLocalConst:
    case Op::JumpIfGreaterLocalConst: case Op::JumpIfLessEqualLocalConst: case Op::JumpIfGreaterEqualLocalConst:
    case Op::JumpUnlessEqualLocalConst: case Op::JumpUnlessNotEqualLocalConst: case Op::JumpUnlessLessLocalConst:
    case Op::JumpUnlessGreaterLocalConst: case Op::JumpUnlessLessEqualLocalConst:
    case Op::JumpUnlessGreaterEqualLocalConst: case Op::ForNext: case Op::IndexVarLocals:
    case Op::StoreIndexVarLocals:
      return 4;
    default:
      return 1;
  }
}

// Word 2 of IndexVar: the argument count and the statement flag.
inline constexpr std::uint32_t kArgCountMask = 0xFFFF;
inline constexpr std::uint32_t kStatementCall = 1u << 16;
// Word 2 of DimArray: the bound count and the flag that refuses a second declaration.
inline constexpr std::uint32_t kDeclaredOnce = 1u << 16;

inline constexpr std::uint32_t encode(Op op, std::int32_t a = 0) {
  return static_cast<std::uint32_t>(op) | (static_cast<std::uint32_t>(a) << 8);
}
inline constexpr Op opOf(std::uint32_t word) { return static_cast<Op>(word & 0xFF); }
inline constexpr std::int32_t operandOf(std::uint32_t word) { return static_cast<std::int32_t>(word) >> 8; }

// Where a variable lives: a local slot, a global slot or a field of Me.
enum class VarKind : std::uint8_t { Local = 0, Global = 1, Field = 2 };
inline constexpr std::int32_t varRef(VarKind kind, std::int32_t index) {
  return (index << 2) | static_cast<std::int32_t>(kind);
}
inline constexpr VarKind varKindOf(std::int32_t ref) { return static_cast<VarKind>(ref & 3); }
inline constexpr std::int32_t varIndexOf(std::int32_t ref) { return ref >> 2; }

}  // namespace tarvix::script
