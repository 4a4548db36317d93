/*
 * Brings a form window back in step with the data it shows, and carries out its activation.
 * RefreshFormWindow compares the stamps of the window's table with the one the window has seen,
 * resets scroll positions, included lists and entries where they differ, and invalidates areas for
 * a later drawing. ResetFormDrawState then notes the present stamps as seen; until it runs, the
 * same change is found again. The state of a list exists both in the process's form state and in
 * the window's listState[0], so code that moves the list writes both. Activation goes through the
 * entry's editor, the controls and the form's methods in that order.
 */
#include "forms/runtime/events/refresh.h"

#include <algorithm>
#include <cstdlib>

#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_process_state.h"
#include "forms/lists/record_list.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "foundation/resources.h"
#include "platform/ref32.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "print/process_hooks.h"
#include "shell/processes/process_number.h"
#include "shell/window_titles.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

namespace {

// Included lists show at most this many rows.

int16_t ClampToShort(int32_t value) {
    // Control values are 16-bit: 40000 becomes 32767 and a negative number 0.
    return static_cast<int16_t>(std::clamp<int32_t>(value, 0, 32767));
}

void InvalidateInWindow(const FormWindow& window, const Rect& rect) {
    if (window.window == nullptr) return;
    // Invalidation acts on the current port, so the window's own has to be current, whichever one
    // the caller had.
    const ScopedPort onWindow(window.window);
    toolbox::InvalidateRect(rect);
}

IncludedListArea* AreaHoldingEntry(FormWindow& window) {
    if (window.entryList == nullptr) return nullptr;
    for (IncludedListArea& area : window.includedListAreas) {
        if (area.object == window.entryList) return &area;
    }
    return nullptr;
}

// Table number 0, or no source at all, means that the rows are subrecords; only related tables
// have a selection and stamps to compare.
bool IsRelatedSource(const IncludedListArea& area) {
    return area.sourceFields != nullptr && area.sourceFields->tableNumber != 0;
}

void ResetAreaRows(IncludedListArea& area) {
    area.currentRecord = nullptr;
    // Rows count from 0, so -1 stands for no row and can match no position in a selection.
    area.currentRow = -1;
    area.highlightedRow = 0;
}

void CloseEntryHeldByList(FormEventContext& context) {
    IncludedListArea* area = AreaHoldingEntry(*context.window);
    if (area == nullptr) return;
    CloseEntryInList(context);
    ResetAreaRows(*area);
}

// The list follows a new selection: back to the top with the new scroll range.
bool FollowNewSelection(FormWindow& window, TableState& table, FormEventContext& context) {
    ListDisplayState& list = CurrentFormState().list;
    // Both copies go back to the top; with only one changed, a later restore would bring the old
    // position back.
    list.vScroll = 0;
    window.listState[0].vScroll = 0;
    const int32_t count = table.selection.Count();
    list.totalHeight = list.rowHeight * count;
    // A highlight set together with the new selection must survive, because ShowRequestedHighlight
    // looks for it right after this.
    if (!table.highlightRequested) ClearHighlightedRecords(window.tableNumber);
    // The list has seen the new selection, whether or not it keeps the highlight that came with it.
    table.selectionReplaced = false;
    InvalidateInWindow(window, window.formArea);
    if (window.vScrollBar != nullptr) {
        // The bar counts rows divided by the scroll factor, not pixels, which lets long selections
        // fit a 16-bit control: 100000 rows with a factor of 4 give 25000.
        toolbox::SetControlMaximum(window.vScrollBar, ClampToShort(count / ListScrollFactor()));
    }
    window.listState[0].totalHeight = list.totalHeight;
    // The part of the rows that lies beyond the right edge: a width of 900 in an area ending at
    // 600 leaves 300 to scroll. An empty list cannot be scrolled sideways, whatever its width.
    const int32_t wider = list.totalWidth - window.formArea.right;
    if (window.hScrollBar != nullptr) {
        toolbox::SetControlMaximum(window.hScrollBar,
                                   count > 0 && wider >= 1 ? ClampToShort(wider) : 0);
        if (count == 0) toolbox::SetControlValue(window.hScrollBar, 0);
    }
    if (count == 0) {
        list.hScroll = 0;
        window.listState[0].hScroll = 0;
    }
    FitListBarsToSelection(window);
    // The highlight may just have been cleared, so the user set is made again to match it.
    BuildUserSet(context);
    return true;
}

// Whether one of the rows on screen shows a highlighted record.
bool HighlightedRowOnScreen(const FormWindow& window, TableNumber table, int32_t count) {
    const ListDisplayState& list = CurrentFormState().list;
    // Rows are looked at only when they start before this line, which keeps a row cut off at the
    // bottom from counting as shown. With header 20, rows of 20, no footer and bottom 100, those
    // starting at 20, 40 and 60 are tested.
    const int32_t last = window.formArea.bottom - list.footerHeight - list.rowHeight;
    for (int32_t y = list.headerHeight; y < last; y += list.rowHeight) {
        // Turns a place on screen into a position in the selection: scrolled by 400, header 20 and
        // row height 20, the row drawn at 40 is (400 + 40 - 20) / 20 = 21.
        const int32_t row = (list.vScroll + y - list.headerHeight) / list.rowHeight;
        if (row >= count) break;
        if (IsRecordHighlighted(GetSelectedRecordNumber(row, table), table)) return true;
    }
    return false;
}

// The language highlighted records: the first of them comes to the top unless one is on screen.
// Answers the scroll bar's new value, or -1 to leave it.
int32_t ShowRequestedHighlight(FormWindow& window, TableState& table, bool invalidated) {
    // The request is used up here, so the next refresh does not pull the list back after the user
    // has scrolled away.
    table.highlightRequested = false;
    if (!invalidated) InvalidateInWindow(window, window.formArea);
    const int32_t count = table.selection.Count();
    // One highlighted row in view is enough to leave the list where it is, even when the first
    // highlighted record is further up.
    if (HighlightedRowOnScreen(window, window.tableNumber, count)) return -1;
    // Walks the selection from its start, so the cost grows with the distance to the first
    // highlighted record. When none is in the selection the list stays where it is.
    for (int32_t position = 0; position < count; ++position) {
        if (!IsRecordHighlighted(GetSelectedRecordNumber(position, window.tableNumber),
                                 window.tableNumber)) {
            continue;
        }
        ListDisplayState& list = CurrentFormState().list;
        list.vScroll = position * list.rowHeight;
        window.listState[0].vScroll = list.vScroll;
        // Back from pixels to the unit of the bar: position 50 with rows of 16 scrolls by 800, and
        // with a factor of 2 the bar stands at 25.
        return list.vScroll / list.rowHeight / ListScrollFactor();
    }
    return -1;
}

void RefreshList(FormWindow& window, TableState& table, FormEventContext& context) {
    // The functions called from here work on the process's list state, so this window's own has to
    // be put there first.
    RestoreListDisplayState(window.listState[0]);
    int32_t barValue = -1;
    bool invalidated = false;
    // Either sign is enough: the flag of a replaced selection, or a stamp other than the one
    // ResetFormDrawState noted.
    if (table.selectionReplaced || static_cast<int32_t>(table.selectionStamp) != window.seenStamp) {
        invalidated = FollowNewSelection(window, table, context);
        barValue = 0;
    }
    // Comes after the new selection has been followed, since that scrolls to the top and would
    // undo the move to the highlighted record. Its bar value replaces the 0 set above.
    if (table.highlightRequested) {
        const int32_t shown = ShowRequestedHighlight(window, table, invalidated);
        if (shown >= 0) barValue = shown;
    }
    // Set last, when the maximum already fits the new selection, so that the control does not hold
    // the value to the old range.
    if (barValue >= 0 && window.vScrollBar != nullptr) {
        toolbox::SetControlValue(window.vScrollBar, ClampToShort(barValue));
    }
}

int32_t RowCountOf(const IncludedListArea& area, const FormEventContext& context) {
    if (IsRelatedSource(area)) {
        return std::min(TableStateOf(area.sourceFields->tableNumber).selection.Count(),
                        kMostListedRows);
    }
    return std::min(CountSelectedSubrecords(area.object, context), kMostListedRows);
}

// Lists whose rows changed start again from their first row.
void RefreshIncludedLists(FormWindow& window, bool recordChanged, FormEventContext& context) {
    for (IncludedListArea& area : window.includedListAreas) {
        if (area.object == nullptr) continue;
        const int32_t rows = RowCountOf(area, context);
        const bool related = IsRelatedSource(area);
        // The row count alone would miss five rows replaced by five others; the stamp of the
        // related selection shows that.
        const bool selectionChanged =
            related &&
            static_cast<int32_t>(TableStateOf(area.sourceFields->tableNumber).selectionStamp) !=
                area.relatedSelectionStamp;
        if (rows == area.rowCount && !recordChanged && !selectionChanged) continue;
        area.currentRecord = nullptr;
        if (related) {
            area.currentRow = -1;
            area.highlightedRow = 0;
        }
        area.firstVisibleRow = 0;
        area.highlightedRow = 0;
        area.rowCount = ClampToShort(rows);
        if (area.scrollBar != nullptr) {
            toolbox::SetControlMaximum(area.scrollBar, area.rowCount);
            toolbox::SetControlValue(area.scrollBar, 0);
        }
        // The object's rectangle is in form coordinates, so the window's scrolling is taken off to
        // find it on screen.
        InvalidateInWindow(
            window,
            FormObjectRef(area.object, &window).GetRect().Moved(-window.scrollH, -window.scrollV));
        // Rows start again from the first, so an entry open in this list would no longer belong to
        // the row under it.
        if (window.entryList == area.object) CloseEntryHeldByList(context);
    }
}

// The entry held by an included list stays only while its row is still the one shown.
void CheckEntryRow(FormWindow& window, FormEventContext& context) {
    IncludedListArea* area = AreaHoldingEntry(window);
    if (area == nullptr || !IsRelatedSource(*area)) return;
    const TableState& related = TableStateOf(area->sourceFields->tableNumber);
    // The entry belongs to a row only while the related table still stands on it with a record
    // loaded. A method that moved the related selection therefore closes the entry.
    if (related.position != area->currentRow || !related.IsLoaded()) {
        CloseEntryHeldByList(context);
        return;
    }
    // The row is the same, but its record may have been loaded again, so the area takes the
    // table's present record and stamp.
    area->currentRecord = related.record;
    area->relatedRecordStamp = static_cast<int32_t>(related.recordStamp);
}

void RefreshInput(FormWindow& window, TableState& table, FormEventContext& context) {
    // The stamp moves as well when a method only assigns a field of the record shown. That keeps
    // the record, and with it the row of an included list that holds the entry.
    bool recordChanged = false;
    if (window.subrecordEntry) {
        RecordPtr shown = FindWindowSubtableRecord(window.tableNumber, window);
        // A new stamp alone gets the record number updated; only another record counts as changed
        // and makes the included lists start over.
        if (static_cast<int32_t>(table.recordStamp) != window.seenStamp || shown != window.record) {
            recordChanged = shown != window.record;
            window.record = std::move(shown);
            window.recordNumber = table.recordNumber;
        }
    } else if (static_cast<int32_t>(table.recordStamp) != window.seenStamp) {
        const int32_t count = table.selection.Count();
        // Positions count from 0: with 3 records, position 2 has no next record but a previous
        // one.
        window.hasNextRecord = table.position < count - 1;
        window.hasPreviousRecord = table.position > 0;
        // Compared before the assignment below, after which the two would be equal.
        recordChanged = table.record != window.record;
        window.record = table.record;
        window.recordNumber = table.recordNumber;
    }
    if (recordChanged) {
        // A new record invalidates the rows behind the entry at once; with the same record, only
        // the row itself is checked. Both happen before the included lists are refreshed, which
        // may reset those rows.
        CloseEntryHeldByList(context);
    } else {
        CheckEntryRow(window, context);
    }
    RefreshIncludedLists(window, recordChanged, context);
}

void BringTitleUpToDate(const FormWindow& window) {
    // A list's title counts its records; the list drawing keeps it.
    if (window.window == nullptr || window.dialogContext != nullptr || window.keepTitle ||
        window.listMode) {
        return;
    }
    if (!IsTableNumber(window.tableNumber)) return;
    // A title given by a method wins over the one built from the table name, and is set again on
    // each refresh.
    if (const PStringView given = TitleGivenByMethod(window.window); !given.empty()) {
        return SetWindowTitleIfChanged(window.window, given);
    }
    PString255 title = GetIndStringCached(kWindowTitlesListId, kTableWindowTitleItem);
    title.Append(TableName(window.tableNumber));
    SetWindowTitleIfChanged(window.window, title);
}

}  // namespace

