/*
 * Prints a chart document as sheets of paper, in one pass or in one for each selected record of a
 * table. PrintSheets reserves the printer, shows the print dialog if asked, and releases the
 * printer however the job went; in between, PrintPasses runs the job. A pass refreshes the objects
 * for the current record, draws the chosen sheets and steps the table on. SheetJob keeps the first
 * printing error, which ends the sheets and the passes; giving up in the progress window takes the
 * same route. The document's zoom, origin and host kind are changed meanwhile and put back.
 */
#include "chart/editor/page_printing.h"

#include <algorithm>
#include <string>

#include "chart/chart_results.h"
#include "chart/document/record_refresh.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/engine/engine_calls.h"
#include "chart/support/chart_dialogs.h"
#include "platform/pstring.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

// The progress texts: before the first pass, with the document's name, and during each pass,
// with its number and the number of passes.
constexpr int kStartingText = 8;
constexpr int kPassText = 9;
// A spooler copes with this many sheets in one document; a queue gets a new document after them.
// A PDF file is one document however long: a new one would replace the sheets printed before.
constexpr int kSheetsPerDocument = 128;
// The sheet's pen goes here first, out of sight, so that every sheet starts from one pen place.
constexpr int16_t kFarAway = -32000;
// The progress window, placed at the pointer.
constexpr int16_t kProgressWidth = 320;
constexpr int16_t kProgressHeight = 48;
constexpr int16_t kProgressInset = 12;
constexpr uint8_t kCancelKey = '.';

// The units of a sheet side rounded up to whole sheets, as the 16.16 quotient is.
int SheetsAlong(DocumentUnit page, DocumentUnit sheet) {
    // A sheet side of zero or less counts as one sheet, which also keeps a zero out of the
    // division.
    if (sheet <= 0 || page <= sheet) return 1;
    const Fixed1616 ratio = toolbox::DivideFixed(page, sheet);
    // Adding one bit less than 1.0 before the shift rounds up: 2.5 is 0x28000, becomes 0x37FFF and
    // gives 3, while an exact 2.0 becomes 0x2FFFF and stays 2.
    return std::max(1, (ratio + kFixedOne - 1) >> 16);
}

// A group is judged by its members, down through nested groups, and not by its own bounds: a sheet
// in the gap between two members is not met. An empty group meets nothing.
bool ObjectMeets(const ChartObject& object, const DocumentRect& sheet) {
    if (object.kind != ChartObjectKind::Group) return ObjectTouches(object, sheet);
    return std::ranges::any_of(object.As<GroupContent>().members.entries,
                               [&](const ChartObject* member) {
                                   return member != nullptr && ObjectMeets(*member, sheet);
                               });
}

bool AnyObjectMeets(const ChartObjectList& objects, const DocumentRect& sheet) {
    return std::ranges::any_of(objects.entries, [&](const ChartObject* object) {
        return object != nullptr && ObjectMeets(*object, sheet);
    });
}

// Replaces the first `mark` only. A text without the mark comes back unchanged, so a progress text
// may leave a mark out.
std::string Replaced(std::string text, std::string_view mark, std::string_view by) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), by);
    return text;
}

// A small window that says how far the job has come; Escape or Command-period in it gives up.
class ProgressWindow {
public:
    ProgressWindow(PrintDialogs dialogs, const std::string& title) {
        // Without a window Show does nothing and Cancelled answers false, so the job need not ask
        // whether there is one.
        if (dialogs == PrintDialogs::None || !toolbox::UserCanAnswer()) return;
        const Point at = toolbox::GetGlobalMouse();
        const Rect bounds{at.v, at.h, static_cast<int16_t>(at.v + kProgressHeight),
                          static_cast<int16_t>(at.h + kProgressWidth)};
        window_ =
            toolbox::NewColorWindow(nullptr, bounds, PString255(title), WindowShown::Yes,
                                    kMovableDialogWindow, kInFrontOfAll, CloseBox::Without, 0);
    }
    ~ProgressWindow() {
        if (window_ != nullptr) toolbox::DisposeWindow(window_);
    }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Show(const std::string& text) {
        if (window_ == nullptr) return;
        const ScopedPort port(window_);
        // The old text is wiped first; a shorter new one would otherwise leave its end standing.
        toolbox::EraseRect(window_->portRect);
        toolbox::MoveTo(kProgressInset, kProgressHeight / 2);
        toolbox::DrawText(text);
    }
    // Whether the user asked to give up since the last look.
    bool Cancelled() const {
        if (window_ == nullptr) return false;
        EventRecord event;
        // Takes key presses off the queue until one cancels or none is left, so other keys typed
        // meanwhile are used up here. The mask leaves other kinds of event in the queue.
        while (toolbox::GetNextEvent(kKeyDownMask, event)) {
            // The low byte of a key event's message is the character code.
            const auto character = static_cast<uint8_t>(event.message & 0xFF);
            if (character == key::kEscape) return true;
            if (character == kCancelKey && (event.modifiers & kCommandKey) != 0) return true;
        }
        return false;
    }

private:
    WindowPtr window_ = nullptr;
};

