/*
 * Runs print jobs from an opened manager to a finished PDF, and reads, writes and corrects the
 * print record that steers them. TbPrOpenDoc copies the record and returns a port, the page calls
 * record and play back what is drawn there, and TbPrCloseDoc delivers the result to the chosen
 * queue or the destination file. Open documents, the chosen targets and the last error sit in one
 * shared manager. The queue has to stay the same while a document is open, because it is read at
 * each page that closes and again at the end.
 */
#include "platform/toolbox/printing.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>

#include "platform/host/file_system.h"
#include "platform/host/pdf_document.h"
#include "platform/host/print_queues.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// The corners are top, left, bottom, right. The paper is 774 + 18 = 792 by 594 + 18 = 612 units,
// 11 by 8.5 inches at 72 to an inch, and starts at -18 because the page's corner is the origin.
constexpr Rect kLetterPaper{-18, -18, 774, 594};
constexpr Rect kLetterPage{0, 0, 756, 576};
constexpr int16_t kTwelfthsOfInchPerInch = 120;
constexpr int16_t kHighestPageNumber = 9999;
// Beyond this the paper would not fit the 16-bit coordinates of a page.
constexpr int16_t kHighestResolution = 1200;
// A page drawn four times as large as it prints.
constexpr int16_t kLowestResolution = 18;
constexpr const char* kDefaultFileName = "Printout.pdf";
// What a queue shows for a document that was given no name.
constexpr const char* kDefaultDocumentName = "Printout";

struct PrintDocument {
    Port port;
    PrintRecordFields record;
    host::PdfDocument pdf;
    Handle page = nullptr;  // the picture the open page is recorded into
    Rect frame;             // the open page's, in the coordinates that the caller draws in
    int closedPages = 0;    // whether in the record's range or not
    std::string name;       // what a queue shows for it
};

struct PrintManager {
    int openings = 0;
    ResultCode error = kNoError;
    std::string destination;
    std::string queue;
    PrintIdleProcedure idle = nullptr;
    std::string documentName;  // of the documents opened from now on
    // A list keeps each document at a fixed address, which matters because callers hold the
    // address of its port.
    std::list<PrintDocument> documents;
};

PrintManager& Manager() {
    static PrintManager manager;
    return manager;
}

// Only addresses are compared and the argument is not read through, so null, or a port that
// belongs to no open document, gives null.
PrintDocument* DocumentOf(const Port* port) {
    for (PrintDocument& document : Manager().documents) {
        if (&document.port == port) return &document;
    }
    return nullptr;
}

constexpr double kPointsPerInch = 72;
// A queue's sheet is the record's paper when their sides differ by no more than this, in points.
constexpr double kSameSide = 2;

// The record's page kept inside the borders that the chosen queue cannot print on for a sheet of
// its paper's size, turned a quarter in landscape as the page set-up turns them, and moved so that
// its corner is the origin again. Whether it had to change.
bool KeepPageOffBorders(PrintRecordFields& record) {
    if (Manager().queue.empty()) return false;
    // Points per unit: 1 at 72 units to an inch, 0.24 at 300. The resolutions must not be 0 here,
    // which TbPrValidate makes sure of before it calls.
    const double pointsV = kPointsPerInch / record.verticalResolution;
    const double pointsH = kPointsPerInch / record.horizontalResolution;
    const double width = record.paper.Width() * pointsH;
    const double height = record.paper.Height() * pointsV;
    const bool landscape = width > height;
    for (const host::QueuePaper& sheet : host::PrintQueuePapers(Manager().queue)) {
        // Sheets are reported upright, so the record's shorter side is held against the width and
        // the longer against the height, whichever way the paper lies.
        if (std::abs(sheet.width - std::min(width, height)) > kSameSide ||
            std::abs(sheet.height - std::max(width, height)) > kSameSide) {
            continue;
        }
        const auto units = [](double points, double pointsPerUnit) {
            return static_cast<int>(std::lround(points / pointsPerUnit));
        };
        const Rect printable(
            static_cast<int16_t>(record.paper.top +
                                 units(landscape ? sheet.right : sheet.top, pointsV)),
            static_cast<int16_t>(record.paper.left +
                                 units(landscape ? sheet.top : sheet.left, pointsH)),
            static_cast<int16_t>(record.paper.bottom -
                                 units(landscape ? sheet.left : sheet.bottom, pointsV)),
            static_cast<int16_t>(record.paper.right -
                                 units(landscape ? sheet.bottom : sheet.right, pointsH)));
        // With the default letter record and borders of 36 points all round, printable is {18, 18,
        // 738, 558}. The page shrinks to that and both rectangles move by -18, which leaves page
        // {0, 0, 720, 540} and paper {-36, -36, 756, 576}. An empty overlap leaves the record
        // alone.
        const Rect page = record.page.Intersection(printable);
        if (page == record.page || page.IsEmpty()) return false;
        record.paper = record.paper.Moved(-page.left, -page.top);
        record.page = page.Moved(-page.left, -page.top);
        return true;
    }
    return false;
}

