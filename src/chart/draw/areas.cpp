/*
 * Lays out, draws and tracks the mouse in a chart's area, and looks after its titles, its printing
 * in slices and its invalidation. Positions are worked out from frameRect on each call, while
 * clipping and invalidation are cut to viewRect, which RefreshWindowRect has to bring up to date
 * first. Drawing the menu bar stores the edges of its titles in menuStripTitles; hit testing and
 * tracking read them, so the bar must have been drawn before it is tracked. Popping up a menu
 * renumbers shared menus for a moment and gives the numbers back before returning. Selection
 * handles are drawn by inversion, so showing and hiding them are the same call.
 */
#include "chart/draw/areas.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chart/document/chart_globals.h"
#include "chart/document/menu_state.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/draw/tool_row.h"
#include "chart/draw/view.h"
#include "chart/engine/engine_calls.h"
#include "chart/objects/objects.h"
#include "foundation/resources.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"

namespace kz::chart {

namespace {

constexpr int kOpenBoxSize = 9;
constexpr int16_t kOpenBoxIcon = 14530;
constexpr int16_t kOpenBoxPressedIcon = 14531;
constexpr int kGrowCornerSize = 16;
constexpr int kGrowCornerHitSize = 13;
constexpr int kTitleSpacing = 14;
constexpr int kVisiblePlaneAllowance = 15;  // pixels beyond the drawing area
constexpr int16_t kChartTitlesList = 14512;
constexpr int16_t kUntitledPrefixItem = 1;
// Menu numbers of popped-up chart menus start here; chart menus 14500 and on count from 0.
constexpr int16_t kFirstFreeMenuNumber = 80;
constexpr int16_t kFirstResourceMenu = 14500;
// As the position given to InsertMenu, -1 puts a menu in the menu list for use as a submenu or
// pop-up without a title in the menu bar.
constexpr int16_t kHierarchicalMenu = -1;
// An area's document only opens in a window of its own when its defaults allow compact labels.
constexpr uint8_t kCompactOption = 0x10;
// Highlight value 255 makes a whole control inactive; kNoControlPart makes it active again.
constexpr uint8_t kInactiveBar = 255;
constexpr int16_t kNewBarMaximum = 10;

// Gives viewRect, which for an area in a host's window is just the part that the host's clip
// leaves visible, not the whole window.
const Rect& WindowRect(const ChartDocument& document) {
    return document.viewRect;
}

RGBColor SystemColour(SystemColor colour) {
    return toolbox::GetSystemColor(colour);
}

void ClipTo(const Rect& rect) {
    toolbox::ClipRect(rect);
}

// The visible plane: the drawing area in document units, grown by 15 pixels.
DocumentRect VisiblePlane(const ChartDocument& document) {
    return PixelsToRect(document,
                        document.drawRect.Inset(-kVisiblePlaneAllowance, -kVisiblePlaneAllowance));
}

void DrawToolStrip(ChartDocument& document) {
    const Rect strip = ToolRowRect(document);
    const ScopedClip clip(strip);
    // The menu colour serves for the fill alone; the foreground then turns black for the lines
    // along the top and bottom edges, and the guard puts the port's colours back.
    const ScopedColors colours(SystemColour(SystemColor::Menu), CurrentPort().backColor);
    toolbox::PaintRect(strip);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::MoveTo(strip.left, strip.top);
    toolbox::LineTo(strip.right - 1, strip.top);
    toolbox::MoveTo(strip.left, strip.bottom - 1);
    toolbox::LineTo(strip.right - 1, strip.bottom - 1);
    DrawChartButton(document);
    DrawAllTools(document);
    // Has to follow DrawAllTools, so that the selected look ends up on top of whatever was drawn
    // for the current tool.
    DrawTool(document, document.settings.currentTool, ToolLook::Selected);
    DrawMessage(document, std::nullopt);
}

void DrawScrollBars(const ChartDocument& document) {
    if (ShowsVerticalScrollBar(document) && document.verticalScrollBar != nullptr) {
        toolbox::DrawOneControl(document.verticalScrollBar);
    }
    if (ShowsHorizontalScrollBar(document) && document.horizontalScrollBar != nullptr) {
        toolbox::DrawOneControl(document.horizontalScrollBar);
    }
}

void DrawSmallIcon(int16_t id, const Rect& box) {
    const std::optional<Image> icon = LoadSmallIcon(id);
    // A missing icon leaves the box as it was.
    if (!icon) return;
    toolbox::CopyBits(*icon, CurrentPort().surface, {0, 0, kOpenBoxSize, kOpenBoxSize}, box);
}

void SetBarHilite(ChartDocument& document, ControlPart hilite) {
    if (document.verticalScrollBar != nullptr)
        toolbox::HighlightControl(document.verticalScrollBar, hilite);
    if (document.horizontalScrollBar != nullptr) {
        toolbox::HighlightControl(document.horizontalScrollBar, hilite);
    }
}

// Fills the corner with the menu colour, using the inset rectangle so that the frame line around
// it survives.
void PaintGrowCorner(const ChartDocument& document) {
    const ScopedColors colours(SystemColour(SystemColor::Menu), CurrentPort().backColor);
    toolbox::PaintRect(GrowCornerRect(document));
}

// The chart menu that a number in a submenu mark or a menu's id stands for.
int ChartMenuIndex(int number) {
    return number >= kFirstResourceMenu ? number - kFirstResourceMenu : number;
}

// Looks for the first number from 80 up that no menu in the menu list has. It stays free only
// until some menu is inserted under it, so NumberForPopUp inserts its menu before it goes on to
// the submenus, which search again.
int16_t FreeMenuNumber() {
    int16_t number = kFirstFreeMenuNumber;
    while (toolbox::GetMenuHandle(number) != nullptr && number < INT16_MAX) ++number;
    return number;
}

// Gives the menu and, unless it is the font menu, its submenus free numbers while popped up.
void NumberForPopUp(ChartDocument& document, int index) {
    MenuHandle menu = ChartMenuHandle(index);
    // An entry other than 0 in menuIds means the menu already has its pop-up number. Stopping
    // there also ends the recursion when two items lead to the same submenu.
    if (menu == nullptr || document.menuIds[static_cast<size_t>(index)] != 0) return;
    const int16_t number = FreeMenuNumber();
    (*menu)->id = number;
    document.menuIds[static_cast<size_t>(index)] = number;
    toolbox::InsertMenu(menu, kHierarchicalMenu);
    if (index == kFontMenu) return;
    for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item) {
        // For an item with this command key, the mark holds the number of its submenu rather than
        // a check mark or the like.
        if (toolbox::GetMenuItemCommandKey(menu, item) != kSubmenuKey) continue;
        const int submenu = ChartMenuIndex(toolbox::GetMenuItemMark(menu, item));
        NumberForPopUp(document, submenu);
        // The mark has to follow the submenu's new number or the item would no longer lead to it.
        // If the menu takes 80 and its submenu 5 takes 81, the item's mark goes from 5 to 81. A
        // submenu that got no number keeps its old mark.
        const int16_t given = document.menuIds[static_cast<size_t>(submenu)];
        if (given != 0) toolbox::SetMenuItemMark(menu, item, static_cast<uint8_t>(given));
    }
}

// Turns a pop-up number back into a chart menu index. The search starts at 1 because 0 is the
// answer for a number not found.
int IndexOfNumber(const ChartDocument& document, int16_t number) {
    for (size_t index = 1; index < document.menuIds.size(); ++index) {
        if (document.menuIds[index] == number) return static_cast<int>(index);
    }
    return 0;
}

// Every menu numbered for the pop-up goes out of the menu list and gets its own number back.
void TakeBackMenuNumbers(ChartDocument& document) {
    for (size_t index = 1; index < document.menuIds.size(); ++index) {
        const int16_t number = document.menuIds[index];
        if (number == 0) continue;
        MenuHandle menu = ChartMenuHandle(static_cast<int>(index));
        // DeleteMenu finds a menu by its number, so this must come before the menu gets its own id
        // back. It takes the menu out of the list and does not dispose of it.
        toolbox::DeleteMenu(number);
        document.menuIds[index] = 0;
        if (menu == nullptr) continue;
        (*menu)->id = static_cast<int16_t>(index);
        for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item) {
            if (toolbox::GetMenuItemCommandKey(menu, item) != kSubmenuKey) continue;
            const int submenu = IndexOfNumber(document, toolbox::GetMenuItemMark(menu, item));
            if (submenu != 0) toolbox::SetMenuItemMark(menu, item, static_cast<uint8_t>(submenu));
        }
    }
}

