// The data-entry page: the page frame, the FORM element and the form's objects placed in a grid
// table (HTML 3.2), as absolutely placed blocks (HTML 4.0), or one after the other with line
// breaks (plain browsers).
#include <algorithm>

#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/text_references.h"
#include "foundation/last_error.h"
#include "foundation/window/object_extras.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "web/http/reply_text.h"
#include "web/http/web_text.h"
#include "web/pages/form_objects_html.h"
#include "web/pages/form_pages.h"
#include "web/pages/page_frame.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/web_texts.h"

namespace kz {
namespace {

// Cell size in pixels of the layout grid. Positions are snapped to it, spans are counted in it,
// and the empty cells' HEIGHT of "5" in WriteGridCell has to change with it.
constexpr int kCell = 5;
// Line height the sequential layout assumes until an object with a font of its own has been
// written.
constexpr int kFirstLineHeight = 12;
// Height that a tab strip or group box gets as an HTML 4.0 block, whatever the height of its frame
// in the form.
constexpr int kTabHeight = 20;

// Adds the quotes and nothing else, so the value must not hold a quote itself.
std::string Quoted(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}

// Rounds to the nearest multiple of the cell size: 12 gives 14 / 5 = 2 and so 10, while 13 gives
// 15 / 5 = 3 and so 15. The result can lie up to 2 above the value, so an object near the edge may
// snap past the last cell; PlaceObjectsInGrid clamps for that.
int Snap(int value) {
    return kCell * ((value + 2) / kCell);
}

// The smallest rectangle around both. An empty rectangle at 0,0 still counts and pulls the result
// to the corner, which is why a grid cell takes its first object's rectangle as it is.
Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

// These two frame other objects that have cells or blocks of their own. Both layouts therefore cut
// them down to their top strip; at full height they would lie over what they frame.
bool IsTabOrGroupBox(Handle object) {
    const FormObject& shown = ObjectOf(object);
    return shown.kind == FormObjectKind::GroupBox ||
           (shown.kind == FormObjectKind::Active &&
            ObjectAs<ActiveObject>(object).objectType == active_type::kTabStrip);
}

// Objects whose line height the sequential layout takes for the objects after them.
bool SetsLineHeight(Handle object, int16_t& font, int16_t& size) {
    const FormObject& shown = ObjectOf(object);
    switch (shown.kind) {
        case FormObjectKind::Field:
            font = ObjectAs<FieldObject>(object).font;
            size = ObjectAs<FieldObject>(object).size;
            return true;
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox:
            font = ObjectAs<TextObject>(object).font;
            size = ObjectAs<TextObject>(object).size;
            return true;
        case FormObjectKind::Active:
            font = ObjectAs<ActiveObject>(object).font;
            size = ObjectAs<ActiveObject>(object).size;
            return true;
        // Font and size stay untouched here, and the caller keeps the line height of the last
        // object that set one.
        default: return false;
    }
}

// The state of the form window that a page shows.
struct PageSource {
    FormWindow* window = nullptr;
    Handle chain = nullptr;
    Handle background = nullptr;
};

// The form's name, as the user knows it; the program's own dialogs are named for the program's
// use, so their pages take the application's.
std::string FormTitle(const FormWindow& window) {
    // The test comes before the form's name is read, so a dialog's internal name does not reach
    // the browser.
    if (window.dialogContext != nullptr) return ApplicationTitle();
    PString80 name;
    if (window.formObjects != nullptr) name = ObjectOf(window.formObjects).name.View();
    // A name that begins with a colon is a reference to a text. The check for an empty name
    // follows this step, so a reference that resolves to nothing also ends in the application's
    // title.
    if (!name.empty() && name[0] == ':') ResolveIndexedStringRef(name);
    if (name.empty()) return ApplicationTitle();
    return HtmlEscape(name.View(), CurrentWeb());
}

// A record that another process holds is shown without entry: the page says why, where the
// desktop would have said it in an alert.
void WriteRecordInUseNotice(std::string& page, const FormWindow& window) {
    // Besides leaving out lists and dialogs, this has to run before the table state is looked up:
    // the window's number is cast to a TableNumber there, so it must be known to be one.
    if (window.listMode || window.dialogContext != nullptr || !IsTableNumber(window.tableNumber))
        return;
    if (!TableStateOf(static_cast<TableNumber>(window.tableNumber)).lockedElsewhere) return;
    AppendLine(page, R"(<P STYLE="margin: 4px; padding: 4px 8px; background: #FFF4CC; )"
                     R"(border: 1px solid #D9B44A;">)" +
                         HtmlEscape(WebText(WebTextItem::RecordInUse).View(), CurrentWeb()) +
                         "</P>");
}

// Writes everything down to the start of the page's content. The style rules go into the head, so
// the caller must have collected them from all objects before this call. A level other than HTML
// 4.0 gets the fixed style line and ignores `styles`.
void WritePageStart(std::string& page, const PageSource& source, int16_t level,
                    const std::string& styles) {
    const FormWindow& window = *source.window;
    WriteDocTypeLine(page);
    AppendLine(page, "<HTML>");
    WriteHtmlHead(page);
    AppendLine(page, kGeneratorLine);
    page += "<TITLE>" + FormTitle(window);
    AppendLine(page, "</TITLE>");
    if (level == browser_level::kHtml40) {
        AppendLine(page, R"(<STYLE TYPE="text/css">)");
        page += styles;
        AppendLine(page, "</STYLE>");
    } else {
        AppendLine(page, kGeneratedPageStyle);
    }
    AppendLine(page, "</HEAD>");
    // A page without a background picture passes an empty text here. The picture is looked up in
    // the same chain as `source.background`, which the layouts skip, so it is not shown a second
    // time as an object.
    WriteHtmlBodyStart(page, BackgroundUrl(source.chain).value_or(""), {});
    if (!window.listMode && EntryChecksOn()) WriteEntryCheckScript(page);
    WriteRecordInUseNotice(page, window);
}

// Answers whether a FORM element was opened; WritePageEnd needs that answer to close it. A part
// whose chain is static gets none, while a full page has one even if nothing on it can be posted.
bool WriteFormStart(std::string& page, PageExtent extent, const PageSource& source) {
    if (extent == PageExtent::Partial && ChainIsStatic(*source.window, source.chain)) return false;
    const FormWindow& window = *source.window;
    // The address names the table and form by number. Table 3 and form 7 give "KZdataentry/3/7"
    // after the link start, ended by a slash for relative links or by the marker suffix otherwise.
    page += "<FORM Method=" + Quoted("POST") + " Action=" +
            Quoted(LinkStart("KZdataentry/") + std::to_string(window.tableNumber) + "/" +
                   std::to_string(window.formNumber) +
                   (UsesRelativeLinks() ? std::string("/") : MarkerSuffix()));
    AppendLine(page, ">");
    return true;
}

// A part is appended to the buffer bare, since it goes into a page that another call frames. A
// full page gets its closing tags first and then its reply header, because the header states the
// size of the finished page; that is why pages are built apart from `buffer`.
void WritePageEnd(std::string& page, PageExtent extent, bool formOpened, std::string& buffer) {
    if (formOpened) AppendLine(page, "</FORM>");
    if (extent == PageExtent::Partial) {
        buffer += page;
        return;
    }
    AppendLine(page, "</BODY>");
    AppendLine(page, "</HTML>");
    WriteHtmlReplyHeader(buffer, static_cast<int64_t>(page.size()));
    buffer += page;
}

// Must succeed before PageOf is called, which dereferences the window. A null chain means the
// window's own page objects. If those are missing too, the last error is answered when there is
// one, else kNoFormInContext, so the result is nonzero whenever `source.chain` is null.
ResultCode FindPageSource(Handle chain, PageSource& source) {
    source.window = RunningFormWindow();
    if (source.window == nullptr) return kNoFormInContext;
    source.chain = chain != nullptr ? chain : source.window->pageObjects;
    if (source.chain == nullptr) return LastError != 0 ? LastError : kNoFormInContext;
    source.background = FindBackgroundPicture(source.chain);
    return 0;
}

// The result refers to the window and does not own it. The level is passed in rather than read
// from the connection, so the HTML 4.0 page can ask for its own level.
ObjectPage PageOf(PageSource& source, PageCell cell, int16_t level) {
    return ObjectPage{.window = *source.window,
                      .chain = source.chain,
                      .cell = cell,
                      .browserLevel = level,
                      .noContextMode = CurrentWeb().noContextMode};
}

// The objects one after the other, with line breaks for the gaps between their rows.
void WriteSequentially(std::string& page, PageExtent extent, const ObjectPage& objects,
                       Handle background) {
    int lineHeight = kFirstLineHeight;
    // Starts empty at the top of the form, so the gap above the first row is measured from 0.
    Rect row{};
    bool firstRow = true;
    for (Handle object = objects.chain; object != nullptr; object = ObjectOf(object).next) {
        if (object == background || !IsRenderableObject(objects, object)) continue;
        const Rect& rect = ObjectOf(object).rect;
        // An object that starts below the current row opens a new one. One that starts at or above
        // the row's bottom joins it and may make it taller, so a tall object keeps later ones on
        // its line. This relies on the order of the chain; nothing is sorted here.
        if (rect.top > row.bottom) {
            const int gap = rect.top - row.bottom;
            // One break ends the row and the rest stand for the gap, rounded to whole lines. With
            // a line height of 12, a gap of 30 gives 36 / 12 + 1 = 4 breaks, and a gap of 1 gives
            // 6 / 12 rounded down plus 1, so 1 break.
            int breaks = (gap + lineHeight / 2) / std::max(lineHeight, 1) + 1;
            // A part has no row of its own above the first one, so the break that would end that
            // row is dropped.
            if (firstRow && extent == PageExtent::Partial) --breaks;
            for (int i = 0; i < breaks; ++i) AppendLine(page, "<BR>");
            row = rect;
        } else {
            row = Union(row, rect);
        }
        firstRow = false;
        // The row is passed as known so far: an object is aligned against itself and those before
        // it in the row, not against later ones that make the row taller.
        RenderFormObject(page, objects, row, object);
        int16_t font = 0;
        int16_t size = 0;
        // At least 1, since the next gap is divided by it.
        if (SetsLineHeight(object, font, size)) lineHeight = std::max(LineHeight(font, size), 1);
    }
}

// Collects the HTML of the objects that begin in one cell. `align` is a view, so the word it
// refers to must outlast the grid.
struct GridCell {
    std::string html;
    Rect rect{};  // snapped; empty while the cell holds nothing
    bool filled = false;
    std::string_view align;  // of the text it begins with
};

// Both ends are inclusive: a cell in row 4 that spans 3 rows has firstRow 4 and lastRow 6.
struct RowSpan {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

// The cells of the grid, row by row.
struct Grid {
    int rows = 0;
    int columns = 0;
    std::vector<GridCell> cells;

