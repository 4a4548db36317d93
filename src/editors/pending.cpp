// Stand-ins for what is declared but not written yet.
#include "editors/process_hooks.h"

namespace kz {

WindowRecord* ToolBarWindow = nullptr;
WindowRecord* ToolTipWindow = nullptr;

WindowRecord* ShowToolBar() {
    return nullptr;
}
void HideToolBar() {}
void DrawToolBar() {}
void ToolBarIdle() {}
void ToolBarSeeEvent(EventRecord&) {}
void ClickToolBar(EventRecord&) {}
void CloseToolTip() {}
bool UserMayUseDesignerTools() {
    return false;
}
void ReleaseEditorGlobals() {}
void CloseUsersModule() {}

}  // namespace kz
