/*
 * Lays out, draws and tracks the tool row with its chart button, tools and message box, and draws
 * the zoom box. LayoutTools stores the element rectangles in the document, where drawing, ToolAt
 * and MessageBoxRect read them, so it has to run before them and again when the window or the view
 * flags change. Idle calls to TrackTips put a tip's text, rectangle and start time into the
 * document, and a later idle call shows the tip once the pointer has rested long enough. The
 * message text is kept there too, so the box can be repainted without passing it again.
 */
#include "chart/draw/tool_row.h"

#include <algorithm>
#include <cstdio>

#include "chart/chart_services.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/view.h"
#include "chart/editor/hit_tests.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_messages.h"
#include "chart/support/chart_platform.h"
#include "foundation/resources.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {

namespace {

constexpr int kChartButtonWidth = 38;
constexpr int kToolTop = 3;
constexpr int kToolGap = 6;
constexpr int kMessageGap = 10;
constexpr int kMessageMargin = 5;
constexpr int kMessageTextLeft = 2;
constexpr int kMessageTextTop = 3;
constexpr size_t kMaxMessageLength = 255;
constexpr int kSmallTextSize = 9;
constexpr int kTipSlop = 1;  // the tip rectangle around a point off the row: 2 x 2 pixels
// Beyond this many colours on the main screen, buttons are drawn in relief.
constexpr int16_t kReliefColours = 8;

// Items of the tool text list.
constexpr int16_t kFirstToolTip = 26;  // tip 26 + 2t, message 27 + 2t for tool t
// As with the tools, the item after each of these two is the message: 23 and 25.
constexpr int16_t kChartButtonTip = 22;
constexpr int16_t kGraphButtonTip = 24;

constexpr RGBColor Gray(uint16_t level) {
    return {level, level, level};
}
constexpr RGBColor kButtonFace = Gray(0xDDDD);
constexpr RGBColor kPressedFace = Gray(0x4444);
constexpr RGBColor kButtonEdge = Gray(0xAAAA);
constexpr RGBColor kPressedEdge = Gray(0x6969);
constexpr RGBColor kMessageShadow = Gray(0x6969);
constexpr RGBColor kPlainMessageFace = Gray(0x8888);

bool ShowsTools(const ChartDocument& document) {
    return document.settings.viewFlag3 != 0;
}

bool ShowsChartButton(const ChartDocument& document) {
    return document.settings.viewFlag2 != 0;
}

// Without globals the screen counts as two colours, which selects the flat look.
int16_t ScreenColours() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr ? globals->screenColors : 2;
}

bool ValidTool(int tool) {
    return tool >= 0 && tool < kToolCount;
}

// Does not check the index; callers pass one they know to be in range.
const Rect& ToolRect(const ChartDocument& document, int tool) {
    return document.toolRects[static_cast<size_t>(tool)];
}

void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

// The tile copied with its top left corner at the rectangle's, as often as it takes.
void FillWithTile(const Rect& rect, const Image& tile) {
    const Rect bounds = tile.bounds;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // A tile without width or height would never advance the loops.
    if (width <= 0 || height <= 0) return;
    // Whole tiles are copied, so the last ones overhang: across 20 pixels a tile 8 wide lands at
    // 0, 8 and 16, and the clip cuts off its last 4.
    const ScopedClip clip(rect);
    for (int v = rect.top; v < rect.bottom; v += height) {
        for (int h = rect.left; h < rect.right; h += width) {
            toolbox::CopyBits(tile, CurrentPort().surface, bounds, {v, h, v + height, h + width});
        }
    }
}

// Takes an icon of 0 or below and negates it into the pattern's resource id; the pressed look is a
// pattern of its own, kPressedToolOffset further on. When the pattern cannot be had, only the
// dimming is drawn.
void DrawPatternButton(ToolLook look, Dimming dimming, int16_t icon, const Rect& rect) {
    const int16_t id =
        static_cast<int16_t>(look == ToolLook::Selected ? -icon + kPressedToolOffset : -icon);
    if (const std::optional<Image> tile = toolbox::GetPixelPattern(id)) FillWithTile(rect, *tile);
    if (dimming == Dimming::None) return;
    const ScopedPen pen;
    toolbox::SetPenPattern(kGrayPattern);
    // Clears the pixels under the set bits of the grey pattern, so the picture is thinned and not
    // wiped out.
    toolbox::SetPenMode(TransferMode::PatternClear);
    toolbox::PaintRect(rect);
}

