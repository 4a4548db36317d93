// The layer under a program that has its own frame, window classes and clipboard callback.
#include "platform/toolbox/layer.h"

#include "platform/desktop/menus/menu_bar.h"
#include "platform/toolbox/balloons.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/scrap.h"
#include "platform/win32/frame_menu.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

using win32::Message;

constexpr uint16_t kAboutCommand = 128;
constexpr uint16_t kCutCommand = 0x102;

// FrameProcedure fills this and the fixture's constructor empties it, because the tests of one
// process share it.
std::vector<uintptr_t> commands;

// An empty result means that the layer leaves the message alone, and DefWindowProc then answers
// it. Zero is a real answer and is passed on, which is why the optional is tested and not the
// value in it.
intptr_t PassToLayer(win32::Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    const auto result = TbDispatchWindowMessage(window, message, wParam, lParam);
    return result ? *result : win32::DefWindowProc(window, message, wParam, lParam);
}

intptr_t FrameProcedure(win32::Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    // Noted before the layer sees the message, so a command is recorded whatever the layer then
    // does with it.
    if (message == Message::Command) commands.push_back(wParam);
    return PassToLayer(window, message, wParam, lParam);
}

// Its windows cannot be pulled by the right edge, nor made taller than 250.
intptr_t DocumentProcedure(win32::Window* window, Message message, uintptr_t wParam,
                           intptr_t lParam) {
    // The layer answers first, so that the two changes below have the last word over its size
    // limits and its hit test.
    const intptr_t result = PassToLayer(window, message, wParam, lParam);
    // The limit counts the window's frame as well as its content: 273 leaves the 250 that
    // TheWindowProcedureLimitsSizing expects, the other 23 going to the frame.
    if (message == Message::GetSizeLimits)
        reinterpret_cast<win32::SizeLimits*>(lParam)->maximum.v = 273;
    // Turning the corner into the bottom edge lets a drag there change the height while the width
    // stays as it was.
    const bool onCorner = message == Message::HitTest && result == intptr_t(HitArea::BottomRight);
    return onCorner ? intptr_t(HitArea::Bottom) : result;
}

// False refuses a type: "styl" never reaches the clipboard through here, and the scrap test still
// reads it back from the layer.
bool ExchangeText(ClipboardRequest request, ClipboardExchange& exchange) {
    if (exchange.type != "TEXT"_code) return false;
    if (request == ClipboardRequest::Put)
        win32::SetClipboardData(win32::kTextFormat, exchange.data);
    if (request == ClipboardRequest::Get)
        exchange.size = win32::GetClipboardData(exchange.format)->size();
    return true;
}

class Layer : public DesktopTest {
protected:
    // The layer is shut down first so that TbInitLayer can start it anew on this frame. The
    // classes are registered before a window is made from them, and the frame and its client exist
    // before the layer is handed them.
    Layer() {
        TbShutdownLayer();
        commands.clear();
        win32::RegisterClass("Frame", FrameProcedure);
        win32::RegisterClass("Document", DocumentProcedure);
        win32::Menu* bar = win32::CreateMenu();
        win32::InsertMenuItem(bar, 0, {.text = "&Help", .submenu = win32::CreateMenu()});
        // The letter after & is the one that picks the item, so 'b' and not 'A' chooses About.
        // GetSubMenu fetches the empty menu that the line above put under Help.
        win32::InsertMenuItem(win32::GetSubMenu(bar, 0), 0, {"A&bout\tF1", kAboutCommand});

        frame =
            win32::CreateWindowEx({.className = "Frame", .rect = {0, 0, 600, 800}, .menu = bar});
        win32::Window* client = win32::CreateWindowEx({.className = win32::kMdiClientClass,
                                                       .style = win32::kVisibleStyle,
                                                       .rect = win32::GetClientRect(frame),
                                                       .parent = frame});
        EXPECT_EQ(
            TbInitLayer({.frame = frame,
                         .client = client,
                         .accelerators = {{VirtualKey::Shift, VirtualKey::Delete, kCutCommand}},
                         .clipboard = ExchangeText,
                         .mdiWindowClass = "Document"}),
            kNoError);
        // Semicolons part the items, "/" gives a key, "(" disables and "(-" is a dividing line.
        // "/\x1B!d" makes Recent the parent of the menu whose id is 'd', which a test must insert
        // itself if it wants the submenu.
        TbAppendMenu(file, "New/N;Open\xC9/O;Recent/\x1B!d;(-;(Save/S;Show Tips!\x12;(-;Quit/Q");
        TbInsertMenu(file, kAtEndOfMenuBar);
        TbDrawMenuBar();
    }

