/*
 * Prints labels for the selected records of a table, either from a label document or by repeating
 * the table's output form across the page. PrintLabelJob drives both: it prepares the source, has
 * PrintSheets open the first page and run LabelSheetPrinter or FormGridPrinter, then ends the job
 * and sets the process's OK flag. LabelJob holds the state of one call, while an abort is kept in
 * PrintJob(), which both printers test before going on to the next record. The fitting and
 * position functions print nothing themselves, and the preview numbers its labels with
 * LabelPositionOf too.
 */
#include "print/labels/label_printing.h"

#include <algorithm>
#include <cstdlib>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/printing.h"
#include "print/labels/form_cells.h"
#include "print/labels/label_drawing.h"
#include "print/labels/label_editor.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_storage.h"
#include "print/print_job.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

// 'STR#' 91: a page could not be printed.
constexpr RuntimeErrorItem kLabelPrintErrorItem = 45;
constexpr int kBeepTicks = 1;
// Without at least this many points left over by the height fit, nothing is spread.
constexpr int kLeastSpreadPoints = 10;
constexpr int kNoSpreading = 10000;

// What one call keeps while it prints.
struct LabelJob {
    // Without the sign that PrintLabelJob's argument may carry.
    TableNumber table = 0;
    PrintDialogs dialogs = PrintDialogs::Shown;
    bool begun = false;  // the first page was opened
    bool failed = false;
    // Set when the last label also filled its page: NextLabel has then closed the port, and
    // EndLabelJob must not close it again.
    bool finished = false;
    // While this is null nothing is drawn, but the positions on the page still advance.
    Port* port = nullptr;
};

// After every page operation: an error gives up the job and is reported once.
void CheckLabelPrintError(LabelJob& job) {
    const ResultCode error = PrintError();
    // The aborted flag makes later calls return here, so one failure gives one message.
    if (error == kNoError || PrintJob().aborted) return;
    AbortPrintJob();
    PrintJob().aborted = true;
    // An abort still counts as a failed job, but needs no message.
    if (error != kPrintAborted) ShowErrorMessage(kLabelPrintErrorItem, error);
    job.failed = true;
}

// The owner may be stored with either sign, so only its absolute value is compared with the
// process number.
bool ProcessOwnsPrinter() {
    const PrintJobState& state = PrintJob();
    return state.held && std::abs(state.owner) == CurrentProcessNumber;
}

bool HasPrintableFields(TableNumber table) {
    const FieldArray& fields = TableFields(table);
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        if (LabelAcceptsFieldType(fields.Field(field).type)) return true;
    }
    return false;
}

bool SelectionIsEmpty(TableNumber table) {
    return TableStateOf(table).selection.Count() == 0;
}

// The page set-up comes first; refusing it skips the print dialog as well.
bool DialogsAccepted(PrintDialogs dialogs) {
    if (dialogs == PrintDialogs::Skipped) return true;
    return PageSetupDialog(EnginePrintRecord()) &&
           PrintJobDialog(EnginePrintRecord(), PreviewChoice::Offered);
}

// A named file that is missing is designed in the editor, then printed after the print dialog.
bool DesignLabelsIfMissing(TableNumber table, bool loaded) {
    if (loaded) return true;
    // A table without a field that labels accept never opens the editor.
    if (!HasPrintableFields(table) || !RunLabelsEditor(table)) return false;
    // PrepareDocument has already opened printing, so this acts only if the process no longer
    // holds the printer after the editor.
    if (!ProcessOwnsPrinter() && OpenPrinting() != kNoError) return false;
    return PrintJobDialog(EnginePrintRecord(), PreviewChoice::Offered);
}

