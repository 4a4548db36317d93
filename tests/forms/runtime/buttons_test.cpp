#include "forms/runtime/events/buttons.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/runtime/events/object_clicks.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/variables/variable_access.h"
#include "support/drawing_samples.h"
#include "support/language_fixture.h"
#include "support/program_resources.h"
#include "ui/toolkit/opening_hooks.h"

namespace kz {
namespace {

// A look that answers a tracking as the test asks: released inside or outside, and for a check
// box the next state in its cycle.
bool ReleaseInside = true;
int TrackCount = 0;
void ScriptedLook(LookMessage* message) {
    message->notHandled = 0;
    if (message->message != static_cast<int16_t>(LookMessageCode::Track)) return;
    ++TrackCount;
    message->result = ReleaseInside ? 1 : 0;
    if (!ReleaseInside) return;
    if (message->Part() == LookPart::CheckBox) {
        const int states = message->Has(look_flag::kMixedState) ? 3 : 2;
        message->value = static_cast<int16_t>((message->value + 1) % states);
    } else {
        message->value = 1;
    }
}

OwnedValue EightByte(int32_t high, uint32_t low) {
    OwnedValue value;
    value->type = ValueType::EightByte;
    value->eightByte = {high, low};
    return value;
}

class Buttons : public test::LanguageTest {
protected:
    Buttons() {
        test::UseProgramResources();
        SelectCurrentLook(0);
        world_ = test::SelectNewWorld({0, 0, 300, 400});
        ReleaseInside = true;
        TrackCount = 0;
        window = NewFormWindow();
        context.window = window;
    }
    ~Buttons() override {
        window->pageObjects = nullptr;
        DisposeFormWindow(window);
        for (Handle& object : objects_) DisposeFormObjectList(object);
    }

    // An active object on the window's page, after those made before it.
    Handle Add(uint8_t type, std::string_view variable,
               AutomaticAction action = AutomaticAction::None) {
        Handle handle = NewActiveObject();
        auto& object = ObjectAs<ActiveObject>(handle);
        object.objectType = type;
        object.automaticAction = static_cast<uint8_t>(action);
        object.rect = Rect{10, static_cast<int16_t>(10 + 60 * objects_.size()), 30,
                           static_cast<int16_t>(60 + 60 * objects_.size())};
        object.variableName.Assign(variable);
        object.lookDrawer = ScriptedLook;
        if (!objects_.empty()) ObjectOf(objects_.back()).next = handle;
        if (window->pageObjects == nullptr) window->pageObjects = handle;
        objects_.push_back(handle);
        return handle;
    }

    void Unchain() {
        for (Handle handle : objects_) ObjectOf(handle).next = nullptr;
    }

    static void Disable(std::string_view variable) {
        VariableSlot* slot = FindVariableSlot(ParseVariableName(PString31(variable)));
        ASSERT_NE(slot, nullptr);
        slot->flags |= VariableSlot::kDisabled;
    }

    ObjectClick Click() { return ObjectClick{.context = &context}; }

