/*
 * Keeps an off-screen scene of the desktop and its windows and brings the screen up to date from
 * it. Moves, changes of order and drawing in windows gather as damage; RefreshScreen repaints the
 * scene there, carries it to the screen and presents the result. Where the desktop port has drawn,
 * which marks records, the scene is exchanged by exclusive-or instead of being copied.
 */
#include "platform/desktop/compositor.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/check.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"
#include "platform/host/display.h"
#include "platform/toolbox/drawing/screen.h"

namespace kz {
namespace {

struct Compositor {
    std::vector<DesktopWindow*> stack;  // front to back
    Image scene;                        // the screen without the desktop port's marks
    Region damage;
    Region marks;
    int holds = 0;
};

// Never destroyed: windows that outlive main still leave the stack.
Compositor& State() {
    static auto* const state = new Compositor;
    return *state;
}

void PaintScene(const Rect& rect) {
    const auto& stack = State().stack;
    // The frontmost window that hides the rectangle makes painting anything behind it needless.
    // With A, B, C from the front and B hiding it, B is painted, then A.
    auto rearmost = std::ranges::find_if(stack, [&](auto* window) { return window->Hides(rect); });
    if (rearmost == stack.end()) {
        Painter(State().scene).Fill(rect, theme::kDesktop);
    } else {
        ++rearmost;
    }
    while (rearmost != stack.begin()) (*--rearmost)->PaintOnto(State().scene, rect);
}

void XorSceneIntoScreen(const Region& area) {
    for (const Rect& rect : area.Rects()) {
        for (int v = rect.top; v < rect.bottom; ++v) {
            const Color* from = PixelAt(State().scene, rect.left, v);
            Color* into = PixelAt(ScreenSurface(), rect.left, v);
            for (int i = 0; i < rect.Width(); ++i) into[i] ^= from[i];
        }
    }
}

void CopySceneToScreen(const Region& area) {
    for (const Rect& rect : area.Rects()) {
        for (int v = rect.top; v < rect.bottom; ++v) {
            std::memcpy(PixelAt(ScreenSurface(), rect.left, v),
                        PixelAt(State().scene, rect.left, v), rect.Width() * sizeof(Color));
        }
    }
}

void FitSceneToScreen() {
    Compositor& state = State();
    const Rect& bounds = ScreenSurface().bounds;
    if (state.scene.bounds == bounds) return;
    std::optional<Image> scene = Image::Create(bounds, 32);
    if (!scene) Fatal("no memory for the screen");
    state.scene = std::move(*scene);
    // A scene of another size starts afresh: all of it is damage, and the marks made so far are
    // forgotten.
    state.damage = bounds;
    state.marks = {};
    TakeScreenChanges();
}

}  // namespace

void StackBehind(DesktopWindow& window, const DesktopWindow* inFront) {
    auto& stack = State().stack;
    const std::vector<DesktopWindow*> before = stack;
    std::erase(stack, &window);
    // Null is not in the stack, so it leads to the search by level: among levels 3, 2, 2, 1 a
    // window of level 2 goes to index 1, before its equals.
    auto place = std::ranges::find(stack, inFront);
    if (place != stack.end()) {
        ++place;
    } else {
        place = std::ranges::find_if(stack,
                                     [&](auto* other) { return other->Level() <= window.Level(); });
    }
    stack.insert(place, &window);
    if (window.IsVisible() && stack != before) DamageScreen(window.Extent());
}

void Unstack(DesktopWindow& window) {
    if (window.IsVisible()) DamageScreen(window.Extent());
    std::erase(State().stack, &window);
}

void DamageScreen(const Rect& rect) {
    State().damage |= rect;
}

void WipeDesktopMarks() {
    Compositor& state = State();
    if (ScreenHasChanged()) state.marks |= TakeScreenChanges();
    // Moving the marks into the damage makes the next refresh copy the scene over them instead of
    // preserving them.
    if (!state.marks.IsEmpty()) state.damage |= std::exchange(state.marks, {});
}

Region RefreshScreen() {
    Compositor& state = State();
    if (state.holds > 0) return {};
    FitSceneToScreen();
    for (DesktopWindow* window : state.stack) {
        const Region changed = window->TakeChanges();
        if (!changed.IsEmpty()) state.damage |= changed;
    }
    if (state.damage.IsEmpty() && !ScreenHasChanged()) return {};

    const Region freshMarks = TakeScreenChanges();
    state.marks |= freshMarks;
    // Clipped because windows may reach off the screen, where there are no pixels to touch.
    const Region damage = std::exchange(state.damage, {}) & state.scene.bounds;
    const Region marked = damage & state.marks;

    // The first pass takes the old scene out and leaves the marks alone; the second, after the
    // repainting, puts the new scene in. An old pixel of 0x0F shown as 0xF0 leaves the mark 0xFF,
    // which over a new 0x33 shows as 0xCC.
    XorSceneIntoScreen(marked);
    for (const Rect& rect : damage.Rects()) PaintScene(rect);
    XorSceneIntoScreen(marked);
    CopySceneToScreen(damage - marked);

    const Region changed = damage | freshMarks;
    host::Present(ScreenSurface(), changed);
    return changed;
}

void HoldScreen() {
    ++State().holds;
}

void ReleaseScreen() {
    // A release without a hold leaves the count at 0.
    State().holds = std::max(State().holds - 1, 0);
}

}  // namespace kz