// Whether the document was loaded or designed and the user wants it printed.
bool PrepareDocument(PStringView path, const LabelJob& job) {
    bool loaded = false;
    if (!OpenLabelFile(path, loaded)) return false;
    if (!ProcessOwnsPrinter() && OpenPrinting() != kNoError) return false;
    // Only a call without a path follows the dialog choice. A named file that loads prints without
    // a dialog, and one that does not goes to the editor even when the selection is empty, since
    // the selection is tested last.
    if (path.empty()) return !SelectionIsEmpty(job.table) && DialogsAccepted(job.dialogs);
    return DesignLabelsIfMissing(job.table, loaded) && !SelectionIsEmpty(job.table);
}

// Elements are tested against the first label: those outside are not drawn, and when one lies
// across its edge every label is clipped to its rectangle.
bool MarkElementsInside(LabelDocument& document, const Rect& firstLabel) {
    bool clip = false;
    for (size_t index = 1; index < document.elements.size(); ++index) {
        LabelElement& element = document.elements[index];
        const Rect placed =
            PlacedElementRect(document, element, firstLabel.TopLeft(), LabelDrawing::Printing);
        const Rect common = placed.Intersection(firstLabel);
        element.inside = !common.IsEmpty();
        if (element.inside && common != placed) clip = true;
    }
    return clip;
}

// Prints a document's labels record by record. It keeps references, so the document and the job
// must outlive it, and Print changes the document's label size when it fits the sheet to the
// paper.
class LabelSheetPrinter {
public:
    LabelSheetPrinter(LabelDocument& document, LabelJob& job) : document_(document), job_(job) {}

    void Print();

private:
    void PrintRecord(int32_t position);
    void PrintLabel(int32_t position, bool lastOfRecord);
    void RunMethod() const;
    Rect LabelRect(int32_t position) const;
    void NextLabel(bool lastLabel);
    // `finished` counts as well, because the port is closed by then and nothing may be drawn into
    // it.
    bool Aborted() const { return PrintJob().aborted || job_.finished; }

    LabelDocument& document_;
    LabelJob& job_;
    Rect firstLabel_;
    // Distance between the left edges of neighbouring columns, gap included; vStep_ is the same
    // for the rows.
    int hStep_ = 0;
    int vStep_ = 0;
    int spreadPeriod_ = kNoSpreading;
    bool clip_ = false;
    // The place of the next label on the current sheet.
    LabelPosition position_;
    int32_t count_ = 0;
};

void LabelSheetPrinter::Print() {
    // Without a print record the labels are fitted to the document's own paper.
    const Handle job = EnginePrintRecord();
    const int left = job != nullptr ? FitSheetToPaper(document_, ReadPrintRecord(job))
                                    : FitLabelsToArea(document_);
    const Rect area = LabelArea(document_);
    // The height fit leaves at most one point for each row, so this needs ten rows or more. With
    // 25 rows and 12 points left the period is 25 / 12 = 2.
    if (left >= kLeastSpreadPoints) spreadPeriod_ = std::max(document_.labelsDown / left, 1);
    // The fit above may have changed the label's width and height, so the first label and the
    // steps are taken only now, and the elements are tested after that.
    firstLabel_ = {area.top, area.left, area.top + document_.labelHeight,
                   area.left + document_.labelWidth};
    hStep_ = document_.labelWidth + document_.horizontalGap;
    vStep_ = document_.labelHeight + document_.verticalGap;
    clip_ = MarkElementsInside(document_, firstLabel_);
    position_ = StartPosition(document_);
    count_ = TableStateOf(job_.table).selection.Count();
    for (int32_t position = 0; position < count_ && !Aborted(); ++position) {
        PrintRecord(position);
        PrintIdle();
    }
}

void LabelSheetPrinter::RunMethod() const {
    if (document_.methodName.empty()) return;
    // A method that no longer exists leaves the labels to print without it.
    RunProjectMethodByName(document_.methodName);
}

