/*
 * Answers two gestures: a pop-up menu of the processes that have not ended, and a picture shown
 * for a typed word. The menu's position is turned back into a process number, and that process or
 * its front window is then brought forward. Typed characters gather in a shared string, which is
 * compared as a whole and so has to be cleared before a new attempt.
 */
#include "shell/processes/events/hidden_gestures.h"

#include <string>
#include <vector>

#include "foundation/resources.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_utilities.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_activation.h"

namespace kz {
namespace {

constexpr int16_t kProcessMenuId = 992;
constexpr int16_t kProcessMenuHeading = 3;
// The heading and the dividing line are items 1 and 2.
constexpr int kItemsBeforeProcesses = 2;
constexpr uint8_t kBulletMark = 165;
constexpr uint8_t kItalicStyle = 2;

constexpr std::string_view kPictureWord = "roots";
constexpr FourCharCode kPictureType = "ISO "_code;
constexpr ResourceId kPictureId = 254;

PString<20> TypedKeys;

// A process that fails this is still listed, but its item cannot be picked.
bool MayBeChosen(const ProcessRecord& record) {
    const ProcessKind kind = record.kind;
    return record.hasWindow && (kind >= ProcessKind::UserMode || kind == ProcessKind::Main ||
                                kind == ProcessKind::SerialPort || kind == ProcessKind::EventCall);
}

MenuItemData ProcessMenuItem(const ProcessRecord& record, ProcessNumber marked) {
    return {
        .text = "(" + std::to_string(record.number) + ") " + record.name.ToString(),
        .mark = record.number == marked ? kBulletMark : uint8_t{0},
        .style = record.hiddenFromMenu ? kItalicStyle : uint8_t{0},
        .enabled = MayBeChosen(record),
    };
}

// 0 when none is chosen.
ProcessNumber ChooseProcess(Point where, ProcessNumber marked) {
    const MenuHandle menu = toolbox::NewMenu(kProcessMenuId, "");
    if (menu == nullptr) return 0;
    const PString255 heading = GetIndStringCached(kProcessTextsList, kProcessMenuHeading);
    toolbox::AppendMenuItem(menu, {.text = heading.ToString(), .enabled = false});
    toolbox::AppendMenuItem(menu, {.text = "-", .enabled = false});
    // Ended processes are left out of the menu and of this list alike, so the two stay in step.
    std::vector<ProcessNumber> listed;
    for (const ProcessRecord* record : ProcessList) {
        if (record->ended) continue;
        toolbox::AppendMenuItem(menu, ProcessMenuItem(*record, marked));
        listed.push_back(record->number);
    }
    // PopUpMenuSelect needs the menu in the menu list; inserted as a submenu, it stays off the
    // menu bar.
    toolbox::InsertMenu(menu, kAsSubmenu);
    const int position =
        toolbox::PopUpMenuSelect(menu, where.v, where.h, 0).item - kItemsBeforeProcesses;
    // The menu leaves the menu list before it is disposed of, or the list would keep a dead
    // handle.
    toolbox::DeleteMenu(kProcessMenuId);
    toolbox::DisposeMenu(menu);
    // Item 3 gives position 1 and so listed[0]. With no choice the item is 0 and the position -2,
    // which answers 0.
    return position > 0 ? listed[static_cast<size_t>(position) - 1] : ProcessNumber{0};
}

void ShowPictureWhileShiftIsHeld(Handle picture) {
    const Rect frame = PictureFrame(picture);
    // The way from the picture's centre to the screen's, by which the frame is moved to centre the
    // window.
    const Point shift = toolbox::GetDeviceList()->bounds.Center() - frame.Center();
    SetNextWindowLayer(WindowLayer::Overlay);
    const WindowPtr window =
        toolbox::NewWindow(nullptr, frame.Moved(shift.h, shift.v), "", WindowShown::Yes,
                           kPlainBoxWindow, kInFrontOfAll, CloseBox::Without, 0);
    if (window == nullptr) return;
    {
        // The inner block ends the use of the window's port before the window is disposed of.
        const ScopedPort port(window);
        toolbox::DrawPicture(picture, window->portRect);
    }
    while (toolbox::GetKeys().IsDown(kShiftKeyCode)) {
    }
    toolbox::DisposeWindow(window);
}

void ShowHiddenPicture() {
    const Handle picture = toolbox::GetResource(kPictureType, kPictureId);
    if (picture == nullptr) return;
    // Its type is not one that is converted on loading, so it is converted in a copy.
    toolbox::DetachResource(picture);
    // On a handle that the Resource Manager still kept, a second showing would swap the same bytes
    // back.
    SwapPictureHeader(HandleBytes(picture));
    ShowPictureWhileShiftIsHeld(picture);
    toolbox::DisposeHandle(picture);
}

}  // namespace

void ShowProcessMenu(Point where, ProcessNumber clickedOwner) {
    const ProcessRecord* const chosen = FindLiveProcess(ChooseProcess(where, clickedOwner));
    if (chosen == nullptr) return;
    if (chosen->number != clickedOwner) {
        BringProcessToFront(chosen->number);
    } else if (toolbox::IsWindow(chosen->frontWindow)) {
        toolbox::SelectWindow(chosen->frontWindow);
    }
}

void NoteTypedKey(const EventRecord& event) {
    TypedKeys.Append(static_cast<char>(event.Character()));
    // Shift counts only on the key that completes the word. One stray character before it prevents
    // a match until the keys are forgotten.
    if ((event.modifiers & kShiftKey) != 0 && toolbox::EqualText(TypedKeys, kPictureWord)) {
        ShowHiddenPicture();
    }
}

void ForgetTypedKeys() {
    TypedKeys.Clear();
}

}  // namespace kz