std::string UntitledPrefix() {
    return std::string(GetIndStringCached(kChartTitlesList, kUntitledPrefixItem));
}

// Without globals the number is 0. Reading it does not count a new document; CountUntitled does
// that and has to be called first where a new number is wanted.
int16_t UntitledNumber() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals == nullptr ? 0 : globals->untitledCount;
}

void CountUntitled() {
    if (ChartGlobals* globals = CurrentGlobals()) ++globals->untitledCount;
}

void MoveRect(Rect& rect, int dh, int dv) {
    rect = rect.Moved(dh, dv);
}

void MoveBar(ControlRecord** bar, int dh, int dv) {
    if (bar == nullptr) return;
    // MoveControl erases and redraws a visible control. With the flag cleared for the moment, just
    // the bounds change, and the bar is drawn later with the rest of the area.
    const uint8_t visible = (*bar)->visible;
    (*bar)->visible = 0;
    toolbox::MoveControl(bar, (*bar)->bounds.left + dh, (*bar)->bounds.top + dv);
    (*bar)->visible = visible;
}

void StripDecorations(ChartDocument& document) {
    ChartSettings& settings = document.settings;
    settings.toolStripShown = 0;
    settings.scrollBarsShown = {0, 0};
    settings.viewFlag2 = 0;
    settings.viewFlag3 = 0;
}

