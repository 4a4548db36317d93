// The record-list page: the output form's header area, a table with one row for each record of
// the page shown (each opened by the picture link at its start), links to the other pages, and the
// footer area. The form's objects are split into header cells, row cells and the two areas by the
// rectangles and vertical lines that the form draws its columns with.
#include <algorithm>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/lists/list_rows.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "foundation/window/object_extras.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/standard_types.h"
#include "shell/resources/res_file.h"
#include "web/http/reply_text.h"
#include "web/http/web_text.h"
#include "web/pages/form_objects_html.h"
#include "web/pages/form_pages.h"
#include "web/pages/page_frame.h"
#include "web/server/web_connection.h"

namespace kz {
namespace {

constexpr int16_t kListPageTexts = 26;
constexpr int16_t kDoneTitleItem = 4;
constexpr int16_t kRowPicture = 996;
constexpr int kSplitMargin = 3;
constexpr int kVerticalLineWidth = 5;

std::string Quoted(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}

Rect Ordered(const Rect& rect) {
    return {std::min(rect.top, rect.bottom), std::min(rect.left, rect.right),
            std::max(rect.top, rect.bottom), std::max(rect.left, rect.right)};
}

bool Meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void MoveBy(Handle object, int dv, int dh) {
    Rect& rect = ObjectOf(object).rect;
    rect.top = static_cast<int16_t>(rect.top + dv);
    rect.bottom = static_cast<int16_t>(rect.bottom + dv);
    rect.left = static_cast<int16_t>(rect.left + dh);
    rect.right = static_cast<int16_t>(rect.right + dh);
}

// Appends to a chain kept with its last object.
struct ChainBuilder {
    Handle* head;
    Handle last = nullptr;

    void Append(Handle object) {
        ObjectOf(object).next = nullptr;
        if (last == nullptr) {
            Handle walk = *head;
            while (walk != nullptr && ObjectOf(walk).next != nullptr) walk = ObjectOf(walk).next;
            last = walk;
        }
        if (last == nullptr)
            *head = object;
        else
            ObjectOf(last).next = object;
        last = object;
    }
};

void Append(ListColumns& columns, size_t entry, Handle object) {
    ChainBuilder{&columns.chains[entry]}.Append(object);
}

void AddColumn(ListColumns& columns, const Rect& rect) {
    columns.chains.push_back(nullptr);
    columns.columns.push_back(rect);
}

// Each vertical line more than a few pixels inside a column splits it there.
void SplitColumns(ListColumns& columns, const std::vector<Rect>& lines) {
    for (const Rect& line : lines) {
        const int x = line.left;
        for (size_t i = kFirstColumnEntry; i < columns.columns.size(); ++i) {
            const Rect column = columns.columns[i];
            const bool inside = x > column.left + kSplitMargin && x < column.right - kSplitMargin &&
                                line.top < column.bottom && column.top < line.bottom;
            if (!inside) continue;
            columns.columns[i].right = static_cast<int16_t>(x);
            AddColumn(columns, {column.top, static_cast<int16_t>(x), column.bottom, column.right});
            break;
        }
    }
}

void SortColumns(ListColumns& columns) {
    std::vector<size_t> order(columns.columns.size() - kFirstColumnEntry);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i + kFirstColumnEntry;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return columns.columns[a].left < columns.columns[b].left;
    });
    ListColumns sorted;
    sorted.chains = {columns.chains[kHeaderAreaEntry], columns.chains[kFooterAreaEntry]};
    sorted.columns = {columns.columns[kHeaderAreaEntry], columns.columns[kFooterAreaEntry]};
    for (const size_t i : order) AddColumn(sorted, columns.columns[i]);
    columns = std::move(sorted);
}

// The first column that the rectangle meets; 0 for none.
size_t ColumnMeeting(const ListColumns& columns, const Rect& rect) {
    for (size_t i = kFirstColumnEntry; i < columns.columns.size(); ++i) {
        if (Meet(columns.columns[i], rect)) return i;
    }
    return 0;
}

bool IsFooterButton(Handle object) {
    if (ObjectOf(object).kind != FormObjectKind::Active) return false;
    switch (ObjectAs<ActiveObject>(object).objectType) {
        case active_type::kButton:
        case active_type::kInvisibleButton:
        case active_type::kAreaButton:
        case active_type::kBevelButton:
        case active_type::kDefaultButton: return true;
        default: return false;
    }
}

