// Plain functions over the tree views, for code that does not deal with classes. Each does nothing
// for a null view and then answers a fixed value; otherwise it calls the view's operation with the
// same arguments and answers its result.
#pragma once

#include "ui/toolkit/hier/hier_view.h"

namespace kz {

using HierView = HierListViewBase*;

// The caller owns the view it gets and ends it with HierViewDispose.
HierView HierViewCreate(int kind, const Rect& frame, uint32_t flags, WindowRecord* window,
                        HierViewNotify notify, int32_t userData);
void HierViewDispose(HierView view);
HierItemId HierViewInsertItem(HierView view, HierItemId parent, HierItemId previous,
                              const HierItemInfo& info);
void HierViewSetFrame(HierView view, const Rect& frame);
int32_t HierViewDraw(HierView view, bool withScrollBar);
void HierViewRevealItem(HierView view, HierItemId item, RevealThen then);
int32_t HierViewCountItems(HierView view);
// The result tells of a double click; a drag is reported through dragStarted alone.
bool HierViewClick(HierView view, Point point, uint16_t modifiers, bool& dragStarted);
HierItemId HierViewGetRelatedItem(HierView view, HierItemId item, HierRelation relation);
HierItemId HierViewHitTest(HierView view, Point point, HierPart& part);
// Set the text lengths again before each call, because they go in as buffer sizes and come back as
// copied counts. A 32-byte buffer that received 5 bytes would otherwise count as 5 bytes long the
// next time.
bool HierViewGetItemInfo(HierView view, HierItemId item, HierItemInfo& info);
int32_t HierViewSetItemInfo(HierView view, HierItemId item, const HierItemInfo& info);
bool HierViewHandleKey(HierView view, uint8_t character, uint16_t modifiers);
int32_t HierViewIdle(HierView view);
void HierViewDeleteChildren(HierView view, HierItemId item);
int32_t HierViewDeleteItem(HierView view, HierItemId item);
bool HierViewAdjustCursor(HierView view, Point point, uint16_t modifiers);
void HierViewActivate(HierView view, bool active, uint16_t modifiers);
// Calls nest, so every suspension needs its own resume before drawing is allowed again.
int32_t HierViewSuspendRedraw(HierView view, bool resume);
bool HierViewEditCommand(HierView view, ViewEditCommand command);
int32_t HierViewExpandItem(HierView view, HierItemId item, ExpandMode mode);
// The view's dragItem has to be set first; without it the base implementation answers false. On
// true, follow with HierViewMoveDrag as the mouse moves and finish with HierViewEndDrag, which
// erases the outline.
bool HierViewBeginDrag(HierView view, Point point);
void HierViewMoveDrag(HierView view, Point point, uint16_t modifiers);
void HierViewEndDrag(HierView view);
int HierViewGetIndent(HierView view);
void HierViewSetIndent(HierView view, int pixels);
void HierViewGetColumnBounds(HierView view, int& firstLeft, int& firstRight, int& secondLeft,
                             int& secondRight);
int32_t HierViewDrawScrollBar(HierView view);
ControlRecord** HierViewGetScrollBar(HierView view);
int32_t HierViewGetUserData(HierView view);
void HierViewSetUserData(HierView view, int32_t value);

}  // namespace kz
