/*
 * Keeps the breakpoints in a map keyed by (module, line) and writes them into compiled code in
 * place, turning each statement-start Line into BreakLine or back, so the program must be compiled
 * before applyTo runs.
 */
#include "engine/language/Breakpoints.h"

#include "engine/language/Bytecode.h"
#include "engine/language/Program.h"

namespace tarvix::script {

void Breakpoints::set(int module, int line, const Breakpoint& breakpoint) { points_[{module, line}] = breakpoint; }

void Breakpoints::clear(int module, int line) { points_.erase({module, line}); }

void Breakpoints::clearAll() { points_.clear(); }

Breakpoint* Breakpoints::find(int module, int line) {
  const auto it = points_.find({module, line});
  // The pointer stays valid until that entry is erased, since std::map does not move its elements.
  return it == points_.end() ? nullptr : &it->second;
}

void Breakpoints::resetHits() {
  for (auto& [key, point] : points_) point.hits = 0;
}

bool Breakpoints::clearTemporary() {
  return std::erase_if(points_, [](const auto& entry) { return entry.second.temporary; }) > 0;
}

void Breakpoints::applyTo(Program& program, std::size_t procCount) const {
  for (std::size_t i = 0; i < procCount && i < program.procs.size(); ++i) {
    CompiledProc& proc = *program.procs[i];
    if (proc.kind == CompiledProc::Kind::Snippet) continue;
    int module = proc.module;
    // Stepping by opLength skips operand words, so they are never read as opcodes.
    for (std::size_t at = 0; at < proc.code.size(); at += static_cast<std::size_t>(opLength(opOf(proc.code[at])))) {
      const Op op = opOf(proc.code[at]);
      // The module can change inside one procedure, so each later line is looked up under the
      // latest SetModule.
      if (op == Op::SetModule) module = operandOf(proc.code[at]);
      if (op != Op::Line && op != Op::BreakLine) continue;
      const std::int32_t line = operandOf(proc.code[at]);
      proc.code[at] = encode(points_.contains({module, line}) ? Op::BreakLine : Op::Line, line);
    }
  }
}

}  // namespace tarvix::script
