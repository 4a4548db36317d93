// The detail of a record: the bands between its growing objects, and each growing object in slices
// of whole rows across as many pages as it takes. Everything here can yield.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "language/errors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/printing.h"
#include "print/area_printing.h"
#include "print/process_hooks.h"
#include "print/records/records_printer.h"

namespace kz::record_printing {
namespace {

// An area that never says it is done stops after this much of the page's height, some thousand
// pages, so that a faulty package cannot print without end.
constexpr int kMostPrintedAreaHeight = 1 << 20;
// An area's bounds are 16-bit; a taller detail is measured as this tall when it is fitted.
constexpr int kTallestMeasuredDetail = 32000;
// The display format that draws a picture at its own size from its field's top left corner, and
// the one that draws it as it is, which slices keep.
constexpr int kPictureAtItsSize = 4;
constexpr int kPictureAsItIs = 3;

}  // namespace

// Draws a band of the detail, on a new page when it does not fit on this one.
void RecordsPrinter::PrintDetailBand(const Area& band) {
    if (band.Height() == 0 || Aborted()) return;
    if (!Fits(band) && page_.position > TopOfPage()) PrintPageBreak();
    DrawBandObjects(band, page_.position);
    page_.position += band.Height();
}

// Draws only `shown`, or everything but it, by hiding the rest meanwhile.
void RecordsPrinter::DrawBandPart(Handle shown, BandPart part, const Area& band, int at) {
    const bool alone = part == BandPart::ObjectAlone;
    const Rect& columns = ObjectOf(shown).rect;
    std::vector<std::pair<Handle, uint8_t>> hidden;
    for (Handle object = GetPageObjects(form_, 1); object != nullptr;
         object = ObjectOf(object).next) {
        if ((object == shown) == alone) continue;
        hidden.emplace_back(object, ObjectOf(object).hidden);
        ObjectOf(object).hidden = 1;
    }
    static_cast<void>(GetPageObjects(form_, 0));
    if (alone) {
        DrawBandObjects(band, at, columns.left, columns.right);
    } else {
        DrawBandObjects(band, at);
    }
    for (const auto& [object, was] : hidden) ObjectOf(object).hidden = was;
}

// A text or picture taller than its field prints in slices of whole rows, as many as fit above
// the bottom of the page, and goes on below the header of the next.
void RecordsPrinter::PrintGrowingObject(const GrowingObject& grown) {
    FieldObject& field = ObjectAs<FieldObject>(grown.object);
    const Rect stored = field.rect;
    const int16_t scroll = field.textScroll;
    const PString255 format = field.format;
    const Area beside{stored.top, stored.bottom};
    if (!Fits(beside) && page_.position > TopOfPage()) PrintPageBreak();
    DrawBandPart(grown.object, BandPart::AllButObject, beside, page_.position);
    size_t line = 0;
    int printed = 0;
    while (line < grown.lineHeights.size() && !Aborted()) {
        int slice = 0;
        size_t next = line;
        while (next < grown.lineHeights.size() &&
               page_.position + slice + grown.lineHeights[next] <=
                   UsableHeight() - ReservedBottom()) {
            slice += grown.lineHeights[next++];
        }
        if (next == line) {
            if (page_.position <= TopOfPage()) break;  // not even one line fits a page
            PrintPageBreak();
            continue;
        }
        // The field shows the slice's rows only while it is drawn: a page break draws the
        // footer and the header with the same objects.
        const auto sliceBottom = static_cast<int16_t>(stored.top + slice);
        if (grown.growth == Growth::Picture) {
            // The whole picture, moved up by what is printed already; the band cuts the slice.
            field.rect.top = static_cast<int16_t>(stored.top - printed);
            field.rect.bottom = static_cast<int16_t>(field.rect.top + grown.ContentHeight());
            if (PictureDisplayCode(format) != kPictureAsItIs) {
                field.format = PString255(std::string(1, static_cast<char>(kPictureAtItsSize)));
            }
        } else {
            field.rect.bottom = sliceBottom;
            field.textScroll = static_cast<int16_t>(printed);
        }
        DrawBandPart(grown.object, BandPart::ObjectAlone, {stored.top, sliceBottom},
                     page_.position);
        field.rect = stored;
        field.textScroll = scroll;
        field.format = format;
        page_.position += slice;
        printed += slice;
        line = next;
        if (line < grown.lineHeights.size()) PrintPageBreak();
    }
    page_.position += std::max(0, stored.Height() - printed);
}

// A growing plug-in area prints as much of what it has left as the page holds in whole rows, and
// goes on below the header of the next page until it answers that nothing is left. It keeps at
// least its own height in the detail.
void RecordsPrinter::PrintGrowingPluginArea(const GrowingObject& grown) {
    const Rect stored = ObjectOf(grown.object).rect;
    const Area beside{stored.top, stored.bottom};
    if (!Fits(beside) && page_.position > TopOfPage()) PrintPageBreak();
    DrawBandPart(grown.object, BandPart::AllButObject, beside, page_.position);
    int printed = 0;
    while (!Aborted() && page_.port != nullptr && printed < kMostPrintedAreaHeight) {
        const int bottom = UsableHeight() - ReservedBottom();
        const ScopedPort page(page_.port);
        const int left =
            PluginAreaHeightLeft(grown.object, AreaOnPage(grown.object, page_.position, bottom));
        if (left == 0) break;
        const int rows = (bottom - page_.position) / kAreaPrintRowHeight * kAreaPrintRowHeight;
        const int slice = std::min(left, rows);
        if (slice <= 0) {
            if (page_.position <= TopOfPage()) break;  // not even one row fits a page
            PrintPageBreak();
            continue;
        }
        PrintPluginAreaSlice(grown.object,
                             AreaOnPage(grown.object, page_.position, page_.position + slice));
        page_.position += slice;
        printed += slice;
        Job().progress = static_cast<int16_t>(std::clamp(page_.position, 0, UsableHeight()));
        PrintIdle();
        if (slice < left) PrintPageBreak();
    }
    page_.position += std::max(0, stored.Height() - printed);
}

RecordsPrinter::DetailFit RecordsPrinter::PrintRecordDetail() {
    const Area& detail = areas_.detail;
    PrepareArea(detail, FormEvent::PrintedDetail);
    if (Aborted()) return DetailFit::OnOnePage;
    const std::vector<GrowingObject> growing = GrowingObjects();
    const int height = MeasureRecordDetail(growing);
    const Area measured{0, static_cast<int16_t>(std::min(height, kTallestMeasuredDetail))};
    if (!Fits(measured) && page_.position > TopOfPage()) PrintPageBreak();
    int16_t from = detail.top;
    for (const GrowingObject& grown : growing) {
        const Rect& rect = ObjectOf(grown.object).rect;
        PrintDetailBand({from, rect.top});
        if (grown.growth == Growth::Subform) {
            PrintSubform(grown);
        } else if (grown.growth == Growth::PluginArea) {
            PrintGrowingPluginArea(grown);
        } else {
            PrintGrowingObject(grown);
        }
        from = std::max(from, rect.bottom);
    }
    PrintDetailBand({from, detail.bottom});
    PrintIdle();
    const int emptyPage = UsableHeight() - ReservedBottom() - TopOfPage();
    return height > emptyPage ? DetailFit::AcrossPages : DetailFit::OnOnePage;
}

ResultCode RecordsPrinter::PrintDetailAlone() {
    PrintJobState& job = PrintJob();
    const bool joined = job.begun && !job.pageClosed && CurrentProcessOwnsPrinting();
    page_.position = joined ? job.detailPosition : 0;
    PrepareArea(areas_.detail, FormEvent::PrintedDetail);
    if (ErrorVariable != 0) return kPrintAborted;
    page_.port = job.port;
    page_.usableHeight = ReadPrintRecord(EnginePrintRecord()).page.Height();
    if (!joined) {
        BeginPrintJob(page_.port);
        page_.position = 0;
    } else if (page_.position + areas_.detail.Height() > UsableHeight()) {
        EndPrintJob(page_.port);
        BeginPrintJob(page_.port);
        page_.position = 0;
    }
    if (page_.port == nullptr || Aborted()) {
        const ResultCode error = PrintError() != kNoError ? PrintError() : kPrintAborted;
        if (!joined) {
            AbortPrintJob();
            ClosePrintSession();
        }
        return error;
    }
    DrawBandObjects(areas_.detail, page_.position);
    page_.position += areas_.detail.Height();
    job.detailPosition = static_cast<int16_t>(std::min(page_.position, UsableHeight()));
    return kNoError;
}

}  // namespace kz::record_printing
