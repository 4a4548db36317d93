// The package's one global record: what all chart documents share. The package entry sets the
// current globals on every call; no routine takes them as an argument.
//
// Ownership: the globals own the menus, the palette, the tool prototypes, the template document,
// every document on the document list, the clipboard copy and the process error table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chart/document/chart_document.h"
#include "chart/objects/chart_object.h"
#include "chart/support/chart_palette.h"
#include "platform/geometry.h"

namespace kz::chart {

// Below this engine version the package does not start; below kModernEngineVersion the older
// forms of some engine calls are used.
constexpr uint16_t kOldestEngineVersion = 1317;
constexpr uint16_t kModernEngineVersion = 1104;
// Less free heap than this stops the start.
constexpr int32_t kMinimumFreeHeap = 524288;

// The seven editing tools, in this order.
enum class Tool : uint8_t {
    Select = 0,
    Text = 1,
    Line = 2,
    Rectangle = 3,
    RoundedRectangle = 4,
    Oval = 5,
    Polygon = 6,
};

enum class ToolClass : uint8_t { Pointer = 0, Dragged = 1, PointByPoint = 2 };

struct ToolEntry {
    ToolClass toolClass = ToolClass::Pointer;
    uint8_t unused = 0;
    int16_t resourceId = 0;            // 14500 + index
    uint8_t pointerMode = 0;           // class Pointer: 0 select, 1 text
    uint8_t shapeVariant = 0;          // class PointByPoint: 0 line, 1 polygon
    ChartObject* prototype = nullptr;  // class Dragged: the object a new shape copies
};

// Who issued the command being run.
enum class CommandOrigin : int16_t {
    None = 0,
    KeyEquivalent = 1,
    Language = 2,
    MenuWithMouse = 3,
    DoubleClick = 4,
};

// The text style of the in-area menu bar, as the package's 'MSTL' resource holds it; -1 in a
// measured value means "measure it".
struct MenuStyle {
    int16_t barHeight = -1;
    int16_t font = 1;
    int16_t size = 12;
    int16_t titleSpacing = -1;
    int16_t baseline = -1;
    int16_t reserved = 0;
    int16_t face = 0;
};

// The process whose last chart routine ended with an error, and the error.
struct ProcessError {
    int32_t process = 0;
    int16_t error = 0;
};

struct ChartGlobals {
    uint8_t started = 0;
    uint8_t hasColor = 1;
    uint8_t useColorMenus = 1;
    uint8_t tempMemoryImages = 0;
    uint8_t hasWaitNextEvent = 1;
    int16_t trapCount = 1024;
    Rect screenRect;
    uint16_t interfaceVersion = 0;  // low 16 bits of the engine's version code
    uint8_t environmentFlag = 0;    // bit 26 of the engine's environment flags
    uint8_t ready = 0;              // chart routines run only once the start got past its checks
    uint8_t openInWindowFlag = 0;
    uint8_t engineToolBar = 0;
    int16_t dateOrder = 0;
    int16_t decimalPoint = '.';
    // Characters 4, 5, 6, 7, 3 and 1 of the package's character list: the table brackets, the
    // reference delimiters, the quote around document names, the current-value mark.
    std::array<int16_t, 6> localChars{};
    // The package palette while `useColorMenus` is set; empty otherwise.
    std::span<const int32_t> palette = PackagePalette();
    uint8_t optionFlags = 0;           // of the package's defaults
    std::string titleSuffix = "(CT)";  // ends the title of a chart window; at most 15 characters
    MenuStyle menuStyle;
    uint8_t paletteFlags = 0;                    // the auto-save mode of new documents
    std::array<uint8_t, 2> templateFlags{1, 1};  // engine file save, engine file first
    std::array<ToolEntry, kToolCount> toolTable{};
    std::array<MenuRecord**, kMenuCount> menus{};
    std::array<uint32_t, kMenuCount> menuEnableDefaults{};
    std::array<uint8_t, kMenuCount> menuTouched{};  // several items may be checked
    int16_t appFont = 1;
    Handle colorMenuProc = nullptr;
    std::array<int32_t, 7> basicColors{};  // black, red, green, blue, cyan, magenta, yellow
    FourCharCode pasteTypes = "PICT"_code;
    FourCharCode exportTypes = "PICT"_code;
    ChartDocument* templateDocument = nullptr;  // hidden; new documents start from it
    Port* savedPort = nullptr;                  // for drawing that belongs to no document
    Port* hostPort = nullptr;                   // current when the entry was entered
    int16_t scriptCount = 0;
    int16_t screenDepth = 1;
    int16_t paletteColors = 2;
    Port* offscreenPort = nullptr;
    int16_t nestingDepth = 0;  // entry calls in progress
    ChartDocument* currentDocument = nullptr;
    ChartDocument* lastDeactivated = nullptr;
    // Every open document, in the order they were made.
    std::vector<std::unique_ptr<ChartDocument>> documentList;
    std::vector<ProcessError> processErrors;
    uint8_t hasProcessErrors = 0;  // the table exists from engine version 1104 on
    int16_t commandResult = 0;     // result of the last chart routine
    int16_t scrapCount = 0;
    // The editor's own clipboard: copied objects, copied text and its references.
    ChartObjectList clipboardObjects;
    ChartTextBlock clipboardText;
    std::vector<FieldReference> clipboardReferences;
    std::string errorMethod;  // at most 31 characters; empty: none
    // The processes whose error method is running: their failing commands do not call it again.
    std::vector<int32_t> errorMethodCallers;
    std::string actionMethod;   // at most 31 characters; empty: none
    int16_t windowCount = 0;    // documents shown in windows of their own
    int16_t untitledCount = 0;  // the number in the title of the next untitled document
    int16_t busyNesting = 0;
    CommandOrigin commandOrigin = CommandOrigin::None;
    uint8_t doubleClick = 0;
    uint8_t tripleClick = 0;
    uint32_t lastClickTime = 0;
    Point lastClickPoint;
    int16_t paletteFont = 1;
    int16_t paletteFontSize = 12;
    int16_t paletteLineHeight = 0;
    int16_t screenColors = 2;
    int16_t colourMenuSize = 2;
    std::array<int16_t, 8> colorGrid{};

    ChartGlobals() = default;
    ChartGlobals(const ChartGlobals&) = delete;
    ChartGlobals& operator=(const ChartGlobals&) = delete;
    ~ChartGlobals();
};

// The globals the package entry made current; null outside the package.
ChartGlobals* CurrentGlobals();
void SetCurrentGlobals(ChartGlobals* globals);

}  // namespace kz::chart
