// The plug-in area of the import and export editors' forms, "ImportView" and "ExportView", that
// shows the column strip (column_strip.h): a floating palette of the class library whose one pane
// draws the strip and hands its presses, moves and keys to the editor.
//
//   FloatingPalette* ImportExportDialog::CreateAreaPane(area, record) {
//       return new FormatPalette(*this, area, record);   // the form's area of the dialog's name
//   }
//
// The palette lives as long as the form: the area makes it when the form loads and destroys it
// when the form closes; the dialog forgets it then (StripClosed). A press on the strip runs the
// editor's tracking until the button comes up, inside the area's event; nothing else here yields.
#pragma once

#include <cstdint>

#include "ui/classlib/panes/pane.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

class ColumnStrip;
class ImportExportDialog;

// The pane of the strip, filling the palette. It draws the strip as the editor last laid it out,
// takes the focus on a press so that a width typed into a header reaches it, and lets the editor
// take the width typed when the focus leaves.
class ColumnStripPane final : public Pane {
public:
    ColumnStripPane(ContainerPane* palette, ImportExportDialog& dialog, const ColumnStrip& strip);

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

    ImportExportDialog& dialog_;
    const ColumnStrip& strip_;
};

class FormatPalette final : public FloatingPalette {
public:
    FormatPalette(ImportExportDialog& dialog, const String& area, PaletteAreaEvent& record);
    ~FormatPalette() override;

    ColumnStripPane& Strip() { return *strip_; }

private:
    ImportExportDialog& dialog_;
    ColumnStripPane* strip_;
};

}  // namespace kz
