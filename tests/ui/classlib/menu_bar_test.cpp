// Menu bars in the frame: loading 'XMBR', showing and hiding, items that follow their commands,
// and choices made in the bar.
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/win32/frame_menu.h"
#include "platform/win32/menus.h"
#include "platform/win32/messages.h"
#include "platform/win32/windows.h"
#include "support/desktop_fixture.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_bar.h"
#include "ui/classlib/menus/menu_resource.h"

namespace kz::test {
namespace {

// Builds a menu bar from resources written into memory, puts it in the main window and checks it
// through the native menu calls and the commands that arrive. The fixture chains two layers onto
// the frame: a recording window procedure first, then the menu hook, taken off again in reverse. A
// choice the shown bar takes reaches root.sentCommands, while one it leaves alone reaches
// frameCommands. Both lists and the saved procedure are state the tests lean on, so the fixture
// sets them up afresh for each test.
constexpr int32_t kFileMenu = 10;
constexpr int32_t kEditMenu = 11;
constexpr int32_t kOpen = 20;

// What reaches the frame's own procedure.
std::vector<uintptr_t> frameCommands;
// Holds the procedure that RecordingFrame replaced. It must be set before a message arrives,
// because RecordingFrame forwards each one through it, and the destructor needs it to restore the
// frame.
win32::WindowProcedure frameProcedure = nullptr;

intptr_t RecordingFrame(win32::Window* window, win32::Message message, uintptr_t wParam,
                        intptr_t lParam) {
    // Recording does not consume the message: the command is noted and still passed on below.
    if (message == win32::Message::Command) frameCommands.push_back(wParam);
    return frameProcedure(window, message, wParam, lParam);
}

// 'XMBR' 200 names File (its command 10), Edit (11), a menu without a command, and a missing
// one; its count says six.
class MenuBars : public DesktopTest {
protected:
    MenuBars() : image_(HandleManager::NewEmptyHandle()), file_(image_, PackedImage::Create) {
        CreateMenuIdTable();
        // The list is a global and outlives the fixture, so a test would otherwise see commands
        // left by the one before it.
        frameCommands.clear();
        // The recorder goes in before the hook, so that it stands where the frame's own procedure
        // stood and shows what the hook lets through.
        frameProcedure = win32::SetWindowProcedure(SystemServices::GetMainWindow(), RecordingFrame);
        InstallFrameMenuHook();
        root.Add(kFileMenu, "File");
        root.Add(kEditMenu, "Edit");
        root.Add(kOpen, "Open");
        AddMenu(300, {.title = "File", .commandId = kFileMenu, .items = {Item("Open", kOpen)}});
        AddMenu(301, {.title = "Edit", .commandId = kEditMenu, .items = {Item("Open", kOpen)}});
        AddMenu(302, {.title = "Loose", .commandId = 0, .items = {Item("Open", kOpen)}});
        ByteVector bar = WriteMenuBarResource({300, 301, 302, 999}, kNativeOrder);
        // Four ids were written, and this byte then raises the count to six, so the reader must
        // stop at the end of the data and not trust the count.
        bar[65] = 6;
        EXPECT_EQ(file_.AddResource("XMBR"_code, 200, nullptr, bar.data(),
                                    static_cast<int32_t>(bar.size())),
                  200);
        frame = SystemServices::GetMainWindow();
        // Taken before a bar is shown; the tests compare against it to see that the last Hide or
        // the destructor restored the frame.
        original = win32::GetMenu(frame);
    }
    ~MenuBars() override {
        RemoveFrameMenuHook();
        win32::SetWindowProcedure(SystemServices::GetMainWindow(), frameProcedure);
        FreeMenuGlobals();
        HandleManager::DisposeHandle(image_);
    }

    static MenuResourceItem Item(const char* text, int32_t command) {
        return {.text = text, .commandId = command, .kind = menu_kind::kText};
    }
    void AddMenu(int16_t id, const MenuResource& menu) {
        const ByteVector bytes = WriteMenuResource(menu, kNativeOrder);
        EXPECT_EQ(file_.AddResource("XMNU"_code, id, nullptr, bytes.data(),
                                    static_cast<int32_t>(bytes.size())),
                  id);
    }
    // The bar's titles, each with a mark for a disabled one.
    static std::vector<std::string> Titles() {
        // A disabled title is put in brackets, so one comparison checks text and state together: a
        // disabled "Edit" gives "(Edit)", and a disabled menu without a title gives "()".
        std::vector<std::string> titles;
        for (const MenuRow& row : win32::BarTitles())
            titles.push_back(row.enabled ? row.text : "(" + row.text + ")");
        return titles;
    }

