// The import and export editors: forms of the program's resources, "ImportView" and
// "ExportView", run as modal dialogs by a form controller over one session. Every change is
// written into the session at once, so a cancelled editor leaves its changes there and the caller
// decides what to keep.
//
// The dialogs know their objects by name: pop-ups of arrays begin with a_, entries and displays
// with v_, check boxes with ck_, radio buttons with r_ and rb_, buttons with b_, lists with l_.
// The column strip is the plug-in area named after the form: its palette (format_palette.h) draws
// the strip and gives the dialog every press on it, and every key while a width is typed into a
// header. Everything here runs in the process that shows the editor; the controller's calls can
// yield.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "impexp/editors/column_strip.h"
#include "impexp/editors/format_palette.h"
#include "impexp/transfer_files.h"
#include "impexp/transfer_settings.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

// Where the field of the list's selected row goes in a fixed-width import: into the selected
// column, or into a new column split from it. Other transfers place it one way only.
enum class FixedWidthPlacement : uint8_t { IntoSelected, SplitFromSelected };

// The event by which a pane of the strip's palette lets the user cancel the editor, or stops him.
constexpr int32_t kEnableCancelEvent = 100;

class ImportExportDialog : public FormController {
public:
    ImportExportDialog(ImportExportSession& session, TransferDirection direction, const char* form,
                       const char* title);
    // Destroys the strip's palette when the engine has not released it, and the lists of tabs
    // and fields.
    ~ImportExportDialog() override;

    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    bool ValidateObjectB(const String& object, int16_t page) override;
    // A double click on the field list adds the row's field, as the button does.
    void OnMouseEvent13(const String& object, int16_t page, int32_t x, int32_t y) override;
    // A row of the field list dropped on the export's strip adds its field, as a double click
    // does.
    void OnDragEvent16(const DragEventInfo& drag) override;

    // For the form's area of the dialog's name: the palette of the strip.
    FloatingPalette* CreateAreaPane(const String& area, PaletteAreaEvent& record) override;
    // kEnableCancelEvent enables the Cancel button (data not 0) or dims it (data 0); no other
    // event is the dialog's.
    bool HandleEngineEvent(Pane* sender, int32_t code, intptr_t data) override;

    // Runs the dialog; true when the user accepted. Yields.
    bool RunModal();

    // What the strip's panes hand over, at points of the row of headers as it shows them -------

    // A press selects, moves or resizes columns until the button comes up, or starts typing into
    // a fixed-width header's width. The right button comes with Control.
    void PressStrip(Point local, EventModifiers modifiers);
    // A width, in characters, typed into the field of a fixed-width header and taken there: the
    // column takes it as the strip allows (ColumnStrip::TypeWidth) and the columns are read
    // again; a width refused, or not a number (-1), beeps and the field shows the old width. May
    // yield, as the rebuilding does.
    void TakeTypedWidth(int header, int characters);
    // The forward delete key removes the selected columns (an import's lose their fields), as
    // Remove does; with none selected it changes nothing.
    void DeleteKeyPressed();
    // The mouse over the strip, or gone from it: the resize cursor on an edge that a drag moves,
    // and after a rest the tip of the header under the mouse.
    void HoverStrip(std::optional<Point> local);
    // A press in the preview leaves no column selected.
    void PressPreview();
    // A part of the strip as a picture of that size, scrolled by `scroll`, the caller's; null when
    // memory is short.
    Handle StripPicture(StripPart part, int width, int height, Point scroll);
    // A header as a picture of its size, the caller's; null when memory is short.
    Handle HeaderPicture(int header);
    // The preview is as wide as the headers and as high as its lines, and the scroller's bars
    // follow.
    void SyncPreviewWidth();
    const ColumnStrip& Strip() const { return strip_; }
    // The area's palette is going with the form.
    void StripClosed(const FormatPalette* palette);
    // The settings document of the session, at the path, as the Save button writes it.
    [[nodiscard]] ResultCode SaveSettingsTo(PStringView path);
    // Reads a settings document into the session and shows it, as the Load button does.
    [[nodiscard]] ResultCode LoadSettingsFrom(PStringView path);

protected:
    // The columns and the preview follow the session again: an import reads its file again, an
    // export takes its first records.
    virtual void RebuildColumns() = 0;
    virtual void FormatChanged(FormatKind now) = 0;
    // The OK button is enabled only for settings that can run.
    virtual bool CanRun() const = 0;
    // The field of the list's selected row: an import binds it to the selected column, or in
    // fixed-width text to one split from it, an export adds a column for it.
    virtual void AddSelectedField(FixedWidthPlacement placement) = 0;
    virtual void RemoveSelectedColumns();
    virtual void FillFormats() = 0;
    virtual void BrowseFile() = 0;
    // A column for every field of the list; an import's columns are the file's.
    virtual void AddAllFields() {}
    // An import may make a new table of its columns instead.
    virtual void CreateTableSwitched() {}
    virtual void NewTableNameChanged() {}
    virtual void LoadDirectionControls() {}
    // The list of the table's fields, under the table's own row; an import that makes a table
    // lists the new fields instead.
    virtual void FillFieldList();
    // The rows of the field list were edited: an import that makes a table renames its columns.
    virtual void FieldRowsEdited() {}

