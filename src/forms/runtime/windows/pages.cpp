/*
 * Changes the page of a form window and maintains what hangs on the page shown: the text entry,
 * scroll bars, plug-in areas, included lists, automatic buttons and the keys that end an entry.
 * GoToPage leaves the entry, releases the old page, takes the new page's objects, clears the entry
 * state, builds the areas and then shows the page; a web process takes a shorter route that
 * prepares the window off screen. The steps share the FormWindow, where formObjects holds the
 * chains of all pages while currentPage and pageObjects name one of them. Code that walks
 * pageObjects therefore works on the old page until TakeNewPageObjects has run, and on the new one
 * after it.
 */
#include "forms/runtime/windows/pages.h"

#include <algorithm>
#include <limits>

#include "api/plugin_areas.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_value_cache.h"
#include "forms/runtime/browser/no_screen.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/form_variables.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "foundation/memory/packed_set.h"
#include "foundation/text/characters.h"
#include "foundation/window/object_extras.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit.h"
#include "shell/processes/process_record.h"
#include "shell/startup/main_routine.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/panels/form_panels.h"
#include "ui/toolkit/services/plugin_area_start.h"

namespace kz {

namespace {

using namespace active_type;

// The structure's keys that end an entry besides Enter, Tab and Return: each a character in its
// 16-bit field of the settings.
constexpr size_t kListKeyOffset = 6;
constexpr size_t kAcceptKeyOffset = 10;
constexpr size_t kCancelKeyOffset = 14;

// Page events of plug-in areas.
constexpr int16_t kAreaPageUnload = 70;
constexpr int16_t kAreaPageChange = 71;

// The bit of the included list's flags that keeps its rows from being changed from the form.
constexpr int16_t kListRowsLocked = 1 << 10;

// Table 0 stands for the form's own table, whose fields the caller passes. Any other number
// replaces them with that table's fields, once the number is known to be a table. A missing table,
// a missing field or null fields all count as not text.
bool IsTextField(const FieldObject& object, const FieldArray* fields) {
    if (object.table != 0) {
        if (!IsTableNumber(object.table)) return false;
        fields = &TableFields(object.table);
    }
    return fields != nullptr && fields->HasField(object.field) &&
           fields->Field(object.field).type == FieldType::Text;
}

// Whether the entry rules give a text object its text scroll bar: their byte 7.
bool AsksForTextScrollBar(Handle extras) {
    // A block shorter than kEmptyObjectExtrasSize is not read at all, and the object then counts
    // as asking for no bar.
    return extras != nullptr && toolbox::GetHandleSize(extras) >= kEmptyObjectExtrasSize &&
           BlockAs<ObjectExtras>(extras)->scrollBar != 0;
}

// Without a form the last page is 0, so a window on page 1 already counts as past it and
// ActionDisabled turns the next-page buttons off.
int16_t LastPageOf(const FormWindow& window) {
    if (window.formObjects == nullptr) return 0;
    return ObjectAs<FormHeader>(window.formObjects).lastPage;
}

// Sends the area event with its two values to every plug-in area of the pages the filter admits,
// each page's own chain alone, with the window's drawing offsets and form area in place.
template <typename PageFilter>
void SendToAreasOfPages(FormWindow& window, int16_t what, int32_t message, int16_t modifiers,
                        PageFilter&& admits) {
    if (window.formObjects == nullptr) return;
    const ScopedDrawOffset offset(window);
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
    VisitPageChains(window.formObjects, [&](Handle chain, int16_t page) {
        if (!admits(page)) return;
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
            if (!IsPluginAreaObject(object)) continue;
            // The event travels in the shared CurrentAreaEvent. It is filled again for each area,
            // so what one area leaves in it does not reach the next.
            CurrentAreaEvent = AreaEvent{.what = what, .message = message, .modifiers = modifiers};
            SendPluginAreaEvent(object, AreaEventKind::Current);
        }
    });
}

// The text of an entry has two possible owners. While a hierarchical list is edited it goes away
// with the hosted area, so the pointer is only cleared; otherwise the window disposes the text
// itself. The flag and the copy of the entered text are reset even when no entry is open.
void CloseTextEntry(FormWindow& window, FormEventContext& context) {
    if (window.entryText != nullptr) {
        if (window.hierListEditing) {
            ReleaseHostedArea(window.entryObject);
            window.entryText = nullptr;
        } else {
            toolbox::TextEditDispose(std::exchange(window.entryText, nullptr));
        }
        DisposeAndClear(window.entryStyles);
    }
    window.hierListEditing = false;
    FreeEnteredTextCopy(context);
}

// The object forgets its bar before the control is disposed, so it never holds a dead control. The
// cleared reference also matters later: BuildFieldArea and BuildVariableArea make a bar only for
// an object that has none.
void DisposeObjectScrollBar(Handle object) {
    const ControlHandle bar = ObjectScrollBar(object);
    if (bar == nullptr) return;
    SetObjectScrollBar(object, nullptr);
    toolbox::DisposeControl(bar);
}

// Text areas of the page that is left lose their scroll bars, which the next page makes anew.
void DisposeTextScrollBars(const FormWindow& window, Handle chain) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        const FormObject& record = ObjectOf(object);
        if (record.kind == FormObjectKind::Field) {
            const auto& field = static_cast<const FieldObject&>(record);
            // The same two tests as in BuildFieldArea, so a field that was given a bar there is
            // found again here.
            if (AsksForTextScrollBar(field.extras) && IsTextField(field, window.tableFields)) {
                DisposeObjectScrollBar(object);
            }
        } else if (record.kind == FormObjectKind::Active) {
            const auto& active = static_cast<const ActiveObject&>(record);
            if ((active.objectType == kEnterable || active.objectType == kNonEnterable) &&
                AsksForTextScrollBar(active.extras)) {
                DisposeObjectScrollBar(object);
            }
        }
    }
}

