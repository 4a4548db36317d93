// The help resources of a styled text pane: text with its styles in one resource, in either of
// two forms. Both are read in the machine's byte order.
//
// The flat form is a memory image of a text record's text and style data:
//
//   offset    size     flat form
//   0         4        header: its high 16 bits are 1; the low 16 bits are not read
//   4         4        L, the text length
//   8         L        the text, padded to an even length
//   then      4        M, the size of the style record
//   then      M        the style record, padded to an even length (below)
//   then      4        O, the size of the style table
//   then      O        the style table: 18 bytes to a style (below)
//
//   style record: 0 i16 run count n; 2 i16 style count; 4 16 bytes not read;
//                 20 (n + 1) runs of i16 start and i16 style index, the last one at the end
//   style table entry: 0 i16 use count; 2 i16 line height; 4 i16 ascent; 6 i16 font;
//                      8 u8 face; 9 not read; 10 i16 size; 12 u16 red, green, blue
//
// The streamed form is a sequence of 32-bit values and byte runs:
//
//   'HECO', 128, S, S bytes of style scrap (text_styles.h), T, T bytes of text,
//   two values not read, the selection's start and end.
//
//   In a scrap entry whose byte after the face is not 0, that byte is the face.
//
// A header whose high half is 0 holds nothing. Anything cut short, a tag or version that is not
// the one above, or styles that do not fit the text, give what `ReadHelpText` says below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/text_styles.h"

namespace kz {

constexpr FourCharCode kHelpStreamTag = "HECO"_code;
constexpr int32_t kHelpStreamVersion = 128;

struct HelpText {
    std::string text;
    // Empty: the text takes the help style throughout.
    StyleRuns styles;
    std::optional<std::pair<int32_t, int32_t>> selection;
};

// Nothing for an empty header, a flat form of 4 bytes or less, a streamed form with another tag
// or version, or a text or style scrap cut short. A flat form whose style data is cut short or
// out of range keeps its text without styles.
std::optional<HelpText> ReadHelpText(ByteSpan bytes, ByteOrder order = kNativeOrder);
// The streamed form, for tests and tools.
ByteVector WriteHelpTextStream(const HelpText& help, ByteOrder order = kNativeOrder);

// Whether resources of the type are help resources.
bool IsHelpResourceType(FourCharCode type);

}  // namespace kz
