/*
 * Builds a list with one empty item for each row of a table's selection, runs a modal dialog on it
 * and turns the chosen row back into a record number. An item holds only its position, counted
 * from 1, as its reference. When the list draws a row, DrawRecordRow finds the table and fields
 * through RunningList, reads the record at that position and draws its text. RunningList therefore
 * has to be set before the dialog opens and stay set until it has closed.
 */
#include "forms/runtime/windows/select_record.h"

#include <algorithm>

#include "db/engine/queries/related_lookup.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/resources.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/windows/window_registry.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/looks/look_parts.h"

namespace kz {
namespace {

constexpr int16_t kRowTextLength = 31;
// In characters, cut before the text is fitted to the column's width in pixels.
constexpr int kFirstColumnText = 34;
constexpr int kTabGap = 10;
constexpr int kWidthMargin = 96;
constexpr int16_t kNarrowestWindow = 240;
constexpr int16_t kWidestWindow = 600;
constexpr int kListCutWarning = 51;

// What the row drawer of the dialog that runs needs. The dialog is modal, so one is enough; a
// nested one puts the outer one's back.
struct SelectRecordList {
    TableNumber table = 0;
    FieldNumber firstField = 0;
    FieldNumber secondField = 0;
    // Pixels from the start of a row's text to the second column.
    int16_t tabStop = 0;
};
// Null while no dialog runs; the row drawer then draws nothing.
SelectRecordList* RunningList = nullptr;

std::string FieldText(const RecordBuffer& record, FieldNumber field) {
    const FieldArray& fields = record.Fields();
    if (!fields.HasField(field)) return {};
    return SelectRecordCellText(GetRecordFieldValue(record, field), fields.Field(field).type);
}

// In pixels: an Alpha field of length 20 at 6 pixels a character gives 120. A field that the table
// lacks gives 0.
int16_t ColumnWidth(TableNumber table, FieldNumber field, int characterWidth) {
    const FieldArray& fields = TableFields(table);
    if (!fields.HasField(field)) return 0;
    const FieldDescriptor& descriptor = fields.Field(field);
    return static_cast<int16_t>(SelectRecordColumnChars(descriptor.type, descriptor.alphaLength) *
                                characterWidth);
}

void DrawRecordRow(const HierListDrawRecord& draw) {
    if (RunningList == nullptr || draw.item == nullptr) return;
    const SelectRecordList& list = *RunningList;
    const TableState& state = TableStateOf(list.table);
    // References count from 1 and the selection from 0. The check against the count leaves a row
    // blank if its position is no longer in the selection.
    const int32_t position = draw.item->reference - 1;
    if (position < 0 || position >= state.selection.Count()) return;
    const RecordPtr record = ReadRecordIntoBuffer(state.selection.At(position), list.table);
    if (record == nullptr) return;

    // The list leaves a row that draws itself to paint its own highlight.
    if (draw.selected && draw.list->active) {
        // The highlight has to be painted before the text, which would otherwise be covered, and
        // the text colour set before the first DrawString.
        HiliteHierListRow(draw.list, draw.list->selectedRow, RowHighlight::On);
        SetLookRoleForeColor(kHighlightedTextRole, CurrentLookDrawer);
    }
    const std::string first = FieldText(*record, list.firstField).substr(0, kFirstColumnText);
    const int left = draw.textStart.h;
    toolbox::MoveTo(left, draw.textStart.v);
    // The gap is taken off so that the first column ends short of the second: a tab stop of 130
    // leaves 120 pixels for the text.
    toolbox::DrawString(looks::FitWithEllipsis(PString255(first), list.tabStop - kTabGap));
    // Items are made with empty text, so an item gets its first column's text only once its row
    // has been drawn.
    SetHierListItemText(draw.list, draw.item, PString255(first));
    // The same field given twice means a list of one column.
    if (list.secondField != list.firstField) {
        toolbox::MoveTo(left + list.tabStop, draw.textStart.v);
        toolbox::DrawString(PString255(FieldText(*record, list.secondField)));
    }
}

// One item to a row of the selection, at most kMaxSelectRecordRows. False when an item could not
// be made.
bool AppendRows(HierList& list, int32_t rows) {
    HierListItem* last = nullptr;
    list.changed = true;
    for (int32_t row = 1; row <= rows; ++row) {
        const HierItemFields fields{.text = "", .drawProc = DrawRecordRow};
        HierListItem* item = AppendHierListItem(&list, fields, list.firstItem, last);
        // The rows made so far stay in the list and go when the caller frees it.
        if (item == nullptr) return false;
        item->reference = row;
        list.lastItem = item;
    }
    return true;
}

}  // namespace

int16_t SelectRecordColumnChars(FieldType type, int16_t alphaLength) {
    switch (type) {
        case FieldType::Alpha: return alphaLength;
        case FieldType::Text: return 80;
        case FieldType::Date: return 12;
        case FieldType::Boolean:
        case FieldType::Longint:
        case FieldType::Time: return 9;
        case FieldType::Integer: return 5;
        // Real and EightByte fields, among others, come here.
        default: return 10;
    }
}

// Each numeric, date or Boolean case checks which type the value really holds; a mismatch gives an
// empty text instead of an exception.
std::string SelectRecordCellText(const FieldValue& value, FieldType type) {
    std::string text;
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text: text = std::string(FieldValueText(value)); break;
        case FieldType::Real:
            if (const double* number = std::get_if<double>(&value)) text = RealToText(*number);
            break;
        case FieldType::Date:
            if (const Date* date = std::get_if<Date>(&value)) text = DateToText(*date, 4);
            break;
        case FieldType::Boolean:
            if (const bool* flag = std::get_if<bool>(&value))
                text = BooleanToText(*flag).ToString();
            break;
        case FieldType::Integer:
        case FieldType::Longint:
            if (const int32_t* number = std::get_if<int32_t>(&value))
                text = std::to_string(*number);
            break;
        case FieldType::Time:
            if (const int32_t* seconds = std::get_if<int32_t>(&value)) {
                text = TimeToText(*seconds, 1);
            }
            break;
        case FieldType::EightByte:
            if (const int64_t* number = std::get_if<int64_t>(&value))
                text = std::to_string(*number);
            break;
        default: break;
    }
    const size_t limit = type == FieldType::Text ? 79 : 80;
    if (text.size() > limit) text.resize(limit);
    return text;
}