    win32::Window* frame = nullptr;
    // Member initialisers run before the constructor's body, so this menu is made before
    // TbShutdownLayer and is filled and inserted after it. It has to outlive that shutdown.
    MenuHandle file = TbNewMenu(2, "File");
};

TEST_F(Layer, NativeMenusAndAcceleratorsSendCommandsToTheFrame) {
    // The frame is 600 high and the menu bar takes 20 of it.
    EXPECT_EQ(win32::GetClientRect(frame), Rect(0, 0, 580, 800));
    // Title 1 is Help: the toolbox's File stands before the native menus. The choice becomes a
    // Command message to the frame, so TbMenuSelect has nothing to report.
    user::ChooseFromMenuBar(1, 'b');
    EXPECT_FALSE(TbMenuSelect(NextEvent(kMouseDownMask).where));
    user::HitKey(VirtualKey::Delete, kShiftKey);
    // Shift+Delete is in the accelerator table, so the key turns into kCutCommand and no key event
    // is left for the program.
    EXPECT_EQ(NextEvent(kKeyDownMask).what, EventKind::Null);
    EXPECT_EQ(commands, (std::vector<uintptr_t>{kAboutCommand, kCutCommand}));

    // A bar of the program's own is tracked without its hearing of the click.
    win32::Menu* usual = win32::GetMenu(frame);
    win32::Menu* other = win32::CreateMenu();
    win32::InsertMenuItem(other, 0, {.text = "Tools", .submenu = win32::CreateMenu()});
    win32::InsertMenuItem(win32::GetSubMenu(other, 0), 0, {"Pen", 7});
    win32::SetMenu(frame, other);
    // "Pen" has no & in it, so its first letter picks it. The input is played while NextEvent
    // waits, hence the look at commands comes after that call.
    user::ChooseFromMenuBar(0, 'p');
    EXPECT_EQ(NextEvent(kMouseDownMask).what, EventKind::Null);
    EXPECT_EQ(commands.back(), 7u);

    // The menu is destroyed while the frame still shows it. The top of the screen must then count
    // as desktop, not as a bar that is gone.
    win32::DestroyMenu(other);
    EXPECT_EQ(TbFindWindow({10, 10}).part, WindowPart::Desktop);
    win32::SetMenu(frame, usual);
    EXPECT_FALSE(MenuTitleRect(1).IsEmpty());
}

// Records what the items it draws are told, and gives them 40 by 30 pixels.
std::vector<win32::MeasureItemRecord> measured;
std::vector<win32::DrawItemRecord> drawn;

// The width and height are written through the reference, since the menu reads them from its own
// record. Both records are copied into the vectors because lParam points at data of the sender's.
intptr_t OwnerDrawing(win32::Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    if (message == Message::MeasureItem) {
        auto& record = *reinterpret_cast<win32::MeasureItemRecord*>(lParam);
        record.width = 40;
        record.height = 30;
        measured.push_back(record);
        return 1;
    }
    if (message == Message::DrawItem) {
        drawn.push_back(*reinterpret_cast<win32::DrawItemRecord*>(lParam));
        return 1;
    }
    return win32::DefWindowProc(window, message, wParam, lParam);
}