// Disposes the controls listed for the page's active objects, then the list. Each control carries
// its object in its reference, which leads back to the runValue that has to be cleared.
void DisposeAreaControls(FormWindow& window) {
    if (window.areaControls != nullptr) {
        const ControlHandle* controls = BlockAs<ControlHandle>(window.areaControls);
        for (int16_t index = 0; index < window.areaControlCount; ++index) {
            const ControlHandle control = controls[index];
            if (control == nullptr) continue;
            const auto object = Ref32<Ptr>::FromValue(toolbox::GetControlReference(control)).Get();
            // The object may have gone before its control, so the handle is checked for being live
            // before its record is read.
            if (object != nullptr && IsLiveHandle(object) &&
                ObjectOf(object).kind == FormObjectKind::Active) {
                auto& active = ObjectAs<ActiveObject>(object);
                // Only a runValue that still names this control is cleared; one that was set to
                // something else since is left alone.
                if (active.runValue == control) active.runValue = nullptr;
            }
            toolbox::DisposeControl(control);
        }
        toolbox::DisposeHandle(std::exchange(window.areaControls, nullptr));
    }
    window.areaControlCount = 0;
}

// The window's own controls that do not belong to the page are hidden while the page changes.
constexpr uint8_t kHiddenForPageChange = 66;

// The hilite field doubles as a marker: a control hidden here gets 66 in it, and
// ShowForeignControls shows just the controls with that mark. One that was already hidden gets no
// mark and so stays hidden after the page change. The page's own controls are left to
// ShowPageControls.
void HideForeignControls(FormWindow& window) {
    if (window.window == nullptr) return;
    for (ControlHandle control = window.window->controlList; control != nullptr;
         control = (*control)->next) {
        if ((*control)->visible != kControlShown || IsPageControl(window, control)) continue;
        toolbox::HideControl(control);
        (*control)->hilite = kHiddenForPageChange;
    }
}

