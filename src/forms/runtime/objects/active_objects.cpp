/*
 * Ties a form's active objects to their language variables and gives both a starting state.
 * ResetFormVariables goes over the page chains and resets values, while PrepareActiveObjects takes
 * one chain and one band, resets by object type and makes scroll bars, which it collects in the
 * caller's block. Both reach values through GetObjectVariable and SetObjectVariable, which find
 * the variable by the object's name and scope. A hierarchical list travels through its variable as
 * a number; GetObjectHierList turns that into the list and registers the object with it, and
 * placing, attaching and releasing then rely on registeredHierList.
 */
#include "forms/runtime/objects/active_objects.h"

#include <algorithm>
#include <cmath>

#include "editors/choice_lists/choice_lists.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/compiled_code.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/byte_io.h"
#include "platform/ref32.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/hier/hier_list_events.h"

namespace kz {

namespace {

using namespace active_type;

// A choice list number of 0 means no list, just as ObjectExtras::kNoList does; BuildChoiceHierList
// tests for both.
constexpr int16_t kChoiceListNone = 0;

// The name is cut to 31 characters, so two objects whose variable names differ only after that
// share one variable. Every read and write here goes through this reference, which keeps the cut
// the same everywhere.
VariableRef ObjectVariableRef(const ActiveObject& object) {
    VariableRef variable;
    variable.name.Assign(object.variableName.View().substr(0, 31));
    variable.scope =
        object.interprocess != 0 ? VariableScope::Interprocess : VariableScope::Process;
    return variable;
}

bool IsOneOf(uint8_t type, std::initializer_list<uint8_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Picture buttons and the bevel check box and radio button are not in this set.
// PrepareObjectOfBand adds the first and ResetObjectOfForm the other two, so a type put in here is
// reset by both walks.
bool IsNumericControl(uint8_t type) {
    return IsOneOf(type, {kButton, active_type::kRadioButton, active_type::kCheckBox,
                          kInvisibleButton, kAreaButton, kInvertingButton, kThermometer, kRuler,
                          kDial, kBevelButton, kDefaultButton, kSeparatorLine});
}

bool IsButton(uint8_t type) {
    return IsOneOf(type, {kButton, kInvisibleButton, kAreaButton, kBevelButton, kPictureButton,
                          kDefaultButton});
}

// These types show a text array, filled from the object's valueList block. A tab strip is also in
// HasChoiceHierList, so both loads are tried for it; each one returns early when the object lacks
// its own sort of list.
bool HasChoiceArray(uint8_t type) {
    return IsOneOf(
        type, {kPopUpMenu, kScrollableArea, kTabStrip, kDropDownList, kComboBox, kLookPopUpMenu});
}

bool HasChoiceHierList(uint8_t type) {
    return IsOneOf(type, {kTabStrip, kHierarchicalList, kHierarchicalPopUp});
}

// OnOpen zeroes whatever the variable held. OnPageKeeping replaces only a value that is not a
// number: a longint 7 stays 7, a text becomes real 0.
enum class NumericReset { OnOpen, OnPage, OnPageKeeping };

// A longint and an eight-byte value stay what they are; anything else becomes a real.
OwnedValue ZeroOfKind(ValueType type) {
    if (type == ValueType::Longint) return OwnedValue::OfLongint(0);
    OwnedValue zero = OwnedValue::OfReal(0);
    // Type and payload have to change together, since the cell was built as a real.
    if (type == ValueType::EightByte) {
        zero->type = ValueType::EightByte;
        zero->eightByte = EightByteData::Of(0);
    }
    return zero;
}

// A numeric control starts at 0 in the kind of number its variable has; writing the value also
// enables the objects of the variable again.
void ResetNumericVariable(Handle object, NumericReset reset) {
    const auto& active = ObjectAs<ActiveObject>(object);
    const VariableRef variable = ObjectVariableRef(active);
    // A variable that does not exist yet reads as undefined, which is no number, so it ends up as
    // real 0 and is created by the write below.
    OwnedValue value = GetObjectVariable(object);
    const ValueType type = value->type;
    const bool number =
        type == ValueType::Real || type == ValueType::Longint || type == ValueType::EightByte;
    switch (reset) {
        case NumericReset::OnOpen: value = ZeroOfKind(type); break;
        case NumericReset::OnPage:
            if (type != ValueType::Real) value = ZeroOfKind(type);
            break;
        case NumericReset::OnPageKeeping:
            if (!number) value = ZeroOfKind(type);
            break;
    }
    SetObjectVariable(object, std::move(value));
    // The slot is looked up after the write because the write may have just created the variable.
    if (VariableSlot* slot = FindVariableSlot(variable); slot != nullptr) {
        (void)slot->KeepDisabled(false);
    }
}

// Grows the block by one entry and stores the control at the end: with `count` 2 it is resized for
// three, the control goes to index 2 and `count` becomes 3. When memory cannot be had, `count` and
// the existing entries stay as they were.
void AppendControl(Handle& controls, int16_t& count, ControlHandle control) {
    const auto size = static_cast<int32_t>((count + 1) * sizeof(ControlHandle));
    if (controls == nullptr) {
        controls = toolbox::NewHandle(size);
        if (controls == nullptr) return;
    } else if (toolbox::SetHandleSize(controls, size) != kNoError) {
        return;
    }
    BlockAs<ControlHandle>(controls)[count++] = control;
}

struct AreaRows {
    int32_t count = 0;
    int32_t selected = 0;
};

// An array gives its own size and selection. Otherwise the count comes from the variable whose
// name has a 0 appended, and Reset first writes 0 into the area's own variable, which is the
// selection of the numbered form.
AreaRows ScrollableAreaRows(Handle object, ActiveObjectReset reset) {
    const auto& active = ObjectAs<ActiveObject>(object);
    const OwnedValue value = GetObjectVariable(object);
    if (value->IsArray()) return {value->array.count, value->array.current};
    if (reset == ActiveObjectReset::Reset) SetObjectVariable(object, OwnedValue::OfReal(0));
    // Cut to 30 characters, not 31, so that the appended digit still fits in the string.
    PString31 countName(active.variableName.View().substr(0, 30));
    countName.Append("0");
    const ValueCell& count =
        active.interprocess != 0 ? GetVariableValue(countName) : GetProcessVariableValue(countName);
    // A count that is infinite or not a number gives no rows. Others are rounded and lose their
    // sign: 4.6 gives 5 rows and -3 gives 3.
    const double rows = GetValueCellReal(count);
    return {static_cast<int32_t>(std::abs(std::lround(std::isfinite(rows) ? rows : 0))), 0};
}

bool HasScrollBarOption(const ActiveObject& object) {
    return object.extras != nullptr && BlockAs<ObjectExtras>(object.extras)->scrollBar != 0;
}

void PrepareScrollableArea(Handle object, Handle& controls, int16_t& count, ActiveObjectReset reset,
                           ReuseControls reuse, FormWindow* window) {
    auto& active = ObjectAs<ActiveObject>(object);
    int rowHeight = 1;
    {
        // Measuring needs the object's font in the current port; the scope puts the port's own
        // text settings back before anything else is drawn there.
        const ScopedTextState text;
        toolbox::SetTextFont(active.font);
        toolbox::SetTextSize(active.size);
        toolbox::SetTextFace(active.style);
        // At least 1, because the area's height is divided by it below.
        rowHeight = std::max(1, toolbox::GetFontInfo().LineHeight());
    }
    Rect rect = active.rect;
    // In list mode the band being prepared is drawn at the band area's top, not where the form has
    // it. With listFooterTop 300 and bandArea.top 40, everything moves up by 260, so an object at
    // 310 lands at 50. Callers that extend the list of controls keep the form's own place.
    if (window != nullptr && window->listMode && reuse == ReuseControls::No) {
        rect = rect.Moved(0, window->bandArea.top - window->listFooterTop);
    }
    // Whole rows only: 50 pixels with rows of 12 show 4, and the 2 pixels left over do not count.
    const int visibleRows = rect.Height() / rowHeight;
    const AreaRows rows = ScrollableAreaRows(object, reset);
    // Taken anew, since counting the rows may have written the variable in between.
    auto& prepared = ObjectAs<ActiveObject>(object);
    if (reset == ActiveObjectReset::Reset) prepared.runState1 = 0;
    // Cleared before the early returns, so that an area that gets no bar does not keep pointing to
    // a control made earlier.
    prepared.runValue = nullptr;
    if (!HasScrollBarOption(prepared) || window == nullptr || window->window == nullptr) return;
    const Rect bar(rect.top - 1, rect.right, rect.bottom + 1, rect.right + kScrollBarWidth);
    // The bar's range is the number of rows that do not fit: 10 rows with 4 visible give a maximum
    // of 6, and 3 rows give 0.
    const int maximum = std::max(0, rows.count - visibleRows);
    // Control values are 16 bits wide, so the maximum stops at 32767. The bar starts at runState1,
    // which Keep leaves at the earlier scroll position and Reset has just set to 0. The object's
    // reference goes along as the control's reference value.
    const ControlHandle control = toolbox::NewControl(
        window->window, bar, "", ControlShown::Yes, prepared.runState1, 0,
        static_cast<int16_t>(std::min(maximum, 32767)), kScrollBar, Ref32<Ptr>(object).Value());
    if (control == nullptr) return;
    AppendControl(controls, count, control);
    ObjectAs<ActiveObject>(object).runValue = control;
}

void PrepareHierarchicalList(Handle object) {
    HierList* list = GetObjectHierList(object);
    if (list == nullptr) return;
    ObjectAs<ActiveObject>(object).registeredHierList = list;
}

// A pop-up takes the object's place, font and size, and opens its menu there.
void PrepareHierarchicalPopUp(Handle object, ReuseControls reuse, FormWindow* window) {
    PrepareHierarchicalList(object);
    HierList* list = ObjectAs<ActiveObject>(object).registeredHierList;
    if (list == nullptr) return;
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    Rect rect = active.rect;
    // The same move from the form's place to the band area as for scrollable areas; it must
    // precede InitHierListPopup, which sets the menu up with the box, font and size stored here.
    if (window != nullptr && window->listMode && reuse == ReuseControls::No) {
        rect = rect.Moved(0, window->bandArea.top - window->listFooterTop);
    }
    list->itemBox = rect;
    list->font = active.font;
    list->size = active.size;
    list->inDialog = false;
    InitHierListPopup(nullptr, list);
}

// A scrolling list takes the object's place, font and size, and is laid out there with a scroll
// bar of its own, which joins the page's made controls and is disposed of with them.
void PrepareScrollingHierList(Handle object, Handle& controls, int16_t& count, ReuseControls reuse,
                              FormWindow* window) {
    PrepareHierarchicalList(object);
    HierList* list = ObjectAs<ActiveObject>(object).registeredHierList;
    if (list == nullptr || window == nullptr || window->window == nullptr) return;
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    Rect rect = active.rect;
    if (window->listMode && reuse == ReuseControls::No) {
        rect = rect.Moved(0, window->bandArea.top - window->listFooterTop);
    }
    list->itemBox = rect;
    list->font = active.font;
    list->size = active.size;
    list->inDialog = false;
    // Rows are edited in place only when the object's entry rules let it be entered.
    list->editingAllowed = active.extras != nullptr &&
                           toolbox::GetHandleSize(active.extras) >= kEmptyObjectExtrasSize &&
                           BlockAs<ObjectExtras>(active.extras)->enterable != 0;
    // The list is laid out in the window's port, and the caller's port comes back at the end.
    // Place, font, size and the editing flag are all set before this point, so that the layout can
    // use them.
    const ScopedPort port(window->window);
    LayoutHierListInDialog(list, Ref32<Ptr>(object).Value(), nullptr, nullptr,
                           CharacterSetMode::Keep, nullptr);
    // Without a bar there is nothing to collect, and the object's runValue is left alone.
    if (list->scrollBar == nullptr) return;
    AppendControl(controls, count, list->scrollBar);
    ObjectAs<ActiveObject>(object).runValue = list->scrollBar;
}

// Tests that the list is live before reading anything in it, since the object's pointer may
// outlast the list. A pop-up counts as prepared once its menu is set up, any other kind once it is
// laid out.
bool IsPreparedHierList(const ActiveObject& object) {
    const HierList* list = object.registeredHierList;
    if (list == nullptr || !IsLiveHierList(list)) return false;
    return list->kind == HierListKind::Popup ? list->popupSetUp : list->laidOut;
}

// The lists in an output list's header belong to no band that the page prepares: each is laid
// out the first time the window places it, with a scroll bar of its own that goes with the
// window, and drawn at the next update.
void PrepareHeaderHierList(Handle object, FormWindow& window) {
    // This collection is local: the bar is not added to the page's made controls, so starting
    // those anew does not affect it.
    Handle controls = nullptr;
    int16_t count = 0;
    if (ObjectAs<ActiveObject>(object).objectType == kHierarchicalList) {
        PrepareScrollingHierList(object, controls, count, ReuseControls::Yes, &window);
    } else {
        PrepareHierarchicalPopUp(object, ReuseControls::Yes, &window);
    }
    // Frees only the block that held the control handles. The bar itself lives on and stays
    // reachable through the list's scrollBar and the object's runValue.
    if (controls != nullptr) toolbox::DisposeHandle(controls);
    if (const HierList* list = ObjectAs<ActiveObject>(object).registeredHierList) {
        const ScopedPort port(window.window);
        toolbox::InvalidateRect(list->itemBox);
    }
}

// An object that turns the pages shows the page it is on: an array of labels, such as a tab
// strip's, keeps its labels and chooses the page's, and a number becomes the page's.
void ShowPageInVariable(Handle object, FormWindow& window) {
    // A page number outside the array leaves its selection alone. With five labels, page 3 selects
    // element 3, while page 6 changes nothing.
    OwnedValue value = GetObjectVariable(object);
    if (!value->IsArray()) {
        FormObjectRef(object, &window).SetLong(window.currentPage);
        return;
    }
    ArrayValue& array = AsArray(*value);
    if (window.currentPage < 1 || window.currentPage > array.data.count) return;
    array.data.current = static_cast<int16_t>(window.currentPage);
    SetObjectVariable(object, std::move(value));
}

// The order matters: the numeric reset comes first, then the page number, then the work of the
// single type. A control that shows the page would otherwise have its number set back to 0.
void PrepareObjectOfBand(Handle object, Handle& controls, int16_t& count, bool* noButton,
                         ActiveObjectReset reset, ReuseControls reuse, FormWindow* window) {
    const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
    if (IsButton(type) && noButton != nullptr) *noButton = false;
    if (IsNumericControl(type) || type == kPictureButton) {
        ResetNumericVariable(object, reset == ActiveObjectReset::Reset
                                         ? NumericReset::OnPage
                                         : NumericReset::OnPageKeeping);
    }
    if (ObjectAs<ActiveObject>(object).automaticAction ==
            static_cast<uint8_t>(AutomaticAction::GoToVariablePage) &&
        window != nullptr) {
        ShowPageInVariable(object, *window);
    }
    // Fetched only now, after the variable writes above, and used directly by the cases that touch
    // just the object's own state.
    auto& active = ObjectAs<ActiveObject>(object);
    switch (type) {
        case kButton:
        case active_type::kRadioButton:
        case active_type::kCheckBox:
        case kComboBox:
        case kDefaultButton:
        case kSeparatorLine: active.runState1 = 0; break;
        case kScrollableArea:
            PrepareScrollableArea(object, controls, count, reset, reuse, window);
            break;
        case kDropDownList:
        case kLookPopUpMenu:
            if (HasObjectCustomLook(active)) {
                // For these two list types nextInGroup holds a block that belongs to the object.
                // The field is emptied as the block is disposed of, so a second preparation cannot
                // free it twice.
                if (active.nextInGroup != nullptr) {
                    toolbox::DisposeHandle(std::exchange(active.nextInGroup, nullptr));
                }
                active.runState1 = 0;
            }
            break;
        case kHierarchicalList:
            PrepareScrollingHierList(object, controls, count, reuse, window);
            break;
        case kHierarchicalPopUp: PrepareHierarchicalPopUp(object, reuse, window); break;
        default: break;
    }
}

// Fields only get their text scrolled back to the top, along with the scroll bar when they have
// one. Active objects also have their variable reset, according to type; other kinds of object are
// passed over.
void ResetObjectOfForm(Handle object) {
    FormObject& record = ObjectOf(object);
    if (record.kind == FormObjectKind::Field) {
        auto& field = static_cast<FieldObject&>(record);
        if (field.runState != nullptr) {
            field.textScroll = 0;
            toolbox::SetControlValue(static_cast<ControlHandle>(field.runState), 0);
        }
        return;
    }
    if (record.kind != FormObjectKind::Active) return;
    auto& active = static_cast<ActiveObject&>(record);
    const uint8_t type = active.objectType;
    if (type == kEnterable && active.runValue != nullptr) {
        active.textScroll = 0;
        toolbox::SetControlValue(static_cast<ControlHandle>(active.runValue), 0);
    }
    if (IsNumericControl(type) || type == kBevelCheckBox || type == kBevelRadioButton) {
        ResetNumericVariable(object, NumericReset::OnOpen);
    }
    if (HasChoiceArray(type)) LoadChoiceListIntoArray(object);
    if (HasChoiceHierList(type)) BuildChoiceHierList(object);
    // Has to follow the choice list load, which selects an element; a scrollable area starts with
    // none selected. In compiled mode a variable that is not an array keeps its value.
    if (type != kScrollableArea) return;
    OwnedValue value = GetObjectVariable(object);
    if (!value->IsArray()) {
        if (!CompiledMode) SetObjectVariable(object, OwnedValue::OfReal(0));
    } else {
        value->array.current = 0;
        SetObjectVariable(object, std::move(value));
    }
}

}  // namespace

OwnedValue GetObjectVariable(Handle object) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return {};
    const VariableRef variable = ObjectVariableRef(ObjectAs<ActiveObject>(object));
    // The slot is checked first so that a mere read of a missing variable ends here with the
    // undefined value.
    if (FindVariableSlot(variable) == nullptr) return {};
    return GetVariableByRef(variable);
}

void SetObjectVariable(Handle object, OwnedValue value) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return;
    const VariableRef variable = ObjectVariableRef(ObjectAs<ActiveObject>(object));
    [[maybe_unused]] const bool stored = SetVariableByRef(variable, std::move(value));
}

