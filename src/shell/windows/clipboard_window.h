// The one window that shows what is on the clipboard.
#pragma once

namespace kz {

struct WindowRecord;

// Null while it is closed.
WindowRecord* ClipboardWindow();

// Opens it, or brings it to the front and gives it to the running process.
void ShowClipboardWindow();
void CloseClipboardWindow();
// Between toolbox::BeginUpdate and toolbox::EndUpdate.
void DrawClipboardWindow();
// Asks for an update if the clipboard has changed.
void RefreshClipboardWindow();

}  // namespace kz
