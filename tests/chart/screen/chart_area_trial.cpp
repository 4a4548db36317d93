// A chart in an area of a window, for a test to drive on a real display. The area's chart is kept
// in the file named by the only argument, as a picture field keeps it: the chart's picture with its
// data behind. Without the file the chart starts with one object of each shape kind.
//
// It tells what happens on standard output, one line at a time, points in screen coordinates:
//   fill H V RRGGBB     a point inside the filled rectangle, and its colour
//   view H V            a point of the drawing area where no object lies
//   restored N          the chart came back from the file with N objects
//   ready               once the area is drawn and input is awaited
//   selected N          a click in the view entered edit state with N objects selected
//   handle H V          the top left handle of the rectangle, once shown
//   moved H V           the arrow key moved the selection; the rectangle's handle is now there
//   saved BYTES         S wrote the chart into the file
// It ends with 0 when Command-Q is typed, and with 2 without a display.
//
// With "--write" before the file's name it writes the chart that it starts with, one object of each
// shape kind, as a chart document file instead, without a display, and ends with 0 once it is
// written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "chart/document/chart_data_block.h"
#include "chart/document/document_files.h"
#include "chart/document/documents.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/view.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

constexpr Rect kArea{20, 20, 330, 460};
constexpr DocumentUnit kPixel = kUnitsPerPoint;
constexpr int32_t kTeal = 0x00808000;
constexpr int32_t kOrange = static_cast<int32_t>(0xFF800000);
constexpr const char* kBarTitles[] = {"File", "Edit", "Object", "Text", "Chart", "Colour"};
constexpr int kNudge = 10;
constexpr char kRightArrowCharacter = 0x1D;

struct Trial {
    WindowPtr window = nullptr;
    ChartGlobals globals;
    ChartDocument* document = nullptr;
    std::string fieldPath;
    bool quit = false;
};
Trial trial;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string At(Point local) {
    const Point global = toolbox::LocalToGlobal(local);
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

ChartPen Pen(int32_t colour, int16_t width) {
    return {ShadePaint(kFullShade, colour), width};
}

// The first object is the filled rectangle that the test looks at.
void AddShapes(ChartDocument& document) {
    const DocumentPoint top = {document.settings.pageBounds.top - 20 * kPixel,
                               document.settings.pageBounds.left + 20 * kPixel};
    const auto box = [&](int v, int h, int height, int width) {
        return DocumentRect{top.v - v * kPixel, top.h + h * kPixel, top.v - (v + height) * kPixel,
                            top.h + (h + width) * kPixel};
    };
    ChartObject* rectangle = NewRectangleObject(document, box(10, 10, 80, 120), 0);
    rectangle->As<RectangleContent>().pen = Pen(0, 2 * kPixel);
    rectangle->As<RectangleContent>().fill = ShadePaint(kFullShade, kTeal);
    ChartObject* oval = NewArc(document, box(20, 160, 90, 90), 0, 360);
    oval->As<ArcContent>().pen = Pen(0, kPixel);
    oval->As<ArcContent>().fill = ShadePaint(kFullShade, kOrange);
    ChartObject* line = NewLine(document, {top.v - 150 * kPixel, top.h + 10 * kPixel},
                                {top.v - 130 * kPixel, top.h + 250 * kPixel});
    line->As<LineContent>().pen = Pen(0, kPixel);
    line->As<LineContent>().arrows = LineArrows::AtEnd;
    ChartObject* polygon = NewPolygon(document,
                                      {{top.v - 170 * kPixel, top.h + 290 * kPixel},
                                       {top.v - 110 * kPixel, top.h + 330 * kPixel},
                                       {top.v - 190 * kPixel, top.h + 370 * kPixel}},
                                      true);
    polygon->As<PolygonContent>().pen = Pen(0, kPixel);
    for (ChartObject* object : {rectangle, oval, line, polygon}) {
        DiscardResult(AddObject(document, object), "four objects always fit a list");
    }
}

void MakeMenus() {
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        const char* title = menu >= 2 && menu <= 7 ? kBarTitles[menu - 2] : "";
        trial.globals.menus[static_cast<size_t>(menu - 1)] =
            toolbox::NewMenu(static_cast<int16_t>(menu), PString255(title));
    }
}

ByteVector ReadField() {
    std::ifstream file(trial.fieldPath, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(file), {});
}

// The field's value: the picture of the objects, then the chart's data.
void SaveField(ChartDocument& document) {
    ByteVector value;
    {
        const ScopedPort port(trial.window);
        Handle picture = toolbox::OpenPicture(document.drawRect);
        {
            const ScopedValue<uint8_t> recording(document.recordingPicture, 1);
            DrawObjectsInRect(document, document.settings.pageBounds, document.objectList);
        }
        toolbox::ClosePicture();
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*picture);
        value.assign(bytes, bytes + toolbox::GetHandleSize(picture));
        toolbox::KillPicture(picture);
    }
    if (WriteChartData(value, document, document.objectList, DataBlockParts::WholeDocument) !=
        kNoError) {
        Say("save failed");
        return;
    }
    std::ofstream(trial.fieldPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(value.data()), std::ssize(value));
    Say("saved " + std::to_string(value.size()));
}

void ReportPlaces(ChartDocument& document) {
    const Rect fill = ObjectPixelRect(document, *document.objectList.entries[0]);
    Say("fill " + At({fill.top + 20, fill.left + 20}) + " 008080");
    Say("view " + At({document.drawRect.bottom - 10, document.drawRect.left + 10}));
}

