/*
 * Turns a page's included-list objects into run-time areas and answers questions about their rows
 * for drawing, clicks and row entry. Building an area picks its source and list form, fits the
 * margins and row height, loads the row objects and code, counts the rows and makes the scroll
 * bar. The later helpers read the source again from the list object's signed table number and work
 * on a related table's selection or on the subrecords selected in the window's record. Saving a
 * row works through the shared table state and the window's entry list, which must already name
 * the list whose row is being left.
 */
#include "forms/runtime/lists/included_lists.h"

#include <algorithm>
#include <utility>

#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/ref32.h"
#include "platform/toolbox/controls.h"

namespace kz {

namespace {

// The text every scroll bar of the form runtime is made with.
constexpr char kFormScrollBarTitle[] = "\xC5\xB9\xBE";

IncludedListObject& ListObject(Handle object) {
    return ObjectAs<IncludedListObject>(object);
}

// The source's fields, or null when the object may not have an area: a positive source must be a
// subtable field of the form's table, a negative one a table that the user may load and that no
// record operation of the process holds. Clears the enterable bit when the user may neither save
// nor add the related table's records.
FieldArray* AcceptedSource(const FormWindow& window, Handle object) {
    IncludedListObject& list = ListObject(object);
    // Enterable wins over pick-only. This comes before the access check below, so a list that
    // loses its enterable bit for lack of rights does not get the pick-only bit back.
    if ((list.listFlags & kListRowsEnterable) != 0) list.listFlags &= ~kListRowsPickOnly;
    const int source = list.table;
    if (source > 0) {
        // HasField comes first because Field is then used as a reference, without any test of its
        // own.
        if (window.tableFields == nullptr || !window.tableFields->HasField(source)) return nullptr;
        FieldDescriptor& field = window.tableFields->Field(source);
        if (field.type != FieldType::Subtable) return nullptr;
        return field.subtable.get();
    }
    // Zero means no source, which is also what DisableNestedLists writes. A value of -3 names
    // table 3.
    if (source == 0 || !IsTableNumber(-source)) return nullptr;
    const TableNumber table = static_cast<TableNumber>(-source);
    if (CurrentDatabaseState().tablesInRecordOperation.test(static_cast<size_t>(table))) {
        return nullptr;
    }
    const TableAccessGroups& access = TableRowOf(table).access;
    if (!CurrentUserInGroup(access.load)) return nullptr;
    // Either right is enough to keep the bit. A user with neither still gets the area and sees its
    // rows.
    if (!CurrentUserInGroup(access.save) && !CurrentUserInGroup(access.add)) {
        list.listFlags &= ~kListRowsEnterable;
    }
    return &TableFields(table);
}

// The list form's number in the source's form list: the one the object names, else the source's
// current output form; 0 when there is none or the user may not use it.
int16_t ChooseListForm(Handle object, FieldArray& source) {
    const TableFormList* forms = source.formList.get();
    if (forms == nullptr) return 0;
    // Each fallback runs only while the number is still 0. The access test below looks at the
    // final choice alone, so a forbidden form gives 0 and not the next candidate.
    int number = FindIncludedFormByName(ListObject(object).listFormName, 0, *forms);
    if (number == 0) number = FindSubtableNode(source).outputForm;
    if (number == 0) number = forms->defaultOutputForm;
    const FormListEntry* entry = forms->Find(number);
    if (entry == nullptr || !CurrentUserInGroup(entry->accessGroup)) return 0;
    return static_cast<int16_t>(number);
}

// Margins and row height from the list form's bands, fitted to the object's height. The clamps
// to 0 come before the height rules, so a very low object may end with a negative top margin.
void FitRowGeometry(IncludedListArea& area, const FormMarkers& bands, int objectHeight) {
    // Each margin leaves at least this much of the object to the rows.
    constexpr int kLeastRowsHeight = 5;
    // With header bottom 20, detail bottom 36, break bottom 50 and an object 100 high, the top
    // margin is 20, the row height 16 and the bottom margin 14, which leaves 66 for rows.
    int top = bands.headerBottom;
    int rowHeight = bands.detailBottom - bands.headerBottom;
    int bottom = bands.breakBottom - bands.detailBottom;
    bottom = std::max(bottom, 0);
    top = std::max(top, 0);
    rowHeight = std::max(rowHeight, 1);
    // The top margin is fitted first, and the bottom margin gets what is left. At height 30 the
    // same bands keep top 20, cut bottom from 14 to 5 and cut the row height from 16 to 5.
    if (top > objectHeight - kLeastRowsHeight) top = objectHeight - kLeastRowsHeight;
    if (bottom > objectHeight - top - kLeastRowsHeight)
        bottom = objectHeight - top - kLeastRowsHeight;
    // The two margin rules leave at least kLeastRowsHeight here, so this cut cannot bring the row
    // height down to 0.
    if (rowHeight > objectHeight - bottom - top) rowHeight = objectHeight - top - bottom;
    area.topMargin = static_cast<int16_t>(top);
    area.bottomMargin = static_cast<int16_t>(bottom);
    area.rowHeight = static_cast<int16_t>(rowHeight);
}

// Included lists do not nest: one inside a list form shows nothing.
void DisableNestedLists(Handle chain) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        // With table 0 both RelatedTableOfArea and SubtableFieldOfArea answer 0 and AcceptedSource
        // refuses the object, so the object can stay in the chain.
        if (ObjectOf(object).kind == FormObjectKind::IncludedList) ListObject(object).table = 0;
    }
}

