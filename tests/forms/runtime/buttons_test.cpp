// Push buttons, check boxes and radio buttons of a form written as text, tracked through a look
// that answers as each test asks, and the check of mandatory fields that accepting makes.
#include "forms/runtime/events/buttons.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/windows/form_window.h"
#include "language/variables/variable_access.h"
#include "support/application_text.h"
#include "support/drawing_samples.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// A look that answers a tracking as the test asks: released inside or outside, and for a check
// box the next state in its cycle.
bool ReleaseInside = true;
// Counts the Track messages that reach the look. It is global like ReleaseInside, so the fixture
// sets both anew for each test; without that, one test's release outside would carry over into the
// next.
int TrackCount = 0;
// Takes the place of the drawing look of the controls. It marks each message as handled before
// looking at its code, so messages other than Track end here with nothing drawn.
void ScriptedLook(LookMessage* message) {
    message->notHandled = 0;
    if (message->message != static_cast<int16_t>(LookMessageCode::Track)) return;
    ++TrackCount;
    // A release outside returns at once and leaves the message's value as the caller set it, so
    // only the result tells the two releases apart.
    message->result = ReleaseInside ? 1 : 0;
    if (!ReleaseInside) return;
    if (message->Part() == LookPart::CheckBox) {
        // With two states a box goes 0, 1, 0; with three it goes 0, 1, 2, 0. Without the flag a
        // value of 1 gives (1 + 1) % 2 = 0, with it (1 + 1) % 3 = 2.
        const int states = message->Has(look_flag::kMixedState) ? 3 : 2;
        message->value = static_cast<int16_t>((message->value + 1) % states);
    } else {
        // Push buttons and radio buttons answer 1 whatever value came in.
        message->value = 1;
    }
}

// Builds the value from its two halves, the upper one signed. The number one is therefore high 0
// and low 1.
OwnedValue EightByte(int32_t high, uint32_t low) {
    OwnedValue value;
    value->type = ValueType::EightByte;
    value->eightByte = {high, low};
    return value;
}

// People 1, with their mandatory fields, and Kinds 2 of every kind of field that can be empty.
// The Controls form holds the controls that the tests click, each in its own variable.
constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, mandatory: true}
      - {name: Age, type: integer}
      - name: Children
        type: subtable
        fields: [{name: Child, type: alpha, mandatory: true}]
      - {name: Notes, type: text}
    forms:
      - name: Controls
        objects:
          - {radio button: aOne}
          - {radio button: aTwo}
          - {radio button: Apple}
          - {radio button: bOne}
          - {radio button: aPick}
          - {radio button: aList}
          - {radio button: rPicked}
          - {button: vPressed}
          - {check box: vTri, three states: true}
          - {check box: vBox}
          - {button: bPlain}
          - {button: bAccept, action: accept}
          - {button: bCancel, action: cancel}
          - {button: bNext, action: accept and next}
          - {button: bLast, action: accept and last}
          - {button: bDelete, action: delete}
      - name: Notes required
        objects:
          - {field: Notes, entry: {mandatory: true}}
  - name: Kinds
    fields:
      - {name: Alpha, type: alpha}
      - {name: Real, type: real}
      - {name: Date, type: date}
      - {name: Boolean, type: boolean}
      - {name: Long, type: longint}
      - {name: Wide, type: eight-byte}
)";
// These numbers match the order of the tables in kApplication, so moving a table there means
// changing them here.
constexpr TableNumber kPeople = 1;
constexpr TableNumber kKinds = 2;

// Sets up a form window by hand, without running a form, so that a test can pass a control
// straight to the tracking functions and then read the variables, the click and the window's
// state.
class Buttons : public test::LanguageTest {
protected:
    Buttons() {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(test::OpenApplication({{"application.yaml", std::string(kApplication)}}), "");
        SelectCurrentLook(0);
        world_ = test::SelectNewWorld({0, 0, 300, 400});
        ReleaseInside = true;
        TrackCount = 0;
        window = NewFormWindow();
        context.window = window;
        controls_ = LoadedForm("Controls");
        // The window gives its boxes their third state as it opens.
        GiveThirdStates(controls_);
        // Control searches this list, and the loop below gives its controls the scripted look, so
        // both see the objects of page 1.
        window->pageObjects = GetPageObjects(controls_, 1);
        for (Handle object = window->pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            // The kind is tested before the cast, since only an active object has the lookDrawer
            // that is set here.
            if (ObjectOf(object).kind == FormObjectKind::Active)
                ObjectAs<ActiveObject>(object).lookDrawer = ScriptedLook;
        }
    }
    ~Buttons() override {
        // The object lists belong to the fixture, which disposes of them below. The window lets go
        // of both before it is disposed of itself.
        window->pageObjects = nullptr;
        window->formObjects = nullptr;
        DisposeFormWindow(window);
        DisposeFormObjectList(controls_);
        DisposeFormObjectList(notesRequired_);
    }