int16_t SelectRecordWindowWidth(int16_t firstTabStop, int16_t secondWidth) {
    // The sum is made in int and clamped before it is narrowed. Tab stop 130 and second width 60
    // give 286; 50 and 0 give 146, raised to 240; 500 and 480 give 1076, cut to 600.
    return static_cast<int16_t>(std::clamp(secondWidth + firstTabStop + kWidthMargin,
                                           int{kNarrowestWindow}, int{kWidestWindow}));
}

// Gives kNoRecord when the user cancels or picks nothing, and when the list or dialog cannot be
// made. It also writes params.characterWidth for the caller.
RecordNumber SelectRecordDialog(SelectRecordParams& params) {
    if (!IsTableNumber(params.table)) return kNoRecord;
    const ScopedPort port(toolbox::GetPort());
    HierList* list = NewHierList(PresetSelection::No, kRowTextLength);
    if (list == nullptr) return kNoRecord;
    // Declared before `installed`, so it runs after it on the way out: RunningList is put back
    // first, then the list is freed.
    const ScopeExit freeList([list] { FreeHierList(list); });

    toolbox::SetTextFont(list->font);
    toolbox::SetTextSize(list->size);
    toolbox::SetTextFace(kPlainFace);
    // The width of 'W' depends on the font, size and face set just above.
    params.characterWidth =
        static_cast<int16_t>(list->size <= 9 ? 6 : toolbox::CharacterWidth('W'));

    const TableState& state = TableStateOf(params.table);
    const int32_t count = state.selection.Count();
    // With 2500 records selected, 1000 rows are listed, vNbRecords still shows 2500 and vWarning
    // is filled.
    const int32_t rows = std::min(count, kMaxSelectRecordRows);
    if (!AppendRows(*list, rows)) return kNoRecord;

    SelectRecordList running{
        .table = params.table, .firstField = params.firstField, .secondField = params.secondField};
    running.tabStop = static_cast<int16_t>(
        ColumnWidth(params.table, params.firstField, params.characterWidth) + kTabGap);
    const ScopedValue<SelectRecordList*> installed(RunningList, &running);

    SetNextWindowLayer(WindowLayer::Modal);
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return kNoRecord;
    SetDialogVariableString(*context, "vTitre", GetTableTitle(TableFields(params.table)));
    SetDialogVariableString(*context, "vNbRecords", PString255(std::to_string(count)));
    if (rows < count) {
        SetDialogVariableString(*context, "vWarning",
                                toolbox::GetIndexedString(kProgramTextsList, kListCutWarning));
    }
    // The dialog's variable only refers to the list; this function still owns it. The name has to
    // match the one given to RunDialogWithListChoice below.
    SetDialogVariableLong(*context, "tRecords", HierListReference(list));
    DialogContext* dialog = OpenFormDialog("Select Record", {}, context);
    if (dialog == nullptr) {
        // A context that did not become a dialog is still owned here. Once the dialog is open,
        // CloseFormDialog ends it.
        DisposeDialogContext(context);
        return kNoRecord;
    }
    // A round ends at every click or key that an object takes; the dialog, only at a choice.
    DialogRound round;
    do {
        round = RunDialogWithListChoice(*dialog, {.list = PString31("tRecords")});
    } while (!round.ended);
    // Read the selection while the dialog is still open; the item itself belongs to the list and
    // lives until the function returns.
    const HierListItem* item = GetSelectedHierListItem(list);
    CloseFormDialog(dialog);
    if (round.cancelled || item == nullptr || item->reference < 1 || item->reference > rows) {
        return kNoRecord;
    }
    // Row 3 has reference 3 and is the selection's entry 2.
    return TableStateOf(params.table).selection.At(item->reference - 1);
}

}  // namespace kz
