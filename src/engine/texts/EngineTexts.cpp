/*
 * Keeps one process-wide set of engine texts, created on first use; setEngineTexts overwrites it
 * and engineTexts reads it.
 */
#include "engine/texts/EngineTexts.h"

namespace tarvix::engine {

namespace {

EngineTexts& current() {
  static EngineTexts texts;
  return texts;
}

}  // namespace

const EngineTexts& engineTexts() { return current(); }

void setEngineTexts(const EngineTexts& texts) { current() = texts; }

}  // namespace tarvix::engine
