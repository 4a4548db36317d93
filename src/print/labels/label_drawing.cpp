/*
 * Draws one label element into the current port, choosing the routine by the element's kind.
 * DrawLabelElement saves the port's state, places the rectangle, sets the fill colours and pen
 * mode, and then hands over. In the design area the rectangle, font size, pen width and round
 * corners follow the zoom, while printing uses them as stored. The port has one pair of colours
 * for both fill and outline, so the fill has to be painted before the outline's colours are set.
 */
#include "print/labels/label_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_looks.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

constexpr int kSmallestTextSize = 6;
constexpr int kRoundCorner = 16;
constexpr int16_t kDefaultForeground = 0;  // black
constexpr int16_t kDefaultBackground = 1;  // white
constexpr Pattern kGreyPattern{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

// A zoom of 0 or below counts as 1, which also keeps ScreenToZoom from dividing by zero.
double ZoomOf(const LabelDocument& document) {
    return document.zoom > 0 ? document.zoom : 1.0;
}

// For lengths without a position, such as pen widths and font sizes. Halves round away from zero:
// 9 at zoom 1.5 is 13.5 and becomes 14.
int Scaled(const LabelDocument& document, LabelDrawing drawing, int value) {
    if (drawing == LabelDrawing::Printing) return value;
    return static_cast<int>(std::lround(value * ZoomOf(document)));
}

// Default ignores the element's own colours and draws black on white. With Own, the indexed
// colours are set first and an RGB colour then replaces either one for which LabelColourOfCode has
// a value, so the order matters.
void UseColours(int16_t foreground, int16_t background, LabelColours colours) {
    if (colours == LabelColours::Default) {
        SetIndexedColors(kDefaultForeground, kDefaultBackground);
        return;
    }
    // A negative background is the mark for "not filled" or "no pattern", not a colour code, so it
    // is raised to 0 before being used as one.
    const int16_t shownBackground = std::max<int16_t>(background, 0);
    SetIndexedColors(foreground, shownBackground);
    if (const std::optional<RGBColor> colour = LabelColourOfCode(foreground)) {
        toolbox::SetForegroundColor(*colour);
    }
    if (const std::optional<RGBColor> colour = LabelColourOfCode(shownBackground)) {
        toolbox::SetBackgroundColor(*colour);
    }
}

void UseFont(const LabelDocument& document, const LabelElement& element, LabelDrawing drawing) {
    const int16_t named =
        element.fontName.empty() ? int16_t{0} : toolbox::GetFontNumber(element.fontName);
    // The font name decides. The stored number counts only when the name is empty or its lookup
    // gives 0, and font 1 stands in when that number is 0 as well.
    toolbox::SetTextFont(named != 0 ? named : element.fontNumber != 0 ? element.fontNumber : 1);
    // The lower limit holds for printing too. In the design area, 9 points at zoom 0.5 round to 5
    // and are raised to 6.
    toolbox::SetTextSize(std::max(kSmallestTextSize, Scaled(document, drawing, element.fontSize)));
    toolbox::SetTextFace(TextFace{element.style});
}

// Codes other than the three named ones fall to System; the 2 that element 0 starts with is such a
// code.
TextJustification JustificationOf(int16_t code) {
    switch (code) {
        case label_justification::kCentre: return TextJustification::Centre;
        case label_justification::kRight: return TextJustification::Right;
        case label_justification::kLeft: return TextJustification::ForceLeft;
        default: return TextJustification::System;
    }
}

// The shape is passed apart from the element's kind because text and field elements are filled as
// plain rectangles. The port's current colours are used, so UseColours must have run with the
// fill's colours.
void Fill(const LabelElement& element, LabelElementKind shape, const Rect& rect, int corner) {
    if (!element.IsFilled()) return;
    switch (shape) {
        case LabelElementKind::Oval: toolbox::FillOval(rect, element.fillPattern); break;
        case LabelElementKind::RoundRectangle:
            toolbox::FillRoundRect(rect, corner, corner, element.fillPattern);
            break;
        default: toolbox::FillRect(rect, element.fillPattern); break;
    }
}

// An outline needs a pen and a pattern to draw with; a line is drawn as one.
bool HasOutline(const LabelElement& element) {
    return element.penWidth >= 1 && element.frameBackground >= 0;
}

// The outline's pen: the frame pattern in the pen colour on the frame background.
void UseOutlinePen(const LabelDocument& document, const LabelElement& element, LabelDrawing drawing,
                   LabelColours colours) {
    // The width is kept at 1 or more, since a pen of 1 at zoom 0.25 would round to 0 and the
    // outline would vanish from the design area.
    const int width = std::max(1, Scaled(document, drawing, element.penWidth));
    toolbox::SetPenSize(width, width);
    toolbox::SetPenPattern(element.framePattern);
    UseColours(element.penColour, element.frameBackground, colours);
}

void Outline(LabelElementKind shape, const Rect& rect, int corner) {
    switch (shape) {
        case LabelElementKind::Oval: toolbox::FrameOval(rect); break;
        case LabelElementKind::RoundRectangle: toolbox::FrameRoundRect(rect, corner, corner); break;
        default: toolbox::FrameRect(rect); break;
    }
}

void DrawShape(const LabelDocument& document, const LabelElement& element, const Rect& rect,
               LabelDrawing drawing, LabelColours colours) {
    // The corner grows with the zoom as the rectangle does, 16 becoming 32 at zoom 2, so the shape
    // keeps its proportions on screen.
    const int corner = Scaled(document, drawing, kRoundCorner);
    Fill(element, element.kind, rect, corner);
    if (!HasOutline(element)) return;
    UseOutlinePen(document, element, drawing, colours);
    Outline(element.kind, rect, corner);
}

void DrawLine(const LabelDocument& document, const LabelElement& element, const Rect& rect,
              LabelDrawing drawing, LabelColours colours) {
    if (!HasOutline(element)) return;
    UseOutlinePen(document, element, drawing, colours);
    // For a line element the justification field holds a LineDirection. Vertical and horizontal
    // lines run one point inside the left or top edge and ignore the rectangle's other dimension.
    // Descending and unknown codes share the default, from top left to bottom right.
    switch (static_cast<LineDirection>(element.justification)) {
        case LineDirection::Ascending:
            toolbox::MoveTo(rect.left, rect.bottom);
            toolbox::LineTo(rect.right, rect.top);
            break;
        case LineDirection::Vertical:
            toolbox::MoveTo(rect.left + 1, rect.top);
            toolbox::LineTo(rect.left + 1, rect.bottom);
            break;
        case LineDirection::Horizontal:
            toolbox::MoveTo(rect.left, rect.top + 1);
            toolbox::LineTo(rect.right, rect.top + 1);
            break;
        default:
            toolbox::MoveTo(rect.left, rect.top);
            toolbox::LineTo(rect.right, rect.bottom);
            break;
    }
}

void DrawText(const LabelDocument& document, const LabelElement& element, const Rect& rect,
              std::string_view text, LabelDrawing drawing) {
    UseFont(document, element, drawing);
    // For a filled element the characters are copied with their background; otherwise they are
    // laid over what is already there.
    toolbox::SetTextMode(element.IsFilled() ? TransferMode::SourceCopy : TransferMode::SourceOr);
    // Text that does not fit is cut off at the rectangle, so that it cannot run into neighbouring
    // elements. The clip lasts until this function returns.
    const ScopedClip clip(rect);
    DrawTextBox(text, rect, JustificationOf(element.justification));
}

void DrawPictureBytes(const ByteVector& picture, const Rect& rect) {
    if (picture.empty()) return;
    // DrawPicture takes a handle, so the stored bytes are put into a temporary one. When none can
    // be made, the picture is left out and the rest of the label still draws.
    const OwnedHandle handle(NewHandleFrom(picture));
    if (handle.get() != nullptr) toolbox::DrawPicture(handle.get(), rect);
}

// A field element's outline prints as the design area shows it; there, one without an outline
// still shows where it is, in grey.
void FrameFieldElement(const LabelDocument& document, const LabelElement& element, const Rect& rect,
                       LabelDrawing drawing, LabelColours colours) {
    if (HasOutline(element)) {
        UseOutlinePen(document, element, drawing, colours);
    } else if (drawing == LabelDrawing::Design) {
        toolbox::SetPenSize(1, 1);
        toolbox::SetPenPattern(kGreyPattern);
    } else {
        return;
    }
    toolbox::FrameRect(rect);
    toolbox::ResetPen();
}

void DrawFieldContent(const LabelDocument& document, const LabelElement& element, const Rect& rect,
                      LabelDrawing drawing) {
    // The design area shows the stored references, so it needs no loaded record; printing fetches
    // the values of the current records.
    if (drawing == LabelDrawing::Design)
        return DrawText(document, element, rect, element.text, drawing);
    // Must start as null, because FieldElementText sets it only when the first field is a picture
    // with a value. For a picture field without a value it stays null and the text is empty, so no
    // content appears.
    Handle picture = nullptr;
    const std::string text = FieldElementText(element, &picture);
    if (picture != nullptr) return toolbox::DrawPicture(picture, rect);
    DrawText(document, element, rect, text, drawing);
}

// The fill, then the references or the values, then the frame, which neither may hide.
void DrawFields(const LabelDocument& document, const LabelElement& element, Rect rect,
                LabelDrawing drawing, LabelColours colours) {
    // A negative inset enlarges the rectangle: a pen width of 3 moves every side out by 3, and a
    // width of 0 still moves it by 1. Fill, content and frame all use this larger rectangle.
    const int grow = std::max<int>(1, element.penWidth);
    rect = rect.Inset(-grow, -grow);
    UseColours(element.colour, element.fillBackground, colours);
    Fill(element, LabelElementKind::Rectangle, rect, 0);
    DrawFieldContent(document, element, rect, drawing);
    FrameFieldElement(document, element, rect, drawing, colours);
}

}  // namespace

