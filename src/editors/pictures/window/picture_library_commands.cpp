/*
 * Carries out the library window's commands: adding pictures, changing the one shown, deleting an
 * entry and moving through or playing its cells. RunLibraryCommand sends each command to its
 * method. A new picture goes through a dialog, then ShowEntry, which stores an edit under way,
 * then AddPicture, which puts it in the store and selects it. Changes to the shown picture go to
 * document_ and, for the matrix and name, also to the stored settings or the store. shown_ is an
 * index in the store, not a place in the sorted list, so it must be reset or reselected when
 * entries go. Methods that change the document hand it to the canvas again before they redraw.
 */
#include "editors/pictures/window/picture_library_window.h"

#include <algorithm>
#include <utility>

#include "api/engine_bridge.h"
#include "db/files/structure_file.h"
#include "editors/pictures/picture_pixels.h"
#include "editors/pictures/window/library_form.h"
#include "editors/pictures/window/picture_canvas.h"
#include "foundation/classlib/arrays/array_declarations.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/files/file_dialog_spec.h"
#include "foundation/classlib/files/win32_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {
namespace {

constexpr int kRefusalBeep = 1;

// A white picture of that size, in memory form.
Handle BlankPicture(int16_t width, int16_t height) {
    std::unique_ptr<DibSectionPort> port = NewWhitePort(width, height);
    // Null here, or from the port below, makes CreateBlankPicture add nothing to the store.
    if (port == nullptr) return nullptr;
    std::unique_ptr<PictureValue> picture = port->GetPicture();
    return picture != nullptr ? picture->DetachHandle() : nullptr;
}

// Cells are numbered in row order.
bool ApplyCellEdit(PictureEditDocument& document, const CellEdit& edit, CellEditKind kind,
                   int16_t columns) {
    using NewCells = PictureEditDocument::NewCells;
    const NewCells cells = edit.blank ? NewCells::Blank : NewCells::Copies;
    const auto cell = [&](int16_t column, int16_t row) {
        // In a matrix of 4 columns, column 2 of row 1 is cell 1 * 4 + 2 = 6. The count must be the
        // one from before the change, as EditCells reads it.
        return static_cast<int16_t>(row * columns + column);
    };
    if (kind == CellEditKind::Insert) {
        switch (edit.what) {
            case CellEditWhat::Cells:
                return document.InsertCells(cell(edit.column, edit.row), edit.count, cells,
                                            cell(edit.sourceColumn, edit.sourceRow));
            case CellEditWhat::Columns:
                return document.InsertColumns(edit.column, edit.count, cells, edit.sourceColumn);
            case CellEditWhat::Rows:
                return document.InsertRows(edit.row, edit.count, cells, edit.sourceRow);
        }
        // Reached only by a value outside the enumeration; false makes EditCells beep.
        return false;
    }
    switch (edit.what) {
        case CellEditWhat::Cells:
            return document.RemoveCells(cell(edit.column, edit.row), edit.count);
        case CellEditWhat::Columns: return document.RemoveColumns(edit.column, edit.count);
        case CellEditWhat::Rows: return document.RemoveRows(edit.row, edit.count);
    }
    return false;
}

}  // namespace

// --- Adding pictures

bool PictureLibraryWindow::AddPicture(const PictureSpec& spec, Handle picture,
                                      Acceptance acceptance) {
    // The name is converted to Mac text first and cut to 31 bytes after that, since the limit of
    // the stored string counts converted bytes. The settings are written only once the store has
    // taken the picture, so a refused one leaves no settings behind.
    MacText31 name;
    name.SetCText(spec.name.c_str(), TextEncoding::Mac);
    PString31 stored;
    stored.Assign(name.ToBytes().substr(0, 31));
    if (!store_.Add(stored, spec.id, picture)) return false;
    AddPictureSettings(StructureResourceFile, spec.id,
                       {.accepted = acceptance == Acceptance::Accepted,
                        .columns = spec.columns,
                        .rows = spec.rows,
                        .matrixDefined = spec.matrix});
    BuildNameList();
    // The list is sorted by name, yet SelectIndex finds an item by its store index, so the new
    // entry is reached as the store's last wherever its name puts it in the list.
    SelectIndex(store_.Count() - 1);
    SelectEntry(Reload::Always);
    return true;
}