void RefreshFormWindow(RefreshScope scope, FormEventContext& context) {
    if (context.window == nullptr) return;
    FormWindow& window = *context.window;
    if (!IsTableNumber(window.tableNumber)) return;
    // Raised for the length of this call and put back on each way out, the early returns included.
    const ScopedValue<int16_t> nesting(context.refreshNesting,
                                       static_cast<int16_t>(context.refreshNesting + 1));
    TableState& table = TableStateOf(window.tableNumber);
    window.recordNumber = table.recordNumber;
    if (window.window != nullptr) {
        const ScopedPort onWindow(window.window);
        // Puts the form's vertical 0 just below the banner: with a banner of 20 the top of the
        // window is at -20. Moving the origin also moves portRect, which is compared with
        // seenPortRect further down, so this has to come first.
        toolbox::SetOrigin(-window.originH, -BannerHeight(context));
    }
    if (scope == RefreshScope::Full) {
        if (window.rowEntryAreaIndex == 0 && !window.ownRecordInFullForm) {
            RedrawEntryPluginArea(context);
        }
        HideDebuggerWindow();
        EndPrintingUnlessKept(window);
    }
    if (window.listMode) {
        RefreshList(window, table, context);
    } else {
        RefreshInput(window, table, context);
    }
    // Set on every refresh of a table's form, even when no stamp has moved.
    window.valuesChanged = true;
    BringTitleUpToDate(window);

    if (window.window == nullptr) return;
    // An unchanged rectangle needs no new layout, and the window is invalidated as a whole only
    // when a redraw of the list was asked for.
    if (window.window->portRect == window.seenPortRect) {
        if (window.listRedraw) InvalidateInWindow(window, window.window->portRect);
        return;
    }
    // The window has another size or origin than at the last ResetFormDrawState, so objects are
    // laid out anew before everything is invalidated.
    RelayoutForm(context, ResizeEvent::Deferred);
    InvalidateInWindow(window, window.window->portRect);
}

