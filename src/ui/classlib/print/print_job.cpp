/*
 * Keeps the page set-up of a job, scales its lengths to the paper and counts nested uses of the
 * printer; the dialogs and document calls do nothing here and are left to derived jobs.
 * SetSettings and ApplyResetDefaults replace settings_ and then call the virtual SyncWithPrinter,
 * whose base form raises the user margins to the hardware ones and compares the settings with
 * snapshot_. When paper or scale no longer match, the stored printer records are freed. Each
 * successful BeginPrinterUse needs its own EndPrinterUse.
 */
#include "ui/classlib/print/print_job.h"

#include <algorithm>

#include "api/engine_bridge.h"
#include "foundation/classlib/handle_manager.h"

namespace kz {
namespace {

// A default user margin is the next multiple of this above the hardware margin.
constexpr int32_t kMarginStep = 500;

// Multiplying first keeps the precision: 42000 at scale 50 gives 2100000 / 100 = 21000. The
// product is 32-bit, so length times scale must fit in it.
int32_t Scaled(int32_t length, int16_t scale) {
    return length * scale / kNoScale;
}

}  // namespace

PrintJob::PrintJob() = default;

PrintJob::~PrintJob() {
    FreeStoredRecords();
}

bool PrintJob::PageSetupDialog() {
    return false;
}

bool PrintJob::PrintDialog(Pane*) {
    return false;
}

bool PrintJob::BeginPrinterUse(Wait wait) {
    // An inner use is only counted, so the wait argument matters for the outermost one alone.
    if (printerUseDepth_ > 0) {
        ++printerUseDepth_;
        return true;
    }
    printerOwnedBefore_ = false;
    if (TheBridge != nullptr) {
        bool alreadyOwner = false;
        const bool reserved = TheBridge->ReservePrinter(
            wait == Wait::UntilFree ? PrinterWait::UntilFree : PrinterWait::OnlyIfFree,
            alreadyOwner);
        // A failure leaves the depth at 0, so no EndPrinterUse is due. A printer the process
        // already owned counts as success even when the reservation is refused.
        if (!reserved && !alreadyOwner) return false;
        printerOwnedBefore_ = alreadyOwner;
    }
    printerUseDepth_ = 1;
    return true;
}

// A printer that the process held before the job began stays its own.
void PrintJob::EndPrinterUse() {
    if (printerUseDepth_ == 0) return;
    // Two nested uses go from 2 to 1 to 0, and only the last step can release the printer.
    if (--printerUseDepth_ > 0) return;
    if (TheBridge != nullptr && !printerOwnedBefore_) TheBridge->ReleasePrinter();
}

void PrintJob::GetDocumentName(String& name) const {
    name.Assign(documentName_);
}

void PrintJob::SetFirstPage(int32_t page) {
    firstPage_ = page;
    valid_ = false;
}

void PrintJob::SetLastPage(int32_t page) {
    lastPage_ = page;
    valid_ = false;
}

void PrintJob::SetCopies(int32_t copies) {
    copies_ = copies;
    valid_ = false;
}

void PrintJob::SetMaxPage(int32_t page) {
    maxPage_ = page;
    valid_ = false;
}

void PrintJob::SetDocumentName(const String& name) {
    documentName_.Assign(name);
}

GdiPort* PrintJob::StartDocument(const String&) {
    return nullptr;
}

void PrintJob::EndDocument() {}

bool PrintJob::NextPage() {
    return false;
}

void PrintJob::SetMargins(const PageMargins& margins) {
    settings_.userLeft = margins.left;
    settings_.userTop = margins.top;
    settings_.userRight = margins.right;
    settings_.userBottom = margins.bottom;
}

PageMargins PrintJob::GetMargins() const {
    // Values are placed by position: PageMargins runs left, top, right, bottom, whereas
    // PrintSettings declares left, right, top, bottom.
    return {settings_.userLeft, settings_.userTop, settings_.userRight, settings_.userBottom};
}

PageSize PrintJob::GetPaperSize() const {
    return {settings_.paperWidth, settings_.paperHeight};
}

PageSize PrintJob::GetPrintableSize() const {
    // User margins play no part. A paper width of 21000 with hardware margins of 400 and 600
    // leaves 20000.
    return {settings_.paperWidth - settings_.hardwareLeft - settings_.hardwareRight,
            settings_.paperHeight - settings_.hardwareTop - settings_.hardwareBottom};
}

PageMargins PrintJob::GetHardwareMargins() const {
    return {settings_.hardwareLeft, settings_.hardwareTop, settings_.hardwareRight,
            settings_.hardwareBottom};
}

PageSize PrintJob::GetScaledPaperSize() const {
    const PageSize size = GetPaperSize();
    return {Scaled(size.width, settings_.scale), Scaled(size.height, settings_.scale)};
}

PageSize PrintJob::GetScaledPrintableSize() const {
    const PageSize size = GetPrintableSize();
    return {Scaled(size.width, settings_.scale), Scaled(size.height, settings_.scale)};
}

PageMargins PrintJob::GetScaledHardwareMargins() const {
    const PageMargins margins = GetHardwareMargins();
    const int16_t scale = settings_.scale;
    return {Scaled(margins.left, scale), Scaled(margins.top, scale), Scaled(margins.right, scale),
            Scaled(margins.bottom, scale)};
}

// The settings go to the printer, which may not take them all.
void PrintJob::SetSettings(const PrintSettings& settings) {
    settings_ = settings;
    valid_ = false;
    ClampMargins();
    SyncWithPrinter();
}

// Only raises margins: a user margin of 300 against a hardware margin of 423 becomes 423, while
// 1000 stays.
void PrintJob::ClampMargins() {
    settings_.userLeft = std::max(settings_.userLeft, settings_.hardwareLeft);
    settings_.userRight = std::max(settings_.userRight, settings_.hardwareRight);
    settings_.userTop = std::max(settings_.userTop, settings_.hardwareTop);
    settings_.userBottom = std::max(settings_.userBottom, settings_.hardwareBottom);
}

void PrintJob::SyncWithPrinter() {
    ClampMargins();
    ClearSnapshotWhenChanged();
}

// Stored printer records belong to the settings they were read with; once those change, the
// records would contradict them.
void PrintJob::ClearSnapshotWhenChanged() {
    // Without a snapshot there is nothing to compare with, so the records stay.
    if (!snapshotTaken_ || !PaperDiffers(snapshot_)) return;
    FreeStoredRecords();
    snapshotTaken_ = false;
}

void PrintJob::Reset() {
    ApplyResetDefaults();
}

void PrintJob::ApplyResetDefaults() {
    settings_ = PrintSettings{};
    pageCount_ = currentPage_ = 0;
    lastPage_ = maxPage_ = kHighestPage;
    firstPage_ = 1;
    copies_ = 1;
    // This must come before the default margins, because an override may load the hardware margins
    // they are computed from.
    SyncWithPrinter();
    const auto defaultMargin = [](int32_t hardware) {
        // Integer division puts the result strictly above the hardware margin: 0 and 423 both give
        // 500, and 500 gives 1000.
        return (hardware + kMarginStep) / kMarginStep * kMarginStep;
    };
    settings_.userLeft = defaultMargin(settings_.hardwareLeft);
    settings_.userRight = defaultMargin(settings_.hardwareRight);
    settings_.userTop = defaultMargin(settings_.hardwareTop);
    settings_.userBottom = defaultMargin(settings_.hardwareBottom);
}

void PrintJob::ResetDefaults() {
    FreeStoredRecords();
    settings_ = PrintSettings{};
    settings_.paperCode = win32::kCustomPaper;
    firstPage_ = 1;
    lastPage_ = kHighestPage;
    copies_ = 1;
    snapshotTaken_ = false;
}

void PrintJob::TakeSnapshot() {
    snapshot_ = settings_;
    snapshotTaken_ = true;
}

// User margins and resolutions are left out, so a change to those alone does not cost the job its
// stored records.
bool PrintJob::SettingsEqual(const PrintSettings& one, const PrintSettings& other) {
    return one.paperCode == other.paperCode && one.landscape == other.landscape &&
           one.paperWidth == other.paperWidth && one.paperHeight == other.paperHeight &&
           one.hardwareLeft == other.hardwareLeft && one.hardwareRight == other.hardwareRight &&
           one.hardwareTop == other.hardwareTop && one.hardwareBottom == other.hardwareBottom &&
           one.scale == other.scale;
}

// The stream does not store the hardware margins, so a snapshot read from it knows none: they are
// the printer's, and only the paper and scale can differ.
bool PrintJob::PaperDiffers(const PrintSettings& stored) const {
    PrintSettings known = stored;
    known.hardwareLeft = settings_.hardwareLeft;
    known.hardwareRight = settings_.hardwareRight;
    known.hardwareTop = settings_.hardwareTop;
    known.hardwareBottom = settings_.hardwareBottom;
    return !SettingsEqual(known, settings_);
}

void PrintJob::FreeStoredRecords() {
    // Each field is null before its handle is disposed of, so a repeated call cannot dispose of
    // the same record twice.
    HandleManager::DisposeHandle(std::exchange(macRecord_, nullptr));
    HandleManager::DisposeHandle(std::exchange(windowsRecord_, nullptr));
}

}  // namespace kz
