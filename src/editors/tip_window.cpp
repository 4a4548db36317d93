/*
 * Shows a single tip window and decides when it may appear and when it goes. MouseRestedForTip,
 * asked repeatedly, tells when the mouse has stayed still long enough; ShowTipWindow then opens
 * the tip, and TipEventFilter redraws or hides it as events pass through. They share Tip, which
 * holds the text, anchor and timing, and ToolTipWindow, which is non-null just while a tip is up.
 */
#include "editors/tip_window.h"

#include <algorithm>

#include "editors/process_hooks.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

bool TipsEnabled = true;
WindowRecord* ToolTipWindow = nullptr;

namespace {

constexpr uint32_t kRestDelayTicks = 45;
// A tip that has been shown this long goes, even while the mouse stays.
constexpr uint32_t kLongestShowingTicks = 301;
// Pushes the last move so far ahead that nothing counts as resting before the mouse moves.
constexpr uint32_t kSuppressionTicks = 100000;
constexpr int kWidestTipText = 400;
constexpr int kTipMargin = 2;
constexpr int kMouseOffset = 16;
constexpr int kMenuBarHeight = 20;
constexpr int16_t kDialogFontSize = 12;
constexpr RGBColor kTipBackground{0xFC00, 0xFC00, 0xA000};
constexpr RGBColor kTipText{0, 0, 0};
// Unlike a real mouse position, so the next check after it is set counts as a move and starts the
// rest anew.
constexpr Point kNoMousePoint{-1000, -1000};

struct TipState {
    PString255 text;
    uint32_t shownAt = 0;
    Rect anchor;  // global
    Point lastMouse = kNoMousePoint;
    uint32_t lastMove = 0;
    // Drops to 0 once a tip has been up, so that the next one follows almost at once; a click or a
    // key restores it.
    uint32_t restDelay = kRestDelayTicks;
};

TipState Tip;

void UseTipText() {
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kDialogFontSize);
    toolbox::SetTextFace(kPlainFace);
}

void DrawTipWindow() {
    if (ToolTipWindow == nullptr) return;
    const ScopedPort port(ToolTipWindow);
    // BeginUpdate and EndUpdate clear the window's update region; without them the update event
    // would keep coming back.
    toolbox::BeginUpdate(ToolTipWindow);
    UseTipText();
    toolbox::SetBackgroundColor(kTipBackground);
    toolbox::SetForegroundColor(kTipText);
    const Rect whole = ToolTipWindow->portRect;
    toolbox::EraseRect(whole);
    toolbox::DrawTextBox(
        Tip.text.View(),
        {whole.top + kTipMargin, whole.left + kTipMargin, whole.bottom, whole.right},
        TextAlignment::Left);
    toolbox::EndUpdate(ToolTipWindow);
}

// Moves the rectangle into the screen that holds its top left, the main screen when none does;
// on the main screen it stays below the menu bar.
Rect FitRectOnScreen(Rect rect) {
    const ScreenDevice* main = toolbox::GetDeviceList();
    const ScreenDevice* screen = main;
    for (const ScreenDevice* device = main; device != nullptr;
         device = toolbox::GetNextDevice(device)) {
        if (device->bounds.Contains(rect.TopLeft())) {
            screen = device;
            break;
        }
    }
    const Rect& bounds = screen->bounds;
    // On a screen from 0 to 1000, a rectangle from 950 to 1050 moves by -50. One from 100 to 1300
    // is too wide and would need -300, but the left edge limits it to -100, so the start of the
    // text stays visible.
    const int dh = std::max(std::min(0, bounds.right - rect.right), bounds.left - rect.left);
    const int top = bounds.top + (screen == main ? kMenuBarHeight : 0);
    const int dv = std::max(std::min(0, bounds.bottom - rect.bottom), top - rect.top);
    return rect.Moved(dh, dv);
}

bool UserEventPending() {
    EventRecord event;
    // Only looks at the queue: the event stays there for its real receiver.
    return toolbox::EventAvailable(kMouseAndKeyMask, event);
}

}  // namespace

