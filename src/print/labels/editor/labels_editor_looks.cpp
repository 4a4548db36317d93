// The look controls of the labels editor: the picture pop-ups of patterns, colours and pens, whose
// cells are drawn from what the label is drawn with, and Default Look.
#include "print/labels/editor/labels_editor_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "print/labels/label_design_area.h"
#include "print/labels/label_looks.h"

namespace kz::labels_editor {

// The pictures are drawn from the patterns and the palette that the elements are drawn with, so
// that each cell is what it gives the label.
void LabelsEditor::FillLookPictures() {
    const ScopedPort port(toolbox::GetDesktopPort());
    const std::pair<const char*, Handle (*)()> pictures[] = {
        {kPalettePicture, MakeLabelPalettePicture},
        {kPatternPicture, MakeLabelPatternPicture},
        {kPenPicture, MakeLabelPenPicture},
    };
    for (const auto& [name, make] : pictures) {
        if (const Handle picture = make()) {
            SetPictureFromHandle(name, picture, toolbox::GetHandleSize(picture));
            toolbox::DisposeHandle(picture);
        }
    }
}

void LabelsEditor::ShowLook(const LabelLook& look) {
    SetLong(kFramePopUp, look.frame);
    SetLong(kFillPopUp, look.fill);
    SetLong(kForePopUp, look.fore);
    SetLong(kBackPopUp, look.back);
    SetLong(kPenPopUp, look.pen);
}

LabelLook LabelsEditor::ShownLook() {
    const auto item = [&](const char* name, int16_t last) {
        return static_cast<int16_t>(std::clamp<int32_t>(GetLong(name), 1, last));
    };
    return {.frame = item(kFramePopUp, kLabelPatternItems),
            .fill = item(kFillPopUp, kLabelPatternItems),
            .fore = item(kForePopUp, kLabelColourItems),
            .back = item(kBackPopUp, kLabelColourItems),
            .pen = item(kPenPopUp, kLabelPenItems)};
}

LabelElement LabelsEditor::NewElementLook() {
    LabelElement look = LabelDocument::NewDefaultElement();
    GiveLook(look, ShownLook());
    if (const std::optional<int16_t> font = ShownFont()) {
        look.fontNumber = *font;
        look.fontName = fonts_[static_cast<size_t>(GetLong(kFontPopUp)) - 1];
    }
    look.fontSize = ShownSize().value_or(look.fontSize);
    look.justification = ShownJustification().value_or(label_justification::kLeft);
    look.format = ShownFormat().value_or("");
    look.style = ShownStyle();
    return look;
}

// The look pop-ups give the selection their attribute; b_DefaultLook shows the defaults in all of
// them and gives the selection the whole look at once.
bool LabelsEditor::ReactToLook(const std::string& object) {
    const struct {
        const char* popUp;
        LabelAttribute attribute;
    } kPopUps[] = {
        {kForePopUp, LabelAttribute::PenColour},
        {kBackPopUp, LabelAttribute::BackColour},
        {kFramePopUp, LabelAttribute::FramePattern},
        {kFillPopUp, LabelAttribute::FillPattern},
    };
    for (const auto& [popUp, attribute] : kPopUps) {
        if (object != popUp) continue;
        ApplyAttributeToSelection(document_, attribute, static_cast<int16_t>(GetLong(popUp)),
                                  toolbox::GetKeys().Modifiers());
        return true;
    }
    if (object == kPenPopUp) {
        ApplyAttributeToSelection(document_, LabelAttribute::PenWidth,
                                  static_cast<int16_t>(ShownLook().pen - 1));
        return true;
    }
    if (object == "b_DefaultLook") {
        ShowLook(kDefaultLabelLook);
        ApplyLookToSelection(document_, kDefaultLabelLook);
        return true;
    }
    return false;
}

}  // namespace kz::labels_editor
