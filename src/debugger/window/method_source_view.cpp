#include "debugger/window/method_source_view.h"

#include <algorithm>

#include "debugger/break_points.h"
#include "debugger/explorer/value_items.h"
#include "debugger/window/break_panes.h"
#include "editors/tip_window.h"
#include "language/code/code_text.h"
#include "language/code/token.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/kit_window.h"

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

// How the first token of a line moves the indentation: the lines after it, and the line itself.
struct IndentStep {
    TokenKind kind;
    int after;
    int self;
};
constexpr IndentStep kIndentSteps[] = {
    {TokenKind::While, 1, 0},    {TokenKind::If, 1, 0},         {TokenKind::For, 1, 0},
    {TokenKind::Repeat, 1, 0},   {TokenKind::EndWhile, -1, -1}, {TokenKind::EndIf, -1, -1},
    {TokenKind::EndFor, -1, -1}, {TokenKind::Until, -1, -1},    {TokenKind::Else, 0, -1},
    {TokenKind::When, 0, -1},    {TokenKind::Choose, 2, 0},     {TokenKind::EndChoose, -2, -2},
};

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
    // The window passes the resting mouse on only to items that ask for it: the tips need it.
    wantsCursor_ = true;
    MeasureFont();
    if (record != nullptr) {
        record_ = record;
        currentLine_ = record->currentLine;
    }
}

void ListView::MeasureFont() {
    fontNumber_ = MethodFontNumber();
    fontSize_ = kMethodFontSize;
    if (window_ == nullptr) return;
    TbTextFont(fontNumber_);
    TbTextSize(fontSize_);
    TbTextFace(kPlainFace);
    const FontInfo info = TbGetFontInfo();
    ascent_ = info.ascent;
    lineHeight_ = static_cast<int16_t>(std::max(info.LineHeight(), 1));
    indentWidth_ = static_cast<int16_t>(TbStringWidth(PString255(kIndentUnit)));
}

void ListView::SetMethodRecord(DebuggerMethodRecord* record) {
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

void ListView::SetFrame(const Rect& rect, bool redraw) {
    PaneBase::SetFrame(rect, redraw);
    if (record_ != nullptr) Layout();
}

bool ListView::CanDraw() const {
    return frame_.Width() >= kSmallestDrawn && frame_.Height() >= kSmallestDrawn;
}

int16_t& ListView::BreakWord(int16_t line) {
    if (line > LineCount()) return record_->endLineBreak;
    return (*record_->lines)[static_cast<size_t>(line - 1)].marker;
}

// Drawing ----------------------------------------------------------------------------------------

void ListView::DrawSelf() {
    TbEraseRect(frame_);
    TbPenNormal();
    TbRGBForeColor(kRuleColour);
    TbMoveTo(static_cast<int16_t>(frame_.left + kMarkColumnRight), frame_.top);
    TbLineTo(static_cast<int16_t>(frame_.left + kMarkColumnRight), frame_.bottom);
    TbRGBForeColor(RGBColor{0, 0, 0});
    if (record_ == nullptr || record_->lines == nullptr) return;
    const std::vector<int> levels = IndentLevels(*record_->lines);
    const int16_t last = std::min<int16_t>(firstLine_ + visibleLines_, LineCount() + 1);
    for (int16_t line = static_cast<int16_t>(firstLine_ + 1); line <= last; ++line) {
        const int level = line <= LineCount() ? levels[static_cast<size_t>(line - 1)] : 0;
        DrawLine(line, level);
    }
}

void ListView::DrawMarks(int16_t line) {
    const Rect row = RowRect(line);
    const auto top = static_cast<int16_t>(row.top + kMarkInset);
    if (line == currentLine_) {
        const Rect mark{top, static_cast<int16_t>(frame_.left + kMarginWidth),
                        static_cast<int16_t>(top + kMarkSize),
                        static_cast<int16_t>(frame_.left + kMarkColumnRight)};
        if (ColorIcon* icon = TbGetColorIcon(kCurrentLineIcon)) {
            TbPlotColorIcon(mark, icon);
            TbDisposeColorIcon(icon);
        }
    }
    const int16_t breakIcon = BreakpointIcon(BreakWord(line));
    if (breakIcon == 0) return;
    const Rect mark{top, frame_.left, static_cast<int16_t>(top + kMarkSize),
                    static_cast<int16_t>(frame_.left + kMarginWidth)};
    if (ColorIcon* icon = TbGetColorIcon(breakIcon)) {
        TbPlotColorIcon(mark, icon);
        TbDisposeColorIcon(icon);
    }
}

void ListView::DrawLine(int16_t line, int level) {
    DrawMarks(line);
    if (line > LineCount()) return;
    const Rect text = TextRect();
    const Rect row = RowRect(line);
    TbTextFont(fontNumber_);
    TbTextSize(fontSize_);
    TbTextFace(kPlainFace);
    TbTextMode(TransferMode::SourceOr);
    const ScopedClip clip{Region(text)};
    TbMoveTo(static_cast<int16_t>(text.left - horizontalOffset_ + level * indentWidth_),
             static_cast<int16_t>(row.top + ascent_));
    TbDrawText(DetokenizeCode((*record_->lines)[static_cast<size_t>(line - 1)], record_->table));
}

// The mouse ------------------------------------------------------------------------------------

int16_t ListView::LineAt(Point point) const {
    if (!frame_.Contains(point)) return 0;
    const int line = (point.v - frame_.top) / lineHeight_ + firstLine_ + 1;
    return line <= LineCount() ? static_cast<int16_t>(line) : int16_t{0};
}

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
    const bool option = (modifiers & (kOptionKey | kShiftKey)) == kOptionKey;
    int16_t& word = BreakWord(line);
    if (FindBreakpoint(word) != nullptr) {
        if (option) {
            static_cast<void>(EditBreakpoint(word));
        } else {
            RemoveBreakpointAt(*record_->locator, line);
            word = 0;
        }
    } else {
        word = static_cast<int16_t>(AddBreakpoint(*record_->locator, line, true));
        if (option && word != 0 && !EditBreakpoint(word)) {
            RemoveBreakpointAt(*record_->locator, line);
            word = 0;
        }
    }
    const Rect row = RowRect(line);
    TbEraseRect(
        {row.top, frame_.left, row.bottom, static_cast<int16_t>(frame_.left + kMarginWidth)});
    DrawMarks(line);
}

