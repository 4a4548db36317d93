/*
 * Prints by recording each page as a metafile and playing it into a PDF document, which then goes
 * to a print queue or a file. DocumentPropertiesA corrects a DevMode, and CreatePrinterDc makes a
 * PrinterContext from it with the paper and printable area fixed. StartDocA comes next, then
 * StartPage and EndPage for each page, then EndDoc; the context's state makes a call out of turn
 * return 0. Nothing is delivered before EndDoc, so AbortDoc can drop the whole document.
 */
#include "platform/win32/printing/printer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/graphics/device_context.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/host/file_system.h"
#include "platform/host/pdf_document.h"
#include "platform/host/print_queues.h"
#include "platform/toolbox/printing.h"
#include "platform/win32/profile.h"

namespace kz::win32 {
namespace {

constexpr int32_t kHundredthsOfMillimetrePerInch = 2540;
constexpr int32_t kHundredthsPerTenth = 10;
constexpr int16_t kLowestScale = 10;
constexpr int16_t kHighestScale = 400;
constexpr int16_t kMostCopies = 9999;
constexpr const char* kPageDescription = "printed page";
// A page's dots are 16-bit coordinates.
constexpr int32_t kMostDots = 32767;

// Tells which parts of the context exist: none in Idle, the PDF document in Document, and in Page
// also the pixels and the recorder of the open page.
enum class PrinterState { Idle, Document, Page };

struct SheetSize {
    int32_t width;
    int32_t height;
};

bool PrinterExists(const std::string& name) {
    const std::vector<std::string> names = PrinterNames();
    return std::ranges::find(names, name) != names.end();
}

// Multiplies in 64 bits, then rounds towards zero. 27940 is 11 inches and gives 11 times
// kPrinterDotsPerInch.
int32_t Dots(int32_t hundredthsOfMillimetre) {
    return static_cast<int32_t>(int64_t{hundredthsOfMillimetre} * kPrinterDotsPerInch /
                                kHundredthsOfMillimetrePerInch);
}

// The sheet that the settings ask for, in hundredths of a millimetre, turned as they say.
SheetSize SheetOf(const DevMode& mode) {
    int32_t width = 0;
    int32_t height = 0;
    if (mode.paperSize == kCustomPaper) {
        // Custom sides come in tenths of a millimetre: 2100 becomes 21000.
        width = mode.paperWidth * kHundredthsPerTenth;
        height = mode.paperLength * kHundredthsPerTenth;
    } else {
        PaperSizeFromCode(mode.paperSize, width, height);
    }
    // Done last, so table sizes and custom sides are both turned.
    if (mode.orientation == kLandscape) std::swap(width, height);
    return {width, height};
}

constexpr double kPointsPerInch = 72;
// A queue's sheet is the paper when their sides differ by no more than this, in points.
constexpr double kSameSide = 2;

int32_t PointsToDots(double points) {
    return static_cast<int32_t>(std::lround(points * kPrinterDotsPerInch / kPointsPerInch));
}

// The part of the paper that the printer prints on, in the paper's dots: inside the borders that
// its queue reports for a sheet of that size, turned a quarter with the paper; the whole paper
// for the PDF file and for a sheet that the queue does not list.
Rect PrintableArea(const std::string& device, const Rect& paper) {
    if (device == kPdfPrinterName) return paper;
    const bool turned = paper.Width() > paper.Height();
    // Queue sheets are compared upright, so the shorter side counts as the width whichever way the
    // paper lies. Letter paper comes to about 612 by 792 points.
    const double uprightWidth =
        std::min(paper.Width(), paper.Height()) * kPointsPerInch / kPrinterDotsPerInch;
    const double uprightHeight =
        std::max(paper.Width(), paper.Height()) * kPointsPerInch / kPrinterDotsPerInch;
    for (const host::QueuePaper& sheet : host::PrintQueuePapers(device)) {
        if (std::abs(sheet.width - uprightWidth) > kSameSide ||
            std::abs(sheet.height - uprightHeight) > kSameSide) {
            continue;
        }
        // Turned counter-clockwise: the upright right border comes to the top.
        const double left = turned ? sheet.top : sheet.left;
        // For example, upright borders of 10 left, 20 top, 30 right and 40 bottom become 20 left,
        // 30 top, 40 right and 10 bottom.
        const double top = turned ? sheet.right : sheet.top;
        const double right = turned ? sheet.bottom : sheet.right;
        const double bottom = turned ? sheet.left : sheet.bottom;
        // Rect takes top, left, bottom, right. The paper starts at 0, 0, so the top and left
        // borders are already coordinates, while the other two are taken off the far sides.
        const Rect printable(PointsToDots(top), PointsToDots(left),
                             paper.bottom - PointsToDots(bottom),
                             paper.right - PointsToDots(right));
        // Borders that leave nothing between them are ignored, or there would be no area to draw
        // on.
        return printable.IsEmpty() ? paper : printable;
    }
    return paper;
}

}  // namespace

// Its device coordinates start at the corner of the printable area, as a printer's do; the page
// goes onto the paper there.
class PrinterContext {
public:
    PrinterContext(const DevMode& mode, const Rect& paper)
        : mode_(mode), paper_(paper), printable_(PrintableArea(mode.DeviceName(), paper)) {
        context_.SetDotsPerInch(kPrinterDotsPerInch);
    }

