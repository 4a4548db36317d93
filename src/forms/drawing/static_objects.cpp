/*
 * Draws the form objects that show no variable: shapes, grids, texts, group boxes, pictures and
 * the placeholder of included lists. The public functions move the object's rectangle by
 * DrawOffsetH and DrawOffsetV, set colours, pen and font, draw, and put the port's colours or pen
 * back for whoever draws next. Objects with a border style go through their look by a LookMessage;
 * depending on the shape, the look replaces the plain drawing, adds to it or only adjusts the
 * rectangle. Helper objects undo clips, line width comments and borrowed library pictures when
 * they go out of scope, so their place in a function matters.
 */
#include "forms/drawing/static_objects.h"

#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/group_box_frame.h"
#include "forms/object_lines.h"
#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "shell/startup/main_routine.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/pictures/picture_library.h"
#include "ui/toolkit/pictures/recolouring.h"

namespace kz {
namespace {

constexpr RGBColor kFrameGrey{0xAAAA, 0xAAAA, 0xAAAA};
constexpr int kLineWidthComment = 182;
constexpr int16_t kListFont = 1;
constexpr int16_t kListSize = 9;

// A pen pattern whose first rows are 1, 2, 3, 4 is a mark for "no frame" and not a pattern to draw
// with. It must be tested before the pattern reaches SetPenPattern.
bool IsFramed(const Pattern& penPattern) {
    return !(penPattern.rows[0] == 1 && penPattern.rows[1] == 2 && penPattern.rows[2] == 3 &&
             penPattern.rows[3] == 4);
}

// A pattern with all bits set would paint in the foreground colour. The text drawing takes it as a
// request for the background colour instead and fills with the white pattern.
bool PaintsBackgroundColour(const Pattern& pattern) {
    return pattern.rows[0] == 0xFF && pattern.rows[1] == 0xFF && pattern.rows[2] == 0xFF &&
           pattern.rows[3] == 0xFF;
}

// The picture comments that tell a printer the true line width of what lies between them.
class LineWidthBracket {
public:
    // The bytes sent are 0, 1, 0, 4, and the destructor sends 0, 1, 0, 1 to return to the normal
    // width. The bracket has to be open before the frame is drawn and close after it.
    explicit LineWidthBracket(bool active) : active_(active) {
        if (active_) toolbox::AddPictureComment(kLineWidthComment, PointBytes(4, 1));
    }
    ~LineWidthBracket() {
        if (!active_) return;
        toolbox::AddPictureComment(kLineWidthComment, PointBytes(1, 1));
        // A line drawn with a pen of size 0 marks no pixels. The pen ends up at 0, 0 with size 1
        // by 1, so drawing after the bracket must set its own position and size.
        toolbox::SetPenSize(0, 0);
        toolbox::LineTo(0, 0);
        toolbox::SetPenSize(1, 1);
    }
    LineWidthBracket(const LineWidthBracket&) = delete;
    LineWidthBracket& operator=(const LineWidthBracket&) = delete;

private:
    // A point as a picture stores it: vertical, then horizontal, big-endian.
    static ByteSpan PointBytes(int h, int v) {
        // The span points into this static buffer, so it holds only until the next call and must
        // be used at once. Each coordinate has to fit in one byte.
        static uint8_t bytes[4];
        bytes[0] = 0;
        bytes[1] = static_cast<uint8_t>(v);
        bytes[2] = 0;
        bytes[3] = static_cast<uint8_t>(h);
        return ByteSpan(bytes, 4);
    }

