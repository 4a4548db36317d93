/*
 * Keeps the directory of a data file in one tree: table counters, index descriptions, free record
 * numbers and scratch trees, told apart by the first letter of the key. Load comes first and fills
 * `counters`, which then change in memory until Save writes those that differ from `saved_`. The
 * other entries go straight to the tree inside a change. Lists are read through ForEachEntry,
 * which turns an unreadable entry into kDataDamaged.
 */
#include "db/engine/store/catalog.h"

#include "db/engine/errors.h"
#include "db/engine/storage/long_values.h"

namespace kz::storage {
namespace {

constexpr PageId kCatalogRoot = 1;

constexpr char kFreeNumberTag = 'F';
constexpr char kHeaderTag = 'H';
constexpr char kIndexTag = 'I';
constexpr char kScratchTag = 'S';
constexpr char kTableTag = 'T';

std::string TableKey(char tag, int table) {
    return {tag, static_cast<char>(table)};
}

// Big-endian bytes sort as the numbers do: 255 (00 00 00 FF) comes before 256 (00 00 01 00).
// TakeRecordNumber relies on this to find the lowest.
std::string WithNumber(std::string key, uint32_t number) {
    AppendBigEndian(key, number);
    return key;
}

// Table 2 with the path 3, 7 gives 'I', 2, 0, 3, 0, 7, so a field has one entry at most.
std::string IndexKey(const IndexEntry& index) {
    ByteWriter fields;
    for (const FieldNumber field : index.path) fields.I16(field);
    return TableKey(kIndexTag, index.table).append(AsText(fields.View()));
}

}  // namespace

Catalog::Catalog(Pager& pager) : tree_{&pager, kCatalogRoot, PageUse::Bookkeeping} {}

ResultCode Catalog::Load() {
    Pager& pager = *tree_.pager;
    if (pager.File().PageLimit() == 0) return pager.Change([&] { return tree_.Create(); });
    if (const ResultCode error = LoadCounters()) return error;
    // The roots are gathered before the first drop, because a drop removes an entry from the tree
    // that the listing walks.
    const auto [error, abandoned] = ScratchTrees();
    // One that cannot be dropped, on a full disk say, wastes room until the next opening.
    for (const PageId root : abandoned)
        DiscardResult(DropScratchTree(root),
                      "a scratch tree left behind is dropped when the store next opens");
    return error;
}

ResultCode Catalog::LoadCounters() {
    ResultCode error = ForEachEntry({kHeaderTag}, [&](ByteReader&, ByteReader& value) {
        counters.logCounter = value.I32();
        counters.changeCount = value.U64();
    });
    if (error) return error;
    error = ForEachEntry({kTableTag}, [&](ByteReader& key, ByteReader& value) {
        // Braces evaluate from left to right, so the reads follow the order in which PutCounters
        // writes.
        const TableEntry entry{value.U32(), value.I32(), value.I32(), value.I32()};
        const bool sound = entry.recordCount >= 0 && entry.recordCount <= entry.recordNumbers &&
                           entry.recordNumbers <= kMaxRecords;
        if (!sound) value.Fail();
        Table(key.U8()) = entry;
    });
    saved_ = counters;
    return error;
}

ResultCode Catalog::Save() {
    if (!NeedsSaving()) return kNoError;
    const ResultCode error = tree_.pager->Change([&] { return PutCounters(); });
    // After a failure `saved_` keeps the old values, so NeedsSaving stays true and the next Save
    // tries again.
    if (!error) saved_ = counters;
    return error;
}

ResultCode Catalog::PutCounters() {
    for (size_t table = 1; table < counters.tables.size(); ++table) {
        const TableEntry& entry = counters.tables[table];
        if (entry == saved_.tables[table]) continue;
        ByteWriter value;
        value.U32(entry.root);
        value.I32(entry.recordNumbers);
        value.I32(entry.recordCount);
        value.I32(entry.sequenceCounter);
        const std::string key = TableKey(kTableTag, static_cast<int>(table));
        if (const ResultCode error = tree_.Put(key, value.View())) return error;
    }
    ByteWriter header;
    header.I32(counters.logCounter);
    header.U64(counters.changeCount);
    return tree_.Put({&kHeaderTag, 1}, header.View());
}

ResultCode Catalog::EnsureTables(TableNumber count) {
    for (TableNumber table = 1; table <= count; ++table) {
        if (Table(table).root != kNoPage) continue;
        Tree records = RecordsOf(table);
        if (const ResultCode error = tree_.pager->Change([&] { return records.Create(); })) {
            return error;
        }
        // Set once the tree exists, so a call after a failure goes on with the tables that still
        // lack a root.
        Table(table).root = records.root;
    }
    return kNoError;
}

// Keys with a common prefix lie together, so the walk can stop at the first that differs. The
// readers view the cursor's own key and value: a visitor must copy what it keeps and leave the
// tree unchanged.
ResultCode Catalog::ForEachEntry(const std::string& prefix, const EntryVisitor& visit) const {
    TreeCursor cursor(tree_);
    for (bool more = cursor.Seek(prefix); more && cursor.Key().starts_with(prefix);
         more = cursor.Next()) {
        ByteReader key(AsBytes(cursor.Key().substr(prefix.size())));
        ByteReader value(cursor.Value());
        visit(key, value);
        if (!key.Ok() || !value.Ok()) return kDataDamaged;
    }
    // The loop also ends when the cursor fails; this tells that from a finished walk.
    return cursor.Error();
}

ResultOr<RecordNumber> Catalog::TakeRecordNumber(TableNumber table) {
    TableEntry& entry = tree_.pager->Edit(Table(table));
    if (entry.recordCount == kMaxRecords) return Failure{kTableFull};
    // Equal counts mean that no number is free: with 5 given out and 5 in use, the next is 5 and
    // both become 6. With 5 and 3, the count becomes 4 and the lowest 'F' entry is taken.
    if (entry.recordCount++ == entry.recordNumbers) return entry.recordNumbers++;

    const std::string prefix = TableKey(kFreeNumberTag, table);
    TreeCursor cursor(tree_);
    const bool found = cursor.Seek(prefix) && cursor.Key().starts_with(prefix) &&
                       cursor.Key().size() == prefix.size() + sizeof(RecordNumber) &&
                       TrailingNumber(cursor.Key()) < static_cast<uint32_t>(entry.recordNumbers);
    // The counts promised a free number, so finding none is damage. Fail keeps an earlier read
    // error.
    if (!found) cursor.Fail(kDataDamaged);
    if (const ResultCode error = found ? tree_.Remove(cursor.Key()) : cursor.Error()) {
        return Failure{error};
    }
    // The cursor holds its own copy of the key, which outlives the removed entry.
    return static_cast<RecordNumber>(TrailingNumber(cursor.Key()));
}

// recordNumbers stays as it is: freeing 2 while 0 to 4 are in use leaves 5 numbers and 4 records,
// and 2 is the next to be given out.
ResultCode Catalog::FreeRecordNumber(TableNumber table, RecordNumber record) {
    if (--tree_.pager->Edit(Table(table)).recordCount < 0) return kDataDamaged;
    return tree_.Put(WithNumber(TableKey(kFreeNumberTag, table), static_cast<uint32_t>(record)));
}

ResultCode Catalog::ForEachFreeNumber(TableNumber table,
                                      const std::function<void(RecordNumber)>& visit) const {
    return ForEachEntry(TableKey(kFreeNumberTag, table), [&](ByteReader& key, ByteReader&) {
        const uint32_t record = key.U32();
        // A number out of range does not reach `visit`; the failed key ends the walk with
        // kDataDamaged.
        record < kMaxRecords ? visit(static_cast<RecordNumber>(record)) : key.Fail();
    });
}

ResultOr<std::vector<IndexEntry>> Catalog::Indexes() const {
    std::vector<IndexEntry> indexes;
    const ResultCode error = ForEachEntry({kIndexTag}, [&](ByteReader& key, ByteReader& value) {
        IndexEntry& index = indexes.emplace_back();
        index.table = key.U8();
        while (!key.AtEnd()) index.path.push_back(key.I16());
        index.root = value.U32();
        index.type = FieldType{value.U8()};
        index.complete = value.U8() != 0;
    });
    if (error) return Failure{error};
    return indexes;
}

ResultCode Catalog::PutIndex(const IndexEntry& index) {
    ByteWriter value;
    value.U32(index.root);
    value.U8(static_cast<uint8_t>(index.type));
    value.U8(index.complete);
    return tree_.Put(IndexKey(index), value.View());
}

ResultCode Catalog::RemoveIndex(const IndexEntry& index) {
    return tree_.Remove(IndexKey(index));
}

ResultOr<std::vector<PageId>> Catalog::ScratchTrees() const {
    std::vector<PageId> roots;
    const ResultCode error = ForEachEntry(
        {kScratchTag}, [&](ByteReader& key, ByteReader&) { roots.push_back(key.U32()); });
    if (error) return Failure{error};
    return roots;
}

ResultCode Catalog::EnsureScratchTree(Tree& scratch) {
    if (scratch.root != kNoPage) return kNoError;
    tree_.pager->Edit(scratch) = {tree_.pager, kNoPage, PageUse::Records};
    const ResultCode error = scratch.Create();
    // Tree and entry belong to the caller's one change, so after a crash Load can find the tree by
    // its entry.
    return error ? error : tree_.Put(WithNumber({kScratchTag}, scratch.root));
}

ResultCode Catalog::DropScratchTree(PageId root) {
    // One change for both, so that no entry is left naming a tree whose pages are gone.
    return tree_.pager->Change([&] {
        const ResultCode error = Tree{tree_.pager, root, PageUse::Records}.Drop();
        return error ? error : tree_.Remove(WithNumber({kScratchTag}, root));
    });
}

}  // namespace kz::storage