// One job on the printer: its document, the error that stops it, and the sheets printed.
class SheetJob {
public:
    SheetJob(ChartDocument& document, ChartObjectList& objects, ProgressWindow& progress)
        : document_(document), objects_(objects), progress_(progress) {}

    // Answers the job's kept error rather than that of this opening alone: after an earlier error
    // it reports that one.
    ResultCode Open() {
        port_ = toolbox::OpenPrintDocument(document_.printRecord.get());
        NoteError();
        return error_;
    }
    void Close() {
        // The port is forgotten as it is closed, so a second Close has nothing left to close. An
        // error from the closing itself is noted below.
        if (port_ != nullptr) toolbox::ClosePrintDocument(std::exchange(port_, nullptr));
        NoteError();
    }
    // Prints the sheets of one pass; stops at the first error.
    void PrintPass(const SheetGrid& grid, const std::vector<int>& sheets) {
        for (const int index : sheets) {
            if (error_ != kNoError) return;
            const SheetPlace place = PlaceSheet(document_, grid, index);
            // Asked again in each pass, because the refresh for a record can change the objects. A
            // sheet left out does not count in printed_.
            if (!AnyObjectMeets(objects_, place.rect)) continue;
            // With a queue, a new document starts before printed sheet 129, 257 and so on.
            // printed_ runs on across the passes, and the test against 0 keeps the first sheet
            // from closing a document that has no page yet.
            if (printed_ > 0 && printed_ % kSheetsPerDocument == 0 &&
                !toolbox::GetPrintQueue().empty()) {
                Close();
                // An error noted by Close is answered here too and ends the pass.
                if (Open() != kNoError) return;
            }
            PrintSheet(place);
            // Giving up is set as a printing error, which NoteError reads back at once; that ends
            // this loop and the passes, and PrintSheets turns it into kCancelled.
            if (progress_.Cancelled()) toolbox::SetPrintError(kPrintAborted);
            NoteError();
        }
    }
    ResultCode Error() const { return error_; }

private:
    // The printing error is sticky: once set, nothing more is printed.
    void NoteError() {
        // The first error wins: a later one, for example from closing the document after a
        // failure, does not replace it.
        if (error_ == kNoError) error_ = toolbox::PrintError();
    }

    void PrintSheet(const SheetPlace& place) {
        const PageSize& sheet = document_.settings.pageSize;
        // The sheet in points, which are pixels at the 100 % that PrintingState sets.
        const Rect frame{0, 0, static_cast<int16_t>(sheet.height / kUnitsPerPoint),
                         static_cast<int16_t>(sheet.width / kUnitsPerPoint)};
        toolbox::OpenPrintPage(port_, &frame);
        NoteError();
        if (error_ != kNoError) return;
        {
            // The guards live in this block so that the clip and then the port are given back
            // before the page is closed.
            const ScopedPort page(port_);
            toolbox::MoveTo(kFarAway, kFarAway);
            toolbox::Line(0, 0);
            const DocumentPoint origin = GetViewOrigin(document_);
            const Point pixel = GetOriginPixel(document_);
            // The sheet's top left corner is mapped to the margin pixel, so that the ordinary
            // drawing code puts this part of the page on the paper. The saved origin and pixel go
            // back after the drawing, as the document is shown from them again.
            SetViewOrigin(document_, {place.rect.top, place.rect.left});
            SetOriginPixel(document_, place.margin);
            const bool margins = place.margin.h != 0 || place.margin.v != 0;
            // On paper larger than the page, an object that sticks out of the page would print in
            // the margin, so drawing is cut to the page. The new origin must be set before this,
            // because RectToPixels converts with it.
            const ScopedClip clip(margins ? Region(RectToPixels(document_, place.rect))
                                          : kEverywhere);
            DrawObjectsInRect(document_, place.rect, objects_);
            SetViewOrigin(document_, origin);
            SetOriginPixel(document_, pixel);
        }
        toolbox::ClosePrintPage(port_);
        ++printed_;
    }