    bool active_;
};

// Takes horizontal before vertical, the reverse of Rect, which takes top before left. Both end
// points are included, so callers pass right - 1 or bottom - 1 for the last pixel inside a
// rectangle.
void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

LookMessage DrawMessage(LookPart part, int32_t variant, const Rect& rect, uint32_t fore,
                        uint32_t back) {
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(part);
    message.variant = static_cast<int16_t>(variant);
    message.rect = rect;
    message.flags = look_flag::kEnabled;
    message.foreColour = static_cast<int32_t>(fore);
    message.backColour = static_cast<int32_t>(back);
    return message;
}

void DrawRectangle(const ShapeObject& shape, Rect rect) {
    // A negative pen width is not a width but the style of a special frame, which replaces fill
    // and frame.
    if (shape.penWidth < 0) return DrawSpecialFrame(rect, shape.penWidth);
    if (shape.borderStyle != 0) {
        LookMessage message = DrawMessage(LookPart::Rectangle, shape.borderStyle, rect,
                                          shape.foreColor, shape.backColor);
        message.reverseDiagonal = shape.filled;
        SendLookMessage(message, shape.lookDrawer);
        // The look may change the rectangle in the message. The plain fill and frame still follow,
        // inside whatever rectangle it returns.
        rect = message.rect;
    }
    SetColorsThroughLook(static_cast<int32_t>(shape.foreColor),
                         static_cast<int32_t>(shape.backColor), shape.lookDrawer);
    const bool framed = IsFramed(shape.penPattern);
    const LineWidthBracket bracket(framed && shape.pictureComment != 0);
    toolbox::SetPenSize(shape.penWidth, shape.penHeight);
    if (shape.filled != 0) toolbox::FillRect(rect, shape.fillPattern);
    if (framed) {
        toolbox::SetPenPattern(shape.penPattern);
        toolbox::FrameRect(rect);
    }
}

// Whether the look drew the part itself.
bool LookDrew(LookPart part, const ShapeObject& shape, const Rect& rect) {
    LookMessage message =
        DrawMessage(part, shape.borderStyle, rect, shape.foreColor, shape.backColor);
    SendLookMessage(message, shape.lookDrawer);
    return message.notHandled == 0;
}

void DrawRoundedRectangle(const ShapeObject& shape, const Rect& rect) {
    // Unlike the plain rectangle, a look that draws the shape replaces both fill and frame here.
    if (shape.borderStyle != 0 && LookDrew(LookPart::RoundedRectangle, shape, rect)) return;
    SetColorsThroughLook(static_cast<int32_t>(shape.foreColor),
                         static_cast<int32_t>(shape.backColor), shape.lookDrawer);
    const bool framed = IsFramed(shape.penPattern);
    const LineWidthBracket bracket(framed && shape.pictureComment != 0);
    toolbox::SetPenSize(shape.penWidth, shape.penHeight);
    // The fill is rounder than the frame, 15 against 10, so its corners do not stick out beyond
    // the frame's.
    if (shape.filled != 0) toolbox::FillRoundRect(rect, 15, 15, shape.fillPattern);
    if (framed) {
        toolbox::SetPenPattern(shape.penPattern);
        toolbox::FrameRoundRect(rect, 10, 10);
    }
}

void DrawOval(const ShapeObject& shape, const Rect& rect) {
    SetColorsThroughLook(static_cast<int32_t>(shape.foreColor),
                         static_cast<int32_t>(shape.backColor), shape.lookDrawer);
    // The fill comes before the look is asked, so a look that handles the oval replaces only its
    // outline.
    if (shape.filled != 0) toolbox::FillOval(rect, shape.fillPattern);
    if (shape.borderStyle != 0 && LookDrew(LookPart::Oval, shape, rect)) return;
    if (!IsFramed(shape.penPattern)) return;
    const LineWidthBracket bracket(shape.pictureComment != 0);
    toolbox::SetPenSize(shape.penWidth, shape.penHeight);
    toolbox::SetPenPattern(shape.penPattern);
    toolbox::FrameOval(rect);
}

void DrawLineShape(const ShapeObject& shape, const Rect& rect) {
    // As for rectangles, a negative pen width selects a special drawing, here the etched line, and
    // the object's colours and pattern are ignored.
    if (shape.penWidth < 0) return DrawEtchedLine(rect);
    if (shape.borderStyle != 0 && LookDrew(LookPart::Line, shape, rect)) return;
    SetColorsThroughLook(static_cast<int32_t>(shape.foreColor),
                         static_cast<int32_t>(shape.backColor), shape.lookDrawer);
    if (!IsFramed(shape.penPattern)) return;
    const LineWidthBracket bracket(shape.pictureComment != 0);
    toolbox::SetPenSize(shape.penWidth, shape.penHeight);
    toolbox::SetPenPattern(LinesUseFillPattern() ? shape.fillPattern : shape.penPattern);
    DrawLineInRect(rect, shape.penWidth, shape.penHeight,
                   shape.ReverseDiagonal() ? LineDirection::Up : LineDirection::Down);
}

// Sets the text's font and, while printing, lets a rectangle of less than a line grow upward.
Rect PrepareText(const TextObject& text) {
    // The rectangle is a copy: it is fitted in the form's own coordinates and then moved by the
    // draw offset, and the object keeps its original one.
    Rect rect = text.rect;
    FitTextRectForPrinting(rect, text.font, text.size, text.style);
    return rect.Moved(DrawOffsetH, DrawOffsetV);
}

void SetTextFont(const TextObject& text) {
    toolbox::SetTextFont(text.font);
    toolbox::SetTextSize(text.size);
    toolbox::SetTextFace(text.style);
}

// The stored length is held between 0 and the size of the block: 300 with a block of 256 bytes
// gives 256, and -1 gives 0. The view points into the handle's block and is good only while that
// block stays in place.
std::string_view Characters(const TextObject& text) {
    if (text.text == nullptr) return {};
    const ByteSpan bytes = HandleBytes(text.text);
    const size_t length =
        std::min<size_t>(static_cast<size_t>(std::max<int16_t>(text.textLength, 0)), bytes.size());
    return {reinterpret_cast<const char*>(bytes.data()), length};
}

// A library picture taken from the picture cache for one drawing.
class LentLibraryPicture {
public:
    // Other kinds of picture object keep their own handle and pass through untouched. For a
    // library picture, the object's handle is filled in for the drawing only, which is why the
    // object cannot be const.
    explicit LentLibraryPicture(PictureObject& picture) : picture_(picture) {
        if (picture_.kind != FormObjectKind::LibraryPicture) return;
        picture_.picture = AcquireCachedPicture(picture_.pictureNumber, picture_.pictureName);
        lent_ = picture_.picture != nullptr;
    }
    ~LentLibraryPicture() {
        // A picture that could not be acquired must not be released. Clearing the handle keeps the
        // object from pointing at a picture it has given back to the cache.
        if (!lent_) return;
        ReleaseCachedPicture(picture_.pictureNumber);
        picture_.picture = nullptr;
    }
    LentLibraryPicture(const LentLibraryPicture&) = delete;
    LentLibraryPicture& operator=(const LentLibraryPicture&) = delete;

private:
    PictureObject& picture_;
    bool lent_ = false;
};

// Missing settings, or a block too short to hold the offset, read as 0, which leaves the option
// off.
uint8_t CustByte(size_t offset) {
    if (CustSettings == nullptr) return 0;
    const ByteSpan bytes = HandleBytes(CustSettings);
    return offset < bytes.size() ? bytes[offset] : 0;
}

}  // namespace

void DrawMissingPicture(const Rect& rect) {
    const int h = rect.left + rect.Width() / 2;
    const int v = rect.top + rect.Height() / 2;
    toolbox::ResetPen();
    toolbox::SetPenPattern(kGrayPattern);
    Line(h - 4, v, h + 4, v);
    Line(h, v - 4, h, v + 4);
    toolbox::ResetPen();
    toolbox::FrameRect(rect);
}

void DrawEtchedLine(const Rect& r) {
    toolbox::ResetPen();
    // Only a rectangle of no height is a horizontal line; any other is drawn as a vertical line at
    // its left edge. The white line lies one pixel below or to the right of the black one, outside
    // a flat rectangle.
    if (r.top == r.bottom) {
        toolbox::SetForegroundColor(kBlackColor);
        Line(r.left, r.top, r.right - 1, r.top);
        toolbox::SetForegroundColor(kWhiteColor);
        Line(r.left, r.top + 1, r.right - 1, r.top + 1);
    } else {
        toolbox::SetForegroundColor(kBlackColor);
        Line(r.left, r.top, r.left, r.bottom - 1);
        toolbox::SetForegroundColor(kWhiteColor);
        Line(r.left + 1, r.top, r.left + 1, r.bottom - 1);
    }
    SetBlackOnWhite();
}

void DrawSpecialFrame(const Rect& r, int16_t style) {
    toolbox::ResetPen();
    const bool systemLook = UsesSystemButtonLook();
    // The etched frame is two nested frames one pixel apart. For a rectangle from 0 to 10 under
    // the system look, black runs along 0 and 8 and white along 1 and 9, so the white reads as the
    // light edge of a groove.
    if (style == kEtchedFrame) {
        if (!systemLook) {
            toolbox::SetForegroundColor(kFrameGrey);
            toolbox::FrameRect(r.Inset(1, 1));
            SetBlackOnWhite();
            toolbox::FrameRect(r);
            return;
        }
        toolbox::SetForegroundColor(kBlackColor);
        Line(r.left, r.top, r.right - 2, r.top);
        Line(r.left, r.top, r.left, r.bottom - 2);
        Line(r.right - 2, r.top, r.right - 2, r.bottom - 2);
        Line(r.left, r.bottom - 2, r.right - 2, r.bottom - 2);
        toolbox::SetForegroundColor(kWhiteColor);
        Line(r.left + 1, r.top + 1, r.right - 3, r.top + 1);
        Line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 3);
        Line(r.right - 1, r.top, r.right - 1, r.bottom - 1);
        Line(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
        SetBlackOnWhite();
        return;
    }
    // The panel is filled first, as the fill would wipe out the frame lines.
    if (style == kRaisedPanel) toolbox::FillRect(r, kWhitePattern);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::FrameRect(r);
    toolbox::SetForegroundColor(kWhiteColor);
    Line(r.left + 1, r.top + 1, r.right - 2, r.top + 1);
    Line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 2);
    if (style == kRaisedPanel) {
        SetIndexedColors(501, 0);
    } else {
        toolbox::SetForegroundColor(systemLook ? kWhiteColor : kFrameGrey);
    }
    // The right and bottom lines come last and take the two corner pixels they share with the
    // white top and left lines.
    Line(r.right - 2, r.top + 1, r.right - 2, r.bottom - 2);
    Line(r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2);
    SetBlackOnWhite();
}