// Reads the variable as a longint and looks up the list it refers to. The object is locked onto a
// list only when that differs from the registered one, so repeated calls do not register it twice.
// If the lock is refused, the earlier registration stays in the object.
HierList* GetObjectHierList(Handle object) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return nullptr;
    const OwnedValue value = GetObjectVariable(object);
    HierList* list = HierListFromReference(GetValueCellLong(*value));
    if (list == nullptr) return nullptr;
    auto& active = ObjectAs<ActiveObject>(object);
    if (list != active.registeredHierList) {
        if (!LockHierList(list, Ref32<Ptr>(object).Value())) return nullptr;
        active.registeredHierList = list;
    }
    return list;
}

// Lists in the rows' bands and on pages are expected to be prepared already; only one in an output
// list's header is prepared here, on its first placing. Later calls find it prepared and just move
// its box.
void PlaceObjectHierList(Handle object, FormWindow& window) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return;
    const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
    if (type != kHierarchicalList && type != kHierarchicalPopUp) return;
    if (ObjectAs<ActiveObject>(object).hidden != 0 || window.window == nullptr) return;
    const FormObjectRef ref(object, &window);
    const bool header = window.listMode && ref.IsInListHeader(BandEdge::Top);
    if (header && !IsPreparedHierList(ObjectAs<ActiveObject>(object))) {
        PrepareHeaderHierList(object, window);
    }
    // Read after the preparation above, which may have registered the list only now.
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    HierList* list = active.registeredHierList;
    if (list == nullptr || !IsLiveHierList(list)) return;
    const ScopedPort port(window.window);
    // A header scrolls sideways with the rows, by the list's scroll as it is now: the window notes
    // the new scroll only once the rows have followed it.
    const Rect shown =
        header ? active.rect.Moved(-CurrentFormState().list.hScroll, 0) : ref.GetWindowRect();
    // With the list scrolled 30 pixels sideways, a header object whose left edge is at 100 in the
    // form is placed at 70. All other objects take the place the window reports for them.
    MoveHierListBox(list, shown);
}

