// The printed quick report: each page has the header, the column titles, detail lines and total
// rows, and the footer at the bottom. A band that does not fit begins a new page, and so does a
// break at a level not below the definition's page break level, after its subtotals.
//
// Positions are in page units from the top of the page's printable area. Cells are drawn 1 unit
// inside their column, and with the frame on lines run along the left of the first column and the
// right of every column, and under every title, total row and page of detail lines.
#include "print/quick/report_printing.h"

#include <algorithm>
#include <string>

#include "language/errors.h"
#include "language/formats/date_formats.h"
#include "platform/graphics/drawing_state.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "print/print_job.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "print/process_hooks.h"
#include "shell/progress.h"
#include "shell/shims/printing.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

// 'STR#' 91: the printer failed while a page began or ended.
constexpr RuntimeErrorItem kReportPrintErrorItem = 51;
// What a band gets above and below its tallest content, and what a cell leaves at its sides.
constexpr int kBandPadding = 4;
// DrawCells makes a cell from x + 1 to x + width - 2, which is width - 3, so text is measured at
// the width it is later drawn in. If the two differed, lines could wrap differently from the
// height reserved for them.
constexpr int kCellPadding = 3;
// What an automatic width gets beyond its widest content.
constexpr int kAutoWidthMargin = 13;
// Added to the width of a single value where a sum is shown, since a sum can need more digits than
// the values it adds.
constexpr std::string_view kSumRoom = "0000";
// A count grows with the number of records and not with the width of a value, so it gets a fixed
// room.
constexpr std::string_view kCountRoom = "0000000";
constexpr size_t kLongestHeaderText = 255;
constexpr int16_t kLongDateForm = 2;
constexpr int16_t kTimeWithSeconds = 1;
constexpr int kSecondsInMinute = 60;
constexpr int kSecondsInHour = 3600;

// Changes the current port, so a port must be in use, and the look stays set after the call. The
// measuring functions leave their look behind, and code that draws text afterwards calls this
// again first.
void UseLook(const ReportTextLook& look) {
    toolbox::SetTextFont(look.font);
    toolbox::SetTextSize(look.size);
    toolbox::SetTextFace(look.face);
}

// A column no wider than the padding is measured as 1 unit wide, so the box never gets a zero or
// negative width.
int TextHeightIn(const ReportTextLook& look, std::string_view text, int width) {
    UseLook(look);
    return MeasureTextBox(text, std::max(1, width - kCellPadding)).height;
}

// Left and Default both become System here. ValueJustification catches Left earlier and forces it,
// so only titles, labels and totals take this way for Left.
TextJustification TitleJustification(ReportJustification code) {
    switch (code) {
        case ReportJustification::Right: return TextJustification::Right;
        case ReportJustification::Centre: return TextJustification::Centre;
        default: return TextJustification::System;
    }
}

// Default is decided by the value and not by the column: a number goes to the right, while text,
// dates and times fall through to System.
TextJustification ValueJustification(ReportJustification code, const QuickReportValue& value) {
    if (code == ReportJustification::Default && value.IsNumeric()) return TextJustification::Right;
    if (code == ReportJustification::Left) return TextJustification::ForceLeft;
    return TitleJustification(code);
}

void VerticalLine(int x, int top, int bottom) {
    toolbox::MoveTo(x, top);
    toolbox::LineTo(x, bottom);
}

void HorizontalLine(int y, int left, int right) {
    toolbox::MoveTo(left, y);
    toolbox::LineTo(right, y);
}

// Each search starts again at the beginning, so the replacement must not contain the code, or the
// loop would not end. The text is cut after each replacement, so a code pushed past 255 characters
// is gone before it is reached.
void ReplaceAll(std::string& text, std::string_view lower, std::string_view upper,
                const std::string& replacement) {
    for (const std::string_view code : {lower, upper}) {
        for (size_t at = text.find(code); at != std::string::npos; at = text.find(code)) {
            text.replace(at, code.size(), replacement);
            if (text.size() > kLongestHeaderText) text.resize(kLongestHeaderText);
        }
    }
}

}  // namespace

