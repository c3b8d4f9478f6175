#pragma once

namespace tarvix {

// Hands the engine's windows their texts in the interface language. Runs
// once the language is chosen and before the first script or panel window.
void LocalizeEngineWindows();

}  // namespace tarvix