void DrawColourIcon(int16_t icon, const Rect& rect) {
    ColorIcon* picture = toolbox::GetColorIcon(icon);
    if (picture == nullptr) return;
    toolbox::PlotColorIcon(rect, picture);
    toolbox::DisposeColorIcon(picture);
}

// The relief lines stand one pixel in from the sides, because DrawToolButton draws the outermost
// columns black afterwards. For a rectangle from 100 to 124 they lie at 101 and 122, the black
// ones at 100 and 123.
void DrawReliefButton(ToolLook look, int16_t icon, const Rect& rect) {
    const bool pressed = look == ToolLook::Selected;
    toolbox::SetForegroundColor(pressed ? kPressedFace : kButtonFace);
    toolbox::PaintRect(rect);
    const RGBColor edge = pressed ? kPressedEdge : kButtonEdge;
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    toolbox::SetForegroundColor(edge);
    Line(right - 1, rect.top + 1, right - 1, bottom - 1);
    Line(rect.left + 1, bottom - 1, right - 1, bottom - 1);
    // Drawn after the other two edges, so the light line takes the bottom left corner they share.
    // A pressed button has the same dark edge all round and no longer looks raised.
    toolbox::SetForegroundColor(pressed ? edge : kWhiteColor);
    Line(rect.left + 1, rect.top, rect.left + 1, bottom - 1);
    Line(rect.left + 1, rect.top, right - 1, rect.top);
    DrawColourIcon(icon, rect);
}

void DrawIconButton(ToolLook look, Dimming dimming, int16_t icon, const Rect& rect) {
    if (ScreenColours() > kReliefColours) return DrawReliefButton(look, icon, rect);
    DrawColourIcon(icon, rect);
    if (dimming == Dimming::None) return;
    const ScopedPen pen;
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::SetPenMode(TransferMode::PatternClear);
    toolbox::PaintRect(rect);
}

void ClipToToolRow(const ChartDocument& document) {
    ClipToHost(&document, ToolRowRect(document));
}

// Leaves tipRect alone, so the caller decides whether the resting area stays.
void ClearTip(ChartDocument& document) {
    document.tipText.clear();
    document.tipObject = nullptr;
}

std::string ToolText(int16_t item) {
    return GetIndStringCached(kToolTextList, item).ToString();
}

// The mouse, in the host window's pixels, when it lies inside the document's window.
std::optional<Point> RestingMouse(const ChartDocument& document) {
    // Only an active document whose window is in front gets tips; one without a window skips the
    // second test.
    if (document.active == 0) return std::nullopt;
    if (document.window != nullptr && toolbox::FrontWindow() != document.window)
        return std::nullopt;
    const Point mouse = toolbox::GetMouse();
    if (!document.viewRect.Contains(mouse)) return std::nullopt;
    return mouse;
}

// Empty text means that no tip waits or that it was shown already. Clearing it after showing makes
// a tip appear once per rest, while tipRect and tipObject stay for the next idle call.
void ShowWaitingTip(ChartDocument& document) {
    if (document.tipText.empty()) return;
    EventRecord pending;
    // This only looks, so the event stays queued; its presence postpones the tip.
    if (toolbox::EventAvailable(kEveryEvent, pending)) return;
    if (toolbox::TickCount() - document.tipTicks < kTipDelay) return;
    ShowChartTip(document.tipText, document.tipRect);
    document.tipShown = 1;
    document.tipText.clear();
}

// Starts the wait afresh. The null tipObject marks a tip that belongs to no graph item, for which
// OverOtherGraphItem answers false at once.
void OfferTip(ChartDocument& document, int16_t tipItem, const Rect& rect) {
    document.tipText = ToolText(tipItem);
    document.tipObject = nullptr;
    document.tipRect = rect;
    document.tipTicks = toolbox::TickCount();
    document.tipShown = 0;
    DrawMessage(document, ToolText(static_cast<int16_t>(tipItem + 1)));
}

// Over an enabled tool or the chart button: its tip waits and its message shows.
bool OfferElementTip(ChartDocument& document, Point mouse) {
    const int tool = ToolAt(document, mouse);
    if (tool >= 0) {
        // Tool 3 gives tip 26 + 6 = 32 and, through OfferTip, message 33.
        OfferTip(document, static_cast<int16_t>(kFirstToolTip + 2 * tool),
                 ToolRect(document, tool));
        return true;
    }
    if (!ShowsChartButton(document) || !document.chartTypeRect.Contains(mouse)) return false;
    const ChartObject* single = SingleSelected(document, AllowGroup::No);
    const bool graph = single != nullptr && single->kind == ChartObjectKind::Graph;
    OfferTip(document, graph ? kGraphButtonTip : kChartButtonTip, document.chartTypeRect);
    return true;
}