void ResetFormDrawState(ChangeMarks marks, FormEventContext& context) {
    FormWindow& window = *context.window;
    // The marks of the display level are cleared when the next display begins.
    static_cast<void>(marks);
    // RefreshFormWindow compares against this rectangle to tell whether the window needs a new
    // layout.
    if (window.window != nullptr) window.seenPortRect = window.window->portRect;
    window.listRedraw = false;
    if (!IsTableNumber(window.tableNumber)) return;
    const TableState& table = TableStateOf(window.tableNumber);
    if (window.listMode) {
        // The same member holds a selection stamp in list mode and a record stamp otherwise, so it
        // can only be compared by the refresh for the same mode.
        window.seenStamp = static_cast<int32_t>(table.selectionStamp);
        const ListDisplayState& list = CurrentFormState().list;
        // The counterpart of the restore in RefreshList: what the process's list state holds now
        // is kept in the window for the next time.
        window.listState[0].vScroll = list.vScroll;
        window.listState[0].totalHeight = list.totalHeight;
        window.listState[0].hScroll = list.hScroll;
        return;
    }
    window.seenEntryObject = window.entryObject;
    window.seenStamp = static_cast<int32_t>(table.recordStamp);
    for (IncludedListArea& area : window.includedListAreas) {
        if (area.scrollBar != nullptr)
            area.savedScrollMaximum = toolbox::GetControlMaximum(area.scrollBar);
        if (!IsRelatedSource(area)) continue;
        const TableState& related = TableStateOf(area.sourceFields->tableNumber);
        area.relatedRecordStamp = static_cast<int32_t>(related.recordStamp);
        // While the flag is false the area keeps its old selection stamp, so RefreshIncludedLists
        // can still find the related selection changed. The flag is set at the end, and calls from
        // then on note the stamp.
        if (context.firstRefresh) {
            area.relatedSelectionStamp = static_cast<int32_t>(related.selectionStamp);
        }
    }
    context.firstRefresh = true;
}

