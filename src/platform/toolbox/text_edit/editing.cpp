// The life of a record, its text and selection, and the keyboard.
#include <algorithm>
#include <cctype>
#include <deque>
#include <string>
#include <unordered_set>

#include "platform/graphics/font.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit/internal.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace text_edit {
namespace {

constexpr uint8_t kFirstNonAscii = 0x80;

// Master pointers are never reused, so a stale handle finds an empty slot, not another record.
std::deque<TextEditRecord*>& MasterPointers() {
    // Never freed, so that it still exists if a record is used or disposed of while the program's
    // statics are being destroyed. LiveHandles does the same.
    static auto* const masters = new std::deque<TextEditRecord*>;
    return *masters;
}

std::unordered_set<const void*>& LiveHandles() {
    static auto* const live = new std::unordered_set<const void*>;
    return *live;
}

TextEditHandle NewRecord(const Rect& destRect, const Rect& viewRect, bool styled) {
    // The text comes first because it is the step that can fail for want of memory; nothing else
    // has to be undone then.
    const Handle text = TbNewHandle(0);
    if (text == nullptr) return nullptr;
    const Port& port = CurrentPort();
    auto* record = new TextEditRecord;
    record->destRect = destRect;
    record->viewRect = viewRect;
    record->text = text;
    record->port = TbGetPort();
    record->font = port.text.font;
    record->size = port.text.size;
    record->face = port.text.face;
    // The measures are taken from the same font settings that were just copied, so they match the
    // record's font, size and face.
    const FontInfo info = Font::Get(port.text)->Info();
    record->lineHeight = static_cast<int16_t>(info.LineHeight());
    record->fontAscent = info.ascent;
    record->foreColor = port.foreColor;
    record->backColor = port.backColor;
    // This one run is what makes the record styled. It covers the empty text, so there is a style
    // to type in from the start.
    if (styled) record->styles = {{.start = 0, .style = PlainStyle(*record)}};
    record->lineStarts = {0};

    TextEditRecord*& master = MasterPointers().emplace_back(record);
    LiveHandles().insert(&master);
    return &master;
}

bool IsWordCharacter(uint8_t character) {
    if (character < kFirstNonAscii) return std::isalnum(character) != 0 || character == '_';
    // Beyond ASCII, a character counts as a letter if it has two cases or if its base letter is
    // alphabetic.
    return MacRomanUpper(character) != MacRomanLower(character) ||
           std::isalpha(MacRomanBaseLetter(character)) != 0;
}

// Skips separators to the left, then the word before them. In "one two", 7 goes to 4, and 4 goes
// over the space to 0.
int PreviousWordStart(const TextEditRecord& record, int offset) {
    while (offset > 0 && BreaksWords(record, offset - 1)) --offset;
    while (offset > 0 && !BreaksWords(record, offset - 1)) --offset;
    return offset;
}

// Skips separators to the right, then the word after them, and so stops at the end of a word: in
// "one two", 3 goes to 7.
int NextWordEnd(const TextEditRecord& record, int offset) {
    while (offset < record.length && BreaksWords(record, offset)) ++offset;
    while (offset < record.length && !BreaksWords(record, offset)) ++offset;
    return offset;
}

int LineStartOf(const TextEditRecord& record, int offset) {
    const int line = LineOf(record, offset);
    return line < record.lineCount ? record.lineStarts[line] : record.length;
}

int LineEndOf(const TextEditRecord& record, int offset) {
    const int line = LineOf(record, offset);
    if (line >= record.lineCount) return record.length;
    // A point at the far right is turned into an offset, so End goes where a click beyond the end
    // of the line would.
    return OffsetAt(record, {LineTop(record, line), INT16_MAX});
}

// One line up or down, keeping to the column where the moves began.
int VerticalMove(TextEditRecord& record, int from, int lines) {
    // The column is the one the first move began in. From column 80 over a short line that ends at
    // 30, the next move aims at 80 again.
    const int column = record.wantedColumn.value_or(CaretPosition(record, from).h);
    const int line = LineOf(record, from) + lines;
    const bool afterReturn = record.length > 0 && ShownText(record).back() == '\r';
    const int lastLine = record.lineCount - (afterReturn ? 0 : 1);
    int to = 0;
    if (line < 0) {
        to = 0;
    } else if (line > lastLine) {
        to = record.length;
    } else {
        to = OffsetAt(record, {LineTop(record, line), column});
    }
    // Select clears this, so MoveSelection saves it and puts it back.
    record.wantedColumn = column;
    return to;
}

// Where an arrow, Home or End takes the end of the selection that moves; empty for other keys.
std::optional<int> Destination(TextEditRecord& record, uint8_t character, bool byCommand,
                               int moving) {
    switch (character) {
        case key::kLeft:
            return byCommand ? PreviousWordStart(record, moving) : std::max(0, moving - 1);
        case key::kRight:
            return byCommand ? NextWordEnd(record, moving)
                             : std::min<int>(record.length, moving + 1);
        case key::kUp: return byCommand ? 0 : VerticalMove(record, moving, -1);
        case key::kDown: return byCommand ? record.length : VerticalMove(record, moving, 1);
        case key::kHome: return byCommand ? 0 : LineStartOf(record, moving);
        case key::kEnd: return byCommand ? record.length : LineEndOf(record, moving);
        default: return std::nullopt;
    }
}

bool IsVertical(uint8_t character) {
    return character == key::kUp || character == key::kDown;
}

bool MoveSelection(TextEditRecord& record, uint8_t character, EventModifiers modifiers) {
    const bool extend = (modifiers & kShiftKey) != 0;
    const bool byCommand = (modifiers & kCommandKey) != 0;
    // Callers may set selStart and selEnd themselves, which leaves the anchor at neither end. The
    // key then decides: going left or up fixes the end, otherwise the start is fixed.
    if (record.anchor != record.selStart && record.anchor != record.selEnd) {
        const bool backwards =
            character == key::kLeft || character == key::kUp || character == key::kHome;
        record.anchor = backwards ? record.selEnd : record.selStart;
    }
    const int moving = record.anchor == record.selStart ? record.selEnd : record.selStart;
    const bool hadSelection = record.selStart != record.selEnd;
    if (!IsVertical(character)) record.wantedColumn.reset();
    // Left or Right alone closes a selection at that side without moving further: with 3 to 8
    // selected, Left goes to 3 and Right to 8.
    if (!extend && hadSelection && !byCommand &&
        (character == key::kLeft || character == key::kRight)) {
        const int end = character == key::kLeft ? record.selStart : record.selEnd;
        Select(record, end, end);
        return true;
    }
    // An extension or a bare caret moves from the end opposite the anchor. When a selection is
    // given up, Up starts from its top and the other keys from its end.
    const std::optional<int> from = [&]() -> std::optional<int> {
        if (extend || !hadSelection) return moving;
        return character == key::kUp ? record.selStart : record.selEnd;
    }();
    const std::optional<int> to = Destination(record, character, byCommand, *from);
    // False tells TbTEKeyWithModifiers that the key is no movement and is still to be handled.
    if (!to) return false;
    const std::optional<int> column = record.wantedColumn;
    if (extend) {
        const int anchor = record.anchor;
        Select(record, anchor, *to);
        record.anchor = static_cast<int16_t>(anchor);
    } else {
        Select(record, *to, *to);
    }
    record.wantedColumn = column;
    return true;
}

// A negative direction is backspace, a positive one delete, and zero takes the selection alone. A
// selection is removed whole whatever the direction; at the edge of the text there is nothing to
// take and the call returns.
void DeleteBeside(TextEditRecord& record, int direction) {
    int start = record.selStart;
    int end = record.selEnd;
    if (start == end) {
        if (direction < 0) start = std::max(0, start - 1);
        if (direction > 0) end = std::min<int>(record.length, end + 1);
    }
    if (start == end) return;
    // Read before the text goes, because Splice needs it if the record ends up empty.
    const TextStyle style = StyleAt(record, start);
    Splice(record, start, end, {}, style);
    Select(record, start, start);
}

// Of the characters below 32 only tab and return are text. The upper half of the character set
// passes.
bool IsTyped(uint8_t character) {
    return character == key::kTab || character == key::kReturn ||
           (character >= 32 && character != key::kDelete);
}

}  // namespace

