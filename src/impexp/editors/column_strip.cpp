/*
 * Keeps a row of headers in step with the session's columns for one direction, edits both, and
 * draws the headers and the sample lines beneath them. Columns and headers are two lists with one
 * index, so an edit that adds or removes a column has to change both; Rebuild then matches their
 * counts and, in fixed-width text, derives pixel widths from character widths. Export edits act on
 * whole columns. An import's columns describe the file, so there the edits move bindings to fields
 * or shift the cuts of a fixed-width line. Hit testing and drawing read the same header widths,
 * and the last selected header is where additions, splits and bindings go.
 */
#include "impexp/editors/column_strip.h"

#include <algorithm>

#include "db/files/structure.h"
#include "foundation/resources.h"
#include "impexp/editors/chooser_texts.h"
#include "impexp/import_table.h"
#include "impexp/transfer_files.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr int16_t kTransferTexts = 440;
constexpr int16_t kNotImportedItem = 10;

// An edge takes the mouse this far inside the header.
constexpr int kEdgeSlop = 4;
// The mark that opens the menu of fields, at the right of the title.
constexpr int kChooserWidth = 14;
constexpr int kChooserTop = 6;
constexpr int kChooserHeight = 6;
constexpr int kChooserInset = 3;
constexpr int kCellInset = 4;
// A fixed-width header holds its characters and this much of margins, up to the widest that a
// header's width can hold: a column of thousands of characters shows its first ones.
constexpr int kFixedMargin = 8;
// Header widths are stored in 16 bits, so a larger one would wrap when it is cast.
constexpr int kWidestFixedHeader = INT16_MAX;
// The field of a fixed-width header's width, under its title: wider for two digits or more, and
// wide enough for the look's frame and font to show a digit.
constexpr int kWidthFieldLeft = 2;
constexpr int kNarrowWidthField = 22;
constexpr int kWideWidthField = 34;
// This counts characters, not pixels: a width of 9 gets the 22-pixel field, a width of 10 the
// 34-pixel one.
constexpr int kWidestNarrowWidth = 9;

// However many lines the file gives, the preview scrolls through no more than this many lines'
// height.
constexpr int kMostPreviewLines = static_cast<int>(ColumnStrip::kSampleLines);

constexpr int kHeaderPoints = 9;
constexpr int kPreviewPoints = 12;
// The title's line begins this far down the header.
constexpr int kTitleTop = 4;

constexpr RGBColor kHeaderColour = RGBColor::From(MakeColor(0xE4, 0xE4, 0xE4));
constexpr RGBColor kSelectedColour = RGBColor::From(MakeColor(0xB8, 0xD0, 0xF0));
constexpr RGBColor kRuleColour = RGBColor::From(MakeColor(0xC0, 0xC0, 0xC0));
constexpr RGBColor kQuietColour = RGBColor::From(MakeColor(0x60, 0x60, 0x60));

void UseHeaderFont() {
    toolbox::SetTextFont(toolbox::GetFontNumber(PString31("Geneva")));
    toolbox::SetTextSize(kHeaderPoints);
    toolbox::SetTextFace({});
}

void UsePreviewFont() {
    toolbox::SetTextFont(toolbox::GetFontNumber(PString31("Courier")));
    toolbox::SetTextSize(kPreviewPoints);
    toolbox::SetTextFace({});
}

// Measures the font that is current, so UsePreviewFont must come first. The two extra pixels hold
// the gap above the text and the rule below it.
int PreviewLineHeight() {
    return toolbox::GetFontInfo().LineHeight() + 2;
}

// Also measures in the current font; the caller sets the header's or the preview's font before any
// text is cut to fit.
int MeasureText(std::string_view text) {
    return toolbox::TextWidth(text);
}

// A text that even cut short does not fit is left out: the header's tip names its column.
void DrawTextIn(const std::string& text, int h, int v, int width) {
    const std::string shown = TruncateToWidth(text, width, MeasureText);
    // The cut text can still be too wide, because TruncateToWidth keeps at least two characters
    // and adds the dots; hence the second measurement.
    if (MeasureText(shown) > width) return;
    toolbox::MoveTo(h, v);
    toolbox::DrawText(shown);
}

