/*
 * Draws the chart's pattern, colour and line-width menus as palettes and finds the item under the
 * pointer. InstallPaletteMenus gives each menu its definition procedure, which the menu code then
 * calls with a message to size the menu, draw it or follow the pointer. Drawing and hit testing
 * work from the same grid measures, so a change to one must be matched in the other. While the
 * pointer is followed, `item` carries the highlighted item from call to call, with 0 for none.
 */
#include "chart/editor/palette_menus.h"

#include <algorithm>
#include <array>

#include "chart/document/menu_state.h"
#include "chart/draw/pen.h"
#include "chart/editor/chart_window.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/menus.h"

namespace kz::chart {
namespace {

// The pattern palette's swatches.
constexpr int kSwatchWidth = 30;
constexpr int kSwatchHeight = 15;
// The steps exceed the swatch by 4 each way (34 over 30, 19 over 15), which leaves the gap for the
// outline and the check frame.
constexpr int kSwatchStepH = 34;
constexpr int kSwatchStepV = 19;
constexpr int kPaletteMargin = 6;
constexpr int kPatternItems = kPatternColumns * kPatternRows;
// Items count from 1: the first three are fixed, and item 4 shows entry 0 of the document's
// pattern table.
constexpr int16_t kNoPaintItem = 1;
constexpr int16_t kWhiteItem = 2;
constexpr int16_t kBlackItem = 3;
constexpr int16_t kFirstPatternItem = 4;
constexpr int kCheckFrame = 2;
constexpr int kLabelSize = 9;
constexpr int kApplicationFontNumber = 1;
constexpr int kLabelRaise = 5;

// The colour palette needs at least this many colours on the screen, and in a chart window of its
// own at least the classic eight.
constexpr int kFewestPaletteColours = 16;
constexpr int kFewestWindowColours = 8;
constexpr int kLargestScreenColours = 256;

// The line-width menu: the sample's width for each item, 0 for none.
constexpr std::array<int, 6> kSampleWidths{0, 1, 2, 4, 6, 0};
// Width kept free after the text of an item that has a sample.
constexpr int kSampleRoom = 44;
constexpr int kMarkLeft = 3;
constexpr int kTextLeft = 8;
constexpr int kMarkColumnExtra = 14;

// These numbers serve both as menu ids and, less one, as indexes into the globals' menus.
constexpr int kTextColourMenu = 11;
constexpr int kFillColourMenu = 20;
constexpr int kPenColourMenu = 22;

// Which entry of the document's palette choices a menu checks.
int ChoiceIndex(int menu) {
    switch (menu) {
        case kTextColourMenu: return 0;
        case kFillPatternMenu: return 1;
        case kFillColourMenu: return 2;
        case kPenPatternMenu: return 3;
        case kPenColourMenu: return 4;
        default: return -1;
    }
}

// Answers 0, which matches no item, when there is no document or the menu has no palette choice.
int16_t CheckedItem(MenuHandle menu) {
    const ChartDocument* document = EventDocument();
    const int index = ChoiceIndex((*menu)->id);
    if (document == nullptr || index < 0) return 0;
    return document->paletteChoice[static_cast<size_t>(index)];
}

// Items run along the rows. The first item of the second row lies 6 from the left edge and 6 + 19
// = 25 from the top.
Rect SwatchRect(const Rect& menu, int item) {
    const int column = (item - 1) % kPatternColumns;
    const int row = (item - 1) / kPatternColumns;
    const int left = menu.left + kPaletteMargin + kSwatchStepH * column;
    const int top = menu.top + kPaletteMargin + kSwatchStepV * row;
    return {static_cast<int16_t>(top), static_cast<int16_t>(left),
            static_cast<int16_t>(top + kSwatchHeight), static_cast<int16_t>(left + kSwatchWidth)};
}

void FrameChecked(const Rect& swatch) {
    const ScopedPen pen;
    toolbox::SetPenSize(kCheckFrame, kCheckFrame);
    // The frame is drawn around the swatch and not on it: for a swatch from 0 to 30 it runs from
    // -2 to 34, and the pen of 2 draws inside those bounds.
    toolbox::FrameRect(swatch.Inset(-3, -3).Moved(1, 1));
}

// Drawn in exclusive-or mode, so a second call on the same cell takes the highlight away again.
// The calls must therefore come in pairs with the same rectangle.
void HighlightCell(const Rect& cell) {
    const ScopedPen pen;
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::FrameRect(cell.Inset(-2, -2));
}

// Any menu other than the fill pattern menu gets the pen patterns, so it is meant for these two
// menus alone. The answer points into the document's settings; null without a document.
const PatternTable* PatternsOf(MenuHandle menu) {
    const ChartDocument* document = EventDocument();
    if (document == nullptr) return nullptr;
    return (*menu)->id == kFillPatternMenu ? &document->settings.fillPatterns
                                           : &document->settings.penPatterns;
}

void DrawPatternCell(MenuHandle menu, const Rect& swatch, int item) {
    const ScopedPen pen;
    toolbox::ResetPen();
    // The outline lies one pixel outside the swatch, so the fill that follows does not cover it
    // and the white swatch can be seen too.
    toolbox::FrameRect(swatch.Inset(-1, -1));
    if (item == kNoPaintItem) {
        const ScopedTextState text;
        toolbox::SetTextFont(kApplicationFontNumber);
        toolbox::SetTextSize(kLabelSize);
        toolbox::SetTextFace(kPlainFace);
        // The label is the menu item's own text, so its wording comes from the menu and not from
        // here.
        const std::string label(toolbox::GetMenuItemText(menu, kNoPaintItem));
        toolbox::MoveTo((swatch.left + swatch.right - toolbox::TextWidth(label)) / 2,
                        swatch.bottom - kLabelRaise);
        toolbox::DrawText(label);
        return;
    }
    // White and black need no pattern table, so they are drawn even when there is no document.
    if (item == kWhiteItem) return toolbox::EraseRect(swatch);
    if (item == kBlackItem) return toolbox::PaintRect(swatch);
    const PatternTable* patterns = PatternsOf(menu);
    if (patterns == nullptr) return;
    const size_t index = static_cast<size_t>(item - kFirstPatternItem);
    // A cell beyond the end of the table keeps just its outline.
    if (index >= patterns->size()) return;
    toolbox::FillRect(swatch, kz::Pattern{(*patterns)[index]});
}

void PatternMenuProc(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                     int16_t& item) {
    switch (message) {
        case MenuMessage::Size:
            (*menu)->width = kPatternPaletteWidth;
            (*menu)->height = kPatternPaletteHeight;
            return;
        case MenuMessage::Draw: {
            const int16_t checked = CheckedItem(menu);
            for (int cell = 1; cell <= kPatternItems; ++cell) {
                const Rect swatch = SwatchRect(menuRect, cell);
                DrawPatternCell(menu, swatch, cell);
                if (cell == checked) FrameChecked(swatch);
            }
            return;
        }
        case MenuMessage::Choose: {
            const int16_t now = PatternItemAt(menuRect, hit);
            // Without this, a pointer resting in one cell would take the highlight away and draw
            // it again at each call, which flickers.
            if (now == item) return;
            // The old highlight goes before the new one is drawn; `item` says which cell has it,
            // so it must be updated along with the drawing.
            if (item != 0) HighlightCell(SwatchRect(menuRect, item));
            if (now != 0) HighlightCell(SwatchRect(menuRect, now));
            item = now;
            return;
        }
        case MenuMessage::PopUp: return;
    }
}

// Deeper screens count as 256 colours, the largest number that has a grid. Without globals the
// answer is 0, which gives an empty grid.
int ScreenColours() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr ? std::min<int>(globals->screenColors, kLargestScreenColours) : 0;
}

// `index` counts from 0, so callers pass the menu item less one. The lower bound of 1 on the
// columns keeps an empty grid from dividing by zero.
Rect ColourCell(const ColourGrid& grid, const Rect& menu, int index) {
    const int column = index % std::max(grid.columns, 1);
    const int row = index / std::max(grid.columns, 1);
    const int top = menu.top + grid.marginV + row * (grid.cellHeight + grid.gapV);
    const int left = menu.left + grid.marginH + column * (grid.cellWidth + grid.gapH);
    return {static_cast<int16_t>(top), static_cast<int16_t>(left),
            static_cast<int16_t>(top + grid.cellHeight),
            static_cast<int16_t>(left + grid.cellWidth)};
}

void ColourMenuProc(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                    int16_t& item) {
    // Worked out afresh for each message, so that sizing, drawing and choosing follow the screen's
    // present number of colours.
    const ColourGrid grid = ColourGridFor(ScreenColours());
    switch (message) {
        case MenuMessage::Size: {
            const PaletteSize size = ColourPaletteSize(grid);
            (*menu)->width = size.width;
            (*menu)->height = size.height;
            return;
        }
        case MenuMessage::Draw: {
            if (EventDocument() == nullptr) return;
            const int16_t checked = CheckedItem(menu);
            for (int index = 0; index < grid.columns * grid.rows; ++index) {
                const Rect cell = ColourCell(grid, menuRect, index);
                const std::optional<int32_t> colour = MenuColor(index + 1, ColourPick::Item);
                if (colour) {
                    // The guard ends with this block, so the cell's colour is gone before the
                    // check frame is drawn.
                    const ScopedColors colours;
                    SetChartForeColour(*colour);
                    toolbox::PaintRect(cell);
                }
                if (index + 1 == checked) FrameChecked(cell);
            }
            return;
        }
        case MenuMessage::Choose: {
            const int16_t now = ColourItemAt(grid, ScreenColours(), menuRect, hit);
            if (now == item) return;
            if (item != 0) HighlightCell(ColourCell(grid, menuRect, item - 1));
            if (now != 0) HighlightCell(ColourCell(grid, menuRect, now - 1));
            item = now;
            return;
        }
        case MenuMessage::PopUp: return;
    }
}

// Measures the font of the current port, so sizing, drawing and choosing agree as long as they run
// with the same font.
int LineHeight() {
    const FontInfo info = toolbox::GetFontInfo();
    return info.ascent + info.descent + info.leading;
}

int SampleWidth(int item) {
    // Items outside 1 to 6 take the nearest entry; both ends are 0, so such an item has no sample.
    return kSampleWidths[static_cast<size_t>(std::clamp(item, 1, 6) - 1)];
}

void SizeLineWidthMenu(MenuHandle menu, int count, int height) {
    int widest = 0;
    for (int at = 1; at <= count; ++at) {
        const int sample = SampleWidth(at) != 0 ? kSampleRoom : 0;
        // The widest item decides, its sample included: a text 20 wide with a sample needs 64, and
        // the menu becomes 64 + 8 + 14 = 86 wide.
        widest = std::max(
            widest, toolbox::TextWidth(std::string(toolbox::GetMenuItemText(menu, at))) + sample);
    }
    (*menu)->width = static_cast<int16_t>(widest + kTextLeft + kMarkColumnExtra);
    (*menu)->height = static_cast<int16_t>(height * count);
}

void DrawLineWidthItem(MenuHandle menu, const Rect& menuRect, int at, int height) {
    const int top = menuRect.top + (at - 1) * height;
    const int baseline = top + toolbox::GetFontInfo().ascent;
    // The mark has a column of its own at the left edge; the text starts at the same place whether
    // or not there is a mark.
    if (const uint8_t mark = toolbox::GetMenuItemMark(menu, at); mark != 0) {
        toolbox::MoveTo(menuRect.left + kMarkLeft, baseline);
        toolbox::DrawText(std::string(1, static_cast<char>(mark)));
    }
    const std::string text(toolbox::GetMenuItemText(menu, at));
    toolbox::MoveTo(menuRect.left + kMarkLeft + kTextLeft, baseline);
    toolbox::DrawText(text);
    const int sample = SampleWidth(at);
    if (sample == 0) return;
    const ScopedPen pen;
    // The pen is as high as the sample is thick and draws downwards from its position, so the line
    // starts half a thickness above the middle. In a row 16 high, a sample of 4 starts at 6 and
    // covers 6 to 9.
    toolbox::SetPenSize(1, sample);
    const int middle = top + height / 2 - sample / 2;
    toolbox::MoveTo(menuRect.left + kMarkLeft + kTextLeft + toolbox::TextWidth(text) + kMarkLeft,
                    middle);
    // The sample fills what is left between the text and the right edge, so a longer text gets a
    // shorter line.
    toolbox::LineTo(menuRect.right - kMarkLeft, middle);
}

void ChooseLineWidth(const Rect& menuRect, Point hit, int count, int height, int16_t& item) {
    int16_t now = 0;
    if (menuRect.Contains(hit) && height > 0) {
        // With rows 16 high, a point 35 below the top gives 35 / 16 + 1 = item 3. The height was
        // tested above because it is the divisor.
        now = static_cast<int16_t>((hit.v - menuRect.top) / height + 1);
        if (now > count) now = 0;
    }
    if (now == item) return;
    // Inverting the same row twice restores it, so one helper both sets and clears the highlight.
    const auto invert = [&](int16_t which) {
        const int top = menuRect.top + (which - 1) * height;
        toolbox::InvertRect({static_cast<int16_t>(top), menuRect.left,
                             static_cast<int16_t>(top + height), menuRect.right});
    };
    if (item != 0) invert(item);
    if (now != 0) invert(now);
    item = now;
}

void LineWidthMenuProc(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                       int16_t& item) {
    const int count = toolbox::CountMenuItems(menu);
    const int height = LineHeight();
    switch (message) {
        case MenuMessage::Size: return SizeLineWidthMenu(menu, count, height);
        case MenuMessage::Draw:
            for (int at = 1; at <= count; ++at) DrawLineWidthItem(menu, menuRect, at, height);
            return;
        case MenuMessage::Choose: return ChooseLineWidth(menuRect, hit, count, height, item);
        case MenuMessage::PopUp: return;
    }
}

void SetDefinition(ChartGlobals& globals, int menu, MenuDefinitionProc definition) {
    // Menu numbers count from 1 and the array from 0.
    MenuHandle handle = globals.menus[static_cast<size_t>(menu - 1)];
    // A menu that has no handle is passed over.
    if (handle == nullptr) return;
    toolbox::SetMenuDefinition(handle, definition);
    // The size is asked for after the definition is set, because it is the definition that answers
    // it.
    toolbox::CalculateMenuSize(handle);
}

int Clamped(int offset, int step, int most) {
    // An offset in the left or top margin goes to the first cell, one past the end to the last,
    // and a gap belongs to the cell before it: with a step of 34, offset 31 is cell 1 and offset
    // 40 is cell 2.
    return std::clamp(std::max(offset, 0) / step + 1, 1, most);
}

}  // namespace

