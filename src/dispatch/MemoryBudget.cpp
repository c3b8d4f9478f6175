/*
 * Keeps the one budget for the whole process and the two limits derived from it, the largest array
 * element count and the longest text, and recomputes both whenever the budget changes, so later
 * checks only compare against a stored number.
 */
#include "dispatch/MemoryBudget.h"

#include <QString>
#include <algorithm>

#include "dispatch/AutomationError.h"
#include "dispatch/Variant.h"

namespace tarvix {
namespace {

// An array's elements are Variants; a rank's element count is a Long.
constexpr std::size_t kMaxElements = std::size_t{1} << 28;

qint64 budget = kDefaultMemoryBudget;
std::size_t maxElements = std::min<std::size_t>(kMaxElements, std::size_t(kDefaultMemoryBudget) / sizeof(Variant));

}  // namespace

namespace detail {

qsizetype textLengthLimit = std::min<qsizetype>(kMaxTextLength, kDefaultMemoryBudget / qsizetype(sizeof(QChar)));

void textTooLong() { raiseError(ErrorNumber::OutOfMemory); }

}  // namespace detail

void setMemoryBudget(qint64 bytes) {
  budget = bytes > 0 ? bytes : kDefaultMemoryBudget;
  // The element cap never exceeds kMaxElements, however large the budget is.
  maxElements = std::min<std::size_t>(kMaxElements, std::size_t(budget) / sizeof(Variant));
  detail::textLengthLimit = std::min<qsizetype>(kMaxTextLength, budget / qsizetype(sizeof(QChar)));
}

qint64 memoryBudget() { return budget; }

void setMemoryBudgetFromEnvironment() {
  bool ok = false;
  const qint64 megabytes = qEnvironmentVariable(kMemoryBudgetVariable).toLongLong(&ok);
  // Values of 2^40 megabytes or more are ignored, so the shift by 20 stays below 2^60 and cannot
  // overflow; for example "512" sets 512 << 20 = 536870912 bytes. Text that is not a number, zero
  // or a negative leaves the current budget unchanged.
  if (ok && megabytes > 0 && megabytes < (qint64(1) << 40)) setMemoryBudget(megabytes << 20);
}

std::size_t maxElementsInBudget() { return maxElements; }

}  // namespace tarvix
