/*
 * Shows the clipboard's picture, or else its text, in a single window. OpenWindow holds that
 * window, and ShownScrapCount the scrap count that its contents were last matched to.
 * RefreshClipboardWindow compares this count with the current one and only invalidates; the
 * drawing happens later, in DrawClipboardWindow, which fetches the data afresh each time.
 */
#include "shell/windows/clipboard_window.h"

#include "foundation/resources.h"
#include "foundation/window/drawing.h"
#include "foundation/window/windows.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "shell/processes/process_number.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {
namespace {

constexpr Rect kClipboardPlace{50, 50, 250, 400};
constexpr int16_t kTitleList = 71;
constexpr int16_t kTitleItem = 6;
constexpr int32_t kClipboardReference = 2047;
// The grow box's strips are left alone.
constexpr int kScrollBarWidth = 16;
constexpr int32_t kLongestShownText = 32700;
constexpr int kTextSize = 12;

WindowPtr OpenWindow = nullptr;
int16_t ShownScrapCount = 0;

// The scrap's data of that type, or null.
OwnedHandle ScrapData(FourCharCode type) {
    OwnedHandle data(toolbox::NewHandle(0));
    // GetScrap fills the empty handle. A negative result means failure, and the handle is then
    // freed on return; otherwise it passes to the caller.
    if (!data || toolbox::GetScrap(data.get(), type) < 0) return nullptr;
    return data;
}

// Line by line from the top left, as far as the area reaches.
void DrawText(Handle text, const Rect& area) {
    const std::span<uint8_t> bytes = HandleBytes(text);
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()),
                          std::min<size_t>(bytes.size(), kLongestShownText));
    toolbox::SetTextFont(0);
    toolbox::SetTextSize(kTextSize);
    toolbox::SetTextFace(0);
    const FontInfo font = toolbox::GetFontInfo();
    // The test uses the top of the line, so a last line that fits only in part is still drawn and
    // cut off by the caller's clip.
    for (int baseline = area.top + font.ascent;
         !rest.empty() && baseline - font.ascent < area.bottom; baseline += font.LineHeight()) {
        // Without a line break the rest is one line. For "ab\rc" the first pass draws ab and drops
        // 3 bytes; the second draws c, and the minimum below keeps it from dropping more than the
        // 1 byte left.
        const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        toolbox::MoveTo(area.left + 4, baseline);
        toolbox::DrawText(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

}  // namespace

WindowRecord* ClipboardWindow() {
    return OpenWindow;
}

void ShowClipboardWindow() {
    if (OpenWindow != nullptr && toolbox::IsWindow(OpenWindow)) {
        toolbox::SelectWindow(OpenWindow);
        SetWindowProcess(OpenWindow, CurrentProcessNumber);
        ActivateWindow(OpenWindow);
        return;
    }
    const int16_t definition = ZoomTrackingEnabled ? kZoomDocumentWindow : kDocumentWindow;
    OpenWindow = toolbox::NewColorWindow(
        nullptr, kClipboardPlace, GetIndStringCached(kTitleList, kTitleItem), WindowShown::Yes,
        definition, kInFrontOfAll, CloseBox::With, kClipboardReference);
    // Noted now, so that the next refresh does not ask for a second drawing of the same contents.
    ShownScrapCount = toolbox::GetScrapInfo().count;
}

void CloseClipboardWindow() {
    // Cleared before the disposal, so that ClipboardWindow already answers null while the window
    // goes away.
    const WindowPtr window = std::exchange(OpenWindow, nullptr);
    if (window != nullptr && toolbox::IsWindow(window)) toolbox::DisposeWindow(window);
    toolbox::SetPort(nullptr);
}

void DrawClipboardWindow() {
    if (OpenWindow == nullptr) return;
    const ScopedPort port(OpenWindow);
    const ScopedDrawingState state;
    const Rect whole = OpenWindow->portRect;
    toolbox::EraseRect(whole);
    const Rect shown(whole.top, whole.left, whole.bottom - kScrollBarWidth,
                     whole.right - kScrollBarWidth);
    {
        // This clip ends with the block, so it does not cut off the grow icon, which lies outside
        // the shown area.
        const ScopedClip clip{Region(shown)};
        if (const OwnedHandle picture = ScrapData("PICT"_code)) {
            // The picture is moved without scaling: a frame whose top left corner is at 40 down
            // and 100 across is shifted until that corner meets the shown area's.
            const Rect frame = PictureFrame(picture.get());
            DrawPictureInRect(picture.get(),
                              frame.Moved(shown.left - frame.left, shown.top - frame.top));
        } else if (const OwnedHandle text = ScrapData("TEXT"_code)) {
            DrawText(text.get(), shown);
        }
    }
    toolbox::DrawGrowIcon(OpenWindow);
}

void RefreshClipboardWindow() {
    if (OpenWindow == nullptr) return;
    // Another program's copy changes the count only once the host's clipboard has been looked at,
    // and the host does not say when that is due.
    toolbox::ClipboardChanged();
    const int16_t count = toolbox::GetScrapInfo().count;
    if (count == ShownScrapCount) return;
    ShownScrapCount = count;
    const ScopedPort port(OpenWindow);
    toolbox::InvalidateRect(OpenWindow->portRect);
}

}  // namespace kz
