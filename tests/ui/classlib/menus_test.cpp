// Menus of 'XMNU' resources: entries, choices, the native menus they build and popups tracked with
// a scripted user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/values/scalar_values.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/font_name_menu.h"
#include "ui/classlib/menus/grid_menus.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_entries.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/panes/native_control_pane.h"

namespace kz::test {
namespace {

// Builds menus from resources kept in memory, lets a window resolve their command ids and checks
// the result at three levels: the entries, the native menu and the messages sent to the window. A
// choice runs from an entry to its command, changes the command's value and ends in the window's
// list of sent messages. Changes to a command travel the other way, into a native menu that is
// already built. Entries are counted from 1 and native positions from 0. Popups block until a
// choice is made, so the tests queue the user's keys before they start tracking.
constexpr int32_t kBold = 20;
constexpr int32_t kStyle = 21;  // a radio leader
constexpr int32_t kPlain = 22;  // its members
constexpr int32_t kFancy = 23;
constexpr int32_t kMore = 24;
constexpr int32_t kMenuCommand = 25;
constexpr int32_t kUnknown = 99;

// A window whose commands the menus resolve, and which writes down the messages it is sent.
class MenuWindow final : public NativeControlPane {
public:
    // The radio leader is made on its own and not through the table, so GetCommandAt has to know
    // it separately. The table gets the other commands before the window is shown.
    MenuWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType, WindowFeatures{}),
          leader_(std::make_unique<NamedCommand>(kStyle, Text255("Style"), true)),
          commands_(nullptr, 0) {
        MoveTo(100, 100);
        ResizeTo(300, 200);
        Add(kBold, "Bold");
        for (const int32_t member : {kPlain, kFancy}) {
            NamedCommand* command = Add(member, member == kPlain ? "Plain" : "Fancy");
            // The link is made both ways: the member needs its leader in order to send the
            // leader's id, and the leader needs its members to hold one of their ids as its value.
            command->SetRadioLeader(leader_.get());
            leader_->AddRadioMember(command);
        }
        Add(kMore, "More");
        Add(kMenuCommand, "Format");
        SetShown(true);
    }
    // Disposing here, in the most derived destructor, happens while leader_ and commands_ still
    // exist and the overrides below still apply.
    ~MenuWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override {
        // The leader is not in the table, so without this case the id kStyle would not lead to it.
        // An id the table lacks, such as kUnknown, must give null, which the tests use for items
        // without a command.
        return id == kStyle ? leader_.get() : commands_.GetAt(id);
    }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        // Positive codes are taken as commands, recorded with their data and reported as handled.
        // Zero and negative codes go on to the base class, so the window's ordinary messages still
        // work.
        if (code > 0) {
            sent.push_back({code, data});
            return true;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }
    NamedCommand* Command(int32_t id) { return GetCommandAt(id); }

    std::vector<std::pair<int32_t, MessageData>> sent;

private:
    NamedCommand* Add(int32_t id, const char* name) {
        Text255 text;
        text.SetCText(name);
        return commands_.AddCommand(id, text);
    }

    // Declared before commands_ and so destroyed after it: the radio members hold a plain pointer
    // to this leader.
    std::unique_ptr<NamedCommand> leader_;
    CommandTable commands_;
};

// The defaults describe a plain text item that cannot be checked and has the tag 0. For a kHier
// item the text is not a label but the submenu's resource id in digits, such as "301".
MenuResourceItem Item(const char* text, int32_t command, FourCharCode kind = menu_kind::kText,
                      bool checkable = false, int16_t tag = 0) {
    return {.text = text, .commandId = command, .kind = kind, .checkable = checkable, .tag = tag};
}

class Menus : public DesktopTest {
protected:
    Menus() : image(HandleManager::NewEmptyHandle()), file(image, PackedImage::Create) {
        UseProgramResources();
        // The look registry must stand before the window is made, and the destructor takes the two
        // down in the opposite order.
        InitLookRegistry();
        CreateMenuIdTable();
        window = std::make_unique<MenuWindow>();
    }
    ~Menus() override {
        // Reset by hand because members are destroyed after this body has run, when the look
        // registry would already be shut down.
        window.reset();
        FreeMenuGlobals();
        ShutdownLookRegistry();
        HandleManager::DisposeHandle(image);
    }