void AttachObjectHierList(Handle object, FormWindow& window) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return;
    auto& active = ObjectAs<ActiveObject>(object);
    if (active.objectType != kHierarchicalList && active.objectType != kHierarchicalPopUp) return;
    if (active.hidden != 0 || window.window == nullptr) return;
    // What was shown must be noted before GetObjectHierList runs, because that call replaces
    // registeredHierList with the new list. Read afterwards, the two would look the same and the
    // old bar would stay visible.
    HierList* const attached = active.registeredHierList;
    const bool prepared = IsPreparedHierList(active);
    const HierList* const list = GetObjectHierList(object);
    // The same list goes on to the layout too when it has not been prepared yet; only a prepared,
    // unchanged one ends here.
    if (list == nullptr || (list == attached && prepared)) return;
    // The list that was shown there keeps its scroll bar, which must not show over the new one.
    if (attached != list && attached != nullptr && IsLiveHierList(attached) &&
        attached->scrollBar != nullptr) {
        toolbox::HideControl(attached->scrollBar);
    }
    // The preparation gives the list the object's place in the form, without any scroll; the
    // placing after it moves the list to where the window shows the object now. In the reverse
    // order the scroll would be lost.
    PrepareHeaderHierList(object, window);
    PlaceObjectHierList(object, window);
}