bool BreaksWords(const TextEditRecord& record, int offset) {
    const WordBreakProcedure breaks = record.wordBreak ? record.wordBreak : IsWordBreak;
    // The text is judged as shown, so in a concealed record the procedure is given the bullets.
    return breaks(ShownText(record), offset);
}

TextEditRecord* Live(TextEditHandle edit) {
    // The set is searched before the handle is followed, so a stale or foreign address is compared
    // but not read.
    if (edit == nullptr || !LiveHandles().contains(edit)) return nullptr;
    return *edit;
}

// Every change to the characters here goes through this routine, which keeps text, length, runs
// and lines in step. It neither draws nor moves the selection; the caller must do both, as the old
// offsets may now lie past the end. Answers how many characters went in.
int Splice(TextEditRecord& record, int start, int end, std::string_view text,
           const TextStyle& style, const StyleRuns* scrap) {
    const std::string_view old = Text(record);
    // With 32760 characters of which 10 are replaced, 32750 remain and there is room for 17, so a
    // text of 30 is cut to its first 17.
    const int room = kMaxEditLength - (record.length - (end - start));
    text = text.substr(0, static_cast<size_t>(std::clamp<int>(room, 0, text.size())));
    // Put together in a string of its own, because `old` looks into the handle's block, which may
    // move when it is resized.
    std::string result;
    result.reserve(old.size() - (end - start) + text.size());
    result.append(old.substr(0, start)).append(text).append(old.substr(end));

    if (record.text == nullptr || !IsLiveHandle(record.text)) record.text = TbNewHandle(0);
    if (record.text == nullptr ||
        TbSetHandleSize(record.text, static_cast<int32_t>(result.size())) != kNoError) {
        // Length, runs and lines have not been touched yet, so they still agree with each other.
        return 0;
    }
    std::ranges::copy(result, reinterpret_cast<char*>(*record.text));
    record.length = static_cast<int16_t>(result.size());
    const int inserted = static_cast<int>(text.size());
    if (IsStyled(record)) {
        // The order matters: the new stretch first gets one style, the scrap's runs are laid over
        // it, and the result is then put in order for the new length.
        ReplaceRuns(record.styles, start, end - start, inserted, style);
        if (scrap != nullptr) OverlayRuns(record.styles, start, inserted, *scrap);
        NormalizeRuns(record.styles, record.length);
        // Emptied, the text keeps the style of what was taken out first, for what is typed next.
        if (record.length == 0) record.styles = {{.start = 0, .style = style}};
    }
    // The lines depend on the new length and runs, so this comes last.
    LayOut(record);
    return inserted;
}

