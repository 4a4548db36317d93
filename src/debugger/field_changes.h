// Which fields changed since each level of nested forms last looked at them. Each process has a
// 32-bit change word for every field of every table, one bit to a level: level n is bit 31 - n,
// so that the words of the first n levels are their n highest bits. Storing a value sets the
// field's word, forms clear their bit as they redraw, and after a record was entered the changes
// are passed on to the packages that watch fields and to the hot links that depend on them.
// Nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

namespace kz {

struct ProcessRecord;

constexpr int kChangeLevels = 32;
constexpr uint32_t kAllLevels = 0xFFFFFFFF;

// The bit of a level from 0 to 31; 0 for any other.
constexpr uint32_t LevelBit(int level) {
    return level >= 0 && level < kChangeLevels ? uint32_t{1} << (kChangeLevels - 1 - level) : 0;
}

// Table t - 1, then one word to a field from field 1.
using FieldChangeWords = std::vector<std::vector<uint32_t>>;

// All ones once a table's words were reset; a form that finds its level's bit set clears it and
// passes the changes on.
extern uint32_t GlobalFieldChangeMask;

// Makes the words of a process that has not ended fit the structure's tables: new tables have
// all their bits set, new fields of known tables none.
void BuildFieldChangeWords(ProcessRecord& process);
// All bits of all fields, for the running process.
void RebuildFieldChangeWords();
FieldChangeWords& CurrentFieldChangeWords();

// When the table's current record is loaded or unloaded.
void ResetTableChangeWords(int table);
// Keeps the bits of the levels below `level`; 0 keeps them all.
void KeepChangeBitsAboveLevel(int level);
// Sets the bit of a level for a field.
void MarkFieldChanged(int table, int field, int level);
// Clears the level's bit in every word of the running process.
void ClearFieldChangesAtLevel(int level);

// Tells the watchers of the fields whose word has the level's bit, and then makes the hot links
// on those fields, and those that depend on them, drop their data.
void PropagateFieldChanges(int level);

}  // namespace kz
