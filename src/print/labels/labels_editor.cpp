// The labels editor: the form "Labels_Editor" of the program's resources, run as a modal dialog by
// a form controller on the current label document. Its objects are known by name: the field list
// hl_FilesFields, whose fields (and those of the related tables, beneath the fields that relate to
// them) are dragged onto the label or put there by b_AddField; the text v_Static_Text, dragged
// onto the label or put there by b_CopyText; the design area ext_EtikArea, a picture variable that
// shows the label as the editor last drew it, and whose presses and, once it was pressed, keys the
// editor takes before the dialog sees them, as it takes the presses on the field list and on the
// text that become drags; the looks of the selection, the picture pop-ups pp_PicPop_Frame,
// pp_PicPop_Fill, pp_PicPop_ForeCol, pp_PicPop_BackCol and pp_PicPop_Thick, whose cells are the
// pictures vPict_Patterns, vPict_Pltt and vPict_Pens, and b_DefaultLook; the font, size,
// justification and display format of texts and field elements, dd_FontName, dd_FontSize,
// dd_FontJust and dd_FormatStr, with their style boxes chk_Plain to chk_Shadow; the form printed in
// each label in place of the elements, dd_LayoutLab, with the forms' numbers in dd_LayoutLabNum;
// the tool pop-up bg_Tool; the layout values v_..., with the count buttons b_Accross_Up to
// b_Down_Down and the size mode jrb_LabSize or jrb_PageSize, which says whether v_Margin_Bottom
// and v_Margin_Right are the label's size or the last two margins, as their captions
// txt_Margin_Bottom and txt_Margin_Right read; the standard sheets dd_StandardCode; the fill
// order frb_FillH and frb_FillV; the buttons b_LabelsLoad, b_LabelsSave and b_LabelsPrint.
// Everything runs in the process that shows the editor; the controller's calls can yield.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/nodes/form_document.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/resources.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "print/labels/label_design_area.h"
#include "print/labels/label_drawing.h"
#include "print/labels/label_editor.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_field_list.h"
#include "print/labels/label_looks.h"
#include "print/labels/label_preview.h"
#include "print/labels/label_storage.h"
#include "print/labels/label_units.h"
#include "print/print_job.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr const char* kEditorForm = "Labels_Editor";
constexpr const char* kDesignArea = "ext_EtikArea";
constexpr const char* kFieldList = "hl_FilesFields";
constexpr const char* kStaticText = "v_Static_Text";
constexpr const char* kFramePopUp = "pp_PicPop_Frame";
constexpr const char* kFillPopUp = "pp_PicPop_Fill";
constexpr const char* kForePopUp = "pp_PicPop_ForeCol";
constexpr const char* kBackPopUp = "pp_PicPop_BackCol";
constexpr const char* kPenPopUp = "pp_PicPop_Thick";
constexpr const char* kPalettePicture = "vPict_Pltt";
constexpr const char* kPatternPicture = "vPict_Patterns";
constexpr const char* kPenPicture = "vPict_Pens";
constexpr int16_t kFieldTextLength = 31;
// The page preview's tabs turn its pages: the sheet upright on the first, turned on the second.
constexpr const char* kPreviewPages = "tab_Label_Pages";
constexpr int16_t kPreviewPageNames = 1308;
struct PreviewPage {
    const char* area;
    PreviewSide side;
};
constexpr PreviewPage kPreviewPagesShown[] = {{"ext_LabelArea1", PreviewSide::Upright},
                                              {"ext_LabelArea2", PreviewSide::Sideways}};
