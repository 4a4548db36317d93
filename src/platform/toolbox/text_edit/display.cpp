// Drawing the text, the caret and the selection; scrolling; the mouse.
//
// The caret and the selection are inverted over the text, so showing one twice takes it away.
// `selRect` and `caretShown` say what is on the screen, which lets TbTEIdle and deactivation
// take it off again without drawing the text.
#include <algorithm>

#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit/internal.h"

namespace kz {
namespace text_edit {
namespace {

// The port can be disposed while the record still points at it, so the pointer is checked against
// the live ports before it is used.
bool CanDraw(const TextEditRecord& record) {
    return record.port != nullptr && IsLivePort(record.port);
}

// A bar one pixel wide, as high as the line that selStart is on. SelectionRegion uses it when
// nothing is selected, so the caret and a selection are shown and hidden by the same code.
Rect CaretRect(const TextEditRecord& record) {
    const Point at = CaretPosition(record, record.selStart);
    const int height = LineHeight(record, LineOf(record, record.selStart));
    // Just after the character before it, and never outside the view, which callers may leave
    // empty.
    const int viewLeft = record.viewRect.left;
    // The upper bound may not fall below the lower one, or std::clamp is undefined. A view from 10
    // to 110 lets the bar stand at 10 to 109; an empty view from 10 to 10 gives 10 for both
    // instead of 9 for the upper.
    const int viewLast = std::max<int>(viewLeft, record.viewRect.right - 1);
    const int left = std::clamp<int>(at.h, viewLeft, viewLast);
    return {at.v, left, at.v + height, left + 1};
}

// Builds the highlight from up to three rectangles: the first line from the start to the right
// edge, the full width between, and the last line up to the end.
Region SelectionRegion(const TextEditRecord& record) {
    if (record.selStart == record.selEnd) return CaretRect(record);
    const Rect& dest = record.destRect;
    const int first = LineOf(record, record.selStart);
    int last = LineOf(record, record.selEnd);
    const Point start = CaretPosition(record, record.selStart);
    Point end = CaretPosition(record, record.selEnd);
    // An end at the start of a line closes the line before it.
    if (last > first && last < record.lineCount && record.selEnd == record.lineStarts[last]) {
        --last;
        end = {LineTop(record, last), dest.right};
    }
    if (first == last) {
        return Rect(start.v, start.h, start.v + LineHeight(record, first), end.h);
    }
    Region region = Rect(start.v, start.h, start.v + LineHeight(record, first), dest.right);
    // If the two lines are neighbours, end.v is the bottom of the first line, and this middle
    // rectangle has no height.
    const int middleTop = start.v + LineHeight(record, first);
    region |= Rect(middleTop, dest.left, end.v, dest.right);
    region |= Rect(end.v, dest.left, end.v + LineHeight(record, last), end.h);
    return region;
}

// Inverts the caret or the selection within the view, as it stands now.
void InvertHighlight(TextEditRecord& record) {
    // The region is worked out from the record's present selection. To take a highlight away, call
    // this before selStart, selEnd or destRect changes, or other pixels are inverted.
    const ScopedPort port(record.port);
    const ScopedClip clip(record.viewRect);
    const Region region = SelectionRegion(record);
    record.selRect = region.Bounds();
    TbInvertRgn(region);
}

// A selected range shows as long as the record is active; a caret shows only in the lit half of
// its blink.
bool HighlightShows(const TextEditRecord& record) {
    return record.active && (record.selStart != record.selEnd || record.caretShown);
}

// Draws one line as stretches of equal style. The pen is placed once and each TbDrawText goes on
// from where the last one ended.
void DrawLine(const TextEditRecord& record, int line, int top) {
    const std::string_view text = ShownText(record);
    const int baseline = top + LineAscent(record, line);
    // The extra entry at the end of lineStarts makes line + 1 valid for the last line too. A
    // closing return belongs to the line but is not drawn.
    int end = record.lineStarts[line + 1];
    if (end > record.lineStarts[line] && text[end - 1] == '\r') --end;
    TbMoveTo(LineLeft(record, line), baseline);
    for (int offset = record.lineStarts[line]; offset < end;) {
        const TextStyle style = StyleAt(record, offset);
        int stop = offset + 1;
        while (stop < end && StyleAt(record, stop) == style) ++stop;
        // This writes straight into the current port's text settings; Draw holds a
        // ScopedDrawingState around the call.
        TextState& state = CurrentPort().text;
        state.font = style.font;
        state.size = style.size;
        state.face = style.face;
        state.mode = record.transferMode;
        // Plain text takes the colour kept in the record, which TbTEUpdate refreshes from the
        // port.
        TbRGBForeColor(IsStyled(record) ? style.color : record.foreColor);
        TbDrawText(text.substr(offset, stop - offset));
        offset = stop;
    }
}

// Moves the destination so that the rectangle lies in the view, as far as it can.
void ScrollToShow(TextEditRecord& record, const Rect& wanted) {
    const Rect& view = record.viewRect;
    int dv = 0;
    // The bottom is tried first and the top has the last word. In a view from 0 to 100, a
    // rectangle from 90 to 110 moves by -10. One from 20 to 140 would move by -40, which puts its
    // top at -20, so -20 is used instead and its top shows. Left and right work the same way.
    if (wanted.bottom > view.bottom) dv = view.bottom - wanted.bottom;
    if (wanted.top + dv < view.top) dv = view.top - wanted.top;
    int dh = 0;
    if (wanted.right > view.right) dh = view.right - wanted.right;
    if (wanted.left + dh < view.left) dh = view.left - wanted.left;
    if (dh == 0 && dv == 0) return;
    record.destRect = record.destRect.Moved(dh, dv);
    RedrawView(record);
}

// The characters that a click selects at once: a word for a double click, a paragraph for a
// triple one.
std::pair<int, int> ClickUnit(const TextEditRecord& record, int offset, int clicks) {
    constexpr int kDoubleClick = 2;
    constexpr int kTripleClick = 3;
    // A single click selects nothing: the pair is the caret's place twice.
    if (clicks < kDoubleClick) return {offset, offset};
    const std::string_view text = ShownText(record);
    if (clicks >= kTripleClick) {
        // The paragraph's own return is included. In "ab\rcd\r", a triple click at 4 gives 3 to 6.
        // The last paragraph may have no return, so the end is held to the length.
        int start = offset;
        while (start > 0 && text[start - 1] != '\r') --start;
        int end = offset;
        while (end < record.length && text[end] != '\r') ++end;
        return {start, std::min<int>(record.length, end + 1)};
    }
    int at = offset;
    const bool wordBefore = at > 0 && !BreaksWords(record, at - 1);
    // An offset lies between two characters, so one of them must be picked. At the end of the
    // text, or just behind a word, it is the one before: in "ab cd" a double click at 2 takes
    // "ab", not the space. In an empty text this leaves -1, which the next line answers.
    if (at >= record.length || (wordBefore && BreaksWords(record, at))) --at;
    if (at < 0) return {0, 0};
    // A separator is selected alone, not together with its neighbours.
    if (BreaksWords(record, at)) return {at, at + 1};
    int start = at;
    while (start > 0 && !BreaksWords(record, start - 1)) --start;
    int end = at + 1;
    while (end < record.length && !BreaksWords(record, end)) ++end;
    return {start, end};
}

// Select's counterpart for the mouse: the caller names the anchor, and there is no scrolling to
// the selection. The mouse loop calls it on each pass, so an unchanged selection returns before
// the view is redrawn.
void ShowSelection(TextEditRecord& record, int start, int end, int anchor) {
    if (record.selStart == start && record.selEnd == end) return;
    record.selStart = static_cast<int16_t>(start);
    record.selEnd = static_cast<int16_t>(end);
    record.anchor = static_cast<int16_t>(anchor);
    record.caretShown = true;
    record.caretTime = TbTickCount();
    RedrawView(record);
}

// While the mouse is beyond the view of an automatic record, the text follows it.
void ScrollTowards(TextEditRecord& record, Point mouse) {
    if (!record.autoView) return;
    const Rect& view = record.viewRect;
    const int step = LineHeight(record, 0);
    // One line is added below the last one, which leaves room for the caret after a closing
    // return.
    const int textBottom = LineTop(record, record.lineCount) + step;
    int dv = 0;
    if (mouse.v < view.top && record.destRect.top < view.top) {
        // A step is one line or what is left, whichever is less. With lines of 12 and a text top 5
        // above the view's, the text moves by 5 and stops flush.
        dv = std::min(step, view.top - record.destRect.top);
    } else if (mouse.v >= view.bottom && textBottom > view.bottom) {
        dv = -std::min(step, textBottom - view.bottom);
    }
    if (dv == 0) return;
    record.destRect = record.destRect.Moved(0, dv);
    RedrawView(record);
}

}  // namespace

void Draw(TextEditRecord& record, const Rect& area, Background background) {
    if (!CanDraw(record)) return;
    const Rect box = area.Intersection(record.viewRect);
    if (box.IsEmpty()) return;
    const ScopedPort port(record.port);
    const ScopedDrawingState state;
    // The box is intersected with the clip that the port already has, so the program's own
    // clipping still holds.
    CurrentPort().clip &= Region(box);
    TbRGBForeColor(record.foreColor);
    TbRGBBackColor(record.backColor);
    if (background == Background::Erase) TbEraseRect(box);
    // Line heights can differ in styled text, so each top is found by adding up the heights before
    // it. Lines above the box are passed over, and the walk stops at the first one below it.
    for (int line = 0, top = record.destRect.top; line < record.lineCount; ++line) {
        const int bottom = top + LineHeight(record, line);
        if (bottom > box.top && top < box.bottom) DrawLine(record, line, top);
        top = bottom;
        if (top >= box.bottom) break;
    }
    // The text was just drawn without its highlight, so one inversion puts it there. Outside the
    // box an existing highlight is still on the screen and a second inversion would remove it,
    // hence the clip.
    if (HighlightShows(record)) {
        const ScopedClip clip(box);
        InvertHighlight(record);
    }
}

void RedrawView(TextEditRecord& record) {
    Draw(record, record.viewRect);
}

void KeepSelectionInView(TextEditRecord& record) {
    if (!record.autoView) return;
    // The end opposite the anchor is the one that the user is moving, so that is the one followed,
    // even if the other leaves the view. For a caret both ends are the same.
    const int moving = record.anchor == record.selStart ? record.selEnd : record.selStart;
    const Point at = CaretPosition(record, moving);
    const int height = LineHeight(record, LineOf(record, moving));
    ScrollToShow(record, {at.v, at.h, at.v + height, at.h + 1});
}

}  // namespace text_edit

using namespace text_edit;

void TbTEUpdate(const Rect& area, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    if (CanDraw(*record)) {
        // Later drawing uses these copies, so a change of the port's colours shows in the text
        // from the next update on.
        record->foreColor = record->port->foreColor;
        record->backColor = record->port->backColor;
    }
    // Draw inverts no highlight for an inactive record, so keeping the old background cannot
    // invert one twice.
    const bool keep = IsStyled(*record) && !record->active;
    Draw(*record, area, keep ? Background::Keep : Background::Erase);
}

void TbTEScroll(int dh, int dv, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || (dh == 0 && dv == 0)) return;
    Prepare(*record);
    // The move is not limited to the extent of the text; callers must keep to the range they want.
    record->destRect = record->destRect.Moved(dh, dv);
    RedrawView(*record);
}