// What an import column is bound to, which moves between the headers.
struct Binding {
    TableNumber table = 0;
    FieldNumber fieldNumber = 0;
    std::string variable;
};

Binding BindingOf(const TransferColumn& column) {
    return {column.table, column.fieldNumber, column.variable};
}

// The name, width and type of the column stay as they are. An empty binding, as in Bind(column,
// {}), leaves the column without a source.
void Bind(TransferColumn& column, Binding binding) {
    column.table = binding.table;
    column.fieldNumber = binding.fieldNumber;
    column.variable = std::move(binding.variable);
}

}  // namespace

int PreviewCharacterWidth() {
    const ScopedTextState text;
    UsePreviewFont();
    // One character's width stands for all, as Courier is a fixed-pitch font. It is kept at 1 or
    // more because the resizing code divides by it.
    return std::max(1, toolbox::CharacterWidth('m'));
}

ColumnStrip::ColumnStrip(ImportExportSession& session, TransferDirection direction)
    : session_(session), direction_(direction) {
    Rebuild();
}

// The list itself is handed out, not a copy, so whoever adds or removes columns through it must
// change headers_ alike or call Rebuild.
std::vector<TransferColumn>& ColumnStrip::Columns() {
    return direction_ == TransferDirection::Import ? session_.importColumns
                                                   : session_.exportColumns;
}

const std::vector<TransferColumn>& ColumnStrip::Columns() const {
    return direction_ == TransferDirection::Import ? session_.importColumns
                                                   : session_.exportColumns;
}

bool ColumnStrip::IsFixedWidth() const {
    return session_.formatKind == FormatKind::FormatTextFixed;
}

int ColumnStrip::FixedWidthPixels(const TransferColumn& column) const {
    // A stored width of 0 stands for the session's default width. At 7 pixels a character, 10
    // characters ask for 78 pixels, margins included.
    const int characters = column.width > 0 ? column.width : session_.GetDefaultWidth(column);
    return std::clamp(PreviewCharacterWidth() * characters + kFixedMargin, kNarrowestHeader,
                      kWidestFixedHeader);
}

// Headers that already exist keep their selection and, outside fixed-width text, the width they
// were dragged to; only new ones get the default width. In fixed-width text every header's width
// is worked out again from its column, so character widths must be stored before this runs.
void ColumnStrip::Rebuild() {
    const std::vector<TransferColumn>& columns = Columns();
    headers_.resize(columns.size(), HeaderLayout{.width = kDefaultHeaderWidth});
    if (IsFixedWidth()) {
        for (size_t index = 0; index < columns.size(); ++index)
            headers_[index].width = static_cast<int16_t>(FixedWidthPixels(columns[index]));
    }
    // An index past the end would reach outside headers_ in the methods that trust lastSelected_
    // or anchor_, so it falls back to none.
    if (lastSelected_ >= HeaderCount()) lastSelected_ = -1;
    if (anchor_ >= HeaderCount()) anchor_ = -1;
}

// The sum of the widths before the header; an index at or past the count gives the width of the
// whole row, which HeadersWidth relies on.
int ColumnStrip::HeaderLeft(int header) const {
    int left = 0;
    for (int index = 0; index < header && index < HeaderCount(); ++index)
        left += headers_[static_cast<size_t>(index)].width;
    return left;
}

int ColumnStrip::HeadersWidth() const {
    return HeaderLeft(HeaderCount());
}

int ColumnStrip::HeaderAt(int h) const {
    if (h < 0) return -1;
    int left = 0;
    for (int index = 0; index < HeaderCount(); ++index) {
        // A header's right side belongs to the next one: with widths 50 and 30, h of 49 is header
        // 0 and 50 is header 1. A closed header of no width is never hit, and a point right of the
        // last gives -1.
        left += headers_[static_cast<size_t>(index)].width;
        if (h < left) return index;
    }
    return -1;
}