// Ends an edit in progress in the object's scrolling list. Pop-ups are left out, and the list must
// still be live before its edit field is read.
void ReleaseHostedArea(Handle object) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return;
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    if (active.objectType != kHierarchicalList) return;
    HierList* list = active.registeredHierList;
    if (list != nullptr && IsLiveHierList(list) && list->edit != nullptr) EndHierListEdit(list);
}

void LoadChoiceListIntoArray(Handle object) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return;
    const Handle list = ObjectAs<ActiveObject>(object).valueList;
    if (list == nullptr) return;
    const OwnedValue current = GetObjectVariable(object);
    // Compiled code has fixed variable types, so there only an undefined variable or a text array
    // is filled. Interpreted code lets the array replace a value of another type.
    if (CompiledMode && !current->IsUndefined() && current->type != ValueType::TextArray) return;
    // A variable that was no text array starts with its first element selected.
    const int32_t selected = current->type == ValueType::TextArray ? current->array.current : 1;
    const std::vector<std::string> items = DecodeValueList(HandleBytes(list));
    OwnedValue array;
    // The new array is built aside and stored at the end, so a failure here leaves the variable's
    // old contents in place.
    if (CreateArrayValue(*array, ValueType::TextArray, static_cast<int32_t>(items.size()),
                         ErrorReport::Quiet) != kNoError) {
        return;
    }
    for (size_t item = 0; item < items.size(); ++item) {
        [[maybe_unused]] const ElementResult stored = SetArrayElement(
            AsArray(*array), static_cast<int32_t>(item + 1), *OwnedValue::OfText(items[item]));
    }
    // The selection carries over only if the new list reaches that far: element 4 stays selected
    // among 6 items but is not set among 3. With no items, the default of 1 is not set either.
    if (static_cast<int32_t>(items.size()) >= selected) {
        AsArray(*array).data.current = static_cast<int16_t>(selected);
    }
    SetObjectVariable(object, std::move(array));
}