// The button that accepts the list when its footer has none: a post carries "zzzdone".
Handle NewDoneButton() {
    const Handle button = NewActiveObject();
    if (button == nullptr) return nullptr;
    ActiveObject& active = ObjectAs<ActiveObject>(button);
    active.objectType = active_type::kButton;
    active.rect = {5, 5, 50, 50};
    active.size = 12;
    active.variableName = "zzzdone";
    active.format = GetIndStringCached(kListPageTexts, kDoneTitleItem).View();
    return button;
}

const FormListEntry* OutputFormOf(const FormWindow& window) {
    if (window.tableFields == nullptr || window.tableFields->formList == nullptr) return nullptr;
    const TableFormList& forms = *window.tableFields->formList;
    const int chosen = window.subtableNode != nullptr ? window.subtableNode->outputForm : 0;
    return forms.Find(chosen != 0 ? chosen : forms.defaultOutputForm);
}

// Writes the header or footer area as a part of a page, when it has objects.
void WriteArea(std::string& page, Handle chain) {
    if (chain == nullptr) return;
    std::string area;
    if (RenderFormPage(PageExtent::Partial, PageCell::ListCell, chain, area) == 0) page += area;
}

// Writes the column's cell, its objects as wide as the column. A column without objects still has
// its cell, empty, so that the cells after it stay under their titles.
void WriteCell(std::string& page, const ListColumns& columns, size_t column, std::string_view open,
               std::string_view close) {
    AppendLine(page, open);
    const Rect& rect = columns.columns[column];
    std::string cell;
    if (columns.chains[column] != nullptr &&
        RenderListCell(columns.chains[column], rect.right - rect.left, cell) == 0)
        page += cell;
    AppendLine(page, close);
}

std::string RowPictureTag(const WebConnection& web) {
    const bool builtIn = web.builtInRowPicture || web.rowPicture == 0;
    const int16_t id = builtIn ? kRowPicture : web.rowPicture;
    std::string tag = "<IMG Src=" + Quoted(builtIn ? "/KZimg/KZtrueres/996"
                                                   : "/KZimg/kzres/" + std::to_string(id));
    const Handle picture =
        builtIn ? toolbox::GetResource(kPictureType, id) : ResFileGetResource(kPictureType, id);
    if (picture != nullptr) {
        const Rect frame = PictureFrame(picture);
        tag += " Width=" + Quoted(std::to_string(frame.right - frame.left)) +
               " Height=" + Quoted(std::to_string(frame.bottom - frame.top));
    }
    return tag + " Border=" + Quoted("0");
}

// The links to the pages of the selection, at most `mostLinks` of them: those of the run of pages
// that holds the page shown, with a link to the run before it and one to the run after it, so
// that every record can be reached.
void WritePageLinks(std::string& page, int32_t records, int32_t rowsPerPage, int32_t first,
                    int32_t mostLinks) {
    if (rowsPerPage <= 0 || records <= rowsPerPage) return;
    const int32_t pages = (records - 1) / rowsPerPage + 1;
    const int32_t run = std::max(mostLinks, 1);
    const int32_t shown = first / rowsPerPage + 1;
    const int32_t start = (shown - 1) / run * run + 1;
    const int32_t end = std::min(pages, start + run - 1);
    const auto link = [&](int32_t k, std::string_view text) {
        page +=
            "<A Href=" + Quoted(LinkStart("KZDisplaySel/") + std::to_string(k) + MarkerSuffix()) +
            ">" + std::string(text) + "</A> ";
    };
    if (start > 1) link(start - 1, "&lt;&lt;");
    for (int32_t k = start; k <= end; ++k) {
        if (k == shown) {
            page += std::to_string(k) + " ";
            continue;
        }
        link(k, std::to_string(k));
    }
    if (end < pages) link(end + 1, "&gt;&gt;");
}

}  // namespace