// The cap also keeps the result within the 16-bit rowCount it is stored in: a selection of 40000
// records counts as 32000. A subtable list without a window record counts 0.
int CountListedRows(const FormWindow& window, const IncludedListArea& area) {
    if (const TableNumber table = RelatedTableOfArea(area); table != 0) {
        return std::min(TableStateOf(table).selection.Count(), kMostListedRows);
    }
    if (window.record == nullptr) return 0;
    const auto selected = GetSubrecordSelection(*window.record, SubtableFieldOfArea(area));
    return std::min(static_cast<int>(selected.size()), kMostListedRows);
}

// Fills the new area; false when its list form is missing or forbidden.
bool FillArea(FormWindow& window, IncludedListArea& area, Handle object, FieldArray& source) {
    // The object is set first because RelatedTableOfArea and SubtableFieldOfArea read the source
    // through it, and the row count below depends on them.
    area.object = object;
    area.sourceFields = &source;
    area.listFormNumber = ChooseListForm(object, source);
    if (area.listFormNumber == 0) return false;
    // Find cannot give null here: ChooseListForm returns a number other than 0 only after finding
    // its entry in this same form list.
    const FormListEntry& form = *source.formList->Find(area.listFormNumber);
    area.listFormId = form.formId;
    area.listFormCodeId = form.codeId;
    area.tableCodeId = source.codeResourceId;
    const Rect bounds = GetFormObjectRect(object);
    FitRowGeometry(area, form.markers, bounds.Height());

    LoadForm(area.listFormId);
    // The loader leaves its result in a global. Taking it out and leaving null makes the area its
    // only holder, and DisposeArea gives it back.
    area.rowObjects = std::exchange(LoadedFormObjects, nullptr);
    DisableNestedLists(IncludedListRowChain(area));
    LoadFormCodeList(area.listFormCodeId);
    // The list form's code must be taken before the next load, because the table's code arrives
    // through the same two globals.
    area.listFormCodeList = std::exchange(LoadedCodeList, nullptr);
    area.listFormCodeCount = std::exchange(LoadedCodeCount, int16_t{0});
    LoadFormCodeList(area.tableCodeId);
    area.tableCodeList = std::exchange(LoadedCodeList, nullptr);
    area.tableCodeCount = std::exchange(LoadedCodeCount, int16_t{0});

    area.rowCount = static_cast<int16_t>(CountListedRows(window, area));
    if (const TableNumber table = RelatedTableOfArea(area); table != 0) {
        // The stamp is taken together with the row count, so both describe the same state of the
        // selection.
        area.relatedSelectionStamp = static_cast<int32_t>(TableStateOf(table).selectionStamp);
    }
    Rect bar = bounds.Moved(-window.scrollH, -window.scrollV);
    // The bar stands just right of the object. Its left edge must be set before the right one is
    // widened, or the bar would have no width.
    bar.left = bar.right;
    bar.right = static_cast<int16_t>(bar.right + kScrollBarWidth);
    if ((ListObject(object).listFlags & kListScrollBarInside) == 0) {
        --bar.top;
        ++bar.bottom;
    }
    if (window.window != nullptr) {
        // The bar's value starts at 0 and runs up to the number of rows counted above.
        area.scrollBar = toolbox::NewControl(window.window, bar, kFormScrollBarTitle,
                                             ControlShown::Yes, 0, 0, area.rowCount, kScrollBar, 0);
        // The control carries its list object's handle, so a bar can be traced back to its list.
        toolbox::SetControlReference(area.scrollBar, Handle32(object).Value());
    }
    return true;
}