HeaderPart ColumnStrip::HitPart(int header, Point local) const {
    const int width = Header(header).width;
    // The edges are tested before the height, so a column can also be caught by its edge down in
    // the preview. On a header too narrow for both edges the left one wins.
    if (local.h < kEdgeSlop) return HeaderPart::LeftEdge;
    if (local.h > width - kEdgeSlop) return HeaderPart::RightEdge;
    if (local.v >= HeaderHeight()) return HeaderPart::Inside;
    // The whole slot around the mark opens the menu, not just the triangle: in a header 100 pixels
    // wide the slot begins at 82 and the mark at 85. Below the title's line the same place counts
    // as title.
    const int chooserLeft =
        std::min(width - kEdgeSlop - kChooserWidth, static_cast<int>(ChooserMark(header).left));
    if (local.h >= chooserLeft && local.v < kTitleTop + HeaderLineHeight())
        return HeaderPart::Chooser;
    return HeaderPart::Title;
}

Rect ColumnStrip::ChooserMark(int header) const {
    const int width = Header(header).width;
    const int room = width - 2 * kEdgeSlop;
    // Each row of the triangle is two pixels shorter than the one above and the last is one pixel,
    // so 6 rows need 11 pixels. A header 18 wide has room for 10 pixels, which gives 5 rows and a
    // mark of 9. With no room there are no rows, and the mark is empty.
    const int rows = std::clamp((room + 1) / 2, 0, kChooserHeight);
    const int markWidth = std::max(2 * rows - 1, 0);
    int left = width - kEdgeSlop - kChooserWidth + kChooserInset;
    // In a header too narrow for the usual slot, the mark is centred between the two edges
    // instead.
    if (left < kEdgeSlop) left = kEdgeSlop + (room - markWidth) / 2;
    return Rect(kChooserTop, left, kChooserTop + rows, left + markWidth);
}

// The anchor is the fixed end of a range. Clicks alone and toggles move it, while a range leaves
// it, so a second range click starts from the same header. A range adds to the selection and does
// not clear what was selected outside it.
void ColumnStrip::Select(int header, SelectionClick click) {
    if (header < 0 || header >= HeaderCount()) return;
    HeaderLayout& clicked = headers_[static_cast<size_t>(header)];
    switch (click) {
        case SelectionClick::Alone:
            ClearSelection();
            clicked.selected = true;
            anchor_ = header;
            break;
        case SelectionClick::Toggle:
            clicked.selected = !clicked.selected;
            anchor_ = header;
            break;
        case SelectionClick::Range: {
            // With no anchor there is nothing to extend from, so the click selects the header
            // alone and sets the anchor.
            if (anchor_ < 0) return Select(header, SelectionClick::Alone);
            const auto [first, last] = std::minmax(anchor_, header);
            for (int index = first; index <= last; ++index)
                headers_[static_cast<size_t>(index)].selected = true;
            break;
        }
    }
    // A header toggled off leaves no last selected header, even when others are still selected;
    // additions then go to the end, and splits and bindings to the first column.
    lastSelected_ = clicked.selected ? header : -1;
}

// The anchor stays. Callers that remove or renumber headers reset it themselves.
void ColumnStrip::ClearSelection() {
    for (HeaderLayout& header : headers_) header.selected = false;
    lastSelected_ = -1;
}

bool ColumnStrip::AnySelected() const {
    return std::ranges::any_of(headers_, &HeaderLayout::selected);
}

// Returns the width that the header really got, which may differ from the one asked for, or 0 when
// there is no such header.
int ColumnStrip::ResizeHeader(int header, int width) {
    if (header < 0 || header >= HeaderCount()) return 0;
    if (IsFixedWidth() && direction_ == TransferDirection::Import)
        return MoveFixedImportCut(static_cast<size_t>(header), width);
    width = std::max(width, kNarrowestHeader);
    if (IsFixedWidth()) {
        TransferColumn& column = Columns()[static_cast<size_t>(header)];
        // The width snaps to whole characters, at least one: at 7 pixels a character, 60 pixels
        // give (60 - 8) / 7 = 7 characters, and the header is then sized for those 7, at 57 pixels
        // unless the narrowest header is wider.
        column.width =
            static_cast<int16_t>(std::max(1, (width - kFixedMargin) / PreviewCharacterWidth()));
        width = FixedWidthPixels(column);
    }
    headers_[static_cast<size_t>(header)].width = static_cast<int16_t>(width);
    return width;
}