// A queue is given the whole document with the record's range, and prints only those pages
// itself; a file holds only the pages of the range.
bool IsWrittenToFile(const PrintDocument& document, int pageNumber) {
    if (!Manager().queue.empty()) return true;
    return pageNumber >= document.record.firstPage && pageNumber <= document.record.lastPage;
}

void CallIdleProcedure() {
    if (const PrintIdleProcedure idle = Manager().idle) idle();
}

host::PaperGeometry GeometryOf(const PrintRecordFields& record) {
    return {record.paper, {record.verticalResolution, record.horizontalResolution}};
}

std::string DestinationPath() {
    const std::string& chosen = Manager().destination;
    return chosen.empty() ? host::JoinPath(host::HomeFolder(), kDefaultFileName) : chosen;
}

}  // namespace

PrintRecordFields DecodePrintRecord(ByteSpan bytes) {
    // The input is copied over zeros first, so the reads below stay inside 120 bytes whatever its
    // length; longer input is cut off.
    std::array<uint8_t, kPrintRecordSize> whole{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
    ByteReader reader(whole, kNativeOrder);
    PrintRecordFields record;
    record.version = reader.I16();
    record.device = reader.I16();
    record.verticalResolution = reader.I16();
    record.horizontalResolution = reader.I16();
    record.page = reader.ReadRect();
    record.paper = reader.ReadRect();
    record.styleDevice = reader.I16();
    record.paperHeight = reader.I16();
    record.paperWidth = reader.I16();
    record.port = reader.U8();
    record.feed = reader.U8();
    record.bandDevice = reader.I16();
    record.bandVerticalResolution = reader.I16();
    record.bandHorizontalResolution = reader.I16();
    record.bandPage = reader.ReadRect();
    std::ranges::copy(reader.Bytes(record.bands.size()), record.bands.begin());
    record.firstPage = reader.I16();
    record.lastPage = reader.I16();
    record.copies = reader.I16();
    record.documentLoop = static_cast<DocumentLoop>(reader.U8());
    record.fromUser = reader.U8();
    reader.Skip(8);  // the idle procedure and the spool file name: addresses of another run
    record.spoolVolume = reader.I16();
    record.spoolVersion = reader.U8();
    record.jobExtra = reader.U8();
    std::ranges::copy(reader.Bytes(record.printerOwn.size()), record.printerOwn.begin());
    return record;
}

// The fields must keep the order and widths that DecodePrintRecord reads: offsets 0 to 81, then 38
// bytes to make 120. One more field would run past the array that the bytes are copied into.
std::array<uint8_t, kPrintRecordSize> EncodePrintRecord(const PrintRecordFields& record) {
    ByteWriter writer(kNativeOrder);
    writer.I16(record.version);
    writer.I16(record.device);
    writer.I16(record.verticalResolution);
    writer.I16(record.horizontalResolution);
    writer.WriteRect(record.page);
    writer.WriteRect(record.paper);
    writer.I16(record.styleDevice);
    writer.I16(record.paperHeight);
    writer.I16(record.paperWidth);
    writer.U8(record.port);
    writer.U8(record.feed);
    writer.I16(record.bandDevice);
    writer.I16(record.bandVerticalResolution);
    writer.I16(record.bandHorizontalResolution);
    writer.WriteRect(record.bandPage);
    writer.Bytes(record.bands);
    writer.I16(record.firstPage);
    writer.I16(record.lastPage);
    writer.I16(record.copies);
    writer.U8(static_cast<uint8_t>(record.documentLoop));
    writer.U8(record.fromUser);
    writer.Zeros(8);
    writer.I16(record.spoolVolume);
    writer.U8(record.spoolVersion);
    writer.U8(record.jobExtra);
    writer.Bytes(record.printerOwn);
    std::array<uint8_t, kPrintRecordSize> bytes{};
    std::ranges::copy(writer.View(), bytes.begin());
    return bytes;
}

PrintRecordFields ReadPrintRecord(Handle printRecord) {
    const std::span<uint8_t> bytes = HandleBytes(printRecord);
    if (bytes.size() < kPrintRecordSize) return DefaultPrintRecord();
    return DecodePrintRecord(bytes);
}

bool WritePrintRecord(Handle printRecord, const PrintRecordFields& record) {
    if (printRecord == nullptr) return false;
    if (HandleBytes(printRecord).size() < kPrintRecordSize &&
        TbSetHandleSize(printRecord, kPrintRecordSize) != kNoError) {
        return false;
    }
    // HandleBytes is asked again because resizing may have moved the block. Bytes past the first
    // 120 of a larger handle are kept.
    std::ranges::copy(EncodePrintRecord(record), HandleBytes(printRecord).begin());
    return true;
}

PrintRecordFields DefaultPrintRecord() {
    PrintRecordFields record;
    record.page = record.bandPage = kLetterPage;
    record.paper = kLetterPaper;
    // The height is 792 * 120 / 72 = 1320 and the width 612 * 120 / 72 = 1020. Dividing first
    // would lose the half inch of the width: 8 * 120 = 960.
    record.paperHeight = static_cast<int16_t>(kLetterPaper.Height() * kTwelfthsOfInchPerInch / 72);
    record.paperWidth = static_cast<int16_t>(kLetterPaper.Width() * kTwelfthsOfInchPerInch / 72);
    record.lastPage = kHighestPageNumber;
    return record;
}

void TbPrSetDestination(std::string pdfPath) {
    Manager().destination = std::move(pdfPath);
}

std::string TbPrGetDestination() {
    return DestinationPath();
}

void TbPrSetDocumentName(std::string name) {
    Manager().documentName = std::move(name);
}

std::string TbPrGetDocumentName() {
    return Manager().documentName;
}

void TbPrSetQueue(std::string queue) {
    Manager().queue = std::move(queue);
}

std::string TbPrGetQueue() {
    return Manager().queue;
}

std::vector<std::string> TbPrQueues() {
    return host::PrintQueueNames();
}

std::vector<PaperSize> TbPrQueuePapers() {
    std::vector<PaperSize> papers;
    if (Manager().queue.empty()) return papers;
    for (host::QueuePaper& paper : host::PrintQueuePapers(Manager().queue)) {
        papers.push_back({std::move(paper.name), paper.width, paper.height, paper.left, paper.top,
                          paper.right, paper.bottom});
    }
    return papers;
}

void TbPrOpen() {
    ++Manager().openings;
    Manager().error = kNoError;
}

void TbPrClose() {
    PrintManager& manager = Manager();
    // A close too many leaves the count at 0, so the next TbPrOpen still opens the manager.
    manager.openings = std::max(0, manager.openings - 1);
}

ResultCode TbPrError() {
    return Manager().error;
}

void TbPrSetError(ResultCode error) {
    Manager().error = error;
}

void TbPrDefault(Handle printRecord) {
    if (!WritePrintRecord(printRecord, DefaultPrintRecord())) TbPrSetError(kMemoryFull);
}

bool TbPrValidate(Handle printRecord) {
    if (printRecord == nullptr) return false;
    // A short handle reads as the defaults, which may need no correction; this flag makes sure the
    // whole record is written to it all the same.
    const bool isWhole = HandleBytes(printRecord).size() >= kPrintRecordSize;
    const PrintRecordFields before = ReadPrintRecord(printRecord);
    PrintRecordFields record = before;
    const auto isResolution = [](int16_t units) {
        return units >= kLowestResolution && units <= kHighestResolution;
    };
    const bool isPaper =
        !record.page.IsEmpty() && record.paper.Intersection(record.page) == record.page;
    if (record.version != kPrintRecordVersion || !isResolution(record.verticalResolution) ||
        !isResolution(record.horizontalResolution) || !isPaper) {
        const PrintRecordFields defaults = DefaultPrintRecord();
        // One bad part replaces the whole record, so paper, page and resolution fit each other
        // again; only the page range and copies are carried over.
        record = defaults;
        record.firstPage = before.firstPage;
        record.lastPage = before.lastPage;
        record.copies = before.copies;
    }
    // This follows the checks above because it divides by the resolutions, and precedes the band
    // fields below, which copy the final page.
    KeepPageOffBorders(record);
    record.documentLoop = DocumentLoop::Draft;
    record.copies = std::clamp<int16_t>(record.copies, 1, kHighestPageNumber);
    record.firstPage = std::clamp<int16_t>(record.firstPage, 1, kHighestPageNumber);
    // firstPage is clamped before it serves as the lower bound here; otherwise the bounds could be
    // out of order. A range of 5 to 2 becomes 5 to 5.
    record.lastPage = std::clamp(record.lastPage, record.firstPage, kHighestPageNumber);
    record.bandDevice = record.device;
    record.bandVerticalResolution = record.verticalResolution;
    record.bandHorizontalResolution = record.horizontalResolution;
    record.bandPage = record.page;
    if (record == before && isWhole) return false;
    if (!WritePrintRecord(printRecord, record)) TbPrSetError(kMemoryFull);
    return true;
}

void TbSyncPrintRecord(Handle printRecord) {
    const std::span<uint8_t> bytes = HandleBytes(printRecord);
    // An empty handle passes this test as well. Validation alone would turn a record of zeros into
    // one that prints only page 1, since it carries over the range 0 to 0 and raises both ends to
    // 1; the defaults print up to 9999.
    if (std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; })) {
        return TbPrDefault(printRecord);
    }
    TbPrValidate(printRecord);
}

