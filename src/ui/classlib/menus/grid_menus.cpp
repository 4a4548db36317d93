/*
 * Draws and tracks popup grids of colours and patterns, and stores the chosen cell's value in the
 * menu's command. The native menu holds a GridSurface, which asks the grid for its size, then
 * passes drawing and pointer moves on to it with that size; each pointer move yields the native id
 * of the cell found, which later reaches Choose as a cell number. Cells count from 1, and 0 means
 * none. BuildNative loads the cells and ReleaseNative drops them, so outside that span a grid has
 * nothing to draw or choose.
 */
#include "ui/classlib/menus/grid_menus.h"

#include <algorithm>

#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/image_resources.h"
#include "platform/graphics/surface.h"
#include "platform/win32/menus.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_colors.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

constexpr int16_t kCellResource = 9000;
constexpr int32_t kPaletteColumns = 16;
// Also the border between the two kinds of palette cell: 1 to 256 are colours, 257 and up are
// choice rows, however few colours are loaded.
constexpr int32_t kPaletteCells = 256;
constexpr int32_t kPatternColumns = 6;
constexpr int32_t kPatternCells = 36;
constexpr int16_t kFramePenRole = color_role::kBlack;
constexpr int16_t kCurrentPenRole = color_role::kRed;
constexpr int16_t kHighlightPenRole = color_role::kBlue;
constexpr int16_t kHoverPenRole = color_role::kMenu;
constexpr int16_t kChoicePart = look_part::kMenuItem;
constexpr int16_t kSmallChoicePart = look_part::kMenuItemSmall;
constexpr int16_t kHotState = -100;

// Keeps the high byte of each 16-bit component and puts red lowest: red 0xFFFF, green 0x8000, blue
// 0 gives 0x000080FF. The top byte stays 0.
uint32_t WindowsColorOf(const RGBColor& color) {
    return uint32_t{static_cast<uint8_t>(color.blue >> 8)} << 16 |
           uint32_t{static_cast<uint8_t>(color.green >> 8)} << 8 |
           static_cast<uint8_t>(color.red >> 8);
}

// The value of the command as a long, or null when it holds none.
bool HoldsLong(const NamedCommand& command) {
    // Choose compares the held long only after this test, so a command that holds a text or
    // nothing takes any valid cell, even one whose value is 0.
    const ValueBase* value = command.GetValue();
    return value != nullptr && value->GetKind() == ValueKind::Long && !command.IsNull();
}

}  // namespace

// --- The surface the layer's menu draws and tracks through

class GridSurface final : public win32::MenuSurface {
public:
    explicit GridSurface(GridPopupMenu* grid) : grid_(grid) {}
    // The native menu shares ownership of the surface and may keep it longer than the grid lives;
    // after this each call returns at once with nothing done.
    void Forget() { grid_ = nullptr; }

    // Has to run before Draw and Track, which reuse the width and height stored here; with both
    // still 0, tracking finds no cell.
    Point Size() override {
        if (grid_ == nullptr) return {};
        // Measuring needs a port for its fonts, but nothing is drawn, so one pixel is enough.
        Image scratch = *Image::Create(Rect(0, 0, 1, 1), 32);
        DeviceContext context(scratch);
        GdiPort port(&context);
        Prepare(port);
        grid_->Measure(port, width_, height_);
        // No cell is drawn highlighted yet, so the first Track must not try to undo one.
        grid_->SetHighlightedCell(-1);
        // The point takes its vertical part first, hence height before width.
        return Point(static_cast<int16_t>(height_), static_cast<int16_t>(width_));
    }
    void Draw(DeviceContext& context) override {
        if (grid_ == nullptr) return;
        GdiPort port(&context);
        Prepare(port);
        grid_->DrawContents(port, width_, height_);
    }
    uint16_t Track(DeviceContext& context, Point point) override {
        if (grid_ == nullptr) return 0;
        GdiPort port(&context);
        Prepare(port);
        // Turns the -1 left by Size into 0, the value for no previous cell.
        const int16_t cell = grid_->HiliteAt(port, width_, height_, point.h, point.v,
                                             std::max<int16_t>(grid_->GetHighlightedCell(), 0));
        grid_->SetHighlightedCell(cell);
        return grid_->IdForCell(cell);
    }

private:
    void Prepare(GdiPort& port) const {
        if (grid_->GetLook() != kNoMenuLook) port.SetLook(grid_->GetLook());
    }