// Each layout has as many cells as there are colours: 2 x 8 for 16 and 16 x 16 for 256. Any other
// number gets an empty grid.
ColourGrid ColourGridFor(int screenColours) {
    if (screenColours == kFewestPaletteColours) return {2, 8, 4, 4, 6, 6, 30, 15};
    if (screenColours == kLargestScreenColours) return {16, 16, 2, 2, 4, 4, 8, 8};
    return {};
}

PaletteSize ColourPaletteSize(const ColourGrid& grid) {
    // With no columns or rows, the gap term would be counted -1 times; an empty grid has no size
    // instead.
    if (grid.columns == 0 || grid.rows == 0) return {};
    return {static_cast<int16_t>(grid.gapH * (grid.columns - 1) + grid.columns * grid.cellWidth +
                                 2 * grid.marginH),
            static_cast<int16_t>(grid.gapV * (grid.rows - 1) + grid.rows * grid.cellHeight +
                                 2 * grid.marginV)};
}

// A point anywhere inside the menu gives an item, margins and gaps included; 0 means that the
// point is outside.
int16_t PatternItemAt(const Rect& menu, Point point) {
    if (!menu.Contains(point)) return 0;
    const int column = Clamped(point.h - menu.left - kPaletteMargin, kSwatchStepH, kPatternColumns);
    const int row = Clamped(point.v - menu.top - kPaletteMargin, kSwatchStepV, kPatternRows);
    return static_cast<int16_t>(std::min(column + kPatternColumns * (row - 1), kPatternItems));
}

