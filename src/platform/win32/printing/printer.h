// The printing calls of the Windows layer: printer settings in the 156-byte settings block,
// printers by name and their device contexts. This layer has one printer, shared with the Toolbox
// printing manager: a page drawn on a printer context is recorded as a metafile while it is drawn
// and, when the page ends, played into a PDF document at the printer's resolution. The document
// goes, when it ends, to the PDF file or the print queue that the printing manager is set to.
//
// The printers are the queues of the host's print server and kPdfPrinterName, which is always
// there. Their paper is what the settings ask for. A queue's printer prints inside the borders
// that the queue reports for a sheet of that size: a printer context's device coordinates start
// at the corner of that printable area, and what is drawn outside it is lost. The PDF file prints
// the whole sheet.
//
// States of a printer context: idle -> document (StartDocA) -> page (StartPage) -> document
// (EndPage) ... -> idle (EndDoc, or AbortDoc, which writes nothing). Drawing reaches the page's
// pixels only while a page is open. No call yields.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace kz {
class DeviceContext;
}

namespace kz::win32 {

constexpr const char* kPdfPrinterName = "PDF file";

constexpr size_t kDevModeSize = 156;
constexpr size_t kDeviceNameSize = 32;

// Which fields of a settings block carry a value.
namespace devmode_field {
constexpr uint32_t kOrientation = 0x1;
constexpr uint32_t kPaperSize = 0x2;
constexpr uint32_t kPaperLength = 0x4;
constexpr uint32_t kPaperWidth = 0x8;
constexpr uint32_t kScale = 0x10;
constexpr uint32_t kCopies = 0x100;
constexpr uint32_t kDefaultSource = 0x200;
constexpr uint32_t kPrintQuality = 0x400;
constexpr uint32_t kColor = 0x800;
constexpr uint32_t kDuplex = 0x1000;
constexpr uint32_t kYResolution = 0x2000;
constexpr uint32_t kTrueTypeOption = 0x4000;
constexpr uint32_t kCollate = 0x8000;
constexpr uint32_t kFormName = 0x10000;
constexpr uint32_t kIcmMethod = 0x2000000;
constexpr uint32_t kIcmIntent = 0x4000000;
constexpr uint32_t kMediaType = 0x8000000;
constexpr uint32_t kDitherType = 0x10000000;
}  // namespace devmode_field

constexpr int16_t kPortrait = 1;
constexpr int16_t kLandscape = 2;

// A printer's settings. Stored as 156 bytes, little-endian:
//
//   offset  size  field                 offset  size  field
//        0    32  device name               62     2  duplex
//       32     2  format version            64     2  vertical resolution
//       34     2  driver version            66     2  TrueType option
//       36     2  size (156)                68     2  collation
//       38     2  driver's extra bytes      70    32  form name
//       40     4  fields present           102    22  of displays, kept as they are
//       44     2  orientation              124     4  colour matching method
//       46     2  paper code               128     4  colour matching intent
//       48     2  paper length, 1/10 mm    132     4  media type
//       50     2  paper width, 1/10 mm     136     4  dither type
//       52     2  scale, percent           140    16  reserved, kept as they are
//       54     2  copies
//       56     2  paper source
//       58     2  print quality
//       60     2  colour
struct DevMode {
    std::array<uint8_t, kDeviceNameSize> deviceName{};
    uint16_t formatVersion = 0x401;
    uint16_t driverVersion = 0;
    uint16_t driverExtra = 0;
    uint32_t fields = 0;
    int16_t orientation = kPortrait;
    int16_t paperSize = 0;
    int16_t paperLength = 0;
    int16_t paperWidth = 0;
    int16_t scale = 100;
    int16_t copies = 1;
    int16_t defaultSource = 0;
    int16_t printQuality = 0;
    int16_t color = 0;
    int16_t duplex = 0;
    int16_t yResolution = 0;
    int16_t trueTypeOption = 0;
    int16_t collate = 0;
    std::array<uint8_t, kDeviceNameSize> formName{};
    std::array<uint8_t, 22> displayFields{};
    uint32_t icmMethod = 0;
    uint32_t icmIntent = 0;
    uint32_t mediaType = 0;
    uint32_t ditherType = 0;
    std::array<uint8_t, 16> reserved{};

