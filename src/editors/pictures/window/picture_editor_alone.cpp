/*
 * Runs the picture editor as a modal form of its own and hands the edited picture back to the
 * caller. The constructor makes a document from the given picture, the form then asks for the
 * palette that holds the canvas, and OnLoadDone joins the document to that canvas. Closing the
 * form either discards the edit or asks whether to keep it, and records an outcome that tells the
 * caller whether there is a result to take. Edit commands go through the palette, while resizing
 * works on the document directly. EditPictureData wraps all this for callers that hold plain
 * bytes.
 */
#include "editors/pictures/window/picture_editor_alone.h"

#include "api/engine_bridge.h"
#include "editors/pictures/picture_library_window_calls.h"
#include "editors/pictures/picture_pixels.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/pictures/window/picture_dialogs.h"
#include "editors/pictures/window/picture_palettes.h"
#include "foundation/classlib/class_library.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr const char* kAloneForm = "ice_EditorAlone";
constexpr const char* kEditorArea = "ext";
constexpr const char* kResizeButton = "bResize";

// A movable modal window with its close box, its zoom box and its title.
constexpr int16_t kAloneWindowKind = 5;

// The class library's messages of the picture editor.
constexpr int16_t kEditorMessages = 551;
constexpr int16_t kKeepChangesQuestion = 1;
constexpr int16_t kUnreadablePicture = 5;

// The kind decides which member of the picture is read. Picture data is copied, so the document
// has a handle of its own and the caller's stays the caller's. An unknown kind or a null member
// gives no document, which is why the other methods test document_ before they use it. Being
// accepted, the documents are converted for editing without a question to the user.
std::unique_ptr<PictureEditDocument> DocumentOf(const EditorPicture& picture) {
    switch (picture.kind) {
        case kEditorPictData:
            if (picture.data == nullptr) return nullptr;
            return std::make_unique<PictureEditDocument>(toolbox::CopyHandle(picture.data),
                                                         Acceptance::Accepted);
        case kEditorPictureValue:
            if (picture.value == nullptr) return nullptr;
            return std::make_unique<PictureEditDocument>(*picture.value, Acceptance::Accepted);
        case kEditorPictureShape:
            if (picture.shape == nullptr) return nullptr;
            return std::make_unique<PictureEditDocument>(*picture.shape, Acceptance::Accepted);
        default: return nullptr;
    }
}

// Without the bridge or the resources no question can be put, and the answer counts as no.
bool UserAgrees(int16_t item) {
    return TheBridge != nullptr && ApplicationResources != nullptr &&
           TheBridge->ConfirmResourceText(*ApplicationResources, kEditorMessages, item);
}

}  // namespace

PictureEditorAloneDialog::PictureEditorAloneDialog(const EditorPicture& picture,
                                                   const String& title)
    : FormController(nullptr, kAloneForm), picture_(picture), document_(DocumentOf(picture)) {
    SetWindowKind(kAloneWindowKind, WindowBoxes::Resizable | WindowBoxes::Zoomable, 1);
    SetTitle(title);
}

// The palette, and the canvas in it, went with the form.
PictureEditorAloneDialog::~PictureEditorAloneDialog() = default;

// Has to come before DoModal, as EditPictureData does it, because OnLoadDone already has the
// picture converted.
void PictureEditorAloneDialog::SetFallbackSize(int16_t width, int16_t height) {
    if (document_ != nullptr) document_->SetFallbackSize(width, height);
}

bool PictureEditorAloneDialog::OnLoad() {
    SetAreaProcedure(kEditorArea, nullptr);
    return true;
}

FloatingPalette* PictureEditorAloneDialog::CreateAreaPane(const String& area,
                                                          PaletteAreaEvent& record) {
    if (!area.EqualsCString(kEditorArea)) return nullptr;
    // The form owns the palette and this class never deletes it. Until the form has asked for this
    // area palette_ is null, hence the tests elsewhere.
    palette_ = new PictureEditorPalette(this, area, &record);
    palette_->KeepRowsDocked();
    return palette_;
}

// A picture that needs no asking becomes a bitmap at once, so that the first click paints.
bool PictureEditorAloneDialog::OnLoadDone() {
    PictureCanvas* canvas = palette_ != nullptr ? palette_->GetCurrentCanvas() : nullptr;
    if (canvas == nullptr) return true;
    // The canvas only borrows the document, which must stay alive as long as the canvas shows it.
    canvas->SetDocument(document_.get());
    if (document_ != nullptr && document_->IsDamaged() && TheBridge != nullptr &&
        ApplicationResources != nullptr) {
        TheBridge->AlertResourceText(*ApplicationResources, kEditorMessages, kUnreadablePicture);
    }
    // A refused picture is shown and cannot be changed.
    canvas->PrepareEdit();
    canvas->InvalidateAll(Redraw::Later);
    return true;
}

// Left without validating, the form leaves the caller's picture as it was.
bool PictureEditorAloneDialog::ValidateObjectA(const String&, int16_t) {
    if (document_ != nullptr) document_->EndEdit(EndEditing::Discard, Ports::Dispose);
    // This outcome is kept apart from Declined, which means that the user was asked and said no.
    // In both cases result_ stays empty.
    outcome_ = EditorOutcome::Untouched;
    return true;
}