bool ShowTipWindow(PStringView text, const Rect& anchor, int16_t h, int16_t v) {
    if (!TipsEnabled || ToolTipWindow != nullptr || UserEventPending()) return false;
    Tip.text.Assign(text);
    // The anchor comes in the coordinates of the current port, which the caller must have set. It
    // is kept in global ones, as the filter compares it with the global mouse.
    const Point topLeft = toolbox::LocalToGlobal(anchor.TopLeft());
    const Point bottomRight = toolbox::LocalToGlobal(anchor.BottomRight());
    Tip.anchor = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    Point corner = toolbox::GetGlobalMouse() + Point{kMouseOffset, kMouseOffset};
    // A place counts only when both coordinates are given; otherwise the tip goes 16 to the right
    // of and below the mouse.
    if (h != kNoTipPlace && v != kNoTipPlace) corner = {v, h};
    Point size;
    {
        const ScopedTextState textState;
        // Measured in the same font as it is drawn in, so that the lines break alike; the port's
        // own text settings come back at the end of the block.
        UseTipText();
        size = MeasureWrappedText(Tip.text.View(), kWidestTipText);
    }
    const Rect bounds = FitRectOnScreen({corner.v, corner.h, corner.v + size.v + 2 * kTipMargin,
                                         corner.h + size.h + 2 * kTipMargin});
    SetNextWindowLayer(WindowLayer::Overlay);
    ToolTipWindow = toolbox::NewColorWindow(nullptr, bounds, "Tips", WindowShown::Yes,
                                            kShadowBoxWindow, kInFrontOfAll, CloseBox::Without, 0);
    if (ToolTipWindow == nullptr) return false;
    Tip.shownAt = toolbox::TickCount();
    DrawTipWindow();
    return true;
}

void HideTipWindow(NextTip next) {
    if (ToolTipWindow != nullptr) toolbox::DisposeWindow(ToolTipWindow);
    ToolTipWindow = nullptr;
    if (next == NextTip::AfterAMove) {
        // The check takes a signed difference: 10 ticks later it is 10 - 100000, far below the
        // delay. The first move sets the time back to now.
        Tip.lastMove = toolbox::TickCount() + kSuppressionTicks;
    } else {
        Tip.lastMouse = kNoMousePoint;
        Tip.lastMove = toolbox::TickCount();
    }
}

void CloseToolTip() {
    HideTipWindow(NextTip::AsUsual);
}

bool MouseRestedForTip(WindowRecord* /*window*/) {
    const Point mouse = toolbox::GetGlobalMouse();
    const uint32_t now = toolbox::TickCount();
    if (mouse == Tip.lastMouse) {
        if (ToolTipWindow != nullptr) return false;
        // With the usual delay, 45 ticks of rest are not enough and 46 are; with a delay of 0, a
        // single tick is.
        return static_cast<int32_t>(now - Tip.lastMove) > static_cast<int32_t>(Tip.restDelay);
    }
    Tip.lastMouse = mouse;
    Tip.lastMove = now;
    return false;
}

void TipEventFilter(EventRecord& event) {
    switch (event.what) {
        case EventKind::MouseDown:
        case EventKind::KeyDown:
        case EventKind::AutoKey:
            // Done even when no tip is up, so that none appears during typing until the mouse
            // moves.
            HideTipWindow(NextTip::AfterAMove);
            Tip.restDelay = kRestDelayTicks;
            return;
        case EventKind::Update:
            if (ToolTipWindow != nullptr && event.Window() == ToolTipWindow) {
                DrawTipWindow();
                // The update has been dealt with, so the caller gets an empty event instead.
                event = EventRecord{};
                return;
            }
            break;
        default: break;
    }
    if (ToolTipWindow == nullptr) return;
    Tip.restDelay = 0;
    // The unsigned difference stays right when the tick count wraps. A tip that timed out must not
    // return over a still mouse, hence the wait for a move; one whose anchor the mouse has left
    // needs no such wait.
    if (toolbox::TickCount() - Tip.shownAt >= kLongestShowingTicks) {
        HideTipWindow(NextTip::AfterAMove);
    } else if (!Tip.anchor.Contains(toolbox::GetGlobalMouse())) {
        HideTipWindow(NextTip::AsUsual);
    }
}

}  // namespace kz
