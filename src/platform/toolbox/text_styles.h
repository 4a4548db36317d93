// The styles of a text, and the form in which they are stored and put on the scrap.
//
// A style scrap is a 16-bit count and then 20 bytes for each run:
//
//    0  i32 start       6  i16 ascent    10  u8 face      12  i16 size
//    4  i16 height      8  i16 font      11  u8 unused    14  u16 red, green, blue
#pragma once

#include <optional>
#include <vector>

#include "platform/byte_io.h"
#include "platform/graphics/drawing_state.h"

namespace kz {

struct TextStyle {
    int16_t font = 0;
    TextFace face = kPlainFace;
    int16_t size = 0;
    RGBColor color = kBlackColor;

    TextState AsTextState() const { return {.font = font, .size = size, .face = face}; }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Which attributes a call means. A face alone is added to the text's own, unless it is plain.
using StyleMode = int16_t;
constexpr StyleMode kStyleFont = 1;
constexpr StyleMode kStyleFace = 2;
constexpr StyleMode kStyleSize = 4;
constexpr StyleMode kStyleColor = 8;
constexpr StyleMode kWholeStyle = 15;
constexpr StyleMode kAddToSize = 16;
constexpr StyleMode kToggleFace = 32;  // takes away a face that the whole selection has

struct StyleRun {
    int32_t start = 0;
    TextStyle style;
    // Filled in for a caller or a scrap; the layout measures the fonts itself.
    int16_t height = 0;
    int16_t ascent = 0;
};

// In order, the first starting at 0. Each lasts until the next.
using StyleRuns = std::vector<StyleRun>;

// In a handle a style scrap is in the machine's order.
ByteVector EncodeStyleScrap(const StyleRuns& runs, ByteOrder order = kNativeOrder);
// Nothing when it is cut short or its runs are out of order.
std::optional<StyleRuns> DecodeStyleScrap(ByteSpan bytes, ByteOrder order = kNativeOrder);

}  // namespace kz
