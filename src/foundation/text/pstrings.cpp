/*
 * Copies, joins, searches and edits length-prefixed strings. Positions and counts pass through
 * small helpers that turn them into valid offsets, so out-of-range arguments shorten the result
 * instead of failing. The joining functions, insertion included, go through PStrJoin, which builds
 * the result in a separate string first; that is why their sources may overlap the destination.
 * Operations that must respect two-byte characters ask ClassifyByte.
 */
#include "foundation/text/pstrings.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/bytes.h"
#include "foundation/text/characters.h"

namespace kz {

namespace {

// The offset of a position, which may be one past the end.
size_t OffsetOf(int position, size_t length) {
    // In a text of 5 characters, position 0 gives offset 0 and position 9 gives 5, which substr
    // still accepts.
    return std::min(static_cast<size_t>(std::max(position, 1) - 1), length);
}

size_t AtLeastZero(int count) {
    // A negative count cast directly would become enormous and select the whole rest of the text.
    return static_cast<size_t>(std::max(count, 0));
}

int16_t PositionOf(size_t offset) {
    return offset == std::string_view::npos ? 0 : static_cast<int16_t>(offset + 1);
}

bool IsSingleSpace(std::string_view text, size_t offset) {
    return text[offset] == ' ' && ClassifyByte(text, offset) == CharacterByte::Single;
}

}  // namespace

void PStrCopyRange(PStringRef destination, PStringView source, int start, int count) {
    destination.Assign(source.substr(OffsetOf(start, source.size()), AtLeastZero(count)));
}

void PStrSubstringMax(PStringRef destination, int size, PStringView source, int start, int count) {
    // A size of 32 leaves room for 31 characters after the length byte.
    if (size > 0) PStrCopyRange(destination, source, start, std::min(count, size - 1));
}

int16_t PStrCompare(PStringView a, PStringView b) {
    const size_t common = std::min(a.size(), b.size());
    const int order = a.substr(0, common).compare(b.substr(0, common));
    if (order != 0) return order < 0 ? -1 : 1;
    // "AB" against "ABCD" gives -2, so callers should test the sign and not compare with -1 or 1.
    return static_cast<int16_t>(PStrLength(a) - PStrLength(b));
}

void PStrConcat(PStringRef destination, PStringView a, PStringView b) {
    // The destination is recognised by its address and length. A plain join would put `a` first
    // and cut the end of `b` when space runs out.
    const bool prepending = b.data() == destination.data() && b.size() == destination.size();
    if (prepending) return PStrInsert(a, destination, 1);
    PStrJoin(destination, a, b);
}

void PStrConcat3(PStringRef destination, PStringView a, PStringView b, PStringView c) {
    PStrJoin(destination, a, b, c);
}

void PStrConcat4(PStringRef destination, PStringView a, PStringView b, PStringView c,
                 PStringView d) {
    PStrJoin(destination, a, b, c, d);
}

void PStrInsert(PStringView inserted, PStringRef target, int position) {
    const std::string_view text = target.View();
    const size_t offset = OffsetOf(position, text.size());
    // With a capacity of 31 and 28 characters present, only 3 characters are inserted. The pieces
    // still point into the target, which PStrJoin overwrites only at the end.
    PStrJoin(target, text.substr(0, offset), inserted.substr(0, target.capacity() - text.size()),
             text.substr(offset));
}

void PStrDelete(PStringRef text, int position, int count) {
    const size_t offset = OffsetOf(position, text.size());
    // Deleting 2 from position 3 of "abcdef" keeps "ab" and appends the tail "ef". The tail is
    // taken before the length shrinks, since it is a view of the same text.
    const std::string_view tail =
        text.View().substr(std::min(offset + AtLeastZero(count), text.size()));
    text.SetLength(offset);
    text.Append(tail);
}

int16_t PStrPos(PStringView pattern, PStringView text) {
    return PositionOf(text.find(pattern));
}

int16_t PStrPosScript(PStringView pattern, PStringView text) {
    if (pattern.empty()) return 0;
    const CharacterByte wanted = ClassifyByte(pattern, 0);
    size_t offset = text.find(pattern);
    // A hit counts only if its first byte plays the same part as the pattern's: a "^" does not
    // match the second half of a two-byte character.
    while (offset != text.npos && ClassifyByte(text, offset) != wanted) {
        offset = text.find(pattern, offset + 1);
    }
    return PositionOf(offset);
}

void PStrReplaceCaret(PStringRef destination, PStringView pattern, PStringView replacement) {
    const size_t caret = PStrPosScript("^", pattern);
    if (caret == 0) return destination.Assign(pattern);
    // For "Save ^?" the caret is 6: the first 5 characters, the replacement, then everything from
    // offset 6. Later carets stay.
    PStrJoin(destination, pattern.substr(0, caret - 1), replacement, pattern.substr(caret));
}

void PStrTruncate(PStringRef text, int maximum) {
    size_t length = AtLeastZero(maximum);
    // A text of exactly the maximum length is still examined, because an earlier cut by bytes may
    // have left half a character at its end.
    if (text.size() < length) return;
    if (length > 0 && ClassifyByte(text.View(), length - 1) == CharacterByte::First) --length;
    text.SetLength(length);
}

void CleanNameText(PStringRef name) {
    std::string_view text = name.View();
    while (!text.empty() && IsSingleSpace(text, 0)) text.remove_prefix(1);
    while (!text.empty() && IsSingleSpace(text, text.size() - 1)) text.remove_suffix(1);
    name.Assign(text);

    // Written as i + 1 because size() - 1 would wrap round for an empty name.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        const bool isControl = static_cast<uint8_t>(name[i]) < ' ';
        if (isControl && ClassifyByte(name.View(), i) == CharacterByte::Single) name[i] = '_';
    }
}

char* PStrToCStrInPlace(uint8_t* stored) {
    // Saved first, because the move overwrites the length byte. Both forms take one byte more than
    // the text, so the buffer need not grow.
    const uint8_t length = stored[0];
    BlockMoveFast(stored + 1, stored, length);
    stored[length] = 0;
    return reinterpret_cast<char*>(stored);
}

uint8_t* CStrToPStrInPlace(char* text) {
    auto* stored = reinterpret_cast<uint8_t*>(text);
    PStringRef(stored, kMaxPStringLength).Assign(text);
    return stored;
}

bool CStrEqualsPStr(const char* cText, PStringView text) {
    return text.compare(cText) == 0;
}

void PStrCopyChars(PStringView text, void* buffer) {
    CopyBytes(text.data(), buffer, PStrLength(text));
}

void CharsToPStr(const void* characters, PStringRef destination, int count) {
    destination.Assign({static_cast<const char*>(characters), AtLeastZero(count)});
}

PString<5> LongToBytePString(int32_t value) {
    PString<5> bytes;
    // Collects the lowest byte first, hence the reversal: 0x41424344 gives "DCBA", then "ABCD".
    // Zero gives an empty string.
    for (; value != 0; value /= 256) bytes.Append(static_cast<char>(value % 256));
    std::ranges::reverse(bytes);
    return bytes;
}

void DebugMessage(PStringView) {}

}  // namespace kz