bool DefaultsAllowCompact() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr && (globals->optionFlags & kCompactOption) != 0;
}

// The bar and its titles, each title's edges kept as drawn.
void DrawBarTitles(ChartDocument& document) {
    const ScopedDrawingState state;
    const Rect bar = AreaMenuBarRect(document);
    ClipToHost(&document, bar);
    toolbox::SetBackgroundColor(SystemColour(SystemColor::Menu));
    // The inset leaves the first and last pixel columns of the bar alone, where the frame of the
    // area runs.
    toolbox::EraseRect(bar.Inset(1, 0));
    toolbox::SetTextFont(kSystemFont);
    toolbox::SetTextSize(0);
    toolbox::SetTextFace(kPlainFace);
    // Or mode paints the pixels of the letters and nothing between them, so the white copy of a
    // disabled title stays visible beneath the grey one.
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::MoveTo(bar.left + 1, bar.bottom - 1 - toolbox::GetFontInfo().descent);
    for (int menu = kFirstBarMenu; menu <= kLastBarMenu; ++menu) {
        std::array<int16_t, 2>& edges =
            document.menuStripTitles[static_cast<size_t>(menu - kFirstBarMenu)];
        // Edges are kept relative to the bar's left and include 7 pixels of space on either side
        // of the text, so neighbouring titles touch. The first title starts at 1; if its text is
        // 30 wide it ends at 1 + 7 + 30 + 7 = 45, where the second starts. This relies on
        // DrawAreaMenuTitle leaving the pen at the end of the text.
        edges[0] = static_cast<int16_t>(CurrentPort().pen.location.h - bar.left);
        toolbox::Move(kTitleSpacing / 2, 0);
        DrawAreaMenuTitle(document, menu, TitleLook::Normal);
        toolbox::Move(kTitleSpacing - kTitleSpacing / 2, 0);
        edges[1] = static_cast<int16_t>(CurrentPort().pen.location.h - bar.left);
    }
}

}  // namespace

// Both bars are created even when they are not to be shown; a hidden one just starts invisible.
// Without a window the two pointers stay untouched, which is why the code that uses the bars tests
// them for null.
void MakeScrollBars(ChartDocument& document, WindowPtr window) {
    if (window == nullptr) return;
    document.verticalScrollBar =
        toolbox::NewControl(window, VerticalScrollBarRect(document), "",
                            ShowsVerticalScrollBar(document) ? ControlShown::Yes : ControlShown::No,
                            0, 0, kNewBarMaximum, kScrollBar, 2);
    document.horizontalScrollBar = toolbox::NewControl(
        window, HorizontalScrollBarRect(document), "",
        ShowsHorizontalScrollBar(document) ? ControlShown::Yes : ControlShown::No, 0, 0,
        kNewBarMaximum, kScrollBar, 1);
}

// Starts one pixel below the top of the frame, so that the frame line stays free: a frame with its
// top at 100 has its bar from 101.
Rect AreaMenuBarRect(const ChartDocument& document) {
    const Rect& a = document.frameRect;
    return {a.top + 1, a.left, a.top + 1 + kAreaMenuBarHeight, a.right};
}

// For a frame with top 100 and right edge 300, the box runs from 102 to 111 down and from 287 to
// 296 across, which puts it on the menu bar.
Rect OpenBoxRect(const ChartDocument& document) {
    const Rect& a = document.frameRect;
    return {a.top + 2, a.right - 13, a.top + 2 + kOpenBoxSize, a.right - 13 + kOpenBoxSize};
}

// The 16-pixel square loses one pixel on each side and so keeps clear of the frame: with bottom
// 200 and right 300 it is 185 to 199 down and 285 to 299 across.
Rect GrowCornerRect(const ChartDocument& document) {
    const Rect& a = document.frameRect;
    return Rect{a.bottom - kGrowCornerSize, a.right - kGrowCornerSize, a.bottom, a.right}.Inset(1,
                                                                                                1);
}