// A click on it beeps, and does nothing else.
constexpr const char* kBeepButton = "bb_Debug";
constexpr const char* kLayoutForms = "dd_LayoutLab";
constexpr const char* kLayoutFormNumbers = "dd_LayoutLabNum";
constexpr int16_t kEditorTexts = 1301;
constexpr int16_t kTitleItem = 1;
constexpr int16_t kFormPatternItem = 3;
constexpr int16_t kMethodPatternItem = 4;
constexpr int16_t kCaptions = 1300;
constexpr int16_t kNoFormItem = 5;
constexpr int16_t kNoSheetItem = 6;
constexpr int16_t kToolNames = 1302;
constexpr int16_t kToolCount = 16;
constexpr int16_t kUnitNames = 1303;
constexpr int16_t kTextSizes = 1304;
constexpr int16_t kSizeItems = 8;
constexpr int32_t kNineItem = 3;
constexpr const char* kFontPopUp = "dd_FontName";
constexpr const char* kSizePopUp = "dd_FontSize";
constexpr const char* kJustificationPopUp = "dd_FontJust";
constexpr const char* kFormatPopUp = "dd_FormatStr";
constexpr const char* kPlainBox = "chk_Plain";
// The justification pop-up: the first item leaves each element as it is.
constexpr int16_t kJustificationNames = 1305;
constexpr int32_t kAsSetItem = 1;
constexpr int16_t kJustificationOfItem[] = {
    label_justification::kLeft, label_justification::kCentre, label_justification::kRight};
// The format pop-up shows the names of one list and gives the formats of the other, item by item;
// the first gives a field its own form.
constexpr int16_t kFormatNames = 1306;
constexpr int16_t kFormats = 1307;
// The buttons beside the counts across and down.
struct CountButton {
    const char* name;
    LabelLine line;
    LabelStep step;
};
constexpr CountButton kCountButtons[] = {
    {"b_Accross_Up", LabelLine::Across, LabelStep::More},
    {"b_Accross_Down", LabelLine::Across, LabelStep::Fewer},
    {"b_Down_Up", LabelLine::Down, LabelStep::More},
    {"b_Down_Down", LabelLine::Down, LabelStep::Fewer},
};
constexpr int kRefusalBeepTicks = 10;
// Over the page preview: inside the margins, where a click chooses the start label, and outside.
constexpr int16_t kChooseLabelCursor = 1300;
constexpr int16_t kOutsideMarginsCursor = 1303;
// The captions of the two size fields, by the size mode: label height and width, or the bottom
// and right margins.
constexpr int16_t kLabelSizeCaptionItem = 1;
constexpr int16_t kMarginCaptionItem = 3;
constexpr const char* kMissingCaption = "Not found";
struct StyleBox {
    const char* name;
    uint8_t bit;
};
constexpr StyleBox kStyleBoxes[] = {
    {"chk_Bold", label_style::kBold},           {"chk_Italic", label_style::kItalic},
    {"chk_Underline", label_style::kUnderline}, {"chk_Outline", label_style::kOutline},
    {"chk_Shadow", label_style::kShadow},
};
constexpr int16_t kNoMethodItem = 7;
constexpr size_t kLongestMethodName = 41;
constexpr ResourceId kFirstSheet = 1300;
constexpr int kMostSheets = 16;
// Where text and fields put on the label without a place go: above the area's bottom, right of
// its left.
constexpr int kCornerInset = 10;
// A press on the field list becomes a drag once the mouse goes further than this.
constexpr int kDragThreshold = 4;
// How the field element that a dragged field would join is framed.
constexpr int kDropFrameWidth = 2;
constexpr int kDropFrameOutset = 3;

Text255 MacText(std::string_view text) {
    Text255 result;
    result.SetBytes(text.data(), 0, static_cast<int32_t>(text.size()), TextEncoding::Mac);
    return result;
}

void SetTexts(FormController& dialog, const char* name, const std::vector<std::string>& items) {
    std::vector<Text255> texts;
    for (const std::string& item : items) texts.push_back(MacText(item));
    std::vector<const String*> rows;
    for (const Text255& text : texts) rows.push_back(&text);
    dialog.SetStringArrayFromList(name, rows);
}

// The items of a string list of the resources; none without the list.
std::vector<std::string> ResourceTexts(int16_t list) {
    std::vector<std::string> items;
    const Handle resource = TbGetResource("STR#"_code, list);
    if (resource == nullptr) return items;
    const ByteSpan bytes = HandleBytes(resource);
    for (int item = 1; item <= StringListCount(bytes); ++item) {
        items.emplace_back(StringListItem(bytes, item).value_or(PStringView()));
    }
    return items;
}

