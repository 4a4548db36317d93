// The event queue, and the state of the mouse and the keyboard.
//
// Fetching and polling both take the host's input, present the screen and run window procedures,
// so any call here that reads input can run the program's code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/ref32.h"
#include "platform/result_code.h"
#include "platform/toolbox/traps.h"

namespace kz {

struct WindowRecord;

// Plug-ins and methods see these numbers. Modules name further kinds of their own.
enum class EventKind : int16_t {
    Null = 0,
    MouseDown = 1,
    MouseUp = 2,
    KeyDown = 3,
    KeyUp = 4,
    AutoKey = 5,
    Update = 6,
    Activate = 8,
    Application = 12,
    OperatingSystem = 15,
    Idle = 18,
    FloatingCommandKey = 19,
    HighLevel = 23,
    Abort = 33,
    WindowActivation = 38,
};

using EventMask = int16_t;
constexpr EventMask kMouseDownMask = 1 << 1;
constexpr EventMask kMouseUpMask = 1 << 2;
constexpr EventMask kKeyDownMask = 1 << 3;
constexpr EventMask kKeyUpMask = 1 << 4;
constexpr EventMask kAutoKeyMask = 1 << 5;
constexpr EventMask kUpdateMask = 1 << 6;
constexpr EventMask kActivateMask = 1 << 8;
constexpr EventMask kHighLevelMask = 1 << 10;
constexpr EventMask kOperatingSystemMask = INT16_MIN;
constexpr EventMask kMouseAndKeyMask = 62;
constexpr EventMask kEveryEvent = -1;

// Control on the keyboard is Command and Alt is Option. The right mouse button is a click with
// kControlKey.
using EventModifiers = uint16_t;
constexpr EventModifiers kActivating = 0x0001;
constexpr EventModifiers kButtonUp = 0x0080;
constexpr EventModifiers kCommandKey = 0x0100;
constexpr EventModifiers kShiftKey = 0x0200;
constexpr EventModifiers kCapsLockKey = 0x0400;
constexpr EventModifiers kOptionKey = 0x0800;
constexpr EventModifiers kControlKey = 0x1000;

// The message of an operating-system event that tells of suspending or resuming.
constexpr int32_t kSuspendResumeMessage = 0x01000000;
constexpr int32_t kResumeFlag = 1;

// A high-level event has its class in `message` and its id in `where`.
constexpr FourCharCode kCoreEventClass = "aevt"_code;
constexpr FourCharCode kQuitEventId = "quit"_code;
constexpr FourCharCode kOpenDocumentsEventId = "odoc"_code;

// Where the mouse-down lies that says "this window was resized behind the program's back". Its
// message is the window. TbFindWindow answers the grow box for it and TbGrowWindow the new size.
constexpr Point kResizedWindowClick{-5, -1};

// Packed for plug-ins: pass `message` and `when` by value, never by reference.
#pragma pack(push, 2)
struct EventRecord {
    EventKind what = EventKind::Null;
    int32_t message = 0;
    uint32_t when = 0;
    Point where;  // global
    EventModifiers modifiers = 0;

    // Of key events: the Mac Roman character and the key's code.
    uint8_t Character() const { return static_cast<uint8_t>(message); }
    uint8_t KeyCode() const { return static_cast<uint8_t>(message >> 8); }

    // Of update and activate events.
    WindowRecord* Window() const { return Ref32<WindowRecord>::FromValue(message); }
    void SetWindow(WindowRecord* window) { message = Ref32<WindowRecord>(window).Value(); }

    FourCharCode HighLevelId() const {
        return static_cast<FourCharCode>(where.v) << 16 | static_cast<uint16_t>(where.h);
    }
};
#pragma pack(pop)
static_assert(sizeof(EventRecord) == 16);

// A character typed that the engine's character set lacks comes as a key-down of this code and
// no character, in its place among the keys, so that whoever holds the typing can say it was
// refused; a handler that does not know it types nothing.
constexpr uint8_t kUntypableKeyCode = 0x7F;
inline bool IsUntypableKey(const EventRecord& event) {
    return (event.what == EventKind::KeyDown || event.what == EventKind::AutoKey) &&
           event.KeyCode() == kUntypableKeyCode && event.Character() == 0;
}

// Key k is bit k % 8 of byte k / 8.
struct KeyMap {
    std::array<uint8_t, 16> bytes{};

