/*
 * Draws a scrolling record list into a rectangle and moves it in answer to its scroll bars.
 * RedrawRecordList draws the header, the footer and then the rows, and the process's value cache
 * is written and read back in that same order. The scroll functions change vScroll and hScroll,
 * both in pixels, in the process's ListDisplayState; then they either redraw the list or shift its
 * pixels and draw just the part that came into view. Objects are placed through state.drawRect and
 * the global offsets DrawOffsetV and DrawOffsetH, so these are set before a band is drawn.
 */
#include "forms/lists/record_list.h"

#include <algorithm>
#include <string>

#include "db/engine/records/record_reader.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_rows.h"
#include "forms/lists/list_value_cache.h"
#include "forms/process_hooks.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "foundation/window/drawing.h"
#include "language/errors.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_record.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

constexpr ProcessNumber kUserProcess = 1;
constexpr ResourceId kTitleTexts = 121;
constexpr int kTitleSeparator = 1;
constexpr ResourceId kListTexts = 27;
constexpr int kEmptyListText = 2;
constexpr int kTitleCountsJoin = 8;
// The title ends up in a PString80, so it is cut to 80 bytes first; the line of the empty list
// notice is cut to the same length.
constexpr size_t kTitleLength = 80;
constexpr int kNoticeLineAbovePicture = 30;
constexpr int kListLook = 3;

// Goes by the process number, where InUserModeProcess goes by its kind. Suspending and resuming
// both ask this, so with the switch at zero neither touches ListWindowSuspended.
bool ListWindowIsOurs() {
    return CurrentProcess != nullptr && CurrentProcess->number == kUserProcess &&
           ListTitleSwitch != 0;
}

bool InUserModeProcess() {
    return CurrentProcess != nullptr && CurrentProcess->kind == ProcessKind::UserMode;
}

bool IsFormHeader(Handle object) {
    return object != nullptr && ObjectOf(object).kind == FormObjectKind::Header;
}

LookDrawer ListFormLook() {
    const Handle form = CurrentFormState().list.listForm;
    return IsFormHeader(form) ? ObjectAs<FormHeader>(form).lookDrawer : nullptr;
}

// Without a cache both this and Recording are false, so "not replaying" doesn't mean "recording":
// it means that the values come from the records, whether or not they are noted.
bool Replaying(const ListValueCache* cache) {
    return cache != nullptr && !cache->recording;
}
bool Recording(const ListValueCache* cache) {
    return cache != nullptr && cache->recording;
}

// Begins an entry in a recording cache; the drawing goes on when the cache cannot grow.
void BeginBand(ListValueCache* cache) {
    if (Recording(cache)) static_cast<void>(BeginListCacheEntry(*cache));
}

// The list's geometry in the list rectangle: H its height, A what the rows get of it, and the
// detail area between the header and the footer.
struct ListFrame {
    Rect list;
    int height = 0;
    // Zero or less when the header and footer fill the list; the row loops then make no turn.
    int rowsHeight = 0;
    Rect detail;
};

// With a list from 0 to 200, a header of 30 and a footer of 20, rowsHeight is 150 and the detail
// area runs from 30 to 180.
ListFrame FrameOf(const Rect& listRect) {
    const ListDisplayState& state = CurrentFormState().list;
    ListFrame frame;
    frame.list = listRect;
    frame.height = listRect.Height();
    frame.rowsHeight = frame.height - state.headerHeight - state.footerHeight;
    frame.detail = Rect(listRect.top + state.headerHeight, listRect.left,
                        listRect.bottom - state.footerHeight, listRect.right);
    return frame;
}

// The slot of the row that lies `y` pixels below the header, cut at the footer.
Rect SlotAt(const ListFrame& frame, int y) {
    const ListDisplayState& state = CurrentFormState().list;
    const int top = frame.detail.top + y;
    // With a detail area from 30 to 180 and rows of 40, the slot at y 120 runs from 150 to 180
    // instead of 190. The braces widen the coordinate to int, because std::min needs both
    // arguments of one type.
    return Rect(top, frame.list.left, std::min(top + state.rowHeight, int{frame.detail.bottom}),
                frame.list.right);
}

// A negative count becomes zero, so callers can compare rows with it and divide it without a
// further test.
int32_t SelectionCount(TableNumber table) {
    return std::max<int32_t>(0, TableStateOf(table).selection.Count());
}

// Joins the table's name, the number of rows listed and the total of the table. Inside a
// transaction the total also takes in the count that the transaction keeps of its own records.
std::string ListTitle(TableNumber table, int32_t rows) {
    int32_t total = CountTableRecords(table);
    if (InTransaction()) total += CountTransactionRecords(table);
    std::string title(TableName(table));
    title += toolbox::GetIndexedString(kTitleTexts, kTitleSeparator).View();
    title += std::to_string(std::max<int32_t>(0, rows));
    title += toolbox::GetIndexedString(kListTexts, kTitleCountsJoin).View();
    title += std::to_string(total);
    if (title.size() > kTitleLength) title.resize(kTitleLength);
    return title;
}