void ShowForeignControls(FormWindow& window) {
    if (window.window == nullptr) return;
    for (ControlHandle control = window.window->controlList; control != nullptr;
         control = (*control)->next) {
        // The mark is taken off before the control is shown; otherwise the control would be drawn
        // with part 66 highlighted.
        if ((*control)->hilite != kHiddenForPageChange) continue;
        (*control)->hilite = kNoControlPart;
        toolbox::ShowControl(control);
    }
}

// The maximum is the distance by which the objects reach past the form area: with a lowest edge of
// 900 and an area ending at 600 it is 300, and with a lowest edge of 400 it is 0. The value 0
// agrees with scrollH and scrollV, which ResetPageEntry has cleared by then.
void ResetPageScrollBars(FormWindow& window) {
    FitScrollBarsToPage(window);
    const int maxBottom = GetObjectsMaxBottom(window.pageObjects);
    const int maxRight = GetObjectsMaxRight(window.pageObjects);
    if (window.vScrollBar != nullptr) {
        toolbox::SetControlValue(window.vScrollBar, 0);
        toolbox::SetControlMaximum(window.vScrollBar,
                                   std::max(0, maxBottom - window.formArea.bottom));
    }
    if (window.hScrollBar != nullptr) {
        toolbox::SetControlValue(window.hScrollBar, 0);
        toolbox::SetControlMaximum(window.hScrollBar,
                                   std::max(0, maxRight - window.formArea.right));
    }
}

// Makes the scroll bar of a text area with the text's lines, at the right of the object.
void MakeTextScrollBar(FormWindow& window, Handle object, const Rect& rect, Handle text,
                       int32_t length, int16_t font, int16_t size, uint8_t style, int16_t scroll) {
    // The text is measured with the object's own font and width, because the bar counts lines and
    // not pixels.
    const TextLineMeasure lines = MeasureTextLines(text, length, rect, font, size, style, scroll);
    if (window.window == nullptr) return;
    const Rect bar(rect.top - 1, rect.right, rect.bottom + 1, rect.right + kScrollBarWidth);
    // Control values have 16 bits, so a maximum of 40000 lines is cut to 32767. The object's
    // handle goes into the control's reference as a 32-bit value, so that the object can be found
    // from the control.
    const ControlHandle control = toolbox::NewControl(
        window.window, bar, "", ControlShown::Yes, static_cast<int16_t>(lines.firstVisibleLine), 0,
        static_cast<int16_t>(std::min(lines.maximum, 32767)), kScrollBar,
        Ref32<Ptr>(object).Value());
    SetObjectScrollBar(object, control);
}

void BuildFieldArea(FormWindow& window, Handle object) {
    const auto& field = ObjectAs<FieldObject>(object);
    // The table is noted before the early returns, so a field of another table counts as related
    // even if it gets no scroll bar.
    if (field.table != 0) PSetInclude(window.relatedTables, field.table);
    if (!AsksForTextScrollBar(field.extras) || ObjectScrollBar(object) != nullptr) return;
    if (!IsTextField(field, window.tableFields)) return;
    // A field of another table shows that table's current record, any other field the window's
    // record. With no record the text is null and the length 0, and the bar is still made, from
    // the default measure.
    const RecordBuffer* record =
        field.table != 0 ? TableStateOf(field.table).record.get() : window.record.get();
    Handle text = record != nullptr ? GetRecordFieldHandle(*record, field.field) : nullptr;
    const int32_t length = text != nullptr ? toolbox::GetHandleSize(text) : 0;
    MakeTextScrollBar(window, object, field.rect, text, length, field.font, field.size, field.style,
                      field.textScroll);
}

