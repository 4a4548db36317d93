/*
 * Keeps the values shown in list rows so that the rows can be painted again without their records.
 * While recording, BeginListCacheEntry opens an entry and the append functions add to the one last
 * opened. RewindListValueCache then switches to reading, where values come back strictly in the
 * order they were stored and NextListCacheEntry moves to the next row. Running out of memory is
 * reported through LastError and a false or null answer, not an exception.
 */
#include "forms/lists/list_value_cache.h"

#include <new>
#include <utility>

#include "db/engine/records/record_buffer.h"
#include "foundation/last_error.h"

namespace kz {
namespace {

// Null until an entry has been begun. The pointer should not be kept across BeginListCacheEntry,
// which may move the entries.
ListCacheEntry* LastEntry(ListValueCache& cache) {
    return cache.entries.empty() ? nullptr : &cache.entries.back();
}

ListCacheEntry* EntryBeingRead(ListValueCache& cache) {
    // With 3 entries, 0 to 2 are readable; 3, reached by stepping past the last, gives null.
    if (cache.currentEntry < 0 || cache.currentEntry >= cache.EntryCount()) return nullptr;
    return &cache.entries[static_cast<size_t>(cache.currentEntry)];
}

// Appends without letting a failed allocation escape: the entry keeps its values as they were.
bool AppendValue(ListCacheEntry& entry, ListCachedValue&& value) {
    try {
        entry.values.push_back(std::move(value));
        return true;
    } catch (const std::bad_alloc&) {
        LastError = kMemoryFull;
        return false;
    }
}

}  // namespace

// The caller owns the cache and gives it back through DisposeListColumnCaches.
ListValueCache* NewListValueCache() {
    auto* cache = new (std::nothrow) ListValueCache;
    if (cache == nullptr) LastError = kMemoryFull;
    return cache;
}

// After a false answer the last entry is still the previous row's, and values appended then would
// land in it.
bool BeginListCacheEntry(ListValueCache& cache) {
    try {
        cache.entries.emplace_back();
        return true;
    } catch (const std::bad_alloc&) {
        LastError = kMemoryFull;
        return false;
    }
}

bool AppendListFieldValue(ListValueCache& cache, const FieldArray& fields,
                          const RecordBuffer& record, FieldNumber field) {
    ListCacheEntry* entry = LastEntry(cache);
    if (entry == nullptr || !fields.HasField(field)) return false;
    ListCachedValue value;
    const FieldType type = fields.Field(field).type;
    value.type = static_cast<uint8_t>(type);
    value.source = ListValueSource::Field;
    value.field = GetRecordFieldValue(record, field);
    // The record's bytes go when the row is released; the cache keeps its own.
    if (const auto* bytes = std::get_if<ByteSpan>(&value.field)) {
        try {
            value.bytes.assign(bytes->begin(), bytes->end());
        } catch (const std::bad_alloc&) {
            LastError = kMemoryFull;
            return false;
        }
        // The span must refer to this value's own copy before the value is moved into the entry.
        // It relies on `bytes` keeping its buffer when moved; a container that holds short
        // contents inline would leave the span dangling.
        value.field = ByteSpan(value.bytes);
    }
    return AppendValue(*entry, std::move(value));
}

bool AppendListVariableValue(ListValueCache& cache, const ValueCell& value, ListValueMark mark) {
    ListCacheEntry* entry = LastEntry(cache);
    if (entry == nullptr) return false;
    ListCachedValue cached;
    cached.type = static_cast<uint8_t>(value.type);
    cached.source = ListValueSource::Variable;
    cached.flags = mark == ListValueMark::Marked ? ListCachedValue::kMarkedValue : 0;
    // A duplicate is needed because the variable can change with the next row's methods.
    const bool copied = DuplicateValueCell(value, *cached.variable);
    // An undefined variable is a legitimate value and is stored, which keeps later values in their
    // places. For any other, a copy that fails or comes out undefined stores nothing.
    if (!value.IsUndefined() && (!copied || cached.variable->IsUndefined())) return false;
    return AppendValue(*entry, std::move(cached));
}

const ListCachedValue* NextListCachedValue(ListValueCache& cache, ListValueMark* mark) {
    ListCacheEntry* entry = EntryBeingRead(cache);
    if (entry == nullptr) return nullptr;
    // The index advances even past the end. With 2 values, the third call gets null and leaves
    // currentValue at 3; `mark` is not touched then.
    const int32_t index = cache.currentValue++;
    if (index < 0 || static_cast<size_t>(index) >= entry->values.size()) return nullptr;
    const ListCachedValue& value = entry->values[static_cast<size_t>(index)];
    if (mark != nullptr) *mark = value.Mark();
    return &value;
}

// There is no check against the end: past the last entry, reads give null and the highlight is
// false.
void NextListCacheEntry(ListValueCache& cache) {
    ++cache.currentEntry;
    cache.currentValue = 0;
}

// Reading starts at the header's entry, so a reader has to step once before the first row. The
// recorded values stay.
void RewindListValueCache(ListValueCache& cache) {
    cache.currentEntry = 0;
    cache.currentValue = 0;
    cache.recording = false;
}

bool GetListCacheHighlight(const ListValueCache& cache) {
    if (cache.currentEntry < 0 || cache.currentEntry >= cache.EntryCount()) return false;
    return cache.entries[static_cast<size_t>(cache.currentEntry)].highlight;
}

void SetListCacheHighlight(ListValueCache& cache, bool highlight) {
    // While recording, the entry being read stays at the first (the header's), so the row's
    // highlight belongs to the entry last begun.
    ListCacheEntry* entry = cache.recording ? LastEntry(cache) : EntryBeingRead(cache);
    if (entry != nullptr) entry->highlight = highlight;
}

// The entry itself stays in the cache with its highlight, so the indexes of the others do not
// shift.
void FreeListCacheEntry(ListCacheEntry& entry) {
    for (ListCachedValue& value : entry.values) ClearValueCell(*value.variable);
    entry.values.clear();
    entry.values.shrink_to_fit();
}

void DisposeListColumnCaches(ListValueCache*& cache) {
    if (cache == nullptr) return;
    for (ListCacheEntry& entry : cache->entries) FreeListCacheEntry(entry);
    // The caller's pointer is set to null along with the delete, so calling again does nothing.
    delete std::exchange(cache, nullptr);
}

}  // namespace kz