void TbTEAutoView(bool automatic, TextEditHandle edit) {
    // Nothing scrolls yet. The flag is read when the selection next changes, when the mouse is
    // dragged, or by TbTESelView.
    if (TextEditRecord* record = Live(edit)) record->autoView = automatic;
}

void TbTESelView(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    KeepSelectionInView(*record);
}

void TbTEActivate(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    // Activating twice must do nothing the second time, as another inversion would take the
    // highlight away.
    if (record == nullptr || record->active) return;
    Prepare(*record);
    record->active = true;
    record->caretShown = true;
    record->caretTime = TbTickCount();
    if (CanDraw(*record)) InvertHighlight(*record);
}

void TbTEDeactivate(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || !record->active) return;
    Prepare(*record);
    // This comes before the flags are cleared, because HighlightShows reads them. A caret in the
    // dark half of its blink is left alone, as inverting it would draw it.
    if (HighlightShows(*record) && CanDraw(*record)) InvertHighlight(*record);
    record->active = false;
    record->caretShown = false;
}

void TbTEIdle(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || !record->active) return;
    if (record->selStart != record->selEnd) return;
    const uint32_t now = TbTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFB to 5 it is
    // 10.
    if (now - record->caretTime < TbGetCaretTime()) return;
    Prepare(*record);
    // Counting from now, not from the time the blink was due, means that a late call causes one
    // blink and no burst to catch up.
    record->caretTime = now;
    record->caretShown = !record->caretShown;
    if (CanDraw(*record)) InvertHighlight(*record);
}

