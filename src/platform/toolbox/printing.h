// Printing: a document is a port, and its pages are drawn one after another. Each page is recorded
// as a picture while it is drawn and, when it is closed, played into the document, which becomes
// a PDF file when the document closes. A document that is closed after the print error was set
// to kPrintAborted writes nothing, so an abandoned job leaves no file behind.
//
// The print record, 120 bytes in the machine's order, as the engine stores it with forms and
// documents:
//
//   offset  size  field
//        0     2  version
//        2     2  device                                  the printer's information
//        4     2  vertical resolution, units to an inch
//        6     2  horizontal resolution
//        8     8  page rectangle: the printable area, origin at its top left corner
//       16     8  paper rectangle: the whole sheet, in the page's coordinates
//       24     2  style device word
//       26     2  paper height, in 1/120 inch
//       28     2  paper width, in 1/120 inch
//       30     1  port
//       31     1  paper feed
//       32    14  the printer's information again: device, resolutions, page rectangle
//       46    16  band information: row bytes, band height and width, device bytes, bands,
//                 pattern scale, underline thickness, offset and shadow, scan direction, extra
//       62     2  first page to print                     the job
//       64     2  last page to print
//       66     2  copies
//       68     1  document loop mode: 0 draft, 1 spooled (never, on this printer)
//       69     1  whether the job dialog was accepted by the user
//       70     4  idle procedure address                  written 0, never read
//       74     4  spool file name address                 written 0, never read
//       78     2  spool file volume
//       80     1  spool file version
//       81     1  job extra
//       82    38  the printer's own
//
// The idle procedure is never taken from the record: a record read from a file may hold any
// number there. The layer calls only the procedure given to TbPrSetIdleProcedure.
//
// No call here yields, except where the idle procedure does.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

constexpr size_t kPrintRecordSize = 120;
constexpr int16_t kPrintRecordVersion = 3;

// What a caller sets as the print error to give up a job; TbPrCloseDoc then writes nothing.
constexpr ResultCode kPrintAborted = 128;

enum class DocumentLoop : uint8_t { Draft = 0, Spooled = 1 };

struct PrintRecordFields {
    int16_t version = kPrintRecordVersion;
    int16_t device = 0;
    int16_t verticalResolution = 72;
    int16_t horizontalResolution = 72;
    Rect page;
    Rect paper;
    int16_t styleDevice = 0;
    int16_t paperHeight = 0;  // 1/120 inch
    int16_t paperWidth = 0;
    uint8_t port = 0;
    uint8_t feed = 0;
    int16_t bandDevice = 0;  // the second copy of the printer's information
    int16_t bandVerticalResolution = 72;
    int16_t bandHorizontalResolution = 72;
    Rect bandPage;
    std::array<uint8_t, 16> bands{};
    int16_t firstPage = 1;
    int16_t lastPage = 9999;
    int16_t copies = 1;
    DocumentLoop documentLoop = DocumentLoop::Draft;
    uint8_t fromUser = 0;
    int16_t spoolVolume = 0;
    uint8_t spoolVersion = 0;
    uint8_t jobExtra = 0;
    std::array<uint8_t, 38> printerOwn{};

    friend bool operator==(const PrintRecordFields&, const PrintRecordFields&) = default;
};

// Short input reads as zeros where it ends.
PrintRecordFields DecodePrintRecord(ByteSpan bytes);
std::array<uint8_t, kPrintRecordSize> EncodePrintRecord(const PrintRecordFields& record);

// The record in the handle, or the defaults when the handle is too small.
PrintRecordFields ReadPrintRecord(Handle printRecord);
// Grows the handle to the record's size when it is smaller. False when memory is short.
bool WritePrintRecord(Handle printRecord, const PrintRecordFields& record);

// Letter paper at 72 units to an inch, with a quarter of an inch of margin.
PrintRecordFields DefaultPrintRecord();

// Where documents go: a PDF file of this host path, replaced when a document closes, which holds
// the pages of the record's page range. Empty: the file "Printout.pdf" in the settings folder.
void TbPrSetDestination(std::string pdfPath);
std::string TbPrGetDestination();

// The name that a queue shows for the documents opened from now on, in UTF-8; empty for
// "Printout".
void TbPrSetDocumentName(std::string name);
std::string TbPrGetDocumentName();

// Or a queue of the host's print server, by name; empty for the PDF file. The document goes to the
// queue as PDF, with the record's copies and page range.
void TbPrSetQueue(std::string queue);
std::string TbPrGetQueue();
// The queues that the host's print server offers; none without a server.
std::vector<std::string> TbPrQueues();

