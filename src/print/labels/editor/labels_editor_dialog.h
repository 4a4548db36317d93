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
// The page preview has two tabs, tab_Label_Pages: the sheet upright in ext_LabelArea1, turned a
// quarter in ext_LabelArea2; bb_Debug beeps. Everything runs in the process that shows the editor;
// the controller's calls can yield.
//
// This header is shared by the editor's own files, one to a job, and by nobody else:
// labels_editor.cpp opens, fills and runs the dialog and hands each change on; _design the design
// area, the page preview and the drags onto the label; _looks the pattern, colour and pen pop-ups;
// _text the font, size, justification, format and style controls and the text box; _layout the
// counts, sizes, sheets, page set-up, form and method; _file saving and opening.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/resources.h"
#include "print/labels/label_design_area.h"
#include "print/labels/label_looks.h"
#include "print/labels/label_preview.h"
#include "print/labels/label_units.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz::labels_editor {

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
// The sheet pop-up's first item, before the standard sheets.
constexpr int32_t kNoStandardSheet = 1;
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

Text255 MacText(std::string_view text);
void SetTexts(FormController& dialog, const char* name, const std::vector<std::string>& items);
// The items of a string list of the resources; none without the list.
std::vector<std::string> ResourceTexts(int16_t list);
// The item (from 1) that shows `text`, or `fallback`.
int32_t ItemOf(const std::vector<std::string>& items, std::string_view text, int32_t fallback);

// The standard sheets that the resources hold, by their names.
struct Sheet {
    ResourceId id = 0;
    std::string name;
};

std::vector<Sheet> StandardSheets();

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
    void ShowNoStandardSheet();
    void FillMethods();
    LabelUnit Unit();
    // The values shown in the unit, and where the document keeps them.
    std::vector<std::pair<const char*, int16_t*>> LayoutValues();
    void ReadLayout(const std::string& object);
    bool ReactToLook(const std::string& object);
    bool ReactToLayout(const std::string& object);
    // Save… and Open…; true when the object was one of them.
    bool ReactToFile(const std::string& object);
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
    // The steps of TakeEvent: a key for the design area; a press, which the preview, a drag out of
    // the field list or the text box, or the design area takes.
    bool TakeAreaKey(const EventRecord& event);
    bool TakePress(Point local, EventModifiers modifiers);
    void PressLabel(Point local, EventModifiers modifiers);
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

}  // namespace kz::labels_editor
