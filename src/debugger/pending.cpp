// Stand-ins for what is declared but not written yet.
#include "debugger/opening_hooks.h"
#include "debugger/process_hooks.h"
#include "debugger/table_field_menus.h"

namespace kz {

void HideDebuggerWindow() {}
void OpenRuntimeExplorer() {}
void ReleaseDebuggerState() {}

// No menus of tables until the structure's tables can be listed here: a pop-up offers no fields.
MenuHandle BuildTableFieldMenus(std::vector<MenuHandle>& /*submenus*/, int16_t /*menuId*/) {
    return nullptr;
}

int FieldOfMenuChoice(MenuHandle /*tablesMenu*/, int32_t /*choice*/) {
    return 0;
}

}  // namespace kz
