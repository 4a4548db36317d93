// The road of a typed value through a form window: the entry opens on the first object, Tab
// leaves it (converting and checking the text) and moves along the entry order.
#include <gtest/gtest.h>

#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/entry_window_fixture.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/keys.h"
#include "forms/runtime/events/refresh.h"
#include "foundation/window/object_extras.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

enum OrderField : FieldNumber { kNumber = 1, kQuantity, kCustomer, kReference };

class EntryRoad : public test::EntryWindowTest {
protected:
    EntryRoad() {
        OpenTables(R"(  - name: Orders
    fields:
      - {name: Number, type: longint, unique: true}
      - {name: Quantity, type: integer}
      - {name: Customer, type: alpha}
      - {name: Reference, type: alpha}
)");
        AddRecord(orders, {41});
        StartWindow(orders);
        number = AddField(kNumber);
        quantity = AddField(kQuantity);
        customer = AddField(kCustomer);
    }

    // What a user does in the open entry: the old text replaced by new.
    void Type(std::string_view text) {
        ASSERT_NE(window->entryText, nullptr);
        toolbox::TextEditSetText(text, window->entryText);
        ObjectOf(window->entryObject).changed = 1;
    }
    void Tab(EventModifiers modifiers = 0) {
        context.event.what = EventKind::KeyDown;
        context.event.message = '\t';
        context.event.modifiers = modifiers;
        HandleTabKey(context);
    }
    Handle AddFilteredField(FieldNumber field, std::string_view filter) {
        Handle object = AddField(field);
        Handle& extras = ObjectAs<FieldObject>(object).extras;
        extras = NewObjectExtrasHandle();
        EXPECT_EQ(toolbox::SetHandleSize(
                      extras, kEmptyObjectExtrasSize + static_cast<int32_t>(filter.size())),
                  kNoError);
        BlockAs<ObjectExtras>(extras)->filterLength = static_cast<uint8_t>(filter.size());
        std::memcpy(reinterpret_cast<char*>(*extras) + kEmptyObjectExtrasSize, filter.data(),
                    filter.size());
        return object;
    }
    // Hands the key to the window as its event.
    void Press(char key) {
        context.event = {.what = EventKind::KeyDown, .message = static_cast<uint8_t>(key)};
        HandleFormKey(context);
    }
    std::string Stored(FieldNumber field) const {
        return test::Show(GetRecordFieldValue(*window->record, field));
    }
    std::string EntryText() const {
        return window->entryText != nullptr ? std::string(EditedText(window->entryText)) : "-";
    }

    const TableNumber orders = 1;
    Handle number = nullptr;
    Handle quantity = nullptr;
    Handle customer = nullptr;
};

TEST_F(EntryRoad, TabFollowsTheEntryOrderAndWrapsAround) {
    ChooseEntryObject(context);
    EXPECT_EQ(window->entryObject, number);
    EXPECT_NE(window->entryText, nullptr);
    Tab();
    EXPECT_EQ(window->entryObject, quantity);
    Tab();
    EXPECT_EQ(window->entryObject, customer);
    Tab();
    EXPECT_EQ(window->entryObject, number);  // past the last object: the first
    Tab(kShiftKey);
    EXPECT_EQ(window->entryObject, number);  // nothing before the first: the first again
}

TEST_F(EntryRoad, ARefusedValueKeepsTheEntryAndItsText) {
    ChooseEntryObject(context);
    Tab();
    ASSERT_EQ(window->entryObject, quantity);
    Type("32768");
    Tab();
    EXPECT_EQ(window->entryObject, quantity);
    EXPECT_EQ(EntryText(), "32768");
    EXPECT_EQ(Stored(kQuantity), "0");

    Type("-32768");
    Tab();
    EXPECT_EQ(window->entryObject, customer);
    EXPECT_EQ(Stored(kQuantity), "-32768");
}

TEST_F(EntryRoad, ADuplicateInAUniqueFieldKeepsTheEntryWithTheTextSelected) {
    ChooseEntryObject(context);
    Type("41");
    Tab();
    EXPECT_EQ(window->entryObject, number);
    EXPECT_EQ((*window->entryText)->selStart, 0);
    EXPECT_EQ((*window->entryText)->selEnd, 2);
    Type("42");
    Tab();
    EXPECT_EQ(window->entryObject, quantity);
    EXPECT_EQ(Stored(kNumber), "42");
}

