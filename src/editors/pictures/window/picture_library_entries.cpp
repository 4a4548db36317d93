/*
 * Moves pictures between the store, the open document and the clipboard, and keeps the window's
 * commands in step with them. SelectEntry is the centre: it saves the old picture through
 * ShowEntry, changes shown_, loads the new document and refreshes canvas, size and buttons. Saving
 * must come before shown_ changes, because shown_ names the entry that receives the bytes. The
 * picture and its settings are kept apart in the structure file, and the resource calls run with
 * that file current.
 */
#include "editors/pictures/window/picture_library_window.h"

#include <algorithm>

#include "api/engine_bridge.h"
#include "db/files/structure_file.h"
#include "editors/pictures/window/library_form.h"
#include "editors/pictures/window/picture_canvas.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/resources.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"

namespace kz {
namespace {

constexpr int32_t kKilobyte = 1024;
constexpr const char* kKilobytes = " KO";

}  // namespace

// --- Showing and saving

void PictureLibraryWindow::ShowEntry(Drop drop) {
    // Without a shown entry the edit has nowhere to go and is not saved. Call this before the
    // store's indices or shown_ change.
    if (document_ != nullptr && document_->IsEditing() && shown_ >= 0) SaveShownPicture();
    if (drop == Drop::Document) DropDocument();
}

void PictureLibraryWindow::DropDocument() {
    // The canvas holds a plain pointer to the document, so it must let go before the document is
    // destroyed. Nothing is saved here; ShowEntry does that first when it is wanted.
    if (PictureCanvas* canvas = Canvas()) canvas->SetDocument(nullptr);
    document_.reset();
}

// The user has seen the picture converted and changed it: its settings say so from now on.
void PictureLibraryWindow::SaveShownPicture() {
    document_->EndEdit(EndEditing::Save, Ports::Dispose);
    EditedPicture result = document_->TakeResult();
    // Only a result in a handle can be stored. Any other, or a null handle, leaves the entry's
    // bytes, thumbnail and settings as they were.
    Handle* saved = std::get_if<Handle>(&result);
    if (saved == nullptr || *saved == nullptr) return;
    StorePicture(shown_, BytesOf(*saved));
    // The result is this method's to release, once StorePicture has copied its bytes into the
    // resource.
    toolbox::DisposeHandle(*saved);
    PictureThumbnailItem* thumbnail = ThumbnailOf(shown_);
    if (thumbnail != nullptr && thumbnailPane_ != nullptr)
        thumbnailPane_->DropThumbnail(*thumbnail);
    // Reads the matrix from document_, so the document may be dropped only after this.
    UpdateSettings(shown_, Acceptance::Accepted);
}

// The entry's resource takes the bytes and is written at once; one that cannot grow keeps its own.
void PictureLibraryWindow::StorePicture(int index, const ByteVector& bytes) {
    // Stays in force to the end of the method, so that the resource is fetched, resized and marked
    // with the structure file current.
    const CurrentResFileScope scope(StructureResourceFile);
    Handle resource = store_.GetPicture(index);
    if (resource == nullptr ||
        toolbox::SetHandleSize(resource, static_cast<int32_t>(bytes.size())) != kNoError) {
        return;
    }
    // The bytes are reached only after the resizing, since a handle's block may move when it
    // grows.
    std::ranges::copy(bytes, HandleBytes(resource).begin());
    LastError = MarkResourceChanged(resource, FileUpdate::Now);
}

// The entry's settings take the document's matrix as it now is.
void PictureLibraryWindow::UpdateSettings(int index, Acceptance acceptance) {
    const int16_t id = store_.IdAt(index);
    PictureSettings settings = ReadPictureSettings(StructureResourceFile, id);
    settings.accepted = acceptance == Acceptance::Accepted;
    // Writes the counts straight into the settings read above, so fields not set here keep their
    // stored values.
    document_->GetMatrix(settings.columns, settings.rows, PictureEditDocument::Sizes::Counts);
    settings.matrixDefined = document_->IsMatrixDefined();
    WritePictureSettings(StructureResourceFile, id, settings);
}

void PictureLibraryWindow::SelectEntry(Reload reload) {
    const int selected = SelectedIndex();
    // Selecting the open entry again does nothing unless a reload is forced or no document is
    // open.
    if (selected == shown_ && reload == Reload::IfAnotherEntry && document_ != nullptr) return;
    ShowEntry(Drop::Document);
    // Going from entry 2 to entry 5, ShowEntry has just stored the edit to entry 2; changed any
    // earlier, shown_ would send it to entry 5.
    shown_ = selected;
    cellView_ = false;
    // With nothing selected the document stays null, and the canvas is then given none.
    if (selected >= 0) LoadDocument(selected);
    if (PictureCanvas* canvas = Canvas()) canvas->SetDocument(document_.get());
    ShowDataSize();
    UpdateButtons();
    Redraw();
}

// A picture that cannot be read opens empty, and its stored bytes stay as they are until saved; a
// picture the library lacks opens none.
void PictureLibraryWindow::LoadDocument(int index) {
    const PictureSettings settings = ReadPictureSettings(StructureResourceFile, store_.IdAt(index));
    ByteVector bytes;
    {
        const CurrentResFileScope scope(StructureResourceFile);
        // The bytes are copied, so the document does not depend on the resource or on the current
        // file afterwards.
        bytes = BytesOf(store_.GetPicture(index));
    }
    if (bytes.empty()) return;
    // An entry already accepted opens without the question before its first change; any other
    // asks.
    document_ = std::make_unique<PictureEditDocument>(
        bytes, settings.accepted ? Acceptance::Accepted : Acceptance::Ask);
    document_->SetReadOnly(false);
    document_->DefineMatrix(settings.matrixDefined, settings.columns, settings.rows);
    if (document_->IsDamaged() && TheBridge != nullptr) {
        TheBridge->Alert(EditorMessage(library_message::kUnreadablePicture));
    }
}

// In whole kilobytes of the stored picture.
void PictureLibraryWindow::ShowDataSize() {
    NamedCommand* status =
        palette_ != nullptr ? palette_->GetCommandAt(picture_command::kDataSizeStatus) : nullptr;
    if (status == nullptr) return;
    int32_t bytes = 0;
    if (shown_ >= 0) {
        const CurrentResFileScope scope(StructureResourceFile);
        if (Handle picture = store_.GetPicture(shown_)) bytes = toolbox::GetHandleSize(picture);
    }
    // The division drops the remainder: 5000 bytes show as 4 KO and fewer than 1024 as 0 KO. The
    // stored bytes are measured, so unsaved changes do not count. With no entry shown the text is
    // emptied.
    const std::string text = shown_ >= 0 ? std::to_string(bytes / kKilobyte) + kKilobytes : "";
    status->SetText(palette_, Text255(text, TextEncoding::Mac), Redraw::Later);
}

void PictureLibraryWindow::UpdateButtons() {
    // The Delete button belongs to the form, so it is set before the return for a missing command
    // bar.
    EnableObject(
        library_form::kDeleteButton,
        AvailableIf(store_.Count() > 0 && document_ != nullptr && !document_->IsReadOnly()));
    if (commandBar_ == nullptr) return;
    using namespace library_command;
    const bool editable = document_ != nullptr && !document_->IsReadOnly();
    commandBar_->EnableCommand(kDiscard, document_ != nullptr && document_->IsEditing());
    commandBar_->EnableCommand(kProperties, editable);
    commandBar_->EnableCommand(kMatrix, editable && cellView_);
    // `editable` also guards the access to the document, as it is false when there is none.
    commandBar_->EnableCommand(kInsert, editable && document_->IsMatrixDefined());
    commandBar_->EnableCommand(kRemove, editable && document_->IsMatrixDefined());
    UpdateCellCommands();
}

// The cell view and the moves follow the matrix, and stand still while the cells play; Play is
// offered in the cell view. Outside it the document has no cell to move from.
void PictureLibraryWindow::UpdateCellCommands() {
    using namespace library_command;
    // Relies on UpdateButtons having checked commandBar_.
    const bool matrix =
        document_ != nullptr && !document_->IsReadOnly() && document_->IsMatrixDefined();
    const bool still = matrix && !IsPlaying();
    const CellMoves moves = still ? document_->GetCellMoves() : CellMoves{};
    commandBar_->EnableCommand(kCellView, still);
    // Not tied to `still`: the same command stops the playing, so it must remain available
    // meanwhile.
    commandBar_->EnableCommand(kPlay, matrix && cellView_);
    commandBar_->EnableCommand(kPreviousColumn, moves.left);
    commandBar_->EnableCommand(kNextColumn, moves.right);
    commandBar_->EnableCommand(kPreviousRow, moves.up);
    commandBar_->EnableCommand(kNextRow, moves.down);
}

void PictureLibraryWindow::Redraw() {
    if (PictureCanvas* canvas = Canvas()) canvas->InvalidateAll(Redraw::Later);
    RedrawChangedObjects();
}

// --- The clipboard

void PictureLibraryWindow::EditCopy() {
    Text255 focus;
    GetFocusObjectName(focus);
    // The focus decides what is copied: in the name list the selected entry's stored picture,
    // anywhere else what the canvas copies.
    if (!focus.EqualsCString(library_form::kNameList)) {
        if (PictureCanvas* canvas = Canvas()) canvas->Copy();
        FollowClipboard();
        return;
    }
    const int selected = SelectedIndex();
    if (selected < 0 || TheClipboard == nullptr) return;
    // Stores an edit under way first, so that the bytes read below include it.
    ShowEntry(Drop::Keep);
    ByteVector bytes;
    {
        const CurrentResFileScope scope(StructureResourceFile);
        bytes = BytesOf(store_.GetPicture(selected));
    }
    if (bytes.empty()) return;
    DiscardResult(TheClipboard->Clear(), "the scrap is rewritten next");
    TheClipboard->PutData(kLibraryPictureType, bytes.data(), static_cast<int32_t>(bytes.size()));
    // The save above ended the document's edit and disposed of its ports, so the entry is opened
    // afresh from the store.
    SelectEntry(Reload::Always);
    FollowClipboard();
}

void PictureLibraryWindow::FollowClipboard() {
    if (commandBar_ == nullptr) return;
    commandBar_->FollowClipboard();
    commandBar_->InvalidateAll(Redraw::Later);
}

void PictureLibraryWindow::EditPaste() {
    Text255 focus;
    GetFocusObjectName(focus);
    // In the list a paste offers a new entry through the dialog; elsewhere it goes into the
    // picture on the canvas.
    if (focus.EqualsCString(library_form::kNameList)) return NewFromClipboard();
    if (PictureCanvas* canvas = Canvas()) canvas->Paste();
}

}  // namespace kz
