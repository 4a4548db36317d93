/*
 * Paints a strip with an icon and up to four labelled lines in the part of the window's port that
 * lies above vertical coordinate 0. DrawInfoBanner selects the port, clips to the strip and erases
 * it before drawing anything. TextOfResource then supplies most of the values, and DrawLine places
 * each beside its label.
 */
#include <string>

#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "platform/byte_io.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {

namespace {

// The banner's labels, and the order in which their lines appear.
constexpr int16_t kBannerLabels = 166;
// These number the strings in the label list, not the rows: label 4 is drawn on row 2 and label 3
// on row 3, as the calls in DrawInfoBanner decide.
enum BannerLabel : int { kEngineLabel = 1, kLicenceLabel = 2, kModeLabel = 3, kStructureLabel = 4 };
constexpr int16_t kBannerIcon = 11036;
constexpr int16_t kEngineVersion = 2;
constexpr int16_t kStructureVersion = 1;
constexpr int16_t kLicence = 256;
// Where a version resource keeps its short version text, and a licence its holder.
constexpr size_t kTextOffset = 6;
constexpr int kTextLeft = 45;
constexpr int kFirstBaseline = 10;
constexpr int kLineSpacing = 16;
constexpr int16_t kBannerTextSize = 9;

// The length-prefixed text at byte 6 of a resource; nothing when the resource is missing or too
// short to hold it.
std::optional<std::string> TextOfResource(FourCharCode type, int16_t id) {
    const Handle resource = toolbox::GetResource(type, id);
    if (resource == nullptr || *resource == nullptr) return std::nullopt;
    const auto size = static_cast<size_t>(toolbox::GetHandleSize(resource));
    // Tested before the subtraction below, which is unsigned: a size of 4 less 6 would wrap round
    // to a huge length.
    if (size <= kTextOffset) return std::nullopt;
    ByteReader in({*resource + kTextOffset, size - kTextOffset});
    const PStringView text = in.ReadPString();
    if (!in.Ok()) return std::nullopt;
    // Copied out, so that the answer does not rely on the resource staying in memory.
    return std::string(text);
}

void DrawLine(int line, int label, std::string_view value) {
    // Row 0 has its baseline 10 below the banner's top and row 3 has it at 58; taking off the
    // banner's height moves both above 0.
    const int baseline = kFirstBaseline + line * kLineSpacing - kBannerHeight;
    toolbox::MoveTo(kTextLeft, baseline);
    toolbox::SetTextFace(kPlainFace);
    toolbox::DrawString(toolbox::GetIndexedString({kBannerLabels}, label));
    toolbox::SetTextFace(kBoldFace);
    // No move is needed: drawing the label left the pen at its end, where the bold value follows.
    toolbox::DrawText(value);
}

}  // namespace

void DrawInfoBanner(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!window.topBandShown || window.window == nullptr) return;
    const ScopedPort port(window.window);
    Rect banner = window.window->portRect;
    // Keeps only what lies above 0. A port whose top is 0 or more leaves an empty rectangle, and
    // nothing is drawn.
    banner.bottom = 0;
    if (banner.IsEmpty()) return;
    const ScopedDrawingState state;
    toolbox::ClipRect(banner);
    toolbox::EraseRect(banner);

    // The rule runs along row -1, the strip's last, and stops 15 short when there is a vertical
    // bar: at 485 for a right edge of 500.
    const int lineEnd = window.window->portRect.right - (ShowsVerticalBar(window) ? 15 : 0);
    toolbox::SetForegroundColor(RGBColor::From(0x808080));
    toolbox::ResetPen();
    toolbox::MoveTo(0, -1);
    toolbox::LineTo(lineEnd, -1);
    toolbox::SetForegroundColor(kBlackColor);

    // The icon covers 5 to 37 across, clear of the text at 45, so a missing icon leaves the lines
    // where they are.
    if (ColorIcon* icon = toolbox::GetColorIcon(kBannerIcon)) {
        const int top = 5 - kBannerHeight;
        toolbox::PlotColorIcon({static_cast<int16_t>(top), 5, static_cast<int16_t>(top + 32), 37},
                               icon);
        toolbox::DisposeColorIcon(icon);
    }

    toolbox::SetTextFont(1);
    toolbox::SetTextSize(kBannerTextSize);
    DrawLine(0, kEngineLabel, TextOfResource("vers"_code, kEngineVersion).value_or(""));
    const std::optional<std::string> licence = TextOfResource("XXKZ"_code, kLicence);
    DrawLine(1, kLicenceLabel, licence.value_or(""));
    // The structure's version needs both a readable licence and its own resource; otherwise row 2
    // stays blank and the mode line keeps row 3.
    if (licence) {
        if (const std::optional<std::string> structure =
                TextOfResource("vers"_code, kStructureVersion)) {
            DrawLine(2, kStructureLabel, *structure);
        }
    }
    DrawLine(3, kModeLabel, "");
}

}  // namespace kz
