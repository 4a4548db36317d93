#include "print/printer_reservation.h"

#include <string>
#include <string_view>

#include "foundation/resources.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/win32/frame_area.h"

namespace kz {

namespace {

// The holder by number and by the unique id of its run, so that a number reused by a later process
// does not inherit the printer.
struct Holder {
    ProcessNumber number = 0;
    int32_t uniqueId = 0;
};

Holder Held;

// The window that tells the user which process waits for the printer and which one holds it.
constexpr int16_t kPrinterWaitList = 173;
constexpr int16_t kHolderItem = 2;
constexpr int16_t kWaiterItem = 3;
constexpr int16_t kEngineFont = 1;
constexpr int16_t kEngineFontSize = 12;
constexpr int32_t kPrinterWaitReference = -1710;
constexpr int32_t kRedrawTicks = 300;
// In pixels: the window below the top of the frame, and its two lines of text.
struct WaitWindowLayout {
    int16_t width = 360;
    int16_t height = 56;
    int16_t top = 60;
    int16_t margin = 12;
    int16_t firstBaseline = 22;
    int16_t secondBaseline = 42;
};
constexpr WaitWindowLayout kWaitLayout;

class PrinterWaitWindow {
public:
    PrinterWaitWindow() {
        const Rect frame = GetFrameContentRect();
        const auto left = static_cast<int16_t>((frame.left + frame.right - kWaitLayout.width) / 2);
        const auto top = static_cast<int16_t>(frame.top + kWaitLayout.top);
        const Rect place{top, left, static_cast<int16_t>(top + kWaitLayout.height),
                         static_cast<int16_t>(left + kWaitLayout.width)};
        window_ = toolbox::NewColorWindow(nullptr, place, "", WindowShown::Yes, kDialogBoxWindow,
                                          kInFrontOfAll, CloseBox::Without, kPrinterWaitReference);
    }
    ~PrinterWaitWindow() {
        if (window_ != nullptr) toolbox::DisposeWindow(window_);
    }
    PrinterWaitWindow(const PrinterWaitWindow&) = delete;
    PrinterWaitWindow& operator=(const PrinterWaitWindow&) = delete;

    void Draw(ProcessNumber holder) const {
        if (window_ == nullptr) return;
        const ScopedPort port(window_);
        const ScopedDrawingState state;
        toolbox::SetTextFont(kEngineFont);
        toolbox::SetTextSize(kEngineFontSize);
        toolbox::EraseRect(window_->portRect);
        const ProcessRecord* holding = FindLiveProcess(holder);
        DrawLine(kWaitLayout.firstBaseline, kWaiterItem, CurrentProcess->name.View());
        DrawLine(kWaitLayout.secondBaseline, kHolderItem,
                 holding != nullptr ? holding->name.View() : std::string_view());
    }

private:
    static void DrawLine(int16_t baseline, int16_t item, std::string_view name) {
        std::string line(GetIndStringCached(kPrinterWaitList, item).View());
        line += name;
        toolbox::MoveTo(kWaitLayout.margin, baseline);
        toolbox::DrawString(PString255(line));
    }

    WindowPtr window_ = nullptr;
};

// While another process holds the printer the wait window says so, drawn afresh every few
// seconds; the wait ends when the printer is free, the caller is asked to stop or the program
// quits, or at once where nothing can wait, as on the main stack. Whether the printer is free at
// the end. Yields.
bool WaitForPrinter() {
    const PrinterWaitWindow window;
    const ProcessRecord* waiter = CurrentProcess;
    const auto waitIsOver = [waiter] {
        return PrinterHolder() == 0 || waiter->abortRequested || QuitInProgress;
    };
    while (!waitIsOver()) {
        window.Draw(PrinterHolder());
        const uint32_t redraw = toolbox::TickCount() + kRedrawTicks;
        const auto redrawDue = [&] { return toolbox::TickCount() >= redraw; };
        WaitUntil([&] { return waitIsOver() || redrawDue(); });
        if (!waitIsOver() && !redrawDue()) break;
    }
    return PrinterHolder() == 0;
}

}  // namespace

ProcessNumber PrinterHolder() {
    const ProcessRecord* process = FindLiveProcess(Held.number);
    if (process == nullptr || process->uniqueId != Held.uniqueId) Held = {};
    return Held.number;
}

ProcessNumber TryReservePrinter() {
    const ProcessNumber holder = PrinterHolder();
    if (holder != 0) return holder;
    Held = {CurrentProcessNumber, CurrentProcess->uniqueId};
    return 0;
}

ProcessNumber ReservePrinter() {
    const ProcessNumber before = PrinterHolder();
    if (before == CurrentProcessNumber) return before;
    if (before != 0 && !WaitForPrinter()) return before;
    Held = {CurrentProcessNumber, CurrentProcess->uniqueId};
    return before;
}

void ForgetPrinterHolder() {
    Held = {};
}

}  // namespace kz
