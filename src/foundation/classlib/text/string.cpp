// The editing half of String: storage-independent operations over Units() and SetLength().
#include "foundation/classlib/text/string.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

const CharsetConverter& CurrentCharsetConverter() {
    if (TheCharsetConverter != nullptr) return *TheCharsetConverter;
    // Before the class library starts, or after it stops: the Roman code pages without tables.
    static const CharsetConverter* const fallback = [] {
        auto* converter = new CharsetConverter;
        DiscardResult(converter->SelectLanguage(win32::kEnglishUnitedStates),
                      "the Roman tables are built in, so English is always there");
        return converter;
    }();
    return *fallback;
}

namespace {

// Text in one encoding, owned.
struct OwnedUnits {
    std::vector<uint8_t> bytes;
    int32_t count = 0;
};

// The most units that converting `count` units into `target` may give.
int32_t RoomFor(const TextRun& text, TextEncoding target) {
    if (text.encoding == TextEncoding::Wide && target != TextEncoding::Wide) return 2 * text.count;
    return text.count;
}

OwnedUnits ConvertRun(const TextRun& text, TextEncoding target) {
    OwnedUnits result;
    const int32_t room = RoomFor(text, target);
    result.bytes.resize(static_cast<size_t>(room) * UnitSizeOf(target) + 2);
    if (text.count == 0) return result;
    if (text.encoding == target) {
        std::memcpy(result.bytes.data(), text.units, text.ByteCount());
        result.count = text.count;
        return result;
    }
    result.count = CurrentCharsetConverter().Convert(text, target, result.bytes.data(), room);
    return result;
}

}  // namespace

String& String::operator=(const String& other) {
    Assign(other);
    return *this;
}

StorageKind String::GetStorageKind() const {
    const bool growable = IsGrowable();
    switch (encoding_) {
        case Wide: return growable ? StorageKind::WideHandle : StorageKind::WideFixed;
        case Mac: return growable ? StorageKind::MacHandle : StorageKind::MacFixed;
        default: return growable ? StorageKind::WinHandle : StorageKind::WinFixed;
    }
}

TextEncoding String::CodePage(TextEncoding requested) const {
    if (requested == Mac) return Mac;
    if (requested == Own && encoding_ == Mac) return Mac;
    return Windows;
}

void String::Splice(int32_t offset, int32_t removed, TextRun text, Overflow overflow) {
    const int32_t length = GetLength();
    offset = std::clamp(offset, 0, length);
    removed = std::clamp(removed, 0, length - offset);
    const OwnedUnits inserted = ConvertRun(text, encoding_);
    const int64_t wanted = int64_t{length} - removed + inserted.count;
    if (wanted > capacity_ && overflow == Overflow::Refuse) return;
    const int32_t newLength = static_cast<int32_t>(std::min<int64_t>(wanted, capacity_));

    // The result is put together aside, so that the text may come from this string itself.
    const size_t unit = UnitSizeOf(encoding_);
    std::vector<uint8_t> result(static_cast<size_t>(newLength) * unit);
    const uint8_t* const old = Units();
    auto put = [&, at = size_t{0}](const uint8_t* from, size_t units) mutable {
        const size_t fitting = std::min(units, static_cast<size_t>(newLength) - at);
        if (fitting > 0) std::memcpy(result.data() + at * unit, from, fitting * unit);
        at += fitting;
    };
    put(old, static_cast<size_t>(offset));
    put(inserted.bytes.data(), static_cast<size_t>(inserted.count));
    put(old + static_cast<size_t>(offset + removed) * unit,
        static_cast<size_t>(length - offset - removed));
    if (!SetLength(newLength)) return;
    if (newLength > 0) std::memcpy(Units(), result.data(), result.size());
}

// Setting
// ------------------------------------------------------------------------------------------

void String::SetText(TextRun text) {
    Splice(0, GetLength(), text, Overflow::Cut);
    SetNull(false);
}

void String::Assign(const String& other) {
    if (other.IsNull()) {
        SetNull(true);
        return;
    }
    SetText(other.Run());
}

void String::SetCText(const char* text, TextEncoding codePage) {
    SetText(Bytes(text != nullptr ? std::string_view(text) : std::string_view(), codePage));
}

void String::SetChars(const char16_t* characters, int32_t start, int32_t count) {
    SetText({characters + std::max(start, 0), count, Wide});
}

void String::SetBytes(const void* bytes, int32_t start, int32_t count, TextEncoding codePage) {
    const TextEncoding source = codePage == Own && !IsUnicode() ? encoding_ : CodePage(codePage);
    SetText({static_cast<const uint8_t*>(bytes) + std::max(start, 0), count, source});
}

