// The picture editor on its own: one picture, handed in by a caller, edited in the engine form
// "ice_EditorAlone" and handed back. The form's plug-in area "ext" holds the editor palette with
// the canvas. When the form is validated the user is asked whether to keep the changes; when it is
// cancelled the caller's picture stays as it was.
//
//   EditorPicture picture = EditorPicture::OfData(handle);
//   PictureEditorAloneDialog dialog(picture, title);
//   dialog.DoModal(0);
//   if (dialog.GetOutcome() == EditorOutcome::Saved) ... dialog.TakeResult() ...
//
// The picture stays the caller's throughout; what the editor gives back is new and becomes the
// caller's. Running the dialog yields.
#pragma once

#include <cstdint>
#include <memory>

#include "api/bridge/controller/form_controller.h"
#include "editors/pictures/picture_edit_document.h"

namespace kz {

class PictureEditorPalette;

// The kinds of picture that callers hand in, by the code that names them at the entry point.
constexpr FourCharCode kEditorPictData = "PICT"_code;
constexpr FourCharCode kEditorPictureValue = "VIMD"_code;
constexpr FourCharCode kEditorPictureShape = "VPIC"_code;

// The caller's picture, typed by its kind: PICT data in a handle, a picture value or a shape.
struct EditorPicture {
    FourCharCode kind = 0;
    Handle data = nullptr;
    PictureValue* value = nullptr;
    PictureShape* shape = nullptr;

    static EditorPicture OfData(Handle handle) { return {.kind = kEditorPictData, .data = handle}; }
    static EditorPicture OfValue(PictureValue* picture) {
        return {.kind = kEditorPictureValue, .value = picture};
    }
    static EditorPicture OfShape(PictureShape* picture) {
        return {.kind = kEditorPictureShape, .shape = picture};
    }
};

// How the form was left: without validating it (the caller's picture is the result), with the
// changes kept, or with them declined (no result).
enum class EditorOutcome { Untouched, Saved, Declined };

class PictureEditorAloneDialog final : public FormController {
public:
    // A picture of another kind, or none, gives an editor without a document: nothing to edit.
    PictureEditorAloneDialog(const EditorPicture& picture, const String& title);
    ~PictureEditorAloneDialog() override;

    // The size that a picture which cannot be read opens with.
    void SetFallbackSize(int16_t width, int16_t height);

    bool CanAccept() override { return true; }
    bool ValidateObjectA(const String& object, int16_t page) override;
    bool ValidateObjectB(const String& object, int16_t page) override;
    FloatingPalette* CreateAreaPane(const String& area, PaletteAreaEvent& record) override;
    bool OnLoad() override;
    bool OnLoadDone() override;
    // "bResize" asks for a new size of the picture.
    void OnObjectChanged(const String& object, int16_t page) override;
    // The Edit menu works on the canvas.
    void EditUndo() override;
    void EditCut() override;
    void EditCopy() override;
    void EditPaste() override;
    void EditClear() override;
    void EditSelectAll() override;

    EditorOutcome GetOutcome() const { return outcome_; }
    // After Saved: the edited picture, of the caller's kind (PICT data for PICT data).
    EditedPicture TakeResult();
    PictureEditDocument* GetDocument() const { return document_.get(); }
    PictureEditorPalette* GetPalette() const { return palette_; }

private:
    void Pass(int32_t command);
    void Resize();

    EditorPicture picture_;
    std::unique_ptr<PictureEditDocument> document_;
    PictureEditorPalette* palette_ = nullptr;
    EditorOutcome outcome_ = EditorOutcome::Untouched;
    EditedPicture result_;
};

}  // namespace kz