// An import's columns cut one line of the file: the edge between this column and the next moves,
// and the next column gives what this one takes. A column narrower than one character closes, to
// no character and no width, and so does the next one when the edge passes its far side; the
// drag's end removes them (DropClosedColumns).
int ColumnStrip::MoveFixedImportCut(size_t header, int width) {
    std::vector<TransferColumn>& columns = Columns();
    const size_t next = header + 1;
    const int character = PreviewCharacterWidth();
    // The sum of the two columns stays the same throughout, so the cuts further right do not move.
    // The last column has no neighbour to take from and can only narrow.
    const int both = columns[header].width + (next < columns.size() ? columns[next].width : 0);
    // At 7 pixels a character, columns of 10 and 5 characters dragged to 92 pixels become 12 and
    // 3. Below 15 pixels they become 0 and 15, and far to the right 15 and 0.
    const int characters =
        width < character + kFixedMargin ? 0 : std::min((width - kFixedMargin) / character, both);
    columns[header].width = static_cast<int16_t>(characters);
    headers_[header].width = static_cast<int16_t>(FixedImportPixels(characters));
    if (next < columns.size()) {
        columns[next].width = static_cast<int16_t>(both - characters);
        headers_[next].width = static_cast<int16_t>(FixedImportPixels(both - characters));
    }
    return headers_[header].width;
}

// Unlike FixedWidthPixels, this does not read 0 as the default width and has no lower limit, so a
// column closed in a drag really shows no width.
int ColumnStrip::FixedImportPixels(int characters) {
    if (characters == 0) return 0;
    return std::min(PreviewCharacterWidth() * characters + kFixedMargin, kWidestFixedHeader);
}

// Column and header both start without width. In fixed-width text a Rebuild before the column has
// its characters would show it at the default width, since 0 means that there.
void ColumnStrip::AppendColumn() {
    Columns().push_back({.width = 0});
    headers_.push_back({.width = 0});
}

// Cuts the last selected column, or the first when there is none, and returns the index of the new
// column, or -1 when nothing was split. The left part keeps the binding; the new right part has
// none and ends up selected.
int ColumnStrip::SplitColumn() {
    // A column split from 11 characters on keeps this many; a narrower one halves.
    constexpr int kSplitKeeps = 10;
    constexpr int kNarrowestSplit = 3;
    if (!IsFixedWidth() || direction_ != TransferDirection::Import || headers_.empty()) return -1;
    std::vector<TransferColumn>& columns = Columns();
    const size_t index = lastSelected_ < 0 ? 0 : static_cast<size_t>(lastSelected_);
    const int width = columns[index].width;
    if (width < kNarrowestSplit) return -1;
    // A width of 25 splits into 10 and 15, 11 into 10 and 1, 10 into 5 and 5, and 3 into 2 and 1.
    // The two parts always add up to the old width, so later columns still read the same
    // characters.
    const int given = width > kSplitKeeps ? width - kSplitKeeps : width / 2;
    columns[index].width = static_cast<int16_t>(width - given);
    const auto after = static_cast<std::ptrdiff_t>(index) + 1;
    columns.insert(columns.begin() + after, TransferColumn{.width = static_cast<int16_t>(given)});
    // The default width only fills the place; Rebuild sets the real one from the new column's
    // characters.
    headers_.insert(headers_.begin() + after, HeaderLayout{.width = kDefaultHeaderWidth});
    Rebuild();
    const int added = static_cast<int>(after);
    Select(added, SelectionClick::Alone);
    return added;
}

void ColumnStrip::DropClosedColumns() {
    if (!IsFixedWidth() || direction_ != TransferDirection::Import) return;
    std::vector<TransferColumn>& columns = Columns();
    bool dropped = false;
    // Going from the end keeps the indexes still to visit valid after an erase. One column always
    // stays, even if it is closed.
    for (size_t index = columns.size(); index-- > 0;) {
        if (columns[index].width != 0 || columns.size() <= 1) continue;
        columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(index));
        headers_.erase(headers_.begin() + static_cast<std::ptrdiff_t>(index));
        dropped = true;
    }
    // When nothing was closed, the selection is left as it was; otherwise the indexes have shifted
    // and it is dropped.
    if (!dropped) return;
    ClearSelection();
    anchor_ = -1;
    Rebuild();
}