    void AddMenu(int16_t id, const MenuResource& menu) {
        const ByteVector bytes = WriteMenuResource(menu, kNativeOrder);
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // without the resource.
        ASSERT_EQ(file.AddResource("XMNU"_code, id, nullptr, bytes.data(),
                                   static_cast<int32_t>(bytes.size())),
                  id);
    }

    // 'XMNU' 300: a checkable item, a radio pair, a line, a submenu, an item of an unknown kind and
    // one whose command does not exist. 301, the submenu, leads back to 300 and to itself.
    void AddStyleMenus() {
        AddMenu(300, {.title = "Style",
                      .commandId = 0,
                      .items = {Item("Bold", kBold, menu_kind::kText, true), Item("Plain", kPlain),
                                Item("", 0, menu_kind::kLine),
                                Item("Fancy", kFancy, menu_kind::kName, false, 3),
                                Item("301", kMore, menu_kind::kHier),
                                Item("Odd", kBold, "ZZZZ"_code), Item("Gone", kUnknown)}});
        AddMenu(301, {.title = "More",
                      .items = {Item("Deeper", kBold), Item("300", kMore, menu_kind::kHier),
                                Item("301", kMore, menu_kind::kHier)}});
    }

    Handle image;
    PackedResourceFile file;
    std::unique_ptr<MenuWindow> window;
};

TEST_F(Menus, EntriesFollowTheirKindsAndACycleOfSubmenusEnds) {
    AddStyleMenus();
    ResourceMenu menu(window.get(), nullptr, 0, &file, 300);
    EXPECT_EQ(std::string(menu.GetTitle().ToBytes()), "Style");
    ASSERT_EQ(menu.CountItems(), 6) << "the unknown kind makes no entry";
    EXPECT_TRUE(dynamic_cast<MenuItem*>(menu.GetEntry(3))->IsSeparator());
    Text255 text;
    dynamic_cast<MenuItem*>(menu.GetEntry(4))->GetText(text);
    EXPECT_EQ(std::string(text.ToBytes()), "Fancy") << "the command's name";
    // The entry for kUnknown is made all the same; it just has no command, and choosing it later
    // gives 0.
    EXPECT_EQ(dynamic_cast<MenuItem*>(menu.GetEntry(6))->GetCommand(), nullptr);

    auto* more = dynamic_cast<SubmenuItem*>(menu.GetEntry(5));
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->PeekSubmenu(), nullptr);
    more->GetText(text);
    EXPECT_EQ(std::string(text.ToBytes()), "More") << "the submenu's title";
    Menu& submenu = *more->PeekSubmenu();
    ASSERT_EQ(submenu.CountItems(), 3);
    // Entry 2 names the parent, 300, and entry 3 names 301 itself. Both entries stay in the menu
    // with no submenu behind them, which is what keeps the loading from running round for ever.
    for (const int16_t back : {2, 3}) {
        const auto* hier = dynamic_cast<SubmenuItem*>(submenu.GetEntry(back));
        ASSERT_NE(hier, nullptr);
        EXPECT_EQ(hier->PeekSubmenu(), nullptr) << "item " << back << " leads back";
    }
}

