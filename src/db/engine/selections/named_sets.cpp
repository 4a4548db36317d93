/*
 * Keeps named sets and named selections, some belonging to one process and some shared by all,
 * with the prefix of the name choosing the list. Each access by name goes through a Place, which
 * during a transaction first copies the process's own entry as it was. A cancel puts those copies
 * back and a validation forgets them. Entries in the shared lists are not copied, so a cancel
 * leaves changes to them standing, apart from renumbering.
 */
#include "db/engine/selections/named_sets.h"

#include <algorithm>

#include "db/engine/errors.h"
#include "db/engine/process_state.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/structure.h"
#include "language/code/vocabulary.h"
#include "language/text/collation.h"

namespace kz {
namespace {

// Has no interprocess prefix, so each process gathers its own.
constexpr PStringView kLockedSet = "LockedSet";

// Lists, so that a pointer to one entry stays valid while others are added or removed.
std::list<NamedSet> InterprocessSets;
std::list<NamedSelection> InterprocessSelections;

size_t InterprocessPrefixLength(std::string_view name) {
    using namespace std::string_view_literals;
    for (const std::string_view prefix :
         {GetSyntaxText(SyntaxText::InterprocessPrefix), "<>"sv, "\xD7"sv}) {
        // An empty prefix would match any name and return 0 before the other spellings were tried.
        // "<>Temp" gives 2, and a name without a prefix gives 0.
        if (!prefix.empty() && name.starts_with(prefix)) return prefix.size();
    }
    return 0;
}

// However the prefix is spelt.
std::string_view BareName(std::string_view name) {
    return name.substr(InterprocessPrefixLength(name));
}

// Ignores the prefix, so "Temp" and "<>Temp" are the same here. What keeps them apart is that they
// are looked up in different lists.
bool SameName(std::string_view one, std::string_view other) {
    return SameText(BareName(one), BareName(other));
}

// The list that a name chooses, and the entry of that name in it. Inside a transaction, the first
// touch of one of the process's own entries keeps a copy of it, since the caller may change what it
// is given.
template <typename Named>
class Place {
public:
    Place(PStringView name, std::list<Named>& own, std::list<Named>& interprocess,
          UntouchedByTransaction<Named>& untouched)
        : name_(name),
          list_(InterprocessPrefixLength(name) != 0 ? interprocess : own),
          untouched_(&list_ == &own && CurrentDatabaseState().transaction ? &untouched : nullptr) {}

    // Gives a pointer that can be written through, so a copy is kept even if the caller only
    // reads.
    Named* Find() const {
        KeepUntouched();
        return Lookup();
    }

    Named& FindOrCreate() const {
        // Find runs first, so for a new name the transaction notes that there was no entry before
        // one is added.
        if (Named* found = Find()) return *found;
        list_.emplace_back().name = name_;
        return list_.back();
    }

    bool Delete() const {
        KeepUntouched();
        return list_.remove_if([&](const Named& each) { return SameName(each.name, name_); }) != 0;
    }

private:
    Named* Lookup() const {
        const auto found = std::ranges::find_if(
            list_, [&](const Named& each) { return SameName(each.name, name_); });
        return found == list_.end() ? nullptr : &*found;
    }

    void KeepUntouched() const {
        if (!untouched_) return;
        auto& entries = untouched_->entries;
        const auto kept = std::ranges::find_if(
            entries, [&](const auto& entry) { return SameName(entry.first, name_); });
        // Only the first touch counts; a later copy would hold changes made inside the
        // transaction.
        if (kept != entries.end()) return;
        const Named* found = Lookup();
        // An empty optional records that the name did not exist, so that a cancel removes what was
        // created under it.
        entries.emplace_back(name_, found ? std::optional<Named>(*found) : std::nullopt);
    }