    // Does no range check; callers clamp the row and column or keep them within the grid's bounds.
    GridCell& At(int row, int column) {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                     static_cast<size_t>(column)];
    }
};

// Each object in the cell of its snapped top-left corner; a cell that several objects begin in
// spans them all. A tab strip or a group box takes only the cell row of its top.
Grid PlaceObjectsInGrid(const ObjectPage& objects, Handle background, int bottom, int right) {
    // One more than the whole cells, so that an object starting right at the edge still has a
    // cell: a bottom of 100 gives 21 rows, 0 to 20.
    Grid grid{.rows = bottom / kCell + 1, .columns = right / kCell + 1};
    grid.cells.resize(static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.columns));
    for (Handle object = objects.chain; object != nullptr; object = ObjectOf(object).next) {
        if (object == background || !IsRenderableObject(objects, object)) continue;
        const Rect& rect = ObjectOf(object).rect;
        Rect snapped{static_cast<int16_t>(Snap(rect.top)), static_cast<int16_t>(Snap(rect.left)),
                     static_cast<int16_t>(Snap(rect.bottom)),
                     static_cast<int16_t>(Snap(rect.right))};
        // Less than one cell high, so the division in SpanOfFilledCell gives 0 and its minimum
        // makes that one row.
        if (IsTabOrGroupBox(object)) snapped.bottom = static_cast<int16_t>(snapped.top + 4);
        // Clamped because of the rounding in Snap. With a bottom of 99 there are rows 0 to 19, but
        // a top of 98 snaps to 100 and would ask for row 20. Negative positions end in row or
        // column 0.
        GridCell& cell = grid.At(std::clamp(snapped.top / kCell, 0, grid.rows - 1),
                                 std::clamp(snapped.left / kCell, 0, grid.columns - 1));
        // The object's own unsnapped rectangle serves as its row here. An object that writes
        // nothing leaves the cell as it was, so an empty cell stays free for its neighbours to
        // span.
        if (!RenderFormObject(cell.html, objects, rect, object)) continue;
        // Tested before `filled` is set, so the first object that wrote something decides the
        // alignment of the whole cell.
        if (!cell.filled) cell.align = TextAlignWord(objects, object);
        cell.rect = cell.filled ? Union(cell.rect, snapped) : snapped;
        cell.filled = true;
    }
    return grid;
}

