// Records, selections, sets, searching and sorting of the calling process's tables.
#include <cstring>
#include <optional>
#include <vector>

#include "api/entry/selector_table.h"
#include "db/engine/data_file.h"
#include "db/engine/queries/query.h"
#include "db/engine/queries/sort.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/stored_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "editors/query_editors.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/errors.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"

namespace kz {

namespace {

// The longest text that a criterion's value holds: its 42 bytes less the length byte.
constexpr uint8_t kDescending = 5;

// While a record is being written, calls made by process 1 do nothing at all.
bool HeldByRecordWrite() {
    return RecordWriteNesting != 0 && CurrentProcess != nullptr && CurrentProcess->number == 1;
}

LoadOptions BlockLoadOptions(const EntryParamBlock& block) {
    return {.relateOne = block.flag1 != 0, .relateMany = block.flag2 != 0};
}

void LoadAtPosition(const EntryParamBlock& block, int32_t position) {
    const TableNumber table = block.table;
    MakeRecordCurrent(GetSelectedRecordNumber(position, table), table);
    if (block.flag1 != 0 || block.flag2 != 0) {
        LoadRecord(kKeepCurrentRecord, table, BlockLoadOptions(block));
    }
}

// The frame of the record operations: the errors they raise become the result code.
template <typename Operation>
void RecordOperation(EntryParamBlock& block, Operation operation) {
    if (HeldByRecordWrite() || !CheckEntryTable(block)) return;
    ErrorVariable = 0;
    operation(TableStateOf(block.table));
    block.result = ErrorVariable;
}

// The set operations report no errors but a bad table.
template <typename Operation>
void SetOperation(EntryParamBlock& block, Operation operation) {
    if (HeldByRecordWrite() || !CheckEntryTable(block)) return;
    ErrorVariable = 0;
    operation();
    ErrorVariable = 0;
}

void EpCreateRecord(EntryParamBlock& block) {
    RecordOperation(
        block, [&](TableState&) { LoadRecord(kNewRecord, block.table, BlockLoadOptions(block)); });
}

void EpSaveRecord(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        if (!state.IsLoaded()) return;
        if (!state.IsNew()) {
            SaveModifiedRecord(block.table);
            return;
        }
        SaveNewRecord(block.table);
        if (state.recordNumber == kNewRecord) {
            SetSelectionSize(block.table, 0);
        } else {
            SelectOneRecord(block.table, state.recordNumber);
        }
    });
}

void EpNextRecord(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        if (state.position != kBeforeFirstRecord && state.position < state.selection.Count()) {
            ++state.position;
        }
        LoadAtPosition(block, state.position);
    });
}

void EpPreviousRecord(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        state.position = state.position < 1 || state.position == kBeforeFirstRecord
                             ? kBeforeFirstRecord
                             : state.position - 1;
        LoadAtPosition(block, state.position);
    });
}

void EpFirstRecord(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        state.position = 0;
        LoadAtPosition(block, 0);
    });
}

void EpGotoSelectedRecord(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        if (block.record < 0 || block.record >= state.selection.Count()) {
            ErrorVariable = KZResultBadRecord;
            return;
        }
        state.position = block.record;
        LoadAtPosition(block, state.position);
    });
}

// A record number that names no stored record answers 4002; either way the record at position 0
// of the selection becomes current.
void EpGotoRecord(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        state.position = 0;
        if (block.record >= 0 && RecordExists(block.record, block.table)) {
            SelectOneRecord(block.table, block.record);
        } else {
            ErrorVariable = KZResultBadRecord;
        }
        if (state.selection.Count() > 0) {
            const int16_t error = ErrorVariable;
            MakeRecordCurrent(GetSelectedRecordNumber(0, block.table), block.table);
            if (error != 0) ErrorVariable = error;
        }
    });
}

// The record at the position is read again, without the load options.
void EpReloadRecord(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        if (state.position < 0 || state.position >= state.selection.Count()) return;
        const RecordNumber record = GetSelectedRecordNumber(state.position, block.table);
        UnloadCurrentRecord(block.table);
        LoadRecord(record, block.table);
    });
}