void BuildUserSet(FormEventContext& context) {
    const FormWindow& window = *context.window;
    if (!IsTableNumber(window.tableNumber)) return;
    // The context's objectName is used as working space here, so a caller that needs its former
    // content must keep it before the call.
    context.objectName.Assign(kUserSetName);
    NamedSet& set = FindOrCreateNamedSet(context.objectName);
    set.table = window.tableNumber;
    set.currentRecord = kNoRecord;
    // Replaces whatever the set held before, so records no longer highlighted drop out.
    set.records = TableStateOf(window.tableNumber).highlighted;
}

namespace {

// The entry's editor shows or hides its selection, within the entry's clip.
void ActivateEntryEditor(bool activate, FormEventContext& context) {
    FormWindow& window = *context.window;
    // ClipToEntry narrows the port's clip, so the present one is kept and put back whatever its
    // answer; the editor is touched only when the answer is true.
    const Region clip = CurrentPort().clip;
    if (ClipToEntry(context)) {
        if (activate) {
            toolbox::TextEditActivate(window.entryText);
        } else {
            toolbox::TextEditDeactivate(window.entryText);
        }
    }
    toolbox::SetClip(clip);
}

// The window's scroll bars, its lists' and its areas' controls are lit, or dimmed.
void HiliteFormControls(FormWindow& window, bool activate) {
    // Part 0 draws a control as active, and 255 is the Toolbox's value for an inactive one.
    const ControlPart hilite = activate ? ControlPart{0} : ControlPart{255};
    if (window.vScrollBar != nullptr) toolbox::HighlightControl(window.vScrollBar, hilite);
    if (window.hScrollBar != nullptr) toolbox::HighlightControl(window.hScrollBar, hilite);
    for (IncludedListArea& area : window.includedListAreas) {
        if (area.scrollBar != nullptr) toolbox::HighlightControl(area.scrollBar, hilite);
    }
    if (window.areaControls == nullptr) return;
    // The block is an array of control handles in which entries may be null; its length comes from
    // areaControlCount.
    const auto* controls = BlockAs<ControlHandle>(window.areaControls);
    for (int i = 0; i < window.areaControlCount; ++i) {
        if (controls[i] != nullptr) toolbox::HighlightControl(controls[i], hilite);
    }
}

// The form's activate or deactivate event, during which the methods must not type into the
// entry; its editor is drawn again after them.
void RunActivationEvent(bool activate, FormEventContext& context) {
    FormWindow& window = *context.window;
    // With entryText null the methods find no open editor. The handle waits in heldEntryText,
    // where the line after the event takes it back, so an early return between the two would lose
    // the entry.
    window.heldEntryText = std::exchange(window.entryText, nullptr);
    SyncFormRecordValues(window.tableFields, window.record.get(), context);
    if (window.listMode) BuildUserSet(context);
    RunFormWindowEvent(window, 0, 0, 0, nullptr,
                       activate ? FormEvent::Activate : FormEvent::Deactivate, context);
    window.entryText = std::exchange(window.heldEntryText, nullptr);
    // Nothing to draw again when there was no entry, or when the window has gone since.
    if (window.entryText == nullptr || window.window == nullptr) return;
    const ScopedPort again(window.window);
    const Region clip = CurrentPort().clip;
    if (ClipToEntry(context))
        toolbox::TextEditUpdate((*window.entryText)->viewRect, window.entryText);
    toolbox::SetClip(clip);
}

}  // namespace

