// The palette commands of methods: the colour of a palette entry, and the entry nearest a colour.
// The palette is the package's own while the chart shows colour menus, else the 'pltt' resource
// 2000, else 'pltt' 0. Colours go to methods in the language's byte order (pattern_codes.h).
#include <cstdlib>
#include <optional>
#include <vector>

#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/pattern_codes.h"
#include "chart/document/chart_globals.h"
#include "chart/support/chart_platform.h"
#include "platform/toolbox/drawing/palettes.h"

namespace kz::chart {
namespace {

// The palette commands take no area.
struct PaletteIndexParameter {
    enum : int { kIndex = 1 };
};
struct NearestIndexParameter {
    enum : int { kColour = 1 };
};

constexpr int kPaletteResource = 2000;
constexpr int kSystemPaletteResource = 0;
// Larger than any distance of three bytes, so that the first entry always comes nearer.
constexpr int kFarthest = 1024;

using PaletteColours = std::vector<PackedColour>;

std::optional<PaletteColours> PaletteOfResource(int id) {
    const Palette palette = toolbox::GetNewPalette(id);
    if (!palette) return std::nullopt;
    PaletteColours colours;
    for (const RGBColor& entry : *palette) colours.push_back(PackedFromColour(entry));
    return colours;
}

// None when neither the package nor the resources have a palette.
std::optional<PaletteColours> CommandPalette(const ChartGlobals& globals) {
    if (!globals.palette.empty())
        return PaletteColours(globals.palette.begin(), globals.palette.end());
    if (auto colours = PaletteOfResource(kPaletteResource)) return colours;
    return PaletteOfResource(kSystemPaletteResource);
}

int ByteOf(PackedColour colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

int ByteDistance(int value) {
    return std::abs(value);
}

int ColourDistance(PackedColour first, PackedColour second) {
    int distance = 0;
    for (const int shift : {24, 16, 8})
        distance += ByteDistance(ByteOf(first, shift) - ByteOf(second, shift));
    return distance;
}

ResultCode PaletteEntryColour(const ChartGlobals& globals, int16_t index, PackedColour& colour) {
    const std::optional<PaletteColours> palette = CommandPalette(globals);
    if (!palette) return kNoPalette;
    if (index < 1 || index > static_cast<int>(palette->size())) return kBadPaletteIndex;
    colour = (*palette)[static_cast<size_t>(index - 1)];
    return kNoError;
}

ResultCode NearestPaletteEntry(const ChartGlobals& globals, PackedColour colour, int16_t& index) {
    const std::optional<PaletteColours> palette = CommandPalette(globals);
    if (!palette) return kNoPalette;
    if (palette->empty()) return kEmptyPalette;
    int best = kFarthest;
    for (size_t entry = 0; entry < palette->size() && best > 0; ++entry) {
        const int distance = ColourDistance(colour, (*palette)[entry]);
        if (distance >= best) continue;
        best = distance;
        index = static_cast<int16_t>(entry + 1);
    }
    return kNoError;
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode PaletteColour(CommandContext& command) {
    *command.result = kNoAnswer;
    PackedColour colour = 0;
    const ResultCode code = PaletteEntryColour(
        *CurrentGlobals(), command.Argument<int16_t>(PaletteIndexParameter::kIndex), colour);
    if (code == kNoError) *command.result = ColourToLanguage(static_cast<int32_t>(colour));
    return code;
}

ResultCode NearestPaletteIndex(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto colour = static_cast<PackedColour>(
        ColourFromLanguage(command.Argument<int32_t>(NearestIndexParameter::kColour)));
    int16_t index = 0;
    const ResultCode code = NearestPaletteEntry(*CurrentGlobals(), colour, index);
    if (code == kNoError) *command.result = index;
    return code;
}

}  // namespace kz::chart::commands
