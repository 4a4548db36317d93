/*
 * Turns an entry filter's pattern into a block of segments and runs the text of an entry through
 * it. CompileFilterText builds the block and the template shown for an empty value;
 * SetFilteredText then places a value, FilterKey and ClickFilteredText handle keys and clicks, and
 * GetFilteredText reads the value back. FilterHasPositions splits most of this into two modes:
 * with positions, the text keeps the template's length and characters are overwritten in place;
 * without them, the edit record works as usual and the filter restricts what is typed. The
 * header's `working` changes meaning with the mode, and with positions it is set together with the
 * selection. The template must be in the edit record before SetFilteredText fills positions.
 */
#include "forms/runtime/entry/entry_filters.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/text/characters.h"
#include "foundation/window/object_extras.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/script.h"

namespace kz {

// Raised here and never lowered here, so whoever reads it after a key has to clear it before that
// key.
bool EntryComplete = false;
bool KeepEntrySelection = false;

namespace {

// Stands in when the header's `working` is 0; with positions the template bounds the length
// instead.
constexpr int kGeneralCharacterLimit = 32700;

// These keys must get past the set of allowed characters, or a class of digits would stop the user
// from erasing or moving. The range test counts on the codes of the arrow keys lying side by side
// from left to down.
bool IsMovementKey(uint8_t key) {
    return key == key::kBackspace || (key >= key::kLeft && key <= key::kDown);
}

void AddCharacter(FilterSegment& set, uint8_t character) {
    // The bytes run backwards: '0' is 48, so it is bit 0 of byte 31 - 6 = 25, and '9' is 57, bit 1
    // of byte 24. FilterSegment::Allows reads the same layout, so the two must change together.
    set.allowed[31 - character / 8] |= static_cast<uint8_t>(1u << (character % 8));
}
void AddRange(FilterSegment& set, uint8_t low, uint8_t high) {
    // The counter is an int because a uint8_t could never pass a `high` of 255 and the loop would
    // not end. A range written backwards, such as "z-a", adds nothing.
    for (int character = low; character <= high; ++character) {
        AddCharacter(set, static_cast<uint8_t>(character));
    }
}
void ClearSet(FilterSegment& set) {
    std::fill(std::begin(set.allowed), std::end(set.allowed), uint8_t{0});
}

// An item of a class written "a-z" stands for the characters from its first to its last.
bool IsCharacterRange(std::string_view item) {
    constexpr std::string_view kRangeShape = "a-z";
    // The shape alone decides, so any three characters with "-" in the middle are a range. "a-"
    // has two characters and stands for "a" and "-" themselves.
    return item.size() == kRangeShape.size() && item[1] == '-';
}

// Reads the class after "&" or "~" at `text[at]`, and answers where the filter goes on.
size_t ReadCharacterClass(std::string_view text, size_t at, FilterSegment& current) {
    // A filter that ends right after "&" or "~" names no class, so the set stays as it was.
    if (at >= text.size()) return at;
    const char kind = text[at];
    switch (kind) {
        case '9':
            // A class replaces the set instead of adding to it: the set starts with every
            // character allowed, and after "&9&A" only capitals are left.
            ClearSet(current);
            AddRange(current, '0', '9');
            return at + 1;
        case 'A':
            ClearSet(current);
            AddRange(current, 'A', 'Z');
            return at + 1;
        case 'a':
            ClearSet(current);
            AddRange(current, 'A', 'Z');
            AddRange(current, 'a', 'z');
            return at + 1;
        case '@':
            ClearSet(current);
            AddRange(current, '0', '9');
            AddRange(current, 'A', 'Z');
            AddRange(current, 'a', 'z');
            return at + 1;
        case '"': {
            // For "a-f;-;xyz" in quotes, the first item adds a to f, the second the hyphen, and
            // the third the three characters x, y and z.
            ClearSet(current);
            size_t end = text.find('"', at + 1);
            // Without a closing quote the list takes the rest of the filter.
            if (end == std::string_view::npos) end = text.size();
            std::string_view items = text.substr(at + 1, end - at - 1);
            while (!items.empty()) {
                const size_t split = items.find(';');
                std::string_view item = items.substr(0, split);
                items =
                    split == std::string_view::npos ? std::string_view{} : items.substr(split + 1);
                // The leading hyphen comes off before the test for a range: "-a-z" has four
                // characters and would otherwise add just "-", "a" and "z" instead of the hyphen
                // and the whole alphabet.
                if (!item.empty() && item.front() == '-') {
                    AddCharacter(current, '-');
                    item.remove_prefix(1);
                }
                if (IsCharacterRange(item)) {
                    AddRange(current, static_cast<uint8_t>(item[0]), static_cast<uint8_t>(item[2]));
                    continue;
                }
                for (const char character : item) {
                    AddCharacter(current, static_cast<uint8_t>(character));
                }
            }
            // Goes on behind the closing quote, or at the end of the filter when there is none;
            // otherwise the quote would be read as a literal.
            return end < text.size() ? end + 1 : end;
        }
        default: return at + 1;  // not a class: the set stays as it was
    }
}

std::vector<FilterSegment> CompileSegments(std::string_view filter, std::string& shown) {
    std::vector<FilterSegment> segments;
    FilterSegment current;
    // Until a class is read every character is allowed, so a filter of "##" takes any two
    // characters.
    std::fill(std::begin(current.allowed), std::end(current.allowed), uint8_t{0xFF});
    bool hasClass = false;
    size_t at = 0;
    while (at < filter.size()) {
        const char character = filter[at];
        if (character == '!') {
            if (at + 1 < filter.size()) current.placeholder = static_cast<uint8_t>(filter[at + 1]);
            // Skips the placeholder too, so that "!#" makes "#" the placeholder and not a
            // position. After a "!" at the very end this passes the filter's size, which the
            // loop's test allows for.
            at += 2;
        } else if (character == '&' || character == '~') {
            // Set anew by each class mark, so a later "&" ends the upper-casing that an earlier
            // "~" began.
            current.upperCase = character == '~';
            hasClass = true;
            at = ReadCharacterClass(filter, at + 1, current);
        } else if (character == '#') {
            // A run of "#" becomes one segment. For "&9##/##" the template is "__/__", with
            // positions 0 to 1, a literal at 2 and positions 3 to 4; both ends belong to the
            // segment.
            const size_t end = std::min(filter.find_first_not_of('#', at), filter.size());
            // A copy, so that class, placeholder and upper-casing carry on to later positions
            // until the filter changes them.
            FilterSegment positions = current;
            positions.kind = FilterSegmentKind::Positions;
            positions.first = static_cast<int16_t>(shown.size());
            shown.append(end - at, static_cast<char>(current.placeholder));
            positions.last = static_cast<int16_t>(shown.size() - 1);
            segments.push_back(positions);
            at = end;
        } else {
            // The literal runs to the next mark. It has at least one character, because the
            // present one is not a mark, so `last` is never below `first`.
            const size_t end = std::min(filter.find_first_of("#&!~", at), filter.size());
            FilterSegment literal;
            literal.kind = FilterSegmentKind::Literal;
            literal.first = static_cast<int16_t>(shown.size());
            shown.append(filter.substr(at, end - at));
            literal.last = static_cast<int16_t>(shown.size() - 1);
            segments.push_back(literal);
            at = end;
        }
    }
    // A filter such as "&9" has a class but shows nothing. Its single segment gets -1 for both
    // ends, which is how FilterHasPositions tells it from a filter that places characters.
    if (segments.empty() && hasClass) {
        current.kind = FilterSegmentKind::Positions;
        current.first = -1;
        current.last = -1;
        segments.push_back(current);
    }
    return segments;
}

std::string_view ExtrasFilter(Handle extras) {
    if (extras == nullptr || toolbox::GetHandleSize(extras) < kEmptyObjectExtrasSize) return {};
    const auto* record = BlockAs<ObjectExtras>(extras);
    // The length byte is held to what the block really has behind it, so a wrong length does not
    // read past the end. The view points into the block itself; EntryFilterText makes its own copy
    // before the segments are allocated.
    const int32_t room = toolbox::GetHandleSize(extras) - kEmptyObjectExtrasSize;
    const auto* characters = reinterpret_cast<const char*>(&record->filterLength) + 1;
    return {characters, static_cast<size_t>(std::min<int32_t>(record->filterLength, room))};
}

// The segment of positions that holds the position; the last one when several do.
std::optional<int> PositionsSegmentAt(Handle segments, int position) {
    std::optional<int> found;
    for (int index = 0; index < FilterSegmentCount(segments); ++index) {
        const FilterSegment& segment = *FilterSegmentAt(segments, index);
        if (segment.kind == FilterSegmentKind::Positions && position >= segment.first &&
            position <= segment.last) {
            found = index;
        }
    }
    return found;
}

// Passing -1 begins with the first segment. No result means that no place for typing follows.
std::optional<int> NextPositionsSegment(Handle segments, int after) {
    for (int index = after + 1; index < FilterSegmentCount(segments); ++index) {
        if (FilterSegmentAt(segments, index)->kind == FilterSegmentKind::Positions) return index;
    }
    return std::nullopt;
}

std::optional<int> PreviousPositionsSegment(Handle segments, int before) {
    for (int index = before - 1; index >= 0; --index) {
        if (FilterSegmentAt(segments, index)->kind == FilterSegmentKind::Positions) return index;
    }
    return std::nullopt;
}

void SelectCharacterAt(int position, TextEditHandle edit) {
    toolbox::TextEditSetSelection(position, position + 1, edit);
}

void ReplaceCharacterAt(int position, uint8_t character, TextEditHandle edit) {
    // The template may be cut short while the segments are not, so a position can lie past the
    // text.
    if (position >= (*edit)->length) return;
    // One character goes out and one comes in, so the text keeps its length and the segments'
    // positions stay true.
    toolbox::TextEditSetSelection(position, position + 1, edit);
    toolbox::TextEditDelete(edit);
    const char replacement = static_cast<char>(character);
    toolbox::TextEditInsert(std::string_view(&replacement, 1), edit);
}

uint8_t UpperCasedFor(const FilterSegment& segment, uint8_t key) {
    // Callers do this before asking Allows, so that "~A", whose set holds capitals alone, accepts
    // a typed "a" as "A".
    if (segment.upperCase == 0) return key;
    return static_cast<uint8_t>(UppercaseChar(static_cast<char>(key)));
}

// A refused key beeps; in a two-byte script, half a character before the caret is taken away.
void RefuseKey(TextEditHandle edit) {
    toolbox::SystemBeep(8);
    if (!TwoByteScript) return;
    const int caret = (*edit)->selStart;
    const std::string_view text = EditedText(edit);
    if (caret > 0 && toolbox::GetCharacterByte(text, caret - 1) == CharacterByte::First) {
        toolbox::TextEditKey(key::kBackspace, edit);
    }
}

void FilterKeyWithoutPositions(uint8_t key, EventModifiers modifiers, TextEditHandle edit,
                               Handle segments) {
    if (segments != nullptr && !IsMovementKey(key) && key != key::kDelete) {
        // In this mode `working` is the most characters the entry may hold. Movement keys and the
        // delete key do not lengthen the text and so skip the check.
        const int limit = FilterHeader(segments)->working;
        const int length = (*edit)->length;
        const bool selection = (*edit)->selStart != (*edit)->selEnd;
        const int most = limit == 0 ? kGeneralCharacterLimit : limit;
        // A full entry still takes a key while something is selected, because the key replaces the
        // selection and the text does not grow.
        if (length >= most && !selection) {
            RefuseKey(edit);
            return;
        }
    }
    // A null handle and a filter without class, position or literal both end up here, and the key
    // goes in unfiltered.
    if (FilterSegmentCount(segments) == 0) {
        toolbox::TextEditKeyWithModifiers(key, modifiers, edit);
        return;
    }
    // FilterKey comes here only when FilterHasPositions is false, so a count above 0 means the
    // single segment that restricts characters.
    const FilterSegment& only = *FilterSegmentAt(segments, 0);
    key = UpperCasedFor(only, key);
    if (only.Allows(key) || IsMovementKey(key) || key == key::kDelete) {
        toolbox::TextEditKeyWithModifiers(key, modifiers, edit);
    }
}

}  // namespace

int16_t FilterSegmentCount(Handle segments) {
    // Counting a null handle as empty lets the loops over segments run without a null check of
    // their own.
    if (segments == nullptr) return 0;
    return BlockAs<FilterSegmentsHeader>(segments)->count;
}

FilterSegmentsHeader* FilterHeader(Handle segments) {
    return segments == nullptr ? nullptr : BlockAs<FilterSegmentsHeader>(segments);
}

FilterSegment* FilterSegmentAt(Handle segments, int index) {
    if (index < 0 || index >= FilterSegmentCount(segments)) return nullptr;
    // The result points into the handle's block and holds only while the block stays in place.
    auto* bytes = reinterpret_cast<uint8_t*>(*segments) + sizeof(FilterSegmentsHeader);
    return reinterpret_cast<FilterSegment*>(bytes) + index;
}

bool FilterHasPositions(Handle segments) {
    const int16_t count = FilterSegmentCount(segments);
    // A filter of literals alone, such as "abc", also counts as having positions: its text stays
    // fixed and no typed character finds a place in it.
    return count > 0 && !(count == 1 && FilterSegmentAt(segments, 0)->first == -1);
}

Handle CompileFilterText(std::string_view filter, PString255& emptyTemplate) {
    // Declared outside the branch because `filter` becomes a view of this string and is read until
    // the segments are compiled.
    std::optional<std::string> named;
    if (!filter.empty() && filter.front() == '|') {
        named = LookUpNamedFormat(filter);
        // An unknown name gives an empty filter, and so a block with count 0 instead of a null
        // handle.
        filter = named ? std::string_view(*named) : std::string_view{};
    }
    std::string shown;
    const std::vector<FilterSegment> segments = CompileSegments(filter, shown);
    // The template is cut to what the string can hold, but the segments keep their full positions.
    // That is why code that goes from a position to a character compares it with the text's length
    // first.
    emptyTemplate = PString255(std::string_view(shown).substr(0, kMaxPStringLength));
    static_assert(sizeof(FilterSegmentsHeader) % alignof(FilterSegment) == 0);
    const auto size = static_cast<int32_t>(sizeof(FilterSegmentsHeader) +
                                           segments.size() * sizeof(FilterSegment));
    // The cleared block leaves `working` at 0: no limit of its own without positions, the first
    // place with them.
    Handle handle = toolbox::NewHandleClear(size);
    if (handle == nullptr) return nullptr;
    // The count has to be stored before the loop, since FilterSegmentAt answers null for an index
    // at or past it.
    BlockAs<FilterSegmentsHeader>(handle)->count = static_cast<int16_t>(segments.size());
    for (size_t index = 0; index < segments.size(); ++index) {
        *FilterSegmentAt(handle, static_cast<int>(index)) = segments[index];
    }
    return handle;
}

std::string EntryFilterText(Handle extras) {
    const std::string_view filter = ExtrasFilter(extras);
    if (filter.empty() || filter.front() != '|') return std::string(filter);
    return LookUpNamedFormat(filter).value_or(std::string());
}

Handle CompileEntryFilter(Handle extras, PString255& emptyTemplate) {
    // A named filter is already replaced by its pattern here, so CompileFilterText looks up a name
    // again only when that pattern itself begins with "|".
    return CompileFilterText(EntryFilterText(extras), emptyTemplate);
}

void DisposeAndClear(Handle& handle) {
    // Once cleared, the variable can be passed again without freeing the block twice.
    if (handle != nullptr) toolbox::DisposeHandle(handle);
    handle = nullptr;
}

void SetFilteredText(std::string_view text, TextEditHandle edit, Handle segments) {
    if (!FilterHasPositions(segments)) {
        toolbox::TextEditSetText(text, edit);
        // The lines must be recalculated before `lineCount` is compared below.
        toolbox::TextEditCalculateText(edit);
        if (KeepEntrySelection) return;
        const TextEditRecord& record = **edit;
        const int viewHeight = record.viewRect.bottom - record.viewRect.top;
        const int lineHeight = std::max<int>(record.lineHeight, 1);
        // A field of one line has its text selected whole, one of more lines that shows all of
        // it has the caret at the end, and one that does not has it at the start.
        constexpr int kLinesOfATallField = 2;
        if (viewHeight < kLinesOfATallField * lineHeight) {
            toolbox::TextEditSetSelection(0, kEndOfText, edit);
        } else if (viewHeight < record.lineCount * lineHeight) {
            toolbox::TextEditSetSelection(0, 0, edit);
        } else {
            toolbox::TextEditSetSelection(kEndOfText, kEndOfText, edit);
        }
        return;
    }
    // The record holds the template; the characters go to the positions one by one.
    std::string shown(EditedText(edit));
    // Positions that the value does not reach keep what the record showed, so an old value left
    // there instead of the template would show through.
    std::optional<int> segmentIndex = NextPositionsSegment(segments, -1);
    int position = segmentIndex ? FilterSegmentAt(segments, *segmentIndex)->first : 0;
    for (const char typed : text) {
        if (!segmentIndex) break;
        const FilterSegment& segment = *FilterSegmentAt(segments, *segmentIndex);
        const uint8_t character = UpperCasedFor(segment, static_cast<uint8_t>(typed));
        // A refused character uses up no position. With "&9##/##", the values "1234" and "12/34"
        // both show as "12/34", since the value's own slash is dropped.
        if (!segment.Allows(character)) continue;
        if (position < static_cast<int>(shown.size())) {
            shown[static_cast<size_t>(position)] = static_cast<char>(character);
        }
        // Past the segment's end the next character goes behind the literal, as from position 1 to
        // 3 in "__/__". After the last segment the rest of the value is dropped.
        if (++position > segment.last) {
            segmentIndex = NextPositionsSegment(segments, *segmentIndex);
            if (segmentIndex) position = FilterSegmentAt(segments, *segmentIndex)->first;
        }
    }
    toolbox::TextEditSetText(shown, edit);
    toolbox::TextEditCalculateText(edit);
    // Looked up again, because the loop has moved `segmentIndex` on. With literals alone there is
    // none, and the caret goes to the end.
    const std::optional<int> first = NextPositionsSegment(segments, -1);
    const int caret = first ? FilterSegmentAt(segments, *first)->first : kEndOfText;
    FilterHeader(segments)->working = static_cast<int16_t>(caret);
    SelectCharacterAt(caret, edit);
}

void ClickFilteredText(Point local, bool extend, TextEditHandle edit, Handle segments) {
    // The click must come first, as it sets the selection start that the next call reads. With
    // positions, a selection made by dragging shrinks to one character; without them it stays.
    toolbox::TextEditClick(local, extend, edit);
    MoveCaretToEntryPosition(edit, segments);
}

void MoveCaretToEntryPosition(TextEditHandle edit, Handle segments) {
    if (!FilterHasPositions(segments)) return;
    const int clicked = (*edit)->selStart;
    // The end of the text is the answer unless a place is found. In "__/__" a click at 1 stays
    // there, one on the slash at 2 goes to 3, and one behind the text stays at 5.
    int position = (*edit)->length;
    if (PositionsSegmentAt(segments, clicked)) {
        position = clicked;
    } else {
        for (int index = 0; index < FilterSegmentCount(segments); ++index) {
            const FilterSegment& segment = *FilterSegmentAt(segments, index);
            if (segment.kind != FilterSegmentKind::Literal || clicked < segment.first ||
                clicked > segment.last) {
                continue;
            }
            // A literal at the end has no positions after it, so a click on it leaves the caret at
            // the end of the text.
            if (const std::optional<int> next = NextPositionsSegment(segments, index)) {
                position = FilterSegmentAt(segments, *next)->first;
            }
            break;
        }
    }
    FilterHeader(segments)->working = static_cast<int16_t>(position);
    SelectCharacterAt(position, edit);
}

namespace {

// The place before `position` in segment `index`: back one, or to the end of the previous
// positions segment.
int PositionBefore(int position, int index, Handle segments) {
    const FilterSegment& segment = *FilterSegmentAt(segments, index);
    // In "__/__", 4 goes to 3, 3 jumps over the slash to 1, and 0 stays at 0.
    if (position > segment.first) return position - 1;
    if (const std::optional<int> previous = PreviousPositionsSegment(segments, index)) {
        return FilterSegmentAt(segments, *previous)->last;
    }
    return position;
}

// The place after `position` in segment `index`: forward one, or to the start of the next
// positions segment. Past the last one is the end of the text, which completes the entry.
int PositionAfter(int position, int index, TextEditHandle edit, Handle segments) {
    const FilterSegment& segment = *FilterSegmentAt(segments, index);
    // In "__/__", 0 goes to 1, 1 jumps to 3, and 4 completes the entry and answers 5, the text's
    // length.
    if (position < segment.last) return position + 1;
    if (const std::optional<int> next = NextPositionsSegment(segments, index)) {
        return FilterSegmentAt(segments, *next)->first;
    }
    EntryComplete = true;
    return (*edit)->length;
}

// A key at a position of segment `index`: a backspace puts the placeholder back, the arrows move,
// and a character the segment allows takes the place. The new position.
int KeyAtPosition(uint8_t key, int position, int index, TextEditHandle edit, Handle segments) {
    const FilterSegment& segment = *FilterSegmentAt(segments, index);
    key = UpperCasedFor(segment, key);
    if (key == key::kBackspace) {
        // Clears the character at the position, not the one before it, and then steps back: in
        // "12/34" at 3 the text becomes "12/_4" and the position 1.
        ReplaceCharacterAt(position, segment.placeholder, edit);
        return PositionBefore(position, index, segments);
    }
    if (key == key::kLeft) return PositionBefore(position, index, segments);
    // Shares the path of a typed character, so a right arrow at the last position completes the
    // entry as well.
    if (key == key::kRight) return PositionAfter(position, index, edit, segments);
    // The position comes back unchanged, so FilterKey selects the same character again.
    if (key == key::kUp || key == key::kDown || !segment.Allows(key)) return position;
    ReplaceCharacterAt(position, key, edit);
    return PositionAfter(position, index, edit, segments);
}

// The last place of the last positions segment; `position` when there is none.
int LastPosition(int position, Handle segments) {
    for (int index = FilterSegmentCount(segments) - 1; index >= 0; --index) {
        const FilterSegment& segment = *FilterSegmentAt(segments, index);
        if (segment.kind == FilterSegmentKind::Positions) return segment.last;
    }
    return position;
}

}  // namespace

void FilterKey(uint8_t key, EventModifiers modifiers, TextEditHandle edit, Handle segments) {
    if (!FilterHasPositions(segments)) {
        FilterKeyWithoutPositions(key, modifiers, edit, segments);
        return;
    }
    // The place comes from the edit record and not from `working`, so a selection changed
    // elsewhere is respected.
    int position = (*edit)->selStart;
    if (const std::optional<int> found = PositionsSegmentAt(segments, position)) {
        position = KeyAtPosition(key, position, *found, edit, segments);
    } else if (key == key::kBackspace) {
        // Outside the positions, a backspace goes back into them.
        position = LastPosition(position, segments);
    } else {
        // The key itself is dropped: behind the last position there is no place for it, and the
        // text stays as it is.
        EntryComplete = true;
    }
    FilterHeader(segments)->working = static_cast<int16_t>(position);
    SelectCharacterAt(position, edit);
}

std::string GetFilteredText(TextEditHandle edit, Handle segments, FilteredTextUse use) {
    const std::string_view text = EditedText(edit);
    if (!FilterHasPositions(segments) || use == FilteredTextUse::KeepLiterals) {
        return std::string(text);
    }
    // From "12/34" with "&9##/##" comes "1234". A position not yet filled gives its placeholder,
    // so "1_/__" comes out as "1___".
    std::string typed;
    for (int index = 0; index < FilterSegmentCount(segments); ++index) {
        const FilterSegment& segment = *FilterSegmentAt(segments, index);
        if (segment.kind != FilterSegmentKind::Positions) continue;
        for (int position = segment.first; position <= segment.last; ++position) {
            if (position < static_cast<int>(text.size())) {
                typed.push_back(text[static_cast<size_t>(position)]);
            }
        }
    }
    return typed;
}

}  // namespace kz
