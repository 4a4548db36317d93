// Stand-ins for the parts of the chart that are not built yet. Each answers what is true while
// its part is absent: a notice to nobody does nothing, a search finds nothing, and a request for
// real work answers "not available in this engine". Whoever builds a part deletes its entries.
#include "chart/array_chart.h"
#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/rotation.h"
#include "chart/draw/shape_drawing.h"

namespace kz::chart {

// The facts of this system are the ones the globals start with.
void ReadSystemFacts(ChartGlobals&) {}

// Without the view, a document has no scroll origin to set up.
void SetCurrentDocument(ChartGlobals& globals, ChartDocument& document) {
    globals.currentDocument = &document;
}

// The view and the areas: drawing and layout.
void DrawDesignPlaceholder(const Rect&, std::string_view) {}
void DrawCompactPlaceholder(const Rect&, std::string_view) {}
void RefreshAreaRect(ChartDocument&) {}
void CheckScreenDepth(ChartDocument&) {}

// The compact label is not tracked yet: a click on it opens nothing.
bool TrackCompactLabel(ChartDocument&, Point) {
    return false;
}

// The hot links menu's handler is not built yet.
ResultCode HotLinkMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}

}  // namespace kz::chart

// The commands of the later chart families: each answers that it is not available yet.
namespace kz::chart::commands {

// User actions, menus, view options and printing.
ResultCode PrintDocument(CommandContext&) {
    return kNotAvailable;
}
ResultCode PrintMerge(CommandContext&) {
    return kNotAvailable;
}

// Hot links, colours and palettes, pictures through the clipboard, fonts.
ResultCode PublishObjects(CommandContext&) {
    return kNotAvailable;
}
ResultCode UnpublishObjects(CommandContext&) {
    return kNotAvailable;
}
ResultCode SubscribeLink(CommandContext&) {
    return kNotAvailable;
}
ResultCode DeleteLinkedObjects(CommandContext&) {
    return kNotAvailable;
}
ResultCode AddObjectsToPublication(CommandContext&) {
    return kNotAvailable;
}
ResultCode RGBToColour(CommandContext&) {
    return kNotAvailable;
}
ResultCode ColourToRGB(CommandContext&) {
    return kNotAvailable;
}
ResultCode PutPictureOnClipboard(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetClipboardPicture(CommandContext&) {
    return kNotAvailable;
}
ResultCode FontName(CommandContext&) {
    return kNotAvailable;
}
ResultCode FontNumber(CommandContext&) {
    return kNotAvailable;
}

}  // namespace kz::chart::commands
