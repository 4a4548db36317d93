/*
 * Shows a debugged method's tokenized lines as indented text, with break point marks and the
 * current line's mark at the left, and lets a line be edited in place. Lines count from 1, and a
 * row after the last line stands for the method's end; firstLine_ is the number of lines scrolled
 * off above. Text is made from tokens whenever it is drawn, measured or edited, and an edit goes
 * back through the tokenizer. A press in the text runs through PressText, TrackPress and EditLine,
 * while the line editor lives in lineEditor_ and editedLine_, which change together. The record
 * belongs to the caller and is written to directly for break points, kept edits and a dragged
 * current line.
 */
#include "debugger/window/method_source_view.h"

#include <algorithm>

#include "debugger/break_points.h"
#include "debugger/explorer/value_items.h"
#include "debugger/window/break_panes.h"
#include "editors/tip_window.h"
#include "language/code/code_text.h"
#include "language/code/token.h"
#include "language/code/tokenizer.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz {

namespace {

constexpr FourCharCode kClassId = "code"_code;
constexpr int16_t kCurrentLineIcon = 852;
constexpr int16_t kMarkInset = 2;
constexpr int16_t kMarkSize = 12;
constexpr int16_t kHorizontalStep = 10;
constexpr int16_t kSmallestDrawn = 20;
constexpr int16_t kMethodFontSize = 12;
constexpr RGBColor kRuleColour{0x8000, 0x8000, 0x8000};
// Two spaces of the method font for each level.
constexpr std::string_view kIndentUnit = "  ";
// Between a name and its value in a tip.
constexpr std::string_view kTipSeparator = " = ";
constexpr size_t kTipNameLength = 255;
constexpr size_t kTipValueLength = 63;
// A press held this long on a name or the selection drags it out.
constexpr uint32_t kDragDelayTicks = 29;
// How far, in pixels, the mouse may stray outside the pressed span and still count as inside.
constexpr int16_t kPressSlack = 2;
constexpr uint8_t kReturnKey = '\r';
constexpr uint8_t kEnterKey = 3;
constexpr uint8_t kEscapeKey = 0x1B;

// How the first token of a line moves the indentation: the lines after it, and the line itself.
struct IndentStep {
    TokenKind kind;
    int after;
    int self;
};
// Choose moves two levels so that When, itself one level back, stands between it and the branch's
// lines: Choose at 0, When at 1, its lines at 2, EndChoose at 0 again. Else goes back for itself
// alone and leaves the level of the lines after it.
constexpr IndentStep kIndentSteps[] = {
    {TokenKind::While, 1, 0},    {TokenKind::If, 1, 0},         {TokenKind::For, 1, 0},
    {TokenKind::Repeat, 1, 0},   {TokenKind::EndWhile, -1, -1}, {TokenKind::EndIf, -1, -1},
    {TokenKind::EndFor, -1, -1}, {TokenKind::Until, -1, -1},    {TokenKind::Else, 0, -1},
    {TokenKind::When, 0, -1},    {TokenKind::Choose, 2, 0},     {TokenKind::EndChoose, -2, -2},
};

// The first token alone decides; a line that starts with a kind not in the table keeps the level
// as it is.
IndentStep StepOf(const MethodCode& line) {
    size_t offset = 0;
    const TokenKind first = ReadToken(line, offset).kind;
    for (const IndentStep& step : kIndentSteps) {
        if (step.kind == first) return step;
    }
    return {first, 0, 0};
}

int16_t MethodFontNumber() {
    return FontNumberOf("Courier").value_or(kApplicationFont);
}

}  // namespace

// Returns one level per line, so callers index it with the line number less one. Both sums stop at
// 0, so an unmatched end does not shift what follows: EndIf, If and a plain line give 0, 0 and 1.
std::vector<int> IndentLevels(const CodeList& lines) {
    std::vector<int> levels;
    levels.reserve(lines.size());
    int level = 0;
    for (const MethodCode& line : lines) {
        const IndentStep step = StepOf(line);
        levels.push_back(std::max(level + step.self, 0));
        level = std::max(level + step.after, 0);
    }
    return levels;
}

ListView::ListView(DebuggerMethodRecord* record) {
    classId_ = kClassId;
    // Keys reach the line edited in place.
    focusable_ = true;
    // The window passes the resting mouse on only to items that ask for it: the tips need it.
    wantsCursor_ = true;
    // Without a window this sets the font's number and size and measures nothing; Layout()
    // measures again later.
    MeasureFont();
    if (record != nullptr) {
        record_ = record;
        currentLine_ = record->currentLine;
    }
}

