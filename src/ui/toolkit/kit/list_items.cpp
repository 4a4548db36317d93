/*
 * Provides two list items for kit windows: one drives a list of the toolbox's List Manager, the
 * other a hierarchical list with its own scroll bar. The first kind shares a table of list
 * definitions, counted by use, so that a definition stays installed while a list item holds it.
 * The second keeps its list in a block made by InitSelf, and its public paths mostly do nothing
 * until that block exists. Changes of frame or contents run through a layout step that writes the
 * resulting height and scroll bar back into the item. Clicks go to the underlying list first, and
 * the item then adds double clicks and drags.
 */
#include "ui/toolkit/kit/list_items.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ref32.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz {
namespace {

// Strip kept free at the right of the frame for the scroll bar: a frame 200 wide leaves 184 for
// the cells.
constexpr int kListBarRoom = 16;
constexpr int16_t kListFont = 1;
constexpr int16_t kListSize = 10;
constexpr uint8_t kKitListFlags = 0x80;

struct ListDefinitionEntry {
    int16_t number = 0;
    ListDefinition definition = nullptr;
    int16_t users = 0;
};

// The table is built at the first call, so it does not depend on the order in which static objects
// are initialised.
std::vector<ListDefinitionEntry>& ListDefinitions() {
    static std::vector<ListDefinitionEntry> table;
    return table;
}

auto FindDefinition(int16_t number) {
    auto& table = ListDefinitions();
    return std::ranges::find(table, number, &ListDefinitionEntry::number);
}

}  // namespace

// A number already in the table only gains a user; the definition passed with it is then ignored
// and the first one stays. Each call needs its own ReleaseListDefinition. Number 0 is counted but
// never installed.
void RegisterListDefinition(int16_t number, ListDefinition definition) {
    if (const auto entry = FindDefinition(number); entry != ListDefinitions().end()) {
        ++entry->users;
        return;
    }
    if (number != 0) toolbox::InstallListDefinition(number, definition);
    ListDefinitions().push_back({number, definition, 1});
}

// Undoes one registration: after two, the first release lowers the count to 1, and the second
// uninstalls the definition and drops the entry. An unknown number is ignored.
void ReleaseListDefinition(int16_t number) {
    const auto entry = FindDefinition(number);
    if (entry == ListDefinitions().end()) return;
    if (entry->users > 1) {
        --entry->users;
        return;
    }
    if (number != 0) toolbox::InstallListDefinition(number, nullptr);
    ListDefinitions().erase(entry);
}

int ListDefinitionUseCount(int16_t number) {
    const auto entry = FindDefinition(number);
    return entry != ListDefinitions().end() ? entry->users : 0;
}

ListManagerItem::~ListManagerItem() {
    // The list goes before its definition, because the List Manager still calls the definition
    // while disposing of a list.
    toolbox::ListDispose(list_);
    if (registered_) ReleaseListDefinition(definitionNumber_);
}

bool ListManagerItem::InitSelf(PStringView /*title*/, const ItemStyle* /*style*/) {
    return CreateList(0, nullptr);
}

// Can be called again to change the definition; the earlier list and registration are given up. On
// success the list's reference value leads back to this item.
bool ListManagerItem::CreateList(int16_t definitionNumber, ListDefinition definition) {
    if (registered_) ReleaseListDefinition(definitionNumber_);
    RegisterListDefinition(definitionNumber, definition);
    // Set before the list is made, so the registration is also released when ListNew fails.
    registered_ = true;
    definitionNumber_ = definitionNumber;
    ScopedPort port(GetWindowPort());
    // The font must be set before GetFontInfo, which measures the port's current font; the row
    // height comes from it.
    toolbox::SetTextFont(kListFont);
    toolbox::SetTextSize(kListSize);
    toolbox::SetTextFace(kPlainFace);
    const FontInfo font = toolbox::GetFontInfo();
    Rect view = frame_;
    view.right = static_cast<int16_t>(view.right - kListBarRoom);
    // With ascent 9, descent 2 and leading 1 a row is 16 high. One cell spans the whole view, so
    // the list has a single column's width.
    const Point cell{static_cast<int16_t>(font.ascent + font.descent + font.leading + 4),
                     static_cast<int16_t>(view.Width())};
    toolbox::ListDispose(list_);
    list_ = toolbox::ListNew(view, cell, definitionNumber, GetWindowPort());
    if (list_ == nullptr) return false;
    (*list_)->listFlags = kKitListFlags;
    (*list_)->referenceValue = Ref32<ListManagerItem>(this).Value();
    return true;
}