void BuildVariableArea(FormWindow& window, Handle object) {
    const auto& active = ObjectAs<ActiveObject>(object);
    if (!AsksForTextScrollBar(active.extras) || ObjectScrollBar(object) != nullptr) return;
    // A secret is one line of bullets, with no lines to scroll through.
    if (ConcealsEntry(active.extras)) return;
    // A variable that has no value yet gets a bar too, ready for text to be entered. A value of
    // another type, such as a number, gets none.
    const OwnedValue value = GetObjectVariable(object);
    if (value->type == ValueType::Undefined) {
        MakeTextScrollBar(window, object, active.rect, nullptr, 0, active.font, active.size,
                          active.style, 0);
    } else if (value->type == ValueType::Text) {
        MakeTextScrollBar(window, object, active.rect, value->text.characters.Get(),
                          value->text.length, active.font, active.size, active.style,
                          active.textScroll);
    }
}

// Grows the block by one handle per area: with 2 areas listed it is resized for 3 and the new one
// goes to index 2. The count rises only after the block has grown, so when memory runs out the
// area is left out and the list stays valid.
void AppendPluginArea(FormWindow& window, Handle object) {
    const auto size = static_cast<int32_t>((window.areaCount + 1) * sizeof(Handle));
    if (window.areaList == nullptr) {
        window.areaList = toolbox::NewHandle(size);
        if (window.areaList == nullptr) return;
    } else if (toolbox::SetHandleSize(window.areaList, size) != kNoError) {
        return;
    }
    BlockAs<Handle>(window.areaList)[window.areaCount++] = object;
}

bool ButtonHasAutomaticAction(const ActiveObject& object) {
    switch (object.objectType) {
        case kButton:
        case kInvisibleButton:
        case kAreaButton:
        case kBevelButton:
        case kPictureButton:
        case kDefaultButton: return object.automaticAction != 0;
        default: return false;
    }
}

// Tells whether an automatic action is impossible in the window's present state. On page 3 of 3
// the next and last page actions are disabled, on page 1 the previous and first ones. Moves
// between records need a neighbouring record and a window that is in neither list nor query mode.
// A code without a case stays enabled.
bool ActionDisabled(uint8_t code, const FormWindow& window) {
    const bool noRecordMoves = window.listMode || window.queryMode || window.keepTitle;
    const int16_t lastPage = LastPageOf(window);
    const auto listRowsLocked = [&] {
        if (window.entryList == nullptr) return false;
        return (ObjectAs<IncludedListObject>(window.entryList).listFlags & kListRowsLocked) != 0;
    };
    switch (static_cast<AutomaticAction>(code)) {
        case AutomaticAction::AcceptAndNext:
        case AutomaticAction::AcceptAndLast: return noRecordMoves || !window.hasNextRecord;
        case AutomaticAction::AcceptAndPrevious:
        case AutomaticAction::AcceptAndFirst: return noRecordMoves || !window.hasPreviousRecord;
        case AutomaticAction::Delete: return noRecordMoves || !window.entryMode;
        case AutomaticAction::NextPage:
        case AutomaticAction::LastPage: return window.listMode || window.currentPage >= lastPage;
        case AutomaticAction::PreviousPage:
        case AutomaticAction::FirstPage: return window.listMode || window.currentPage <= 1;
        case AutomaticAction::OpenRow:
        case AutomaticAction::DeleteRow:
            // Opening or deleting a row needs a current entry object. Beyond that both follow the
            // rules for adding one: a list in entry, entry mode on and rows that are not locked.
            if (window.entryObject == nullptr) return true;
            [[fallthrough]];
        case AutomaticAction::AddRow:
            return window.entryList == nullptr || !window.entryMode || listRowsLocked();
        default: return false;
    }
}

}  // namespace