ListView::~ListView() {
    DisposeLineEditor();
}

void ListView::MeasureFont() {
    fontNumber_ = MethodFontNumber();
    fontSize_ = kMethodFontSize;
    if (window_ == nullptr) return;
    toolbox::SetTextFont(fontNumber_);
    toolbox::SetTextSize(fontSize_);
    toolbox::SetTextFace(kPlainFace);
    const FontInfo info = toolbox::GetFontInfo();
    ascent_ = info.ascent;
    // The height is a divisor in Layout() and in the mouse code, so it must not become 0.
    lineHeight_ = static_cast<int16_t>(std::max(info.LineHeight(), 1));
    indentWidth_ = static_cast<int16_t>(toolbox::StringWidth(PString255(kIndentUnit)));
}

// The line editor goes first, since its line number refers to the old record; text typed into it
// is dropped. The record is kept by pointer and must stay alive while it is set here. A null
// record empties the view and puts the current line at 1.
void ListView::SetMethodRecord(DebuggerMethodRecord* record) {
    DisposeLineEditor();
    MeasureFont();
    record_ = record;
    currentLine_ = record != nullptr ? record->currentLine : int16_t{1};
    Layout();
    Invalidate();
}

int16_t ListView::LineCount() const {
    return record_ != nullptr && record_->lines != nullptr
               ? static_cast<int16_t>(record_->lines->size())
               : int16_t{0};
}

Rect ListView::TextRect() const {
    Rect text = frame_;
    text.left = static_cast<int16_t>(frame_.left + kTextLeft);
    return text;
}

Rect ListView::RowRect(int16_t line) const {
    const auto top = static_cast<int16_t>(frame_.top + lineHeight_ * (line - firstLine_ - 1));
    return {top, frame_.left, static_cast<int16_t>(top + lineHeight_), frame_.right};
}

void ListView::Layout() {
    MeasureFont();
    // One more than the lines of code, for the end row.
    const int16_t lines = static_cast<int16_t>(LineCount() + 1);
    visibleLines_ = static_cast<int16_t>(std::max(frame_.Height() / lineHeight_, 1));
    const int16_t centred = static_cast<int16_t>(currentLine_ - visibleLines_ / 2);
    firstLine_ = std::max<int16_t>(std::min<int16_t>(centred, lines - visibleLines_), 0);
    if (ScrollBarItem* bar = GetVerticalScrollBar()) {
        bar->SetRange(0, std::max<int16_t>(0, static_cast<int16_t>(lines - visibleLines_)));
        bar->SetValue(firstLine_);
    }
    if (ScrollBarItem* bar = GetHorizontalScrollBar()) {
        bar->SetRange(0, kHorizontalMaximum);
        bar->SetValue(horizontalOffset_);
    }
}

void ListView::SetFrame(const Rect& rect, FrameRedraw redraw) {
    PaneBase::SetFrame(rect, redraw);
    if (record_ != nullptr) Layout();
}

bool ListView::CanDraw() const {
    return frame_.Width() >= kSmallestDrawn && frame_.Height() >= kSmallestDrawn;
}

// Returns a reference into the record, so an assignment stores the break point at once. It needs a
// record and a line of at least 1; a line beyond the code means the end row, which has a word of
// its own. The reference does not survive a change in the size of the line list.
int16_t& ListView::BreakWord(int16_t line) {
    if (line > LineCount()) return record_->endLineBreak;
    return (*record_->lines)[static_cast<size_t>(line - 1)].marker;
}

// Drawing ----------------------------------------------------------------------------------------

void ListView::DrawSelf() {
    toolbox::EraseRect(frame_);
    toolbox::ResetPen();
    toolbox::SetForegroundColor(kRuleColour);
    toolbox::MoveTo(static_cast<int16_t>(frame_.left + kMarkColumnRight), frame_.top);
    toolbox::LineTo(static_cast<int16_t>(frame_.left + kMarkColumnRight), frame_.bottom);
    toolbox::SetForegroundColor(RGBColor{0, 0, 0});
    if (record_ == nullptr || record_->lines == nullptr) return;
    const std::vector<int> levels = IndentLevels(*record_->lines);
    // With 10 lines scrolled off, 5 visible and 12 lines of code, the loop draws 11, 12 and the
    // end row 13.
    const int16_t last = std::min<int16_t>(firstLine_ + visibleLines_, LineCount() + 1);
    for (int16_t line = static_cast<int16_t>(firstLine_ + 1); line <= last; ++line) {
        // The end row has no entry in `levels`, so the index is taken for lines of code alone.
        const int level = line <= LineCount() ? levels[static_cast<size_t>(line - 1)] : 0;
        DrawLine(line, level);
    }
}

