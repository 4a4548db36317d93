/*
 * Wraps a hierarchical view of the toolkit so that it behaves as an item of a kit window. InitSelf
 * measures the header and creates the view; later events, keys, edit commands and frame changes
 * are passed on to that view, which keeps the rows, the selection and the columns. The item itself
 * draws the header strip, using the column bounds that the view reports. Drags pass through both:
 * the view detects the start in Click, the window's event handler runs the drag, and it comes back
 * through the flavour, outline and data methods.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/classlib/streams/stream.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/hier/hier_view_calls.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/list_items.h"
#include "ui/toolkit/kit/window_event_handler.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

// Smallest width and height, in pixels, at which the item draws; below it PaneBase::Draw just
// erases the frame.
constexpr int kSmallestDrawn = 20;
constexpr int32_t kItemChosenMessage = 2;
// Size in bytes of the buffer for a row's dragged text, which also limits how much text the view
// may fill in.
constexpr int kTextDragSize = 80;
constexpr FourCharCode kFieldFlavor = "fldI"_code;
constexpr uint16_t kViewActivation = 1;
constexpr uint16_t kFocusActivation = 0;

}  // namespace

// The view isn't made here because it needs the window's port and the final frame, which Attach
// sets just before it calls InitSelf. Until then view_ is null.
ListTreeViewItem::ListTreeViewItem(HierViewNotify notify, int32_t viewKind, uint32_t viewFlags,
                                   bool header)
    : notify_(notify), viewKind_(viewKind), viewFlags_(viewFlags), header_(header) {
    classId_ = "LsTV"_code;
    wantsCursor_ = true;
}

// The item owns the view. view_ is still null here when the item was never attached or the view
// could not be created.
ListTreeViewItem::~ListTreeViewItem() {
    HierViewDispose(view_);
}

// An empty rectangle stands for "no header", which lets DrawSelf and InvalidateHeader skip the
// header without testing header_ themselves.
Rect ListTreeViewItem::HeaderRect() const {
    if (!header_) return {};
    Rect strip = frame_;
    strip.bottom = static_cast<int16_t>(frame_.top + headerHeight_);
    return strip;
}

Rect ListTreeViewItem::ListRect() const {
    if (!header_) return frame_;
    Rect list = frame_;
    // The extra 1 leaves a pixel row between header and list. With a frame top of 100 and a header
    // height of 16, the header covers 100 to 116 and the list starts at 117.
    list.top = static_cast<int16_t>(frame_.top + headerHeight_ + 1);
    return list;
}

bool ListTreeViewItem::InitSelf(PStringView /*title*/, const ItemStyle* /*style*/) {
    {
        // Measuring changes the port's font settings, so they are saved for this block and put
        // back at its end.
        ScopedTextState text;
        toolbox::SetTextFont(font_);
        toolbox::SetTextSize(size_);
        toolbox::SetTextFace(face_);
        toolbox::SetTextMode(TransferMode::SourceOr);
        const FontInfo font = toolbox::GetFontInfo();
        // One text line plus 4 pixels of padding: ascent 9, descent 2 and leading 1 give 16. This
        // must be set before ListRect is called below, since the view's rectangle starts under the
        // header.
        headerHeight_ = static_cast<int16_t>(font.ascent + font.descent + font.leading + 4);
    }
    view_ = HierViewCreate(viewKind_, ListRect(), viewFlags_, GetWindowPort(), notify_,
                           Ref32<ListTreeViewItem>(this).Value());
    // False makes Attach answer -1, and the item is then not added to the window.
    return view_ != nullptr;
}

void ListTreeViewItem::DrawSelf() {
    // PaneBase::DrawFrame has already narrowed the clip to the outer rectangle, so header and list
    // are each drawn only if they meet what is left of it.
    const Rect visible = toolbox::GetClip().Bounds();
    const Rect header = HeaderRect();
    if (!header.Intersection(visible).IsEmpty()) {
        ScopedColors colours;
        static_cast<void>(PaintLookBackground(header, nullptr));
        ScopedTextState text;
        toolbox::SetTextFont(font_);
        toolbox::SetTextSize(size_);
        toolbox::SetTextFace(face_);
        toolbox::SetTextMode(TransferMode::SourceOr);
        PString63 first, second;
        GetColumnTitles(first, second);
        int firstLeft = 0, firstRight = 0, secondLeft = 0, secondRight = 0;
        // The titles use the view's own column bounds, so they stay above their columns when the
        // boundary moves.
        HierViewGetColumnBounds(view_, firstLeft, firstRight, secondLeft, secondRight);
        // Leaves 2 pixels under the descenders: a header bottom of 116 and a descent of 2 put the
        // baseline at 112. The font has to be set before this, as the descent is that of the
        // current font.
        const int baseline = header.bottom - (toolbox::GetFontInfo().descent + 2);
        toolbox::MoveTo(firstLeft, baseline);
        DrawTextFitted(first, firstRight - firstLeft);
        if (!second.empty()) {
            toolbox::MoveTo(secondLeft, baseline);
            DrawTextFitted(second, secondRight - secondLeft);
        }
    }
    if (!ListRect().Intersection(visible).IsEmpty()) static_cast<void>(HierViewDraw(view_, true));
}