void DisposeArea(IncludedListArea& area) {
    // The pointer is cleared as the control is handed over, so a second call finds no bar to
    // dispose of.
    if (area.scrollBar != nullptr) toolbox::DisposeControl(std::exchange(area.scrollBar, nullptr));
    DisposeIncludedListArea(area);
}

// Subrecords are matched by identity: another buffer with equal contents does not count.
bool InSelection(std::span<const RecordPtr> selection, const RecordBuffer* subrecord) {
    return std::any_of(selection.begin(), selection.end(),
                       [subrecord](const RecordPtr& each) { return each.get() == subrecord; });
}

// A null list, a window without a record and a list over a related table all give an empty span,
// so callers need no tests of their own. The span owns nothing; use it before the selection
// changes.
std::span<const RecordPtr> SelectionOfList(Handle listObject, const FormEventContext& context) {
    const FormWindow& window = *context.window;
    if (listObject == nullptr || window.record == nullptr) return {};
    const int field = ListObject(listObject).table;
    if (field < 1) return {};
    return GetSubrecordSelection(*window.record, static_cast<FieldNumber>(field));
}

}  // namespace

void BuildIncludedListAreas(FormWindow& window) {
    // The old areas go before the mode test, so switching to list or query mode leaves none
    // behind.
    TearDownIncludedListAreas(window);
    window.includedListCount = 0;
    if (window.listMode || window.queryMode) return;
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::IncludedList) continue;
        FieldArray* source = AcceptedSource(window, object);
        if (source == nullptr) continue;
        IncludedListArea& area = window.includedListAreas.emplace_back();
        if (!FillArea(window, area, object, *source)) {
            // The half-filled area is disposed of before it is dropped. An object without an area
            // leaves no gap in the numbering: if the second of three lists is refused, the third
            // becomes area 2.
            DisposeArea(area);
            window.includedListAreas.pop_back();
        }
    }
    window.includedListCount = static_cast<int16_t>(window.includedListAreas.size());
}

void TearDownIncludedListAreas(FormWindow& window) {
    for (IncludedListArea& area : window.includedListAreas) DisposeArea(area);
    window.includedListAreas.clear();
    if (window.includedListCount > 0) window.includedListCount = 0;
}

IncludedListArea* FindIncludedListArea(FormWindow& window, Handle listObject) {
    if (listObject == nullptr) return nullptr;
    for (IncludedListArea& area : window.includedListAreas) {
        if (area.object == listObject) return &area;
    }
    return nullptr;
}

Handle IncludedListRowChain(const IncludedListArea& area) {
    return area.rowObjects == nullptr ? nullptr : GetPageObjects(area.rowObjects, 1);
}