// The two marks have columns of their own, the break point's at the left and the current line's
// beside it, so a line can show both. An icon that cannot be loaded is left out, and a loaded one
// must be disposed of after plotting.
void ListView::DrawMarks(int16_t line) {
    const Rect row = RowRect(line);
    const auto top = static_cast<int16_t>(row.top + kMarkInset);
    if (line == currentLine_) {
        const Rect mark{top, static_cast<int16_t>(frame_.left + kMarginWidth),
                        static_cast<int16_t>(top + kMarkSize),
                        static_cast<int16_t>(frame_.left + kMarkColumnRight)};
        if (ColorIcon* icon = toolbox::GetColorIcon(kCurrentLineIcon)) {
            toolbox::PlotColorIcon(mark, icon);
            toolbox::DisposeColorIcon(icon);
        }
    }
    const int16_t breakIcon = BreakpointIcon(BreakWord(line));
    if (breakIcon == 0) return;
    const Rect mark{top, frame_.left, static_cast<int16_t>(top + kMarkSize),
                    static_cast<int16_t>(frame_.left + kMarginWidth)};
    if (ColorIcon* icon = toolbox::GetColorIcon(breakIcon)) {
        toolbox::PlotColorIcon(mark, icon);
        toolbox::DisposeColorIcon(icon);
    }
}

void ListView::DrawLine(int16_t line, int level) {
    // Marks come before the test for the end row, which has marks but no text.
    DrawMarks(line);
    if (line > LineCount()) return;
    if (lineEditor_ != nullptr && line == editedLine_) {
        // The window may draw its items off screen: the editor draws where the items do, and
        // where its keys are typed afterwards.
        (*lineEditor_)->destRect = (*lineEditor_)->viewRect = EditorRect(line);
        (*lineEditor_)->port = toolbox::GetPort();
        toolbox::TextEditUpdate(RowRect(line), lineEditor_);
        (*lineEditor_)->port = GetWindowPort();
        return;
    }
    const Rect text = TextRect();
    const Rect row = RowRect(line);
    toolbox::SetTextFont(fontNumber_);
    toolbox::SetTextSize(fontSize_);
    toolbox::SetTextFace(kPlainFace);
    toolbox::SetTextMode(TransferMode::SourceOr);
    // A horizontal scroll moves the text's start to the left of the text area; the clip keeps it
    // out of the mark columns.
    const ScopedClip clip{Region(text)};
    // With an indent width of 14 and an offset of 10, a line at level 2 starts 18 pixels right of
    // the text area's edge. TokenAt() computes the same start and has to change with this line.
    toolbox::MoveTo(static_cast<int16_t>(text.left - horizontalOffset_ + level * indentWidth_),
                    static_cast<int16_t>(row.top + ascent_));
    toolbox::DrawText(
        DetokenizeCode((*record_->lines)[static_cast<size_t>(line - 1)], record_->table));
}

// The mouse ------------------------------------------------------------------------------------

int16_t ListView::LineAt(Point point) const {
    // Gives 0 outside the frame, on the end row and below it, and also without a record, so a
    // result other than 0 proves that the line's code exists.
    if (!frame_.Contains(point)) return 0;
    const int line = (point.v - frame_.top) / lineHeight_ + firstLine_ + 1;
    return line <= LineCount() ? static_cast<int16_t>(line) : int16_t{0};
}

// Takes the break point column for itself and passes other clicks on. A click in the column below
// the code counts as handled but toggles nothing.
bool ListView::Clicked(Point point, EventModifiers modifiers) {
    if (record_ == nullptr || point.h < frame_.left || point.h >= frame_.left + kMarginWidth ||
        point.v < frame_.top || point.v >= frame_.bottom) {
        return PaneBase::Clicked(point, modifiers);
    }
    const int16_t line =
        static_cast<int16_t>((point.v - frame_.top) / lineHeight_ + firstLine_ + 1);
    if (line <= LineCount()) ToggleBreakpoint(line, modifiers);
    return true;
}