void DrawChainInBand(const FieldArray& fields, const RecordBuffer* record, Handle chain,
                     FormValues values) {
    DrawListFormObjects(&fields, record, chain, values);
}

// Runs `draw` with the cache taken away, for bands that neither record nor replay.
template <typename Draw>
void WithoutCache(Draw draw) {
    // The object drawing gets no cache as an argument, so it is hidden by clearing the pointer in
    // the process state. The cache itself isn't freed or moved on, and the same pointer goes back
    // afterwards.
    FormProcessState& state = CurrentFormState();
    ListValueCache* const cache = state.listValueCache;
    state.listValueCache = nullptr;
    draw();
    state.listValueCache = cache;
}

void DrawHeader(TableNumber table, const ListFrame& frame, Handle chain, ListValueCache* cache) {
    FormProcessState& state = CurrentFormState();
    const ListDisplayState& list = state.list;
    state.drawRect =
        Rect(frame.list.top, frame.list.left, frame.list.top + list.headerHeight, frame.list.right);
    // Only hScroll enters the header's offsets: the header moves sideways with the rows but stays
    // in place when they scroll up or down.
    DrawOffsetV = frame.list.top;
    DrawOffsetH = static_cast<int16_t>(-list.hScroll);
    // Comes before any cell is drawn, because cells append their values to the last entry.
    BeginBand(cache);
    BeginOffscreenNest();
    {
        const ScopedPen pen;
        // Paints the whole list rectangle, not just the header band. The header therefore has to
        // be drawn first: painted later, this would cover the footer and the rows.
        PaintLookBackground(frame.list, ListFormLook());
    }
    DrawChainInBand(TableFields(table), TableStateOf(table).record.get(), chain, FormValues::Shown);
    EndOffscreenNest();
    // A replay moves past the header's entry here, so that the footer finds its own.
    if (Replaying(cache)) {
        NextListCacheEntry(*cache);
    } else {
        CloseFormObjects(list.listForm);
    }
}

void DrawFooter(TableNumber table, const ListFrame& frame, Handle chain, ListValueCache* cache) {
    FormProcessState& state = CurrentFormState();
    const ListDisplayState& list = state.list;
    BeginBand(cache);
    state.drawRect = Rect(frame.list.bottom - list.footerHeight, frame.list.left, frame.list.bottom,
                          frame.list.right);
    // The footer's objects are laid out below the header and one row, so both heights are taken
    // off. With a header of 30, a row of 20 and a footer whose band starts at 175, the offset is
    // 125, and an object at 50 in the form lands at 175.
    DrawOffsetV = static_cast<int16_t>(state.drawRect.top - list.headerHeight - list.rowHeight);
    DrawOffsetH = static_cast<int16_t>(-list.hScroll);
    // The footer shows no record; a replaying cache keeps its values for the rows.
    const auto draw = [&] {
        BeginOffscreenNest();
        DrawChainInBand(TableFields(table), nullptr, chain, FormValues::Shown);
        EndOffscreenNest();
    };
    if (Replaying(cache)) {
        WithoutCache(draw);
    } else {
        draw();
    }
    // RowLoopGoesOn stops at a nonzero error, so one left over from the header or footer would
    // keep every row from being drawn.
    ErrorVariable = 0;
    // The footer's entry is skipped even though its values weren't read; otherwise the first row
    // would read the footer's entry.
    if (Replaying(cache)) NextListCacheEntry(*cache);
}

// Asked before each slot, so an error or an interruption during one row lets that row finish and
// leaves the following ones undrawn.
bool RowLoopGoesOn() {
    return ErrorVariable == 0 && (CurrentProcess == nullptr || !CurrentProcess->interrupted);
}

// Shows the highlight of a row just drawn, from the cache when it replays, else from the table,
// noting it in a recording cache.
void ShowRowHighlight(TableNumber table, int32_t row, const Rect& slot, ListValueCache* cache) {
    // Has to run after the row's cells are drawn, since it inverts the pixels already there, and
    // before NextListCacheEntry, since the cached highlight belongs to the entry being read.
    bool highlighted = false;
    if (Replaying(cache)) {
        highlighted = GetListCacheHighlight(*cache);
    } else {
        highlighted = IsRecordHighlighted(GetSelectedRecordNumber(row, table), table);
        if (Recording(cache)) SetListCacheHighlight(*cache, highlighted);
    }
    if (highlighted) toolbox::InvertRect(slot);
}