bool LinesUseFillPattern() {
    return CustSetting16(kLinePatternOffset) == 1;
}

bool PicturesLeftUnfilled() {
    return CustByte(kBarePicturesOffset) != 0;
}

TextJustification JustificationOfAlignment(int alignment) {
    if (alignment == kAlignSystem || alignment == kAlignNatural) return TextJustification::System;
    // The distance from kAlignNatural is held to the range -2 to 1 before the cast, so an
    // unexpected alignment number still gives a code within it.
    const int code = std::clamp(alignment - kAlignNatural, -2, 1);
    return static_cast<TextJustification>(code);
}

// Looks for a '>' after the first '<'. "a<b>" and "<>" count, while "a>b<c" does not, because its
// '>' comes too early.
bool TextHoldsReference(const TextObject& text) {
    const std::string_view characters = Characters(text);
    const size_t open = characters.find('<');
    return open != std::string_view::npos &&
           characters.find('>', open + 1) != std::string_view::npos;
}

void DrawShapeObject(const ShapeObject& shape) {
    const Rect rect = shape.rect.Moved(DrawOffsetH, DrawOffsetV);
    switch (shape.kind) {
        case FormObjectKind::Rect: DrawRectangle(shape, rect); break;
        case FormObjectKind::RoundRect: DrawRoundedRectangle(shape, rect); break;
        case FormObjectKind::Oval: DrawOval(shape, rect); break;
        // Every kind other than the three above is drawn as a line, so callers must pass only
        // shapes.
        default: DrawLineShape(shape, rect); break;
    }
    SetBlackOnWhite();
    toolbox::ResetPen();
}

