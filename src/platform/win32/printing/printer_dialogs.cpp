// The common page set-up and print dialogs are the printing manager's own dialogs, on a print
// record made from the settings and read back when the user confirms: one set of dialogs for the
// one printer. The print record counts in units of its resolution, 72 to an inch at 100 per cent.
#include <algorithm>
#include <cmath>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/win32/printing/printer.h"

namespace kz::win32 {
namespace {

// Each dialog call writes the caller's choice into a print record, lets the Toolbox dialog edit
// that record and copies the result back once the user confirms. Page set-up converts between
// hundredths of a millimetre and record units, through RecordOf on the way in and TakeSetup on the
// way out. The print dialog carries pages, copies and the queue. Both finish with
// DocumentPropertiesA.
constexpr double kPointsPerInch = 72;
constexpr double kHundredthsOfMillimetrePerInch = 2540;
constexpr int kFullScale = 100;

// A print record on a handle of its own, disposed of with it.
class ScratchRecord {
public:
    // The handle is null when either step failed, so callers test Get before they use the record.
    // Clearing the member with std::exchange keeps the destructor from disposing of the same
    // handle again.
    explicit ScratchRecord(const PrintRecordFields& record) : handle_(TbNewHandle(0)) {
        if (handle_ != nullptr && !WritePrintRecord(handle_, record)) {
            TbDisposeHandle(std::exchange(handle_, nullptr));
        }
    }
    ~ScratchRecord() { TbDisposeHandle(handle_); }
    ScratchRecord(const ScratchRecord&) = delete;
    ScratchRecord& operator=(const ScratchRecord&) = delete;

    Handle Get() const { return handle_; }
    PrintRecordFields Read() const { return ReadPrintRecord(handle_); }

private:
    Handle handle_;
};

// A smaller scale gives finer units, so more of them fit on the sheet: 72 to the inch at 100 per
// cent, 144 at 50. A scale below 1 counts as 1, which avoids a division by zero.
double Resolution(int scale) {
    return kPointsPerInch * kFullScale / std::max(scale, 1);
}

PrintRecordFields RecordOf(const PageSetupChoice& choice) {
    const double unitsPerHundredth = Resolution(choice.mode.scale) / kHundredthsOfMillimetrePerInch;
    const auto units = [&](int32_t hundredths) {
        return static_cast<int16_t>(std::lround(hundredths * unitsPerHundredth));
    };
    PrintRecordFields record = DefaultPrintRecord();
    const auto resolution = static_cast<int16_t>(std::lround(Resolution(choice.mode.scale)));
    record.verticalResolution = record.horizontalResolution = resolution;
    record.page = Rect(0, 0, units(choice.paperHeight - choice.marginTop - choice.marginBottom),
                       units(choice.paperWidth - choice.marginLeft - choice.marginRight));
    // The page's corner is the origin, so the paper starts at negative coordinates. Letter paper
    // (21590 by 27940) at 100 per cent with margins of 2540 gives a page 468 wide and 648 high, on
    // paper that runs from -72 to 540 across and from -72 to 720 down.
    record.paper = Rect(-units(choice.marginTop), -units(choice.marginLeft),
                        record.page.bottom + units(choice.marginBottom),
                        record.page.right + units(choice.marginRight));
    return record;
}

// The paper and margins that the user chose, as the settings and the choice hold them.
void TakeSetup(const PrintRecordFields& record, PageSetupChoice& choice) {
    // The inverse of Resolution: 144 units to the inch give back 50 per cent.
    const int scale = static_cast<int>(
        std::lround(kFullScale * kPointsPerInch / std::max<int16_t>(record.verticalResolution, 1)));
    const double hundredthsPerUnit = kHundredthsOfMillimetrePerInch / Resolution(scale);
    const auto hundredths = [&](int units) {
        return static_cast<int32_t>(std::lround(units * hundredthsPerUnit));
    };
    choice.paperWidth = hundredths(record.paper.Width());
    choice.paperHeight = hundredths(record.paper.Height());
    choice.marginTop = hundredths(record.page.top - record.paper.top);
    choice.marginLeft = hundredths(record.page.left - record.paper.left);
    choice.marginBottom = hundredths(record.paper.bottom - record.page.bottom);
    choice.marginRight = hundredths(record.paper.right - record.page.right);
    DevMode& mode = choice.mode;
    const bool landscape = choice.paperWidth > choice.paperHeight;
    mode.orientation = landscape ? kLandscape : kPortrait;
    mode.scale = static_cast<int16_t>(scale);
    // The lookup expects an upright sheet, so a landscape one of 27940 by 21590 is looked up as
    // 21590 by 27940. A square sheet counts as portrait.
    mode.paperSize = landscape ? PaperCodeFromSize(choice.paperHeight, choice.paperWidth)
                               : PaperCodeFromSize(choice.paperWidth, choice.paperHeight);
    mode.fields |= devmode_field::kOrientation | devmode_field::kPaperSize | devmode_field::kScale;
}

}  // namespace

bool PageSetupDlgA(PageSetupChoice& choice) {
    const ScratchRecord record(RecordOf(choice));
    if (record.Get() == nullptr || !TbPrStlDialog(record.Get())) return false;
    TakeSetup(record.Read(), choice);
    return DocumentPropertiesA(choice.mode);
}

bool PrintDlgA(PrintChoice& choice) {
    PrintRecordFields fields = DefaultPrintRecord();
    // The limits must be in order for std::clamp and must fit in 16 bits, as the cast comes after
    // it. With limits of 1 and 9999, a first page of 0 becomes 1.
    fields.firstPage =
        static_cast<int16_t>(std::clamp(choice.fromPage, choice.minPage, choice.maxPage));
    fields.lastPage =
        static_cast<int16_t>(std::clamp(choice.toPage, choice.minPage, choice.maxPage));
    fields.copies = static_cast<int16_t>(choice.copies);
    const ScratchRecord record(fields);
    if (record.Get() == nullptr || !TbPrJobDialog(record.Get())) return false;
    const PrintRecordFields chosen = record.Read();
    choice.fromPage = chosen.firstPage;
    choice.toPage = chosen.lastPage;
    choice.copies = chosen.copies;
    choice.mode.copies = chosen.copies;
    choice.mode.fields |= devmode_field::kCopies;
    const std::string queue = TbPrGetQueue();
    // An empty queue name stands for the PDF file. The name is set before DocumentPropertiesA
    // runs, because that call fails for a printer that does not exist.
    choice.mode.SetDeviceName(queue.empty() ? kPdfPrinterName : queue);
    return DocumentPropertiesA(choice.mode);
}

}  // namespace kz::win32
