// The three small service objects of the user-interface classes: which cursor is shown, the shared
// tip flag with the call that shows a tip, and the scrap by four-character type. Panes, trackers,
// controls and tool bars reach them through these globals, each null while its object does not
// exist; a caller that finds null does without.
#pragma once

namespace kz {

class CursorManager;
class TipController;
class Clipboard;

inline CursorManager* TheCursorManager = nullptr;
inline TipController* TheTipController = nullptr;
inline Clipboard* TheClipboard = nullptr;

// Made in this order right after TheSystem, and destroyed in the reverse order before the bridge.
void CreateInterfaceServices();
void DestroyInterfaceServices();

// The drawing globals of the user-interface classes, their shared drawing objects and the hook on
// the frame window's procedure; set up after the services and ended before them.
void StartInterfaceDrawing();
void StopInterfaceDrawing();

}  // namespace kz