// With Option alone the break point's dialog opens; a new break point whose dialog is cancelled
// goes again.
void ListView::ToggleBreakpoint(int16_t line, EventModifiers modifiers) {
    if (record_->locator == nullptr) return;
    // Shift together with Option counts as a plain click.
    const bool option = (modifiers & (kOptionKey | kShiftKey)) == kOptionKey;
    int16_t& word = BreakWord(line);
    // The stored word is looked up, not just compared with 0: a number whose break point is gone
    // is treated as empty and gets a new break point.
    if (FindBreakpoint(word) != nullptr) {
        if (option) {
            static_cast<void>(EditBreakpoint(word));
        } else {
            RemoveBreakpointAt(*record_->locator, line);
            word = 0;
        }
    } else {
        word = static_cast<int16_t>(AddBreakpoint(*record_->locator, line, true));
        // A result of 0 from AddBreakpoint leaves the line without a break point, and then no
        // dialog opens.
        if (option && word != 0 && !EditBreakpoint(word)) {
            RemoveBreakpointAt(*record_->locator, line);
            word = 0;
        }
    }
    const Rect row = RowRect(line);
    // Erases and redraws this row's marks alone, without invalidating the view.
    toolbox::EraseRect(
        {row.top, frame_.left, row.bottom, static_cast<int16_t>(frame_.left + kMarginWidth)});
    DrawMarks(line);
}

void ListView::Click(Point point, EventModifiers modifiers, bool isRelease) {
    const Rect mark = RowRect(currentLine_);
    const bool onMark = point.h >= frame_.left + kMarginWidth &&
                        point.h < frame_.left + kMarkColumnRight && point.v >= mark.top &&
                        point.v < mark.bottom;
    if (isRelease) {
        // During the drag just the view's own currentLine_ moves; the record takes the new line
        // here, when the button is let go.
        if (draggingMark_ && record_ != nullptr) record_->currentLine = currentLine_;
        draggingMark_ = false;
        return;
    }
    if (onMark && markerDragAllowed_ && record_ != nullptr) {
        draggingMark_ = true;
        return;
    }
    // LineAt() keeps presses below the last line of code away from PressText(), which indexes the
    // lines without a further test.
    if (record_ != nullptr && TextRect().Contains(point) && LineAt(point) != 0) {
        PressText(point, modifiers);
        return;
    }
    PaneBase::Click(point, modifiers, isRelease);
}

// Scrolls by one line per call while the mouse is above or below the rows, then moves the mark to
// the row under it. The limits are computed after the scroll because firstLine_ may have changed.
// They include the end row, so the mark can be put there.
void ListView::TrackWhileDown(Point point) {
    if (!draggingMark_) return;
    int16_t position = firstLine_;
    if (point.v >= frame_.top + lineHeight_ * visibleLines_)
        ScrollVertically(kDownArrowPart, position);
    if (point.v < frame_.top) ScrollVertically(kUpArrowPart, position);
    const int16_t first = static_cast<int16_t>(firstLine_ + 1);
    const int16_t last = std::min<int16_t>(firstLine_ + visibleLines_, LineCount() + 1);
    const int line = (point.v - frame_.top) / lineHeight_ + firstLine_ + 1;
    const auto target = static_cast<int16_t>(std::clamp<int>(line, first, last));
    if (target == currentLine_) return;
    currentLine_ = target;
    Invalidate();
}

// Finds the token by laying out the line again as DrawLine() does, with the same font, start and
// spacing; a difference between the two would shift the hits. `index` counts tokens from 0. A
// point in the space between two tokens belongs to neither and gives false, and after a miss
// `index` holds a count and no token's place.
bool ListView::TokenAt(Point point, size_t& index, Rect& span) {
    const int16_t line = LineAt(point);
    if (line == 0 || point.h < frame_.left + kTextLeft) return false;
    const MethodCode& code = (*record_->lines)[static_cast<size_t>(line - 1)];
    const std::vector<int> levels = IndentLevels(*record_->lines);
    toolbox::SetTextFont(fontNumber_);
    toolbox::SetTextSize(fontSize_);
    toolbox::SetTextFace(kPlainFace);
    const Rect row = RowRect(line);
    int h = frame_.left + kTextLeft - horizontalOffset_ +
            levels[static_cast<size_t>(line - 1)] * indentWidth_;
    Token beforePrevious;
    Token previous;
    bool first = true;
    size_t offset = 0;
    index = 0;
    for (Token read = ReadToken(code, offset); read.kind != TokenKind::End;
         read = ReadToken(code, offset), ++index) {
        // The space before a token depends on the two tokens before it as well, so both are
        // carried along; the first token has none.
        if (!first) {
            h += toolbox::StringWidth(
                PString255(SpaceBetweenTokens(beforePrevious, previous, read)));
        }
        first = false;
        const int width = toolbox::StringWidth(PString255(GetTokenText(read, record_->table)));
        // The right edge is left out, so tokens that touch do not both match: a token at 100 with
        // width 21 takes 100 to 120.
        if (point.h >= h && point.h < h + width) {
            span = {row.top, static_cast<int16_t>(h), row.bottom, static_cast<int16_t>(h + width)};
            return true;
        }
        h += width;
        beforePrevious = std::move(previous);
        previous = std::move(read);
    }
    return false;
}

