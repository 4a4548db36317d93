/*
 * Lists the fields of a table in a hierarchical pane and hands out the one the user drags or
 * double-clicks. A row item's reference is taken as the field number, and its value as the field
 * array the field belongs to. A drag takes two steps: AddDragFlavors notes the row under the
 * pointer, and GetDragData later builds the data from that row.
 */
#include "forms/dialogs/criteria_pane.h"

#include <cstdlib>
#include <cstring>

#include "debugger/structure_hier_list.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {

void CriteriaPane::Fill(StructureListKind kind, uint16_t flags) {
    HierList* const list = GetList();
    if (list == nullptr) return;
    FillStructureHierList(table_, kind, flags, *list);
    RedrawList();
    Invalidate();
}

void CriteriaPane::AddDragFlavors(Point point, DragRecord& drag) {
    drag.AddFlavor(kCriteriaFlavor);
    // GetDragData is given no point, so the row has to be kept before the drag asks for its data.
    dragRow_ = RowAtPoint(point, nullptr);
    TextListItem::AddDragFlavors(point, drag);
}

bool CriteriaPane::GetDragData(FourCharCode flavor, void*& data, int32_t& length) {
    if (flavor != kCriteriaFlavor) return TextListItem::GetDragData(flavor, data, length);
    const HierListItem* const item = RowItem(dragRow_);
    if (item == nullptr) return false;
    auto* const field = static_cast<CriteriaDragData*>(std::malloc(sizeof(CriteriaDragData)));
    if (field == nullptr) return false;
    // A row that carries no field array stands for a field of the pane's own table.
    FieldArray* const table = Ref32<FieldArray>::FromValue(item->value);
    *field = {table != nullptr ? table : table_, static_cast<int16_t>(item->reference)};
    data = field;
    length = sizeof(CriteriaDragData);
    return true;
}

void CriteriaPane::DisposeDragData(FourCharCode flavor, void* data) {
    TextListItem::DisposeDragData(flavor, data);
}

int CriteriaPane::ReceiveDrop(PaneBase* /*source*/, Point /*point*/, const void* /*data*/,
                              int32_t /*length*/, FourCharCode /*flavor*/) {
    return 0;
}

bool CriteriaPane::DoubleClicked(Point /*point*/, EventModifiers /*modifiers*/) {
    const HierListItem* const item = SelectedRowItem();
    if (command_ == 0 || item == nullptr || GetWindow() == nullptr) return true;
    // Field 3 is sent as 0x30000, with the low 16 bits zero.
    const intptr_t value = static_cast<intptr_t>(item->reference) << 16;
    (void)GetWindow()->ObeyCommand(command_, value, this);
    return true;
}

bool CriteriaPane::InitSelf(PStringView title, const ItemStyle* style) {
    if (!TextListItem::InitSelf(title, style)) return false;
    if (HierList* const list = GetList()) list->toggleOnDoubleClick = false;
    return true;
}

}  // namespace kz