TableNumber RelatedTableOfArea(const IncludedListArea& area) {
    // The source is read from the object on each call, while sourceFields was stored when the area
    // was built. Changing the object's table later would make the two disagree until a rebuild.
    const int source = area.object == nullptr ? 0 : ListObject(area.object).table;
    return source < 0 ? static_cast<TableNumber>(-source) : TableNumber{0};
}

FieldNumber SubtableFieldOfArea(const IncludedListArea& area) {
    const int source = area.object == nullptr ? 0 : ListObject(area.object).table;
    return source > 0 ? static_cast<FieldNumber>(source) : FieldNumber{0};
}

Rect IncludedListRowsRect(const FormWindow& window, const IncludedListArea& area) {
    Rect rows = GetFormObjectRect(area.object).Moved(-window.scrollH, -window.scrollV);
    rows.top = static_cast<int16_t>(rows.top + area.topMargin);
    rows.bottom = static_cast<int16_t>(rows.bottom - area.bottomMargin);
    return rows;
}

int VisibleRowCapacity(const IncludedListArea& area) {
    // An object 100 high with margins 20 and 14 and rows of 16 gives 66 / 16 = 4; the remaining 2
    // pixels count for nothing. The lower bound of 1 keeps a row height of 0 from dividing.
    const int height = GetFormObjectRect(area.object).Height() - area.topMargin - area.bottomMargin;
    return std::max(height, 0) / std::max<int>(area.rowHeight, 1);
}

Rect IncludedListRowRect(const FormWindow& window, const IncludedListArea& area, int row) {
    Rect rect = IncludedListRowsRect(window, area);
    // With firstVisibleRow 10 and rows of 16, row 12 starts 32 below the top of the rows, and row
    // 9 starts 16 above it, out of view.
    rect.top = static_cast<int16_t>(rect.top + (row - area.firstVisibleRow) * area.rowHeight);
    rect.bottom = static_cast<int16_t>(rect.top + area.rowHeight);
    return rect;
}

int CountSelectedSubrecords(Handle listObject, const FormEventContext& context) {
    return static_cast<int>(SelectionOfList(listObject, context).size());
}

int CountAreaRows(const IncludedListArea& area, const FormEventContext& context) {
    // This counts afresh and does not use the area's rowCount. Unlike the count made at build
    // time, the number of subrecords is not capped here.
    const TableNumber table = RelatedTableOfArea(area);
    return table != 0 ? std::min(TableStateOf(table).selection.Count(), kMostListedRows)
                      : CountSelectedSubrecords(area.object, context);
}

RecordPtr SelectedSubrecordAt(Handle listObject, int position, const FormEventContext& context) {
    const auto selection = SelectionOfList(listObject, context);
    if (position < 0 || static_cast<size_t>(position) >= selection.size()) return nullptr;
    return selection[static_cast<size_t>(position)];
}

int SubrecordPosition(Handle listObject, const RecordBuffer* subrecord,
                      const FormEventContext& context) {
    // A null subrecord answers 0, the same as the first row, so a caller that must tell them apart
    // has to test for null itself.
    if (subrecord == nullptr) return 0;
    const auto selection = SelectionOfList(listObject, context);
    const auto found =
        std::find_if(selection.begin(), selection.end(),
                     [subrecord](const RecordPtr& each) { return each.get() == subrecord; });
    // With three subrecords selected, an absent one gives 3, a position for which
    // SelectedSubrecordAt returns null.
    return static_cast<int>(found - selection.begin());
}

bool IsInSubrecordChain(int field, const RecordBuffer* subrecord, const FormEventContext& context) {
    const FormWindow& window = *context.window;
    if (field < 1 || subrecord == nullptr || window.record == nullptr) return false;
    return InSelection(GetSubrecordSelection(*window.record, static_cast<FieldNumber>(field)),
                       subrecord);
}