// The current record in its stored form, in a new handle of the caller's.
void EpGetRecordHandle(EntryParamBlock& block) {
    block.reference = Ref32<void>(nullptr);
    RecordOperation(block, [&](TableState& state) {
        if (!state.IsLoaded()) return;
        const ByteVector stored = WriteStoredRecord(*state.record);
        const Handle handle = NewHandleFrom(stored);
        if (handle == nullptr) {
            ErrorVariable = kMemoryFull;
            return;
        }
        block.reference = Ref32<void>(static_cast<void*>(handle));
    });
}

// A record in its stored form, in a handle that stays the caller's, becomes the current record's
// values, every field marked changed; without a current record a new one is started for it. Bytes
// that are no stored record leave the current record as it was.
void EpSetRecordHandle(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        const Handle handle = LiveHandleFromValue(block.reference.Value());
        if (handle == nullptr) return;
        RecordPtr parsed = ParseStoredRecord(TableFields(block.table), HandleBytes(handle));
        if (parsed == nullptr) {
            ErrorVariable = kBadParameter;
            return;
        }
        if (!state.IsLoaded()) LoadRecord(kNewRecord, block.table);
        if (!state.IsLoaded()) return;
        MarkRecordFieldsChanged(*parsed);
        state.record = std::move(parsed);
        NoteCurrentRecordChanged(block.table);
    });
}

// For a package that changed the data by its own means: the next flush writes the file.
void EpMarkDatabaseModified(EntryParamBlock&) {
    MarkDataFileModified();
}

void EpRecordsInSelection(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) { block.number1 = state.selection.Count(); });
}

void EpDeleteSelection(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        ClearHighlightedRecords(block.table);
        DeleteSelection(block.table);
        state.position = 0;
        SetSelectionSize(block.table, 0);
    });
}

void EpBeforeSelection(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        block.number1 = state.position == kBeforeFirstRecord || state.selection.Count() == 0;
    });
}

void EpEndSelection(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        block.number1 =
            state.position != kBeforeFirstRecord && state.position >= state.selection.Count();
    });
}

void EpIsRecordLocked(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) { block.number1 = state.lockedElsewhere; });
}

void EpSetTableReadOnly(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) { state.readOnly = block.number1 == 1; });
}

void EpLoadRelatedOne(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        if (state.IsLoaded()) LoadRecord(kKeepCurrentRecord, block.table, {.relateOne = true});
    });
}

void EpLoadRelatedMany(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        if (state.IsLoaded()) LoadRecord(kKeepCurrentRecord, block.table, {.relateMany = true});
    });
}

void EpGetSelectedRecordNumber(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) { block.number1 = state.position; });
}

void EpGetCurrentRecordNumber(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) { block.record = state.recordNumber; });
}

// The set is named at the address in the reference slot, or at the block's own name when that is
// 0, and the slot then points there. No other address is taken: it could not be confirmed.
void EpAddToSet(EntryParamBlock& block) {
    RecordOperation(block, [&](TableState& state) {
        if (state.recordNumber < 0) return;
        const Ref32<void> own(static_cast<void*>(block.name.text));
        if (block.reference.Value() == 0) {
            block.reference = own;
        } else if (block.reference.Value() != own.Value()) {
            ErrorVariable = KZResultNoSuchSelector;
            return;
        }
        ErrorVariable = ChangeSetMembership(BlockName(block), block.table, SetMembership::Add);
    });
}

void EpCreateSet(EntryParamBlock& block) {
    SetOperation(block, [&] { CreateSetFromSelection(BlockName(block), block.table); });
}

