// One chart document: the content of a chart area of a form or of a chart window. The package's
// document list owns every document; methods name one by the 32-bit reference of its record
// (`DocumentReference`), which is accepted only while the document is on that list.
//
// States: made (hostKind Unshown) -> shown in a host (Host, HostKeepKind) -> optionally running in
// a chart window of its own (OwnWindow) and back -> disposed of. While printed or drawn off screen
// the kind is Offscreen, and put back after.
//
// Ownership: the document owns its objects (through `objectList`), its publications, zoom
// positions, print record, undo objects, scroll bars, windows and hidden-window list.
// `selectionGroup` owns its member list only; `editObject` is one of the document's objects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/document/chart_settings.h"
#include "chart/edit/undo_record.h"
#include "chart/objects/chart_object.h"
#include "platform/geometry.h"
#include "platform/ref32.h"
#include "platform/toolbox/memory.h"

namespace kz {
struct Port;
struct WindowRecord;
struct ControlRecord;
struct MenuRecord;
struct TextEditRecord;
}  // namespace kz

namespace kz::chart {

constexpr int kToolCount = 7;
constexpr int kMenuCount = 25;  // the editor's menus 1 to 25
constexpr int32_t kPrintRecordLength = 120;
constexpr size_t kMaxMethodNameLength = 31;

enum class HostKind : uint8_t {
    Host = 0,
    HostKeepKind = 1,  // kept for an area of a form while the option asks for it
    OwnWindow = 2,     // a chart window of its own with the editor's menu bar
    Offscreen = 3,     // printed or drawn off screen
    Unshown = 4,       // from creation until it is shown
};

// One menu's state: enable flags, allowed mask (-1: all) and the checked item or mask.
struct MenuState {
    uint32_t enableFlags = 0;
    int32_t allowedMask = -1;
    int32_t checked = 0;
    friend bool operator==(const MenuState&, const MenuState&) = default;
};

struct ZoomPosition {
    Fixed1616 zoom = kFixedOne;
    DocumentUnit h = 0;
    DocumentUnit v = 0;
    friend bool operator==(const ZoomPosition&, const ZoomPosition&) = default;
};

// The key of a hot link as the engine's hot-link calls take it (36 bytes): the link's data kind,
// then its name as a 32-byte length-prefixed field.
struct HotLinkRecord {
    FourCharCode kind = 0;
    std::array<uint8_t, 32> name{};

    // The name, at most 31 characters; a longer one is cut.
    std::string Name() const;
    void SetName(std::string_view text);
} __attribute__((packed));
static_assert(sizeof(HotLinkRecord) == 36);
HotLinkRecord MakeHotLinkRecord(FourCharCode kind, std::string_view name);

// A hot link the document publishes: some of its objects under a name. Stored as the 36-byte key,
// an s16 count and the s32 ids of the objects.
struct PublishEntry {
    uint8_t changed = 0;              // objects were taken out of the link
    uint8_t republishPending = 0;     // to be published again after the event
    ChartObjectList objects;          // shares the document's objects
    ChartObjectList previousObjects;  // the list before the last delete, kept for undo; shared
    FourCharCode linkKind = kPictureLinkKind;
    std::string name;  // at most 31 characters
};

// What a move, a resize and a line end drag keep for their undo besides the objects.
struct GeometryUndo {
    DocumentUnit dh = 0;  // the move's displacement
    DocumentUnit dv = 0;
    DocumentRect oldRect;     // the rectangle before a resize
    DocumentPoint oldCentre;  // the line's centre before its end moved
    uint8_t lineEnd = 0;      // 0 the first end, 1 the second
    DocumentPoint oldEnd;
};

// Where the reader and writer of the document's streams left off.
struct StreamStatus {
    ResultCode readError = kNoError;
    ResultCode writeError = kNoError;
    uint32_t fileVersion = 0;  // of the stream last read
};

struct ChartDocument {
    uint8_t started = 0;             // the first event was handled and the title set
    uint8_t inWindow = 0;            // 1 shown in a window of its own, 0 in an area of a form
    uint8_t active = 0;              // menus, text editing and tools live; idle work runs
    uint8_t activeBeforeWindow = 0;  // `active` as it was when moved into a chart window
    uint8_t created = 1;
    uint8_t running = 0;         // its chart window runs its own event loop
    uint8_t closeRequested = 0;  // the program quits: the loop asks about the changes and ends
    uint8_t closeConfirmed = 0;  // the changes were settled for the quit: closing asks no more
    HostKind hostKind = HostKind::Unshown;
    HostKind savedHostKind = HostKind::Unshown;
    uint8_t openInWindowRequest = 0;  // served after the event
    uint8_t hidden = 0;  // no window: the template, hot-link service and methods' off-screen ones
    uint8_t eventsOffscreen = 0;  // an area goes on handling events while drawn off screen
    int16_t page = 0;             // of the host form; 0 none
    int16_t tableNumber = 0;      // of the host form; -1 a window document
    int16_t fieldNumber = -1;     // the field the chart is bound to; -1 not looked up
    std::string name;             // the area's name; empty for an unnamed area

