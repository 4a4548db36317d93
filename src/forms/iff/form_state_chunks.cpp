/*
 * Turns the payloads of a form's state chunks into structs and back, in the byte order that the
 * caller gives. The decoders pick a layout from the chunk's length, or stop where the bytes end
 * and leave defaults in the remaining fields; the encoders write just the newest, full layout. The
 * font list ties a form to this machine: decoding it looks up each name's local number, and
 * LocalFont then translates the numbers that font states carry as written.
 */
#include "forms/iff/form_state_chunks.h"

#include <algorithm>
#include <limits>

#include "forms/iff/iff.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

constexpr int32_t kOldDrawStateSize = 28;
constexpr uint32_t kStoredWhite = 0xFFFF00FF;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr size_t kMaximumName = 31;

Pattern ReadPattern(ByteReader& reader) {
    Pattern pattern;
    // An empty span from the reader leaves the pattern at its default.
    const ByteSpan rows = reader.Bytes(pattern.rows.size());
    if (!rows.empty()) std::copy(rows.begin(), rows.end(), pattern.rows.begin());
    return pattern;
}

// The eight classic colours by their code; an unknown code gives black.
uint32_t ClassicColourOfCode(uint16_t code) {
    return code < kClassicColours.size() ? kClassicColours[code] : kClassicColours[0];
}

// Applied to 32-bit colours only; the two-byte codes of older chunks go through the classic table
// instead.
uint32_t StoredColour(uint32_t colour) {
    return colour == kStoredWhite ? kWhite : colour;
}

}  // namespace

FormDrawState DecodeFormDrawState(ByteSpan chunk, ByteOrder order) {
    ByteReader reader(chunk, order);
    FormDrawState state;
    state.fill = ReadPattern(reader);
    state.pen = ReadPattern(reader);
    state.penWidth = reader.I16();
    state.penHeight = reader.I16();
    // Length alone tells the layouts apart. In a chunk of 28 to 31 bytes the colours are two-byte
    // codes at 20 and 22, so the filled byte comes from offset 24; in a full chunk it comes from
    // 28.
    if (chunk.size() < static_cast<size_t>(kFormDrawStateSize) &&
        chunk.size() >= static_cast<size_t>(kOldDrawStateSize)) {
        state.foreColor = ClassicColourOfCode(reader.U16());
        state.backColor = ClassicColourOfCode(reader.U16());
    } else {
        state.foreColor = StoredColour(reader.U32());
        state.backColor = StoredColour(reader.U32());
    }
    state.filled = reader.U8() != 0;
    state.framed = reader.U8() != 0;
    state.penMode = reader.U8();
    return state;
}

ByteVector EncodeFormDrawState(const FormDrawState& state, ByteOrder order) {
    ByteWriter writer(order);
    writer.Bytes(state.fill.rows);
    writer.Bytes(state.pen.rows);
    writer.I16(state.penWidth);
    writer.I16(state.penHeight);
    writer.U32(state.foreColor);
    writer.U32(state.backColor);
    writer.U8(state.filled ? 1 : 0);
    writer.U8(state.framed ? 1 : 0);
    writer.U8(state.penMode);
    // The reserved byte brings the chunk to 32 bytes. With 31 the decoder would take it for the
    // older layout and read the colours as codes.
    writer.U8(0);
    return writer.Take();
}

FormFontState DecodeFormFontState(ByteSpan chunk, ByteOrder order) {
    // Cutting the span to 12 bytes keeps anything after the known fields out of the reader.
    ByteReader reader(chunk.first(std::min<size_t>(chunk.size(), kFormFontStateSize)), order);
    FormFontState state;
    state.font = reader.I16();
    state.size = reader.I16();
    state.alignment = reader.I16();
    state.style = reader.I16();
    // Returning here keeps kNoStyleSheet and a line height of 0.
    if (chunk.size() <= kFormFontStateWithoutSheet) return state;
    state.styleSheet = reader.I16();
    state.lineHeight = reader.I16();
    return state;
}

ByteVector EncodeFormFontState(const FormFontState& state, ByteOrder order) {
    ByteWriter writer(order);
    for (const int16_t value : {state.font, state.size, state.alignment, state.style,
                                state.styleSheet, state.lineHeight}) {
        writer.I16(value);
    }
    return writer.Take();
}