// The item's element and series, as the tip key keeps them.
int32_t ItemKey(const GraphItemTip& tip) {
    // Both halves pass through uint16_t so that a negative series cannot spill into the element:
    // element 2 with series -1 gives 0x0002FFFF, not 0xFFFFFFFF.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(tip.element)) << 16) |
                                static_cast<uint16_t>(tip.series));
}

// Over a data item of a graph whose tips are on (those of the Shift key while it is down), the
// item's tip waits as a tool's does, showing in the message box too when the graph says so, and
// the application's tip method hears which item it is.
bool OfferGraphTip(ChartDocument& document, Point mouse) {
    std::optional<GraphItemTip> tip = GraphTipAt(document, mouse);
    if (!tip) return false;
    const Graph& graph = *tip->object->As<GraphContent>().graph;
    const auto mode = static_cast<TipMode>(graph.tipSettings.mode);
    if (mode == TipMode::None || (mode == TipMode::Conditional && !ShiftDown())) return false;
    document.tipText = tip->text;
    document.tipRect = tip->rect;
    document.tipObject = tip->object;
    document.tipKey = ItemKey(*tip);
    document.tipTicks = toolbox::TickCount();
    document.tipShown = 0;
    // The empty string clears the box for a graph that keeps its tips out of it, so no older
    // message stays beside the tip.
    DrawMessage(document, graph.tipSettings.inTB != 0 ? tip->text : std::string());
    // Comes last, so that the application's method runs when the document's tip fields are
    // complete.
    CallTipMethod(document, graph, tip->object->id, tip->element, tip->series);
    return true;
}

// A graph item's rest area is the box around the face hit, which in a 3D chart also covers parts
// of the items behind and beside it: the tip follows the pointer onto another item.
bool OverOtherGraphItem(ChartDocument& document, Point mouse) {
    if (document.tipObject == nullptr) return false;
    const std::optional<GraphItemTip> tip = GraphTipAt(document, mouse);
    // Off the items there is no hit and the answer is false, so the tip goes on resting within
    // tipRect.
    return tip && (tip->object != document.tipObject || ItemKey(*tip) != document.tipKey);
}

// While the pointer stays in tipRect, and on the same graph item, only the delay is checked;
// otherwise a new tip is looked for, on the row first and then in the graphs.
void TrackIdleTips(ChartDocument& document) {
    const std::optional<Point> mouse = RestingMouse(document);
    if (!mouse) return;
    if (document.tipRect.Contains(*mouse) && !OverOtherGraphItem(document, *mouse)) {
        return ShowWaitingTip(document);
    }
    if (OfferElementTip(document, *mouse) || OfferGraphTip(document, *mouse)) return;
    ClearTip(document);
    document.tipShown = 0;
    // Nothing is here to tell, so a tiny resting area saves searching and redrawing until the
    // pointer moves: at h 100, v 50 it spans 99 to 101 and 49 to 51.
    document.tipRect = {mouse->v - kTipSlop, mouse->h - kTipSlop, mouse->v + kTipSlop,
                        mouse->h + kTipSlop};
    DrawMessage(document, std::string_view());
}

}  // namespace

void ShowChartTip(std::string_view text, const Rect& near) {
    DiscardResult(ChartEpShowTip(text, near), "a tip the engine cannot show is simply not seen");
}

// The right side is cut at the content's edge but never falls left of the left side. Content from
// 0 to 500 gives a button from -1 to 37, content from 0 to 20 one that ends at 20.
Rect ChartButtonRect(const ChartDocument& document) {
    const Rect& c = document.windowContentRect;
    const int left = c.left - 1;
    const int right = std::max(left, std::min<int>(left + kChartButtonWidth, c.right));
    return {c.top, left, c.top + kToolRowHeight, right};
}

// Starts after the last element shown, so with tools it needs their laid out rectangles. In a
// narrow window the right side is held at the left one, which gives an empty box that DrawMessage
// skips.
Rect MessageBoxRect(const ChartDocument& document) {
    const Rect& c = document.windowContentRect;
    int left = ToolRowRect(document).left;
    if (ShowsTools(document)) {
        left = ToolRect(document, kToolCount - 1).right;
    } else if (ShowsChartButton(document)) {
        left = ChartButtonRect(document).right;
    }
    const int top = c.top + kToolTop;
    return {top, left + kMessageGap, top + kToolSize,
            std::max(left + kMessageGap, c.right - kMessageMargin)};
}