// Whether the slot `y` below the header shows a record: row `row` of the selection, or, when the
// cache replays, the slot's own entry (the cache holds the rows as they were drawn, from the
// first visible one).
bool SlotHasRecord(int32_t row, int y, int32_t rows, const ListValueCache* cache) {
    // With rows of 20, the slot at y 60 is slot 3, which is past the end of a cache of three rows.
    // vScroll plays no part here, because entry 0 of the rows is the first visible row and not the
    // first of the selection. rowHeight must be above zero; RedrawRecordList sees to that.
    if (Replaying(cache)) return y / CurrentFormState().list.rowHeight < rows;
    return row < rows;
}

// Draws every object of the band anew for each slot, each slot in its own offscreen nest. It is
// the way for slots that can't be copied from a template, such as when the detail area is lower
// than one row.
void DrawRowsOneByOne(TableNumber table, const ListFrame& frame, Handle chain, int32_t rows,
                      ListValueCache* cache) {
    FormProcessState& state = CurrentFormState();
    const ListDisplayState& list = state.list;
    const FieldArray& fields = TableFields(table);
    for (int y = 0; y < frame.rowsHeight && RowLoopGoesOn(); y += list.rowHeight) {
        // Rows count from 0: with vScroll 100 and rows of 20, the slot at y 40 shows row 7.
        const int32_t row = (y + list.vScroll) / list.rowHeight;
        const bool present = SlotHasRecord(row, y, rows, cache);
        state.drawRect = SlotAt(frame, y);
        // The header's height is left out on purpose: the band's objects already lie below the
        // header in the form's own coordinates, so adding it would shift them twice.
        DrawOffsetV = static_cast<int16_t>(frame.list.top + y);
        DrawOffsetH = static_cast<int16_t>(-list.hScroll);
        if (present && !Replaying(cache)) {
            LoadListRowRecord(row, GetSelectedRecordNumber(row, table), table);
        }
        // Slots past the last record begin no entry. That keeps the number of entries at the rows
        // drawn plus two, which is how a replay works out its row count.
        if (present) BeginBand(cache);
        const auto draw = [&] {
            BeginOffscreenNestRect(state.drawRect);
            DrawChainInBand(fields, present ? TableStateOf(table).record.get() : nullptr, chain,
                            FormValues::Shown);
            EndOffscreenNest();
        };
        if (present) {
            draw();
        } else {
            // An empty slot's objects are drawn without a record. With the cache in reach, a
            // recording would append their values to the entry of the last real row.
            WithoutCache(draw);
            // Skips the highlight and EndListRowRecord too, which belong to a loaded row.
            continue;
        }
        ShowRowHighlight(table, row, state.drawRect, cache);
        if (Replaying(cache)) {
            NextListCacheEntry(*cache);
        } else {
            // Closes what LoadListRowRecord opened for this row, and comes after the highlight has
            // been looked up.
            EndListRowRecord(table);
        }
    }
}

// The detail band is drawn once without a record, copied into every slot, and then only the
// cells of each row are painted over it.
void DrawRowsFromTemplate(TableNumber table, const ListFrame& frame, Handle chain, int32_t rows,
                          ListValueCache* cache) {
    FormProcessState& state = CurrentFormState();
    const ListDisplayState& list = state.list;
    const FieldArray& fields = TableFields(table);
    state.drawRect = frame.detail;
    DrawOffsetV = frame.list.top;
    DrawOffsetH = static_cast<int16_t>(-list.hScroll);
    // One nest spans the template, the copies and all the rows, unlike DrawRowsOneByOne, which
    // opens one per slot. It is closed after the loop, also when an error ends the loop early.
    BeginOffscreenNestRect(frame.detail);
    const Rect first = SlotAt(frame, 0);
    {
        const ScopedClip clip(first);
        // The template is no row of its own: it is drawn for its layout only, and the cache is
        // hidden so that it neither adds values nor uses up those of the first row.
        WithoutCache([&] { DrawChainInBand(fields, nullptr, chain, FormValues::Layout); });
    }
    Port& port = CurrentPort();
    for (int y = list.rowHeight; y < frame.rowsHeight; y += list.rowHeight) {
        const Rect slot = SlotAt(frame, y);
        // The source is cut to the height of the target, because CopyBits scales when the two
        // differ. With rows of 40 and 30 left above the footer, the top 30 of the template are
        // copied at full size.
        const Rect source(first.top, first.left, first.top + slot.Height(), first.right);
        toolbox::CopyBits(port.surface, port.surface, source, slot);
    }
    for (int y = 0; y < frame.rowsHeight && RowLoopGoesOn(); y += list.rowHeight) {
        const int32_t row = (y + list.vScroll) / list.rowHeight;
        // A slot without a record needs nothing more: it keeps the bare template.
        if (!SlotHasRecord(row, y, rows, cache)) continue;
        if (!Replaying(cache)) {
            // The quick load is matched by EndListRowRecordQuick below; the pair isn't to be mixed
            // with the one that DrawRowsOneByOne uses. A replay calls neither.
            LoadListRowRecordQuick(row, GetSelectedRecordNumber(row, table), table);
        }
        BeginBand(cache);
        state.drawRect = SlotAt(frame, y);
        DrawOffsetV = static_cast<int16_t>(frame.list.top + y);
        DrawOffsetH = static_cast<int16_t>(-list.hScroll);
        PaintListRowCells(fields, TableStateOf(table).record.get(), chain, cache);
        ShowRowHighlight(table, row, state.drawRect, cache);
        if (Replaying(cache)) {
            NextListCacheEntry(*cache);
        } else {
            EndListRowRecordQuick(table);
        }
    }
    EndOffscreenNest();
}

