// The values that a record list showed, band by band, so that the same list can be drawn again
// from them instead of from its records.
//
// A cache is made recording. Each band that a redraw draws begins an entry (the header, the
// footer, then one for each row, in drawing order), and each cell that it draws appends its value
// to the last entry. After RewindListValueCache the cache replays: the bands read their entries
// back in the same order, moving on with NextListCacheEntry after each band. Entries are only ever
// appended; the cache is freed as a whole.
//
// Ownership: the cache owns its copies: the bytes of text, picture and BLOB field values and a
// duplicate of each variable value. Whoever makes a cache owns it (the form runtime keeps one per
// list window and per included list). Nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "db/engine/records/field_value.h"
#include "db/files/fields.h"
#include "language/values/value_cell.h"

namespace kz {

struct FieldArray;
class RecordBuffer;

enum class ListValueSource : uint8_t { Variable = 0, Field = 1 };

// A caller's own note on a cached variable value, given back with it when the cache replays.
enum class ListValueMark : uint8_t { None, Marked };

// One cell's value. For a field `type` is its FieldType and `field` its value, whose large bytes
// live in `bytes`; for a variable `type` is its ValueType and `variable` the owned duplicate.
struct ListCachedValue {
    uint8_t type = 0;
    ListValueSource source = ListValueSource::Variable;
    uint16_t flags = 0;  // kMarkedValue when the value was appended marked
    FieldValue field;
    std::vector<uint8_t> bytes;
    OwnedValue variable;

    static constexpr uint16_t kMarkedValue = 0x8000;
    ListValueMark Mark() const {
        return (flags & kMarkedValue) != 0 ? ListValueMark::Marked : ListValueMark::None;
    }
};

struct ListCacheEntry {
    bool highlight = false;  // the row was shown highlighted
    std::vector<ListCachedValue> values;
};

struct ListValueCache {
    int32_t currentEntry = 0;  // replay: the entry being read
    int32_t currentValue = 0;  // replay: the next value of that entry
    bool recording = true;
    std::vector<ListCacheEntry> entries;

    int32_t EntryCount() const { return static_cast<int32_t>(entries.size()); }
};

// A new recording cache, or null when memory runs out.
[[nodiscard]] ListValueCache* NewListValueCache();

// Appends an empty entry. False, with LastError set and the cache unchanged, when memory runs out.
[[nodiscard]] bool BeginListCacheEntry(ListValueCache& cache);

// Appends the field's value to the last entry, its large bytes copied. False, and nothing
// appended, when there is no entry or memory runs out.
[[nodiscard]] bool AppendListFieldValue(ListValueCache& cache, const FieldArray& fields,
                                        const RecordBuffer& record, FieldNumber field);

// Appends a duplicate of the value to the last entry, remembering `mark`. False, and nothing
// appended, when there is no entry, memory runs out, or the duplicate came out undefined from a
// defined value.
[[nodiscard]] bool AppendListVariableValue(ListValueCache& cache, const ValueCell& value,
                                           ListValueMark mark);

// The current entry's next value, or null when the entry or the value is missing. Moves on to the
// following value whenever the entry exists. `mark`, when given, receives the value's mark.
const ListCachedValue* NextListCachedValue(ListValueCache& cache, ListValueMark* mark = nullptr);

void NextListCacheEntry(ListValueCache& cache);

// Back to the first entry, in replay mode.
void RewindListValueCache(ListValueCache& cache);

// Replaying, the highlight of the entry being read; false past the last entry.
bool GetListCacheHighlight(const ListValueCache& cache);
// Recording, sets the highlight of the entry being recorded (the last one); replaying, that of
// the entry being read. Nothing when there is no such entry.
void SetListCacheHighlight(ListValueCache& cache, bool highlight);

// Frees what the entry owns and empties it.
void FreeListCacheEntry(ListCacheEntry& entry);

// Frees the cache and leaves the pointer null. Nothing for null.
void DisposeListColumnCaches(ListValueCache*& cache);

}  // namespace kz