// The rectangle is relative to the header's own corner. With a line height of 12 it runs from 22
// down to 38, and StripHeight, giving 48, leaves 10 pixels under it.
Rect ColumnStrip::WidthFieldRect(int header) const {
    const int characters = Columns()[static_cast<size_t>(header)].width;
    const int width = characters > kWidestNarrowWidth ? kWideWidthField : kNarrowWidthField;
    const int lineHeight = HeaderLineHeight();
    const int top = lineHeight + 10;
    return Rect(top, kWidthFieldLeft, top + lineHeight + 4, kWidthFieldLeft + width);
}

int ColumnStrip::StripHeight() const {
    const int lineHeight = HeaderLineHeight();
    if (HasWidthFields()) return 2 * lineHeight + 24;
    // The strip is four pixels higher once the fields have been shown and hidden again than when
    // they never were.
    return lineHeight + (widthFieldsWereShown_ ? 12 : 8);
}

// An export's columns are independent, so a typed width changes that column alone. An import's
// columns share one line, so the characters gained or lost are settled with the next column.
// Widths that do not fit 16 bits are refused.
TypedWidth ColumnStrip::TypeWidth(int header, int characters) {
    if (!IsFixedWidth() || header < 0 || header >= HeaderCount() || characters < 0 ||
        characters > INT16_MAX)
        return TypedWidth::Refused;
    std::vector<TransferColumn>& columns = Columns();
    const size_t index = static_cast<size_t>(header);
    if (direction_ == TransferDirection::Export) {
        // An exported column cannot be empty; in an import, 0 asks for the column to be removed
        // instead.
        if (characters == 0) return TypedWidth::Refused;
        columns[index].width = static_cast<int16_t>(characters);
        Rebuild();
        return TypedWidth::Taken;
    }
    if (characters == 0) {
        RemoveFixedImportColumn(index);
        return TypedWidth::ColumnRemoved;
    }
    const int old = columns[index].width;
    if (index + 1 < columns.size()) {
        const int both = old + columns[index + 1].width;
        // The next column must keep at least one character: with 10 and 5, typing 12 leaves it 3,
        // and typing 15 is refused.
        if (characters >= both) return TypedWidth::Refused;
        columns[index + 1].width = static_cast<int16_t>(both - characters);
    } else if (characters < old) {
        // The rest of the line becomes a column of its own, bound to nothing yet.
        columns.push_back({.width = static_cast<int16_t>(old - characters)});
        // The new column needs its header at once, so that both lists stay in step; Rebuild then
        // sets its width.
        headers_.push_back({.width = kDefaultHeaderWidth});
    }
    columns[index].width = static_cast<int16_t>(characters);
    Rebuild();
    return TypedWidth::Taken;
}

// The line is cut in one place fewer: the removed column's characters join its neighbour.
void ColumnStrip::RemoveFixedImportColumn(size_t index) {
    std::vector<TransferColumn>& columns = Columns();
    if (columns.size() < 2) return;
    // The next column takes the characters, or the previous one when the last is removed: of 10, 5
    // and 8, removing either the second or the third leaves 10 and 13. The width is added before
    // the erase, while the index still fits the old order. A sole column stays.
    const size_t neighbour = index + 1 < columns.size() ? index + 1 : index - 1;
    columns[neighbour].width =
        static_cast<int16_t>(columns[neighbour].width + columns[index].width);
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(index));
    headers_.erase(headers_.begin() + static_cast<std::ptrdiff_t>(index));
    ClearSelection();
    anchor_ = -1;
    Rebuild();
}

void ColumnStrip::ShowWidthFields(bool shown) {
    // Remembers that the fields were visible before they were hidden; it is not cleared here, and
    // StripHeight reads it.
    if (HasWidthFields() && !shown) widthFieldsWereShown_ = true;
    widthFieldsShown_ = shown;
}