    PString80 name_;
    std::list<Named>& list_;
    // Null outside a transaction and for the shared lists. Its initialiser compares `list_`, so it
    // has to be declared after it.
    UntouchedByTransaction<Named>* untouched_;
};

// Puts each entry back as it was kept, in the list where it was.
template <typename Named>
void PutBack(UntouchedByTransaction<Named>& untouched, std::list<Named>& list) {
    for (auto& [name, before] : untouched.entries) {
        // Removes the present entry whether or not a copy follows, which undoes creation, change
        // and deletion alike. The entry may end up elsewhere in the list, which does not matter as
        // lookups go by name.
        list.remove_if([&](const Named& each) { return SameName(each.name, name); });
        if (before) list.push_back(std::move(*before));
    }
    untouched.entries.clear();
}

Place<NamedSet> SetPlace(PStringView name) {
    DatabaseProcessState& process = CurrentDatabaseState();
    return {name, process.sets, InterprocessSets, process.setsBeforeTransaction};
}

Place<NamedSelection> SelectionPlace(PStringView name) {
    DatabaseProcessState& process = CurrentDatabaseState();
    return {name, process.namedSelections, InterprocessSelections,
            process.selectionsBeforeTransaction};
}

void StoreSet(PStringView name, TableNumber table, int32_t currentRecord, RecordBitmap records) {
    NamedSet& set = FindOrCreateNamedSet(name);
    set.table = table;
    set.currentRecord = currentRecord;
    // Taken by value, so when source and destination are the same set, its records were copied
    // before being overwritten.
    set.records = std::move(records);
}

}  // namespace

NamedSet* FindNamedSet(PStringView name) {
    return SetPlace(name).Find();
}

NamedSet& FindOrCreateNamedSet(PStringView name) {
    return SetPlace(name).FindOrCreate();
}

void CreateEmptyNamedSet(PStringView name, TableNumber table) {
    StoreSet(name, table, kNoRecord, {});
}

void CreateSetFromSelection(PStringView name, TableNumber table) {
    const TableState& state = TableStateOf(table);
    StoreSet(name, table, state.position, state.selection.ToBitmap());
}

void DeleteNamedSet(PStringView name) {
    SetPlace(name).Delete();
}

int32_t CountNamedSetRecords(PStringView name) {
    const NamedSet* set = FindNamedSet(name);
    return set ? set->records.Count() : 0;
}

const NamedSet* UseNamedSet(PStringView name) {
    const NamedSet* set = FindNamedSet(name);
    if (!set || !IsTableNumber(set->table)) return nullptr;
    MakeSelectionFromBitmap(set->records, set->table);
    TableState& state = TableStateOf(set->table);
    // ReplaceSelection has just set the position to 0, and it stays there unless the remembered
    // position lies within the new selection.
    if (state.selection.At(set->currentRecord) != kNoRecord) state.position = set->currentRecord;
    return set;
}

ResultCode ChangeSetMembership(PStringView name, TableNumber table, SetMembership change) {
    NamedSet* set = FindNamedSet(name);
    if (!set) return kNoSuchSet;
    const RecordNumber record = TableStateOf(table).recordNumber;
    // A set of another table, or no current record, changes nothing and is still no error.
    if (set->table != table || record < 0) return kNoError;
    change == SetMembership::Add ? set->records.Add(record) : set->records.Remove(record);
    return kNoError;
}

ResultCode CopyNamedSet(PStringView source, PStringView destination) {
    const NamedSet* set = FindNamedSet(source);
    if (!set) return kNoSuchSet;
    StoreSet(destination, set->table, set->currentRecord, set->records);
    return kNoError;
}

ResultCode CombineNamedSets(PStringView first, PStringView second, PStringView result,
                            SetOperation operation) {
    const NamedSet* left = FindNamedSet(first);
    const NamedSet* right = FindNamedSet(second);
    if (!left || !right) return kNoSuchSet;
    if (left->table != right->table) return kSetsOfDifferentTables;

    // Works on a copy, so the result may bear the name of either operand.
    RecordBitmap records = left->records;
    // From {1, 2, 3} and {2, 3, 4}, the union is {1, 2, 3, 4}, the intersection {2, 3} and the
    // difference {1}.
    switch (operation) {
        case SetOperation::Union: records.UniteWith(right->records); break;
        case SetOperation::Intersection: records.IntersectWith(right->records); break;
        case SetOperation::Difference: records.Subtract(right->records); break;
    }
    const int32_t current = records.Contains(left->currentRecord) ? left->currentRecord : 0;
    StoreSet(result, left->table, current, std::move(records));
    return kNoError;
}

bool IsCurrentRecordInSet(PStringView name) {
    const NamedSet* set = FindNamedSet(name);
    if (!set || !IsTableNumber(set->table)) return false;
    const TableState& state = TableStateOf(set->table);
    // Goes by the selection's position, where ChangeSetMembership goes by the number of the record
    // in hand.
    return set->records.Contains(state.selection.At(state.position));
}

void ClearLockedSet(TableNumber table) {
    CreateEmptyNamedSet(kLockedSet, table);
}

void AddToLockedSet(TableNumber table, RecordNumber record) {
    NamedSet& set = FindOrCreateNamedSet(kLockedSet);
    // ClearLockedSet refills the same list entry, so the reference stays good for the line below.
    if (set.table != table) ClearLockedSet(table);
    set.records.Add(record);
}

NamedSelection* FindNamedSelection(PStringView name) {
    return SelectionPlace(name).Find();
}

NamedSelection& FindOrCreateNamedSelection(PStringView name) {
    return SelectionPlace(name).FindOrCreate();
}

void CopyToNamedSelection(PStringView name, TableNumber table) {
    const TableState& state = TableStateOf(table);
    NamedSelection& named = FindOrCreateNamedSelection(name);
    // The right side is built in full before it is assigned, so reading `named.name` there is fine
    // and keeps the spelling that the entry was created with.
    named = {named.name, table, state.position, state.selection};
}

void CutToNamedSelection(PStringView name, TableNumber table) {
    CopyToNamedSelection(name, table);
    // Must come after the copy, which reads both the selection and the position that this resets.
    ReplaceSelection(table, {});
}

ResultCode UseNamedSelectionByName(PStringView name) {
    const NamedSelection* named = FindNamedSelection(name);
    if (!named || !IsTableNumber(named->table)) return kNoSuchNamedSelection;
    ReplaceSelection(named->table, named->selection);
    // Set after ReplaceSelection, which would otherwise put it back to 0.
    TableStateOf(named->table).position = named->position;
    return kNoError;
}

ResultCode ClearNamedSelectionByName(PStringView name) {
    return SelectionPlace(name).Delete() ? kNoError : kNoSuchNamedSelection;
}

ResultOr<std::vector<RecordNumber>> NamedSelectionRecordNumbers(TableNumber table,
                                                                PStringView name) {
    const NamedSelection* named = FindNamedSelection(name);
    // A named selection of another table is treated as if the name did not exist.
    if (!named || named->table != table) return Failure{kNoSuchNamedSelection};
    std::vector<RecordNumber> records(static_cast<size_t>(named->selection.Count()));
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = named->selection.At(static_cast<int32_t>(i));
    return records;
}

void RenumberNamedSets(TableNumber table, std::span<const RecordNumber> numbers) {
    DatabaseProcessState& process = CurrentDatabaseState();
    // The shared sets are included because this process may have put records created in its
    // transaction there.
    for (std::list<NamedSet>* sets : {&process.sets, &InterprocessSets}) {
        for (NamedSet& set : *sets) {
            if (set.table == table) RenumberBitmap(set.records, numbers);
        }
    }
    for (std::list<NamedSelection>* selections :
         {&process.namedSelections, &InterprocessSelections}) {
        for (NamedSelection& named : *selections) {
            if (named.table == table)
                named.position = named.selection.Renumber(numbers, named.position);
        }
    }
}

void RestoreSetsBeforeTransaction() {
    DatabaseProcessState& process = CurrentDatabaseState();
    PutBack(process.setsBeforeTransaction, process.sets);
    PutBack(process.selectionsBeforeTransaction, process.namedSelections);
}

void ForgetSetsBeforeTransaction() {
    DatabaseProcessState& process = CurrentDatabaseState();
    // Copies left behind would make KeepUntouched in the next transaction believe that these names
    // had already been kept.
    process.setsBeforeTransaction.entries.clear();
    process.selectionsBeforeTransaction.entries.clear();
}

// Pointers and references into the shared lists, as given out by the find functions, are no longer
// valid after this.
void ClearInterprocessSets() {
    InterprocessSets.clear();
    InterprocessSelections.clear();
}

}  // namespace kz
