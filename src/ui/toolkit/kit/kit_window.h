// The standard window of the dialog kit. It wraps one window of the layer, owns its items, builds
// them from a 'DITL' item list sized by a 'DLOG' template, keeps the keyboard focus and the active
// text item, draws the items on updates, routes clicks, keys, idle time and edit commands to them,
// and ends a modal loop by its dismiss code: 0 while it runs, 1 cancel, 3 accept.
//
// Windows of other parts of the engine derive from it and replace its hooks.
#pragma once

#include <memory>
#include <vector>

#include "ui/toolkit/kit/pane_base.h"

namespace kz {

class WindowEventHandler;
class EditTextItem;
class ScrollBarItem;

constexpr int32_t kDismissCancel = 1;
constexpr int32_t kDismissAccept = 3;
constexpr int16_t kKitWindowKind = 7;
constexpr ResultCode kNoItemList = -192;
// The width and height of a window whose resources give it no size.
constexpr int kDefaultWindowSide = 200;

// Items of a 'DITL' picture record with these ids become lines and rectangles.
constexpr int16_t kLinePictureIds[] = {824, 826, 828};
constexpr int16_t kRectPictureId = 825;

class KitWindow : public Listener {
public:
    KitWindow();
    ~KitWindow() override;

    // Binds the window of the layer to this object, sizes and places it when it is not shown
    // yet, loads the items and gives the focus to the first that takes it. Answers 0, or
    // kNoItemList when the 'DITL' is missing (the window then has no items).
    [[nodiscard]] virtual ResultCode AttachWindow(WindowPtr window);
    // Index -1 appends. An index inside the array replaces that element without disposing of it.
    virtual int AddItem(PaneBase* item, int index);
    virtual void GetItemStyle(int itemNumber, ItemStyle& style);

    virtual void Update();
    virtual void HandleKey(const EventRecord& event);
    virtual bool DoMenuCommand(int16_t menu, int16_t item, EventModifiers modifiers);
    virtual void CloseBoxClicked() { dismissCode_ = kDismissCancel; }
    virtual void Grown() { Layout(); }
    virtual void Zoomed() { Layout(); }
    virtual void ContentClick(const EventRecord& event);
    virtual void MouseUp(const EventRecord& event);
    virtual void ActivateWindow(bool active);
    // Gives other processes their turn when this one's slice is over. Can yield.
    virtual void Idle();
    virtual void AdjustMenus() {}
    virtual void TrackMouse(Point point);
    virtual void Layout() {}
    virtual void DrawItems();
    virtual void ActivateItems(bool active);
    virtual void IdleFocusItem();
    virtual void AdjustCursor(Point point, EventModifiers modifiers);

    // The focus item's edit commands; false without a focus item.
    virtual bool CutFocus();
    virtual bool CopyFocus();
    virtual bool PasteFocus();
    virtual bool SelectAllFocus();
    virtual bool ClearFocus();

    virtual bool FocusNext();
    virtual bool FocusPrevious();
    // Refuses an inactive item, or one that cannot take the focus. Null takes the focus away.
    virtual bool SetFocusItem(PaneBase* item);
    virtual int GetDefaultItem() const { return -1; }
    virtual int GetCancelItem() const { return -1; }
    virtual void SetActiveTextItem(EditTextItem* item);

    // Each creates an item, attaches it at the end and answers it; `index` receives what the
    // attachment answered (-1 when it failed, and the item is then gone).
    virtual PaneBase* NewPushButton(const Rect& rect, bool active, PStringView title,
                                    const ItemStyle* style, int& index);
    virtual PaneBase* NewCheckBox(const Rect& rect, bool active, PStringView title,
                                  const ItemStyle* style, int& index);
    virtual PaneBase* NewRadioButton(const Rect& rect, bool active, PStringView title,
                                     const ItemStyle* style, int& index);
    virtual ScrollBarItem* NewScrollBar(const Rect& rect, bool active, int16_t minimum,
                                        int16_t maximum, int& index);
    virtual PaneBase* NewStaticText(const Rect& rect, bool active, PStringView title,
                                    const ItemStyle* style, int& index);
    virtual PaneBase* NewEditText(const Rect& rect, bool active, const ItemStyle* style,
                                  int& index);
    virtual PaneBase* NewPicture(const Rect& rect, bool active, int16_t id, const ItemStyle* style,
                                 int& index);
    virtual PaneBase* NewIcon(const Rect& rect, bool active, int16_t id, const ItemStyle* style,
                              int& index);
    virtual PaneBase* NewRect(const Rect& rect, bool active, const ItemStyle* style, int& index);
    virtual PaneBase* NewLine(const Rect& rect, bool active, const ItemStyle* style, int& index);
    virtual PaneBase* NewUserItem(const Rect& rect, bool active, const ItemStyle* style,
                                  int& index);