    Port* port = nullptr;            // current when the document was made
    WindowRecord* window = nullptr;  // its own window, or none
    int16_t scrollBarWidth = 13;     // 16 in a window of its own
    ControlRecord** verticalScrollBar = nullptr;
    ControlRecord** horizontalScrollBar = nullptr;
    Rect viewRect;
    WindowRecord* offscreenWindow = nullptr;  // a hidden 1000 x 1000 window far off screen
    uint8_t ownsOffscreenWindow = 0;
    int32_t printPosition = -1;  // -1 when not printing
    int32_t printedHeight = 0;

    Rect windowContentRect;
    Rect frameRect;  // the document's frame in its host
    Rect drawRect;   // the drawing area: the clip when drawing
    std::array<uint8_t, kToolCount> toolEnabled{1, 1, 1, 1, 1, 1, 1};
    std::array<Rect, kToolCount> toolRects{};
    Rect chartTypeRect;

    // The pending undo (edit/undo_record.h says what each kind keeps).
    uint8_t undoKind = 0;
    uint8_t undoActive = 0;  // 1 while the change is in force, 0 once undone
    ChartObjectList undoObjects;
    UndoParameters undoParam;
    UndoSnapshot undoSnapshot;
    ChartTextBlock undoText;  // the edited text as it was, for a text undo
    std::vector<FieldReference> undoReferences;
    GeometryUndo undoGeometry;  // of a move, a resize or a line end drag

    uint8_t redrawPending = 0;
    uint8_t rulersRedrawPending = 0;
    std::array<uint8_t, 2> selectionChanged{};  // served after the event
    uint32_t changeFlags = 0;  // bit 0 contents changed; 0x400000 a text block's contents
    std::array<MenuState, kMenuCount + 1> menuStates{};  // entry 0 the document's own
    uint8_t openBoxShown = 0;
    uint8_t menusRestricted = 0;
    uint8_t hotLinksChanged = 0;  // published objects were deleted; served after the event
    uint8_t pasteOffsetActive = 0;
    DocumentPoint pasteOffset;

    ChartSettings settings;
    OwnedHandle printRecord;  // 120 bytes, or none

    int16_t keyScript = 0;
    uint16_t lastAction = 0;  // of the current event: 1 created, 2 closing, 3 activated, ...
    uint32_t actionMask = 0;  // bit k-1: action k is reported and left to the application
    std::string menuMethod;   // at most 31 characters; empty: none
    ChartObject* editObject = nullptr;  // the text object being edited in place
    TextEditRecord** editRecord =
        nullptr;                    // its text engine record, owned; made by the text module
    uint8_t referencesChanged = 0;  // references to be evaluated again at the next idle
    ChartObject* selectionGroup = nullptr;  // its members are the selected objects
    std::vector<PublishEntry> publishList;
    ChartObjectList objectList;  // back to front
    std::vector<ZoomPosition> zoomPositions;

    int16_t fileRefNum = 0;  // of the open document file; 0 none
    int16_t volumeRefNum = 0;
    std::string fileName;  // also the window title
    std::string filePath;  // the host path of the open document file
    uint8_t modified = 0;
    uint8_t writeBackPending = 0;     // changed since last written back to its field
    uint8_t dependenciesPending = 0;  // the field dependencies must be registered again

    // Drawing state.
    int16_t penOffset = 0;  // (pen size in pixels - 1) / 2
    int16_t penOffsetH = 0;
    int16_t penOffsetV = 0;
    int16_t hairlineLevel = 0;
    uint8_t logScaleDrawing = 0;
    uint8_t hitDrawing = 0;     // graphs draw solid black, for a hit test
    uint8_t wideHitLines = 0;   // graph pens are at least 3 points wide
    uint8_t graphDrawFlag = 0;  // a graph is drawn into a picture
    std::vector<ChartPaint> defaultSeriesFills;
    uint8_t outlineMode = 0;
    uint8_t dragging = 0;
    uint8_t recordingPicture = 0;
    int16_t feedbackLevel = 0;  // negative: objects are drawn as outline feedback

    StreamStatus stream;

    std::array<int32_t, 3> paletteColours{-3, -3, -3};  // text, fill and pen colour menus
    std::array<int16_t, 5> paletteChoice{};  // checked items of menus 11, 19, 20, 21 and 22
    std::array<std::array<int16_t, 2>, 6> menuStripTitles{};  // left and right of each title
    Handle savedMenuBar = nullptr;  // the program's menu bar while the chart window has its own
    std::vector<WindowRecord*> hiddenWindows;
    int16_t frontWindowKind = 0;
    uint8_t menusActive = 0;
    uint8_t inBackground = 0;
    uint8_t menusDirty = 1;  // menus are recomputed only when set
    uint8_t drawnFlag = 0;
    std::array<int16_t, kMenuCount + 1> menuIds{};
    std::string infoText;
    std::string tipText;
    int32_t tipKey = 0;
    Rect tipRect;
    ChartObject* tipObject = nullptr;
    uint32_t tipTicks = 0;
    uint8_t tipShown = 0;

    ChartDocument() = default;
    ChartDocument(const ChartDocument&) = delete;
    ChartDocument& operator=(const ChartDocument&) = delete;
    ~ChartDocument();
};

// What methods hold for a document: the 32-bit reference of its record. -1 is the template.
using DocumentReference = Ref32<ChartDocument>;
constexpr int32_t kTemplateDocumentReference = -1;

}  // namespace kz::chart
