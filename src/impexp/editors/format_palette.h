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
// editor's tracking until the button comes up, inside the area's event; nothing else here yields.
#pragma once

#include <cstdint>

#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

class ColumnStrip;
class ImportExportDialog;

// The row of headers, the scroller's column header. It draws the headers as the editor last laid
// them out, takes the focus on a press so that a width typed into a header reaches it, and lets
// the editor take the width typed when the focus leaves. It hands the editor points of the pane,
// which the editor maps to the headers' own places through the scroll position.
class ColumnHeaderStrip final : public ScrollPane {
public:
    ColumnHeaderStrip(ContainerPane* scroller, ImportExportDialog& dialog,
                      const ColumnStrip& strip);

    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    void ContextClick(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;
    void OnLoseFocus(Pane* newFocus) override;
    void MouseEntered(const PanePoint& point) override;
    void MouseMoved(const PanePoint& point) override;
    void MouseExited(const PanePoint& point) override;

private:
    // The modifier keys of the press being handled, as the area's event gave them.
    uint16_t PressModifiers() const;
    // A point of the content as a point of the pane.
    Point PanePlace(const PanePoint& point) const;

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
    FormatPalette(ImportExportDialog& dialog, const String& area, PaletteAreaEvent& record);
    ~FormatPalette() override;

    ColumnScroller& Scroller() { return *scroller_; }
    ColumnHeaderStrip& HeaderStrip() { return *headerStrip_; }
    SamplePreviewPane& Preview() { return *preview_; }

private:
    ImportExportDialog& dialog_;
    ColumnScroller* scroller_;
    SamplePreviewPane* preview_;
    ColumnHeaderStrip* headerStrip_;
};

}  // namespace kz