    FormWindow* window = nullptr;
    FormEventContext context;

private:
    std::unique_ptr<GraphicsWorld> world_;
    std::vector<Handle> objects_;
};

TEST_F(Buttons, ARadioButtonTurnsOffItsGroupOfTheSameFirstLetterOnly) {
    const Handle aOne = Add(active_type::kRadioButton, "aOne");
    const Handle aTwo = Add(active_type::kRadioButton, "aTwo");
    Add(active_type::kRadioButton, "Apple");
    Add(active_type::kRadioButton, "bOne");
    RunMethod("aOne := 1\naTwo := 0\nApple := 1\nbOne := 1");
    ObjectAs<ActiveObject>(aOne).runState1 = 1;

    ObjectClick click = Click();
    TrackRadioButton(aTwo, click);
    EXPECT_TRUE(click.accepted);
    EXPECT_EQ(Evaluate("ConvertToText(aOne) + ConvertToText(aTwo) + ConvertToText(Apple) + "
                       "ConvertToText(bOne)"),
              "0101");
    EXPECT_EQ(ObjectAs<ActiveObject>(aOne).runState1, 0);
    Unchain();
}

TEST_F(Buttons, AnArrayInTheGroupKeepsItsElementsWhateverItsCurrentElement) {
    const Handle aPick = Add(active_type::kRadioButton, "aPick");
    const Handle aList = Add(active_type::kRadioButton, "aList");
    RunMethod(
        "aPick := 0\nDeclareTextArray(aList; 2)\naList{1} := \"red\"\n"
        "aList{2} := \"blue\"\naList := 2");
    ObjectAs<ActiveObject>(aList).runState1 = 1;

    ObjectClick click = Click();
    TrackRadioButton(aPick, click);
    EXPECT_TRUE(click.accepted);
    const ValueCell& list = GetProcessVariableValue(PString31("aList"));
    ASSERT_EQ(list.type, ValueType::TextArray);
    EXPECT_EQ(list.array.current, 2);
    EXPECT_EQ(Evaluate("aList{1} + aList{2}"), "redblue");
    EXPECT_EQ(ObjectAs<ActiveObject>(aList).runState1, 0) << "the button itself is switched off";
    Unchain();
}

TEST_F(Buttons, OneIsStoredInTheVariablesOwnKindAndAnEightByteOneInItsLowHalf) {
    const Handle button = Add(active_type::kButton, "vPressed");
    const Handle radio = Add(active_type::kRadioButton, "rPicked");
    for (const Handle object : {button, radio}) {
        const PString31 name = ObjectAs<ActiveObject>(object).variableName;
        SetProcessVariableValue(name, EightByte(0, 0));
        ObjectClick click = Click();
        if (object == button) {
            TrackPushButton(object, click);
        } else {
            TrackRadioButton(object, click);
        }
        const ValueCell& value = GetProcessVariableValue(name);
        ASSERT_EQ(value.type, ValueType::EightByte) << name.ToString();
        EXPECT_EQ(value.eightByte.high, 0) << name.ToString();
        EXPECT_EQ(value.eightByte.low, 1u) << name.ToString();
    }
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"vPressed := 0.0", "Real 1"},
        {R"(vPressed := "text")", "Real 1"},
        {"DeclareLongint(vPressed)\nvPressed := 0", "Longint 1"},
    };
    for (const auto& [before, after] : cases) {
        RunMethod(before);
        ObjectClick click = Click();
        TrackPushButton(button, click);
        const ValueCell& value = GetProcessVariableValue(PString31("vPressed"));
        const std::string kind = value.type == ValueType::Longint ? "Longint " : "Real ";
        EXPECT_EQ(kind + Evaluate("vPressed"), after) << before;
    }
    Unchain();
}

TEST_F(Buttons, AThreeStateCheckBoxStoresTwoForItsThirdState) {
    const Handle box = Add(active_type::kCheckBox, "vTri");
    ObjectAs<ActiveObject>(box).threeState = 1;
    RunMethod("vTri := 0");
    std::string seen;
    for (int step = 0; step < 3; ++step) {
        ObjectClick click = Click();
        TrackCheckBox(box, click);
        EXPECT_TRUE(click.accepted);
        seen += Evaluate("vTri");
    }
    EXPECT_EQ(seen, "120");

    ObjectAs<ActiveObject>(box).threeState = 0;
    RunMethod("vTri := 1");
    ObjectClick click = Click();
    TrackCheckBox(box, click);
    EXPECT_EQ(Evaluate("vTri"), "0");
    Unchain();
}

