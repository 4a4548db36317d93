#include "print/progress_procedure.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "api/package_hooks.h"
#include "kz/plugin.h"
#include "platform/ref32.h"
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

int16_t EventKind(PrintProgressMessage message) {
    switch (message) {
        case PrintProgressMessage::JobOpens: return KZPrintJobOpens;
        case PrintProgressMessage::Progress: return KZPrintProgress;
        case PrintProgressMessage::JobCloses: return KZPrintJobCloses;
    }
    return KZPrintProgress;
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
    const PrintJobState& job = PrintJob();
    const bool paging = message == PrintProgressMessage::Progress;
    KZEventRecord event{};
    event.what = EventKind(message);
    const auto procedure = reinterpret_cast<KZPrintProgressProcedure>(slot.procedure);
    procedure(&event, &keeping.window, keeping.text.data(),
              static_cast<uint32_t>(Ref32<void>(EnginePrintRecord()).Value()),
              paging ? std::max<int32_t>(1, job.pageCounter) : 1,
              paging ? std::max<int32_t>(0, job.progress) : 0, 0, 0, &keeping.value);
    if (message == PrintProgressMessage::JobCloses) {
        keeping.open = false;
        slot.busy = false;
    } else if (event.what == 0) {
        AbortPrintJob();
    }
}

}  // namespace kz