void LabelSheetPrinter::PrintRecord(int32_t position) {
    const RecordNumber record = GetSelectedRecordNumber(position, job_.table);
    // A record that is missing or cannot be loaded takes up no label: the next record prints in
    // the same place.
    if (record == kNoRecord) return;
    TableStateOf(job_.table).position = position;
    constexpr LoadOptions kRelatedOnes{.relateOne = true};
    if (!LoadRecord(record, job_.table, kRelatedOnes)) {
        toolbox::SystemBeep(kBeepTicks);
        return;
    }
    // Otherwise PrintLabel runs the method, once for each copy.
    if (!document_.runPerLabel) RunMethod();
    for (int16_t copy = 0; copy < document_.labelsPerRecord && !Aborted(); ++copy) {
        PrintIdle();
        PrintLabel(position, copy + 1 == document_.labelsPerRecord);
    }
}

Rect LabelSheetPrinter::LabelRect(int32_t position) const {
    Rect label = firstLabel_.Moved((position_.column - 1) * hStep_, (position_.row - 1) * vStep_);
    // The points left over lie below the last row: a label moved into them stays on the page.
    if ((position + 1) % spreadPeriod_ == 0) label = label.Moved(0, 1);
    return label;
}

void LabelSheetPrinter::PrintLabel(int32_t position, bool lastOfRecord) {
    const bool noForm = document_.layoutForm == kNoLayoutForm;
    // Runs before the elements are drawn, so that they can show what the method sets. Labels
    // printed through a layout form do not run it here.
    if (document_.runPerLabel && noForm) RunMethod();
    const Rect label = LabelRect(position);
    // Still advances, so that the count of labels and pages stays right.
    if (job_.port == nullptr) return NextLabel(lastOfRecord && position + 1 == count_);
    // The page is drawn into whatever window is in front meanwhile.
    const ScopedPort page(job_.port);
    if (noForm) {
        // The wide rectangle stands for no clipping, used when no element crosses the label's
        // edge.
        const ScopedClip clip(clip_ ? label : Rect(-32767, -32767, 32767, 32767));
        for (size_t index = 1; index < document_.elements.size(); ++index) {
            const LabelElement& element = document_.elements[index];
            if (!element.inside) continue;
            DrawLabelElement(document_, element, label.TopLeft(), LabelDrawing::Printing,
                             LabelColours::Own);
        }
    } else {
        if (PrintLayoutForm(job_.table, document_.layoutForm, label) != kNoError) {
            AbortPrintJob();
            job_.failed = true;
        }
        CheckLabelPrintError(job_);
    }
    NextLabel(lastOfRecord && position + 1 == count_);
}

void LabelSheetPrinter::NextLabel(bool lastLabel) {
    // A sheet that is not full stays open. If the last label leaves it so, EndLabelJob ends the
    // page.
    if (!AdvanceLabelPosition(document_, position_)) return;
    EndPrintJob(job_.port);
    CheckLabelPrintError(job_);
    // No new page is begun after the last label, which would otherwise add a blank sheet when that
    // label fills the page.
    if (lastLabel) {
        ClosePrintPort(job_.port);
        job_.finished = true;
        return;
    }
    BeginPrintJob(job_.port);
    CheckLabelPrintError(job_);
}

// Without a label document: the output form's detail printed for each record in cells as wide
// as the form's objects and as high as its detail, across the page and then down.
class FormGridPrinter {
public:
    explicit FormGridPrinter(LabelJob& job)
        : job_(job), form_(job.table, OutputFormNumber(job.table)) {}

    void Print();

private:
    static int16_t OutputFormNumber(TableNumber table);
    void MeasureCells();
    void PrintRecord(int32_t position);
    void NextCell(bool moreRecords);

    LabelJob& job_;
    CellForm form_;
    // Where the printed band starts in the form; PrintInto receives it together with the cell.
    int16_t bandTop_ = 0;
    int cellWidth_ = 1;
    int cellHeight_ = 1;
    int columns_ = 1;
    int pageHeight_ = 0;
    // Column of the next cell, from 0, and below it the cell's top in points from the top of the
    // page.
    int column_ = 0;
    int top_ = 0;
};