bool SaveAndUnloadRowRecord(TableNumber table, FormWindow& window) {
    TableState& state = TableStateOf(table);
    // The area comes from the window's entry list, not from the table. FindRelatedRowRecord
    // therefore points entryList at the clicked list around this call and puts it back afterwards.
    IncludedListArea* area = FindIncludedListArea(window, window.entryList);
    if (StructureHeader.transactionPerEntry && !window.listMode) EnsureTransaction();
    if (!state.IsLoaded() || area == nullptr) return true;
    // Outside entry mode nothing is saved, and the record is simply unloaded below.
    if (window.entryMode) {
        const int16_t form = window.listMode ? TableFields(table).formList
                                                   ? FindSubtableNode(TableFields(table)).inputForm
                                                   : int16_t{0}
                                             : area->listFormNumber;
        // This copy is what the loaded record is compared with after the methods have run.
        const RecordPtr record = state.record;
        const bool wasNew = state.IsNew();
        if (wasNew || state.IsModified()) {
            RunFormEventMethods(TableFields(table), record, form, form, state.recordNumber, table,
                                FormEvent::BeforeRowSave);
            // The methods may have unloaded or replaced the record; then there is nothing to save.
            if (state.record == record && state.IsNew() == wasNew) {
                if (!SaveRecord(table, Triggers::Skip)) return false;
                if (wasNew && state.recordNumber != kNewRecord) {
                    const int32_t count = state.selection.Count();
                    // Only the last place is checked, to keep the record from being listed twice.
                    // With records 4 and 9 selected, a new 9 is not added, while a new 12 makes 4,
                    // 9, 12.
                    if (count == 0 || state.selection.At(count - 1) != state.recordNumber) {
                        AppendRowToSelection(table, state.recordNumber);
                    }
                }
            }
        }
    }
    UnloadCurrentRecord(table);
    // In list mode the area keeps its current row and record. Otherwise -1 and null say that no
    // row is current.
    if (!window.listMode) {
        area->currentRow = -1;
        area->currentRecord = nullptr;
    }
    return true;
}

void AppendRowToSelection(TableNumber table, RecordNumber record) {
    const int32_t count = TableStateOf(table).selection.Count();
    // The selection grows first so that the new place exists. Places count from 0, so the old
    // count is the index of the new last one.
    SetSelectionSize(table, count + 1);
    SetSelectedRecordNumber(count, table, record);
}

void RemoveRowFromSelection(TableNumber table, int32_t position) {
    const Selection& selection = TableStateOf(table).selection;
    const int32_t count = selection.Count();
    if (position < 0 || position >= count) return;
    // Going upwards reads each number before it is overwritten. Removing position 0 from 4, 9, 12
    // gives 9, 12, 12, and the shorter size then drops the repeated end.
    for (int32_t at = position; at + 1 < count; ++at) {
        SetSelectedRecordNumber(at, table, selection.At(at + 1));
    }
    SetSelectionSize(table, count - 1);
}

void EnsureTransaction() {
    if (!InTransaction()) StartTransaction(TransactionMode::Shared);
}

void SyncFormRecordValues(const FieldArray* /*fields*/, RecordBuffer* record,
                          FormEventContext& context) {
    DatabaseProcessState& database = CurrentDatabaseState();
    // Without tables there is no table state for the loop below to read.
    if (TableCount() == 0 || database.tableStates.empty()) return;
    FormWindow& window = *context.window;
    // RunActiveObjectClick passes the window's own record here, just before it runs the object's
    // method. The marks are then cleared twice, with the same result.
    if (record != nullptr) ClearRecordFieldChangeMarks(*record);
    if (window.record != nullptr) ClearRecordFieldChangeMarks(*window.record);
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (!PageShowsTable(window, table)) continue;
        TableState& state = TableStateOf(table);
        // A shown table may have no current record, so the state is tested before its record is
        // dereferenced.
        if (state.IsLoaded()) ClearRecordFieldChangeMarks(*state.record);
    }
}

}  // namespace kz