// The item (from 1) that shows `text`, or `fallback`.
int32_t ItemOf(const std::vector<std::string>& items, std::string_view text, int32_t fallback) {
    for (size_t index = 0; index < items.size(); ++index) {
        if (SameText(items[index], text)) return static_cast<int32_t>(index) + 1;
    }
    return fallback;
}

// The standard sheets that the resources hold, by their names.
struct Sheet {
    ResourceId id = 0;
    std::string name;
};

std::vector<Sheet> StandardSheets() {
    std::vector<Sheet> sheets;
    constexpr size_t kNameAt = 16;
    for (ResourceId id = kFirstSheet; id < kFirstSheet + kMostSheets; ++id) {
        const Handle resource = TbGetResource(kStandardSheetType, id);
        if (resource == nullptr) continue;
        ByteReader reader(HandleBytes(resource));
        reader.Skip(kNameAt);
        sheets.push_back({id, std::string(reader.ReadPString())});
        TbReleaseResource(resource);
    }
    return sheets;
}

// The field list outlives the dialog's window, which draws it until it closes: as a base before the
// controller it is destroyed after it.
struct LabelsEditorLists {
    LabelsEditorLists() { InitHierList(&fields, PresetSelection::No, kFieldTextLength); }
    ~LabelsEditorLists() { DisposeHierList(&fields); }
    LabelsEditorLists(const LabelsEditorLists&) = delete;
    LabelsEditorLists& operator=(const LabelsEditorLists&) = delete;

    HierList fields;
};

// What FillLabelsEditor puts into the dialog, and whether it fills the pop-ups' lists again.
enum class EditorPart : uint8_t { All, Attributes, Layout };
enum class EditorLists : bool { Kept, Filled };

class LabelsEditor final : private LabelsEditorLists, public FormController {
public:
    explicit LabelsEditor(TableNumber table)
        : FormController(nullptr, kEditorForm), table_(table), document_(EnsureLabelDocument()) {}

    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    // The edit menu acts on the design area once it was pressed.
    void EditUndo() override { EditArea(DesignAreaEvent::Undo); }
    void EditCut() override { EditArea(DesignAreaEvent::Cut); }
    void EditCopy() override { EditArea(DesignAreaEvent::Copy); }
    void EditPaste() override { EditArea(DesignAreaEvent::Paste); }
    void EditClear() override { EditArea(DesignAreaEvent::Clear); }
    void EditSelectAll() override { EditArea(DesignAreaEvent::SelectAll); }

    // Runs the dialog; true when the user accepted. Yields.
    bool RunModal();
    // A press in the design area, or a key once the area was pressed, is the area's: the engine
    // does not see it. False for any other event.
    bool TakeEvent(const EventRecord& event);

private:
    // Shows the element's attributes (element 0: the defaults of a new element), the layout, or
    // both; with the lists filled again, the forms and the methods that the pop-ups offer.
    void FillLabelsEditor(int element, EditorPart part, EditorLists lists);
    void FillLookPictures();
    void ShowLook(const LabelLook& look);
    LabelLook ShownLook();
    // The font, size, justification, format and style of texts and field elements.
    void FillTextLists();
    void ShowTextLook(const LabelElement& element);
    void ShowStyle(uint8_t style);
    uint8_t ShownStyle();
    std::optional<int16_t> ShownFont();
    std::optional<int16_t> ShownSize();
    std::optional<int16_t> ShownJustification();
    std::optional<std::string> ShownFormat();
    bool ReactToText(const std::string& object);
    void ReactToStyleBox(const std::string& object);
    void FillLayoutForms();
    void ShowLayoutForm();
    void TakeLayoutForm(int32_t item);
    // A press on a row of the list or on the text, which the mouse carries onto the label.
    bool DragField(Point press);
    bool DragText(Point press);
    // What the text box shows: what is being typed there, else its variable.
    std::string StaticText();
    // What a new element takes from the dialog: its looks, its text size and style.
    LabelElement NewElementLook();
    void ShowLayout();
    void ShowMarginCaptions();
    void StepCount(const CountButton& button);
    // After the counts or the orientation changed: the labels fit the sheet again when
    // b_AutoResize is checked or Shift is held, and no standard sheet is chosen any more.
    void FitChangedSheet();
    void FillMethods();
    LabelUnit Unit();
    // The values shown in the unit, and where the document keeps them.
    std::vector<std::pair<const char*, int16_t*>> LayoutValues();
    void ReadLayout(const std::string& object);
    bool ReactToLook(const std::string& object);
    bool ReactToLayout(const std::string& object);
    void ReactTo(const std::string& object);
    Point FreeCorner() const;
    void ChoosePageSetup();
    Rect AreaRect(const char* name);
    // The page of the preview being shown, and where it draws.
    const PreviewPage& ShownPreviewPage();
    Rect& RememberedPreviewRect(const PreviewPage& page);
    // Keeps the drawing as the picture of the variable, and shows it at once.
    template <typename Drawing>
    void ShowDrawing(const char* name, const Rect& area, Drawing drawing);
    bool PressPreview(Point local);
    // The cursor that the mouse at `local` calls for: one of the preview's, or the arrow.
    void AdjustPreviewCursor(Point local);
    void EditArea(DesignAreaEvent event);
    bool PressesSelectionControl(Point local);
    // Marks the design area, and the page preview with it, for drawing again; RedrawInvalidArea
    // draws them, in the dialog's window, and keeps the drawings as their pictures.
    void InvalidateDesignArea() { document_.redrawPending = true; }
    void RedrawInvalidArea();
    void RedrawArea();