Handle CopyFormObject(Handle object) {
    if (object == nullptr) return nullptr;
    const Handle copy = toolbox::CopyHandle(object);
    if (copy == nullptr) return nullptr;
    ObjectOf(copy).next = nullptr;
    ObjectOf(copy).selected = 0;
    const auto duplicate = [](Handle& handle) {
        if (handle != nullptr) handle = toolbox::CopyHandle(handle);
    };
    switch (ObjectOf(copy).kind) {
        case FormObjectKind::Field: {
            FieldObject& field = ObjectAs<FieldObject>(copy);
            field.runState = nullptr;
            duplicate(field.extras);
            break;
        }
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: {
            TextObject& text = ObjectAs<TextObject>(copy);
            text.savedText = nullptr;
            text.savedTextLength = 0;
            duplicate(text.text);
            break;
        }
        case FormObjectKind::Active: {
            ActiveObject& active = ObjectAs<ActiveObject>(copy);
            duplicate(active.extras);
            duplicate(active.valueList);
            active.nextInGroup = nullptr;
            active.groupLast = 1;
            active.runValue = active.runHandle = active.runHandle2 = nullptr;
            active.choiceHierList = active.registeredHierList = nullptr;
            break;
        }
        case FormObjectKind::Picture: duplicate(ObjectAs<PictureObject>(copy).picture); break;
        case FormObjectKind::LibraryPicture: ObjectAs<PictureObject>(copy).picture = nullptr; break;
        default: break;
    }
    return copy;
}