void ListTreeViewItem::DrawBorder() {
    const Rect frame = frame_;
    // The base method draws around frame_, so the list part stands in for it during the call. The
    // real frame must be put back before anything else reads it.
    frame_ = ListRect();
    PaneBase::DrawBorder();
    frame_ = frame;
}

bool ListTreeViewItem::CanDraw() const {
    return frame_.Height() >= kSmallestDrawn && frame_.Width() >= kSmallestDrawn;
}

void ListTreeViewItem::AdjustCursor(Point point, EventModifiers modifiers) {
    // The view has first say; the arrow is set only when it reports that it did not handle the
    // cursor.
    if (!HierViewAdjustCursor(view_, point, modifiers)) toolbox::SetCursor(ArrowCursor());
}

bool ListTreeViewItem::Idle() {
    // ContentsChanged only sets the flag, so several changes between two idle calls cost a single
    // redraw of the scroll bar.
    if (refreshPending_) {
        static_cast<void>(HierViewDrawScrollBar(view_));
        refreshPending_ = false;
    }
    static_cast<void>(HierViewIdle(view_));
    return true;
}

void ListTreeViewItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    if (isRelease) return;
    // Tested before the list rectangle, so a Control-click on the header reaches ContextClick too,
    // while a plain click there does nothing.
    if ((modifiers & kControlKey) != 0) return ContextClick(point);
    if (!ListRect().Contains(point)) return;
    bool dragStarted = false;
    // A true answer from the view is treated as a double click and ends the handling, so no drag
    // can start from it.
    if (HierViewClick(view_, point, modifiers, dragStarted)) {
        DoubleClicked(point, modifiers);
        return;
    }
    WindowEventHandler* handler = window_->GetEventHandler();
    if (dragStarted && dragEnabled_ && handler != nullptr) handler->StartDrag(point, this);
}

bool ListTreeViewItem::DoubleClicked(Point /*point*/, EventModifiers /*modifiers*/) {
    // Starting from kNoHierItem asks for the first selected item. With no selection nothing is
    // sent, but the double click still counts as handled.
    const HierItemId selected =
        HierViewGetRelatedItem(view_, kNoHierItem, HierRelation::NextSelected);
    if (selected != kNoHierItem) {
        static_cast<void>(BroadcastMessage(window_, kItemChosenMessage, selected,
                                           reinterpret_cast<intptr_t>(view_)));
    }
    return true;
}

bool ListTreeViewItem::ObeyCommand(int32_t command, intptr_t /*value*/, Listener* /*source*/) {
    // Goes straight to the view, so the Cut, Copy, Paste, Clear and SelectAll methods of PaneBase
    // are not called for this item.
    switch (command) {
        case kit_command::kCut: return HierViewEditCommand(view_, ViewEditCommand::Cut);
        case kit_command::kCopy: return HierViewEditCommand(view_, ViewEditCommand::Copy);
        case kit_command::kPaste: return HierViewEditCommand(view_, ViewEditCommand::Paste);
        case kit_command::kClear: return HierViewEditCommand(view_, ViewEditCommand::Clear);
        case kit_command::kSelectAll: return HierViewEditCommand(view_, ViewEditCommand::SelectAll);
        default: return false;
    }
}

bool ListTreeViewItem::HandleKey(uint8_t character, EventModifiers modifiers) {
    return HierViewHandleKey(view_, character, modifiers);
}

void ListTreeViewItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    if (rect == frame_) return;
    PaneBase::SetFrame(rect, redraw);
    // Has to follow the base call, because ListRect is worked out from the new, normalised frame_.
    HierViewSetFrame(view_, ListRect());
}

void ListTreeViewItem::SetWindowActive(bool active) {
    // Window activation and focus reach the view through the same call; the last argument tells it
    // which of the two changed.
    HierViewActivate(view_, active, kViewActivation);
}

void ListTreeViewItem::FocusChanged(FocusChange change) {
    HierViewActivate(view_, change == FocusChange::Gained, kFocusActivation);
}