// The cells that a cell of an earlier row spans down over.
struct CoveredCells {
    std::vector<RowSpan> spans;

    // The first row of a span does not count as covered: there the cell itself is written, and
    // WriteGrid steps past its columns by the count that WriteGridCell answers.
    bool Covers(int row, int column) const {
        return std::any_of(spans.begin(), spans.end(), [&](const RowSpan& span) {
            return span.firstRow < row && row <= span.lastRow && span.firstColumn <= column &&
                   column <= span.lastColumn;
        });
    }
};

struct CellSpan {
    int rows = 1;
    int columns = 1;
};

// How far a filled cell spans: over the cells its objects reach, within the `free` cells of its
// row, and down no further than the first row below that holds something under it.
CellSpan SpanOfFilledCell(Grid& grid, int row, int column, int free) {
    const GridCell& cell = grid.At(row, column);
    // `free` is at least 1, as the cell itself counts, so the bounds are in order. Objects from 10
    // to 60 want 10 columns but get 6 if a filled or covered cell follows after 6.
    const int columnSpan = std::clamp((cell.rect.right - cell.rect.left) / kCell, 1, free);
    int rowSpan = std::max((cell.rect.bottom - cell.rect.top) / kCell, 1);
    // Looks down over the columns actually taken. A cell in row 4 that is 40 pixels high wants 8
    // rows; if row 7 holds something under it, the span ends at 3 rows. Without this the lower
    // cell would count as covered and its objects would be missing from the page.
    for (int below = row + 1; below < row + rowSpan && below < grid.rows; ++below) {
        bool holds = false;
        for (int c = column; c < column + columnSpan; ++c)
            holds = holds || grid.At(below, c).filled;
        if (holds) {
            rowSpan = below - row;
            break;
        }
    }
    // Cut at the last row, so ROWSPAN does not reach past the table.
    return {.rows = std::min(rowSpan, grid.rows - row), .columns = columnSpan};
}