// An empty text counts as one line of width 0. For "ab", a carriage return and "c", the lines
// start at 0 and 3; the next start is 5, past the size of 4, and the loop ends.
int WidestLine(const ReportTextLook& look, std::string_view text) {
    UseLook(look);
    int widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\r', start), text.size());
        widest = std::max(widest, toolbox::TextWidth(text.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

// The clock is read at each call, so header and footer, or two pages, can show different times
// within one report.
std::string ExpandHeaderCodes(std::string_view text, int16_t pageNumber) {
    std::string expanded(text);
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    const Date today{.day = now.day, .month = now.month, .year = now.year};
    // The time as seconds since midnight: 14:05:30 gives 50400 + 300 + 30 = 50730.
    const int32_t seconds = now.hour * kSecondsInHour + now.minute * kSecondsInMinute + now.second;
    ReplaceAll(expanded, "#p", "#P", std::to_string(pageNumber));
    ReplaceAll(expanded, "#d", "#D", DateToText(today, kLongDateForm));
    ReplaceAll(expanded, "#h", "#H", TimeToText(seconds, kTimeWithSeconds));
    return expanded;
}

ReportPrinter::ReportPrinter(QuickReportRun& run) : run_(run), definition_(run.Definition()) {
    const Rect page = ReadPrintRecord(EnginePrintRecord()).page;
    // Both are kept because y_ and Room() count down from the top by height, while the footer's
    // baseline is placed by the bottom coordinate.
    pageHeight_ = page.Height();
    pageBottom_ = page.bottom;
    pageRight_ = page.right;
}

bool ReportPrinter::Aborted() const {
    return PrintJob().aborted;
}

// Called after a page begins and after it ends. The user's own abort is no failure and brings no
// alert, and errorShown_ limits a run to one alert. AbortPrintJob comes after the alert so that
// the remaining steps find the job aborted and stop.
void ReportPrinter::CheckReportPrintError() {
    if (CurrentPrintState().preview || errorShown_) return;
    const ResultCode error = PrintError();
    if (error == kNoError || error == kPrintAborted) return;
    errorShown_ = true;
    ShowErrorMessage(kReportPrintErrorItem, error);
    AbortPrintJob();
}

// The total rows are drawn before the page break, so a group's subtotals stay on the group's page.
// The break values are cleared last because the final total rows, drawn at the end of the walk,
// still put them in their labels.
void ReportPrinter::Print() {
    BeginReportPage();
    run_.WalkRecords({.totalRows = [this](int16_t level) { DrawTotalRows(level); },
                      .afterBreak = [this](int16_t level) { BreakPageAfter(level); },
                      .detailLine = [this] { DrawDetailLine(); }});
    if (Aborted()) {
        AbortReportPage();
    } else {
        EndReportPage(PageEnd::Last);
    }
    run_.DisposeBreakValues();
}

// Can return without a port and with the job aborted, so code that starts a new page tests
// Aborted() again before it draws. The page number goes up before the header is drawn, which makes
// the first page number 1.
void ReportPrinter::BeginReportPage() {
    if (!pageOpen_) BeginPrintJob(port_);
    pageOpen_ = false;
    if (port_ == nullptr) {
        CheckReportPrintError();
        return AbortPrintJob();
    }
    const ScopedPort page(port_);
    ++pageNumber_;
    DrawHeaderTexts(definition_.headerTexts, definition_.headerLook,
                    HeaderBaseline(definition_.headerLook));
    CheckReportPrintError();
    // The first band starts below the full header height, even when the header texts are empty.
    y_ = definition_.headerHeight;
    PrintIdle();
    DrawColumnTitles();
    // Set after the titles, so that the first detail line of a page is not sent on to yet another
    // page when it is too tall.
    atTopOfPage_ = true;
}

// Centres one line of text in the header's height. With a height of 36, a line height of 12 and an
// ascent of 9 the baseline is 9 + 24 / 2 = 21.
int ReportPrinter::HeaderBaseline(const ReportTextLook& look) const {
    UseLook(look);
    const FontInfo font = toolbox::GetFontInfo();
    return font.ascent + (definition_.headerHeight - font.LineHeight()) / 2;
}

// The mirror of HeaderBaseline, counted up from the page's bottom. With a bottom of 700, descent
// 2, leading 1, line height 12 and footer height 36 the baseline is 700 - 3 - 12 = 685.
int ReportPrinter::FooterBaseline(const ReportTextLook& look) const {
    UseLook(look);
    const FontInfo font = toolbox::GetFontInfo();
    return pageBottom_ - font.descent - font.leading -
           (definition_.footerHeight - font.LineHeight()) / 2;
}

// The three texts stand at the left, in the middle and at the right, by their place in the array.
// Their codes are expanded before the width is taken, since the position of the last two depends
// on the final text.
void ReportPrinter::DrawHeaderTexts(const std::array<PString<81>, 3>& texts,
                                    const ReportTextLook& look, int baseline) {
    UseLook(look);
    const int left = definition_.leftMargin;
    const int right = pageRight_ - definition_.rightMargin;
    for (size_t place = 0; place < texts.size(); ++place) {
        const std::string text = ExpandHeaderCodes(texts[place], pageNumber_);
        if (text.empty()) continue;
        const int width = toolbox::TextWidth(text);
        const int x = place == 0   ? left
                      : place == 1 ? left + (pageRight_ - 2 * definition_.rightMargin - width) / 2
                                   : right - width;
        toolbox::MoveTo(x, baseline);
        toolbox::DrawText(text);
    }
}

void ReportPrinter::DrawColumnTitles() {
    // Done even when the title row is hidden. When a detail line moves to a new page, its sort
    // columns then show their values there although they repeat the line before. For the next
    // record MarkShownSortColumns decides afresh.
    for (int column = 0; column < run_.ColumnCount(); ++column) run_.SetShowsValue(column, true);
    if (definition_.IsRowHidden(kTitleRow) || Aborted()) return;
    const ScopedPort page(port_);
    int height = 0;
    for (int column = 0; column < run_.ColumnCount(); ++column) {
        const QuickReportColumn& shown = run_.Column(column);
        if (shown.hidden) continue;
        height = std::max(height, TextHeightIn(shown.titleLook, shown.title, shown.width));
    }
    height += kBandPadding;
    DrawCells(height, [&](int column, const Rect& cell) {
        const QuickReportColumn& shown = run_.Column(column);
        UseLook(shown.titleLook);
        DrawTextBox(shown.title, cell, TitleJustification(shown.titleJustification));
    });
    // The line above the titles needs lineEnd_, which DrawCells has just set, and y_, which
    // FinishBand has not yet moved.
    if (definition_.withFrame) HorizontalLine(y_, definition_.leftMargin, lineEnd_ - 1);
    FinishBand(height, Underline::Drawn);
}

// Draws the cells of a band of the height at the vertical position, with the frame's lines between
// them, and leaves the line end after the last column.
void ReportPrinter::DrawCells(int height, const CellDrawer& draw) {
    toolbox::ResetPen();
    // With y_ 100 and height 16 the bottom is 115. A column at x 20 with width 80 gets a cell from
    // 101 to 115 and from 21 to 98, its right line at 99, and the next column starts at 100.
    const int bottom = y_ + height - 1;
    if (definition_.withFrame) VerticalLine(definition_.leftMargin, y_, bottom);
    int x = definition_.leftMargin;
    for (int column = 0; column < run_.ColumnCount(); ++column) {
        const QuickReportColumn& shown = run_.Column(column);
        if (shown.hidden) continue;
        draw(column, Rect(y_ + 1, x + 1, bottom, x + shown.width - 2));
        x += shown.width;
        if (definition_.withFrame) VerticalLine(x - 1, y_, bottom);
    }
    // One past the right line of the last visible column, so horizontal lines end at lineEnd_ - 1.
    lineEnd_ = x;
}

// Must follow DrawCells, which sets lineEnd_. It moves y_ below the band and then yields, so the
// job may be aborted when it returns.
void ReportPrinter::FinishBand(int height, Underline underline) {
    if (definition_.withFrame && underline == Underline::Drawn) {
        HorizontalLine(y_ + height - 1, definition_.leftMargin, lineEnd_ - 1);
    }
    toolbox::ResetPen();
    y_ += height;
    PrintJob().progress = static_cast<int16_t>(std::clamp(y_, 0, pageHeight_));
    PrintIdle();
}

int ReportPrinter::Room() const {
    return pageHeight_ - definition_.footerHeight;
}

// Uses the record that the walk has loaded. The values are read once and used for both measuring
// and drawing, with an entry for hidden columns too, so that the vector can be indexed by column.
void ReportPrinter::DrawDetailLine() {
    if (definition_.IsRowHidden(kDetailRow) || Aborted()) return;
    std::vector<QuickReportValue> values;
    values.reserve(run_.ColumnCount());
    for (int column = 0; column < run_.ColumnCount(); ++column) {
        values.push_back(run_.GetColumnValue(column));
    }
    int height = 0;
    {
        // Released before the page may end below, because EndReportPage ends the page of this port
        // and BeginReportPage asks for port_ anew. The drawing part therefore takes port_ again.
        const ScopedPort page(port_);
        for (int column = 0; column < run_.ColumnCount(); ++column) {
            const QuickReportColumn& shown = run_.Column(column);
            if (shown.hidden || !run_.ShowsValue(column)) continue;
            height =
                std::max(height, TextHeightIn(shown.valueLook, values[column].text, shown.width));
        }
    }
    height += kBandPadding;
    // At the top of a page a line that does not fit stays there, as a new page would give it no
    // more room and would leave one with titles alone.
    if (y_ + height > Room() && !atTopOfPage_) EndReportPage(PageEnd::Continued);
    if (Aborted()) return;
    if (y_ + height > Room()) height = std::max(0, Room() - y_);
    const ScopedPort page(port_);
    DrawCells(height, [&](int column, const Rect& cell) {
        if (!run_.ShowsValue(column)) return;
        const QuickReportColumn& shown = run_.Column(column);
        UseLook(shown.valueLook);
        DrawTextBox(values[column].text, cell,
                    ValueJustification(shown.valueJustification, values[column]));
    });
    FinishBand(height, Underline::Left);
    atTopOfPage_ = false;
}

// Goes from the innermost level outwards. With two sort entries and three total rows, a break at
// level 1 draws rows 1 and 2, and the end of the report, at level 0, draws rows 1, 2 and 3. Levels
// without a total row are passed over.
void ReportPrinter::DrawTotalRows(int16_t firstLevel) {
    for (int16_t level = run_.SortCount(); level >= firstLevel && !Aborted(); --level) {
        if (level < run_.TotalRowCount()) {
            DrawTotalRow(static_cast<int16_t>(run_.TotalRowCount() - level));
        }
    }
}

// Lower levels are the outer ones. With a page break level of 1, a break at level 1 begins a page
// and a break at level 2 does not.
void ReportPrinter::BreakPageAfter(int16_t level) {
    if (definition_.pageBreakLevel >= level && !Aborted()) EndReportPage(PageEnd::Continued);
}

// A cell with a label shows the label alone, wrapped to the column. Otherwise it has one line for
// each chosen total, and DrawTotalRow steps by the same line height.
int ReportPrinter::TotalCellHeight(int column, int totalRow) const {
    const QuickReportColumn& shown = run_.Column(column);
    const QuickReportTotalCell& cell = shown.totals[totalRow - 1];
    if (!cell.label.empty()) {
        return TextHeightIn(cell.look, run_.ExpandedLabel(column, totalRow), shown.width);
    }
    UseLook(cell.look);
    return static_cast<int>(run_.TotalTexts(column, totalRow).size()) *
           toolbox::GetFontInfo().LineHeight();
}

// Reads the run's totals and break values as they stand, so it must be called before the walk
// resets them for the next group.
void ReportPrinter::DrawTotalRow(int16_t totalRow) {
    if (definition_.IsRowHidden(LayoutRowOfTotal(totalRow))) return;
    int height = 0;
    {
        const ScopedPort page(port_);
        for (int column = 0; column < run_.ColumnCount(); ++column) {
            if (!run_.Column(column).hidden) {
                height = std::max(height, TotalCellHeight(column, totalRow));
            }
        }
    }
    height += kBandPadding;
    if (y_ + height > Room()) EndReportPage(PageEnd::Continued);
    if (Aborted()) return;
    const ScopedPort page(port_);
    DrawCells(height, [&](int column, const Rect& box) {
        const QuickReportTotalCell& cell = run_.Column(column).totals[totalRow - 1];
        UseLook(cell.look);
        if (!cell.label.empty()) {
            DrawTextBox(run_.ExpandedLabel(column, totalRow), box,
                        TitleJustification(cell.justification));
            return;
        }
        // Totals without a chosen side go right, whereas labels in the same row follow the rule
        // for titles.
        const TextJustification justification = cell.justification == ReportJustification::Default
                                                    ? TextJustification::Right
                                                    : TitleJustification(cell.justification);
        const int lineHeight = toolbox::GetFontInfo().LineHeight();
        Rect line(box.top, box.left, box.top + lineHeight, box.right);
        for (const std::string& text : run_.TotalTexts(column, totalRow)) {
            DrawTextBox(text, line, justification);
            // An empty text still takes its line, so a missing total does not move up those below
            // it.
            line.top = static_cast<int16_t>(line.top + lineHeight);
            line.bottom = static_cast<int16_t>(line.bottom + lineHeight);
        }
    });
    FinishBand(height, Underline::Drawn);
}

void ReportPrinter::EndReportPage(PageEnd end) {
    {
        const ScopedPort page(port_);
        toolbox::ResetPen();
        // Closes the frame under the detail lines, which draw no line of their own. After a total
        // row it falls on the line already there. It is left out when no band has set lineEnd_.
        if (definition_.withFrame && lineEnd_ > definition_.leftMargin) {
            HorizontalLine(y_ - 1, definition_.leftMargin, lineEnd_ - 1);
        }
        DrawHeaderTexts(definition_.footerTexts, definition_.footerLook,
                        FooterBaseline(definition_.footerLook));
    }
    y_ = pageHeight_;
    PrintIdle();
    // Comes after the block above, so the port is no longer in use when its page ends.
    EndPrintJob(port_);
    CheckReportPrintError();
    if (end == PageEnd::Continued && !Aborted()) BeginReportPage();
}

void ReportPrinter::AbortReportPage() {
    // Pairs the BeginPrintJob of the open page even though nothing more is drawn on it.
    EndPrintJob(port_);
}

// Starts each automatic column from its title and fixed labels, then widens it record by record.
// When no visible column is automatic it returns at once, without reading records and without
// changing any width.
bool MeasureAutoWidths(QuickReportRun& run) {
    QuickReportDefinition& definition = run.Definition();
    const auto measured = [](const QuickReportColumn& column) {
        return column.automaticWidth && !column.hidden;
    };
    if (std::ranges::none_of(definition.columns, measured)) return true;
    for (int column = 0; column < run.ColumnCount(); ++column) {
        QuickReportColumn& shown = definition.columns[column];
        if (shown.hidden) shown.width = 0;
        if (!measured(shown)) continue;
        int width = 0;
        if (!definition.IsRowHidden(kTitleRow)) width = WidestLine(shown.titleLook, shown.title);
        for (int row = 1; row <= run.TotalRowCount(); ++row) {
            const QuickReportTotalCell& cell = shown.totals[row - 1];
            if (cell.label.empty() || definition.IsRowHidden(LayoutRowOfTotal(row))) continue;
            width = std::max(width, WidestLine(cell.look, cell.label));
        }
        shown.width = static_cast<int16_t>(width);
    }
    BeginProgressDefault({}, ProgressKind::MeasuringReport);
    // Cleared so that an earlier interrupt does not end the measuring before the first record.
    UserInterrupt = false;
    const int32_t count = run.RecordCount();
    for (int32_t position = 0; position < count && !UserInterrupt && !PrintJob().aborted;
         ++position) {
        UpdateProgress(position, count);
        if (!run.LoadReportRecord(position)) continue;
        for (int column = 0; column < run.ColumnCount(); ++column) {
            QuickReportColumn& shown = definition.columns[column];
            if (!measured(shown)) continue;
            shown.width =
                static_cast<int16_t>(std::max<int>(shown.width, ContentWidth(run, column)));
        }
    }
    EndProgress();
    const bool completed = !UserInterrupt && !PrintJob().aborted;
    // Added once, after all comparisons, and also when the user stopped the measuring, in which
    // case the widths cover the records read so far.
    for (QuickReportColumn& column : definition.columns) {
        if (measured(column)) column.width = static_cast<int16_t>(column.width + kAutoWidthMargin);
    }
    return completed;
}

// The record must have been loaded by LoadReportRecord, which also runs the formulas whose results
// are read here.
int ContentWidth(QuickReportRun& run, int column) {
    const QuickReportDefinition& definition = run.Definition();
    const QuickReportColumn& shown = run.Column(column);
    const QuickReportValue value = run.GetColumnValue(column);
    int width = 0;
    if (!definition.IsRowHidden(kDetailRow)) width = WidestLine(shown.valueLook, value.text);
    const bool numeric = value.IsNumeric() || value.kind == ReportValueKind::Date ||
                         value.kind == ReportValueKind::Time;
    for (int row = 1; row <= run.TotalRowCount(); ++row) {
        if (definition.IsRowHidden(LayoutRowOfTotal(row))) continue;
        const QuickReportTotalCell& cell = shown.totals[row - 1];
        if (!cell.label.empty()) {
            // A label without the mark is the same for each record, and MeasureAutoWidths has
            // already measured it.
            if (cell.label.View().find('#') == std::string_view::npos) continue;
            const auto level = static_cast<int16_t>(run.TotalRowCount() - row);
            const QuickReportColumn* sort = definition.SortColumn(level);
            std::string breakText;
            if (sort != nullptr) {
                // No break values are stored while measuring, so the current record's value in the
                // sort column stands in for the one the label will show.
                breakText = run.GetColumnValue(definition.SortColumnNumber(level) - 1).text;
            }
            width = std::max(width, WidestLine(cell.look, ReplaceBreakMark(cell.label, breakText)));
            continue;
        }
        for (const TotalKinds kind : total_kind::kInOrder) {
            if ((cell.kinds & kind) == 0) continue;
            // Enough for a count, and also the width for any total of a column that has no
            // numbers, dates or times.
            int needed = WidestLine(cell.look, kCountRoom);
            if (numeric && kind == total_kind::kSum) {
                // A value shown as "12.50" reserves nine characters for its sum: its own five and
                // four zeros.
                needed = WidestLine(cell.look, value.text) + WidestLine(cell.look, kSumRoom);
            } else if (numeric && kind != total_kind::kCount) {
                needed = WidestLine(cell.look, value.text);
            }
            width = std::max(width, needed);
        }
    }
    return width;
}

}  // namespace kz