TEST_F(Buttons, AReleaseOutsideOrADisabledVariableLeavesEverythingAsItWas) {
    const Handle accept = Add(active_type::kButton, "bAccept", AutomaticAction::Accept);
    const Handle box = Add(active_type::kCheckBox, "vBox");
    RunMethod("bAccept := 0\nvBox := 0");

    ReleaseInside = false;
    ObjectClick click = Click();
    TrackPushButton(accept, click);
    TrackCheckBox(box, click);
    EXPECT_FALSE(click.accepted);
    EXPECT_EQ(Evaluate("ConvertToText(bAccept) + ConvertToText(vBox)"), "00");
    EXPECT_FALSE(window->done);

    ReleaseInside = true;
    TrackCount = 0;
    Disable("bAccept");
    Disable("vBox");
    TrackPushButton(accept, click);
    TrackCheckBox(box, click);
    EXPECT_EQ(TrackCount, 0);  // not even drawn pressed
    EXPECT_FALSE(click.accepted);
    EXPECT_EQ(Evaluate("ConvertToText(bAccept) + ConvertToText(vBox)"), "00");
    EXPECT_FALSE(window->done);
    Unchain();
}

TEST_F(Buttons, PushButtonsEndTheWindowByTheirAutomaticAction) {
    const struct {
        AutomaticAction action;
        bool done;
        bool cancelled;
        AutomaticAction exit;
    } cases[] = {
        {AutomaticAction::Cancel, true, true, AutomaticAction::Cancel},
        {AutomaticAction::Accept, true, false, AutomaticAction::Accept},
        {AutomaticAction::AcceptAndNext, true, false, AutomaticAction::AcceptAndNext},
        {AutomaticAction::AcceptAndLast, true, false, AutomaticAction::AcceptAndLast},
        // The confirmation is refused.
        {AutomaticAction::Delete, false, false, AutomaticAction::None},
        {AutomaticAction::None, false, false, AutomaticAction::None},
    };
    const Handle button = Add(active_type::kButton, "bAction");
    for (const auto& [action, done, cancelled, exit] : cases) {
        window->done = false;
        window->cancelled = false;
        window->exitAction = AutomaticAction::None;
        ObjectAs<ActiveObject>(button).automaticAction = static_cast<uint8_t>(action);
        ObjectClick click = Click();
        TrackPushButton(button, click);
        const int code = static_cast<int>(action);
        EXPECT_EQ(window->done, done) << code;
        EXPECT_EQ(window->cancelled, cancelled) << code;
        EXPECT_EQ(window->exitAction, exit) << code;
        EXPECT_EQ(click.accepted, action != AutomaticAction::Delete) << code;
    }
    Unchain();
}

enum PersonField : FieldNumber { kName = 1, kAge, kChildren, kNotes };
enum ChildField : FieldNumber { kChildName = 1 };

class MandatoryFields : public Buttons {
protected:
    MandatoryFields() {
        people = DefineTable(
            "People",
            {{"Name", FieldType::Alpha, kFieldMandatory},
             {"Age", FieldType::Integer},
             {"Children", FieldType::Subtable, 0, {{"Child", FieldType::Alpha, kFieldMandatory}}},
             {"Notes", FieldType::Text}});
        OpenData();
        static_cast<void>(LoadRecord(kNewRecord, people));
        window->tableNumber = people;
        window->tableFields = &TableFields(people);
        window->record = TableStateOf(people).record;
    }
    ~MandatoryFields() override { DisposeFormObjectList(form_); }

    RecordBuffer& Record() { return *window->record; }
    bool Refused() { return CheckRecordBeforeAccept(*window, context); }

    // A form whose first page has a field object of Notes that its entry rules make mandatory.
    void UseFormWithMandatoryNotes() {
        form_ = NewFormHeader();
        Handle notes = NewFieldObject();
        ObjectAs<FieldObject>(notes).field = kNotes;
        Handle extras = NewObjectExtrasHandle();
        BlockAs<ObjectExtras>(extras)->mandatory = 1;
        ObjectAs<FieldObject>(notes).extras = extras;
        FormPages(form_)[1] = {notes, notes};
        ObjectOf(form_).next = notes;
        window->formObjects = form_;
    }