// Writes the cell at the row and column, spanning the empty cells after it; answers how many
// columns it took.
int WriteGridCell(std::string& page, Grid& grid, int row, int column, CoveredCells& covered) {
    // Counts the cell and the run of columns after it that are neither filled nor covered from
    // above. An empty cell takes the whole run as one TD, which keeps the table small; a filled
    // one takes what its objects need.
    int free = 1;
    while (column + free < grid.columns && !grid.At(row, column + free).filled &&
           !covered.Covers(row, column + free))
        ++free;
    GridCell& cell = grid.At(row, column);
    int columnSpan = free;
    int rowSpan = 1;
    if (cell.filled) {
        const CellSpan span = SpanOfFilledCell(grid, row, column, free);
        rowSpan = span.rows;
        columnSpan = span.columns;
        page += "<TD VALIGN=" + Quoted("TOP");
        if (!cell.align.empty()) page += " ALIGN=" + Quoted(cell.align);
    } else {
        page += "<TD HEIGHT=" + Quoted("5");
    }
    if (columnSpan > 1) page += " COLSPAN=" + Quoted(std::to_string(columnSpan));
    if (rowSpan > 1) {
        page += " ROWSPAN=" + Quoted(std::to_string(rowSpan));
        // Recorded for the rows below, which must write no TD at the covered places; an extra one
        // would push the rest of its row to the right.
        covered.spans.push_back({row, row + rowSpan - 1, column, column + columnSpan - 1});
    }
    page += ">";
    // Moves the text out of the grid, so a grid can be written just once. Spans look right and
    // down from a cell, so clearing one already written does not affect the rest.
    page += std::exchange(cell.html, {});
    cell.filled = false;
    cell.align = {};
    AppendLine(page, "</TD>");
    return columnSpan;
}

