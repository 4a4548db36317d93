// The 3D view dialog (the angles a 3D graph is seen from) and the depth dialog (how far a flat
// graph's faces stand out). Both write the graph when accepted and draw it again.
#include <algorithm>

#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {
namespace {

// The two numbers of a dialog, each typed or taken from a ruler beside it.
struct TwoNumbers {
    int32_t horizontal = 0;
    int32_t vertical = 0;
};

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

}  // namespace

void Run3DViewDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    const TwoNumbers angles{TbFix2Long(graph.viewRotation), TbFix2Long(graph.viewElevation)};
    ChartDialog dialog;
    dialog.SetLong("vHoriz", angles.horizontal);
    dialog.SetLong("rulh", angles.horizontal);
    dialog.SetLong("vVert", angles.vertical);
    dialog.SetLong("rulv", angles.vertical);
    if (!dialog.Open("ct_3DView", DialogTitle::View3D)) return;
    if (!dialog.Run([&](std::string_view name) { KeepRulersWithFields(dialog, name); })) return;
    BeginGraphChange(document, object);
    graph.viewRotation = TbLong2Fix(dialog.GetLong("vHoriz"));
    graph.viewElevation = TbLong2Fix(dialog.GetLong("vVert"));
    RedrawChangedGraph(document, object);
}

void RunDepthDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    ChartDialog dialog;
    dialog.SetLong("vHoriz", graph.depthH);
    dialog.SetLong("vVert", graph.depthV);
    if (!dialog.Open("ct_Depth", DialogTitle::Depth) || !dialog.Run()) return;
    BeginGraphChange(document, object);
    graph.depthH = static_cast<int16_t>(std::clamp<int32_t>(dialog.GetLong("vHoriz"), -100, 100));
    graph.depthV = static_cast<int16_t>(std::clamp<int32_t>(dialog.GetLong("vVert"), -100, 100));
    RedrawChangedGraph(document, object);
}

}  // namespace kz::chart
