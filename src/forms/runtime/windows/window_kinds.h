// The engine's own windows that are not form windows (the dialog kit's, the clipboard window, the
// users and groups editor, the other built-in tools) are tagged with a four-character kind in the
// scheduler's window registry. A small table maps each kind to a handler that receives the
// window's events as numbered messages; the registry's update and mouse-down procedures of such a
// window forward to it.
//
// A kind window also has an owner: a process number, -1, 0 or a kind code. The windows of one owner
// are shown and those of every other hidden when one of them comes to the front, and a process's
// windows can be lent to another owner and given back. Owner 0 is left alone.
//
//   kind table entry   0  4  kind
//                      4  4  handler
//                      8  8  rectangle, its words stored right, bottom, left, top; 0 for none
//                     16  1  the kind's windows are sent idle messages
//
// Nothing here yields, except AbortProcessFromTool.
#pragma once

#include <cstdint>

#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_number.h"

namespace kz {

struct SchedulerWindowEntry;

enum class WindowMessage : int16_t {
    Event = 1,  // `extra` is the event record
    Activated = 3,
    Update = 4,
    Deactivated = 6,
    Idle = 10,
};

// Called with the window, the window's reference value, the message, a context and the event
// record (or an extra word). Answers the kind's own 16-bit answer.
using WindowKindHandler = int16_t (*)(WindowPtr window, int32_t reference, WindowMessage message,
                                      void* context, const void* extra);

constexpr FourCharCode kDialogKitWindowKind = "DLKZ"_code;
constexpr FourCharCode kClipboardWindowKind = "CLIP"_code;
constexpr FourCharCode kListenerWindowKind = "PASS"_code;

// Makes the table with its three kinds: the dialog kit's (entry 0, which also serves every kind not
// in the table), the clipboard window's and the listener windows'.
void RegisterWindowKinds();
void AddWindowKind(FourCharCode kind, const Rect* rect, WindowKindHandler handler, bool idle);
// The kind's 0-based entry in the table; 0 when it is not there.
int16_t KindIndex(FourCharCode kind);

// Give a registered window its kind, with owner 0 or the one given; false when the registry does
// not know the window.
bool SetWindowKind(WindowPtr window, FourCharCode kind);
bool SetWindowKindAndOwner(WindowPtr window, FourCharCode kind, int32_t owner);
// 0 when the window is not registered or has no kind.
FourCharCode GetWindowKind(const WindowRecord* window);
// The first window of that kind in the window list, or null.
WindowPtr FindWindowOfKind(FourCharCode kind);

// The registry's update and mouse-down procedures of a kind window.
int16_t UpdateKindWindow(WindowPtr window);
int16_t ClickKindWindow(const EventRecord& event);
// Message 1 with the event.
int16_t SendEventToKindWindow(WindowPtr window, const EventRecord& event);
// Hands the message to the window's kind, then shows the windows of its owner on activation, or
// of nobody in particular on deactivation. The answer's low byte is 1 when the window had a kind.
int16_t SendWindowMessage(WindowMessage message, void* context, WindowPtr window,
                          const void* extra);
// Walks the registered windows that have a kind, in window-list order, until `visit` answers true.
void ForEachKindWindow(bool (*visit)(SchedulerWindowEntry& entry, void* data), void* data);
void SendIdleToKindWindows();

// Shows the kind windows of the owner and hides those of every other owner but 0.
void ShowOwnerWindows(int32_t owner);
void ShowUnownedWindows();
// Called when the scheduler looks at the front window: unless that is a kind window or lies above
// the tool layers, the unowned windows are shown.
void CheckFrontWindowOwner();

enum class OwnerLending : bool { Lend = false, GiveBack = true };
// Lends the windows of `owner` to `newOwner`, or gives back those lent by `owner`.
void LendOwnerWindows(int32_t owner, int32_t newOwner, OwnerLending lending);

// The dialog kit's handler.
int16_t DialogKindHandler(WindowPtr window, int32_t reference, WindowMessage message, void* context,
                          const void* extra);

// Asks a waiting process to stop and waits for it up to 600 ticks, then ends it by force. Yields.
void AbortProcessFromTool(ProcessNumber process);

}  // namespace kz