    // The objects of the form of People by that name, as the structure holds them.
    static Handle LoadedForm(std::string_view name) {
        // The form is looked up by name in the table's list, because LoadForm wants its id.
        for (const FormListEntry& form : TableFields(kPeople).formList->forms) {
            if (form.name != name) continue;
            LoadForm(form.formId);
            // LoadForm leaves the objects in a global. Taking them out and leaving null there
            // makes the caller the owner of the list.
            return std::exchange(LoadedFormObjects, nullptr);
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with a
        // null handle.
        ADD_FAILURE() << "no form " << name;
        return nullptr;
    }

    // The control of the Controls form with that variable.
    Handle Control(std::string_view variable) const {
        for (Handle object = window->pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind == FormObjectKind::Active &&
                ObjectAs<ActiveObject>(object).variableName == variable)
                return object;
        }
        ADD_FAILURE() << "no control " << variable;
        return nullptr;
    }

    // The slot has to exist already, so the test assigns the variable before it calls this. A
    // failed ASSERT leaves only this helper, not the test.
    static void Disable(std::string_view variable) {
        VariableSlot* slot = FindVariableSlot(ParseVariableName(PString31(variable)));
        ASSERT_NE(slot, nullptr);
        slot->flags |= VariableSlot::kDisabled;
    }

    // Each call gives a fresh click, so that an earlier accepted does not show in the next result.
    // All clicks point to the one context, and through it to the window.
    ObjectClick Click() { return ObjectClick{.context = &context}; }

    // The window enters with the form whose Notes are mandatory by its entry rules.
    void UseFormWithMandatoryNotes() {
        notesRequired_ = LoadedForm("Notes required");
        // Only formObjects changes. The controls stay in pageObjects, so Control still finds them.
        window->formObjects = notesRequired_;
    }

    FormWindow* window = nullptr;
    FormEventContext context;

private:
    // Members are destroyed after the destructor's body has run, so the drawing world outlives the
    // window and the object lists.
    std::unique_ptr<GraphicsWorld> world_;
    Handle controls_ = nullptr;
    Handle notesRequired_ = nullptr;
};

// Upper and lower case count as the same letter: clicking aTwo also turns off Apple, while bOne
// keeps its 1.
TEST_F(Buttons, ARadioButtonTurnsOffItsGroupOfTheSameFirstLetterOnly) {
    const Handle aOne = Control("aOne");
    const Handle aTwo = Control("aTwo");
    RunMethod("aOne := 1\naTwo := 0\nApple := 1\nbOne := 1");
    // The state kept in the object is set by hand, to show that the group is cleared there as well
    // as in the variables.
    ObjectAs<ActiveObject>(aOne).runState1 = 1;

    ObjectClick click = Click();
    TrackRadioButton(aTwo, click);
    EXPECT_TRUE(click.accepted);
    // The digits stand for aOne, aTwo, Apple and bOne in that order, each with its value after the
    // click.
    EXPECT_EQ(Evaluate("ConvertToText(aOne) + ConvertToText(aTwo) + ConvertToText(Apple) + "
                       "ConvertToText(bOne)"),
              "0101");
    EXPECT_EQ(ObjectAs<ActiveObject>(aOne).runState1, 0);
}

// The array aList shares its first letter with aPick and so belongs to its group. Storing 0 in it,
// as in a plain variable, would lose the elements or the current element.
TEST_F(Buttons, AnArrayInTheGroupKeepsItsElementsWhateverItsCurrentElement) {
    const Handle aPick = Control("aPick");
    const Handle aList = Control("aList");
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
}

