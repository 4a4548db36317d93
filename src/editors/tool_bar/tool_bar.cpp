// The tool bar's buttons are rebuilt from the menu bar; each keeps its menu id and item, so a
// button always chooses what its item chooses now, whatever the menus became since it was drawn.
#include "editors/tool_bar/tool_bar.h"

#include <algorithm>
#include <optional>

#include "editors/process_hooks.h"
#include "editors/tip_window.h"
#include "platform/byte_io.h"
#include "platform/desktop/theme.h"
#include "platform/graphics/color.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_number.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/looks/grey_look.h"
#include "ui/toolkit/pictures/picture_library.h"

namespace kz {

// Null means the bar is hidden, and the idle, draw, click and tip hooks below return at once on
// it.
WindowRecord* ToolBarWindow = nullptr;

namespace {

// A shown button is 24 pixels wide and the next one starts 23 pixels later, so that neighbours
// share an edge; the buttons of another menu start 6 pixels further, and a gap entry adds 4.
constexpr int kButtonWidth = 24;
// One less than the width: a button at 6 to 30 is followed by one at 29 to 53, so both draw column
// 29.
constexpr int kButtonStep = 23;
constexpr int kMenuGap = 6;
constexpr int kGapEntryWidth = 4;
constexpr int kBevelTop = 6;
constexpr int kBevelBottom = 28;
// What counts as a press, and what as resting over a button for its tip.
constexpr int kClickTop = 3;
constexpr int kClickBottom = 29;
constexpr int kTipTop = 6;
constexpr int kTipBottom = 22;
// These insets keep the hit areas of neighbours apart. Buttons at 6 to 30 and 29 to 53 answer to 8
// to 26 and 31 to 49, so a point on the shared edge hits neither.
constexpr int kHitInsetLeft = 2;
constexpr int kHitInsetRight = 4;
// Ticks are sixtieths of a second, so the menus are looked at about twice a second.
constexpr int32_t kIdleCheckTicks = 30;

constexpr RGBColor kTopLineGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Picture references of a registered list.
constexpr int32_t kPictureReferenceKind = 0x10000;
constexpr int32_t kPictResourceKind = 1;
constexpr int32_t kLibraryPictureKind = 2;

// The registry holds at most one of these for a menu id, because SetMenuToolIcons erases the old
// entry before it adds the new one.
struct RegisteredIcons {
    int16_t menuId;
    std::vector<MenuToolIcon> icons;
};

// Showing and hiding the bar both reset this as a whole, so nothing that has to outlive the window
// belongs here.
struct ToolBarState {
    std::vector<ToolButton> buttons;
    // The menus of the bar when the buttons were built; empty until they are.
    std::vector<int16_t> builtFromMenus;
    // True from the start, so the first idle after a reset builds the buttons without waiting for
    // the check interval.
    bool rebuildDue = true;
    uint32_t lastCheck = 0;
};

ToolBarState Bar;
// Kept apart from Bar because it must survive hiding: lists registered while no bar shows are used
// when it is next built.
std::vector<RegisteredIcons> Registry;

// Only sets a mark that ToolBarIdle acts on, so several lists registered in a row cost one build.
void ScheduleRebuild() {
    Bar.rebuildDue = true;
}

std::vector<int16_t> CurrentBarMenus() {
    std::vector<int16_t> ids;
    for (const MenuHandle menu : toolbox::GetMenuBarMenus()) ids.push_back((*menu)->id);
    return ids;
}

// Bit 0 of the flags stands for the whole menu and bit n for item n: with flags 0b1011, items 1
// and 3 are enabled and item 2 is not. Items past kLastFlaggedMenuItem have no bit, so their state
// is read from the item's style instead of shifting too far.
bool IsMenuItemEnabled(MenuHandle menu, int item) {
    const uint32_t flags = (*menu)->enableFlags;
    if ((flags & 1) == 0) return false;
    if (item <= kLastFlaggedMenuItem) return (flags >> item & 1) != 0;
    return (toolbox::GetMenuItemStyle(menu, item) & kDisabledItemStyle) == 0;
}

// The 'Micn' resource of the menu, which the resource layer lends in the machine's order, as
// entries of a registered list. Empty when there is none or it
// is cut short.
std::vector<MenuToolIcon> ResourceIcons(int16_t menuId) {
    std::vector<MenuToolIcon> icons;
    const Handle resource = toolbox::GetResource(kMenuToolIconsType, menuId);
    if (resource == nullptr) return icons;
    ByteReader reader(HandleBytes(resource), kNativeOrder);
    const int count = reader.I16();
    for (int entry = 0; entry < count && reader.Ok(); ++entry) {
        const int16_t item = reader.I16();
        const int16_t icon = reader.I16();
        // An entry is added only when both of its numbers were read, so a pair cut in half is
        // dropped while the pairs before it stay.
        if (reader.Ok()) icons.push_back({item, icon});
    }
    return icons;
}

// The pointer leads into Registry and is good only until a list is next set or removed. Null sends
// the caller to the menu's resource.
const RegisteredIcons* FindRegistered(int16_t menuId) {
    const auto found = std::ranges::find(Registry, menuId, &RegisteredIcons::menuId);
    return found != Registry.end() ? &*found : nullptr;
}

// Lays the buttons out from left to right, with h as the next free position. For a menu with item
// 1, a gap and item 2, then a menu with one item: the first button is at 6 to 30 and h becomes 29,
// the gap makes it 33, the second is at 33 to 57, and the other menu's button is at 62 to 86.
void BuildToolButtons() {
    Bar.buttons.clear();
    int h = 0;
    int16_t lastShownMenu = 0;
    for (const MenuHandle menu : toolbox::GetMenuBarMenus()) {
        const int16_t menuId = (*menu)->id;
        const RegisteredIcons* registered = FindRegistered(menuId);
        const std::vector<MenuToolIcon> icons =
            registered != nullptr ? registered->icons : ResourceIcons(menuId);
        for (const MenuToolIcon& entry : icons) {
            ToolButton button{.menuId = menuId,
                              .item = entry.item,
                              .enabled = IsMenuItemEnabled(menu, entry.item),
                              .fromResource = registered == nullptr,
                              .picture = entry.picture};
            // An item that only opens a submenu has nothing to choose, so it gets no button and
            // takes no room.
            const bool opensSubmenu =
                toolbox::GetMenuItemCommandKey(menu, entry.item) == kSubmenuKey;
            if (entry.item == 0) h += kGapEntryWidth;
            button.shown = entry.item != 0 && !opensSubmenu;
            if (button.shown) {
                // Added at a menu's first shown button, not where the menu begins, so a menu
                // without shown buttons adds no such gap.
                if (lastShownMenu != menuId) h += kMenuGap;
                lastShownMenu = menuId;
                button.left = static_cast<int16_t>(h);
                button.right = static_cast<int16_t>(h + kButtonWidth);
                h += kButtonStep;
            }
            // Gaps and submenu items go into the list too, with `shown` false and no position.
            // Code that walks the list must skip them.
            Bar.buttons.push_back(button);
        }
    }
    Bar.builtFromMenus = CurrentBarMenus();
    Bar.rebuildDue = false;
}

// Whether a shown button's state changed.
bool RefreshEnabledFlags() {
    bool changed = false;
    for (ToolButton& button : Bar.buttons) {
        if (!button.shown) continue;
        const MenuHandle menu = toolbox::GetMenuHandle(button.menuId);
        // The menu is looked up again by its id because it may have left the menu bar since the
        // build; its buttons then count as disabled.
        const bool enabled = menu != nullptr && IsMenuItemEnabled(menu, button.item);
        // There is no early exit at the first difference: every shown button must get its new
        // state before the redraw.
        changed |= enabled != button.enabled;
        button.enabled = enabled;
    }
    return changed;
}

Rect BevelRect(const ToolButton& button) {
    return {kBevelTop, button.left, kBevelBottom, button.right};
}

// An icon keeps its own size, in the middle of the button.
Rect CentredIn(const Rect& area, const Rect& size) {
    // An icon larger than the area is cut down to the area's size. Inside a button at 6 to 30 the
    // area is 22 by 20, from (7, 7), so a 16 by 16 icon lands 3 pixels in and 2 down, with its
    // left at 10 and its top at 9.
    const int width = std::min(size.right - size.left, area.right - area.left);
    const int height = std::min(size.bottom - size.top, area.bottom - area.top);
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    return {static_cast<int16_t>(top), static_cast<int16_t>(left),
            static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
}

void DrawButtonPicture(const ToolButton& button, const Rect& inside) {
    if (button.fromResource || button.picture < kPictureReferenceKind) {
        ColorIcon* icon = toolbox::GetColorIcon(button.picture);
        if (icon == nullptr) return;
        toolbox::PlotColorIcon(CentredIn(inside, icon->Bounds()), icon);
        // The icon is fetched anew for each drawing and belongs to this function, so it must be
        // disposed of here.
        toolbox::DisposeColorIcon(icon);
        return;
    }
    // The low 16 bits are the id and the rest is the kind: 0x20005 gives kind 2 and id 5. The cast
    // keeps negative ids, so 0xFFFF becomes -1.
    const auto id = static_cast<int16_t>(button.picture & 0xFFFF);
    switch (button.picture / kPictureReferenceKind) {
        case kPictResourceKind:
            if (const Handle picture = toolbox::GetPicture(id))
                toolbox::DrawPicture(picture, inside);
            break;
        case kLibraryPictureKind:
            if (const Handle picture = AcquireCachedPicture(id, "")) {
                toolbox::DrawPicture(picture, inside);
                // Pairs with the acquire above; it belongs inside the `if`, since nothing was
                // acquired when the handle is null.
                ReleaseCachedPicture(id);
            }
            break;
        default: break;
    }
}

// A disabled icon shows through a grey veil of the bar's colour.
void DimRect(const Rect& rect) {
    const ScopedPen pen;
    toolbox::SetForegroundColor(toolbox::GetSystemColor(SystemColor::ButtonFace));
    // With this mode the grey pattern paints only its set pixels in the face colour and leaves the
    // icon visible between them.
    toolbox::SetPenMode(TransferMode::PatternOr);
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::PaintRect(rect);
}

// Draws into the current port, so callers select the bar's window first. The face is erased before
// the picture because a press moves the picture by one pixel and would leave traces of the old
// one; the veil comes last, over the picture and moved with it.
void DrawButton(const ToolButton& button, Press press) {
    const Rect bevel = BevelRect(button);
    const ScopedColors colors;
    toolbox::SetBackgroundColor(toolbox::GetSystemColor(SystemColor::ButtonFace));
    toolbox::EraseRect(bevel);
    looks::DrawGreyBevelEdges(bevel, press);
    const int shift = press == Press::Pressed ? 1 : 0;
    Rect inside = bevel.Inset(1, 1).Moved(shift, shift);
    DrawButtonPicture(button, inside);
    if (!button.enabled) DimRect(inside);
}

// The shown button whose area between `top` and `bottom` holds the point, in bar coordinates.
ToolButton* ButtonAt(Point where, int top, int bottom) {
    for (ToolButton& button : Bar.buttons) {
        if (!button.shown) continue;
        const Rect area{
            static_cast<int16_t>(top), static_cast<int16_t>(button.left + kHitInsetLeft),
            static_cast<int16_t>(bottom), static_cast<int16_t>(button.right - kHitInsetRight)};
        // The pointer leads into Bar.buttons and does not survive a rebuild.
        if (area.Contains(where)) return &button;
    }
    return nullptr;
}

// Follows the mouse while it is down, pressed over the button and raised off it. Answers whether it
// was released over it.
bool TrackButton(const ToolButton& button) {
    // Once the button is held, its full bevel counts, which is wider than the area that ButtonAt
    // accepts for the first press.
    const Rect area = BevelRect(button);
    bool inside = true;
    DrawButton(button, Press::Pressed);
    while (toolbox::StillDown()) {
        const bool now = area.Contains(toolbox::GetMouse());
        // Redraws only when the mouse crosses the edge, so the button does not flicker while it is
        // held.
        if (now == inside) continue;
        inside = now;
        DrawButton(button, PressedWhen(inside));
    }
    // When the mouse ended outside, the loop has already drawn the button raised.
    if (inside) DrawButton(button, Press::Released);
    return inside;
}

PString255 MenuItemText(int16_t menuId, int16_t item) {
    // The text in the menu's resource comes first; the live menu is asked only when there is no
    // resource or its text is empty. The text is copied out before the resource is released.
    if (const MenuHandle stored = toolbox::GetMenu(menuId)) {
        PString255 text = toolbox::GetMenuItemText(stored, item);
        toolbox::ReleaseResource(reinterpret_cast<Handle>(stored));
        if (!text.empty()) return text;
    }
    return toolbox::GetMenuItemText(toolbox::GetMenuHandle(menuId), item);
}

// The tip of the button under the point, in bar coordinates.
void ShowToolButtonTip(Point where) {
    const ToolButton* button = ButtonAt(where, kTipTop, kTipBottom);
    if (button == nullptr) return;
    const PString255 text = MenuItemText(button->menuId, button->item);
    if (text.empty()) return;
    // The anchor is the whole bevel, although the tip starts only from rows 6 to 22, so small
    // movements within the button do not hide it. Disabled buttons show their tip too.
    static_cast<void>(ShowTipWindow(text, BevelRect(*button)));
}

}  // namespace

// The icons are copied, so the caller's list need not outlive the call. With an empty list the
// menu has no entry left and falls back to its 'Micn' resource at the next build.
void SetMenuToolIcons(int16_t menuId, std::span<const MenuToolIcon> icons) {
    std::erase_if(Registry,
                  [menuId](const RegisteredIcons& entry) { return entry.menuId == menuId; });
    if (!icons.empty()) Registry.push_back({menuId, {icons.begin(), icons.end()}});
    ScheduleRebuild();
}

void RemoveMenuToolIcons(int16_t menuId) {
    SetMenuToolIcons(menuId, {});
    if (Registry.empty()) Registry.shrink_to_fit();
}

const std::vector<ToolButton>& CurrentToolButtons() {
    return Bar.buttons;
}

WindowRecord* ShowToolBar() {
    if (ToolBarWindow != nullptr) return ToolBarWindow;
    const Rect screen = toolbox::GetDeviceList()->bounds;
    // The strip starts one pixel up, over the bottom row of the menu bar.
    const int16_t top = theme::kMenuBarHeight - 1;
    const Rect bounds{top, screen.left, static_cast<int16_t>(top + kToolBarStripHeight),
                      screen.right};
    // Applies to the next window made, so it must stay directly before the creation.
    SetNextWindowLayer(WindowLayer::ToolBar);
    WindowRecord* window =
        toolbox::NewColorWindow(nullptr, bounds, "ToolBar", WindowShown::Yes, kPlainBoxWindow,
                                kInFrontOfAll, CloseBox::Without, 0);
    if (window == nullptr) return nullptr;
    // Gives the window to the main loop, whichever process happened to call this.
    if (SchedulerWindowEntry* entry = FindSchedulerWindow(window)) entry->owner = kMainLoop;
    ToolBarWindow = window;
    // The reset leaves a build due, so the strip is empty until the next idle fills it.
    Bar = {};
    RequestToolBarRedraw();
    return window;
}

void HideToolBar() {
    // The global is cleared before the window is disposed of, so that nothing reached from the
    // disposal finds a dying window in it.
    if (ToolBarWindow != nullptr) toolbox::DisposeWindow(std::exchange(ToolBarWindow, nullptr));
    Bar = {};
}

void ToolBarIdle() {
    if (ToolBarWindow == nullptr) return;
    // A due rebuild skips the wait; otherwise the menus are compared only once the interval has
    // passed.
    if (!Bar.rebuildDue && TicksSince(Bar.lastCheck) < kIdleCheckTicks) return;
    Bar.lastCheck = toolbox::TickCount();
    // The comparison covers the ids of the menus and their order. An item enabled or disabled
    // within the same menus takes the cheaper branch below, which keeps the layout.
    if (Bar.rebuildDue || CurrentBarMenus() != Bar.builtFromMenus) {
        BuildToolButtons();
        RequestToolBarRedraw();
    } else if (RefreshEnabledFlags()) {
        RequestToolBarRedraw();
    }
}

void DrawToolBar() {
    if (ToolBarWindow == nullptr) return;
    const ScopedPort port(ToolBarWindow);
    const ScopedDrawingState state;
    const Rect whole = ToolBarWindow->portRect;
    toolbox::SetBackgroundColor(toolbox::GetSystemColor(SystemColor::ButtonFace));
    toolbox::EraseRect(whole);
    toolbox::SetForegroundColor(kTopLineGrey);
    toolbox::MoveTo(whole.left, whole.top);
    // The pen draws the pixel at its end point as well, so the line stops at the last column,
    // right - 1.
    toolbox::LineTo(whole.right - 1, whole.top);
    toolbox::SetForegroundColor(kWhite);
    toolbox::MoveTo(whole.left, whole.top + 1);
    toolbox::LineTo(whole.right - 1, whole.top + 1);
    for (const ToolButton& button : Bar.buttons) {
        if (button.shown) DrawButton(button, Press::Released);
    }
}

void ClickToolBar(EventRecord& event) {
    if (ToolBarWindow == nullptr) return;
    const ScopedPort port(ToolBarWindow);
    const ScopedDrawingState state;
    const ToolButton* button =
        ButtonAt(toolbox::GlobalToLocal(event.where), kClickTop, kClickBottom);
    // The order of the tests matters: tracking runs only for an enabled button, and it holds on
    // until the mouse is released. In the other cases the event is emptied, so the press goes no
    // further.
    if (button == nullptr || !button->enabled || !TrackButton(*button)) {
        event = EventRecord{};
        return;
    }
    // The event itself carries the choice back to the loop: `message` marks it as a tool bar
    // click, and `when` holds the packed menu id and item in place of the time.
    event.message = static_cast<int32_t>(kToolBarClick);
    event.when = static_cast<uint32_t>(MenuChoice{button->menuId, button->item}.Packed());
}

// The tool bar's share of the tip filter: when no tip shows and the mouse rests over the bar, the
// button under it shows the text of its item.
void ToolBarSeeEvent(EventRecord& event) {
    if (ToolBarWindow == nullptr || ToolTipWindow != nullptr) return;
    if (event.what == EventKind::MouseDown || event.what == EventKind::KeyDown ||
        event.what == EventKind::AutoKey) {
        return;
    }
    if (!MouseRestedForTip(ToolBarWindow)) return;
    const ScopedPort port(ToolBarWindow);
    // Uses where the mouse is now, not the place stored in the event, which may be older.
    const Point where = toolbox::GlobalToLocal(toolbox::GetGlobalMouse());
    if (!ToolBarWindow->portRect.Contains(where)) return;
    ShowToolButtonTip(where);
}

}  // namespace kz
