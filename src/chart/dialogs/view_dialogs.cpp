// The 3D view dialog (the angles a 3D graph is seen from) and the depth dialog (how far a flat
// graph's faces stand out). Each shows the values in its preview as they change; both write the
// graph only when accepted, and draw it again.
#include <algorithm>

#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/dialog_previews.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {
namespace {

// Each angle shows on a ruler and in the field beside it: a click on the ruler puts its value in
// the field, and a value typed into the field moves the ruler.
void KeepRulersWithFields(ChartDialog& dialog, std::string_view object) {
    const auto follow = [&](std::string_view ruler, std::string_view field) {
        const auto copy = [&](std::string_view from, std::string_view to) {
            if (object == from) dialog.Change([&] { dialog.SetLong(to, dialog.GetLong(from)); });
        };
        copy(ruler, field);
        copy(field, ruler);
    };
    follow("rulh", "vHoriz");
    follow("rulv", "vVert");
}

bool ChangesTheAngles(std::string_view object) {
    return object == "vHoriz" || object == "vVert" || object == "rulh" || object == "rulv";
}

// The angles follow the fields and the rulers; the preview shows them at once.
void View3DFilter(ChartDialog& dialog, std::string_view object, ViewAngles& angles,
                  const PreviewArea& preview) {
    if (!ChangesTheAngles(object)) return;
    KeepRulersWithFields(dialog, object);
    angles = {dialog.GetLong("vHoriz"), dialog.GetLong("vVert")};
    preview.Redraw();
}

void DepthFilter(ChartDialog& dialog, std::string_view object, DepthValues& depth,
                 const PreviewArea& preview) {
    if (object != "vHoriz" && object != "vVert") return;
    depth = {dialog.GetLong("vHoriz"), dialog.GetLong("vVert")};
    preview.Redraw();
}

// A depth is kept to what the form's fields take.
constexpr int32_t kDeepestOffset = 100;

int16_t DepthOffset(int32_t shown) {
    return static_cast<int16_t>(std::clamp(shown, -kDeepestOffset, kDeepestOffset));
}

}  // namespace

void Run3DViewDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    ViewAngles angles{toolbox::FixedToInteger(graph.viewRotation),
                      toolbox::FixedToInteger(graph.viewElevation)};
    ChartDialog dialog;
    const PreviewArea preview(
        dialog, [&](const Rect& area) { DrawView3DPreview(document, graph, angles, area); },
        [](const Rect&) { toolbox::SystemBeep(0); });
    dialog.SetLong("vHoriz", angles.rotation);
    dialog.SetLong("vVert", angles.elevation);
    if (!dialog.Open("ct_3DView", DialogTitle::View3D)) return;
    // Opening a form puts its rulers at 0, so they are set once it is open.
    dialog.Change([&] {
        dialog.SetLong("rulh", angles.rotation);
        dialog.SetLong("rulv", angles.elevation);
    });
    const bool accepted =
        dialog.Run([&](std::string_view name) { View3DFilter(dialog, name, angles, preview); });
    if (!accepted) return;
    // A value typed and accepted at once reaches the fields without a round of its own.
    angles = {dialog.GetLong("vHoriz"), dialog.GetLong("vVert")};
    BeginGraphChange(document, object);
    graph.viewRotation = toolbox::IntegerToFixed(angles.rotation);
    graph.viewElevation = toolbox::IntegerToFixed(angles.elevation);
    RedrawChangedGraph(dialog, document, object);
}

void RunDepthDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    DepthValues depth{graph.depthH, graph.depthV};
    ChartDialog dialog;
    const PreviewArea preview(dialog, [&](const Rect& area) { DrawDepthPreview(area, depth); });
    dialog.SetLong("vHoriz", depth.horizontal);
    dialog.SetLong("vVert", depth.vertical);
    if (!dialog.Open("ct_Depth", DialogTitle::Depth)) return;
    const bool accepted =
        dialog.Run([&](std::string_view name) { DepthFilter(dialog, name, depth, preview); });
    if (!accepted) return;
    depth = {dialog.GetLong("vHoriz"), dialog.GetLong("vVert")};
    BeginGraphChange(document, object);
    graph.depthH = DepthOffset(depth.horizontal);
    graph.depthV = DepthOffset(depth.vertical);
    RedrawChangedGraph(dialog, document, object);
}

}  // namespace kz::chart