Rect ZoomToScreen(const LabelDocument& document, const Rect& rect) {
    const double zoom = ZoomOf(document);
    const Rect& label = document.labelRect;
    // Distances are scaled from the label's corner, which therefore stays in place: with the
    // label's left at 100 and zoom 2, 130 becomes 160. Width and height come from the scaled
    // edges, not from scaling them separately.
    const auto scale = [&](int value, int origin) {
        return origin + static_cast<int>(std::lround((value - origin) * zoom));
    };
    return {scale(rect.top, label.top), scale(rect.left, label.left), scale(rect.bottom, label.top),
            scale(rect.right, label.left)};
}

Rect ScreenToZoom(const LabelDocument& document, const Rect& rect) {
    const double zoom = ZoomOf(document);
    const Rect& label = document.labelRect;
    // The inverse of ZoomToScreen except for rounding. At zoom 0.5 an edge 3 points from the
    // corner shows at 2 and comes back as 4, so repeated conversion can shift an element.
    const auto unscale = [&](int value, int origin) {
        return origin + static_cast<int>(std::lround((value - origin) / zoom));
    };
    return {unscale(rect.top, label.top), unscale(rect.left, label.left),
            unscale(rect.bottom, label.top), unscale(rect.right, label.left)};
}

Rect PlacedElementRect(const LabelDocument& document, const LabelElement& element,
                       Point labelCorner, LabelDrawing drawing) {
    if (drawing == LabelDrawing::Design) return ZoomToScreen(document, element.rect);
    // Only the offset from the label's corner counts when printing: an element at 30 in a label
    // whose left is 20 prints at 210 when the printed label begins at 200.
    return element.rect.Moved(labelCorner.h - document.labelRect.left,
                              labelCorner.v - document.labelRect.top);
}