void LayoutTools(ChartDocument& document) {
    const Rect button = ChartButtonRect(document);
    // Set even while the button is hidden, so users of this rectangle ask ShowsChartButton first.
    document.chartTypeRect = {button.top + kToolTop, button.left + kToolGap,
                              button.top + kToolTop + kToolSize, button.left + kChartButtonWidth};
    int left = ShowsChartButton(document) ? button.right : ToolRowRect(document).left;
    const int top = document.windowContentRect.top + kToolTop;
    for (int tool = 0; tool < kToolCount; ++tool) {
        // Gaps go before tools 0 and 1 only, which sets tool 0 apart and lets the rest touch.
        // After a button ending at 37, tool 0 starts at 43, tool 1 at 49 + kToolSize and tool 2 at
        // 49 + 2 * kToolSize.
        if (tool <= 1) left += kToolGap;
        Rect& rect = document.toolRects[static_cast<size_t>(tool)];
        // Hidden tools get empty rectangles, so that ToolAt finds none of them.
        rect = ShowsTools(document) ? Rect{top, left, top + kToolSize, left + kToolSize} : Rect{};
        left += kToolSize;
    }
}

// The sign of the icon picks the form: below 1 it is a pixel pattern under the negated id,
// otherwise a colour icon.
void DrawToolButton(ToolLook look, Dimming dimming, int16_t icon, const Rect& rect) {
    const ScopedPen pen;
    const ScopedColors colours;
    toolbox::ResetPen();
    if (icon < 1) {
        DrawPatternButton(look, dimming, icon, rect);
    } else {
        DrawIconButton(look, dimming, icon, rect);
    }
    toolbox::SetForegroundColor(kBlackColor);
    Line(rect.left, rect.top, rect.left, rect.bottom - 1);
    Line(rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
    // Where there is no relief, inversion marks the selection. It comes last, so the black sides
    // are inverted too.
    if (look == ToolLook::Selected && ScreenColours() <= kReliefColours) toolbox::InvertRect(rect);
}

void DrawTool(const ChartDocument& document, int tool, ToolLook look) {
    if (!ValidTool(tool) || !ShowsTools(document)) return;
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return;
    const int16_t icon = globals->toolTable[static_cast<size_t>(tool)].resourceId;
    const bool enabled = document.toolEnabled[static_cast<size_t>(tool)] != 0;
    // DrawToolButton expects the opposite sign to the table's: an entry of 300 is passed as -300
    // and draws pattern 300, an entry of -300 draws colour icon 300.
    DrawToolButton(look, enabled ? Dimming::None : Dimming::Dimmed, static_cast<int16_t>(-icon),
                   ToolRect(document, tool));
}

void DrawChartButton(const ChartDocument& document) {
    if (!ShowsChartButton(document)) return;
    DrawToolButton(ToolLook::Normal, Dimming::None, kChartButtonIcon, document.chartTypeRect);
}

// Draws the current tool in the normal look too and sets no clip; ShowToolSelected is what marks a
// tool.
void DrawAllTools(const ChartDocument& document) {
    for (int tool = 0; tool < kToolCount; ++tool) DrawTool(document, tool, ToolLook::Normal);
}

void ShowToolSelected(const ChartDocument& document, int tool, ToolLook look) {
    if (!ShowsToolRow(document) || document.active == 0) return;
    // Saves the clip that the next call changes and restores it on return.
    const ScopedClip clip;
    ClipToToolRow(document);
    DrawTool(document, tool, look);
}

void ChooseTool(ChartDocument& document, int tool) {
    const int current = document.settings.currentTool;
    // Choosing the current tool again changes nothing, keepTool included.
    if (tool == current) return;
    if (ShowsToolRow(document)) {
        ShowToolSelected(document, current, ToolLook::Normal);
        ShowToolSelected(document, tool, ToolLook::Selected);
    }
    if (ValidTool(tool)) document.settings.currentTool = static_cast<uint8_t>(tool);
    document.settings.keepTool = 0;
}

// The state is stored even while the row is hidden, for the next drawing to use. The redraw has
// the normal look, whichever tool is current.
void SetToolEnabled(ChartDocument& document, int tool, ToolState state) {
    if (!ValidTool(tool)) return;
    document.toolEnabled[static_cast<size_t>(tool)] = state == ToolState::Enabled ? 1 : 0;
    if (!ShowsToolRow(document)) return;
    const ScopedClip clip;
    ClipToToolRow(document);
    DrawTool(document, tool, ToolLook::Normal);
}

int ToolAt(const ChartDocument& document, Point point) {
    for (int tool = 0; tool < kToolCount; ++tool) {
        if (!ToolRect(document, tool).Contains(point)) continue;
        // A disabled tool answers as if the point lay off the tools, so it offers no tip either.
        return document.toolEnabled[static_cast<size_t>(tool)] != 0 ? tool : -1;
    }
    return -1;
}

std::string ZoomText(Fixed1616 zoom) {
    char text[32];
    // One decimal is always written, so the point stops the stripping of zeros: a zoom of 1 goes
    // from "100.0" over "100." to "100", while "87.5" stays.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(zoom) * 100.0 / kFixedOne);
    std::string written(text);
    while (written.back() == '0') written.pop_back();
    if (written.back() == '.') written.pop_back();
    return written;
}

void DrawZoomBox(const ChartDocument& document) {
    const Rect box = ZoomBoxRect(document);
    const ScopedDrawingState state;
    const ScopedClip clip(box);
    toolbox::ResetPen();
    toolbox::SetForegroundColor(kBlackColor);
    Line(box.left, box.top, box.right - 1, box.top);
    const Rect inside = box.Inset(1, 1);
    toolbox::EraseRect(inside);
    // The font, size and face have to be set before the text is measured below.
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kSmallTextSize);
    toolbox::SetTextFace(kPlainFace);
    const std::string text = ZoomText(document.settings.zoom);
    const int width = toolbox::TextWidth(text);
    const int room = inside.right - inside.left;
    // Text that fits is centred: 25 pixels in a room of 40 start 7 in. Wider text starts at the
    // left, so the clip cuts its end and not its beginning.
    const int left = width > room ? inside.left + 1 : inside.left + (room - width) / 2;
    toolbox::MoveTo(left, box.bottom - (document.scrollBarWidth - kSmallTextSize) / 2);
    toolbox::DrawText(text);
}