FormProperties DecodeFormProperties(ByteSpan chunk, ByteOrder order, int16_t version,
                                    FormReader reader) {
    ByteReader bytes(chunk, order);
    FormProperties properties;
    // Asked before each read, so that a short chunk leaves a field's default in place.
    const auto fits = [&](size_t count) { return bytes.Remaining() >= count; };
    if (!fits(1)) return properties;
    properties.keepOrder = bytes.U8() != 0;
    if (!fits(sizeof(properties.flags))) return properties;
    properties.flags = bytes.U32();
    // A version 1 form that stores 0xFFFFFFFF gets 0xDEBD27FF; from version 2 on the value stays
    // whole.
    if (version < kFormVersionKeepingFlags) properties.flags &= FormProperties::kKnownFlags;

    // Past the flags, a form stores either everything up to the names or nothing.
    const int16_t unsized = reader == FormReader::Engine ? -5 : 0;
    // The engine's -5 is a margin beyond the objects, not a size. The maximums keep their default
    // of 32767.
    properties.minimumWidth = properties.minimumHeight = unsized;
    properties.width = properties.height = unsized;
    properties.resizable = properties.fixedWidth = properties.fixedHeight = false;
    // The order is that of the stream, with each maximum after its minimum. A 9-byte chunk has 4
    // bytes left here, which fill the minimum and maximum width; the other sizes stay as set
    // above.
    int16_t* const sizes[] = {&properties.minimumWidth,  &properties.maximumWidth,
                              &properties.minimumHeight, &properties.maximumHeight,
                              &properties.width,         &properties.height};
    for (int16_t* size : sizes) {
        if (!fits(sizeof(*size))) return properties;
        *size = bytes.I16();
    }
    bool* const flags[] = {&properties.resizable, &properties.fixedWidth, &properties.fixedHeight};
    for (bool* flag : flags) {
        if (!fits(1)) return properties;
        *flag = bytes.U8() != 0;
    }

    // Peeks at the length byte before reading: a name of 5 characters needs 6 bytes. The first
    // test must come first, since it keeps the index inside the chunk.
    if (!fits(1) || !fits(1 + size_t{chunk[bytes.Position()]})) return properties;
    const PStringView sizingObject = bytes.ReadPString();
    if (sizingObject.size() > kMaximumName) return properties;
    properties.sizingObject = sizingObject;
    if (!fits(1) || !fits(1 + size_t{chunk[bytes.Position()]})) return properties;
    // ReadPString consumes the whole stored title before the cut, so the look is read from the
    // right place even after a title of more than 31 characters.
    properties.title = bytes.ReadPString().substr(0, kMaximumName);
    if (!fits(sizeof(properties.look))) return properties;
    properties.look = bytes.I32();
    return properties;
}

ByteVector EncodeFormProperties(const FormProperties& properties, ByteOrder order) {
    ByteWriter writer(order);
    writer.U8(properties.keepOrder ? 1 : 0);
    writer.U32(properties.flags);
    // These sizes, and the flags below, must keep the order of the decoder's pointer arrays, as
    // nothing in the chunk labels them.
    for (const int16_t size :
         {properties.minimumWidth, properties.maximumWidth, properties.minimumHeight,
          properties.maximumHeight, properties.width, properties.height}) {
        writer.I16(size);
    }
    for (const bool flag : {properties.resizable, properties.fixedWidth, properties.fixedHeight}) {
        writer.U8(flag ? 1 : 0);
    }
    writer.WritePString(properties.sizingObject.View());
    writer.WritePString(properties.title.View());
    writer.I32(properties.look);
    return writer.Take();
}

FontMapList FontMapList::Decode(ByteSpan chunk, ByteOrder order) {
    ByteReader reader(chunk, order);
    FontMapList list;
    const int count = reader.I16();
    // A count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i) {
        Entry entry;
        entry.written = reader.I16();
        const PStringView name = reader.ReadPString();
        // A name of 6 characters takes 7 bytes with its length, so one more is skipped to reach
        // the next entry.
        if (IffStringIsPadded(name.size())) reader.Skip(1);
        // Tested before the entry is stored, so a cut-off entry is dropped and the whole ones
        // before it stay.
        if (!reader.Ok()) break;
        entry.name = name;
        entry.local = toolbox::GetFontNumber(entry.name.View());
        list.entries_.push_back(entry);
    }
    return list;
}

ByteVector FontMapList::Encode(ByteOrder order) const {
    ByteWriter writer(order);
    writer.I16(static_cast<int16_t>(entries_.size()));
    for (const Entry& entry : entries_) {
        // The number as written goes out, not the local one, which has a meaning on this machine
        // only.
        writer.I16(entry.written);
        writer.WritePString(entry.name.View());
        if (IffStringIsPadded(entry.name.size())) writer.U8(0);
    }
    return writer.Take();
}

void FontMapList::Add(int16_t font) {
    const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.written == font; });
    // The limit keeps the size within the signed 16-bit count that Encode writes.
    if (listed || entries_.size() >= std::numeric_limits<int16_t>::max()) return;
    // The font comes from this machine, so its written and local numbers are the same.
    Entry entry{.written = font, .name = toolbox::GetFontName(font), .local = font};
    entries_.push_back(entry);
}

// The first match wins if a decoded list holds a number twice, as Decode does not look for
// duplicates. A listed font whose name is unknown here gives 0, unlike an unlisted one.
int16_t FontMapList::LocalFont(int16_t written) const {
    for (const Entry& entry : entries_) {
        if (entry.written == written) return entry.local;
    }
    return written;
}

}  // namespace kz
