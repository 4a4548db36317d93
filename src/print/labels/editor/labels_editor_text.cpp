// The text controls of the labels editor: font, size, justification, display format and the style
// boxes, shown for the element clicked and given to the selected texts and field elements; and the
// text box whose text goes onto the label.
#include "print/labels/editor/labels_editor_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/resources.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "print/labels/label_design_area.h"

namespace kz::labels_editor {

void LabelsEditor::FillTextLists() {
    fonts_ = FontFamilyNames();
    SetTexts(*this, kFontPopUp, fonts_);
    for (int16_t item = 1; item <= kSizeItems; ++item) {
        sizes_.emplace_back(GetIndStringCached(kTextSizes, item).View());
    }
    SetTexts(*this, kSizePopUp, sizes_);
    SetLong(kSizePopUp, kNineItem);
    SetTexts(*this, kJustificationPopUp, ResourceTexts(kJustificationNames));
    SetTexts(*this, kFormatPopUp, ResourceTexts(kFormatNames));
    formats_ = ResourceTexts(kFormats);
}

// The element's font, size, format and style; the justification pop-up shows its first item, which
// leaves each element's own.
void LabelsEditor::ShowTextLook(const LabelElement& element) {
    const std::string font = element.fontName.empty()
                                 ? std::string(toolbox::GetFontName(element.fontNumber).View())
                                 : element.fontName;
    SetLong(kFontPopUp, ItemOf(fonts_, font, 0));
    SetLong(kSizePopUp, ItemOf(sizes_, std::to_string(element.fontSize), GetLong(kSizePopUp)));
    SetLong(kJustificationPopUp, kAsSetItem);
    int32_t format = 1;
    for (size_t index = 1; index < formats_.size(); ++index) {
        if (formats_[index] == element.format) format = static_cast<int32_t>(index) + 1;
    }
    SetLong(kFormatPopUp, format);
    ShowStyle(element.style);
}

void LabelsEditor::ShowStyle(uint8_t style) {
    for (const StyleBox& box : kStyleBoxes) SetLong(box.name, (style & box.bit) != 0 ? 1 : 0);
    SetLong(kPlainBox, style == 0 ? 1 : 0);
}

uint8_t LabelsEditor::ShownStyle() {
    uint8_t style = 0;
    for (const StyleBox& box : kStyleBoxes) {
        if (GetLong(box.name) == 1) style |= box.bit;
    }
    return style;
}

std::optional<int16_t> LabelsEditor::ShownFont() {
    const int32_t item = GetLong(kFontPopUp);
    if (item < 1 || static_cast<size_t>(item) > fonts_.size()) return std::nullopt;
    const int16_t number =
        toolbox::GetFontNumber(PString255(fonts_[static_cast<size_t>(item) - 1]));
    return number != 0 ? std::optional(number) : std::nullopt;
}

std::optional<int16_t> LabelsEditor::ShownSize() {
    const int32_t item = GetLong(kSizePopUp);
    if (item < 1 || static_cast<size_t>(item) > sizes_.size()) return std::nullopt;
    return static_cast<int16_t>(std::stoi(sizes_[static_cast<size_t>(item) - 1]));
}

std::optional<int16_t> LabelsEditor::ShownJustification() {
    const int32_t item = GetLong(kJustificationPopUp);
    if (item <= kAsSetItem || item > kAsSetItem + std::ssize(kJustificationOfItem)) {
        return std::nullopt;
    }
    return kJustificationOfItem[item - kAsSetItem - 1];
}

std::optional<std::string> LabelsEditor::ShownFormat() {
    const int32_t item = GetLong(kFormatPopUp);
    if (item < 1 || static_cast<size_t>(item) > formats_.size()) return std::nullopt;
    return item == 1 ? std::string() : formats_[static_cast<size_t>(item) - 1];
}

// Plain clears the other boxes and cannot be unchecked by itself; any other box unchecks it, and
// it comes back when the last of them goes off. The style shown goes to the selection.
void LabelsEditor::ReactToStyleBox(const std::string& object) {
    if (object == kPlainBox) {
        ShowStyle(0);
    } else {
        ShowStyle(ShownStyle());
    }
    ApplyAttributeToSelection(document_, LabelAttribute::Style, ShownStyle());
}

// The text pop-ups and boxes give the selected texts and field elements their attribute; true
// when the object was one of them.
bool LabelsEditor::ReactToText(const std::string& object) {
    const auto isStyleBox = [&](const StyleBox& box) { return object == box.name; };
    if (object == kPlainBox || std::ranges::any_of(kStyleBoxes, isStyleBox)) {
        ReactToStyleBox(object);
        return true;
    }
    const struct {
        const char* popUp;
        LabelAttribute attribute;
        std::optional<int16_t> (LabelsEditor::*shown)();
    } kPopUps[] = {
        {kFontPopUp, LabelAttribute::Font, &LabelsEditor::ShownFont},
        {kSizePopUp, LabelAttribute::FontSize, &LabelsEditor::ShownSize},
        {kJustificationPopUp, LabelAttribute::Justification, &LabelsEditor::ShownJustification},
    };
    for (const auto& [popUp, attribute, shown] : kPopUps) {
        if (object != popUp) continue;
        if (const std::optional<int16_t> value = (this->*shown)()) {
            ApplyAttributeToSelection(document_, attribute, *value);
        }
        return true;
    }
    if (object != kFormatPopUp) return false;
    if (const std::optional<std::string> format = ShownFormat()) {
        ApplyFormatToSelection(document_, *format);
    }
    return true;
}

std::string LabelsEditor::StaticText() {
    const FormWindow* window = FindFormWindowOf(GetWindow());
    if (window != nullptr && window->entryText != nullptr && window->entryObject != nullptr &&
        ObjectAs<ActiveObject>(window->entryObject).variableName.View() == kStaticText) {
        return std::string(EditedText(window->entryText));
    }
    Text255 text;
    GetString(kStaticText, text);
    return text.ToBytes();
}

}  // namespace kz::labels_editor