// The object keeps the list it built in choiceHierList and loads into it again while it is live,
// so repeated resets do not make a new list each time.
void BuildChoiceHierList(Handle object) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return;
    auto& active = ObjectAs<ActiveObject>(object);
    if (active.extras == nullptr) return;
    const int16_t number = BlockAs<ObjectExtras>(active.extras)->choiceList;
    if (number == kChoiceListNone || number == ObjectExtras::kNoList) return;
    HierList* list = active.choiceHierList;
    if (list == nullptr || !IsLiveHierList(list)) {
        list = NewHierList(PresetSelection::No, 31);
        if (list == nullptr) return;
        ObjectAs<ActiveObject>(object).choiceHierList = list;
    }
    [[maybe_unused]] const ResultCode loaded = LoadChoiceList(number, list, ListOptions{});
    // Stores the list's reference as a number, the form that GetObjectHierList reads back.
    FormObjectRef(object, nullptr).SetLong(HierListReference(list));
}

// Touches only lists: numeric variables, scroll positions and a scrollable area's kept selection
// stay as they are, unlike in ResetFormVariables.
void PrepareChoiceLists(Handle chain) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
        if (HasChoiceArray(type)) LoadChoiceListIntoArray(object);
        if (HasChoiceHierList(type)) BuildChoiceHierList(object);
    }
}

