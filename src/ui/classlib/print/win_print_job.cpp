// The print job on the Windows layer's printers: their settings block, their device contexts and
// the common dialogs.
#include <algorithm>

#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/print/print_job.h"

namespace kz {
namespace {

namespace field = win32::devmode_field;

// Lengths in the settings are hundredths of a millimetre, while the custom sizes in the Windows
// settings block are tenths, so those two units meet wherever a custom size is read or written.
constexpr int32_t kHundredthsOfMillimetrePerInch = 2540;
constexpr int32_t kHundredthsPerTenth = 10;
constexpr uint32_t kPageSetupFields = field::kOrientation | field::kPaperSize | field::kScale;
constexpr uint32_t kPrintFields = kPageSetupFields | field::kCopies;
constexpr uint32_t kCustomSizeFields = field::kPaperLength | field::kPaperWidth;
constexpr size_t kLongestDocumentName = 250;

// Multiplies before dividing so that little is lost to integer rounding: 100 dots at 600 per inch
// give 254000 / 600 = 423. A device that reports no resolution gives a length of 0 rather than a
// division by zero.
int32_t DotsToLength(int32_t dots, int32_t resolution) {
    return resolution > 0 ? dots * kHundredthsOfMillimetrePerInch / resolution : 0;
}

// Computes length * scale / by, so swapping the last two arguments converts back, apart from
// rounding: 21000 with 100 and 50 gives 42000, and 42000 with 50 and 100 gives 21000. A zero
// divisor, such as a scale of 0 from the driver, leaves the length as it is.
int32_t Rescaled(int32_t length, int16_t scale, int16_t by) {
    return by != 0 ? length * scale / by : length;
}

}  // namespace

WinPrintJob::WinPrintJob() {
    Reset();
}

// Delegates first, so the defaults are already loaded when the stream is read.
WinPrintJob::WinPrintJob(Stream& stream) : WinPrintJob() {
    DiscardResult(ReadFrom(stream, 0), "a job whose settings cannot be read keeps the defaults");
}

// A job given up in the middle of a document leaves no document and no reserved printer.
WinPrintJob::~WinPrintJob() {
    // The port draws on the printer's context, so it has to go before the context is aborted and
    // released.
    documentPort_.reset();
    if (printerDc_ && documentOpen_) win32::AbortDoc(*printerDc_);
    printerDc_.reset();
    while (printerUseDepth_ > 0) EndPrinterUse();
}

bool WinPrintJob::SetPort(GdiPort* port) {
    const bool changed = port != measuringPort_;
    measuringPort_ = port;
    return changed;
}

// Made on first use and then kept. The context holds the settings it was created with, so a later
// change to devMode_ does not reach it until SyncWithPrinter drops it. Null when there are no
// settings or the context cannot be made.
win32::PrinterContext* WinPrintJob::GetPrinterDc() {
    if (!printerDc_ && devMode_) printerDc_ = win32::CreatePrinterDc(*devMode_);
    return printerDc_.get();
}

// Lets the driver correct devMode_ in place. It does not wait for the printer: if that is taken,
// the settings stay as they were set.
void WinPrintJob::ValidateDevMode() {
    if (!devMode_ || !BeginPrinterUse(Wait::OnlyIfFree)) return;
    win32::DocumentPropertiesA(*devMode_);
    EndPrinterUse();
}

void WinPrintJob::LoadDefaultPrinter() {
    devMode_ = win32::DefaultPrinterSettings();
    if (win32::DocumentPropertiesA(*devMode_)) {
        valid_ = true;
    } else {
        // Without the driver's agreement the job holds no settings at all, so the other methods
        // need only test devMode_ to know whether there is a printer to work with.
        devMode_.reset();
    }
}

void WinPrintJob::Reset() {
    devMode_.reset();
    // Cleared beforehand because LoadDefaultPrinter sets valid_ on success but leaves it alone on
    // failure.
    valid_ = false;
    measuringPort_ = nullptr;
    LoadDefaultPrinter();
    ApplyResetDefaults();
}

void WinPrintJob::ResetDefaults() {
    // With valid_ false, the next SyncWithPrinter sends the job's settings to the printer instead
    // of overwriting them with the printer's.
    valid_ = false;
    PrintJob::ResetDefaults();
}

// valid_ decides the direction: true means devMode_ is the authority and the job copies from it,
// false means the job's own settings are written into devMode_. Callers that change either side
// must set valid_ to match before calling this.
void WinPrintJob::SyncWithPrinter() {
    if (valid_) {
        ReadPrinterSettings();
    } else {
        WritePrinterSettings();
    }
    // A context that a document draws on lives until the document ends.
    if (!documentOpen_) printerDc_.reset();
    PrintJob::SyncWithPrinter();
}

// The settings become the printer's: its paper, and its resolution and unprintable borders as an
// information context reports them.
void WinPrintJob::ReadPrinterSettings() {
    if (!devMode_) return;
    const win32::DevMode& mode = *devMode_;
    const win32::PrinterDc information = win32::CreatePrinterDc(mode);
    if (!information) {
        // Returns before any setting is touched, so the job keeps its earlier values, but they no
        // longer count as the printer's.
        valid_ = false;
        return;
    }
    copies_ = mode.copies;
    settings_.landscape = mode.orientation == win32::kLandscape ? 1 : 0;
    settings_.paperCode = mode.paperSize;
    // The size looked up from a code does not depend on the orientation, so a landscape page swaps
    // width and height. A custom size comes from the block in tenths of a millimetre: 2100 becomes
    // 21000.
    if (mode.paperSize != win32::kCustomPaper) {
        win32::PaperSizeFromCode(mode.paperSize, settings_.paperWidth, settings_.paperHeight);
        if (settings_.landscape) std::swap(settings_.paperWidth, settings_.paperHeight);
    } else {
        settings_.paperWidth = mode.paperWidth * kHundredthsPerTenth;
        settings_.paperHeight = mode.paperLength * kHundredthsPerTenth;
    }
    using win32::DeviceCap;
    const int32_t xDots = win32::GetDeviceCaps(*information, DeviceCap::LogPixelsX);
    const int32_t yDots = win32::GetDeviceCaps(*information, DeviceCap::LogPixelsY);
    settings_.horizontalResolution = static_cast<int16_t>(xDots);
    settings_.verticalResolution = static_cast<int16_t>(yDots);
    const int32_t printableWidth =
        DotsToLength(win32::GetDeviceCaps(*information, DeviceCap::HorizontalResolution), xDots);
    const int32_t printableHeight =
        DotsToLength(win32::GetDeviceCaps(*information, DeviceCap::VerticalResolution), yDots);
    settings_.hardwareLeft =
        DotsToLength(win32::GetDeviceCaps(*information, DeviceCap::PhysicalOffsetX), xDots);
    // The device reports no right or bottom border, so each is what remains of the paper: 21000
    // wide with 20320 printable and 340 on the left leaves 340 on the right.
    settings_.hardwareRight = settings_.paperWidth - printableWidth - settings_.hardwareLeft;
    settings_.hardwareTop =
        DotsToLength(win32::GetDeviceCaps(*information, DeviceCap::PhysicalOffsetY), yDots);
    settings_.hardwareBottom = settings_.paperHeight - printableHeight - settings_.hardwareTop;
    settings_.scale = (mode.fields & field::kScale) ? mode.scale : kNoScale;
    // The job's lengths are in the document's measure before scaling, so a reduced page holds
    // more: if kNoScale is 100, a scale of 50 turns a paper width of 21000 into 42000. The margins
    // above must be worked out first, since they mix paper and device lengths at true size.
    if (settings_.scale != kNoScale) {
        for (int32_t* length :
             {&settings_.paperWidth, &settings_.paperHeight, &settings_.hardwareLeft,
              &settings_.hardwareRight, &settings_.hardwareTop, &settings_.hardwareBottom}) {
            *length = Rescaled(*length, kNoScale, settings_.scale);
        }
    }
}

// The job's settings go to the printer.
void WinPrintJob::WritePrinterSettings() {
    if (!devMode_ || !BeginPrinterUse(Wait::UntilFree)) return;
    win32::DevMode& mode = *devMode_;
    // Only fields the driver already marks as present are filled in; the custom size is the
    // exception and adds its own bits.
    if (mode.fields & field::kOrientation) {
        mode.orientation = settings_.landscape ? win32::kLandscape : win32::kPortrait;
    }
    if (mode.fields & field::kScale) mode.scale = settings_.scale;
    if (mode.fields & field::kPaperSize) mode.paperSize = settings_.paperCode;
    if (settings_.paperCode == win32::kCustomPaper) {
        mode.fields |= kCustomSizeFields;
        // Undoes the scaling done by ReadPrinterSettings: 42000 becomes 4200 tenths, and at a
        // scale of 50 against 100 that is 2100.
        mode.paperWidth = static_cast<int16_t>(
            Rescaled(settings_.paperWidth / kHundredthsPerTenth, settings_.scale, kNoScale));
        mode.paperLength = static_cast<int16_t>(
            Rescaled(settings_.paperHeight / kHundredthsPerTenth, settings_.scale, kNoScale));
    }
    ValidateDevMode();
    EndPrinterUse();
}

// Fills devMode_ with the job's settings before a dialog shows them. Unlike WritePrinterSettings
// it switches the requested fields on even if the driver had not marked them. The caller must have
// checked that devMode_ is held.
void WinPrintJob::PrepareDevMode(uint32_t fields) {
    win32::DevMode& mode = *devMode_;
    mode.fields |= fields;
    mode.paperSize = settings_.paperCode;
    mode.scale = settings_.scale;
    mode.orientation = settings_.landscape ? win32::kLandscape : win32::kPortrait;
    if (fields & field::kCopies) mode.copies = static_cast<int16_t>(copies_);
    if (settings_.paperCode == win32::kCustomPaper) {
        mode.fields |= kCustomSizeFields;
        mode.paperWidth = static_cast<int16_t>(settings_.paperWidth / kHundredthsPerTenth);
        mode.paperLength = static_cast<int16_t>(settings_.paperHeight / kHundredthsPerTenth);
    }
}

bool WinPrintJob::PageSetupDialog() {
    // The reservation is tested last, so a refusal for another reason leaves nothing to give back.
    // From here on there is a single exit, which releases it.
    if (documentOpen_ || !devMode_ || !BeginPrinterUse(Wait::UntilFree)) return false;
    PrepareDevMode(kPageSetupFields);
    // The dialog works in true paper lengths, so the job's lengths are converted with the scale in
    // force before the user can change it.
    const int16_t scale = settings_.scale;
    win32::PageSetupChoice choice{*devMode_,
                                  Rescaled(settings_.paperWidth, scale, kNoScale),
                                  Rescaled(settings_.paperHeight, scale, kNoScale),
                                  Rescaled(settings_.userLeft, scale, kNoScale),
                                  Rescaled(settings_.userTop, scale, kNoScale),
                                  Rescaled(settings_.userRight, scale, kNoScale),
                                  Rescaled(settings_.userBottom, scale, kNoScale)};
    const bool confirmed = win32::PageSetupDlgA(choice);
    if (confirmed) {
        devMode_ = choice.mode;
        // Must be set before the sync; otherwise the job's old settings would be written over what
        // the user has just chosen.
        valid_ = true;
        SyncWithPrinter();
        // Read again because the sync may have brought in another scale. The sync has also renewed
        // the hardware margins, below which no user margin may fall.
        const int16_t chosenScale = settings_.scale;
        settings_.userLeft =
            std::max(settings_.hardwareLeft, Rescaled(choice.marginLeft, kNoScale, chosenScale));
        settings_.userTop =
            std::max(settings_.hardwareTop, Rescaled(choice.marginTop, kNoScale, chosenScale));
        settings_.userRight =
            std::max(settings_.hardwareRight, Rescaled(choice.marginRight, kNoScale, chosenScale));
        settings_.userBottom = std::max(settings_.hardwareBottom,
                                        Rescaled(choice.marginBottom, kNoScale, chosenScale));
    }
    EndPrinterUse();
    return confirmed;
}

bool WinPrintJob::PrintDialog(Pane*) {
    if (documentOpen_ || !devMode_ || !BeginPrinterUse(Wait::UntilFree)) return false;
    PrepareDevMode(kPrintFields);
    win32::PrintChoice choice{*devMode_, firstPage_, lastPage_, 1, maxPage_, copies_};
    const bool confirmed = win32::PrintDlgA(choice);
    if (confirmed) {
        devMode_ = choice.mode;
        valid_ = true;
        // This also brings the chosen number of copies into copies_, through ReadPrinterSettings.
        SyncWithPrinter();
        firstPage_ = choice.fromPage;
        lastPage_ = choice.toPage;
    }
    EndPrinterUse();
    return confirmed;
}

// Port coordinates start at the paper's corner, not at the printable area's.
void WinPrintJob::PlaceOnPrintableArea() {
    using win32::DeviceCap;
    const int32_t offsetX = win32::GetDeviceCaps(*printerDc_, DeviceCap::PhysicalOffsetX);
    const int32_t offsetY = win32::GetDeviceCaps(*printerDc_, DeviceCap::PhysicalOffsetY);
    // Offsets come in printer dots and the port counts in its own units, hence the division: 100
    // dots at a zoom of 6.25 move the origin by -16.
    documentPort_->PushOrigin(static_cast<int32_t>(-offsetX / zoomX_),
                              static_cast<int32_t>(-offsetY / zoomY_));
}

// On success the printer stays reserved until EndDocument or the destructor gives it back; each
// failure path releases it here and returns null. The returned port remains the job's and must not
// be used after EndDocument.
GdiPort* WinPrintJob::StartDocument(const String& name) {
    if (documentOpen_ || !BeginPrinterUse(Wait::UntilFree)) return nullptr;
    win32::PrinterContext* printer = GetPrinterDc();
    std::string title = name.ToBytes(TextEncoding::Windows);
    if (title.size() > kLongestDocumentName) title.resize(kLongestDocumentName);
    if (printer == nullptr || win32::StartDocA(*printer, title) <= 0 ||
        win32::StartPage(*printer) <= 0) {
        printerDc_.reset();
        EndPrinterUse();
        return nullptr;
    }
    using win32::DeviceCap;
    zoomX_ = static_cast<double>(win32::GetDeviceCaps(*printer, DeviceCap::LogPixelsX)) /
             win32::kScreenDotsPerInch;
    zoomY_ = static_cast<double>(win32::GetDeviceCaps(*printer, DeviceCap::LogPixelsY)) /
             win32::kScreenDotsPerInch;
    documentPort_.reset(new WindowPort(&win32::ContextOf(*printer), zoomX_, zoomY_));
    if (!documentPort_) {
        win32::AbortDoc(*printer);
        printerDc_.reset();
        EndPrinterUse();
        return nullptr;
    }
    documentOpen_ = true;
    pageFailed_ = documentWritten_ = false;
    // The range is inclusive: pages 3 to 5 make 3. currentPage_ counts from 1 within this run and
    // is not the document's own page number.
    pageCount_ = lastPage_ - firstPage_ + 1;
    currentPage_ = 1;
    PlaceOnPrintableArea();
    return documentPort_.get();
}

bool WinPrintJob::NextPage() {
    if (!documentOpen_ || printerUseDepth_ == 0 || !printerDc_ || !documentPort_) return false;
    documentPort_->DetachDc();
    const bool ended = win32::EndPage(*printerDc_) > 0;
    pageFailed_ = !ended || pageFailed_;
    // Moves on even when no page follows, so after the last of 3 pages it is 4, which tells
    // EndDocument that no page is left to end. That last call still returns true: the result means
    // the page ended well, not that another was started.
    ++currentPage_;
    if (!ended || currentPage_ > pageCount_) return ended;
    if (win32::StartPage(*printerDc_) <= 0) return false;
    // The same port serves every page, so its scale and origin are set again each time it is
    // attached.
    documentPort_->AttachDc(&win32::ContextOf(*printerDc_));
    documentPort_->SetDeviceScale(zoomX_, zoomY_);
    PlaceOnPrintableArea();
    return true;
}

void WinPrintJob::EndDocument() {
    if (!documentOpen_ || printerUseDepth_ == 0 || !printerDc_ || !documentPort_) return;
    documentPort_.reset();
    // True when the caller stops before the last page was ended through NextPage; the open page is
    // then ended here.
    if (currentPage_ <= pageCount_) {
        // A page that could not be played fails the document, which EndDoc reports.
        pageFailed_ = win32::EndPage(*printerDc_) <= 0 || pageFailed_;
    }
    pageCount_ = currentPage_ = 0;
    documentOpen_ = false;
    // documentWritten_ needs both a good EndDoc and no failed EndPage along the way, since
    // pageFailed_ stays set once a page has failed.
    documentWritten_ = win32::EndDoc(*printerDc_) > 0 && !pageFailed_;
    printerDc_.reset();
    EndPrinterUse();
}

}  // namespace kz
