#include "ui/toolkit/text/edit_keys.h"

#include <string_view>

#include "editors/text_lines.h"
#include "platform/toolbox/script.h"

namespace kz {
namespace {

constexpr char kReturn = '\r';

// What stays between keys: the record last handled, its anchor, and whether lines that extend
// the selection move its start.
struct EditKeyState {
    const TextEditRecord* record = nullptr;
    int anchor = 0;
    bool startMoves = false;
};

EditKeyState& State() {
    static EditKeyState state;
    return state;
}

std::string_view TextOf(const TextEditRecord& record) {
    if (record.text == nullptr || *record.text == nullptr) return {};
    return {reinterpret_cast<const char*>(*record.text), static_cast<size_t>(record.length)};
}

int PreviousBoundary(std::string_view text, int offset) {
    offset = std::max(offset - 1, 0);
    while (offset > 0 && toolbox::GetCharacterByte(text, offset) == CharacterByte::Second) --offset;
    return offset;
}

int NextBoundary(std::string_view text, int offset) {
    const int length = static_cast<int>(text.size());
    offset = std::min(offset + 1, length);
    while (offset < length && toolbox::GetCharacterByte(text, offset) == CharacterByte::Second)
        ++offset;
    return offset;
}

bool Breaks(const TextEditRecord& record, std::string_view text, int offset) {
    const WordBreakProcedure breaks = record.wordBreak ? record.wordBreak : IsWordBreak;
    return breaks(text, offset);
}

int WordStartBefore(const TextEditRecord& record, std::string_view text, int offset) {
    while (offset > 0 && text[static_cast<size_t>(offset) - 1] == ' ') --offset;
    if (offset == 0) return 0;
    const bool separator = Breaks(record, text, offset - 1);
    while (offset > 0 && Breaks(record, text, offset - 1) == separator &&
           text[static_cast<size_t>(offset) - 1] != ' ') {
        --offset;
    }
    return offset;
}

int WordEndAfter(const TextEditRecord& record, std::string_view text, int offset) {
    const int length = static_cast<int>(text.size());
    while (offset < length && text[static_cast<size_t>(offset)] == ' ') ++offset;
    if (offset == length) return length;
    const bool separator = Breaks(record, text, offset);
    while (offset < length && Breaks(record, text, offset) == separator &&
           text[static_cast<size_t>(offset)] != ' ') {
        ++offset;
    }
    return offset;
}

// Where End puts the caret: before the line's return, or at the end of a line that has none.
int LineEndOf(const TextEditRecord& record, std::string_view text, int offset) {
    const int next = LineBoundary(offset, LineEnd::End, record);
    if (next > 0 && text[static_cast<size_t>(next) - 1] == kReturn) return next - 1;
    if (next < static_cast<int>(text.size())) return std::max(next - 1, offset);
    return next;
}

struct Selection {
    int start = 0;
    int end = 0;
};

// Left and right; the mirror images share one routine by direction.
Selection MoveSideways(const TextEditRecord& record, std::string_view text, Selection s,
                       bool toLeft, bool extend, bool byWord, int& anchor) {
    const auto step = [&](int offset) {
        if (byWord) {
            return toLeft ? WordStartBefore(record, text, offset)
                          : WordEndAfter(record, text, offset);
        }
        return toLeft ? PreviousBoundary(text, offset) : NextBoundary(text, offset);
    };
    int& near = toLeft ? s.start : s.end;  // the end on the side of the move
    int& far = toLeft ? s.end : s.start;
    if (!byWord && s.start == s.end) {
        near = step(near);
        if (!extend) far = anchor = near;
        return s;
    }
    if (!byWord && !extend) {
        far = anchor = near;
        return s;
    }
    if (!byWord) {
        if (near == anchor) {
            far = step(far);
        } else {
            near = step(near);
        }
        return s;
    }
    if (near == anchor) {
        const int q = step(far);
        if (!extend) {
            near = far = anchor = q;
        } else if (toLeft ? q < near : q > near) {
            far = near;
            near = q;
        } else {
            far = q;
        }
        return s;
    }
    near = step(near);
    if (!extend) far = anchor = near;
    return s;
}

void SetSelection(TextEditHandle edit, Selection before, Selection after) {
    if (before.start == after.start && before.end == after.end) return;
    toolbox::TextEditSetSelection(after.start, after.end, edit);
    if (after.start == after.end) toolbox::TextEditIdle(edit);
}

// Shift with up or down: the layer moves a caret a line from one end of the selection.
Selection ExtendByLine(TextEditHandle edit, bool up, Selection s, bool& startMoves) {
    const auto moved = [&](int from) {
        toolbox::TextEditSetSelection(from, from, edit);
        toolbox::TextEditKey(up ? key::kUp : key::kDown, edit);
        return static_cast<int>((*edit)->selStart);
    };
    if (up) {
        if (startMoves) return {moved(s.start), s.end};
        const int p = moved(s.end);
        if (s.start < s.end) return {std::min(s.start, p), std::max(s.start, p)};
        startMoves = true;
        return {p, s.end};
    }
    if (startMoves) {
        const int p = moved(s.start);
        if (p > s.end) {
            startMoves = false;
            return {s.start, p};
        }
        return {p, s.end};
    }
    return {s.start, moved(s.end)};
}

}  // namespace

void HandleEditArrowKey(uint8_t key, EventModifiers modifiers, TextEditHandle edit) {
    TextEditRecord& record = **edit;
    EditKeyState& state = State();
    if (state.record != &record) {
        state = {.record = &record, .anchor = record.selStart};
    } else if (state.anchor != record.selStart && state.anchor != record.selEnd) {
        state.anchor = record.selStart;
    }
    const bool extend = (modifiers & kShiftKey) != 0;
    const bool command = (modifiers & kCommandKey) != 0;
    const std::string_view text = TextOf(record);
    const int length = static_cast<int>(text.size());
    const Selection before{record.selStart, record.selEnd};
    Selection s = before;
    switch (key) {
        case key::kHome:
            s.start = command ? 0 : LineBoundary(s.start, LineEnd::Start, record);
            if (!extend) s.end = state.anchor = s.start;
            break;
        case key::kEnd: {
            const int end = command ? length : LineEndOf(record, text, s.end);
            s.end = end < s.end ? length : end;
            if (!extend) s.start = state.anchor = s.end;
            break;
        }
        case key::kLeft:
        case key::kRight:
            s = MoveSideways(record, text, s, key == key::kLeft, extend, command, state.anchor);
            break;
        case key::kUp:
        case key::kDown:
            if (!extend) return toolbox::TextEditKey(key, edit);
            s = ExtendByLine(edit, key == key::kUp, before, state.startMoves);
            toolbox::TextEditSetSelection(before.start, before.end, edit);
            break;
        default: state.startMoves = false; return toolbox::TextEditKey(key, edit);
    }
    SetSelection(edit, before, s);
}

}  // namespace kz