void ActivateForm(Activation activation, FormEventContext& context, ActivationEvents events) {
    FormWindow& window = *context.window;
    if (window.window == nullptr) return;
    const ScopedPort onWindow(window.window);
    const bool activate = activation == Activation::Activate;
    const bool withEvents = events == ActivationEvents::Yes;
    // Opens the clip to the whole window, so that controls are not cut off by one left from
    // earlier drawing.
    toolbox::ClipRect(window.window->portRect);
    RefreshWindowRecord(window);
    if (window.entryText != nullptr) ActivateEntryEditor(activate, context);
    // A deactivation without events leaves the controls lit, while an activation lights them in
    // either case.
    if (activate || withEvents) HiliteFormControls(window, activate);
    if (withEvents) RunActivationEvent(activate, context);
    const Region clip = CurrentPort().clip;
    // Marks the entry's area for drawing after the methods have run. The clip only serves to find
    // that area and is put back at once.
    if (ClipToEntry(context)) toolbox::InvalidateRegion(CurrentPort().clip);
    toolbox::SetClip(clip);
}

RecordPtr FindWindowSubtableRecord(TableNumber table, const FormWindow& window) {
    if (window.listMode || window.dialogContext != nullptr || !IsTableNumber(table)) return nullptr;
    // The window's own record goes before the table's current one, which another window or a
    // method may have moved on.
    return window.record != nullptr ? window.record : TableStateOf(table).record;
}

