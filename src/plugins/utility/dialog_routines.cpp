// Routines that show something: the area's cursor and label, the system's message box, font and
// file dialogs, the package's picture window, a tip, and the bounds of a window.
#include <string>
#include <string_view>

#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/dialogs/dialogs.h"
#include "platform/win32/dialogs/file_dialogs.h"
#include "plugins/utility/routines.h"

namespace kz::utility {
namespace {

// Area events and answers of the cursor area.
constexpr int16_t kCursorEvent = KZAreaMouseMoved;
constexpr int16_t kLabelEvent = 26;
constexpr int32_t kLabelDrawn = 102;
constexpr int32_t kEventNotHandled = 112;
constexpr int kLabelFont = -3;
constexpr int kLabelInset = 2;
// Measured from the rectangle's top edge down to the text's baseline.
constexpr int kLabelBaseline = 12;

constexpr FourCharCode kVersionType = "vers"_code;
constexpr std::string_view kVersionResourceName = "Vellicant Version";
// The byte at this offset holds the length of the short version text, and the characters follow
// it.
constexpr size_t kShortVersionOffset = 6;
constexpr std::string_view kBuiltInVersion = "2.0.0b3";

constexpr ResourceId kAboutPicture = 18255;
constexpr int kBeepTicks = 3;
constexpr std::string_view kTipText = "A tip from the utility package";
constexpr size_t kLongestTitle = 79;

// Colour cursors first, then plain ones; the arrow when the name names neither.
void SetCursorByName(std::string_view name) {
    if (name.empty()) return toolbox::SetArrowCursor();
    // With loading off, the two lookups find a resource without reading its data, since only its
    // existence and id matter here. Loading must be on again before GetColorCursor or GetCursor,
    // which need the data, and before returning, because the switch affects later resource calls
    // too.
    toolbox::SetResourceLoading(false);
    const Handle colour = toolbox::GetNamedResource("crsr"_code, name);
    // Looked up only when there is no colour cursor, so a name that both types carry gives the
    // colour one.
    const Handle plain = colour != nullptr ? nullptr : toolbox::GetNamedResource("CURS"_code, name);
    toolbox::SetResourceLoading(true);
    if (colour != nullptr) {
        ColorCursor* cursor = toolbox::GetColorCursor(toolbox::GetResourceInfo(colour).id);
        toolbox::SetColorCursor(cursor);
        // GetColorCursor makes a new record at each call, so the record is given up here.
        // Otherwise each mouse event over the area would leave another one behind.
        toolbox::DisposeColorCursor(cursor);
        return;
    }
    // Unlike the colour cursor, this one belongs to its resource and is not disposed of. A cursor
    // that is not found or does not load leaves null, and the arrow is set instead.
    const Cursor* cursor =
        plain != nullptr ? toolbox::GetCursor(toolbox::GetResourceInfo(plain).id) : nullptr;
    toolbox::SetCursor(cursor != nullptr ? *cursor : ArrowCursor());
}

// Draws in the current port. For a rectangle with left 10 and top 40, the text starts at (12, 52).
void DrawAreaLabel(const Rect& rect, std::string_view text) {
    toolbox::EraseRect(rect);
    toolbox::FrameRect(rect);
    toolbox::SetTextFont(kLabelFont);
    toolbox::MoveTo(rect.left + kLabelInset, rect.top + kLabelBaseline);
    toolbox::DrawText(text);
}

}  // namespace

// An area routine: it sets the cursor that its name names while the mouse is over it, and shows
// that name as its label.
void CursorArea(const RoutineCall& call) {
    auto* event = static_cast<KZAreaEvent*>(call.Argument(0));
    const auto* bounds = static_cast<const KZRect*>(call.Argument(1));
    if (event == nullptr) return;
    const std::string name = call.String(2);
    int16_t what = 0;
    // Copying the bytes makes no demand on the record's alignment; the bounds and the answer are
    // handled the same way.
    std::memcpy(&what, &event->what, sizeof what);
    int32_t answer = kEventNotHandled;
    // Returns before the answer is stored, so a mouse event leaves the message field as it came.
    if (what == kCursorEvent) return SetCursorByName(name);
    // A label event without bounds draws nothing and is answered like an unknown event, with
    // kEventNotHandled.
    if (what == kLabelEvent && bounds != nullptr) {
        KZRect rect{};
        std::memcpy(&rect, bounds, sizeof rect);
        DrawAreaLabel(Rect(rect.top, rect.left, rect.bottom, rect.right), "Cursor: " + name);
        answer = kLabelDrawn;
    }
    std::memcpy(&event->message, &answer, sizeof answer);
}

void ShowMessageBox(const RoutineCall& call) {
    // Added to the style the caller gives, so 0x24 becomes 0x2024 and the program's other windows
    // wait until the box is answered.
    constexpr uint32_t kTaskModal = 0x2000;
    const auto style = static_cast<uint32_t>(call.Long(0)) + kTaskModal;
    call.AnswerNumber(
        static_cast<int32_t>(win32::MessageBox(call.String(1), call.String(2), style)));
}

void GetPackageVersion(const RoutineCall& call) {
    const Handle version = toolbox::GetNamedResource(kVersionType, kVersionResourceName);
    const std::span<uint8_t> bytes = HandleBytes(version);
    // The order matters: the size is checked against the offset before the length byte is read,
    // and then against the whole text. A length byte of 7 needs 6 + 1 + 7 = 14 bytes; a resource
    // of 13 gives the built-in version.
    if (version == nullptr || toolbox::ResourceError() != kNoError ||
        bytes.size() <= kShortVersionOffset ||
        bytes.size() < kShortVersionOffset + 1 + bytes[kShortVersionOffset]) {
        return call.AnswerString(kBuiltInVersion);
    }
    call.AnswerString({reinterpret_cast<const char*>(bytes.data()) + kShortVersionOffset + 1,
                       bytes[kShortVersionOffset]});
}

namespace {

// Centred on the screen, a little below the middle, and kept on it.
Rect CentreRectOnScreen(int width, int height) {
    constexpr int kBelowMiddle = 20;
    constexpr int kTopWhenTall = 30;
    constexpr int kLeftWhenWide = 5;
    // A newly opened port covers the whole screen, which is how the screen's size is found.
    // OpenPort also makes it the current port, so a caller has to keep its own port beforehand and
    // set the one it wants afterwards.
    Port screen;
    toolbox::OpenPort(screen);
    const Rect bounds = screen.portRect;
    int left = (bounds.right - bounds.left - width) / 2;
    // On a screen of 800 by 600, a 300 by 200 picture gets left 250 and top 200 + 20 = 220, and so
    // ends at 550 and 420.
    int top = (bounds.bottom - bounds.top - height) / 2 + kBelowMiddle;
    // Too tall a rectangle is cut, not just moved: height 590 on a 600 screen gives top 25 and
    // bottom 615, so it becomes top 30 with height 570.
    if (top + height > bounds.bottom) {
        top = kTopWhenTall;
        height = bounds.bottom - kTopWhenTall;
    }
    if (left + width > bounds.right) {
        left = kLeftWhenWide;
        width = bounds.right - kLeftWhenWide;
    }
    return Rect(top, left, top + height, left + width);
}

void DrawAboutLines() {
    constexpr int kTextLeft = 38;
    constexpr int kVersionLine = 72;
    constexpr int kCreditLine = 84;
    constexpr int kTextSize = 9;
    const int16_t font = toolbox::GetFontNumber("Verdana");
    // GetFontNumber answers 0 for a name it does not know, which selects the second font.
    toolbox::SetTextFont(font != 0 ? font : toolbox::GetFontNumber("MS Sans Serif"));
    toolbox::SetTextSize(kTextSize);
    toolbox::MoveTo(kTextLeft, kVersionLine);
    toolbox::DrawText("Version 2.0b3");
    toolbox::MoveTo(kTextLeft, kCreditLine);
    toolbox::DrawText("Routines for settings, texts and the desktop");
}

}  // namespace

// The package's picture in a window of its own, until a click or a key.
void ShowAboutBox(const RoutineCall&) {
    constexpr uint32_t kLongestSleep = 0xFFFFFFFF;
    constexpr int kNoPictureWidth = 0;
    constexpr int kNoPictureHeight = 20;
    toolbox::SetArrowCursor();
    // Set up before CentreRectOnScreen and SetPort change the current port.
    ScopedPort savedPort(toolbox::GetPort());
    const Handle picture = toolbox::GetPicture(kAboutPicture);
    const Rect frame = picture != nullptr ? PictureFrame(picture) : Rect();
    const Rect bounds = picture != nullptr
                            ? CentreRectOnScreen(frame.right - frame.left, frame.bottom - frame.top)
                            : CentreRectOnScreen(kNoPictureWidth, kNoPictureHeight);
    const WindowPtr window =
        toolbox::NewColorWindow(nullptr, bounds, "^0", WindowShown::Yes, kPlainBoxWindow,
                                kInFrontOfAll, CloseBox::Without, 0);
    // A missing picture is only signalled: the window still opens with the placeholder size and
    // waits for a click or key.
    if (picture == nullptr) toolbox::SystemBeep(kBeepTicks);
    if (window == nullptr) return;
    toolbox::SetPort(window);
    if (picture != nullptr) {
        toolbox::DrawPicture(picture, window->portRect);
        // With a picture attached, the window manager repaints the window from it when it is
        // uncovered.
        toolbox::SetWindowPicture(window, picture);
    }
    toolbox::ShowWindow(window);
    EventRecord event;
    do {
        // The lines are not part of the picture, so a repaint wipes them out. Each wait that ends
        // without a click or key draws them again.
        DrawAboutLines();
    } while (!toolbox::WaitNextEvent(kMouseDownMask | kKeyDownMask, event, kLongestSleep));
    // Drops what is still queued, so that further clicks or keys meant for the box do not reach
    // the program.
    toolbox::FlushEvents(kEveryEvent);
    // Detached before the window goes, because the picture is a resource and is released
    // separately below.
    toolbox::SetWindowPicture(window, nullptr);
    toolbox::DisposeWindow(window);
    if (picture != nullptr) toolbox::ReleaseResource(picture);
}

// The dialog starts from the font last chosen, under the name and size given.
void ChooseFontDialog(const RoutineCall& call) {
    // Kept between calls for whatever else a choice holds; the name and size are overwritten by
    // the parameters each time.
    static win32::FontChoice remembered;
    remembered.name = call.String(0);
    remembered.points = call.Long(1);
    const std::optional<win32::FontChoice> chosen = win32::ChooseFont(remembered);
    // Cancelling, or a name that cannot be written back, answers 0 and leaves the size parameter
    // alone.
    if (!chosen || !call.SetString(0, chosen->name)) return call.AnswerNumber(0);
    remembered = *chosen;
    call.SetLong(1, chosen->points);
    call.AnswerNumber(1);
}

namespace {

// The filter's last character separates its display names and patterns: "Texts|*.txt|".
std::vector<win32::FileFilter> FiltersOf(std::string_view text) {
    std::vector<win32::FileFilter> filters;
    if (text.empty()) return filters;
    const char separator = text.back();
    std::vector<std::string_view> parts;
    // The text ends with the separator, so each search succeeds and the last part ends just before
    // it. Two separators in a row give an empty part.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Parts are taken in pairs, and a name without a pattern is dropped: "Texts|*.txt|All|" gives
    // one filter.
    for (size_t at = 0; at + 1 < parts.size(); at += 2) {
        filters.push_back({std::string(parts[at]), std::string(parts[at + 1])});
    }
    return filters;
}

enum class FileDialogKind { Open, Save };

// The path chosen, or an empty one when the user cancelled.
std::string RunFileDialog(FileDialogKind kind, win32::FileDialog dialog) {
    dialog.title = dialog.title.substr(0, kLongestTitle);
    const win32::FileChoice choice = kind == FileDialogKind::Open ? win32::GetOpenFileName(dialog)
                                                                  : win32::GetSaveFileName(dialog);
    return choice.IsChosen() ? choice.path : std::string();
}

}  // namespace

// The answer carries nothing; the path tells whether a file was chosen.
void OpenFileDialog(const RoutineCall& call) {
    std::string extension = call.String(4);
    // The dialog gets the extension without its dot: ".txt" becomes "txt". Only one leading dot is
    // removed.
    if (extension.starts_with('.')) extension.erase(0, 1);
    const std::string path =
        RunFileDialog(FileDialogKind::Open, {.title = call.String(1),
                                             .filters = FiltersOf(call.String(0)),
                                             .fileName = call.Text(3),
                                             .initialFolder = call.Text(2),
                                             .defaultExtension = extension});
    // Written after a cancel too, so the parameter then becomes empty and its suggested name is
    // lost.
    call.SetText(3, path);
    call.AnswerNumber(path.empty() ? 0 : 1);
}

void SaveFileDialog(const RoutineCall& call) {
    // The suggested name comes from parameter 0 and the chosen path goes to parameter 3, so the
    // suggestion is kept.
    const std::string path = RunFileDialog(
        FileDialogKind::Save,
        {.title = call.String(1), .fileName = call.String(0), .initialFolder = call.Text(2)});
    call.SetText(3, path);
    call.AnswerNumber(path.empty() ? 0 : 1);
}

void ShowTestTip(const RoutineCall& call) {
    // Within each pair the parameters change places: 10, 20, 110, 40 fill the record as 20, 10,
    // 40, 110.
    KZRect rect{call.Integer(1), call.Integer(0), call.Integer(3), call.Integer(2)};
    KZEntryParamBlock block;
    CallEngine(KZEpShowTip, block, [&](KZEntryParamBlock& filled) {
        // The engine gets a reference to this local rectangle, which therefore has to live until
        // the call returns.
        filled.reference = KZAddressToSlot(&rect);
        // The text goes over as a length byte followed by its characters, here 30 and then 30
        // bytes.
        filled.alpha[0] = static_cast<uint8_t>(kTipText.size());
        std::memcpy(filled.alpha + 1, kTipText.data(), kTipText.size());
    });
    if (block.result != KZResultOk) toolbox::SystemBeep(kBeepTicks);
}

// The window's outline in global coordinates; -1, with the bounds left, for what is no window.
void GetWindowRectangle(const RoutineCall& call) {
    void* address = KZSlotToAddress(static_cast<uint32_t>(call.Long(0)));
    // The number comes from the caller, so it is checked to be a window before anything is read
    // through it.
    if (address == nullptr || !toolbox::IsWindow(address)) return call.AnswerNumber(-1);
    // The structure region takes in the title bar and borders, not just the content.
    const Rect bounds = static_cast<WindowPtr>(address)->structureRegion.Bounds();
    call.SetLong(1, bounds.left);
    call.SetLong(2, bounds.top);
    call.SetLong(3, bounds.right);
    call.SetLong(4, bounds.bottom);
    call.AnswerNumber(0);
}

}  // namespace kz::utility