void PictureLibraryWindow::NewPicture() {
    NewPictureDialog dialog(nullptr, store_);
    if (dialog.DoModal(0) != 1) return;
    // Must come before the store grows: it saves an edit under way to the entry that shown_ still
    // names. A cancelled dialog returns above, leaving the open picture and its edit alone.
    ShowEntry(Drop::Document);
    CreateBlankPicture(dialog.GetSpec(), Acceptance::Accepted);
}

void PictureLibraryWindow::CreateBlankPicture(const PictureSpec& spec, Acceptance acceptance) {
    if (Handle blank = BlankPicture(spec.width, spec.height)) AddPicture(spec, blank, acceptance);
}

namespace {

// The picture of a picture document that the user chooses; empty when none is chosen or it
// cannot be read. `name` becomes the document's name without its folder and extension.
ByteVector AskPictureDocument(std::string& name) {
    LongArray codes;
    codes.AppendLong(static_cast<int32_t>(kLibraryPictureType));
    ObjectArray descriptions;
    auto description = std::make_unique<MacText255>();
    description->SetCText("Pictures", TextEncoding::Mac);
    descriptions.AppendObject(std::move(description));
    OpenDialogSpec spec(codes, descriptions, FileCodeKind::FileType);
    MacText255 chosen;
    std::unique_ptr<Win32File> file = TheSystem->AskOpenFile(spec, &chosen);
    if (file == nullptr) return {};
    const std::string path = chosen.ToBytes();
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // taken.
    name = path.substr(path.find_last_of("\\/") + 1);
    // Only the last extension goes: "logo.v2.pct" becomes "logo.v2". A name whose only dot comes
    // first, such as ".pct", is kept whole.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    // The type is tested first, so a file of another type is not even opened. The name is already
    // set by now, which is how ImportFile tells an unusable file from a cancelled dialog.
    if (TheSystem->MapExtensionToType(SystemServices::GetExtensionCode(path)) !=
            kLibraryPictureType ||
        file->Open(FileOpenMode::Read) != FileResult{}) {
        return {};
    }
    const int32_t size = file->GetSize();
    ByteVector document(static_cast<size_t>(std::max(size, 0)));
    // Goes in as the bytes wanted and is compared afterwards as the bytes read, so a short read
    // counts as a failure. An empty file fails on its size before anything is read.
    int32_t count = size;
    const bool read =
        size > 0 && file->Read(document.data(), count) == FileResult{} && count == size;
    DiscardResult(file->Close(), "only read: closing it loses nothing");
    return read ? PictureOfDocument(document) : ByteVector{};
}

// The picture stretched into `width` x `height`; as it came when that is its own size, so that
// its data stays as it was. Null when no bitmap of that size can be made.
Handle PictureAtSize(const ByteVector& picture, int16_t width, int16_t height) {
    const Rect frame = PictureFrame(picture);
    if (frame.Width() == width && frame.Height() == height) return NewHandleFrom(picture);
    // At another size the picture is drawn anew: one of 64 x 64 asked for at 32 x 32 fills the
    // bounds of a white 32 x 32 port, and the port's picture replaces the original data.
    std::unique_ptr<DibSectionPort> port = NewWhitePort(width, height);
    if (port == nullptr) return nullptr;
    PictureShape shape(picture.data(), static_cast<int32_t>(picture.size()), PictureFormat::Pict);
    shape.SetBounds(0, 0, width, height);
    port->DrawPicture(shape);
    std::unique_ptr<PictureValue> drawn = port->GetPicture();
    return drawn != nullptr ? drawn->DetachHandle() : nullptr;
}

}  // namespace

void PictureLibraryWindow::ImportFile() {
    if (TheSystem == nullptr) return;
    std::string name;
    const ByteVector picture = AskPictureDocument(name);
    if (picture.empty()) {
        // A name without a picture means that a file was chosen but could not be used, which is
        // worth an alert; a cancelled dialog leaves the name empty and passes in silence.
        if (!name.empty() && TheBridge != nullptr)
            TheBridge->Alert(EditorMessage(library_message::kNotAPictureFile));
        return;
    }
    const Rect frame = PictureFrame(picture);
    PictureSpec proposed;
    proposed.name = name;
    proposed.id = store_.NewId();
    proposed.width = static_cast<int16_t>(frame.Width());
    proposed.height = static_cast<int16_t>(frame.Height());
    OfferPicture(proposed, picture, ChosenSize::DrawnInto);
}

