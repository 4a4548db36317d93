// The control panel of a form window, its four variants and the calls of the form runtime.
#include "ui/toolkit/panels/form_panels.h"

#include <algorithm>

#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

// The titles of the panels' text buttons.
constexpr ResourceId kListPanelTexts = 26;
constexpr int kDoneTitle = 4;
constexpr ResourceId kButtonBarTexts = 28;
constexpr int kButtonBarAcceptTitle = 1;
constexpr int kButtonBarCancelTitle = 2;
constexpr ResourceId kSidePanelTexts = 32;
constexpr int kSidePanelAcceptTitle = 1;
constexpr int kSidePanelCancelTitle = 2;

// The navigation panel's ground, drawn one pixel up and left of the panel's corner.
constexpr ResourceId kNavigationBackdrop = 651;
constexpr int16_t kNavigationWidth = 78;

// Heights of the bottom strips.
constexpr int16_t kSingleButtonStrip = 36;
constexpr int16_t kButtonBarStrip = 35;
constexpr int16_t kScrollBarStrip = 15;

// EraseRect fills with the background colour, so the look's ground is set for this one call and
// the port's colours then come back.
void EraseInLookGround(const Rect& rect) {
    const ScopedColors colours;
    toolbox::SetBackgroundColor(GetLookBackgroundColor());
    toolbox::EraseRect(rect);
}

