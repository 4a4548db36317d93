// The column strip of the import and export editors: a header for each column of the transfer,
// side by side from the left edge, and under the headers the first lines of the file (import) or
// the first records as the export would write them.
//
// The headers follow the session's column list of the direction one for one: header n shows
// column n. An import's columns are the file's, so its headers never come or go with the user's
// work; what moves between them is the binding of a column to a field or variable. An export's
// columns are the user's: added, removed and put in order here.
//
// This is the strip's state and its drawing into the current port, in the frame it is given; the
// plug-in area of the editor's form shows it in a scroller, the headers above the preview, and
// takes its presses (format_palette.h). Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "impexp/transfer_settings.h"
#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

// Where a point lies in a header: on an edge that a drag moves, on its title, on the mark at its
// right that opens the menu of fields, or elsewhere.
enum class HeaderPart : uint8_t {
    LeftEdge = 0,
    RightEdge = 1,
    Title = 2,
    Chooser = 3,
    Inside = 4,
};

// What a width typed into a fixed-width header did to the columns.
enum class TypedWidth : uint8_t { Taken, ColumnRemoved, Refused };

// The two rows of the strip, each drawn by a pane of its own.
enum class StripPart : uint8_t { Headers, Preview };

// How a click on a header changes the selection: alone, toggled (Control), or up to it from the
// header clicked before (Shift).
enum class SelectionClick : uint8_t { Alone, Toggle, Range };

// A header as the strip lays it out; the pane that shows it is the area's (format_palette.h).
struct HeaderLayout {
    int16_t width = 0;  // in pixels
    bool selected = false;
};

class ColumnStrip {
public:
    // A column narrower than this cannot be dragged.
    static constexpr int kNarrowestHeader = 25;
    static constexpr int kDefaultHeaderWidth = 100;
    // How many lines of the file or records the preview holds: one batch of a transfer outside a
    // run, which is as many as the preview's height ever shows.
    static constexpr size_t kSampleLines = 50;

    ColumnStrip(ImportExportSession& session, TransferDirection direction);

    std::vector<TransferColumn>& Columns();
    const std::vector<TransferColumn>& Columns() const;
    TransferDirection Direction() const { return direction_; }

    // One header per column again; the headers that stay keep their widths and selection. In
    // fixed-width text a header is as wide as its column's characters.
    void Rebuild();
    // The preview's lines: the values of each line in column order.
    void SetSamples(std::vector<TransferRow> samples) { samples_ = std::move(samples); }
    const std::vector<TransferRow>& Samples() const { return samples_; }

    int HeaderCount() const { return static_cast<int>(headers_.size()); }
    const HeaderLayout& Header(int header) const { return headers_[static_cast<size_t>(header)]; }
    int HeaderLeft(int header) const;
    // The right edge of the last header; 0 without headers.
    int HeadersWidth() const;
    // The header under the horizontal place, counted from the first header's left; -1 for none.
    int HeaderAt(int h) const;
    HeaderPart HitPart(int header, Point local) const;
    // The mark of the menu of a header's field, in the header: at its right, and in a header too
    // narrow for that, smaller and in the middle between its edges, so that every column's menu
    // can be seen and reached.
    Rect ChooserMark(int header) const;

    void Select(int header, SelectionClick click);
    void ClearSelection();
    // The header selected last, or -1.
    int SelectedHeader() const { return lastSelected_; }
    bool AnySelected() const;