// A smaller square than the painted one, but without the inset, so it reaches the very edge of the
// frame: with bottom 200 it starts at 187. HitTestArea uses it for an area that is not in a window
// of its own.
Rect GrowCornerHitRect(const ChartDocument& document) {
    const Rect& a = document.frameRect;
    return {a.bottom - kGrowCornerHitSize, a.right - kGrowCornerHitSize, a.bottom, a.right};
}

// The order of the tests decides where parts overlap: the open box lies on the menu bar and must
// come before it, and the corner is tried before the scroll bars. The corner counts as soon as one
// of the two bars is shown.
AreaPart HitTestArea(const ChartDocument& document, Point where) {
    const bool menuBar = document.settings.toolStripShown != 0;
    if (menuBar && !document.inWindow && OpenBoxRect(document).Contains(where)) {
        return AreaPart::OpenBox;
    }
    if (menuBar && AreaMenuBarRect(document).Contains(where)) return AreaPart::MenuBar;
    const bool vertical = ShowsVerticalScrollBar(document);
    const bool horizontal = ShowsHorizontalScrollBar(document);
    const Rect corner = document.inWindow ? GrowCornerRect(document) : GrowCornerHitRect(document);
    if ((vertical || horizontal) && corner.Contains(where)) return AreaPart::ScrollCorner;
    if ((vertical && VerticalScrollBarRect(document).Contains(where)) ||
        (horizontal && HorizontalScrollBarRect(document).Contains(where))) {
        return AreaPart::ScrollBars;
    }
    if (document.drawRect.Contains(where)) return AreaPart::View;
    return AreaPart::None;
}

// Handles the press itself when a visible bar has a part under the point, and returns true then. A
// bar that was never made or is hidden is passed over.
bool ClickScrollBars(ChartDocument& document, Point where) {
    for (ControlRecord** bar : {document.verticalScrollBar, document.horizontalScrollBar}) {
        if (bar == nullptr || (*bar)->visible != kControlShown) continue;
        const ControlPart part = toolbox::TestControl(bar, where);
        if (part == kNoControlPart) continue;
        TrackScrollBar(document, bar, part, where);
        return true;
    }
    return false;
}

void DrawArea(ChartDocument& document) {
    // Must run before any clipping here: for an area in a host's window it reads the port's clip,
    // and a clip already narrowed would shrink viewRect with it.
    RefreshWindowRect(document);
    if ((CurrentPort().visibleRegion & Region(WindowRect(document))).IsEmpty()) return;
    const ScopedPen pen;
    const ScopedClip clip;
    toolbox::ResetPen();
    if (ShowsToolRow(document)) DrawToolStrip(document);
    UpdateView(document, document.drawRect.Intersection(WindowRect(document)));
    // The scroll bars, the menu bar and the frame can lie outside the drawing area, so the clip
    // goes to the whole frame for them. The frame comes last, so that nothing drawn here covers
    // its line.
    ClipToHost(&document, document.frameRect);
    DrawScrollBars(document);
    if (document.settings.zoomBoxShown != 0 && ShowsHorizontalScrollBar(document)) {
        DrawZoomBox(document);
    }
    if (document.settings.toolStripShown) DrawAreaMenuBar(document);
    if (document.settings.frameAround) toolbox::FrameRect(document.frameRect);
}

void DrawAreaMenuBar(ChartDocument& document) {
    DrawBarTitles(document);
    // The bar is drawn again whenever the menus change, and the box lies on it.
    if (document.inWindow) return;
    const ScopedClip clip;
    ClipToHost(&document, OpenBoxRect(document));
    DrawOpenBox(document);
}

// Draws at the current pen position and leaves the pen behind the text, which DrawBarTitles needs
// to find the title's right edge. The highlighted look is tested first, so a disabled title under
// the mouse is highlighted and not embossed.
void DrawAreaMenuTitle(ChartDocument& document, int menu, TitleLook look) {
    const std::string title(toolbox::GetMenuTitle(ChartMenuHandle(menu)));
    const Point start = CurrentPort().pen.location;
    // Bit 0 of enableFlags stands for the menu as a whole; the other bits belong to its items.
    const bool enabled = (document.menuStates[static_cast<size_t>(menu)].enableFlags & 1) != 0;
    const ScopedColors colours;
    if (look == TitleLook::Highlighted) {
        toolbox::SetBackgroundColor(SystemColour(SystemColor::Highlight));
        toolbox::SetForegroundColor(SystemColour(SystemColor::HighlightText));
    } else if (enabled) {
        toolbox::SetForegroundColor(SystemColour(SystemColor::MenuText));
    } else {
        // Disabled titles are embossed: a white copy one pixel down and right under the grey.
        toolbox::SetForegroundColor(kWhiteColor);
        toolbox::MoveTo(start.h + 1, start.v + 1);
        toolbox::DrawText(title);
        toolbox::MoveTo(start.h, start.v);
        toolbox::SetForegroundColor(SystemColour(SystemColor::GrayText));
    }
    toolbox::DrawText(title);
}

