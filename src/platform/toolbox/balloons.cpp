/*
 * Keeps at most one balloon window, in a file-level pointer, along with the area it belongs to.
 * Showing one wraps the text, sizes and places the window from the wrapped lines, paints into its
 * pixels and makes it visible last. Nothing is shown while help is off, and turning help off takes
 * the balloon down.
 */
#include "platform/toolbox/balloons.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer/internal.h"

namespace kz {
namespace {

constexpr int kWidestLine = 260;
constexpr int kLineHeight = 16;
constexpr int kPadding = 7;
constexpr int kDistanceFromTip = 14;

bool balloonsOn = false;
std::unique_ptr<DesktopWindow> balloon;
Rect balloonArea;

// Each word is measured with its trailing space or return. A word wider than a line is not broken
// but gets a line of its own. Empty text still gives one empty line.
std::vector<std::string> WrapLines(std::string_view text) {
    std::vector<std::string> lines(1);
    while (!text.empty()) {
        // With no separator left the search gives npos, which the minimum turns into the last
        // index, so the rest is one word.
        const size_t end = std::min(text.find_first_of(" \r"), text.size() - 1);
        const std::string word(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
        if (!lines.back().empty() && SystemTextWidth(lines.back() + word) > kWidestLine) {
            lines.emplace_back();
        }
        lines.back() += word.substr(0, word.find('\r'));
        if (word.ends_with('\r')) lines.emplace_back();
    }
    return lines;
}

}  // namespace

bool TbBalloonHelpOn() {
    return balloonsOn;
}

void TbSetBalloonHelp(bool on) {
    balloonsOn = on;
    if (!on) TbRemoveBalloon();
}

void TbShowBalloon(std::string_view text, Point tip, const Rect& hotArea) {
    if (!balloonsOn) return;
    const std::vector<std::string> lines = WrapLines(text);
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, SystemTextWidth(line));
    // A word that is too long cannot widen the balloon beyond 260 + 2 * 7 = 274.
    width = std::min(width, kWidestLine) + 2 * kPadding;
    const int height = static_cast<int>(lines.size()) * kLineHeight + 2 * kPadding;

    const Rect& screen = ScreenSurface().bounds;
    // The right limit is applied first, so a balloon wider than the screen still starts at 1.
    const int left = std::max(std::min<int>(tip.h, screen.right - width - 1), 1);
    int top = tip.v + kDistanceFromTip;
    // Two lines are 2 * 16 + 2 * 7 = 46 high: with the tip at 100 they span 114 to 160, or 40 to
    // 86 once flipped above it.
    if (top + height > screen.bottom) top = tip.v - kDistanceFromTip - height;

    balloonArea = hotArea;
    balloon = std::make_unique<DesktopWindow>(FrameStyle{FrameKind::Rounded},
                                              Rect(top, left, top + height, left + width),
                                              StackLevel::Overlay);
    const Painter painter(balloon->Pixels());
    painter.Fill(balloon->Pixels().bounds, TbGetSysColorRGB(SystemColor::TipBackground).Packed());
    Rect box(kPadding, kPadding, kPadding + kLineHeight, width - kPadding);
    for (const std::string& line : lines) {
        painter.Text(line, box, Painter::Align::Left, theme::kText);
        box = box.Moved(0, kLineHeight);
    }
    balloon->SetVisible(true);
}

void TbRemoveBalloon() {
    balloon.reset();
}

void RemoveBalloonUnlessAt(Point mouse) {
    if (!balloonArea.Contains(mouse)) TbRemoveBalloon();
}

}  // namespace kz
