// Well-formed programs made from the fuzzer's bytes by ProgramGenerator, so
// the compiler and the VM (not only the parser's error paths) see statements,
// expressions, classes and error handling in every combination. Each program
// runs for a bounded number of statements.
#include <cstddef>
#include <cstdint>

#include "engine/language/Script.h"
#include "generator/ProgramGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvix::script::Script script;
  script.addModule(QStringLiteral("generated.vbs"), tarvix::fuzz::ProgramGenerator(data, size).program());
  script.setOutput([](const QString&) {});
  if (!script.compile()) return 0;
  tarvix::script::Execution& fiber = script.fiber();
  if (!fiber.start()) return 0;
  for (int slice = 0; slice < 4; ++slice) {
    const tarvix::script::FiberState state = fiber.runSlice({2000, -1});
    if (state != tarvix::script::FiberState::Running && state != tarvix::script::FiberState::Delayed) break;
  }
  return 0;
}
