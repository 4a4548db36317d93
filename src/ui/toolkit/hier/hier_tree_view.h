// The tree view that hosts the platform's tree control: the control draws, scrolls, edits and
// expands by itself, and this class turns the view's operations into the control's messages and
// the control's notices into the owner's notifications. Item numbers are the control's item
// handles; -1 stands for its root.
#pragma once

#include "platform/win32/messages.h"
#include "ui/toolkit/hier/hier_view.h"

namespace kz {

namespace win32 {
struct TreeNotification;
}

class HierTreeView : public HierListViewBase {
public:
    explicit HierTreeView(uint32_t viewFlags);
    ~HierTreeView() override;

    HierItemId InsertItem(HierItemId parent, HierItemId previous,
                          const HierItemInfo& info) override;
    void SetFrame(const Rect& frame) override;
    void Draw(bool withScrollBar) override;
    void RevealItem(HierItemId item, RevealThen then) override;
    int32_t CountItems() override;
    bool Click(Point point, uint16_t modifiers, bool& dragStarted) override;
    HierItemId GetRelatedItem(HierItemId item, HierRelation relation) override;
    HierItemId HitTest(Point point, HierPart& part) override;
    bool GetItemInfo(HierItemId item, HierItemInfo& info) override;
    void SetItemInfo(HierItemId item, const HierItemInfo& info) override;
    bool HandleKey(uint8_t character, uint16_t modifiers) override;
    void DeleteItem(HierItemId item) override;
    void Activate(bool active) override;
    bool BeginDragFeedback(Point point) override;
    void EndDragFeedback() override;
    int GetIndent() override;
    void SetIndent(int pixels) override;
    bool GetItemRegion(HierItemId item, Rect& bounds) override;
    bool Attach(WindowRecord* window) override;

    win32::Window* Control() const { return control_; }

private:
    static intptr_t ControlProcedure(win32::Window* window, win32::Message message,
                                     uintptr_t wParam, intptr_t lParam);
    static intptr_t ParentProcedure(win32::Window* window, win32::Message message, uintptr_t wParam,
                                    intptr_t lParam);
    intptr_t Notice(void* notification);
    // The steps of Notice.
    void KeepNoticedValue(const win32::TreeNotification& notification,
                          const HierViewNotice& notice);
    intptr_t NoticeEditEnded(const win32::TreeNotification& notification, HierViewNotice& notice);
    intptr_t NoticeTextsNeeded(win32::TreeNotification& notification, HierViewNotice& notice);
    void RedrawSuspended() override;
    void RedrawResumed() override;
    intptr_t Send(win32::Message message, uintptr_t wParam = 0, intptr_t lParam = 0) const;

    win32::Window* control_ = nullptr;
    win32::WindowProcedure controlProcedure_ = nullptr;
    win32::WindowProcedure parentProcedure_ = nullptr;
    bool doubleClick_ = false;
    bool dragStarted_ = false;
};

}  // namespace kz