// The target is the column's final index: in A B C D, moving 0 to 2 gives B C A D, and moving 3 to
// 1 gives A D B C.
void ColumnStrip::MoveColumn(int from, int to) {
    if (from < 0 || to < 0 || from >= HeaderCount() || to >= HeaderCount() || from == to) return;
    const auto rotate = [&](auto& items) {
        const auto first = items.begin() + from;
        const auto target = items.begin() + to;
        if (from < to) {
            std::rotate(first, first + 1, target + 1);
        } else {
            std::rotate(target, first, first + 1);
        }
    };
    std::vector<TransferColumn>& columns = Columns();
    if (direction_ == TransferDirection::Export) {
        rotate(columns);
        rotate(headers_);
    } else {
        // An import's columns keep their names, widths and places, as these belong to the file;
        // only the bindings change places. They are copied out first so that none is overwritten
        // before it has moved.
        std::vector<Binding> bindings;
        for (const TransferColumn& column : columns) bindings.push_back(BindingOf(column));
        rotate(bindings);
        for (size_t index = 0; index < columns.size(); ++index)
            Bind(columns[index], std::move(bindings[index]));
        ClearSelection();
        // The headers were not rotated here, so the selection is set by hand to follow the moved
        // binding.
        headers_[static_cast<size_t>(to)].selected = true;
    }
    lastSelected_ = to;
    anchor_ = to;
}

// The column goes after the last selected one, or at the end, and is then selected itself, so
// columns added one after another stay in the order they were added. Returns false, with nothing
// changed, for a field that does not exist or is a subtable.
bool ColumnStrip::AddExportColumn(TransferColumn column) {
    if (column.IsFieldSource()) {
        const FieldDescriptor* field = FindField(column.table, column.fieldNumber);
        if (field == nullptr || field->type == FieldType::Subtable) return false;
        // The structure decides the type of a field's column, whatever the caller filled in.
        column.type = field->type;
    }
    std::vector<TransferColumn>& columns = session_.exportColumns;
    const size_t place =
        lastSelected_ < 0 ? columns.size() : static_cast<size_t>(lastSelected_) + 1;
    // The default is stored in the column now, and before the move below empties the local copy.
    if (IsFixedWidth() && column.width == 0) column.width = session_.GetDefaultWidth(column);
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(place), std::move(column));
    headers_.insert(headers_.begin() + static_cast<std::ptrdiff_t>(place),
                    HeaderLayout{.width = kDefaultHeaderWidth});
    Rebuild();
    Select(static_cast<int>(place), SelectionClick::Alone);
    return true;
}

void ColumnStrip::BindColumnToField(int header, TableNumber table, FieldNumber field) {
    if (header < 0 || header >= HeaderCount()) return;
    TransferColumn& column = Columns()[static_cast<size_t>(header)];
    if (direction_ == TransferDirection::Import) {
        if (field == 0) return Bind(column, {});
        // BindSelectedColumn works on the last selected header, so this one is selected first.
        Select(header, SelectionClick::Alone);
        return BindSelectedColumn(table, field);
    }
    const FieldDescriptor* descriptor = FindField(table, field);
    if (descriptor == nullptr || descriptor->type == FieldType::Subtable) return;
    Bind(column, {table, field, {}});
    column.type = descriptor->type;
    // The old format was chosen for the former source, whose type may differ. The default width is
    // asked for only after type and format are set, since the column is passed to it.
    column.formatText.clear();
    column.formatNumber = 0;
    if (IsFixedWidth()) column.width = session_.GetDefaultWidth(column);
    Rebuild();
}

void ColumnStrip::BindSelectedColumn(TableNumber table, FieldNumber field) {
    std::vector<TransferColumn>& columns = session_.importColumns;
    if (columns.empty()) return;
    const size_t target = lastSelected_ < 0 ? 0 : static_cast<size_t>(lastSelected_);
    // A field fills from one column at most, so any column that had it lets it go. This comes
    // before the new binding, which it would otherwise wipe out again.
    for (TransferColumn& column : columns) {
        if (column.table == table && column.fieldNumber == field) Bind(column, {});
    }
    Bind(columns[target], {table, field, {}});
}

void ColumnStrip::DeleteSelectedColumns() {
    std::vector<TransferColumn>& columns = Columns();
    for (int header = HeaderCount() - 1; header >= 0; --header) {
        if (!headers_[static_cast<size_t>(header)].selected) continue;
        if (direction_ == TransferDirection::Import && IsFixedWidth()) {
            RemoveFixedImportColumn(static_cast<size_t>(header));
            continue;
        }
        if (direction_ == TransferDirection::Export) {
            // A whole column goes, together with its header; as the loop runs from the right, the
            // headers still to visit keep their indexes.
            columns.erase(columns.begin() + header);
            headers_.erase(headers_.begin() + header);
            continue;
        }
        // The file still has all its columns, so the later bindings move one place left and the
        // last column is left unbound: of A B C D, deleting B gives A C D and none.
        for (size_t index = static_cast<size_t>(header); index + 1 < columns.size(); ++index)
            Bind(columns[index], BindingOf(columns[index + 1]));
        Bind(columns.back(), {});
    }
    ClearSelection();
    anchor_ = -1;
    Rebuild();
}