// The keys are queued before the menu opens, as TrackPopupMenuEx does not return until the menu
// closes. Down twice goes from no item to Alpha and then to item 2, which Return chooses.
TEST_F(Layer, APopUpMenuPostsItsChoiceAndLetsItsOwnerDrawItems) {
    win32::RegisterClass("Owner", OwnerDrawing);
    win32::Window* owner = win32::CreateWindowEx({.className = "Owner",
                                                  .style = win32::kChildStyle,
                                                  .rect = {0, 0, 10, 10},
                                                  .parent = frame});
    win32::Menu* menu = win32::CreateMenu();
    win32::InsertMenuItem(menu, 0, {"Alpha", 1});
    // The column break puts this item at the top of a second column. The value 77 must come back
    // unchanged in the measure record.
    win32::InsertMenuItem(menu, 1,
                          {.id = 2, .columnBreak = true, .ownerDrawn = true, .itemData = 77});
    win32::InsertMenuItem(menu, 2, {.text = "Gamma", .id = 3, .checked = true, .mixed = true});
    measured.clear();
    drawn.clear();
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    EXPECT_TRUE(win32::TrackPopupMenuEx(menu, {200, 100}, owner));
    uintptr_t id = 0;
    intptr_t unused = 0;
    // The choice is posted, not sent, so it waits in the owner's queue until PeekMessage removes
    // it.
    ASSERT_TRUE(win32::PeekMessage(owner, Message::Command, id, unused));
    EXPECT_EQ(id, 2u);
    EXPECT_FALSE(win32::PeekMessage(owner, Message::Command, id, unused)) << "taken out";

    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(measured[0].itemData, 77u);
    ASSERT_FALSE(drawn.empty());
    const win32::DrawItemRecord& last = drawn.back();
    EXPECT_TRUE(last.selected);
    // The rectangle is counted from the menu's own corner: its top is below 10 although the menu
    // opens at {200, 100}.
    EXPECT_EQ(last.rect.Height(), 30);
    EXPECT_GE(last.rect.left, 120) << "beside the first column";
    EXPECT_LT(last.rect.top, 10) << "at the top of its own column";

    // Left without a choice, nothing is posted.
    user::HitKey(VirtualKey::Escape);
    EXPECT_FALSE(win32::TrackPopupMenuEx(menu, {200, 100}, owner));
    EXPECT_FALSE(win32::PeekMessage(owner, Message::Command, id, unused));
    win32::DestroyMenu(menu);
}

TEST_F(Layer, TheWindowProcedureLimitsSizing) {
    const WindowPtr window = OpenWindow({100, 100, 300, 400});
    // The drag asks for 198 more each way, from a content 200 high and 300 wide. The height stops
    // at 250 and the width stays 300, well inside the 999 that the caller allows.
    user::Drag({{302, 402}, {500, 600}});
    EXPECT_EQ(TbGrowWindow(window, NextEvent(kMouseDownMask).where, {0, 0, 999, 999}),
              Point(250, 300));
}

TEST_F(Layer, DestroyingTheFrameClosesItsWindows) {
    // Static, so that the lambda can count without a capture, and set to zero because the value
    // would survive a repeated run.
    static int closed;
    closed = 0;
    OpenWindow({100, 100, 300, 400})->closeActions.push_back([](WindowPtr) { ++closed; });
    // This record is the caller's own storage, so it has to live until the frame's destruction has
    // taken its window off the list.
    WindowRecord storage;
    TbNewWindow(&storage, {50, 50, 90, 90}, "", true, kPlainBoxWindow, nullptr, false, 0);
    win32::DestroyWindow(frame);
    EXPECT_EQ(TbGetWindowList(), nullptr);
    EXPECT_EQ(closed, 1);
}

// The frame's own bar is the shared one; it ends with the frame even when the frame shows none
// then, and the next desktop shares a bar of its own.
TEST_F(Layer, TheSharedBarEndsWithTheFrameWhateverTheFrameShows) {
    EXPECT_TRUE(win32::BarShowsToolboxMenus());
    // A frame destroyed with no menu on it cannot lead to the bar, so the bar's end must not
    // depend on finding it there.
    win32::SetMenu(frame, nullptr);
    TbShutdownLayer();
    EXPECT_FALSE(win32::BarShowsToolboxMenus());
    TbInitMenus();
    EXPECT_TRUE(win32::BarShowsToolboxMenus());
}