void TbTESetClickLoop(ClickLoopProcedure procedure, TextEditHandle edit) {
    if (TextEditRecord* record = Live(edit)) record->clickLoop = procedure;
}

void TbTEClick(Point local, bool extend, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    // TbGetMouse answers in the current port's coordinates, so the record's port has to be current
    // for the whole drag.
    const ScopedPort port(CanDraw(*record) ? record->port : TbGetPort());

    const int offset = OffsetAt(*record, local);
    const uint32_t now = TbTickCount();
    // Quick clicks at one offset count 1, 2, 3 and then stay at 3. A Shift click, a pause or
    // another offset starts again at 1.
    const bool again = !extend && now - record->clickTime <= TbGetDblTime() &&
                       offset == record->clickOffset && record->clickCount > 0;
    record->clickCount = again ? std::min(record->clickCount + 1, 3) : 1;
    record->clickTime = now;
    record->clickOffset = static_cast<int16_t>(offset);
    const int clicks = record->clickCount;

    // The unit first selected stays selected while the mouse moves away from it.
    auto [fixedStart, fixedEnd] = ClickUnit(*record, offset, clicks);
    if (extend) {
        // Shift moves the nearer end and fixes the other. With 10 to 20 selected, a click at 13
        // gives 13 to 20. A click at 15 is a tie, which fixes the start and gives 10 to 15.
        const bool nearerStart =
            std::abs(offset - record->selStart) < std::abs(offset - record->selEnd);
        fixedStart = fixedEnd = nearerStart ? record->selEnd : record->selStart;
    }
    // The selection spans the fixed unit and the unit under the mouse. With the word at 10 to 15
    // fixed, dragging back to a word at 2 to 6 gives 2 to 15 with the anchor at 15; dragging on to
    // 20 to 24 gives 10 to 24 with the anchor at 10.
    const auto follow = [&](int at) {
        const auto [start, end] = ClickUnit(*record, at, clicks);
        const int low = std::min(fixedStart, start);
        const int high = std::max(fixedEnd, end);
        ShowSelection(*record, low, high, start < fixedStart ? fixedEnd : fixedStart);
    };
    record->typingStyle.reset();
    record->wantedColumn.reset();
    // Done once before the loop, so that a button already released still sets the selection.
    follow(offset);
    while (TbStillDown()) {
        if (record->clickLoop != nullptr && !record->clickLoop()) break;
        // The click loop is the program's code and may have disposed of the record, so the handle
        // is asked again before the pointer is followed.
        if (Live(edit) != record) return;
        const Point mouse = TbGetMouse();
        // Scrolling comes first because OffsetAt must see the text where it now stands.
        ScrollTowards(*record, mouse);
        follow(OffsetAt(*record, mouse));
    }
}