// Lays the text out in a temporary text edit record and reads the line count from it. Missing or
// empty text, or a record that cannot be made, gives the default measure.
TextLineMeasure MeasureTextLines(Handle text, int32_t length, const Rect& rect, int16_t font,
                                 int16_t size, uint8_t style, int scrollPosition) {
    if (length <= 0 || text == nullptr) return {};
    const ScopedTextState textState;
    // A new text edit record takes its font, size and style from the current port, so these are
    // set before it is made; textState puts the port's former settings back on return.
    toolbox::SetTextFont(font);
    toolbox::SetTextSize(size);
    toolbox::SetTextFace(style);
    const TextEditHandle edit = toolbox::TextEditNew(ObjectTextDestination(rect, 0), rect);
    if (edit == nullptr) return {};
    // The stated length is held to the size of the block, so a length of 500 for a block of 200
    // bytes reads 200.
    const auto count = static_cast<size_t>(std::min(length, toolbox::GetHandleSize(text)));
    toolbox::TextEditSetText(std::string_view(reinterpret_cast<const char*>(*text), count), edit);
    toolbox::TextEditCalculateText(edit);
    TextLineMeasure measure;
    measure.lines = (*edit)->lineCount;
    // The line height divides twice below, so it is at least 1.
    const int lineHeight = std::max<int>(1, (*edit)->lineHeight);
    measure.maximum = std::max(0, measure.lines - rect.Height() / lineHeight + 1);
    measure.firstVisibleLine = scrollPosition / lineHeight;
    toolbox::TextEditDispose(edit);
    return measure;
}

// Gathers the characters that end an entry from three sources: the fixed keys, the structure's
// settings and the shortcuts of the page's active objects. It reads pageObjects, so it has to run
// after the new page's objects are in place.
void BuildEntryEndingKeys(FormEventContext& context) {
    FormWindow& window = *context.window;
    for (const uint8_t ending : {key::kEnter, key::kTab, key::kReturn}) {
        PSetInclude(window.endKeySet, ending);
    }
    for (const size_t offset : {kAcceptKeyOffset, kListKeyOffset, kCancelKeyOffset}) {
        const int16_t key = CustSetting16(offset);
        // The set is indexed by a byte. Without the upper limit a setting of 300 would be cut to
        // 44 and an unrelated character would end the entry; 0 means that no key is set.
        if (key > 0 && key <= std::numeric_limits<uint8_t>::max())
            PSetInclude(window.endKeySet, static_cast<uint8_t>(key));
    }
    // Escape cancels while the settings name no cancel key.
    if (CustSetting16(kCancelKeyOffset) == 0) PSetInclude(window.endKeySet, key::kEscape);
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        const uint8_t shortcut = ObjectAs<ActiveObject>(object).shortcutCharacter;
        // The shortcut is stored case-folded, so a typed character matches it only after folding
        // with the same table.
        if (shortcut != 0) PSetInclude(window.endKeySet, CaseFoldTable[shortcut]);
    }
}

// The disabled state lives in the button's variable and not in the object, so buttons that share a
// variable share the state. Returns whether at least one variable changed.
bool UpdateAutomaticButtons(Handle pageObjects, FormEventContext& context) {
    const FormWindow& window = *context.window;
    bool changed = false;
    for (Handle object = pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        const auto& button = ObjectAs<ActiveObject>(object);
        if (!ButtonHasAutomaticAction(button)) continue;
        VariableTable& table =
            button.interprocess != 0 ? InterprocessVariables() : ProcessVariables();
        Variable& variable = table.FindOrCreate(button.variableName);
        // A variable that is kept disabled wins over the action: its button stays off even where
        // the action would be possible.
        const bool disabled =
            variable.IsKeptDisabled() || ActionDisabled(button.automaticAction, window);
        // An unchanged button keeps its level marks, so it is not drawn again and does not count
        // as a change.
        if (variable.IsDisabled() == disabled) continue;
        variable.flags =
            static_cast<uint16_t>(disabled ? variable.flags | VariableSlot::kDisabled
                                           : variable.flags & ~VariableSlot::kDisabled);
        variable.levelMarks = kAllLevelMarks;  // its buttons are drawn again
        changed = true;
    }
    return changed;
}