TEST_F(Layer, TheScrapKeepsSeveralTypesAndFallsBackOnTheClipboard) {
    const int16_t count = TbInfoScrap().count;
    EXPECT_EQ(TbZeroScrap(), kNoError);
    EXPECT_EQ(TbPutScrap("TEXT"_code, AsBytes("words")), kNoError);
    EXPECT_EQ(TbPutScrap("styl"_code, AsBytes("abc")), kNoError);
    EXPECT_NE(TbInfoScrap().count, count);
    // The text went through ExchangeText on its way into the scrap, so it is on the clipboard as
    // well.
    EXPECT_EQ(AsText(*win32::GetClipboardData(win32::kTextFormat)), "words");

    const OwnedHandle data(TbNewHandle(100));
    // The handle starts at 100 bytes and is cut to the 3 that were stored; otherwise the next line
    // would read more than "abc".
    EXPECT_EQ(TbGetScrap(data.get(), "styl"_code), 3);
    EXPECT_EQ(AsText(HandleBytes(data.get())), "abc");

    EXPECT_EQ(TbZeroScrap(), kNoError);
    // With no handle, TbGetScrap reports just the length or the error. The 12 below is the length
    // of "from outside", found on the clipboard although the scrap was emptied.
    EXPECT_EQ(TbGetScrap(nullptr, "TEXT"_code), kNoSuchScrapType);
    win32::SetClipboardData(win32::kTextFormat, AsBytes("from outside"));
    EXPECT_EQ(TbGetScrap(nullptr, "TEXT"_code), 12);
}

// Also the picture to look at after changing the desktop's look: set $KZ_SCREENSHOTS.
TEST_F(Layer, MenusAndBalloonsLeaveTheWindowsAsTheyWere) {
    // The id has to be 'd', the letter that the fixture's Recent item names.
    const MenuHandle recent = TbNewMenu('d', "");
    TbAppendMenu(recent, "Orders<B;Invoices<I;Stock!\xA5");
    TbInsertMenu(recent, kAsSubmenu);
    OpenWindow({90, 200, 330, 560}, "Customers: 120 of 4,500");
    OpenWindow({480, 60, 540, 200}, "", kShadowBoxWindow);
    OpenWindow({470, 500, 560, 760}, "", kDialogBoxWindow);
    TbDrawGrowIcon(OpenWindow({220, 330, 430, 700}, "Entry for Orders"));
    OpenWindow({70, 620, 160, 760}, "Tools", kPaletteWindow);
    // Lets the windows be drawn before the picture that later ones are compared with.
    RunEventLoop();
    const Image before = CaptureScreen();

    TbSetBalloonHelp(true);
    TbShowBalloon("The date on which the order is to leave the warehouse, if all is in stock.",
                  {340, 60}, {330, 50, 350, 100});
    user::MoveTo({345, 70});
    user::Then([&] {
        EXPECT_TRUE(ChangedSince(before).Contains({360, 80}));
        SaveScreenshot("balloon");
    });
    // With rows 22 high, {80, 60} is on Recent, the third row of File, and opens its submenu.
    // {102, 200} is one row lower and inside the submenu, so the choice is its second item,
    // Invoices.
    user::Press(MenuTitleRect(0).Center());
    user::MoveTo({80, 60});
    user::MoveTo({102, 200});
    // Taken before the button is released, while both menus are still open.
    user::Then([] { SaveScreenshot("desktop"); });
    user::Release({102, 200});
    EXPECT_EQ(TbMenuSelect(NextEvent(kMouseDownMask).where), (MenuChoice{'d', 2}));
    EXPECT_TRUE(ChangedSince(before).IsEmpty());
}

}  // namespace
}  // namespace kz::test