void DrawLabelElement(const LabelDocument& document, const LabelElement& element, Point labelCorner,
                      LabelDrawing drawing, LabelColours colours) {
    // Declared first so that the early returns below restore the port as well.
    const ScopedDrawingState saved;
    const Rect rect = PlacedElementRect(document, element, labelCorner, drawing);
    UseColours(element.colour, element.fillBackground, colours);
    toolbox::SetPenMode(element.IsFilled() ? TransferMode::SourceCopy : TransferMode::SourceOr);
    switch (element.kind) {
        case LabelElementKind::Text:
            // An empty text element draws nothing at all, not even its fill.
            if (element.text.empty()) return;
            Fill(element, LabelElementKind::Rectangle, rect, 0);
            DrawText(document, element, rect, element.text, drawing);
            return;
        case LabelElementKind::Rectangle:
        case LabelElementKind::RoundRectangle:
        case LabelElementKind::Oval: DrawShape(document, element, rect, drawing, colours); return;
        case LabelElementKind::Line: DrawLine(document, element, rect, drawing, colours); return;
        case LabelElementKind::Picture: DrawPictureBytes(element.picture, rect); return;
        case LabelElementKind::Fields:
            DrawFields(document, element, rect, drawing, colours);
            return;
        // Covers NothingCopied and unknown kinds, which leave no mark.
        default: return;
    }
}

}  // namespace kz