void DrawGridObject(const GridObject& grid) {
    const Rect rect = grid.rect.Moved(DrawOffsetH, DrawOffsetV);
    SetColorsThroughLook(static_cast<int32_t>(grid.foreColor), static_cast<int32_t>(grid.backColor),
                         nullptr);
    const LineWidthBracket bracket(grid.pictureComment != 0);
    toolbox::SetPenSize(grid.penWidth, grid.penHeight);
    if (grid.filled != 0) toolbox::FillRect(rect, grid.fillPattern);
    toolbox::SetPenPattern(grid.penPattern);
    // With a border style, the look draws the outer frame and each inner line by its own message;
    // otherwise the pen set above draws them. The fill is plain in both cases.
    const bool byLook = grid.borderStyle != 0;
    if (byLook) {
        LookMessage frame = DrawMessage(LookPart::FieldFrame, grid.borderStyle, rect, 0, 255);
        SendLookMessage(frame, grid.lookDrawer);
    } else {
        toolbox::FrameRect(rect);
    }
    ForEachGridLine(
        rect, grid.columns, grid.rows, grid.penWidth, grid.penHeight, [&](const GridLine& line) {
            if (byLook) {
                LookMessage message = DrawMessage(LookPart::Line, grid.borderStyle,
                                                  Rect(line.v1, line.h1, line.v2, line.h2), 0, 255);
                SendLookMessage(message, grid.lookDrawer);
            } else {
                Line(line.h1, line.v1, line.h2, line.v2);
            }
        });
    // The line width bracket closes only after these resets. It leaves the pen at size 1 by 1, so
    // the size stays as ResetPen set it.
    SetBlackOnWhite();
    toolbox::ResetPen();
}

