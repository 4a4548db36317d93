/*
 * Runs a multi-style text-edit record inside a scrollable pane. The scroll position belongs to
 * ScrollPane and the record's destination rectangle is derived from it by FollowScroll;
 * ScrollSelectionIntoView goes the other way, turning a move made by the record into a scroll
 * position. Changes to text or styles recalculate the lines where needed and then call
 * AdjustContentSize, which measures them for the scroller. A selection set while the pane is not
 * live waits in the saved fields until OnGainFocus. Shifted arrows share two flags that say which
 * end of the selection moves.
 */
#include "ui/classlib/text/styled_text_pane.h"

#include <algorithm>

#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroll_bar_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/text/text_pane_common.h"

namespace kz {

namespace {

// The role of the look's colour behind text.
constexpr int16_t kTextBackRole = color_role::kWindow;
// How deep the destination is: the text is laid out from its top and never cut off below.
constexpr int16_t kDestinationBottom = 32000;
// A content taller than this is held at kTallestContent, inside the bars' 16-bit range.
constexpr int32_t kContentHeightLimit = 32720;
constexpr int32_t kTallestContent = 32700;
// The content width while a horizontal bar shows: lines are never wider.
constexpr int32_t kWideContent = 32000;
// GetVLineStep looks this far above or below the view's top for the line there.
constexpr int16_t kLineProbe = 5;
constexpr int32_t kDefaultLineStep = 20;

constexpr int16_t kDefaultFont = 1;
constexpr int16_t kDefaultSize = 12;
constexpr int16_t kDialogSize = 8;
constexpr const char* kDialogFontName = "MS Sans Serif";

// The pane whose click is being tracked, for the click loop of its record.
StyledTextPane* clickingPane = nullptr;

bool IsVisibleBar(const ScrollBarPane* bar) {
    return bar != nullptr && bar->IsDisplayed();
}

}  // namespace

RGBColor RgbFromWindowsColor(uint32_t color) {
    // A Windows colour has red in its lowest byte. Multiplying by 257 repeats the byte in both
    // halves, so 0xAB becomes 0xABAB and 255 becomes 65535, full strength.
    return {static_cast<uint16_t>((color & 0xFF) * 257),
            static_cast<uint16_t>(((color >> 8) & 0xFF) * 257),
            static_cast<uint16_t>(((color >> 16) & 0xFF) * 257)};
}

uint32_t WindowsColorFromRgb(const RGBColor& color) {
    // Takes the low byte of each component. In a colour from RgbFromWindowsColor both bytes are
    // equal, so the round trip is exact: 0xABAB gives 0xAB.
    return (color.red & 0xFFu) | (color.green & 0xFFu) << 8 | (color.blue & 0xFFu) << 16;
}

// --- Life

StyledTextPane::StyledTextPane(ContainerPane* parent, StyledTextFlags flags)
    : ScrollPane(parent), userFlagA_(flags.userFlagA), userFlagB_(flags.userFlagB) {
    SetHScrollLocked(true);
    if (ControlLook* look = GetLook())
        backColor_ = RgbFromWindowsColor(look->GetColor(kTextBackRole));
    {
        const ScopedPort inWindow(GetNativeWindow() != nullptr ? GetNativeWindow()
                                                               : toolbox::GetPort());
        const ScopedColors colors;
        toolbox::SetBackgroundColor(backColor_);
        toolbox::SetClassicForegroundColor(ClassicColor::Black);
        int32_t absH = 0;
        int32_t absV = 0;
        GetAbsoluteOrigin(absH, absV);
        const Rect view = InsetPaneRect(absH, absV, GetWidth(), GetHeight());
        Rect destination = view;
        // Lines are laid out to the view's width, but the destination reaches far below the view,
        // so text beyond the visible part still has a place.
        destination.bottom = kDestinationBottom;
        textEdit_ = toolbox::TextEditStyleNew(destination, view);
        toolbox::TextEditCalculateText(textEdit_);
        toolbox::TextEditSetSelection(1, 1, textEdit_);
        const TextStyle plain{.font = kDefaultFont, .face = kPlainFace, .size = kDefaultSize};
        toolbox::TextEditSetStyle(kWholeStyle, plain, StyleRedraw::No, textEdit_);
        toolbox::TextEditDeactivate(textEdit_);
    }
    // With neither flag the pane is not active and keeps its ordinary cursor: it just shows text.
    const bool takesFocus = flags.userFlagA || flags.userFlagB;
    SetActive(takesFocus);
    if (takesFocus) SetCursorId(kTextCursorId);
}

StyledTextPane::~StyledTextPane() {
    // The click loop finds its pane through this pointer, so it must not outlast the pane.
    if (clickingPane == this) clickingPane = nullptr;
    toolbox::TextEditDispose(textEdit_);
}

// --- Rectangles

void StyledTextPane::PlaceRectangles() {
    if (textEdit_ == nullptr) return;
    int32_t absH = 0;
    int32_t absV = 0;
    GetAbsoluteOrigin(absH, absV);
    TextEditRecord& record = **textEdit_;
    const Rect view = InsetPaneRect(absH, absV, GetWidth(), GetHeight());
    // Measured before the view is replaced, since the old place is needed for the shift. The
    // selection rectangle moves by the same amount, and FollowScroll then derives the destination
    // from the new view.
    const int16_t dh = static_cast<int16_t>(view.left - record.viewRect.left);
    const int16_t dv = static_cast<int16_t>(view.top - record.viewRect.top);
    record.viewRect = view;
    record.selRect = record.selRect.Moved(dh, dv);
    FollowScroll();
}

void StyledTextPane::FollowScroll() {
    if (textEdit_ == nullptr) return;
    TextEditRecord& record = **textEdit_;
    const Rect old = record.destRect;
    // Scrolling down moves the text up: a view whose top is 50 with a scroll of 30 puts the
    // destination's top at 20. The move shifts the bottom as well, so it is set again below.
    record.destRect = record.viewRect.Moved(-GetScrollH(), -GetScrollV());
    record.destRect.bottom = kDestinationBottom;
    // Line breaks are calculated again only when the destination has moved or changed its width.
    // The bottom is left out because it does not take part in the layout.
    if (old.left != record.destRect.left || old.top != record.destRect.top ||
        old.right != record.destRect.right)
        toolbox::TextEditCalculateText(textEdit_);
}

void StyledTextPane::MoveTo(int32_t h, int32_t v) {
    ScrollPane::MoveTo(h, v);
    PlaceRectangles();
}

void StyledTextPane::ResizeTo(int32_t width, int32_t height) {
    // A call with the size unchanged would otherwise cost a full layout.
    if (width == GetWidth() && height == GetHeight()) return;
    ScrollPane::ResizeTo(width, height);
    PlaceRectangles();
    // Must come before AdjustContentSize, which measures the lines that the new width gives.
    toolbox::TextEditCalculateText(textEdit_);
    AdjustContentSize(ResizeRepaint::None);
}

void StyledTextPane::ScrollTo(int32_t h, int32_t v, TellScroller tell) {
    // The base class stores the position first; FollowScroll reads it back from there.
    ScrollPane::ScrollTo(h, v, tell);
    FollowScroll();
}

void StyledTextPane::SetContentSize(int32_t width, int32_t height, TellScroller tell) {
    ScrollPane::SetContentSize(width, height, tell);
    FollowScroll();
}

void StyledTextPane::OffsetScroll(int32_t dh, int32_t dv) {
    // Remembered so that Draw knows the destination has fallen behind; the record is not moved
    // until then.
    lastScrollDx_ = static_cast<int16_t>(dh);
    lastScrollDy_ = static_cast<int16_t>(dv);
    ScrollPane::OffsetScroll(dh, dv);
}

void StyledTextPane::AdjustContentSize(ResizeRepaint repaint) {
    if (GetParent() == nullptr || textEdit_ == nullptr) return;
    const auto* scroller = dynamic_cast<ScrollerPane*>(GetParent());
    // While a horizontal bar shows, the content has a fixed large width; otherwise it is as wide
    // as the pane and there is nothing to scroll sideways.
    const bool wide = scroller != nullptr && IsVisibleBar(scroller->GetHScrollBar());
    const int32_t width = wide ? kWideContent : GetWidth();
    const TextEditRecord& record = **textEdit_;
    int32_t height = 0;
    if (record.lineCount > 0) {
        // Lines are numbered from 1 in this call, and 2 pixels of room are added: ten lines of 16
        // pixels give 162.
        height = toolbox::TextEditGetHeight(1, record.lineCount, textEdit_) + 2;
        if (height > kContentHeightLimit) height = kTallestContent;
        const std::string_view text = EditedText(textEdit_);
        // Text that ends in a return has an empty line after it for the caret, which the line
        // count leaves out. One more line height is added, so the 162 above becomes 178.
        if (!text.empty() && text.back() == '\r')
            height += toolbox::TextEditGetHeight(record.lineCount, record.lineCount, textEdit_);
    } else {
        height = toolbox::TextEditGetHeight(1, 1, textEdit_) + 2;
    }
    // The content is at least as high as the pane, so short text gives nothing to scroll.
    height = std::max(height, GetHeight());
    // Most keys leave the size as it was; stopping here spares telling the scroller and redrawing
    // each time.
    if (width == GetContentWidth() && height == GetContentHeight()) return;
    SetContentSize(width, height, TellScroller::Yes);
    if (repaint == ResizeRepaint::Now) InvalidateAll(Redraw::Now);
}

int32_t StyledTextPane::GetVLineStep(StepToward toward) {
    if (textEdit_ == nullptr) return kDefaultLineStep;
    const TextEditRecord& record = **textEdit_;
    // Scrolling toward the start needs the height of the line just above the view, and toward the
    // end that of the line at its top, so the probe goes to either side of the edge.
    const int16_t probe = static_cast<int16_t>(
        record.viewRect.top + (toward == StepToward::Start ? -kLineProbe : kLineProbe));
    const int offset = toolbox::TextEditGetOffset(Point(probe, record.viewRect.left), textEdit_);
    for (int line = 0; line < record.lineCount; ++line) {
        if (record.lineStarts[line] >= offset)
            return toolbox::TextEditGetHeight(line + 1, line + 1, textEdit_);
    }
    return kDefaultLineStep;
}

void StyledTextPane::ScrollSelectionIntoView() {
    if (textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    const Rect before = (*textEdit_)->destRect;
    // Automatic scrolling is on just for this call. The record moves its destination rectangle
    // itself, and the difference from `before` tells how far.
    toolbox::TextEditAutoView(true, textEdit_);
    toolbox::TextEditScrollToSelection(textEdit_);
    toolbox::TextEditAutoView(false, textEdit_);
    const Rect& after = (*textEdit_)->destRect;
    if (after.left == before.left && after.top == before.top) return;
    // A destination whose top went from 50 to 34 means 16 more pixels of scroll. The base class is
    // called directly because the record is already in place, and the scroller is brought up to
    // date separately below.
    ScrollPane::ScrollTo(GetScrollH() + before.left - after.left,
                         GetScrollV() + before.top - after.top, TellScroller::No);
    if (auto* scroller = dynamic_cast<ScrollerPane*>(GetParent()))
        scroller->UpdateLayout(Redraw::Now);
}

// --- Text and selection

void StyledTextPane::SetText(const String& text, TextPlacement placement) {
    // Empty text takes the path for clearing, with the placement turned into the matching scope.
    if (text.IsEmpty()) {
        ClearText(placement == TextPlacement::IntoSelection ? TextScope::Selection
                                                            : TextScope::All);
        return;
    }
    const std::string bytes = text.ToBytes(TextEncoding::Mac);
    SetTextBytes(bytes, placement);
}

void StyledTextPane::SetTextBytes(std::string_view bytes, TextPlacement placement) {
    if (textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    if (placement == TextPlacement::ReplaceAll)
        toolbox::TextEditSetSelection(0, kMaxEditLength, textEdit_);
    // Deleting comes first so that the room counted below includes what the old text or the
    // selection gave up; text going into a nearly full record can then replace a selection of its
    // own length.
    toolbox::TextEditDelete(textEdit_);
    // Offsets of the record are 16 bits: what would pass the limit is left out.
    const auto room = static_cast<size_t>(std::max(0, kMaxStyledTextLength - (*textEdit_)->length));
    bytes = bytes.substr(0, std::min(bytes.size(), room));
    if (placement == TextPlacement::ReplaceAll) {
        toolbox::TextEditSetText(bytes, textEdit_);
        // New text is shown from its top. An insertion into the selection leaves the scroll
        // position alone.
        ScrollTo(0, 0, TellScroller::Yes);
    } else {
        toolbox::TextEditInsert(bytes, textEdit_);
    }
    AdjustContentSize(ResizeRepaint::None);
}

void StyledTextPane::ClearText(TextScope scope) {
    if (textEdit_ == nullptr) return;
    {
        const ScopedPort inRecord((*textEdit_)->port);
        if (scope == TextScope::All) toolbox::TextEditSetSelection(0, kMaxEditLength, textEdit_);
        toolbox::TextEditDelete(textEdit_);
        if (scope == TextScope::All) ScrollTo(0, 0, TellScroller::Yes);
        // The lines are brought up to date before AdjustContentSize counts them.
        toolbox::TextEditCalculateText(textEdit_);
    }
    AdjustContentSize(ResizeRepaint::None);
    modified_ = true;
}

int32_t StyledTextPane::GetTextLength(TextScope scope) const {
    if (textEdit_ == nullptr) return 0;
    const TextEditRecord& record = **textEdit_;
    return scope == TextScope::Selection ? record.selEnd - record.selStart : record.length;
}

std::string_view StyledTextPane::GetTextBytes() const {
    // The result is a view that does not own its bytes; do not keep it across a change to the
    // record.
    return textEdit_ != nullptr ? EditedText(textEdit_) : std::string_view();
}

int32_t StyledTextPane::CopyText(char* buffer, int32_t maximum, TextScope scope) const {
    std::string_view text = GetTextBytes();
    if (scope == TextScope::Selection) {
        const TextEditRecord& record = **textEdit_;
        text = text.substr(record.selStart, record.selEnd - record.selStart);
    }
    // A negative maximum counts as 0. The bytes are copied without a terminating zero, so the
    // caller needs the returned count.
    const auto count = std::min<size_t>(text.size(), static_cast<size_t>(std::max(0, maximum)));
    std::copy_n(text.begin(), count, buffer);
    return static_cast<int32_t>(count);
}

std::unique_ptr<String> StyledTextPane::GetTextString(TextScope scope) const {
    auto text = std::make_unique<MacHandleString>();
    std::string_view bytes = GetTextBytes();
    if (scope == TextScope::Selection && textEdit_ != nullptr)
        bytes = bytes.substr((*textEdit_)->selStart, (*textEdit_)->selEnd - (*textEdit_)->selStart);
    // The record holds Mac-encoded bytes, and the string is told so. The caller owns the result.
    text->SetBytes(bytes.data(), 0, static_cast<int32_t>(bytes.size()), TextEncoding::Mac);
    return text;
}

void StyledTextPane::GetSelection(int32_t& start, int32_t& end) const {
    start = textEdit_ != nullptr ? (*textEdit_)->selStart : 0;
    end = textEdit_ != nullptr ? (*textEdit_)->selEnd : 0;
}

void StyledTextPane::SetSelection(int32_t start, int32_t end) {
    // Each end is limited to the text by itself: 0 to 999 in a text of 40 characters becomes 0 to
    // 40. The limited values also fit the 16-bit fields.
    savedSelStart_ = static_cast<int16_t>(std::clamp(start, 0, GetTextLength(TextScope::All)));
    savedSelEnd_ = static_cast<int16_t>(std::clamp(end, 0, GetTextLength(TextScope::All)));
    // While the pane is not live the record keeps its old selection, and OnGainFocus applies the
    // saved one.
    selectionPending_ = !IsLive();
    if (selectionPending_) return;
    const ScopedPort inRecord((*textEdit_)->port);
    toolbox::TextEditSetSelection(savedSelStart_, savedSelEnd_, textEdit_);
}

void StyledTextPane::SetAlignment(int16_t alignment) {
    if (textEdit_ == nullptr) return;
    toolbox::TextEditSetAlignment(ToTextAlignment(alignment), textEdit_);
    if (IsDisplayed()) InvalidateAll(Redraw::Later);
}

// --- Styles

void StyledTextPane::ApplyStyle(StyleMode mode, const TextStyle& style, TextScope scope,
                                StyleRedraw redraw) {
    if (textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    TextEditRecord& record = **textEdit_;
    if (scope == TextScope::Selection) {
        toolbox::TextEditSetStyle(mode, style, redraw, textEdit_);
        return;
    }
    // To style the whole text the selection fields are widened directly, not through
    // TextEditSetSelection, which would also move the highlight on the screen. The old ends are
    // put back through the handle and not through `record`, which would be stale if the call had
    // moved the block.
    savedSelStart_ = record.selStart;
    savedSelEnd_ = record.selEnd;
    record.selStart = 0;
    record.selEnd = record.length;
    toolbox::TextEditSetStyle(mode, style, redraw, textEdit_);
    (*textEdit_)->selStart = savedSelStart_;
    (*textEdit_)->selEnd = savedSelEnd_;
}

void StyledTextPane::FullFollowUp() {
    // The order matters: new line breaks give the content height, the height gives the scroll
    // range, and only then can the selection be brought into view. The repaint comes last and
    // shows the result of all three.
    toolbox::TextEditCalculateText(textEdit_);
    AdjustContentSize(ResizeRepaint::Now);
    ScrollSelectionIntoView();
    InvalidateAll(Redraw::Later);
}

void StyledTextPane::SetFontNameP(PStringView name, TextScope scope) {
    // The mode names the one attribute that is applied; the other members of the style are
    // ignored, so sizes, faces and colours in the text survive.
    ApplyStyle(kStyleFont, {.font = toolbox::GetFontNumber(name)}, scope, StyleRedraw::No);
    FullFollowUp();
    modified_ = true;
}

void StyledTextPane::SetFontName(const String& name, TextScope scope) {
    // The other two forms of the name end in SetFontNameP, which does the work and sets
    // `modified_`.
    SetFontNameP(name.ToPascal(TextEncoding::Mac), scope);
}

void StyledTextPane::SetFontNameC(const char* name, TextScope scope) {
    // A null name is treated as an empty one.
    SetFontNameP(PString255(name != nullptr ? name : ""), scope);
}

void StyledTextPane::SetTextSize(int16_t size, TextScope scope) {
    ApplyStyle(kStyleSize, {.size = size}, scope, StyleRedraw::No);
    FullFollowUp();
    modified_ = true;
}

void StyledTextPane::ToggleFace(TextFace face, TextScope scope) {
    // With kToggleFace a face that the whole range already has is taken away, and otherwise it is
    // added to all of the range. The callers below set `modified_`.
    ApplyStyle(kStyleFace | kToggleFace, {.face = face}, scope, StyleRedraw::Yes);
    FullFollowUp();
}

void StyledTextPane::ToggleBold(int32_t, TextScope scope) {
    // The unnamed first argument has no effect in any of these seven methods: they toggle and do
    // not set a given state.
    ToggleFace(kBoldFace, scope);
    modified_ = true;
}
void StyledTextPane::ToggleItalic(int32_t, TextScope scope) {
    ToggleFace(kItalicFace, scope);
    modified_ = true;
}
void StyledTextPane::ToggleUnderline(int32_t, TextScope scope) {
    ToggleFace(kUnderlineFace, scope);
    modified_ = true;
}
void StyledTextPane::ToggleOutline(int32_t, TextScope scope) {
    ToggleFace(kOutlineFace, scope);
    modified_ = true;
}
void StyledTextPane::ToggleShadow(int32_t, TextScope scope) {
    ToggleFace(kShadowFace, scope);
    modified_ = true;
}
void StyledTextPane::ToggleCondense(int32_t, TextScope scope) {
    ToggleFace(kCondensedFace, scope);
    modified_ = true;
}
void StyledTextPane::ToggleExtend(int32_t, TextScope scope) {
    ToggleFace(kExtendedFace, scope);
    modified_ = true;
}

void StyledTextPane::SetTextColor(uint32_t color, TextScope scope) {
    // A colour changes neither widths nor heights, so a repaint is enough and the layout is left
    // alone.
    ApplyStyle(kStyleColor, {.color = RgbFromWindowsColor(color)}, scope, StyleRedraw::No);
    InvalidateAll(Redraw::Later);
}

void StyledTextPane::SetTextColorRGB(uint8_t red, uint8_t green, uint8_t blue, TextScope scope) {
    // Packs the bytes with red lowest: 0x12, 0x34, 0x56 become 0x563412.
    SetTextColor(red | green << 8 | static_cast<uint32_t>(blue) << 16, scope);
}

void StyledTextPane::SetTextColorRole(int16_t role, TextScope scope) {
    ControlLook* look = GetLook();
    // Without a look the text is black.
    SetTextColor(look != nullptr ? look->GetColor(role) : 0, scope);
}

void StyledTextPane::SetPlain(TextScope scope) {
    ApplyStyle(kStyleFace, {.face = kPlainFace}, scope, StyleRedraw::No);
    InvalidateAll(Redraw::Later);
    modified_ = true;
}

void StyledTextPane::SetDefaultStyle() {
    ApplyStyle(
        kStyleFont | kStyleSize | kStyleFace,
        {.font = toolbox::GetFontNumber(kDialogFontName), .face = kPlainFace, .size = kDialogSize},
        TextScope::Selection, StyleRedraw::No);
    ApplyStyle(kStyleFace | kToggleFace, {.face = kBoldFace}, TextScope::Selection,
               StyleRedraw::No);
    ApplyStyle(kStyleFace | kToggleFace, {.face = kItalicFace}, TextScope::Selection,
               StyleRedraw::No);
    toolbox::TextEditCalculateText(textEdit_);
    AdjustContentSize(ResizeRepaint::None);
}

void StyledTextPane::SetBackColorRGB(uint8_t red, uint8_t green, uint8_t blue) {
    // The colour is just stored here, with no repaint; it shows the next time Draw runs.
    backColor_ = {static_cast<uint16_t>(red * 257), static_cast<uint16_t>(green * 257),
                  static_cast<uint16_t>(blue * 257)};
}

void StyledTextPane::SetBackColorRole(int16_t role) {
    ControlLook* look = GetLook();
    // Without a look the background is white.
    SetBackColor(look != nullptr ? look->GetColor(role) : 0xFFFFFF);
}

void StyledTextPane::QueryRange(int32_t start, int32_t end, StyleMode mode,
                                ContinuousStyle& answer) {
    if (textEdit_ == nullptr) return;
    TextEditRecord& record = **textEdit_;
    const int16_t oldStart = record.selStart;
    const int16_t oldEnd = record.selEnd;
    // A start of -1 stands for the selection's start and an end of -1 for its end; an end of 0
    // asks about the single character at `from`. With 3..8 selected, (-1, -1) asks about 3..8, and
    // (5, 0) about the character at 5.
    const int32_t from = start == -1 ? oldStart : std::clamp<int32_t>(start, 0, record.length);
    if (end == 0) {
        // One character has one style, so every attribute asked for counts as uniform.
        answer.mode = mode;
        answer.style = toolbox::TextEditGetStyle(from, textEdit_).style;
        return;
    }
    const int32_t to = end == -1 ? oldEnd : std::clamp<int32_t>(end, from, record.length);
    // The toolbox answers for the record's selection, so the range is written there for the call
    // and the old ends are put back after it. Set directly, the fields change without any redraw.
    record.selStart = static_cast<int16_t>(from);
    record.selEnd = static_cast<int16_t>(to);
    answer = toolbox::TextEditContinuousStyle(mode, textEdit_);
    (*textEdit_)->selStart = oldStart;
    (*textEdit_)->selEnd = oldEnd;
}

uint32_t StyledTextPane::GetTextColor(int32_t start, int32_t end) {
    ContinuousStyle answer;
    QueryRange(start, end, kStyleColor, answer);
    return WindowsColorFromRgb(answer.style.color);
}

int16_t StyledTextPane::GetTextSize(int32_t start, int32_t end) {
    ContinuousStyle answer;
    QueryRange(start, end, kStyleSize, answer);
    return answer.style.size;
}

void StyledTextPane::GetFontName(String& name, int32_t start, int32_t end) {
    ContinuousStyle answer;
    QueryRange(start, end, kStyleFont, answer);
    name.SetPascalEnc(toolbox::GetFontName(answer.style.font), TextEncoding::Mac);
}

TextFace StyledTextPane::GetTextFace(int32_t start, int32_t end) {
    ContinuousStyle answer;
    QueryRange(start, end, kStyleFace, answer);
    // A range without a common face reports plain text and not the face of some part of it.
    return (answer.mode & kStyleFace) != 0 || end == 0 ? answer.style.face : kPlainFace;
}

// --- Drawing

void StyledTextPane::Draw(GdiPort& port) {
    if (textEdit_ == nullptr) return;
    // Catches up with a scroll recorded by OffsetScroll, so that the text is drawn at the new
    // position; clearing the distances keeps later draws from repeating the work.
    if (lastScrollDx_ != 0 || lastScrollDy_ != 0) {
        lastScrollDx_ = 0;
        lastScrollDy_ = 0;
        FollowScroll();
    }
    // The port's origin is at the content's corner; the pane's corner is the scroll position.
    DrawTextEditOffscreen(port, *this, textEdit_, backColor_, GetScrollH(), GetScrollV());
}

// --- Mouse and keys

// The click starts where the button went down, in content coordinates, and not where the mouse
// has got to by the time the click is handled.
void StyledTextPane::Click(const PanePoint& point) {
    if (!IsDisplayed() || textEdit_ == nullptr) return;
    // A click first has to win the focus; when that is refused, the text is left untouched.
    if (!IsFocused() && !RequestFocus()) return;
    const ScopedPort inRecord((*textEdit_)->port);
    int32_t absH = 0;
    int32_t absV = 0;
    GetAbsoluteOrigin(absH, absV);
    // From content to window coordinates: a point at v 130 in a pane at 20 that is scrolled by 100
    // lies at 50 in the window.
    const Point mouse(static_cast<int16_t>(absV + point.GetV() - GetScrollV()),
                      static_cast<int16_t>(absH + point.GetH() - GetScrollH()));
    toolbox::TextEditSetClickLoop(ClickLoop, textEdit_);
    // The loop is a static function without a pane argument, so the pane being clicked is left
    // here for it. Pointer and loop are both taken back after the click, and the pointer is null
    // outside one.
    clickingPane = this;
    {
        const ViewClip inView(**textEdit_);
        toolbox::TextEditClick(mouse, SystemServices::IsShiftDown(), textEdit_);
    }
    clickingPane = nullptr;
    if (textEdit_ == nullptr) return;
    toolbox::TextEditSetClickLoop(nullptr, textEdit_);
    InvalidateAll(Redraw::Now);
}

// A selection dragged past the view's edge scrolls the scroller a line at a time.
bool StyledTextPane::ClickLoop() {
    StyledTextPane* pane = clickingPane;
    // Returning true tells the record to go on tracking the mouse, and each path here does so;
    // without a pane or a scroller there is just nothing to scroll.
    if (pane == nullptr || pane->textEdit_ == nullptr) return true;
    const auto* scroller = dynamic_cast<ScrollerPane*>(pane->GetParent());
    if (scroller == nullptr) return true;
    const Point mouse = toolbox::GetMouse();
    const Rect view = (*pane->textEdit_)->viewRect;
    int32_t h = pane->GetScrollH();
    int32_t v = pane->GetScrollV();
    if (IsVisibleBar(scroller->GetVScrollBar())) {
        // The furthest useful scroll: a content of 500 in a pane of 200 gives 300. A line step of
        // 16 from 290 therefore stops at 300, and the step upward stops at 0 in the same way.
        const int32_t lowest = std::max(0, pane->GetContentHeight() - pane->GetHeight());
        if (mouse.v >= view.bottom && v < lowest)
            v = std::min(lowest, v + pane->GetVLineStep(StepToward::End));
        else if (mouse.v < view.top && v > 0)
            v = std::max(0, v - pane->GetVLineStep(StepToward::Start));
    }
    if (IsVisibleBar(scroller->GetHScrollBar())) {
        const int32_t rightmost = std::max(0, pane->GetContentWidth() - pane->GetWidth());
        if (mouse.h >= view.right && h < rightmost)
            h = std::min(rightmost, h + pane->GetHLineStep(StepToward::End));
        else if (mouse.h < view.left && h > 0)
            h = std::max(0, h - pane->GetHLineStep(StepToward::Start));
    }
    // The mouse is inside the view or the scroll has reached its limit, so nothing is redrawn.
    if (h == pane->GetScrollH() && v == pane->GetScrollV()) return true;
    TextEditRecord& record = **pane->textEdit_;
    record.selEnd = record.selStart;
    // The redraw leaves the record's port current and its clip open, as the click needs them.
    const ScopedPort keep(record.port);
    const ViewClip open(record);
    // The record must follow before the parent repaints, and ScrollTo does both that and telling
    // the scroller.
    pane->ScrollTo(h, v, TellScroller::Yes);
    pane->GetParent()->InvalidateAll(Redraw::Now);
    return true;
}

bool StyledTextPane::HandleKey(const KeyEvent& key) {
    if ((key.GetModifiers() & key_modifier::kCommand) != 0) return false;
    if (!IsLive() || textEdit_ == nullptr) return false;
    const ScopedPort inRecord((*textEdit_)->port);
    const bool shift = (key.GetModifiers() & key_modifier::kShift) != 0;
    bool handled = false;
    switch (key.GetKey()) {
        case extended_char::kPageUp:
        // Page keys scroll the view but are reported as not handled. The steps below are skipped,
        // which would otherwise scroll back to the selection.
        case extended_char::kPageDown: static_cast<void>(HandleScrollKey(key)); return false;
        case extended_char::kLeft:
        case extended_char::kRight:
        case extended_char::kUp:
        case extended_char::kDown: handled = HandleArrow(key.GetKey(), shift); break;
        case extended_char::kDelete:
            // An edit leaves a caret, so a shifted arrow after it must choose its direction
            // afresh.
            extendFromStart_ = extendUpward_ = false;
            modified_ = true;
            toolbox::TextEditKey(key::kBackspace, textEdit_);
            handled = true;
            break;
        case extended_char::kForwardDelete:
            extendFromStart_ = extendUpward_ = false;
            modified_ = true;
            DeleteSelectionOrNext();
            handled = true;
            break;
        default: handled = TypeCharacter(key); break;
    }
    if (handled) {
        // The content size comes first because the scroll into view works within it, and the
        // redraw then shows both.
        AdjustContentSize(ResizeRepaint::Now);
        ScrollSelectionIntoView();
        InvalidateAll(Redraw::Now);
    }
    return handled;
}

bool StyledTextPane::HandleArrow(int16_t key, bool shift) {
    TextEditRecord& record = **textEdit_;
    int32_t start = record.selStart;
    int32_t end = record.selEnd;
    const bool empty = start == end;
    switch (key) {
        case extended_char::kLeft:
            if (!shift) {
                extendFromStart_ = false;
                if (start > 0) toolbox::TextEditSetSelection(start - 1, start - 1, textEdit_);
                return true;
            }
            // The moving end is chosen when the selection is empty. `extendUpward_` counts as
            // well, so after a shift-up has moved the start, shift-left goes on moving the start.
            if (empty) extendFromStart_ = true;
            if (extendFromStart_ || extendUpward_) {
                start = std::max(0, start - 1);
            } else {
                --end;
            }
            // Keeps the end from falling before the start, whichever of the two was moved.
            toolbox::TextEditSetSelection(start, std::max(start, end), textEdit_);
            return true;
        case extended_char::kRight:
            if (!shift) {
                extendFromStart_ = false;
                toolbox::TextEditSetSelection(end + 1, end + 1, textEdit_);
                return true;
            }
            // From a caret, shift-right moves the end. After shift-left has made 3..5, it moves
            // the start instead and shrinks the selection to 4..5.
            if (empty) extendFromStart_ = false;
            if (extendFromStart_ || extendUpward_) {
                ++start;
            } else {
                ++end;
            }
            toolbox::TextEditSetSelection(start, std::max(start, end), textEdit_);
            return true;
        case extended_char::kUp:
            if (!shift) {
                // The record finds the caret's place in the line above by itself; a plain move
                // also ends any upward extension.
                toolbox::TextEditKey(key::kUp, textEdit_);
                extendUpward_ = false;
            } else {
                ShiftUp(empty);
            }
            return true;
        default:
            if (!shift) {
                toolbox::TextEditKey(key::kDown, textEdit_);
                extendUpward_ = false;
            } else {
                ShiftDown(empty);
            }
            return true;
    }
}

// The record moves a caret up or down by a line; the selection is made again around it.
void StyledTextPane::ShiftUp(bool empty) {
    const int16_t oldStart = (*textEdit_)->selStart;
    const int16_t oldEnd = (*textEdit_)->selEnd;
    // The start is the moving end here: a caret placed there goes up a line, and the old end stays
    // as the anchor.
    if (extendUpward_ && !empty) {
        toolbox::TextEditSetSelection(oldStart, oldStart, textEdit_);
        toolbox::TextEditKey(key::kUp, textEdit_);
        toolbox::TextEditSetSelection((*textEdit_)->selStart, oldEnd, textEdit_);
        return;
    }
    if (empty) extendUpward_ = true;
    // Otherwise the end moves and the start is the anchor. With lines of 20 characters and 10..45
    // selected, the end goes to 25 and leaves 10..25. The next press takes it to 5, past the
    // anchor, so the selection becomes 5..10 and from then on extends upward.
    toolbox::TextEditSetSelection(oldEnd, oldEnd, textEdit_);
    toolbox::TextEditKey(key::kUp, textEdit_);
    const int16_t moved = (*textEdit_)->selStart;
    if (oldStart < moved) {
        toolbox::TextEditSetSelection(oldStart, moved, textEdit_);
    } else {
        toolbox::TextEditSetSelection(moved, oldStart, textEdit_);
        extendUpward_ = true;
    }
}

void StyledTextPane::ShiftDown(bool empty) {
    const int16_t oldStart = (*textEdit_)->selStart;
    const int16_t oldEnd = (*textEdit_)->selEnd;
    // The mirror of ShiftUp: from 5..10 extended upward, the start goes down a line of 20 to 25,
    // past the old end. The old end becomes the start, giving 10..25, and the direction turns. If
    // the start does not pass the end, the selection just shrinks.
    if (extendUpward_ && !empty) {
        toolbox::TextEditSetSelection(oldStart, oldStart, textEdit_);
        toolbox::TextEditKey(key::kDown, textEdit_);
        const int16_t moved = (*textEdit_)->selStart;
        if (moved > oldEnd) {
            toolbox::TextEditSetSelection(oldEnd, moved, textEdit_);
            extendUpward_ = false;
        } else {
            toolbox::TextEditSetSelection(moved, oldEnd, textEdit_);
        }
        return;
    }
    if (empty) extendUpward_ = false;
    // The caret is put at the end first, because the key moves a caret and would lose the selected
    // range.
    toolbox::TextEditSetSelection(oldEnd, oldEnd, textEdit_);
    toolbox::TextEditKey(key::kDown, textEdit_);
    toolbox::TextEditSetSelection(oldStart, (*textEdit_)->selStart, textEdit_);
}

bool StyledTextPane::TypeCharacter(const KeyEvent& key) {
    const TextEditRecord& record = **textEdit_;
    // Typing replaces the selection, so its length does not count: a full text with 3 characters
    // selected still takes a key.
    if (record.length - (record.selEnd - record.selStart) >= kMaxStyledTextLength) return false;
    bool typed = false;
    for (const char byte : CharacterBytes(key)) {
        if (!IsTypedByte(static_cast<uint8_t>(byte))) continue;
        toolbox::TextEditKey(static_cast<uint8_t>(byte), textEdit_);
        extendFromStart_ = extendUpward_ = false;
        modified_ = true;
        typed = true;
    }
    // Heard when none of the character's bytes could be typed; the length check above refuses
    // silently.
    if (!typed) SystemServices::Beep();
    return typed;
}

void StyledTextPane::DeleteSelectionOrNext() {
    const TextEditRecord& record = **textEdit_;
    // A caret at 2 becomes the selection 2..3, which is then deleted; at the end of the text
    // nothing happens. Forward delete and the Clear command both come here.
    if (record.selStart == record.selEnd) {
        if (record.selStart >= record.length) return;
        toolbox::TextEditSetSelection(record.selStart, record.selStart + 1, textEdit_);
    }
    toolbox::TextEditDelete(textEdit_);
}

// --- Focus and idle

void StyledTextPane::OnGainFocus() {
    // The waiting selection goes in before the record is activated, so the highlight appears on
    // the right range at once.
    if (selectionPending_ && textEdit_ != nullptr) {
        const ScopedPort inRecord((*textEdit_)->port);
        toolbox::TextEditSetSelection(savedSelStart_, savedSelEnd_, textEdit_);
        selectionPending_ = false;
    }
    if (IsDisplayed()) ActivateInView(textEdit_, TextActivation::Active);
    ScrollPane::OnGainFocus();
}

void StyledTextPane::OnLoseFocus(Pane* newFocus) {
    // Done before the base class is told of the loss, since IsLive depends on the pane still
    // having the focus.
    if (IsLive()) ActivateInView(textEdit_, TextActivation::Inactive);
    ScrollPane::OnLoseFocus(newFocus);
}

void StyledTextPane::SetHighlightedAll(bool highlighted) {
    if (!IsLive() || textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    if (highlighted) {
        // Puts back the ends saved when the highlight went off, before activation shows them.
        // SetSelection and ApplyStyle write the same pair of fields.
        toolbox::TextEditSetSelection(savedSelStart_, savedSelEnd_, textEdit_);
        toolbox::TextEditActivate(textEdit_);
    } else {
        toolbox::TextEditDeactivate(textEdit_);
        savedSelStart_ = (*textEdit_)->selStart;
        savedSelEnd_ = (*textEdit_)->selEnd;
    }
}

void StyledTextPane::UpdateContentsAll(int32_t) {
    if (!IsLive() || textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    toolbox::TextEditIdle(textEdit_);
}

// --- Edit commands

bool StyledTextPane::AcceptsClipboardType(FourCharCode type) const {
    return type == "TEXT"_code;
}

bool StyledTextPane::HasSelection() const {
    return GetTextLength(TextScope::Selection) > 0;
}

uint32_t StyledTextPane::GetCommandStatus() const {
    if (textEdit_ == nullptr) return 0;
    // Undo is not added here, unlike in PlainTextPane: this pane keeps no earlier value to go back
    // to.
    return EditCommandStatus(**textEdit_);
}

bool StyledTextPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // Edit commands stop here, Undo included, which DoEditCommand accepts without doing anything.
    // Other codes go to the parent, and without a parent they count as handled.
    if (code >= CommandTable::kUndo && code <= CommandTable::kSelectAll) return DoEditCommand(code);
    if (GetParent() == nullptr) return true;
    return GetParent()->HandleMessage(sender, code, data);
}

bool StyledTextPane::DoEditCommand(int32_t code) {
    if (textEdit_ == nullptr) return true;
    const ScopedPort inRecord((*textEdit_)->port);
    switch (code) {
        case CommandTable::kCut:
            toolbox::TextEditCut(textEdit_);
            AdjustContentSize(ResizeRepaint::None);
            modified_ = true;
            break;
        case CommandTable::kCopy: toolbox::TextEditCopy(textEdit_); break;
        case CommandTable::kPaste:
            // Text that does not fit is not pasted even in part; the pane is still repainted
            // below.
            if (!ClipboardTextFits(**textEdit_)) break;
            toolbox::TextEditStylePaste(textEdit_);
            // Pasted text brings its own styles, so line breaks and heights can change and must be
            // known before the content is measured.
            toolbox::TextEditCalculateText(textEdit_);
            AdjustContentSize(ResizeRepaint::None);
            modified_ = true;
            break;
        case CommandTable::kClear:
            // With nothing selected, Clear removes the next character and not the whole text.
            DeleteSelectionOrNext();
            extendFromStart_ = extendUpward_ = false;
            AdjustContentSize(ResizeRepaint::None);
            modified_ = true;
            break;
        case CommandTable::kSelectAll:
            toolbox::TextEditSetSelection(0, kMaxEditLength, textEdit_);
            break;
        default: return true;
    }
    InvalidateAll(Redraw::Now);
    return true;
}

}  // namespace kz
