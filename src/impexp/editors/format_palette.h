// The plug-in area of the import and export editors' forms, "ImportView" and "ExportView", that
// shows the column strip (column_strip.h): a floating palette of the class library holding a
// scroller with both bars, whose column header is the row of headers and whose content is the
// preview. The headers follow the preview sideways; the preview alone scrolls down.
//
//   FloatingPalette* ImportExportDialog::CreateAreaPane(area, record) {
//       return new FormatPalette(*this, area, record);   // the form's area of the dialog's name
//   }
//
// The palette lives as long as the form: the area makes it when the form loads and destroys it
// when the form closes; the dialog forgets it then (StripClosed). A press on the headers runs the
// editor's tracking until the button comes up, inside the area's event, and a width taken from a
// header's field runs the editor's rebuilding of its columns; nothing else here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

enum class Direction : uint8_t;
class ColumnStrip;
class EditControl;
class FormatPalette;
class ImportExportDialog;

// The header of one column, a pane of the row of headers at the column's place. It draws the
// header as the strip lays it out, hands the editor its presses and the mouse over it, and in
// fixed-width text, while the width fields are shown, carries the field of its column's width:
// an edit field bound to a command of the palette, which the editor hears of when a width is
// typed and taken (Return, Enter, or the focus leaving the field).
class ColumnHeader final : public ContainerPane {
public:
    ColumnHeader(ContainerPane* strip, ImportExportDialog& dialog, FormatPalette& view, int header);
    ~ColumnHeader() override;
    // Its field goes with its command before the children are disposed of.
    void Dispose() override;

    int Index() const { return header_; }
    EditControl* WidthField() const { return widthField_; }
    // The field of the width, made bound to the command or shown again, at that place of the
    // header and showing the width; or gone, with its command.
    void AttachWidthField(const Rect& place, int characters);
    void RemoveWidthField();
    // Tab in the width field: the width typed is taken, then the field of the header before or
    // after takes the focus. False when there is none, so that the key leaves the strip. May
    // yield, as taking a width does.
    bool TabToNeighbour(Direction direction);

    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    void ContextClick(const PanePoint& point) override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    void MouseEntered(const PanePoint& point) override;
    void MouseMoved(const PanePoint& point) override;
    void MouseExited(const PanePoint& point) override;

private:
    // A point of the header as a point of the row of headers as it shows.
    Point StripPlace(const PanePoint& point) const;
    int32_t CommandId() const;

    ImportExportDialog& dialog_;
    FormatPalette& view_;
    const int header_;
    EditControl* widthField_ = nullptr;
};

// The row of headers, the scroller's column header: a header pane for each column, side by side
// from its left edge, and a line along its bottom. It takes the focus on a press so that the
// delete key reaches the editor. It hands the editor points of the pane, which the editor maps
// to the headers' own places through the scroll position.
class ColumnHeaderStrip final : public ScrollPane {
public:
    ColumnHeaderStrip(ContainerPane* scroller, ImportExportDialog& dialog,
                      const ColumnStrip& strip);

    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;

    // The modifier keys of the press being handled, as the area's event gave them.
    uint16_t PressModifiers() const;

private:
    ImportExportDialog& dialog_;
    const ColumnStrip& strip_;
};

// The first lines of the file or records, the scroller's content: as wide as the headers and as
// high as its lines. A press in it leaves no column selected.
class SamplePreviewPane final : public ScrollPane {
public:
    SamplePreviewPane(ContainerPane* scroller, ImportExportDialog& dialog,
                      const ColumnStrip& strip);

    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;

private:
    ImportExportDialog& dialog_;
    const ColumnStrip& strip_;
};

class ColumnScroller final : public ScrollViewPane {
public:
    explicit ColumnScroller(ContainerPane* palette);
};

class FormatPalette final : public FloatingPalette {
public:
    // The width fields' commands are numbered from here, one a header in order.
    static constexpr int32_t kFirstWidthCommand = 1000;

    FormatPalette(ImportExportDialog& dialog, const String& area, PaletteAreaEvent& record);
    ~FormatPalette() override;
    // The header panes go with the row of headers.
    void Dispose() override;

    // The editor whose strip it shows.
    ImportExportDialog& Dialog() { return dialog_; }
    ColumnScroller& Scroller() { return *scroller_; }
    ColumnHeaderStrip& HeaderStrip() { return *headerStrip_; }
    SamplePreviewPane& Preview() { return *preview_; }
    // The header panes follow the strip: one for each of its headers, at its place and width,
    // with its width field while the strip shows them; the row of headers takes the strip's
    // height. A pane left over is hidden, not destroyed, since a width typed into its field may be
    // what removed its column.
    void LayOutHeaders();
    int HeaderPaneCount() const { return static_cast<int>(headers_.size()); }
    // The pane of a header, null for none.
    ColumnHeader* HeaderPane(int header) const;
    // The strip no longer shows width fields: every field goes, with its command.
    void RemoveWidthFields();

private:
    ImportExportDialog& dialog_;
    ColumnScroller* scroller_;
    SamplePreviewPane* preview_;
    ColumnHeaderStrip* headerStrip_;
    // Children of the row of headers, destroyed with it.
    std::vector<ColumnHeader*> headers_;
};

}  // namespace kz
