#pragma once

#include <cstdint>
#include <vector>

namespace tarvix::script {

// Points every jump whose target is an unconditional Jump at where that chain
// of jumps ends, so that leaving an inner block (the end of a Case or a Then
// branch inside a loop) costs one jump, not several.
void threadJumps(std::vector<std::uint32_t>& code);

}  // namespace tarvix::script
