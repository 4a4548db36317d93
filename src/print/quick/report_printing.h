// The quick report on paper, or in the preview. ReportPrinter draws the pages of one run while its
// record walk goes on; the print job must have been opened, and is left open, by the caller.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "print/quick/report_run.h"

namespace kz {

struct Port;

// The text with "#p" (or "#P") replaced by the page number, "#d" by today's date in its long form
// and "#h" by the time with seconds, every time they occur; cut to 255 characters.
std::string ExpandHeaderCodes(std::string_view text, int16_t pageNumber);

class ReportPrinter final {
public:
    // Takes the page from the engine's print record.
    explicit ReportPrinter(QuickReportRun& run);

    // Opens the first page, walks the records and closes the last page: with its footer, or
    // without it when the job was aborted. Yields.
    void Print();

    int16_t PageNumber() const { return pageNumber_; }

private:
    enum class PageEnd : bool { Last, Continued };
    enum class Underline : bool { Left, Drawn };
    using CellDrawer = std::function<void(int column, const Rect& cell)>;

    bool Aborted() const;
    void CheckReportPrintError();
    void BeginReportPage();
    void EndReportPage(PageEnd end);
    void AbortReportPage();
    void DrawColumnTitles();
    // The steps of the record walk: the total rows from the sort count down to `firstLevel`, a
    // new page after a break at a level that asks for one, and a record's line.
    void DrawTotalRows(int16_t firstLevel);
    void BreakPageAfter(int16_t level);
    void DrawDetailLine();
    void DrawTotalRow(int16_t totalRow);
    void DrawHeaderTexts(const std::array<PString<81>, 3>& texts, const ReportTextLook& look,
                         int baseline);
    int HeaderBaseline(const ReportTextLook& look) const;
    int FooterBaseline(const ReportTextLook& look) const;
    void DrawCells(int height, const CellDrawer& draw);
    void FinishBand(int height, Underline underline);
    int TotalCellHeight(int column, int totalRow) const;
    // Where the footer begins.
    int Room() const;

    QuickReportRun& run_;
    const QuickReportDefinition& definition_;
    Port* port_ = nullptr;
    int pageHeight_ = 0;
    int pageBottom_ = 0;
    int pageRight_ = 0;
    int y_ = 0;
    int lineEnd_ = 0;
    int16_t pageNumber_ = 0;
    bool pageOpen_ = false;
    bool atTopOfPage_ = false;
    bool errorShown_ = false;
};

// The width of the text's widest line, lines ending at carriage returns, in the look.
int WidestLine(const ReportTextLook& look, std::string_view text);

// Widens every visible column of automatic width to its widest title, label, value or total over
// the selection, and gives hidden columns no width. False when the user stopped it. Yields.
bool MeasureAutoWidths(QuickReportRun& run);
// What the column needs for the current record.
int ContentWidth(QuickReportRun& run, int column);

}  // namespace kz