ExplorerItemRef ListView::TipItemAt(Point point, Rect& span) {
    if (record_ == nullptr) return {};
    // A selection comes before the name under the mouse. If its text makes no item, the search
    // goes on with the single token.
    if (InSelection(point)) {
        if (ExplorerItemRef item = MakeItemFromText(record_->table, SelectedText())) {
            span = SelectionRect();
            return item;
        }
    }
    size_t index = 0;
    if (!TokenAt(point, index, span)) return {};
    bool unclosed = false;
    const MethodCode& line = (*record_->lines)[static_cast<size_t>(LineAt(point) - 1)];
    return MakeItemAtToken(record_->table, line, index, unclosed);
}

std::string ListView::TipTextAt(Point point) {
    Rect span;
    const ExplorerItemRef item = TipItemAt(point, span);
    if (!item) return {};
    // Values are computed in the record's own context, so a name shows what it holds in this
    // method's frame.
    const ExplorerContext context{.frame = record_->context, .flags = display_flag::kQuoteTexts};
    return item->GetNameText(context).substr(0, kTipNameLength) + std::string(kTipSeparator) +
           item->GetValueText(context).substr(0, kTipValueLength);
}

void ListView::AdjustCursor(Point point, EventModifiers modifiers) {
    PaneBase::AdjustCursor(point, modifiers);
    // The cheap tests come first; items are made and values computed after the mouse has rested in
    // the text.
    if (!TipsEnabled || !TextRect().Contains(point) || !MouseRestedForTip(GetWindowPort())) return;
    Rect span;
    if (!TipItemAt(point, span)) return;
    const std::string tip = TipTextAt(point);
    if (!tip.empty()) static_cast<void>(ShowTipWindow(PString255(tip), span));
}

// Editing in place ------------------------------------------------------------------------------

std::string ListView::LineText(int16_t line) const {
    // The indentation is real text here, two spaces per level, so level 3 gives six. The editor
    // then starts with the line as it is drawn.
    const std::vector<int> levels = IndentLevels(*record_->lines);
    const auto index = static_cast<size_t>(line - 1);
    return std::string(static_cast<size_t>(levels[index]) * kIndentUnit.size(), ' ') +
           DetokenizeCode((*record_->lines)[index], record_->table);
}

// Follows both scroll positions, and DrawLine() sets the editor's rectangles from it again at each
// drawing, so an open editor moves with the text.
Rect ListView::EditorRect(int16_t line) const {
    const Rect text = TextRect();
    const Rect row = RowRect(line);
    return {static_cast<int16_t>(row.top + 1),
            static_cast<int16_t>(text.left - horizontalOffset_ - 1),
            static_cast<int16_t>(row.bottom + 1), static_cast<int16_t>(text.right - 1)};
}

bool ListView::InSelection(Point point) const {
    // The line is compared first because the offset is looked up for a point on the edited row.
    // While no editor is open editedLine_ is -1, which LineAt() does not return.
    if (lineEditor_ == nullptr || LineAt(point) != editedLine_) return false;
    const TextEditRecord& edit = **lineEditor_;
    if (edit.selStart == edit.selEnd) return false;
    const int offset = toolbox::TextEditGetOffset(point, lineEditor_);
    // A selection from 3 to 7 contains the offsets 3 to 6.
    return offset >= edit.selStart && offset < edit.selEnd;
}

// Needs an open editor, which callers establish beforehand. The selection lies within one row, as
// the editor breaks lines at returns alone.
Rect ListView::SelectionRect() const {
    const TextEditRecord& edit = **lineEditor_;
    const Rect row = RowRect(editedLine_);
    return {row.top, toolbox::TextEditGetPoint(edit.selStart, lineEditor_).h, row.bottom,
            toolbox::TextEditGetPoint(edit.selEnd, lineEditor_).h};
}