    bool IsDown(int keyCode) const { return (bytes[keyCode / 8] >> keyCode % 8 & 1) != 0; }
    void Set(int keyCode, bool down) {
        const int bit = 1 << keyCode % 8;
        uint8_t& byte = bytes[keyCode / 8];
        byte = static_cast<uint8_t>(down ? byte | bit : byte & ~bit);
    }
    EventModifiers Modifiers() const;
};

constexpr int kCommandKeyCode = 55;
constexpr int kShiftKeyCode = 56;
constexpr int kCapsLockKeyCode = 57;
constexpr int kOptionKeyCode = 58;
constexpr int kControlKeyCode = 59;
constexpr int kBackspaceKeyCode = 51;
constexpr int kHelpKeyCode = 122;  // F1, which brings help

// The key code of function key F1 to F15, which its key-down event carries with the character
// key::kFunction; 0 for a number outside them.
uint8_t FunctionKeyCode(int number);
constexpr int kFunctionKeyCount = 15;

// The characters of keys that type no text.
namespace key {
constexpr uint8_t kHome = 1;
constexpr uint8_t kEnter = 3;
constexpr uint8_t kEnd = 4;
constexpr uint8_t kHelp = 5;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kPageUp = 11;
constexpr uint8_t kPageDown = 12;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kFunction = 16;  // the key code tells which
constexpr uint8_t kEscape = 27;
constexpr uint8_t kLeft = 28;
constexpr uint8_t kRight = 29;
constexpr uint8_t kUp = 30;
constexpr uint8_t kDown = 31;
constexpr uint8_t kDelete = 127;  // forward delete
}  // namespace key

// Activations come first, then the queue in order, then an update for the frontmost window that
// needs one. Without an event the answer is false and `event` a null event. The wait also ends,
// with a null event, when a watched socket is ready (host/wait.h).
bool TbWaitNextEvent(EventMask mask, EventRecord& event, uint32_t sleepTicks);
bool TbGetNextEvent(EventMask mask, EventRecord& event);
// Leaves the event where it is.
bool TbEventAvail(EventMask mask, EventRecord& event);

// Stamps the event with the time, the mouse and the modifiers. The caller may patch the queued
// record until it next calls the layer.
EventRecord* TbPPostEvent(EventKind what, int32_t message);
// Removes queued events of `mask`, up to the first one of `stopMask`.
void TbFlushEvents(EventMask mask, EventMask stopMask = 0);

// In the current port's coordinates.
Point TbGetMouse();
Point TbGetGlobalMouse();
bool TbButton();
// The button is down and has not been released since the last mouse-down was fetched.
bool TbStillDown();
// The same, but takes the mouse-up from the queue when the answer is false.
bool TbWaitMouseUp();
KeyMap TbGetKeys();
// The character of the key code in the low byte under the modifiers in the high byte; 0 for none.
uint8_t TbKeyTranslate(uint16_t keyCodeAndModifiers);

// False with neither a display nor scripted input: whoever would wait for the user must not.
bool TbUserCanAnswer();

// In ticks.
uint32_t TbGetDblTime();
uint32_t TbGetCaretTime();

// Lets the screen catch up during long work. The scheduler replaces it, so it can yield.
void TbSystemTask();
void TbSysBeep(int durationTicks);

// There are no system windows, so these never take anything.
inline void TbSystemClick(const EventRecord&, WindowRecord*) {}
inline bool TbSystemEdit(int /*command*/) {
    return false;
}

// Hands the paths of the dropped files (Windows character set) to the handler. Other events than
// open-documents, and all of them while there is no handler, fail with kEventNotHandled.
constexpr ResultCode kEventNotHandled = -1708;
[[nodiscard]] ResultCode TbAEProcessAppleEvent(const EventRecord& event);
void TbSetOpenDocumentHandler(std::function<void(std::string_view path)> handler);

extern Trap<decltype(TbWaitNextEvent)> WaitNextEventTrap;
extern Trap<decltype(TbGetNextEvent)> GetNextEventTrap;
extern Trap<decltype(TbEventAvail)> EventAvailTrap;
extern Trap<decltype(TbStillDown)> StillDownTrap;
extern Trap<decltype(TbWaitMouseUp)> WaitMouseUpTrap;
extern Trap<decltype(TbGetKeys)> GetKeysTrap;
extern Trap<decltype(TbSystemTask)> SystemTaskTrap;

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline bool WaitNextEvent(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    return TbWaitNextEvent(mask, event, sleepTicks);
}
inline bool GetNextEvent(EventMask mask, EventRecord& event) {
    return TbGetNextEvent(mask, event);
}
inline bool EventAvailable(EventMask mask, EventRecord& event) {
    return TbEventAvail(mask, event);
}
inline EventRecord* PostEvent(EventKind what, int32_t message) {
    return TbPPostEvent(what, message);
}
inline void FlushEvents(EventMask mask, EventMask stopMask = 0) {
    TbFlushEvents(mask, stopMask);
}
inline Point GetMouse() {
    return TbGetMouse();
}
inline Point GetGlobalMouse() {
    return TbGetGlobalMouse();
}
inline bool IsButtonDown() {
    return TbButton();
}
inline bool StillDown() {
    return TbStillDown();
}
inline bool WaitMouseUp() {
    return TbWaitMouseUp();
}
inline KeyMap GetKeys() {
    return TbGetKeys();
}
inline uint8_t TranslateKey(uint16_t keyCodeAndModifiers) {
    return TbKeyTranslate(keyCodeAndModifiers);
}
inline bool UserCanAnswer() {
    return TbUserCanAnswer();
}
inline uint32_t GetDoubleClickTime() {
    return TbGetDblTime();
}
inline uint32_t GetCaretTime() {
    return TbGetCaretTime();
}
inline void SystemTask() {
    TbSystemTask();
}
inline void SystemBeep(int durationTicks) {
    TbSysBeep(durationTicks);
}
inline void SystemClick(const EventRecord& event, WindowRecord* window) {
    TbSystemClick(event, window);
}
inline bool SystemEdit(int command) {
    return TbSystemEdit(command);
}
[[nodiscard]] inline ResultCode ProcessHighLevelEvent(const EventRecord& event) {
    return TbAEProcessAppleEvent(event);
}
inline void SetOpenDocumentHandler(std::function<void(std::string_view path)> handler) {
    TbSetOpenDocumentHandler(std::move(handler));
}

}  // namespace toolbox

}  // namespace kz