// A sheet of paper, upright, in points, with the borders of it that the printer cannot print on.
struct PaperSize {
    std::string name;
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
// The sheets that the chosen queue reports, with their borders; none for the PDF file or a queue
// that reports none. Asks the server, which may take a moment.
std::vector<PaperSize> TbPrQueuePapers();

// The manager is opened and closed in pairs; documents need it open.
void TbPrOpen();
void TbPrClose();

// The error of the last printing call, or the one set. TbPrOpen clears it.
[[nodiscard]] ResultCode TbPrError();
void TbPrSetError(ResultCode error);

// Fills the handle with the default record.
void TbPrDefault(Handle printRecord);
// Corrects what this printer cannot do (an unknown version, resolutions, a page outside its
// paper or on the borders of it that the chosen queue cannot print, spooling, a page range or
// count of copies out of order). Returns whether it changed the record. With a queue chosen it
// asks the server, which may take a moment.
bool TbPrValidate(Handle printRecord);
// Brings a print record up to date with the printer: validated, or the defaults when empty.
void TbSyncPrintRecord(Handle printRecord);

// The page set-up and job dialogs on the record; whether the user accepted them. The record changes
// only when they were accepted; nothing is accepted when nobody can answer. The page set-up offers
// the paper sizes, orientation, scale (the resolution: 72 units to an inch at 100 per cent) and
// margins, which are never narrower than the borders of the chosen queue's sheet; the job dialog
// the destinations (the queues and the PDF file, chosen as TbPrSetQueue
// would), copies and the page range. Neither yields.
bool TbPrStlDialog(Handle printRecord);
bool TbPrJobDialog(Handle printRecord);
// The job dialog offers a box to preview the pages when given the box's state to start from, and
// leaves its state here when accepted. Nothing offers none.
void TbPrSetPreviewOption(std::optional<bool> checked);
std::optional<bool> TbPrGetPreviewOption();

// Called after every page that is closed, and nothing else; null for none.
using PrintIdleProcedure = void (*)();
void TbPrSetIdleProcedure(PrintIdleProcedure procedure);

// Null on failure, with TbPrError saying why: kBadParameter when the manager is not open. The port
// draws in the record's page coordinates.
Port* TbPrOpenDoc(Handle printRecord);
// Calls on a port that is no open document set kBadParameter.
// Writes the document unless the print error is kPrintAborted. TbPrError says whether it was.
void TbPrCloseDoc(Port* document);
// Begins recording a page, ending the one that is open. A frame, if given, is scaled to the page.
void TbPrOpenPage(Port* document, const Rect* frame);
void TbPrClosePage(Port* document);

// The pages closed so far in the document, 0 for a port that is no open document.
int TbPrPageCount(const Port* document);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void SetPrintDestination(std::string pdfPath) {
    TbPrSetDestination(std::move(pdfPath));
}
inline void SetPrintDocumentName(std::string name) {
    TbPrSetDocumentName(std::move(name));
}
inline std::string GetPrintDocumentName() {
    return TbPrGetDocumentName();
}
inline void SetPrintQueue(std::string queue) {
    TbPrSetQueue(std::move(queue));
}
inline std::string GetPrintQueue() {
    return TbPrGetQueue();
}
inline void OpenPrinting() {
    TbPrOpen();
}
inline void ClosePrinting() {
    TbPrClose();
}
[[nodiscard]] inline ResultCode PrintError() {
    return TbPrError();
}
inline void SetPrintError(ResultCode error) {
    TbPrSetError(error);
}
inline void SetDefaultPrintRecord(Handle printRecord) {
    TbPrDefault(printRecord);
}
inline bool ValidatePrintRecord(Handle printRecord) {
    return TbPrValidate(printRecord);
}
inline void SynchronizePrintRecord(Handle printRecord) {
    TbSyncPrintRecord(printRecord);
}
inline bool PageSetupDialog(Handle printRecord) {
    return TbPrStlDialog(printRecord);
}
inline bool PrintJobDialog(Handle printRecord) {
    return TbPrJobDialog(printRecord);
}
inline void SetPrintPreviewOption(std::optional<bool> checked) {
    TbPrSetPreviewOption(checked);
}
inline std::optional<bool> GetPrintPreviewOption() {
    return TbPrGetPreviewOption();
}
inline Port* OpenPrintDocument(Handle printRecord) {
    return TbPrOpenDoc(printRecord);
}
inline void ClosePrintDocument(Port* document) {
    TbPrCloseDoc(document);
}
inline void OpenPrintPage(Port* document, const Rect* frame) {
    TbPrOpenPage(document, frame);
}
inline void ClosePrintPage(Port* document) {
    TbPrClosePage(document);
}

}  // namespace toolbox

}  // namespace kz