    const DevMode& Mode() const { return mode_; }
    const Rect& Paper() const { return paper_; }
    const Rect& Printable() const { return printable_; }
    DeviceContext& Context() { return context_; }

    bool StartDocument(std::string_view name);
    bool StartPage();
    bool EndPage();
    bool EndDocument();
    void Abort();

private:
    bool Deliver(ByteSpan pdf) const;

    DevMode mode_;
    Rect paper_;
    Rect printable_;
    PrinterState state_ = PrinterState::Idle;
    std::string documentName_;
    DeviceContext context_;
    // The page's pixels and recorder exist only while it is open. The context refers to both, so
    // it must be detached from them before they are reset, as EndPage and Abort do.
    std::optional<Image> pixels_;
    std::optional<MetafileRecorder> recorder_;
    std::unique_ptr<host::PdfDocument> pdf_;
};

bool PrinterContext::StartDocument(std::string_view name) {
    if (state_ != PrinterState::Idle) return false;
    documentName_ = name;
    pdf_ = std::make_unique<host::PdfDocument>();
    state_ = PrinterState::Document;
    return true;
}

bool PrinterContext::StartPage() {
    if (state_ != PrinterState::Document) return false;
    // Only as large as the printable area and starting at 0, 0; EndPage adds the offset on the
    // paper. If the image cannot be made, the state stays Document and StartPage may be tried
    // again.
    pixels_ = Image::Create(Rect(0, 0, printable_.Height(), printable_.Width()), 32);
    if (!pixels_) return false;
    recorder_.emplace();
    context_.Bind(*pixels_);
    context_.SetRecorder(&*recorder_);
    state_ = PrinterState::Page;
    return true;
}

// The page's recording is played into the document at the printer's resolution, so text stays
// text; its pixels only served what the recording could not say.
bool PrinterContext::EndPage() {
    if (state_ != PrinterState::Page) return false;
    // Set before anything can fail, so the page counts as closed even when it does not play.
    state_ = PrinterState::Document;
    context_.SetRecorder(nullptr);
    context_.Bind(Surface());
    const Rect drawn(0, 0, printable_.Height(), printable_.Width());
    const MetafileFrame frame{0, 0, PixelsToMetafileUnits(drawn.Width()),
                              PixelsToMetafileUnits(drawn.Height())};
    const EnhancedMetafile page = recorder_->Finish(drawn, frame, kPageDescription);
    recorder_.reset();
    pixels_.reset();
    const host::PaperGeometry geometry{
        paper_, Point(static_cast<int16_t>(kPrinterDotsPerInch), kPrinterDotsPerInch)};
    DrawingTarget* target = pdf_->BeginPage(geometry);
    // Playing into printable_ moves the recording from 0, 0 to its place on the paper.
    const bool played = target != nullptr && PlayMetafile(page.bits, printable_, *target);
    pdf_->EndPage();
    return played;
}

// Ends a page that is still open. If that fails, the whole document is dropped rather than
// delivered without the page.
bool PrinterContext::EndDocument() {
    if (state_ == PrinterState::Idle) return false;
    if (state_ == PrinterState::Page && !EndPage()) {
        Abort();
        return false;
    }
    const ByteVector bytes = pdf_->Finish();
    pdf_.reset();
    // Idle again before delivery, so a new document can start even if Deliver fails. The finished
    // bytes are not kept for another attempt.
    state_ = PrinterState::Idle;
    return !bytes.empty() && Deliver(bytes);
}

// Works in any state, since resetting what is already empty does nothing, and leaves the context
// ready for StartDocument.
void PrinterContext::Abort() {
    context_.SetRecorder(nullptr);
    context_.Bind(Surface());
    recorder_.reset();
    pixels_.reset();
    pdf_.reset();
    state_ = PrinterState::Idle;
}

bool PrinterContext::Deliver(ByteSpan pdf) const {
    const std::string device = mode_.DeviceName();
    if (device != kPdfPrinterName) {
        // The number of copies counts only when its bit in fields is set; otherwise one is
        // printed.
        const int copies = (mode_.fields & devmode_field::kCopies) ? mode_.copies : 1;
        return host::SendToPrintQueue(device, pdf, {documentName_, copies}) == kNoError;
    }
    const std::string path = TbPrGetDestination();
    // The folders come first, because the file cannot be written into one that is missing. Copies
    // play no part for the file.
    return host::MakeFolders(host::ParentFolder(path)) == kNoError &&
           host::ReplaceWholeFile(path, pdf) == kNoError;
}

std::string DevMode::DeviceName() const {
    // A name that fills the array has no zero byte, and then the whole array is taken.
    const auto end = std::ranges::find(deviceName, uint8_t{0});
    return {deviceName.begin(), end};
}

void DevMode::SetDeviceName(std::string_view name) {
    deviceName.fill(0);
    // Copies at most kDeviceNameSize - 1 bytes into the cleared array, so a zero always ends the
    // name; a longer name is cut.
    std::copy_n(name.begin(), std::min(name.size(), kDeviceNameSize - 1), deviceName.begin());
}

DevMode DecodeDevMode(ByteSpan bytes) {
    // Short input is filled up with zeros and long input is cut, so the reads below have a full
    // record whatever the length given.
    std::array<uint8_t, kDevModeSize> whole{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
    ByteReader reader(whole, ByteOrder::Little);
    DevMode mode;
    std::ranges::copy(reader.Bytes(kDeviceNameSize), mode.deviceName.begin());
    mode.formatVersion = reader.U16();
    mode.driverVersion = reader.U16();
    reader.Skip(2);  // the size, which is always ours
    mode.driverExtra = reader.U16();
    mode.fields = reader.U32();
    // The order is that of the bytes. EncodeDevMode lists the same fields in the same order, and a
    // change to one list must be made in both.
    for (int16_t* field :
         {&mode.orientation, &mode.paperSize, &mode.paperLength, &mode.paperWidth, &mode.scale,
          &mode.copies, &mode.defaultSource, &mode.printQuality, &mode.color, &mode.duplex,
          &mode.yResolution, &mode.trueTypeOption, &mode.collate}) {
        *field = reader.I16();
    }
    std::ranges::copy(reader.Bytes(kDeviceNameSize), mode.formName.begin());
    std::ranges::copy(reader.Bytes(mode.displayFields.size()), mode.displayFields.begin());
    for (uint32_t* field : {&mode.icmMethod, &mode.icmIntent, &mode.mediaType, &mode.ditherType}) {
        *field = reader.U32();
    }
    std::ranges::copy(reader.Bytes(mode.reserved.size()), mode.reserved.begin());
    return mode;
}

std::array<uint8_t, kDevModeSize> EncodeDevMode(const DevMode& mode) {
    ByteWriter writer(ByteOrder::Little);
    writer.Bytes(mode.deviceName);
    writer.U16(mode.formatVersion);
    writer.U16(mode.driverVersion);
    writer.U16(static_cast<uint16_t>(kDevModeSize));
    writer.U16(mode.driverExtra);
    writer.U32(mode.fields);
    for (const int16_t field :
         {mode.orientation, mode.paperSize, mode.paperLength, mode.paperWidth, mode.scale,
          mode.copies, mode.defaultSource, mode.printQuality, mode.color, mode.duplex,
          mode.yResolution, mode.trueTypeOption, mode.collate}) {
        writer.I16(field);
    }
    writer.Bytes(mode.formName);
    writer.Bytes(mode.displayFields);
    for (const uint32_t field : {mode.icmMethod, mode.icmIntent, mode.mediaType, mode.ditherType}) {
        writer.U32(field);
    }
    writer.Bytes(mode.reserved);
    // std::ranges::copy does not check the room in its target, so what is written above must never
    // add up to more than kDevModeSize.
    std::array<uint8_t, kDevModeSize> bytes{};
    std::ranges::copy(writer.View(), bytes.begin());
    return bytes;
}

// The PDF printer comes first and is there even when the host has no queues.
std::vector<std::string> PrinterNames() {
    std::vector<std::string> names{kPdfPrinterName};
    for (std::string& queue : host::PrintQueueNames()) names.push_back(std::move(queue));
    return names;
}

namespace {

// The default printer is the one that WIN.INI names ("windows", "device": the name, then a comma
// and the driver), when it is there; else the PDF file.
std::string DefaultPrinterName() {
    std::string name = GetProfileString("windows", "device", "");
    // Without a comma, find gives npos and min keeps the whole text. "Office,driver" becomes
    // "Office".
    name.resize(std::min(name.find(','), name.size()));
    return !name.empty() && PrinterExists(name) ? name : kPdfPrinterName;
}

}  // namespace

DevMode DefaultPrinterSettings() {
    DevMode mode;
    mode.SetDeviceName(DefaultPrinterName());
    // Scale and copies are marked as set too, and keep the values that a new DevMode starts with.
    mode.fields = devmode_field::kOrientation | devmode_field::kPaperSize | devmode_field::kScale |
                  devmode_field::kCopies;
    mode.orientation = kPortrait;
    mode.paperSize = kLetterPaper;
    mode.yResolution = kPrinterDotsPerInch;
    return mode;
}

// Puts settings in order instead of refusing them: an unknown orientation becomes portrait, paper
// without a size becomes Letter, a scale of 5 becomes 10 and 0 copies become 1. Only an unknown
// printer gives false, and then mode is untouched.
bool DocumentPropertiesA(DevMode& mode) {
    if (!PrinterExists(mode.DeviceName())) return false;
    if (mode.orientation != kLandscape) mode.orientation = kPortrait;
    const SheetSize sheet = SheetOf(mode);
    if (sheet.width <= 0 || sheet.height <= 0) mode.paperSize = kLetterPaper;
    mode.scale = std::clamp(mode.scale, kLowestScale, kHighestScale);
    mode.copies = std::clamp<int16_t>(mode.copies, 1, kMostCopies);
    return true;
}

void PrinterContextDeleter::operator()(PrinterContext* printer) const {
    // Deleting needs the complete class, which is defined in this source.
    delete printer;
}

PrinterDc CreatePrinterDc(const DevMode& mode) {
    if (!PrinterExists(mode.DeviceName())) return nullptr;
    const SheetSize sheet = SheetOf(mode);
    const int32_t width = Dots(sheet.width);
    const int32_t height = Dots(sheet.height);
    // Settings that have not been through DocumentPropertiesA may have no paper size, which gives
    // 0 dots here. The upper limit keeps the sides within 16-bit coordinates.
    if (width <= 0 || height <= 0 || width > kMostDots || height > kMostDots) return nullptr;
    const Rect paper(0, 0, height, width);
    return PrinterDc(new PrinterContext(mode, paper));
}

// The resolutions are the printable area and the physical sizes the whole paper, both in dots. The
// offsets lead from the paper's corner to the printable one, where the context's own 0, 0 lies.
int32_t GetDeviceCaps(const PrinterContext& printer, DeviceCap cap) {
    switch (cap) {
        case DeviceCap::HorizontalResolution: return printer.Printable().Width();
        case DeviceCap::PhysicalWidth: return printer.Paper().Width();
        case DeviceCap::VerticalResolution: return printer.Printable().Height();
        case DeviceCap::PhysicalHeight: return printer.Paper().Height();
        case DeviceCap::LogPixelsX:
        case DeviceCap::LogPixelsY: return kPrinterDotsPerInch;
        case DeviceCap::PhysicalOffsetX: return printer.Printable().left;
        case DeviceCap::PhysicalOffsetY: return printer.Printable().top;
    }
    return 0;
}

DeviceContext& ContextOf(PrinterContext& printer) {
    return printer.Context();
}

int32_t StartDocA(PrinterContext& printer, std::string_view documentName) {
    // The 1 says only that the document has started; it is not a job number.
    return printer.StartDocument(documentName) ? 1 : 0;
}

int32_t StartPage(PrinterContext& printer) {
    return printer.StartPage() ? 1 : 0;
}

int32_t EndPage(PrinterContext& printer) {
    return printer.EndPage() ? 1 : 0;
}

int32_t EndDoc(PrinterContext& printer) {
    return printer.EndDocument() ? 1 : 0;
}

int32_t AbortDoc(PrinterContext& printer) {
    printer.Abort();
    return 1;
}

}  // namespace kz::win32