// Editing
// ------------------------------------------------------------------------------------------

void String::Append(TextRun text) {
    Splice(GetLength(), 0, text, Overflow::Cut);
}

void String::AppendCString(const char* text, TextEncoding codePage) {
    if (text != nullptr) Append(Bytes(text, codePage));
}

void String::InsertString(const String& other, int32_t index) {
    Splice(std::clamp(index, 1, GetLength() + 1) - 1, 0, other.Run(), Overflow::Cut);
}

void String::InsertChar(char16_t character, int32_t index) {
    if (index < 1 || index > GetLength() + 1) return;
    Splice(index - 1, 0, {&character, 1, Wide}, Overflow::Refuse);
}

void String::ReplaceChars(const String& other, int32_t index, int32_t count) {
    if (index < 1 || index > GetLength()) return;
    Splice(index - 1, count, other.Run(), Overflow::Refuse);
}

void String::DeleteChars(int32_t index, int32_t count) {
    if (index < 1 || index > GetLength()) return;
    Splice(index - 1, count, {}, Overflow::Cut);
}

void String::KeepChars(int32_t index, int32_t count) {
    const int32_t length = GetLength();
    if (length < index) {
        Clear();
        return;
    }
    index = std::max(index, 1);
    count = std::clamp(count, 0, length - index + 1);
    const std::vector<uint8_t> kept(Units() + (index - 1) * UnitSizeOf(encoding_),
                                    Units() + (index - 1 + count) * UnitSizeOf(encoding_));
    Splice(0, length, {kept.data(), count, encoding_}, Overflow::Cut);
}

char16_t String::GetCharAt(int32_t index) const {
    if (index < 1 || index > GetLength()) return 0;
    if (IsUnicode()) return reinterpret_cast<const char16_t*>(Units())[index - 1];
    const uint8_t byte = Units()[index - 1];
    const CharsetConverter& converter = CurrentCharsetConverter();
    return (IsMacCharset() ? converter.MacCharToWide(byte) : converter.WinCharToWide(byte))
        .value_or(0);
}

void String::SetCharAt(int32_t index, char16_t character) {
    if (index < 1 || index > GetLength()) return;
    if (IsUnicode()) {
        std::memcpy(Units() + 2 * (index - 1), &character, 2);
        return;
    }
    const CharsetConverter& converter = CurrentCharsetConverter();
    const auto byte =
        IsMacCharset() ? converter.WideCharToMac(character) : converter.WideCharToWin(character);
    if (byte) Units()[index - 1] = *byte;
}

void String::ToUpper(CaseTable table) {
    std::u16string text = ToWide();
    CurrentCharsetConverter().ToUpperWide(text.data(), static_cast<int32_t>(text.size()), table);
    if (IsUnicode()) {
        if (!text.empty()) std::memcpy(Units(), text.data(), 2 * text.size());
        return;
    }
    SetWideC(text);
}

void String::ToLower(CaseTable table) {
    std::u16string text = ToWide();
    CurrentCharsetConverter().ToLowerWide(text.data(), static_cast<int32_t>(text.size()), table);
    if (IsUnicode()) {
        if (!text.empty()) std::memcpy(Units(), text.data(), 2 * text.size());
        return;
    }
    SetWideC(text);
}

// Copying out
// --------------------------------------------------------------------------------------

std::string String::ToBytes(TextEncoding codePage) const {
    const TextEncoding target = codePage == Own && !IsUnicode() ? encoding_ : CodePage(codePage);
    const OwnedUnits converted = ConvertRun(Run(), target);
    return {reinterpret_cast<const char*>(converted.bytes.data()),
            static_cast<size_t>(converted.count)};
}

std::u16string String::ToWide() const {
    const OwnedUnits converted = ConvertRun(Run(), Wide);
    return {reinterpret_cast<const char16_t*>(converted.bytes.data()),
            static_cast<size_t>(converted.count)};
}

void String::GetPascal(PStringRef buffer, TextEncoding codePage) const {
    buffer.Assign(ToBytes(codePage));
}

void String::CopyToWide(std::span<char16_t> buffer) const {
    if (buffer.empty()) return;
    buffer[0] = static_cast<char16_t>(CopyCharsWide(buffer.subspan(1)));
}

void String::GetCString(std::span<char> buffer, TextEncoding codePage) const {
    if (buffer.empty()) return;
    buffer[CopyCharsAsBytes(buffer.first(buffer.size() - 1), codePage)] = 0;
}