// Without a text the box is repainted from infoText, while an empty text clears it. A new text is
// cut to 255 bytes and kept even when the row is hidden, so a later repaint shows it.
void DrawMessage(ChartDocument& document, std::optional<std::string_view> text) {
    if (text) document.infoText = std::string(text->substr(0, kMaxMessageLength));
    if (!ShowsToolRow(document)) return;
    const Rect box = MessageBoxRect(document);
    if (box.IsEmpty()) return;
    // The box lies outside the view, to which the clip is often narrowed when the tip is asked.
    const ScopedDrawingState state;
    ClipToHost(&document, box);
    toolbox::ResetPen();
    // White at the bottom and right with shadow at the top and left makes the box look sunken, the
    // reverse of a raised button.
    toolbox::SetForegroundColor(kWhiteColor);
    Line(box.left, box.bottom - 1, box.right - 1, box.bottom - 1);
    Line(box.right - 1, box.top, box.right - 1, box.bottom - 1);
    toolbox::SetForegroundColor(kMessageShadow);
    Line(box.left, box.top, box.right - 1, box.top);
    Line(box.left, box.top, box.left, box.bottom - 1);
    const ChartGlobals* globals = CurrentGlobals();
    const bool system = globals != nullptr && globals->hasColor != 0;
    toolbox::SetForegroundColor(system ? toolbox::GetSystemColor(SystemColor::ButtonFace)
                                       : kPlainMessageFace);
    const Rect inside{box.top + 1, box.left + 1, box.bottom - 1, box.right - 1};
    toolbox::PaintRect(inside);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kSmallTextSize);
    toolbox::SetTextFace(kPlainFace);
    toolbox::SetTextMode(TransferMode::SourceOr);
    // Keeps a long message off the frame.
    const ScopedClip textClip(inside);
    // Text is drawn from its baseline, so the ascent is added to put its top 3 pixels below the
    // top of the box.
    toolbox::MoveTo(box.left + kMessageTextLeft,
                    box.top + kMessageTextTop + toolbox::GetFontInfo().ascent);
    toolbox::DrawText(document.infoText);
}

// No click means an idle call. A click drops the waiting tip but leaves tipRect, so none is
// offered again until the pointer has left that area.
void TrackTips(ChartDocument& document, std::optional<Point> click) {
    if (!click) return TrackIdleTips(document);
    // A click off the row's elements goes to the objects; only a graph would take it further.
    ClearTip(document);
}

}  // namespace kz::chart
