// What the dialogs that the layer lays out itself share: the message box, the list to choose from,
// the open and save dialogs. They are modal and, as the system's own dialogs, never let another
// process run while they wait.
#pragma once

#include <functional>
#include <string_view>

#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/events.h"

namespace kz {

// While it lives, the event calls and the modal wait are the layer's own, whatever the program has
// put in their place, so that input comes straight from the host.
class [[nodiscard]] ScopedNoYield {
    ScopedTrapPatch<decltype(TbWaitNextEvent)> wait_{WaitNextEventTrap,
                                                     WaitNextEventTrap.BuiltIn()};
    ScopedTrapPatch<decltype(TbGetNextEvent)> get_{GetNextEventTrap, GetNextEventTrap.BuiltIn()};
    ScopedTrapPatch<decltype(TbEventAvail)> avail_{EventAvailTrap, EventAvailTrap.BuiltIn()};
    ScopedTrapPatch<decltype(TbStillDown)> stillDown_{StillDownTrap, StillDownTrap.BuiltIn()};
    ScopedTrapPatch<decltype(TbWaitMouseUp)> mouseUp_{WaitMouseUpTrap, WaitMouseUpTrap.BuiltIn()};
    ScopedTrapPatch<decltype(TbSystemTask)> task_{SystemTaskTrap, SystemTaskTrap.BuiltIn()};
    ScopedTrapPatch<ControlPart(ControlHandle, Point, ControlAction)> track_{
        TrackControlTrap, TrackControlTrap.BuiltIn()};
    ScopedTrapPatch<int(const ModalFilter&)> modal_{ModalDialogTrap, ModalDialogTrap.BuiltIn()};
};

// Content of `size` (height in v, width in h), centred on the screen, with a title bar. The
// title is in Mac Roman. Null on failure.
DialogPtr NewCenteredDialog(std::string_view title, Point size, const DialogItemList& items);
// The same with the content's top left corner at a global point.
DialogPtr NewDialogAt(std::string_view title, Point topLeft, Point size,
                      const DialogItemList& items);

// Waits, without yielding, until the dialog answers an item for which `ends` is true, and answers
// that. kNoItem when the dialog was closed meanwhile.
int RunSystemDialog(DialogPtr dialog, const std::function<bool(int item)>& ends,
                    const ModalFilter& filter = {});

// Mac Roman text, on a line of its own.
void WriteToStandardError(std::string_view text);

// The standard signs of news, 32 pixels square.
void DrawAlertIcon(AlertIcon icon, const Rect& area);
// Adds a disabled item that shows the sign, after the others.
void AddAlertIcon(DialogPtr dialog, AlertIcon icon, const Rect& area);

}  // namespace kz
