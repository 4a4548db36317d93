/*
 * Checks how nested form displays tell which variables and records have changed. Opening a level
 * raises the global DisplayLevel and remembers the tables' record stamps; BeginFormDisplay also
 * opens a level and clears change marks on the process variables of a chain of form objects.
 * GetFormVariableValue then weighs a variable's marks against the mask of the current level, while
 * interprocess variables keep one mark per process instead. Since DisplayLevel is shared by the
 * tests, every push needs a pop.
 */
#include "forms/runtime/drawing/display_levels.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/runtime/objects/form_variables.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class DisplayLevels : public test::LanguageTest {
protected:
    ~DisplayLevels() override {
        if (!objects_.empty()) DisposeFormObjectList(objects_.front());  // the whole chain
        while (DisplayLevel > 0) PopDisplayLevel();
    }

    // Creates only the form object that refers to the variable, not the variable itself, so a test
    // must assign a value first if it wants one to be found.
    Handle Variable(std::string_view name, uint8_t type = active_type::kButton,
                    bool interprocess = false) {
        Handle handle = NewActiveObject();
        auto& object = ObjectAs<ActiveObject>(handle);
        object.objectType = type;
        object.variableName.Assign(name);
        object.interprocess = interprocess ? 1 : 0;
        // Linking each new object to the last one lets a display begun on the first object reach
        // those made after it.
        if (!objects_.empty()) ObjectOf(objects_.back()).next = handle;
        objects_.push_back(handle);
        return handle;
    }
    // Asking for a variable creates it when absent. The type is written with kz:: because the
    // member function Variable hides it inside this class.
    static kz::Variable& ProcessVariable(std::string_view name) {
        return ProcessVariables().FindOrCreate(PString31(name));
    }
    static FormVariableFacts Read(Handle object, ClearChangeMark clear = ClearChangeMark::No) {
        ValueCell value;
        FormVariableFacts facts;
        GetFormVariableValue(ObjectAs<ActiveObject>(object), value, &facts, clear);
        return facts;
    }

    std::vector<Handle> objects_;
};

TEST_F(DisplayLevels, ThirtyOneLevelsOpenAndTheThirtySecondIsStillBalanced) {
    for (int level = 1; level <= 31; ++level) EXPECT_TRUE(PushDisplayLevel()) << level;
    // The push that fails still raises the level to 32, so a caller has to pop whatever the answer
    // was.
    EXPECT_FALSE(PushDisplayLevel());
    EXPECT_EQ(DisplayLevel, 32);
    PopDisplayLevel();
    EXPECT_EQ(DisplayLevel, 31);
    for (int level = 31; level >= 1; --level) PopDisplayLevel();
    EXPECT_EQ(DisplayLevel, 0);
}

TEST_F(DisplayLevels, MasksCoverTheOuterLevels) {
    EXPECT_EQ(LevelMasks[0], 0u);
    // Mask n has its n highest bits set, the outermost level being the top bit: level 2 gives
    // 0xC0000000.
    EXPECT_EQ(LevelMasks[1], 0x80000000u);
    EXPECT_EQ(LevelMasks[2], 0xC0000000u);
    EXPECT_EQ(LevelMasks[32], 0xFFFFFFFFu);
}

TEST_F(DisplayLevels, WithoutAStructureNoSnapshotIsTaken) {
    ASSERT_TRUE(PushDisplayLevel());
    uint32_t stamp = 0;
    EXPECT_FALSE(DisplayStampAt(1, 1, stamp));
    PopDisplayLevel();
}

TEST_F(DisplayLevels, ALevelRemembersTheStampsOfItsStart) {
    ASSERT_EQ(test::OpenTables("  - {name: People, fields: [{name: Name, type: alpha}]}\n"), "");
    constexpr TableNumber people = 1;
    const RecordNumber ada = AddRecord(people, {test::Alpha("Ada")});
    LoadRecord(ada, people);
    const uint32_t before = TableStateOf(people).recordStamp;
    ASSERT_TRUE(PushDisplayLevel());
    UnloadCurrentRecord(people);
    // Unloading must really change the stamp; otherwise the comparison below could not tell the
    // remembered stamp from the current one.
    ASSERT_NE(TableStateOf(people).recordStamp, before);
    uint32_t stamp = 0;
    ASSERT_TRUE(DisplayStampAt(1, people, stamp));
    EXPECT_EQ(stamp, before);
    PopDisplayLevel();
    EXPECT_FALSE(DisplayStampAt(1, people, stamp));
}

