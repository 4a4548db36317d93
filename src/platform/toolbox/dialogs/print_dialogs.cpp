// The page set-up and print job dialogs. Both read the print record and write it back only when
// the user accepts. Every setting of the page set-up is held by the record itself: the paper is
// the paper rectangle, the margins are where the page lies on it, landscape is paper wider than
// tall, and the scale is the resolution (72 units to an inch at 100 per cent).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "platform/toolbox/lists.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"

namespace kz {
namespace {

constexpr int kMargin = 16;
constexpr int kRowHeight = 18;
constexpr int kLineHeight = 22;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr double kPointsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kTwelfthsOfInchPerInch = 120;
// At 10 per cent ApplySetup writes a resolution of 720, so a side of 1224 points becomes 12240
// units, which still fits the record's 16-bit fields.
constexpr int kLowestScale = 10;
constexpr int kHighestScale = 400;
// Also stands for "to the end": a record whose last page is this or more, starting at page 1 or
// below, is shown as all pages.
constexpr int kHighestPage = 9999;
// What is left of the paper inside the margins, at least; in points.
constexpr double kSmallestPage = 72;
// Two sheets whose sides differ by no more than this, in points, are the same paper.
constexpr double kSameSide = 2;

// Kept between dialogs for the whole run of the program. No value means that the job dialog has no
// preview box; true or false is the state the box starts with.
std::optional<bool>& PreviewOption() {
    static std::optional<bool> option;
    return option;
}

// The whole text must be a number that fits an int: empty text, "12a", " 12" and "+12" all give
// nothing. A minus sign is accepted, so callers test the lower bound themselves.
std::optional<int> ParseNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Item numbers start at 1 and the vector at 0. The number must belong to an item the dialog was
// made with; it is not checked here.
DialogItem& ItemOf(DialogPtr dialog, int item) {
    return dialog->items[item - 1];
}

void SetChecked(DialogPtr dialog, int item, bool checked) {
    TbSetCtlValue(ItemOf(dialog, item).control, checked ? 1 : 0);
}

bool IsChecked(DialogPtr dialog, int item) {
    return TbGetCtlValue(ItemOf(dialog, item).control) != 0;
}

// Puts a list into a user item and stores it in that item, which is where SelectedRow looks for
// it. A negative selected leaves no row chosen.
ListHandle MakeList(DialogPtr dialog, int item, std::vector<std::string> rows, int selected) {
    DialogItem& holder = ItemOf(dialog, item);
    Rect view = holder.bounds;
    // The list is made narrower than its item by the width of the scroll bar, and the cells take
    // the width that is left.
    view.right = static_cast<int16_t>(view.right - kScrollBarWidth);
    holder.list = TbLNew(view, {kRowHeight, static_cast<int16_t>(view.Width())}, 0, dialog);
    SetListRows(std::move(rows), holder.list);
    if (selected >= 0) TbLSetSelect(selected, holder.list);
    DrawDialogItem(dialog, item);
    return holder.list;
}

// Gives nothing both when the item has no list and when no row is selected, so callers keep their
// earlier choice in either case.
std::optional<int> SelectedRow(DialogPtr dialog, int item) {
    const ListHandle list = ItemOf(dialog, item).list;
    return list != nullptr ? (*list)->selectedRow : std::nullopt;
}

// Refuses what was typed: the field is selected, so that what is typed next replaces it.
bool Refuse(DialogPtr dialog, int item) {
    TbSysBeep(1);
    TbFocusDialogItem(dialog, item);
    // The callers return this on through Accept and Handle to RunSystemDialog, where false keeps
    // the dialog open.
    return false;
}

// Takes height before width, in step with top before left.
Rect At(int top, int left, int height, int width) {
    return {static_cast<int16_t>(top), static_cast<int16_t>(left),
            static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
}

// ---- Page set-up ----

struct StandardPaper {
    const char* name;
    double width;  // points, upright
    double height;
};

// Offered for the PDF file, and for a queue that names no sizes of its own.
constexpr StandardPaper kStandardPapers[] = {
    {"US Letter", 612, 792}, {"US Legal", 612, 1008}, {"A4", 595.3, 841.9},   {"A5", 419.5, 595.3},
    {"A3", 841.9, 1190.6},   {"Executive", 522, 756}, {"Tabloid", 792, 1224},
};

// These are positions in the list SetupItems returns, counted from 1. An item added or moved in
// one must be added or moved in the other, or hits and fields go to the wrong item.
enum SetupItem {
    kSetupOk = 1,
    kSetupCancel,
    kPapers,
    kPortrait,
    kLandscape,
    kScale,
    kTopMargin,
    kLeftMargin,
    kBottomMargin,
    kRightMargin,
    kPaperLabel,
    kOrientationLabel,
    kScaleLabel,
    kMarginsLabel,
    kTopLabel,
    kLeftLabel,
    kBottomLabel,
    kRightLabel,
};

constexpr int kSetupListWidth = 200;
constexpr int kSetupRight = kMargin + kSetupListWidth + 16 + 230;
// Rows 0 to 8 lie above the buttons: 16 + 9 * 22 + 16 puts their top at 230.
constexpr int kSetupButtonsTop = kMargin + 9 * kLineHeight + kMargin;

DialogItemList SetupItems() {
    using enum DialogItemType;
    constexpr int kListTop = kMargin + kLineHeight;
    constexpr int kSide = kMargin + kSetupListWidth + 16;
    constexpr int kField = kSide + 70;
    // Top of a text row, counted from 0: row 3 starts at 16 + 3 * 22 = 82.
    const auto line = [](int row) { return kMargin + row * kLineHeight; };
    const auto field = [&](int row, int left) { return At(line(row) + 2, left, 18, 50); };
    const auto label = [&](int row, int left, int width) {
        return At(line(row) + 3, left, 18, width);
    };
    return {
        {Button, At(kSetupButtonsTop, kSetupRight - kButtonWidth, kButtonHeight, kButtonWidth),
         "OK"},
        {Button,
         At(kSetupButtonsTop, kSetupRight - 2 * kButtonWidth - 10, kButtonHeight, kButtonWidth),
         "Cancel"},
        {User, At(kListTop, kMargin, 8 * kRowHeight, kSetupListWidth)},
        {RadioButton, At(line(1), kSide, 20, 100), "Portrait"},
        {RadioButton, At(line(1), kSide + 110, 20, 110), "Landscape"},
        {EditText, field(3, kField)},
        {EditText, field(5, kField)},
        {EditText, field(6, kField)},
        {EditText, field(7, kField)},
        {EditText, field(8, kField)},
        {StaticText, label(0, kMargin, kSetupListWidth), "Paper:", false},
        {StaticText, label(0, kSide, 200), "Orientation:", false},
        {StaticText, label(3, kSide, 68), "Scale (%):", false},
        {StaticText, label(4, kSide, 200), "Margins (mm):", false},
        {StaticText, label(5, kSide + 10, 58), "Top", false},
        {StaticText, label(6, kSide + 10, 58), "Left", false},
        {StaticText, label(7, kSide + 10, 58), "Bottom", false},
        {StaticText, label(8, kSide + 10, 58), "Right", false},
    };
}

// The same order as PageSetup::margins and PaperBorders, so that one index names the same side in
// all three.
constexpr std::array<int, 4> kMarginItems{kTopMargin, kLeftMargin, kBottomMargin, kRightMargin};

// The page set-up as the dialog shows it, in points at 100 per cent.
struct PageSetup {
    double paperWidth = 0;  // upright
    double paperHeight = 0;
    bool landscape = false;
    int scale = 100;
    std::array<double, 4> margins{};  // top, left, bottom, right
};

// Turns the record's units into points by way of its resolutions, which must not be zero. A paper
// of 1224 by 1584 units at a resolution of 144 is read as 612 by 792 points, upright, at 50 per
// cent.
PageSetup SetupOf(const PrintRecordFields& record) {
    const double pointsPerUnitV = kPointsPerInch / record.verticalResolution;
    const double pointsPerUnitH = kPointsPerInch / record.horizontalResolution;
    PageSetup setup;
    const double width = record.paper.Width() * pointsPerUnitH;
    const double height = record.paper.Height() * pointsPerUnitV;
    // A square sheet counts as portrait.
    setup.landscape = width > height;
    setup.paperWidth = std::min(width, height);
    setup.paperHeight = std::max(width, height);
    // Only the vertical resolution is read for the scale; ApplySetup writes the same value to
    // both.
    setup.scale = static_cast<int>(std::lround(100 * kPointsPerInch / record.verticalResolution));
    setup.margins = {(record.page.top - record.paper.top) * pointsPerUnitV,
                     (record.page.left - record.paper.left) * pointsPerUnitH,
                     (record.paper.bottom - record.page.bottom) * pointsPerUnitV,
                     (record.paper.right - record.page.right) * pointsPerUnitH};
    return setup;
}

// The reverse of SetupOf. The page's top left corner becomes the origin, so the paper's top and
// left are zero or negative. US Letter at 100 per cent with margins of 18 points gives a page of
// 0, 0, 756, 576 and a paper of -18, -18, 774, 594 (top, left, bottom, right). The scale must not
// be zero; Accept lets through 10 to 400.
void ApplySetup(const PageSetup& setup, PrintRecordFields& record) {
    const int resolution = static_cast<int>(std::lround(100 * kPointsPerInch / setup.scale));
    // Lengths are worked out from the rounded resolution, as that is what the record holds and
    // SetupOf divides by. At 70 per cent it is 103, not 102.86, and 103 is read back as 70.
    const double unitsPerPoint = resolution / kPointsPerInch;
    const double width = setup.landscape ? setup.paperHeight : setup.paperWidth;
    const double height = setup.landscape ? setup.paperWidth : setup.paperHeight;
    const auto units = [&](double points) {
        return static_cast<int16_t>(std::lround(points * unitsPerPoint));
    };
    const auto& [top, left, bottom, right] = setup.margins;
    record.verticalResolution = record.horizontalResolution = static_cast<int16_t>(resolution);
    record.page = {0, 0, units(height - top - bottom), units(width - left - right)};
    // The bottom and right edges are the page's edges plus the rounded margins, rather than the
    // rounded paper size, so the four margins come back from the record exactly as they were
    // rounded here.
    record.paper = {static_cast<int16_t>(-units(top)), static_cast<int16_t>(-units(left)),
                    static_cast<int16_t>(record.page.bottom + units(bottom)),
                    static_cast<int16_t>(record.page.right + units(right))};
    // These two fields do not depend on the scale: they count 120 to the inch, so 612 points
    // become 1020. Width and height are those of the sheet as it lies, already swapped for
    // landscape.
    const auto twelfths = [](double points) {
        return static_cast<int16_t>(std::lround(points * kTwelfthsOfInchPerInch / kPointsPerInch));
    };
    record.paperWidth = twelfths(width);
    record.paperHeight = twelfths(height);
}

// Rounds to whole millimetres, so the text loses precision: 18 points are 6.35 mm and show as "6".
// TypedMargin makes up for this.
std::string Millimetres(double points) {
    return std::to_string(std::lround(points * kMillimetresPerInch / kPointsPerInch));
}

// Holds one showing of the dialog. The user's choices gather in setup_, while the caller's record
// is only read; Run hands the result back for ApplySetup to write.
class PageSetupSession {
public:
    explicit PageSetupSession(const PrintRecordFields& record)
        : setup_(SetupOf(record)), shown_(setup_) {
        papers_ = TbPrQueuePapers();
        if (papers_.empty()) {
            // Only name and size are filled in here; the borders of these papers stay at the
            // defaults of PaperSize.
            for (const auto& [name, width, height] : kStandardPapers) {
                papers_.push_back({.name = name, .width = width, .height = height});
            }
        }
        // The record keeps whole units, so a known size seldom comes back exactly: the 595.3
        // points of A4 may be read as 595, which the tolerance still takes for A4.
        const auto same = [&](const PaperSize& paper) {
            return std::abs(paper.width - setup_.paperWidth) <= kSameSide &&
                   std::abs(paper.height - setup_.paperHeight) <= kSameSide;
        };
        const auto known = std::ranges::find_if(papers_, same);
        if (known == papers_.end()) {
            // A size found in no row gets a row of its own, so that paper_ is a valid index and
            // the current paper can be shown as selected. A sheet of 500 by 700 points is listed
            // as "Other (176 x 247 mm)".
            papers_.push_back({.name = "Other (" + Millimetres(setup_.paperWidth) + " x " +
                                       Millimetres(setup_.paperHeight) + " mm)",
                               .width = setup_.paperWidth,
                               .height = setup_.paperHeight});
            paper_ = static_cast<int>(papers_.size()) - 1;
        } else {
            // setup_ keeps the size read from the record. The listed size replaces it only when
            // the user hits the paper list.
            paper_ = static_cast<int>(known - papers_.begin());
        }
    }

    std::optional<PageSetup> Run() {
        const DialogItemList items = SetupItems();
        dialog_ = NewCenteredDialog(
            "Page Setup", {kSetupButtonsTop + kButtonHeight + kMargin, kSetupRight + kMargin},
            items);
        // A dialog that cannot be made counts as cancelled, so the record is left alone.
        if (dialog_ == nullptr) return std::nullopt;
        SetUp();
        const int item = RunSystemDialog(dialog_, [&](int hit) { return Handle(hit); });
        std::optional<PageSetup> chosen;
        // Anything but OK, including the dialog going away while it runs, drops setup_ along with
        // whatever a refused Accept had already put into it.
        if (item == kSetupOk) chosen = setup_;
        TbDisposeDialog(dialog_);
        return chosen;
    }

private:
    void SetUp() {
        std::vector<std::string> names;
        // The rows follow the order of papers_, so a row number is also an index into it.
        for (const PaperSize& paper : papers_) names.push_back(paper.name);
        MakeList(dialog_, kPapers, std::move(names), paper_);
        SetChecked(dialog_, kPortrait, !setup_.landscape);
        SetChecked(dialog_, kLandscape, setup_.landscape);
        TbSetIText(dialog_, kScale, std::to_string(setup_.scale));
        for (size_t side = 0; side < kMarginItems.size(); ++side) {
            TbSetIText(dialog_, kMarginItems[side], Millimetres(setup_.margins[side]));
        }
        TbFocusDialogItem(dialog_, kScale);
    }

    // Keeps the two radio buttons opposite to each other and to setup_. The margins typed so far
    // stay with their sides; the borders for the new orientation are applied in Accept.
    void SetLandscape(bool landscape) {
        setup_.landscape = landscape;
        SetChecked(dialog_, kPortrait, !landscape);
        SetChecked(dialog_, kLandscape, landscape);
    }

    // What the printer cannot print on the chosen sheet as it lies, in the order of the margins:
    // turned counter-clockwise in landscape, the upright right border comes to the top.
    std::array<double, 4> PaperBorders() const {
        const PaperSize& paper = papers_[paper_];
        // Upright borders of top 10, left 20, bottom 30 and right 40 become 40, 10, 20, 30.
        if (setup_.landscape) return {paper.right, paper.top, paper.left, paper.bottom};
        return {paper.top, paper.left, paper.bottom, paper.right};
    }

    // A margin that still shows what it showed at the start keeps its exact value.
    std::optional<double> TypedMargin(size_t side) const {
        const std::string text = TbGetIText(dialog_, kMarginItems[side]);
        // Without this, accepting an untouched dialog would change the margins: 18 points show as
        // "6", and 6 mm read back are only 17.01 points.
        if (text == Millimetres(shown_.margins[side])) return shown_.margins[side];
        const std::optional<int> millimetres = ParseNumber(text);
        // No upper limit here: Accept refuses margins that leave too little page.
        if (!millimetres || *millimetres < 0) return std::nullopt;
        return *millimetres * kPointsPerInch / kMillimetresPerInch;
    }

    // Reads the fields into setup_ and returns true only if all of them can be used. Values stored
    // before a refusal do no harm, since the next OK reads every field again and Cancel drops
    // them.
    bool Accept() {
        const std::optional<int> scale = ParseNumber(TbGetIText(dialog_, kScale));
        if (!scale || *scale < kLowestScale || *scale > kHighestScale) {
            return Refuse(dialog_, kScale);
        }
        setup_.scale = *scale;
        const std::array<double, 4> borders = PaperBorders();
        for (size_t side = 0; side < kMarginItems.size(); ++side) {
            const std::optional<double> margin = TypedMargin(side);
            if (!margin) return Refuse(dialog_, kMarginItems[side]);
            // A margin smaller than the printer's border is raised without a message: 0 typed
            // against a border of 12 points becomes 12.
            setup_.margins[side] = std::max(*margin, borders[side]);
        }
        // Measured after the margins were raised and on the sheet as it lies. On upright US
        // Letter, left and right margins of 270 points each leave exactly 72 and pass; anything
        // wider is refused, with the left field selected whichever of the two is too large.
        const double width = setup_.landscape ? setup_.paperHeight : setup_.paperWidth;
        const double height = setup_.landscape ? setup_.paperWidth : setup_.paperHeight;
        const auto& [top, left, bottom, right] = setup_.margins;
        if (width - left - right < kSmallestPage) return Refuse(dialog_, kLeftMargin);
        if (height - top - bottom < kSmallestPage) return Refuse(dialog_, kTopMargin);
        return true;
    }

    // Called by RunSystemDialog for each item hit; true ends the dialog. Typing in the fields
    // needs nothing here, as Accept reads them.
    bool Handle(int item) {
        switch (item) {
            case kSetupOk: return Accept();
            case kSetupCancel: return true;
            case kPapers:
                if (const auto row = SelectedRow(dialog_, kPapers)) {
                    paper_ = *row;
                    setup_.paperWidth = papers_[paper_].width;
                    setup_.paperHeight = papers_[paper_].height;
                }
                return false;
            case kPortrait: SetLandscape(false); return false;
            case kLandscape: SetLandscape(true); return false;
            default: return false;
        }
    }

    std::vector<PaperSize> papers_;
    int paper_ = 0;
    // Must stay declared before shown_, which the constructor copies from it: members are
    // initialised in the order of their declaration.
    PageSetup setup_;
    const PageSetup shown_;
    DialogPtr dialog_ = nullptr;
};

// ---- The job ----

enum JobItem {
    kJobOk = 1,
    kJobCancel,
    kDestinations,
    kCopies,  // the fields first, so that the tab key steps through them in order
    kFromPage,
    kToPage,
    kFileName,  // where the PDF file goes, when it is the destination
    kAllPages,
    kPageRange,
    kDestinationLabel,
    kCopiesLabel,
    kPagesLabel,
    kToLabel,
    kFileLabel,
    // Last, so that leaving it out moves no other item's number.
    kPreview,  // only when the preview is offered
};

constexpr const char* kPdfFile = "a PDF file";
constexpr int kJobListWidth = 240;
constexpr int kJobSide = kMargin + kJobListWidth + 16;
constexpr int kJobRight = kJobSide + 200;
constexpr int kJobFileTop = kMargin + kLineHeight + 7 * kRowHeight + 8;
constexpr int kJobButtonsTop = kJobFileTop + kLineHeight + kMargin;

DialogItemList JobItems(bool offersPreview) {
    using enum DialogItemType;
    const auto line = [](int row) { return kMargin + row * kLineHeight; };
    DialogItemList items{
        {Button, At(kJobButtonsTop, kJobRight - kButtonWidth, kButtonHeight, kButtonWidth), "OK"},
        {Button, At(kJobButtonsTop, kJobRight - 2 * kButtonWidth - 10, kButtonHeight, kButtonWidth),
         "Cancel"},
        {User, At(kMargin + kLineHeight, kMargin, 7 * kRowHeight, kJobListWidth)},
        {EditText, At(line(0) + 2, kJobSide + 60, 18, 50)},
        {EditText, At(line(3) + 2, kJobSide + 62, 18, 44)},
        {EditText, At(line(3) + 2, kJobSide + 136, 18, 44)},
        {EditText, At(kJobFileTop + 2, kMargin + 70, 18, kJobRight - kMargin - 70)},
        {RadioButton, At(line(2), kJobSide, 20, 120), "All"},
        {RadioButton, At(line(3), kJobSide, 20, 60), "From"},
        {StaticText, At(line(0) + 3, kMargin, 18, kJobListWidth), "Print to:", false},
        {StaticText, At(line(0) + 3, kJobSide, 18, 56), "Copies:", false},
        {StaticText, At(line(1) + 3, kJobSide, 18, 120), "Pages:", false},
        {StaticText, At(line(3) + 3, kJobSide + 112, 18, 22), "to", false},
        {StaticText, At(kJobFileTop + 3, kMargin, 18, 68), "PDF file:", false},
    };
    if (offersPreview) items.push_back({CheckBox, At(line(5), kJobSide, 20, 180), "Preview first"});
    return items;
}

// Works on its own copy of the record. After Run has returned a record, Queue, FileName and
// Preview give the choices that the record does not hold.
class JobSession {
public:
    JobSession(const PrintRecordFields& record, std::optional<bool> preview)
        : record_(record), preview_(preview) {
        for (std::string& queue : TbPrQueues()) destinations_.push_back(std::move(queue));
        // Searched before the file's row is added. A current queue that is not found gives the
        // index one past the queues, which is the row the file takes next: with two queues, row 2.
        const auto current = std::ranges::find(destinations_, TbPrGetQueue());
        destination_ = current != destinations_.end()
                           ? static_cast<int>(current - destinations_.begin())
                           : static_cast<int>(destinations_.size());
        destinations_.emplace_back(kPdfFile);
    }

    // The record to keep, or nothing when cancelled; the queue chosen, empty for the file.
    std::optional<PrintRecordFields> Run() {
        const DialogItemList items = JobItems(preview_.has_value());
        dialog_ = NewCenteredDialog(
            "Print", {kJobButtonsTop + kButtonHeight + kMargin, kJobRight + kMargin}, items);
        if (dialog_ == nullptr) return std::nullopt;
        SetUp();
        const int item = RunSystemDialog(dialog_, [&](int hit) { return Handle(hit); });
        std::optional<PrintRecordFields> chosen;
        if (item == kJobOk) chosen = record_;
        TbDisposeDialog(dialog_);
        return chosen;
    }

    std::string Queue() const {
        // The last row is the file. With two queues and the file, row 1 gives the second queue and
        // row 2 an empty name.
        return destination_ + 1 < static_cast<int>(destinations_.size())
                   ? destinations_[destination_]
                   : std::string();
    }
    // The host path of the PDF file; empty for the usual one.
    std::string FileName() const { return fileName_; }
    std::optional<bool> Preview() const { return preview_; }

private:
    void SetUp() {
        MakeList(dialog_, kDestinations, destinations_, destination_);
        TbSetIText(dialog_, kCopies, std::to_string(record_.copies));
        // For a whole document the end field is left empty, which Accept reads as "to the last
        // page", so the user never sees 9999 there.
        const bool whole = record_.firstPage <= 1 && record_.lastPage >= kHighestPage;
        SetRange(!whole);
        TbSetIText(dialog_, kFromPage, std::to_string(record_.firstPage));
        TbSetIText(dialog_, kToPage, whole ? "" : std::to_string(record_.lastPage));
        // Without a preview option the item does not exist, so it must not be touched.
        if (preview_) SetChecked(dialog_, kPreview, *preview_);
        TbSetIText(dialog_, kFileName, Utf8ToMacRoman(TbPrGetDestination()));
        TbFocusDialogItem(dialog_, kCopies);
    }

    void SetRange(bool range) {
        SetChecked(dialog_, kAllPages, !range);
        SetChecked(dialog_, kPageRange, range);
    }

    // Gives nothing for text that is no number and for one outside lowest to 9999; that upper
    // bound also lets the results fit the record's 16-bit fields.
    std::optional<int> Typed(int item, int lowest) const {
        const std::optional<int> number = ParseNumber(TbGetIText(dialog_, item));
        if (!number || *number < lowest || *number > kHighestPage) return std::nullopt;
        return number;
    }

    bool Accept() {
        const std::optional<int> copies = Typed(kCopies, 1);
        if (!copies) return Refuse(dialog_, kCopies);
        int first = 1;
        int last = kHighestPage;
        // With "All" chosen the page fields are not read, so what is left in them cannot hold up
        // the OK.
        if (IsChecked(dialog_, kPageRange)) {
            const std::optional<int> from = Typed(kFromPage, 1);
            if (!from) return Refuse(dialog_, kFromPage);
            // An empty end runs to the last page.
            const bool open = TbGetIText(dialog_, kToPage).empty();
            // The end may equal the start but not come before it: from 5 to 5 is one page, from 5
            // to 3 is refused.
            const std::optional<int> to = open ? kHighestPage : Typed(kToPage, *from);
            if (!to) return Refuse(dialog_, kToPage);
            first = *from;
            last = *to;
        }
        // Every refusal lies above this line, so the members change only when the dialog is about
        // to end. Without a selected row the earlier destination stays.
        if (const auto row = SelectedRow(dialog_, kDestinations)) destination_ = *row;
        const std::string file = TbGetIText(dialog_, kFileName);
        // Mac Roman cannot hold every character a path may have. If the field still shows the
        // converted path, the original is taken, as converting back could give a different one.
        fileName_ = file == Utf8ToMacRoman(TbPrGetDestination()) ? TbPrGetDestination()
                                                                 : MacRomanToUtf8(file);
        record_.copies = static_cast<int16_t>(*copies);
        record_.firstPage = static_cast<int16_t>(first);
        record_.lastPage = static_cast<int16_t>(last);
        record_.fromUser = 1;
        // An option that was not offered stays without a value.
        if (preview_) preview_ = IsChecked(dialog_, kPreview);
        return true;
    }

    bool Handle(int item) {
        switch (item) {
            case kJobOk: return Accept();
            case kJobCancel: return true;
            case kAllPages: SetRange(false); return false;
            case kPageRange: SetRange(true); return false;
            // A hit in either page field also switches from "All" to the range, so that pages
            // typed there are not ignored.
            case kFromPage:
            case kToPage: SetRange(true); return false;
            case kPreview:
                // The box is turned over here; the hit by itself only reports the item.
                SetChecked(dialog_, kPreview, !IsChecked(dialog_, kPreview));
                return false;
            default: return false;
        }
    }

    PrintRecordFields record_;
    std::optional<bool> preview_;
    std::vector<std::string> destinations_;  // the queues, then the file
    int destination_ = 0;
    std::string fileName_;
    DialogPtr dialog_ = nullptr;
};

// The record as the printer can use it, without touching the handle.
PrintRecordFields UsableRecord(Handle printRecord) {
    // The sync works through a handle, so the record goes into a temporary one and is read back
    // from there. The caller's handle stays as it was until Keep, which is what makes Cancel leave
    // no trace.
    PrintRecordFields record = ReadPrintRecord(printRecord);
    const Handle copy = TbNewHandle(kPrintRecordSize);
    // If the temporary record cannot be made, the dialog starts from the default settings.
    if (copy == nullptr || !WritePrintRecord(copy, record)) return DefaultPrintRecord();
    TbSyncPrintRecord(copy);
    record = ReadPrintRecord(copy);
    TbDisposeHandle(copy);
    return record;
}

// On failure the caller gets false, as after Cancel; the printing error set here tells the two
// apart.
bool Keep(Handle printRecord, const PrintRecordFields& record) {
    if (WritePrintRecord(printRecord, record)) return true;
    TbPrSetError(kMemoryFull);
    return false;
}

}  // namespace

void TbPrSetPreviewOption(std::optional<bool> checked) {
    PreviewOption() = checked;
}

// After an accepted job dialog this gives the user's answer; a cancelled one leaves the earlier
// value.
std::optional<bool> TbPrGetPreviewOption() {
    return PreviewOption();
}

bool TbPrStlDialog(Handle printRecord) {
    // With no record, or nobody to answer, the result is the same as Cancel and nothing is
    // written.
    if (printRecord == nullptr || !TbUserCanAnswer()) return false;
    PrintRecordFields record = UsableRecord(printRecord);
    const std::optional<PageSetup> setup = PageSetupSession(record).Run();
    if (!setup) return false;
    ApplySetup(*setup, record);
    // The band fields repeat the page's resolution and rectangle, so they have to be copied after
    // ApplySetup has set those.
    record.bandVerticalResolution = record.verticalResolution;
    record.bandHorizontalResolution = record.horizontalResolution;
    record.bandPage = record.page;
    return Keep(printRecord, record);
}

bool TbPrJobDialog(Handle printRecord) {
    if (printRecord == nullptr || !TbUserCanAnswer()) return false;
    JobSession session(UsableRecord(printRecord), PreviewOption());
    const std::optional<PrintRecordFields> record = session.Run();
    if (!record) return false;
    TbPrSetQueue(session.Queue());
    // An empty queue name means the PDF file. For a real queue the path in the field is ignored
    // and the earlier destination stays.
    if (session.Queue().empty()) TbPrSetDestination(session.FileName());
    PreviewOption() = session.Preview();
    return Keep(printRecord, *record);
}

}  // namespace kz