// Goes from the last title to the first and takes the first one that starts at or before the
// point. With edges 1 to 45 and 45 to 80, offset 45 gives the second title, and offset 0 gives
// none. The vertical position is not looked at, so the caller has to make sure that the point is
// on the bar.
int MenuTitleAt(const ChartDocument& document, Point point) {
    const int offset = point.h - AreaMenuBarRect(document).left;
    const auto& titles = document.menuStripTitles;
    if (offset > titles[kBarTitleCount - 1][1]) return 0;
    for (int title = kBarTitleCount - 1; title >= 0; --title) {
        if (titles[static_cast<size_t>(title)][0] <= offset) return title + kFirstBarMenu;
    }
    return 0;
}

MenuPick PopUpAreaMenu(ChartDocument& document, int menu, int left, int top) {
    MenuHandle handle = ChartMenuHandle(menu);
    if (handle == nullptr) return {};
    NumberForPopUp(document, menu);
    // The position comes in local coordinates and the pop-up wants global ones; a Point takes the
    // vertical coordinate first.
    const Point global =
        toolbox::LocalToGlobal({static_cast<int16_t>(top), static_cast<int16_t>(left)});
    const MenuChoice choice = toolbox::PopUpMenuSelect(handle, global.v, global.h, 0);
    // The number must be looked up before TakeBackMenuNumbers clears the table. The result can be
    // the index of a submenu rather than of the menu popped up. An empty pick means that nothing
    // was chosen.
    const int chosen = choice ? IndexOfNumber(document, choice.menuId) : 0;
    TakeBackMenuNumbers(document);
    if (chosen == 0) return {};
    return {static_cast<int16_t>(chosen), choice.item};
}

MenuPick TrackAreaMenuBar(ChartDocument& document) {
    const ScopedPort port;
    const Rect bar = AreaMenuBarRect(document);
    int highlighted = 0;
    MenuPick pick;
    // The title pressed opens even when the button is up by the time the press gets here; its
    // menu then stays open for the next click, as those of the menu bar do.
    bool pressed = true;
    // The exchange yields true once and false from then on, so the body runs at least once and
    // afterwards for as long as the button is down.
    while (std::exchange(pressed, false) || toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        if (!bar.Contains(mouse)) continue;
        int title = MenuTitleAt(document, mouse);
        // After a menu has closed without a pick, highlighted still holds its title. A pass that
        // finds the mouse on that same title does not open the menu again at once: it throws away
        // the waiting events and clears highlighted. Between titles both values can be 0, which
        // ends up here too.
        if (title == highlighted) {
            toolbox::FlushEvents(kEveryEvent);
            title = 0;
        }
        highlighted = title;
        if (title == 0) continue;
        const auto& edges = document.menuStripTitles[static_cast<size_t>(title - kFirstBarMenu)];
        // Repeats the pen position that DrawBarTitles used, 7 pixels in from the left edge and on
        // the same baseline, so the new look falls exactly on the old text.
        const auto drawTitle = [&](TitleLook look) {
            toolbox::MoveTo(bar.left + edges[0] + kTitleSpacing / 2,
                            bar.bottom - 1 - toolbox::GetFontInfo().descent);
            DrawAreaMenuTitle(document, title, look);
        };
        drawTitle(TitleLook::Highlighted);
        pick = PopUpAreaMenu(document, title, bar.left + edges[0] + 1, bar.bottom);
        drawTitle(TitleLook::Normal);
        if (pick.item > 0) break;
    }
    return pick;
}

void DrawOpenBox(const ChartDocument& document) {
    DrawSmallIcon(kOpenBoxIcon, OpenBoxRect(document));
}

// Calls show once at the start and then just when the mouse crosses the edge. Pressing inside,
// dragging out, coming back and releasing gives true, false, true and a last false that restores
// the normal look; the result is true. What counts is the last position seen while the button was
// down.
bool TrackPress(const Rect& target, Point point, const std::function<void(bool inside)>& show) {
    bool inside = target.Contains(point);
    show(inside);
    while (toolbox::StillDown()) {
        const bool now = target.Contains(toolbox::GetMouse());
        if (now == inside) continue;
        inside = now;
        show(inside);
    }
    if (inside) show(false);
    return inside;
}

