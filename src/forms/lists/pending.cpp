// Stand-ins for the record list and the drop-down list while they are being written: nothing is
// drawn, scrolled or chosen.
#include "forms/lists/drop_down_list.h"
#include "forms/lists/list_rows.h"
#include "forms/lists/record_list.h"

namespace kz {

// The one definition of the object that other files reach through the header; it holds its default
// state, since nothing in this file changes it.
DropDownState DropDown;

int16_t OpenDropDownList(Handle) {
    return 0;
}
int16_t HandleListObjectKey(Handle, const EventRecord&) {
    return 0;
}
bool PopUpArrayMenu(Handle) {
    return false;
}
void ShowComboEntryText(Handle, TextEditHandle, const FilterSegments*) {}
void StoreComboEntryText(TextEditHandle, Handle, const FilterSegments*) {}
void CopyArrayElementToEntry(ValueCell&, int32_t) {}
bool IsSelectableListItem(Handle, const ValueCell&, int32_t) {
    return false;
}
// Hands back `start` unchanged, without testing whether that item can be selected.
int32_t NextSelectableListItem(Handle, const ValueCell&, int32_t start, int) {
    return start;
}
int32_t FindListItemByPrefix(Handle, const ValueCell&) {
    return 0;
}
int16_t PrepareListItemFont(Handle) {
    return 0;
}
// Equal only for a count of zero, and neither pointer is read; one byte or more compares as
// different even when both pointers are the same.
bool BytesEqual(const void*, const void*, size_t count) {
    return count == 0;
}
PString255 GetEntryTypedText(TextEditHandle, const FilterSegments*) {
    return {};
}
void DrawDropDownItems() {}
void DrawDropDownItem(int16_t, bool) {}
bool ScrollDropDownToItem(ControlHandle, int16_t) {
    return false;
}
void DropDownScrollAction(ControlHandle, ControlPart) {}

}  // namespace kz
