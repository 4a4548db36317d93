// The chunks of a stored form that set state for the objects after them: the drawing state
// ('DRAW'), the font state ('FONT'), the form's properties ('FLAG') and the list of the fonts its
// objects use ('FON#'). Each codec takes a whole chunk's payload in the stream's byte order; they
// never read past it and never fail, because older forms have shorter chunks.
//
//   'DRAW', 32 bytes (older forms: 28)         'FONT', 12 bytes (older forms: 8)
//   0   8  fill pattern                         0  2  font number, as written
//   8   8  pen pattern                          2  2  size in points
//   16  2  pen width                            4  2  alignment code
//   18  2  pen height                           6  2  style bits
//   20  4  foreground 0x00RRGGBB                8  2  style sheet, -1 for none
//          (28: 2 foreground, 2 background      10 2  that sheet's line height when written
//           codes of the eight classic colours)
//   24  4  background 0x00RRGGBB (28: flags)
//   28  1  filled   29  1  framed
//   30  1  pen mode 31  1  reserved, 0
//
//   'FLAG': keep-order byte, 32-bit form flags, six 16-bit sizes (minimum and maximum width,
//   minimum and maximum height, width, height), resizable, fixed-width and fixed-height bytes, the
//   sizing object's name and the window title (length-prefixed, at most 31), the 32-bit look.
//
//   'FON#': 16-bit count, then for each font its 16-bit number and its length-prefixed name, with
//   a zero byte after a name of even length so that every entry is even.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/byte_io.h"
#include "platform/graphics/color.h"
#include "platform/pstring.h"

namespace kz {

struct FormDrawState {
    Pattern fill;
    Pattern pen;
    int16_t penWidth = 0;
    int16_t penHeight = 0;
    uint32_t foreColor = 0;  // 0x00RRGGBB
    uint32_t backColor = 0;
    bool filled = false;
    bool framed = false;
    uint8_t penMode = 0;

    friend bool operator==(const FormDrawState&, const FormDrawState&) = default;
};

struct FormFontState {
    static constexpr int16_t kNoStyleSheet = -1;

    int16_t font = 0;
    int16_t size = 0;
    int16_t alignment = 0;
    int16_t style = 0;
    int16_t styleSheet = kNoStyleSheet;
    int16_t lineHeight = 0;

    friend bool operator==(const FormFontState&, const FormFontState&) = default;
};

// What a form says about its window.
struct FormProperties {
    static constexpr uint32_t kKnownFlags = 0xDEBD27FF;

    uint32_t flags = kKnownFlags;
    int16_t minimumWidth = 0;
    int16_t maximumWidth = 32767;
    int16_t minimumHeight = 0;
    int16_t maximumHeight = 32767;
    int16_t width = 0;       // 0 or negative: a right margin beyond the objects
    int16_t height = 0;      // 0 or negative: a bottom margin
    bool keepOrder = false;  // the document does not sort its objects by position before saving
    bool resizable = false;
    bool fixedWidth = true;
    bool fixedHeight = true;
    PString31 sizingObject;  // whose rectangle gives the window's size; empty for none
    PString31 title;
    int32_t look = 0;  // only the low 16 bits count

    friend bool operator==(const FormProperties&, const FormProperties&) = default;
};

// The engine's reader sizes a form that stores no sizes differently from the editor's.
enum class FormReader { Document, Engine };

constexpr int32_t kFormDrawStateSize = 32;
constexpr int32_t kFormFontStateSize = 12;
// The font state before forms had style sheets: font, size, alignment and style.
constexpr int32_t kFormFontStateWithoutSheet = 8;
// From this version of the form on, the properties keep every flag they are given.
constexpr int16_t kFormVersionKeepingFlags = 2;

// A colour stored as 0xFFFF00FF reads as white.
FormDrawState DecodeFormDrawState(ByteSpan chunk, ByteOrder order);
ByteVector EncodeFormDrawState(const FormDrawState& state, ByteOrder order);

// Up to kFormFontStateSize bytes; a chunk of kFormFontStateWithoutSheet or less has no style sheet.
FormFontState DecodeFormFontState(ByteSpan chunk, ByteOrder order);
ByteVector EncodeFormFontState(const FormFontState& state, ByteOrder order);

// Reads field by field until the chunk ends, leaving the rest as a form without sizes has them. In
// forms of a version below kFormVersionKeepingFlags the unknown flags are cleared. A sizing name of
// more than 31 characters clears the name and ends the reading; a longer title is cut.
FormProperties DecodeFormProperties(ByteSpan chunk, ByteOrder order, int16_t version,
                                    FormReader reader);
ByteVector EncodeFormProperties(const FormProperties& properties, ByteOrder order);

// The fonts of a form, by the numbers they had where it was written and the ones their names have
// here (0 for a name this machine lacks).
class FontMapList {
public:
    struct Entry {
        int16_t written = 0;
        PString63 name;
        int16_t local = 0;
    };

    // As many whole entries as the chunk holds.
    static FontMapList Decode(ByteSpan chunk, ByteOrder order);
    ByteVector Encode(ByteOrder order) const;

    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Takes the name from the font manager; a number already listed is not added again.
    void Add(int16_t font);
    // A number that is not listed stays as it is.
    int16_t LocalFont(int16_t written) const;
    void Remap(int16_t& font) const { font = LocalFont(font); }

private:
    std::vector<Entry> entries_;
};

}  // namespace kz