bool TrackOpenBox(const ChartDocument& document, Point point) {
    const Rect box = OpenBoxRect(document);
    return TrackPress(box, point, [&box](bool inside) {
        DrawSmallIcon(inside ? kOpenBoxPressedIcon : kOpenBoxIcon, box);
    });
}

void EnterEditState(ChartDocument& document, EditState state) {
    const ScopedPen pen;
    toolbox::ResetPen();
    if (state == EditState::Enter) {
        // ToggleObjectHandles does nothing in an inactive document. That is why active is set
        // before the handles are drawn here, and cleared after they are taken away in the other
        // branch. While an object is being edited, the handles are left alone in both.
        document.active = 1;
        if (document.editObject == nullptr) ToggleSelectionHandles(document);
        ClipToHost(&document, document.frameRect);
        SetBarHilite(document, kNoControlPart);
    } else {
        if (document.editObject == nullptr) ToggleSelectionHandles(document);
        document.active = 0;
        ClipToHost(&document, document.frameRect);
        SetBarHilite(document, kInactiveBar);
    }
    if (document.inWindow &&
        (ShowsHorizontalScrollBar(document) || ShowsVerticalScrollBar(document))) {
        PaintGrowCorner(document);
    }
    // The clip is left at the drawing area on return, and the caller's clip is not put back.
    ClipToView(&document);
    if (state == EditState::Leave) return;
    // The menus are the package's, shared by every document: the one entering edit state takes
    // them over with its own selection's items and texts.
    document.menusDirty = 1;
    ResetMenus(document);
}

void RelayoutDocument(ChartDocument& document) {
    const Rect content = ContentFromArea(document);
    // The shift has to be taken before windowContentRect is overwritten. A left edge going from 10
    // to 25 gives dh = 15, and the stored tool rectangles and the bars move by that much. A change
    // of size alone moves nothing here and is left to the layout calls below.
    const int dh = content.left - document.windowContentRect.left;
    const int dv = content.top - document.windowContentRect.top;
    document.windowContentRect = content;
    if (dh != 0 || dv != 0) {
        MoveRect(document.chartTypeRect, dh, dv);
        for (Rect& tool : document.toolRects) MoveRect(tool, dh, dv);
        MoveBar(document.verticalScrollBar, dh, dv);
        MoveBar(document.horizontalScrollBar, dh, dv);
    }
    LayoutView(document);
    LayoutRulers(document);
    PlaceScrollBars(document);
    SetUpScrollBars(document);
}

void LayoutAreaDocument(ChartDocument& document) {
    WindowPtr window =
        document.window != nullptr ? document.window : toolbox::WindowFromPort(document.port);
    // Any kind but HostKeepKind is decorated. HostKeepKind is decorated only when it is outside a
    // window and the defaults allow compact labels; otherwise it turns into Host and loses its
    // tool strip and scroll bars. Without globals the defaults count as not allowing it.
    const bool decorated = !(document.hostKind == HostKind::HostKeepKind &&
                             (document.inWindow || !DefaultsAllowCompact()));
    if (!decorated) document.hostKind = HostKind::Host;
    NewDocumentView(document, ContentFromArea(document));
    if (decorated) {
        document.settings.toolStripShown = 1;
    } else {
        StripDecorations(document);
    }
    document.windowContentRect = ContentFromArea(document);
    LayoutView(document);
    LayoutRulers(document);
    // Other kinds are done after the layout and get no scroll bars or title from here.
    if (document.hostKind != HostKind::Host && document.hostKind != HostKind::HostKeepKind) return;
    MakeScrollBars(document, window);
    SetUpScrollBars(document);
    // Counting comes before the title, which uses the number: a count of 2 becomes 3, and an
    // untitled document is then named with 3.
    if (document.inWindow) CountUntitled();
    SetDocumentTitle(document, WindowTitle::Replace);
    // The bars start inactive and come to life when EnterEditState is called with Enter.
    SetBarHilite(document, kInactiveBar);
}

void RefreshWindowRect(ChartDocument& document) {
    const bool ownWindow = document.inWindow || document.hostKind == HostKind::OwnWindow;
    if (ownWindow && document.window != nullptr) {
        document.viewRect = document.window->portRect;
        return;
    }
    // The result depends on the current port, so the host's port and clip must be in place when
    // this is called.
    document.viewRect = CurrentPort().clip.Bounds().Intersection(CurrentPort().portRect);
}