std::string ListView::SelectedText() const {
    if (lineEditor_ == nullptr) return {};
    const TextEditRecord& edit = **lineEditor_;
    const std::string_view text = EditedText(lineEditor_);
    // Both ends are held within the text and the end is not let before the start: in a text of 5
    // bytes, a selection from 2 to 9 gives the bytes from 2 up to 5.
    const size_t start =
        std::min<size_t>(static_cast<size_t>(std::max<int16_t>(edit.selStart, 0)), text.size());
    const size_t end = std::clamp<size_t>(static_cast<size_t>(std::max<int16_t>(edit.selEnd, 0)),
                                          start, text.size());
    return std::string(text.substr(start, end - start));
}

// The caller owns the new handle. Null stands for an empty selection as well as for missing
// memory.
Handle ListView::GetSelectedText() const {
    const std::string text = SelectedText();
    if (text.empty()) return nullptr;
    const Handle handle = toolbox::NewHandle(static_cast<int32_t>(text.size()));
    if (handle != nullptr) std::copy(text.begin(), text.end(), *handle);
    return handle;
}

// Drops the typed text; KeepLineEdit() calls this after it has stored the code. It may be called
// without an editor and then just resets the state.
void ListView::DisposeLineEditor() {
    if (lineEditor_ != nullptr) toolbox::TextEditDispose(lineEditor_);
    lineEditor_ = nullptr;
    editedLine_ = -1;
    editPending_ = false;
}

// Holds control until the button is let go or the press becomes a drag. Inverting twice restores
// the pixels, and `inverted` tells whether the highlight is on screen, so each way out can remove
// it. An empty span shows no highlight and cannot become a drag, but the wait for the release is
// the same.
ListView::PressEnd ListView::TrackPress(const Rect& span) {
    const Rect grown = span.Inset(-kPressSlack, -kPressSlack);
    const uint32_t start = toolbox::TickCount();
    bool inverted = !span.IsEmpty();
    if (inverted) toolbox::InvertRect(span);
    while (toolbox::StillDown()) {
        const bool inside = grown.Contains(toolbox::GetMouse());
        if (span.IsEmpty()) continue;
        if (inside != inverted) {
            toolbox::InvertRect(span);
            inverted = inside;
        }
        // The unsigned difference stays right when the tick counter wraps. A press at tick 100
        // turns into a drag at 130, the first tick more than 29 later.
        if (inside && toolbox::TickCount() - start > kDragDelayTicks) {
            toolbox::InvertRect(span);
            return PressEnd::Drag;
        }
    }
    if (inverted) toolbox::InvertRect(span);
    return grown.Contains(toolbox::GetMouse()) ? PressEnd::Inside : PressEnd::Outside;
}

// With Command on the selection the window watches it; else a press on a name or the selection
// drags it when held, and opens the line for editing when let go.
void ListView::PressText(Point point, EventModifiers modifiers) {
    if ((modifiers & kCommandKey) != 0 && InSelection(point)) {
        if (window_ != nullptr)
            static_cast<void>(window_->ObeyCommand(source_command::kWatchSelection, 0, this));
        return;
    }
    const int16_t line = LineAt(point);
    Rect span;
    if (InSelection(point)) {
        span = SelectionRect();
        // Copied now because GetDragData() is asked for the text later, during the drag.
        dragText_ = SelectedText();
    } else {
        size_t index = 0;
        // TokenAt() may leave `span` unset on a miss; an empty one stands for a press on no name.
        if (!TokenAt(point, index, span)) span = Rect();
        size_t offset = 0;
        const MethodCode& code = (*record_->lines)[static_cast<size_t>(line - 1)];
        Token token = ReadToken(code, offset);
        // Token 0 has been read already, so `index` further reads arrive at the token that was
        // hit.
        for (size_t i = 0; i < index && token.kind != TokenKind::End; ++i)
            token = ReadToken(code, offset);
        dragText_ = span.IsEmpty() ? std::string() : GetTokenText(token, record_->table);
    }
    const PressEnd end = TrackPress(span);
    if (end == PressEnd::Drag && window_ != nullptr && window_->GetEventHandler() != nullptr) {
        window_->GetEventHandler()->StartDrag(point, this);
        return;
    }
    // A drag that finds no window or event handler also comes here and is then treated like a
    // release off the name.
    EditLine(line, point, toolbox::GetMouse(), end, modifiers);
    // TrackPress() has already waited for the button to be let go, so the window must not go on
    // tracking this item.
    if (window_ != nullptr) window_->ClearTrackedItem();
}