// Builds what the objects of the current page need besides their drawing: text scroll bars, the
// list of plug-in areas and the areas of included lists. In list and query mode it stops after
// clearing the related tables and tearing down the old list areas.
void BuildPageAreas(FormEventContext& context) {
    FormWindow& window = *context.window;
    std::fill(std::begin(window.relatedTables), std::end(window.relatedTables), uint8_t{0});
    TearDownIncludedListAreas(window);
    if (window.listMode || window.queryMode) return;
    bool hasIncludedList = false;
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        switch (ObjectOf(object).kind) {
            case FormObjectKind::Field: BuildFieldArea(window, object); break;
            case FormObjectKind::Active: {
                const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
                if (type == kEnterable || type == kNonEnterable) BuildVariableArea(window, object);
                if (IsPluginAreaObject(object)) AppendPluginArea(window, object);
                break;
            }
            case FormObjectKind::IncludedList: hasIncludedList = true; break;
            default: break;
        }
    }
    // One call covers the included lists of the whole page, so the walk only notes that there is
    // at least one.
    if (hasIncludedList) BuildIncludedListAreas(window);
}

// Goes to the plug-in areas of all pages, not just the one shown. The message is 1 when the window
// was cancelled and 0 otherwise.
void SendPageUnloadToPluginAreas(FormEventContext& context) {
    FormWindow& window = *context.window;
    SendToAreasOfPages(window, kAreaPageUnload, window.cancelled ? 1 : 0, 0,
                       [](int16_t) { return true; });
}

// Walks the chains of all pages, so areas on pages not yet shown are started as well. A window
// without table fields passes table 0.
void InitPluginAreasOfForm(FormWindow& window) {
    if (window.formObjects == nullptr) return;
    const TableNumber table =
        window.tableFields != nullptr ? GetOwningTableNumber(*window.tableFields) : 0;
    VisitPageChains(window.formObjects, [&](Handle chain, int16_t) {
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
            if (IsPluginAreaObject(object)) {
                InitPluginArea(object, -2, window.listMode ? 0 : 1, table, 1);
            }
        }
    });
}

// Reaches the areas of all pages, as InitPluginAreasOfForm does. It dispatches a release event
// directly, without the drawing offset and form area that SendToAreasOfPages sets up.
void SendCloseToPluginAreasOfForm(FormWindow& window) {
    if (window.formObjects == nullptr) return;
    VisitPageChains(window.formObjects, [](Handle chain, int16_t) {
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
            if (!IsPluginAreaObject(object)) continue;
            CurrentAreaEvent = AreaEvent{.what = kAreaReleaseEvent, .message = 130};
            DispatchPluginAreaEvent(object, AreaEventKind::Release);
        }
    });
}

