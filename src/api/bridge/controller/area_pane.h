// The pane of a plug-in area of a controller's dialog. The controller makes it when the engine
// loads the area (FormController::CreateAreaPane); from then on the engine's area record carries
// the pane's address in its reference, every event of the area reaches HandleAreaEvent, and the
// area's release destroys the pane. The pane has no parent: it draws into the dialog's window
// through the area's rectangle.
#pragma once

#include "api/bridge/controller/form_controller.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

class AreaPane : public Pane {
public:
    // Enters the pane in the controller's area panes and its address in the area's reference.
    AreaPane(FormController& controller, const String& area, const AreaRecord& record);
    // Leaves the controller's list.
    ~AreaPane() override;

    // One event of the area; the answer goes into the event's message, as the engine reads it.
    virtual void HandleAreaEvent(AreaRecord& record) = 0;

    FormController& GetController() const { return controller_; }
    const Text255& GetAreaName() const { return area_; }

private:
    FormController& controller_;
    Text255 area_;
};

// The live area pane whose address the reference holds, or null.
AreaPane* FindAreaPane(int32_t reference);

}  // namespace kz
