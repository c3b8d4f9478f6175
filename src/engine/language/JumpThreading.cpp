#include "engine/language/JumpThreading.h"

#include "engine/language/Bytecode.h"

namespace tarvix::script {
namespace {

// The instructions whose operand is a jump target.
bool jumpsToOperand(Op op) {
  switch (op) {
    case Op::Jump: case Op::JumpIfFalse: case Op::JumpIfTrue: case Op::SkipTo: case Op::NotJumpIfFalse:
    case Op::NotJumpIfTrue:
      return true;
    default:
      return op >= Op::JumpIfEqualConst && op <= Op::JumpUnlessGreaterEqualLocals;
  }
}

}  // namespace

void threadJumps(std::vector<std::uint32_t>& code) {
  for (std::size_t at = 0; at < code.size(); at += static_cast<std::size_t>(opLength(opOf(code[at])))) {
    const Op op = opOf(code[at]);
    if (!jumpsToOperand(op)) continue;
    std::int32_t target = operandOf(code[at]);
    // A chain longer than the code is a loop of jumps: it is left as it is.
    for (std::size_t steps = 0; steps < code.size(); ++steps) {
      if (static_cast<std::size_t>(target) >= code.size() || opOf(code[target]) != Op::Jump) break;
      const std::int32_t next = operandOf(code[target]);
      if (next == target) break;
      target = next;
    }
    code[at] = encode(op, target);
  }
}

}  // namespace tarvix::script
