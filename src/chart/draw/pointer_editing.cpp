// A click and a key in a chart's drawing area, in an area of a form as in a chart window: the
// click goes to the current tool and the key to the editor's keys.
#include "chart/chart_services.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/tools.h"
#include "platform/toolbox/events.h"

namespace kz::chart {

void ViewClick(ChartDocument& document, const EventRecord& event) {
    DocumentClick(document, event.where, ClickKeysOf(event.modifiers));
}

bool ViewKey(ChartDocument& document, const EventRecord& event) {
    return HandleKey(document, event.message, event.modifiers);
}

}  // namespace kz::chart