// The caller owns the result, null when none can be made. The font is set first because a new text
// edit record takes its font from the current port. Breaking at returns alone keeps a long line in
// one row.
TextEditHandle ListView::NewLineEditor(int16_t line) {
    toolbox::SetTextFont(fontNumber_);
    toolbox::SetTextSize(fontSize_);
    toolbox::SetTextFace(kPlainFace);
    const Rect where = EditorRect(line);
    const TextEditHandle editor = toolbox::TextEditNew(where, where);
    if (editor == nullptr) return nullptr;
    (*editor)->lineBreaking = LineBreaking::AtReturnsOnly;
    toolbox::TextEditSetText(LineText(line), editor);
    return editor;
}

// Released on the name, the line is edited from the press to the release. Released elsewhere on
// the line, the press is a click in the line's text: in the line being edited it moves the caret,
// and in another it starts an edit only when it selects something, as a Shift-click does.
void ListView::EditLine(int16_t line, Point from, Point to, PressEnd end,
                        EventModifiers modifiers) {
    // A release on another row changes nothing.
    if (LineAt(to) != line) return;
    const bool extend = (modifiers & kShiftKey) != 0;
    if (end != PressEnd::Inside) {
        if (lineEditor_ != nullptr && editedLine_ == line) {
            toolbox::TextEditClick(from, extend, lineEditor_);
            Invalidate();
            return;
        }
        // The click is tried in a separate editor, so an edit open on another line survives unless
        // the click really selects something.
        const TextEditHandle probe = NewLineEditor(line);
        if (probe == nullptr) return;
        toolbox::TextEditActivate(probe);
        toolbox::TextEditClick(from, extend, probe);
        if ((*probe)->selStart == (*probe)->selEnd) {
            toolbox::TextEditDispose(probe);
            return;
        }
        // The old editor must go before `probe` is stored, or this call would dispose of the new
        // one. Text typed on the other line is lost.
        DisposeLineEditor();
        lineEditor_ = probe;
        editedLine_ = line;
        Invalidate();
        return;
    }
    // An editor already open on this line is used again, with what has been typed in it.
    if (lineEditor_ == nullptr || editedLine_ != line) {
        DisposeLineEditor();
        lineEditor_ = NewLineEditor(line);
        if (lineEditor_ == nullptr) return;
        editedLine_ = line;
    }
    const int first = toolbox::TextEditGetOffset(from, lineEditor_);
    const int last = toolbox::TextEditGetOffset(to, lineEditor_);
    // The mouse may have moved to the left: a press at offset 9 and a release at 4 select from 4
    // to 9.
    toolbox::TextEditSetSelection(std::min(first, last), std::max(first, last), lineEditor_);
    toolbox::TextEditActivate(lineEditor_);
    Invalidate();
}

// The edited text becomes the line's code, keeping the line's break point.
void ListView::KeepLineEdit() {
    // Needs an open editor. Text that the tokenizer rejects leaves the old code in place, and the
    // editor closes in both cases.
    const auto index = static_cast<size_t>(editedLine_ - 1);
    TokenizedLine made = TokenizeText(EditedText(lineEditor_), record_->table);
    if (!made.error) {
        MethodCode& code = (*record_->lines)[index];
        // The marker moves over before the assignment, which replaces the whole line and would
        // otherwise lose the break point.
        made.code.marker = code.marker;
        code = std::move(made.code);
    }
    DisposeLineEditor();
}

bool ListView::ObeyCommand(int32_t command, intptr_t value, Listener* source) {
    switch (command) {
        case source_command::kMayKeepEdit:
            // Keeping an edit takes two commands: this one gives leave, and kKeepEdit stores the
            // text if leave was given. In a view whose mark may not be dragged no leave is given,
            // so the code stays as it was and the editor remains open.
            if (markerDragAllowed_) editPending_ = true;
            return true;
        case source_command::kKeepEdit:
            if (editPending_ && lineEditor_ != nullptr) KeepLineEdit();
            editPending_ = false;
            Invalidate();
            return true;
        case source_command::kDropEdit:
            DisposeLineEditor();
            Invalidate();
            return true;
        default: return PaneBase::ObeyCommand(command, value, source);
    }
}