// Draws one slot of the list with its record, for the arrows, which move the other rows'
// pixels instead of drawing them.
void DrawSingleRow(TableNumber table, int32_t row, const Rect& slot, int offsetV, bool present) {
    FormProcessState& state = CurrentFormState();
    const ListDisplayState& list = state.list;
    TableState& tableState = TableStateOf(table);
    // Loading the row can move the table's current position; the scoped value puts it back on
    // return, as the next two do for the offsets and drawRect.
    const ScopedValue<int32_t> position(tableState.position, tableState.position);
    const ScopedDrawOffset callersOffsets;
    const ScopedValue<Rect> callersDrawRect(state.drawRect, slot);
    if (present) LoadListRowRecord(row, GetSelectedRecordNumber(row, table), table);
    DrawOffsetV = static_cast<int16_t>(offsetV);
    DrawOffsetH = static_cast<int16_t>(-list.hScroll);
    // A row drawn alone is out of the cache's drawing order, so it is neither recorded nor
    // replayed, and the highlight below comes straight from the table.
    WithoutCache([&] {
        BeginOffscreenNestRect(slot);
        DrawChainInBand(TableFields(table), present ? TableStateOf(table).record.get() : nullptr,
                        GetPageObjects(list.listForm, 1), FormValues::Shown);
        EndOffscreenNest();
    });
    if (!present) return;
    if (IsRecordHighlighted(GetSelectedRecordNumber(row, table), table)) toolbox::InvertRect(slot);
    EndListRowRecord(table);
}

// Whether the vertical bar's maximum follows the count of records too, or only its value moves.
enum class BarMaximum : bool { Keep, FromCount };

// The bar counts in rows divided by ListScrollFactor. With vScroll 800, rows of 20 and a factor of
// 4, its value is 10. It divides by rowHeight, so callers must have ruled out zero. The maximum is
// set first, so that the value meets the new range.
void SetVerticalBar(ControlHandle bar, BarMaximum maximum, int32_t count) {
    if (bar == nullptr) return;
    const ListDisplayState& list = CurrentFormState().list;
    const int32_t factor = ListScrollFactor();
    if (maximum == BarMaximum::FromCount)
        toolbox::SetControlMaximum(bar, static_cast<int>(count / factor));
    toolbox::SetControlValue(bar, static_cast<int>(list.vScroll / list.rowHeight / factor));
}

void ClipToPort() {
    toolbox::ClipRect(CurrentPort().portRect);
}

// The redraw after a page or thumb move: clipped below the header, which does not move.
void RedrawBelowHeader(TableNumber table, const Rect& listRect) {
    const ListDisplayState& list = CurrentFormState().list;
    // The header is still drawn by the redraw, which keeps the cache's order of bands, but the
    // clip holds its pixels back. The full listRect is passed on because the geometry is worked
    // out from it.
    toolbox::ClipRect(
        Rect(listRect.top + list.headerHeight, listRect.left, listRect.bottom, listRect.right));
    RedrawRecordList(table, listRect);
}

