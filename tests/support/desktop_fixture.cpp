/*
 * Breaks a user's gestures down into single input records, and gives tests a screen and an event
 * loop to play them against. Mouse gestures are built from Press, MoveTo and Release, typing from
 * a key going down, its text and the key coming up. The records are played in the order they were
 * queued, so the order of calls within a gesture is the order the program sees. The capture
 * functions refresh the screen before they read it.
 */
#include "support/desktop_fixture.h"

#include <cctype>
#include <cstdlib>

#include "platform/desktop/compositor.h"
#include "platform/desktop/input.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/host/png_file.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "support/test_folders.h"

namespace kz::test {
namespace user {
namespace {

// kControlKey is not in the table, as it chooses the mouse button in ButtonFor. kCommandKey |
// kShiftKey sends Control, then Shift, in both directions.
void MoveModifiers(InputKind direction, EventModifiers modifiers) {
    constexpr std::pair<EventModifiers, VirtualKey> kKeys[] = {{kCommandKey, VirtualKey::Control},
                                                               {kShiftKey, VirtualKey::Shift},
                                                               {kOptionKey, VirtualKey::Alt}};
    for (const auto& [modifier, key] : kKeys) {
        if ((modifiers & modifier) != 0) ScriptInput({.kind = direction, .key = key});
    }
}

VirtualKey ButtonFor(EventModifiers modifiers) {
    return (modifiers & kControlKey) != 0 ? VirtualKey::RightButton : VirtualKey::LeftButton;
}

// Letters and digits use their upper-case code as the key, so 'a' and 'A' share one. Other
// characters, such as an accented letter, get None and reach the program through their text alone.
VirtualKey KeyFor(char32_t character) {
    if (character == '\n' || character == '\r') return VirtualKey::Return;
    if (character == '\t') return VirtualKey::Tab;
    if (character == ' ') return VirtualKey::Space;
    if (character == '.') return VirtualKey::Period;
    // The bound comes first because isalnum is defined only for values that fit an unsigned char,
    // and for EOF.
    const bool hasOwnKey = character < 128 && std::isalnum(static_cast<int>(character)) != 0;
    return hasOwnKey ? static_cast<VirtualKey>(std::toupper(static_cast<int>(character)))
                     : VirtualKey::None;
}

}  // namespace

void MoveTo(Point where) {
    ScriptInput({.kind = InputKind::MouseMove, .where = where});
}

void Press(Point where, EventModifiers modifiers) {
    MoveTo(where);
    // Modifiers go down before the button and, in Release, come up after it, so they are held at
    // both ends of the click. Release needs the same modifiers as Press, or another button would
    // come up.
    MoveModifiers(InputKind::KeyDown, modifiers);
    ScriptInput({.kind = InputKind::ButtonDown, .where = where, .key = ButtonFor(modifiers)});
    // Gives the program time to start tracking before the mouse moves on.
    MoveTo(where);
}

void Release(Point where, EventModifiers modifiers) {
    ScriptInput({.kind = InputKind::ButtonUp, .where = where, .key = ButtonFor(modifiers)});
    MoveModifiers(InputKind::KeyUp, modifiers);
}

void Click(Point where, EventModifiers modifiers) {
    Drag({where}, modifiers);
}

void DoubleClick(Point where) {
    Click(where);
    Click(where);
}

// The path needs at least one point. For {a, b, c} this presses at a, moves to b and c, and
// releases at c; for a single point the loop does nothing, which makes a click.
void Drag(const std::vector<Point>& path, EventModifiers modifiers) {
    Press(path.front(), modifiers);
    for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
    Release(path.back(), modifiers);
}

void TurnWheel(int notchesAway) {
    ScriptInput({.kind = InputKind::Wheel, .notches = notchesAway});
}

void Type(std::string_view text) {
    while (!text.empty()) {
        // Takes the character off the front of `text`, which is what ends the loop.
        const char32_t character = TakeUtf8Character(text);
        ScriptInput({.kind = InputKind::KeyDown, .key = KeyFor(character)});
        // Return and Tab lie below the space and send their key without any text.
        if (character >= ' ') ScriptInput({.kind = InputKind::Text, .character = character});
        ScriptInput({.kind = InputKind::KeyUp, .key = KeyFor(character)});
    }
}

void HitKey(VirtualKey key, EventModifiers modifiers) {
    MoveModifiers(InputKind::KeyDown, modifiers);
    ScriptInput({.kind = InputKind::KeyDown, .key = key});
    // Space is the only key that brings text here, so a Shortcut with a letter types nothing.
    if (key == VirtualKey::Space) ScriptInput({.kind = InputKind::Text, .character = ' '});
    ScriptInput({.kind = InputKind::KeyUp, .key = key});
    MoveModifiers(InputKind::KeyUp, modifiers);
}

void Shortcut(char character, EventModifiers modifiers) {
    HitKey(KeyFor(character), modifiers | kCommandKey);
}

void ChooseFromMenuBar(int titleIndex, char itemInitial) {
    Click(MenuTitleRect(titleIndex).Center());
    // The view points at the parameter, which is fine because Type has read it all before it
    // returns.
    Type({&itemInitial, 1});
}

void ResizeFrame(int width, int height) {
    // A Point is vertical first, hence the height before the width.
    ScriptInput({.kind = InputKind::Resize, .where = {height, width}});
}

void CloseFrame() {
    ScriptInput({InputKind::CloseBox});
}

void Then(std::function<void()> action) {
    ScriptAction(std::move(action));
}

bool IsFinished() {
    return !IsInputPending();
}

}  // namespace user

Color ScreenColor(Point where) {
    RefreshScreen();
    return ScreenSurface().ColorAt(where);
}

Image CaptureScreen() {
    RefreshScreen();
    return *Image::CopyOf(ScreenSurface(), ScreenSurface().bounds);
}

// The capture must have the size and row layout of the present screen, so take a new one after a
// resize. Rows with equal bytes are skipped as a whole; in the others each differing pixel becomes
// a rect of its own, so row 3, column 5 gives (3, 5, 4, 6).
Region ChangedSince(const Image& capture) {
    RefreshScreen();
    const Surface& screen = ScreenSurface();
    std::vector<Rect> changed;
    for (int v = 0; v < screen.bounds.bottom; ++v) {
        if (std::memcmp(screen.Row(v), capture.Row(v), screen.rowBytes) == 0) continue;
        for (int h = 0; h < screen.bounds.right; ++h) {
            if (screen.ColorAt({v, h}) != capture.ColorAt({v, h}))
                changed.emplace_back(v, h, v + 1, h + 1);
        }
    }
    return Region::UnionOf(changed);
}

std::string SaveScreenshot(const std::string& name) {
    const char* folder = std::getenv("KZ_SCREENSHOTS");
    const std::string path = (folder != nullptr ? folder : ScratchFolder()) / (name + ".png");
    RefreshScreen();
    EXPECT_TRUE(host::SavePng(ScreenSurface(), path)) << path;
    return path;
}

DesktopTest::DesktopTest() {
    // The screen gets its size before the windows and menus are set up on it.
    ResizeScreen(1024, 768);
    toolbox::InitializeWindows();
    toolbox::InitializeMenus();
}

DesktopTest::~DesktopTest() {
    toolbox::ShutdownLayer();
}

WindowPtr DesktopTest::OpenWindow(const Rect& bounds, PStringView title, int16_t definition) {
    return toolbox::NewColorWindow(nullptr, bounds, title, WindowShown::Yes, definition,
                                   kInFrontOfAll, CloseBox::With, 0);
}

EventRecord DesktopTest::NextEvent(EventMask mask) {
    EventRecord event;
    while (!toolbox::GetNextEvent(mask, event) && !user::IsFinished()) continue;
    return event;
}

void DesktopTest::RunEventLoop(const std::function<void(const EventRecord&)>& handle) {
    // NextEvent answers a null event once the script has run out, and that ends the loop.
    for (EventRecord event = NextEvent(); event.what != EventKind::Null; event = NextEvent()) {
        if (handle) handle(event);
        if (event.what != EventKind::Update) continue;
        // An update event keeps coming until the window's update region is emptied, which this
        // pair does; without it the loop might not end. The handler has had its turn by then, so
        // it can still draw the update itself.
        toolbox::BeginUpdate(event.Window());
        toolbox::EndUpdate(event.Window());
    }
}

}  // namespace kz::test