namespace {

// A browser's form is drawn again off screen on its new page.
void GoToPageInBrowser(int16_t page, FormEventContext& context) {
    FormWindow& window = *context.window;
    SendPageUnloadToPluginAreas(context);
    CloseFormWindowNoScreen(window, NoScreenClose::PageChange);
    // The number changes between the two calls: the closing still works on the old page, the
    // preparation already on the new one.
    window.currentPage = page;
    PrepareFormWindowOffscreen(window, OffscreenPreparation::AfterPageChange);
}

// Releases what belongs to the page being left: its text entry, its areas and their controls,
// the caches and hosted lists of its objects. The plug-in areas of both pages hear of the change.
void ReleaseOldPage(int16_t page, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t oldPage = window.currentPage;
    window.pendingDraw = false;
    CloseTextEntry(window, context);
    TearDownIncludedListAreas(window);
    // List and count are reset together. AppendPluginArea writes at index areaCount, so the new
    // page's areas start again at index 0 only because of this.
    if (window.areaList != nullptr) toolbox::DisposeHandle(std::exchange(window.areaList, nullptr));
    window.areaCount = 0;
    DisposeListColumnCaches(window.columnCaches);
    // The form state must not go on pointing at a cache that was just disposed.
    CurrentFormState().listValueCache = nullptr;
    DetachHostedLists(window.pageObjects, context);
    DisposeTextScrollBars(window, window.pageObjects);

    // The message is the new page and the modifiers are the old one: going from page 2 to page 5
    // sends 5 and 2 to the areas of both pages.
    SendToAreasOfPages(window, kAreaPageChange, page, oldPage,
                       [&](int16_t shown) { return shown == oldPage || shown == page; });

    // The controls go after the event has been sent, so they still exist while the plug-in areas
    // handle it.
    DisposeAreaControls(window);
    window.rowEntryAreaIndex = 0;
    window.fullFormBusy = false;
    window.ownRecordInFullForm = false;
}

// The new page's objects become the window's, with their controls and automatic buttons.
void TakeNewPageObjects(int16_t page, FormEventContext& context) {
    FormWindow& window = *context.window;
    HideForeignControls(window);
    ShowPageControls(window, page);
    window.currentPage = page;
    window.pageObjects = GetPageObjects(window.formObjects, page);
    // DisposeAreaControls has emptied the control list by now, so there is nothing to reuse and
    // the controls are made anew.
    PrepareActiveObjects(window.pageObjects, window.areaControls, window.areaControlCount,
                         window.listFooterTop, window.listFooterBottom, nullptr,
                         ActiveObjectReset::Keep, ReuseControls::No, &window);
    // Has to follow the change of currentPage, which decides whether the page buttons are enabled.
    UpdateAutomaticButtons(window.pageObjects, context);
}

// A new page starts with no entry, unscrolled, and with nothing changed or running.
void ResetPageEntry(FormWindow& window) {
    // These pointers are only dropped here, not freed. CloseTextEntry has already disposed the
    // text, and the objects belong to the form.
    window.entryObject = nullptr;
    window.entryText = nullptr;
    window.pendingEntryObject = nullptr;
    window.entryList = nullptr;
    window.scrollH = 0;
    window.scrollV = 0;
    window.markerBlink = false;
    window.recordModified = false;
    window.cancelled = false;
    window.methodsRunning = false;
    window.leavingEntry = false;
}

// The new page is drawn in full, its scroll bars and ending keys set, and the entry placed in it
// without drawing it before the page is.
void ShowNewPage(FormEventContext& context) {
    FormWindow& window = *context.window;
    ShowForeignControls(window);
    if (window.hasHostedView) ResetHostedView(context);
    UpdateFormWindowPanel(window);
    // The invalidation acts on the current port, so the window's port is made current first. It
    // only marks the area; the drawing comes with the next update.
    if (window.window != nullptr) {
        const ScopedPort port(window.window);
        toolbox::InvalidateRect(window.formArea);
    }
    ResetPageScrollBars(window);
    BuildEntryEndingKeys(context);
    // The window counts as not drawn while the entry object is chosen, and gets its former state
    // back afterwards.
    const bool drawn = std::exchange(window.drawn, false);
    ChooseEntryObject(context);
    window.drawn = drawn;
}

}  // namespace

void GoToPage(int16_t page, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (CurrentProcess->isWebProcess) {
        GoToPageInBrowser(page, context);
        return;
    }
    // A value that the entry refuses keeps the entry, and so the page, where they are.
    if (!LeaveEntryObject(LeaveList::Yes, context)) return;
    // Tested only after the entry has been left: in list mode the entry ends but the page stays.
    if (window.listMode) return;
    ReleaseOldPage(page, context);
    // The order matters from here on. BuildPageAreas and the ending keys walk pageObjects, so the
    // new objects come first, and the entry state is cleared before ShowNewPage chooses a new
    // entry object, which would otherwise be wiped out.
    TakeNewPageObjects(page, context);
    ResetPageEntry(window);
    BuildPageAreas(context);
    ShowNewPage(context);
}

}  // namespace kz
