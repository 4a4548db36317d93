// Named sets and named selections. Each belongs to its process, unless its name carries the
// interprocess prefix. Nothing here yields.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "db/engine/selections/selection.h"
#include "platform/pstring.h"
#include "platform/result_or.h"

namespace kz {

// Syntax errors, for the caller to raise.
constexpr ResultCode kSetsOfDifferentTables = 35;
constexpr ResultCode kNoSuchSet = 39;

// The set of a list's highlighted records, and the one that set commands name by default.
inline constexpr char kUserSetName[] = "UserSet";

struct NamedSet {
    PString80 name;
    TableNumber table = 0;
    // The selection's position when the set was made from it.
    int32_t currentRecord = kNoRecord;
    RecordBitmap records;
};

struct NamedSelection {
    PString80 name;
    TableNumber table = 0;
    int32_t position = 0;
    Selection selection;
};

// The process's own sets or named selections as they were before its transaction first touched
// them, absent ones too, so that cancelling it can put them back. Interprocess ones are everyone's
// and stay as they are.
template <typename Named>
struct UntouchedByTransaction {
    std::vector<std::pair<PString80, std::optional<Named>>> entries;
};

// The pointers are good until a set or selection of that name is deleted.
NamedSet* FindNamedSet(PStringView name);
NamedSet& FindOrCreateNamedSet(PStringView name);

void CreateEmptyNamedSet(PStringView name, TableNumber table);
void CreateSetFromSelection(PStringView name, TableNumber table);
void DeleteNamedSet(PStringView name);
int32_t CountNamedSetRecords(PStringView name);

// Makes the set the selection of its table. Null when there is no such set.
const NamedSet* UseNamedSet(PStringView name);

enum class SetMembership { Add, Remove };
enum class SetOperation { Union, Intersection, Difference };

// These fail with kNoSuchSet or kSetsOfDifferentTables, changing nothing. The first adds or removes
// the table's current record, and does nothing to a set of another table.
[[nodiscard]] ResultCode ChangeSetMembership(PStringView name, TableNumber table,
                                             SetMembership change);
[[nodiscard]] ResultCode CopyNamedSet(PStringView source, PStringView destination);
[[nodiscard]] ResultCode CombineNamedSets(PStringView first, PStringView second, PStringView result,
                                          SetOperation operation);

// False, too, when there is no such set.
bool IsCurrentRecordInSet(PStringView name);

// The set "LockedSet" gathers the records that an operation had to pass over as being in use.
void ClearLockedSet(TableNumber table);
void AddToLockedSet(TableNumber table, RecordNumber record);

NamedSelection& FindOrCreateNamedSelection(PStringView name);
NamedSelection* FindNamedSelection(PStringView name);
void CopyToNamedSelection(PStringView name, TableNumber table);
// Leaves the table's selection empty.
void CutToNamedSelection(PStringView name, TableNumber table);
// These fail with kNoSuchNamedSelection.
[[nodiscard]] ResultCode UseNamedSelectionByName(PStringView name);
[[nodiscard]] ResultCode ClearNamedSelectionByName(PStringView name);
// Its records in order. Fails with kNoSuchNamedSelection too when it holds another table's.
ResultOr<std::vector<RecordNumber>> NamedSelectionRecordNumbers(TableNumber table,
                                                                PStringView name);

// The sets' and the named selections' share of RenumberTransactionRecords.
void RenumberNamedSets(TableNumber table, std::span<const RecordNumber> numbers);

// When the running process's transaction ends: cancelled, the sets and named selections that it
// touched are put back as they were before it; validated, they are kept as they are.
void RestoreSetsBeforeTransaction();
void ForgetSetsBeforeTransaction();

// Deletes the interprocess sets and named selections.
void ClearInterprocessSets();

}  // namespace kz