TEST_F(Menus, ChoosingSetsTheCommandAndSendsItWithTheTag) {
    AddStyleMenus();
    ResourceMenu menu(window.get(), nullptr, 0, &file, 300);
    // The value starts at 1 so that the two choices of the checkable item show both directions: 1
    // to 0, then 0 to 1. Each one returns the item's own command id.
    window->Command(kBold)->SetLong(nullptr, 1, Redraw::Later);
    EXPECT_EQ(menu.Choose(1), kBold);
    EXPECT_EQ(window->Command(kBold)->GetLong(), 0) << "a checked item is unchecked";
    EXPECT_EQ(menu.Choose(1), kBold);
    EXPECT_EQ(window->Command(kBold)->GetLong(), 1);

    EXPECT_EQ(menu.Choose(2), kStyle) << "a radio member sends its leader";
    // The leader's value is the id of the chosen member, so it goes to 22 for Plain and then 23
    // for Fancy.
    EXPECT_EQ(window->Command(kStyle)->GetLong(), kPlain);
    EXPECT_EQ(menu.Choose(4), kStyle);
    EXPECT_EQ(window->Command(kStyle)->GetLong(), kFancy);
    EXPECT_EQ(window->sent.back(), std::make_pair(kStyle, MessageData{3})) << "with its tag";

    // Three choices that must come to nothing follow: an entry without a command, a line, and
    // number 40 in a menu of six. Each returns 0, and the unchanged count proves that no message
    // went out.
    const size_t before = window->sent.size();
    EXPECT_EQ(menu.Choose(6), 0) << "no command";
    EXPECT_EQ(menu.Choose(3), 0) << "a line";
    EXPECT_EQ(menu.Choose(40), 0);
    EXPECT_EQ(window->sent.size(), before);
}

TEST_F(Menus, TheNativeMenuShowsStatesMarksAndShortcutsAndReusesItsIds) {
    AddStyleMenus();
    ResourceMenu menu(window.get(), nullptr, 0, &file, 300);
    // The value 2 stands for the mixed state, which the native item shows as checked and mixed at
    // once.
    window->Command(kBold)->SetLong(nullptr, 2, Redraw::Later);
    window->Command(kStyle)->SetLong(nullptr, kFancy, Redraw::Later);
    menu.BuildNative(nullptr, true);
    win32::Menu* native = menu.GetNativeMenu();
    ASSERT_EQ(win32::GetMenuItemCount(native), 6);
    const win32::MenuItem& bold = *win32::GetMenuItem(native, 0);
    EXPECT_TRUE(bold.enabled) << "a menu without a command of its own dims nothing";
    EXPECT_TRUE(bold.checked && bold.mixed);
    EXPECT_FALSE(win32::GetMenuItem(native, 1)->checked);
    // Position 3 is entry 4, Fancy. The mark comes from comparing the member with its leader's
    // value, 23, which is why Plain at position 1 has none.
    EXPECT_TRUE(win32::GetMenuItem(native, 3)->checked) << "the member its leader names";
    EXPECT_FALSE(win32::GetMenuItem(native, 5)->enabled) << "no command";
    EXPECT_NE(win32::GetMenuItem(native, 4)->submenu, nullptr);
    // A native id carries no meaning of its own; the table leads from it back to the menu and the
    // entry, counted from 1.
    const MenuIdEntry* id = MenuIdEntry::Lookup(bold.id);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetMenu(), &menu);
    EXPECT_EQ(id->GetItem(), 1);

    // A change of a command brings the built menu up to date.
    window->Command(kBold)->SetLong(nullptr, 0, Redraw::Later);
    window->Command(kPlain)->SetEnabled(false, Redraw::Later);
    EXPECT_FALSE(win32::GetMenuItem(native, 0)->checked);
    EXPECT_FALSE(win32::GetMenuItem(native, 1)->enabled);

    // Copied out before the release, because bold refers to an item inside the native menu that is
    // about to be given up.
    const uint16_t first = bold.id;
    menu.ReleaseNative(true);
    EXPECT_EQ(MenuIdEntry::Lookup(first), nullptr);
    ResourceMenu other(window.get(), nullptr, 0, &file, 301);
    other.BuildNative(nullptr, true);
    EXPECT_EQ(win32::GetMenuItem(other.GetNativeMenu(), 0)->id, first)
        << "the freed id serves again";
}

