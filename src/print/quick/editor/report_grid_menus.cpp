// The grid's context menus: the column's, the row's and the cell's commands, and the looks and
// display formats of the selection.
#include "print/quick/editor/report_grid.h"

#include <cstdlib>

#include "foundation/resources.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/guards.h"
#include "ui/toolkit/kit/format_popup_menu.h"

namespace kz {
namespace {

// The format pop-up's styles: Plain, then a face bit each, from the lowest.
constexpr int kPlainStyleItem = 1;
constexpr int kFirstFaceStyleItem = 2;

// The menus, as string lists whose keyword items the kit makes into submenus.
constexpr int16_t kColumnMenuList = 655;
constexpr int16_t kRowMenuList = 656;
constexpr int16_t kCellMenuList = 657;

// Items of the column's menu.
namespace column_item {
// These are positions in the menu built from the string list, so a change to the list's order must
// be made here and in kContextCommands as well.
constexpr int16_t kHideOrShow = 3;
constexpr int16_t kSort = 6;
constexpr int16_t kRepeatValues = 7;
constexpr int16_t kAutomaticWidth = 8;
}  // namespace column_item
// Items of the row's menu.
namespace row_item {
constexpr int16_t kInsert = 1;
constexpr int16_t kDelete = 2;
constexpr int16_t kHideOrShow = 3;
}  // namespace row_item
constexpr int16_t kTotalKindItems = 5;  // the cell's items 1 to 5, in the order of the kinds

// The commands that items of the column's and the row's menus send; the sort item says on or off.
struct ContextCommand {
    // List and item are matched together, because the menus reuse the same numbers: item 1 inserts
    // a column in the column's menu but copies a total row in the row's.
    int16_t list;
    int16_t item;
    int32_t command;
};
constexpr ContextCommand kContextCommands[] = {
    {kColumnMenuList, 1, grid_command::kInsertColumn},
    {kColumnMenuList, 2, grid_command::kDeleteColumn},
    {kColumnMenuList, column_item::kHideOrShow, grid_command::kToggleHidden},
    {kColumnMenuList, 4, grid_command::kEditColumn},
    {kColumnMenuList, column_item::kSort, grid_command::kSortColumn},
    {kColumnMenuList, column_item::kRepeatValues, grid_command::kToggleRepeatValues},
    {kColumnMenuList, column_item::kAutomaticWidth, grid_command::kToggleAutomaticWidth},
    {kRowMenuList, row_item::kInsert, grid_command::kCopyTotalRow},
    {kRowMenuList, row_item::kDelete, grid_command::kDeleteTotalRow},
    {kRowMenuList, row_item::kHideOrShow, grid_command::kToggleHidden},
};

// The justification codes of the kit's alignment items: default, left, centre, right.
constexpr ReportJustification kAlignments[] = {
    ReportJustification::Default, ReportJustification::Left, ReportJustification::Centre,
    ReportJustification::Right};

// The value kind that offers no display formats.
constexpr int16_t kWithoutFormats = 5;

void EnableItem(MenuHandle menu, int16_t item, bool enabled) {
    if (enabled) {
        toolbox::EnableMenuItem(menu, item);
    } else {
        toolbox::DisableMenuItem(menu, item);
    }
}

// An empty selection would get the cell's menu here, but OfferContextMenu returns before that can
// happen.
int16_t ContextMenuList(const GridSelection& selection) {
    if (selection.IsColumn()) return kColumnMenuList;
    return selection.IsRow() ? kRowMenuList : kCellMenuList;
}

}  // namespace

void QuickReportGridPane::RunContextMenu(Point point) {
    {
        // The selection that the menu acts on shows before the menu covers the grid.
        const ScopedPort port(GetWindowPort());
        const ScopedDrawingState state;
        DrawSelf();
    }
    const int16_t list = ContextMenuList(selection_);
    int16_t kind = format_choice::kNone;
    // The meaning of the result depends on kind: with kNone it is a packed menu and item number,
    // otherwise it is the value of a font, size, style, alignment or format choice.
    const int32_t choice = RunFormatMenu(point, list, kind);
    if (kind == format_choice::kNone) {
        const MenuChoice picked = MenuChoice::FromPacked(choice);
        if (picked.item > 0) ObeyContextItem(list, picked.item);
        return;
    }
    ApplyFormatChoice(choice, kind);
}

// Fits the pop-up to the current selection: the wording of the hide item, which items are enabled
// and which are checked. Without a pop-up or its main menu it does nothing.
void QuickReportGridPane::PrepareFormatMenu() {
    FormatPopupMenu* popup = GetFormatMenu();
    if (popup == nullptr || popup->GetMainMenu() == nullptr) return;
    const MenuHandle menu = popup->GetMainMenu();
    const GridSelection selection = selection_;
    const PString255 hideOrShow =
        GetIndStringCached(kProgramTextsList, layout_.IsHidden(selection) ? kShowItem : kHideItem);
    if (selection.IsColumn()) {
        const QuickReportColumn& column = layout_.Column(selection.column);
        // A column with neither formula nor field has nothing to sort, repeat or measure, so those
        // three items are disabled. Sorting also needs CanSort, which refuses subfields.
        const bool hasContent = column.IsFormula() || column.field != 0;
        toolbox::SetMenuItemText(menu, column_item::kHideOrShow, hideOrShow);
        EnableItem(menu, column_item::kSort, hasContent && ReportLayout::CanSort(column));
        EnableItem(menu, column_item::kRepeatValues, hasContent);
        EnableItem(menu, column_item::kAutomaticWidth, hasContent);
        toolbox::CheckMenuItem(menu, column_item::kSort,
                               layout_.SortEntryOf(selection.column) != 0);
        toolbox::CheckMenuItem(menu, column_item::kRepeatValues, column.repeatValues);
        toolbox::CheckMenuItem(menu, column_item::kAutomaticWidth, column.automaticWidth);
    } else if (selection.IsRow()) {
        const bool totalRow = layout_.IsTotalRow(selection.row);
        // The grand total is the last total row. DeleteTotalRow refuses it, so its delete item is
        // disabled, though the row can still be copied.
        const bool grandTotal = selection.row == LayoutRowOfTotal(definition_.totalRowCount);
        toolbox::SetMenuItemText(menu, row_item::kHideOrShow, hideOrShow);
        EnableItem(menu, row_item::kInsert, totalRow && layout_.ColumnCount() > 0);
        EnableItem(menu, row_item::kDelete, totalRow && !grandTotal);
    } else {
        // Outside the total rows a cell has no kinds, so the items are disabled and their checks
        // removed.
        const bool totalRow = layout_.IsTotalRow(selection.row);
        for (int16_t item = 1; item <= kTotalKindItems; ++item) {
            EnableItem(menu, item, totalRow);
            toolbox::CheckMenuItem(
                menu, item,
                totalRow && layout_.HasTotalKind(selection, total_kind::kInOrder[item - 1]));
        }
    }
    // Display formats belong to the detail row, so they are offered there and for a whole column.
    // A selected detail row has column 0, for which ColumnValueType returns its general type.
    const bool withFormats = selection.IsColumn() || selection.row == kDetailRow;
    popup->SetValueKind(withFormats ? layout_.ColumnValueType(selection.column) : kWithoutFormats);
    // There is no single look for a whole row or column, whose cells may differ; SelectionLook
    // then returns null and no font, size or style is checked.
    if (const ReportTextLook* look = layout_.SelectionLook(selection)) {
        popup->CheckFont(look->font);
        popup->CheckSize(look->size);
        popup->CheckStyle(look->face);
    }
    if (const ReportJustification* justification = layout_.SelectionJustification(selection)) {
        popup->CheckAlignment(static_cast<int16_t>(*justification));
    }
}

// Turns a picked item into a grid command. A cell's item toggles its kind: item 3 sends
// kFirstTotalKind + 2, with 0 if the kind is now on and 1 if it is off.
void QuickReportGridPane::ObeyContextItem(int16_t list, int16_t item) {
    if (list == kCellMenuList) {
        if (item < 1 || item > kTotalKindItems) return;
        const bool on = layout_.HasTotalKind(selection_, total_kind::kInOrder[item - 1]);
        static_cast<void>(ObeyCommand(grid_command::kFirstTotalKind + item - 1, on ? 0 : 1, this));
        return;
    }
    // An item without an entry, such as item 5 of the column's menu, does nothing.
    for (const ContextCommand& each : kContextCommands) {
        if (each.list != list || each.item != item) continue;
        const bool sorted = layout_.SortEntryOf(selection_.column) != 0;
        // The value matters to the sort command, where 1 sorts an unsorted column and 0 ends the
        // sorting; the other commands here are sent 0.
        const intptr_t value = each.command == grid_command::kSortColumn && !sorted ? 1 : 0;
        static_cast<void>(ObeyCommand(each.command, value, this));
        return;
    }
}

// Applies a choice from the format submenus to the selection. Choices that are out of range or of
// an unknown kind return early, without recomputing or reporting a change.
void QuickReportGridPane::ApplyFormatChoice(int32_t value, int16_t kind) {
    using Part = ReportLayout::LookChange::Part;
    const auto change = [&](const ReportLayout::LookChange& look) {
        layout_.ChangeLook(selection_, look);
    };
    switch (kind) {
        case format_choice::kFont:
            change({.part = Part::Font, .value = static_cast<int16_t>(value)});
            break;
        case format_choice::kSize:
            change({.part = Part::Size, .value = static_cast<int16_t>(value)});
            break;
        case format_choice::kAlignment:
            if (value < 1 || value > std::ssize(kAlignments)) return;
            change({.part = Part::Justification,
                    .value = static_cast<int16_t>(kAlignments[value - 1])});
            break;
        case format_choice::kStyle: {
            // The sign says on or off and the size names the item: -3 is item 3 turned off, which
            // clears the face bit 1 << 1, or 2. Plain ignores the sign and clears all the bits.
            const int item = std::abs(value);
            if (item == kPlainStyleItem) {
                change({.part = Part::Plain});
            } else if (item >= kFirstFaceStyleItem) {
                change({.part = Part::FaceBit,
                        .value = static_cast<int16_t>(1 << (item - kFirstFaceStyleItem)),
                        .on = value > 0});
            }
            break;
        }
        case format_choice::kFormat: {
            // The value refers to an allocated block holding a Pascal string, which this method
            // must free. The text is copied out first, since it is still needed afterwards.
            auto* block = Ref32<uint8_t>::FromValue(value).Get();
            if (block == nullptr) return;
            const PString255 format(PStringView::At(block));
            std::free(block);
            // The format goes to the detail row whichever row is selected, because that row's text
            // is the column's display format; this makes the choice work for a whole column.
            layout_.SetCellText(selection_.column, kDetailRow, format);
            break;
        }
        default: return;
    }
    // A new font or size can alter the measures of the grid, so they are recomputed before the
    // change is reported.
    Recompute();
    Changed();
}

}  // namespace kz