int TbTEGetOffset(Point local, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return 0;
    Prepare(*record);
    return OffsetAt(*record, local);
}

Point TbTEGetPoint(int offset, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return {};
    Prepare(*record);
    offset = std::clamp<int>(offset, 0, record->length);
    const Point at = CaretPosition(*record, offset);
    // CaretPosition gives the top of the line, so its height is added to reach the bottom.
    return {at.v + LineHeight(*record, LineOf(*record, offset)), at.h};
}

int TbTEGetHeight(int firstLine, int lastLine, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return 0;
    Prepare(*record);
    if (firstLine > lastLine) std::swap(firstLine, lastLine);
    const int first = std::max(firstLine, 1);
    const int last = std::min(lastLine, std::max<int>(record->lineCount, 1));
    int height = 0;
    for (int line = first; line <= last; ++line) height += LineHeight(*record, line - 1);
    return height;
}

namespace {

// A plain record that nobody else sees, for text that is only shown or measured.
struct TemporaryRecord {
    TextEditRecord record;
    OwnedHandle text;

    TemporaryRecord(std::string_view characters, const Rect& box)
        : text(NewHandleFrom(AsBytes(characters))) {
        const Port& port = CurrentPort();
        record.destRect = record.viewRect = box;
        record.text = text.get();
        // The length must fit 16 bits, so text past the limit is neither drawn nor measured.
        record.length = static_cast<int16_t>(std::min<size_t>(characters.size(), kMaxEditLength));
        record.port = TbGetPort();
        record.font = port.text.font;
        record.size = port.text.size;
        record.face = port.text.face;
        record.foreColor = port.foreColor;
        record.backColor = port.backColor;
        Prepare(record);
    }
};

}  // namespace

void TbTextBox(std::string_view text, const Rect& box, TextAlignment alignment) {
    TemporaryRecord temporary(text, box);
    temporary.record.alignment = alignment;
    // The record is left inactive, so no caret or highlight is drawn over the text.
    Draw(temporary.record, box);
}

Point MeasureWrappedText(std::string_view text, int width) {
    // The width is narrowed to 16 bits and must not exceed INT16_MAX.
    TemporaryRecord temporary(text, {0, 0, INT16_MAX, static_cast<int16_t>(width)});
    const TextEditRecord& record = temporary.record;
    int longest = 0;
    for (int line = 0; line < record.lineCount; ++line) {
        longest = std::max(longest, LineWidth(record, line));
    }
    // The top of the line after the last is the bottom of the text. A closing return adds no line
    // to the height.
    return {LineTop(record, record.lineCount) - record.destRect.top, longest};
}

}  // namespace kz
