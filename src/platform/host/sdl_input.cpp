/*
 * Translates SDL events into input events at the end of the caller's list. TranslateSdlEvent
 * chooses by type and leaves keys, buttons, window changes and dropped files to the helpers above
 * it. One SDL event may add nothing, one entry or several, and a dropped file may extend the last
 * entry instead. Positions and sizes are given vertical first, so y comes before x.
 */
#include "platform/host/sdl_input.h"

#include <SDL.h>

#include "platform/toolbox/character_sets.h"

namespace kz::host {
namespace {

using enum VirtualKey;

// The right Alt key is left out: most layouts type characters with it.
constexpr std::pair<SDL_Keycode, VirtualKey> kNamedKeys[] = {
    {SDLK_BACKSPACE, Backspace},
    {SDLK_TAB, Tab},
    {SDLK_RETURN, Return},
    {SDLK_KP_ENTER, KeypadEnter},
    {SDLK_LSHIFT, Shift},
    {SDLK_RSHIFT, Shift},
    {SDLK_LCTRL, Control},
    {SDLK_RCTRL, Control},
    {SDLK_LALT, Alt},
    {SDLK_LGUI, Super},
    {SDLK_RGUI, Super},
    {SDLK_APPLICATION, ContextMenu},
    {SDLK_ESCAPE, Escape},
    {SDLK_SPACE, Space},
    {SDLK_PAGEUP, PageUp},
    {SDLK_PAGEDOWN, PageDown},
    {SDLK_END, End},
    {SDLK_HOME, Home},
    {SDLK_LEFT, Left},
    {SDLK_UP, Up},
    {SDLK_RIGHT, Right},
    {SDLK_DOWN, Down},
    {SDLK_INSERT, Insert},
    {SDLK_DELETE, Delete},
    {SDLK_KP_0, Keypad0},
    {SDLK_KP_MULTIPLY, KeypadTimes},
    {SDLK_KP_PLUS, KeypadPlus},
    {SDLK_KP_MINUS, KeypadMinus},
    {SDLK_KP_PERIOD, KeypadPoint},
    {SDLK_KP_DIVIDE, KeypadDivide},
    {SDLK_SEMICOLON, Semicolon},
    {SDLK_EQUALS, Equals},
    {SDLK_COMMA, Comma},
    {SDLK_MINUS, Minus},
    {SDLK_PERIOD, Period},
    {SDLK_SLASH, Slash},
    {SDLK_BACKQUOTE, Backquote},
    {SDLK_LEFTBRACKET, LeftBracket},
    {SDLK_BACKSLASH, Backslash},
    {SDLK_RIGHTBRACKET, RightBracket},
    {SDLK_QUOTE, Quote},
};

// Runs of consecutive codes are mapped by arithmetic, and the rest are looked up in the table. A
// key found in neither gives None, and its event is still reported.
VirtualKey KeyOf(SDL_Keycode code) {
    // SDL numbers letter keys by their small letters, VirtualKey by capitals: SDLK_c, 99, becomes
    // 67, 'C'.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<VirtualKey>(code - SDLK_a + 'A');
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<VirtualKey>(code);
    if (code >= SDLK_F1 && code <= SDLK_F12) return FunctionKey(code - SDLK_F1 + 1);
    // SDL's codes for F13 and up do not follow on from F12, so they are a run of their own.
    if (code >= SDLK_F13 && code <= SDLK_F15) return FunctionKey(code - SDLK_F13 + 13);
    // SDL puts the keypad's 0 after its 9, outside this run, so the table has it.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return KeypadDigit(code - SDLK_KP_1 + 1);
    for (const auto& [known, key] : kNamedKeys) {
        if (known == code) return key;
    }
    return None;
}

void AddButton(const SDL_MouseButtonEvent& event, std::vector<InputEvent>& events) {
    // Other buttons, such as the middle one, add nothing.
    if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
    events.push_back(
        {.kind = event.state == SDL_PRESSED ? InputKind::ButtonDown : InputKind::ButtonUp,
         .where = {event.y, event.x},
         .key = event.button == SDL_BUTTON_LEFT ? LeftButton : RightButton});
}

void AddWindowChange(const SDL_WindowEvent& event, std::vector<InputEvent>& events) {
    // SDL sends this for every change of size, by the user or by the program.
    // SDL_WINDOWEVENT_RESIZED can come in addition and is left alone, so that a resize is not
    // reported twice.
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        events.push_back({.kind = InputKind::Resize, .where = {event.data2, event.data1}});
    }
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.push_back({InputKind::FocusGained});
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) events.push_back({InputKind::FocusLost});
    if (event.event == SDL_WINDOWEVENT_CLOSE) events.push_back({InputKind::CloseBox});
}

// SDL sends one event for each file. Files that arrive in a row are gathered into one Drop: two of
// them give one entry with two paths, unless another entry comes between them or the list is
// emptied.
void AddDroppedFile(char* path, std::vector<InputEvent>& events) {
    if (events.empty() || events.back().kind != InputKind::Drop)
        events.push_back({InputKind::Drop});
    events.back().paths.emplace_back(path);
    // SDL hands the string over to the receiver, which has to free it once the path is copied.
    SDL_free(path);
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& events) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            events.push_back(
                {.kind = InputKind::MouseMove, .where = {event.motion.y, event.motion.x}});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return AddButton(event.button, events);
        case SDL_MOUSEWHEEL:
            events.push_back({.kind = InputKind::Wheel, .notches = event.wheel.y});
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            events.push_back(
                {.kind = event.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp,
                 .key = KeyOf(event.key.keysym.sym),
                 .repeats = event.key.repeat != 0});
            return;
        case SDL_TEXTINPUT:
            // One SDL event can carry several characters, and each becomes an entry.
            // TakeUtf8Character takes its bytes off the front of the view, which is what ends the
            // loop.
            for (std::string_view text = event.text.text; !text.empty();) {
                events.push_back({.kind = InputKind::Text, .character = TakeUtf8Character(text)});
            }
            return;
        case SDL_WINDOWEVENT: return AddWindowChange(event.window, events);
        case SDL_DROPFILE: return AddDroppedFile(event.drop.file, events);
        // Dropped text is not used, but its memory comes with the event and must be freed all the
        // same.
        case SDL_DROPTEXT: return SDL_free(event.drop.file);
        default: return;
    }
}

}  // namespace kz::host
