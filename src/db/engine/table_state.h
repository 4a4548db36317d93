// What one process has in hand of one table.
#pragma once

#include <memory>
#include <vector>

#include "db/engine/queries/query.h"
#include "db/engine/queries/sort.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/selections/selection.h"

namespace kz {

// The forms that a process has chosen for a table or subtable.
struct SubtableNode {
    const FieldArray* fields = nullptr;
    // 0 for the form list's default.
    int16_t outputForm = 0;
    int16_t inputForm = 0;
    // One for each subtable field that has been asked for.
    std::vector<std::unique_ptr<SubtableNode>> children;
};

// A record in hand: the current one, or one on the record stack.
struct LoadedRecord {
    // kNoRecord, kNewRecord or the record's number.
    RecordNumber recordNumber = kNoRecord;
    // Null when no record is loaded.
    RecordPtr record;
    // Set by whoever wants the record saved although no field is marked.
    bool modified = false;
    // It was loaded without its lock, because the table is read-only or another process holds it.
    bool lockedElsewhere = false;

    bool IsLoaded() const { return record != nullptr; }
    bool IsNew() const { return recordNumber == kNewRecord; }
    bool IsModified() const { return record && (modified || record->IsChanged()); }
};

struct SequenceState {
    bool taken = false;
    int32_t number = 0;
    // The next new record that is saved does not advance the counter.
    bool noAdvance = false;
    // A number taken is not given back when the process ends.
    bool keep = false;
};

struct TableState : LoadedRecord {
    // The last record asked for has been deleted.
    bool notLoadable = false;
    bool readOnly = false;
    // Holds for one load only.
    bool nextLoadReadOnly = false;
    bool loadTriggerEnabled = true;
    // Changes whenever the current record is loaded, unloaded or changed.
    uint32_t recordStamp = 0;
    // Grows whenever the current record is unloaded.
    uint32_t recordChangeCount = 0;
    std::vector<LoadedRecord> recordStack;

    Selection selection;
    // From 0, or kBeforeFirstRecord; the count when it is past the end.
    int32_t position = 0;
    // Changes whenever the selection does.
    uint32_t selectionStamp = 0;
    // Set with each new selection; cleared by the list that shows it.
    bool selectionReplaced = false;

    RecordBitmap highlighted;
    // Changes whenever the highlight does.
    uint32_t highlightStamp = 0;
    // A method has changed the highlight and the list should show it.
    bool highlightRequested = false;

    SequenceState sequence;
    QueryLines queryLines;
    SortCriteria sortCriteria;
    SubtableNode forms;
    // The last quick report definition.
    ByteVector quickReport;
};

// The running process's state of the table, which must exist. It stays where it is until the
// process ends or the database is closed.
TableState& TableStateOf(TableNumber table);

// The running process's node for a table or subtable of the structure.
SubtableNode& FindSubtableNode(const FieldArray& fields);

}  // namespace kz