    GridPopupMenu* grid_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// --- The grid base

GridPopupMenu::GridPopupMenu(Pane* owner, int32_t commandId) : Menu(owner, commandId) {}
GridPopupMenu::GridPopupMenu(Menu* parent, int32_t commandId) : Menu(parent, commandId) {}

// Only the link back is cut here; the native menu itself is destroyed by the base destructor,
// which runs after this one.
GridPopupMenu::~GridPopupMenu() {
    if (surface_) surface_->Forget();
}

void GridPopupMenu::BuildNative(GdiPort*, bool) {
    if (GetNativeMenu() == nullptr) SetNativeMenu(win32::CreateMenu());
    // Surface and native menu are made and released together, so a repeated build keeps both and
    // only reads the cells again.
    if (!surface_) {
        surface_ = std::make_shared<GridSurface>(this);
        win32::SetMenuSurface(GetNativeMenu(), surface_);
    }
    LoadCells();
}

// The surface is told to forget the grid before the pointer to it is dropped, since the native
// menu may still hold it. Resetting it makes the next BuildNative attach a new one to the new
// native menu.
void GridPopupMenu::ReleaseNative(bool flag) {
    ReleaseCells();
    if (surface_) surface_->Forget();
    surface_.reset();
    cellId_ = nullptr;  // the release deletes it with the menu's other ids
    Menu::ReleaseNative(flag);
}

// At most one cell of the grid has an id at a time. Moving to another cell deletes the old entry
// first, so sweeping over the whole palette does not use up an id for each cell; staying on a cell
// keeps its id.
uint16_t GridPopupMenu::IdForCell(int16_t cell) {
    if (cell <= 0) return 0;
    if (cellId_ != nullptr && cellId_->GetItem() == cell) return cellId_->GetId();
    delete cellId_;
    cellId_ = new MenuIdEntry(this, cell);
    return cellId_->GetId();
}

// --- Colours

PalettePopupMenu::PalettePopupMenu(Pane* owner, GdiPort*, int32_t commandId)
    : GridPopupMenu(owner, commandId) {}
PalettePopupMenu::PalettePopupMenu(Menu* parent, GdiPort*, int32_t commandId)
    : GridPopupMenu(parent, commandId) {}

void PalettePopupMenu::LoadCells() {
    colors_.clear();
    const auto decoded =
        DecodePalette(LoadControlResource(ApplicationResources, "pltt"_code, kCellResource));
    if (!decoded) return;
    // The cut at 256 keeps colour cells from running into the numbers of the choice rows.
    colors_.assign(decoded->begin(),
                   decoded->begin() + std::min<ptrdiff_t>(decoded->size(), kPaletteCells));
}

uint32_t PalettePopupMenu::ColorOf(int16_t cell) const {
    if (cell < 1 || cell > CountColors()) return 0;
    return WindowsColorOf(colors_[cell - 1]);
}

PalettePopupMenu::Geometry PalettePopupMenu::Sizes() const {
    // Cell, gap and preview height in pixels; font role 1 is the small grid.
    return GetFontRole() == 1 ? Geometry{6, 1, 18} : Geometry{8, 2, 32};
}

// The height of the colour cells with their gaps.
int32_t PalettePopupMenu::GridHeight() const {
    const Geometry g = Sizes();
    return kPaletteColumns * g.cell + (kPaletteColumns + 1) * g.gap;
}

// The grid is square, with a gap before, between and after the cells: 16 * 8 + 17 * 2 = 162 wide,
// and 162 + 32 = 194 high with the preview. Choice rows, if there are any, add one gap and their
// heights.
void PalettePopupMenu::Measure(GdiPort& port, int32_t& width, int32_t& height) {
    const Geometry g = Sizes();
    width = kPaletteColumns * g.cell + (kPaletteColumns + 1) * g.gap;
    height = width + g.preview;
    // Cleared before the early return, so that rows of an earlier measure are neither drawn nor
    // found once the command has no choices.
    choiceCount_ = 0;
    const NamedCommand* command = GetCommand();
    const auto* choices =
        command != nullptr ? dynamic_cast<const HandleArray*>(command->GetChoices()) : nullptr;
    if (choices == nullptr || choices->GetCount() == 0) return;
    port.UseLookFont(GetFontRole());
    choiceCount_ = choices->GetCount();
    choiceRowHeight_ = port.GetLineHeight() + 2;
    height += choiceCount_ * choiceRowHeight_ + g.gap;
}

void PalettePopupMenu::DrawChoiceRow(GdiPort& port, int32_t row, int32_t width,
                                     int16_t state) const {
    const NamedCommand* command = GetCommand();
    const auto* choices =
        command != nullptr ? dynamic_cast<const HandleArray*>(command->GetChoices()) : nullptr;
    // The choices are fetched anew for each row, as the command may have changed since Measure
    // counted them.
    if (choices == nullptr || row < 1 || row > choices->GetCount()) return;
    const Geometry g = Sizes();
    Text255 text;
    choices->FormatTo(text, nullptr, row);
    // Equals GridHeight() + preview + gap, the same top that HiliteAt computes; the two must
    // change together, or the pointer would pick a different row from the one drawn.
    const int32_t top = kPaletteColumns * g.cell + (kPaletteColumns + 2) * g.gap + g.preview +
                        (row - 1) * choiceRowHeight_;
    port.UseLookFont(GetFontRole());
    port.DrawLookBackground(GetFontRole() == 1 ? kSmallChoicePart : kChoicePart, state, 0, top,
                            width, choiceRowHeight_, &text);
}

void PalettePopupMenu::DrawContents(GdiPort& port, int32_t width, int32_t) {
    if (colors_.empty()) return;
    const Geometry g = Sizes();
    const NamedCommand* command = GetCommand();
    const auto current = static_cast<uint32_t>(command != nullptr ? command->GetLong() : 0);
    int16_t framed = 0;
    for (int16_t cell = 1; cell <= CountColors(); ++cell) {
        const int32_t column = (cell - 1) % kPaletteColumns;
        const int32_t row = (cell - 1) / kPaletteColumns;
        port.SetFillRGB(ColorOf(cell));
        port.FillRect(RectShape(g.gap + column * (g.cell + g.gap), g.gap + row * (g.cell + g.gap),
                                g.cell, g.cell));
        // A palette may hold the same colour twice; only its first cell is framed. A stored choice
        // has 0xFF in its top byte and so matches no colour.
        if (framed == 0 && ColorOf(cell) == current) framed = cell;
    }
    if (framed != 0) FrameCell(port, framed);
    port.SetFillRGB(current & 0xFFFFFF);
    // The left half of the strip shows the command's colour; HiliteAt fills the right half with
    // the colour under the pointer.
    port.FillRect(RectShape(g.gap, GridHeight(), 7 * g.gap + 8 * g.cell, g.preview));
    for (int32_t row = 1; row <= choiceCount_; ++row) DrawChoiceRow(port, row, width, 0);
}

void PalettePopupMenu::FrameCell(GdiPort& port, int16_t cell) const {
    const Geometry g = Sizes();
    const int32_t column = (cell - 1) % kPaletteColumns;
    const int32_t row = (cell - 1) / kPaletteColumns;
    port.SetPenRole(kFramePenRole);
    port.SetPenWidth(1);
    // The frame lies in the gap around the swatch, so it covers none of the colour.
    port.FrameRect(RectShape(column * (g.cell + g.gap), row * (g.cell + g.gap), g.cell + 2 * g.gap,
                             g.cell + 2 * g.gap));
}

// Cells exist only where the palette has a colour: the last pixel lines of the grid, past the
// sixteenth row or column, and the preview strip answer none.
int16_t PalettePopupMenu::HiliteAt(GdiPort& port, int32_t width, int32_t height, int32_t x,
                                   int32_t y, int16_t previous) {
    if (colors_.empty() || GetCommand() == nullptr) return 0;
    const Geometry g = Sizes();
    int16_t cell = 0;
    const bool inside =
        x >= g.gap && x <= width - 2 * g.gap && y >= g.gap && y <= height - 2 * g.gap;
    // Below the swatches comes the preview, which has no cell, then the choice rows. In the large
    // grid they start at 162 + 32 + 2 = 196; with rows 15 high, y = 215 is row 2 and so cell 258.
    if (inside && y > GridHeight()) {
        const int32_t choicesTop = GridHeight() + g.preview + g.gap;
        if (choiceCount_ > 0 && y >= choicesTop && choiceRowHeight_ > 0) {
            const int32_t row = (y - choicesTop) / choiceRowHeight_ + 1;
            if (row <= choiceCount_) cell = static_cast<int16_t>(kPaletteCells + row);
        }
    } else if (inside) {
        // Each cell answers for part of the gaps around it. In the large grid (25, 13) gives
        // column 24 / 10 = 2, row 12 / 10 = 1 and cell 2 + 16 + 1 = 19.
        const int32_t column = (x - 1) / (g.cell + g.gap);
        const int32_t row = (y - 1) / (g.cell + g.gap);
        const int32_t found = column + kPaletteColumns * row + 1;
        if (column < kPaletteColumns && row < kPaletteColumns && found <= CountColors())
            cell = static_cast<int16_t>(found);
    }
    if (cell == previous) return cell;
    // The same call sets and removes a highlight. A swatch frame is drawn with XOR, so drawing it
    // a second time brings back what was there, the frame of the current colour included; a choice
    // row is drawn again in the given state.
    const auto hover = [&](int16_t which, int16_t state) {
        if (which > kPaletteCells) {
            DrawChoiceRow(port, which - kPaletteCells, width, state);
            return;
        }
        if (which < 1) return;
        const int32_t column = (which - 1) % kPaletteColumns;
        const int32_t row = (which - 1) / kPaletteColumns;
        port.SetPenWidth(static_cast<int16_t>(g.gap));
        port.SetPenRole(kHoverPenRole);
        const int16_t mode = port.SetTransferMode(port_mode::kXor);
        port.FrameRect(RectShape(column * (g.cell + g.gap), row * (g.cell + g.gap),
                                 g.cell + 2 * g.gap, g.cell + 2 * g.gap));
        // The port's former mode is put back, or the preview fill below would be XORed too.
        port.SetTransferMode(mode);
    };
    hover(previous, 0);
    hover(cell, kHotState);
    // Over a choice row or no cell the right half keeps the last colour shown.
    if (cell >= 1 && cell <= kPaletteCells) {
        port.SetFillRGB(ColorOf(cell));
        port.FillRect(
            RectShape(8 * g.cell + 9 * g.gap, GridHeight(), 8 * g.cell + 7 * g.gap, g.preview));
    }
    return cell;
}

// Choice rows are checked against choiceCount_, which Measure sets, so the menu must have been
// measured for a row to be accepted.
int32_t PalettePopupMenu::Choose(int16_t cell) {
    NamedCommand* command = GetCommand();
    if (command == nullptr || colors_.empty()) return 0;
    uint32_t chosen = 0;
    if (cell >= 1 && cell <= CountColors()) {
        chosen = ColorOf(cell);
    } else if (cell > kPaletteCells && cell <= kPaletteCells + choiceCount_) {
        // Row 1 is cell 257 and gives 0xFF000001; colours have a zero top byte, so the two kinds
        // of value never collide.
        chosen = kChoiceBase + static_cast<uint32_t>(cell - kPaletteCells);
    } else {
        return 0;
    }
    if (HoldsLong(*command) && static_cast<uint32_t>(command->GetLong()) == chosen) return 0;
    command->SetLong(nullptr, static_cast<int32_t>(chosen), Redraw::Later);
    SendMenuCommand(this, command->GetId(), 0);
    return command->GetId();
}

// --- Patterns

PatternPopupMenu::PatternPopupMenu(Pane* owner, GdiPort*, int32_t commandId)
    : GridPopupMenu(owner, commandId) {}
PatternPopupMenu::PatternPopupMenu(Menu* parent, GdiPort*, int32_t commandId)
    : GridPopupMenu(parent, commandId) {}

void PatternPopupMenu::LoadCells() {
    patterns_.clear();
    // Tells a missing resource, which gives no cells, from an empty pattern list, which still
    // gives the cell without a pattern.
    loaded_ = false;
    const auto decoded =
        DecodePatternList(LoadControlResource(ApplicationResources, "PAT#"_code, kCellResource));
    if (!decoded) return;
    loaded_ = true;
    for (const Pattern& pattern : *decoded) {
        // One of the 36 cells is the one without a pattern, so at most 35 patterns are taken.
        if (static_cast<int32_t>(patterns_.size()) + 1 >= kPatternCells) break;
        patterns_.push_back(ToPortPattern(pattern));
    }
}

int32_t PatternPopupMenu::CountCells() const {
    return loaded_ ? static_cast<int32_t>(patterns_.size()) + 1 : 0;
}

namespace {

struct PatternGeometry {
    int32_t width;
    int32_t height;
    int32_t gap;
};

PatternGeometry PatternSizes(uint8_t fontRole) {
    return fontRole == 1 ? PatternGeometry{16, 12, 1} : PatternGeometry{24, 16, 2};
}

// Cell 9 of the large grid is column 2, row 1: left 2 + 2 * 26 = 54, top 2 + 1 * 18 = 20.
RectShape PatternCellRect(const PatternGeometry& g, int16_t cell) {
    const int32_t column = (cell - 1) % kPatternColumns;
    const int32_t row = (cell - 1) / kPatternColumns;
    return RectShape(g.gap + column * (g.width + g.gap), g.gap + row * (g.height + g.gap), g.width,
                     g.height);
}

}  // namespace

// The grid has six rows as well as six columns, and its size does not shrink when fewer patterns
// are loaded.
void PatternPopupMenu::Measure(GdiPort&, int32_t& width, int32_t& height) {
    const PatternGeometry g = PatternSizes(GetFontRole());
    width = kPatternColumns * g.width + (kPatternColumns + 1) * g.gap;
    height = kPatternColumns * g.height + (kPatternColumns + 1) * g.gap;
}

// The cell without a pattern is crossed out.
void PatternPopupMenu::DrawCell(GdiPort& port, int16_t cell, int32_t current,
                                bool highlighted) const {
    const PatternGeometry g = PatternSizes(GetFontRole());
    const RectShape rect = PatternCellRect(g, cell);
    // The large grid's gap of 2 has room for a ring one pixel outside the cell, which no
    // neighbour's ring touches. In the small grid the ring falls on the cell's own frame.
    const int32_t grow = GetFontRole() == 1 ? 0 : 1;
    const RectShape outer(rect.GetLeft() - grow, rect.GetTop() - grow, rect.GetWidth() + 2 * grow,
                          rect.GetHeight() + 2 * grow);
    port.SetBackRole(0);
    // Clears the ring of an earlier highlight, which is how HiliteAt takes it away.
    port.EraseRect(outer);
    port.SetPenWidth(1);
    port.SetPenRole(kFramePenRole);
    if (cell == kNoPatternCell) {
        port.DrawLine(rect.GetLeft(), rect.GetBottom() - 1, rect.GetRight() - 1, rect.GetTop());
    } else {
        port.SetFillRole(kFramePenRole);
        // Cell 1 has no pattern, so cell 2 uses index 0.
        port.SetFillPatternBits(patterns_[static_cast<size_t>(cell - 2)]);
        port.FillRect(rect);
        // Otherwise later fills through this port would still use the pattern.
        port.SetFillPattern(port_pattern::kSolid);
    }
    port.FrameRect(rect);
    if (cell == current || highlighted) {
        // The highlight's colour wins when the cell under the pointer is also the current one.
        port.SetPenRole(highlighted ? kHighlightPenRole : kCurrentPenRole);
        port.FrameRect(outer);
    }
}

void PatternPopupMenu::DrawContents(GdiPort& port, int32_t, int32_t) {
    if (CountCells() == 0) return;
    const NamedCommand* command = GetCommand();
    const int32_t current = command != nullptr ? command->GetLong() : 0;
    for (int16_t cell = 1; cell <= CountCells(); ++cell) DrawCell(port, cell, current, false);
}

// Only cells that have a pattern, or the one without, are found.
int16_t PatternPopupMenu::HiliteAt(GdiPort& port, int32_t width, int32_t height, int32_t x,
                                   int32_t y, int16_t previous) {
    if (CountCells() == 0) return 0;
    const PatternGeometry g = PatternSizes(GetFontRole());
    int16_t cell = 0;
    if (x > 0 && x < width && y > 0 && y < height) {
        const int32_t column = (x - 1) / (g.width + g.gap);
        const int32_t row = (y - 1) / (g.height + g.gap);
        const int32_t found = kPatternColumns * row + column + 1;
        // The last pixels can give a seventh column: x = 157 in the large grid is 156 / 26 = 6.
        // Without the column test it would be taken for the first cell of the next row.
        if (column < kPatternColumns && row < kPatternColumns && found <= CountCells())
            cell = static_cast<int16_t>(found);
    }
    if (cell == previous) return cell;
    const NamedCommand* command = GetCommand();
    const int32_t current = command != nullptr ? command->GetLong() : 0;
    // The old cell is drawn plain, with the current cell's ring if it is that one; the range test
    // skips 0 and cells no longer loaded.
    if (previous >= 1 && previous <= CountCells()) DrawCell(port, previous, current, false);
    if (cell != 0) DrawCell(port, cell, current, true);
    return cell;
}

int32_t PatternPopupMenu::Choose(int16_t cell) {
    NamedCommand* command = GetCommand();
    if (command == nullptr || cell < 1 || cell > CountCells()) return 0;
    if (HoldsLong(*command) && command->GetLong() == cell) return 0;
    command->SetLong(nullptr, cell, Redraw::Later);
    SendMenuCommand(this, command->GetId(), 0);
    return command->GetId();
}

}  // namespace kz
