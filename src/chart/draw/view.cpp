/*
 * Lays out, scrolls, zooms and redraws the view of a chart document. Layout runs from the content
 * rectangle to `drawRect`, what is left after scroll bars, rulers and tool row; the drawing
 * origin, the scroll ranges and the fitted zoom are all derived from `drawRect`, so `LayoutView`
 * has to run before them. The view's top left corner, in document units with the vertical axis up,
 * is the scroll state, and the scroll bars are set from it. Display switches change a setting, lay
 * out again and invalidate the content.
 */
#include "chart/draw/view.h"

#include <algorithm>
#include <cstdlib>

#include "chart/document/documents.h"
#include "chart/document/menu_state.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/draw/tool_row.h"
#include "chart/draw/transform.h"
#include "chart/editor/rulers.h"
#include "chart/objects/objects.h"
#include "platform/graphics/font_names.h"
#include "platform/graphics/image_resources.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {

namespace {

// Letter paper less 18 points of margin on every side, when there is no print record.
constexpr int kDefaultPageWidth = 576;
constexpr int kDefaultPageHeight = 756;
constexpr int16_t kDefaultMargin = 18;
constexpr int kPointsPerInch = 72;
// The shadow is 2 pixels wide; the test against the update allows one pixel more.
constexpr int kShadowWidth = 2;
constexpr int kShadowAllowance = 3;
// Objects a little outside the update are drawn too: pens and arrow heads reach beyond bounds.
constexpr DocumentUnit kUpdateAllowance = 15 * kUnitsPerPoint;
constexpr DocumentUnit kFitAllowance = 72 * kUnitsPerPoint;
constexpr DocumentUnit kDefaultCornerRadius = 20480;
constexpr kz::Pattern kGreyPattern{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
constexpr int kDisplayMenu = 18;
constexpr int16_t kFillPatternList = 14500;
constexpr int16_t kPenPatternList = 14501;

// One pixel less than the bar's width, because the bar rectangles reach one pixel beyond the
// content's edge. A bar 16 wide takes 15 pixels of the content.
int Less(bool shown, int width) {
    return shown ? width - 1 : 0;
}

// The content less the scroll bars that are shown.
Rect InsideScrollBars(const ChartDocument& document) {
    Rect rect = document.windowContentRect;
    rect.right = static_cast<int16_t>(
        rect.right - Less(ShowsVerticalScrollBar(document), document.scrollBarWidth));
    rect.bottom = static_cast<int16_t>(
        rect.bottom - Less(ShowsHorizontalScrollBar(document), document.scrollBarWidth));
    return rect;
}

DocumentUnit ViewWidth(const ChartDocument& document) {
    return PixelsToLengthWide(document, document.drawRect.Width());
}

DocumentUnit ViewHeight(const ChartDocument& document) {
    return PixelsToLengthWide(document, document.drawRect.Height());
}

// Control values are 16 bits wide, so a long distance at a high zoom is held at the limits instead
// of wrapping round.
int16_t Clamp16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Describes one scroll bar in steps of `kScrollStep` pixels. `offset` is the distance from the
// plane's left or top edge to the view's, and the range is symmetric about 0, the plane's middle.
ScrollSetting SettingFor(const ChartDocument& document, DocumentUnit plane, DocumentUnit view,
                         DocumentUnit offset) {
    ScrollSetting setting;
    if (view < plane) {
        const int32_t half = LengthToPixelsWide(document, (plane - view) / 2);
        // Rounded up, so the last partial step can still be reached. If a step were 8 pixels, a
        // half of 100 would give 13 steps and a range of -13 to 13.
        const int16_t steps = Clamp16((half + kScrollStep - 1) / kScrollStep);
        setting.minimum = static_cast<int16_t>(-steps);
        setting.maximum = steps;
    }
    // Offset 0, the view at the plane's edge, gives the minimum; partial steps are dropped.
    setting.value = Clamp16(setting.minimum + LengthToPixelsWide(document, offset) / kScrollStep);
    return setting;
}

// The range goes in before the value, because the Toolbox holds a control's value within its
// current range and would cut a new value to the old one.
void ApplySetting(ControlRecord** bar, const ScrollSetting& setting) {
    if (bar == nullptr) return;
    toolbox::SetControlMinimum(bar, setting.minimum);
    toolbox::SetControlMaximum(bar, setting.maximum);
    toolbox::SetControlValue(bar, setting.value);
}

// The bar is made invisible first, so that moving and sizing it draw nothing at the old place. A
// bar that is not shown still gets its new rectangle, but stays invisible.
void PlaceBar(ControlRecord** bar, const Rect& rect, bool shown) {
    if (bar == nullptr) return;
    (*bar)->visible = 0;
    toolbox::MoveControl(bar, rect.left, rect.top);
    toolbox::SizeControl(bar, rect.Width(), rect.Height());
    if (!shown) return;
    toolbox::ShowControl(bar);
    toolbox::InvalidateRect(rect);
}

// How far the bar's range still lets the view move, in pixels, towards its maximum or minimum.
int RoomToScroll(const ScrollSetting& setting, int direction) {
    // A value outside the range would give a negative count, which is taken as no room.
    const int steps =
        direction > 0 ? setting.maximum - setting.value : setting.value - setting.minimum;
    return std::max(0, steps) * kScrollStep;
}

// Positions from `low` to `high`, both included, do not scroll. Beyond them the amount is one
// arrow scroll, or less when the range has less room, so that dragging stops at the plane's edge.
int AutoScrollAmount(int position, int low, int high, const ScrollSetting& setting) {
    if (position > high) return std::min(kArrowScroll, RoomToScroll(setting, 1));
    if (position < low) return -std::min(kArrowScroll, RoomToScroll(setting, -1));
    return 0;
}

// The multiple of `step` nearest to `distance`, half-way going towards 0.
DocumentUnit NearestMultiple(DocumentUnit distance, DocumentUnit step) {
    // Worked out in 64 bits, so that the lowest 32-bit value has a magnitude. `step` must be above
    // 0, which `SnapPointToGrid` checks.
    const int64_t magnitude = std::abs(int64_t{distance});
    const int64_t half = step / 2;
    // With a step of 10, a distance of 15 gives (15 - 5 + 9) / 10 = 1 multiple and 16 gives 2; 5
    // or less gives none.
    const int64_t multiples = magnitude <= half ? 0 : (magnitude - half + step - 1) / step;
    const int64_t snapped = multiples * step;
    return static_cast<DocumentUnit>(distance < 0 ? -snapped : snapped);
}

// Three pages wide and two high about the origin; the view at its top left corner.
void SetUpPlane(ChartDocument& document) {
    ChartSettings& settings = document.settings;
    const DocumentUnit width = settings.pageSize.width;
    const DocumentUnit height = settings.pageSize.height;
    const DocumentUnit left = -((3 * width) >> 1);
    // The right edge is counted from the left one, so the plane is exactly three pages wide even
    // when halving an odd width rounds. A page of 576 by 756 points gives -864 to 864 across and
    // 756 down to -756.
    settings.pageBounds = {height, left, -height, left + 3 * width};
    SetViewOrigin(document, {settings.pageBounds.top, settings.pageBounds.left});
}

// A list that is missing or damaged leaves the table as it is.
void LoadPatterns(PatternTable& table, int16_t listId) {
    const Handle stored = toolbox::GetResource("PAT#"_code, listId);
    if (stored == nullptr) return;
    const std::optional<std::vector<kz::Pattern>> patterns = DecodePatternList(HandleBytes(stored));
    if (!patterns) return;
    // A shorter list replaces the first entries and leaves the rest; extra patterns in a longer
    // one are ignored.
    const size_t count = std::min(patterns->size(), table.size());
    for (size_t index = 0; index < count; ++index) table[index] = (*patterns)[index].rows;
}

void SetNewDocumentDefaults(ChartDocument& document) {
    ChartSettings& settings = document.settings;
    settings.rulerSettings.subdivisions = 10;
    settings.rulerSettings.labelStep = 50;
    settings.rulerSettings.tickSpacing = 51200;
    // The text size is kept from the settings as they stand; font and style are replaced.
    settings.textFormat = {kApplicationFont, settings.textFormat.size, 0, 0};
    settings.justification = 0;
    settings.defaultPen = {ShadePaint(kFullShade), kHairlineWidth};
    settings.defaultFill = ShadePaint(kEmptyShade);
    settings.defaultCornerRadius = kDefaultCornerRadius;
    settings.defaultLineEnds = 1;
    settings.toolStripShown = 1;
    settings.scrollBarsShown = {1, 1};
    settings.scrollBarsEnabled = 1;
    // `viewFlag2` shows the chart button and `viewFlag3` the tools, as the toggles below use them.
    settings.viewFlag2 = 1;
    settings.viewFlag3 = 1;
    settings.rulersShown = {0, 0};
    settings.pageFrameShown = 0;
    settings.pageShadowShown = 0;
    settings.zoomBoxShown = 0;
    settings.showValues = 1;
    settings.currentTool = 0;
    settings.gridStep = kUnitsPerPoint;
    settings.lastClick = {kNoClick, kNoClick};
    settings.hitMode = 2;
    settings.lastObjectId = 0;
    document.toolEnabled.fill(1);
    document.menusDirty = 1;
}

// Draws the object being edited last and on a clean background, above the others whatever its
// place in the list. `area` is in pixels and is widened once it has been turned into document
// units.
void DrawObjectsForUpdate(ChartDocument& document, const Rect& area) {
    DocumentRect units = PixelsToRect(document, area);
    InsetRect32(units, -kUpdateAllowance, -kUpdateAllowance);
    ChartObject* edited = document.editObject;
    {
        // Recording is off while objects are redrawn for the screen, and the old value returns at
        // the end of the block, before the handles are drawn.
        const ScopedValue<uint8_t> notRecording(document.recordingPicture, 0);
        const bool wasHidden = edited != nullptr && edited->Has(ObjectFlag::Hidden);
        // Hiding the edited object makes the pass over the list skip it. The flag must be put back
        // before the object is drawn on its own, and to its old value, since it may have been
        // hidden already.
        if (edited != nullptr) edited->Set(ObjectFlag::Hidden, true);
        DrawObjectsInRect(document, units, document.objectList);
        if (edited != nullptr) edited->Set(ObjectFlag::Hidden, wasHidden);
        if (edited != nullptr && !wasHidden && ObjectTouches(*edited, units)) {
            toolbox::EraseRect(ObjectPixelRect(document, *edited));
            DrawObject(document, *edited);
        }
    }
    // Handles come after the objects so that they lie on top, and an inactive document shows none.
    if (document.active && document.selectionGroup != nullptr) {
        DrawHandlesInRect(document, units, document.settings.hitMode,
                          document.selectionGroup->As<GroupContent>().members);
    }
}

void DrawRulers(ChartDocument& document, const Rect& update) {
    const RulerSettings& rulers = document.settings.rulerSettings;
    // Entry 0 is the left ruler and entry 1 the top one. `scrollBarsShown` runs the other way: 0
    // is the horizontal bar, 1 the vertical.
    const std::array<uint8_t, 2>& shown = document.settings.rulersShown;
    if ((shown[0] || shown[1]) && RectsTouch(update, rulers.cornerRect)) {
        toolbox::EraseRect(rulers.cornerRect);
    }
    if (shown[0] && RectsTouch(update, rulers.leftRulerRect)) {
        DrawVRuler(document, rulers.leftRulerRect);
    }
    if (shown[1] && RectsTouch(update, rulers.topRulerRect)) {
        DrawHRuler(document, rulers.topRulerRect);
    }
}

// `LayoutView` comes first because the fitted zoom and the scroll limits below are worked out from
// the `drawRect` it sets. Remembered zoom positions were taken with the old view size and are
// dropped.
void LayOutAgain(ChartDocument& document) {
    LayoutView(document);
    LayoutTools(document);
    LayoutRulers(document);
    PlaceScrollBars(document);
    ClearZoomHistory(document);
    // A view zoomed to fit is fitted again to its new size, about the middle of the plane.
    if (document.settings.zoomedToFit) {
        const DocumentRect& plane = document.settings.pageBounds;
        SetZoom(document, ZoomGiven::Zoom, ZoomToFit(document), ScrollCentre::Centre,
                plane.Centre());
        return;
    }
    // Scrolling to the present origin is not idle: it holds the origin within the limits for the
    // new view size and renews the scroll bars.
    const DocumentPoint origin = GetViewOrigin(document);
    ScrollTo(document, ScrollApply::Now, ScrollCentre::Corner, origin.h, origin.v);
}

void MarkOption(ChartDocument& document, DisplayOption option, bool on) {
    MenuState& menu = document.menuStates[kDisplayMenu];
    // Options count from 1, so option 1 is bit 0 of the menu's check marks.
    const int32_t bit = 1 << (static_cast<int>(option) - 1);
    menu.checked = on ? (menu.checked | bit) : (menu.checked & ~bit);
}

// The tool row, the rulers and the scroll bars take new places, so the whole view is drawn again.
void Toggled(ChartDocument& document, DisplayOption option, bool on) {
    document.modified = 1;
    MarkOption(document, option, on);
    LayOutAgain(document);
    InvalInHost(&document, document.windowContentRect);
}

// The document whose scroll bar is being tracked, for the tracking action.
ChartDocument* TrackedDocument = nullptr;

// With no movement nothing is done, which keeps the zoom history and avoids a redraw.
void ScrollAlong(ChartDocument& document, ControlRecord** bar, int pixels) {
    if (pixels == 0) return;
    if (bar == document.horizontalScrollBar) {
        ScrollView(document, pixels, 0);
    } else {
        ScrollView(document, 0, pixels);
    }
}

// While an arrow or page part is pressed: the bar's value moves within its range, and the view
// with it when it changed.
void StepScrollBar(ControlRecord** bar, ControlPart part) {
    // The tracking action receives just the bar and the part, so the document comes from the
    // variable `TrackScrollBar` sets.
    ChartDocument* document = TrackedDocument;
    if (document == nullptr) return;
    const bool horizontal = bar == document->horizontalScrollBar;
    // A page is the length of the drawing area, in pixels. The division below cuts it to whole
    // steps: if a step were 16, a page of 300 would move 18 steps, 288 pixels.
    const int page = horizontal ? document->drawRect.Width() : document->drawRect.Height();
    int amount = 0;
    switch (part) {
        case kUpArrowPart: amount = -kArrowScroll; break;
        case kDownArrowPart: amount = kArrowScroll; break;
        case kPageUpPart: amount = -page; break;
        case kPageDownPart: amount = page; break;
        default: return;
    }
    const int before = toolbox::GetControlValue(bar);
    const int after =
        std::clamp(before + amount / kScrollStep, int{toolbox::GetControlMinimum(bar)},
                   int{toolbox::GetControlMaximum(bar)});
    if (after == before) return;
    toolbox::SetControlValue(bar, after);
    // The view follows the steps really taken, not the amount asked for, so bar and view agree
    // when the range cuts a step short.
    ScrollAlong(*document, bar, (after - before) * kScrollStep);
}

}  // namespace

// Takes one pixel off each side of the frame, except for a compact label, and then the menu bar's
// height from the top when it is shown.
Rect ContentFromArea(const ChartDocument& document) {
    Rect content = document.frameRect;
    if (!IsCompactLabel(document)) content = content.Inset(1, 1);
    if (document.settings.toolStripShown) {
        content.top = static_cast<int16_t>(content.top + kAreaMenuBarHeight);
    }
    return content;
}

// The row takes up its height if either the chart button or the tools are shown.
bool ShowsToolRow(const ChartDocument& document) {
    return document.settings.viewFlag2 || document.settings.viewFlag3;
}

bool ShowsHorizontalScrollBar(const ChartDocument& document) {
    return document.settings.scrollBarsShown[0] != 0;
}

bool ShowsVerticalScrollBar(const ChartDocument& document) {
    return document.settings.scrollBarsShown[1] != 0;
}

bool IsCompactLabel(const ChartDocument& document) {
    return document.hostKind == HostKind::HostKeepKind;
}

// The bar reaches one pixel beyond the content at top and right. With a width of 16 and a content
// right edge of 300 it spans 285 to 301, and the inside of the view ends at 285. Its bottom
// overlaps the horizontal bar's top by one pixel, so that their outlines share a line.
Rect VerticalScrollBarRect(const ChartDocument& document) {
    const Rect& c = document.windowContentRect;
    const int width = document.scrollBarWidth;
    return {c.top - 1, c.right - width + 1, c.bottom - width + 2, c.right + 1};
}

Rect HorizontalScrollBarRect(const ChartDocument& document) {
    const Rect& c = document.windowContentRect;
    const int width = document.scrollBarWidth;
    // The zoom box pushes the bar's left end to its own right edge, the same value as in
    // `ZoomBoxRect`.
    const int left = document.settings.zoomBoxShown ? c.left + kZoomBoxWidth - 1 : c.left - 1;
    return {c.bottom - width + 1, left, c.bottom + 1, c.right - width + 2};
}

Rect ZoomBoxRect(const ChartDocument& document) {
    const Rect& c = document.windowContentRect;
    return {c.bottom - document.scrollBarWidth + 1, c.left - 1, c.bottom + 1,
            c.left + kZoomBoxWidth - 1};
}

Rect ToolRowRect(const ChartDocument& document) {
    const Rect& c = document.windowContentRect;
    int right = c.right + 1;
    if (ShowsVerticalScrollBar(document)) right -= document.scrollBarWidth;
    // The right edge is held at the left one, so a very narrow content gives an empty row and not
    // a negative width.
    return {c.top, c.left - 1, c.top + kToolRowHeight, std::max<int>(right, c.left - 1)};
}

// A compact label has no bars, row or rulers, and its drawing area is the whole content. The
// origin pixel follows `drawRect`, so it is set last.
void LayoutView(ChartDocument& document) {
    Rect area = document.windowContentRect;
    if (!IsCompactLabel(document)) {
        area = InsideScrollBars(document);
        const ChartSettings& settings = document.settings;
        if (settings.rulersShown[0]) area.left = static_cast<int16_t>(area.left + kRulerWidth);
        if (ShowsToolRow(document)) area.top = static_cast<int16_t>(area.top + kToolRowHeight);
        if (settings.rulersShown[1]) area.top = static_cast<int16_t>(area.top + kRulerHeight);
    }
    document.drawRect = area;
    SetOriginFromLayout(document);
}

// Works from the content rectangle and not from `drawRect`, so it can run before or after
// `LayoutView`. The rectangles are set even while the rulers are hidden.
void LayoutRulers(ChartDocument& document) {
    const Rect& c = document.windowContentRect;
    const Rect inside = InsideScrollBars(document);
    const int top = ShowsToolRow(document) ? c.top + kToolRowHeight : c.top;
    RulerSettings& rulers = document.settings.rulerSettings;
    rulers.cornerRect = {top, c.left, top + kRulerHeight, c.left + kRulerWidth};
    // Both rulers start one pixel inside the corner box, so that their lines join its edge.
    rulers.topRulerRect = {top, c.left + kRulerWidth - 1, top + kRulerHeight, inside.right};
    rulers.leftRulerRect = {top + kRulerHeight - 1, c.left, inside.bottom, c.left + kRulerWidth};
}

void SetNewDocumentSettings(ChartDocument& document) {
    SetNewDocumentDefaults(document);
    LoadPatterns(document.settings.fillPatterns, kFillPatternList);
    LoadPatterns(document.settings.penPatterns, kPenPatternList);
}

// The order matters: `ReadPage` gives the page size from which `SetUpPlane` builds the plane, and
// the display flags and the scroll bar width must be in place before the two layout calls read
// them.
void NewDocumentView(ChartDocument& document, const Rect& content) {
    SetZoomValue(document, kFixedOne);
    ResetTransform(document);
    // An offscreen document gives up its print record, so `ReadPage` takes the default page.
    if (document.hostKind == HostKind::Offscreen) document.printRecord.reset();
    ReadPage(document);
    SetUpPlane(document);
    SetNewDocumentSettings(document);
    document.windowContentRect = content;
    document.scrollBarWidth = document.inWindow ? kWindowScrollBarWidth : kAreaScrollBarWidth;
    ClearZoomHistory(document);
    LayoutRulers(document);
    LayoutView(document);
}

void ReadPage(ChartDocument& document) {
    ChartSettings& settings = document.settings;
    if (document.printRecord == nullptr) {
        settings.pageSize = {kDefaultPageWidth * kUnitsPerPoint,
                             kDefaultPageHeight * kUnitsPerPoint};
        settings.pageMargins = {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
        return;
    }
    const PrintRecordFields record = ReadPrintRecord(document.printRecord.get());
    const auto points = [](int units, int resolution) {
        // Turns printer dots into points: 2400 dots at 300 to the inch give 576. A resolution of 0
        // or less leaves the number as it is.
        return resolution > 0 ? units * kPointsPerInch / resolution : units;
    };
    const int h = record.horizontalResolution;
    const int v = record.verticalResolution;
    settings.pageSize = {points(record.page.Width(), h) * kUnitsPerPoint,
                         points(record.page.Height(), v) * kUnitsPerPoint};
    // Margins are kept in whole points, in the order left, right, top, bottom, while the page size
    // is in document units. Each is the distance from the printable page to the paper's edge.
    settings.pageMargins = {
        static_cast<int16_t>(points(record.page.left - record.paper.left, h)),
        static_cast<int16_t>(points(record.paper.right - record.page.right, h)),
        static_cast<int16_t>(points(record.page.top - record.paper.top, v)),
        static_cast<int16_t>(points(record.paper.bottom - record.page.bottom, v))};
}

void DisposeDocumentView(ChartDocument& document) {
    DisposeDocumentContent(document);
    document.printRecord.reset();
}

// The paper is the plane plus the margins around it. A plane smaller than one page is first
// replaced by a page centred on the origin: with a plane 400 points wide, a page of 576 and
// margins of 18, the paper runs from -306 to 306.
DocumentRect PaperRect(const ChartDocument& document) {
    const ChartSettings& settings = document.settings;
    DocumentRect paper = settings.pageBounds;
    const DocumentUnit width = settings.pageSize.width;
    const DocumentUnit height = settings.pageSize.height;
    if (paper.Width() < width) {
        paper.left = -(width >> 1);
        paper.right = paper.left + width;
    }
    if (paper.Height() < height) {
        paper.top = height >> 1;
        paper.bottom = paper.top - height;
    }
    const PageMargins& margins = settings.pageMargins;
    paper.left -= margins.left * kUnitsPerPoint;
    paper.right += margins.right * kUnitsPerPoint;
    // The vertical axis points up, so the top margin is added and the bottom one taken away.
    paper.top += margins.top * kUnitsPerPoint;
    paper.bottom -= margins.bottom * kUnitsPerPoint;
    return paper;
}

void UpdateView(ChartDocument& document, const Rect& update) {
    const ScopedClip clip;
    const Rect area = update.Intersection(document.drawRect);
    if (!area.IsEmpty()) {
        // Keeps objects off the rulers, the tool row and the scroll bars. This clip ends with the
        // block, so the rulers, which lie outside `drawRect`, can be drawn afterwards.
        const ScopedClip drawing(Region(area) & CurrentPort().portRect);
        const ScopedPen pen;
        RaiseFeedback(document);
        DrawPageFrame(document, area);
        DrawObjectsForUpdate(document, area);
        LowerFeedback(document);
    }
    DrawRulers(document, update);
}

void DrawPageFrame(ChartDocument& document, const Rect& update) {
    const ScopedPen pen;
    toolbox::ResetPen();
    Rect paper = RectToPixels(document, PaperRect(document));
    // `FrameRect` draws inside its rectangle; one pixel more puts the right and bottom lines on
    // the edge itself.
    ++paper.right;
    ++paper.bottom;
    const ChartSettings& settings = document.settings;
    if (settings.pageShadowShown &&
        RectsTouch(paper.Inset(-kShadowAllowance, -kShadowAllowance), update)) {
        toolbox::FrameRect(paper);
        // The shadow is two strips, right of the paper and below it, each starting 2 pixels along
        // so that it looks offset. The paper's outline is drawn only together with the shadow.
        toolbox::PaintRect({paper.top + kShadowWidth, paper.right, paper.bottom + kShadowWidth,
                            paper.right + kShadowWidth});
        toolbox::PaintRect({paper.bottom, paper.left + kShadowWidth, paper.bottom + kShadowWidth,
                            paper.right + kShadowWidth});
    }
    if (settings.pageFrameShown) {
        Rect plane = RectToPixels(document, settings.pageBounds);
        ++plane.right;
        ++plane.bottom;
        toolbox::SetPenPattern(kGreyPattern);
        toolbox::FrameRect(plane);
    }
}

ScrollSetting HorizontalScrollSetting(const ChartDocument& document) {
    const DocumentRect& plane = document.settings.pageBounds;
    return SettingFor(document, plane.Width(), ViewWidth(document),
                      document.settings.scrollH - plane.left);
}

ScrollSetting VerticalScrollSetting(const ChartDocument& document) {
    const DocumentRect& plane = document.settings.pageBounds;
    // Measured from the top downwards, since a view further down has a smaller vertical
    // coordinate.
    return SettingFor(document, plane.Height(), ViewHeight(document),
                      plane.top - document.settings.scrollV);
}

void SetUpScrollBars(ChartDocument& document) {
    ApplySetting(document.horizontalScrollBar, HorizontalScrollSetting(document));
    ApplySetting(document.verticalScrollBar, VerticalScrollSetting(document));
}

// Positive amounts move the view right and down, so the pixels shift left and up. The scroll bars
// are not touched here: callers either have set the value already or call `SetUpScrollBars`
// afterwards.
void ScrollView(ChartDocument& document, int dh, int dv) {
    ClearZoomHistory(document);
    Rect rect = InsideScrollBars(document);
    if (ShowsToolRow(document)) rect.top = static_cast<int16_t>(rect.top + kToolRowHeight);
    // The left ruler stays still in a sideways scroll and is left out; in a purely vertical one it
    // moves with the drawing. The top ruler is treated the same way the other way round.
    if (dh != 0 && document.settings.rulersShown[0]) {
        rect.left = static_cast<int16_t>(rect.left + kRulerWidth);
    }
    if (dv != 0 && document.settings.rulersShown[1]) {
        rect.top = static_cast<int16_t>(rect.top + kRulerHeight);
    }
    // Limited before use, so that the pixels and the origin move by the same amount.
    dh = std::clamp(dh, -kLargestScroll, kLargestScroll);
    dv = std::clamp(dv, -kLargestScroll, kLargestScroll);
    // What scrolling uncovers is drawn again with the whole rectangle, invalidated below.
    (void)toolbox::ScrollRect(rect, -dh, -dv);
    DocumentPoint origin = GetViewOrigin(document);
    origin.h += PixelsToLengthWide(document, dh);
    // Scrolling down lowers the origin, because the vertical axis points up.
    origin.v -= PixelsToLengthWide(document, dv);
    SetViewOrigin(document, origin);
    toolbox::InvalidateRect(rect);
}

// True tells the caller that the view has moved under the mouse, so pixel positions from before
// the call no longer match the document.
bool AutoScroll(ChartDocument& document, Point point) {
    const Rect& view = document.drawRect;
    const int dh =
        AutoScrollAmount(point.h, view.left, view.right, HorizontalScrollSetting(document));
    const int dv =
        AutoScrollAmount(point.v, view.top, view.bottom, VerticalScrollSetting(document));
    if (dh == 0 && dv == 0) return false;
    ScrollView(document, dh, dv);
    SetUpScrollBars(document);
    return true;
}

void ScrollTo(ChartDocument& document, ScrollApply apply, ScrollCentre centre, DocumentUnit x,
              DocumentUnit y) {
    const DocumentRect& plane = document.settings.pageBounds;
    const DocumentUnit width = ViewWidth(document);
    const DocumentUnit height = ViewHeight(document);
    const bool centred = centre == ScrollCentre::Centre;
    DocumentPoint origin;
    if (plane.Width() >= width) {
        // `x` is the view's left edge, or its middle when centring; either way the view is held
        // inside the plane.
        origin.h = std::clamp(centred ? x - width / 2 : x, plane.left, plane.right - width);
    } else {
        // A view wider than the plane cannot be held inside it, so it is centred on the origin,
        // about which `SetUpPlane` lays the plane.
        origin.h = -(width / 2);
    }
    if (plane.Height() >= height) {
        // The origin is the top edge of the view, so its lowest value is one view height above the
        // plane's bottom.
        origin.v = std::clamp(centred ? y + height / 2 : y, plane.bottom + height, plane.top);
    } else {
        origin.v = height / 2;
    }
    if (apply == ScrollApply::Now) {
        SetViewOrigin(document, origin);
        toolbox::InvalidateRect(document.drawRect);
        SetUpScrollBars(document);
        return;
    }
    const DocumentPoint now = GetViewOrigin(document);
    // Otherwise the view moves in whole scroll steps, the rest being dropped: if a step were 8
    // pixels, a distance of 45 would move 40.
    const int dh = LengthToPixelsWide(document, origin.h - now.h) / kScrollStep * kScrollStep;
    const int dv = LengthToPixelsWide(document, now.v - origin.v) / kScrollStep * kScrollStep;
    if (dh != 0 || dv != 0) ScrollView(document, dh, dv);
    SetUpScrollBars(document);
}

void SetZoom(ChartDocument& document, ZoomGiven given, Fixed1616 value, ScrollCentre centre,
             DocumentPoint anchor) {
    // The zoom before the change is needed to work out whichever of zoom and ratio was not given:
    // from 1.5, a zoom of 3 is a ratio of 2.
    const Fixed1616 current = document.settings.zoom;
    const Fixed1616 zoom =
        given == ZoomGiven::Zoom ? value : toolbox::MultiplyFixed(value, current);
    const Fixed1616 ratio =
        given == ZoomGiven::Ratio ? value : toolbox::DivideFixed(value, current);
    if (zoom == kFixedOne) {
        SetZoomValue(document, kFixedOne);
    } else {
        MultiplyZoom(document, ratio);
    }
    // Comes after the scale has changed, because the view's size in document units, and with it
    // the scroll limits, depends on the zoom.
    ScrollTo(document, ScrollApply::Now, centre, anchor.h, anchor.v);
    // Stores exactly the zoom asked for, whatever rounding the ratio brought in.
    SetZoomValue(document, zoom);
    ZoomChanged(document);
}

// At full size a pixel is a point. The paper gets 72 points to spare in each direction and is
// never enlarged: paper of 612 by 792 points in a view of 600 by 432 gives the smaller of 600/684
// and 432/864, which is 0.5.
Fixed1616 ZoomToFit(const ChartDocument& document) {
    const DocumentRect paper = PaperRect(document);
    const double viewWidth = static_cast<double>(document.drawRect.Width()) * kUnitsPerPoint;
    const double viewHeight = static_cast<double>(document.drawRect.Height()) * kUnitsPerPoint;
    const double paperWidth = static_cast<double>(paper.Width()) + kFitAllowance;
    const double paperHeight = static_cast<double>(paper.Height()) + kFitAllowance;
    if (paperWidth <= viewWidth && paperHeight <= viewHeight) return kFixedOne;
    return toolbox::DoubleToFixed(std::min(viewWidth / paperWidth, viewHeight / paperHeight));
}

// Keeps one position for each zoom, the newest replacing the older. When the list is full, a zoom
// not yet in it is not remembered.
void RememberZoom(ChartDocument& document) {
    const ZoomPosition position{document.settings.zoom, document.settings.scrollH,
                                document.settings.scrollV};
    for (ZoomPosition& kept : document.zoomPositions) {
        if (kept.zoom == position.zoom) {
            kept = position;
            return;
        }
    }
    if (document.zoomPositions.size() < kMaxZoomPositions) {
        document.zoomPositions.push_back(position);
    }
}

// Goes back to the corner remembered for exactly this zoom, or else zooms about `anchor`.
// `ScrollTo` with `Now` does not pass through `ScrollView`, so the remembered positions survive.
void RecallZoom(ChartDocument& document, Fixed1616 zoom, DocumentPoint anchor) {
    for (const ZoomPosition& kept : document.zoomPositions) {
        if (kept.zoom != zoom) continue;
        SetZoomValue(document, zoom);
        ScrollTo(document, ScrollApply::Now, ScrollCentre::Corner, kept.h, kept.v);
        return;
    }
    SetZoom(document, ZoomGiven::Zoom, zoom, ScrollCentre::Centre, anchor);
}

void ClearZoomHistory(ChartDocument& document) {
    document.zoomPositions.clear();
}

DocumentPoint RulerOrigin(const ChartDocument& document) {
    const DocumentRect& plane = document.settings.pageBounds;
    // `struct` is needed here, because the function's own name hides the type's.
    const struct RulerOrigin& origin = document.settings.rulerOrigin;
    // The stored origin is a distance right and down from the plane's top left corner.
    return {plane.top - origin.v, plane.left + origin.h};
}

DocumentPoint SnapPointToGrid(const ChartDocument& document, DocumentPoint point) {
    const DocumentUnit step = document.settings.gridStep;
    if (!document.settings.gridSnap || step <= 0) return point;
    const DocumentPoint origin = RulerOrigin(document);
    // Distances are taken from the ruler origin, so the grid lines up with the rulers. With a step
    // of 10 and an origin at 100, a vertical 84 is 16 below, snaps to 20 and becomes 80.
    return {origin.v - NearestMultiple(origin.v - point.v, step),
            origin.h + NearestMultiple(point.h - origin.h, step)};
}

// Just the scroll bars are taken off, so the tool row and rulers count as part of the area.
Point ContentCentre(const ChartDocument& document) {
    const Rect inside = InsideScrollBars(document);
    return {(inside.top + inside.bottom) / 2, (inside.left + inside.right) / 2};
}

void ToggleOption(ChartDocument& document, DisplayOption option) {
    switch (option) {
        case DisplayOption::MenuBar: ToggleMenuBar(document); return;
        case DisplayOption::ToolRow: ToggleToolRow(document); return;
        case DisplayOption::ChartButton: ToggleChartButton(document); return;
        case DisplayOption::ScrollBars: ToggleScrollBars(document); return;
        case DisplayOption::Rulers: ToggleRulers(document); return;
    }
}

void ToggleMenuBar(ChartDocument& document) {
    if (document.hostKind != HostKind::Host) return;
    const bool on = (document.settings.toolStripShown ^= 1) != 0;
    // `ContentFromArea` reads the flag just flipped, and the layout in `Toggled` starts from this
    // rectangle, so the three steps must stay in this order.
    document.windowContentRect = ContentFromArea(document);
    Toggled(document, DisplayOption::MenuBar, on);
}

void ToggleToolRow(ChartDocument& document) {
    Toggled(document, DisplayOption::ToolRow, (document.settings.viewFlag3 ^= 1) != 0);
}

void ToggleChartButton(ChartDocument& document) {
    Toggled(document, DisplayOption::ChartButton, (document.settings.viewFlag2 ^= 1) != 0);
}

void ToggleScrollBars(ChartDocument& document) {
    // The horizontal bar decides for both: if it is hidden while the vertical one is shown, both
    // end up shown.
    const auto on = static_cast<uint8_t>(!ShowsHorizontalScrollBar(document));
    document.settings.scrollBarsShown = {on, on};
    document.settings.scrollBarsEnabled = on;
    Toggled(document, DisplayOption::ScrollBars, on != 0);
}

void ToggleRulers(ChartDocument& document) {
    // The left ruler decides for both in the same way.
    const auto on = static_cast<uint8_t>(document.settings.rulersShown[0] == 0);
    document.settings.rulersShown = {on, on};
    Toggled(document, DisplayOption::Rulers, on != 0);
}

void SetZoomBox(ChartDocument& document, bool shown) {
    document.settings.zoomBoxShown = shown ? 1 : 0;
    // The horizontal bar starts further right beside the zoom box, so it is placed again after the
    // flag changes.
    PlaceScrollBars(document);
    if (shown) toolbox::InvalidateRect(ZoomBoxRect(document));
}

void SetOriginFromLayout(ChartDocument& document) {
    SetOriginPixel(document, document.drawRect.TopLeft());
}

// Brings the layout into line with the settings without scrolling, zooming or marking the document
// as changed. The scroll bars get their ranges last, from the new `drawRect`.
void ApplyDisplayOptions(ChartDocument& document) {
    document.windowContentRect = ContentFromArea(document);
    LayoutView(document);
    LayoutTools(document);
    LayoutRulers(document);
    PlaceScrollBars(document);
    SetUpScrollBars(document);
}

void TrackScrollBar(ChartDocument& document, ControlRecord** bar, ControlPart part, Point point) {
    // Set for the length of the tracking and put back on return, including the early one for the
    // thumb.
    const ScopedValue<ChartDocument*> tracked(TrackedDocument, &document);
    if (part == kThumbPart) {
        const int before = toolbox::GetControlValue(bar);
        toolbox::TrackControl(bar, point);
        // The thumb scrolls the view once, after the mouse is released, by the difference in
        // value; the other parts scroll while pressed, through `StepScrollBar`.
        ScrollAlong(document, bar, (toolbox::GetControlValue(bar) - before) * kScrollStep);
        return;
    }
    toolbox::TrackControl(bar, point, StepScrollBar);
}

void PlaceScrollBars(ChartDocument& document) {
    PlaceBar(document.verticalScrollBar, VerticalScrollBarRect(document),
             ShowsVerticalScrollBar(document));
    PlaceBar(document.horizontalScrollBar, HorizontalScrollBarRect(document),
             ShowsHorizontalScrollBar(document));
}

}  // namespace kz::chart