void ListManagerItem::DrawSelf() {
    if (WindowPtr window = GetWindowPort()) toolbox::ListUpdate(window->visibleRegion, list_);
}

void ListManagerItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    // ListClick follows the mouse itself until the button is up, so the release has nothing left
    // to do.
    if (isRelease) return;
    if ((modifiers & kControlKey) != 0) return ContextClick(point);
    if (toolbox::ListClick(point, list_)) DoubleClicked(point, modifiers);
}

void ListManagerItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    if (rect == frame_) return;
    PaneBase::SetFrame(rect, redraw);
    if (list_ == nullptr) return;
    // Drawing stays off while the record is changed, so no half-changed state is shown. The view
    // is written directly because ListSize changes only its size, not its position. The cell width
    // follows the frame; the cell height stays.
    toolbox::ListSetDrawingMode(false, list_);
    ListRecord& record = **list_;
    record.viewRect = frame_;
    record.viewRect.right = static_cast<int16_t>(record.viewRect.right - kListBarRoom);
    record.cellSize.h = static_cast<int16_t>(frame_.Width() - kListBarRoom);
    toolbox::ListSize(record.viewRect.Width(), record.viewRect.Height(), list_);
    toolbox::ListSetDrawingMode(true, list_);
    if (redraw == FrameRedraw::Redraw) DrawSelf();
}

bool ListManagerItem::GetNativeRegion(Region& region) {
    region = Region(frame_);
    return true;
}

void ListManagerItem::SetWindowActive(bool active) {
    toolbox::ListActivate(active, list_);
}

}  // namespace kz

// --- Text lists

namespace kz {
namespace {

constexpr int16_t kTextListMaximum = 31;
constexpr int32_t kWhiteColourCode = 0xFFFFFF;
constexpr uint32_t kDragDelayTicks = 30;

}  // namespace

struct TextListItem::Block {
    HierList list;
    TextListItem* item = nullptr;
};

// The block is null when InitSelf never ran or found no memory. The list's contents are disposed
// of while the block that holds them still exists.
TextListItem::~TextListItem() {
    if (block_ != nullptr) DisposeHierList(&block_->list);
    delete block_;
    toolbox::DisposeControl(scrollBar_);
}

HierList* TextListItem::GetList() const {
    return block_ != nullptr ? &block_->list : nullptr;
}

// Works both ways: the frame goes in as the list's box, then the scroll bar and the bottom edge
// come back out. The item's height can therefore differ from the one asked for. Callers must have
// checked the block.
void TextListItem::LayOut() {
    HierList& list = block_->list;
    list.itemBox = frame_;
    LayoutHierListInDialog(&list, 0, scrollBar_, nullptr, CharacterSetMode::Keep, nullptr);
    scrollBar_ = list.scrollBar;
    frame_.bottom = list.frame.bottom;
}

bool TextListItem::InitSelf(PStringView /*title*/, const ItemStyle* /*style*/) {
    block_ = new (std::nothrow) Block;
    if (block_ == nullptr) return false;
    block_->item = this;
    HierList& list = block_->list;
    InitHierList(&list, PresetSelection::No, kTextListMaximum);
    list.inDialog = false;
    list.foreColour = 0;
    list.backColour = kWhiteColourCode;
    ScopedPort port(GetWindowPort());
    LayOut();
    return true;
}

void TextListItem::DrawSelf() {
    ScopedColors colours;
    HierList* list = GetList();
    UpdateHierListRows(list);
    DrawHierList(list);
    if (scrollBar_ != nullptr && (*scrollBar_)->visible == kControlShown)
        toolbox::DrawOneControl(scrollBar_);
}

void TextListItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    PaneBase::SetFrame(rect, redraw);
    if (block_ == nullptr) return;
    LayOut();
    if (scrollBar_ != nullptr) {
        ControlRecord& bar = **scrollBar_;
        const uint8_t visible = bar.visible;
        // The control is marked hidden so that moving and sizing it draws nothing, and then gets
        // its earlier visibility back. The position uses the frame as the layout left it.
        bar.visible = 0;
        toolbox::MoveControl(scrollBar_, frame_.right - kScrollBarWidth, frame_.top);
        toolbox::SizeControl(scrollBar_, kScrollBarWidth, frame_.Height());
        bar.visible = visible;
    }
    FitHierListScrollBar(GetList());
}