void ListTreeViewItem::AddDragFlavors(Point point, DragRecord& drag) {
    drag.AddFlavor(kTextFlavor);
    // Opens the view's side of the drag; DrawDragOutline then moves it and EndDrag closes it.
    static_cast<void>(HierViewBeginDrag(view_, point));
}

void ListTreeViewItem::DrawDragOutline(Point point, DragRecord& /*drag*/, bool show) {
    HierViewMoveDrag(view_, point, show ? 1 : 0);
}

void ListTreeViewItem::EndDrag(Point /*point*/, DragRecord& /*drag*/) {
    HierViewEndDrag(view_);
}

bool ListTreeViewItem::GetDragData(FourCharCode flavor, void*& data, int32_t& length) {
    const HierItemId item = HierViewGetRelatedItem(view_, kNoHierItem, HierRelation::DragItem);
    // Without a dragged item the answer is true with null data, so a caller must look at the
    // pointer as well as the result.
    if (item == kNoHierItem) {
        data = nullptr;
        return true;
    }
    if (flavor == kFieldFlavor) {
        HierItemInfo info;
        if (!HierViewGetItemInfo(view_, item, info)) return false;
        auto* block = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
        if (block == nullptr) return false;
        *block = info.value;
        data = block;
        return true;
    }
    if (flavor != kTextFlavor) return false;
    // Allocated with malloc because PaneBase::DisposeDragData releases drag data with free. On
    // success the buffer passes to the caller; on failure it is freed here.
    auto* text = static_cast<char*>(std::malloc(kTextDragSize));
    if (text == nullptr) return false;
    HierItemInfo info;
    info.firstText = text;
    // Holds the buffer's capacity going in and the length of the text coming out, which is what
    // `length` receives.
    info.firstLength = kTextDragSize;
    if (!HierViewGetItemInfo(view_, item, info)) {
        std::free(text);
        return false;
    }
    data = text;
    length = info.firstLength;
    return true;
}

ResultCode ListTreeViewItem::WriteTo(Stream& stream, int32_t /*mode*/) {
    int firstLeft = 0, firstRight = 0, secondLeft = 0, secondRight = 0;
    HierViewGetColumnBounds(view_, firstLeft, firstRight, secondLeft, secondRight);
    const int width = frame_.Width();
    // The boundary relative to the frame's left edge: a frame from 10 to 210 with the second
    // column at 110 gives 100 * 100 / 200 = 50. An empty frame writes 0 instead of dividing by
    // zero.
    const int percent = width > 0 ? (secondLeft - frame_.left) * 100 / width : 0;
    return stream.PutShort(static_cast<int16_t>(percent));
}

// The share is read and left as it is: the view keeps the boundary that its own layout gives.
ResultCode ListTreeViewItem::ReadFrom(Stream& stream, int32_t /*mode*/) {
    int16_t percent = 0;
    // Reading still moves the stream past the short that WriteTo put there, so data after it is
    // found in the right place.
    return stream.GetShort(percent);
}

// Both titles are empty by default; a subclass overrides this to name its columns. DrawSelf skips
// the second column when its title is empty.
void ListTreeViewItem::GetColumnTitles(PString63& first, PString63& second) {
    first.Assign("");
    second.Assign("");
}

void ListTreeViewItem::InvalidateHeader() {
    const Rect header = HeaderRect();
    if (header.IsEmpty() || GetWindowPort() == nullptr) return;
    // InvalidateRect works on the current port, which may be another window's when this is called.
    ScopedPort port(GetWindowPort());
    toolbox::InvalidateRect(header);
}

void ListTreeViewItem::GetRelatedItemText(int32_t& item, int16_t relation, PString255& text,
                                          int size) {
    // `item` is overwritten even when there is no such relation; it is then kNoHierItem and the
    // text is empty.
    item = HierViewGetRelatedItem(view_, item, static_cast<HierRelation>(relation));
    char buffer[256] = {};
    HierItemInfo info;
    info.firstText = buffer;
    // Keeps the length within the buffer and a PString255: a size of 1000 gives 255, and a size of
    // 0 gives 0 instead of -1.
    info.firstLength = static_cast<int16_t>(std::clamp(size - 1, 0, 255));
    if (item == kNoHierItem || !HierViewGetItemInfo(view_, item, info)) {
        text.Assign("");
        return;
    }
    text.Assign(
        std::string_view(buffer, static_cast<size_t>(std::max<int16_t>(info.firstLength, 0))));
}

int32_t ListTreeViewItem::GetSelectedItem() {
    return HierViewGetRelatedItem(view_, kNoHierItem, HierRelation::NextSelected);
}

}  // namespace kz