// The objects in a table of 5-pixel cells, each in the cell of its snapped top-left corner. The
// table's layout is fixed, so that its cells are exactly 5 pixels wide whatever they hold: each
// object then stands where the form places it, rather than where a browser's spreading of the
// table's width over cells that hold nothing puts it, and grids of one width placed one under the
// other line up.
void WriteGrid(std::string& page, const ObjectPage& objects, Handle background, int bottom,
               int right) {
    Grid grid = PlaceObjectsInGrid(objects, background, bottom, right);
    page += "<TABLE BORDER=" + Quoted("0") + " CELLPADDING=" + Quoted("0") +
            " CELLSPACING=" + Quoted("0");
    // The fixed layout takes effect only with a stated width. It is the number of columns times 5,
    // so a width of 200 gives 41 columns and 205 pixels.
    page += " WIDTH=" + Quoted(std::to_string(grid.columns * kCell)) +
            " STYLE=" + Quoted("table-layout: fixed");
    AppendLine(page, ">");
    CoveredCells covered;
    for (int row = 0; row < grid.rows; ++row) {
        // Spans that ended above this row can cover nothing more; dropping them keeps the search
        // in Covers short.
        std::erase_if(covered.spans, [&](const RowSpan& span) { return span.lastRow < row; });
        AppendLine(page, "<TR>");
        for (int column = 0; column < grid.columns;) {
            // A covered place is passed over one column at a time without output; otherwise the
            // step is what the written cell took.
            column +=
                covered.Covers(row, column) ? 1 : WriteGridCell(page, grid, row, column, covered);
        }
        AppendLine(page, "</TR>");
    }
    AppendLine(page, "</TABLE>");
}

// A DIV class name of the page: upper-case hexadecimal.
std::string DivName(int index) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    // Digits come lowest first and are put in front: 26 gives "A", then "1A", and so "x1A". The
    // loop runs at least once, so 0 gives "x0". The index must not be negative, as shifting would
    // not bring it to 0. The leading letter is needed because a CSS class name cannot start with a
    // digit.
    do {
        name.insert(name.begin(), kHex[index & 0xF]);
        index >>= 4;
    } while (index != 0);
    return "x" + name;
}

// The rectangle of the object's block in the HTML 4.0 page. A line drawn as a rectangle without
// width or height becomes 1 pixel thick; RenderFormPage40 would otherwise skip it as empty, and
// KindStyle recognises lines by that 1.
Rect PlacedRect(Handle object) {
    Rect rect = ObjectOf(object).rect;
    if (IsTabOrGroupBox(object)) rect.bottom = static_cast<int16_t>(rect.top + kTabHeight);
    if (ObjectOf(object).kind == FormObjectKind::Rect) {
        if (rect.right == rect.left) rect.right = static_cast<int16_t>(rect.left + 1);
        if (rect.bottom == rect.top) rect.bottom = static_cast<int16_t>(rect.top + 1);
    }
    return rect;
}