void PictureLibraryWindow::NewFromClipboard() {
    if (TheClipboard == nullptr) return;
    Handle data = TheClipboard->GetData(kLibraryPictureType);
    // The bytes are copied out before the handle is disposed of; from here on only the copy is
    // used.
    const ByteVector picture = BytesOf(data);
    toolbox::DisposeHandle(data);
    if (picture.empty()) return;
    const Rect frame = PictureFrame(picture);
    PictureSpec proposed;
    proposed.name = "From ClipBoard";
    proposed.id = store_.NewId();
    // An empty frame still proposes a size of at least 1 x 1. The size is only shown to the user:
    // with ChosenSize::Ignored the clipboard's bytes are stored unchanged.
    proposed.width = static_cast<int16_t>(std::max(frame.Width(), 1));
    proposed.height = static_cast<int16_t>(std::max(frame.Height(), 1));
    OfferPicture(proposed, picture, ChosenSize::Ignored);
}

// A picture from outside asks before its first change.
void PictureLibraryWindow::OfferPicture(const PictureSpec& proposed, const ByteVector& picture,
                                        ChosenSize size) {
    NewPictureDialog dialog(&proposed, store_);
    if (dialog.DoModal(0) != 1) return;
    ShowEntry(Drop::Document);
    PictureSpec chosen = dialog.GetSpec();
    // The id stays the one that the caller took from the store, whatever the dialog's answer
    // carries.
    chosen.id = proposed.id;
    Handle added = size == ChosenSize::DrawnInto
                       ? PictureAtSize(picture, chosen.width, chosen.height)
                       : NewHandleFrom(picture);
    if (added == nullptr) return;
    AddPicture(chosen, added, Acceptance::Ask);
}

// --- Changing the picture shown

void PictureLibraryWindow::Discard() {
    if (document_ == nullptr || !document_->IsEditing()) return;
    document_->EndEdit(EndEditing::Discard, Ports::Dispose);
    // With no entry shown, the ShowEntry inside SelectEntry has nothing to save to, so the
    // discarded changes cannot reach the store. The entry is then loaded again from its stored
    // bytes.
    shown_ = -1;
    SelectEntry(Reload::Always);
}

