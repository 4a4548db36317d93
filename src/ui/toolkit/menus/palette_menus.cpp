/*
 * Implements four menu definitions that share one protocol: the Size message writes the menu's
 * width and height into its record, Draw paints the whole menu, Choose turns the mouse point into
 * an item number, and PopUp does nothing. The layout is worked out afresh on each call from
 * menuRect, the palette globals and the system font, so drawing and hit testing agree as long as
 * these stay the same in between. `item` is both input and output: during tracking it names the
 * item now highlighted, or 0 for none. Tracking highlights are inversions, so drawing one a second
 * time removes it, and Choose has to get back the `item` that it last stored.
 */
#include "ui/toolkit/menus/palette_menus.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/resources.h"
#include "foundation/text/characters.h"
#include "platform/graphics/font_names.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus/menu_block.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

constexpr int16_t kMenuTexts = 132;
constexpr int16_t kOtherWidthText = 3;
constexpr int16_t kNoPatternText = 4;
constexpr int16_t kSectionTitles = 142;

// The highlight of a chosen item, and the mark of the current one.
constexpr int kChosenFrameGrowth = 3;
// FrameRect draws inside its rectangle, so a frame grown by 3 with a pen of 2 leaves one pixel of
// ground between the cell and the frame.
constexpr int kChosenFramePen = 2;
constexpr int kTrackingFrameGrowth = 2;

void SetMenuSize(MenuHandle menu, int width, int height) {
    (*menu)->width = static_cast<int16_t>(width);
    (*menu)->height = static_cast<int16_t>(height);
}

// A frame of the given pen outside a rectangle grown by `growth` on every side.
void FrameAround(const Rect& rect, int growth, int pen, const Pattern& pattern = kBlackPattern) {
    // Puts the caller's pen back on return, so a drawing loop can call this between its own lines
    // without setting its pen again.
    const ScopedPen saved;
    toolbox::SetPenSize(pen, pen);
    toolbox::SetPenPattern(pattern);
    toolbox::FrameRect(rect.Inset(-growth, -growth));
}

// Tracking inverts its frames, so drawing the same frame again takes it away.
void ToggleTrackingFrame(const Rect& rect) {
    // Item 0 and numbers outside a grid arrive here as empty rectangles. Without this test an
    // empty rectangle at 0, 0 would grow to a 4 by 4 square and leave a mark at the origin.
    if (rect.IsEmpty()) return;
    const ScopedPen saved;
    // The pen's size and pattern are left as the port has them, so the two calls that draw and
    // remove a frame need the same pen.
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::FrameRect(rect.Inset(-kTrackingFrameGrowth, -kTrackingFrameGrowth));
}

// Cells of equal size, row by row, numbered from 1.
struct Grid {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int gapH = 0;
    int gapV = 0;
    int marginH = 0;
    int marginV = 0;

    int Cells() const { return columns * rows; }
    // Gaps lie between cells and margins on both outer sides. Two columns of 30 with a gap of 4
    // and margins of 6 give 60 + 4 + 12 = 76. A grid of all zeros has width 0.
    int Width() const { return cellWidth * columns + (columns - 1) * gapH + 2 * marginH; }
    int Height() const { return cellHeight * rows + (rows - 1) * gapV + 2 * marginV; }

    // Empty for a number outside the grid.
    Rect Cell(Point topLeft, int number) const {
        // Also keeps a grid without columns away from the divisions below.
        if (number < 1 || number > Cells()) return {};
        // Numbers run from 1, so one is taken off before dividing. In the grid of 2 columns,
        // number 3 gives row 2 / 2 = 1 and column 2 % 2 = 0: the first cell of the second row, 6 +
        // 19 = 25 pixels down.
        const int top = topLeft.v + marginV + (number - 1) / columns * (cellHeight + gapV);
        const int left = topLeft.h + marginH + (number - 1) % columns * (cellWidth + gapH);
        return {static_cast<int16_t>(top), static_cast<int16_t>(left),
                static_cast<int16_t>(top + cellHeight), static_cast<int16_t>(left + cellWidth)};
    }

