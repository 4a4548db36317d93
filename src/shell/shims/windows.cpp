#include "shell/shims/windows.h"

#include "platform/toolbox/layer.h"
#include "platform/win32/windows.h"

namespace kz {

void SetNewWindowOption() {
    constexpr int kNewWindowOption = 53;
    TbLayerOption(OptionAccess::Set, kNewWindowOption, 1);
}

bool DrawMinimizedWindowIcon(WindowPtr window) {
    if (!win32::IsIconic(TbGetWindowHWND(window))) return false;
    TbSetPort(window);
    TbBeginUpdate(window);
    TbEndUpdate(window);
    return true;
}

}  // namespace kz
