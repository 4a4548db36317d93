// Editing an item's text in place, and the menu of a pop-up list.
#include <algorithm>
#include <vector>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/hier/hier_list_events.h"

namespace kz {
namespace {

constexpr uint8_t kIconItemMark = 30;

// The frame reaches past the view, so this larger rectangle is what has to be redrawn when the
// edit goes, and what counts as a click in the edit.
Rect EditBounds(const TextEditRecord& edit) {
    return RowEditFrame(edit.viewRect);
}

// Discards the open edit without saving it, so a caller that wants the text runs StoreEdit first.
// The list lets go of the edit before the record is disposed and so is not left pointing at it.
void CloseEdit(HierList* list) {
    TextEditHandle edit = list->edit;
    if (edit == nullptr) return;
    list->edit = nullptr;
    {
        // Invalidating acts on the current port, so the edit's own port is made current for it.
        // When that port is no longer live, the current one is kept.
        const ScopedPort port((*edit)->port != nullptr && IsLivePort((*edit)->port)
                                  ? (*edit)->port
                                  : toolbox::GetPort());
        toolbox::InvalidateRect(EditBounds(**edit));
    }
    // The owner's slot is emptied only while it still holds this edit, so another edit put there
    // since then stays.
    if (list->editOwner != nullptr && *list->editOwner == edit) *list->editOwner = nullptr;
    toolbox::TextEditDispose(edit);
}

// The item's text replaces what was being edited, at most 255 characters.
void StoreEdit(HierList* list) {
    // The text goes to the item of the row selected now; none is remembered from when the edit
    // began. The selection must therefore stay put until the edit has been stored.
    if (list->edit == nullptr || !HasValidSelection(list)) return;
    HierListItem* item = HierListRowItem(list, list->selectedRow);
    if (item == nullptr) return;
    SetHierListItemText(list, item, EditedText(list->edit));
    list->lastEditedRow = list->selectedRow;
    list->userChanged = true;
}

}  // namespace

void BeginHierListEdit(HierList* list) {
    if (list->edit != nullptr || !HasValidSelection(list)) return;
    HierListItem* item = HierListRowItem(list, list->selectedRow);
    if (item == nullptr) return;
    // Scrolling comes first because the row's rectangle and text start, taken below, depend on the
    // top row.
    ScrollHierListToSelection(list);
    Point start;
    (void)GetHierListRowTextRect(list, list->selectedRow, &start);
    const Rect row = HierListRowRect(list, list->selectedRow);
    // The view runs from where the text starts to 2 short of the content's right edge. An item
    // indented beyond that leaves it empty, and no edit begins.
    const Rect view(row.top, start.h, row.bottom, list->content.right - 2);
    if (view.IsEmpty()) return;

    const ScopedDrawingState saved;
    // The new edit takes its font, size and face from the current port, so these are set before it
    // is made. The guard above puts the port back on leaving.
    toolbox::SetTextFont(list->font);
    toolbox::SetTextSize(list->size);
    toolbox::SetTextFace(item->textFace);
    toolbox::SetTextMode(TransferMode::SourceCopy);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
    // One line that never wraps.
    const Rect destination(view.top, view.left, view.bottom, view.left + 32000);
    TextEditHandle edit = toolbox::TextEditNew(destination, view);
    if (edit == nullptr) return;
    (*edit)->lineHeight = list->rowHeight;
    (*edit)->fontAscent = static_cast<int16_t>(list->ascent + list->leading);
    toolbox::TextEditAutoView(true, edit);
    toolbox::TextEditSetText(item->text, edit);
    // With the whole text selected, the first character typed replaces it. TypeIntoList relies on
    // this when a key both begins the edit and goes into it.
    toolbox::TextEditSetSelection(0, kMaxEditLength, edit);
    // Set only once the edit exists, so the earlier returns leave the list without one, and before
    // the framing below, which works from the list's open edit.
    list->edit = edit;
    if (list->editOwner != nullptr) *list->editOwner = edit;
    toolbox::EraseRect(view);
    toolbox::TextEditActivate(edit);
    FrameHierListEdit(list);
}

// Storing reads the edit that closing disposes of, so the order matters.
void EndHierListEdit(HierList* list) {
    StoreEdit(list);
    CloseEdit(list);
}

void StoreHierListEdit(HierList* list) {
    StoreEdit(list);
}

void CancelHierListEdit(HierList* list) {
    CloseEdit(list);
}

// Answers true when the event ended the edit. A click outside the list, on its scroll bar or
// inside the edit's frame leaves the edit open and answers false. The click must already be in
// local coordinates, as it is compared with the item box directly.
bool HierListEditFilter(HierList* list, const EventRecord& event) {
    if (list->edit == nullptr) return false;
    if (event.what == EventKind::MouseDown) {
        const Point point = event.where;
        if (!list->itemBox.Contains(point)) return false;
        if (list->scrollBar != nullptr &&
            toolbox::TestControl(list->scrollBar, point) != kNoControlPart)
            return false;
        if (EditBounds(**list->edit).Contains(point)) return false;
        EndHierListEdit(list);
        return true;
    }
    if (event.what != EventKind::KeyDown && event.what != EventKind::AutoKey) return false;
    const uint8_t character = ReadListKey(event).character;
    if (character != key::kUp && character != key::kDown && character != key::kReturn &&
        character != key::kEnter)
        return false;
    EndHierListEdit(list);
    return true;
}

bool IsHierListTakingKeys(const HierList* list) {
    return list->edit != nullptr || list->typeToEdit;
}

// --- Pop-up lists

void InitHierListPopup(DialogPtr dialog, HierList* list) {
    // A rebuild can renumber the rows, so the selection is remembered as an item and its row
    // looked up afterwards.
    HierListItem* previous = list->rowsBuilt && HasValidSelection(list)
                                 ? HierListRowItem(list, list->selectedRow)
                                 : nullptr;
    list->kind = HierListKind::Popup;
    list->changed = true;
    RebuildHierListRows(list);
    list->frame = list->itemBox;
    list->content = list->itemBox;
    UpdateHierListButtons(list, dialog);
    // A selection preset by row number wins over the remembered item, for this one set-up: the
    // flag is cleared just below.
    if (!list->presetSelection && previous != nullptr) {
        if (const int16_t row = FindHierListRow(list, previous); row != 0) list->selectedRow = row;
    }
    list->presetSelection = false;
    list->selectedRow = std::min(list->selectedRow, list->rowCount);
    list->popupSetUp = true;
}

namespace {

// Owns the menus built for one pop-up. Its destructor takes each out of the menu list before
// disposing of it, so an early return cleans up as well.
struct PopupMenus {
    MenuHandle main = nullptr;
    std::vector<std::pair<int16_t, MenuHandle>> submenus;

