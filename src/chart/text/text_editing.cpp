/*
 * Applies keystrokes, clicks and clipboard commands to the document's one live text engine record.
 * A typed, pasted or deleted change opens an undo step, lets PrepareTextChange widen the selection
 * and adjust the references, invalidates the old area, alters the record, and ends in
 * FinishTextChange, which writes the block back and refits the height. Selections are 0-based
 * offsets; reference starts are 1-based. Selections made by keys, clicks or undo pass through
 * SelectTextRange, so that neither end rests inside a reference. The chart's clipboard and the
 * scrap are filled together, and the scrap count tells a later paste whether they still match.
 */
#include "chart/text/text_editing.h"

#include <algorithm>
#include <string>

#include "chart/chart_services.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/text_records.h"
#include "chart/objects/objects.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_references.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"

namespace kz::chart {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kForwardDelete = 127;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kTab = 9;
constexpr uint8_t kHome = 1;
constexpr uint8_t kEnd = 4;
constexpr uint8_t kLeftArrow = 0x1C;
constexpr uint8_t kDownArrow = 0x1F;
constexpr uint8_t kFirstPrintable = 32;
constexpr FourCharCode kTextScrap = "TEXT"_code;
// What a change of a text block's characters tells the document.
constexpr uint32_t kTextContentsChanged = 0x400000;

bool IsCaretKey(uint8_t character) {
    return character == kHome || character == kEnd ||
           (character >= kLeftArrow && character <= kDownArrow);
}

bool IsTyped(uint8_t character) {
    return character >= kFirstPrintable || character == kReturn || character == kTab;
}

// Both the object and its record must be there: callers use document.editRecord without another
// check once this has answered an object.
ChartObject* Edited(const ChartDocument& document) {
    return document.editRecord != nullptr ? document.editObject : nullptr;
}

TextRange SelectionOf(TextEditHandle record) {
    return {(*record)->selStart, (*record)->selEnd};
}

// After the characters changed: the block follows the record, the height the text, and what the
// object covered before and after is drawn again.
void FinishTextChange(ChartDocument& document, ChartObject& object) {
    // The store also drops the rotation cache, which would still show the old text.
    StoreTextRecord(document.editRecord, object);
    FitTextObjectHeight(document, object);
    // The callers invalidate the old bounds before they touch the record; this call covers the new
    // ones, which the fitting may have made taller or shorter.
    InvalObject(&document, object);
    SetObjectChanged(object, true);
    document.changeFlags |= kTextContentsChanged;
    MarkModified(document);
}

// The selected characters and their styles, counted from the selection's start.
ChartTextBlock SelectedBlock(TextEditHandle record) {
    const TextRange range = SelectionOf(record);
    ChartTextBlock block;
    block.text = TextOf(record).substr(range.start, range.end - range.start);
    StyleRuns runs;
    for (const StyleRun& run : (*record)->styles) {
        if (run.start >= range.end) break;
        StyleRun copy = run;
        copy.start = std::max<int32_t>(run.start - range.start, 0);
        // Several runs can begin before the selection and all clamp to 0; the last of them is the
        // one in force there, so it replaces the others. With runs at 0, 5 and 12 and the
        // selection 7 to 15, the run at 5 ousts the one at 0, and the copied runs start at 0 and
        // 5.
        if (!runs.empty() && runs.back().start == copy.start) runs.pop_back();
        runs.push_back(copy);
    }
    block.styles = BlockStylesOf(runs);
    return block;
}

// The chart's clipboard takes the selected text with its references; the scrap its characters.
ResultCode CopySelectedText(ChartGlobals& globals, ChartDocument& document, ChartObject& object) {
    TextEditHandle record = document.editRecord;
    const TextRange range = SelectionOf(record);
    ChartTextBlock copied = SelectedBlock(record);
    const std::string characters = copied.text;
    // The scrap is written first, so that when it fails the chart's own clipboard text and
    // references stay as they were.
    if (const ResultCode result = toolbox::ClearScrap(); result != kNoError) return result;
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(characters.data()), characters.size());
    if (const ResultCode result = toolbox::PutScrap(kTextScrap, bytes); result != kNoError)
        return result;
    DisposeObjectList(globals.clipboardObjects);
    globals.clipboardText = std::move(copied);
    globals.clipboardReferences = ReferencesOfRange(range, object.As<TextContent>().references);
    // Read after the scrap was written, so that TextToPaste finds the same count until something
    // else changes the scrap.
    globals.scrapCount = toolbox::GetScrapInfo().count;
    return kNoError;
}

