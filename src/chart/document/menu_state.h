// The state of the chart editor's 25 menus for one document. Each document keeps a copy of every
// menu's enable bits (`MenuState`), an allowed mask and the checked items; the real menus of the
// package follow that copy only while the document is in edit state (`active`), so a document
// outside edit state changes its copy alone, and `ResetMenus` brings the real menus in line when
// it enters edit state again.
//
// What is enabled follows from the selection: a flag word ORed over the selected objects (groups
// descended) says which attributes they have, and a table of rules turns it, with the document's
// state, into the wanted enable state of every item. Only items 0 (the whole menu) to 31 are
// tracked. None of these calls yields; they draw only the menu bars whose titles changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "chart/document/chart_document.h"
#include "chart/document/chart_settings.h"

namespace kz::chart {

// The chart menus by number (menu n is the menu resource 14500 + n).
enum ChartMenuNumber : int {
    kFileMenu = 2,
    kEditMenu = 3,
    kTextMenu = 4,
    kGraphMenu = 5,
    kShapeMenu = 6,
    kObjectMenu = 7,
    kFontMenu = 8,
    kSizeMenu = 9,
    kStyleMenu = 10,
    kTextColorMenu = 11,
    kAlignmentMenu = 12,
    kFirstGraphPartMenu = 15,
    kLastGraphPartMenu = 17,
    kOptionMenu = 18,
    kFillPatternMenu = 19,
    kFillColorMenu = 20,
    kPenPatternMenu = 21,
    kPenColorMenu = 22,
    kLineWidthMenu = 23,
    kArrowMenu = 24,
    kArrangeMenu = 25,
};

constexpr int kTrackedItems = 32;  // item 0 is the menu itself
constexpr int16_t kMenuTextList = 14506;

// Bits of the selection's flag word (`SelectionFlags`), by what they enable.
enum class SelectionBit : int {
    Text = 0,  // the text menu itself
    Font = 1,
    Size = 2,
    Style = 3,
    Alignment = 4,
    TextColor = 5,
    GraphFirst = 6,  // 6 to 14: the graph menu's items
    FillPattern = 15,
    FillColor = 16,
    PenPattern = 17,
    PenColor = 18,
    LineWidth = 19,
    Arrows = 20,
    Corners = 22,
    Group = 23,
    References = 24,
    Linked = 25,
    GraphWithFlag = 26,
    GraphWithoutFlag = 27,
    GraphKindEight = 28,
    GraphLast = 29,
};
constexpr uint32_t Bit(SelectionBit bit) {
    return uint32_t{1} << static_cast<int>(bit);
}

// The flag word of the selected objects; 0 without a selection.
uint32_t SelectionFlags(ChartDocument& document);
// The bits that one graph contributes, from the capability flags its chart type gives.
uint32_t GraphSelectionFlags(uint32_t capabilities, bool flagSet, int16_t graphKind);

// The wanted enable state: wanted[m][k] is 1 when item k of menu m (k = 0: the menu) should be
// enabled. Row 0 is unused.
using WantedMenus = std::array<std::array<uint8_t, kTrackedItems>, kMenuCount + 1>;

// Records the bit (items 0 to 31) and, in edit state, enables or disables the real item. While
// menus are restricted an item is enabled only when its allowed bit is set.
void EnableMenuItem(ChartDocument& document, int menu, int item, bool on);
// In edit state, the item's text becomes item `index` of the menu text list.
void SetMenuItemText(ChartDocument& document, int menu, int item, int16_t index);
// Records the check (a bit in a multi-check menu, the item otherwise) and, in edit state, sets it.
void CheckMenuItem(ChartDocument& document, int menu, int item, bool on);
// As CheckMenuItem with a mark character; 0 takes the mark away.
void MarkMenuItem(ChartDocument& document, int menu, int item, uint8_t mark);
// The check mark with a selection, the package's no-selection mark without one.
uint8_t CurrentMark(const ChartDocument& document);
// From the real menu: false when the whole menu is disabled, else the item's enable bit.
bool IsMenuItemEnabled(int menu, int item);
// The package's menu `menu` (1 to 25); null when the package has none.
MenuRecord** ChartMenuHandle(int menu);
// Whether the document's copy has the item enabled.
bool CopyEnables(const ChartDocument& document, int menu, int item);

// Recomputes the wanted state from the selection and applies it; only while menus are dirty.
void UpdateMenus(ChartDocument& document);
// The enable bits of the document's Edit menu (bit i for item i, bit 0 the whole menu), brought up
// to date first.
uint32_t EditMenuFlags(ChartDocument& document);
// The wanted state for the document's selection and objects, starting from `wanted`.
void ComputeWantedMenus(ChartDocument& document, WantedMenus& wanted);
// Enables and disables what differs from `wanted`; whether a menu title changed.
bool ApplyMenuState(ChartDocument& document, const WantedMenus& wanted);
// Every mark cleared (submenus kept), every menu back to its default mask, the option items
// brought up to date, the tools enabled again.
void ResetMenus(ChartDocument& document);
// The Undo item: enabled with a pending undo, reading Undo or Redo for its kind.
void UpdateUndoItem(ChartDocument& document);
// Items that depend on where the chart is shown and on its display options; then the menus.
void UpdateOptionItems(ChartDocument& document);

// The marks of the font, size, style, text colour and alignment menus for a text style, as
// GetCurrentTextFormat and GetCurrentJustification give it.
void UpdateFontMenus(ChartDocument& document, const TextFormat& style, int16_t justification);
// The marks of the pattern, colour, line width and arrow menus, from the selection's attributes.
void UpdateShapeMenus(ChartDocument& document);
// The items those menus mark: 0 for none.
int PatternItem(const ChartPaint& paint, const PatternTable& patterns);
// A colour menu's item for the paint's colour: on a screen of more than 8 colours its palette
// entry plus 1 (0 when the palette lacks it), else its classic colour, or 8 for any other.
int ColourItem(const ChartPaint& paint);
int LineWidthItem(int32_t width);

// The colour of an item of a colour menu: on a screen of more than 8 colours, entry (item - 1) of
// the package palette (none past its end); else 1 black, 2 red, 3 green, 4 blue, 5 cyan,
// 6 magenta, 7 yellow. Item 8 (or any item with the option key) asks for a colour of the user's
// choosing, which this engine has no picker for: no choice.
enum class ColourPick : uint8_t { Item, OwnColour };
std::optional<int32_t> MenuColor(int item, ColourPick pick);
// A new size of the colour menus (11, 20 and 22): stored, and their current colours marked again.
void SetColorMenuSize(ChartDocument& document, int16_t size);

// Menus 11, 20 and 22: the colour-menu size (at least 8); 19 and 21: 36; others their item count.
int MenuItemCount(int menu);
// 1 to 5 decimal digits worth at most 32767.
std::optional<int16_t> ParseMenuNumber(std::string_view text);
// Tool 1 is enabled exactly at zoom 1.0; in edit state its button and the zoom box are redrawn.
void ZoomChanged(ChartDocument& document);

}  // namespace kz::chart
