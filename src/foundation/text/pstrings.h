// The engine's operations on length-prefixed strings. Positions count from 1 and are brought into
// range. Whatever does not fit the destination is cut by bytes, so a caller that needs whole
// two-byte characters follows with PStrTruncate. A source may lie inside the destination.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

#include "platform/pstring.h"

namespace kz {

// `size` counts the length byte and limits the copy further; 0 or less copies nothing at all.
inline void PStrCopyMax(PStringView source, PStringRef destination, int size = 256) {
    if (size > 0) destination.Assign(source.substr(0, static_cast<size_t>(size) - 1));
}

// The `count` characters from position `start`, or as many as there are.
void PStrCopyRange(PStringRef destination, PStringView source, int start, int count);
void PStrSubstringMax(PStringRef destination, int size, PStringView source, int start, int count);

inline int16_t PStrLength(PStringView text) {
    return static_cast<int16_t>(text.size());
}

// By unsigned bytes: -1 or 1 at the first difference, otherwise the difference of the lengths.
int16_t PStrCompare(PStringView a, PStringView b);

// When `b` is the destination itself it stays whole, and `a` is cut instead.
void PStrConcat(PStringRef destination, PStringView a, PStringView b);
void PStrConcat3(PStringRef destination, PStringView a, PStringView b, PStringView c);
void PStrConcat4(PStringRef destination, PStringView a, PStringView b, PStringView c,
                 PStringView d);

template <typename T>
concept PStringPiece = std::same_as<T, char> || std::convertible_to<const T&, PStringView>;

// Joins strings and single characters: PStrJoin(path, folder, '\\', name).
template <PStringPiece... Pieces>
void PStrJoin(PStringRef destination, const Pieces&... pieces) {
    PString255 joined;
    const auto append = [&joined]<typename Piece>(const Piece& piece) {
        if constexpr (std::same_as<Piece, char>) {
            joined.Append(piece);
        } else {
            const PStringView text = piece;
            joined.Append(text);
        }
    };
    (append(pieces), ...);
    destination.Assign(joined);
}

// The target stays whole; the inserted text is cut to the room that is left.
void PStrInsert(PStringView inserted, PStringRef target, int position);
void PStrDelete(PStringRef text, int position, int count);

// The position of the first occurrence, or 0. An empty pattern is found at 1.
int16_t PStrPos(PStringView pattern, PStringView text);
// The same, but never from the middle of a two-byte character, and an empty pattern is not found.
int16_t PStrPosScript(PStringView pattern, PStringView text);

// Puts the replacement in the place of the first "^", if there is one.
void PStrReplaceCaret(PStringRef destination, PStringView pattern, PStringView replacement);

// Cuts to at most `maximum` bytes without splitting a two-byte character.
void PStrTruncate(PStringRef text, int maximum);

// Trims spaces and turns control characters, except in the last place, into "_".
void CleanNameText(PStringRef name);

// Between the two forms in one buffer. Text beyond 255 characters is dropped.
char* PStrToCStrInPlace(uint8_t* stored);
uint8_t* CStrToPStrInPlace(char* text);

bool CStrEqualsPStr(const char* cText, PStringView text);

// The characters alone, with neither length nor terminator.
void PStrCopyChars(PStringView text, void* buffer);
void CharsToPStr(const void* characters, PStringRef destination, int count);

// The significant bytes, most significant first: a four-character code gives its letters.
PString<5> LongToBytePString(int32_t value);

// Shows nothing; a place for a debugger's break point.
void DebugMessage(PStringView message);

}  // namespace kz
