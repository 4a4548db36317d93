/*
 * Draws one cell of a field list: it picks colours for the selected or the plain state, erases the
 * cell, then writes a field's name or the cell's own text, with an optional icon at the right
 * edge. The two guards at the start restore the port and its clipping on return, so the steps
 * between may change both freely.
 */
#include "foundation/window/field_list.h"

#include "db/files/structure.h"
#include "foundation/resources.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "shell/interface_fonts.h"

namespace kz {

namespace {

constexpr int16_t kFieldListTexts = 660;
constexpr int16_t kNoFieldsItem = 1;
constexpr int kTextIndent = 5;
constexpr int kBaselineRise = 3;

void DrawIconAtRight(int16_t iconId, const Rect& cell) {
    ColorIcon* const icon = toolbox::GetColorIcon(iconId);
    if (icon == nullptr) return;
    const Rect& size = icon->Bounds();
    // Centres the icon vertically: in a cell 20 high whose top is 100, an icon 16 high starts at
    // 102.
    const int top = cell.top + (cell.Height() - size.Height()) / 2;
    toolbox::PlotColorIcon({top, cell.right - size.Width(), top + size.Height(), cell.right}, icon);
    toolbox::DisposeColorIcon(icon);
}

void DrawEntry(const FieldListEntry& entry, int16_t ownTable, const FieldListCell& cell) {
    const FieldDescriptor* field =
        FindField(entry.table != 0 ? entry.table : ownTable, entry.field);
    toolbox::DrawText(field ? field->name.View() : cell.text);
    if (entry.iconId != 0) DrawIconAtRight(entry.iconId, cell.bounds);
}

}  // namespace

void FieldListCellProc(const FieldListOwner& owner, const FieldListCell& cell) {
    const ScopedDrawingState restore;
    const ScopedClip clip(cell.bounds);
    using enum SystemColor;
    toolbox::SetBackgroundColor(toolbox::GetSystemColor(cell.selected ? Highlight : Window));
    toolbox::SetForegroundColor(
        toolbox::GetSystemColor(cell.selected ? HighlightText : WindowText));
    // Erasing paints in the background colour, so the colours have to be set first.
    toolbox::EraseRect(cell.bounds);

    CurrentPort().text = {.font = InterfaceFonts.listFont, .size = InterfaceFonts.listSize};
    toolbox::MoveTo(cell.bounds.left + kTextIndent, cell.bounds.bottom - kBaselineRise);
    // An empty list writes its notice whatever the index. Otherwise an index outside the entries
    // leaves the cell erased and blank.
    if (owner.entries.empty()) {
        toolbox::DrawText(GetIndStringCached(kFieldListTexts, kNoFieldsItem));
    } else if (cell.index >= 0 && cell.index < std::ssize(owner.entries)) {
        DrawEntry(owner.entries[cell.index], owner.table, cell);
    }
}

}  // namespace kz