void DrawFrameLine(int h1, int v1, int h2, int v2) {
    const ScopedPen pen;
    const ScopedColors colours;
    toolbox::SetForegroundColor(InterfaceColours.ButtonShadow);
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

// The vertical line along the right edge of a panel at the left of the form.
void DrawRightEdge(const Rect& panel) {
    // One pixel inside the right edge, since the pen paints to the right of its position and would
    // otherwise mark the form.
    DrawFrameLine(panel.right - 1, panel.top, panel.right - 1, panel.bottom);
}

// ---- The variants

// One button below the list that ends it.
class SingleButtonPanel : public FormControlPanel {
public:
    int16_t CreateItems() override {
        auto* button = new PanelTextButton(0, 0, 0, 20, panel_command::kAccept,
                                           toolbox::GetIndexedString(kListPanelTexts, kDoneTitle));
        // Kept beside the item list so that PlaceButton can move the button when the window
        // changes size.
        button_ = button;
        AddItem(button);
        PlaceButton();
        // No width at the left of the form: this panel takes its room from the bottom.
        return 0;
    }
    void Relayout() override {
        PlaceButton();
        // Takes the strip off whatever formArea holds now. Repeated calls would shrink the form by
        // 36 each time, so the area must be set afresh before each one.
        window_->formArea.bottom = static_cast<int16_t>(window_->formArea.bottom - BottomStrip());
    }
    int16_t BottomStrip() const override { return kSingleButtonStrip; }
    Rect Area() const override { return Strip(); }
    void DrawBackground() override {
        const Rect strip = Strip();
        EraseInLookGround(strip);
        // Looks 3 and 4 set the strip off by its own ground.
        if (LookSetting.has_value() && *LookSetting != 0 && *LookSetting != 1) return;
        // Reached when no look is set or the look is 0 or 1.
        DrawFrameLine(strip.left, strip.top, strip.right, strip.top);
    }

private:
    // The strip lies above the horizontal bar and stops at the vertical one, whose arrow stays in
    // sight.
    Rect Strip() const {
        const Rect port = PortRect();
        // In a port 400 high and 600 wide with both scroll bars, the strip runs from 349 to 385
        // and stops at 585.
        const int bottom = port.bottom - (ShowsHorizontalBar(*window_) ? kScrollBarStrip : 0);
        const int right = port.right - (ShowsVerticalBar(*window_) ? kScrollBarStrip : 0);
        return Rect(static_cast<int16_t>(bottom - kSingleButtonStrip), port.left,
                    static_cast<int16_t>(bottom), static_cast<int16_t>(right));
    }
    void PlaceButton() {
        // Null until CreateItems has made the button.
        if (button_ == nullptr) return;
        const Rect port = PortRect();
        // Keeps the button, 20 high, inside the strip. In a port 400 high with a horizontal bar it
        // lies from 357 to 377 in a strip from 349 to 385; without the bar, from 373 to 393 in one
        // from 364 to 400.
        const int top = port.bottom - (ShowsHorizontalBar(*window_) ? 43 : 27);
        // Placed from the right by the button's own width, so its right edge stays 26 pixels from
        // the port's edge whatever the title.
        button_->MoveTo(static_cast<int16_t>(top),
                        static_cast<int16_t>(port.right - 26 - button_->Width()));
    }

    PanelTextButton* button_ = nullptr;
};

// Accept and cancel along the bottom of a named form.
class ButtonBarPanel : public FormControlPanel {
public:
    int16_t CreateItems() override {
        accept_ =
            new PanelTextButton(0, 0, 80, 20, panel_command::kAccept,
                                toolbox::GetIndexedString(kButtonBarTexts, kButtonBarAcceptTitle));
        AddItem(accept_);
        cancel_ =
            new PanelTextButton(0, 0, 80, 20, panel_command::kCancel,
                                toolbox::GetIndexedString(kButtonBarTexts, kButtonBarCancelTitle));
        AddItem(cancel_);
        PlaceButtons();
        return 0;
    }
    void Relayout() override {
        PlaceButtons();
        // As in the list's panel, formArea has to be set afresh before this, or the strip comes
        // off twice.
        window_->formArea.bottom = static_cast<int16_t>(window_->formArea.bottom - BottomStrip());
    }
    int16_t BottomStrip() const override { return kButtonBarStrip; }
    Rect Area() const override { return Strip(); }
    void DrawBackground() override { EraseInLookGround(Strip()); }

private:
    Rect Strip() const {
        const Rect port = PortRect();
        // The same 16 pixels separate the two button positions in PlaceButtons, 46 and 30, so the
        // buttons keep their place within the strip with or without the bar.
        const int bottom = port.bottom - (ShowsHorizontalBar(*window_) ? 16 : 0);
        return Rect(static_cast<int16_t>(bottom - kButtonBarStrip), port.left,
                    static_cast<int16_t>(bottom), port.right);
    }
    void PlaceButtons() {
        const Rect port = PortRect();
        const auto top =
            static_cast<int16_t>(port.bottom - (ShowsHorizontalBar(*window_) ? 46 : 30));
        // Both buttons are 80 wide: accept ends 26 pixels from the right edge, cancel ends at 116,
        // which leaves 10 between them.
        if (accept_ != nullptr) accept_->MoveTo(top, static_cast<int16_t>(port.right - 106));
        if (cancel_ != nullptr) cancel_->MoveTo(top, static_cast<int16_t>(port.right - 196));
    }

    PanelTextButton* accept_ = nullptr;
    PanelTextButton* cancel_ = nullptr;
};

// Accept and cancel at the left of a query form.
class SidePanel : public FormControlPanel {
public:
    int16_t CreateItems() override {
        const PString255 accept = toolbox::GetIndexedString(kSidePanelTexts, kSidePanelAcceptTitle);
        const PString255 cancel = toolbox::GetIndexedString(kSidePanelTexts, kSidePanelCancelTitle);
        int widest = 0;
        {
            // Bold applies to the measuring alone; the block ends before the buttons are made.
            const ScopedTextState text;
            toolbox::SetTextFace(kBoldFace);
            widest = std::max(toolbox::StringWidth(accept), toolbox::StringWidth(cancel));
        }
        // Both buttons take the width of the longer title plus 40. With a widest title of 52 they
        // are 92 wide, and the panel is 112: the button and 10 pixels on either side.
        const auto buttonWidth = static_cast<int16_t>(widest + 40);
        AddItem(new PanelTextButton(10, 10, buttonWidth, 20, panel_command::kAccept, accept));
        AddItem(new PanelTextButton(40, 10, buttonWidth, 20, panel_command::kCancel, cancel));
        return static_cast<int16_t>(widest + 60);
    }
    void DrawBackground() override {
        const Rect panel = PanelRect();
        EraseInLookGround(panel);
        DrawRightEdge(panel);
    }
};

// Record moves, page moves, accept, cancel and delete at the left of an input form.
class NavigationPanel : public FormControlPanel {
public:
    int16_t CreateItems() override {
        struct Button {
            int16_t top, left, icon;
            uint8_t command;
        };
        // Hit tests go in this order; the masks of the record moves interlock around the hub.
        static constexpr Button kButtons[] = {
            {3, 3, 686, panel_command::kNextRecord},
            {82, 54, 689, panel_command::kPreviousRecord},
            {21, 38, 665, panel_command::kLastRecord},
            {33, 22, 692, panel_command::kNone},
            {56, 13, 668, panel_command::kFirstRecord},
            {151, 38, 671, panel_command::kNextPage},
            {151, 11, 674, panel_command::kPreviousPage},
            {200, 24, 683, panel_command::kAccept},
            {235, 24, 680, panel_command::kCancel},
            {272, 24, 677, panel_command::kDelete},
        };
        for (const Button& button : kButtons) {
            // The entry with kNone is an item like the others: a click that it takes ends the
            // search in Click and answers no command.
            AddItem(new PanelIconButton(button.top, button.left, button.icon, button.command));
        }
        AddItem(new PanelRecordNumber(122, 32, 70, PanelRecordNumber::Mode::CurrentRecord));
        AddItem(new PanelRecordNumber(134, 32, 70, PanelRecordNumber::Mode::RecordCount));
        return kNavigationWidth;
    }
    void DrawBackground() override {
        const Rect panel = PanelRect();
        EraseInLookGround(panel);
        // Without the picture the panel still has its plain ground and its edge.
        if (const Handle picture = toolbox::GetPicture(kNavigationBackdrop)) {
            const Rect frame = PictureFrame(picture);
            // Both corners move by one pixel, so the picture keeps its own size and is not scaled.
            toolbox::DrawPicture(picture, Rect(-1, -1, static_cast<int16_t>(frame.Height() - 1),
                                               static_cast<int16_t>(frame.Width() - 1)));
        }
        DrawRightEdge(panel);
    }
};

// The order decides when several flags are set: list mode wins over a kept title, and that over
// query mode. CreateFormWindowPanel repeats the first two tests, so a change here has to be made
// there too.
FormControlPanel* NewPanelFor(const FormWindow& window) {
    if (window.listMode) return new SingleButtonPanel;
    if (window.keepTitle) return new ButtonBarPanel;
    if (window.queryMode) return new SidePanel;
    return new NavigationPanel;
}

// Draws with the origin at the window's corner, and puts the origin back after.
class [[nodiscard]] WindowCornerOrigin {
public:
    // A port's origin is the top left of its portRect, so that is what gets saved. The destructor
    // acts on the port current at that moment, so the port must not change during this object's
    // life.
    WindowCornerOrigin() : saved_(CurrentPort().portRect.TopLeft()) { toolbox::SetOrigin(0, 0); }
    ~WindowCornerOrigin() { toolbox::SetOrigin(saved_.h, saved_.v); }
    WindowCornerOrigin(const WindowCornerOrigin&) = delete;
    WindowCornerOrigin& operator=(const WindowCornerOrigin&) = delete;

    // A point or rectangle of the coordinates in force before, in the window corner's.
    Point ToCorner(Point point) const {
        // With the origin at h = -78, a point at h = -70 becomes -70 + 78 = 8, that is 8 pixels
        // from the window's left edge.
        return Point(static_cast<int16_t>(point.v - saved_.v),
                     static_cast<int16_t>(point.h - saved_.h));
    }
    Rect ToCorner(const Rect& rect) const {
        return Rect(static_cast<int16_t>(rect.top - saved_.v),
                    static_cast<int16_t>(rect.left - saved_.h),
                    static_cast<int16_t>(rect.bottom - saved_.v),
                    static_cast<int16_t>(rect.right - saved_.h));
    }

private:
    Point saved_;
};

}  // namespace