    // Puts an item of the class in the place of the numbered one, with its frame, active flag and
    // number. Null, and the old item kept, when there is no such item, the class is unknown or
    // the new item cannot be made or attached.
    virtual PaneBase* ReplaceItem(int itemNumber, FourCharCode classId);
    // A bar number of -1 leaves that bar as it is.
    virtual void SetItemScrollBars(int itemNumber, int horizontalBar, int verticalBar);
    virtual void SetItemTextByNumber(int itemNumber, const char* text);
    virtual void SetItemValueByNumber(int itemNumber, int16_t value);
    virtual int16_t GetItemValueByNumber(int itemNumber) const;
    virtual void SetItemEnabledByNumber(int itemNumber, bool enabled);
    // Null for a class that is not registered.
    virtual PaneBase* NewItemOfClass(FourCharCode classId);
    virtual bool IsModalWindow() const { return true; }
    // The number of the window's 'DLOG' and 'DITL'; 0 for none.
    virtual int16_t GetResourceId() const { return 0; }
    virtual void BeforeItems() {}
    [[nodiscard]] virtual ResultCode LoadItems(const Rect& portRect);
    // After a successful load; subclasses replace placeholder items here.
    virtual void ItemsLoaded(const Rect& /*portRect*/) {}
    virtual void GetDefaultRect(Rect& rect, int& width, int& height);
    // Tab and Shift-Tab move the focus, Return accepts and Escape cancels.
    virtual bool HandleKeyDown(uint8_t character, EventModifiers modifiers);
    virtual bool AcceptsSchedulerEvents() const { return true; }

    // 1-based; null outside the items.
    PaneBase* GetItem(int itemNumber) const;
    int CountItems() const { return static_cast<int>(items_.size()); }
    PaneBase* GetFocusItem() const;
    // The last item in array order that contains the point: later items lie on top.
    PaneBase* FindItemAt(Point point) const;
    void ClickItem(Point point, EventModifiers modifiers);
    void ReleaseItem(Point point, EventModifiers modifiers);
    // An item that wants the release calls it from its click.
    void BeginTracking() { tracking_ = true; }
    void EndTracking();
    void ClearTrackedItem() { trackedItem_ = nullptr; }
    bool IsTracking() const { return tracking_; }
    void SetItemFrameByNumber(int itemNumber, const Rect& rect, FrameRedraw redraw);
    int32_t GetDismissCode() const { return dismissCode_; }
    void SetDismissCode(int32_t code) { dismissCode_ = code; }
    WindowPtr GetToolboxWindow() const { return window_; }
    WindowEventHandler* GetEventHandler() const { return handler_.get(); }
    void SetTrackedItem(PaneBase* item) { trackedItem_ = item; }
    PaneBase* GetTrackedItem() const { return trackedItem_; }
    EditTextItem* GetActiveTextItem() const { return activeTextItem_; }
    void DispatchToHandler(const EventRecord* event);
    void SetOffscreenDrawing(bool on) { offscreenDrawing_ = on; }

    // The window of the layer whose reference value names a kit window, or null.
    static KitWindow* FromToolboxWindow(WindowPtr window);

protected:
    // Attaches an item made by the caller at the end, and answers it, or null when it is gone.
    template <typename Item>
    Item* AttachNew(Item* item, const Rect& rect, bool active, PStringView title,
                    const ItemStyle* style, int& index);

    int32_t dismissCode_ = 0;
    WindowPtr window_ = nullptr;
    int16_t iconPattern_ = 212;
    EditTextItem* activeTextItem_ = nullptr;
    std::vector<std::unique_ptr<PaneBase>> items_;
    Rect sizeLimits_{100, 100, 1000, 1000};
    bool tracking_ = false;
    PaneBase* savedFocusItem_ = nullptr;
    bool offscreenDrawing_ = true;
    PaneBase* trackedItem_ = nullptr;
    int focusIndex_ = -1;

private:
    bool FocusByStep(int step);
    bool ObeyFocusCommand(int32_t command);

    std::unique_ptr<WindowEventHandler> handler_;
};

}  // namespace kz