void TbPrSetIdleProcedure(PrintIdleProcedure procedure) {
    Manager().idle = procedure;
}

Port* TbPrOpenDoc(Handle printRecord) {
    PrintManager& manager = Manager();
    if (manager.openings == 0) {
        manager.error = kBadParameter;
        return nullptr;
    }
    manager.error = kNoError;
    PrintDocument& document = manager.documents.emplace_back();
    // The document works from this copy, so later changes to the handle do not reach it. Nothing
    // is corrected here; TbPrValidate has to come first.
    document.record = ReadPrintRecord(printRecord);
    document.name = manager.documentName.empty() ? kDefaultDocumentName : manager.documentName;
    document.port.portRect = document.record.page;
    document.port.visibleRegion = document.record.page;
    return &document.port;
}

void TbPrOpenPage(Port* port, const Rect* frame) {
    PrintDocument* document = DocumentOf(port);
    if (document == nullptr) return TbPrSetError(kBadParameter);
    if (document->page != nullptr) TbPrClosePage(port);
    // Playing the page later maps this frame onto the record's page: a frame of 1512 by 1152 units
    // prints at half size on 756 by 576.
    document->frame = frame ? *frame : document->record.page;
    const ScopedPort current(port);
    document->page = TbOpenPicture(document->frame);
    if (document->page == nullptr) TbPrSetError(kMemoryFull);
}