int16_t ColourItemAt(const ColourGrid& grid, int screenColours, const Rect& menu, Point point) {
    // An empty grid is turned away here, before its zero measures could be used as divisors.
    if (!menu.Contains(point) || grid.columns == 0) return 0;
    const int column =
        Clamped(point.h - menu.left - grid.marginH, grid.cellWidth + grid.gapH, grid.columns);
    const int row =
        Clamped(point.v - menu.top - grid.marginV, grid.cellHeight + grid.gapV, grid.rows);
    // The item never exceeds the number of colours, even if the grid had more cells.
    return static_cast<int16_t>(std::min(column + grid.columns * (row - 1), screenColours));
}

// The reverse of the drawing: item 4 gives the pattern at entry 0. The no-paint item, and an item
// past the table, give a default paint.
ChartPaint PaintFromPaletteItem(int16_t item, const PatternTable& patterns) {
    if (item == kWhiteItem) return ShadePaint(kEmptyShade);
    if (item == kBlackItem) return ShadePaint(kFullShade);
    const auto index = static_cast<size_t>(item - kFirstPatternItem);
    // A small item wraps to a huge index in the cast above; the test on the item itself turns it
    // away before the table is read.
    if (item < kFirstPatternItem || index >= patterns.size()) return {};
    ChartPaint paint;
    paint.paintKind = PaintKind::Pattern;
    paint.pattern = patterns[index];
    return paint;
}

// The pattern and line-width menus are installed on any screen; the colour palettes depend on the
// globals as they are at this call. Menus without a handle are skipped by SetDefinition.
void InstallPaletteMenus(ChartGlobals& globals, HostKind host) {
    SetDefinition(globals, kFillPatternMenu, PatternMenuProc);
    SetDefinition(globals, kPenPatternMenu, PatternMenuProc);
    SetDefinition(globals, kLineWidthMenu, LineWidthMenuProc);
    const int colours = std::min<int>(globals.screenColors, kLargestScreenColours);
    bool palette = globals.useColorMenus != 0 && colours >= kFewestPaletteColours;
    if (host == HostKind::OwnWindow && colours < kFewestWindowColours) palette = false;
    // The three colour menus share one decision, so they are either all palettes or all without a
    // definition from here.
    for (const int menu : {kTextColourMenu, kFillColourMenu, kPenColourMenu}) {
        SetDefinition(globals, menu, palette ? ColourMenuProc : nullptr);
    }
}

}  // namespace kz::chart
