/*
 * Tells whether a form window's platform window exists and is not the front one.
 */
#include "forms/runtime/mouse.h"

#include "forms/runtime/form_window.h"
#include "platform/toolbox/windows.h"

namespace kz {

bool NeedsActivationFirst(const FormWindow& window) {
    return window.window != nullptr && window.window != TbFrontWindow();
}

}  // namespace kz
