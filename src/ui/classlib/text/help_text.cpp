/*
 * Decodes a help resource into text, style runs and an optional selection, and writes the streamed
 * form. ReadHelpText looks at the high half of the first long and hands the reader to ReadFlat, or
 * rewinds it and hands it to ReadStream. Both take the lengths stored in the data through Counted,
 * so a bad length ends the read instead of running past the bytes. Text and styles fail
 * differently: without its text a help resource gives nothing, while styles of the flat form that
 * do not fit are dropped and the text is kept.
 */
#include "ui/classlib/text/help_text.h"

#include <algorithm>
#include <array>

namespace kz {

namespace {

// A help text opens with a long: the flat form's number in its high word, or the stream's tag. A
// high word of 0 is neither.
constexpr uint16_t kFlatForm = 1;
constexpr size_t kHeaderSize = 4;
constexpr size_t kStyleRecordRuns = 20;
constexpr size_t kRunSize = 4;
constexpr size_t kStyleTableEntry = 18;
constexpr size_t kScrapEntry = 20;
constexpr size_t kScrapFace = 10;

constexpr std::array<FourCharCode, 8> kNamedHelpTypes = {
    "MEHE"_code, "IHHE"_code, "GRHE"_code, "FOHE"_code,
    "FIHE"_code, "CCHE"_code, "BAHE"_code, "KZHE"_code,
};

// The bytes of a length read before them, or nothing when they are not all there.
std::optional<ByteSpan> Counted(ByteReader& reader, size_t count) {
    // Compared with what remains before anything is read: a stored length of 1000 with 10 bytes
    // left gives nothing and leaves the reader where it was.
    if (count > reader.Remaining()) return std::nullopt;
    return reader.Bytes(count);
}

// Runs from a style record and its table; nothing when a run or an index does not fit.
std::optional<StyleRuns> FlatStyles(ByteSpan record, ByteSpan table, size_t textLength,
                                    ByteOrder order) {
    ByteReader runs(record, order);
    const int16_t count = runs.I16();
    runs.Seek(kStyleRecordRuns);
    // Whole entries only: a table of 40 bytes holds 2 styles (36 bytes), so the indices 0 and 1
    // are taken and 2 is refused.
    const size_t styles = table.size() / kStyleTableEntry;
    if (count < 1 || !runs.Ok()) return std::nullopt;
    StyleRuns result;
    for (int16_t run = 0; run < count; ++run) {
        const int16_t start = runs.I16();
        const int16_t index = runs.I16();
        if (!runs.Ok() || start < 0 || index < 0 || static_cast<size_t>(index) >= styles)
            return std::nullopt;
        // A run that starts past the text ends the list without an error, but one that starts
        // exactly at the text's length is kept. The index check comes first, so a bad index fails
        // the whole list even in such a run.
        if (static_cast<size_t>(start) > textLength) break;
        // Starts must rise strictly and begin at 0, so that each character falls in one run; a
        // repeated start refuses all the styles.
        if (!result.empty() && start <= result.back().start) return std::nullopt;
        if (result.empty() && start != 0) return std::nullopt;
        ByteReader entry(table.subspan(static_cast<size_t>(index) * kStyleTableEntry), order);
        entry.Skip(2);
        StyleRun style;
        style.start = start;
        style.height = entry.I16();
        style.ascent = entry.I16();
        style.style.font = entry.I16();
        style.style.face = entry.U8();
        entry.Skip(1);
        style.style.size = entry.I16();
        style.style.color = {entry.U16(), entry.U16(), entry.U16()};
        result.push_back(style);
    }
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<HelpText> ReadFlat(ByteReader& reader) {
    HelpText help;
    const int32_t length = reader.I32();
    if (length < 0) return std::nullopt;
    const std::optional<ByteSpan> text = Counted(reader, static_cast<size_t>(length));
    if (!text) return std::nullopt;
    help.text.assign(text->begin(), text->end());
    // Skips the pad byte after an odd length: 5 bytes of text from offset 8 end at 13, and the
    // next size is read at 14.
    reader.AlignTo(2);
    const int32_t recordSize = reader.I32();
    const std::optional<ByteSpan> record =
        recordSize < 0 ? std::nullopt : Counted(reader, static_cast<size_t>(recordSize));
    reader.AlignTo(2);
    const int32_t tableSize = reader.I32();
    const std::optional<ByteSpan> table =
        tableSize < 0 ? std::nullopt : Counted(reader, static_cast<size_t>(tableSize));
    // Any failure in the style part only leaves `styles` empty; the text read above is still
    // returned.
    if (record && table && reader.Ok()) {
        if (auto runs = FlatStyles(*record, *table, help.text.size(), reader.Order()))
            help.styles = std::move(*runs);
    }
    return help;
}

std::optional<HelpText> ReadStream(ByteReader& reader) {
    if (reader.U32() != kHelpStreamTag || reader.I32() != kHelpStreamVersion) return std::nullopt;
    const int32_t scrapSize = reader.I32();
    if (scrapSize < 0) return std::nullopt;
    const std::optional<ByteSpan> scrap = Counted(reader, static_cast<size_t>(scrapSize));
    if (!scrap) return std::nullopt;
    // A copy, because the loop below rewrites face bytes and the input must stay as it is.
    ByteVector fixed(scrap->begin(), scrap->end());
    // The scrap is a 2-byte count followed by 20-byte entries with the face at offset 10, so the
    // faces are at 12, 32, 52 and so on. The bound keeps the byte after the face inside the scrap.
    for (size_t face = 2 + kScrapFace; face + 1 < fixed.size(); face += kScrapEntry) {
        if (fixed[face + 1] != 0) fixed[face] = fixed[face + 1];
    }
    const int32_t length = reader.I32();
    if (length < 0) return std::nullopt;
    const std::optional<ByteSpan> text = Counted(reader, static_cast<size_t>(length));
    if (!text || !reader.Ok()) return std::nullopt;
    HelpText help;
    help.text.assign(text->begin(), text->end());
    if (auto runs = DecodeStyleScrap(fixed, reader.Order())) help.styles = std::move(*runs);
    reader.Skip(8);
    const int32_t start = reader.I32();
    const int32_t end = reader.I32();
    // The selection is optional: a stream that ends before both values still gives its text and
    // styles.
    if (reader.Ok()) help.selection = std::make_pair(start, end);
    return help;
}

}  // namespace

std::optional<HelpText> ReadHelpText(ByteSpan bytes, ByteOrder order) {
    ByteReader reader(bytes, order);
    const uint32_t header = reader.U32();
    const uint16_t form = static_cast<uint16_t>(header >> 16);
    if (!reader.Ok() || form == 0) return std::nullopt;
    if (form == kFlatForm) {
        if (bytes.size() <= kHeaderSize) return std::nullopt;
        return ReadFlat(reader);
    }
    // The first long is the tag of the streamed form, and ReadStream checks it itself, so reading
    // starts over.
    reader.Seek(0);
    return ReadStream(reader);
}

ByteVector WriteHelpTextStream(const HelpText& help, ByteOrder order) {
    ByteWriter writer(order);
    writer.U32(kHelpStreamTag);
    writer.I32(kHelpStreamVersion);
    // Encoded before it is written, because its size goes in front of it.
    const ByteVector scrap = EncodeStyleScrap(help.styles, order);
    writer.I32(static_cast<int32_t>(scrap.size()));
    writer.Bytes(scrap);
    writer.I32(static_cast<int32_t>(help.text.size()));
    writer.Bytes(AsBytes(help.text));
    writer.I32(0);
    writer.I32(0);
    // A missing selection is written as 0, 0 and therefore reads back as a selection, not as none.
    const auto selection = help.selection.value_or(std::make_pair(0, 0));
    writer.I32(selection.first);
    writer.I32(selection.second);
    return writer.Take();
}

bool IsHelpResourceType(FourCharCode type) {
    const bool beginsWithHe = (type >> 24) == 'H' && ((type >> 16) & 0xFF) == 'E';
    return beginsWithHe || std::ranges::find(kNamedHelpTypes, type) != kNamedHelpTypes.end();
}

}  // namespace kz