void RefreshWindowRecord(FormWindow& window) {
    if (!window.subrecordEntry || !IsTableNumber(window.tableNumber)) return;
    // A null answer leaves the window's record in place instead of clearing it.
    if (RecordPtr record = FindWindowSubtableRecord(window.tableNumber, window)) {
        window.record = std::move(record);
    }
}

void CloseEntryInList(FormEventContext& context) {
    FormWindow& window = *context.window;
    ClipToEntryList(context);
    if (window.entryText != nullptr) {
        // A hierarchical list's editor belongs to the hosted area and is only released. The
        // ordinary editor is owned here and is disposed of with its text copy and styles, being
        // deactivated first while it still exists.
        if (window.hierListEditing) {
            ReleaseHostedArea(window.entryObject);
        } else {
            toolbox::TextEditDeactivate(window.entryText);
            toolbox::TextEditDispose(window.entryText);
            FreeEnteredTextCopy(context);
            if (window.entryStyles != nullptr) {
                toolbox::DisposeHandle(std::exchange(window.entryStyles, nullptr));
            }
        }
        // Cleared for both kinds of editor, since the handle is no longer this window's to use.
        window.entryText = nullptr;
    }
    RestoreClip(context);
    window.entryObject = nullptr;
    // Cleared as well, so that no trace of the closed entry is left for a comparison with the next
    // one.
    window.seenEntryObject = nullptr;
}

void DetachHostedLists(Handle chain, FormEventContext&) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        auto& active = ObjectAs<ActiveObject>(object);
        const uint8_t type = active.objectType;
        if (type != active_type::kTabStrip && type != active_type::kHierarchicalList &&
            type != active_type::kHierarchicalPopUp) {
            continue;
        }
        // The object's pointer is cleared before the list is tested, so it cannot be left pointing
        // at a list that has gone, and a second call on the same chain finds nothing to do.
        HierList* list = std::exchange(active.registeredHierList, nullptr);
        // A list that has gone meanwhile has no claim left to give up.
        if (list != nullptr && IsLiveHierList(list)) {
            static_cast<void>(UnlockHierList(list, Ref32<Ptr>(object).Value()));
            // Its scroll bar was one of the page's controls, which go with the page.
            if (type == active_type::kHierarchicalList && list->scrollBar == active.runValue) {
                // Cleared only when the list's scroll bar is the control this object holds in
                // runValue; a bar from elsewhere stays with the list.
                list->scrollBar = nullptr;
            }
        }
    }
}

bool IsPrintingOwner() {
    return CurrentProcessOwnsPrinting();
}

void EndPrintingUnlessKept(const FormWindow& window) {
    // Printing under way when the window opened belongs to something outside it and goes on;
    // otherwise the process's printing ends here.
    if (!window.printingAtOpen) EndProcessPrinting();
}

}  // namespace kz