void ScrollVertically(ControlHandle bar, ControlPart part, TableNumber table, const Rect& listRect,
                      ControlHandle horizontalBar) {
    ListDisplayState& list = CurrentFormState().list;
    const int32_t count = SelectionCount(table);
    switch (part) {
        case kUpArrowPart: ScrollListUpOneRow(table, listRect, bar, horizontalBar); return;
        case kDownArrowPart: ScrollListDownOneRow(table, listRect, bar, horizontalBar); return;
        // A position at the end of the rows would show none of them: the last record stays at the
        // top.
        case kPageUpPart:
        case kPageDownPart: {
            // At least one row, so that a page always moves even when the detail area is lower
            // than a row. With a detail area of 150 and rows of 40, a page down from 400 gives 550
            // / 40 = 13 rows, or 520; a page up gives 250 / 40 = 6 rows, or 240. Both land on the
            // start of a row.
            const int32_t page =
                std::max(list.rowHeight, listRect.Height() - list.footerHeight - list.headerHeight);
            if (part == kPageUpPart) {
                list.vScroll =
                    std::max(0, list.rowHeight * ((list.vScroll - page) / list.rowHeight));
            } else {
                list.vScroll = list.rowHeight * ((list.vScroll + page) / list.rowHeight);
                // With 25 rows of 40, totalHeight is 1000, and a position of 1000 or more goes
                // back to 960, the start of the last row.
                if (list.vScroll >= list.totalHeight)
                    list.vScroll = list.totalHeight - list.rowHeight;
            }
            SetVerticalBar(bar, BarMaximum::FromCount, count);
            RedrawBelowHeader(table, listRect);
            ClipToPort();
            return;
        }
        case kThumbPart:
        case kThumbPart + 1:
            // The reverse of SetVerticalBar: a value of 10 with a factor of 4 and rows of 20 gives
            // 800. Rows between two steps of the bar can't be reached with the thumb when the
            // factor is above 1.
            list.vScroll = toolbox::GetControlValue(bar) * ListScrollFactor() * list.rowHeight;
            if (list.vScroll >= list.totalHeight) list.vScroll = list.totalHeight - list.rowHeight;
            // With a totalHeight of zero the line above yields minus one row; this brings it back
            // to the top.
            list.vScroll = std::max(0, list.vScroll);
            RedrawBelowHeader(table, listRect);
            return;
        default: return;
    }
}

// The window's controls and areas follow the new horizontal scroll.
void ControlsFollow(FormWindow* window) {
    if (window != nullptr) MoveAreasAfterScroll(*window);
}

// The list scrolls one arrow step sideways: the pixels move, and the strip that comes into view
// is drawn.
void ScrollSidewaysByArrow(ControlHandle bar, ControlPart part, TableNumber table,
                           const Rect& listRect, FormWindow* window) {
    FormProcessState& state = CurrentFormState();
    ListDisplayState& list = state.list;
    const int value = toolbox::GetControlValue(bar);
    Rect strip;
    int step = kListArrowStep;
    if (part == kUpArrowPart) {
        // Near the left end the step shrinks to what is left: a bar value of 5 moves the list by 5
        // if the arrow step is larger, and a value of 0 does nothing.
        step = std::min(kListArrowStep, value);
        if (step <= 0) return;
        list.hScroll = static_cast<int16_t>(value - step);
        strip = Rect(listRect.top, 0, listRect.bottom, step);
    } else {
        if (list.hScroll >= list.totalWidth - listRect.right) return;
        list.hScroll = static_cast<int16_t>(list.hScroll + kListArrowStep);
        // Negative, because the pixels move left when the list scrolls right.
        step = -kListArrowStep;
        strip =
            Rect(listRect.top, listRect.right - kListArrowStep, listRect.bottom, listRect.right);
    }
    toolbox::ClipRect(state.listArea);
    // The whole list rectangle moves, header and footer included, since they scroll sideways with
    // the rows. The pixels must move before the clip is narrowed to the strip.
    ScrollPixels(listRect, step, 0);
    ControlsFollow(window);
    toolbox::ClipRect(strip);
    // Runs through the complete list, but the clip lets only the new strip change.
    RedrawRecordList(table, listRect);
    ClipToPort();
    toolbox::SetControlValue(bar, list.hScroll);
}

// The list moves sideways by its width, up to either end, and is drawn again.
void PageSideways(ControlHandle bar, ControlPart part, TableNumber table, const Rect& listRect,
                  FormWindow* window) {
    ListDisplayState& list = CurrentFormState().list;
    const int16_t before = list.hScroll;
    if (part == kPageUpPart) {
        list.hScroll = static_cast<int16_t>(std::max(0, list.hScroll - listRect.Width()));
    } else {
        // The furthest position is the total width less the visible width: with 800 in all and 500
        // visible, a page from 0 stops at 300 and not at 500.
        list.hScroll = static_cast<int16_t>(std::min(
            list.hScroll + listRect.Width(), listRect.left + list.totalWidth - listRect.right));
    }
    // Already at that end, so the areas, the pixels and the bar stay as they are.
    if (list.hScroll == before) return;
    ControlsFollow(window);
    RedrawRecordList(table, listRect);
    ClipToPort();
    toolbox::SetControlValue(bar, list.hScroll);
}