    std::string DeviceName() const;
    void SetDeviceName(std::string_view name);

    friend bool operator==(const DevMode&, const DevMode&) = default;
};

// Short input reads as zeros where it ends.
DevMode DecodeDevMode(ByteSpan bytes);
std::array<uint8_t, kDevModeSize> EncodeDevMode(const DevMode& mode);

// Paper codes: 0 is a size of the caller's own, -1 none.
constexpr int16_t kCustomPaper = 0;
constexpr int16_t kNoPaper = -1;
constexpr int16_t kLetterPaper = 1;

// The sheet of a paper code, upright, in hundredths of a millimetre; 0 by 0 for a code without a
// size.
void PaperSizeFromCode(int16_t code, int32_t& width, int32_t& height);
// The code whose sheet is the size, to the tenth of a millimetre, the lowest such code; else the
// code whose sheet comes nearest (the smallest product of the two differences), the lower code
// winning a tie.
int16_t PaperCodeFromSize(int32_t width, int32_t height);

// The printers, the default first.
std::vector<std::string> PrinterNames();
// The default printer's settings: Letter paper, upright, one copy, at 100 per cent. The default
// printer is the one the profile names as the device of "windows", when it is there, else
// kPdfPrinterName.
DevMode DefaultPrinterSettings();

// What DocumentPropertiesA makes of settings given to a printer: fields it cannot keep are set
// back (a paper code without a size, a scale or count of copies out of range). False for a
// printer that does not exist, leaving the settings alone.
bool DocumentPropertiesA(DevMode& mode);

// GetDeviceCaps: the answers of printer contexts.
enum class DeviceCap : int16_t {
    HorizontalResolution = 8,  // printable width in dots
    VerticalResolution = 10,   // printable height in dots
    LogPixelsX = 88,
    LogPixelsY = 90,
    PhysicalWidth = 110,
    PhysicalHeight = 111,
    PhysicalOffsetX = 112,
    PhysicalOffsetY = 113,
};
constexpr int32_t kPrinterDotsPerInch = 300;
constexpr int32_t kScreenDotsPerInch = 96;

class PrinterContext;
// DeleteDC: a document still open is given up.
struct PrinterContextDeleter {
    void operator()(PrinterContext* printer) const;
};
using PrinterDc = std::unique_ptr<PrinterContext, PrinterContextDeleter>;

// CreateDCA("winspool", ...) or CreateICA: null when the printer does not exist or its paper has
// no size, or more dots than 16-bit coordinates can number.
PrinterDc CreatePrinterDc(const DevMode& mode);
int32_t GetDeviceCaps(const PrinterContext& printer, DeviceCap cap);
// The context that drawing goes through; it draws nothing outside an open page.
DeviceContext& ContextOf(PrinterContext& printer);

// Each answers a positive number on success and 0 on failure (a call out of order, memory short,
// or for EndDoc the document that could not be written or sent).
int32_t StartDocA(PrinterContext& printer, std::string_view documentName);
int32_t StartPage(PrinterContext& printer);
int32_t EndPage(PrinterContext& printer);
int32_t EndDoc(PrinterContext& printer);
// Gives the document up; nothing is written.
int32_t AbortDoc(PrinterContext& printer);

// The common dialogs on the settings. True when the user confirmed, the settings then changed;
// false, the settings as they were, when cancelled or when nobody can answer.
struct PageSetupChoice {
    DevMode mode;
    // Hundredths of a millimetre.
    int32_t paperWidth = 0;
    int32_t paperHeight = 0;
    int32_t marginLeft = 0;
    int32_t marginTop = 0;
    int32_t marginRight = 0;
    int32_t marginBottom = 0;
};
[[nodiscard]] bool PageSetupDlgA(PageSetupChoice& choice);
struct PrintChoice {
    DevMode mode;
    int32_t fromPage = 1;
    int32_t toPage = 9999;
    int32_t minPage = 1;
    int32_t maxPage = 9999;
    int32_t copies = 1;
};
[[nodiscard]] bool PrintDlgA(PrintChoice& choice);

}  // namespace kz::win32
