// The router of plug-in area events: from the form runtime, the form drawing and the plug-in
// windows to the package routine that owns the area.
//
// The area event globals are one set for the engine. The router works on a copy and publishes it
// when the routine returns, so an event sent from inside a routine leaves the outer one intact
// until then.
#include "api/packages/plugin_areas_internal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "api/entry_block.h"
#include "api/packages/package_table.h"
#include "api/plugin_areas.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "language/errors.h"
#include "language/runtime/package_routines.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {
namespace {

constexpr int16_t kDrawEvent = 6;
constexpr int16_t kSelectEvent = 21;
constexpr int16_t kDeselectEvent = 22;

// What a routine is given of its area, in the layouts that packages read.
struct AreaCallRecords {
    KZAreaEvent event{};
    KZRect rect{};
    std::array<uint8_t, 32> name{};
    int32_t reference = 0;
};

// A paired event that would tell the area what it was told last is not sent again.
bool PassesPairs(int16_t what, uint8_t& selected, uint8_t& activated) {
    const auto flip = [](uint8_t& state, bool on) {
        if ((state != 0) == on) return false;
        state = on ? 1 : 0;
        return true;
    };
    switch (what) {
        case kSelectEvent: return flip(selected, true);
        case kDeselectEvent: return flip(selected, false);
        case kAreaActivateEvent: return flip(activated, true);
        case kAreaDeactivateEvent: return flip(activated, false);
        default: return true;
    }
}

struct AcceptedProcedure {
    int32_t address = 0;
    AreaProcedureForm form = AreaProcedureForm::Package;
};

// The procedures that dialogs have bound, for the life of the program: a package's code stays
// loaded until the end.
std::vector<AcceptedProcedure>& AcceptedProcedures() {
    static std::vector<AcceptedProcedure> accepted;
    return accepted;
}

// Events that only a package routine understands.
constexpr int16_t kRoutineOnlyEvent = 26;
constexpr int16_t kFirstPackageEvent = 600;
constexpr int16_t kLastPackageEvent = 650;

bool OffersToProcedure(int16_t what) {
    return what != kRoutineOnlyEvent && (what < kFirstPackageEvent || what > kLastPackageEvent);
}

void DeliverToProcedure(const BoundAreaProcedure& procedure, const Rect& rect,
                        AreaCallRecords& records) {
    if (procedure.form == AreaProcedureForm::Package) {
        const PackageAreaProcedure call =
            Ref32<std::remove_pointer_t<PackageAreaProcedure>>::FromValue(procedure.address).Get();
        call(&records.reference, records.name.data(), &records.rect, &records.event);
        return;
    }
    AreaEvent event;
    FromPackageEvent(records.event, event);
    event.area = rect;
    Ref32<void(AreaEvent&, void*)>::FromValue(procedure.address).Get()(event, procedure.data);
    records.event = ToPackageEvent(event);
}

void Deliver(int routine, AreaCallRecords& records) {
    const std::array<Ref32<void>, 4> arguments = {
        Ref32<void>(&records.event), Ref32<void>(&records.rect), Ref32<void>(records.name.data()),
        Ref32<void>(&records.reference)};
    int32_t result = -1;
    // A package that this user may not use just does not draw its areas.
    ErrorVariable = kSkipInaccessibleMarker;
    CallPackageRoutine(routine, arguments, &result);
    if (ErrorVariable == kSkipInaccessibleMarker) ErrorVariable = 0;
}

}  // namespace

void AcceptAreaProcedure(int32_t address, AreaProcedureForm form) {
    if (address == 0) return;
    auto& accepted = AcceptedProcedures();
    const auto found = std::ranges::find(accepted, address, &AcceptedProcedure::address);
    if (found == accepted.end()) {
        accepted.push_back({address, form});
    } else {
        found->form = form;
    }
}