    // A point in the gap after a cell counts for that cell, one in the margins for the nearest.
    int CellAt(Point topLeft, Point point) const {
        // The outer limits pull points in the margins into the first or last column. With cells of
        // 30, a gap of 4 and a margin of 6, offsets 36 to 39 lie in the gap and still give column
        // 1; offset 40 gives 34 / 34 + 1 = 2. The grid must have cells, since an all-zero one
        // would divide by zero.
        const int column =
            std::min(std::max(0, point.h - topLeft.h - marginH) / (cellWidth + gapH) + 1, columns);
        const int row =
            std::min(std::max(0, point.v - topLeft.v - marginV) / (cellHeight + gapV) + 1, rows);
        return column + columns * (row - 1);
    }
};

// The colour grid for each palette size the menus offer; none for another size.
struct PaletteGrid {
    int colors;
    Grid grid;
};
// The number of cells, columns times rows, equals the number of colours: 2 * 8 = 16 and 16 * 16 =
// 256.
constexpr PaletteGrid kColorGrids[] = {
    {16, {2, 8, 30, 15, 4, 4, 6, 6}},
    {256, {16, 16, 8, 8, 2, 2, 4, 4}},
};

Grid ColorGrid() {
    const auto* found = std::ranges::find(kColorGrids, MenuPaletteColors, &PaletteGrid::colors);
    // The empty grid has no cells, so painting loops over nothing and Cell answers empty
    // rectangles.
    return found != std::end(kColorGrids) ? found->grid : Grid{};
}

constexpr Grid kPatternGrid{6, 6, 30, 15, 4, 4, 6, 6};

void PaintColorGrid(const Grid& grid, Point topLeft) {
    // The loop leaves the last cell's colour as the foreground. Restoring it keeps the frames and
    // titles drawn afterwards in the caller's colour.
    const ScopedColors saved;
    for (int number = 1; number <= grid.Cells(); ++number) {
        // Cells count from 1 and palette entries from 0, so cell 1 shows entry 0.
        toolbox::SetForegroundColor(toolbox::GetPaletteEntryColor(MenuPalette, number - 1));
        toolbox::PaintRect(grid.Cell(topLeft, number));
    }
}

// Moves the tracking highlight to `now`, answering it.
template <typename RectOf>
int16_t MoveHighlight(int16_t before, int16_t now, RectOf rectOf) {
    // An unchanged item returns early, which spares a needless erase and redraw at each mouse
    // report. Otherwise the old frame is inverted away before the new one is drawn; 0 on either
    // side draws nothing, because its rectangle is empty.
    if (now == before) return now;
    ToggleTrackingFrame(rectOf(before));
    ToggleTrackingFrame(rectOf(now));
    return now;
}

// --- The two-section colour menu

FontInfo SystemFontInfo() {
    // Measures with the system font whatever font the port has set, and gives the port its own
    // text settings back. Size 0 asks for the font's default size.
    const ScopedTextState saved;
    toolbox::SetTextFont(kSystemFont);
    toolbox::SetTextSize(0);
    toolbox::SetTextFace({});
    return toolbox::GetFontInfo();
}

int SectionRowHeight() {
    // The extra pixel holds the line under the title: Title is one pixel shorter than this row.
    return SystemFontInfo().LineHeight() + 1;
}

// Section 0 is the foreground, section 1 the background. Each is a title row, a line, and the
// grid; a line divides the two.
struct Sections {
    Rect menu;
    // Constructing a Sections measures the font and looks up the grid, so a layout is meant to
    // serve one message, not to be kept.
    int rowHeight = SectionRowHeight();
    Grid grid = ColorGrid();