// Both answers let the form close: a no discards the edit and does not lead back to it. With no
// document there is nothing to ask, and the outcome stays as it was.
bool PictureEditorAloneDialog::ValidateObjectB(const String&, int16_t) {
    if (document_ == nullptr) return true;
    if (UserAgrees(kKeepChangesQuestion)) {
        // The edit is ended with saving before the result is taken, so that the result holds the
        // user's changes.
        document_->EndEdit(EndEditing::Save, Ports::Dispose);
        result_ = document_->TakeResult();
        outcome_ = EditorOutcome::Saved;
    } else {
        document_->EndEdit(EndEditing::Discard, Ports::Dispose);
        outcome_ = EditorOutcome::Declined;
    }
    return true;
}

void PictureEditorAloneDialog::OnObjectChanged(const String& object, int16_t) {
    if (object.EqualsCString(kResizeButton)) Resize();
}

// Scaled, the whole picture is stretched into the new size; otherwise it is cropped at the right
// and bottom, or extended there with white.
void PictureEditorAloneDialog::Resize() {
    PictureCanvas* canvas = palette_ != nullptr ? palette_->GetCurrentCanvas() : nullptr;
    // Only a refusal stops here. A picture converted by this very call goes on to the dialog,
    // unlike a click on the canvas, which does not paint when it converts.
    if (document_ == nullptr || canvas == nullptr ||
        canvas->PrepareEdit() == EditReadiness::Refused) {
        return;
    }
    ResizePictureDialog dialog(document_->GetWidth(), document_->GetHeight());
    // The size alone decides: accepting the dialog with the same width and height does nothing,
    // whatever the scale box says.
    if (dialog.DoModal(0) != 1 || !dialog.Changed()) return;
    const ResizeMode mode = dialog.Scales() ? ResizeMode::Scale : ResizeMode::Crop;
    if (!document_->Resize(dialog.GetWidth(), dialog.GetHeight(), mode)) return;
    // The document is the same one, but its size is new. Setting it again starts the canvas
    // afresh, at zoom 1.
    canvas->SetDocument(document_.get());
    canvas->InvalidateAll(Redraw::Later);
}

// The Edit commands below all take this path, so the palette handles them. Without a palette they
// are dropped.
void PictureEditorAloneDialog::Pass(int32_t command) {
    if (palette_ != nullptr) palette_->OnItemCommand(command, 0);
}

void PictureEditorAloneDialog::EditUndo() {
    Pass(picture_command::kUndo);
}
void PictureEditorAloneDialog::EditCut() {
    Pass(picture_command::kCut);
}
void PictureEditorAloneDialog::EditCopy() {
    Pass(picture_command::kCopy);
}
void PictureEditorAloneDialog::EditPaste() {
    Pass(picture_command::kPaste);
}
void PictureEditorAloneDialog::EditClear() {
    Pass(picture_command::kClear);
}
void PictureEditorAloneDialog::EditSelectAll() {
    Pass(picture_command::kSelectAll);
}

EditedPicture PictureEditorAloneDialog::TakeResult() {
    // Leaves an empty result behind, so a second call gets nothing. The caller takes over what was
    // in it, and a handle among it must be disposed of by the caller.
    return std::exchange(result_, EditedPicture{});
}

// Nothing is returned unless the user saved: closing, declining, a failure to make the starting
// picture and a result that is not a handle all look the same to the caller.
std::optional<ByteVector> EditPictureData(std::string_view title, ByteSpan picture, int16_t width,
                                          int16_t height) {
    Handle data = nullptr;
    if (picture.empty()) {
        // No bytes means a new picture, so editing starts from a blank white one of the given
        // size.
        std::unique_ptr<DibSectionPort> port = NewWhitePort(width, height);
        std::unique_ptr<PictureValue> blank = port != nullptr ? port->GetPicture() : nullptr;
        // Detaching the handle keeps it alive when the blank picture is destroyed at the end of
        // this branch. From here on this function must dispose of it.
        data = blank != nullptr ? blank->DetachHandle() : nullptr;
    } else {
        data = NewHandleFrom(picture);
    }
    if (data == nullptr) return std::nullopt;
    std::optional<ByteVector> edited;
    {
        MacText255 shown;
        shown.SetCText(std::string(title).c_str(), TextEncoding::Mac);
        PictureEditorAloneDialog dialog(EditorPicture::OfData(data), shown);
        dialog.SetFallbackSize(width, height);
        dialog.DoModal(0);
        // The outcome is asked, not the return value of DoModal, since a form can be validated and
        // the changes still declined.
        if (dialog.GetOutcome() == EditorOutcome::Saved) {
            EditedPicture result = dialog.TakeResult();
            if (Handle* saved = std::get_if<Handle>(&result);
                saved != nullptr && *saved != nullptr) {
                const std::span<uint8_t> bytes = HandleBytes(*saved);
                // The bytes are copied out before the handle that holds them is disposed of.
                edited = ByteVector(bytes.begin(), bytes.end());
                toolbox::DisposeHandle(*saved);
            }
        }
    }
    // The dialog was given this handle, so it is freed only after the inner block has destroyed
    // the dialog. This line is reached for every outcome.
    toolbox::DisposeHandle(data);
    return edited;
}

}  // namespace kz