void DrawTextObject(const TextObject& text) {
    const Rect rect = PrepareText(text);
    const auto fore = static_cast<int32_t>(text.foreColor);
    const auto back = static_cast<int32_t>(text.backColor);
    SetColorsThroughLook(fore, back, text.lookDrawer);
    SetTextFont(text);
    // In this mode, only the strokes of the letters are painted, so the fill below stays visible
    // between them.
    toolbox::SetTextMode(TransferMode::SourceOr);
    if (text.filled != 0) {
        if (PaintsBackgroundColour(text.backPattern)) {
            toolbox::FillRect(rect, kWhitePattern);
        } else {
            toolbox::FillRect(rect, text.backPattern);
        }
    }
    DrawTextBox(Characters(text), rect, JustificationOfAlignment(text.alignment));
    // The border comes last, over both fill and text. The text mode is set again afterwards in
    // case the look changed it.
    if (text.borderStyle != 0) {
        LookMessage frame = DrawMessage(LookPart::FieldFrame, text.borderStyle, rect,
                                        text.foreColor, text.backColor);
        frame.valueKind = 1;
        SendLookMessage(frame, text.lookDrawer);
    }
    toolbox::SetTextMode(TransferMode::SourceOr);
    SetBlackOnWhite();
}

void DrawGroupBoxObject(const TextObject& box) {
    const Rect rect = PrepareText(box);
    toolbox::ResetPen();
    // No text block means no title at all, while an empty block gives an empty title;
    // DrawGroupBoxFrame is told the difference.
    std::optional<std::string_view> title;
    if (box.text != nullptr) {
        SetColorsThroughLook(static_cast<int32_t>(box.foreColor),
                             static_cast<int32_t>(box.backColor), box.lookDrawer);
        SetTextFont(box);
        title = Characters(box);
    }
    // The title points into the text block, which must not move while the frame is drawn.
    const ScopedHandleLock lock(box.text);
    DrawGroupBoxFrame(rect, title, box.alignment, box.lookDrawer);
}

void DrawGroupObject(const GroupObject& group) {
    // A group has nothing of its own to draw except this border, so a hidden group or one without
    // a style only resets the port.
    if (group.borderStyle != 0 && group.hidden == 0) {
        LookMessage frame = DrawMessage(LookPart::FieldFrame, group.borderStyle,
                                        group.rect.Moved(DrawOffsetH, DrawOffsetV), 255, 0);
        SendLookMessage(frame, group.lookDrawer);
    }
    SetBlackOnWhite();
    toolbox::ResetPen();
}