void String::GetWideChars(std::span<char16_t> buffer) const {
    if (buffer.empty()) return;
    buffer[CopyCharsWide(buffer.first(buffer.size() - 1))] = 0;
}

int32_t String::CopyCharsAsBytes(std::span<char> buffer, TextEncoding codePage) const {
    const std::string text = ToBytes(codePage);
    return static_cast<int32_t>(text.copy(buffer.data(), buffer.size()));
}

int32_t String::CopyCharsWide(std::span<char16_t> buffer) const {
    const std::u16string text = ToWide();
    return static_cast<int32_t>(text.copy(buffer.data(), buffer.size()));
}

// Comparing and searching
// --------------------------------------------------------------------------

int32_t String::CompareWithRun(TextRun text, LetterCase letterCase) const {
    if (IsNull()) return -1;
    const OwnedUnits wide = ConvertRun(text, Wide);
    const std::u16string_view other(reinterpret_cast<const char16_t*>(wide.bytes.data()),
                                    static_cast<size_t>(wide.count));
    if (IsUnicode()) {
        const std::u16string_view own(reinterpret_cast<const char16_t*>(Units()),
                                      static_cast<size_t>(GetLength()));
        return CurrentCharsetConverter().CompareWide(own, other, letterCase);
    }
    return CurrentCharsetConverter().CompareWide(ToWide(), other, letterCase);
}

int32_t String::CompareWith(const String& other, LetterCase letterCase) const {
    if (other.IsNull()) return IsNull() ? 0 : 1;
    return CompareWithRun(other.Run(), letterCase);
}

int32_t String::CompareWithPString(PStringView text, TextEncoding codePage,
                                   LetterCase letterCase) const {
    return CompareWithRun({text, codePage == Mac ? Mac : Windows}, letterCase);
}

int32_t String::CompareWithCString(const char* text, TextEncoding codePage,
                                   LetterCase letterCase) const {
    const std::string_view bytes = text != nullptr ? std::string_view(text) : std::string_view();
    return CompareWithRun({bytes, codePage == Mac ? Mac : Windows}, letterCase);
}

int32_t String::CompareWithWideC(std::u16string_view text, LetterCase letterCase) const {
    return CompareWithRun(text, letterCase);
}

int32_t String::Find(const String& pattern, int32_t start, LetterCase letterCase) const {
    const std::u16string text = ToWide();
    const std::u16string wanted = pattern.ToWide();
    const int64_t length = static_cast<int64_t>(text.size());
    const int64_t width = static_cast<int64_t>(wanted.size());
    start = std::max(start, 1);
    if (length < start || length < start + width - 1) return 0;
    const CharsetConverter& converter = CurrentCharsetConverter();
    for (int64_t position = start; position <= length - width + 1; ++position) {
        const std::u16string_view candidate(text.data() + position - 1, static_cast<size_t>(width));
        if (converter.CompareWide(candidate, wanted, letterCase) == 0) {
            return static_cast<int32_t>(position);
        }
    }
    return 0;
}

int32_t String::ReplaceText(const String& pattern, const String& replacement, int32_t start,
                            int32_t maximum) {
    if (maximum <= 0) return 0;
    const int32_t patternLength = pattern.GetLength();
    const int32_t replacementLength = replacement.GetLength();
    for (int32_t made = 0; made < maximum; ++made) {
        const int32_t position = Find(pattern, start);
        if (position == 0) return 0;
        DeleteChars(position, patternLength);
        InsertString(replacement, position);
        start = position + replacementLength;
    }
    return start;
}

// The flat form
// ------------------------------------------------------------------------------------

const uint8_t* String::UnflattenFrom(const uint8_t* source, int32_t) {
    if (IsUnicode()) {
        char16_t count = 0;
        std::memcpy(&count, source, 2);
        count = std::min<char16_t>(count, kMaxPStringLength);
        std::u16string text(count, 0);
        std::memcpy(text.data(), source + 2, 2 * size_t{count});
        SetWideC(text);
    } else {
        SetPascalEnc(PStringView::At(source), Windows);
    }
    return source + GetFlatSize();
}

uint8_t* String::FlattenTo(uint8_t* destination, int32_t) const {
    if (IsUnicode()) {
        char16_t counted[kMaxPStringLength + 1];
        CopyToWide(counted);
        std::memcpy(destination, counted, 2 * (size_t{counted[0]} + 1));
    } else {
        PString255 text;
        GetPascal(text, Windows);
        std::memcpy(destination, text.Stored(), text.size() + 1);
    }
    return destination + GetFlatSize();
}

}  // namespace kz