TEST_F(DisplayLevels, BeginningADisplayClearsTheMarksOfItsLevelAndDeeper) {
    const Handle button = Variable("vButton");
    const Handle area = Variable("vRows", active_type::kScrollableArea);
    ProcessVariables().Set(PString31("vButton"), OwnedValue::OfLongint(0));
    ProcessVariables().Set(PString31("vRows"), OwnedValue::OfLongint(0));
    // No form object names vRows0. Its marks must be cleared through the scrollable area vRows,
    // whose variable has the same name without the 0.
    ProcessVariables().Set(PString31("vRows0"), OwnedValue::OfLongint(3));
    const RecordPtr record;
    ASSERT_TRUE(PushDisplayLevel());  // an outer form at level 1
    ASSERT_TRUE(BeginFormDisplay(button, nullptr));
    EXPECT_EQ(DisplayLevel, 2);
    // At level 2 the bits of levels 1 and 2 stay and the deeper ones are cleared. What is left
    // lies inside mask 2, so nothing reads as changed here, while the second bit still lies
    // outside mask 1.
    EXPECT_EQ(ProcessVariable("vButton").levelMarks, 0xC0000000u);
    EXPECT_EQ(ProcessVariable("vButton").flags & VariableSlot::kChanged, 0);
    EXPECT_EQ(ProcessVariable("vRows").levelMarks, 0xC0000000u);
    EXPECT_EQ(ProcessVariable("vRows0").levelMarks, 0xC0000000u);
    EXPECT_FALSE(Read(button).changed);
    EXPECT_FALSE(Read(area).changed);

    // The outer level still sees the change; this one sees the next assignment.
    ProcessVariables().Set(PString31("vButton"), OwnedValue::OfLongint(1));
    EXPECT_TRUE(Read(button).changed);
    // Two pops are needed: one for the level that BeginFormDisplay opened, one for the outer form.
    PopDisplayLevel();
    PopDisplayLevel();
}

TEST_F(DisplayLevels, InterprocessVariablesKeepTheirMarksAcrossADisplay) {
    const Handle shared = Variable("vShared", active_type::kButton, true);
    SetVariableValue(PString31("vShared"), OwnedValue::OfLongint(1));
    ASSERT_TRUE(BeginFormDisplay(shared, nullptr));
    EXPECT_EQ(InterprocessVariables().Find(PString31("vShared"))->levelMarks, kAllLevelMarks);
    PopDisplayLevel();
}

TEST_F(DisplayLevels, ProcessVariableChangeDependsOnTheLevelDrawn) {
    const Handle button = Variable("vButton");
    ProcessVariables().Set(PString31("vButton"), OwnedValue::OfLongint(1));
    kz::Variable& variable = ProcessVariable("vButton");
    const struct {
        uint32_t marks;
        int level;
        bool changed;
    } cases[] = {
        {0x80000000u, 0, true},   // mask 0 is empty: any mark counts
        {0x80000000u, 1, false},  // the outermost mark alone lies inside mask 1
        {0x40000000u, 1, true},  {0x00000000u, 0, false},
        {0x00000000u, 32, true},  // beyond the levels every variable counts as changed
    };
    for (const auto& [marks, level, changed] : cases) {
        variable.levelMarks = marks;
        DisplayLevel = static_cast<int16_t>(level);
        EXPECT_EQ(Read(button).changed, changed) << std::hex << marks << " at " << level;
    }
    // The loop wrote the level directly without opening any, so it must return to 0 before the
    // destructor would pop levels that were never pushed.
    DisplayLevel = 0;
}

TEST_F(DisplayLevels, InterprocessChangeIsPerProcessAndClearedByItsReader) {
    const Handle shared = Variable("vShared", active_type::kButton, true);
    SetVariableValue(PString31("vShared"), OwnedValue::OfLongint(1));
    RunInProcess([&] {
        // This read reports the change and then clears the mark of the running process, so the
        // next read is False until another assignment sets it again.
        EXPECT_TRUE(Read(shared, ClearChangeMark::Yes).changed);
        EXPECT_FALSE(Read(shared).changed);
        SetVariableValue(PString31("vShared"), OwnedValue::OfLongint(2));
        EXPECT_TRUE(Read(shared).changed);

        // A process numbered beyond the marks always sees a change, and clears nothing.
        const ProcessNumber own = CurrentProcess->number;
        // The marks have 32 bits, so 40 has none of its own. The real number is put back before
        // the process goes on to end.
        CurrentProcess->number = 40;
        const uint32_t marks = InterprocessVariables().Find(PString31("vShared"))->levelMarks;
        EXPECT_TRUE(Read(shared, ClearChangeMark::Yes).changed);
        EXPECT_EQ(InterprocessVariables().Find(PString31("vShared"))->levelMarks, marks);
        CurrentProcess->number = own;
    });
}

TEST_F(DisplayLevels, AMissingVariableReadsUndefined) {
    const Handle nothing = Variable("vNothing");
    ValueCell value;
    // A type other than Undefined is set beforehand, so the check proves that the call resets the
    // cell even though it answers false. The facts may be null.
    value.type = ValueType::Real;
    EXPECT_FALSE(
        GetFormVariableValue(ObjectAs<ActiveObject>(nothing), value, nullptr, ClearChangeMark::No));
    EXPECT_EQ(value.type, ValueType::Undefined);
}

TEST_F(DisplayLevels, DisabledVariablesAreReported) {
    const Handle button = Variable("vButton");
    ProcessVariables().Set(PString31("vButton"), OwnedValue::OfLongint(1));
    // Disabling does not hide the value: the read still succeeds and delivers 1, and only the
    // facts tell of the state.
    ProcessVariable("vButton").flags |= VariableSlot::kDisabled;
    ValueCell value;
    FormVariableFacts facts;
    EXPECT_TRUE(
        GetFormVariableValue(ObjectAs<ActiveObject>(button), value, &facts, ClearChangeMark::No));
    EXPECT_EQ(value.longint, 1);
    EXPECT_TRUE(facts.disabled);
    EXPECT_FALSE(facts.interprocess);
}

}  // namespace
}  // namespace kz