// Needs the form's header object, from which the page chains are reached; any other handle is
// ignored. The page number passed with each chain is not used.
void ResetFormVariables(Handle form) {
    if (form == nullptr || ObjectOf(form).kind != FormObjectKind::Header) return;
    VisitPageChains(form, [](Handle chain, int16_t) {
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
            ResetObjectOfForm(object);
        }
    });
}

void PrepareActiveObjects(Handle chain, Handle& controls, int16_t& count, int16_t top,
                          int16_t bottom, bool* noButton, ActiveObjectReset reset,
                          ReuseControls reuse, FormWindow* window) {
    if (reuse == ReuseControls::No) {
        // Disposes of the block only. The controls listed in it are not disposed of here, so a
        // caller that still needs to remove them must do so before this call.
        if (controls != nullptr) toolbox::DisposeHandle(std::exchange(controls, nullptr));
        count = 0;
        if (noButton != nullptr) *noButton = true;
    }
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        const FormObject& record = ObjectOf(object);
        if (record.kind != FormObjectKind::Active) continue;
        // An object that merely touches an edge of the band is outside it. For a band from 100 to
        // 200, objects at 80 to 100 and 200 to 220 are skipped, while one at 90 to 101 is
        // prepared, so an object that crosses two bands is prepared with each.
        if (record.rect.bottom <= top || record.rect.top >= bottom) continue;
        PrepareObjectOfBand(object, controls, count, noButton, reset, reuse, window);
    }
}

}  // namespace kz
