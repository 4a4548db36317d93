/*
 * Runs a menu session as a modal loop: a tracker takes one input event at a time, turns it into
 * changes to a stack of open panels, and stops once an event or the idle hook ends the session, or
 * input runs out. Mouse and keyboard work on the same stack, whose last panel is the deepest open
 * submenu. A chosen row's action is only stored during the loop and runs after the panels are
 * gone. A panel must be open before the loop starts, because the handlers use the last one without
 * checking that it exists.
 */
#include "platform/desktop/menus/menu_tracking.h"

#include <cstdlib>
#include <utility>

#include "platform/desktop/input.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/pointer.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/character_sets.h"

namespace kz {
namespace {

// A press that has moved less than this when it is released was a click, which leaves the menu
// open.
constexpr int kClickSlop = 4;
constexpr int kRowsPerWheelNotch = 3;
// A menu can name itself as its own submenu.
constexpr size_t kDeepestNesting = 12;

// A count rather than a flag, so that a session started inside another leaves IsTrackingMenu()
// true until the outer one ends.
int trackingDepth = 0;

class TrackingScope {
public:
    TrackingScope() { ++trackingDepth; }
    ~TrackingScope() { --trackingDepth; }
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;
};

class MenuTracker {
public:
    // Null for a pop-up menu.
    explicit MenuTracker(const std::vector<MenuRow>* titles, MenuIdleHook idle = {})
        : titles_(titles), idle_(std::move(idle)) {}

    void OpenTitle(int index, MenuOpener opener);
    void Open(MenuModel menu, const MenuPlacement& placement);
    void Run();

private:
    void Handle(const InputEvent& event);
    void AskOwnerWhenIdle(const InputEvent& handled);
    void FollowMouse(Point mouse);
    bool IsHeadingForSubmenu(size_t level, Point from, Point to) const;
    void Press(Point mouse);
    void Release(Point mouse);
    void PressKey(VirtualKey key);
    void StepTitle(int direction);
    bool OpenHotSubmenu();
    bool EnterHotSubmenu();
    void ChooseHotRow();
    std::optional<size_t> LevelAt(Point mouse) const;
    std::optional<int> TitleAt(Point mouse) const;

