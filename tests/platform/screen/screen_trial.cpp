// A small program on the layer, for a test to drive on a real display: two overlapping windows,
// a menu bar, and a field of editable text in the front window.
//
// It tells what happens on standard output, one line at a time:
//   screen W H                 the size of the screen, once it is shown
//   title NAME H V             the middle of a menu title, in screen coordinates
//   field H V                  the top left corner of the field's text, in screen coordinates
//   window NAME LEFT TOP       after a window was dragged
//   command MENU ITEM          after a menu item was chosen
//   text UTF8 START END        after the field changed
//   print COPIES FIRST LAST    after both print dialogs were accepted
//   print cancelled            after either was cancelled
//   ready                      once all of that is shown and input is awaited
// It ends with 0 when asked to quit, and with 2 without a display.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/desktop/menus/menu_bar.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/clipboard.h"

namespace kz {
namespace {

constexpr int16_t kFileMenu = 1;
constexpr int16_t kEditMenu = 2;
constexpr int16_t kPaintMenu = 3;
constexpr int kQuitItem = 1, kPrintItem = 2;
constexpr int kCutItem = 1, kCopyItem = 2, kPasteItem = 3, kSelectAllItem = 4;
constexpr int kBlueItem = 1, kGreenItem = 2, kUnseenItem = 3;

constexpr Rect kFieldView{20, 20, 120, 300};
constexpr Rect kUnseenArea{100, 800, 120, 820};  // on the desktop, in screen coordinates

struct Trial {
    WindowPtr back = nullptr;
    WindowPtr front = nullptr;
    TextEditHandle field = nullptr;
    Color backColor = 0xE04040;  // the back window's paint, which its menu changes
    bool quit = false;
};
Trial trial;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The text passes to the host as the clipboard wants it, and comes back in Mac Roman.
bool ExchangeText(ClipboardRequest request, ClipboardExchange& exchange) {
    constexpr FourCharCode kText = "TEXT"_code;
    switch (request) {
        case ClipboardRequest::Put: {
            if (exchange.type != kText) return false;
            std::string text = MacToWindowsText(AsText(exchange.data));
            std::string lines;
            for (const char character : text)
                lines += character == '\r' ? std::string("\r\n") : std::string(1, character);
            lines.push_back('\0');
            win32::SetClipboardData(win32::kTextFormat, AsBytes(lines));
            return true;
        }
        case ClipboardRequest::Get: {
            if (exchange.format != win32::kTextFormat || exchange.type != kText) return false;
            const std::optional<ByteVector> data = win32::GetClipboardData(win32::kTextFormat);
            if (!data) return false;
            std::string text;
            for (const uint8_t byte : *data) {
                if (byte == 0) break;
                if (byte != '\n') text.push_back(static_cast<char>(byte));
            }
            text = WindowsToMacText(text);
            exchange.size = static_cast<int32_t>(text.size());
            if (exchange.destination != nullptr) {
                if (TbSetHandleSize(exchange.destination, exchange.size) != kNoError) return false;
                std::ranges::copy(text, reinterpret_cast<char*>(*exchange.destination));
            }
            return true;
        }
        case ClipboardRequest::Forget:
        case ClipboardRequest::Announce: return true;
    }
    return false;
}

void MakeMenus() {
    const auto add = [](int16_t id, PStringView title, PStringView items) {
        const MenuHandle menu = TbNewMenu(id, title);
        TbAppendMenu(menu, items);
        TbInsertMenu(menu, kAtEndOfMenuBar);
    };
    add(kFileMenu, "File", "Quit/Q;Print/P");
    add(kEditMenu, "Edit", "Cut/X;Copy/C;Paste/V;Select All/A");
    add(kPaintMenu, "Paint", "Blue/B;Green/G;Unseen/K");
    TbDrawMenuBar();
}

void DrawBack() {
    const ScopedPort port(trial.back);
    TbRGBForeColor(RGBColor::From(trial.backColor));
    TbPaintRect(trial.back->portRect);
    TbForeColor(ClassicColor::Black);
}

void DrawFront() {
    const ScopedPort port(trial.front);
    TbEraseRect(trial.front->portRect);
    TbFrameRect(kFieldView.Inset(-3, -3));
    TbTEUpdate(trial.front->portRect, trial.field);
}

// Changes pixels of the screen behind the drawing calls' back, where only a full refresh would
// show them, and then draws a square in the back window the ordinary way.
void PaintUnseen() {
    const Surface& screen = ScreenSurface();
    for (int v = kUnseenArea.top; v < kUnseenArea.bottom; ++v) {
        auto* row = reinterpret_cast<Color*>(screen.Row(v));
        std::fill(row + kUnseenArea.left, row + kUnseenArea.right, Color{0xFF00FF});
    }
    const ScopedPort port(trial.back);
    TbRGBForeColor(RGBColor::From(0xFFFF00));
    TbPaintRect({10, 10, 30, 30});
    TbForeColor(ClassicColor::Black);
}

void ReportText() {
    const TextEditRecord& record = **trial.field;
    Say("text " + MacRomanToUtf8(EditedText(trial.field)) + " " + std::to_string(record.selStart) +
        " " + std::to_string(record.selEnd));
}

void RunPrintDialogs() {
    const Handle record = TbNewHandleClear(kPrintRecordSize);
    TbPrDefault(record);
    if (TbPrStlDialog(record) && TbPrJobDialog(record)) {
        const PrintRecordFields fields = ReadPrintRecord(record);
        Say("print " + std::to_string(fields.copies) + " " + std::to_string(fields.firstPage) +
            " " + std::to_string(fields.lastPage));
    } else {
        Say("print cancelled");
    }
    TbDisposeHandle(record);
}

void Obey(MenuChoice choice) {
    TbHiliteMenu(0);
    if (!choice) return;
    const MenuHandle menu = TbGetMHandle(choice.menuId);
    Say("command " + std::string(TbGetMenuTitle(menu)) + " " +
        std::string(TbGetItem(menu, choice.item)));
    const ScopedPort port(trial.front);
    if (choice.menuId == kFileMenu && choice.item == kQuitItem) trial.quit = true;
    if (choice.menuId == kFileMenu && choice.item == kPrintItem) RunPrintDialogs();
    if (choice.menuId == kEditMenu) {
        if (choice.item == kCutItem) TbTECut(trial.field);
        if (choice.item == kCopyItem) TbTECopy(trial.field);
        if (choice.item == kPasteItem) TbTEPaste(trial.field);
        if (choice.item == kSelectAllItem) TbTESetSelect(0, kMaxEditLength, trial.field);
        ReportText();
    }
    if (choice.menuId == kPaintMenu && choice.item == kUnseenItem) PaintUnseen();
    if (choice.menuId == kPaintMenu && choice.item <= kGreenItem) {
        trial.backColor = choice.item == kBlueItem ? 0x3060D0 : 0x30A050;
        DrawBack();
    }
}

void HandleMouseDown(const EventRecord& event) {
    const auto [part, window] = TbFindWindow(event.where);
    switch (part) {
        case WindowPart::MenuBar: return Obey(TbMenuSelect(event.where));
        case WindowPart::Drag: {
            TbDragWindow(window, event.where);
            const Rect bounds = TbGetWindowBounds(window);
            Say("window " + std::string(TbGetWTitle(window)) + " " + std::to_string(bounds.left) +
                " " + std::to_string(bounds.top));
            return;
        }
        case WindowPart::Content: {
            if (window != TbFrontWindow()) return TbSelectWindow(window);
            if (window != trial.front) return;
            const ScopedPort port(trial.front);
            const Point local = TbGlobalToLocal(event.where);
            if (!kFieldView.Contains(local)) return;
            TbTEClick(local, (event.modifiers & kShiftKey) != 0, trial.field);
            return ReportText();
        }
        case WindowPart::GoAway:
            if (TbTrackGoAway(window, event.where)) trial.quit = true;
            return;
        default: return;
    }
}

void HandleKey(const EventRecord& event) {
    if (event.modifiers & kCommandKey) return Obey(TbMenuKey(event.Character()));
    if (TbFrontWindow() != trial.front) return;
    const ScopedPort port(trial.front);
    TbTEKeyWithModifiers(event.Character(), event.modifiers, trial.field);
    ReportText();
}

void HandleUpdate(WindowPtr window) {
    TbBeginUpdate(window);
    if (window == trial.back) DrawBack();
    if (window == trial.front) DrawFront();
    TbEndUpdate(window);
}

void HandleActivate(const EventRecord& event) {
    if (event.Window() != trial.front) return;
    const ScopedPort port(trial.front);
    if (event.modifiers & kActivating) {
        TbTEActivate(trial.field);
    } else {
        TbTEDeactivate(trial.field);
    }
}

void ReportLayout() {
    const Rect screen = TbGetWMgrPort()->portRect;
    Say("screen " + std::to_string(screen.Width()) + " " + std::to_string(screen.Height()));
    const std::vector<MenuHandle> menus = TbGetBarMenus();
    for (size_t index = 0; index < menus.size(); ++index) {
        const Point middle = MenuTitleRect(static_cast<int>(index)).Center();
        Say("title " + std::string(TbGetMenuTitle(menus[index])) + " " + std::to_string(middle.h) +
            " " + std::to_string(middle.v));
    }
    const ScopedPort port(trial.front);
    const Point field = TbLocalToGlobal(kFieldView.TopLeft());
    Say("field " + std::to_string(field.h) + " " + std::to_string(field.v));
}

int Run() {
    (void)TbInitLayer({.clipboard = ExchangeText});
    if (!ShowOwnDesktop("Screen trial")) return 2;
    MakeMenus();
    trial.back = TbNewCWindow(nullptr, {80, 60, 330, 460}, "Back", true, kZoomDocumentWindow,
                              kInFrontOfAll, true, 0);
    trial.front = TbNewCWindow(nullptr, {180, 300, 380, 660}, "Front", true, kZoomDocumentWindow,
                               kInFrontOfAll, true, 0);
    {
        const ScopedPort port(trial.front);
        TbTextFont(kSystemFont);
        TbTextSize(13);
        trial.field = TbTENew(kFieldView, kFieldView);
    }
    TbTEAutoView(true, trial.field);
    ReportLayout();

    bool announced = false;
    while (!trial.quit) {
        EventRecord event;
        TbWaitNextEvent(kEveryEvent, event, 6);
        switch (event.what) {
            case EventKind::MouseDown: HandleMouseDown(event); break;
            case EventKind::KeyDown:
            case EventKind::AutoKey: HandleKey(event); break;
            case EventKind::Update: HandleUpdate(event.Window()); break;
            case EventKind::Activate: HandleActivate(event); break;
            case EventKind::HighLevel:
                if (event.HighLevelId() == kQuitEventId) trial.quit = true;
                break;
            case EventKind::Null:
                if (!announced) Say("ready");
                announced = true;
                break;
            default: break;
        }
        const ScopedPort port(trial.front);
        TbTEIdle(trial.field);
    }
    TbTEDispose(trial.field);
    TbShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