bool ListView::HandleKey(uint8_t character, EventModifiers modifiers) {
    // Without an open editor the key is refused, so the caller can offer it elsewhere.
    if (lineEditor_ == nullptr) return false;
    switch (character) {
        case kReturnKey:
        case kEnterKey:
            static_cast<void>(ObeyCommand(source_command::kMayKeepEdit, 0, this));
            static_cast<void>(ObeyCommand(source_command::kKeepEdit, 0, this));
            return true;
        case kEscapeKey:
            static_cast<void>(ObeyCommand(source_command::kDropEdit, 0, this));
            return true;
        default:
            toolbox::TextEditKeyWithModifiers(character, modifiers, lineEditor_);
            Invalidate();
            return true;
    }
}

bool ListView::Copy() {
    const std::string text = SelectedText();
    // With nothing selected the scrap keeps its contents.
    if (text.empty()) return false;
    DiscardResult(toolbox::ClearScrap(), "a scrap that cannot be emptied is written over");
    DiscardResult(
        toolbox::PutScrap("TEXT"_code,
                          ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size())),
        "a copy that finds no room leaves the scrap empty");
    return true;
}

// Announces the text flavour without its data, which GetDragData() supplies from dragText_ on
// request.
void ListView::AddDragFlavors(Point /*point*/, DragRecord& drag) {
    drag.AddFlavor(kTextFlavor);
    if (lineEditor_ != nullptr && (**lineEditor_).selStart != (**lineEditor_).selEnd)
        drag.outline = SelectionRect();
}

// Hands out a malloc copy that the view neither keeps nor frees. An empty text is refused, so the
// block has at least one byte.
bool ListView::GetDragData(FourCharCode flavor, void*& data, int32_t& length) {
    if (flavor != kTextFlavor || dragText_.empty()) return false;
    auto* block = static_cast<char*>(std::malloc(dragText_.size()));
    if (block == nullptr) return false;
    std::copy(dragText_.begin(), dragText_.end(), block);
    data = block;
    length = static_cast<int32_t>(dragText_.size());
    return true;
}

// Scrolling --------------------------------------------------------------------------------------

void ListView::ScrollVertically(ControlPart part, int16_t& position) {
    // The end row counts here too: 30 lines of code with 10 visible give 31 rows and a lowest
    // position of 21, where the down arrow stops.
    const int16_t lines = static_cast<int16_t>(LineCount() + 1);
    const int16_t lowest = std::max<int16_t>(0, static_cast<int16_t>(lines - visibleLines_));
    switch (part) {
        case kUpArrowPart: position = std::max<int16_t>(0, firstLine_ - 1); break;
        case kDownArrowPart:
            position = firstLine_ + visibleLines_ < lines ? static_cast<int16_t>(firstLine_ + 1)
                                                          : firstLine_;
            break;
        case kPageUpPart: position = std::max<int16_t>(0, firstLine_ - visibleLines_); break;
        case kPageDownPart:
            position = std::min<int16_t>(static_cast<int16_t>(firstLine_ + visibleLines_), lowest);
            break;
        // Here alone the incoming `position` matters; the other parts start from firstLine_ and
        // use it just for the result.
        default: position = std::clamp<int16_t>(position, 0, lowest); break;
    }
    if (position == firstLine_) return;
    firstLine_ = position;
    Invalidate();
}

void ListView::ScrollHorizontally(ControlPart part, int16_t& position) {
    const int16_t page = TextRect().Width();
    // Computed as int, so that adding a page cannot overflow 16 bits before the result is clamped.
    int offset = horizontalOffset_;
    switch (part) {
        case kUpArrowPart: offset -= kHorizontalStep; break;
        case kDownArrowPart: offset += kHorizontalStep; break;
        case kPageUpPart: offset -= page; break;
        case kPageDownPart: offset += page; break;
        default: offset = position; break;
    }
    position = static_cast<int16_t>(std::clamp<int>(offset, 0, kHorizontalMaximum));
    if (position == horizontalOffset_) return;
    horizontalOffset_ = position;
    Invalidate();
}

bool ListView::ScrollRequest(ControlPart part, int16_t /*oldValue*/, int16_t& newValue,
                             bool fromHorizontalBar) {
    if (fromHorizontalBar) {
        ScrollHorizontally(part, newValue);
    } else {
        ScrollVertically(part, newValue);
    }
    return true;
}

}  // namespace kz