// ---- The panel

void FormControlPanel::Attach(FormWindow& window) {
    // Set before CreateItems, because the variants place their buttons through PortRect and the
    // window's scroll bars.
    window_ = &window;
    window.controlPanel = this;
    window.panelWidth = CreateItems();
    window.originH = window.panelWidth;
    if (window.window != nullptr) {
        const ScopedPort port(window.window);
        // Shifts the form's coordinates past the panel: with a panel 78 wide, the form's h = 0
        // lies 78 pixels from the window's left edge. A shown top band moves them down by 66 in
        // the same way.
        toolbox::SetOrigin(-window.originH, window.topBandShown ? -66 : 0);
    }
    // Gives the items their first state without asking for a redraw.
    static_cast<void>(UpdateItems(Redraw::No));
}

// The order of adding is the order of drawing and of hit testing: later items draw over earlier
// ones, but earlier ones get the click first. Null is ignored.
void FormControlPanel::AddItem(PanelItem* item) {
    if (item == nullptr) return;
    item->SetOwner(this);
    items_.emplace_back(item);
}

bool FormControlPanel::UpdateItems(Redraw redraw) {
    if (window_ == nullptr || window_->window == nullptr) return false;
    const ScopedPort port(window_->window);
    bool changed = false;
    // UpdateState stands first on purpose: with `changed` in front, the short circuit would skip
    // the items after the first one that changed.
    for (const auto& item : items_) changed = item->UpdateState() || changed;
    if (changed && redraw == Redraw::Yes) {
        // Area is in window corner coordinates and InvalidateRect works in the port's own, so the
        // origin moves for the call.
        const WindowCornerOrigin corner;
        toolbox::InvalidateRect(Area());
    }
    return changed;
}

Rect FormControlPanel::PortRect() const {
    if (window_ == nullptr || window_->window == nullptr) return {};
    const Rect& port = window_->window->portRect;
    // The window's size put at 0, 0, whatever origin the form has set. Panels do their layout in
    // these coordinates.
    return Rect(0, 0, port.Height(), port.Width());
}

Rect FormControlPanel::PanelRect() const {
    const int16_t width = window_ != nullptr ? window_->panelWidth : int16_t{0};
    return Rect(0, 0, PortRect().bottom, width);
}