void TbPrClosePage(Port* port) {
    PrintDocument* document = DocumentOf(port);
    if (document == nullptr) return TbPrSetError(kBadParameter);
    if (document->page == nullptr) return;
    {
        // The picture was opened with this port current and is closed the same way. The block ends
        // before playback and the idle procedure, so neither runs under it.
        const ScopedPort current(port);
        TbClosePicture();
    }
    // Clearing the field marks the page as closed before the idle procedure can run, and the owner
    // releases the picture on each way out.
    const OwnedHandle picture(std::exchange(document->page, nullptr));
    // An aborted job neither counts the page nor calls the idle procedure.
    if (Manager().error == kPrintAborted) return;
    // The count rises before the test, so the first page is number 1 and pages outside the range
    // still count. With a range of 2 to 3, a file gets the second and third pages closed.
    if (!IsWrittenToFile(*document, ++document->closedPages)) return CallIdleProcedure();
    DrawingTarget* page = document->pdf.BeginPage(GeometryOf(document->record));
    if (page == nullptr || !PlayPicture(HandleBytes(picture.get()), document->record.page, *page)) {
        TbPrSetError(kMemoryFull);
    }
    document->pdf.EndPage();
    CallIdleProcedure();
}

void TbPrCloseDoc(Port* port) {
    PrintDocument* document = DocumentOf(port);
    if (document == nullptr) return TbPrSetError(kBadParameter);
    if (document->page != nullptr) TbPrClosePage(port);
    PrintManager& manager = Manager();
    if (manager.error != kPrintAborted) {
        const ByteVector bytes = document->pdf.Finish();
        const std::string path = DestinationPath();
        const PrintRecordFields& record = document->record;
        if (bytes.empty()) {
            manager.error = kIoError;
        } else if (!manager.queue.empty()) {
            manager.error = host::SendToPrintQueue(
                manager.queue, bytes,
                {document->name, record.copies, record.firstPage, record.lastPage});
        } else if (const ResultCode made = host::MakeFolders(host::ParentFolder(path));
                   made != kNoError) {
            manager.error = made;
        } else {
            manager.error = host::ReplaceWholeFile(path, bytes);
        }
    }
    // This runs after failures and aborts too. It destroys the port, so the caller's pointer and
    // the references above are dead from here on.
    manager.documents.remove_if([&](const PrintDocument& each) { return &each == document; });
}

int TbPrPageCount(const Port* port) {
    const PrintDocument* document = DocumentOf(port);
    return document ? document->closedPages : 0;
}

}  // namespace kz
