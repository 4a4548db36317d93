#include "print/progress_procedure.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "api/entry_block.h"
#include "api/package_hooks.h"
#include "kz/plugin.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "print/print_job.h"

namespace kz {
namespace {

// What the procedure keeps between its calls for a job: its window, a text and a value.
struct ProgressKeeping {
    bool open = false;
    uint32_t window = 0;
    std::array<uint8_t, 256> text{};
    int32_t value = 0;
};

ProgressKeeping& Keeping() {
    static ProgressKeeping keeping;
    return keeping;
}

ProgressProcedure& Slot() {
    return ProgressProcedureOf(ProgressDisplay::Printing);
}

int16_t ProgressEventKind(PrintProgressMessage message) {
    switch (message) {
        case PrintProgressMessage::JobOpens: return KZPrintJobOpens;
        case PrintProgressMessage::Progress: return KZPrintProgress;
        case PrintProgressMessage::JobCloses: return KZPrintJobCloses;
    }
    return KZPrintProgress;
}

// The window that the procedure named, once the layer confirms it is one of its windows; what the
// package wrote is only compared, never followed.
WindowPtr ProcedureWindow() {
    const uint32_t named = Keeping().window;
    if (named == 0) return nullptr;
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (static_cast<uint32_t>(Ref32<WindowRecord>(window).Value()) == named) return window;
    }
    return nullptr;
}

// Calls the procedure with its own resource file current and its window as the port; answers
// whether it cleared the event's kind.
bool CallProcedure(KZEventRecord& event, int32_t page, int32_t position) {
    ProgressKeeping& keeping = Keeping();
    const ProgressProcedure& slot = Slot();
    const CurrentResourceFileScope resources;
    if (slot.resourceFile != kNoResourceFile) toolbox::UseResourceFile(slot.resourceFile);
    const ScopedPort port;
    if (const WindowPtr window = ProcedureWindow()) toolbox::SetPort(window);
    const auto procedure = reinterpret_cast<KZPrintProgressProcedure>(slot.procedure);
    procedure(&event, &keeping.window, keeping.text.data(),
              static_cast<uint32_t>(Ref32<void>(EnginePrintRecord()).Value()), page, position, 0, 0,
              &keeping.value);
    return event.what == 0;
}

// The page being made, from 1, and how far down it the job has come.
int32_t PageShown() {
    return std::max<int32_t>(1, PrintJob().pageCounter);
}

int32_t PositionShown() {
    return std::max<int32_t>(0, PrintJob().progress);
}

}  // namespace

bool HasPrintProgressProcedure() {
    return Slot().procedure != nullptr;
}

bool PrintProgressProcedureOpen() {
    return Keeping().open && HasPrintProgressProcedure();
}

void SendPrintProgress(PrintProgressMessage message) {
    ProgressKeeping& keeping = Keeping();
    ProgressProcedure& slot = Slot();
    if (slot.procedure == nullptr) return;
    if (message == PrintProgressMessage::JobOpens) {
        keeping = ProgressKeeping{.open = true};
        // The procedure stays installed until the job is over.
        slot.busy = true;
    } else if (!keeping.open) {
        return;
    }
    const bool paging = message == PrintProgressMessage::Progress;
    KZEventRecord event{};
    event.what = ProgressEventKind(message);
    const bool cancelled =
        CallProcedure(event, paging ? PageShown() : 1, paging ? PositionShown() : 0);
    if (message == PrintProgressMessage::JobCloses) {
        keeping.open = false;
        slot.busy = false;
    } else if (cancelled) {
        AbortPrintJob();
    }
}

bool IsPrintProgressClick(const WindowRecord* window) {
    return PrintProgressProcedureOpen() && (window == nullptr || window == ProcedureWindow());
}

bool IsPrintProgressUpdate(const EventRecord& event) {
    return PrintProgressProcedureOpen() && event.what == EventKind::Update &&
           event.Window() != nullptr && event.Window() == ProcedureWindow();
}

bool OfferToPrintProgress(EventRecord& event) {
    if (!PrintProgressProcedureOpen()) return false;
    const WindowPtr updated = IsPrintProgressUpdate(event) ? event.Window() : nullptr;
    if (updated != nullptr) toolbox::BeginUpdate(updated);
    KZEventRecord offered = ToEntryEvent(event);
    const bool cancelled = CallProcedure(offered, PageShown(), PositionShown());
    if (updated != nullptr) toolbox::EndUpdate(updated);
    event = FromEntryEvent(offered);
    return cancelled;
}

}  // namespace kz