// What a paste puts in: the chart's own text while nobody has put anything on the scrap since,
// else the scrap's characters.
struct PastedText {
    std::string characters;
    StyleRuns runs;
    ReferenceList references;
};
PastedText TextToPaste(const ChartGlobals& globals) {
    PastedText pasted;
    if (globals.scrapCount == toolbox::GetScrapInfo().count &&
        !globals.clipboardText.text.empty()) {
        pasted.characters = globals.clipboardText.text;
        pasted.runs = RunsOfBlock(globals.clipboardText);
        pasted.references = globals.clipboardReferences;
        return pasted;
    }
    OwnedHandle scrap(toolbox::NewHandle(0));
    // No text on the scrap, or a failed read, leaves the result empty, and PasteText then does
    // nothing.
    if (scrap == nullptr || toolbox::GetScrap(scrap.get(), kTextScrap) <= 0) return pasted;
    const std::span<uint8_t> bytes = HandleBytes(scrap.get());
    pasted.characters.assign(bytes.begin(), bytes.end());
    return pasted;
}

// Replaces the selection with `text`, as typing does.
TextChange ReplaceSelection(ChartDocument& document, ChartObject& object, std::string_view text,
                            const StyleRuns& runs, TextUndoKind undo) {
    // The undo step opens before PrepareTextChange, because that call already removes and shifts
    // references; opened later, it would find the altered list.
    BeginTextUndo(document, undo);
    if (PrepareTextChange(document, static_cast<int>(text.size()), object) == TextChange::Refused) {
        return TextChange::Refused;
    }
    InvalObject(&document, object);
    InsertStyledText(text, runs, TextShown::Hidden, document.editRecord);
    FinishTextChange(document, object);
    return TextChange::Allowed;
}

}  // namespace

ResultCode OpenTextEditing(ChartDocument& document, ChartObject& object) {
    // An object that is already open keeps its record, with the text and selection in it.
    // Otherwise success is read from the document afterwards: no record means that memory was
    // short.
    if (document.editObject != &object || document.editRecord == nullptr) {
        BeginTextEditing(document, object);
    }
    return document.editRecord != nullptr ? kNoError : kMemoryFull;
}

void AttachEditRecord(ChartDocument& document, ChartObject& object) {
    // A record still attached is stored into document.editObject, so that field must still name
    // the object the old record belongs to when this is called.
    ReleaseEditRecord(document);
    // OpenTextRecord makes the record with the block's rectangles as they stand, so these are
    // first brought in line with the bounds.
    SetTextRects(document, object);
    TextEditHandle record = OpenTextRecord(document, object);
    if (record == nullptr) return;
    document.editRecord = record;
    const int16_t length = (*record)->length;
    // LoadTextRecord leaves the caret at 0; this moves it behind the last character.
    SetTextSelection(length, length, TextShown::Hidden, record);
    if (document.active != 0) (*record)->active = true;
    InvalObject(&document, object);
}

void CloseTextEditing(ChartDocument& document, ChartObject& object) {
    if (document.editObject == &object) EndTextEditing(document, object);
}

void ReleaseEditRecord(ChartDocument& document) {
    if (document.editRecord == nullptr) return;
    if (ChartObject* edited = document.editObject) {
        StoreTextRecord(document.editRecord, *edited);
        // The record's caret or selection goes with it: the text is drawn again without.
        InvalObject(&document, *edited);
    }
    DisposeTextRecord(document.editRecord);
}

void TypeInEditedText(ChartDocument& document, uint8_t character) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return;
    if (character == kBackspace) return DeleteTextWithUndo(document, DeleteDirection::Backward);
    // Tested before IsTyped, which would take 127 for a printable character.
    if (character == kForwardDelete) return DeleteTextWithUndo(document, DeleteDirection::Forward);
    if (IsCaretKey(character)) {
        InvalObject(&document, *object);
        KeyText(character, document.editRecord);
        const TextRange selection = SelectionOf(document.editRecord);
        // KeyText is given only the record, not the references, so the result is widened here.
        // With a reference of start 5 and length 4, which fills offsets 4 to 8, a caret moved from
        // 4 to 5 becomes the selection 4 to 8.
        SelectTextRange(document, selection.start, selection.end);
        return;
    }
    if (!IsTyped(character)) return;
    const char typed = static_cast<char>(character == kReturn ? '\r' : character);
    ReplaceSelection(document, *object, std::string_view(&typed, 1), {}, TextUndoKind::Typing);
}

void InsertTextWithUndo(ChartDocument& document, std::string_view text) {
    if (ChartObject* object = Edited(document)) {
        ReplaceSelection(document, *object, text, {}, TextUndoKind::Typing);
    }
}

void DeleteTextWithUndo(ChartDocument& document, DeleteDirection direction) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return;
    TextEditHandle record = document.editRecord;
    TextRange selection = SelectionOf(record);
    // An empty selection is stretched over one neighbouring character. At the start or end of the
    // text there is none, and the call returns before an undo step is opened.
    if (selection.start == selection.end) {
        if (direction == DeleteDirection::Backward) {
            if (selection.start == 0) return;
            --selection.start;
        } else {
            if (selection.end >= (*record)->length) return;
            ++selection.end;
        }
        // PrepareTextChange reads the selection from the record, so the stretched one must be set
        // there. With a reference at offsets 4 to 8, Backspace at 8 selects 7 to 8, which is then
        // widened, and 4 to 8 is deleted.
        SetTextSelection(selection.start, selection.end, TextShown::Hidden, record);
    }
    BeginTextUndo(document, TextUndoKind::Typing);
    if (PrepareTextChange(document, 0, *object) == TextChange::Refused) return;
    InvalObject(&document, *object);
    DeleteText(TextShown::Hidden, record);
    FinishTextChange(document, *object);
}