    void UpdateOkButton();
    void RefreshStrip();
    // The first header's width field takes the focus, the strip's area the form's; nothing while
    // the headers carry no width fields.
    void FocusFirstWidthField();
    // The tables as the user sees them: the virtual structure's, in its order and under its
    // titles, when one is defined, else the structure's; invisible tables are not offered.
    void FillTableList();
    // The table of a row of "a_Table", 0 for row 0 and past the last row; the row of a table, 1
    // when it is not listed, 0 when no table is.
    TableNumber TableAtRow(int32_t row) const;
    int32_t RowOfTable(TableNumber table) const;
    void LoadControls();
    // The first page, and the tabs of the pages of further options that the format has while the
    // session's advanced options are on; the tabs hidden while they are off.
    void ShowAdvancedPages();
    // The platform and the delimiters that go with it.
    void ShowPlatform();
    // The page of the form that the tab of that row shows.
    int16_t PageForTab(int32_t row) const;
    // No rows, and no fields offered.
    void ClearFieldList();
    // The field list, as it is now, is what "l_Fields" shows.
    void ShowFieldList();
    // The forms of the table, and the columns of the chosen one when the columns follow a form.
    void FillFormList();
    // The form chosen in "l_Form" becomes the session's.
    void FormListChanged();
    void ColumnsFromForm();
    // While the columns follow a form, the columns the user had set up for the fields are kept,
    // and given back when the fields are chosen again for the same table.
    void SaveColumns();
    // False, and nothing changed, when none were kept for this table.
    bool RestoreColumns();
    void DisposeSavedColumns() { savedColumns_.reset(); }
    void ShowMode();
    // The field of the selected row, as a column bound to it; a column without source when no
    // row, or the table's, is selected.
    TransferColumn SelectedFieldColumn();
    // The table's fields that the list offers, in its order.
    TransferColumn FieldColumn(size_t index) const;
    size_t FieldRowCount() const { return fieldRows_.size(); }
    // The row below the selected one is selected, none after the last row.
    void MoveFieldSelection();
    // The row, from 1; none for 0 or past the last row.
    void SelectFieldRow(int32_t row);
    void ShowFileName();

    ImportExportSession& transfer_;
    const TransferDirection direction_;
    ColumnStrip strip_;
    const char* stripName_;
    // The rows of "l_Fields": the table, with its fields below it; while an import makes a new
    // table, a row for each column, which the user renames its field by editing.
    HierList fieldList_;

private:
    struct Chooser;
    static const std::vector<Chooser>& Choosers();
    void FillDelimiterPresets(const Chooser& chooser);
    void ShowDelimiter(const Chooser& chooser);
    void ShowAllDelimiters();
    bool DelimiterTextChanged(const Chooser& chooser);
    void DelimiterPresetChosen(const Chooser& chooser);
    // True when the object was one of the choosers'.
    bool HandleChooser(const std::string& object);
    void ShowFormatControls();

    struct FormatPopUp;
    static const std::vector<FormatPopUp>& FormatPopUps();
    bool HasFormatPopUp(const FormatPopUp& popUp) const;
    void FillFormatPopUps();
    // The pop-up lists its first items, the structure's named formats when it takes them, then
    // the items of its list up to the first empty one.
    void FillFormatList(const FormatPopUp& popUp, std::vector<std::string>& items);
    // The pop-ups show the formats of the selected columns, and are enabled for their kinds.
    void ShowSelectedFormats();
    // True when the object was a pop-up of formats, which its selected columns took.
    bool ApplyFormat(const std::string& object);
    // A right click on an export header: the header's column takes a format of its kind.
    void ChooseHeaderFormat(int header, Point global);