void ScrollHorizontally(ControlHandle bar, ControlPart part, TableNumber table,
                        const Rect& listRect, FormWindow* window) {
    switch (part) {
        case kUpArrowPart:
        case kDownArrowPart: ScrollSidewaysByArrow(bar, part, table, listRect, window); return;
        case kPageUpPart:
        case kPageDownPart: PageSideways(bar, part, table, listRect, window); return;
        case kThumbPart:
        case kThumbPart + 1:
            // The horizontal bar counts in pixels, so its value is taken as it is, without the
            // factor that the vertical bar needs.
            CurrentFormState().list.hScroll = static_cast<int16_t>(toolbox::GetControlValue(bar));
            ControlsFollow(window);
            RedrawRecordList(table, listRect);
            return;
        default: return;
    }
}

// What is cached was drawn at the old horizontal position.
void DropWindowCache(FormWindow* window) {
    if (window == nullptr || !window->listMode) return;
    FormProcessState& state = CurrentFormState();
    // The process may be using the very cache that the window owns. Its pointer is cleared first,
    // because freeing sets only the window's pointer to null and the other would be left dangling.
    if (state.listValueCache == window->columnCaches) state.listValueCache = nullptr;
    DisposeListColumnCaches(window->columnCaches);
}

}  // namespace

// Positive distances move the pixels right and down. The colours are set to black on white for the
// move, because ScrollRect fills the uncovered part with the background; the caller's colours come
// back on return. Callers draw the uncovered part themselves.
void ScrollPixels(const Rect& rect, int dh, int dv) {
    const ScopedColors colours;
    SetBlackOnWhite();
    static_cast<void>(toolbox::ScrollRect(rect, dh, dv));
}

void RedrawRecordList(TableNumber table, const Rect& listRect) {
    FormProcessState& state = CurrentFormState();
    ListDisplayState& list = state.list;
    if (!IsTableNumber(table) || list.listForm == nullptr) return;
    const ScopedClip callersClip;
    const ScopedDrawOffset callersOffsets;
    // Put back by hand, unlike the clip and the offsets, so each return after this point has to
    // restore it.
    const Rect callersDrawRect = state.drawRect;
    // Each row is made current to be drawn. The row the user made current stays so, because a
    // shift-click extends the highlight from it and a method of the list reads it.
    TableState& tableState = TableStateOf(table);
    const ScopedValue<int32_t> position(tableState.position, tableState.position);
    const Handle chain = GetPageObjects(list.listForm, 1);
    ListValueCache* const cache = state.listValueCache;
    // Two entries belong to the header and footer: a cache of 12 entries replays 10 rows. A cache
    // with fewer than two gives zero rather than a negative count.
    const int32_t rows =
        Replaying(cache) ? std::max(0, cache->EntryCount() - 2) : SelectionCount(table);
    if (!Replaying(cache))
        SetWindowTitleIfChanged(ProcessWindow, PString80(ListTitle(table, rows)));
    // The notice takes the place of all the bands, so nothing is added to a recording cache. If
    // any of these conditions fails, an empty selection is drawn as header, footer and empty
    // slots.
    if (rows <= 0 && ListTitleSwitch != 0 && ListWindowSuspended == 0 && InUserModeProcess()) {
        DrawEmptyListNotice(toolbox::GetIndexedString(kListTexts, kEmptyListText),
                            kEmptyListPicture, table);
        state.drawRect = callersDrawRect;
        return;
    }
    // Skipped in a replay, which shows the stored values and runs nothing to make new ones.
    if (!Replaying(cache)) RunListHeaderDisplayEvents(table);
    const ListFrame frame = FrameOf(listRect);
    // This order is fixed by the cache: entry 0 is the header, entry 1 the footer, and the rows
    // follow. Swapping two calls would give bands each other's values when a cache replays.
    DrawHeader(table, frame, chain, cache);
    DrawFooter(table, frame, chain, cache);
    // A detail band without height has no rows to draw.
    if (list.rowHeight > 0) {
        // The template way needs room for one whole slot to copy from. In a list from 0 to 100
        // with a header of 30, a footer of 25 and rows of 50, the first row would end at 80, below
        // the 75 where the footer starts, so the rows are drawn one by one.
        bool rowByRow = frame.list.top + list.headerHeight + list.rowHeight >
                        frame.list.bottom - list.footerHeight;
        ListNeedsFullRowDraw(rowByRow, table);
        if (rowByRow) {
            DrawRowsOneByOne(table, frame, chain, rows, cache);
        } else {
            DrawRowsFromTemplate(table, frame, chain, rows, cache);
        }
    }
    state.drawRect = callersDrawRect;
}