    ~PopupMenus() {
        for (const auto& [id, menu] : submenus) {
            toolbox::DeleteMenu(id);
            toolbox::DisposeMenu(menu);
        }
        if (main != nullptr) {
            toolbox::DeleteMenu(kPopupMenuId);
            toolbox::DisposeMenu(main);
        }
    }
};

// The item's text as a menu shows it: in the icon font a leading character names an icon.
void AppendItem(MenuHandle menu, const HierList* list, const HierListItem* item) {
    std::string_view text = item->text.View();
    constexpr size_t kMenuItemTextLimit = 80;
    // The cut comes before the icon character is removed, so an item with an icon shows at most 79
    // further characters.
    if (text.size() > kMenuItemTextLimit) text = text.substr(0, kMenuItemTextLimit);
    uint8_t icon = 0;
    if (LeadsWithIcon(list->font, text)) {
        const auto first = static_cast<uint8_t>(text.front());
        // Character 161 gives 257 % 256 = 1 and 208 gives 48. For 160 the sum would give 0, which
        // means no icon below, so it has a number of its own.
        icon = first == kFirstIconCharacter ? 39 : static_cast<uint8_t>((first + 96) % 256);
        text.remove_prefix(1);
    }
    // As it stands, so that no character of the text is read as a menu instruction.
    MenuItemData data{.text = std::string(text)};
    if (icon != 0) {
        data.icon = icon;
        data.mark = kIconItemMark;
    }
    toolbox::AppendMenuItem(menu, data);
}

// The menu shows the selected item's branch of the top level.
int ItemToShow(HierList* list) {
    const HierListItem* selected = GetSelectedHierListItem(list);
    if (selected == nullptr) return 1;
    while (selected->parent != nullptr) selected = selected->parent;
    int number = 1;
    for (const HierListItem* top = list->firstItem; top != nullptr && top != selected;
         top = top->next)
        ++number;
    return number;
}

// Counts from 1; a number below 1 or past the end of the chain gives null.
HierListItem* NthInChain(HierListItem* chain, int n) {
    for (; chain != nullptr && n > 1; --n) chain = chain->next;
    return n == 1 ? chain : nullptr;
}

}  // namespace

// Builds the menu from the top-level items, with their direct children as submenus, and turns the
// choice back into a selected row. Deeper items are not offered.
void TrackHierListPopup(HierList* list, const EventRecord& /*event*/, int& /*itemHit*/) {
    UpdateHierListRows(list);
    PopupMenus menus;
    menus.main = toolbox::NewMenu(kPopupMenuId, "");
    if (menus.main == nullptr) return;
    int16_t nextId = 1;
    int number = 0;
    for (HierListItem* top = list->firstItem; top != nullptr; top = top->next) {
        AppendItem(menus.main, list, top);
        ++number;
        if (!HierItemHasChildren(top)) continue;
        const int16_t id = nextId++;
        MenuHandle submenu = toolbox::NewMenu(id, "");
        // Without its submenu the item simply stays in the main menu as an ordinary one.
        if (submenu == nullptr) continue;
        menus.submenus.emplace_back(id, submenu);
        // Remembered in the item so that the submenu number in the choice leads back to this
        // parent.
        top->mark = id;
        for (const HierListItem* child = top->firstChild; child != nullptr; child = child->next)
            AppendItem(submenu, list, child);
        toolbox::SetMenuItemCommandKey(menus.main, number, kSubmenuKey);
        // For an item with a submenu the mark holds the submenu's number, replacing a mark that
        // AppendItem may have set.
        toolbox::SetMenuItemMark(menus.main, number, static_cast<uint8_t>(id));
        toolbox::InsertMenu(submenu, kAsSubmenu);
    }
    toolbox::InsertMenu(menus.main, kAsSubmenu);

    const Point corner =
        toolbox::LocalToGlobal(Point(list->itemBox.top + 1, list->itemBox.left + 1));
    MenuChoice choice;
    {
        const ScopedTextState text;
        toolbox::SetTextFont(list->font);
        toolbox::SetTextSize(list->size);
        // The menu opens with the given item at the corner, so the current branch lies over the
        // pop-up's box.
        choice = toolbox::PopUpMenuSelect(menus.main, corner.v, corner.h, ItemToShow(list));
    }
    // The choice names an item, whose row is looked up: below the top level the rows also hold
    // grandchildren, so counting rows would land on the wrong one.
    HierListItem* chosen = nullptr;
    if (choice.menuId == kPopupMenuId) {
        chosen = NthInChain(list->firstItem, choice.item);
    } else if (choice) {
        for (HierListItem* top = list->firstItem; top != nullptr; top = top->next) {
            if (HierItemHasChildren(top) && top->mark == choice.menuId) {
                chosen = NthInChain(top->firstChild, choice.item);
                break;
            }
        }
    }
    if (chosen != nullptr) {
        // An item without a row, such as one under a closed parent, leaves the selection as it
        // was.
        if (const int16_t row = FindHierListRow(list, chosen); row != 0) list->selectedRow = row;
        LastHierListPopupChoice = choice.item;
    }
    toolbox::InvalidateRect(list->itemBox);
}

}  // namespace kz