std::string ColourText(uint32_t colour) {
    std::string text;
    // The mask drops the top byte, so the signed value is not negative.
    AppendColour(text, static_cast<int32_t>(colour & 0xFFFFFF));
    return text;
}

std::string KindStyle(Handle object) {
    const FormObject& shown = ObjectOf(object);
    // A size of 0 or less means none is set and becomes 12 points.
    const auto fontSize = [](int16_t size) {
        return "font-size: " + std::to_string(size > 0 ? size : 12) + "pt; ";
    };
    switch (shown.kind) {
        case FormObjectKind::Field: return fontSize(ObjectAs<FieldObject>(object).size);
        case FormObjectKind::Text: return fontSize(ObjectAs<TextObject>(object).size);
        case FormObjectKind::Active: return fontSize(ObjectAs<ActiveObject>(object).size);
        case FormObjectKind::Rect: {
            const ShapeObject& shape = ObjectAs<ShapeObject>(object);
            const Rect rect = PlacedRect(object);
            // The shorthand sets all four borders, so the width rules below must come after it to
            // take effect.
            const std::string border = "border: solid " + ColourText(shape.foreColor) + "; ";
            const std::string zero[] = {" border-top-width: 0px;", " border-bottom-width: 0px;",
                                        " border-right-width: 0px;", " border-left-width: 0px;"};
            // A shape 1 pixel wide is an upright line: the left border draws it at the pen's width
            // and the other three are set to 0. This is tested before the height, so a shape of 1
            // by 1 counts as upright.
            if (rect.right - rect.left == 1)
                return border + "border-left-width: " + std::to_string(shape.penWidth) + "px; " +
                       zero[0] + zero[1] + zero[2];
            // A lying line, drawn by its top border alone at the pen's height.
            if (rect.bottom - rect.top == 1)
                return border + "border-top-width: " + std::to_string(shape.penHeight) + "px; " +
                       zero[3] + zero[1] + zero[2];
            // A box has one border width, the mean of the pen's two sizes rounded down: 1 and 2
            // give 1.
            std::string style =
                border + "border-width: " + std::to_string((shape.penWidth + shape.penHeight) / 2) +
                "px; ";
            if (shape.filled != 0) style += "background: " + ColourText(shape.backColor) + "; ";
            return style;
        }
        default: return {};
    }
}

std::string OverflowStyle(Handle object) {
    const FormObject& shown = ObjectOf(object);
    // Browsers draw input controls at their own size, often larger than the form's rectangle, so
    // these may spill over instead of being cut off.
    if (shown.kind == FormObjectKind::Field || shown.kind == FormObjectKind::Rect)
        return "overflow: visible; ";
    if (shown.kind != FormObjectKind::Active) return "overflow: hidden; ";
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    switch (active.objectType) {
        case active_type::kEnterable:
        case active_type::kButton:
        case active_type::kRadioButton:
        case active_type::kCheckBox:
        case active_type::kPopUpMenu:
        case active_type::kScrollableArea:
        case active_type::kDropDownList:
        case active_type::kComboBox:
        case active_type::kLookPopUpMenu:
        case active_type::kDefaultButton: return "overflow: visible; ";
        case active_type::kNonEnterable: {
            // The block's size is checked before it is read, as `scrollBar` exists only in a block
            // that is long enough.
            const bool scrolls = active.extras != nullptr &&
                                 toolbox::GetHandleSize(active.extras) >= kEmptyObjectExtrasSize &&
                                 BlockAs<ObjectExtras>(active.extras)->scrollBar != 0;
            return scrolls ? "overflow: scroll; " : "overflow: hidden; ";
        }
        default: return "overflow: hidden; ";
    }
}

// A bevel button's block gets no rule, so it is not placed absolutely but stands in the flow of
// the page.
bool HasStyleRule(Handle object) {
    const FormObject& shown = ObjectOf(object);
    return !(shown.kind == FormObjectKind::Active &&
             ObjectAs<ActiveObject>(object).objectType == active_type::kBevelButton);
}

}  // namespace

