/*
 * Builds the default colour tables and turns the eight classic colour numbers into colours. The
 * tables are made on the first request and then shared by later callers, who get them as const and
 * so can't alter one another's colours. The order of entries matters, since an indexed pixel
 * stores just a position in the table.
 */
#include "platform/graphics/color.h"

#include <initializer_list>

namespace kz {
namespace {

std::shared_ptr<const ColorTable> TableOf(std::initializer_list<Color> colors) {
    auto table = std::make_shared<ColorTable>();
    for (const Color color : colors) table->push_back(RGBColor::From(color));
    return table;
}

// A cube of six levels a channel, then ten more levels each of red, green, blue and grey.
std::shared_ptr<const ColorTable> EightBitTable() {
    constexpr Color kCubeLevels[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    // The multiples of 0x11 that the cube's levels skip, so no ramp entry repeats a cube colour.
    constexpr Color kRampLevels[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    auto table = std::make_shared<ColorTable>();
    for (const Color red : kCubeLevels) {
        for (const Color green : kCubeLevels) {
            for (const Color blue : kCubeLevels) {
                table->push_back(RGBColor::From(MakeColor(red, green, blue)));
            }
        }
    }
    // The cube has 6 * 6 * 6 = 216 colours. Without its black there are 215, and 40 ramp entries
    // and the final black bring the table to 256.
    table->pop_back();  // black goes last
    // Multiplying puts the level into each channel marked with a 1: 0x010101 * 0xEE is the grey
    // 0xEEEEEE.
    for (const Color channels : {0x010000, 0x000100, 0x000001, 0x010101}) {
        for (const Color level : kRampLevels) table->push_back(RGBColor::From(channels * level));
    }
    table->push_back(kBlackColor);
    return table;
}

}  // namespace

std::shared_ptr<const ColorTable> StandardColorTable(int depth) {
    static const auto oneBit = TableOf({kWhitePixel, kBlackPixel});
    static const auto twoBits = TableOf({kWhitePixel, 0xAAAAAA, 0x555555, kBlackPixel});
    static const auto fourBits = TableOf(
        {kWhitePixel, 0xFFFF00, 0xFF6600, 0xDD0000, 0xFF0099, 0x330099, 0x0000CC, 0x0099FF,
         0x00AA00, 0x006600, 0x663300, 0x996633, 0xC0C0C0, 0x808080, 0x404040, kBlackPixel});
    static const auto eightBits = EightBitTable();
    // A depth other than 1, 2 or 4 gets the 256-colour table.
    return depth == 1 ? oneBit : depth == 2 ? twoBits : depth == 4 ? fourBits : eightBits;
}

RGBColor ColorOf(ClassicColor color) {
    switch (color) {
        case ClassicColor::White: return kWhiteColor;
        case ClassicColor::Yellow: return RGBColor::From(0xFFFF00);
        case ClassicColor::Magenta: return RGBColor::From(0xFF00FF);
        case ClassicColor::Red: return RGBColor::From(0xFF0000);
        case ClassicColor::Cyan: return RGBColor::From(0x00FFFF);
        case ClassicColor::Green: return RGBColor::From(0x00FF00);
        case ClassicColor::Blue: return RGBColor::From(0x0000FF);
        default: return kBlackColor;
    }
}

}  // namespace kz