    // What a change of each object does, by its name.
    void ReactTo(const std::string& object);
    void FormatChosen();
    // The two pop-ups of the notation, one on the page of delimiters and one on the page of fill
    // characters, show the same.
    void NotationChosen();
    void PadNotationChosen();
    void TakeNotation(const char* popUp);
    void TabChosen();
    void AdvancedSwitched();
    void PlatformChosen();
    void DelimitersReset();
    void FirstLineChanged();
    void ColumnTitlesChanged();
    void LineNumbersChanged();
    void TitleChanged();
    void TitleTextChanged();
    void ModeChosen();
    void AllRecordsChosen();
    void SelectionChosen();
    void TableChosen();
    void SaveChosen();
    void LoadChosen();
    void AddFieldChosen();
    // The list's field double-clicked, with the list's selection moved on.
    void AddFieldAndMoveOn(FixedWidthPlacement placement);
    void RemoveChosen();
    void RemoveAllChosen();
    void ColumnSourceChosen();
    void FormChosen();

    // A fixed-width transfer's headers show their width fields while the further options are on.
    void ShowWidthFields();
    // The place of the row of headers in the window; empty before the area has its palette.
    Rect StripRect();
    // How far the headers are scrolled sideways: their own places are the pane's this much to
    // the right.
    int HeaderScroll();
    Point GlobalOfStripPoint(const Rect& strip, Point local);
    void DrawStripNow();
    void ShowEdgeCursor(bool onEdge);
    // From the press, at a point of the strip, until the button comes up.
    void TrackResize(int header, const Rect& strip, Point press);
    void TrackHeader(int header, const Rect& strip, Point press, SelectionClick click);
    void ChooseSource(int header, const Rect& strip, Point press);
    void ChooseNewFieldType(int header, const Rect& strip, Point press);

    std::string separator_;
    // The tabs of "t_Page": a row for each page of the format's map, with the page's title and
    // icon; the row's reference is its place in the map.
    HierList pageList_;
    std::vector<FieldNumber> fieldRows_;
    std::vector<TableNumber> tableRows_;
    struct SavedColumns {
        TableNumber table = 0;
        std::vector<TransferColumn> columns;
    };
    std::optional<SavedColumns> savedColumns_;
    // The items of each pop-up of formats, from its first.
    std::vector<std::vector<std::string>> formatItems_;
    FormatPalette* columnView_ = nullptr;
    bool edgeCursorShown_ = false;
};

class ImportDialog final : public ImportExportDialog {
public:
    // `bytes` are the file's and may be replaced when the user chooses another; `file` holds the
    // file as the settings read it whenever the editor has changed them.
    ImportDialog(ImportExportSession& session, ByteVector& bytes, ImportedFile& file);

    bool OnLoad() override;

private:
    void RebuildColumns() override;
    void FormatChanged(FormatKind now) override;
    bool CanRun() const override;
    void AddSelectedField(FixedWidthPlacement placement) override;
    void FillFormats() override;
    void BrowseFile() override;
    void CreateTableSwitched() override;
    void NewTableNameChanged() override;
    void LoadDirectionControls() override;
    void FillFieldList() override;
    // While a new table is made, the field list shows a row for each column of the file, named
    // as its field will be, which the user may edit.
    void ShowNewTableFields();
    // Each row whose text differs from its column's name renames the column. An empty name, or
    // one that another new field has, beeps and the row shows the column's name again.
    void FieldRowsEdited() override;
    bool MayCreateTable() const;

    ByteVector& bytes_;
    ImportedFile& file_;
};

class ExportDialog final : public ImportExportDialog {
public:
    explicit ExportDialog(ImportExportSession& session);

    bool OnLoad() override;

private:
    void RebuildColumns() override;
    void FormatChanged(FormatKind now) override;
    bool CanRun() const override;
    void AddSelectedField(FixedWidthPlacement placement) override;
    void RemoveSelectedColumns() override;
    void FillFormats() override;
    void BrowseFile() override;
    void AddAllFields() override;
};

// The dialogs' texts are wide; the engine's are Mac Roman.
Text255 MacText(std::string_view text);
std::string MacBytes(const String& text);

// The first records of the export as the file would hold them.
std::vector<TransferRow> ExportSampleRows(const ImportExportSession& session, size_t most);

}  // namespace kz