// Empty when the chain has no background picture. A library picture is addressed by its picture
// number and web number, so 12 and 3 give "/KZimg/KZstatic/12.3". Other pictures are addressed by
// web number, and without relative links the context's number is added so that the request finds
// its context.
std::optional<std::string> BackgroundUrl(Handle chain) {
    const Handle background = FindBackgroundPicture(chain);
    if (background == nullptr) return std::nullopt;
    const PictureObject& picture = ObjectAs<PictureObject>(background);
    const std::string id = std::to_string(picture.webPictureNumber);
    if (picture.kind == FormObjectKind::LibraryPicture)
        return "/KZimg/KZstatic/" + std::to_string(picture.pictureNumber) + "." + id;
    std::string url = LinkStart("KZimg/KZlayout/") + id;
    if (!UsesRelativeLinks())
        url += std::string(kMarkerSegment) + std::to_string(CurrentWeb().contextId) + "." + id;
    return url;
}

bool ChainIsStatic(const FormWindow& window, Handle chain) {
    // The cast is there because ObjectPage holds a window that is not const; nothing in this
    // function changes it.
    const ObjectPage page{.window = const_cast<FormWindow&>(window),
                          .chain = chain,
                          .browserLevel = CurrentWeb().browserLevel};
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        const FormObject& shown = ObjectOf(object);
        if (shown.kind == FormObjectKind::Field) {
            const FieldObject& field = ObjectAs<FieldObject>(object);
            // A field with table 0 belongs to the window's table. The window's field list
            // describes that table alone, so a field of another table is looked up without it.
            const int table = field.table != 0 ? field.table : window.tableNumber;
            if (FieldIsBoolean(field, table == window.tableNumber ? window.tableFields : nullptr))
                return false;
        }
        if (shown.kind != FormObjectKind::Active) continue;
        const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
        // Buttons, lists, tabs and other controls make the chain non-static by their type alone,
        // before it is asked whether they are display only.
        if (type != active_type::kEnterable && type != active_type::kNonEnterable) return false;
        if (!IsDisplayOnly(page, object)) return false;
    }
    return true;
}

namespace {

// The page or part in a grid table, or one object after the other for plain browsers and a single
// object. A list cell of a given width is always a grid of that width.
ResultCode RenderGrid(PageExtent extent, PageCell cell, Handle chain, std::string& buffer,
                      int fixedWidth) {
    PageSource source;
    if (const ResultCode found = FindPageSource(chain, source); found != 0) return found;
    const ObjectPage objects = PageOf(source, cell, CurrentWeb().browserLevel);
    std::string page;
    if (extent == PageExtent::Full) WritePageStart(page, source, browser_level::kTables, {});
    const bool formOpened = WriteFormStart(page, extent, source);

    int count = 0;
    int bottom = 0;
    int right = 0;
    // Measures with the same test that the layouts use to skip objects, so the grid is sized for
    // exactly the objects it will place.
    for (Handle object = source.chain; object != nullptr; object = ObjectOf(object).next) {
        if (object == source.background || !IsRenderableObject(objects, object)) continue;
        ++count;
        bottom = std::max<int>(bottom, ObjectOf(object).rect.bottom);
        right = std::max<int>(right, ObjectOf(object).rect.right);
    }
    // The plain level is tested first and holds for list cells too. At other levels a fixed width
    // forces a grid even for one object or none, so that the cells of a list keep their width;
    // with no objects the grid is a single empty row.
    if (objects.browserLevel == browser_level::kPlain || (count <= 1 && fixedWidth <= 0))
        WriteSequentially(page, extent, objects, source.background);
    else
        WriteGrid(page, objects, source.background, bottom, fixedWidth > 0 ? fixedWidth : right);
    WritePageEnd(page, extent, formOpened, buffer);
    return 0;
}

}  // namespace