int ReplaceSelection(TextEditRecord& record, std::string_view text, const StyleRuns* scrap) {
    // Taken first, since Splice changes the runs and Select forgets the typing style.
    const TextStyle style = InsertionStyle(record);
    const int start = record.selStart;
    const int inserted = Splice(record, start, record.selEnd, text, style, scrap);
    // Nothing went in, because the text was full or memory was short, so the selection stays. An
    // empty text is a plain removal and goes on to place the caret.
    if (inserted == 0 && !text.empty()) return 0;
    Select(record, start + inserted, start + inserted);
    return inserted;
}

void Select(TextEditRecord& record, int start, int end) {
    const int low = std::clamp(std::min(start, end), 0, static_cast<int>(record.length));
    const int high = std::clamp(std::max(start, end), 0, static_cast<int>(record.length));
    record.selStart = static_cast<int16_t>(low);
    record.selEnd = static_cast<int16_t>(high);
    // The first argument is the end that stays. Called with 8 and 3, this selects 3 to 8 and
    // leaves the anchor at 8, so a further extension moves the 3.
    record.anchor = static_cast<int16_t>(std::clamp(start, low, high));
    record.typingStyle.reset();
    record.wantedColumn.reset();
    // The caret is lit and its time starts over, so that it can be seen right after each move.
    record.caretShown = true;
    record.caretTime = TbTickCount();
    RedrawView(record);
    KeepSelectionInView(record);
}

}  // namespace text_edit