TEST_F(Buttons, OneIsStoredInTheVariablesOwnKindAndAnEightByteOneInItsLowHalf) {
    const Handle button = Control("vPressed");
    const Handle radio = Control("rPicked");
    for (const Handle object : {button, radio}) {
        const PString31 name = ObjectAs<ActiveObject>(object).variableName;
        // Both halves start at zero, so a one stored in the wrong half would show as high 1 and
        // low 0.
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
    // A real and a longint keep their kind, while a text is replaced by the real 1. Each case
    // assigns the variable first, because the one before has left its own kind in it.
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
}

TEST_F(Buttons, AThreeStateCheckBoxStoresTwoForItsThirdState) {
    const Handle box = Control("vTri");
    RunMethod("vTri := 0");
    std::string seen;
    // From 0 the three clicks store 1, 2 and 0. Each takes its start from the variable that the
    // last one stored, which gives "120".
    for (int step = 0; step < 3; ++step) {
        ObjectClick click = Click();
        TrackCheckBox(box, click);
        EXPECT_TRUE(click.accepted);
        seen += Evaluate("vTri");
    }
    EXPECT_EQ(seen, "120");

    // vBox has no third state, so the look takes its 1 back to 0 instead of on to 2.
    RunMethod("vBox := 1");
    ObjectClick click = Click();
    TrackCheckBox(Control("vBox"), click);
    EXPECT_EQ(Evaluate("vBox"), "0");
}

TEST_F(Buttons, AReleaseOutsideOrADisabledVariableLeavesEverythingAsItWas) {
    const Handle accept = Control("bAccept");
    const Handle box = Control("vBox");
    RunMethod("bAccept := 0\nvBox := 0");

    ReleaseInside = false;
    ObjectClick click = Click();
    TrackPushButton(accept, click);
    TrackCheckBox(box, click);
    EXPECT_FALSE(click.accepted);
    EXPECT_EQ(Evaluate("ConvertToText(bAccept) + ConvertToText(vBox)"), "00");
    EXPECT_FALSE(window->done);

    // The release now counts as inside, so only the disabled variables can hold the clicks back.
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
}

// In this fixture the window is given no table or record, as MandatoryFields does, so the
// accepting buttons meet no empty field that would keep it open.
TEST_F(Buttons, PushButtonsEndTheWindowByTheirAutomaticAction) {
    const struct {
        const char* button;
        bool done;
        bool cancelled;
        AutomaticAction exit;
    } cases[] = {
        {"bCancel", true, true, AutomaticAction::Cancel},
        {"bAccept", true, false, AutomaticAction::Accept},
        {"bNext", true, false, AutomaticAction::AcceptAndNext},
        {"bLast", true, false, AutomaticAction::AcceptAndLast},
        // The confirmation is refused.
        {"bDelete", false, false, AutomaticAction::None},
        {"bPlain", false, false, AutomaticAction::None},
    };
    for (const auto& [button, done, cancelled, exit] : cases) {
        // All cases share one window, so what the last button left is cleared before the next is
        // pressed.
        window->done = false;
        window->cancelled = false;
        window->exitAction = AutomaticAction::None;
        ObjectClick click = Click();
        TrackPushButton(Control(button), click);
        EXPECT_EQ(window->done, done) << button;
        EXPECT_EQ(window->cancelled, cancelled) << button;
        EXPECT_EQ(window->exitAction, exit) << button;
        // bPlain ends nothing, yet its click is accepted. Only bDelete, whose confirmation is
        // refused, leaves the click unaccepted.
        EXPECT_EQ(click.accepted, std::string_view(button) != "bDelete") << button;
    }
}

// The numbers follow the order of the People fields in kApplication. The fields of a subrecord are
// numbered from 1 on their own.
enum PersonField : FieldNumber { kName = 1, kAge, kChildren, kNotes };
enum ChildField : FieldNumber { kChildName = 1 };

class MandatoryFields : public Buttons {
protected:
    MandatoryFields() {
        // The new record is loaded first, because the window takes it from the table's state
        // below.
        static_cast<void>(LoadRecord(kNewRecord, kPeople));
        window->tableNumber = kPeople;
        window->tableFields = &TableFields(kPeople);
        window->record = TableStateOf(kPeople).record;
    }

    RecordBuffer& Record() { return *window->record; }
    // True means that the check found an empty mandatory field and the window must stay open.
    bool Refused() { return CheckRecordBeforeAccept(*window, context); }
};

TEST_F(MandatoryFields, AnEmptyMandatoryFieldRefusesTheAccept) {
    EXPECT_TRUE(Refused());
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("Ada")), kNoError);
    EXPECT_FALSE(Refused());

    // Nothing is checked in list or query mode.
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("")), kNoError);
    // Name is empty again, which input mode refused above. Each mode is switched on alone, so that
    // each is shown to skip the check by itself.
    window->listMode = true;
    EXPECT_FALSE(Refused());
    window->listMode = false;
    window->queryMode = true;
    EXPECT_FALSE(Refused());
}

