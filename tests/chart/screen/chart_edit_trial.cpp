// A chart in a chart window of its own, for a test to drive on a real display: a black line under
// a teal and an orange rectangle, and the editor's tools and menus.
//
// It tells what happens on standard output, one line at a time, points in screen coordinates:
//   crossing H V        a point of the line inside the orange rectangle
//   marquee H V H V     a drag from and to blank points that encloses both rectangles only
//   texttool H V        the text tool's button
//   blank H V           a point of the drawing area where no object lies
//   close H V           the window's close box
//   ready               once the window is drawn and input is awaited
// When the window is closed: "order KINDS" (the object kinds back to front, t text, r rectangle,
// l line, g group) and "text TEXT" for each text object, then it ends with 0; with 2 without a
// display.
#include <cstdio>
#include <string>

#include "chart/document/documents.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/tools.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/screen/chart_window_trial.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

using trial::Say;

constexpr DocumentUnit kPixel = kUnitsPerPoint;
constexpr int32_t kTeal = 0x00808000;
constexpr int32_t kOrange = static_cast<int32_t>(0xFF800000);

std::string At(Point local) {
    const Point global = toolbox::LocalToGlobal(local);
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

// The pixel `dv`, `dh` from the drawing area's top left corner, and its document point.
Point InView(const ChartDocument& document, int dv, int dh) {
    return {static_cast<int16_t>(document.drawRect.top + dv),
            static_cast<int16_t>(document.drawRect.left + dh)};
}
DocumentPoint PointAt(const ChartDocument& document, Point local) {
    return {PixelToUnitsV(document, local.v), PixelToUnitsH(document, local.h)};
}

void AddBox(ChartDocument& document, int dv, int dh, int32_t colour) {
    const DocumentPoint corner = PointAt(document, InView(document, dv, dh));
    ChartObject* box = NewRectangleObject(
        document, {corner.v, corner.h, corner.v - 80 * kPixel, corner.h + 120 * kPixel}, 0);
    box->As<RectangleContent>().pen = {ShadePaint(kFullShade), kPixel};
    box->As<RectangleContent>().fill = ShadePaint(kFullShade, colour);
    DiscardResult(AddObject(document, box), "three objects fit a list");
}

void AddShapes(ChartDocument& document) {
    ChartObject* line = NewLine(document, {}, {});
    auto& points = line->As<LineContent>();
    points.start = PointAt(document, InView(document, 20, 20));
    points.end = PointAt(document, InView(document, 200, 320));
    points.pen = {ShadePaint(kFullShade), 3 * kPixel};
    UpdateObjectBounds(document, *line);
    DiscardResult(AddObject(document, line), "three objects fit a list");
    AddBox(document, 40, 40, kTeal);
    AddBox(document, 90, 120, kOrange);
}

void ReportPlaces(const ChartDocument& document) {
    // The line runs from (20, 20) to (200, 320): at h 220 it is at v 140.
    Say("crossing " + At(InView(document, 140, 220)));
    Say("marquee " + At(InView(document, 215, 30)) + " " + At(InView(document, 30, 250)));
    const Rect& tool = document.toolRects[static_cast<size_t>(Tool::Text)];
    Say("texttool " + At({static_cast<int16_t>((tool.top + tool.bottom) / 2),
                          static_cast<int16_t>((tool.left + tool.right) / 2)}));
    Say("blank " + At(InView(document, 300, 80)));
    const Rect& content = document.window->portRect;
    Say("close " + At({static_cast<int16_t>(content.top - theme::kTitleBarHeight / 2),
                       static_cast<int16_t>(content.right - theme::kTitleBarHeight / 2)}));
}

char KindLetter(ChartObjectKind kind) {
    switch (kind) {
        case ChartObjectKind::Text: return 't';
        case ChartObjectKind::Rectangle: return 'r';
        case ChartObjectKind::Line: return 'l';
        case ChartObjectKind::Group: return 'g';
        default: return '?';
    }
}

void ReportObjects(const ChartDocument& document) {
    std::string kinds;
    for (const ChartObject* object : document.objectList.entries) {
        kinds += KindLetter(object->kind);
    }
    Say("order " + kinds);
    for (const ChartObject* object : document.objectList.entries) {
        if (object->kind == ChartObjectKind::Text) {
            Say("text " + object->As<TextContent>().textBlock.text);
        }
    }
}

int Run() {
    ChartGlobals globals;
    trial::Failure failure = trial::Failure::None;
    ChartDocument* document = trial::OpenTrialWindow(globals, "Chart edit trial", failure);
    if (document == nullptr) return static_cast<int>(failure);
    AddShapes(*document);
    ReportPlaces(*document);
    Say("ready");
    RunChartWindow(*document);
    ReportObjects(*document);
    trial::CloseTrialWindow(globals, document);
    return 0;
}

}  // namespace
}  // namespace kz::chart

int main() {
    return kz::chart::Run();
}