void ColumnStrip::DeleteAllColumns() {
    if (direction_ == TransferDirection::Export) {
        session_.exportColumns.clear();
    } else {
        // An import's columns stay, since they stand for what the file holds; they only lose their
        // bindings.
        for (TransferColumn& column : session_.importColumns) Bind(column, {});
    }
    ClearSelection();
    anchor_ = -1;
    Rebuild();
}

std::string ColumnStrip::Title(int header) const {
    const TransferColumn& column = Columns()[static_cast<size_t>(header)];
    // Each column of the file becomes a field of the table that the import makes.
    if (direction_ == TransferDirection::Import && session_.createTable)
        return ImportFieldNames(Columns())[static_cast<size_t>(header)].ToString();
    if (!column.HasSource()) return GetIndStringCached(kTransferTexts, kNotImportedItem).ToString();
    std::string title = ColumnTitle(column);
    // The table is named only when it is not the session's own, so fields of that table show their
    // bare title.
    if (column.IsFieldSource() && column.table != session_.tableNumber &&
        IsTableNumber(column.table))
        title = std::string(TableName(column.table)) + " " + title;
    return title;
}

std::string ColumnStrip::TipText(int header) const {
    const TransferColumn& column = Columns()[static_cast<size_t>(header)];
    const FieldDescriptor* field =
        column.IsFieldSource() ? FindField(column.table, column.fieldNumber) : nullptr;
    // Without a known field there is no table or length to tell, and with a new table the field
    // does not exist yet, so the title serves as the tip.
    if (field == nullptr || (direction_ == TransferDirection::Import && session_.createTable))
        return Title(header);
    std::string tip = std::string(TableName(column.table)) + " " + ColumnTitle(column);
    // An alpha field of 20 characters ends with (20).
    if (field->type == FieldType::Alpha) tip += " (" + std::to_string(field->alphaLength) + ")";
    return tip;
}

void ColumnStrip::DrawHeader(int header, const Rect& rect) const {
    toolbox::SetForegroundColor(Header(header).selected ? kSelectedColour : kHeaderColour);
    toolbox::PaintRect(rect);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::FrameRect(rect);
    // The mark of the menu of fields: a small triangle pointing down.
    const Rect mark = ChooserMark(header);
    for (int row = 0; row < mark.Height(); ++row) {
        const int top = rect.top + mark.top + row;
        toolbox::MoveTo(rect.left + mark.left + row, top);
        // Each row starts one pixel further right and ends one further left; an empty mark gives
        // no rows, and nothing is drawn.
        toolbox::LineTo(rect.left + mark.right - 1 - row, top);
    }
    UseHeaderFont();
    const int ascent = toolbox::GetFontInfo().ascent;
    // The title stops short of the mark: in a header 100 pixels wide it gets 78 pixels from 4 on,
    // ending 3 pixels before the mark at 85.
    const int width = std::min(rect.Width() - 2 * kCellInset - kChooserWidth,
                               mark.left - kChooserInset - kCellInset);
    DrawTextIn(Title(header), rect.left + kCellInset, rect.top + kTitleTop + ascent, width);
    // With its width field, an import header also names the file's own column, which it reads,
    // beside the field.
    const TransferColumn& column = Columns()[static_cast<size_t>(header)];
    if (direction_ == TransferDirection::Export || column.name.empty() || !HasWidthFields()) return;
    const Rect field = WidthFieldRect(header);
    const int left = rect.left + field.right + kCellInset;
    toolbox::SetForegroundColor(kQuietColour);
    DrawTextIn(column.name, left, rect.top + field.top + ascent + 2, rect.right - left);
    toolbox::SetForegroundColor(kBlackColor);
}