void InvertRecordRow(int32_t row, const Rect& listRect) {
    const ListDisplayState& list = CurrentFormState().list;
    // `row` counts from 0 in the selection, not from the first visible slot. With a header of 30,
    // rows of 20 and vScroll 100, row 7 starts 70 below the list's top. A row at or below the
    // footer comes out without height and is left alone.
    const int top = listRect.top + list.headerHeight + row * list.rowHeight - list.vScroll;
    const int bottom = std::min(top + list.rowHeight, listRect.bottom - list.footerHeight);
    if (bottom <= top) return;
    toolbox::InvertRect(Rect(top, listRect.left, bottom, listRect.right));
}

// Inverts the highlighted rows among the visible slots. As inverting twice restores the pixels, a
// second call with the same highlights and scroll position undoes the first.
void InvertHighlightedRows(TableNumber table, const Rect& listRect) {
    const ListDisplayState& list = CurrentFormState().list;
    const int32_t count = SelectionCount(table);
    if (count == 0 || list.rowHeight <= 0) return;
    const ListFrame frame = FrameOf(listRect);
    for (int y = 0; y < frame.rowsHeight; y += list.rowHeight) {
        const int32_t row = (y + list.vScroll) / list.rowHeight;
        if (row >= count) break;
        if (IsRecordHighlighted(GetSelectedRecordNumber(row, table), table)) {
            toolbox::InvertRect(SlotAt(frame, y));
        }
    }
}

namespace {

// Rows of a single pixel, or a detail area of none, are not scrolled a row at a time.
constexpr int kLeastScrolledRowHeight = 2;

bool ScrollsByRows(const Rect& detail, const ListDisplayState& list) {
    return detail.Height() > 1 && list.rowHeight >= kLeastScrolledRowHeight;
}

}  // namespace

void ScrollListDownOneRow(TableNumber table, const Rect& listRect, ControlHandle verticalBar,
                          ControlHandle) {
    ListDisplayState& list = CurrentFormState().list;
    const ListFrame frame = FrameOf(listRect);
    const Rect detail = frame.detail;
    const int32_t count = SelectionCount(table);
    if (!ScrollsByRows(detail, list)) return;
    // Stops once the last record is at the top: with 10 records, row 9 can't be scrolled further.
    if (list.vScroll / list.rowHeight < count - 1) {
        {
            const ScopedClip clip(detail);
            ScrollPixels(detail, 0, -list.rowHeight);
        }
        // Set after the pixels have moved and before the rows below are worked out, which count on
        // the new position.
        list.vScroll += list.rowHeight;
        const ScopedClip bottomSlot(
            Rect(detail.bottom - list.rowHeight, detail.left, detail.bottom, detail.right));
        // The row that was cut off at the footer has to be drawn again along with the new one.
        // With a detail area of 150, rows of 40 and vScroll now 40, first is 150 / 40 = 3 and last
        // is 4: row 3 showed only 30 of its 40 pixels before, and row 4 comes into view below it.
        const int32_t first =
            (detail.bottom + list.vScroll - detail.top - list.rowHeight) / list.rowHeight;
        const int32_t last = list.rowHeight < detail.Height() ? first + 1 : first;
        for (int32_t row = first; row <= last; ++row) {
            Rect slot(detail.top + row * list.rowHeight - list.vScroll, detail.left, 0,
                      detail.right);
            slot.bottom = static_cast<int16_t>(slot.top + list.rowHeight);
            int offsetV = listRect.top + row * list.rowHeight - list.vScroll;
            if (list.rowHeight >= detail.Height()) {
                slot = detail;
                offsetV = listRect.top;
            }
            const ScopedClip slotClip(slot);
            // A slot past the last record is still drawn, without a record, so that the moved
            // pixels don't stay there.
            DrawSingleRow(table, row, slot.Intersection(detail), offsetV, row < count);
        }
    }
    ClipToPort();
    SetVerticalBar(verticalBar, BarMaximum::FromCount, count);
}

void ScrollListUpOneRow(TableNumber table, const Rect& listRect, ControlHandle verticalBar,
                        ControlHandle) {
    ListDisplayState& list = CurrentFormState().list;
    const Rect detail = FrameOf(listRect).detail;
    const int32_t count = SelectionCount(table);
    if (!ScrollsByRows(detail, list)) return;
    if (list.vScroll > 1) {
        // Taking off 1 finds the start of the row above, also from a position inside a row. With
        // rows of 40, a vScroll of 80 goes to row 1 at 40, and one of 100 goes to row 2 at 80,
        // moving only 20 pixels.
        const int32_t row = (list.vScroll - 1) / list.rowHeight;
        {
            const ScopedClip clip(detail);
            ScrollPixels(detail, 0, list.vScroll - row * list.rowHeight);
        }
        // Follows the pixel move, whose distance is worked out from the old position.
        list.vScroll = row * list.rowHeight;
        const Rect slot(detail.top, detail.left,
                        std::min(detail.top + list.rowHeight, int{detail.bottom}), detail.right);
        const ScopedClip clip(detail);
        DrawSingleRow(table, row, slot, listRect.top, row < count);
    }
    ClipToPort();
    SetVerticalBar(verticalBar, BarMaximum::Keep, count);
}

