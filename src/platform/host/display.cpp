/*
 * Shows the emulated screen in one SDL window and brings back input, the pointer shape and the
 * clipboard. OpenDisplay starts SDL's video and makes the window; Present then copies changed
 * parts of the screen to it, while ReadDisplayInput drains the event queue. Without a window most
 * calls do nothing or report nothing, and the clipboard lives in memory. CloseDisplay undoes it
 * all, so that a later OpenDisplay starts afresh.
 */
#include "platform/host/display.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/host/sdl_input.h"

namespace kz::host {
namespace {

// Points take the vertical value first: 200 high and 320 wide.
constexpr Point kLeastWindowSize{200, 320};
// Left for the decorations that the host puts around the window.
constexpr Point kDecorationAllowance{40, 0};

SDL_Window* window = nullptr;
// Without a window the clipboard is kept in memory, as the screen is.
std::string clipboardInMemory;
SDL_Cursor* cursor = nullptr;
// What `cursor` shows now. Empty until a pointer has been set, so the first one is never taken for
// a repeat.
std::optional<Pointer> shownPointer;

// Left to itself SDL would fall back on a driver that shows nothing, and we would wait for clicks.
bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return false;

    // Hints go before SDL_InitSubSystem, since the choice of driver and the signal handlers are
    // settled there. Click-through lets the click that activates the window count as a click in it
    // too.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // An accelerated window surface is sent whole at every update.
    if (isSet("DISPLAY")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SDL_Cursor* MakeHostCursor(PointerShape shape) {
    // Indexed by the value of PointerShape, so the order here must match that enumeration.
    constexpr SDL_SystemCursor kCursors[] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_CROSSHAIR,
        SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENS,
        SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
    };
    return SDL_CreateSystemCursor(kCursors[static_cast<int>(shape)]);
}

SDL_Cursor* MakeHostCursor(PointerImage image) {
    constexpr int kSide = PointerImage::kSide;
    // The surface borrows the pixels of `image`, which lives until this function returns. SDL
    // refuses a hot spot outside the picture, hence the clamping: -3 becomes 0, and kSide becomes
    // kSide - 1.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.pixels.data(), kSide, kSide, 32, kSide * sizeof(uint32_t), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_Cursor* made =
        SDL_CreateColorCursor(surface, std::clamp<int>(image.hotSpot.h, 0, kSide - 1),
                              std::clamp<int>(image.hotSpot.v, 0, kSide - 1));
    SDL_FreeSurface(surface);
    return made;
}

}  // namespace

std::optional<Rect> UsableDisplayBounds() {
    SDL_Rect bounds;
    if (!StartVideo() || SDL_GetDisplayUsableBounds(0, &bounds) != 0) return std::nullopt;
    // A usable area 1920 wide and 1040 high gives a size of 1000 by 1920, height first. The top
    // left corner stays where it was.
    const Point size = Point{bounds.h, bounds.w} - kDecorationAllowance;
    return Rect{bounds.y, bounds.x, bounds.y + size.v, bounds.x + size.h};
}

bool OpenDisplay(const std::string& utf8Title, Point size, std::optional<Point> place) {
    // A window that is already open keeps its title, size and place; the arguments are ignored.
    if (window != nullptr) return true;
    if (!StartVideo()) return false;
    const int x = place ? place->h : SDL_WINDOWPOS_UNDEFINED;
    const int y = place ? place->v : SDL_WINDOWPOS_UNDEFINED;
    window = SDL_CreateWindow(utf8Title.c_str(), x, y, size.h, size.v, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return false;
    SDL_SetWindowMinimumSize(window, kLeastWindowSize.h, kLeastWindowSize.v);
    SDL_StartTextInput();
    return true;
}

std::optional<Point> DisplayPlace() {
    if (window == nullptr) return std::nullopt;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    return Point(y, x);
}

void CloseDisplay() {
    // The test is for video and not for a window, because UsableDisplayBounds can start SDL
    // without opening one.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_FreeCursor(std::exchange(cursor, nullptr));
    shownPointer.reset();
    if (window != nullptr) SDL_DestroyWindow(std::exchange(window, nullptr));
    SDL_Quit();
}

bool HasDisplay() {
    return window != nullptr;
}

void SetDisplayTitle(const std::string& utf8Title) {
    if (window != nullptr) SDL_SetWindowTitle(window, utf8Title.c_str());
}

void ResizeDisplay(Point size) {
    if (window != nullptr) SDL_SetWindowSize(window, size.h, size.v);
}

void RaiseDisplay() {
    if (window == nullptr) return;
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

void Present(const Surface& screen, const Region& changed) {
    if (window == nullptr || changed.IsEmpty()) return;
    // Asked for at each call, since a resize makes the earlier window surface invalid.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return;

    // The two sizes differ between a resize of the window and our hearing of it.
    const Region shown = changed & screen.bounds.Intersection({0, 0, target->h, target->w});
    std::vector<SDL_Rect> rects;
    for (const Rect& rect : shown.Rects()) {
        // The left edge is used as a pixel offset in both buffers without subtracting the screen's
        // own, so the screen's bounds must start at column 0.
        auto* into = static_cast<uint8_t*>(target->pixels) + rect.top * target->pitch +
                     rect.left * target->format->BytesPerPixel;
        SDL_ConvertPixels(rect.Width(), rect.Height(), SDL_PIXELFORMAT_RGB888,
                          screen.Row(rect.top) + rect.left * sizeof(Color), screen.rowBytes,
                          target->format->format, into, target->pitch);
        rects.push_back({rect.left, rect.top, rect.Width(), rect.Height()});
    }
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

std::vector<InputEvent> ReadDisplayInput() {
    std::vector<InputEvent> events;
    SDL_Event event;
    while (window != nullptr && SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            // The window surface still holds the last picture, so it can be sent again without the
            // screen.
            SDL_UpdateWindowSurface(window);
        }
        TranslateSdlEvent(event, events);
    }
    return events;
}

bool DisplayHasInput() {
    if (window == nullptr) return false;
    SDL_PumpEvents();
    // This looks at the queue without removing anything, so ReadDisplayInput still finds the
    // events. Types outside the range, such as changes of audio device, do not count as input.
    return SDL_HasEvents(SDL_QUIT, SDL_DROPCOMPLETE) == SDL_TRUE;
}

std::optional<int> DisplayDescriptor() {
    return window != nullptr ? ConnectionOf(window) : std::nullopt;
}

bool IsLockOn(VirtualKey key) {
    // Any key other than Caps Lock is answered with the state of Num Lock.
    return window != nullptr &&
           (SDL_GetModState() & (key == VirtualKey::CapsLock ? KMOD_CAPS : KMOD_NUM)) != 0;
}

void ShowPointer(const Pointer& pointer) {
    if (window == nullptr || shownPointer == pointer) return;
    SDL_Cursor* made = std::visit([](const auto& form) { return MakeHostCursor(form); }, pointer);
    if (made == nullptr) return;
    // The new cursor is set before the old one is freed, because SDL falls back to its default
    // cursor when the active one goes. The pointer is recorded last, so a failure above is tried
    // again at the next call.
    SDL_SetCursor(made);
    SDL_FreeCursor(std::exchange(cursor, made));
    shownPointer = pointer;
}

std::optional<std::string> ReadClipboardText() {
    if (window == nullptr) return clipboardInMemory;
    // SDL allocates this text, so SDL_free must release it; the result is a copy made before that
    // happens.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void WriteClipboardText(const std::string& text) {
    if (window == nullptr) {
        // Text kept here is not handed to the host when a window opens later.
        clipboardInMemory = text;
    } else {
        SDL_SetClipboardText(text.c_str());
    }
}

}  // namespace kz::host
