/*
 * Shows a watch list as a two-level tree, watches on top and their elements below, and turns the
 * view's notices, clicks and drags into calls on that list. Rows hold no object, only a packed
 * reference of watch index and element number, which is resolved through list_ whenever a text, an
 * edit or a drag needs the item. Those references are positions, so they fit the list only while
 * builtAt_ equals its change count; Refresh rebuilds the rows once the two differ. Notices come in
 * through a free function that finds the pane from the view's user data.
 */
#include "debugger/window/watch_list_pane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debugger/explorer/explorer_texts.h"
#include "debugger/explorer/watch_list.h"
#include "language/code/vocabulary.h"
#include "platform/ref32.h"
#include "ui/toolkit/hier/hier_view_calls.h"
#include "ui/toolkit/kit/drag_record.h"

namespace kz {
namespace {

constexpr int32_t kViewKind = 2;
constexpr uint32_t kViewFlags =
    view_flag::kEditable | view_flag::kSelectable | view_flag::kTwoColumns | view_flag::kIcons;
constexpr uint32_t kWatchRowFlags = item_flag::kNoSecondColumn | item_flag::kExpandable;
// Limits the watch texts put into rows and the typed values taken from them; it also keeps a
// length well within the int16_t that the view's records use.
constexpr size_t kMostText = 255;

WatchListPane* PaneOf(const HierListViewBase* view) {
    if (view == nullptr) return nullptr;
    ListTreeViewItem* item = Ref32<ListTreeViewItem>::FromValue(view->userData).Get();
    // The cast gives null for any other kind of item, and also while the base class is being
    // constructed or destroyed, when the object is not a WatchListPane; the notice is then
    // answered with false.
    return dynamic_cast<WatchListPane*>(item);
}

bool NotifyWatchList(HierViewNotice& notice, HierListViewBase* view, HierViewCode code) {
    WatchListPane* pane = PaneOf(view);
    return pane != nullptr && pane->Notice(notice, code);
}

// Reading, showing and setting a value share this one context, so a typed text is interpreted in
// the same mode in which it was displayed.
ExplorerContext WatchContext() {
    return {nullptr, display_flag::kWatchMode};
}

std::string ElementName(int32_t element) {
    return std::string(GetSyntaxText(SyntaxText::OpenElement)) + std::to_string(element) +
           std::string(GetSyntaxText(SyntaxText::CloseElement));
}

std::string CutText(std::string text, size_t most) {
    if (text.size() > most) text.resize(most);
    return text;
}

}  // namespace

// The high half is the watch and the low half the element plus one, so that 0 can mean the watch's
// own row: 0x00020004 gives watch 2, element 3, and 0x00020000 gives watch 2, element -1. The
// unsigned shift keeps a watch index from 0x8000 up from turning negative.
WatchRow WatchRow::FromReference(int32_t reference) {
    return {.watch = static_cast<int32_t>(static_cast<uint32_t>(reference) >> 16),
            .element = (reference & 0xFFFF) - 1};
}

WatchListPane::WatchListPane(WatchList& list)
    : ListTreeViewItem(NotifyWatchList, kViewKind, kViewFlags, true), list_(list) {}

WatchListPane::~WatchListPane() {
    ClearRows();
}

bool WatchListPane::InitSelf(PStringView title, const ItemStyle* style) {
    if (!ListTreeViewItem::InitSelf(title, style)) return false;
    // Rows are inserted into the base's view, so this has to wait until the base has initialised
    // successfully.
    Rebuild();
    return true;
}

void WatchListPane::GetColumnTitles(PString63& first, PString63& second) {
    first.Assign(ExplorerText(explorer_text::kProgram, explorer_text::kWatchTitle));
    second.Assign("");
}

bool WatchListPane::IsCurrent() const {
    return builtAt_ == list_.GetChangeCount();
}

bool WatchListPane::Refresh() {
    if (IsCurrent()) return false;
    Rebuild();
    return true;
}

void WatchListPane::ClearRows() {
    // Passing kNoHierItem instead of a row empties the whole tree; without that, a rebuild would
    // add a second set of rows.
    static_cast<void>(HierViewDeleteItem(GetView(), kNoHierItem));
}

// From the last watch to the first, each inserted first, so that the rows stand in the list's
// order; an element row asks for its texts when it is drawn.
void WatchListPane::Rebuild() {
    ClearRows();
    // Taken before the entries are read: should the list change during the loop, the counts differ
    // and the next Refresh builds the rows again.
    builtAt_ = list_.GetChangeCount();
    for (size_t index = list_.Count(); index-- > 0;) {
        const std::optional<WatchEntry> entry = list_.Read(index, WatchContext());
        if (!entry) break;
        // The insert call gets a pointer into this string, so it must stay alive and unchanged
        // until the call returns.
        std::string text = CutText(entry->text, kMostText);
        HierItemInfo info{.firstLength = static_cast<int16_t>(text.size()),
                          .firstText = text.data(),
                          .flags = kWatchRowFlags,
                          .value = static_cast<int32_t>(entry->kind),
                          .userData = WatchRow{static_cast<int32_t>(index), -1}.Reference()};
        const HierItemId row = HierViewInsertItem(GetView(), kNoHierItem, kNoHierItem, info);
        // Without a parent row the elements would be inserted at the top level, so they are
        // skipped along with their watch.
        if (row == kNoHierItem) continue;
        HierItemId previous = kNoHierItem;
        // lastElement is inclusive: 3 gives four rows, 0 to 3, and a negative value gives none.
        // Each child goes after the previous one, so these run forwards while the watches run
        // backwards.
        for (int32_t element = 0; element <= entry->lastElement; ++element) {
            const HierItemInfo child{
                .userData = WatchRow{static_cast<int32_t>(index), element}.Reference()};
            previous = HierViewInsertItem(GetView(), row, previous, child);
        }
    }
}

std::optional<WatchRow> WatchListPane::RowOf(HierItemId item) const {
    HierItemInfo info;
    if (item == kNoHierItem || !HierViewGetItemInfo(GetView(), item, info)) return std::nullopt;
    return WatchRow::FromReference(info.userData);
}

bool WatchListPane::Notice(HierViewNotice& notice, HierViewCode code) {
    const WatchRow row = WatchRow::FromReference(notice.info.userData);
    switch (code) {
        case HierViewCode::EditingFirst: return true;
        // The answer refuses: only an element's value is typed in, and the last watch's elements
        // are not.
        case HierViewCode::EditingSecond:
            // With three watches, elements of watches 0 and 1 can be edited, while those of watch
            // 2 are refused because 2 + 1 equals the count.
            return !row.IsElement() || static_cast<size_t>(row.watch) + 1 == list_.Count();
        case HierViewCode::TextsNeeded: {
            // After a change to the list the same index may mean another watch, so an outdated row
            // gets no texts until Refresh has rebuilt it.
            if (!row.IsElement() || !IsCurrent()) return false;
            ExplorerItemRef item = list_.ElementItem(static_cast<size_t>(row.watch), row.element);
            if (!item) return false;
            CopyItemText(ElementName(row.element), notice.info.firstText, notice.info.firstLength);
            CopyItemText(item->GetValueText(WatchContext()), notice.info.secondText,
                         notice.info.secondLength);
            return true;
        }
        case HierViewCode::Edited: {
            if (!row.IsElement() || notice.info.secondText == nullptr) return false;
            ExplorerItemRef item = list_.ElementItem(static_cast<size_t>(row.watch), row.element);
            // The length is signed and is raised to 0 before the cast, since a negative one would
            // become a huge size_t: -1 gives 0, and 300 is cut to 255.
            const size_t length = std::min<size_t>(
                static_cast<size_t>(std::max<int16_t>(notice.info.secondLength, 0)), kMostText);
            if (item) {
                static_cast<void>(
                    item->SetValueFromText({notice.info.secondText, length}, WatchContext()));
            }
            return false;
        }
        case HierViewCode::DividerMoved: InvalidateHeader(); return true;
        default: return false;
    }
}

// GetDragData is told only the flavor, so the row has to be asked of the view, which keeps track
// of it during the drag.
HierItemId WatchListPane::DraggedItem() const {
    return HierViewGetRelatedItem(GetView(), kNoHierItem, HierRelation::DragItem);
}

// Only elements are dragged out; the base starts the view's drag feedback.
void WatchListPane::AddDragFlavors(Point point, DragRecord& drag) {
    const Point onName = OntoRowName(point);
    HierPart part = HierPart::Other;
    const HierItemId item = HierViewHitTest(GetView(), onName, part);
    const std::optional<WatchRow> row = RowOf(item);
    if (!row || !row->IsElement()) return;
    drag.AddFlavor(kExplorerItemFlavor);
    // The base gets the shifted point, the one at which the element was found, so that both work
    // from the same row.
    ListTreeViewItem::AddDragFlavors(onName, drag);
}

bool WatchListPane::GetDragData(FourCharCode flavor, void*& data, int32_t& length) {
    if (flavor == kTextFlavor) return ListTreeViewItem::GetDragData(flavor, data, length);
    const std::optional<WatchRow> row = RowOf(DraggedItem());
    if (flavor != kExplorerItemFlavor || !row || !row->IsElement()) return false;
    ExplorerItemRef item = list_.ElementItem(static_cast<size_t>(row->watch), row->element);
    if (!item) return false;
    // The block carries a Ref32 handle to a separately allocated ExplorerItemRef, so there are two
    // allocations to release. The block is checked first, so a failed malloc leaves no reference
    // behind.
    auto* block = static_cast<Ref32<ExplorerItemRef>*>(std::malloc(sizeof(Ref32<ExplorerItemRef>)));
    if (block == nullptr) return false;
    *block = new ExplorerItemRef(std::move(item));
    data = block;
    length = sizeof(Ref32<ExplorerItemRef>);
    return true;
}

void WatchListPane::DisposeDragData(FourCharCode flavor, void* data) {
    // Only this flavor's block contains a handle; reading a text block as one would delete an
    // arbitrary address. The reference goes first, because the handle is lost once the block is
    // given to the base.
    if (flavor == kExplorerItemFlavor && data != nullptr)
        delete static_cast<Ref32<ExplorerItemRef>*>(data)->Get();
    ListTreeViewItem::DisposeDragData(flavor, data);
}

// The view takes a row only where its text is, and an element's name is a few characters wide:
// a click in the rest of the row's name column is taken as one on the name, the nearest part of
// the row to its left. A click below the rows stays on empty space.
Point WatchListPane::OntoRowName(Point point) const {
    constexpr int16_t kProbeStep = 2;
    // Only h moves, so the probe stays on the clicked line. If a name ends at h 41, a click at 100
    // tries 98, 96 and so on, and returns 40.
    for (Point probe = point; probe.h >= ListRect().left; probe.h -= kProbeStep) {
        HierPart part = HierPart::Other;
        const HierItemId item = HierViewHitTest(GetView(), probe, part);
        if (item == kNoHierItem) continue;
        // The first part met decides: if it is neither text nor icon, the click keeps its own
        // point.
        return part == HierPart::Text || part == HierPart::Icon ? probe : point;
    }
    return point;
}

void WatchListPane::Click(Point point, EventModifiers modifiers, bool isRelease) {
    ListTreeViewItem::Click(isRelease ? point : OntoRowName(point), modifiers, isRelease);
}

bool WatchListPane::DoubleClicked(Point /*point*/, EventModifiers /*modifiers*/) {
    // The row is taken from the selection, not from the point. With no row selected or no
    // listener, the double click still counts as handled.
    const HierItemId selected =
        HierViewGetRelatedItem(GetView(), kNoHierItem, HierRelation::NextSelected);
    const std::optional<WatchRow> row = RowOf(selected);
    if (!row || listener_ == nullptr) return true;
    if (!row->IsElement()) {
        static_cast<void>(listener_->ObeyCommand(watch_command::kOpenWatch, row->watch, this));
        return true;
    }
    ExplorerItemRef item = list_.ElementItem(static_cast<size_t>(row->watch), row->element);
    if (item) {
        // The command carries a plain integer, so the reference is moved to the heap and its
        // address handed over; the pane does not touch or delete it after the call.
        auto* held = new ExplorerItemRef(std::move(item));
        static_cast<void>(listener_->ObeyCommand(watch_command::kOpenElement,
                                                 reinterpret_cast<intptr_t>(held), this));
    }
    return true;
}

}  // namespace kz