void RouteToAreaRoutine(const AreaTarget& target, AreaEventKind kind, AreaState& state) {
    const CurrentResourceFileScope resources;
    AreaEvent event = CurrentAreaEvent;
    switch (kind) {
        case AreaEventKind::Load:
            event.what = kAreaLoadEvent;
            state.selected = state.activated = 0;
            state.reference = 0;
            break;
        case AreaEventKind::Release: event.what = kAreaReleaseEvent; break;
        case AreaEventKind::MouseOver: event.what = kAreaCursorEvent; break;
        case AreaEventKind::Current: break;
    }
    const bool toProcedure = target.procedure.address != 0 && OffersToProcedure(event.what);
    if (target.routine == 0 && !toProcedure) {
        CurrentAreaEvent.message = KZAreaNoRoutine;
        return;
    }
    if (!PassesPairs(event.what, state.selected, state.activated) && kind != AreaEventKind::Load) {
        return;
    }
    AreaCallRecords records{
        .event = ToPackageEvent(event),
        .rect = {target.rect.top, target.rect.left, target.rect.bottom, target.rect.right},
        .reference = state.reference};
    records.name[0] = static_cast<uint8_t>(target.name.size());
    std::ranges::copy(target.name, records.name.begin() + 1);
    const int32_t areaReference = state.reference;
    {
        const Region savedClip = toolbox::GetClip();
        if (target.clipToArea) toolbox::ClipRect(target.rect.Intersection(target.visible));
        if (toProcedure) {
            DeliverToProcedure(target.procedure, target.rect, records);
        } else {
            Deliver(target.routine, records);
        }
        toolbox::SetClip(savedClip);
    }
    FromPackageEvent(records.event, event);
    state.reference = records.reference;
    // An area that keeps the entry still holds it, so the next attempt to take it asks again.
    if (event.what == kDeselectEvent && event.message == kAreaKeepsEntry) state.selected = 1;
    if (kind == AreaEventKind::Release && event.message != KZAreaRefuse) {
        // The routine may have cleared its reference already; the links know the area by the one
        // it had.
        ForgetAreaSubscriber(areaReference);
        state.reference = 0;
    }
    CurrentAreaEvent = event;
}

namespace {

int AreaRoutine(const ActiveObject& area) {
    if (area.objectType != active_type::kPluginArea) return 0;
    return FindRoutineNumber(area.format.View());
}

// The procedure that the dialog whose variables are in place bound to the area, if any.
BoundAreaProcedure AreaProcedureOf(const ActiveObject& area) {
    if (CurrentProcess == nullptr || !CurrentProcess->inDialog || area.variableName.empty() ||
        area.variableName.size() + 1 > kMaxPStringLength) {
        return {};
    }
    PString255 bound(area.variableName.View());
    bound.Append('#');
    const ValueCell& value = GetProcessVariableValue(bound.View());
    if (value.type != ValueType::Longint || value.longint == 0) return {};
    const auto& accepted = AcceptedProcedures();
    const auto found = std::ranges::find(accepted, value.longint, &AcceptedProcedure::address);
    if (found == accepted.end()) return {};
    return {.address = value.longint, .form = found->form, .data = area.runValue};
}

void RouteObjectEvent(Handle object, AreaEventKind kind, const Rect* drawn) {
    ActiveObject& area = ObjectAs<ActiveObject>(object);
    const Rect rect = drawn != nullptr ? *drawn : area.rect.Moved(DrawOffsetH, DrawOffsetV);
    const AreaTarget target{.routine = AreaRoutine(area),
                            .procedure = AreaProcedureOf(area),
                            .rect = rect,
                            .visible = CurrentFormState().drawRect,
                            .name = area.variableName.View(),
                            .clipToArea = true};
    AreaState state{.reference = area.areaReference,
                    .selected = area.areaSelected,
                    .activated = area.areaActivated};
    RouteToAreaRoutine(target, kind, state);
    // The routine may have moved memory: the object is found again through its handle.
    ActiveObject& after = ObjectAs<ActiveObject>(object);
    after.areaReference = state.reference;
    after.areaSelected = state.selected;
    after.areaActivated = state.activated;
    const bool served = target.routine != 0 || target.procedure.address != 0;
    if (!served || after.variableName.empty()) return;
    if (after.interprocess != 0) {
        SetVariableValue(after.variableName, OwnedValue::OfLongint(state.reference));
    } else {
        SetProcessVariableValue(after.variableName, OwnedValue::OfLongint(state.reference));
    }
}

}  // namespace

void DispatchPluginAreaEvent(Handle object, AreaEventKind kind) {
    const HandleStateSave lock(object);
    RouteObjectEvent(object, kind, nullptr);
}

void RouteAreaEvent(Handle object, AreaEventKind kind) {
    RouteObjectEvent(object, kind, nullptr);
}

void DrawPluginArea(Handle object, const Rect& rect) {
    const HandleStateSave lock(object);
    CurrentAreaEvent = AreaEvent{.what = kDrawEvent, .area = rect};
    RouteObjectEvent(object, AreaEventKind::Current, &rect);
}

}  // namespace kz
