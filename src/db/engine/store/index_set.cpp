/*
 * Ties the indexes in the data file to the fields of the structure and keeps them filled. Load
 * comes first: it adopts the catalog's entries that the structure still wants and erases the
 * others. CreateMissing then makes what is lacking, and repeated BuildFurther calls fill an index
 * from the stored records until it is complete. `indexes_` owns each Index at the place that is
 * its number, while `byTable_` and the field descriptors refer to it, so Adopt and Drop must keep
 * all three in step.
 */
#include "db/engine/store/index_set.h"

#include <algorithm>
#include <limits>

#include "db/engine/errors.h"
#include "db/engine/indexes/index_key.h"
#include "db/files/structure.h"

namespace kz::storage {
namespace {

// Sorting a batch before inserting it visits each page of the index once at most.
constexpr size_t kKeysPerBatch = 8192;
// Counts the bytes of the records read, not of their keys, so large records with few keys also end
// a batch, at 4 MiB.
constexpr size_t kBytesPerBatch = 4 << 20;

// The table or subtable whose field the index is for; null when the structure does not ask for it.
FieldArray* FindOwner(const IndexEntry& entry) {
    if (!IsTableNumber(entry.table) || entry.path.empty()) return nullptr;
    FieldArray* owner = &TableFields(entry.table);
    // For the path 3, 7 this steps into the subtable of field 3, and field 7 is looked up there.
    for (const FieldNumber field : std::span(entry.path).first(entry.path.size() - 1)) {
        owner = owner->HasField(field) ? owner->Field(field).subtable.get() : nullptr;
        if (!owner) return nullptr;
    }
    if (!owner->HasField(entry.path.back())) return nullptr;
    const FieldDescriptor& field = owner->Field(entry.path.back());
    // An index of another type counts as unwanted, since its keys were made from values of that
    // type.
    const bool wanted = field.Has(kFieldIndexed) && field.type == entry.type;
    return wanted && IsKeyFieldType(field.type) ? owner : nullptr;
}

// The structure keeps the index numbers that the fields had when it was last written, which a
// crash can leave pointing at an index that the data file never got, or at another field's.
// Only the data file's own list of indexes says which field has one.
void ForgetIndexNumbers(FieldArray& fields) {
    for (FieldDescriptor& field : fields.descriptors) {
        field.indexNumber = kNoIndex;
        field.Set(kFieldIndexPending, false);
        if (field.subtable) ForgetIndexNumbers(*field.subtable);
    }
}

}  // namespace

// The record number at the end keeps equal values apart and puts them in the order of their
// records.
std::string IndexEntryKey(std::string_view prefix, std::string_view valueKey, RecordNumber record) {
    std::string key;
    key.reserve(prefix.size() + valueKey.size() + sizeof record);
    AppendBigEndian(key.append(prefix).append(valueKey), static_cast<uint32_t>(record));
    return key;
}

ResultOr<std::vector<std::string>> Index::KeysOf(MaybeRecord stored) const {
    std::vector<std::string> keys;
    const auto add = [&](const FieldValue& value) { AppendIndexKey(value, keys.emplace_back()); };
    if (stored && !ForEachStoredValue(TableFields(table), *stored, path, add)) {
        return Failure{kDataDamaged};
    }
    // A path through a subtable can yield the same key more than once. Update looks keys up by
    // binary search, so the list has to be sorted.
    if (keys.size() > 1) {
        std::ranges::sort(keys);
        keys.erase(std::ranges::unique(keys).begin(), keys.end());
    }
    return keys;
}

ResultCode Index::Update(const Tree& target, std::string_view prefix, RecordNumber record,
                         MaybeRecord before, MaybeRecord after) const {
    // Both lists are made before the first change, so a damaged record leaves the target as it
    // was. A null `before` stands for a new record, a null `after` for a deleted one.
    const auto [oldError, oldKeys] = KeysOf(before);
    const auto [newError, newKeys] = KeysOf(after);
    if (oldError || newError) return kDataDamaged;
    // From keys a, b to b, c: a is removed, c is added and b is not touched.
    for (const std::string& key : oldKeys) {
        if (std::ranges::binary_search(newKeys, key)) continue;
        if (const ResultCode error = target.Remove(IndexEntryKey(prefix, key, record)))
            return error;
    }
    for (const std::string& key : newKeys) {
        if (std::ranges::binary_search(oldKeys, key)) continue;
        if (const ResultCode error = target.Put(IndexEntryKey(prefix, key, record))) return error;
    }
    return kNoError;
}

// The descriptors belong to the structure and remain, so they must not keep the numbers of indexes
// that are gone.
IndexSet::~IndexSet() {
    for (const auto& index : indexes_) {
        if (index) index->Field().indexNumber = kNoIndex;
    }
}

ResultCode IndexSet::Load() {
    for (const TableRow& row : TableDirectory) ForgetIndexNumbers(*row.fields);
    const auto [error, entries] = catalog_.Indexes();
    for (const IndexEntry& entry : entries) {
        if (FieldArray* owner = FindOwner(entry)) {
            Adopt(entry, *owner);
        } else if (const ResultCode erasing = Erase(entry)) {
            return erasing;
        }
    }
    return error;
}

ResultCode IndexSet::CreateMissing() {
    for (const TableRow& row : TableDirectory) {
        if (const ResultCode error = CreateMissingIn(*row.fields)) return error;
    }
    return kNoError;
}

ResultCode IndexSet::CreateMissingIn(FieldArray& fields) {
    for (FieldNumber number = 1; number <= fields.FieldCount(); ++number) {
        const FieldDescriptor& field = fields.Field(number);
        ResultCode error = kNoError;
        if (field.subtable) {
            error = CreateMissingIn(*field.subtable);
        } else if (field.Has(kFieldIndexed) && !field.HasIndex() && IsKeyFieldType(field.type)) {
            error = Create(fields, number, Tree::kFull);
        }
        if (error) return error;
    }
    return kNoError;
}

ResultCode IndexSet::Create(FieldArray& fields, FieldNumber field, int fill) {
    if (indexes_.size() == std::numeric_limits<IndexNumber>::max()) return kTableFull;
    IndexEntry entry{GetOwningTableNumber(fields), PathToField(fields, field),
                     fields.Field(field).type};
    // With no records there is nothing to build, so the index starts out complete; otherwise
    // BuildFurther has to fill it.
    entry.complete = catalog_.Table(entry.table).recordCount == 0;
    const ResultCode error = pager_.Change([&] {
        Tree tree{&pager_, kNoPage, PageUse::Index};
        if (const ResultCode creating = tree.Create()) return creating;
        entry.root = tree.root;
        return catalog_.PutIndex(entry);
    });
    // Adopted after the change has succeeded, so that no field points at an index that the file
    // lacks.
    if (!error) Adopt(entry, fields).tree.fill = fill;
    return error;
}

Index& IndexSet::Adopt(const IndexEntry& entry, FieldArray& owner) {
    // Takes the first emptied place and leaves the other numbers alone: once 1 of 0, 1, 2 is
    // dropped, the next index gets number 1, with a new serial.
    auto place = std::find(indexes_.begin(), indexes_.end(), nullptr);
    if (place == indexes_.end()) place = indexes_.emplace(place);
    *place = std::make_unique<Index>(
        Index{entry, &owner, Tree{&pager_, entry.root, PageUse::Index}, ++lastSerial_});
    // The Index keeps this address when `indexes_` grows, because the vector moves just the
    // pointers; `byTable_` depends on that.
    Index& index = **place;
    byTable_[static_cast<size_t>(entry.table)].push_back(&index);
    index.Field().indexNumber = static_cast<IndexNumber>(place - indexes_.begin());
    index.Field().Set(kFieldIndexed);
    index.Field().Set(kFieldIndexPending, !entry.complete);
    return index;
}

ResultCode IndexSet::Drop(IndexNumber number) {
    Index* index = Find(number);
    if (!index) return kNoError;
    // The file comes first, so a failure leaves the index in every list. The object goes last,
    // because the lines between still read it.
    if (const ResultCode error = Erase(*index)) return error;
    index->Field().indexNumber = kNoIndex;
    std::erase(byTable_[static_cast<size_t>(index->table)], index);
    indexes_[static_cast<size_t>(number)].reset();
    return kNoError;
}

ResultCode IndexSet::Erase(const IndexEntry& entry) {
    return pager_.Change([&] {
        const ResultCode error = Tree{&pager_, entry.root, PageUse::Index}.Drop();
        return error ? error : catalog_.RemoveIndex(entry);
    });
}

// Saves and deletes keep an incomplete index up to date like any other, and adding a key twice is
// harmless. So a build can be interrupted anywhere, and can start over after a crash.
ResultCode IndexSet::BuildFurther(Index& index) {
    RecordTreeCursor cursor({catalog_.RecordsOf(index.table)});
    std::vector<std::string> batch;
    RecordNumber next = index.builtUpTo;
    bool reachedEnd = false;
    for (size_t bytes = 0; batch.size() < kKeysPerBatch && bytes < kBytesPerBatch;) {
        const MaybeRecord stored = cursor.SeekFrom(next);
        // Also true when the cursor has failed, so its error must be looked at before the index
        // can be marked complete.
        if ((reachedEnd = !stored)) break;
        const auto [error, keys] = index.KeysOf(stored);
        if (error) return error;
        for (const std::string& key : keys)
            batch.push_back(IndexEntryKey({}, key, cursor.Number()));
        bytes += stored->size();
        next = cursor.Number() + 1;
    }
    if (cursor.Error()) return cursor.Error();

    std::ranges::sort(batch);
    for (const std::string& key : batch) {
        if (const ResultCode error = pager_.Change([&] { return index.tree.Put(key); }))
            return error;
    }
    // Moves on once the whole batch is in. After a failure the same records are read again, and
    // keys already there are put once more.
    index.builtUpTo = next;
    return reachedEnd ? MarkComplete(index) : kNoError;
}

ResultCode IndexSet::MarkComplete(Index& index) {
    const ResultCode error = pager_.Change([&] {
        pager_.Edit(index.complete) = true;
        return catalog_.PutIndex(index);
    });
    // Reads the flag back, so that the field agrees with the index whether or not the change
    // succeeded.
    index.Field().Set(kFieldIndexPending, !index.complete);
    return error;
}

Index* IndexSet::Find(IndexNumber number) const {
    const auto place = static_cast<size_t>(number);
    return place < indexes_.size() ? indexes_[place].get() : nullptr;
}

// The serial tells a remembered index from a later one in its place: number 1 with serial 2 finds
// nothing once an index with serial 4 has taken number 1.
Index* IndexSet::Find(IndexNumber number, uint32_t serial) const {
    Index* index = Find(number);
    return index && index->serial == serial ? index : nullptr;
}

IndexNumber IndexSet::FirstIncomplete() const {
    for (const auto& index : indexes_) {
        if (index && !index->complete) return index->Field().indexNumber;
    }
    return kNoIndex;
}

}  // namespace kz::storage
