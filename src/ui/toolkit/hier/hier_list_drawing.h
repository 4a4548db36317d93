// Laying a hierarchical list out in its box, drawing its rows and its pop-up button, and scrolling
// it with a vertical scroll bar. Everything draws into the current port, in its local coordinates,
// and leaves the port's pen, colours, text and clip as it found them.
//
// The row top of row r is content top + (r - top row - 1) x row height; its baseline lies leading
// + ascent below that.
//
// Icon references: 0 none, 1 to 65535 a colour icon of the shared item icon cache, 0x1nnnn the
// picture resource nnnn of the resource chain, 0x2nnnn the picture nnnn of the engine's own
// resource files.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/geometry.h"
#include "platform/pstring.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

struct ControlRecord;
struct DialogRecord;

// The triangles of triangle style, collapsed then expanded, and the boxes of the tree lines.
constexpr int32_t kTriangleStyleIcon = 140;
constexpr int32_t kTreeLineBoxIcon = 138;
constexpr int kLevelIndent = 10;
// In this font a leading character from kFirstIconCharacter to kLastIconCharacter names a small
// icon rather than a letter: the small icon of its distance from the first.
constexpr int16_t kIconFont = 109;
constexpr uint8_t kFirstIconCharacter = 160;
constexpr uint8_t kLastIconCharacter = 208;

inline bool LeadsWithIcon(int16_t font, std::string_view text) {
    if (font != kIconFont || text.empty()) return false;
    const auto first = static_cast<uint8_t>(text.front());
    return first >= kFirstIconCharacter && first <= kLastIconCharacter;
}

// The frame around the edit of a row's text lies this far outside the edit's view.
constexpr int kRowEditFrame = 2;
inline Rect RowEditFrame(const Rect& view) {
    return view.Inset(-kRowEditFrame, -kRowEditFrame);
}

// What a draw procedure may read besides its record.
inline int16_t CurrentHierItemKind = 0;
inline int16_t CurrentHierItemMark = 0;
inline PString80 CurrentHierItemText;

enum class CharacterSetMode { Clear = 0, Set = 1, Keep = 2 };

// Lays the list out in its item box and makes its scroll bar unless one is given.
void LayoutHierListInDialog(HierList* list, int32_t scrollBarReference, ControlRecord** scrollBar,
                            TextEditRecord*** editOwner, CharacterSetMode mode,
                            const std::array<uint8_t, 32>* characters);
// Takes the box from the dialog again and shrinks the content to whole rows.
void ResizeHierListToItem(DialogRecord* dialog, HierList* list);
// Puts the list's box where its host shows it now, after a scroll or a move: a scrolling list
// keeps its layout when only the place changes and is laid out again when the size does, its
// scroll bar and an open edit going along; a pop-up just takes the box. Nothing when the box is
// where it was.
void MoveHierListBox(HierList* list, const Rect& itemBox);
void FitHierListScrollBar(HierList* list);
int16_t HierListScrollValue(const HierList* list);
void SetHierListScrollValue(HierList* list, int value);

void DrawHierList(HierList* list);
void DrawHierListRow(HierList* list, int row, bool selected);
// Only the text part, to change its highlight.
void RedrawHierListRow(HierList* list, int row, bool selected);
void EraseHierListRow(HierList* list, int row);
void EraseHierListSelectedRow(HierList* list);
// Paints the row's text part as selected, or erases it.
enum class RowHighlight : bool { Off, On };
void HiliteHierListRow(HierList* list, int row, RowHighlight highlight);
// The look's colour role of text over a highlighted row, which a row that draws itself takes too.
constexpr int kHighlightedTextRole = 28;
enum class SelectionClip { None, ToRect };
enum class SelectionFrame { None, Grey };
void PaintSelectionRect(const Rect& rect, SelectionClip clip, SelectionFrame frame);
void InvertSelectedHierListRow(HierList* list);
// Frames an open edit twice, black outside and white inside, and draws its text.
void FrameHierListEdit(HierList* list);

Rect HierListRowRect(const HierList* list, int row);
int HierListBaseline(const HierList* list, int row);
// The row's text rectangle, and where its text starts (v the baseline).
Rect GetHierListRowTextRect(HierList* list, int row, Point* start);
int GetHierListIndent(const HierList* list);
// Where a triangle-style item's triangle starts: indented by its level, like its text and its row.
int HierListTriangleLeft(const HierList* list, const HierListItem* item);
// The 1-based row under a point of the content, or -1 past the last row.
int HierListRowAtPoint(HierList* list, Point point, Rect* rowRect);
void DrawHierListPopup(HierList* list);

enum class IconState { Enabled, Disabled };
enum class IconHighlight { None, Highlighted };
void DrawItemIcon(int32_t icon, const Rect& rect, IconState state, IconHighlight highlight);
// h the width, v the height; 0 x 0 when the icon cannot be found.
Point GetItemIconSize(int32_t icon);
int32_t CollapsedTriangleIcon(const HierList* list);

// The draw procedure of the about box's list of tables, one item to a table (its kind): the name,
// the number of records and a mark for each access group that admits the current user.
void DrawTableRow(const HierListDrawRecord& record);

void ScrollHierListUp(HierList* list);
void ScrollHierListDown(HierList* list);
void TrackHierListScrollBar(HierList* list, Point point, ControlRecord** scrollBar, int16_t part);
void ScrollHierListToSelection(HierList* list);
void EnsureHierListSelectionVisible(HierList* list);

}  // namespace kz
