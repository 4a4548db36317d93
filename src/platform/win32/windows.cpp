// The life of native windows, their tree and their attributes.
#include "platform/win32/windows.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/desktop/compositor.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/host/display.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/win32/frame_menu.h"
#include "platform/win32/menus.h"
#include "platform/win32/tree_control.h"
#include "platform/win32/window_tree.h"

namespace kz::win32 {
namespace {

// Owns the native windows and records the registered classes, the frame, and which windows hold
// the capture and the focus. Windows live in a map keyed by their address, so IsWindow can test a
// stale pointer without reading it; parents and children point at each other without owning.
// Creation enters a window in the map and in its parent's list, then sends Create; destruction
// sends Destroy first, then unlinks and frees. Handlers can call back into this code during those
// messages, so a window must be whole before Create and until Destroy returns.
struct Tree {
    std::map<std::string, WindowProcedure, std::less<>> classes{
        {std::string(kMdiClientClass), DefWindowProc},
        {std::string(kTreeControlClass), TreeControlProcedure}};
    std::unordered_map<const Window*, std::unique_ptr<Window>> windows;
    Window* frame = nullptr;
    Window* capture = nullptr;
    Window* focus = nullptr;
};

// Never destroyed: no procedure may run while the program's globals are going away.
Tree& TheTree() {
    static auto* const tree = new Tree;
    return *tree;
}

Window* AddWindow(Window* parent, WindowProcedure procedure, uint32_t style) {
    auto owned = std::make_unique<Window>();
    Window* window = owned.get();
    window->procedure = procedure;
    window->style = style;
    window->parent = parent;
    TheTree().windows.emplace(window, std::move(owned));
    if (parent != nullptr) parent->children.insert(parent->children.begin(), window);
    return window;
}

uint32_t StyleBitsOf(const FrameStyle& frame) {
    return kChildStyle | (frame.TitleBarHeight() != 0 ? kCaptionStyle : kBorderStyle) |
           (frame.closeBox ? kSystemMenuStyle : 0) | (frame.zoomBox ? kMaximizeBoxStyle : 0) |
           (frame.sizable ? kSizingFrameStyle : 0);
}

Window* Sibling(Window* window, int distance) {
    if (window->parent == nullptr) return nullptr;
    const auto& siblings = window->parent->children;
    // Distance 1 is the next window behind, -1 the one in front; the frontmost window with -1 gets
    // index -1 and so null.
    const ptrdiff_t index = std::ranges::find(siblings, window) - siblings.begin() + distance;
    return index >= 0 && index < std::ssize(siblings) ? siblings[index] : nullptr;
}

Window* DeepestAt(Window* window, Point point) {
    if (!IsWindowVisible(window)) return nullptr;
    const bool hit = window->onDesktop ? window->onDesktop->HitTest(point) != HitArea::Nowhere
                                       : GetWindowRect(window).Contains(point);
    // The layer's windows are not cut off at the edge of their parent.
    for (Window* child : window->children) {
        if (!hit && !child->onDesktop) continue;
        if (Window* found = DeepestAt(child, point)) return found;
    }
    return hit ? window : nullptr;
}

// A null or unknown window clears the holder. The answer is the previous holder, and no message
// goes to either.
Window* Hand(Window*& holder, Window* window) {
    return std::exchange(holder, IsWindow(window) ? window : nullptr);
}

}  // namespace

bool RegisterClass(std::string_view name, WindowProcedure procedure) {
    // emplace keeps an existing entry, so registering a name again succeeds with the same
    // procedure and fails with another, which does not replace the first.
    return TheTree().classes.emplace(name, procedure).first->second == procedure;
}

WindowProcedure ProcedureOfClass(std::string_view name) {
    const auto found = TheTree().classes.find(name);
    return found != TheTree().classes.end() ? found->second : nullptr;
}

bool GetClassInfo(std::string_view name) {
    return ProcedureOfClass(name) != nullptr;
}

Window* CreateWindowEx(const WindowCreation& creation) {
    const WindowProcedure procedure = ProcedureOfClass(creation.className);
    const bool isFrame = creation.parent == nullptr;
    if (procedure == nullptr) return nullptr;
    // There is one frame at a time: a creation without a parent fails while one exists.
    if (isFrame ? TheTree().frame != nullptr : !IsWindow(creation.parent)) return nullptr;

    // Made hidden even if asked to be visible, so that ShowWindow below sees the change and opens
    // the display for a frame.
    Window* window = AddWindow(creation.parent, procedure, creation.style & ~kVisibleStyle);
    window->text = creation.title;
    window->id = creation.id;
    window->rect = creation.rect;
    if (isFrame) {
        TheTree().frame = window;
        if (!creation.rect.IsEmpty()) ResizeScreen(creation.rect.Width(), creation.rect.Height());
        SetMenu(window, creation.menu);
    }
    // Sent once title, id, rectangle and menu are in place, so the handler can read them.
    SendMessage(window, Message::Create);
    if ((creation.style & kVisibleStyle) != 0) ShowWindow(window, ShowCommand::Show);
    return window;
}

Window* CreateDesktopWindow(Window* parent, WindowProcedure procedure, FrameStyle style,
                            const Rect& content) {
    Window* window = AddWindow(parent, procedure, StyleBitsOf(style));
    // Attached before Create is sent, so placement calls from the handler already take the layer's
    // path.
    window->onDesktop = std::make_unique<DesktopWindow>(style, content, StackLevel::Document);
    SendMessage(window, Message::Create);
    return window;
}

void DestroyWindow(Window* window) {
    // The flag stops a handler that destroys its own window, or an ancestor, from destroying it
    // twice; the outermost call frees it.
    if (!IsWindow(window) || std::exchange(window->beingDestroyed, true)) return;
    if (window->changed != nullptr) window->changed(window);
    SendMessage(window, Message::Destroy);
    // A copy, because each destroyed child erases itself from the list.
    for (Window* child : std::vector(window->children)) DestroyWindow(child);
    // Any that are left are in the middle of their own destruction.
    for (Window* child : window->children) child->parent = nullptr;

    Tree& tree = TheTree();
    if (window == tree.frame) DestroyFrameMenus(window);
    for (Window** holder : {&tree.frame, &tree.capture, &tree.focus}) {
        if (*holder == window) *holder = nullptr;
    }
    // The parent is null here if a handler of this window destroyed it first; its list is gone by
    // then.
    if (window->parent != nullptr) std::erase(window->parent->children, window);
    tree.windows.erase(window);
}

bool IsWindow(const Window* window) {
    return TheTree().windows.contains(window);
}

Window* GetForegroundWindow() {
    return TheTree().frame;
}

Window* GetWindow(Window* window, Relative relative) {
    if (!IsWindow(window) || relative == Relative::Owner) return nullptr;
    if (relative != Relative::Child) return Sibling(window, relative == Relative::Next ? 1 : -1);
    return window->children.empty() ? nullptr : window->children.front();
}

Window* GetParent(Window* window) {
    return IsWindow(window) ? window->parent : nullptr;
}

Window* WindowFromPoint(Point point) {
    Window* frame = TheTree().frame;
    if (frame == nullptr || !ScreenSurface().bounds.Contains(point)) return nullptr;
    // The menu bar belongs to the frame even where a child lies over it.
    if (MenuBarRect().Contains(point)) return frame;
    for (Window* child : frame->children) {
        if (Window* found = DeepestAt(child, point)) return found;
    }
    return frame;
}

void PlaceBehind(Window* window, Window* sibling) {
    if (window->parent == nullptr || sibling == window) return;
    auto& siblings = window->parent->children;
    // Taken out before the search, as erasing shifts the rest: with A, B, C, placing A behind B
    // leaves B, C and then gives B, A, C. A null or foreign sibling is not found and sends the
    // window to the front.
    std::erase(siblings, window);
    const auto found = std::ranges::find(siblings, sibling);
    const bool toFront = found == siblings.end();
    siblings.insert(toFront ? siblings.begin() : found + 1, window);
    if (window->onDesktop) {
        StackBehind(*window->onDesktop, toFront ? nullptr : sibling->onDesktop.get());
    }
}

intptr_t GetWindowLong(Window* window, WindowValue which) {
    if (!IsWindow(window)) return 0;
    switch (which) {
        case WindowValue::Procedure: return reinterpret_cast<intptr_t>(window->procedure);
        case WindowValue::Style:
            // Layer windows keep their visibility in the DesktopWindow, not in `style`, so it is
            // merged in here.
            return window->style | (IsWindowVisible(window) ? kVisibleStyle : 0);
        case WindowValue::Id: return window->id;
        case WindowValue::UserData: return window->userData;
    }
    return 0;
}

intptr_t SetWindowLong(Window* window, WindowValue which, intptr_t value) {
    if (!IsWindow(window)) return 0;
    const intptr_t previous = GetWindowLong(window, which);
    if (which == WindowValue::Procedure)
        window->procedure = reinterpret_cast<WindowProcedure>(value);
    if (which == WindowValue::Style) window->style = static_cast<uint32_t>(value);
    if (which == WindowValue::Id) window->id = value;
    if (which == WindowValue::UserData) window->userData = value;
    return previous;
}

// The answer lets a new procedure pass on what it does not handle to the one it replaced.
WindowProcedure SetWindowProcedure(Window* window, WindowProcedure procedure) {
    return reinterpret_cast<WindowProcedure>(
        SetWindowLong(window, WindowValue::Procedure, reinterpret_cast<intptr_t>(procedure)));
}

std::string GetWindowText(Window* window) {
    return IsWindow(window) ? window->text : "";
}

void SetWindowText(Window* window, std::string_view text) {
    if (!IsWindow(window)) return;
    window->text = text;
    // Three encodings meet: the window keeps the Windows text, the layer takes Mac Roman and the
    // host UTF-8.
    const std::string title = WindowsToMacText(text);
    if (window->onDesktop) window->onDesktop->SetTitle(title);
    if (window == TheTree().frame) host::SetDisplayTitle(MacRomanToUtf8(title));
}

void UpdateWindow(Window* /*window*/) {
    // Refreshes the whole screen whichever window is given, null included.
    RefreshScreen();
}

Window* SetCapture(Window* window) {
    return Hand(TheTree().capture, window);
}

Window* SetFocus(Window* window) {
    return Hand(TheTree().focus, window);
}

Window* GetCapture() {
    return TheTree().capture;
}

Window* GetFocus() {
    return TheTree().focus;
}

}  // namespace kz::win32
