#include "print/area_printing.h"

#include <algorithm>

#include "api/plugin_areas.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/objects/object_tests.h"
#include "kz/plugin.h"
#include "platform/scope_guard.h"

namespace kz {
namespace {

// Sends the area an event with `onPage` as its rectangle and the edge of what it may draw, and
// gives its answer. The object's own rectangle is put back afterwards, through its handle, since
// the package may move memory.
int32_t SendPrintEvent(Handle area, int16_t what, const Rect& onPage) {
    if (!IsPluginAreaObject(area)) return 0;
    const Rect stored = ObjectOf(area).rect;
    ObjectOf(area).rect = onPage;
    {
        const ScopedDrawOffset offset(0, 0);
        const ScopedValue visible(CurrentFormState().drawRect, onPage);
        CurrentAreaEvent = AreaEvent{.what = what, .area = onPage};
        DispatchPluginAreaEvent(area, AreaEventKind::Current);
    }
    ObjectOf(area).rect = stored;
    return CurrentAreaEvent.message;
}

}  // namespace

bool AreaGrowsWhenPrinted(Handle area) {
    return SendPrintEvent(area, KZAreaPrintLoaded, ObjectOf(area).rect) == KZAreaGrows;
}

int PluginAreaHeightLeft(Handle area, const Rect& room) {
    // An area that no package serves has nothing to print.
    const int32_t answer = SendPrintEvent(area, KZAreaPrintHeight, room);
    return answer == KZAreaNoRoutine ? 0 : std::max(0, answer);
}

void PrintPluginAreaSlice(Handle area, const Rect& slice) {
    static_cast<void>(SendPrintEvent(area, KZAreaPrint, slice));
}

}  // namespace kz