void ScrollRecordList(ControlHandle control, ControlPart part, TableNumber table,
                      const Rect& listRect, ControlHandle verticalBar, ControlHandle horizontalBar,
                      FormWindow* window) {
    const ListDisplayState& list = CurrentFormState().list;
    if (control == nullptr || !IsTableNumber(table)) return;
    // An empty selection returns before the control is highlighted, so its bars don't react at
    // all.
    if (list.listForm == nullptr || SelectionCount(table) == 0) return;
    toolbox::HighlightControl(control, part);
    if (control == verticalBar) {
        // Paging, the thumb and the bar's value all divide or multiply by the row height, so a
        // list without one isn't scrolled.
        if (list.rowHeight > 0) ScrollVertically(control, part, table, listRect, horizontalBar);
        return;
    }
    if (control == horizontalBar) {
        ScrollHorizontally(control, part, table, listRect, window);
        // Comes after the scroll's own redraw and applies to sideways moves only; the vertical bar
        // leaves the window's cache in place.
        DropWindowCache(window);
    }
}

void DrawEmptyListNotice(PStringView text, int16_t pictureId, TableNumber table) {
    if (ProcessWindow == nullptr) return;
    const ScopedPort port(ProcessWindow);
    const ScopedDrawingState drawing;
    const Rect portRect = ProcessWindow->portRect;
    BeginOffscreenNestRect(ProcessWindow->visibleRegion.Bounds().Intersection(portRect));
    toolbox::EraseRect(portRect);
    PaintLookBackground(portRect, GetLookDrawer(kListLook));
    // Without the picture the text is placed by the window's rectangle instead.
    Rect picture = portRect;
    if (Handle resource = toolbox::GetPicture(pictureId)) {
        const Rect frame = PictureFrame(resource);
        const int left = portRect.left + (portRect.Width() - frame.Width()) / 2;
        const int top = portRect.top + (portRect.Height() - frame.Height()) / 2;
        picture = Rect(top, left, top + frame.Height(), left + frame.Width());
        // Drawing can allocate memory, and a purgeable picture could be thrown out while it is
        // being read.
        toolbox::MakeHandleUnpurgeable(resource);
        toolbox::DrawPicture(resource, picture);
        toolbox::MakeHandlePurgeable(resource);
    }
    SetBlackOnWhite();
    toolbox::SetPenSize(2, 2);
    // Lays down the letters only, so the background painted above stays visible between them.
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(0);
    toolbox::SetTextFace(kBoldFace);
    std::string line(text);
    if (IsTableNumber(table)) line += TableName(table);
    if (line.size() > kTitleLength) line.resize(kTitleLength);
    // Measured after the font, size and face are set and the line is cut, since the width depends
    // on all of them.
    const int width = toolbox::TextWidth(line);
    toolbox::MoveTo(picture.left + (picture.Width() - width) / 2,
                    picture.top - kNoticeLineAbovePicture);
    toolbox::DrawText(line);
    EndOffscreenNest();
}

// The number of rows that one step of the vertical bar stands for, never below 1, so it can be
// divided by. It stays 1 until the list has twice kListScrollScale rows. Setting the bar and
// reading its thumb must both use it.
int32_t ListScrollFactor() {
    const ListDisplayState& list = CurrentFormState().list;
    const int32_t rows = list.rowHeight > 0 ? list.totalHeight / list.rowHeight : 0;
    return std::max<int32_t>(1, rows / kListScrollScale);
}

// There is one saved copy per process state: a second save before the restore replaces the first,
// so the pairs can't be nested.
void SaveListGeometry() {
    FormProcessState& state = CurrentFormState();
    state.savedGeometry = state.list;
}

void RestoreListGeometry() {
    FormProcessState& state = CurrentFormState();
    state.list = state.savedGeometry;
}

// Returns the former value for ResumeListWindowFields, so that calls can nest: the outer one gets
// 0 and the inner one 1, and resuming in reverse order ends at 0. While the value is nonzero,
// RedrawRecordList doesn't show the empty list notice.
uint8_t SuspendListWindowFields() {
    if (!ListWindowIsOurs()) return 0;
    const uint8_t previous = ListWindowSuspended;
    ListWindowSuspended = 1;
    return previous;
}

void ResumeListWindowFields(uint8_t previous) {
    if (ListWindowIsOurs()) ListWindowSuspended = previous;
}

}  // namespace kz