void SortObjectChain(Handle& chain) {
    std::vector<Handle> objects;
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next)
        objects.push_back(object);
    // b goes before a when it lies wholly above a, or starts no lower and further left.
    const auto before = [](Handle aObject, Handle bObject) {
        const Rect a = Ordered(ObjectOf(aObject).rect);
        const Rect b = Ordered(ObjectOf(bObject).rect);
        return b.bottom + 1 < a.top || (b.top <= a.top + 1 && b.left < a.left);
    };
    // The rule is no strict order; the passes are bounded so that no chain can keep them going.
    const size_t mostPasses = objects.size() * objects.size() + 1;
    for (size_t pass = 0; pass < mostPasses; ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < objects.size(); ++i) {
            if (before(objects[i], objects[i + 1])) {
                std::swap(objects[i], objects[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    chain = objects.empty() ? nullptr : objects.front();
    for (size_t i = 0; i < objects.size(); ++i)
        ObjectOf(objects[i]).next = i + 1 < objects.size() ? objects[i + 1] : nullptr;
}

void DisposeListColumns(ListColumns& columns) {
    for (Handle& chain : columns.chains) DisposeFormObjectList(chain);
    columns = ListColumns{};
}

namespace {

// The lines that part a list form's bands. The footer lies between the break and footer lines; a
// form that sets no footer line shows the band below its detail as its footer, as its list window
// does.
struct ListBands {
    int header = 0;
    int detail = 0;
    int breakLine = 0;
    int footer = 0;
};

ListBands BandsOf(const FormMarkers& markers) {
    const bool ownFooter = markers.footerBottom > markers.breakBottom;
    return {.header = markers.headerBottom,
            .detail = markers.detailBottom,
            .breakLine = ownFooter ? markers.breakBottom : markers.detailBottom,
            .footer = ownFooter ? markers.footerBottom : markers.breakBottom};
}

// The columns that the form's rectangles draw across the detail band and above the header line,
// parted further by its vertical lines. A form that draws no row columns shows its detail band as
// one; a form that draws no header columns titles the row columns from above them.
void MarkColumns(Handle chain, const ListBands& bands, ListColumns& rows, ListColumns& headers) {
    std::vector<Rect> lines;
    int right = 0;
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        const FormObject& shown = ObjectOf(object);
        const Rect rect = Ordered(shown.rect);
        right = std::max<int>(right, rect.right);
        if (shown.kind == FormObjectKind::Line && rect.right - rect.left < kVerticalLineWidth)
            lines.push_back(rect);
        if (shown.kind != FormObjectKind::Rect) continue;
        if (rect.top < bands.detail && rect.bottom > bands.header) {
            Rect column = rect;
            if (column.top < bands.header) column.top = static_cast<int16_t>(bands.header);
            AddColumn(rows, column);
        }
        if (rect.top < bands.header) {
            Rect column = rect;
            if (column.bottom > bands.header) column.bottom = static_cast<int16_t>(bands.header);
            AddColumn(headers, column);
        }
    }
    if (rows.columns.size() == kFirstColumnEntry && bands.detail > bands.header)
        AddColumn(rows, {static_cast<int16_t>(bands.header), 0, static_cast<int16_t>(bands.detail),
                         static_cast<int16_t>(std::max(right, 1))});
    SplitColumns(rows, lines);
    SplitColumns(headers, lines);
    // Each title stands in the header cell of the column under it.
    if (headers.columns.size() == kFirstColumnEntry && bands.header > 0) {
        for (size_t i = kFirstColumnEntry; i < rows.columns.size(); ++i) {
            const Rect& column = rows.columns[i];
            AddColumn(headers, {0, column.left, static_cast<int16_t>(bands.header), column.right});
        }
    }
    SortColumns(rows);
    SortColumns(headers);
}

// Where an object of the form goes: the cell of a column (entry 2 on), the footer (entry 1), or
// the page above the table (entry 0 of the headers). Null for an object that shows nowhere.
struct ObjectPlace {
    ListColumns* target = nullptr;
    size_t entry = 0;
};

ObjectPlace PlaceListObject(Handle object, Handle background, const ListBands& bands,
                            ListColumns& rows, ListColumns& headers) {
    const Rect rect = ObjectOf(object).rect;
    if (object == background) return {&headers, kHeaderAreaEntry};
    if (rect.top < bands.header) return {&headers, ColumnMeeting(headers, rect)};
    if (rect.top < bands.detail) {
        const size_t entry = ColumnMeeting(rows, rect);
        return {entry != 0 ? &rows : nullptr, entry};
    }
    if (rect.top >= bands.breakLine && rect.top < bands.footer) return {&rows, kFooterAreaEntry};
    return {};
}

// A copy of each object that shows on the page joins its place, moved to the cell's or the
// footer's origin.
void DistributeObjects(Handle chain, const ListBands& bands, ListColumns& rows,
                       ListColumns& headers) {
    const Handle background = FindBackgroundPicture(chain);
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (!IsRenderableKind(object, browser_level::kTables, true, false)) continue;
        const ObjectPlace place = PlaceListObject(object, background, bands, rows, headers);
        if (place.target == nullptr) continue;
        const Handle copy = CopyFormObject(object);
        if (copy == nullptr) continue;
        if (place.entry >= kFirstColumnEntry) {
            const Rect& column = place.target->columns[place.entry];
            MoveBy(copy, -column.top, -column.left);
        } else if (place.entry == kFooterAreaEntry) {
            MoveBy(copy, -bands.breakLine, 0);
        }
        Append(*place.target, place.entry, copy);
    }
}

// A footer without a button of its own is given one that ends the list.
void GiveFooterAButton(ListColumns& rows) {
    for (Handle object = rows.chains[kFooterAreaEntry]; object != nullptr;
         object = ObjectOf(object).next) {
        if (IsFooterButton(object)) return;
    }
    if (const Handle button = NewDoneButton()) Append(rows, kFooterAreaEntry, button);
}

}  // namespace

ListColumns BuildListColumns(Handle chain, const FormMarkers& markers, ListColumns& headers) {
    const ListBands bands = BandsOf(markers);
    ListColumns rows;
    DisposeListColumns(headers);
    MarkColumns(chain, bands, rows, headers);
    DistributeObjects(chain, bands, rows, headers);
    GiveFooterAButton(rows);
    for (Handle& column : rows.chains) SortObjectChain(column);
    for (Handle& column : headers.chains) SortObjectChain(column);
    return rows;
}

namespace {

// The document's start, titled after the form, with the header's page above the table as its
// background.
void WriteListPageStart(std::string& page, const FormListEntry* form, const ListColumns& headers,
                        const WebConnection& web) {
    WriteDocTypeLine(page);
    AppendLine(page, "<HTML>");
    WriteHtmlHead(page);
    AppendLine(page, kGeneratorLine);
    page += "<TITLE>" + (form != nullptr && !form->name.empty() ? HtmlEscape(form->name.View(), web)
                                                                : ApplicationTitle());
    AppendLine(page, "</TITLE>");
    AppendLine(page, kGeneratedPageStyle);
    AppendLine(page, "</HEAD>");
    WriteHtmlBodyStart(page, BackgroundUrl(headers.chains[kHeaderAreaEntry]).value_or(""), {});
}

// The records of the selection that one page shows: all, or a page of the connection's size.
struct RowRange {
    int32_t records = 0;
    int32_t first = 0;
    int32_t shown = 0;
    int32_t perPage = 0;
};

RowRange RowsOfPage(TableNumber table, const WebConnection& web) {
    RowRange range;
    range.records = IsTableNumber(table) ? TableStateOf(table).selection.Count() : 0;
    range.shown = range.records;
    range.perPage = web.rowsPerPage;
    if (range.perPage > 0) {
        range.first = std::clamp(web.firstRow, 0, std::max(range.records - 1, 0));
        range.shown = std::max(std::min(range.perPage, range.records - range.first), 0);
    }
    return range;
}

void WriteHeaderRow(std::string& page, const ListColumns& headers) {
    if (headers.chains.size() < kFirstColumnEntry) return;
    AppendLine(page, "<TR>");
    AppendLine(page, "<TH>");
    AppendLine(page, "</TH>");
    for (size_t i = kFirstColumnEntry; i < headers.chains.size(); ++i)
        WriteCell(page, headers, i, "<TH>", "</TH>");
    AppendLine(page, "</TR>");
}

// One table row for each record of the range, led by the link that opens it, with the record
// loaded while its cells are written.
void WriteRecordRows(std::string& page, const ListColumns& rows, const RowRange& range,
                     TableNumber table, const WebConnection& web) {
    const std::string rowPicture = RowPictureTag(web);
    for (int32_t position = range.first; position < range.first + range.shown; ++position) {
        AppendLine(page, "<TR>");
        LoadListRowRecord(position, GetSelectedRecordNumber(position, table), table);
        AppendLine(page, "<TD>");
        page += "<A Href=" +
                Quoted(LinkStart("KZdisprec/") + std::to_string(position) + MarkerSuffix()) + ">" +
                rowPicture;
        AppendLine(page, "></A>");
        AppendLine(page, "</TD>");
        for (size_t i = kFirstColumnEntry; i < rows.chains.size(); ++i)
            WriteCell(page, rows, i, "<TD>", "</TD>");
        AppendLine(page, "</TR>");
        EndListRowRecord(table);
    }
}

}  // namespace

ResultCode RenderListPage(PageExtent extent, const ListColumns* rows, const ListColumns* headers,
                          std::string& buffer) {
    FormWindow* window = RunningFormWindow();
    if (window == nullptr) return kNoFormInContext;
    const ScopedValue showingForm(CurrentFormState().showingFormForCommand, true);
    const FormListEntry* form = OutputFormOf(*window);
    ListColumns ownRows;
    ListColumns ownHeaders;
    if (rows == nullptr || headers == nullptr) {
        if (form == nullptr || window->pageObjects == nullptr) return kNoFormInContext;
        ownRows = BuildListColumns(window->pageObjects, form->markers, ownHeaders);
        rows = &ownRows;
        headers = &ownHeaders;
    }
    WebConnection& web = CurrentWeb();
    const int16_t level = web.browserLevel;
    if (level == browser_level::kUndecided && IsModernBrowser(web))
        web.browserLevel = browser_level::kHtml40;
    const TableNumber table = window->tableNumber;

    std::string page;
    if (extent == PageExtent::Full) WriteListPageStart(page, form, *headers, web);
    const RowRange range = RowsOfPage(table, web);
    if (IsTableNumber(table)) RunListHeaderDisplayEvents(table);
    if (extent == PageExtent::Full) {
        WriteArea(page, headers->chains[kHeaderAreaEntry]);
        AppendLine(page, "<BR><BR>");
        AppendLine(page, "");
    }
    page += "<TABLE Border Cellpadding=" + Quoted("10");
    AppendLine(page, ">");
    WriteHeaderRow(page, *headers);
    WriteRecordRows(page, *rows, range, table, web);
    if (IsTableNumber(table)) UnloadCurrentRecord(table);
    AppendLine(page, "</TABLE>");
    AppendLine(page, "");
    WritePageLinks(page, range.records, range.perPage, range.first, web.maxPageLinks);
    AppendLine(page, "");
    AppendLine(page, "");
    if (extent == PageExtent::Full) {
        WriteArea(page, rows->chains[kFooterAreaEntry]);
        AppendLine(page, "</BODY>");
        AppendLine(page, "</HTML>");
        WriteHtmlReplyHeader(buffer, static_cast<int64_t>(page.size()));
    }
    buffer += page;
    web.browserLevel = level;
    DisposeListColumns(ownRows);
    DisposeListColumns(ownHeaders);
    return 0;
}

}  // namespace kz