    // The 1 is the pixel row of the dividing line, at Top(1) - 1. With a row height of 17 and a
    // grid 160 high, section 1 starts 178 below the menu's top and the divider is at 177.
    int Top(int section) const { return menu.top + section * (rowHeight + grid.Height() + 1); }
    Rect Title(int section) const {
        return {static_cast<int16_t>(Top(section)), menu.left,
                static_cast<int16_t>(Top(section) + rowHeight - 1), menu.right};
    }
    Point GridTopLeft(int section) const {
        return {static_cast<int16_t>(Top(section) + rowHeight), menu.left};
    }

    static int16_t TitleItem(int section) {
        return section == 0 ? kForegroundTitleItem : kBackgroundTitleItem;
    }
    static int SectionOf(int16_t item) {
        // The upper limit is needed because the foreground title, 1000, is also above 256. So 256
        // and 1000 belong to section 0, 257 and 1001 to section 1.
        return item == kBackgroundTitleItem || (item > kBackgroundColorItemBase && item < 1000);
    }

    Rect ItemRect(int16_t item) const {
        if (item == kForegroundTitleItem || item == kBackgroundTitleItem) {
            return Title(SectionOf(item));
        }
        const int section = SectionOf(item);
        // Background items lose their base first: item 300 is cell 44 of section 1. Item 0 becomes
        // cell 0 of section 0, which has an empty rectangle.
        return grid.Cell(GridTopLeft(section), item - section * kBackgroundColorItemBase);
    }

    int16_t ItemAt(Point point) const {
        // A point outside the menu answers 0, which takes the highlight off.
        if (!menu.Contains(point)) return 0;
        for (int section = 0; section < 2; ++section) {
            if (Title(section).Contains(point)) return TitleItem(section);
        }
        // Points on the separating lines count for a cell as well: the line under a title falls to
        // the first row of its grid, and the divider above Top(1) to the last row of section 0.
        const int section = point.v >= Top(1) ? 1 : 0;
        const int cell = grid.CellAt(GridTopLeft(section), point);
        return static_cast<int16_t>(section * kBackgroundColorItemBase + cell);
    }
};

void DrawSectionTitle(const Sections& layout, int section) {
    const Rect row = layout.Title(section);
    // String lists count from 1, sections from 0.
    const PString255 title = GetIndStringCached(kSectionTitles, static_cast<int16_t>(section + 1));
    const ScopedTextState saved;
    toolbox::SetTextFont(kSystemFont);
    toolbox::SetTextSize(0);
    const FontInfo font = toolbox::GetFontInfo();
    // MoveTo sets the baseline, so the ascent is added to the top of the row to keep the letters
    // inside it.
    toolbox::MoveTo(row.left + (row.Width() - toolbox::StringWidth(title)) / 2,
                    row.top + font.ascent);
    toolbox::DrawString(title);
    toolbox::MoveTo(row.left, row.bottom);
    // The pen paints to the right of its position, so the line stops one short of the right edge.
    toolbox::LineTo(row.right - 1, row.bottom);
}

// Inverts a title row whole but frames a cell. Both undo themselves when repeated, so callers need
// not know which kind of item they hold.
void ToggleSectionItem(const Sections& layout, int16_t item) {
    if (item == kForegroundTitleItem || item == kBackgroundTitleItem) {
        return toolbox::InvertRect(layout.Title(Sections::SectionOf(item)));
    }
    ToggleTrackingFrame(layout.ItemRect(item));
}

}  // namespace

void ColorPaletteMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                      int16_t& item) {
    const Grid grid = ColorGrid();
    const Point topLeft = menuRect.TopLeft();
    switch (message) {
        case MenuMessage::Size: return SetMenuSize(menu, grid.Width(), grid.Height());
        case MenuMessage::Draw:
            PaintColorGrid(grid, topLeft);
            if (item >= 1 && item <= grid.Cells()) {
                FrameAround(grid.Cell(topLeft, item), kChosenFrameGrowth, kChosenFramePen);
            }
            return;
        case MenuMessage::Choose: {
            int16_t now = 0;
            // The test for cells keeps an empty grid out of CellAt, which divides by the cell
            // size.
            if (menuRect.Contains(hit) && grid.Cells() > 0) {
                now = static_cast<int16_t>(std::min(grid.CellAt(topLeft, hit), MenuPaletteColors));
            }
            item = MoveHighlight(item, now, [&](int16_t cell) { return grid.Cell(topLeft, cell); });
            return;
        }
        case MenuMessage::PopUp: return;  // the layer places its menus itself
    }
}

void ForeBackColorMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                       int16_t& item) {
    const Sections layout{.menu = menuRect};
    switch (message) {
        case MenuMessage::Size:
            // Two sections of title row and grid, plus one pixel for each: the first is the
            // dividing line. Row height 17 and grid height 160 give 2 * 177 + 2 = 356.
            return SetMenuSize(menu, layout.grid.Width(),
                               2 * (layout.rowHeight + layout.grid.Height()) + 2);
        case MenuMessage::Draw:
            for (int section = 0; section < 2; ++section) {
                if (section == 1) {
                    toolbox::MoveTo(menuRect.left, layout.Top(1) - 1);
                    toolbox::LineTo(menuRect.right - 1, layout.Top(1) - 1);
                }
                DrawSectionTitle(layout, section);
                PaintColorGrid(layout.grid, layout.GridTopLeft(section));
                // This number counts within its own section, so a background colour is 1 and up
                // here, without the 256 that `item` carries.
                const int16_t current = CurrentSectionColors[static_cast<size_t>(section)];
                if (current == Sections::TitleItem(section)) {
                    // A title that is also the highlighted item gets no grey frame; the inversion
                    // below marks it.
                    if (item != current) FrameAround(layout.Title(section), 0, 2, kGrayPattern);
                } else {
                    FrameAround(layout.grid.Cell(layout.GridTopLeft(section), current),
                                kTrackingFrameGrowth, 2, kGrayPattern);
                }
            }
            // Uses the same inversion as tracking, so a Choose that starts from this item removes
            // it cleanly.
            if (item != 0) ToggleSectionItem(layout, item);
            return;
        case MenuMessage::Choose: {
            const int16_t now = layout.ItemAt(hit);
            // Going on with equal items would invert the same place twice and only flicker.
            if (now == item) return;
            if (item != 0) ToggleSectionItem(layout, item);
            if (now != 0) ToggleSectionItem(layout, now);
            item = now;
            return;
        }
        case MenuMessage::PopUp: return;  // the layer places its menus itself
    }
}

void PatternMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit, int16_t& item) {
    const Point topLeft = menuRect.TopLeft();
    switch (message) {
        case MenuMessage::Size:
            return SetMenuSize(menu, kPatternGrid.Width(), kPatternGrid.Height());
        case MenuMessage::Draw: {
            const Handle stored = toolbox::GetResource("PAT#"_code, kMenuPatternList);
            // A missing or unreadable list becomes an empty one, and the cells then fill with
            // white instead of failing.
            const std::vector<Pattern> patterns =
                stored != nullptr
                    ? DecodePatternList(HandleBytes(stored)).value_or(std::vector<Pattern>{})
                    : std::vector<Pattern>{};
            for (int number = 1; number <= kPatternMenuCells; ++number) {
                const Rect cell = kPatternGrid.Cell(topLeft, number);
                // Growth and pen are both 1, so this is a thin border directly against the cell.
                FrameAround(cell, 1, 1);
                if (number == 1) continue;
                // Cell 1 is the text, so cell 2 shows pattern 0, and the 36 cells have room for 35
                // patterns.
                const auto index = static_cast<size_t>(number - 2);
                toolbox::FillRect(cell, index < patterns.size() ? patterns[index] : kWhitePattern);
            }
            const Rect text = kPatternGrid.Cell(topLeft, 1);
            const PString255 none = GetIndStringCached(kMenuTexts, kNoPatternText);
            const ScopedTextState saved;
            toolbox::SetTextFont(TwoByteScript ? kSystemFont : kApplicationFont);
            toolbox::SetTextSize(9);
            toolbox::MoveTo(text.left + (text.Width() - toolbox::StringWidth(none)) / 2,
                            text.bottom - 5);
            toolbox::DrawString(none);
            // Drawn after the loop, since the borders and fills of neighbouring cells would
            // otherwise paint over parts of this frame.
            if (item >= 1 && item <= kPatternMenuCells) {
                FrameAround(kPatternGrid.Cell(topLeft, item), kChosenFrameGrowth, kChosenFramePen);
            }
            return;
        }
        case MenuMessage::Choose: {
            const int16_t now = menuRect.Contains(hit)
                                    ? static_cast<int16_t>(kPatternGrid.CellAt(topLeft, hit))
                                    : int16_t{0};
            item = MoveHighlight(item, now,
                                 [&](int16_t cell) { return kPatternGrid.Cell(topLeft, cell); });
            return;
        }
        case MenuMessage::PopUp: return;
    }
}

void LineWidthMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit, int16_t& item) {
    constexpr int kRows = 6;
    constexpr int kInset = 15;
    const FontInfo font = SystemFontInfo();
    const int rowHeight = font.LineHeight();
    const auto rowRect = [&](int row) -> Rect {
        // Row 0 means no item, and its empty rectangle makes an inversion do nothing.
        if (row < 1 || row > kRows) return {};
        const int top = menuRect.top + (row - 1) * rowHeight;
        return {static_cast<int16_t>(top), menuRect.left, static_cast<int16_t>(top + rowHeight),
                menuRect.right};
    };
    const PString255 other = GetIndStringCached(kMenuTexts, kOtherWidthText);
    switch (message) {
        case MenuMessage::Size: {
            const int textWidth = toolbox::StringWidth(other);
            // The text starts 5 pixels in, so 10 more than its width leaves 5 at either end. Short
            // texts get a menu 75 wide: a width of 64 gives 75, one of 80 gives 90.
            return SetMenuSize(menu, textWidth < 65 ? 75 : textWidth + 10, kRows * rowHeight);
        }
        case MenuMessage::Draw: {
            const ScopedPen saved;
            for (int row = 1; row < kRows; ++row) {
                const Rect place = rowRect(row);
                const int middle = place.top + rowHeight / 2;
                // Rows 1 to 5 draw with pens of 1, 1, 2, 3 and 4 pixels; rows 1 and 2 differ by
                // pattern, grey against black.
                toolbox::SetPenSize(std::max(1, row - 1), std::max(1, row - 1));
                toolbox::SetPenPattern(row == 1 ? kGrayPattern : kBlackPattern);
                // The pen hangs below its position, so thick lines start higher to stay centred:
                // row 5, with a pen of 4, moves up by 2.
                toolbox::MoveTo(place.left + kInset, middle - (row - 1) / 2);
                // Taking off the row number makes up for the pen's width to the right. Rows 2 to 5
                // all end 16 pixels before the edge: row 5 goes to right - 20 and paints 4 more.
                toolbox::LineTo(place.right - (row + kInset), middle - (row - 1) / 2);
                if (row == CurrentLineWidth) FrameAround(place, 0, 2, kGrayPattern);
            }
            toolbox::ResetPen();
            const Rect last = rowRect(kRows);
            toolbox::MoveTo(last.left + 5, last.top + font.ascent);
            toolbox::DrawString(other);
            if (item != 0) toolbox::InvertRect(rowRect(item));
            return;
        }
        case MenuMessage::Choose: {
            int16_t now = 0;
            if (menuRect.Contains(hit)) {
                // Pixels left over below the sixth row still count for that row.
                now = static_cast<int16_t>(std::min((hit.v - menuRect.top) / rowHeight + 1, kRows));
            }
            if (now == item) return;
            if (item != 0) toolbox::InvertRect(rowRect(item));
            if (now != 0) toolbox::InvertRect(rowRect(now));
            item = now;
            return;
        }
        case MenuMessage::PopUp: return;
    }
}

}  // namespace kz
