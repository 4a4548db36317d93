/*
 * Works check boxes, buttons, radio groups and menu buttons with scripted input, then checks the
 * value of the bound command and the messages recorded in `window->sent`. The user:: calls only
 * queue input, and it is played when TakePress or Click hands the press to the control, so the
 * script comes first. A command is added to the window before a control is bound to it. Other
 * tests build resource records by byte offset in `file` and check what the controls read from
 * them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls_fixture.h"
#include "foundation/classlib/values/scalar_values.h"
#include "support/fake_clock.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/drawing/offscreen_port.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/shapes/figures.h"

namespace kz::test {
namespace {

constexpr int32_t kBox = 10;
constexpr int32_t kGroup = 20;
// The three members need consecutive ids, because NewGroup places each by its distance from kLeft.
constexpr int32_t kLeft = 21;
constexpr int32_t kMiddle = 22;
constexpr int32_t kRight = 23;

class ButtonControls : public ControlsTest {
protected:
    // The command is added first so that there is one to bind. A test that calls this again must
    // first remove kBox.
    CheckBoxControl* NewBox(bool allowsMixed) {
        window->Add(kBox, "Box");
        auto* box = new CheckBoxControl(window.get());
        box->MoveTo(20, 20);
        box->BindCommand(kBox);
        box->SetAllowsMixed(allowsMixed);
        return box;
    }
    // Clicks the pane in its middle, or presses there and releases outside it.
    void ClickOn(Pane& pane, bool releaseInside = true) {
        const Point inside = Global(pane, pane.GetWidth() / 2, pane.GetHeight() / 2);
        if (releaseInside) {
            user::Click(inside);
        } else {
            // The release lies 30 beyond both the right and the bottom edge.
            user::Drag({inside, Global(pane, pane.GetWidth() + 30, pane.GetHeight() + 30)});
        }
        // The press is given in the pane's own coordinates and must be the same middle point as
        // the global one queued above.
        TakePress(pane, pane.GetWidth() / 2, pane.GetHeight() / 2);
    }
    // Three buttons side by side in one radio group, chained in order.
    std::vector<ButtonControl*> NewGroup() {
        window->Add(kGroup, "Group");
        std::vector<ButtonControl*> members;
        for (const int32_t id : {kLeft, kMiddle, kRight}) {
            window->Add(id, "Member");
            auto* button = new ButtonControl(window.get(), nullptr, nullptr, nullptr, id);
            // The ids 21, 22 and 23 give the left edges 20, 50 and 80, so buttons 24 wide stand 6
            // apart and do not overlap.
            button->MoveTo(20 + 30 * (id - kLeft), 60);
            button->ResizeTo(24, 20);
            if (!members.empty()) {
                members.back()->SetNextInGroup(button);
                button->SetPreviousInGroup(members.back());
            }
            // Members are linked both ways before they are bound, and bound from left to right,
            // which makes the left one the group's first selection.
            button->BindGroup(kGroup);
            members.push_back(button);
        }
        return members;
    }
};

TEST_F(ButtonControls, ACheckBoxCyclesThroughItsValuesAndSendsEachChange) {
    // Without the mixed state a box goes between 0 and 1; with it, 1 leads to 2 and 2 to 0. The
    // last two rows start from values outside the cycle: 2 falls back to 0 in a plain box, and 7
    // goes to 1 in a mixed one.
    const struct {
        bool allowsMixed;
        int32_t from;
        int32_t to;
    } cases[] = {{false, 0, 1}, {false, 1, 0}, {true, 1, 2},
                 {true, 2, 0},  {false, 2, 0}, {true, 7, 1}};
    for (const auto& [allowsMixed, from, to] : cases) {
        CheckBoxControl* box = NewBox(allowsMixed);
        NamedCommand* command = window->GetCommandAt(kBox);
        command->SetLong(nullptr, from, Redraw::Later);
        // Cleared after the starting value is set, so that only what the click sends is counted.
        window->sent.clear();
        ClickOn(*box);
        EXPECT_EQ(command->GetLong(), to) << allowsMixed << " from " << from;
        ASSERT_EQ(window->sent.size(), 1u);
        EXPECT_EQ(window->sent[0].first, kBox);
        // The box goes before its command, and both before the next round adds the same id again.
        delete box;
        window->Commands().RemoveCommand(kBox);
    }
}

TEST_F(ButtonControls, APressReleasedOutsideChangesNothing) {
    CheckBoxControl* box = NewBox(false);
    ClickOn(*box, false);
    EXPECT_EQ(window->GetCommandAt(kBox)->GetLong(), 0);
    EXPECT_TRUE(window->sent.empty());

    // A push button shows its press in the command's value, so the value is checked here as well
    // as the messages.
    window->Add(30, "Push");
    ButtonControl push(window.get(), nullptr, nullptr, nullptr, 30);
    push.MoveTo(200, 20);
    push.ResizeTo(40, 20);
    ClickOn(push, false);
    EXPECT_TRUE(window->sent.empty());
    EXPECT_EQ(window->GetCommandAt(30)->GetLong(), 0) << "the pressed state is undone";
}

TEST_F(ButtonControls, AnUnboundOrDisabledCheckBoxIgnoresClicks) {
    CheckBoxControl* box = NewBox(false);
    window->GetCommandAt(kBox)->SetEnabled(false, Redraw::Later);
    ClickOn(*box);
    // Id 0 unbinds the box. The checks come after both clicks, so they cover the disabled case and
    // the unbound one together.
    box->BindCommand(0);
    ClickOn(*box);
    EXPECT_TRUE(window->sent.empty());
    EXPECT_EQ(window->GetCommandAt(kBox)->GetLong(), 0);
}

TEST_F(ButtonControls, AToggleButtonGoesFromOneToZeroAndFromAnyOtherValueToOne) {
    window->Add(30, "Toggle");
    ButtonControl button(window.get(), nullptr, nullptr, nullptr, 30);
    button.MoveTo(20, 20);
    button.ResizeTo(40, 20);
    button.SetToggles(true);
    NamedCommand* command = window->GetCommandAt(30);
    // Only 1 counts as on. A value of 2 therefore goes to 1, where a plain check box would go to
    // 0.
    for (const auto& [from, to] : {std::pair{1, 0}, {0, 1}, {2, 1}}) {
        command->SetLong(nullptr, from, Redraw::Later);
        window->sent.clear();
        ClickOn(button);
        EXPECT_EQ(command->GetLong(), to) << from;
        EXPECT_EQ(window->sent.size(), 1u);
    }
}

TEST_F(ButtonControls, TheFirstMemberBoundIsTheGroupsSelection) {
    const auto members = NewGroup();
    // The group's command holds the id of the selected member, 21 here, not its position. Each
    // member's own command holds 1 or 0.
    EXPECT_EQ(window->GetCommandAt(kGroup)->GetLong(), kLeft);
    EXPECT_EQ(window->GetCommandAt(kLeft)->GetLong(), 1);
    EXPECT_EQ(window->GetCommandAt(kMiddle)->GetLong(), 0) << "later members change nothing";
    EXPECT_EQ(members[1]->GetGroupId(), kGroup);
}

TEST_F(ButtonControls, ARadioGroupSelectsTheMemberReleasedOverAndSkipsDisabledOnes) {
    const auto members = NewGroup();
    window->GetCommandAt(kMiddle)->SetEnabled(false, Redraw::Later);
    // A value that the command does not take, so the check also fails if the step that reads it
    // never runs.
    int32_t middleWhileOver = 99;
    const Point start = Global(*members[0], 10, 10);
    user::Press(start);
    user::MoveTo(Global(*members[1], 10, 10));
    // Runs between the two moves, while the pointer is still over the disabled member.
    user::Then([&] { middleWhileOver = window->GetCommandAt(kMiddle)->GetLong(); });
    user::MoveTo(Global(*members[2], 10, 10));
    user::Release(Global(*members[2], 10, 10));
    TakePress(*members[0], 10, 10);
    EXPECT_EQ(middleWhileOver, 0) << "a disabled member is not highlighted";
    EXPECT_EQ(window->GetCommandAt(kGroup)->GetLong(), kRight);
    EXPECT_EQ(window->GetCommandAt(kRight)->GetLong(), 1);
    EXPECT_EQ(window->GetCommandAt(kLeft)->GetLong(), 0);
    // The whole drag sends one message, from the group's command with the new member's id; passing
    // over members sends nothing.
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0], std::pair(kGroup, MessageData{kRight}));
}

TEST_F(ButtonControls, ReleasingOverTheSelectionSendsNothingAndOutsideSendsItAgain) {
    const auto members = NewGroup();
    ClickOn(*members[0]);
    // Nothing was cleared since NewGroup, so this also shows that binding the members sent no
    // message.
    EXPECT_TRUE(window->sent.empty());
    ClickOn(*members[0], false);
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0], std::pair(kGroup, MessageData{kLeft}));
    EXPECT_EQ(window->GetCommandAt(kLeft)->GetLong(), 1);
}

TEST_F(ButtonControls, AGroupCommandThatGoesFirstIsForgotten) {
    const auto members = NewGroup();
    // The members outlive the group's command here, so they have to let go of its id when it is
    // removed.
    window->Commands().RemoveCommand(kGroup);
    EXPECT_EQ(members[0]->GetGroupId(), 0);
    EXPECT_EQ(members[0]->GetCommandId(), kLeft) << "the button keeps its own command";
}

TEST_F(ButtonControls, AnAutoRepeatButtonSendsAtOnceThenPausesThenRepeatsWhileInside) {
    // The pause is passed by moving this clock, so the test does not wait for it in real time.
    FakeClock clock;
    window->Add(30, "Repeat");
    ButtonControl button(window.get(), nullptr, nullptr, nullptr, 30);
    button.MoveTo(20, 20);
    button.ResizeTo(40, 20);
    button.SetAutoRepeat(true);
    const Point inside = Global(button, 10, 10);
    const Point outside = Global(button, 100, 10);
    size_t beforePause = 0;
    size_t afterPause = 0;
    size_t leaving = 0;
    user::Press(inside);
    user::MoveTo(inside);
    user::MoveTo(inside);
    // The count is taken before the clock moves: the press and two passes inside the pause must
    // have made one message. The two seconds then carry the button past the pause, and the next
    // passes repeat.
    user::Then([&] {
        beforePause = window->sent.size();
        clock.Advance(std::chrono::seconds(2));
    });
    user::MoveTo(inside);
    user::MoveTo(inside);
    user::Then([&] { afterPause = window->sent.size(); });
    user::MoveTo(outside);
    // Read after the first move outside, so the final check covers a further pass outside and the
    // release.
    user::Then([&] { leaving = window->sent.size(); });
    user::MoveTo(outside);
    user::Release(outside);
    TakePress(button, 10, 10);
    EXPECT_EQ(beforePause, 1u) << "once at the press, then nothing within the pause";
    EXPECT_GT(afterPause, beforePause) << "then once a pass";
    EXPECT_EQ(window->sent.size(), leaving) << "nothing while outside, nor at the release";
}

TEST_F(ButtonControls, AButtonIsSizedAroundItsTitleAndMinimum) {
    window->Add(30, "Push");
    auto port = std::make_unique<OffscreenPort>(nullptr);
    port->SetLook(look_index::kSystem);
    // With neither title nor icon only the margin of 16 is left, the same 16 that is added to a
    // title's width.
    ButtonControl bare(window.get(), port.get(), nullptr, nullptr, 30);
    EXPECT_EQ(bare.GetWidth(), 16);
    EXPECT_EQ(bare.GetHeight(), 16);

    // Builds a button from a fresh record with its title at byte 20. The resource is removed again
    // so that the next call can use id 200; the button has to have read what it needs by then.
    const auto button = [&](std::string_view title, int32_t minimumWidth) {
        AddResource("XBUT"_code, 200,
                    ResourceBytes(57).Place(30, 5, 6, minimumWidth, 0).Title(20, title).Bytes());
        auto made = std::make_unique<ButtonControl>(window.get(), port.get(), &file, 200, 0);
        file.RemoveResourceById("XBUT"_code, 200);
        return made;
    };
    const auto wide = button("A rather long title", 20);
    EXPECT_GT(wide->GetWidth(), 20) << "the title widens the button";
    EXPECT_EQ(wide->GetH(), 5);
    EXPECT_EQ(wide->GetCommandId(), 30);
    // The minimum wins over a title of one letter.
    EXPECT_EQ(button("A", 300)->GetWidth(), 300);

    // A resource cut short reads as missing.
    AddResource("XBUT"_code, 201, ResourceBytes(40).Place(30, 5, 6, 100, 50).Bytes());
    // The record has 40 bytes where the others have 57, so its size of 100 by 50 is not used and
    // the button gets the default 60 by 20.
    const ButtonControl cut(window.get(), port.get(), &file, 201, 0);
    EXPECT_EQ(cut.GetWidth(), 60);
    EXPECT_EQ(cut.GetHeight(), 20);
}

// The title of a button with an icon is drawn to the right of the icon, so the icon keeps to the
// left instead of covering the title; without a title the icon stays in the middle.
TEST_F(ButtonControls, AnIconButtonKeepsItsIconClearOfItsTitle) {
    window->Add(30, "Go");
    OffscreenPort port(nullptr);
    port.SetLook(look_index::kSystem);
    const Text255 title("Go further");
    for (const String* shown :
         {static_cast<const String*>(&title), static_cast<const String*>(nullptr)}) {
        ButtonControl button(window.get(), &port, std::make_unique<IconShape>("WinCheckNormal"),
                             shown, 30);
        const IconShape& icon = *button.GetIcon();
        ASSERT_GT(icon.GetWidth(), 0);
        button.Draw(port);
        if (shown != nullptr) {
            EXPECT_GT(button.GetWidth(), 2 * icon.GetWidth()) << "room for the title";
            // The icon's width stands on both sides and cancels out: this asks for a left edge of
            // at most 2.
            EXPECT_LE(icon.GetLeft() + icon.GetWidth() + 2, icon.GetWidth() + 4)
                << "the icon ends before the title begins";
        } else {
            // An icon 16 wide in a button 32 wide would begin at 8.
            EXPECT_EQ(icon.GetLeft(), (button.GetWidth() - icon.GetWidth()) / 2);
        }
    }
}

TEST_F(ButtonControls, ACheckBoxResourceGivesPlaceTitleAndMixedFlag) {
    window->Add(kBox, "Box");
    // The flag is the top bit of byte 54, the last of the record. Width and height are given as 0,
    // so the box takes them from its title and its default height.
    AddResource("XCHK"_code, 300,
                ResourceBytes(55).Place(kBox, 7, 8, 0, 0).Title(20, "Show").Byte(54, 0x80).Bytes());
    OffscreenPort port(nullptr);
    port.SetLook(look_index::kSystem);
    const CheckBoxControl box(window.get(), &port, &file, 300, 0);
    EXPECT_TRUE(box.AllowsMixed());
    EXPECT_EQ(box.GetCommandId(), kBox);
    EXPECT_EQ(box.GetH(), 7);
    EXPECT_GT(box.GetWidth(), 24) << "the title's width and the box";
    EXPECT_EQ(box.GetHeight(), 20);
    ASSERT_NE(box.GetTitle(), nullptr);
    // No resource has the id 301, so the box gets the default width and stays without a command.
    const CheckBoxControl missing(window.get(), &port, &file, 301, 0);
    EXPECT_EQ(missing.GetWidth(), 120);
    EXPECT_EQ(missing.GetCommandId(), 0);
}

TEST_F(ButtonControls, AMenuButtonOfAnUnknownKindHasNoMenuAndItsClickPopsNothing) {
    window->Add(40, "Menu");
    // The record holds the command's id at byte 0, the title at 20 and the kind of menu at 56.
    AddResource("XMBU"_code, 400,
                ResourceBytes(62).Long(0, 40).Title(20, "Kind").Long(56, "ZZZZ"_code).Bytes());
    MenuButtonControl button(window.get(), nullptr, &file, 400, 0);
    EXPECT_EQ(button.GetMenu(), nullptr);
    button.Click(PanePoint(2, 2));
    EXPECT_EQ(window->GetCommandAt(40)->GetLong(), 0);
    EXPECT_TRUE(window->sent.empty());
}

TEST_F(ButtonControls, AMenuButtonOnTheRightSideTakesTheParentsWidth) {
    window->Add(40, "Menu");
    AddResource("XMBU"_code, 400, ResourceBytes(62).Long(0, 40).Long(56, "TEXT"_code).Bytes());
    MenuButtonControl button(window.get(), nullptr, &file, 400, 0);
    ASSERT_NE(button.GetMenu(), nullptr);
    button.SetPopupSide(1);
    // On side 1 the button follows the parent's width less 8; on side 2 it goes back to the width
    // it had by itself.
    EXPECT_EQ(button.GetWidth(), window->GetWidth() - 8);
    button.SetPopupSide(2);
    EXPECT_EQ(button.GetWidth(), button.GetNaturalWidth());
    const std::unique_ptr<Pane> clone(button.Clone(window.get(), nullptr));
    // The clone points to the very same menu, not to a copy, so neither button may be the only one
    // to keep it alive.
    EXPECT_EQ(static_cast<MenuButtonControl*>(clone.get())->GetMenu(), button.GetMenu());
}

TEST_F(ButtonControls, AMenuButtonCloneKeepsItsMenuAfterTheTemplateIsGone) {
    window->Add(40, "Menu");
    window->Add(41, "Entry");
    // The entry has a command of its own, 41, apart from the button's 40. The button's record
    // finds this menu through the id 401 at byte 60.
    MenuResource entries{.title = "Entries"};
    entries.items.push_back({.text = "One", .commandId = 41, .kind = menu_kind::kText, .tag = 7});
    AddResource("XMNU"_code, 401, WriteMenuResource(entries, kNativeOrder));
    AddResource("XMBU"_code, 400,
                ResourceBytes(62).Long(0, 40).Long(56, "TEXT"_code).Short(60, 401).Bytes());
    auto* button = new MenuButtonControl(window.get(), nullptr, &file, 400, 0);
    const std::unique_ptr<Pane> clone(button->Clone(window.get(), nullptr));
    // The template was made with new so that it can go while its clone lives on.
    delete button;
    // The keys are queued before the click, because the open menu takes them while Click is
    // running: Down reaches the entry and Return chooses it.
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    clone->Click(PanePoint(2, 2));
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0].first, 41);
}

TEST_F(ButtonControls, TitlesAreMeasuredAgainWhenTheLookChanges) {
    window->Add(kBox, "Box");
    AddResource("XCHK"_code, 300,
                ResourceBytes(55).Place(kBox, 7, 8, 0, 0).Title(20, "Mixed box").Bytes());
    AddResource("XBUT"_code, 200,
                ResourceBytes(57).Place(kBox, 5, 60, 0, 0).Title(20, "Mixed box").Bytes());
    GdiPort* port = window->GetPort();
    ASSERT_NE(port, nullptr);
    CheckBoxControl box(window.get(), port, &file, 300, 0);
    ButtonControl button(window.get(), port, &file, 200, 0);
    // The port serves only to build the controls and is given back before the look changes.
    window->ReleasePort();
    const int32_t plainBox = box.GetWidth();
    const int32_t plainButton = button.GetWidth();

    // The flat look sets titles in a larger bold face; its panes inherit it.
    window->SetLook(look_index::kFlat);
    OffscreenPort bold(nullptr);
    bold.SetLook(look_index::kFlat);
    bold.UseLookFont(2);
    // The title is measured apart from the controls, so the expected widths follow the font in
    // use: the check box adds 24 to it, the button 16.
    const int32_t title = static_cast<int32_t>(bold.MeasureString(Text255("Mixed box")));
    EXPECT_EQ(box.GetWidth(), title + 24);
    EXPECT_EQ(button.GetWidth(), title + 16);
    EXPECT_GT(box.GetWidth(), plainBox);
    EXPECT_GT(button.GetWidth(), plainButton);

    // Going back must restore the first widths exactly, which would fail if a change only ever
    // widened the controls.
    window->SetLook(look_index::kSystem);
    EXPECT_EQ(box.GetWidth(), plainBox) << "and back";
    EXPECT_EQ(button.GetWidth(), plainButton);
}

}  // namespace
}  // namespace kz::test
