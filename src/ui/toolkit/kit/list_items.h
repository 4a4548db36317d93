// The kit's list items. ListItem is their focusable base with a field frame; ListManagerItem shows
// a list of the layer, drawn by a list definition that the kit binds to a number and counts the
// users of.
#pragma once

#include "platform/toolbox/lists.h"
#include "ui/toolkit/hier/hier_view.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

class ListItem : public PaneBase {
public:
    ListItem() {
        focusable_ = true;
        classId_ = "List"_code;
        borderStyle_ = BorderStyle::FieldFrame;
    }
};

class ListManagerItem : public ListItem {
public:
    ListManagerItem() { classId_ = "LstI"_code; }
    // Releases its definition number.
    ~ListManagerItem() override;

    bool InitSelf(PStringView title, const ItemStyle* style) override;
    // One column without rows, in font 1 size 10, with room for a vertical bar at the right.
    virtual bool CreateList(int16_t definitionNumber, ListDefinition definition);

    void DrawSelf() override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    bool Clicked(Point /*point*/, EventModifiers /*modifiers*/) override { return true; }
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;
    bool GetNativeRegion(Region& region) override;
    void SetWindowActive(bool active) override;

    ListHandle GetList() const { return list_; }

private:
    ListHandle list_ = nullptr;
    int16_t definitionNumber_ = 0;
    bool registered_ = false;  // its number counts in the table of definitions
};

struct HierList;
struct HierListItem;

// A hierarchical list of text rows with its own scroll bar; a row can be dragged out as text.
class TextListItem : public ListItem {
public:
    TextListItem() = default;
    ~TextListItem() override;

    // The list fits its box, and the item's bottom follows the list's frame.
    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void DrawSelf() override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;
    // Starts a drag once the button has been held on a row for more than 30 ticks or the mouse
    // has left the click point. Can yield.
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    bool HandleKey(uint8_t character, EventModifiers modifiers) override;
    void AddDragFlavors(Point point, DragRecord& drag) override;
    bool GetDragData(FourCharCode flavor, void*& data, int32_t& length) override;
    bool GetNativeRegion(Region& region) override;
    void SetWindowActive(bool /*active*/) override {}
    void FocusChanged(FocusChange /*change*/) override {}

    // Removes every item and lays the empty list out again.
    virtual void ResetContents();

    void RedrawList();
    // 1-based, -1 past the last row.
    int RowAtPoint(Point point, Rect* rowRect);
    HierListItem* RowItem(int row) const;
    HierListItem* SelectedRowItem() const;
    HierList* GetList() const;
    void SetDragEnabled(bool enabled) { dragEnabled_ = enabled; }

private:
    struct Block;
    // Whether the list itself used a double click on the row.
    bool ListTookDoubleClick() const;
    void LayOut();

    Block* block_ = nullptr;
    ControlRecord** scrollBar_ = nullptr;
    int16_t dragRow_ = 0;
    bool dragEnabled_ = true;
    int16_t lastClickedRow_ = -1;
    uint32_t lastClickTime_ = 0;
};

// A hierarchical view of the toolkit in the item's frame, under an optional header line that
// shows two column titles.
class ListTreeViewItem : public ListItem {
public:
    ListTreeViewItem(HierViewNotify notify, int32_t viewKind, uint32_t viewFlags, bool header);
    ~ListTreeViewItem() override;

    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void DrawSelf() override;
    // Around the list part only.
    void DrawBorder() override;
    // Too small an item draws nothing of its own.
    bool CanDraw() const override;
    void AdjustCursor(Point point, EventModifiers modifiers) override;
    bool Idle() override;
    void ContentsChanged() override { refreshPending_ = true; }
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    // Sends the window the message (this item, 2, the item, the view).
    bool DoubleClicked(Point point, EventModifiers modifiers) override;
    // The kit's edit commands go to the view's.
    bool ObeyCommand(int32_t command, intptr_t value, Listener* source) override;
    bool HandleKey(uint8_t character, EventModifiers modifiers) override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;
    void SetWindowActive(bool active) override;
    void FocusChanged(FocusChange change) override;
    void AddDragFlavors(Point point, DragRecord& drag) override;
    void DrawDragOutline(Point point, DragRecord& drag, bool show) override;
    void EndDrag(Point point, DragRecord& drag) override;
    bool GetDragData(FourCharCode flavor, void*& data, int32_t& length) override;
    // The boundary between the two columns, as a percentage of the frame's width.
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;

    virtual void GetColumnTitles(PString63& first, PString63& second);

    void InvalidateHeader();
    // The item so related to `item` becomes `item`, with its first text cut to size - 1.
    void GetRelatedItemText(int32_t& item, int16_t relation, PString255& text, int size);
    // -1 when none is selected.
    int32_t GetSelectedItem();
    HierListViewBase* GetView() const { return view_; }
    Rect HeaderRect() const;
    Rect ListRect() const;

private:
    HierListViewBase* view_ = nullptr;
    HierViewNotify notify_;
    int32_t viewKind_;
    uint32_t viewFlags_;
    int16_t headerHeight_ = 16;
    bool header_;
    bool dragEnabled_ = true;
    bool refreshPending_ = false;
};

// The table of list definitions bound for list items, with their users counted. The first
// registration of a number binds the definition; the last release removes the binding.
void RegisterListDefinition(int16_t number, ListDefinition definition);
void ReleaseListDefinition(int16_t number);
// 0 when the number is not in the table.
int ListDefinitionUseCount(int16_t number);

}  // namespace kz