ResultCode RenderFormPage32(PageExtent extent, PageCell cell, Handle chain, std::string& buffer) {
    return RenderGrid(extent, cell, chain, buffer, 0);
}

ResultCode RenderListCell(Handle chain, int width, std::string& buffer) {
    if (RunningFormWindow() == nullptr) return kNoFormInContext;
    // At least 1, because RenderGrid takes 0 to mean that the width is measured from the objects.
    return RenderGrid(PageExtent::Partial, PageCell::ListCell, chain, buffer, std::max(width, 1));
}

ResultCode RenderFormPage40(PageExtent extent, PageCell cell, Handle chain, std::string& buffer) {
    PageSource source;
    if (const ResultCode found = FindPageSource(chain, source); found != 0) return found;
    const ObjectPage objects = PageOf(source, cell, browser_level::kHtml40);

    std::string styles;
    std::string blocks;
    int index = 0;
    for (Handle object = source.chain; object != nullptr; object = ObjectOf(object).next) {
        if (object == source.background || !IsRenderableObject(objects, object)) continue;
        const Rect rect = PlacedRect(object);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        if (width <= 0 || height <= 0) continue;
        // Counted before the object is rendered, so one that writes nothing leaves a gap in the
        // names. That does no harm: the rule and its block share the name, and nothing needs the
        // numbers to be unbroken.
        const std::string name = DivName(++index);
        if (HasStyleRule(object)) {
            styles += "DIV." + name + " { position: absolute; top: " + std::to_string(rect.top) +
                      "px; left: " + std::to_string(rect.left) +
                      "px; height: " + std::to_string(height) +
                      "px; width: " + std::to_string(width) + "px; " + KindStyle(object) +
                      OverflowStyle(object);
            AppendLine(styles, "}");
        }
        std::string html;
        if (ObjectOf(object).kind == FormObjectKind::Rect) {
            // A shape has no content of its own: its rule draws the border and fill, and this
            // image stretched to the block's size holds the block open.
            html = "<IMG SRC=" + Quoted("/KZImg/KZtrueres/550") +
                   " HEIGHT=" + Quoted(std::to_string(height)) +
                   " WIDTH=" + Quoted(std::to_string(width)) + ">";
        } else {
            RenderFormObject(html, objects, rect, object);
        }
        if (html.empty()) continue;
        AppendLine(blocks, "<DIV CLASS=" + name + ">");
        blocks += html;
        AppendLine(blocks, "</DIV>");
    }

    std::string page;
    // Written after the loop, since the head needs the rules of all blocks.
    if (extent == PageExtent::Full) WritePageStart(page, source, browser_level::kHtml40, styles);
    const bool formOpened = WriteFormStart(page, extent, source);
    page += blocks;
    WritePageEnd(page, extent, formOpened, buffer);
    return 0;
}

ResultCode RenderFormPage(PageExtent extent, PageCell cell, Handle chain, std::string& buffer) {
    const FormWindow* window = RunningFormWindow();
    if (window == nullptr) return kNoFormInContext;
    const ScopedValue showingForm(CurrentFormState().showingFormForCommand, true);
    WebConnection& web = CurrentWeb();
    const int16_t level = web.browserLevel;
    const bool listForm = window->listMode || cell == PageCell::ListCell;
    // The choice is set on the connection and not just passed on, because ChainIsStatic and
    // RenderGrid read the level from there. It is made anew for each call, as the old level is put
    // back below.
    if (level == browser_level::kUndecided && IsModernBrowser(web) && !listForm)
        web.browserLevel = browser_level::kHtml40;
    // Lists take the table layout even when the connection's level is HTML 4.0.
    const ResultCode result = web.browserLevel == browser_level::kHtml40 && !listForm
                                  ? RenderFormPage40(extent, cell, chain, buffer)
                                  : RenderFormPage32(extent, cell, chain, buffer);
    // Both renderers report failure by their result, so this line is reached then as well and an
    // undecided level stays undecided.
    web.browserLevel = level;
    return result;
}

}  // namespace kz
