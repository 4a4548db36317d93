#include "shell/progress/thermometer.h"

#include <cstdlib>
#include <string>

#include "debugger/process_hooks.h"
#include "foundation/resources.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/menus.h"
#include "shell/interface_fonts.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/progress/progress_state.h"
#include "shell/win32/frame_area.h"
#include "shell/win32/native_windows.h"

namespace kz {
namespace {

constexpr int16_t kStopCaptionList = 12;
constexpr int16_t kStopCaptionItem = 5;
constexpr int32_t kRoutineWindowReference = -1700;
constexpr Rect kUsualPlace{90, 0, 200, 320};
constexpr int kTitleBaseline = 17;
constexpr int kWindowWidth = 320;
constexpr int32_t kLongestStep = 1 << 28;
// Mouse and keys for the window's own handling; what is not taken waits for the operation's end.
constexpr EventMask kThermometerEvents = -257;

ProgressProcessState& OwnState() {
    return *CurrentProcess->progress;
}

Rect PlaceOfNewWindow(ProgressFlags flags) {
    const Rect kept = OwnState().rect;
    if (!kept.IsEmpty()) return kept;
    const Rect frame = GetFrameContentRect();
    if ((flags & kProgressAtBottomRight) != 0) {
        return kUsualPlace.Moved(frame.right - 330, frame.bottom - 190);
    }
    return kUsualPlace.Moved((frame.left + frame.right - kUsualPlace.Width()) / 2, 0);
}

}  // namespace

// --- The values

ThermometerBase::ThermometerBase(PStringView title, ProgressKind kind, ProgressFlags flags)
    : flags_(flags), kind_(kind), title_(title) {}

void ThermometerBase::Restart(PStringView title, ProgressKind kind, ProgressFlags flags) {
    title_ = title;
    kind_ = kind;
    flags_ = (flags & ~kProgressDelayed) | (flags_ & kProgressDelayed);
    savedTitle_.reset();
    restarted_ = true;
}

void ThermometerBase::SetTemporaryTitle(PStringView title) {
    if (!savedTitle_) savedTitle_ = title_;
    title_ = title;
    flags_ |= kProgressHasTemporaryTitle;
}

void ThermometerBase::RestoreTitle() {
    if (savedTitle_) title_ = *std::exchange(savedTitle_, std::nullopt);
    flags_ &= ~kProgressHasTemporaryTitle;
}

void ThermometerBase::Advance(int32_t current, int32_t total, bool store) {
    if (store) {
        if (total != kKeepProgressTotal && total != total_) {
            total_ = total;
            lastRedraw_.reset();
            nextRedraw_ = 0;
        }
        current_ = current;
    }
    if (ProgressIsDue()) {
        Update();
        restarted_ = false;
    }
}

bool ThermometerBase::ProgressIsDue() {
    const uint32_t now = toolbox::TickCount();
    bool due = false;
    if ((flags_ & kProgressAtEveryStep) != 0) {
        due = true;
    } else if ((flags_ & (kProgressTimed | kProgressHasTemporaryTitle)) != 0) {
        due =
            !lastRedraw_ || std::abs(static_cast<int32_t>(now - *lastRedraw_)) > kTimedRedrawTicks;
    } else {
        due = current_ >= nextRedraw_;
    }
    if (!due) return false;
    if (lastRedraw_) {
        const uint32_t elapsed = now - *lastRedraw_;
        if (elapsed < kShortestRedrawTicks) {
            // An operation that redraws at every step would double it without end.
            step_ = static_cast<int32_t>(std::min<int64_t>(int64_t{step_} * 2 + 2, kLongestStep));
        } else if (elapsed > kLongestRedrawTicks) {
            step_ = (step_ + 1) / 2;
        } else {
            step_ += 1;
        }
        if (step_ > 0) --step_;
    }
    nextRedraw_ = current_ + step_;
    lastRedraw_ = now;
    return true;
}

// --- The window

ThermometerWindow::ThermometerWindow(PStringView title, ProgressKind kind, ProgressFlags flags,
                                     int32_t look)
    : ThermometerBase(title, kind, flags), look_(look), created_(toolbox::TickCount()) {
    if ((flags & kProgressDelayed) == 0) Show();
}

ThermometerWindow::~ThermometerWindow() {
    Close();
}

void ThermometerWindow::Show() {
    if (shown_ || OwnState().messagesOff) return;
    HideDebuggerWindow();
    shown_ = true;
    handler_ = FindProgressHandler();
    if (handler_.routine != nullptr) {
        SendMessage(kOpenProgressMessage);
        if (WindowRecord* made = routineWindow_.Get(); made != nullptr && toolbox::IsWindow(made)) {
            toolbox::SetWindowReference(made, kRoutineWindowReference);
        }
        return;
    }
    BuildWindow();
}

void ThermometerWindow::BuildWindow() {
    const Rect place = PlaceOfNewWindow(flags_);
    const WindowPtr front = toolbox::FrontWindow();
    const int16_t definition =
        front != nullptr && front->kind == 1 ? kDialogBoxWindow : kPaletteWindow;
    const WindowPtr behind = (flags_ & kProgressBehindAll) != 0 ? nullptr : kInFrontOfAll;
    window_ = toolbox::NewColorWindow(nullptr, place, "", WindowShown::No, definition, behind,
                                      CloseBox::Without, look_ + kRoutineWindowReference);
    if (window_ == nullptr) return;
    const int lineHeight = [&] {
        const ScopedPort port(window_);
        toolbox::SetTextFont(InterfaceFonts.mainFont);
        toolbox::SetTextSize(InterfaceFonts.mainSmallSize);
        return toolbox::GetFontInfo().LineHeight();
    }();
    bar_ = ThermometerLook != 0 ? Rect(35, 10, 51, 310) : Rect(35, 5, lineHeight + 59, 315);
    const int width = place.Width();
    const int height = place.Height();
    stop_ = Rect(height - 40, 115, height - 20, width - 115);
    Invalidate();
}

void ThermometerWindow::Close() {
    if (!shown_) return;
    if (!SendMessage(kCloseProgressMessage) && window_ != nullptr) {
        OwnState().rect = GetWindowRestoredRect(window_);
        toolbox::DisposeWindow(std::exchange(window_, nullptr));
    }
    shown_ = false;
}

bool ThermometerWindow::Send(EventRecord& event) {
    if (handler_.routine == nullptr) return false;
    const CurrentResourceFileScope resources(handler_.resources != kNoResourceFile
                                                 ? handler_.resources
                                                 : toolbox::CurrentResourceFile());
    uint8_t title[256];
    title[0] = static_cast<uint8_t>(title_.size());
    std::copy(title_.begin(), title_.end(), title + 1);
    uint32_t flags = flags_;
    handler_.routine(&event, &routineWindow_, title, &current_, &total_, &flags, look_);
    if (event.what == EventKind::Null) {
        UserInterrupt = true;
        FlushProcessInputEvents();
    }
    return true;
}

bool ThermometerWindow::SendMessage(EventKind message) {
    EventRecord event;
    event.what = message;
    event.when = toolbox::TickCount();
    return Send(event);
}

void ThermometerWindow::Update() {
    if (!shown_ && (flags_ & kProgressDelayed) != 0 &&
        TicksSince(created_) > kDelayedThermometerTicks) {
        Show();
    }
    if (shown_) {
        if (!SendMessage(kUpdateProgressMessage) && window_ != nullptr) {
            if (window_->visible == 0) toolbox::ShowWindow(window_);
            toolbox::SetWindowReference(window_, look_ + kRoutineWindowReference);
            Draw();
            EventRecord event;
            if (GetProcessEventCounted(kThermometerEvents, event)) HandleEvent(event);
        }
    } else {
        SwitchToSchedulerIfDue();
    }
    if (CurrentProcess->abortRequested) UserInterrupt = true;
}

void ThermometerWindow::Restart(PStringView title, ProgressKind kind, ProgressFlags flags) {
    ThermometerBase::Restart(title, kind, flags);
    Invalidate();
}

void ThermometerWindow::SetTemporaryTitle(PStringView title) {
    ThermometerBase::SetTemporaryTitle(title);
    Invalidate();
}

void ThermometerWindow::RestoreTitle() {
    ThermometerBase::RestoreTitle();
    Invalidate();
}

void ThermometerWindow::Invalidate() {
    if (window_ == nullptr) return;
    const ScopedPort port(window_);
    toolbox::InvalidateRect(window_->portRect);
}

void ThermometerWindow::Draw() {
    const ScopedPort port(window_);
    const ScopedDrawingState state;
    toolbox::SetTextFont(InterfaceFonts.mainFont);
    toolbox::SetTextSize(InterfaceFonts.mainSmallSize);
    toolbox::EraseRect(window_->portRect);

    toolbox::SetClassicForegroundColor(
        (flags_ & kProgressHasTemporaryTitle) != 0 ? ClassicColor::Red : ClassicColor::Black);
    toolbox::MoveTo((kWindowWidth - toolbox::StringWidth(title_)) / 2, kTitleBaseline);
    toolbox::DrawString(title_);
    toolbox::SetClassicForegroundColor(ClassicColor::Black);

    if ((flags_ & kProgressCannotStop) == 0) {
        toolbox::FrameRoundRect(stop_, 8, 8);
        const PString255 caption = GetIndStringCached(kStopCaptionList, kStopCaptionItem);
        toolbox::MoveTo((stop_.left + stop_.right - toolbox::StringWidth(caption)) / 2,
                        stop_.bottom - 6);
        toolbox::DrawString(caption);
    }

    toolbox::FrameRect(bar_);
    if (ThermometerLook != 0) {
        Rect filled = bar_.Inset(1, 1);
        if (total_ > 0) {
            const int64_t done = std::clamp<int64_t>(current_, 0, total_);
            filled.right = static_cast<int16_t>(filled.left + filled.Width() * done / total_);
            toolbox::PaintRect(filled);
        }
    } else {
        const std::string value = std::to_string(current_);
        toolbox::MoveTo(bar_.left + 4, bar_.bottom - 6);
        toolbox::DrawText(value);
    }
    toolbox::ValidateRect(window_->portRect);
}

void ThermometerWindow::PressStop() {
    if ((flags_ & kProgressCannotStop) != 0) return;
    UserInterrupt = true;
    FlushProcessInputEvents();
}

void ThermometerWindow::HandleEvent(EventRecord& event) {
    switch (event.what) {
        case EventKind::MouseDown: {
            const WindowHit hit = toolbox::FindWindow(event.where);
            if (hit.window != window_ || Send(event)) return;
            if (hit.part == WindowPart::Drag) {
                toolbox::DragWindow(window_, event.where);
            } else if (hit.part == WindowPart::Content) {
                const ScopedPort port(window_);
                if (stop_.Contains(toolbox::GlobalToLocal(event.where))) PressStop();
            }
            return;
        }
        case EventKind::KeyDown:
        case EventKind::AutoKey: Send(event); return;
        case EventKind::Update:
            if (event.Window() != window_ || Send(event)) return;
            toolbox::BeginUpdate(window_);
            Draw();
            toolbox::EndUpdate(window_);
            return;
        default: return;
    }
}

}  // namespace kz
