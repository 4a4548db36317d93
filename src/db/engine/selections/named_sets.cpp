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

constexpr PStringView kLockedSet = "LockedSet";

std::list<NamedSet> InterprocessSets;
std::list<NamedSelection> InterprocessSelections;

size_t InterprocessPrefixLength(std::string_view name) {
    using namespace std::string_view_literals;
    for (const std::string_view prefix :
         {GetSyntaxText(SyntaxText::InterprocessPrefix), "<>"sv, "\xD7"sv}) {
        if (!prefix.empty() && name.starts_with(prefix)) return prefix.size();
    }
    return 0;
}

// The list that a name chooses, and the entry of that name in it.
template <typename Named>
class Place {
public:
    Place(PStringView name, std::list<Named>& own, std::list<Named>& interprocess)
        : name_(name), list_(InterprocessPrefixLength(name) != 0 ? interprocess : own) {}

    Named* Find() const {
        const auto found =
            std::ranges::find_if(list_, [&](const Named& each) { return IsIt(each); });
        return found == list_.end() ? nullptr : &*found;
    }

    Named& FindOrCreate() const {
        if (Named* found = Find()) return *found;
        list_.emplace_back().name = name_;
        return list_.back();
    }

    bool Delete() const {
        return list_.remove_if([&](const Named& each) { return IsIt(each); }) != 0;
    }

private:
    // However the prefix is spelt.
    static std::string_view Bare(std::string_view name) {
        return name.substr(InterprocessPrefixLength(name));
    }
    bool IsIt(const Named& entry) const { return SameText(Bare(entry.name), Bare(name_)); }

    PString80 name_;
    std::list<Named>& list_;
};

Place<NamedSet> SetPlace(PStringView name) {
    return {name, CurrentDatabaseState().sets, InterprocessSets};
}

Place<NamedSelection> SelectionPlace(PStringView name) {
    return {name, CurrentDatabaseState().namedSelections, InterprocessSelections};
}

void StoreSet(PStringView name, TableNumber table, int32_t currentRecord, RecordBitmap records) {
    NamedSet& set = FindOrCreateNamedSet(name);
    set.table = table;
    set.currentRecord = currentRecord;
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
    if (state.selection.At(set->currentRecord) != kNoRecord) state.position = set->currentRecord;
    return set;
}

ResultCode ChangeSetMembership(PStringView name, TableNumber table, SetMembership change) {
    NamedSet* set = FindNamedSet(name);
    if (!set) return kNoSuchSet;
    const RecordNumber record = TableStateOf(table).recordNumber;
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

    RecordBitmap records = left->records;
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
    return set->records.Contains(state.selection.At(state.position));
}

void ClearLockedSet(TableNumber table) {
    CreateEmptyNamedSet(kLockedSet, table);
}

void AddToLockedSet(TableNumber table, RecordNumber record) {
    NamedSet& set = FindOrCreateNamedSet(kLockedSet);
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
    named = {named.name, table, state.position, state.selection};
}

void CutToNamedSelection(PStringView name, TableNumber table) {
    CopyToNamedSelection(name, table);
    ReplaceSelection(table, {});
}

ResultCode UseNamedSelectionByName(PStringView name) {
    const NamedSelection* named = FindNamedSelection(name);
    if (!named || !IsTableNumber(named->table)) return kNoSuchNamedSelection;
    ReplaceSelection(named->table, named->selection);
    TableStateOf(named->table).position = named->position;
    return kNoError;
}

ResultCode ClearNamedSelectionByName(PStringView name) {
    return SelectionPlace(name).Delete() ? kNoError : kNoSuchNamedSelection;
}

ResultOr<std::vector<RecordNumber>> NamedSelectionRecordNumbers(TableNumber table,
                                                                PStringView name) {
    const NamedSelection* named = FindNamedSelection(name);
    if (!named || named->table != table) return Failure{kNoSuchNamedSelection};
    std::vector<RecordNumber> records(static_cast<size_t>(named->selection.Count()));
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = named->selection.At(static_cast<int32_t>(i));
    return records;
}

void RenumberNamedSets(TableNumber table, std::span<const RecordNumber> numbers) {
    DatabaseProcessState& process = CurrentDatabaseState();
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

void ClearInterprocessSets() {
    InterprocessSets.clear();
    InterprocessSelections.clear();
}

}  // namespace kz