    TableNumber people = 0;

private:
    Handle form_ = nullptr;
};

TEST_F(MandatoryFields, AnEmptyMandatoryFieldRefusesTheAccept) {
    EXPECT_TRUE(Refused());
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("Ada")), kNoError);
    EXPECT_FALSE(Refused());

    // Nothing is checked in list or query mode.
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("")), kNoError);
    window->listMode = true;
    EXPECT_FALSE(Refused());
    window->listMode = false;
    window->queryMode = true;
    EXPECT_FALSE(Refused());
}

TEST_F(MandatoryFields, EverySubrecordIsCheckedAlsoThoseOutsideTheSubselection) {
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("Ada")), kNoError);
    const RecordPtr first = AddSubrecord(Record(), kChildren);
    ASSERT_EQ(SetRecordFieldValue(*first, kChildName, test::Alpha("Byron")), kNoError);
    const RecordPtr second = AddSubrecord(Record(), kChildren);
    EXPECT_TRUE(Refused());

    // Out of the subselection, still refused.
    Subtable& children = *GetSubtable(Record(), kChildren);
    std::erase(children.selection, second);
    EXPECT_TRUE(Refused());

    ASSERT_EQ(SetRecordFieldValue(*second, kChildName, test::Alpha("Ralph")), kNoError);
    EXPECT_FALSE(Refused());
}

TEST_F(MandatoryFields, AFieldObjectCanMakeItsFieldMandatory) {
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("Ada")), kNoError);
    UseFormWithMandatoryNotes();
    EXPECT_TRUE(Refused());
    const std::string text = "notes";
    ASSERT_EQ(SetRecordFieldValue(Record(), kNotes, ByteSpan(AsBytes(text))), kNoError);
    EXPECT_FALSE(Refused());
}

TEST_F(MandatoryFields, AnAcceptButtonKeepsTheWindowOpenWhileAFieldIsEmpty) {
    const Handle accept = Add(active_type::kButton, "bAccept", AutomaticAction::Accept);
    const Handle cancel = Add(active_type::kButton, "bCancel", AutomaticAction::Cancel);
    ObjectClick click = Click();
    TrackPushButton(accept, click);
    EXPECT_FALSE(window->done);
    EXPECT_FALSE(click.accepted);

    TrackPushButton(cancel, click);
    EXPECT_TRUE(window->done);
    EXPECT_TRUE(window->cancelled);
    Unchain();
}

TEST_F(MandatoryFields, EmptinessFollowsTheFieldsType) {
    const TableNumber kinds = DefineTable("Kinds", {{"Alpha", FieldType::Alpha},
                                                    {"Real", FieldType::Real},
                                                    {"Date", FieldType::Date},
                                                    {"Boolean", FieldType::Boolean},
                                                    {"Long", FieldType::Longint},
                                                    {"Wide", FieldType::EightByte}});
    const FieldArray& fields = TableFields(kinds);
    const RecordPtr record = NewRecordBuffer(fields);
    for (FieldNumber field = 1; field <= 6; ++field) {
        // A boolean is never empty; every other kind starts empty.
        EXPECT_EQ(IsFieldEmpty(fields, *record, field), field != 4) << field;
    }
    const std::vector<FieldValue> filled = {
        test::Alpha("x"), 0.5, Date{1, 2, 2000}, false, int32_t{-1}, int64_t{1} << 40};
    for (FieldNumber field = 1; field <= 6; ++field) {
        ASSERT_EQ(SetRecordFieldValue(*record, field, filled[static_cast<size_t>(field - 1)]),
                  kNoError);
        EXPECT_FALSE(IsFieldEmpty(fields, *record, field)) << field;
    }
    EXPECT_FALSE(IsFieldEmpty(fields, *record, 99));
}

}  // namespace
}  // namespace kz
