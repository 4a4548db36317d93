/*
 * Checks how a change to one command reaches its radio partners and its controls, how a command
 * table takes and refuses ids, and how clicks and keys are matched. The command tests add commands
 * to a TestRoot, in several cases bind CountingControls to them by id, change a command and read
 * back values and mark counts. RadioGroup ties a separate leader to three commands of the root, so
 * the order in which the two are destroyed matters. The click test swaps the global TheSystem for
 * its duration.
 */
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/values/scalar_values.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/events.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"

namespace kz {
namespace {

using test::CountingControl;
using test::TestRoot;

// A leader 7 with members 2, 3 and 4.
struct RadioGroup {
    // The links are made in both directions: a member must reach its leader, and the leader its
    // members. The leader is not in the root's table, so the group deletes it; declare the group
    // after the root, so that the leader goes first.
    explicit RadioGroup(TestRoot& root) {
        Text255 name;
        leader = new NamedCommand(7, name, true);
        for (int32_t id : {2, 3, 4}) {
            NamedCommand* member = root.Add(id, "member");
            member->SetRadioLeader(leader);
            leader->AddRadioMember(member);
            members.push_back(member);
        }
    }
    ~RadioGroup() { delete leader; }
    std::vector<int32_t> Values() const {
        std::vector<int32_t> values;
        for (NamedCommand* member : members) values.push_back(member->GetLong());
        return values;
    }
    NamedCommand* leader;
    std::vector<NamedCommand*> members;
};

TEST(NamedCommands, ARadioLeaderSetsItsMembers) {
    TestRoot root;
    RadioGroup group(root);
    // A leader's value is the id of the member to turn on: 3 picks members[1], which gives 0, 1,
    // 0.
    group.leader->SetLong(nullptr, 3, Redraw::Later);
    EXPECT_EQ(group.Values(), (std::vector<int32_t>{0, 1, 0}));
    group.leader->SetLong(nullptr, kMixedRadioValue, Redraw::Later);
    EXPECT_EQ(group.Values(), (std::vector<int32_t>{2, 2, 2}));
}

TEST(NamedCommands, AMemberTurnedOnTurnsTheOthersOffAndMovesTheLeader) {
    TestRoot root;
    RadioGroup group(root);
    auto& second = *new CountingControl(&root, 2);
    auto& fourth = *new CountingControl(&root, 4);
    group.members[1]->SetLong(nullptr, 1, Redraw::Later);
    EXPECT_EQ(group.Values(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(group.leader->GetLong(), 3);
    // The controls of commands 2 and 4 are marked although only command 3 was set. The number of
    // marks beyond one is left open.
    EXPECT_GE(second.marks, 1);
    EXPECT_GE(fourth.marks, 1);
    group.members[1]->SetLong(nullptr, 0, Redraw::Later);
    EXPECT_EQ(group.leader->GetLong(), 3) << "turning a member off changes nothing else";
}

TEST(NamedCommands, OnlyARealChangeNotifiesAndTheSourceIsSpared) {
    TestRoot root;
    root.Add(5, "five");
    auto& first = *new CountingControl(&root, 5);
    auto& second = *new CountingControl(&root, 5);
    NamedCommand* command = root.GetCommandAt(5);
    // The first argument is the control that the change came from, and that control gets no mark.
    command->SetLong(&first, 4, Redraw::Later);
    EXPECT_EQ(first.marks, 0);
    EXPECT_EQ(second.marks, 1);
    command->SetLong(&first, 4, Redraw::Later);
    EXPECT_EQ(second.marks, 1) << "the same value again";
    command->SetEnabled(false, Redraw::Later);
    EXPECT_FALSE(first.IsEnabled());
    EXPECT_FALSE(second.IsEnabled());
}

TEST(NamedCommands, ADestroyedCommandLeavesItsGroupAndItsControls) {
    TestRoot root;
    RadioGroup group(root);
    auto& control = *new CountingControl(&root, 3);
    root.commands.RemoveCommand(3);
    EXPECT_EQ(control.GetCommand(), nullptr);
    EXPECT_EQ(group.leader->GetRadioMembers().Count(), 2);
    // The vector still holds the pointer to the removed command 3, so from here on the test reads
    // only members[0] and does not call Values().
    group.leader->SetLong(nullptr, 2, Redraw::Later);  // reaches only the members left
    EXPECT_EQ(group.members[0]->GetLong(), 1);
    delete group.leader;
    // Cleared so that the group's destructor deletes a null pointer, which does nothing.
    group.leader = nullptr;
    EXPECT_EQ(group.members[0]->GetRadioLeader(), nullptr);
}

TEST(CommandTables, AddingAnIdThatIsTakenKeepsTheFirst) {
    TestRoot root;
    NamedCommand* first = root.Add(3, "first");
    EXPECT_EQ(root.Add(3, "second"), nullptr);
    EXPECT_EQ(root.commands.GetAt(3), first);
    EXPECT_EQ(root.Add(0, "none"), nullptr);
    EXPECT_EQ(root.commands.GetAt(99), nullptr);
}

TEST(CommandTables, EditCommandsWithTheirOwnFlagsAreLeftButRenamed) {
    TestRoot root;
    for (int32_t id = 1; id <= 7; ++id) root.Add(id, "edit");
    Text255 undo;
    undo.SetCText("Undo typing");
    Text255 redo;
    redo.SetCText("Redo typing");
    EXPECT_FALSE(root.commands.UpdateEditCommands(0x7F, undo, redo, false));
    Text255 name;
    root.commands.GetAt(1)->GetName(name);
    EXPECT_EQ(name.ToBytes(), "Undo typing");
    // Bit n stands for command n + 1: 0x05 is binary 101, so 1 and 3 stay enabled and 2 is turned
    // off. The result tells of changed flags; the call with 0x7F renamed a command and still
    // returned false.
    EXPECT_TRUE(root.commands.UpdateEditCommands(0x05, undo, redo, false));
    EXPECT_TRUE(root.commands.GetAt(1)->IsEnabled());
    EXPECT_FALSE(root.commands.GetAt(2)->IsEnabled());
    EXPECT_TRUE(root.commands.GetAt(3)->IsEnabled());
}

TEST(TimedPoints, ADoubleClickIsCloserThanThreePixelsAndSoonAfterTheLast) {
    SystemServices system;
    // TimedPoint is handed no services, so it finds the last click through TheSystem. Declared
    // after system, the guard restores the old pointer before system is destroyed.
    const ScopedValue<SystemServices*> current(TheSystem, &system);
    system.RecordClick(Point(10, 10), 1000);
    // 13 is three pixels from 10 and too far, while 12 and 8 are two away. The third point is near
    // enough but comes one unit after the time limit.
    EXPECT_FALSE(TimedPoint(13, 10, 1001).IsDoubleClick());
    EXPECT_TRUE(TimedPoint(12, 8, 1001).IsDoubleClick());
    EXPECT_FALSE(TimedPoint(10, 10, 1001 + toolbox::GetDoubleClickTime()).IsDoubleClick());
    EXPECT_FALSE(TimedPoint(10, 10, 1001).IsSecondClick()) << "the first click counted none";
    system.RecordClick(Point(10, 10), 1002);
    EXPECT_TRUE(TimedPoint(10, 10, 1003).IsSecondClick());
    EXPECT_FALSE(TimedPoint(10, 10, 1003).IsThirdClick());
}

TEST(KeyEvents, MustMatchBitsDecideWhetherShiftCounts) {
    const KeyEvent typed(u'A', 'A', KeyModifiers::Shift);
    KeyCommand bound(12, 'A', KeyModifiers::None, 0);
    EXPECT_TRUE(typed.Equals(bound));
    // The bit is given as both mask and value, so Shift now counts: typed has it and the binding
    // does not.
    bound.SetModifiers(key_modifier::kShiftMustMatch, key_modifier::kShiftMustMatch);
    EXPECT_FALSE(typed.Equals(bound));
}

}  // namespace
}  // namespace kz