int16_t FormGridPrinter::OutputFormNumber(TableNumber table) {
    const FormListEntry* entry = OutputFormEntry(table);
    if (entry == nullptr) return 0;
    // Form numbers count from 1, so the third entry of the list gives 3. The entry must point into
    // this same list for the subtraction to hold.
    return static_cast<int16_t>(entry - TableFields(table).formList->forms.data() + 1);
}

void FormGridPrinter::MeasureCells() {
    const FormMarkers& markers = form_.Entry().markers;
    // The detail starts below the last break header, or below the header if there are none. With
    // the header ending at 40 and the detail at 60 a cell is 20 high; break headers at 50 and 55
    // leave 5.
    bandTop_ = markers.breakHeaders.empty() ? markers.headerBottom : markers.breakHeaders.back();
    cellHeight_ = markers.detailBottom - bandTop_;
    if (cellHeight_ < 1) {
        // A form without markers prints whole.
        bandTop_ = 0;
        cellHeight_ = GetObjectsMaxBottom(GetPageObjects(form_.Objects(), 1));
    }
    cellWidth_ = GetObjectsMaxRight(GetPageObjects(form_.Objects(), 1));
    static_cast<void>(GetPageObjects(form_.Objects(), 0));
    const Rect page = ReadPrintRecord(EnginePrintRecord()).page;
    // A form wider than the page still gets one column. A page 540 wide with cells of 200 gets
    // two.
    columns_ = std::max(1, page.Width() / cellWidth_);
    pageHeight_ = page.Height();
}

void FormGridPrinter::Print() {
    if (!form_.Loaded()) {
        AbortPrintJob();
        job_.failed = true;
        return;
    }
    MeasureCells();
    const int32_t count = TableStateOf(job_.table).selection.Count();
    for (int32_t position = 0; position < count && !PrintJob().aborted; ++position) {
        PrintRecord(position);
        // Called even when the record could not be loaded, so such a record leaves its cell empty.
        NextCell(position + 1 < count);
        PrintIdle();
    }
}

void FormGridPrinter::PrintRecord(int32_t position) {
    const RecordNumber record = GetSelectedRecordNumber(position, job_.table);
    if (record == kNoRecord) return;
    TableStateOf(job_.table).position = position;
    constexpr LoadOptions kRelatedOnes{.relateOne = true};
    if (!LoadRecord(record, job_.table, kRelatedOnes)) return toolbox::SystemBeep(kBeepTicks);
    if (job_.port == nullptr) return;
    const ScopedPort page(job_.port);
    const int left = column_ * cellWidth_;
    if (form_.PrintInto({top_, left, top_ + cellHeight_, left + cellWidth_}, bandTop_) !=
        kNoError) {
        AbortPrintJob();
        job_.failed = true;
    }
    CheckLabelPrintError(job_);
}

// A row that would pass the page's bottom begins the next page, and only when a record is left
// to print on it.
void FormGridPrinter::NextCell(bool moreRecords) {
    if (++column_ < columns_) return;
    column_ = 0;
    top_ += cellHeight_;
    // With a page height of 700 and cells of 100, a row at 600 still fits and one at 700 does not.
    // After the last record the page stays open for EndLabelJob.
    if (!moreRecords || top_ + cellHeight_ <= pageHeight_ || PrintJob().aborted) return;
    EndPrintJob(job_.port);
    CheckLabelPrintError(job_);
    BeginPrintJob(job_.port);
    CheckLabelPrintError(job_);
    top_ = 0;
}

enum class LabelSource : bool { Document, OutputForm };

void PrintSheets(LabelJob& job, LabelSource source) {
    LabelDocument& document = EnsureLabelDocument();
    CurrentPrintState().printingLabels = true;
    BeginPrintJob(job.port);
    // Set before the error check, so that EndLabelJob ends the page and closes the port even when
    // opening it reported an error.
    job.begun = true;
    CheckLabelPrintError(job);
    if (PrintJob().aborted) return;
    if (source == LabelSource::Document) {
        LabelSheetPrinter(document, job).Print();
    } else {
        FormGridPrinter(job).Print();
    }
}