    // Must stay declared before file_, whose initializer takes the handle; members are built in
    // the order of their declaration.
    Handle image_;
    PackedResourceFile file_;

protected:
    TestRoot root;
    win32::Window* frame = nullptr;
    win32::Menu* original = nullptr;
    ResourceFile& File() { return file_; }
};

TEST_F(MenuBars, ABarShowsItsMenusInTheFrameAndGivesTheFramesMenuBack) {
    MenuBar bar(&root, &File(), 200);
    // Id 999 has no 'XMNU' resource but still counts as a menu, which gives the fourth, empty
    // title below.
    EXPECT_EQ(bar.CountMenus(), 4) << "ids as far as the resource holds them";
    bar.Show();
    EXPECT_EQ(win32::GetMenu(frame), bar.GetNativeBar());
    const std::vector<std::string> shown{"File", "Edit", "(Loose)", "()"};
    EXPECT_EQ(Titles(), shown) << "a menu without a command shows disabled";

    // The second Show finds the bar's own native menu in the frame and keeps that. The first Hide
    // therefore puts the bar back, and the second brings the original.
    bar.Show();
    bar.Hide();
    EXPECT_EQ(win32::GetMenu(frame), bar.GetNativeBar())
        << "each Show keeps the menu of the moment";
    bar.Hide();
    EXPECT_EQ(win32::GetMenu(frame), original);
    EXPECT_FALSE(bar.IsShown());
    bar.Show();
    EXPECT_EQ(Titles(), shown) << "the native bar is kept for the next Show";
}

TEST_F(MenuBars, ABarDestroyedWhileShownGivesTheFrameItsMenuBack) {
    {
        MenuBar bar(&root, &File(), 200);
        bar.Show();
        // With two Shows outstanding, undoing just one would leave the frame holding the native
        // menu of a destroyed bar.
        bar.Show();
    }
    EXPECT_EQ(win32::GetMenu(frame), original);
}

TEST_F(MenuBars, ABarItemFollowsItsMenusCommand) {
    MenuBar bar(&root, &File(), 200);
    bar.Show();
    // No Show follows this change, so the native bar has to be updated in place by the command.
    root.commands.GetAt(kEditMenu)->SetEnabled(false, Redraw::Now);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"File", "(Edit)", "(Loose)", "()"}));
    // The Edit menu's own item follows the menu, dimmed with it.
    win32::Menu* edit = win32::GetSubMenu(bar.GetNativeBar(), 1);
    ASSERT_NE(edit, nullptr);
    // kOpen itself is still enabled; the item is dimmed because its menu's command, kEditMenu, is
    // not.
    EXPECT_FALSE(win32::GetMenuItem(edit, 0)->enabled);
    root.commands.GetAt(kEditMenu)->SetEnabled(true, Redraw::Now);
    EXPECT_EQ(Titles()[1], "Edit");
    EXPECT_TRUE(win32::GetMenuItem(edit, 0)->enabled);
}

TEST_F(MenuBars, AChoiceInTheBarIsRecordedAndSentToTheOwner) {
    MenuBar bar(&root, &File(), 200);
    bar.Show();
    win32::Menu* fileMenu = win32::GetSubMenu(bar.GetNativeBar(), 0);
    ASSERT_NE(fileMenu, nullptr);
    // Kept in a variable because the same id is sent again after Hide, to show that it then goes
    // elsewhere.
    const uint16_t open = win32::GetMenuItem(fileMenu, 0)->id;
    EXPECT_EQ(win32::SendMessage(frame, win32::Message::Command, open), 0);
    // The bar counts menus and items from 1, the native calls from 0: submenu 0, item 0 here is
    // menu 1, item 1 there.
    EXPECT_EQ(bar.GetPendingMenu(), bar.GetMenu(1));
    EXPECT_EQ(bar.GetPendingItem(), 1);
    EXPECT_EQ(root.sentCommands, std::vector<int32_t>{kOpen});
    EXPECT_EQ(win32::SendMessage(frame, win32::Message::Command, 60000), 0)
        << "an id the table does not know is answered and does nothing";
    EXPECT_EQ(root.sentCommands.size(), 1u);
    EXPECT_TRUE(frameCommands.empty()) << "the bar's choices are its own";

    // Hidden, the bar leaves the frame's menu and its commands to the frame.
    bar.Hide();
    win32::SendMessage(frame, win32::Message::Command, open);
    win32::SendMessage(frame, win32::Message::Command, 0xF060);
    // The order counts too: the id that the bar answered earlier now arrives first, untouched,
    // followed by the other value.
    EXPECT_EQ(frameCommands, (std::vector<uintptr_t>{open, 0xF060}));
    EXPECT_EQ(root.sentCommands.size(), 1u);
}

}  // namespace
}  // namespace kz::test
