// Counts and sizes in the labels editor: the sheet's layout values in the chosen unit, the count
// buttons, the size mode and its captions, the standard sheets, the page set-up, and the form and
// method chosen for the labels.
#include "print/labels/editor/labels_editor_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/nodes/form_document.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/resources.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "print/labels/label_storage.h"
#include "print/labels/label_units.h"
#include "print/print_job.h"

namespace kz::labels_editor {

std::vector<Sheet> StandardSheets() {
    std::vector<Sheet> sheets;
    constexpr size_t kNameAt = 16;
    for (ResourceId id = kFirstSheet; id < kFirstSheet + kMostSheets; ++id) {
        const Handle resource = toolbox::GetResource(kStandardSheetType, id);
        if (resource == nullptr) continue;
        ByteReader reader(HandleBytes(resource));
        reader.Skip(kNameAt);
        sheets.push_back({id, std::string(reader.ReadPString())});
        toolbox::ReleaseResource(resource);
    }
    return sheets;
}

// The table's forms whose names match the pattern of the resources, after the item for none.
void LabelsEditor::FillLayoutForms() {
    const std::string pattern(GetIndStringCached(kEditorTexts, kFormPatternItem).View());
    layoutForms_ = {std::string(GetIndStringCached(kCaptions, kNoFormItem).View())};
    std::vector<int32_t> numbers{kNoLayoutForm};
    const FieldArray& fields = TableFields(table_);
    const size_t count = fields.formList != nullptr ? fields.formList->forms.size() : 0;
    for (size_t index = 0; index < count; ++index) {
        const PString31& name = fields.formList->forms[index].name;
        if (!TextMatches(name.View(), pattern)) continue;
        layoutForms_.emplace_back(name.View());
        numbers.push_back(static_cast<int32_t>(index) + 1);
    }
    SetTexts(*this, kLayoutForms, layoutForms_);
    SetLongArrayFromList(kLayoutFormNumbers, numbers);
    ShowLayoutForm();
}

// The document's form is chosen again when the table still has a form of its name; otherwise the
// labels go back to their elements, so that what the editor shows is what prints.
void LabelsEditor::ShowLayoutForm() {
    int32_t item = 1;
    for (size_t index = 1; index < layoutForms_.size(); ++index) {
        if (!document_.layoutFormName.empty() &&
            SameText(layoutForms_[index], document_.layoutFormName)) {
            item = static_cast<int32_t>(index) + 1;
        }
    }
    SetLong(kLayoutForms, item);
    TakeLayoutForm(item);
}

void LabelsEditor::TakeLayoutForm(int32_t item) {
    document_.layoutFormPicture.clear();
    if (item < 2 || static_cast<size_t>(item) > layoutForms_.size()) {
        document_.layoutForm = kNoLayoutForm;
        document_.layoutFormName.clear();
        return;
    }
    document_.layoutForm = static_cast<int16_t>(GetArrayLong(kLayoutFormNumbers, item));
    document_.layoutFormName =
        layoutForms_[static_cast<size_t>(item) - 1].substr(0, kLabelNameLength);
    if (Handle picture = MakeFormPicture(TableFields(table_), document_.layoutForm)) {
        const std::span<const uint8_t> bytes = HandleBytes(picture);
        document_.layoutFormPicture.assign(bytes.begin(), bytes.end());
        toolbox::KillPicture(picture);
    }
}

// The project methods that are not hidden and whose names match the pattern of the resources,
// after the item for none.
void LabelsEditor::FillMethods() {
    const std::string pattern(GetIndStringCached(kEditorTexts, kMethodPatternItem).View());
    methods_ = {std::string(GetIndStringCached(kCaptions, kNoMethodItem).View())};
    int32_t chosen = 1;
    for (const ProjectMethod& method : ProjectMethodTable) {
        if (method.hidden || !TextMatches(method.name.View(), pattern)) continue;
        methods_.emplace_back(method.name.View());
        if (SameText(method.name, document_.methodName))
            chosen = static_cast<int32_t>(methods_.size());
    }
    SetTexts(*this, "dd_Proc2Run", methods_);
    SetLong("dd_Proc2Run", chosen);
}

LabelUnit LabelsEditor::Unit() {
    const int32_t chosen = GetLong("dd_Unit_Grid");
    if (chosen < 1 || chosen > static_cast<int32_t>(LabelUnit::Inches)) return LabelUnit::Points;
    return static_cast<LabelUnit>(chosen);
}

void LabelsEditor::StepCount(const CountButton& button) {
    LabelDocument stepped = document_;
    if (!StepLabelCount(stepped, button.line, button.step)) {
        toolbox::SystemBeep(kRefusalBeepTicks);
        return;
    }
    SaveLabelUndo(document_);
    document_ = std::move(stepped);
    FitChangedSheet();
}

void LabelsEditor::FitChangedSheet() {
    if (GetLong("b_AutoResize") == 1 || (toolbox::GetKeys().Modifiers() & kShiftKey) != 0) {
        AutoResizeLabels(document_);
    }
    ShowNoStandardSheet();
    ShowLayout();
}

// The sheet pop-up names a standard sheet only while the layout is still that sheet's: a layout
// changed in any other way shows no sheet again, so that choosing the sheet once more applies it.
void LabelsEditor::ShowNoStandardSheet() {
    SetLong("dd_StandardCode", kNoStandardSheet);
}

void LabelsEditor::ShowMarginCaptions() {
    const int16_t first = document_.sizeMode == LabelDocument::SizeMode::LabelSize
                              ? kLabelSizeCaptionItem
                              : kMarginCaptionItem;
    const std::pair<const char*, int16_t> captions[] = {{"txt_Margin_Bottom", first},
                                                        {"txt_Margin_Right", first + 1}};
    for (const auto& [name, item] : captions) {
        const PString255 caption = GetIndStringCached(kCaptions, item);
        SetString(name, MacText(caption.empty() ? kMissingCaption : caption.View()));
    }
}

void LabelsEditor::ShowLayout() {
    SetLong("v_Lab_Accross", document_.labelsAcross);
    SetLong("v_Lab_Down", document_.labelsDown);
    const LabelUnit unit = Unit();
    for (const auto& [name, value] : LayoutValues()) SetReal(name, PointsToUnits(*value, unit));
    SetLong("v_Start", document_.startLabel);
    SetLong("frb_FillH", document_.fillVertically ? 0 : 1);
    SetLong("frb_FillV", document_.fillVertically ? 1 : 0);
    SetLong("bg_Tool", document_.tool);
    SetLong("drb_Vertical", document_.horizontal ? 0 : 1);
    SetLong("drb_Horizontal", document_.horizontal ? 1 : 0);
    SetLong("crb_RunRecord", document_.runPerLabel ? 0 : 1);
    SetLong("crb_RunLab", document_.runPerLabel ? 1 : 0);
    SetLong("dd_Lab_Recs", document_.labelsPerRecord);
    const bool margins = document_.sizeMode == LabelDocument::SizeMode::Margins;
    SetLong("jrb_LabSize", margins ? 0 : 1);
    SetLong("jrb_PageSize", margins ? 1 : 0);
    ShowMarginCaptions();
}

// The two size fields give the label's height and width, or, in the other size mode, the bottom
// and right margins.
std::vector<std::pair<const char*, int16_t*>> LabelsEditor::LayoutValues() {
    const bool margins = document_.sizeMode == LabelDocument::SizeMode::Margins;
    return {{"v_Margin_Top", &document_.topMargin},
            {"v_Margin_Left", &document_.leftMargin},
            {"v_Margin_Bottom", margins ? &document_.bottomMargin : &document_.labelHeight},
            {"v_Margin_Right", margins ? &document_.rightMargin : &document_.labelWidth},
            {"v_Gap_H", &document_.horizontalGap},
            {"v_Gap_V", &document_.verticalGap}};
}

namespace {

// A typed count below 1 becomes 1, and above 25 becomes 25.
int16_t CountInLine(int32_t typed) {
    return static_cast<int16_t>(std::clamp<int32_t>(typed, kFewestLabelsInLine, kMostLabelsInLine));
}

}  // namespace

namespace {

int16_t Points(int32_t typed) {
    return static_cast<int16_t>(std::clamp<int32_t>(typed, 0, INT16_MAX));
}

}  // namespace

void LabelsEditor::ReadLayout(const std::string& object) {
    SaveLabelUndo(document_);
    const int32_t value = GetLong(object.c_str());
    if (object == "v_Lab_Accross") document_.labelsAcross = CountInLine(value);
    if (object == "v_Lab_Down") document_.labelsDown = CountInLine(value);
    if (object == "v_Start") document_.startLabel = static_cast<int16_t>(value);
    for (const auto& [name, field] : LayoutValues()) {
        if (object == name) *field = Points(UnitsToPoints(GetReal(name), Unit()));
    }
    // A typed layout value is no standard sheet's any more, and fits the labels to the sheet again
    // while b_AutoResize is checked.
    if (object != "v_Start") {
        if (GetLong("b_AutoResize") == 1) AutoResizeLabels(document_);
        ShowNoStandardSheet();
    }
    const int most = document_.LabelsOnAPage();
    document_.startLabel = static_cast<int16_t>(std::clamp<int>(document_.startLabel, 1, most));
    ShowLayout();
}

// An accepted page set-up gives the document its paper and the margins to the page; a cancelled
// one leaves the document as it was.
void LabelsEditor::ChoosePageSetup() {
    if (OpenPrinting() == kNoError && PageSetupDialog(EnginePrintRecord())) {
        SaveLabelUndo(document_);
        const PrintRecordFields record = ReadPrintRecord(EnginePrintRecord());
        document_.printRecord = EncodePrintRecord(record);
        TakeMarginsFromPrintRecord(document_, record);
        if (document_.labelHeight == 0 || GetLong("b_AutoResize") == 1) AutoResizeLabels(document_);
        ShowNoStandardSheet();
        ShowLayout();
    }
    ReleasePrinter();
}

// The layout values and what decides them; true when the object was one of them.
bool LabelsEditor::ReactToLayout(const std::string& object) {
    if (object == "dd_StandardCode") {
        const int32_t item = GetLong("dd_StandardCode");
        if (item < 2 || static_cast<size_t>(item - 1) > sheets_.size()) return true;
        SaveLabelUndo(document_);
        ApplyStandardLabelSheet(document_, sheets_[static_cast<size_t>(item) - 2].id);
        ShowLayout();
    } else if (object == "frb_FillH" || object == "frb_FillV") {
        document_.fillVertically = object == "frb_FillV";
        ShowLayout();
    } else if (object == "drb_Vertical" || object == "drb_Horizontal") {
        document_.horizontal = object == "drb_Horizontal";
        FitChangedSheet();
    } else if (object == "b_AutoResize") {
        FitChangedSheet();
    } else if (object == "jrb_LabSize" || object == "jrb_PageSize") {
        document_.sizeMode = object == "jrb_PageSize" ? LabelDocument::SizeMode::Margins
                                                      : LabelDocument::SizeMode::LabelSize;
        ShowLayout();
    } else if (const auto* button = std::ranges::find(kCountButtons, object, &CountButton::name);
               button != std::end(kCountButtons)) {
        StepCount(*button);
    } else if (object == "crb_RunRecord" || object == "crb_RunLab") {
        document_.runPerLabel = object == "crb_RunLab";
        ShowLayout();
    } else if (object == "dd_Lab_Recs") {
        document_.labelsPerRecord =
            static_cast<int16_t>(std::clamp<int32_t>(GetLong("dd_Lab_Recs"), 1, INT16_MAX));
        ShowLayout();
    } else if (object == "dd_Proc2Run") {
        const int32_t item = GetLong("dd_Proc2Run");
        const bool named = item >= 2 && static_cast<size_t>(item) <= methods_.size();
        document_.methodName =
            named ? methods_[static_cast<size_t>(item) - 1].substr(0, kLongestMethodName) : "";
    } else if (object == "dd_Unit_Grid") {
        ShowLayout();
    } else if (object == "b_PageSetup") {
        ChoosePageSetup();
    } else if (object.starts_with("v_") && object != kStaticText) {
        ReadLayout(object);
    } else {
        return false;
    }
    return true;
}

}  // namespace kz::labels_editor