TEST_F(MandatoryFields, EverySubrecordIsCheckedAlsoThoseOutsideTheSubselection) {
    // With Name filled, only a subrecord can still cause a refusal.
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("Ada")), kNoError);
    const RecordPtr first = AddSubrecord(Record(), kChildren);
    ASSERT_EQ(SetRecordFieldValue(*first, kChildName, test::Alpha("Byron")), kNoError);
    const RecordPtr second = AddSubrecord(Record(), kChildren);
    EXPECT_TRUE(Refused());

    // Out of the subselection, still refused.
    Subtable& children = *GetSubtable(Record(), kChildren);
    // This takes the second subrecord out of the selection but does not delete it, so its empty
    // Child still counts.
    std::erase(children.selection, second);
    EXPECT_TRUE(Refused());

    ASSERT_EQ(SetRecordFieldValue(*second, kChildName, test::Alpha("Ralph")), kNoError);
    EXPECT_FALSE(Refused());
}

TEST_F(MandatoryFields, AFieldObjectCanMakeItsFieldMandatory) {
    ASSERT_EQ(SetRecordFieldValue(Record(), kName, test::Alpha("Ada")), kNoError);
    // The structure does not make Notes mandatory, so the refusal that follows comes from the
    // form's field object.
    UseFormWithMandatoryNotes();
    EXPECT_TRUE(Refused());
    const std::string text = "notes";
    ASSERT_EQ(SetRecordFieldValue(Record(), kNotes, ByteSpan(AsBytes(text))), kNoError);
    EXPECT_FALSE(Refused());
}

TEST_F(MandatoryFields, AnAcceptButtonKeepsTheWindowOpenWhileAFieldIsEmpty) {
    const Handle accept = Control("bAccept");
    const Handle cancel = Control("bCancel");
    ObjectClick click = Click();
    // Name is still empty in the new record, so the accept is refused. Cancelling below makes no
    // such check and closes the window with the same field empty.
    TrackPushButton(accept, click);
    EXPECT_FALSE(window->done);
    EXPECT_FALSE(click.accepted);

    TrackPushButton(cancel, click);
    EXPECT_TRUE(window->done);
    EXPECT_TRUE(window->cancelled);
}

TEST_F(MandatoryFields, EmptinessFollowsTheFieldsType) {
    const FieldArray& fields = TableFields(kKinds);
    const RecordPtr record = NewRecordBuffer(fields);
    for (FieldNumber field = 1; field <= 6; ++field) {
        // A boolean is never empty; every other kind starts empty.
        EXPECT_EQ(IsFieldEmpty(fields, *record, field), field != 4) << field;
    }
    // The values stand in field order, field 1 at index 0. Some are close to empty: 0.5 would be 0
    // as a whole number, and 1 << 40 has a low half of zero, with its only bit in the high half.
    const std::vector<FieldValue> filled = {
        test::Alpha("x"), 0.5, Date{1, 2, 2000}, false, int32_t{-1}, int64_t{1} << 40};
    for (FieldNumber field = 1; field <= 6; ++field) {
        ASSERT_EQ(SetRecordFieldValue(*record, field, filled[static_cast<size_t>(field - 1)]),
                  kNoError);
        EXPECT_FALSE(IsFieldEmpty(fields, *record, field)) << field;
    }
    // A field number that the table does not have counts as not empty.
    EXPECT_FALSE(IsFieldEmpty(fields, *record, 99));
}

}  // namespace
}  // namespace kz
