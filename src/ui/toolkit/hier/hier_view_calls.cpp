/*
 * Turns plain function calls into virtual calls on the view, so the object behind the handle
 * decides whether the drawn or the native tree does the work. The handle is the view pointer
 * itself, and it stays valid from HierViewCreate to HierViewDispose. Functions that end in a plain
 * zero give it whatever the view did, so their result tells a caller nothing about success.
 */
#include "ui/toolkit/hier/hier_view_calls.h"

namespace kz {

// A null from the factory is passed on as it is, and the other functions accept it.
HierView HierViewCreate(int kind, const Rect& frame, uint32_t flags, WindowRecord* window,
                        HierViewNotify notify, int32_t userData) {
    return CreateHierListView(kind, frame, flags, window, notify, userData);
}

// Deleting null does nothing, and the virtual destructor lets the implementation clean up through
// the base pointer. Every copy of the handle is dead afterwards. The owner's notification
// procedure must not call this for the view that is notifying it.
void HierViewDispose(HierView view) {
    delete view;
}

HierItemId HierViewInsertItem(HierView view, HierItemId parent, HierItemId previous,
                              const HierItemInfo& info) {
    return view != nullptr ? view->InsertItem(parent, previous, info) : kNoHierItem;
}

void HierViewSetFrame(HierView view, const Rect& frame) {
    if (view != nullptr) view->SetFrame(frame);
}

int32_t HierViewDraw(HierView view, bool withScrollBar) {
    if (view != nullptr) view->Draw(withScrollBar);
    return 0;
}

void HierViewRevealItem(HierView view, HierItemId item, RevealThen then) {
    if (view != nullptr) view->RevealItem(item, then);
}

int32_t HierViewCountItems(HierView view) {
    return view != nullptr ? view->CountItems() : 0;
}

bool HierViewClick(HierView view, Point point, uint16_t modifiers, bool& dragStarted) {
    // Written before the null test, because the && below skips Click for a null view and would
    // leave the caller's variable unset.
    dragStarted = false;
    return view != nullptr && view->Click(point, modifiers, dragStarted);
}

HierItemId HierViewGetRelatedItem(HierView view, HierItemId item, HierRelation relation) {
    return view != nullptr ? view->GetRelatedItem(item, relation) : kNoHierItem;
}

HierItemId HierViewHitTest(HierView view, Point point, HierPart& part) {
    // Preset for the same reason as in HierViewClick: a null view answers no item and the part
    // Other.
    part = HierPart::Other;
    return view != nullptr ? view->HitTest(point, part) : kNoHierItem;
}

bool HierViewGetItemInfo(HierView view, HierItemId item, HierItemInfo& info) {
    return view != nullptr && view->GetItemInfo(item, info);
}

int32_t HierViewSetItemInfo(HierView view, HierItemId item, const HierItemInfo& info) {
    if (view != nullptr) view->SetItemInfo(item, info);
    return 0;
}

bool HierViewHandleKey(HierView view, uint8_t character, uint16_t modifiers) {
    return view != nullptr && view->HandleKey(character, modifiers);
}

int32_t HierViewIdle(HierView view) {
    if (view != nullptr) view->Idle();
    return 0;
}

void HierViewDeleteChildren(HierView view, HierItemId item) {
    if (view != nullptr) view->DeleteChildren(item);
}

int32_t HierViewDeleteItem(HierView view, HierItemId item) {
    if (view != nullptr) view->DeleteItem(item);
    return 0;
}

// The modifiers are accepted and dropped, since AdjustCursor takes only the point.
bool HierViewAdjustCursor(HierView view, Point point, uint16_t /*modifiers*/) {
    return view != nullptr && view->AdjustCursor(point);
}

void HierViewActivate(HierView view, bool active, uint16_t /*modifiers*/) {
    if (view != nullptr) view->Activate(active);
}

// False adds a suspension and true takes one away.
int32_t HierViewSuspendRedraw(HierView view, bool resume) {
    if (view != nullptr) view->SuspendRedraw(resume);
    return 0;
}

bool HierViewEditCommand(HierView view, ViewEditCommand command) {
    return view != nullptr && view->EditCommand(command);
}

int32_t HierViewExpandItem(HierView view, HierItemId item, ExpandMode mode) {
    if (view != nullptr) view->ExpandItem(item, mode);
    return 0;
}

bool HierViewBeginDrag(HierView view, Point point) {
    return view != nullptr && view->BeginDragFeedback(point);
}

void HierViewMoveDrag(HierView view, Point point, uint16_t /*modifiers*/) {
    if (view != nullptr) view->MoveDragFeedback(point);
}

void HierViewEndDrag(HierView view) {
    if (view != nullptr) view->EndDragFeedback();
}

int HierViewGetIndent(HierView view) {
    return view != nullptr ? view->GetIndent() : 0;
}

void HierViewSetIndent(HierView view, int pixels) {
    if (view != nullptr) view->SetIndent(pixels);
}

void HierViewGetColumnBounds(HierView view, int& firstLeft, int& firstRight, int& secondLeft,
                             int& secondRight) {
    // For a null view the four results keep what the caller had in them, so they need values
    // before the call. A view that does not override GetColumnBounds sets all four to 0.
    if (view == nullptr) return;
    const HierListViewBase::ColumnBounds bounds = view->GetColumnBounds();
    firstLeft = bounds.firstLeft;
    firstRight = bounds.firstRight;
    secondLeft = bounds.secondLeft;
    secondRight = bounds.secondRight;
}

int32_t HierViewDrawScrollBar(HierView view) {
    if (view != nullptr) view->DrawScrollBar();
    return 0;
}

ControlRecord** HierViewGetScrollBar(HierView view) {
    return view != nullptr ? view->GetScrollBar() : nullptr;
}

int32_t HierViewGetUserData(HierView view) {
    return view != nullptr ? view->userData : 0;
}

// Writes the view's own field directly, without a virtual call or a notice to the owner. It
// replaces the value given to HierViewCreate.
void HierViewSetUserData(HierView view, int32_t value) {
    if (view != nullptr) view->userData = value;
}

}  // namespace kz