// All-zero settings count as none stored; an empty span gives true as well.
bool IsAllZero(std::span<const uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

// Without a document the printer is taken first, and the output form's page set-up is the job's
// unless the process chose its own.
bool PrepareOutputForm(const LabelJob& job, TableNumber table) {
    CurrentPrintState().printingLabels = true;
    if (OpenPrinting() != kNoError) return false;
    // PrintLabelJob calls this only after finding an output form entry, so the pointer is not null
    // here.
    const FormListEntry& entry = *OutputFormEntry(job.table);
    if (!CurrentPrintState().settingsGiven && !IsAllZero(entry.printSettings) &&
        EnginePrintRecord() != nullptr) {
        StorePrintRecord(entry.printSettings);
        // `table` still has its sign: for a negative one the stored record is used without
        // validation.
        if (table > 0) static_cast<void>(toolbox::ValidatePrintRecord(EnginePrintRecord()));
    }
    return true;
}

// Runs whether or not anything was printed. The open page is ended before its port is closed, and
// the printer is released last.
void EndLabelJob(LabelJob& job) {
    UnloadCurrentRecord(job.table);
    if (!job.finished && job.begun) {
        EndPrintJob(job.port);
        ClosePrintPort(job.port);
    }
    CloseJobWindows();
    ReleasePrinter();
}

}  // namespace

// Numbers count from 1, and both label counts must be above 0. With 3 across and 8 down, label 5
// is row 2, column 2 when filling across, and row 5, column 1 when filling down.
LabelPosition LabelPositionOf(const LabelDocument& document, int number) {
    const int before = number - 1;
    if (document.fillVertically) {
        return {static_cast<int16_t>(before % document.labelsDown + 1),
                static_cast<int16_t>(before / document.labelsDown + 1)};
    }
    return {static_cast<int16_t>(before / document.labelsAcross + 1),
            static_cast<int16_t>(before % document.labelsAcross + 1)};
}

LabelPosition StartPosition(const LabelDocument& document) {
    return document.startLabel < 2 ? LabelPosition{}
                                   : LabelPositionOf(document, document.startLabel);
}

bool AdvanceLabelPosition(const LabelDocument& document, LabelPosition& position) {
    if (document.fillVertically) {
        if (++position.row > document.labelsDown) {
            position.row = 1;
            ++position.column;
        }
    } else if (++position.column > document.labelsAcross) {
        position.column = 1;
        ++position.row;
    }
    const bool full = position.row > document.labelsDown || position.column > document.labelsAcross;
    // The next sheet begins at the default position, not at the start label, which applies to the
    // first sheet only.
    if (full) position = {};
    return full;
}

// Shrinks rows that do not fit and stretches them when more than a point for each row is left
// over; otherwise the height stays. It returns the points still unused. An area of 700 with 3 rows
// and gaps of 10 has 680 usable: heights of 230 and of 200 both become 226, and 2 points remain.
int FitLabelHeight(LabelDocument& document, int areaHeight) {
    const int rows = document.labelsDown;
    // The gaps between the rows stay as they are; only the labels take or give points.
    const int usable = areaHeight - document.verticalGap * (rows - 1);
    const int left = usable - rows * document.labelHeight;
    int fitted = document.labelHeight;
    if (left < 0) {
        fitted = std::max(usable / rows, 0);
    } else if (left > rows) {
        // Taking one off first keeps at least one point unused: 690 usable points in 3 rows give
        // 229, not 230, and 3 remain.
        fitted = (usable - 1) / rows;
    }
    document.labelHeight = static_cast<int16_t>(std::min<int>(fitted, INT16_MAX));
    return usable - rows * document.labelHeight;
}