TEST_F(Menus, AMenuWhoseCommandIsDisabledDimsItsItems) {
    AddMenu(310, {.title = "Format", .commandId = kMenuCommand, .items = {Item("Bold", kBold)}});
    ResourceMenu menu(window.get(), nullptr, 0, &file, 310);
    // The constructor was given 0 as the command, so the id 25 can only have come from the
    // resource.
    EXPECT_EQ(menu.GetCommandId(), kMenuCommand) << "from the resource";
    // Disabled before the native menu is built, so this checks the state taken at building. The
    // item's own command, kBold, stays enabled throughout.
    window->Command(kMenuCommand)->SetEnabled(false, Redraw::Later);
    menu.BuildNative(nullptr, true);
    EXPECT_FALSE(win32::GetMenuItem(menu.GetNativeMenu(), 0)->enabled);
}

TEST_F(Menus, AMenuTallerThanTheScreenIsLaidOutInEqualColumns) {
    MenuResource tall{.title = "Tall"};
    for (int i = 0; i < 70; ++i) tall.items.push_back(Item("Row", kBold));
    AddMenu(320, tall);
    ResourceMenu menu(window.get(), nullptr, 0, &file, 320);
    menu.BuildNative(nullptr, true);
    // The number of rows that fit on the screen. The two assertions below keep it between 24 and
    // 69: 70 or more would need no break, and 23 rows in three columns hold just 69.
    const int rows = win32::GetSystemMetrics(win32::SystemMetric::FullScreenHeight) /
                     win32::GetSystemMetrics(win32::SystemMetric::MenuRowHeight);
    ASSERT_LT(rows, 70);
    ASSERT_GE(rows * 3, 70) << "the test wants three columns";
    // Works out to 24, so the breaks belong at positions 24 and 48, and the columns hold 24, 24
    // and 22 rows.
    const int perColumn = 70 / 3 + 1;  // 70 rows in three columns of equal height
    std::vector<int> breaks;
    for (int position = 0; position < 70; ++position) {
        if (win32::GetMenuItem(menu.GetNativeMenu(), position)->columnBreak)
            breaks.push_back(position);
    }
    EXPECT_EQ(breaks, (std::vector<int>{perColumn, 2 * perColumn}));
}

TEST_F(Menus, APopUpCarriesOutTheChoiceOfTheMenuThatHoldsTheItem) {
    AddStyleMenus();
    // Down to the submenu, into it, and its first item.
    for (int down = 0; down < 4; ++down) user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Right);
    user::HitKey(VirtualKey::Return);
    ResourceMenu menu(window.get(), nullptr, 0, &file, 300);
    window->Command(kBold)->SetLong(nullptr, 0, Redraw::Later);
    // The tracking starts on menu 300, but the item chosen is "Deeper" in 301, so the choice must
    // be carried out there and its command id handed back through the outer call.
    EXPECT_EQ(menu.TrackPopup(150, 150), kBold);
    EXPECT_EQ(window->sent.back().first, kBold);
    EXPECT_EQ(menu.GetNativeMenu(), nullptr) << "released after tracking";

    // The pane's context menu, left with Escape.
    user::HitKey(VirtualKey::Escape);
    const size_t before = window->sent.size();
    // Leaving without a choice returns 0, the same as a choice without a command, and nothing is
    // sent.
    EXPECT_EQ(window->PopUpMenuAt(file, 300, 10, 10, 0), 0);
    EXPECT_EQ(window->sent.size(), before);
}