void ListView::Click(Point point, EventModifiers modifiers, bool isRelease) {
    const Rect mark = RowRect(currentLine_);
    const bool onMark = point.h >= frame_.left + kMarginWidth &&
                        point.h < frame_.left + kMarkColumnRight && point.v >= mark.top &&
                        point.v < mark.bottom;
    if (isRelease) {
        if (draggingMark_ && record_ != nullptr) record_->currentLine = currentLine_;
        draggingMark_ = false;
        return;
    }
    if (onMark && markerDragAllowed_ && record_ != nullptr) {
        draggingMark_ = true;
        return;
    }
    PaneBase::Click(point, modifiers, isRelease);
}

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

bool ListView::TokenAt(Point point, size_t& index, Rect& span) {
    const int16_t line = LineAt(point);
    if (line == 0 || point.h < frame_.left + kTextLeft) return false;
    const MethodCode& code = (*record_->lines)[static_cast<size_t>(line - 1)];
    const std::vector<int> levels = IndentLevels(*record_->lines);
    TbTextFont(fontNumber_);
    TbTextSize(fontSize_);
    TbTextFace(kPlainFace);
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
        if (!first) {
            h += TbStringWidth(PString255(SpaceBetweenTokens(beforePrevious, previous, read)));
        }
        first = false;
        const int width = TbStringWidth(PString255(GetTokenText(read, record_->table)));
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

std::string ListView::TipTextAt(Point point) {
    size_t index = 0;
    Rect span;
    if (record_ == nullptr || !TokenAt(point, index, span)) return {};
    bool unclosed = false;
    const MethodCode& line = (*record_->lines)[static_cast<size_t>(LineAt(point) - 1)];
    const ExplorerItemRef item = MakeItemAtToken(record_->table, line, index, unclosed);
    if (!item) return {};
    const ExplorerContext context{.frame = record_->context, .flags = display_flag::kQuoteTexts};
    return item->GetNameText(context).substr(0, kTipNameLength) + std::string(kTipSeparator) +
           item->GetValueText(context).substr(0, kTipValueLength);
}

void ListView::AdjustCursor(Point point, EventModifiers modifiers) {
    PaneBase::AdjustCursor(point, modifiers);
    if (!TipsEnabled || !TextRect().Contains(point) || !MouseRestedForTip(GetWindowPort())) return;
    size_t index = 0;
    Rect span;
    if (record_ == nullptr || !TokenAt(point, index, span)) return;
    const std::string tip = TipTextAt(point);
    if (!tip.empty()) static_cast<void>(ShowTipWindow(PString255(tip), span));
}

// Scrolling --------------------------------------------------------------------------------------

void ListView::ScrollVertically(ControlPart part, int16_t& position) {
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
        default: position = std::clamp<int16_t>(position, 0, lowest); break;
    }
    if (position == firstLine_) return;
    firstLine_ = position;
    Invalidate();
}

void ListView::ScrollHorizontally(ControlPart part, int16_t& position) {
    const int16_t page = TextRect().Width();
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
