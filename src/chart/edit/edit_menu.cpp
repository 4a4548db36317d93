/*
 * Runs the commands of the Edit menu on either the text being edited or the selected objects.
 * EditMenuCommand picks the command, Editing decides between the two targets, and Shown reports
 * failures for most commands before the result goes back to the caller. After a recognised command
 * MenusChanged brings the menus and the undo item up to date.
 */
#include "chart/edit/edit_menu.h"

#include "chart/chart_services.h"
#include "chart/document/clipboard.h"
#include "chart/document/insertion.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "chart/support/chart_dialogs.h"
#include "chart/text/text_editing.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"

namespace kz::chart {

namespace {

constexpr FourCharCode kPictureScrap = "PICT"_code;

// Both the object and its record are needed; with only one of them set, commands go to the
// selected objects.
bool Editing(const ChartDocument& document) {
    return document.editObject != nullptr && document.editRecord != nullptr;
}

// The Option key is read when the command runs, so it has to be held down at that moment.
ScrapObjects ScrapChoice() {
    return toolbox::GetKeys().IsDown(kOptionKeyCode) ? ScrapObjects::Left : ScrapObjects::Carried;
}

// Failures are told to the user, unless a method ran the command: it reads the result itself.
ResultCode Shown(ChartDocument& document, ResultCode result) {
    // Without globals there is no sign of a method call, so the error is shown. A cancelled
    // command stays silent, and the result is handed on unchanged in either case.
    const ChartGlobals* globals = CurrentGlobals();
    const bool fromMethod = globals != nullptr && globals->commandOrigin == CommandOrigin::Language;
    if (result != kNoError && result != kCancelled && !fromMethod)
        ShowChartError(&document, result);
    return result;
}

void MenusChanged(ChartDocument& document) {
    document.menusDirty = 1;
    UpdateMenus(document);
    UpdateUndoItem(document);
}

ResultCode Cut(ChartGlobals& globals, ChartDocument& document) {
    if (Editing(document)) return CutText(globals, document);
    return CutObjects(globals, document, ScrapChoice());
}

ResultCode Copy(ChartGlobals& globals, ChartDocument& document) {
    if (Editing(document)) return CopyText(globals, document);
    // Copying objects settles the pending undo first; copying text returns above and leaves it
    // alone.
    CommitUndo(document);
    return CopyObjects(globals, document, ScrapChoice());
}

// A picture on the scrap goes to the selected part of a graph selected alone, when the part takes
// pictures; answers whether it did.
bool PastePictureIntoGraphPart(ChartDocument& document) {
    ChartObject* object = SingleSelected(document, AllowGroup::No);
    if (object == nullptr || object->kind != ChartObjectKind::Graph) return false;
    Graph* graph = object->As<GraphContent>().graph.get();
    if (graph == nullptr || SelectedPart(*graph) == 0) return false;
    OwnedHandle scrap(toolbox::NewHandle(0));
    // GetScrap resizes the empty handle to fit the data and answers its length, or a negative
    // error, so this test covers both a missing and an empty picture.
    if (scrap == nullptr || toolbox::GetScrap(scrap.get(), kPictureScrap) <= 0) return false;
    const std::span<uint8_t> bytes = HandleBytes(scrap.get());
    // The bytes are copied into the block, because the handle is released when this function
    // returns.
    PictureBlock block{.picture = ByteVector(bytes.begin(), bytes.end()),
                       .part = {.useSelection = 1}};
    // A refusal answers false before anything is marked, which lets Paste go on to PasteObjects.
    if (SetGraphPicture(&document, block, *graph) != kNoError) return false;
    InvalObject(&document, *object);
    TouchObject(document, *object);
    MarkModified(document);
    return true;
}

ResultCode Paste(ChartGlobals& globals, ChartDocument& document) {
    if (Editing(document)) return PasteText(globals, document);
    CommitUndo(document);
    if (PastePictureIntoGraphPart(document)) return kNoError;
    return PasteObjects(globals, document);
}

// The update draws the handles of the objects that join the selection, over them.
void SelectEverything(ChartDocument& document) {
    if (Editing(document)) {
        SelectTextRange(document, 0, kMaxEditLength);
        return;
    }
    SelectAll(document);
    InvalObjects(&document, SelectionMembers(document));
}

}  // namespace

void ClearSelectedContent(ChartDocument& document, ClearSource source) {
    if (Editing(document)) {
        const TextRange selection = EditedSelection(document);
        // From the keyboard a bare caret, say 5 to 5, still deletes backward. The menu command
        // needs a real range, such as 5 to 8, and otherwise leaves the text and the modified mark
        // alone.
        if (source == ClearSource::Keyboard || selection.start != selection.end) {
            MarkModified(document);
            DeleteTextWithUndo(document, DeleteDirection::Backward);
        }
    } else if (document.selectionGroup != nullptr) {
        ClearSelection(document);
    }
    MenusChanged(document);
}

ResultCode EditMenuCommand(ChartDocument& document, int16_t item) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return kNoError;
    ResultCode result = kNoError;
    switch (static_cast<EditItem>(item)) {
        // Undo hands its result back without passing through Shown.
        case EditItem::Undo: result = UndoLastEdit(document); break;
        case EditItem::Cut: result = Shown(document, Cut(*globals, document)); break;
        case EditItem::Copy: result = Shown(document, Copy(*globals, document)); break;
        case EditItem::Paste: result = Shown(document, Paste(*globals, document)); break;
        case EditItem::Clear: ClearSelectedContent(document, ClearSource::Menu); break;
        case EditItem::Duplicate: result = Shown(document, DuplicateSelection(document)); break;
        case EditItem::SelectAll: SelectEverything(document); break;
        case EditItem::Preferences: result = Shown(document, RunPreferencesDialog(document)); break;
        // An unknown item returns at once, so the menus are not refreshed for it.
        default: return kNoError;
    }
    MenusChanged(document);
    return result;
}

}  // namespace kz::chart