// The sign of printPosition carries the state: 0 means finished or not started, a negative value
// means still to be measured, and a positive one is the height left in pixels. From 0 a call just
// moves to -1 and returns 0; the next call measures. With no objects it stays negative and the
// result is 0.
int32_t RemainingPrintHeight(ChartDocument& document) {
    if (document.printPosition == 0) {
        document.printPosition = -1;
    } else if (document.printPosition < 0 && !document.objectList.Empty()) {
        SetZoomValue(document, kFixedOne);
        const DocumentRect& plane = document.settings.pageBounds;
        SetViewOrigin(document, {plane.top, plane.left});
        UpdateListBounds(document, document.objectList);
        // Document units grow upwards, so the lowest edge is the minimum. With the page's top at
        // 1000 and the lowest object ending at 400, 600 units are converted to pixels. Starting
        // from the top keeps the height from going negative.
        DocumentUnit lowest = plane.top;
        for (const ChartObject* object : document.objectList.entries) {
            if (object != nullptr) lowest = std::min(lowest, ObjectBounds(*object).bottom);
        }
        document.printPosition = LengthToPixelsWide(document, plane.top - lowest);
        document.printedHeight = 0;
    }
    return std::max(document.printPosition, 0);
}

void PrintAreaSlice(ChartDocument& document) {
    const Rect& area = document.frameRect;
    const ScopedClip clip(area);
    const DocumentRect& plane = document.settings.pageBounds;
    // Each slice starts below what has been printed, and down means subtracting in document units.
    // The origin is then tied to the top left pixel of the area.
    SetViewOrigin(document,
                  {plane.top - PixelsToLengthWide(document, document.printedHeight), plane.left});
    SetOriginPixel(document, area.TopLeft());
    {
        const ScopedValue<uint8_t> recording(document.recordingPicture, 1);
        DrawObjectsInRect(document, PixelsToRect(document, area), document.objectList);
    }
    // Takes off the height of the area. With 500 pixels to print and an area of 200, the position
    // goes 500, 300, 100 and then -100, which is set to 0: left negative, it would make
    // RemainingPrintHeight measure and start over.
    document.printPosition += area.top - area.bottom;
    document.printedHeight += area.Height();
    if (document.printPosition < 0) document.printPosition = 0;
}

void StartAreaPrinting(ChartDocument& document) {
    RemainingPrintHeight(document);
    PrintAreaSlice(document);
    // With -1 left behind, the next RemainingPrintHeight measures afresh and sets printedHeight to
    // 0, provided that there are objects.
    document.printPosition = -1;
}

void SetDocumentTitle(ChartDocument& document, WindowTitle windowTitle) {
    if (document.hidden) return;
    const std::string prefix = UntitledPrefix();
    std::string title = document.name;
    bool replace = title.empty();
    if (document.inWindow) {
        if (windowTitle == WindowTitle::Replace && document.window != nullptr) {
            title = std::string(toolbox::GetWindowTitle(document.window));
        }
        // In a window, a title that begins with the untitled prefix counts as untitled and gets
        // the current number, so prefix and 1 becomes prefix and 3 at a count of 3. Outside a
        // window, only an empty name is replaced.
        replace = title.empty() || title.starts_with(prefix);
    }
    if (replace) title = prefix + std::to_string(UntitledNumber());
    if (document.window != nullptr) toolbox::SetWindowTitle(document.window, PString255(title));
    document.fileName = title;
    const ChartGlobals* globals = CurrentGlobals();
    if (document.inWindow && globals != nullptr) {
        PublishTitle(document, title + " " + globals->titleSuffix);
    }
}

void ShowFileTitle(ChartDocument& document) {
    // A method's off-screen chart stays hidden while it is shown in a chart window, and still
    // shows its file's name there.
    const bool ownWindow = document.hostKind == HostKind::OwnWindow && document.window != nullptr;
    if (document.hidden && !ownWindow) return;
    // The name is filled in before the test for an own window, so a document without one gets its
    // fileName too. The number is used as it stands, without counting.
    if (document.fileName.empty()) {
        document.fileName = UntitledPrefix() + std::to_string(UntitledNumber());
    }
    if (!ownWindow) return;
    toolbox::SetWindowTitle(document.window, PString255(document.fileName));
    const ChartGlobals* globals = CurrentGlobals();
    if (globals != nullptr) PublishTitle(document, document.fileName + " " + globals->titleSuffix);
}

void TitleEngineChartWindow(ChartDocument& document) {
    // Counted first, so that the name carries the new number. The count and fileName change even
    // when there is no window to title.
    CountUntitled();
    document.fileName = UntitledPrefix() + std::to_string(UntitledNumber());
    const ChartGlobals* globals = CurrentGlobals();
    if (document.window == nullptr || globals == nullptr) return;
    toolbox::SetWindowTitle(document.window,
                            PString255(document.fileName + " " + globals->titleSuffix));
}

