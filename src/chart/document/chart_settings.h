// The document's stored settings: its view, page, display options, tool and drawing defaults,
// rulers and patterns. Documents store them as one block of 762 bytes (offsets in the block):
//
//   0    byte unused                        122  byte justification
//   1    s16 penWidth                       123  textFormat: s16 font, size, face; s32 colour
//   3,5  s16 originPixelH, originPixelV     133  defaultPen (16)
//   7,11 s32 scrollH, scrollV               149  defaultFill (14)
//   15   s32 zoom (16.16)                   163  s32 defaultCornerRadius
//   19,23 s32 scaleH, scaleV (16.16)        167  byte defaultLineEnds, 168 byte defaultArrows
//   27   byte identityTransform, 28 unused  169  s32 defaultUserValue
//   29   six s32 transform a b c d tx ty    173  rulerSettings: s16 subdivisions, s32 labelStep,
//   53   pageMargins: four s16 (left,            s32 tickSpacing, s16 markerH, s16 markerV,
//        right, top, bottom)                     three rectangles of four s16
//   61   s32 pageSize width, 65 height      211  fillPatterns, 33 x 8 bytes
//   69   pageBounds, four s32               475  penPatterns, 33 x 8 bytes
//   85   seven option bytes                 739  rulerOrigin: s32 unit, s32 h, s32 v
//   92   fifteen display bytes              751  s32 lastObjectId
//   107  s32 gridStep                       755  print record handle slot (written 0)
//   111  lastClick: s32 v, s32 h            759  byte autoSaveMode, 760 byte confirmClose,
//   119  s16 newGraphType, 121 byte hitMode       761 unused
//
// A block stored shorter leaves the rest zero; a longer one is damage and refused.
#pragma once

#include <array>
#include <cstdint>

#include "chart/objects/chart_paint.h"
#include "chart/objects/document_units.h"
#include "platform/geometry.h"

namespace kz {
class ByteReader;
class ByteWriter;
}  // namespace kz

namespace kz::chart {

constexpr int32_t kSettingsSize = 762;
constexpr int kPatternCount = 33;
// No click yet, in both coordinates of lastClick.
constexpr DocumentUnit kNoClick = INT32_MIN;

enum class AutoSaveMode : uint8_t { PictureAndData = 0, Picture = 1, Data = 2 };

struct DrawingTransform {
    Fixed1616 a = kFixedOne, b = 0, c = 0, d = kFixedOne, tx = 0, ty = 0;
    friend bool operator==(const DrawingTransform&, const DrawingTransform&) = default;
};

struct PageMargins {
    int16_t left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

struct PageSize {
    DocumentUnit width = 0, height = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

struct TextFormat {
    int16_t font = 0;
    int16_t size = 0;
    int16_t face = 0;
    int32_t colour = 0;
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct RulerSettings {
    int16_t subdivisions = 10;
    int32_t labelStep = 50;
    DocumentUnit tickSpacing = 51200;
    int16_t markerH = 0;  // pixel positions of the pointer markers
    int16_t markerV = 0;
    Rect cornerRect;
    Rect topRulerRect;
    Rect leftRulerRect;
    friend bool operator==(const RulerSettings&, const RulerSettings&) = default;
};

struct RulerOrigin {
    Fixed1616 unit = kFixedOne;
    DocumentUnit h = 0;  // from the left edge of pageBounds
    DocumentUnit v = 0;  // below its top edge
    friend bool operator==(const RulerOrigin&, const RulerOrigin&) = default;
};

using PatternTable = std::array<Pattern, kPatternCount>;

struct ChartSettings {
    uint8_t unused0 = 0;
    int16_t penWidth = 0;  // last set, in document units
    int16_t originPixelH = 0;
    int16_t originPixelV = 0;
    DocumentUnit scrollH = 0;  // the view's origin
    DocumentUnit scrollV = 0;
    Fixed1616 zoom = kFixedOne;
    Fixed1616 scaleH = 0x400000;  // the zoom x 64: pixels = units x scale / 65536
    Fixed1616 scaleV = 0x400000;
    uint8_t identityTransform = 1;
    uint8_t unused28 = 0;
    DrawingTransform transform;
    PageMargins pageMargins;
    PageSize pageSize;
    DocumentRect pageBounds;

    // Options.
    uint8_t unused85 = 1;
    uint8_t editingAllowed = 1;
    uint8_t scrollBarsEnabled = 1;  // 1 when either scroll bar is shown
    uint8_t rulerOriginLocked = 0;  // a click in the ruler corner leaves the origin
    uint8_t confirmTypeChange = 0;
    uint8_t printOrder = 1;  // 1: pages across, then down
    uint8_t frameAround = 1;

    // Display flags.
    uint8_t toolStripShown = 0;                // the in-view menu strip
    std::array<uint8_t, 2> scrollBarsShown{};  // horizontal, vertical
    uint8_t viewFlag2 = 0;                     // the chart-type button
    uint8_t viewFlag3 = 0;                     // the tool buttons
    std::array<uint8_t, 2> rulersShown{};      // left, top
    uint8_t pageFrameShown = 0;
    uint8_t pageShadowShown = 0;
    uint8_t zoomBoxShown = 0;
    uint8_t showValues = 0;  // text references show their values
    uint8_t zoomedToFit = 0;
    uint8_t currentTool = 0;  // 0 to 6
    uint8_t keepTool = 0;
    uint8_t gridSnap = 0;

    DocumentUnit gridStep = kUnitsPerPoint;
    DocumentPoint lastClick{kNoClick, kNoClick};
    int16_t newGraphType = 2;
    uint8_t hitMode = 2;
    uint8_t justification = 0;
    TextFormat textFormat;
    ChartPen defaultPen;
    ChartPaint defaultFill;
    DocumentUnit defaultCornerRadius = 20480;
    uint8_t defaultLineEnds = 1;
    uint8_t defaultArrows = 0;
    int32_t defaultUserValue = 0;
    RulerSettings rulerSettings;
    PatternTable fillPatterns{};
    PatternTable penPatterns{};
    RulerOrigin rulerOrigin;
    int32_t lastObjectId = 0;
    AutoSaveMode autoSaveMode = AutoSaveMode::PictureAndData;
    uint8_t confirmClose = 1;
    uint8_t unused761 = 0;

    friend bool operator==(const ChartSettings&, const ChartSettings&) = default;
};

// The 762 stored bytes in the writer's order; the print record slot is written 0.
void WriteSettingsBlock(ByteWriter& writer, const ChartSettings& settings);
// Reads `length` stored bytes (at most kSettingsSize) over a cleared block; fields past them are
// zero. The caller checks the length and the reader.
ChartSettings ReadSettingsBlock(ByteReader& reader, int32_t length);

}  // namespace kz::chart
