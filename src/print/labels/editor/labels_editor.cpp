// The labels editor's dialog: it opens on the current label document, fills the form's objects,
// sends each change to the part of the editor that answers it, and takes the design area's events
// while it runs. Yields wherever the controller does.
#include "print/labels/editor/labels_editor_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "db/files/structure.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/resources.h"
#include "language/text/collation.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/traps.h"
#include "print/labels/label_design_area.h"
#include "print/labels/label_editor.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_field_list.h"
#include "print/labels/label_looks.h"
#include "print/labels/label_storage.h"
#include "print/labels/label_units.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz::labels_editor {

// Runs the labels editor as a modal dialog on the label document. Loading fills the lists and
// pop-ups and shows the defaults of element 0. After that a changed object goes through
// OnObjectChanged to ReactTo, which tries the look, text and layout handlers before its own cases
// and the file handler, then marks the design area to be drawn afterwards. While the dialog runs,
// a patch on WaitNextEvent offers events to TakeEvent first, through two file-level variables that
// RunModal sets before patching and restores afterwards.
Text255 MacText(std::string_view text) {
    Text255 result;
    result.SetBytes(text.data(), 0, static_cast<int32_t>(text.size()), TextEncoding::Mac);
    return result;
}

void SetTexts(FormController& dialog, const char* name, const std::vector<std::string>& items) {
    std::vector<Text255> texts;
    for (const std::string& item : items) texts.push_back(MacText(item));
    // The pointers are taken only once texts is complete, because a push_back that grows the
    // vector would move its elements and leave earlier pointers dangling.
    std::vector<const String*> rows;
    for (const Text255& text : texts) rows.push_back(&text);
    dialog.SetStringArrayFromList(name, rows);
}

// The items of a string list of the resources; none without the list.
std::vector<std::string> ResourceTexts(int16_t list) {
    std::vector<std::string> items;
    const Handle resource = toolbox::GetResource("STR#"_code, list);
    if (resource == nullptr) return items;
    const ByteSpan bytes = HandleBytes(resource);
    for (int item = 1; item <= StringListCount(bytes); ++item) {
        // An item that cannot be read becomes an empty text instead of being skipped, so later
        // items keep their numbers.
        items.emplace_back(StringListItem(bytes, item).value_or(PStringView()));
    }
    return items;
}

// The item (from 1) that shows `text`, or `fallback`.
int32_t ItemOf(const std::vector<std::string>& items, std::string_view text, int32_t fallback) {
    // The first match wins when texts repeat; a match at index 0 answers 1, as pop-up items count
    // from 1.
    for (size_t index = 0; index < items.size(); ++index) {
        if (SameText(items[index], text)) return static_cast<int32_t>(index) + 1;
    }
    return fallback;
}

