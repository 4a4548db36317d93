#include "ui/toolkit/services/plugin_area_start.h"

#include <cstddef>
#include <optional>

#include "api/package_table.h"
#include "api/plugin_areas.h"
#include "db/engine/process_state.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/form_window.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "kz/plugin.h"
#include "language/runtime/package_routines.h"
#include "platform/check.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {

// Packages read the record and the event by the published header's names.
static_assert(sizeof(AreaInitRecord) == sizeof(KZAreaStartRecord));
static_assert(offsetof(AreaInitRecord, entryOptions) == offsetof(KZAreaStartRecord, entryOptions));
static_assert(offsetof(AreaInitRecord, foreColor) == offsetof(KZAreaStartRecord, foreColor));
static_assert(offsetof(AreaInitRecord, privateData) == offsetof(KZAreaStartRecord, privateData));
static_assert(offsetof(AreaInitRecord, lookProcedure) ==
              offsetof(KZAreaStartRecord, lookProcedure));
static_assert(offsetof(AreaInitRecord, option) == offsetof(KZAreaStartRecord, option));
static_assert(kAreaInitRecordCode == KZAreaStartRecordCode &&
              kAreaInitialisationEvent == KZAreaStart && kAreaEventHandled == KZAreaStartHandled);

namespace {

// A dialog may store any number in the slot, so only a live handle counts as data.
Handle AreaPrivateData(const ActiveObject& area) {
    return IsLiveHandle(area.runHandle2) ? static_cast<Handle>(area.runHandle2) : nullptr;
}

// Whether the package of the area's routine asked for the initialisation event.
bool TakesInitialisationEvent(const ActiveObject& area) {
    const int routine = FindRoutineNumber(area.format.View());
    if (routine == 0) return false;
    const RoutineEntry* entry = FindRoutineEntry(routine);
    return entry != nullptr && PackageTakesAreaInitEvents(entry->package);
}

// The call kind in the point's vertical stays as the start set it.
void SetLoadEvent(int16_t what, int32_t message, int16_t action, int16_t table, int16_t mode) {
    CurrentAreaEvent.what = what;
    CurrentAreaEvent.message = message;
    CurrentAreaEvent.when = table;
    CurrentAreaEvent.where.h = mode;
    CurrentAreaEvent.modifiers = action;
}

// True when the package answered that it has handled the start.
bool SendInitialisationEvent(Handle object, int16_t action, int16_t table, int16_t mode) {
    const ActiveObject& area = ObjectAs<ActiveObject>(object);
    if (!TakesInitialisationEvent(area)) return false;
    std::optional<ScopedHandleState> dataState;
    if (const Handle data = AreaPrivateData(area)) dataState.emplace(data);
    AreaInitRecord record;
    FillAreaInitRecord(object, record);
    const int32_t address = Ref32<AreaInitRecord>(&record).Value();
    SetLoadEvent(kAreaInitialisationEvent, address, action, table, mode);
    RouteAreaEvent(object, AreaEventKind::Current);
    // The record dies with this call.
    if (CurrentAreaEvent.message == address) CurrentAreaEvent.message = 0;
    return CurrentAreaEvent.modifiers == kAreaEventHandled;
}

void SendLoadEvent(Handle object, int32_t recordCode, int16_t action, int16_t table, int16_t mode) {
    SetLoadEvent(kAreaLoadEvent, recordCode, action, table, mode);
    DispatchPluginAreaEvent(object, AreaEventKind::Load);
    if (mode != -1) return;
    if (FormWindow* window = RunningFormWindow()) PassAreaModeToSubforms(*window, mode);
}

void KeepSelectionCount(ActiveObject& area, int16_t table) {
    const DatabaseProcessState* database = CurrentProcess->database.IfMade();
    if (database == nullptr || database->tableStates.empty() || !IsTableNumber(table)) return;
    area.runCount = TableStateOf(table).selection.Count();
}

}  // namespace

void FillAreaInitRecord(Handle object, AreaInitRecord& record) {
    const ActiveObject& area = ObjectAs<ActiveObject>(object);
    record = AreaInitRecord{};
    record.font = area.font;
    record.style = area.style;
    record.entryOptions = area.entryOptions;
    record.alignment = area.alignment;
    record.foreColor = area.foreColor;
    record.backColor = area.backColor;
    if (const Handle data = AreaPrivateData(area); data != nullptr && *data != nullptr) {
        toolbox::LockHandle(data);
        record.privateData = *data;
        record.privateDataSize = toolbox::GetHandleSize(data);
    }
    if (area.lookDrawer != kDefaultLookMarker) record.lookProcedure = area.lookDrawer;
    record.lookNumber = static_cast<int16_t>(GetLookNumber(area.lookDrawer));
    record.option = area.threeState;
}

void InitPluginArea(Handle object, int32_t recordCode, int16_t action, int16_t table,
                    int16_t mode) {
    KZ_ASSERT(IsPluginAreaObject(object));
    const HandleStateSave lock(object);
    ActiveObject& area = ObjectAs<ActiveObject>(object);
    CurrentAreaEvent.modifiers = 0;
    CurrentAreaEvent.where.v = area.automaticAction;
    if (!SendInitialisationEvent(object, action, table, mode)) {
        SendLoadEvent(object, recordCode, action, table, mode);
    }
    if (area.objectType == active_type::kExternalArea) RefreshExternalAreaState(object);
    KeepSelectionCount(area, table);
}

}  // namespace kz