// Tiles keep their full size and may run past the right and bottom edges: 40 wide in a rectangle
// of 100, they start at 0, 40 and 80 and end at 120. The caller has to clip to the rectangle.
void TilePicture(Handle picture, const Rect& rect, bool transparent) {
    const Rect frame = PictureFrame(picture);
    // An empty frame must stop here, as a height or width of 0 would keep the loops below from
    // advancing.
    if (picture == nullptr || frame.IsEmpty()) return;
    const Rect visible = rect.Intersection(CurrentPort().clip.Bounds());
    if (visible.IsEmpty()) return;
    for (int top = rect.top; top < rect.bottom; top += frame.Height()) {
        // Tiles wholly outside the clip's bounds are skipped. If the visible part starts at 45, a
        // tile from 0 to 40 is passed over and the one from 40 to 80 is drawn.
        if (top + frame.Height() <= visible.top) continue;
        if (top >= visible.bottom) break;
        for (int left = rect.left; left < rect.right; left += frame.Width()) {
            if (left + frame.Width() <= visible.left) continue;
            if (left >= visible.right) break;
            DrawPictureTransparently(
                picture, Rect(top, left, top + frame.Height(), left + frame.Width()), transparent);
        }
    }
}

void DrawPictureKindObject(PictureObject& object) {
    // Has to come before the object's picture handle is read, and stays alive until the drawing is
    // done.
    const LentLibraryPicture lent(object);
    const Rect rect = object.rect.Moved(DrawOffsetH, DrawOffsetV);
    const ScopedClip clip(rect);
    const bool transparent = object.transparent != 0;
    // The white ground is left out for transparent pictures, so that what lies behind them shows
    // through.
    if (!PicturesLeftUnfilled() && !transparent) toolbox::FillRect(rect, kWhitePattern);
    const Handle picture = object.picture;
    const Rect frame = PictureFrame(picture);
    if (picture == nullptr || frame.IsEmpty()) {
        DrawMissingPicture(rect);
    } else if (object.alignment == PictureObject::kCentred) {
        // A picture larger than the object gets a negative offset and loses the same amount on
        // both sides: 140 wide in 100 starts 20 pixels to the left, and the clip cuts the rest.
        const int left = rect.left + (rect.Width() - frame.Width()) / 2;
        const int top = rect.top + (rect.Height() - frame.Height()) / 2;
        DrawPictureTransparently(
            picture, Rect(top, left, top + frame.Height(), left + frame.Width()), transparent);
    } else if (object.alignment == PictureObject::kTiled) {
        const ScopedClip tiles(rect);
        TilePicture(picture, rect, transparent);
    } else {
        // Every other alignment scales the picture to the object's rectangle.
        DrawPictureTransparently(picture, rect, transparent);
    }
    SetBlackOnWhite();
    toolbox::ResetPen();
}

void DrawIncludedListObject(const IncludedListObject& list, bool placeholder) {
    const Rect rect = list.rect.Moved(DrawOffsetH, DrawOffsetV);
    if (placeholder) {
        const ScopedTextState textState;
        toolbox::FillRect(rect, kWhitePattern);
        toolbox::ResetPen();
        toolbox::SetTextFont(kListFont);
        toolbox::SetTextSize(kListSize);
        toolbox::SetTextFace(kPlainFace);
        toolbox::SetTextMode(TransferMode::SourceCopy);
        {
            // The clip keeps a long table name inside the list. It ends with this block, before
            // the frame is drawn.
            const ScopedClip clip(rect);
            // The sign is a mark and not part of the number: -3 shows the name of table 3 in
            // square brackets, 3 shows it plain. A number that is no table leaves the name empty.
            const int table = list.table < 0 ? -list.table : list.table;
            std::string name;
            if (IsTableNumber(table)) {
                name = list.table < 0 ? "[" + std::string(TableName(table)) + "]"
                                      : std::string(TableName(table));
            }
            const FontInfo font = toolbox::GetFontInfo();
            toolbox::MoveTo(rect.left + 2, rect.top + font.ascent + font.leading);
            toolbox::DrawText(name);
        }
        toolbox::FrameRect(rect);
    }
    // The look's border is drawn with or without the placeholder, around a rectangle that reaches
    // 16 pixels below the list.
    if (list.borderStyle != 0) {
        LookMessage frame = DrawMessage(LookPart::FieldFrame, list.borderStyle,
                                        Rect(rect.top, rect.left, rect.bottom + 16, rect.right),
                                        static_cast<uint32_t>(kAutomaticForeground),
                                        static_cast<uint32_t>(kAutomaticBackground));
        frame.valueKind = 6;
        SendLookMessage(frame, list.lookDrawer);
    }
    SetBlackOnWhite();
    toolbox::ResetPen();
}

}  // namespace kz