    // The header becomes `width` pixels wide, never below the narrowest; in fixed-width text its
    // column takes the characters that fit, and the header snaps to them. In a fixed-width import
    // the edge between the header and the next moves instead: the next column gives up the
    // characters taken, and either column closes to none (and no width) when the edge comes
    // within a character of its far side. Answers the width.
    int ResizeHeader(int header, int width);
    // A fixed-width import's last edge is dragged against a column of no characters, added here,
    // which takes what the last column gives up.
    void AppendColumn();
    // A fixed-width import's selected column, or the first when none is, gives characters to a
    // new column after it, which is selected alone: from 11 characters on it keeps 10, from 3 to
    // 10 it gives half (rounded down), below 3 nothing is split. Answers the new column's header,
    // or -1.
    int SplitColumn();
    // After a drag, a fixed-width import's columns closed to no characters go, with their fields.
    void DropClosedColumns();
    // A fixed-width column takes the width typed into its header, in characters. An export's
    // column takes any width but 0. An import's columns cut one line of the file, so the next
    // column gives or takes the difference and must keep a character; the last column, made
    // narrower, leaves the rest to a new column after it; 0 removes the column and gives its
    // characters to the next one (the previous one for the last). Refused leaves all as it was.
    TypedWidth TypeWidth(int header, int characters);
    // Fixed-width headers carry the field of their width only while the width fields are shown
    // (the editor's further options are on).
    void ShowWidthFields(bool shown);
    bool WidthFieldsShown() const { return widthFieldsShown_; }
    // Whether the headers carry width fields now: shown, in fixed-width text.
    bool HasWidthFields() const { return widthFieldsShown_ && IsFixedWidth(); }
    // The row of headers: a line of the headers' font and a margin at first, room for the width
    // fields under the title while they are shown, a little more than at first once they were.
    int StripHeight() const;
    // A header is the strip's height less a pixel above and below.
    int HeaderHeight() const { return StripHeight() - 2; }
    // The place of a header's width field in the header: under the title, wider for a width of
    // two digits or more.
    Rect WidthFieldRect(int header) const;

    // The header's column goes to the place of header `to`, the ones between shift over by one.
    // An import moves the column's field or variable, an export the column itself.
    void MoveColumn(int from, int to);

    // A new export column for the field or variable after the selected header (at the end when
    // none is), selected alone. A subtable field is refused: false.
    bool AddExportColumn(TransferColumn column);
    // The selected import column, or the first when none is selected, takes the field; a column
    // that fed it before gives it up. One field feeds at most one column.
    void BindSelectedColumn(TableNumber table, FieldNumber field);
    // An import column's field or variable goes; the export's selected columns are removed.
    // In an import the columns after a removed binding move one file column to the left.
    void DeleteSelectedColumns();
    // The header's column takes the field, or none with field 0: an import's column gives up its
    // field and takes the new one from any column that fed it; an export's column writes the
    // field instead of its own.
    void BindColumnToField(int header, TableNumber table, FieldNumber field);
    void DeleteAllColumns();

    // The header's title: its field's or variable's name, or the text of a column that is not
    // imported.
    std::string Title(int header) const;
    // The header's tip: its field with the table's name always in front and, for an alpha field,
    // its length in parentheses; otherwise its title.
    std::string TipText(int header) const;

    // The height that the preview's lines take, as they are drawn one under the other, so that
    // scrolled to its end the preview shows its last line at its foot; no more than fifty lines'
    // worth however many lines there are.
    int PreviewHeight() const;

    // Draws a part of the strip in `frame` of the current port, scrolled by `scroll`: under the
    // headers the line along the row's bottom, the preview scrolled both ways.
    void Draw(StripPart part, const Rect& frame, Point scroll) const;
    // That part as a picture of the size, the caller's; null when memory is short.
    Handle Picture(StripPart part, int width, int height, Point scroll) const;
    // One header as a picture of its size, as its pane shows it; null when memory is short.
    Handle HeaderPicture(int header) const;

private:
    int FixedWidthPixels(const TransferColumn& column) const;
    static int FixedImportPixels(int characters);
    int MoveFixedImportCut(size_t header, int width);
    bool IsFixedWidth() const;
    void RemoveFixedImportColumn(size_t index);
    void DrawHeader(int header, const Rect& rect) const;
    void DrawSamples(const Rect& frame, Point scroll) const;

    ImportExportSession& session_;
    TransferDirection direction_;
    std::vector<HeaderLayout> headers_;
    std::vector<TransferRow> samples_;
    int lastSelected_ = -1;
    int anchor_ = -1;
    bool widthFieldsShown_ = false;
    bool widthFieldsWereShown_ = false;
};

// The line height of the headers' font.
int HeaderLineHeight();

// The width of one character of the preview's font, with which fixed-width columns are shown.
int PreviewCharacterWidth();

}  // namespace kz