int ColumnStrip::PreviewHeight() const {
    const ScopedDrawingState state;
    // The font must be set before measuring, so that the height agrees with the lines that
    // DrawSamples draws.
    UsePreviewFont();
    const int lineHeight = PreviewLineHeight();
    return std::min(static_cast<int>(samples_.size()), kMostPreviewLines) * lineHeight;
}

// Only the lines in the frame are drawn, from the first that the scroll position shows.
void ColumnStrip::DrawSamples(const Rect& frame, Point scroll) const {
    UsePreviewFont();
    const int lineHeight = PreviewLineHeight();
    const int ascent = toolbox::GetFontInfo().ascent;
    const size_t firstLine = static_cast<size_t>(std::max<int>(0, scroll.v) / lineHeight);
    int top = frame.top + static_cast<int>(firstLine) * lineHeight - scroll.v;
    const int first = frame.left - scroll.h;
    for (size_t line = firstLine; line < samples_.size() && top < frame.bottom; ++line) {
        const TransferRow& row = samples_[line];
        int left = first;
        for (int header = 0; header < HeaderCount() && left < frame.right; ++header) {
            const int width = Header(header).width;
            const size_t index = static_cast<size_t>(header);
            // A line may hold fewer values than there are headers; its missing cells stay blank,
            // but their widths still count.
            if (index < row.size()) {
                DrawTextIn(row[index], left + kCellInset, top + ascent + 1, width - 2 * kCellInset);
            }
            left += width;
        }
        top += lineHeight;
        toolbox::SetForegroundColor(kRuleColour);
        toolbox::MoveTo(frame.left, top - 1);
        // The rule ends with the last column when the columns do not fill the frame.
        toolbox::LineTo(std::min<int>(frame.right, first + HeadersWidth()) - 1, top - 1);
        toolbox::SetForegroundColor(kBlackColor);
    }
    int left = first;
    toolbox::SetForegroundColor(kRuleColour);
    // The column rules run down the whole frame, also below the last sample line.
    for (int header = 0; header < HeaderCount(); ++header) {
        left += Header(header).width;
        toolbox::MoveTo(left - 1, frame.top);
        toolbox::LineTo(left - 1, frame.bottom - 1);
    }
    toolbox::SetForegroundColor(kBlackColor);
}

void ColumnStrip::Draw(StripPart part, const Rect& frame, Point scroll) const {
    const ScopedDrawingState state;
    // Lines and cells that are partly scrolled out draw beyond the frame, so the clipping has to
    // be set before anything is painted.
    toolbox::ClipRect(frame);
    toolbox::ResetPen();
    toolbox::SetForegroundColor(kWhiteColor);
    toolbox::PaintRect(frame);
    toolbox::SetForegroundColor(kBlackColor);
    if (part == StripPart::Headers) {
        // The headers are panes of their own; the row draws the line under them.
        toolbox::MoveTo(frame.left, frame.bottom - 1);
        toolbox::LineTo(frame.right - 1, frame.bottom - 1);
    } else {
        DrawSamples(frame, scroll);
    }
}

// What Draw paints between opening and closing is recorded instead of shown. The frame starts at
// 0, 0, so the scroll position alone decides which part is seen. Gives null when no picture could
// be opened.
Handle ColumnStrip::Picture(StripPart part, int width, int height, Point scroll) const {
    const Rect frame(0, 0, height, width);
    Handle picture = toolbox::OpenPicture(frame);
    if (picture == nullptr) return nullptr;
    Draw(part, frame, scroll);
    toolbox::ClosePicture();
    return picture;
}

Handle ColumnStrip::HeaderPicture(int header) const {
    const Rect frame(0, 0, HeaderHeight(), Header(header).width);
    Handle picture = toolbox::OpenPicture(frame);
    if (picture == nullptr) return nullptr;
    {
        // The inner block ends the drawing state before the picture is closed, as Draw's own does
        // when it returns in Picture.
        const ScopedDrawingState state;
        toolbox::ClipRect(frame);
        toolbox::ResetPen();
        DrawHeader(header, frame);
    }
    toolbox::ClosePicture();
    return picture;
}

// The title, the width fields, the strip's height and the hit testing all build on this one
// measurement, so they stay aligned when the font's height differs.
int HeaderLineHeight() {
    const ScopedTextState text;
    UseHeaderFont();
    return toolbox::GetFontInfo().LineHeight();
}

}  // namespace kz