using namespace text_edit;

bool IsWordBreak(std::string_view text, int offset) {
    // Places outside the text count as breaks, which ends a word at either edge.
    if (offset < 0 || offset >= static_cast<int>(text.size())) return true;
    return !IsWordCharacter(static_cast<uint8_t>(text[offset]));
}

TextEditHandle TbTENew(const Rect& destRect, const Rect& viewRect) {
    return NewRecord(destRect, viewRect, false);
}

TextEditHandle TbTEStyleNew(const Rect& destRect, const Rect& viewRect) {
    return NewRecord(destRect, viewRect, true);
}

void TbTEDispose(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    // The program can reach the text handle and may have disposed of it already.
    if (IsLiveHandle(record->text)) TbDisposeHandle(record->text);
    // The slot stays in the deque, emptied. A later call with this handle, a second disposal
    // included, finds it no longer live and does nothing.
    LiveHandles().erase(edit);
    *edit = nullptr;
    delete record;
}

bool TbIsTextEdit(const void* address) {
    return address != nullptr && LiveHandles().contains(address);
}

void TbTESetText(std::string_view text, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    // The whole new text takes the style that the old one began with.
    const TextStyle style = StyleAt(*record, 0);
    Splice(*record, 0, record->length, text, style);
    // Set directly, because Select would draw.
    record->selStart = record->selEnd = record->anchor = record->length;
    record->typingStyle.reset();
}

Handle TbTEGetText(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    return record == nullptr ? nullptr : record->text;
}

std::string_view EditedText(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return {};
    Prepare(*record);
    return Text(*record);
}

void TbTECalText(TextEditHandle edit) {
    if (TextEditRecord* record = Live(edit)) Prepare(*record);
}

void TbTEInsert(std::string_view text, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || text.empty()) return;
    Prepare(*record);
    const int start = record->selStart;
    const int end = record->selEnd;
    const int inserted = Splice(*record, start, start, text, StyleAt(*record, start - 1));
    // Both ends move by what really went in: 4 to 6 becomes 7 to 9 after three characters, and
    // stays if the text was full.
    Select(*record, start + inserted, end + inserted);
}

void TbTEDelete(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    if (record->selStart != record->selEnd) DeleteBeside(*record, 0);
}

void TbTEKey(uint8_t character, TextEditHandle edit) {
    TbTEKeyWithModifiers(character, 0, edit);
}

void TbTEKeyWithModifiers(uint8_t character, EventModifiers modifiers, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    if (modifiers & kCommandKey) {
        // Lowered first, so the shortcuts also work with Shift or Caps Lock.
        switch (MacRomanLower(character)) {
            // Select cuts the end down to the length, which makes this the whole text.
            case 'a': return TbTESetSelect(0, kMaxEditLength, edit);
            case 'x': return TbTECut(edit);
            case 'c': return TbTECopy(edit);
            case 'v': return IsStyled(*record) ? TbTEStylePaste(edit) : TbTEPaste(edit);
            default: break;
        }
    }
    // Movement is tried before typing, with Command too. What Command has left after that is
    // dropped, so an unknown shortcut types nothing.
    if (MoveSelection(*record, character, modifiers)) return;
    if (modifiers & kCommandKey) return;
    if (character == key::kBackspace) return DeleteBeside(*record, -1);
    if (character == key::kDelete) return DeleteBeside(*record, 1);
    if (!IsTyped(character)) return;
    const char typed = static_cast<char>(character);
    // A typed character replaces the selection, or goes in at the caret in the style chosen there.
    ReplaceSelection(*record, {&typed, 1}, nullptr);
}

void TbTESetSelect(int start, int end, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    Select(*record, start, end);
}

void TbTESetAlignment(TextAlignment alignment, TextEditHandle edit) {
    // Only stored; the text moves when it is next drawn.
    if (TextEditRecord* record = Live(edit)) record->alignment = alignment;
}

}  // namespace kz