// Tells whether the list itself used the double click: an edit is open, the selected row opens for
// editing, or it has children and toggles. Click then does not report it to DoubleClicked as well.
// Needs the block.
bool TextListItem::ListTookDoubleClick() const {
    const HierList& list = block_->list;
    if (list.edit != nullptr) return true;
    const HierListItem* selected = SelectedRowItem();
    if (selected == nullptr) return false;
    if (selected->editable && list.editOnDoubleClick && list.editingAllowed) return true;
    return HierItemHasChildren(selected) && list.toggleOnDoubleClick;
}

void TextListItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    if (isRelease || block_ == nullptr) return;
    HierList* list = GetList();
    EventRecord event = window_->GetEventHandler()->GetLastEvent();
    event.where = point;
    list->lastEditedRow = 0;
    // Taken before the list handles the click, which can last as long as the button is held, so
    // double clicks are timed from press to press.
    const uint32_t clickTime = toolbox::TickCount();
    int itemHit = 0;
    static_cast<void>(HierListClick(list, event, itemHit));
    const int row = HierListRowAtPoint(list, point, nullptr);
    // On a row, holding the button for more than 30 ticks (about half a second) or moving the
    // mouse at all starts a drag. The early return leaves the remembered click unchanged, so a
    // drag does not count as the first half of a double click.
    if (dragEnabled_ && row > 0) {
        while (toolbox::StillDown()) {
            if (toolbox::TickCount() - clickTime > kDragDelayTicks ||
                toolbox::GetMouse() != point) {
                window_->GetEventHandler()->StartDrag(point, this);
                return;
            }
        }
    }
    // With a double-click time of 32 ticks, presses on one row at 1000 and 1025 count, at 1000 and
    // 1040 they do not. A third quick press counts again, since the row and time are stored after
    // every click that gets this far.
    if (row > 0 && row == lastClickedRow_ &&
        clickTime - lastClickTime_ <= toolbox::GetDoubleClickTime() && !ListTookDoubleClick()) {
        DoubleClicked(point, modifiers);
    }
    lastClickTime_ = clickTime;
    lastClickedRow_ = static_cast<int16_t>(row);
}

bool TextListItem::HandleKey(uint8_t /*character*/, EventModifiers /*modifiers*/) {
    if (block_ == nullptr) return false;
    // The list needs the whole event, so the handler's last one is used instead of the arguments.
    EventRecord event = window_->GetEventHandler()->GetLastEvent();
    return HierListKey(GetList(), event) == ListKeyUse::Consumed;
}

void TextListItem::AddDragFlavors(Point point, DragRecord& drag) {
    drag.AddFlavor(kTextFlavor);
    Rect rowRect;
    // The row is remembered here because GetDragData receives no point and reads the text of this
    // row.
    dragRow_ = static_cast<int16_t>(RowAtPoint(point, &rowRect));
    drag.outline = rowRect;
}

bool TextListItem::GetDragData(FourCharCode flavor, void*& data, int32_t& length) {
    if (flavor != kTextFlavor) return false;
    const HierListItem* item = RowItem(dragRow_);
    const size_t size = item != nullptr ? item->text.size() : 0;
    // At least one byte is asked for, since malloc(0) may answer null and an empty row would look
    // like a failure. The caller receives the copy, made with malloc; `data` and `length` are set
    // only on success.
    void* copy = std::malloc(std::max<size_t>(size, 1));
    if (copy == nullptr) return false;
    if (size > 0) std::memcpy(copy, item->text.data(), size);
    data = copy;
    length = static_cast<int32_t>(size);
    return true;
}

bool TextListItem::GetNativeRegion(Region& region) {
    if (scrollBar_ == nullptr) return false;
    region = Region((*scrollBar_)->bounds);
    return true;
}

void TextListItem::ResetContents() {
    if (block_ == nullptr) return;
    ClearHierList(GetList());
    RedrawList();
    Invalidate();
}

// The order matters: the rows are brought up to date, the layout measures them, and the bar is
// fitted to the result.
void TextListItem::RedrawList() {
    if (block_ == nullptr) return;
    UpdateHierListRows(GetList());
    ScopedPort port(GetWindowPort());
    LayOut();
    FitHierListScrollBar(GetList());
}

// Answers -1 without a block, which callers testing for a row above 0 treat as no row.
int TextListItem::RowAtPoint(Point point, Rect* rowRect) {
    return block_ != nullptr ? HierListRowAtPoint(GetList(), point, rowRect) : -1;
}

HierListItem* TextListItem::RowItem(int row) const {
    return block_ != nullptr ? HierListRowItem(GetList(), row) : nullptr;
}

HierListItem* TextListItem::SelectedRowItem() const {
    return block_ != nullptr ? GetSelectedHierListItem(GetList()) : nullptr;
}

}  // namespace kz
