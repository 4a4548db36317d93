/*
 * Keeps what a nested form display needs to tell changed values from those already drawn: table
 * record stamps, the record shown, and mark bits in the process variables. BeginFormDisplay pushes
 * a level, then stores the record and walks the chain's variables; the redraw reads back through
 * DisplayRecordAt and DisplayStampAt, and PopDisplayLevel ends the level. DisplayLevel indexes the
 * arrays of the process's form state and can rise past their last usable slot, so IsOpenLevel has
 * to pass before such an access.
 */
#include "forms/runtime/drawing/display_levels.h"

#include <algorithm>
#include <new>

#include "db/engine/process_state.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "language/compiled_code.h"
#include "language/process_state.h"
#include "language/variables/variable_access.h"

namespace kz {

namespace {

bool IsOpenLevel(int level) {
    return level >= 1 && level <= kDeepestDisplayLevel;
}

// The stamps of every table's current record, in table order; a table that the process has not
// touched yet has had no record, and stamp 0.
std::optional<std::vector<uint32_t>> TakeStampSnapshot() {
    std::vector<uint32_t> stamps;
    const auto& states = CurrentDatabaseState().tableStates;
    try {
        stamps.resize(static_cast<size_t>(TableCount()), 0);
    } catch (const std::bad_alloc&) {
        // Without a snapshot DisplayStampAt answers false, which the field redraw takes as
        // changed: short memory costs extra drawing, not a stale value.
        return std::nullopt;
    }
    // The list of states may be shorter than the table count; the tables beyond its end keep stamp
    // 0.
    for (size_t table = 0; table < stamps.size() && table < states.size(); ++table) {
        if (states[table] != nullptr) stamps[table] = states[table]->recordStamp;
    }
    return stamps;
}

// Keeps the marks of the levels down to the current one and clears the deeper ones, with the
// variable's changed flag.
void ClearDeeperMarks(Variable* variable, uint32_t mask, bool clearChangedFlag) {
    if (variable == nullptr) return;
    variable->levelMarks &= mask;
    if (clearChangedFlag) variable->flags &= static_cast<uint16_t>(~VariableSlot::kChanged);
}

void ClearMarksOfObject(const ActiveObject& object, uint32_t mask) {
    VariableTable& variables = ProcessVariables();
    // In interpreted mode a scrollable area has a second variable, named after it with "0"
    // appended: "Names" goes with "Names0". Only its marks are touched; its changed flag stays.
    if (object.objectType == active_type::kScrollableArea && !CompiledMode) {
        PString31 count(object.variableName);
        count.Append("0");
        ClearDeeperMarks(variables.Find(count), mask, false);
    }
    if (object.interprocess == 0) ClearDeeperMarks(variables.Find(object.variableName), mask, true);
}

}  // namespace

uint32_t CurrentLevelMask() {
    return LevelMasks[static_cast<size_t>(std::clamp<int>(DisplayLevel, 0, 32))];
}

bool PushDisplayLevel() {
    ++DisplayLevel;
    if (!IsOpenLevel(DisplayLevel)) return false;
    FormProcessState& state = CurrentFormState();
    auto& slot = state.stampSnapshots[static_cast<size_t>(DisplayLevel)];
    // Emptied first, so that with no structure open the level holds no snapshot rather than an
    // older one.
    slot.reset();
    if (TableCount() > 0 && !CurrentDatabaseState().tableStates.empty()) {
        slot = TakeStampSnapshot();
    }
    return true;
}

void PopDisplayLevel() {
    if (IsOpenLevel(DisplayLevel)) {
        // The slot is freed before the counter drops, since the counter is its index.
        CurrentFormState().stampSnapshots[static_cast<size_t>(DisplayLevel)].reset();
    }
    --DisplayLevel;
}

bool BeginFormDisplay(Handle chain, RecordBuffer* record) {
    // The push comes first because both the record's slot and the mask depend on the raised level.
    // On failure nothing is stored, but the counter stays raised and the caller still owes a pop.
    if (!PushDisplayLevel()) return false;
    CurrentFormState().displayRecords[static_cast<size_t>(DisplayLevel)] = record;
    const uint32_t mask = CurrentLevelMask();
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        ClearMarksOfObject(ObjectAs<ActiveObject>(object), mask);
    }
    return true;
}

RecordBuffer* DisplayRecordAt(int level) {
    if (!IsOpenLevel(level)) return nullptr;
    return CurrentFormState().displayRecords[static_cast<size_t>(level)];
}

bool DisplayStampAt(int level, TableNumber table, uint32_t& stamp) {
    if (!IsOpenLevel(level)) return false;
    const auto& snapshot = CurrentFormState().stampSnapshots[static_cast<size_t>(level)];
    // Table numbers start at 1 and the snapshot at 0, so table 3 is read at index 2. When the
    // answer is false, the caller's stamp is left untouched.
    if (!snapshot || table < 1 || static_cast<size_t>(table) > snapshot->size()) return false;
    stamp = (*snapshot)[static_cast<size_t>(table - 1)];
    return true;
}

void CaptureListDisplayState(ListDisplayState& state) {
    state = CurrentFormState().list;
}

void RestoreListDisplayState(const ListDisplayState& state) {
    CurrentFormState().list = state;
}

RecordBuffer* FindSubtableRecord(TableNumber table) {
    const FormWindow* front = RunningFormWindow();
    if (front != nullptr && front->listMode) return nullptr;
    if (!IsTableNumber(table)) return nullptr;
    RecordBuffer* record = TableStateOf(table).record.get();
    // Each path entry is a field number in the record reached so far. With the path 3, 5, field 3
    // of the table's record leads to a subtable's current record, and field 5 of that one to the
    // result. An empty path gives the table's own current record. The pointer is borrowed from its
    // holder, so the caller must not free it.
    for (const int16_t field : CurrentLanguageState().subtablePath) {
        if (record == nullptr) break;
        Subtable* subtable = GetSubtable(*record, field);
        record = subtable != nullptr ? subtable->current.get() : nullptr;
    }
    return record;
}

}  // namespace kz
