// The picture library window: the named pictures of the open structure in a list, and the one
// selected in the editor panel beside it. From here the user makes pictures (blank, from a picture
// file, from the clipboard), renames them and sets their size and matrix of cells, copies and
// deletes them, and edits them cell by cell. A picture's changes are written back to the library
// when another picture is selected or the window closes; every change of the library is written
// to the structure's file at once.
//
// The window runs the engine form "ice_PictureLibrary" modelessly in a process of its own, beside
// the other windows, until the user is done with it; at most one is open. Its objects: the list
// "tList1" of the names, the areas "xmenu" (the command bar) and "r_edit" (the editor palette), the
// buttons "bNew" and "bDelete", the check box "plus" that shows or hides the editor, and the line
// "oSeparator" right of the list, where the window ends while the editor is hidden. Opening and
// every command can yield.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/bridge/controller/form_controller.h"
#include "editors/pictures/picture_edit_document.h"
#include "editors/pictures/picture_library_store.h"
#include "editors/pictures/picture_library_window_calls.h"
#include "editors/pictures/window/matrix_dialogs.h"
#include "editors/pictures/window/picture_dialogs.h"
#include "editors/pictures/window/picture_palettes.h"
#include "editors/pictures/window/picture_thumbnails.h"
#include "foundation/classlib/containers/object_list.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

class EngineTask;

class PictureLibraryWindow final : public FormController, public LibraryCommandHandler {
public:
    // `requestedId` is the picture to show first, when the library has it. The task, when given,
    // is stopped when the window goes.
    PictureLibraryWindow(int16_t requestedId, EngineTask* task);
    ~PictureLibraryWindow() override;

    FloatingPalette* CreateAreaPane(const String& area, PaletteAreaEvent& record) override;
    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    bool ValidateObjectA(const String& object, int16_t page) override;
    bool ValidateObjectB(const String& object, int16_t page) override;
    // However the window closes, the picture shown and the window's settings are saved.
    void Hook8() override;
    void EditCopy() override;
    void EditPaste() override;
    bool RunLibraryCommand(int32_t command, int32_t value) override;
    // The bar's lines follow its rows, and the objects below it its height.
    void OnBarRowsChanged() override;

    // A change made elsewhere. Of the list ('PIC#'): names changed or entries were added. Of a
    // picture ('PICT', by its id): replaced, which the editor shows unless it is being edited, or
    // removed, which selects the entry before it.
    enum class LibraryChange : int16_t { Changed = 1, Removed = 3 };
    void OnLibraryChanged(FourCharCode type, int16_t id, LibraryChange change);

    // Closes the window in its own process, as Done does. From another process the window's task
    // is stopped, and its process closes the window as it ends. Deletes the window. Yields.
    void Close();

    PictureLibraryCommandBar* GetCommandBar() const { return commandBar_; }
    PictureEditorPalette* GetPalette() const { return palette_; }

private:
    enum class Drop { Keep, Document };
    enum class Playing { Start, Stop };
    // When SelectEntry loads the selected entry: only when another is shown, or always.
    enum class Reload { IfAnotherEntry, Always };
    // The names and the thumbnails, both in the order of the names.
    void BuildNameList();
    // Builds the list again in the order of the current names, keeping the selection.
    void SortByName();
    // The command bar's New from the clipboard, after the clipboard may have changed.
    void FollowClipboard();
    // The thumbnail item of the entry and its tile's number from 1, or null and 0.
    PictureThumbnailItem* ThumbnailOf(int index);
    int TileOf(int index);
    int SelectedIndex();
    void SelectIndex(int index);
    // Shows the selected entry in the editor, saving the one shown before.
    void SelectEntry(Reload reload);
    // Saves the shown picture into its resource, and with Drop::Document forgets it.
    void ShowEntry(Drop drop);
    void SaveShownPicture();
    void StorePicture(int index, const ByteVector& bytes);
    void UpdateSettings(int index, Acceptance acceptance);
    // The entry's picture in a new document, with the matrix its settings give.
    void LoadDocument(int index);
    // The editor shows nothing.
    void DropDocument();
    void UpdateButtons();
    void ShowDataSize();
    // The list of names, or the sheet of thumbnails in its place; the bar and the check box show
    // which.
    void ShowView();
    void SetView(LibraryView view);
    void FitCommandBar();
    // The window's width with the editor hidden.
    int32_t NarrowWidth();
    void ShowEditorPanel(EditorPanel panel);
    // The names typed into the list's rows go to the store.
    void TakeEditedNames();
    void EndNameEdit();
    void UpdateCellCommands();
    // The Play button turns the playing of the cells on and off, in the cell view only.
    void Play(Playing playing);
    // One of the four moves of the command bar to the next cell.
    void MoveCell(int32_t command);
    bool IsPlaying() const;
    void Redraw();
    // False when the store cannot add it; the picture is the store's either way.
    bool AddPicture(const PictureSpec& spec, Handle picture, Acceptance acceptance);
    // A white picture of the size that `spec` gives.
    void CreateBlankPicture(const PictureSpec& spec, Acceptance acceptance);
    void NewPicture();
    void OnListChanged();
    void ReloadSelected();
    void RemoveEntryById(int16_t id);
    void ImportFile();
    void NewFromClipboard();
    // What becomes of a picture offered to the library at another size than its own.
    enum class ChosenSize { Ignored, DrawnInto };
    // The new picture dialog proposes the picture; accepted, the picture joins the library under
    // the proposed id, drawn into the size chosen when `size` says so.
    void OfferPicture(const PictureSpec& proposed, const ByteVector& picture, ChosenSize size);
    void Discard();
    void Properties();
    // What the properties dialog starts from.
    PictureSpec SpecOfShown();
    void StoreMatrixSettings(const PictureSpec& spec);
    void RenameShown(const std::string& name);
    void SetCellView(bool on);
    void ResizeShown(const PictureSpec& spec);
    // In the cell view: the matrix's counts and the cell shown.
    void MatrixSettings();
    // With a matrix: cells, columns or rows inserted or removed.
    void EditCells(CellEditKind kind);
    void DeleteEntry();
    void Tell(int16_t message);
    PictureCanvas* Canvas() const;

    PictureLibraryStore store_;
    std::unique_ptr<PictureEditDocument> document_;
    PictureEditorPalette* palette_ = nullptr;
    PictureLibraryCommandBar* commandBar_ = nullptr;
    PictureThumbnailBar* thumbnailBar_ = nullptr;
    PictureThumbnailPane* thumbnailPane_ = nullptr;
    // One for each entry, in the store's order.
    ObjectList thumbnails_;
    int shown_ = -1;
    int16_t requestedId_;
    bool cellView_ = false;
    LibraryWindowSettings settings_;
    EngineTask* task_;
    // Behind "tList1": an item for each entry.
    HierList names_;
};

// The open window, or null.
PictureLibraryWindow* GetPictureLibrary();

}  // namespace kz