// The alert that tells of a refusal is closed before the user goes on, and the window's activation
// that follows redraws its values; the typed text must stay unaccepted, so that the next Tab checks
// it again rather than store it unchecked.
TEST_F(EntryRoad, ARefusedValueIsCheckedAgainAtTheNextTabAfterTheAlertCloses) {
    const auto refuseTwice = [&](Handle object, FieldNumber field, const char* typed) {
        ASSERT_EQ(window->entryObject, object);
        Type(typed);
        Tab();
        ASSERT_EQ(window->entryObject, object) << typed;
        ActivateForm(Activation::Deactivate, context, ActivationEvents::Yes);
        ActivateForm(Activation::Activate, context, ActivationEvents::Yes);
        Tab();
        EXPECT_EQ(window->entryObject, object) << typed;
        EXPECT_EQ(EntryText(), typed);
        EXPECT_EQ(Stored(field), "0") << typed;
    };
    ShowWindow();
    ChooseEntryObject(context);
    refuseTwice(number, kNumber, "41");  // a duplicate in a unique field
    Type("42");
    Tab();
    refuseTwice(quantity, kQuantity, "32768");  // out of an integer's range
}

TEST_F(EntryRoad, AnEntryFilterShowsTheValueAndStoresOnlyWhatWasTyped) {
    Handle reference = AddFilteredField(kReference, "~A##-##");
    static_cast<void>(SetRecordFieldValue(*window->record, kReference, test::Alpha("abcd")));

    EnterObject(window->tableFields, window->record, reference, context);
    EXPECT_EQ(EntryText(), "AB-CD");
    for (const char key : std::string_view("x1y")) {
        FilterKey(static_cast<uint8_t>(key), 0, window->entryText, window->entryStyles);
    }
    EXPECT_EQ(EntryText(), "XY-CD");
    ObjectOf(reference).changed = 1;
    EXPECT_TRUE(LeaveEntryObject(LeaveList::Yes, context));
    EXPECT_EQ(window->entryObject, nullptr);
    EXPECT_EQ(window->entryText, nullptr);
    EXPECT_EQ(Stored(kReference), "XYCD");
}

TEST_F(EntryRoad, AnUnchangedObjectIsLeftWithoutChecks) {
    ChooseEntryObject(context);
    toolbox::TextEditSetText("not a number",
                             window->entryText);  // shown, but not typed by the user
    Tab();
    EXPECT_EQ(window->entryObject, quantity);
}

TEST_F(EntryRoad, ValidatingAcceptsInPlaceAndCancellingStoresNothingUnchecked) {
    ChooseEntryObject(context);
    Tab();
    Type("99999");
    window->cancelled = true;  // a cancel button is being pressed: its click skips the alerts
    EXPECT_TRUE(ValidateEntryObject(context));
    EXPECT_EQ(Stored(kQuantity), "0");
    EXPECT_EQ(ObjectOf(quantity).changed, 1);  // the next leave checks it again

    window->cancelled = false;  // the button was released outside it
    EXPECT_FALSE(ValidateEntryObject(context));
    Type("12");
    EXPECT_TRUE(ValidateEntryObject(context));
    EXPECT_EQ(Stored(kQuantity), "12");
    EXPECT_EQ(window->entryObject, quantity);  // validating does not move the entry
}

TEST_F(EntryRoad, ATypedBurstIsTakenInOnePassUpToTheNextTab) {
    ShowWindow();
    ChooseEntryObject(context);
    for (const char key : std::string_view("32\t5")) toolbox::PostEvent(EventKind::KeyDown, key);
    context.event = {.what = EventKind::KeyDown, .message = '1'};
    HandleFormKey(context);
    EXPECT_EQ(EntryText(), "132");
    EXPECT_EQ(ObjectOf(number).changed, 1);
    EventRecord next;
    ASSERT_TRUE(toolbox::GetNextEvent(kKeyDownMask, next));  // the Tab is left for its own event
    EXPECT_EQ(next.Character(), '\t');
    context.event = next;
    HandleFormKey(context);
    EXPECT_EQ(window->entryObject, quantity);
    EXPECT_EQ(Stored(kNumber), "132");
}

TEST_F(EntryRoad, KeysTypedIntoAFilteredEntryAreShapedAndReturnMovesOn) {
    ShowWindow();
    Handle reference = AddFilteredField(kReference, "~A##-##");
    EnterObject(window->tableFields, window->record, reference, context);
    EXPECT_EQ(EntryText(), "__-__");
    for (const char key : std::string_view("a1bc")) Press(key);
    EXPECT_EQ(EntryText(), "AB-C_");
    Press('\r');  // a one-line field: Return goes to the next object, here the first again
    EXPECT_EQ(window->entryObject, number);
    EXPECT_EQ(Stored(kReference), "ABC_");
}

TEST_F(EntryRoad, AVariableTakesItsTextInItsOwnType) {
    SetProcessVariableValue("vCount", OwnedValue::OfLongint(3));
    Handle count = AddVariable("vCount");
    EnterObject(window->tableFields, window->record, count, context);
    EXPECT_EQ(EntryText(), "3");
    Type("1.5");
    EXPECT_TRUE(LeaveEntryObject(LeaveList::No, context));
    EXPECT_EQ(GetProcessVariableValue("vCount").type, ValueType::Longint);
    EXPECT_EQ(GetProcessVariableValue("vCount").longint, 2);
}

}  // namespace
}  // namespace kz