// The dialog shows the shown picture's name, id, whole size and matrix; what the user changes there
// goes to the entry's settings, its name and its document, in that order.
void PictureLibraryWindow::Properties() {
    if (document_ == nullptr || shown_ < 0) return;
    // Kept as the state before the dialog; the comparisons below act only on what differs from it.
    const PictureSpec given = SpecOfShown();
    NewPictureDialog dialog(&given, store_);
    if (dialog.DoModal(0) != 1) return;
    const PictureSpec& spec = dialog.GetSpec();
    StoreMatrixSettings(spec);
    if (spec.name != given.name) RenameShown(spec.name);
    if (spec.matrix != given.matrix) {
        // The cell view is left while the matrix is still defined, so that the cells can be joined
        // into one picture before their division is dropped.
        if (!spec.matrix && cellView_) SetCellView(false);
        document_->DefineMatrix(spec.matrix, -1, -1);
    }
    // Done even when the matrix was defined before, since the user may have changed only its
    // counts.
    if (spec.matrix) document_->DefineMatrix(true, spec.columns, spec.rows);
    const bool resized = spec.width != given.width || spec.height != given.height;
    PictureCanvas* canvas = Canvas();
    // The canvas is asked to prepare an edit only when the size differs, so a refusal cannot hold
    // up a change of name or matrix.
    if (resized && canvas != nullptr && canvas->PrepareEdit() != EditReadiness::Refused) {
        ResizeShown(spec);
    }
    if (canvas != nullptr) canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

// Needs an open document and a valid shown_, which Properties checks. The size comes from the
// document and so includes a resize not yet saved, while the matrix comes from the stored
// settings.
PictureSpec PictureLibraryWindow::SpecOfShown() {
    const int16_t id = store_.IdAt(shown_);
    const PictureSettings settings = ReadPictureSettings(StructureResourceFile, id);
    PictureSpec spec;
    spec.name = std::string(store_.NameAt(shown_).View());
    spec.id = id;
    spec.width = document_->GetTotalWidth();
    spec.height = document_->GetTotalHeight();
    spec.matrix = settings.matrixDefined;
    spec.rows = settings.rows;
    spec.columns = settings.columns;
    return spec;
}

void PictureLibraryWindow::StoreMatrixSettings(const PictureSpec& spec) {
    const int16_t id = store_.IdAt(shown_);
    // Read, changed and written back whole, so that the accepted flag survives a change of the
    // matrix.
    PictureSettings settings = ReadPictureSettings(StructureResourceFile, id);
    settings.matrixDefined = spec.matrix;
    settings.rows = spec.rows;
    settings.columns = spec.columns;
    WritePictureSettings(StructureResourceFile, id, settings);
}

// The list is built again in the order of the names, the shown picture still selected.
void PictureLibraryWindow::RenameShown(const std::string& text) {
    PString31 name;
    name.Assign(text.substr(0, library_form::kNameLength));
    DiscardResult(store_.Rename(name, shown_), "a list that cannot be written keeps the old name");
    BuildNameList();
    // Renaming moves the item within the sorted list but leaves its store index alone, so shown_
    // still finds it. After a failed rename the rebuilt list shows the old name.
    SelectIndex(shown_);
}

// A matrix keeps its counts, and each cell is resized to its share of the new size with its
// picture centred; a single picture is scaled into it. A picture that cannot be resized keeps its
// size.
void PictureLibraryWindow::ResizeShown(const PictureSpec& spec) {
    if (spec.matrix) {
        // The size passed for a matrix is that of one cell, so the picture must be cut into cells
        // before Resize and joined after it. In the cell view it is cut already and stays so.
        if (!cellView_) document_->ApplyMatrix(CellMode::OneCell);
        document_->Resize(CellSide(spec.width, spec.columns).value_or(spec.width),
                          CellSide(spec.height, spec.rows).value_or(spec.height),
                          ResizeMode::CellsCentred);
        if (!cellView_) document_->ApplyMatrix(CellMode::Single);
        return;
    }
    // Here the size is that of the whole picture, so the cells are joined first.
    if (cellView_) SetCellView(false);
    document_->Resize(spec.width, spec.height, ResizeMode::Scale);
}

void PictureLibraryWindow::SetCellView(bool on) {
    PictureCanvas* canvas = Canvas();
    // A refusal leaves both the document and cellView_ as they were, so a caller cannot assume
    // that the view has changed.
    if (document_ == nullptr || canvas == nullptr ||
        canvas->PrepareEdit() == EditReadiness::Refused) {
        return;
    }
    canvas->StopPlaying();
    document_->ApplyMatrix(on ? CellMode::OneCell : CellMode::Single);
    // Read back from the document rather than taken from the request: if the document did not go
    // into cells, the window stays out of the cell view and its cell commands stay off.
    cellView_ = on && document_->GetCellMode() == CellMode::OneCell;
    canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

void PictureLibraryWindow::MatrixSettings() {
    PictureCanvas* canvas = Canvas();
    if (document_ == nullptr || !cellView_ || shown_ < 0 || canvas == nullptr) return;
    int16_t columns = 1;
    int16_t rows = 1;
    document_->GetMatrix(columns, rows, PictureEditDocument::Sizes::Counts);
    PictureWizardSettingDialog dialog(columns, rows);
    // Confirming the dialog without the one-cell choice changes nothing, neither settings nor
    // document.
    if (dialog.DoModal(0) != 1 || !dialog.ShowsOneCell()) return;
    const int16_t id = store_.IdAt(shown_);
    PictureSettings settings = ReadPictureSettings(StructureResourceFile, id);
    settings.columns = dialog.GetColumns();
    settings.rows = dialog.GetRows();
    WritePictureSettings(StructureResourceFile, id, settings);
    document_->DefineMatrix(true, dialog.GetColumns(), dialog.GetRows());
    document_->ApplyMatrix(CellMode::OneCell);
    // The dialog keeps the cell inside the matrix.
    document_->SelectCell(dialog.GetCellColumn(), dialog.GetCellRow());
    canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

// Outside the cell view the whole picture is cut into its cells for the change and put together
// again after it.
void PictureLibraryWindow::EditCells(CellEditKind kind) {
    PictureCanvas* canvas = Canvas();
    if (document_ == nullptr || !document_->IsMatrixDefined() || canvas == nullptr ||
        canvas->PrepareEdit() == EditReadiness::Refused) {
        return;
    }
    int16_t columns = 1;
    int16_t rows = 1;
    document_->GetMatrix(columns, rows, PictureEditDocument::Sizes::Counts);
    int16_t column = 0;
    int16_t row = 0;
    document_->GetCell(column, row);
    InsertRemovePictureDialog dialog(columns, rows, kind);
    dialog.SetCurrentCell(column, row);
    if (dialog.DoModal(0) != 1) return;
    if (!cellView_) document_->ApplyMatrix(CellMode::OneCell);
    const bool done = ApplyCellEdit(*document_, dialog.GetEdit(), kind, columns);
    // Joined again even when the change failed, so that the document matches cellView_ on every
    // path past the dialog.
    if (!cellView_) document_->ApplyMatrix(CellMode::Single);
    if (!done) toolbox::SystemBeep(kRefusalBeep);
    canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

void PictureLibraryWindow::DeleteEntry() {
    // Ending the edit may rename an entry and sort the list again, so the selection is read only
    // after it.
    EndNameEdit();
    const int selected = SelectedIndex();
    if (selected < 0 || TheBridge == nullptr ||
        !TheBridge->Confirm(EditorMessage(library_message::kDeleteQuestion))) {
        return;
    }
    // Dropped without saving, as the entry is about to go. shown_ is cleared as well, because
    // after the removal its number could stand for another picture.
    DropDocument();
    shown_ = -1;
    DiscardResult(store_.RemoveAt(selected),
                  "the picture is gone even when the list is not written");
    BuildNameList();
    // Deleting entry 3 selects entry 2, and deleting entry 0 selects the new entry 0. These are
    // store indices, so the neighbour in the sorted list may be another one. In an emptied store
    // SelectIndex does nothing and SelectEntry opens no document.
    SelectIndex(std::max(selected - 1, 0));
    SelectEntry(Reload::Always);
}

// True means that the command is one of the library's, even if it found nothing to do; false is
// left for unknown commands. `value` is used by two commands: a thumbnail's tile number or the
// view wanted.
bool PictureLibraryWindow::RunLibraryCommand(int32_t command, int32_t value) {
    using namespace library_command;
    switch (command) {
        case kSelectThumbnail: {
            // Tiles count from 1 in the order of the names; the item translates its tile into the
            // store index that SelectIndex needs.
            const auto* item = dynamic_cast<PictureThumbnailItem*>(thumbnails_.GetAt(value));
            if (item == nullptr) break;
            SelectIndex(item->GetIndex());
            // Clicking the thumbnail of the open picture must not save and reload it, which would
            // end the edit under way.
            SelectEntry(Reload::IfAnotherEntry);
            break;
        }
        case kSortByName: SortByName(); break;
        case kView:
            SetView(value == kThumbnailsView ? LibraryView::Thumbnails : LibraryView::Names);
            break;
        case kNewPicture: NewPicture(); break;
        case kFromFile: ImportFile(); break;
        case kFromClipboard: NewFromClipboard(); break;
        case kDiscard: Discard(); break;
        case kProperties: Properties(); break;
        case kCellView: SetCellView(!cellView_); break;
        case kMatrix: MatrixSettings(); break;
        case kInsert: EditCells(CellEditKind::Insert); break;
        case kRemove: EditCells(CellEditKind::Remove); break;
        case kPreviousColumn:
        case kNextColumn:
        case kPreviousRow:
        case kNextRow: MoveCell(command); break;
        case kPlay: Play(IsPlaying() ? Playing::Stop : Playing::Start); break;
        case picture_message::kConverted: UpdateButtons(); break;
        default: return false;
    }
    return true;
}

void PictureLibraryWindow::MoveCell(int32_t command) {
    using namespace library_command;
    if (document_ == nullptr) return;
    switch (command) {
        case kPreviousColumn: document_->PreviousColumn(); break;
        case kNextColumn: document_->NextColumn(); break;
        case kPreviousRow: document_->PreviousRow(); break;
        case kNextRow: document_->NextRow(); break;
        default: return;
    }
    // The moves on offer depend on the cell reached, so they are worked out again after each step.
    UpdateButtons();
    Redraw();
}

bool PictureLibraryWindow::IsPlaying() const {
    const PictureCanvas* canvas = Canvas();
    return canvas != nullptr && canvas->IsPlaying();
}

void PictureLibraryWindow::Play(Playing playing) {
    PictureCanvas* canvas = Canvas();
    if (canvas == nullptr) return;
    // A start outside the cell view falls through to stopping, since there are no separate cells
    // to play.
    if (playing == Playing::Start && cellView_) {
        canvas->StartPlaying();
    } else {
        canvas->StopPlaying();
    }
    UpdateButtons();
    Redraw();
}

}  // namespace kz