// Fits the panels at the left; those along the bottom answer their strip instead.
Rect FormControlPanel::Area() const {
    return PanelRect();
}

void FormControlPanel::Draw(Rect area) {
    if (window_ == nullptr || window_->window == nullptr) return;
    // Inside an offscreen nest the current port stands for the window, and what reaches the window
    // is what was drawn there.
    Port* current = toolbox::GetPort();
    const ScopedPort port(GetOffscreenNestPort(current) == window_->window ? current
                                                                           : window_->window);
    // The clip is saved before the origin moves and restored after it is back, since its
    // coordinates belong to the form's origin.
    const Region savedClip = toolbox::GetClip();
    {
        const WindowCornerOrigin corner;
        // The area comes in the form's coordinates. Drawing is limited to the part of it that the
        // panel covers, and nothing is drawn when they do not meet.
        const Rect drawn = Area().Intersection(corner.ToCorner(area));
        if (!drawn.IsEmpty()) {
            const ScopedColors colours;
            const ScopedTextState text;
            toolbox::ClipRect(drawn);
            // The background erases the panel's ground, so it must come before the items.
            DrawBackground();
            for (const auto& item : items_) item->Draw();
        }
    }
    toolbox::SetClip(savedClip);
}

uint8_t FormControlPanel::Click(Point point) {
    if (window_ == nullptr || window_->window == nullptr) return panel_command::kNone;
    const ScopedPort port(window_->window);
    const Region savedClip = toolbox::GetClip();
    uint8_t command = panel_command::kNone;
    {
        const WindowCornerOrigin corner;
        const Point inPanel = corner.ToCorner(point);
        // Lets items draw anywhere in the window while they track, even where the form's clip
        // would stop them.
        toolbox::ClipRect(corner.ToCorner(window_->window->portRect));
        for (const auto& item : items_) {
            // Disabled items are passed over, so an enabled one under the same point can still
            // take the click. The first that fits ends the search, whatever command its tracking
            // answers.
            if (!item->IsEnabled() || !item->Contains(inPanel)) continue;
            command = item->Track(inPanel);
            break;
        }
    }
    toolbox::SetClip(savedClip);
    return command;
}

// ---- Calls of the form runtime

void CreateFormWindowPanel(FormWindow& window) {
    if (window.window == nullptr) return;
    // Attach overwrites window.controlPanel, so an earlier panel has to be deleted first or it
    // would be lost.
    DisposeFormWindowPanel(window);
    {
        const ScopedPort port(window.window);
        // These settings stay with the window's port; the guard only brings back the port that was
        // current.
        toolbox::SetTextFont(kSystemFont);
        toolbox::SetTextSize(kSystemFontSize);
        toolbox::SetTextFace(kPlainFace);
    }
    window.panelWidth = 0;
    FormControlPanel* panel = NewPanelFor(window);
    if (panel == nullptr) return;
    panel->Attach(window);
    // The button bar's strip comes off the form area here, at creation. The list's panel takes its
    // strip off in Relayout.
    if (window.keepTitle && !window.listMode) {
        window.formArea.bottom = static_cast<int16_t>(window.formArea.bottom - kButtonBarStrip);
    }
}

void UpdateFormWindowPanel(FormWindow& window) {
    // The single button and the button bar keep the state that Attach gave them; the side and
    // navigation panels are brought up to date here.
    if (window.controlPanel == nullptr || window.listMode || window.keepTitle) return;
    static_cast<void>(window.controlPanel->UpdateItems(FormControlPanel::Redraw::Yes));
}

void DisposeFormWindowPanel(FormWindow& window) {
    // Deleting null is harmless, so this may run for a window without a panel. Clearing the
    // pointer makes the calls below treat the window as having none.
    delete window.controlPanel;
    window.controlPanel = nullptr;
    window.panelWidth = 0;
}

void RelayoutFormWindowPanel(FormWindow& window) {
    if (window.controlPanel != nullptr) window.controlPanel->Relayout();
}

int16_t FormWindowPanelStrip(const FormWindow& window) {
    return window.controlPanel != nullptr ? window.controlPanel->BottomStrip() : int16_t{0};
}

void DrawFormWindowPanel(FormWindow& window) {
    if (window.controlPanel == nullptr || window.window == nullptr) return;
    // The visible region's bounds are in the form's coordinates, which Draw converts to the window
    // corner's.
    window.controlPanel->Draw(window.window->visibleRegion.Bounds());
}

uint8_t ClickFormWindowPanel(FormWindow& window, Point point) {
    // While the current process runs a dialog, panel clicks answer no command. Without a current
    // process no dialog counts as running.
    const bool dialogRunning = CurrentProcess != nullptr && CurrentProcess->inDialog;
    if (window.controlPanel == nullptr || dialogRunning) return panel_command::kNone;
    return window.controlPanel->Click(point);
}

}  // namespace kz
