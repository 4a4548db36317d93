/*
 * Sets a layer option for new windows and disposes of updates for minimised ones.
 */
#include "shell/shims/windows.h"

#include "platform/toolbox/layer.h"
#include "platform/win32/windows.h"

namespace kz {

void SetNewWindowOption() {
    constexpr int kNewWindowOption = 53;
    toolbox::LayerOption(OptionAccess::Set, kNewWindowOption, 1);
}

bool DrawMinimizedWindowIcon(WindowPtr window) {
    if (!win32::IsIconic(toolbox::GetNativeWindow(window))) return false;
    toolbox::SetPort(window);
    // The empty pair clears the pending update, which would otherwise be reported again.
    toolbox::BeginUpdate(window);
    toolbox::EndUpdate(window);
    return true;
}

}  // namespace kz
