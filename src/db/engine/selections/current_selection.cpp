#include "db/engine/selections/current_selection.h"

#include "db/engine/table_state.h"

namespace kz {

RecordNumber GetSelectedRecordNumber(int32_t position, TableNumber table) {
    return TableStateOf(table).selection.At(position);
}

void ReplaceSelection(TableNumber table, Selection selection) {
    TableState& state = TableStateOf(table);
    state.selection = std::move(selection);
    state.position = 0;
    state.selectionReplaced = true;
    ++state.selectionStamp;
}

void SelectOneRecord(TableNumber table, RecordNumber record) {
    ReplaceSelection(table, record < 0 ? Selection() : Selection(std::vector{record}));
}

void RenumberTransactionRecords(TableNumber table, std::span<const RecordNumber> numbers) {
    TableState& state = TableStateOf(table);
    std::vector<RecordNumber> kept;
    for (int32_t position = 0; position < state.selection.Count(); ++position) {
        RecordNumber record = state.selection.At(position);
        if (IsTransactionRecord(record)) {
            const auto created = static_cast<size_t>(record - kFirstTransactionRecord);
            record = created < numbers.size() ? numbers[created] : kNoRecord;
        }
        if (record != kNoRecord) kept.push_back(record);
    }
    state.selection = Selection(std::move(kept));
    ++state.selectionStamp;
}

}  // namespace kz
