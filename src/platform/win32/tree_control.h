// The tree control: a native child window that keeps a tree of labelled items, draws it into the
// Toolbox window that hosts it, expands and collapses items, edits labels and tells its parent what
// happens through Notify messages. Items are addressed by handles that the control gives out; the
// root is kTreeRoot. Texts are in the Windows character set.
//
// It draws only when sent Paint, into its parent's port at its own rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/messages.h"

namespace kz::win32 {

constexpr std::string_view kTreeControlClass = "SysTreeView32";

using TreeItem = intptr_t;
constexpr TreeItem kTreeRoot = static_cast<TreeItem>(0xFFFF0000);
constexpr TreeItem kTreeFirst = static_cast<TreeItem>(0xFFFF0001);  // insert first among siblings
constexpr TreeItem kTreeLast = static_cast<TreeItem>(0xFFFF0002);

// Style bits.
constexpr uint32_t kTreeHasButtons = 0x1;
constexpr uint32_t kTreeHasLines = 0x2;
constexpr uint32_t kTreeLinesAtRoot = 0x4;
constexpr uint32_t kTreeEditLabels = 0x8;

// Masks of TreeItemData.
constexpr uint32_t kTreeText = 0x01;
constexpr uint32_t kTreeParameter = 0x04;
constexpr uint32_t kTreeState = 0x08;
constexpr uint32_t kTreeChildren = 0x40;
constexpr uint32_t kTreeImages = 0x22;

// States.
constexpr uint32_t kTreeSelected = 0x02;
constexpr uint32_t kTreeExpanded = 0x20;

// A text pointer of this value is asked of the parent when it is needed.
inline char* const kTextCallback = reinterpret_cast<char*>(-1);

struct TreeItemData {
    uint32_t mask = 0;
    TreeItem item = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    char* text = nullptr;  // terminated; on reading, a buffer of textSize bytes
    int textSize = 0;
    int image = 0;
    int selectedImage = 0;
    int children = 0;  // 1 shows a button whether or not there are children
    intptr_t parameter = 0;
};

struct TreeInsertion {
    TreeItem parent = kTreeRoot;
    TreeItem insertAfter = kTreeLast;
    TreeItemData item;
};

struct TreeItemRect {
    TreeItem item = 0;
    bool labelOnly = false;
    Rect rect;  // in the control's client area
};

struct TreeHit {
    Point point;  // in the control's client area
    uint32_t flags = 0;
    TreeItem item = 0;
};
// TreeHit flags.
constexpr uint32_t kTreeOnIcon = 0x02;
constexpr uint32_t kTreeOnLabel = 0x04;
constexpr uint32_t kTreeOnButton = 0x10;
constexpr uint32_t kTreeOnStateIcon = 0x40;

// Messages; lParam and wParam as each says. Answers 0 for failure unless it says otherwise.
namespace tree_message {
constexpr Message kInsertItem = static_cast<Message>(0x1132);   // lParam TreeInsertion*; the item
constexpr Message kDeleteItem = static_cast<Message>(0x1101);   // lParam the item, or kTreeRoot
constexpr Message kExpand = static_cast<Message>(0x1102);       // wParam TreeAction, lParam item
constexpr Message kGetItemRect = static_cast<Message>(0x1104);  // lParam TreeItemRect*
constexpr Message kGetCount = static_cast<Message>(0x1105);
constexpr Message kGetIndent = static_cast<Message>(0x1106);
constexpr Message kSetIndent = static_cast<Message>(0x1107);    // wParam the pixels
constexpr Message kGetNextItem = static_cast<Message>(0x110A);  // wParam TreeRelation, lParam item
constexpr Message kSelectItem = static_cast<Message>(0x110B);   // lParam the item, 0 for none
constexpr Message kGetItem = static_cast<Message>(0x113E);      // lParam TreeItemData*
constexpr Message kSetItem = static_cast<Message>(0x113F);      // lParam TreeItemData*
constexpr Message kEditLabel = static_cast<Message>(0x1141);    // lParam the item
constexpr Message kHitTest = static_cast<Message>(0x1111);      // lParam TreeHit*; the item
constexpr Message kEnsureVisible = static_cast<Message>(0x1114);
constexpr Message kEndEditLabel = static_cast<Message>(0x1116);  // wParam 1 cancels
}  // namespace tree_message

enum class TreeAction : uintptr_t { Collapse = 1, Expand = 2, Toggle = 3 };
enum class TreeRelation : uintptr_t {
    Root = 0,
    Next = 1,
    Previous = 2,
    Parent = 3,
    Child = 4,
    FirstVisible = 5,
    NextVisible = 6,
    PreviousVisible = 7,
    Caret = 9,
};

// What the parent is told, in the lParam of a Notify message. A procedure answers true to refuse
// what is about to happen.
enum class TreeNotice : int32_t {
    DoubleClick = -3,
    ItemExpanding = -405,
    ItemExpanded = -406,
    BeginDrag = -407,
    DeleteItem = -409,
    BeginLabelEdit = -410,
    EndLabelEdit = -411,
    GetDisplayInfo = -412,
    SetDisplayInfo = -413,
};

struct TreeNotification {
    Window* from = nullptr;
    TreeNotice code = TreeNotice::DoubleClick;
    TreeAction action = TreeAction::Expand;
    TreeItemData item;  // the item concerned; for EndLabelEdit, the new text or null
};

intptr_t TreeControlProcedure(Window* window, Message message, uintptr_t wParam, intptr_t lParam);

}  // namespace kz::win32
