// Saving and opening label files from the labels editor.
#include "print/labels/editor/labels_editor_dialog.h"

#include <string>

#include "print/labels/label_storage.h"

namespace kz::labels_editor {

// The document saved under a name asked for, or replaced by a file chosen, which the dialog then
// shows; the text box keeps what it holds.
bool LabelsEditor::ReactToFile(const std::string& object) {
    if (object == "b_LabelsSave") {
        SaveLabelDocumentAs(document_);
        return true;
    }
    if (object != "b_LabelsLoad") return false;
    bool loaded = false;
    SaveLabelUndo(document_);
    if (OpenLabelFile({}, loaded) && loaded) {
        ShowLayoutForm();
        ShowLayout();
    }
    return true;
}

}  // namespace kz::labels_editor