void ClickInEditedText(ChartDocument& document, Point where, bool extend) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return;
    // Brings the record's own rectangles in line with the object's bounds before the record
    // handles the click.
    SetTextRects(document, *object);
    InvalObject(&document, *object);
    ClickText(where, extend, document.editRecord);
    const TextRange selection = SelectionOf(document.editRecord);
    SelectTextRange(document, selection.start, selection.end);
}

void SelectTextRange(ChartDocument& document, int start, int end) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return;
    TextEditHandle record = document.editRecord;
    const int length = (*record)->length;
    // The ends may come in either order. They are clamped as int before the cast to 16 bits, so
    // 40000 becomes the text's length and does not wrap to a negative offset.
    TextRange range{static_cast<int16_t>(std::clamp(std::min(start, end), 0, length)),
                    static_cast<int16_t>(std::clamp(std::max(start, end), 0, length))};
    range = WidenToReferences(range, object->As<TextContent>().references);
    SetTextSelection(range.start, range.end, TextShown::Hidden, record);
    InvalObject(&document, *object);
}

TextRange EditedSelection(const ChartDocument& document) {
    if (Edited(document) == nullptr) return {};
    return SelectionOf(document.editRecord);
}

ResultCode CopyText(ChartGlobals& globals, ChartDocument& document) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return kNoError;
    const TextRange range = SelectionOf(document.editRecord);
    if (range.start == range.end) return kNoError;
    BeginTextUndo(document, TextUndoKind::Copy);
    return CopySelectedText(globals, document, *object);
}

ResultCode CutText(ChartGlobals& globals, ChartDocument& document) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return kNoError;
    const TextRange range = SelectionOf(document.editRecord);
    if (range.start == range.end) return kNoError;
    BeginTextUndo(document, TextUndoKind::Cut);
    // Copying comes before the text is touched, so a scrap failure ends the cut with the text
    // still whole.
    if (const ResultCode result = CopySelectedText(globals, document, *object);
        result != kNoError) {
        return result;
    }
    if (PrepareTextChange(document, 0, *object) == TextChange::Refused) return kNoError;
    InvalObject(&document, *object);
    DeleteText(TextShown::Hidden, document.editRecord);
    FinishTextChange(document, *object);
    return kNoError;
}

ResultCode PasteText(ChartGlobals& globals, ChartDocument& document) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return kNoError;
    PastedText pasted = TextToPaste(globals);
    if (pasted.characters.empty()) return kNoError;
    // The copied references go in only after the replacement, because PrepareTextChange shifts
    // whatever the list holds behind the selection and would move them too. Text from the scrap
    // brings no references and is finished here.
    if (ReplaceSelection(document, *object, pasted.characters, pasted.runs, TextUndoKind::Paste) ==
            TextChange::Refused ||
        pasted.references.empty()) {
        return kNoError;
    }
    // The caret stands after the pasted characters.
    const int start =
        SelectionOf(document.editRecord).start - static_cast<int>(pasted.characters.size());
    // Copied starts count from the beginning of the copied text, so the paste position is added.
    // Ten characters pasted over 4 to 7 leave the caret at 14, which gives position 4, and a
    // copied start of 3 becomes 7.
    InsertCopiedReferences(pasted.references, start, object->As<TextContent>().references);
    document.referencesChanged = 1;
    return kNoError;
}

void SwapEditedText(ChartDocument& document) {
    ChartObject* object = Edited(document);
    if (object == nullptr) return;
    TextContent& content = object->As<TextContent>();
    // The block must hold the live text before the exchange, as it is the block's contents that go
    // into the undo fields. The justification is not exchanged; the block keeps its present one.
    StoreTextRecord(document.editRecord, *object);
    InvalObject(&document, *object);
    std::swap(content.textBlock.text, document.undoText.text);
    std::swap(content.textBlock.styles, document.undoText.styles);
    std::swap(content.references, document.undoReferences);
    // Read before LoadTextRecord puts the caret at 0. It then takes the place of the saved range,
    // so that a second call exchanges everything back, which makes redo the same operation as
    // undo.
    const TextRange current = SelectionOf(document.editRecord);
    LoadTextRecord(*object, document.editRecord);
    const TextRange saved = document.undoParam.range;
    document.undoParam.range = current;
    // The references have been exchanged by now, so the widening goes by those that belong to the
    // restored text.
    SelectTextRange(document, saved.start, saved.end);
    FinishTextChange(document, *object);
    document.referencesChanged = 1;
}

void TextIdle(ChartDocument& document) {
    if (Edited(document) != nullptr && document.active != 0) IdleText(document.editRecord);
}

}  // namespace kz::chart