// An item with an icon is drawn by its menu, in a row as high as the icon needs.
TEST_F(Menus, AnItemWithAnIconIsMeasuredAndDrawnByItsMenu) {
    const Handle bullet = toolbox::GetNamedResource("cicn"_code, "WinBullet");
    ASSERT_NE(bullet, nullptr);
    const std::span<uint8_t> icon = HandleBytes(bullet);
    // The program's icon is copied into the test's own file under 500, the number the item gives
    // as its iconId.
    ASSERT_EQ(
        file.AddResource("cicn"_code, 500, nullptr, icon.data(), static_cast<int32_t>(icon.size())),
        500);
    MenuResourceItem dot = Item("Dot", kBold, menu_kind::kText, true);
    dot.iconId = 500;
    AddMenu(330, {.title = "Icons", .items = {Item("Plain", kPlain), dot}});
    ResourceMenu menu(window.get(), nullptr, 0, &file, 330);
    auto& item = *dynamic_cast<MarkedMenuItem*>(menu.GetEntry(2));
    ASSERT_TRUE(item.HasIcon());
    // Checked beforehand, so that choosing the item has a visible effect: the value goes to 0, as
    // tested after the popup.
    window->Command(kBold)->SetLong(nullptr, 1, Redraw::Later);

    Image shown;
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Down);
    // Runs between the second Down and Return, while the popup is still open; this is the one
    // moment when its picture can be taken.
    user::Then([&] { shown = CaptureScreen(); });
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(menu.TrackPopup(150, 150), kBold);
    EXPECT_EQ(window->Command(kBold)->GetLong(), 0);
    EXPECT_GE(item.GetRowHeight(), 9 + 2) << "the icon's height and a margin";
    EXPECT_GT(menu.GetWidth(), menu.GetMarkColumnWidth());
    // Compares the screen now with the picture taken during tracking. A difference means that
    // something shown then has since been removed.
    EXPECT_FALSE(ChangedSince(shown).IsEmpty()) << "the menu was on the screen, and is gone";
}

// The system's font list, for the length of a test.
class SystemObject {
public:
    SystemObject() {
        TheSystem = &system_;
        system_.EnumerateFonts();
    }
    // The global is cleared before system_ is destroyed, since a destructor's body runs ahead of
    // its members' destructors.
    ~SystemObject() { TheSystem = nullptr; }

private:
    SystemServices system_;
};

// The colour and pattern items open their grids over the item's command, and nothing without it.
TEST_F(Menus, GridItemsOpenTheColourAndPatternGrids) {
    AddMenu(341, {.title = "Fill",
                  .items = {Item("Colour", kMore, menu_kind::kColors),
                            Item("Pattern", kMore, menu_kind::kPatterns),
                            Item("Other", kUnknown, menu_kind::kColors)}});
    ResourceMenu menu(window.get(), nullptr, 0, &file, 341);
    ASSERT_EQ(menu.CountItems(), 3);
    Menu* colours = dynamic_cast<SubmenuItem*>(menu.GetEntry(1))->GetSubmenu(nullptr);
    Menu* patterns = dynamic_cast<SubmenuItem*>(menu.GetEntry(2))->GetSubmenu(nullptr);
    EXPECT_NE(dynamic_cast<PalettePopupMenu*>(colours), nullptr);
    EXPECT_NE(dynamic_cast<PatternPopupMenu*>(patterns), nullptr);
    for (Menu* grid : {colours, patterns}) {
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->IsGrid());
        // Both grids work on the command of the item that opened them, so a colour or pattern
        // chosen there lands in kMore.
        EXPECT_EQ(grid->GetCommand(), window->Command(kMore));
    }
    // The third item does count as an entry, but with no command to receive a choice it opens
    // nothing.
    EXPECT_EQ(dynamic_cast<SubmenuItem*>(menu.GetEntry(3))->GetSubmenu(nullptr), nullptr);
}

