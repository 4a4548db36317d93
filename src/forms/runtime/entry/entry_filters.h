// Entry filters: a short pattern that fixes which characters may be typed into a field or variable
// and, optionally, the positions of the text with literal characters between them.
//
//   "!" c          c is the placeholder shown at the following positions (default "_")
//   "&" class      the allowed characters of the following positions; "~" class also upper-cases
//   class 9 A a @  digits; capitals; letters; letters and digits
//   class "..."    the listed characters: items split by ";", x-y a range, a leading "-" itself
//   "#"            one entry position
//   anything else  a literal, shown as it is
//
// A filter beginning with "|" names one of the structure's filters. A filter with classes but no
// position and no literal only restricts the characters. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

struct FormEventContext;

// A selection end past any entry's text: the end of the text.
constexpr int kEndOfText = 30000;

enum class FilterSegmentKind : uint8_t { Positions = 0, Literal = 1 };

// One run of positions or of literals in the shown text.
struct FilterSegment {
    FilterSegmentKind kind = FilterSegmentKind::Positions;
    int16_t first = 0;  // 0-based; -1 for the segment of a filter that only restricts characters
    int16_t last = 0;
    uint8_t placeholder = '_';
    uint8_t allowed[32] = {};  // member n in byte 31 - n / 8, bit n % 8
    uint8_t upperCase = 0;

    bool Allows(uint8_t character) const {
        return (allowed[31 - character / 8] >> (character % 8)) & 1;
    }
};

// The block that `FilterSegmentsHandle` names: the header, then `count` segments.
struct FilterSegmentsHeader {
    int16_t count = 0;
    // With positions: the current entry position. Without: the most characters that may be typed,
    // 0 for no limit but the general one.
    int16_t working = 0;
};

// Views over a segments handle; the handle may be null, which is a filter without positions. A
// segment past the count, and the header of a null handle, are null.
int16_t FilterSegmentCount(Handle segments);
FilterSegment* FilterSegmentAt(Handle segments, int index);
FilterSegmentsHeader* FilterHeader(Handle segments);
// True when the filter places the text at positions, with literals between them.
bool FilterHasPositions(Handle segments);

// The filter of the object's extras, a filter of the structure that it names put in its place;
// empty without extras or filter.
[[nodiscard]] std::string EntryFilterText(Handle extras);

// A new segments handle for the filter of the object's extras (null extras: no filter, count 0),
// and the text shown for an empty value. Null when memory runs out. The caller frees it with
// DisposeAndClear.
[[nodiscard]] Handle CompileEntryFilter(Handle extras, PString255& emptyTemplate);
// The same from the filter's own text.
[[nodiscard]] Handle CompileFilterText(std::string_view filter, PString255& emptyTemplate);

// Frees the handle and leaves the variable null.
void DisposeAndClear(Handle& handle);

// Shows a value in the entry's edit record: placed at the positions of the filter, or as the whole
// text without positions.
void SetFilteredText(std::string_view text, TextEditHandle edit, Handle segments);

// A click in the entry: with positions the caret goes to the nearest position that may be typed.
void ClickFilteredText(Point local, bool extend, TextEditHandle edit, Handle segments);
// Its second half: from the caret the edit record has, to the position clicked when it may be
// typed, the first position after a literal clicked, else the end of the text.
void MoveCaretToEntryPosition(TextEditHandle edit, Handle segments);

// Applies one typed key to the entry through its filter. A refused key beeps and changes nothing.
void FilterKey(uint8_t key, EventModifiers modifiers, TextEditHandle edit, Handle segments);

// Set by FilterKey when the last position was typed, so that the entry may move on.
extern bool EntryComplete;
// While set, SetFilteredText leaves the selection of a filter without positions alone.
extern bool KeepEntrySelection;

// Which text a value is converted from.
enum class FilteredTextUse : bool { WithoutLiterals, KeepLiterals };
// The text of the entry to convert: with positions only the characters typed at them, unless the
// value keeps its separators (dates and times).
[[nodiscard]] std::string GetFilteredText(TextEditHandle edit, Handle segments,
                                          FilteredTextUse use);

}  // namespace kz