void EpUseSet(EntryParamBlock& block) {
    SetOperation(block, [&] {
        const NamedSet* set = UseNamedSet(BlockName(block));
        if (set == nullptr) return;
        const TableNumber table = set->table;
        TableState& state = TableStateOf(table);
        state.position = set->currentRecord;
        if (state.position >= 0 && state.position < state.selection.Count()) {
            MakeRecordCurrent(GetSelectedRecordNumber(state.position, table), table);
        } else {
            UnloadCurrentRecord(table);
        }
        if (block.flag1 != 0 || block.flag2 != 0) {
            LoadRecord(kKeepCurrentRecord, block.table, BlockLoadOptions(block));
        }
    });
}

void EpCreateEmptySet(EntryParamBlock& block) {
    SetOperation(block, [&] { CreateEmptyNamedSet(BlockName(block), block.table); });
}

void EpClearSet(EntryParamBlock& block) {
    SetOperation(block, [&] { DeleteNamedSet(BlockName(block)); });
}

// Packages that add records behind the engine's back ask for the highlight bitmaps to be sized to
// the table. Ours grow with the records they hold, so only the table is checked: one of the
// structure's, or the number that names every table.
void EpResizeTableBitmaps(EntryParamBlock& block) {
    constexpr int16_t kEveryTable = -1;
    if (block.table == kEveryTable) return;
    static_cast<void>(CheckEntryTable(block));  // the result code it sets is the whole answer
}

// A criterion's field, which must exist: null after setting the result code.
const FieldDescriptor* CriterionField(EntryParamBlock& block, const KZCriterion& criterion) {
    const TableNumber table = criterion.table == 0 ? block.table : criterion.table;
    if (!IsTableNumber(table)) {
        block.result = KZResultBadTable;
        return nullptr;
    }
    const FieldDescriptor* field = FindField(table, criterion.field);
    if (field == nullptr) block.result = KZResultBadField;
    return field;
}

template <typename Number>
Number CriterionNumber(const KZCriterion& criterion) {
    Number number;
    std::memcpy(&number, criterion.value, sizeof number);
    return number;
}

std::optional<FieldValue> CriterionValue(const KZCriterion& criterion, FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text: {
            return PString80(PStringView::InField(criterion.value));
        }
        case FieldType::Real: return CriterionNumber<double>(criterion);
        case FieldType::EightByte: {
            const auto high = CriterionNumber<int32_t>(criterion);
            uint32_t low;
            std::memcpy(&low, criterion.value + 4, sizeof low);
            return int64_t{high} * (int64_t{1} << 32) + low;
        }
        case FieldType::Date: return CriterionNumber<Date>(criterion);
        case FieldType::Boolean: return criterion.value[0] != 0;
        case FieldType::Integer: return int32_t{CriterionNumber<int16_t>(criterion)};
        case FieldType::Longint:
        case FieldType::Time: return CriterionNumber<int32_t>(criterion);
        default: return std::nullopt;
    }
}

// The criteria, checked before anything is run. Empty after setting the result code.
std::vector<KZCriterion> BlockCriteria(EntryParamBlock& block) {
    if (block.criterionCount < 0 || block.criterionCount > static_cast<int16_t>(kMaxSortCriteria)) {
        block.result = KZResultNoSuchSelector;
        return {};
    }
    std::vector<KZCriterion> criteria(static_cast<size_t>(block.criterionCount));
    if (!criteria.empty()) {
        std::memcpy(criteria.data(), block.criteria, criteria.size() * sizeof(KZCriterion));
    }
    for (const KZCriterion& criterion : criteria) {
        if (CriterionField(block, criterion) == nullptr) return {};
    }
    return criteria;
}

// A sort or a query without criteria has the user give them in its editor, which yields;
// cancelling it changes nothing. Where nobody can answer it, the call says it is not available.
bool EditorCanBeAnswered(EntryParamBlock& block) {
    if (DialogCanBeAnswered()) return true;
    block.result = KZResultNotAvailable;
    return false;
}

void SortInEditor(EntryParamBlock& block) {
    if (EditorCanBeAnswered(block) && RunOrderByDialog(block.table)) SortSelection(block.table);
}

void QueryInEditor(EntryParamBlock& block) {
    if (!EditorCanBeAnswered(block)) return;
    const std::optional<AcceptedQuery> accepted = RunQueryEditor(block.table, {});
    if (accepted) RunQuery(block.table, accepted->lines, accepted->scope);
}

