// The fields of a table as a hierarchical list item of the dialog kit, from which the user drags a
// field out (flavour 'crit') or double-clicks one to send a command to the item's listener. It
// takes no drops.
#pragma once

#include <cstdint>

#include "ui/toolkit/kit/list_items.h"

namespace kz {

struct FieldArray;
enum class StructureListKind;

constexpr FourCharCode kCriteriaFlavor = "crit"_code;

// The drag data of a field: the field array of its table and its number. The receiver frees it
// through the source's DisposeDragData.
struct CriteriaDragData {
    FieldArray* table = nullptr;
    int16_t field = 0;
};

class CriteriaPane : public TextListItem {
public:
    explicit CriteriaPane(FieldArray* table) : table_(table) {}

    // Fills the list from the table and redraws it.
    void Fill(StructureListKind kind, uint16_t flags);
    // The command sent to the window on a double click, with the field number in the high 16 bits
    // of the value and this pane, whose table the field belongs to, as the source. 0 sends none.
    void SetCommand(int32_t command) override { command_ = command; }
    int32_t GetCommand() const override { return command_; }

    void AddDragFlavors(Point point, DragRecord& drag) override;
    bool GetDragData(FourCharCode flavor, void*& data, int32_t& length) override;
    void DisposeDragData(FourCharCode flavor, void* data) override;
    int ReceiveDrop(PaneBase* source, Point point, const void* data, int32_t length,
                    FourCharCode flavor) override;
    bool DoubleClicked(Point point, EventModifiers modifiers) override;
    // A double click sends the command instead of opening the row.
    bool InitSelf(PStringView title, const ItemStyle* style) override;

    FieldArray* GetTable() const { return table_; }

private:
    FieldArray* table_ = nullptr;
    int32_t command_ = 0;
    int dragRow_ = 0;
};

}  // namespace kz
