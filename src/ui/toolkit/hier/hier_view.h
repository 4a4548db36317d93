// Tree views as objects: one interface with two implementations, HierListView, which draws the
// tree itself in a rectangle of a window, and HierTreeView, which hosts the platform's native tree
// control. Items are numbered by the view (-1 for none, or for the root); the owner keeps its own
// value and data in each item and learns of expansion, editing and deletion through one
// notification procedure.
//
// Clicks, drags and edits track the mouse and so can yield; so can any call that notifies the
// owner, whose procedure may do anything but destroy the view.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/classlib/base_object.h"
#include "platform/geometry.h"

namespace kz {

struct WindowRecord;
struct ControlRecord;
class HierListViewBase;

using HierItemId = int32_t;
constexpr HierItemId kNoHierItem = -1;

// View flags.
namespace view_flag {
constexpr uint32_t kEditable = 0x01;
constexpr uint32_t kSelectable = 0x02;
constexpr uint32_t kMultipleSelection = 0x04;
constexpr uint32_t kTwoColumns = 0x08;
constexpr uint32_t kDeleteKeys = 0x10;
constexpr uint32_t kTellDeletion = 0x20;
constexpr uint32_t kIcons = 0x40;
constexpr uint32_t kFlat = 0x80;
}  // namespace view_flag

// Flags of an item information record.
namespace item_flag {
constexpr uint32_t kSelected = 0x01;
constexpr uint32_t kExpanded = 0x02;
constexpr uint32_t kHasChildren = 0x04;
constexpr uint32_t kNoSecondColumn = 0x08;
constexpr uint32_t kExpandable = 0x20;
}  // namespace item_flag

// On input the lengths are the sizes of the buffers; on output what was copied. A null text is
// none.
struct HierItemInfo {
    int16_t firstLength = 0;
    char* firstText = nullptr;
    int16_t secondLength = 0;
    char* secondText = nullptr;
    uint32_t flags = 0;
    int32_t value = 0;
    int32_t openValue = 0;
    int32_t userData = 0;
};

struct HierViewNotice {
    HierItemId item = kNoHierItem;
    HierItemInfo info;
};

enum class HierViewCode : int16_t {
    Collapsed = 0,
    Expanding = 1,
    EditingFirst = 2,   // true refuses the edit
    EditingSecond = 3,  // true refuses the edit
    TextsNeeded = 4,    // true when the lengths hold the texts
    Edited = 5,         // true refuses the new text
    Deleting = 6,
    DividerMoved = 7,
};

using HierViewNotify = bool (*)(HierViewNotice& notice, HierListViewBase* view, HierViewCode code);

enum class HierRelation : int16_t {
    NextSelected = 0,
    FirstChild = 1,
    Parent = 2,
    Root = 3,
    NextSibling = 4,
    PreviousSibling = 5,
    NextShown = 6,
    PreviousShown = 7,
    DragItem = 8,
    NextInOrder = 9,
};

enum class HierPart : int16_t {
    Other = 0,
    Text = 1,
    Triangle = 2,
    Divider = 3,
    SecondText = 4,
    Icon = 5,
    ScrollBar = 6,
};

enum class ExpandMode : int16_t { Collapse = 0, Expand = 1, Toggle = 2 };
// What follows when an item is scrolled into view: nothing, or the editing of its text.
enum class RevealThen : bool { Show, Edit };
enum class ViewEditCommand : int16_t { Cut = 0, Copy = 1, Paste = 2, Clear = 3, SelectAll = 4 };

class HierListViewBase : public BaseObject {
public:
    ~HierListViewBase() override;

    virtual HierItemId InsertItem(HierItemId parent, HierItemId previous, const HierItemInfo& info);
    virtual void SetFrame(const Rect& frame);
    virtual void Draw(bool withScrollBar);
    virtual void RevealItem(HierItemId item, RevealThen then);
    virtual int32_t CountItems();
    // Answers whether it was a double click.
    virtual bool Click(Point point, uint16_t modifiers, bool& dragStarted);
    virtual HierItemId GetRelatedItem(HierItemId item, HierRelation relation);
    virtual HierItemId HitTest(Point point, HierPart& part);
    virtual bool GetItemInfo(HierItemId item, HierItemInfo& info);
    virtual void SetItemInfo(HierItemId item, const HierItemInfo& info);
    virtual bool HandleKey(uint8_t character, uint16_t modifiers);
    virtual void Idle();
    virtual void DeleteChildren(HierItemId item);
    // -1 deletes every item.
    virtual void DeleteItem(HierItemId item);
    virtual bool AdjustCursor(Point point);
    virtual void Activate(bool active);
    virtual void SuspendRedraw(bool resume);
    virtual bool EditCommand(ViewEditCommand command);
    // -1 applies the mode to every top-level item.
    virtual void ExpandItem(HierItemId item, ExpandMode mode);
    virtual bool BeginDragFeedback(Point point);
    virtual void MoveDragFeedback(Point point);
    virtual void EndDragFeedback();
    virtual int GetIndent();
    virtual void SetIndent(int pixels);
    virtual bool GetItemRegion(HierItemId item, Rect& bounds);
    struct ColumnBounds {
        int firstLeft = 0, firstRight = 0, secondLeft = 0, secondRight = 0;
    };
    virtual ColumnBounds GetColumnBounds();
    virtual void DrawScrollBar();
    virtual ControlRecord** GetScrollBar();
    // Makes the window the view's port; false when the view cannot live there.
    virtual bool Attach(WindowRecord* window);

    WindowRecord* window = nullptr;
    int32_t userData = 0;
    uint32_t flags = 0;
    HierViewNotify notify = nullptr;
    Rect frame;
    HierItemId dragItem = kNoHierItem;
    Point dragStart;
    Point dragLast;
    int16_t notificationDepth = 0;
    int16_t redrawSuspension = 0;  // drawing is allowed only at 0
    bool dragOutlineShown = false;
    bool drawScrollBar = true;

protected:
    HierListViewBase() = default;
    // Calls the owner's procedure; false without one.
    bool Notify(HierViewNotice& notice, HierViewCode code);
    bool DrawingAllowed() const { return redrawSuspension == 0; }
    // SuspendRedraw calls these as drawing stops at the first suspension and as it may start
    // again at the last resume.
    virtual void RedrawSuspended() {}
    virtual void RedrawResumed() {}

private:
    Rect dragOutline_;
    bool hasDragOutline_ = false;
};

// Copies as much of the text as the buffer of `length` bytes holds and sets `length` to what was
// copied; a null buffer takes nothing.
void CopyItemText(std::string_view text, char* buffer, int16_t& length);

// The kinds of view that callers ask for by number.
namespace hier_view_kind {
constexpr int kTriangles = 0;  // drawn, with triangles
constexpr int kTree = 1;       // native where it can be, else drawn with tree lines
constexpr int kAlsoTree = 2;   // as kTree
constexpr int kDrawnTree = 3;  // drawn, with tree lines
}  // namespace hier_view_kind

// A view of that kind (hier_view_kind). Null for other kinds, or when the view cannot attach to
// the window.
HierListViewBase* CreateHierListView(int kind, const Rect& frame, uint32_t flags,
                                     WindowRecord* window, HierViewNotify notify, int32_t userData);

// The window class of the platform's tree control.
constexpr std::string_view kNativeTreeClass = "SysTreeView32";
// Whether the platform offers its tree control; asked once.
bool IsNativeTreeAvailable();

}  // namespace kz