bool LabelsEditor::OnLoad() {
    BuildLabelFieldList(table_, &fields);
    SetLong(kFieldList, HierListReference(&fields));
    sheets_ = StandardSheets();
    // The caption takes item 1, which is kNoStandardSheet, so sheets_[0] shows as item 2 and
    // sheets_[i] as item i + 2.
    std::vector<std::string> names{std::string(GetIndStringCached(kCaptions, kNoSheetItem).View())};
    for (const Sheet& sheet : sheets_) names.push_back(sheet.name);
    SetTexts(*this, "dd_StandardCode", names);
    std::vector<std::string> tools;
    for (int16_t item = 1; item <= kToolCount; ++item) {
        tools.emplace_back(GetIndStringCached(kToolNames, item).View());
    }
    SetTexts(*this, "bg_Tool", tools);
    std::vector<std::string> units;
    // The unit's enum value doubles as its item number in the pop-up, which is why Inches bounds
    // the loop and Points can be selected below by its value.
    for (int16_t item = 1; item <= static_cast<int16_t>(LabelUnit::Inches); ++item) {
        units.emplace_back(GetIndStringCached(kUnitNames, item).View());
    }
    SetTexts(*this, "dd_Unit_Grid", units);
    FillArrayFromResource(kPreviewPages, "STR#"_code, kPreviewPageNames);
    SetLong("dd_Unit_Grid", static_cast<int32_t>(LabelUnit::Points));
    ShowNoStandardSheet();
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
        // Only the attributes need an element: at() throws for a number outside the document's
        // elements, while a call for the layout alone never looks it up.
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

void LabelsEditor::ReactTo(const std::string& object) {
    // The handlers run in this order and the first to answer true ends the search, so an object
    // that one of them claims never reaches the cases below.
    if (ReactToLook(object) || ReactToText(object) || ReactToLayout(object)) {
        InvalidateDesignArea();
    } else if (object == "b_CopyText") {
        // The undo state is saved before the selection and the elements change, so that it holds
        // the document as it was.
        SaveLabelUndo(document_);
        DeselectAllElements(document_);
        AddTextElement(document_, StaticText(), FreeCorner(), NewElementLook());
    } else if (object == "b_AddField") {
        const std::optional<LabelFieldChoice> chosen = SelectedLabelField(&fields);
        // With no field selected nothing is added, so no undo state is saved and the area is not
        // marked.
        if (!chosen) return;
        SaveLabelUndo(document_);
        AddFieldElement(document_, chosen->table, chosen->field, FreeCorner(), NewElementLook());
    } else if (object == kLayoutForms) {
        TakeLayoutForm(GetLong(kLayoutForms));
    } else if (object == "bg_Tool") {
        const auto tool = static_cast<int16_t>(GetLong("bg_Tool"));
        // Tools from AlignRights on are commands: each runs once, then the document and the pop-up
        // both go back to Selection. Lower values from Selection on stay as the current tool, and
        // anything below Selection is ignored.
        if (tool >= static_cast<int16_t>(LabelTool::AlignRights)) {
            RunLabelCommand(document_, static_cast<LabelTool>(tool), 0);
            document_.tool = static_cast<int16_t>(LabelTool::Selection);
            SetLong("bg_Tool", document_.tool);
        } else if (tool >= static_cast<int16_t>(LabelTool::Selection)) {
            document_.tool = tool;
        }
    } else if (object == kBeepButton) {
        if (GetLong(kBeepButton) == 1) toolbox::SystemBeep(kRefusalBeepTicks);
        return;
    } else if (object == kPreviewPages) {
        // The page turned shows its preview, drawn below.
    } else if (!ReactToFile(object)) {
        return;
    }
    InvalidateDesignArea();
}

void LabelsEditor::OnObjectChanged(const String& object, int16_t) {
    SuspendRedraw();
    ReactTo(object.ToBytes());
    // Draws only if the reaction set redrawPending. It comes before RedrawChangedObjects because
    // drawing also stores new pictures in the form's variables.
    RedrawInvalidArea();
    RedrawChangedObjects();
}

Rect LabelsEditor::AreaRect(const char* name) {
    int32_t left = 0, top = 0, width = 0, height = 0;
    GetObjectRect(name, left, top, width, height);
    // Rect takes top, left, bottom, right: left 20, top 10, width 100 and height 50 give {10, 20,
    // 60, 120}.
    return {top, left, top + height, left + width};
}

namespace {

// The editor whose design area takes the events meant for it, while it runs, and the event
// routine it wraps: the engine's dialog hands a picture variable's presses to nobody.
LabelsEditor* RunningEditor = nullptr;
// Must hold the earlier routine whenever the patch is installed, since the patch calls it without
// a null check.
decltype(&toolbox::WaitNextEvent) WrappedWait = nullptr;

}  // namespace

namespace {

bool WaitNextEventForDesignArea(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    if (!WrappedWait(mask, event, sleepTicks)) return false;
    if (RunningEditor == nullptr || !RunningEditor->TakeEvent(event)) return true;
    // An event the editor took is wiped and reported as no event, so the dialog does not handle
    // the same press or key again.
    event = EventRecord{};
    return false;
}

}  // namespace

bool LabelsEditor::RunModal() {
    LabelsEditor* const outer = std::exchange(RunningEditor, this);
    // Read before the patch goes in, so that this is the routine to pass calls on to and not the
    // patch itself.
    const auto wrapped = std::exchange(WrappedWait, WaitNextEventTrap.Installed());
    uint8_t result = 0;
    {
        // The inner block removes the patch before the two variables are set back, so the patch is
        // not left running with a null WrappedWait.
        const ScopedTrapPatch patch(WaitNextEventTrap, WaitNextEventForDesignArea);
        result = DoModal(0);
    }
    RunningEditor = outer;
    WrappedWait = wrapped;
    return result == 1;
}

}  // namespace kz::labels_editor

namespace kz {

bool RunLabelsEditor(TableNumber table) {
    // The editor works on the document by reference, and RunModal does not put earlier values back
    // when it answers false.
    labels_editor::LabelsEditor editor(table);
    return editor.RunModal();
}

}  // namespace kz
