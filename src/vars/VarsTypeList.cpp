/*
 * Maps each of the 23 list entries to a text number and a type code, and maps a code back to its
 * entry by a linear search of the same table.
 */
#include "vars/VarsTypeList.h"

#include "lang/modLocale.h"

namespace tarvix {
namespace {

struct Entry {
  int text;
  int code;
};

// Entries 0 to 20 fill their code into the text; 21 and 22 are plain texts.
constexpr int kFirstPlainEntry = 21;
constexpr std::array<Entry, VarsTypeList::kEntryCount> kEntries{{
    {180, 11},   {181, 17},   {182, 2},    {183, 3},    {184, 4},    {185, 5},    {186, 8},    {187, 7},
    {188, 6},    {189, 8203}, {190, 8209}, {191, 8194}, {192, 8195}, {193, 8196}, {194, 8197}, {195, 8200},
    {196, 8199}, {197, 8198}, {198, 8204}, {199, 0},    {200, 1},    {201, 9},    {202, -1},
}};

}  // namespace

// at() throws std::out_of_range for an entry outside 0 to 22.
int VarsTypeList::code(int entry) { return kEntries.at(entry).code; }

QString VarsTypeList::text(int entry) {
  const Entry& e = kEntries.at(entry);
  // Entries 0 to 20 format their code into the text, so entry 0 gives text 180 filled with 11;
  // entries 21 and 22 give their text alone.
  return entry < kFirstPlainEntry ? LFormat(e.text, e.code) : LStr(e.text);
}

int VarsTypeList::entryOf(int code) {
  // The search stops before entry 22, so entryOf(8209) returns 10, while a code no earlier entry
  // holds, such as 12345, falls through to 22.
  for (int entry = 0; entry < kOtherEntry; ++entry)
    if (kEntries[entry].code == code) return entry;
  return kOtherEntry;
}

}  // namespace tarvix
