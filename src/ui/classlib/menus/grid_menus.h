// The popup menus of the colour and pattern choosers: a grid of colour swatches (the palette's
// colours, then a row for each of the command's choices) and a grid of fill patterns (a cell for
// no pattern, then the pattern list). The choice is stored in the menu's command as a long and
// the command id is sent to the owner.
//
// The grid is drawn and tracked whole by the menu (a surface of the layer's native menu): the cell
// under the pointer is highlighted as it moves, and releasing there chooses it. The cells come
// from the class library's 'pltt' and 'PAT#' resources 9000, read through their decoders; a grid
// has only as many cells as its resource has entries, and a missing resource gives an empty grid
// that draws nothing and chooses nothing. Nothing here yields but TrackPopup.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/color.h"
#include "ui/classlib/menus/menu.h"

namespace kz {

class GridSurface;
class MenuIdEntry;

class GridPopupMenu : public Menu {
public:
    GridPopupMenu(Pane* owner, int32_t commandId);
    GridPopupMenu(Menu* parent, int32_t commandId);
    // The native menu's surface forgets the grid, so a popup still open draws nothing.
    ~GridPopupMenu() override;

    void BuildNative(GdiPort* port, bool popup) override;
    void ReleaseNative(bool flag) override;
    bool IsGrid() const override { return true; }

    // Draws the cells into a grid of that size (Measure's).
    virtual void DrawContents(GdiPort& port, int32_t width, int32_t height) = 0;
    // The cell at (x, y), 0 for none; moves the highlight there from `previous`.
    virtual int16_t HiliteAt(GdiPort& port, int32_t width, int32_t height, int32_t x, int32_t y,
                             int16_t previous) = 0;
    virtual void LoadCells() {}
    virtual void ReleaseCells() {}

    // -1 after a measure, 0 for none, else the cell under the pointer.
    int16_t GetHighlightedCell() const { return highlighted_; }
    void SetHighlightedCell(int16_t cell) { highlighted_ = cell; }
    // The native id that chooses the cell, made on demand; 0 for cell 0.
    uint16_t IdForCell(int16_t cell);

private:
    std::shared_ptr<GridSurface> surface_;
    MenuIdEntry* cellId_ = nullptr;  // in the id table, which deletes it on release
    int16_t highlighted_ = -1;
};

class PalettePopupMenu final : public GridPopupMenu {
public:
    // The value of choice row n.
    static constexpr uint32_t kChoiceBase = 0xFF000000;

    PalettePopupMenu(Pane* owner, GdiPort* port, int32_t commandId);
    PalettePopupMenu(Menu* parent, GdiPort* port, int32_t commandId);

    void Measure(GdiPort& port, int32_t& width, int32_t& height) override;
    void DrawContents(GdiPort& port, int32_t width, int32_t height) override;
    int16_t HiliteAt(GdiPort& port, int32_t width, int32_t height, int32_t x, int32_t y,
                     int16_t previous) override;
    // A colour cell stores its colour, a choice row kChoiceBase + n; the colour already held sends
    // nothing. The id sent, or 0.
    int32_t Choose(int16_t cell) override;
    void LoadCells() override;
    void ReleaseCells() override { colors_.clear(); }

    int32_t CountColors() const { return static_cast<int32_t>(colors_.size()); }
    // 0x00BBGGRR; 0 out of range.
    uint32_t ColorOf(int16_t cell) const;

private:
    struct Geometry {
        int32_t cell;
        int32_t gap;
        int32_t preview;
    };
    Geometry Sizes() const;
    int32_t GridHeight() const;
    void FrameCell(GdiPort& port, int16_t cell) const;
    void DrawChoiceRow(GdiPort& port, int32_t row, int32_t width, int16_t state) const;

    std::vector<RGBColor> colors_;
    int32_t choiceCount_ = 0;
    int32_t choiceRowHeight_ = 0;
};

class PatternPopupMenu final : public GridPopupMenu {
public:
    static constexpr int16_t kNoPatternCell = 1;

    PatternPopupMenu(Pane* owner, GdiPort* port, int32_t commandId);
    PatternPopupMenu(Menu* parent, GdiPort* port, int32_t commandId);

    void Measure(GdiPort& port, int32_t& width, int32_t& height) override;
    void DrawContents(GdiPort& port, int32_t width, int32_t height) override;
    int16_t HiliteAt(GdiPort& port, int32_t width, int32_t height, int32_t x, int32_t y,
                     int16_t previous) override;
    // Stores the cell number; the pattern already held sends nothing. The id sent, or 0.
    int32_t Choose(int16_t cell) override;
    void LoadCells() override;
    void ReleaseCells() override {
        patterns_.clear();
        loaded_ = false;
    }

    // The cell without a pattern and one for each pattern; 0 without the resource.
    int32_t CountCells() const;

private:
    void DrawCell(GdiPort& port, int16_t cell, int32_t current, bool highlighted) const;

    std::vector<std::array<uint8_t, 8>> patterns_;
    bool loaded_ = false;
};

}  // namespace kz
