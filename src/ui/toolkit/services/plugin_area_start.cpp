#include "ui/toolkit/services/plugin_area_start.h"

#include <optional>

#include "api/package_routines.h"
#include "api/package_table.h"
#include "api/plugin_areas.h"
#include "db/engine/process_state.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/form_window.h"
#include "forms/runtime/object_setup.h"
#include "forms/runtime/object_tests.h"
#include "platform/check.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {
namespace {

// A dialog may store any number in the slot, so only a live handle counts as data.
Handle AreaPrivateData(const ActiveObject& area) {
    return IsLiveHandle(area.runHandle2) ? static_cast<Handle>(area.runHandle2) : nullptr;
}

// The package of the area's routine, when it asked for the initialisation event; 0 otherwise.
int16_t PackageTakingInitEvent(const ActiveObject& area) {
    const int routine = FindRoutineNumber(area.format.View());
    if (routine == 0) return 0;
    const RoutineEntry* entry = FindRoutineEntry(routine);
    if (entry == nullptr || !PackageTakesAreaInitEvents(entry->package)) return 0;
    return entry->package;
}

void SetLoadArguments(int16_t code, int32_t recordCode, int16_t action, int16_t table,
                      int16_t mode) {
    AreaEventState.code = code;
    AreaEventState.recordCode = recordCode;
    AreaEventState.action = action;
    AreaEventState.table = table;
    AreaEventState.mode = mode;
}

void SendInitialisationEvent(Handle object, int32_t recordCode, int16_t action, int16_t table,
                             int16_t mode) {
    const ActiveObject& area = ObjectAs<ActiveObject>(object);
    if (PackageTakingInitEvent(area) == 0) return;
    std::optional<ScopedHandleState> dataState;
    if (const Handle data = AreaPrivateData(area)) dataState.emplace(data);
    AreaInitRecord record;
    FillAreaInitRecord(object, record);
    SetLoadArguments(kAreaInitialisationEvent, recordCode, action, table, mode);
    AreaEventState.argument = &record;
    RouteAreaEvent(object, AreaEventKind::Current);
    // The record dies with this call.
    AreaEventState.argument = nullptr;
}

void SendLoadEvent(Handle object, int32_t recordCode, int16_t action, int16_t table, int16_t mode) {
    SetLoadArguments(kAreaLoadEvent, recordCode, action, table, mode);
    AreaEventState.argument = nullptr;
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
        TbLockHandle(data);
        record.privateData = *data;
        record.privateDataSize = TbGetHandleSize(data);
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
    AreaEventState.answer = 0;
    AreaEventState.callKind = area.automaticAction;
    SendInitialisationEvent(object, recordCode, action, table, mode);
    if (AreaEventState.answer != kAreaEventHandled) {
        SendLoadEvent(object, recordCode, action, table, mode);
    }
    if (area.objectType == active_type::kExternalArea) RefreshExternalAreaState(object);
    KeepSelectionCount(area, table);
}

}  // namespace kz