    const std::vector<MenuRow>* titles_;
    MenuIdleHook idle_;
    std::optional<int> openTitle_;
    std::vector<std::unique_ptr<MenuPanel>> panels_;  // each a submenu of the one before
    Point pressPoint_ = MousePosition();
    Point lastMouse_ = MousePosition();
    // True while the menu was opened by a press that is still held and has hardly moved. Release()
    // uses it up, and the menu then stays open.
    bool openingClick_ = IsButtonDown();
    bool followPostponed_ = false;
    bool done_ = false;
    MenuAction chosen_;
};

void MenuTracker::OpenTitle(int index, MenuOpener opener) {
    panels_.clear();
    openTitle_ = index;
    HighlightMenuTitle(index);
    const MenuRow& title = (*titles_)[index];
    const Rect rect = MenuTitleRect(index);
    // A title without a submenu still gets a panel, made from an empty model, so panels_.back()
    // stays valid.
    Open(title.submenu ? title.submenu() : MenuModel{},
         {.topLeft = {rect.bottom + theme::kBorderWidth, rect.left}, .keepTop = true});
    if (opener == MenuOpener::Keyboard) panels_.back()->Step(1);
}

void MenuTracker::Open(MenuModel menu, const MenuPlacement& placement) {
    panels_.push_back(std::make_unique<MenuPanel>(std::move(menu), placement));
}

void MenuTracker::Run() {
    // Lives to the end of the method, so IsTrackingMenu() is still true while the chosen action
    // runs. An action that tracks another menu takes the depth from 1 to 2 and back.
    const TrackingScope scope;
    SetAreaUnderPointer(HitArea::Menu);
    while (!done_) {
        const std::optional<InputEvent> event = AwaitUserInput();
        if (!event) break;
        Handle(*event);
        AskOwnerWhenIdle(*event);
    }
    panels_.clear();
    if (titles_ != nullptr) HighlightMenuTitle(std::nullopt);
    if (chosen_) chosen_();
}

void MenuTracker::Handle(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::MouseMove: return FollowMouse(event.where);
        case InputKind::ButtonDown: return Press(event.where);
        case InputKind::ButtonUp: return Release(event.where);
        case InputKind::KeyDown: return PressKey(event.key);
        case InputKind::Text: {
            const auto typed = UnicodeToMacRoman(event.character);
            // With Alt it is the letter that opened the menu.
            if (!typed || IsKeyDown(VirtualKey::Alt)) return;
            if (panels_.back()->JumpTo(static_cast<char>(*typed))) ChooseHotRow();
            return;
        }
        case InputKind::Wheel:
            panels_.back()->ScrollBy(-event.notches * kRowsPerWheelNotch);
            // The rows have moved under a resting mouse, so the same point is followed again.
            return FollowMouse(lastMouse_);
        case InputKind::Tick:
            // The mouse has not moved since the postponed move, so this one has zero length, gains
            // nothing towards the submenu and is carried out.
            if (followPostponed_) FollowMouse(lastMouse_);
            return panels_.back()->ScrollUnder(lastMouse_);
        default: return;
    }
}

// The owner may watch the mouse while the menu is open, and close it to act on what it sees.
void MenuTracker::AskOwnerWhenIdle(const InputEvent& handled) {
    if (!idle_ || done_) return;
    if (handled.kind != InputKind::MouseMove && handled.kind != InputKind::Tick) return;
    if (idle_() == MenuIdleAnswer::Close) {
        chosen_ = nullptr;
        done_ = true;
    }
}

std::optional<size_t> MenuTracker::LevelAt(Point mouse) const {
    // Searches from the deepest panel back, so where panels overlap the submenu wins over its
    // parent.
    for (size_t level = panels_.size(); level-- > 0;) {
        if (panels_[level]->Bounds().Contains(mouse)) return level;
    }
    return std::nullopt;
}

std::optional<int> MenuTracker::TitleAt(Point mouse) const {
    return titles_ != nullptr ? MenuTitleAt(mouse) : std::nullopt;
}

// On its way to an open submenu the mouse crosses other rows, which must not close it.
bool MenuTracker::IsHeadingForSubmenu(size_t level, Point from, Point to) const {
    if (level + 1 >= panels_.size()) return false;
    const int target = panels_[level + 1]->Bounds().Center().h;
    // With the submenu's centre at h 300, a move from 100 to 106 gains 6 and may drift up to 12
    // vertically; at 13 it no longer counts as heading there. Moving away or resting gains nothing
    // and never counts.
    const int gained = std::abs(target - from.h) - std::abs(target - to.h);
    return gained > 0 && 2 * gained >= std::abs(to.v - from.v);
}

void MenuTracker::FollowMouse(Point mouse) {
    const Point from = std::exchange(lastMouse_, mouse);
    const Point travel = mouse - pressPoint_;
    // Exactly 4 pixels is still a click; 5 in either direction makes it a drag, and moving back
    // does not undo that.
    if (std::abs(travel.h) > kClickSlop || std::abs(travel.v) > kClickSlop) openingClick_ = false;

    const std::optional<size_t> level = LevelAt(mouse);
    followPostponed_ = level && IsHeadingForSubmenu(*level, from, mouse);
    if (followPostponed_) return;
    if (!level) {
        const std::optional<int> title = TitleAt(mouse);
        // The title that is already open is passed over, so moving along it does not rebuild its
        // menu.
        if (title && title != openTitle_) return OpenTitle(*title, MenuOpener::Mouse);
        return panels_.back()->Track(mouse);
    }

    MenuPanel& panel = *panels_[*level];
    const int before = panel.HotIndex();
    panel.Track(mouse);
    // The same row with its submenu open is left alone. When no deeper panel is open the code goes
    // on, so a submenu closed with the Left key opens again at the next move over its row.
    if (panel.HotIndex() == before && *level + 1 < panels_.size()) return;
    // Closes the panels below this level, which also makes this panel the last one, where
    // OpenHotSubmenu() looks for the hot row.
    panels_.resize(*level + 1);
    OpenHotSubmenu();
}

void MenuTracker::Press(Point mouse) {
    openingClick_ = false;
    const std::optional<int> title = TitleAt(mouse);
    // A press on the open title closes the menu like a press outside it, while a press on another
    // title switches to that one through FollowMouse().
    if (!LevelAt(mouse) && (!title || title == openTitle_)) done_ = true;
    lastMouse_ = mouse;
    if (!done_) FollowMouse(mouse);
}

void MenuTracker::Release(Point mouse) {
    // Makes the move that FollowMouse() sees zero long, so it cannot be postponed and the panel
    // has tracked the release point before its action is read below. Press() does the same.
    lastMouse_ = mouse;
    FollowMouse(mouse);
    if (std::exchange(openingClick_, false)) return;

    if (const std::optional<size_t> level = LevelAt(mouse)) {
        // A row that opens a submenu keeps it open to be chosen from. A dimmed row or a line
        // chooses nothing and closes the menu, as a release outside it does: left open, the menu
        // would hold every other process until the next click.
        const MenuPanel& panel = *panels_[*level];
        chosen_ = panel.HotAction();
        const MenuRow* row = panel.HotRow();
        done_ = chosen_ || row == nullptr || !row->submenu;
    } else {
        done_ = !TitleAt(mouse);
    }
}

void MenuTracker::PressKey(VirtualKey key) {
    switch (key) {
        case VirtualKey::Down: return panels_.back()->Step(1);
        case VirtualKey::Up: return panels_.back()->Step(-1);
        case VirtualKey::Right:
            if (!EnterHotSubmenu()) StepTitle(1);
            return;
        case VirtualKey::Left:
            if (panels_.size() > 1) return panels_.pop_back();
            return StepTitle(-1);
        case VirtualKey::Escape:
            if (panels_.size() > 1) return panels_.pop_back();
            done_ = true;
            return;
        case VirtualKey::Return:
        case VirtualKey::KeypadEnter: return ChooseHotRow();
        default: return;
    }
}

void MenuTracker::StepTitle(int direction) {
    // A pop-up menu has no open title, so Left and Right do nothing here.
    if (!openTitle_) return;
    const int count = static_cast<int>(titles_->size());
    // Adding `count` keeps the remainder from going negative: with 5 titles, a step left from 0
    // gives (0 - 1 + 5) % 5 = 4, the last title.
    OpenTitle((*openTitle_ + direction + count) % count, MenuOpener::Keyboard);
}

bool MenuTracker::OpenHotSubmenu() {
    const MenuPanel& panel = *panels_.back();
    const MenuRow* row = panel.HotRow();
    // At the nesting limit a submenu row is treated as one without a submenu, so ChooseHotRow()
    // takes its action and ends the session.
    if (row == nullptr || !row->submenu || panels_.size() >= kDeepestNesting) return false;
    Open(row->submenu(), panel.SubmenuPlacement());
    return true;
}

bool MenuTracker::EnterHotSubmenu() {
    if (!OpenHotSubmenu()) return false;
    panels_.back()->Step(1);
    return true;
}

// A row with a submenu is entered instead of chosen. For other rows the session ends even if there
// is no action, and Run() then calls nothing.
void MenuTracker::ChooseHotRow() {
    if (EnterHotSubmenu()) return;
    chosen_ = panels_.back()->HotAction();
    done_ = true;
}

}  // namespace

bool IsTrackingMenu() {
    return trackingDepth > 0;
}

// The tracker keeps only a pointer to `titles`, so they must stay in place and unchanged while the
// loop runs.
void TrackMenuBar(const std::vector<MenuRow>& titles, int firstTitle, MenuOpener opener) {
    if (firstTitle < 0 || firstTitle >= std::ssize(titles)) return;
    ShowMenuBar(titles);
    MenuTracker tracker(&titles);
    tracker.OpenTitle(firstTitle, opener);
    tracker.Run();
}

void TrackPopUpMenu(MenuModel menu, const MenuPlacement& placement, MenuIdleHook idle) {
    if (menu.rows.empty() && !menu.canvas) return;
    MenuTracker tracker(nullptr, std::move(idle));
    tracker.Open(std::move(menu), placement);
    tracker.Run();
}

}  // namespace kz