void SelectAll(ChartDocument& document) {
    ChartObjectList members;
    for (ChartObject* object : document.objectList.entries) {
        DiscardResult(AppendObject(object, members), "the selection holds no more than the list");
    }
    DisposeGroupShell(document.selectionGroup);
    document.selectionGroup = NewGroup(document, std::move(members));
}

Point HandleOfFirst(ChartDocument& document) {
    const Rect rect = RectToPixels(document, document.objectList.entries[0]->bounds);
    return rect.TopLeft();
}

void Draw() {
    const ScopedPort port(trial.window);
    toolbox::EraseRect(trial.window->portRect);
    DrawArea(*trial.document);
}

void ClickInView(const EventRecord& event) {
    ChartDocument& document = *trial.document;
    const ScopedPort port(trial.window);
    const Point local = toolbox::GlobalToLocal(event.where);
    if (HitTestArea(document, local) != AreaPart::View || document.active) return;
    SelectAll(document);
    RefreshWindowRect(document);
    EnterEditState(document, EditState::Enter);
    Say("selected " + std::to_string(document.objectList.Count()));
    Say("handle " + At(HandleOfFirst(document)));
}

void MoveSelection(ChartDocument& document) {
    if (!document.active || document.selectionGroup == nullptr) return;
    const ScopedPort port(trial.window);
    ChartObjectList& members = document.selectionGroup->As<GroupContent>().members;
    const DocumentUnit step = PixelsToLength(document, kNudge);
    ToggleSelectionHandles(document);
    InvalObjects(&document, members);
    MoveObjects(step, 0, members);
    InvalObjects(&document, members);
    document.modified = 1;
    Draw();
    Say("moved " + At(HandleOfFirst(document)));
}

void HandleKey(const EventRecord& event) {
    const char character = static_cast<char>(event.Character());
    if ((event.modifiers & kCommandKey) != 0 && (character | 0x20) == 'q') {
        trial.quit = true;
        return;
    }
    if ((character | 0x20) == 's') return SaveField(*trial.document);
    if (character == kRightArrowCharacter) MoveSelection(*trial.document);
}

bool OpenDocument() {
    trial.globals.interfaceVersion = kOldestEngineVersion;
    SetCurrentGlobals(&trial.globals);
    if (StartEditor(trial.globals, INT32_MAX) != kNoError) return false;
    MakeMenus();
    ResultOr<ChartDocument*> made = NewOffscreenDocument(trial.globals);
    if (!made.Ok()) return false;
    ChartDocument& document = *made.value;
    trial.document = &document;
    const ScopedPort port(trial.window);
    document.port = trial.window;
    document.name = "Sales";
    document.frameRect = kArea;
    document.hostKind = HostKind::Host;
    document.settings.confirmClose = 0;
    LayoutAreaDocument(document);
    const ByteVector value = ReadField();
    if (value.empty()) {
        AddShapes(document);
    } else {
        if (ReadFieldValue(document, Reload::No, value) != kNoError) return false;
        ApplyDisplayOptions(document);
        Say("restored " + std::to_string(document.objectList.Count()));
    }
    for (int menu = 2; menu <= 7; ++menu) {
        document.menuStates[static_cast<size_t>(menu)].enableFlags = menu == 5 ? 0 : 1;
    }
    RefreshWindowRect(document);
    ReportPlaces(document);
    return true;
}

int Run(const char* fieldPath) {
    trial.fieldPath = fieldPath;
    (void)toolbox::InitializeLayer({});
    if (!ShowOwnDesktop("Chart trial")) return 2;
    (void)OpenProgramResourceFile();
    trial.window = toolbox::NewColorWindow(nullptr, {60, 40, 420, 540}, "Orders", WindowShown::Yes,
                                           kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    if (!OpenDocument()) return 1;
    bool announced = false;
    while (!trial.quit) {
        EventRecord event;
        toolbox::WaitNextEvent(kEveryEvent, event, 6);
        switch (event.what) {
            case EventKind::MouseDown: ClickInView(event); break;
            case EventKind::KeyDown:
            case EventKind::AutoKey: HandleKey(event); break;
            case EventKind::Update:
                toolbox::BeginUpdate(event.Window());
                if (event.Window() == trial.window) Draw();
                toolbox::EndUpdate(event.Window());
                break;
            case EventKind::Null:
                if (!announced) Say("ready");
                announced = true;
                break;
            default: break;
        }
    }
    StopEditor(trial.globals);
    for (MenuHandle& menu : trial.globals.menus) toolbox::DisposeMenu(std::exchange(menu, nullptr));
    SetCurrentGlobals(nullptr);
    toolbox::ShutdownLayer();
    return 0;
}

int WriteShapesFile(const char* path) {
    (void)toolbox::InitializeLayer({});
    (void)OpenProgramResourceFile();
    trial.window = toolbox::NewColorWindow(nullptr, {60, 40, 420, 540}, "Orders", WindowShown::No,
                                           kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    if (!OpenDocument()) return 1;
    const ResultCode written = SaveDocumentAs(*trial.document, TitleChange::Keep, path);
    StopEditor(trial.globals);
    for (MenuHandle& menu : trial.globals.menus) toolbox::DisposeMenu(std::exchange(menu, nullptr));
    SetCurrentGlobals(nullptr);
    toolbox::ShutdownLayer();
    return written == kNoError ? 0 : 1;
}

}  // namespace
}  // namespace kz::chart

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write") {
        return kz::chart::WriteShapesFile(argv[2]);
    }
    if (argc < 2) return 1;
    return kz::chart::Run(argv[1]);
}