    TableNumber table_;
    LabelDocument& document_;
    std::vector<Sheet> sheets_;
    std::vector<std::string> layoutForms_;
    std::vector<std::string> methods_;
    std::vector<std::string> fonts_;
    std::vector<std::string> sizes_;
    std::vector<std::string> formats_;
    // The preview's cursor being shown; none while the arrow is.
    std::optional<int16_t> previewCursor_;
};

bool LabelsEditor::OnLoad() {
    BuildLabelFieldList(table_, &fields);
    SetLong(kFieldList, HierListReference(&fields));
    sheets_ = StandardSheets();
    std::vector<std::string> names{std::string(GetIndStringCached(kCaptions, kNoSheetItem).View())};
    for (const Sheet& sheet : sheets_) names.push_back(sheet.name);
    SetTexts(*this, "dd_StandardCode", names);
    std::vector<std::string> tools;
    for (int16_t item = 1; item <= kToolCount; ++item) {
        tools.emplace_back(GetIndStringCached(kToolNames, item).View());
    }
    SetTexts(*this, "bg_Tool", tools);
    std::vector<std::string> units;
    for (int16_t item = 1; item <= static_cast<int16_t>(LabelUnit::Inches); ++item) {
        units.emplace_back(GetIndStringCached(kUnitNames, item).View());
    }
    SetTexts(*this, "dd_Unit_Grid", units);
    FillArrayFromResource(kPreviewPages, "STR#"_code, kPreviewPageNames);
    SetLong("dd_Unit_Grid", static_cast<int32_t>(LabelUnit::Points));
    SetLong("dd_StandardCode", 1);
    FillTextLists();
    FillLookPictures();
    FillLabelsEditor(0, EditorPart::All, EditorLists::Filled);
    return true;
}

bool LabelsEditor::OnLoadDone() {
    SetTitle(MacText(std::string(GetIndStringCached(kEditorTexts, kTitleItem).View()) +
                     std::string(TableName(table_))));
    // The form gives its boxes and buttons their first values once loaded: they are shown again.
    FillLabelsEditor(0, EditorPart::All, EditorLists::Kept);
    RedrawArea();
    return true;
}

void LabelsEditor::FillLabelsEditor(int element, EditorPart part, EditorLists lists) {
    if (part != EditorPart::Layout) {
        const LabelElement& shown = document_.elements.at(static_cast<size_t>(element));
        SetLong("bg_Tool", document_.tool);
        ShowTextLook(shown);
        ShowLook(element == 0 ? kDefaultLabelLook : LookOfElement(shown));
        if (lists == EditorLists::Filled) FillLayoutForms();
    }
    if (part != EditorPart::Attributes) {
        if (lists == EditorLists::Filled) FillMethods();
        ShowLayout();
    }
}