// Only narrows; labels that fit keep their width. With 500 usable points, 3 columns of 170 become
// 166.
void NarrowLabelsToArea(LabelDocument& document, int areaWidth) {
    const int columns = document.labelsAcross;
    const int usable = areaWidth - document.horizontalGap * (columns - 1);
    if (usable >= columns * document.labelWidth) return;
    document.labelWidth = static_cast<int16_t>(std::max(usable / columns, 0));
}

int FitLabelsToArea(LabelDocument& document) {
    const Rect area = LabelArea(document);
    NarrowLabelsToArea(document, area.Width());
    return FitLabelHeight(document, area.Height());
}

int FitSheetToPaper(LabelDocument& document, const PrintRecordFields& job) {
    // Stored before the fit, because LabelArea works from the paper rectangle.
    document.paperRect = job.paper;
    document.pageRect = job.page;
    document.printRecord = EncodePrintRecord(job);
    return FitLabelsToArea(document);
}

// In the coordinates of the paper rectangle, which need not start at 0: a paper top of -18 with a
// margin of 36 gives 18.
Rect LabelArea(const LabelDocument& document) {
    const Rect paper = document.paperRect;
    return {paper.top + document.topMargin, paper.left + document.leftMargin,
            paper.bottom - document.bottomMargin, paper.right - document.rightMargin};
}

namespace {

// One job of labels, from a document or through the output form.
void PrintLabelJob(PStringView documentName, TableNumber table, PrintDialogs dialogs,
                   LabelSource source) {
    LabelJob job{.table = static_cast<TableNumber>(std::abs(table)), .dialogs = dialogs};
    // A negative table number asks for no dialogs, whatever `dialogs` says.
    if (table < 0) job.dialogs = PrintDialogs::Skipped;
    EnsureLabelDocument();
    PrintProcessState& print = CurrentPrintState();
    ++PrintNesting;
    PrintJob().aborted = false;
    // Clears the aborted flag on the way out, after the OK flag below has been worked out from it.
    const ScopeExit restore([&] {
        print.printingLabels = false;
        PrintJob().aborted = false;
        --PrintNesting;
    });
    CurrentProcess->okFlag = 0;
    // A table without an output form prints nothing, not even from a label document, and the OK
    // flag stays 0.
    if (OutputFormEntry(job.table) != nullptr) {
        FinishOwnOpenPage();
        if (const Cursor* watch = toolbox::GetCursor(kWatchCursor)) toolbox::SetCursor(*watch);
        // With a document the printer is opened later, in PrepareDocument.
        const bool printerTaken = source == LabelSource::Document || PrepareOutputForm(job, table);
        if (dialogs == PrintDialogs::Skipped && table > 0) {
            toolbox::ValidatePrintRecord(EnginePrintRecord());
        }
        const bool ready =
            printerTaken && (source == LabelSource::Document
                                 ? PrepareDocument(documentName, job)
                                 : !SelectionIsEmpty(job.table) && DialogsAccepted(job.dialogs));
        if (ready) PrintSheets(job, source);
        EndLabelJob(job);
        toolbox::SetArrowCursor();
        // Being ready is not enough: the first page must have been opened and nothing failed or
        // aborted since.
        CurrentProcess->okFlag = job.begun && !job.failed && !PrintJob().aborted ? 1 : 0;
    }
    SyncOKVariable();
}

}  // namespace

void PrintLabels(PStringView documentName, TableNumber table, PrintDialogs dialogs) {
    PrintLabelJob(documentName, table, dialogs, LabelSource::Document);
}

void PrintLabelsThroughForm(TableNumber table, PrintDialogs dialogs) {
    PrintLabelJob({}, table, dialogs, LabelSource::OutputForm);
}

// Prints the form from its top, with a band start of 0, where FormGridPrinter starts at the
// detail. The form is loaded anew for each label, and a result other than kNoError makes
// PrintLabel abort the job.
ResultCode PrintLayoutForm(TableNumber table, int16_t form, const Rect& label) {
    CellForm cells(table, form);
    if (!cells.Loaded()) return kResourceNotFound;
    return cells.PrintInto(label, 0);
}

}  // namespace kz