void PublishTitle(const ChartDocument& document, const std::string& title) {
    // A hidden document gets no engine title, so for the hidden chart that ShowFileTitle lets
    // through, just the toolbox title of the window changes.
    if (document.hidden || document.window == nullptr) return;
    DiscardResult(ChartEpSetExternalWindowTitle(document.window, title),
                  "the engine's own title of the window is only a copy");
}

SavedInvalidation SuppressInvalidation() {
    // The installed handlers must be read before the empty ones replace them. Calls may be nested
    // if each result goes back to RestoreInvalidation in reverse order, since an inner call saves
    // the empty handlers.
    const SavedInvalidation saved{InvalRectTrap.Installed(), InvalRgnTrap.Installed()};
    InvalRectTrap.Install([](const Rect&) {});
    InvalRgnTrap.Install([](const Region&) {});
    return saved;
}

void RestoreInvalidation(const SavedInvalidation& saved) {
    InvalRectTrap.Install(saved.rect);
    InvalRgnTrap.Install(saved.region);
}

// Replaces the port's clip rather than narrowing it, and does not restore it, so a caller that
// must keep the old clip holds a ScopedClip around the call.
void ClipToHost(const ChartDocument* document, const Rect& rect) {
    if (document == nullptr) return;
    ClipTo(rect.Intersection(WindowRect(*document)));
}

void ClipToContent(const ChartDocument* document) {
    if (document != nullptr) ClipToHost(document, document->windowContentRect);
}

void ClipToView(const ChartDocument* document) {
    if (document != nullptr) ClipToHost(document, document->drawRect);
}

void InvalInHost(const ChartDocument* document, const Rect& rect) {
    if (document == nullptr) return;
    const Rect inside = rect.Intersection(WindowRect(*document));
    if (!inside.IsEmpty()) toolbox::InvalidateRect(inside);
}

void InvalRulers(const ChartDocument* document) {
    if (document == nullptr) return;
    const RulerSettings& rulers = document->settings.rulerSettings;
    InvalInHost(document, rulers.cornerRect);
    InvalInHost(document, rulers.leftRulerRect);
    InvalInHost(document, rulers.topRulerRect);
}

void InvalView(const ChartDocument* document) {
    if (document != nullptr) InvalInHost(document, document->drawRect);
}

void InvalInView(const ChartDocument* document, const Rect& rect) {
    if (document != nullptr) InvalInHost(document, rect.Intersection(document->drawRect));
}

void InvalObject(ChartDocument* document, const ChartObject& object) {
    // The test in document units comes first and, with its 15 pixels of margin, lets through
    // objects just outside the drawing area. The cut to drawRect then keeps rulers and scroll bars
    // from being invalidated, and InvalInHost drops an empty rest.
    if (document == nullptr || !ObjectTouches(object, VisiblePlane(*document))) return;
    InvalInHost(document, ObjectInvalRect(*document, object).Intersection(document->drawRect));
}

void InvalObjects(ChartDocument* document, const ChartObjectList& list) {
    for (auto entry = list.entries.rbegin(); entry != list.entries.rend(); ++entry) {
        if (*entry != nullptr) InvalObject(document, **entry);
    }
}

DocumentRect DocumentBounds(const ChartDocument& document) {
    return document.settings.pageBounds;
}

void ToggleObjectHandles(ChartDocument& document, const ChartObject& object) {
    if (!document.active || !ObjectTouches(object, VisiblePlane(document))) return;
    // Whoever draws them, the handles of an object reaching past the drawing area stop at its
    // edges, off the rulers and the scroll bars.
    const ScopedClip clip(document.drawRect);
    const ScopedPen pen;
    const ScopedColors colours(kBlackColor, CurrentPort().backColor);
    toolbox::ResetPen();
    // Inverting the same pixels twice restores them, so one call shows the handles and the next
    // removes them. The object, the hit mode and the view must not change between the two, or
    // traces stay on the screen.
    toolbox::SetPenMode(TransferMode::PatternXor);
    DrawObjectHandles(document, document.settings.hitMode, object);
}

void ToggleListHandles(ChartDocument& document, const ChartObjectList& list) {
    if (!document.active) return;
    for (const ChartObject* object : list.entries) {
        if (object != nullptr) ToggleObjectHandles(document, *object);
    }
}

void ToggleSelectionHandles(ChartDocument& document) {
    if (document.selectionGroup == nullptr) return;
    ToggleListHandles(document, document.selectionGroup->As<GroupContent>().members);
}

}  // namespace kz::chart