// The pictures are drawn from the patterns and the palette that the elements are drawn with, so
// that each cell is what it gives the label.
void LabelsEditor::FillLookPictures() {
    const ScopedPort port(TbGetWMgrPort());
    const std::pair<const char*, Handle (*)()> pictures[] = {
        {kPalettePicture, MakeLabelPalettePicture},
        {kPatternPicture, MakeLabelPatternPicture},
        {kPenPicture, MakeLabelPenPicture},
    };
    for (const auto& [name, make] : pictures) {
        if (const Handle picture = make()) {
            SetPictureFromHandle(name, picture, TbGetHandleSize(picture));
            TbDisposeHandle(picture);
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
                                 ? std::string(TbGetFontName(element.fontNumber).View())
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
    const int16_t number = TbGetFNum(PString255(fonts_[static_cast<size_t>(item) - 1]));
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
        TbKillPicture(picture);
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
        TbSysBeep(kRefusalBeepTicks);
        return;
    }
    SaveLabelUndo(document_);
    document_ = std::move(stepped);
    FitChangedSheet();
}

void LabelsEditor::FitChangedSheet() {
    if (GetLong("b_AutoResize") == 1 || (TbGetKeys().Modifiers() & kShiftKey) != 0) {
        AutoResizeLabels(document_);
    }
    SetLong("dd_StandardCode", 1);
    ShowLayout();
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

// A typed count below 1 becomes 1, and above 25 becomes 25.
int16_t CountInLine(int32_t typed) {
    return static_cast<int16_t>(std::clamp<int32_t>(typed, kFewestLabelsInLine, kMostLabelsInLine));
}

int16_t Points(int32_t typed) {
    return static_cast<int16_t>(std::clamp<int32_t>(typed, 0, INT16_MAX));
}

void LabelsEditor::ReadLayout(const std::string& object) {
    SaveLabelUndo(document_);
    const int32_t value = GetLong(object.c_str());
    if (object == "v_Lab_Accross") document_.labelsAcross = CountInLine(value);
    if (object == "v_Lab_Down") document_.labelsDown = CountInLine(value);
    if (object == "v_Start") document_.startLabel = static_cast<int16_t>(value);
    for (const auto& [name, field] : LayoutValues()) {
        if (object == name) *field = Points(UnitsToPoints(GetReal(name), Unit()));
    }
    // A typed layout value fits the labels to the sheet again while b_AutoResize is checked.
    if (object != "v_Start" && GetLong("b_AutoResize") == 1) AutoResizeLabels(document_);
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
        ShowLayout();
    }
    ReleasePrinter();
}

Point LabelsEditor::FreeCorner() const {
    const Rect& label = document_.labelRect;
    return {static_cast<int16_t>(label.bottom - 2 * kCornerInset),
            static_cast<int16_t>(label.left + kCornerInset)};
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
                                  TbGetKeys().Modifiers());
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

void LabelsEditor::ReactTo(const std::string& object) {
    if (ReactToLook(object) || ReactToText(object) || ReactToLayout(object)) {
        InvalidateDesignArea();
    } else if (object == "b_CopyText") {
        SaveLabelUndo(document_);
        SelectAllElements(document_, false);
        AddTextElement(document_, StaticText(), FreeCorner(), NewElementLook());
    } else if (object == "b_AddField") {
        const std::optional<LabelFieldChoice> chosen = SelectedLabelField(&fields);
        if (!chosen) return;
        SaveLabelUndo(document_);
        AddFieldElement(document_, chosen->table, chosen->field, FreeCorner(), NewElementLook());
    } else if (object == kLayoutForms) {
        TakeLayoutForm(GetLong(kLayoutForms));
    } else if (object == "bg_Tool") {
        const auto tool = static_cast<int16_t>(GetLong("bg_Tool"));
        if (tool >= static_cast<int16_t>(LabelTool::AlignRights)) {
            RunLabelCommand(document_, static_cast<LabelTool>(tool), 0);
            document_.tool = static_cast<int16_t>(LabelTool::Selection);
            SetLong("bg_Tool", document_.tool);
        } else if (tool >= static_cast<int16_t>(LabelTool::Selection)) {
            document_.tool = tool;
        }
    } else if (object == kBeepButton) {
        if (GetLong(kBeepButton) == 1) TbSysBeep(kRefusalBeepTicks);
        return;
    } else if (object == kPreviewPages) {
        // The page turned shows its preview, drawn below.
    } else if (object == "b_LabelsSave") {
        SaveLabelDocumentAs(document_);
    } else if (object == "b_LabelsLoad") {
        bool loaded = false;
        SaveLabelUndo(document_);
        if (OpenLabelFile({}, loaded) && loaded) {
            ShowLayoutForm();
            ShowLayout();
        }
    } else {
        return;
    }
    InvalidateDesignArea();
}

void LabelsEditor::OnObjectChanged(const String& object, int16_t) {
    SuspendRedraw();
    ReactTo(object.ToBytes());
    RedrawInvalidArea();
    RedrawChangedObjects();
}

Rect LabelsEditor::AreaRect(const char* name) {
    int32_t left = 0, top = 0, width = 0, height = 0;
    GetObjectRect(name, left, top, width, height);
    return {top, left, top + height, left + width};
}

// The form shows the picture whenever it updates the window; it is drawn at once as well.
template <typename Drawing>
void LabelsEditor::ShowDrawing(const char* name, const Rect& area, Drawing drawing) {
    if (const Handle picture = TbOpenPicture(area)) {
        drawing();
        TbClosePicture();
        SuspendRedraw();
        SetPictureFromHandle(name, picture, TbGetHandleSize(picture));
        TbDisposeHandle(picture);
    }
    drawing();
}

void LabelsEditor::EditArea(DesignAreaEvent event) {
    if (!document_.designAreaActive || !LabelDesignArea(document_, {.event = event})) return;
    SuspendRedraw();
    RedrawArea();
    RedrawChangedObjects();
}

void LabelsEditor::RedrawInvalidArea() {
    if (document_.redrawPending) RedrawArea();
}

const PreviewPage& LabelsEditor::ShownPreviewPage() {
    const int16_t page = GetPage();
    const bool known = page >= 1 && page <= std::ssize(kPreviewPagesShown);
    return kPreviewPagesShown[known ? page - 1 : 0];
}

Rect& LabelsEditor::RememberedPreviewRect(const PreviewPage& page) {
    return page.side == PreviewSide::Upright ? document_.previewRect1 : document_.previewRect2;
}

void LabelsEditor::RedrawArea() {
    if (GetWindow() == nullptr) return;
    const Rect area = AreaRect(kDesignArea);
    const PreviewPage& page = ShownPreviewPage();
    const Rect preview = AreaRect(page.area);
    if (area.IsEmpty()) return;
    const ScopedPort port(GetWindow());
    ShowDrawing(kDesignArea, area, [&] {
        LabelDesignArea(document_, {.event = DesignAreaEvent::Draw, .area = area});
    });
    RememberedPreviewRect(page) = preview;
    if (!preview.IsEmpty()) {
        const LabelDocument sheet = SheetAsShown(document_, page.side);
        ShowDrawing(page.area, preview, [&] { DrawPagePreview(sheet, preview); });
    }
}

void LabelsEditor::AdjustPreviewCursor(Point local) {
    const PreviewPage& page = ShownPreviewPage();
    const Rect preview = AreaRect(page.area);
    std::optional<int16_t> wanted;
    if (preview.Contains(local)) {
        const LabelDocument sheet = SheetAsShown(document_, page.side);
        wanted = PreviewMarginRect(sheet, preview).Contains(local) ? kChooseLabelCursor
                                                                   : kOutsideMarginsCursor;
    }
    if (wanted == previewCursor_) return;
    previewCursor_ = wanted;
    const Cursor* cursor = wanted ? TbGetCursor(*wanted) : nullptr;
    if (cursor != nullptr) {
        TbSetCursor(*cursor);
    } else {
        TbInitCursor();
    }
}

bool LabelsEditor::PressPreview(Point local) {
    const PreviewPage& page = ShownPreviewPage();
    const Rect preview = AreaRect(page.area);
    if (!preview.Contains(local)) return false;
    const LabelDocument sheet = SheetAsShown(document_, page.side);
    if (const std::optional<int> number = PreviewLabelAt(sheet, preview, local)) {
        document_.startLabel = static_cast<int16_t>(*number);
        SuspendRedraw();
        ShowLayout();
        RedrawArea();
        RedrawChangedObjects();
    }
    return true;
}

// Whether the mouse, held down, goes further than the threshold from the press.
bool MouseLeaves(Point press) {
    while (TbStillDown()) {
        const Point now = TbGetMouse();
        if (std::abs(now.h - press.h) > kDragThreshold ||
            std::abs(now.v - press.v) > kDragThreshold) {
            return true;
        }
    }
    return false;
}

// Frames the field element that a drop would add to, or takes the frame away again.
void FrameDropTarget(const LabelDocument& document, std::optional<int> target) {
    if (!target) return;
    const LabelElement& element = document.elements[static_cast<size_t>(*target)];
    const ScopedPen pen;
    TbPenMode(TransferMode::SourceXor);
    TbPenPat(kGrayPattern);
    TbPenSize(kDropFrameWidth, kDropFrameWidth);
    TbFrameRect(ZoomToScreen(document, element.rect).Inset(-kDropFrameOutset, -kDropFrameOutset));
}

// While the button is held, the outline of `source` follows the mouse from the press and the
// element that `targetAt` names under the mouse is framed; answers where the button came up, with
// the screen as it was.
template <typename TargetAt>
Point TrackDraggedOutline(const LabelDocument& document, Point press, const Rect& source,
                          TargetAt targetAt) {
    const ScopedPen pen;
    TbPenMode(TransferMode::SourceXor);
    const auto show = [&](Point at, std::optional<int> target) {
        TbFrameRect(source.Moved(at.h - press.h, at.v - press.v));
        FrameDropTarget(document, target);
    };
    Point shown = TbGetMouse();
    std::optional<int> target = targetAt(shown);
    show(shown, target);
    while (TbStillDown()) {
        const Point now = TbGetMouse();
        if (now == shown) continue;
        show(shown, target);
        shown = now;
        target = targetAt(shown);
        show(shown, target);
    }
    show(shown, target);
    return shown;
}

// A press on a row of the field list that the mouse carries away drags the row's field: the row's
// outline follows the mouse, the field element that would take the field is framed, and a release
// over the design area drops it there. A press released close by is the list's.
bool LabelsEditor::DragField(Point press) {
    Rect row;
    const std::optional<LabelFieldChoice> field = LabelFieldAt(&fields, press, row);
    if (!field || !MouseLeaves(press)) return false;
    const FieldType type = TableFields(field->table).Field(field->field).type;
    const Rect area = AreaRect(kDesignArea);
    const Point drop = TrackDraggedOutline(document_, press, row, [&](Point at) {
        return area.Contains(at) ? FieldDropTarget(document_, at, type) : std::nullopt;
    });
    if (!area.Contains(drop)) return true;
    document_.designAreaActive = true;
    DropField(document_, drop, field->table, field->field, TbGetKeys().Modifiers(),
              NewElementLook());
    return true;
}

// The same for the text of v_Static_Text, which a drop on the label makes a text element of.
bool LabelsEditor::DragText(Point press) {
    if (!MouseLeaves(press)) return false;
    const Rect area = AreaRect(kDesignArea);
    const Point drop = TrackDraggedOutline(document_, press, AreaRect(kStaticText),
                                           [](Point) { return std::optional<int>(); });
    // The keys stay the text box's, which keeps the entry.
    if (area.Contains(drop)) DropText(document_, drop, StaticText(), NewElementLook());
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

// The controls that change the selected elements leave the design area the target of the Edit
// menu, so that Undo takes back what they did.
bool LabelsEditor::PressesSelectionControl(Point local) {
    constexpr const char* kSelectionControls[] = {
        kFramePopUp, kFillPopUp, kForePopUp,          kBackPopUp,   kPenPopUp, "b_DefaultLook",
        kFontPopUp,  kSizePopUp, kJustificationPopUp, kFormatPopUp, kPlainBox};
    for (const char* control : kSelectionControls) {
        if (AreaRect(control).Contains(local)) return true;
    }
    return std::ranges::any_of(
        kStyleBoxes, [&](const StyleBox& box) { return AreaRect(box.name).Contains(local); });
}

bool IsAreaKey(const EventRecord& event) {
    return event.what == EventKind::KeyDown || event.what == EventKind::AutoKey;
}

bool LabelsEditor::TakeEvent(const EventRecord& event) {
    WindowRecord* window = GetWindow();
    if (window == nullptr || TbFrontWindow() != window) return false;
    {
        const ScopedPort port(window);
        AdjustPreviewCursor(TbGlobalToLocal(event.where));
    }
    if (IsAreaKey(event) && document_.designAreaActive) {
        const DesignAreaCall key{.event = event.what == EventKind::AutoKey
                                              ? DesignAreaEvent::AutoKey
                                              : DesignAreaEvent::KeyDown,
                                 .key = static_cast<char>(event.Character()),
                                 .modifiers = event.modifiers};
        if (!LabelDesignArea(document_, key)) return false;
        RedrawArea();
        return true;
    }
    if (event.what != EventKind::MouseDown) return false;
    const WindowHit hit = TbFindWindow(event.where);
    if (hit.window != window || hit.part != WindowPart::Content) return false;
    const ScopedPort port(window);
    const Point local = TbGlobalToLocal(event.where);
    if (PressPreview(local)) return true;
    const auto dragged = [&](const char* source, bool (LabelsEditor::*drag)(Point)) {
        return AreaRect(source).Contains(local) && (this->*drag)(local);
    };
    if (dragged(kFieldList, &LabelsEditor::DragField) ||
        dragged(kStaticText, &LabelsEditor::DragText)) {
        SuspendRedraw();
        RedrawArea();
        RedrawChangedObjects();
        return true;
    }
    if (AreaRect(kFieldList).Contains(local) || AreaRect(kStaticText).Contains(local)) return false;
    if (PressesSelectionControl(local)) return false;
    const Rect area = AreaRect(kDesignArea);
    document_.designAreaActive = area.Contains(local);
    if (!document_.designAreaActive) return false;
    const LabelElement look = NewElementLook();
    LabelDesignArea(document_, {.event = DesignAreaEvent::MouseDown,
                                .where = local,
                                .modifiers = event.modifiers,
                                .look = &look});
    SuspendRedraw();
    if (SelectedCount(document_) == 1 && document_.clickedElement >= 1 &&
        document_.clickedElement <= document_.ElementCount()) {
        FillLabelsEditor(document_.clickedElement, EditorPart::Attributes, EditorLists::Kept);
    }
    SetLong("bg_Tool", document_.tool);
    RedrawArea();
    RedrawChangedObjects();
    return true;
}

// The editor whose design area takes the events meant for it, while it runs, and the event
// routine it wraps: the engine's dialog hands a picture variable's presses to nobody.
LabelsEditor* RunningEditor = nullptr;
decltype(&TbWaitNextEvent) WrappedWait = nullptr;

bool WaitNextEventForDesignArea(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    if (!WrappedWait(mask, event, sleepTicks)) return false;
    if (RunningEditor == nullptr || !RunningEditor->TakeEvent(event)) return true;
    event = EventRecord{};
    return false;
}

bool LabelsEditor::RunModal() {
    LabelsEditor* const outer = std::exchange(RunningEditor, this);
    const auto wrapped = std::exchange(WrappedWait, WaitNextEventTrap.Installed());
    uint8_t result = 0;
    {
        const ScopedTrapPatch patch(WaitNextEventTrap, WaitNextEventForDesignArea);
        result = DoModal(0);
    }
    RunningEditor = outer;
    WrappedWait = wrapped;
    return result == 1;
}

}  // namespace

bool RunLabelsEditor(TableNumber table) {
    LabelsEditor editor(table);
    return editor.RunModal();
}

}  // namespace kz
