/*
 * Drives the colour, pattern and line choosers through a window and reads the outcome from screen
 * pixels, command values and the messages the window sent. A chooser is tied to its value by a
 * command id, so the commands have to be in the window before a chooser is built or drawn. The
 * line choosers add a popup menu whose items are commands in a radio group: the group remembers
 * the chosen command, while the chooser's own command gets the item's tag. Keys that steer the
 * popup are pressed before the click that opens it, so that they are already waiting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls_fixture.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/class_library.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "ui/classlib/controls/choosers.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_entries.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/shapes/figures.h"

namespace kz::test {
namespace {

constexpr int32_t kColour = 70;
constexpr int32_t kLine = 80;
constexpr int32_t kWidthMenu = 81;
// An entry is a 4-byte id followed by a 32-byte name field, so entry i starts at 2 + 36 * i, after
// the count, and its name 4 bytes later.
constexpr size_t kCommandEntry = 36;

class Choosers : public ControlsTest {
protected:
    Choosers() {
        window->Add(kColour, "Colour");
        window->Add(kLine, "Line");
        window->Add(kWidthMenu, "Widths");
        // The ids 82 to 85 belong to the menu's items. An item's id is 82 plus its tag, so 82 is
        // "None" and 85 is width 3.
        for (int32_t id = 82; id <= 85; ++id) window->Add(id, "Width");
    }
    // The colour of the swatch's middle, for a chooser at (20, 20) sized 40 by 20.
    Color SwatchColor(ChooserControl& chooser) {
        chooser.MoveTo(20, 20);
        chooser.ResizeTo(40, 20);
        // The tests change values with Redraw::Later, so the pixel would be stale unless the
        // chooser is painted here, before it is read.
        chooser.InvalidateAll(Redraw::Now);
        return ScreenColor(Global(chooser, 20, 10));
    }
    void AddIcon(int16_t id) {
        const Handle bullet = toolbox::GetNamedResource("cicn"_code, "WinBullet");
        // A failing ASSERT returns from this helper only, and gtest allows it just in functions
        // returning void. The calling test goes on.
        ASSERT_NE(bullet, nullptr);
        const std::span<uint8_t> icon = HandleBytes(bullet);
        // Stores a copy of the icon's bytes in the test's own file under the id asked for.
        AddResource("cicn"_code, id, ByteVector(icon.begin(), icon.end()));
    }
};

TEST_F(Choosers, AColourSwatchFillsWithTheValueOrNamesASpecialEntry) {
    ColourChooserControl chooser(window.get(), kColour);
    NamedCommand* command = window->GetCommandAt(kColour);
    // Red sits in the lowest byte of the value, so 0x0000FF is pure red and not blue.
    command->SetLong(nullptr, 0x0000FF, Redraw::Later);
    EXPECT_EQ(SwatchColor(chooser), MakeColor(255, 0, 0));
    command->SetLong(nullptr, static_cast<int32_t>(0xFF000040), Redraw::Later);
    EXPECT_EQ(SwatchColor(chooser), MakeColor(0x40, 0, 0)) << "no choices: its low 24 bits";

    auto* names = new ObjectArray();
    static_cast<void>(names->AppendString(Text255("Transparent")));
    command->SetChoices(names, false);
    // The low 24 bits are 1, which drawn as a colour would be (1, 0, 0). With a choice to name,
    // that colour must not appear.
    command->SetLong(nullptr, static_cast<int32_t>(0xFF000001), Redraw::Later);
    EXPECT_NE(SwatchColor(chooser), MakeColor(1, 0, 0)) << "a name, on the button's face";
}

TEST_F(Choosers, ACommandWithoutAValueShowsTheCheckeredSwatch) {
    ColourChooserControl chooser(window.get(), kColour);
    // Called for its effect of placing and painting the chooser; the two pixels compared next are
    // 4 apart on the same line.
    SwatchColor(chooser);
    EXPECT_NE(ScreenColor(Global(chooser, 20, 10)), ScreenColor(Global(chooser, 24, 10)));
    EXPECT_FALSE(chooser.IsEnabled()) << "choosers never take the focus";
}

TEST_F(Choosers, PatternValuesOutsideTheListShowAnEmptySwatch) {
    const std::vector<Pattern> patterns = {
        Pattern{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, Pattern{}};
    // The first pattern has its bits set and paints black, the second has none and paints white.
    // Value 2 stands for the first and 3 for the second; 0, 4, -7 and 1 << 20 match neither and
    // leave the swatch white.
    AddResource("PAT#"_code, 9000, EncodePatternList(patterns));
    // The chooser reads its patterns while it is being built, so the global is set just for the
    // constructor. The count of 2 still holds after it has been cleared.
    ApplicationResources = &file;
    PatternChooserControl chooser(window.get(), kColour);
    ApplicationResources = nullptr;
    EXPECT_EQ(chooser.CountPatterns(), 2);
    NamedCommand* command = window->GetCommandAt(kColour);
    const struct {
        int32_t value;
        Color middle;
    } cases[] = {{2, MakeColor(0, 0, 0)},        {3, MakeColor(255, 255, 255)},
                 {0, MakeColor(255, 255, 255)},  {4, MakeColor(255, 255, 255)},
                 {-7, MakeColor(255, 255, 255)}, {1 << 20, MakeColor(255, 255, 255)}};
    for (const auto& [value, middle] : cases) {
        command->SetLong(nullptr, value, Redraw::Later);
        EXPECT_EQ(SwatchColor(chooser), middle) << value;
    }
}

TEST_F(Choosers, AnIconWidensAChooserOfWidthZero) {
    AddIcon(700);
    // The width is 0 and the height 99. With an icon both are replaced: an icon 16 wide would give
    // 2 * 16 + 6 = 38, and the height becomes the icon's plus 4.
    AddResource("XCCH"_code, 700,
                ResourceBytes(26).Place(kColour, 4, 5, 0, 99).Short(22, 700).Bytes());
    const ColourChooserControl chooser(window.get(), nullptr, &file, 700, 0);
    ASSERT_NE(chooser.GetIcon(), nullptr);
    const int32_t icon = chooser.GetIcon()->GetWidth();
    EXPECT_EQ(chooser.GetWidth(), 2 * icon + 6);
    EXPECT_EQ(chooser.GetHeight(), chooser.GetIcon()->GetHeight() + 4);
    EXPECT_EQ(chooser.GetCommandId(), kColour);
    // No template 701 was added, and the chooser falls back to a width of 20.
    const ColourChooserControl missing(window.get(), nullptr, &file, 701, 0);
    EXPECT_EQ(missing.GetWidth(), 20);
}

// A width menu: "None" (tag 0) and widths 1 to 3, each its own command, in a radio group that the
// menu's command leads, as a window's 'XCOM' resource declares it.
class LineChoosers : public Choosers {
protected:
    LineChoosers() {
        ResourceBytes table(2 + 2 * kCommandEntry);
        table.Short(0, 2).Long(2, kLine).Title(6, "Line");
        // The negative id makes this command the leader of a group, and its name is what leads to
        // the resource listing the members.
        table.Long(2 + kCommandEntry, -kWidthMenu).Title(6 + kCommandEntry, "Widths");
        AddResource("XCOM"_code, 900, table.Bytes());
        ResourceBytes members(2 + 4 * kCommandEntry);
        members.Short(0, 4);
        for (int32_t i = 0; i < 4; ++i)
            members.Long(2 + i * kCommandEntry, 82 + i).Title(6 + i * kCommandEntry, "Width");
        const Text255 leaderName("Widths");
        // Added directly to the file because this resource needs a name: "Widths" has to equal the
        // leader's name for the members to be found.
        EXPECT_EQ(file.AddResource("XCOM"_code, 901, &leaderName, members.Bytes().data(),
                                   static_cast<int32_t>(members.Bytes().size())),
                  901);
        // Loads only now, when both lists are in the file, since reading list 900 also brings in
        // the members from 901.
        window->Commands().LoadFromResource(file, 900);
        MenuResource widths{.title = "Widths", .commandId = kWidthMenu};
        for (int16_t tag = 0; tag <= 3; ++tag) {
            widths.items.push_back({.text = tag == 0 ? "None" : std::string(1, char('0' + tag)),
                                    .commandId = 82 + tag,
                                    .kind = menu_kind::kText,
                                    .tag = tag});
        }
        AddResource("XMNU"_code, 800, WriteMenuResource(widths, kNativeOrder));
        AddResource("XCCH"_code, 800,
                    ResourceBytes(26).Place(kLine, 0, 0, 60, 20).Short(24, 800).Bytes());
    }
};

TEST_F(LineChoosers, ChoosingAWidthStoresItAndSendsTheCommandOnce) {
    LineChooserControl chooser(window.get(), nullptr, &file, 800, 0);
    EXPECT_EQ(window->GetCommandAt(kLine)->GetLong(), 1) << "a command without a value gets 1";
    EXPECT_EQ(chooser.GetNoneText().ToBytes(), "None");
    // The fourth item, width 3.
    for (int down = 0; down < 4; ++down) user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    chooser.Click(PanePoint(5, 5));
    // Two values change with one choice: the leader gets the command's id, 82 + 3 = 85, and the
    // line command gets the tag 3. Only the line command is sent.
    EXPECT_EQ(window->GetCommandAt(kWidthMenu)->GetLong(), 85) << "the group holds the choice";
    EXPECT_EQ(window->GetCommandAt(kLine)->GetLong(), 3);
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0].first, kLine);
}

TEST_F(LineChoosers, TheMenuChecksTheCurrentWidthOnly) {
    LineChooserControl chooser(window.get(), nullptr, &file, 800, 0);
    window->GetCommandAt(kLine)->SetLong(nullptr, 2, Redraw::Later);
    // Escape closes the menu without a choice, so the value stays 2 while the opening has still
    // brought the menu up to date.
    user::HitKey(VirtualKey::Escape);
    chooser.Click(PanePoint(5, 5));
    ResourceMenu& menu = *chooser.GetWidthMenu();
    for (int16_t position = 1; position <= menu.CountItems(); ++position) {
        const auto* item = dynamic_cast<const MarkedMenuItem*>(menu.GetEntry(position));
        ASSERT_NE(item, nullptr);
        const NamedCommand* command = item->GetCommand();
        const NamedCommand* leader = command->GetRadioLeader();
        ASSERT_EQ(leader, menu.GetCommand()) << "the widths are a group led by the menu";
        const MenuMark expected = item->GetTag() == 2 ? MenuMark::Check : MenuMark::None;
        // The mark follows from the item's own value, the leader's value and the item's id. Only
        // tag 2, command 84, may show a check.
        EXPECT_EQ(item->GetMarkKind(command->GetValue(), leader->GetValue(), command->GetId()),
                  expected)
            << position;
    }
}

TEST_F(LineChoosers, AClonePopsTheSharedMenuAfterItsTemplateIsGone) {
    auto* chooser = new LineChooserControl(window.get(), nullptr, &file, 800, 0);
    const std::unique_ptr<Pane> clone(chooser->Clone(window.get(), nullptr));
    // The template goes before the clone is used, so the menu has to outlive the chooser it was
    // first made for. Three presses of Down then pick tag 2.
    delete chooser;
    for (int down = 0; down < 3; ++down) user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    clone->Click(PanePoint(5, 5));
    EXPECT_EQ(window->GetCommandAt(kLine)->GetLong(), 2) << "the clone takes the choice";
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0].first, kLine);
}

}  // namespace
}  // namespace kz::test