void EpOrderBy(EntryParamBlock& block) {
    if (HeldByRecordWrite() || !CheckEntryTable(block) || block.criterionCount < 0) return;
    const std::vector<KZCriterion> criteria = BlockCriteria(block);
    if (block.result != KZResultOk) return;
    ClearSortCriteria(block.table);
    for (const KZCriterion& criterion : criteria) {
        AddSortCriterion(block.table, {.direction = criterion.comparison == kDescending
                                                        ? SortDirection::Descending
                                                        : SortDirection::Ascending,
                                       .table = criterion.table,
                                       .field = criterion.field});
    }
    if (criteria.empty()) {
        SortInEditor(block);
    } else {
        SortSelection(block.table);
    }
    ErrorVariable = 0;
}

void EpQuery(EntryParamBlock& block) {
    if (HeldByRecordWrite() || !CheckEntryTable(block)) return;
    const std::vector<KZCriterion> criteria = BlockCriteria(block);
    if (block.result != KZResultOk) return;
    if (criteria.empty()) {
        QueryInEditor(block);
        ErrorVariable = 0;
        return;
    }
    std::vector<QueryLine> lines;
    for (const KZCriterion& criterion : criteria) {
        const FieldDescriptor& field = *CriterionField(block, criterion);
        const std::optional<FieldValue> value = CriterionValue(criterion, field.type);
        const bool known = criterion.conjunction <= uint8_t(QueryConjunction::Except) &&
                           criterion.comparison <= uint8_t(QueryOperator::DoesNotContain);
        if (!value || !known) {
            block.result = KZResultNoSuchSelector;
            return;
        }
        lines.push_back({.conjunction = QueryConjunction{criterion.conjunction},
                         .table = criterion.table,
                         .field = criterion.field,
                         .comparison = QueryOperator{criterion.comparison},
                         .value = *value});
    }
    RunQuery(block.table, lines);
    ErrorVariable = 0;
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpCreateRecord, EpCreateRecord},
    {KZEpSaveRecord, EpSaveRecord},
    {KZEpNextRecord, EpNextRecord},
    {KZEpPreviousRecord, EpPreviousRecord},
    {KZEpGotoSelectedRecord, EpGotoSelectedRecord},
    {KZEpRecordsInSelection, EpRecordsInSelection},
    {KZEpDeleteSelection, EpDeleteSelection},
    {KZEpFirstRecord, EpFirstRecord},
    {KZEpOrderBy, EpOrderBy},
    {KZEpQuery, EpQuery},
    {KZEpBeforeSelection, EpBeforeSelection},
    {KZEpEndSelection, EpEndSelection},
    {KZEpGetRecordHandle, EpGetRecordHandle},
    {KZEpSetRecordHandle, EpSetRecordHandle},
    {KZEpCreateSet, EpCreateSet},
    {KZEpUseSet, EpUseSet},
    {KZEpIsRecordLocked, EpIsRecordLocked},
    {KZEpSetTableReadOnly, EpSetTableReadOnly},
    {KZEpReloadRecord, EpReloadRecord},
    {KZEpLoadRelatedOne, EpLoadRelatedOne},
    {KZEpLoadRelatedMany, EpLoadRelatedMany},
    {KZEpGetSelectedRecordNumber, EpGetSelectedRecordNumber},
    {KZEpGetCurrentRecordNumber, EpGetCurrentRecordNumber},
    {KZEpAddToSet, EpAddToSet},
    {KZEpCreateEmptySet, EpCreateEmptySet},
    {KZEpClearSet, EpClearSet},
    {KZEpGotoRecord, EpGotoRecord},
    {KZEpMarkDatabaseModified, EpMarkDatabaseModified},
    {KZEpResizeTableBitmaps, EpResizeTableBitmaps},
};

}  // namespace

std::span<const SelectorEntry> RecordSelectors() {
    return kSelectors;
}

}  // namespace kz
