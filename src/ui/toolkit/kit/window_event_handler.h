// The events of one kit window: it turns the layer's events into calls on the window, runs the
// modal loop until the window's dismiss code is set, and runs drag and drop between the items of
// the window. The loop waits through the scheduler, so other processes run while it waits.
#pragma once

#include <memory>

#include "foundation/window/listener.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/kit/drag_record.h"

namespace kz {

class KitWindow;
class PaneBase;

class WindowEventHandler : public Listener {
public:
    explicit WindowEventHandler(KitWindow* window) : window_(window) {}
    ~WindowEventHandler() override;

    // One event, or idle time for null. The window is the kit window that the event belongs to,
    // or null; idle time and the kinds that need a window then use the handler's own. Can yield.
    void Dispatch(const EventRecord* event, KitWindow* window);

    virtual void IdleTrack();
    // Until the window's dismiss code is set, which it answers, or the process is asked to stop.
    // Can yield.
    virtual int32_t RunModal();
    virtual void DoUpdate(KitWindow* window, const EventRecord& event);
    virtual void DoKeyDown(KitWindow* window, const EventRecord& event);
    virtual void DoMenuChoice(KitWindow* window, int32_t choice, EventModifiers modifiers);
    virtual void DoDrag(KitWindow* /*window*/, const EventRecord& /*event*/) {}
    virtual void DoGoAway(KitWindow* window, const EventRecord& event);
    virtual void DoGrow(KitWindow* window, const EventRecord& event);
    virtual void DoZoom(KitWindow* window, const EventRecord& event, WindowPart part);
    virtual void DoContentClick(KitWindow* window, const EventRecord& event);
    virtual void DoMouseUp(KitWindow* window, const EventRecord& event);
    virtual void DoActivate(KitWindow* window, const EventRecord& event);

    // Called by an item from its click once the mouse has moved or stayed down long enough.
    virtual void StartDrag(Point point, PaneBase* source);
    virtual void DragMove(Point point);
    virtual void Drop(Point point);
    virtual bool FindDropTarget(PaneBase* source, Point point);
    // The handler's own window, when the window of the layer is its one; else null.
    virtual KitWindow* KitWindowOf(WindowPtr window);

    const EventRecord& GetLastEvent() const { return lastEvent_; }
    bool IsDragging() const { return drag_ != nullptr; }
    void SetMenuKeys(bool on) { menuKeys_ = on; }

private:
    void DispatchMouseDown(const EventRecord& event, KitWindow* window);

    KitWindow* window_;
    PaneBase* dragSource_ = nullptr;
    std::unique_ptr<DragRecord> drag_;
    bool menuKeys_ = true;
    int nesting_ = 0;
    EventRecord lastEvent_;
};

// The window of the layer that an event concerns: under the point for a press, the front window
// for a release or a key, the one in the message for an update or an activation.
WindowPtr WindowOfEvent(const EventRecord& event);

}  // namespace kz
