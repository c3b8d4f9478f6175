#pragma once

#include <QtGlobal>
#include <cstddef>

namespace tarvix {

// The memory budget of a script: the most that one text or one array may
// take. Making a text or an array larger raises error 7 (out of memory) in
// the script that asked, before anything is allocated, so that one script
// cannot take the memory of the whole program. One setting holds for every
// script; the texts and arrays of other code (values from the bus, files the
// program reads) are held to it too.
inline constexpr qint64 kDefaultMemoryBudget = qint64(1) << 30;

// bytes <= 0 restores the default.
void setMemoryBudget(qint64 bytes);
qint64 memoryBudget();
// Takes the budget from the environment variable kMemoryBudgetVariable (in
// megabytes) when it holds a positive whole number; the programs call this
// once at start.
inline constexpr const char* kMemoryBudgetVariable = "TARVIX_SCRIPT_MEMORY_MB";
void setMemoryBudgetFromEnvironment();

// The most array elements that fit the budget.
std::size_t maxElementsInBudget();

namespace detail {
// The longest text that fits the budget (and a String's length), kept
// ready for checkTextLength, which sits on the interpreter's paths.
extern qsizetype textLengthLimit;
[[noreturn]] void textTooLong();
}  // namespace detail

}  // namespace tarvix