TEST_F(Menus, AFontItemOpensTheFontNamesAndStoresTheNameChosen) {
    // Declared first so that it is destroyed last, after the menus that are filled from its font
    // list.
    const SystemObject system;
    const ObjectArray& names = TheSystem->GetFontNameList(SystemServices::FontList::All);
    // Two names are the least that lets the check mark move from one item to another below.
    ASSERT_GE(names.GetCount(), 2);
    AddMenu(340, {.title = "Text",
                  .items = {Item("Font", kMore, menu_kind::kAllFonts),
                            Item("Other", kUnknown, menu_kind::kAllFonts)}});
    ResourceMenu menu(window.get(), nullptr, 0, &file, 340);
    auto& fonts = *dynamic_cast<SubmenuItem*>(menu.GetEntry(1));
    EXPECT_EQ(dynamic_cast<SubmenuItem*>(menu.GetEntry(2))->GetSubmenu(nullptr), nullptr)
        << "a font item without its command has no menu";
    Menu* submenu = fonts.GetSubmenu(nullptr);
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->CountItems(), names.GetCount());

    menu.BuildNative(nullptr, true);
    win32::Menu* native = win32::GetSubMenu(menu.GetNativeMenu(), 0);
    // The font item's native submenu has to be the very one its Menu object built, or later
    // updates would go to a menu nobody sees.
    ASSERT_EQ(native, submenu->GetNativeMenu());
    EXPECT_TRUE(win32::GetMenuItem(native, 0)->checked) << "the first name, given to the command";
    // The choice returns the command's id, while the font name itself is stored as the command's
    // text. Item 2 matches the second name in the list, which also counts from 1.
    EXPECT_EQ(submenu->Choose(2), kMore);
    Text255 chosen;
    window->Command(kMore)->GetText(chosen);
    EXPECT_EQ(chosen.CompareWith(*names.GetAt(2)), 0);
    EXPECT_FALSE(win32::GetMenuItem(native, 0)->checked);
    EXPECT_TRUE(win32::GetMenuItem(native, 1)->checked) << "the new name is checked";

    // Made directly, without a font item in front that would refuse to open it. The menu must then
    // cope alone: its items are dimmed and a choice gives 0.
    FontNameMenu orphan(window.get(), nullptr, kUnknown, SystemServices::FontList::All);
    orphan.BuildNative(nullptr, true);
    EXPECT_FALSE(win32::GetMenuItem(orphan.GetNativeMenu(), 0)->enabled);
    EXPECT_EQ(orphan.Choose(1), 0);
}

TEST(MenuResources, DamagedResourcesGiveWholeItemsOnly) {
    const MenuResource two{.title = "T", .commandId = 7, .items = {Item("A", 1), Item("B", 2)}};
    ByteVector bytes = WriteMenuResource(two, ByteOrder::Big);
    // Returns a copy with another item count, high byte first as in the big-endian original: 5
    // becomes 0 and 5, and -1 becomes two bytes of 255.
    const auto countAt = [&](int16_t count) {
        ByteVector copy = bytes;
        copy[36] = static_cast<uint8_t>(count >> 8);
        copy[37] = static_cast<uint8_t>(count);
        return copy;
    };
    // The items really present set the upper bound: a count of 5 still gives 2, and a negative
    // count gives none. Losing the last byte spoils the second item and leaves 1, and a cut after
    // 37 bytes splits the count itself and leaves 0.
    const struct {
        ByteVector input;
        size_t items;
    } cases[] = {
        {bytes, 2},
        {countAt(5), 2},
        {countAt(-1), 0},
        {ByteVector(bytes.begin(), bytes.end() - 1), 1},
        {ByteVector(bytes.begin(), bytes.begin() + 37), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReadMenuResource(cases[i].input, ByteOrder::Big).items.size(), cases[i].items)
            << i;
    bytes[0] = 200;  // a title longer than its field
    EXPECT_EQ(ReadMenuResource(bytes, ByteOrder::Big).title.size(), 31u);
    // The oversized length must not shift what follows: the title is cut to 31 characters, and the
    // command is still read from its own place.
    EXPECT_EQ(ReadMenuResource(bytes, ByteOrder::Big).commandId, 7);
}

}  // namespace
}  // namespace kz::test