    ChartDocument& document_;
    ChartObjectList& objects_;
    ProgressWindow& progress_;
    Port* port_ = nullptr;
    ResultCode error_ = kNoError;
    int printed_ = 0;
};

// The passes of a job: one, or one for each record of the table's selection.
class MergePasses {
public:
    // For a table below 1 the count keeps its initial 1 and the engine is not asked: one pass over
    // the document as it stands. For a table with an empty selection, or one whose count fails,
    // there are no passes.
    explicit MergePasses(int16_t table) : table_(table) {
        if (table_ < 1) return;
        // -1 marks that there is no record to go back to; 0 is a real record, the first of the
        // selection.
        if (ChartEpSelectedRecordNumber(table_, kept_) != kNoError) kept_ = -1;
        if (ChartEpRecordsInSelection(table_, count_) != kNoError) count_ = 0;
        if (count_ > 0) DiscardResult(ChartEpGotoSelectedRecord(table_, 0), "checked by the count");
    }
    ~MergePasses() {
        if (table_ >= 1 && kept_ >= 0) {
            DiscardResult(ChartEpGotoSelectedRecord(table_, kept_), "the record was there");
        }
    }
    MergePasses(const MergePasses&) = delete;
    MergePasses& operator=(const MergePasses&) = delete;

    int32_t Count() const { return count_; }
    // Also called after the last pass, one step more than needed; the destructor then moves the
    // table back to the kept record.
    void Next() const {
        if (table_ >= 1) DiscardResult(ChartEpNextRecord(table_), "the count ends the passes");
    }

private:
    int16_t table_;
    int32_t kept_ = -1;
    int32_t count_ = 1;
};

// The document while it prints: at 100 %, recording, off screen; all put back after.
class PrintingState {
public:
    // The zoom is set first and so put back last: both happen while the document has its own host
    // kind.
    explicit PrintingState(ChartDocument& document)
        : zoom_(document),
          recording_(document.recordingPicture, 1),
          host_(document.hostKind, HostKind::Offscreen) {}

private:
    ScopedZoomAt100 zoom_;
    ScopedValue<uint8_t> recording_;
    ScopedValue<HostKind> host_;
};

// Reads the job's page range and hands the whole range to the layer: the sheets are chosen here.
std::vector<int> TakePageRange(Handle record, const SheetGrid& grid) {
    PrintRecordFields fields = ReadPrintRecord(record);
    // Read before the range is overwritten. Were it left in the record, a range of 3 to 4 would be
    // applied a second time, to a printout that holds just those two sheets.
    const std::vector<int> sheets = SheetsToPrint(grid.Total(), fields.firstPage, fields.lastPage);
    fields.firstPage = 1;
    fields.lastPage = 9999;
    static_cast<void>(WritePrintRecord(record, fields));
    return sheets;
}

