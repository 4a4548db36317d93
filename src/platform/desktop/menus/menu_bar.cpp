/*
 * Lays the titles side by side in a strip as wide as the screen, keeps their rectangles and draws
 * them into one window. ShowMenuBar builds that layout; drawing and hit testing both read it, so
 * they agree until the bar is next shown or hidden.
 */
#include "platform/desktop/menus/menu_bar.h"

#include <utility>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/screen.h"

namespace kz {
namespace {

constexpr int kLeftMargin = 4;
constexpr int kTitlePadding = 9;

struct Title {
    std::string text;
    bool enabled = true;
    Rect rect;

    friend bool operator==(const Title&, const Title&) = default;
};

std::unique_ptr<DesktopWindow> bar;
std::vector<Title> shownTitles;
std::optional<int> highlighted;

void Draw() {
    const Painter painter(bar->Pixels());
    // The strip starts at the screen's origin, so its rectangle and those of the titles serve as
    // pixel coordinates too.
    const Rect& all = bar->Content();
    painter.Fill(all, theme::kMenuBar);
    painter.Fill({all.bottom - 1, all.left, all.bottom, all.right}, theme::kInactiveBorder);
    for (int i = 0; i < std::ssize(shownTitles); ++i) {
        const Title& title = shownTitles[i];
        const Rect face(title.rect.top + 1, title.rect.left, title.rect.bottom - 2,
                        title.rect.right);
        if (highlighted == i) painter.FillRounded(face, 4, theme::kAccentWash);
        painter.Text(title.text, title.rect, Painter::Align::Center,
                     title.enabled ? theme::kText : theme::kDisabledText);
    }
}

}  // namespace

void ShowMenuBar(const std::vector<MenuRow>& titles) {
    std::vector<Title> laidOut;
    int left = kLeftMargin;
    for (const MenuRow& title : titles) {
        // The padding counts on both sides: a first title 30 wide spans 4 to 52, and the next
        // begins at 52, leaving no gap.
        const int right = left + SystemTextWidth(title.text) + 2 * kTitlePadding;
        laidOut.push_back({title.text, title.enabled, {0, left, theme::kMenuBarHeight, right}});
        left = right;
    }

    const Rect strip(0, 0, theme::kMenuBarHeight, ScreenSurface().bounds.right);
    // An unchanged bar keeps its pixels and its highlight; a new text, state, width or screen size
    // drops the highlight and redraws.
    if (MenuBarRect() == strip && laidOut == shownTitles) return;
    if (!bar) bar = std::make_unique<DesktopWindow>(FrameStyle{}, strip, StackLevel::MenuBar);
    bar->SetContent(strip);
    bar->SetVisible(true);
    shownTitles = std::move(laidOut);
    highlighted.reset();
    Draw();
}

void HideMenuBar() {
    bar.reset();
    shownTitles.clear();
}

Rect MenuBarRect() {
    return bar ? bar->Content() : Rect{};
}

Rect MenuTitleRect(int index) {
    return index >= 0 && index < std::ssize(shownTitles) ? shownTitles[index].rect : Rect{};
}

std::optional<int> MenuTitleAt(Point point) {
    for (int i = 0; i < std::ssize(shownTitles); ++i) {
        // Disabled titles are found as well.
        if (shownTitles[i].rect.Contains(point)) return i;
    }
    return std::nullopt;
}

void HighlightMenuTitle(std::optional<int> index) {
    // The index is stored even while there is no bar, and one that matches no title highlights
    // none.
    if (std::exchange(highlighted, index) != index && bar) Draw();
}

}  // namespace kz
