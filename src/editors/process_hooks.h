// What the event loop and the quit sequence ask of the tool bar, the users and the editors.
#pragma once

namespace kz {

struct EventRecord;
struct WindowRecord;

// Each null while it does not exist. Closing the window clears it.
extern WindowRecord* ToolBarWindow;
extern WindowRecord* ToolTipWindow;

WindowRecord* ShowToolBar();
void HideToolBar();
void DrawToolBar();
// Brings the buttons into line with the current process.
void ToolBarIdle();
// Sees every event that the main loop fetches, null events included.
void ToolBarSeeEvent(EventRecord& event);
// Turns the mouse-down into the menu choice of the button that was pressed, or into a null event.
void ClickToolBar(EventRecord& event);
void CloseToolTip();

bool UserMayUseDesignerTools();

// At quit: the picture library and the menus of tables and fields.
void ReleaseEditorGlobals();

}  // namespace kz