ResultCode PrintPasses(ChartDocument& document, PrintDialogs dialogs, int16_t table,
                       ChartObjectList& objects) {
    const SheetGrid grid = SheetCounts(document.settings.pageSize, document.settings.pageBounds);
    const std::vector<int> sheets = TakePageRange(document.printRecord.get(), grid);
    // Comes after TakePageRange, so that the record is validated with the range the job will use.
    static_cast<void>(toolbox::ValidatePrintRecord(document.printRecord.get()));
    ProgressWindow progress(dialogs, document.fileName);
    progress.Show(
        Replaced(std::string(toolbox::GetIndexedString(kPopUpTexts, kStartingText).View()), "^0",
                 document.fileName));
    const PrintingState printing(document);
    toolbox::SetPrintDocumentName(document.fileName);
    SheetJob job(document, objects, progress);
    if (job.Open() != kNoError) return job.Error();
    bool changed = false;
    {
        // The block ends before the last refresh below: the table must be back on its kept record
        // by then.
        const MergePasses passes(table);
        for (int32_t pass = 1; pass <= passes.Count() && job.Error() == kNoError; ++pass) {
            std::string text(toolbox::GetIndexedString(kPopUpTexts, kPassText).View());
            text = Replaced(Replaced(text, "^0", std::to_string(pass)), "^1",
                            std::to_string(passes.Count()));
            progress.Show(text);
            // The refresh stands left of the || so that it runs in every pass. The other way
            // round, the first change would keep later records from being shown.
            changed = RefreshForRecord(document, objects) || changed;
            job.PrintPass(grid, sheets);
            passes.Next();
        }
    }
    // Reached after an error in a pass as well, so the document is closed either way and an error
    // in closing still counts.
    job.Close();
    // The document shows the current record again, as it did before.
    if (changed) {
        RefreshForRecord(document, objects);
        document.redrawPending = 1;
    }
    return job.Error();
}

}  // namespace

SheetGrid SheetCounts(const PageSize& sheet, const DocumentRect& page) {
    return {SheetsAlong(page.Width(), sheet.width), SheetsAlong(page.Height(), sheet.height)};
}

// Turns a running number into a row and a column. On a grid of 3 across and 2 down, index 4 is row
// 1, column 1 when printing goes across first, and row 0, column 2 when it goes down first.
SheetPlace PlaceSheet(const ChartDocument& document, const SheetGrid& grid, int index) {
    const DocumentRect& page = document.settings.pageBounds;
    const PageSize& sheet = document.settings.pageSize;
    const bool acrossFirst = document.settings.printOrder != 0;
    const int row = acrossFirst ? index / grid.across : index % grid.down;
    const int column = acrossFirst ? index % grid.across : index / grid.down;
    SheetPlace place{page, {0, 0}};
    if (page.Width() > sheet.width) {
        place.rect.left = page.left + column * sheet.width - kUnitsPerPoint;
        place.rect.right = place.rect.left + sheet.width;
    } else {
        // A page 400 points wide on a sheet of 540 is moved in by 70; the rectangle keeps the
        // page's own left and right.
        place.margin.h = static_cast<int16_t>((sheet.width - page.Width()) / kUnitsPerPoint / 2);
    }
    if (page.Height() > sheet.height) {
        // Vertical document units grow upwards, so a lower row has a smaller top and the bottom is
        // the top minus the height.
        place.rect.top = page.top - row * sheet.height + kUnitsPerPoint;
        place.rect.bottom = place.rect.top - sheet.height;
    } else {
        place.margin.v = static_cast<int16_t>((sheet.height - page.Height()) / kUnitsPerPoint / 2);
    }
    return place;
}

std::vector<int> SheetsToPrint(int total, int firstPage, int lastPage) {
    const bool forward = lastPage >= firstPage;
    // A total of 0 is treated as 1, since clamp needs an upper bound that is not below the lower
    // one.
    const int first = std::clamp(firstPage, 1, std::max(total, 1));
    const int last = std::clamp(lastPage, 1, std::max(total, 1));
    std::vector<int> sheets;
    // Pages 3 to 1 give the indexes 2, 1, 0. Clamping cannot turn the order round, so the loop
    // always runs at least once and ends.
    for (int page = first; forward ? page <= last : page >= last; page += forward ? 1 : -1) {
        sheets.push_back(page - 1);
    }
    return sheets;
}

ResultCode PrintSheets(ChartDocument& document, PrintDialogs dialogs, int16_t table,
                       ChartObjectList& objects) {
    if (document.printRecord == nullptr) return kNoPrintRecord;
    const ScopedPort keepPort;
    // Nothing has been reserved when this fails, so it may return at once; from here on both
    // branches must reach the release.
    if (const ResultCode code = ChartEpReservePrinter(); code != kNoError) return code;
    ResultCode result = kNoError;
    if (dialogs == PrintDialogs::Shown && !toolbox::PrintJobDialog(document.printRecord.get())) {
        result = kCancelled;
    } else {
        result = PrintPasses(document, dialogs, table, objects);
    }
    DiscardResult(ChartEpReleasePrinter(), "the job's own error is answered");
    return result == kPrintAborted ? kCancelled : result;
}

}  // namespace kz::chart
