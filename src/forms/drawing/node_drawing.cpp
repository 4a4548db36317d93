// The design-time picture of form nodes: objects as they are laid out, fields by their names,
// without record data.
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/group_box_frame.h"
#include "forms/drawing/static_objects.h"
#include "forms/nodes/form_document.h"
#include "forms/nodes/form_nodes.h"
#include "forms/object_lines.h"
#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/script.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/pictures/picture_library.h"
#include "ui/toolkit/pictures/recolouring.h"
#include "ui/toolkit/text/style_sheets.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

constexpr ResourceId kMissingPictureText = 679;
// Goes out as the option of DrawFrame, and so as the value kind of the message, for the frames of
// grids and groups.
constexpr uint8_t kFrameOnly = 255;

// The node's own look, else its document's, else none (the current look).
LookDrawer DrawerOf(const FormObjectNode& node) {
    // A look number of 0 means that none is set. A node without an owner skips the second step.
    if (node.look != 0) return GetLookDrawer(node.look);
    if (node.owner != nullptr && node.owner->look != 0) return GetLookDrawer(node.owner->look);
    return nullptr;
}

// Takes h before v, while Rect takes top before left; the calls in this namespace mix both orders.
void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

// Sends a draw message for the node's frame; answers whether the caller still draws the content,
// and leaves the content rectangle in `rect`.
bool DrawFrame(const FormObjectNode& node, LookPart part, Rect& rect, uint8_t option,
               std::string_view title = {}) {
    // The buffer is static, so each call overwrites the title of the call before.
    static PString255 text;
    text.Assign(title);
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(part);
    message.variant = node.borderStyle;
    message.rect = rect;
    message.flags = static_cast<uint8_t>(look_flag::kEnabled | (title.empty() ? 0 : 2));
    message.SetTitle(text);
    message.valueKind = option;
    message.foreColour = static_cast<int32_t>(node.foreColor);
    message.backColour = static_cast<int32_t>(node.backColor);
    SendLookMessage(message, DrawerOf(node));
    // The rectangle is the caller's own variable, and callers go on with the changed one:
    // DrawRectNode fills and frames what is left after this call.
    rect = message.rect;
    return message.notHandled != 0;
}

const FormShapeNode& AsShape(const FormObjectNode& node) {
    return static_cast<const FormShapeNode&>(node);
}

bool IsFramedShape(const FormShapeNode& shape) {
    return shape.framed != 0;
}

void DrawGridNode(const FormGridNode& grid, Rect rect) {
    // The fill comes first, so the frame and the grid lines lie on top of it.
    if (grid.filled != 0) toolbox::FillRect(rect, grid.fillPattern);
    const bool byLook = grid.borderStyle != 0;
    if (byLook) {
        DrawFrame(grid, LookPart::FieldFrame, rect, kFrameOnly);
    } else {
        toolbox::FrameRect(rect);
    }
    // The lines are laid out in `rect` as the frame left it, so with a border style they fit what
    // the look answered as content.
    ForEachGridLine(rect, grid.columns, grid.rows, grid.penWidth, grid.penHeight,
                    [&](const GridLine& line) {
                        if (byLook) {
                            // Each line gets a rectangle of its own because DrawFrame writes to
                            // the one it is given; passing `rect` would shift the lines that
                            // follow.
                            Rect across(line.v1, line.h1, line.v2, line.h2);
                            DrawFrame(grid, LookPart::Line, across, 0);
                        } else {
                            Line(line.h1, line.v1, line.h2, line.v2);
                        }
                    });
}

void DrawRectNode(const FormShapeNode& shape, Rect rect) {
    // A negative pen width is a code for a special frame and not a size. It takes precedence over
    // border style and fill.
    if (shape.penWidth < 0) return DrawSpecialFrame(rect, shape.penWidth);
    // With a border style the look is asked first, and the steps below run only when it leaves the
    // content to the caller. Without one, the shape is drawn directly.
    if (shape.borderStyle != 0 && !DrawFrame(shape, LookPart::Rectangle, rect, 0)) return;
    if (shape.borderStyle == kGrayBorderStyle) toolbox::SetPenPattern(kGrayPattern);
    if (shape.filled != 0) toolbox::FillRect(rect, shape.fillPattern);
    if (IsFramedShape(shape)) toolbox::FrameRect(rect);
}

void DrawRoundRectNode(const FormShapeNode& shape, Rect rect) {
    if (shape.borderStyle != 0 && !DrawFrame(shape, LookPart::RoundedRectangle, rect, 0)) return;
    if (shape.filled != 0) {
        toolbox::FillRoundRect(rect, 15, 15, shape.fillPattern);
        // The pen pattern is set again after the fill, so that the frame is drawn in the shape's
        // own pattern.
        toolbox::SetPenPattern(shape.penPattern);
    }
    if (IsFramedShape(shape)) toolbox::FrameRoundRect(rect, 10, 10);
}

void DrawOvalNode(const FormShapeNode& shape, Rect rect) {
    // Unlike the rectangles, the oval is filled before the look is asked. The fill is therefore
    // drawn even when the look handles the rest, and it covers the whole original rectangle.
    if (shape.filled != 0) toolbox::FillOval(rect, shape.fillPattern);
    if (shape.borderStyle != 0 && !DrawFrame(shape, LookPart::Oval, rect, 0)) return;
    if (IsFramedShape(shape)) toolbox::FrameOval(rect);
}

void DrawLineNode(const FormShapeNode& shape, const Rect& rect) {
    // Exactly one inverted pair of coordinates makes the line run up from the bottom left.
    const bool flipped = (rect.right < rect.left) != (rect.bottom < rect.top);
    // Sorting the coordinates loses the direction, which is why `flipped` is worked out before it.
    const Rect normal{std::min(rect.top, rect.bottom), std::min(rect.left, rect.right),
                      std::max(rect.top, rect.bottom), std::max(rect.left, rect.right)};
    if (shape.penWidth < 0) return DrawEtchedLine(normal);
    if (!IsFramedShape(shape)) return;
    if (shape.borderStyle == kGrayBorderStyle) toolbox::SetPenPattern(kGrayPattern);
    // A stored size of 0 is drawn as 1. PreparePen passes 0 on to the port, where a pen of that
    // size leaves no mark, so the size is set again here.
    const int width = shape.penWidth != 0 ? shape.penWidth : 1;
    const int height = shape.penHeight != 0 ? shape.penHeight : 1;
    toolbox::SetPenSize(width, height);
    DrawLineInRect(normal, width, height, flipped ? LineDirection::Up : LineDirection::Down);
}

void DrawPictureContent(const FormPictureNode& node, Handle picture, const Rect& rect) {
    // A centred picture may be larger than its rectangle, and the clip keeps it from drawing over
    // its neighbours.
    const ScopedClip clip(rect);
    const bool transparent = node.displayMode != 0;
    // An opaque picture gets its ground here, since it may not cover the whole rectangle when
    // centred.
    if (!transparent) toolbox::FillRect(rect, kWhitePattern);
    const Rect frame = PictureFrame(picture);
    if (node.alignment == PictureObject::kCentred) {
        // In a rectangle 100 wide, a picture of 60 starts 20 pixels in. One of 140 starts 20
        // pixels before the left edge and loses the same amount on both sides.
        const int left = rect.left + (rect.Width() - frame.Width()) / 2;
        const int top = rect.top + (rect.Height() - frame.Height()) / 2;
        DrawPictureTransparently(
            picture, Rect(top, left, top + frame.Height(), left + frame.Width()), transparent);
    } else if (node.alignment == PictureObject::kTiled && !IsPrintingPort()) {
        TilePicture(picture, rect, transparent);
    } else {
        DrawPictureTransparently(picture, rect, transparent);
    }
}

void DrawPictureNode(const FormPictureNode& node, const Rect& rect) {
    const Handle picture = node.picture.get();
    // A picture with an empty frame is treated like no picture, as its size gives nothing to place
    // or scale.
    if (picture != nullptr && !PictureFrame(picture).IsEmpty()) {
        DrawPictureContent(node, picture, rect);
        return;
    }
    if (node.borderStyle != 0) return;
    toolbox::SetPenPattern(kGrayPattern);
    // The placeholder is a grey cross reaching 4 pixels to each side of the top left corner, with
    // a solid black frame after the pen and colours are reset.
    Line(rect.left - 4, rect.top, rect.left + 4, rect.top);
    Line(rect.left, rect.top - 4, rect.left, rect.top + 4);
    toolbox::ResetPen();
    SetBlackOnWhite();
    toolbox::FrameRect(rect);
}

void DrawStaticPictureNode(const FormStaticPictureNode& node, const Rect& rect) {
    const Handle picture = AcquireCachedPicture(node.pictureNumber, node.pictureName);
    if (picture != nullptr) {
        DrawPictureContent(node, picture, rect);
        // The release pairs with the successful acquire above. The path for a null picture has
        // nothing to release.
        ReleaseCachedPicture(node.pictureNumber);
        return;
    }
    toolbox::FillRect(rect, kWhitePattern);
    // Font, size and style are changed only for the notice, and the guard puts them back when the
    // function returns.
    const ScopedTextState text;
    toolbox::SetTextFont(1);
    toolbox::SetTextSize(9);
    toolbox::SetTextFace(kPlainFace);
    toolbox::SetClassicForegroundColor(ClassicColor::Red);
    const FontInfo font = toolbox::GetFontInfo();
    toolbox::MoveTo(rect.left + 4, rect.top + font.LineHeight());
    toolbox::DrawString(toolbox::GetIndexedString(kMissingPictureText, 1));
    SetBlackOnWhite();
    toolbox::FrameRect(rect);
}

void DrawTextNode(const FormTextNode& text, Rect rect) {
    const bool box = text.Kind() == FormObjectKind::GroupBox;
    if (box) {
        // The title is measured and drawn in the port's font, which PreparePen has set from this
        // node before.
        DrawGroupBoxFrame(rect, text.Text(), text.alignment, DrawerOf(text));
        return;
    }
    if (text.borderStyle != 0 && !DrawFrame(text, LookPart::FieldFrame, rect, 1)) return;
    if (text.filled != 0) {
        const Pattern& pattern = text.backPattern;
        // A pattern bit that is set paints the foreground colour, the text's own. When the first
        // four rows are solid, the white pattern is used instead, which paints the background
        // colour and keeps the text readable.
        const bool backgroundColour = pattern.rows[0] == 0xFF && pattern.rows[1] == 0xFF &&
                                      pattern.rows[2] == 0xFF && pattern.rows[3] == 0xFF;
        toolbox::FillRect(rect, backgroundColour ? kWhitePattern : pattern);
    }
    // This mode adds only the pixels of the letters, so the fill below them stays visible.
    toolbox::SetTextMode(TransferMode::SourceOr);
    DrawTextBox(text.Text(), rect, JustificationOfAlignment(text.alignment));
    if (text.previewFrame != 0) {
        // The preview frame is drawn in black and white whatever the node's colours are, and the
        // guard then restores these.
        const ScopedColors colours(kBlackColor, kWhiteColor);
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(rect);
        toolbox::ResetPen();
    }
}

// A scroll bar in the system colours: a track between two arrow buttons.
void DrawScrollBand(const Rect& band) {
    SetForeSystemColor(SystemColorIndex::Face);
    toolbox::PaintRect(band);
    // Light on the left and top and shadow on the right and bottom make the button look raised.
    // The shadow is drawn second, so it takes the corners where both meet.
    const auto arrowButton = [](const Rect& button, bool pointsRight) {
        SetForeSystemColor(SystemColorIndex::InnerHighlight);
        Line(button.left, button.bottom - 1, button.left, button.top);
        Line(button.left, button.top, button.right - 1, button.top);
        SetForeSystemColor(SystemColorIndex::Shadow);
        Line(button.right - 1, button.top, button.right - 1, button.bottom - 1);
        Line(button.right - 1, button.bottom - 1, button.left, button.bottom - 1);
        SetForeSystemColor(SystemColorIndex::Text);
        const int middle = button.top + button.Height() / 2;
        // From the arrow's base, 7 pixels high, to its point.
        const int base = pointsRight ? button.left + 6 : button.left + 9;
        // The columns are 7, 5, 3 and 1 pixels high, each centred on `middle` because half of the
        // length is rounded down. They stand at 6, 7, 8 and 9 from the button's left edge when
        // pointing right, and at 9, 8, 7 and 6 when pointing left.
        for (int i = 0, length = 7; length >= 1; ++i, length -= 2) {
            const int h = pointsRight ? base + i : base - i;
            Line(h, middle - length / 2, h, middle + length / 2);
        }
    };
    arrowButton(Rect(band.top, band.left, band.bottom, band.left + 16), false);
    arrowButton(Rect(band.top, band.right - 16, band.bottom, band.right), true);
    SetBlackOnWhite();
}

void DrawIncludedListNode(const FormMultiNode& list, const Rect& rect) {
    toolbox::FrameRect(rect);
    // The band lies below the node's rectangle, so the list takes kBottomBand more pixels in
    // height than the rectangle says.
    DrawScrollBand(Rect(rect.bottom, rect.left, rect.bottom + kBottomBand, rect.right));
    if (list.borderStyle != 0) {
        // The look's frame goes around the list and its band together, and is drawn last so that
        // neither covers it.
        Rect all(rect.top, rect.left, rect.bottom + kBottomBand, rect.right);
        DrawFrame(list, LookPart::FieldFrame, all, 6);
    }
}

// The field's name, with its table's in brackets when it belongs to another table. A field of
// the document's own table that cannot be found shows its number.
std::string FieldLabel(const FormFieldNode& field) {
    const std::string number = "#" + std::to_string(field.field);
    // Table 0 stands for the document's own table. Without an owner or its table, field 5 is shown
    // as "#5".
    if (field.table == 0) {
        const FieldArray* own = field.owner != nullptr ? field.owner->Table() : nullptr;
        if (own == nullptr || !own->HasField(field.field)) return number;
        return std::string(own->Field(field.field).name);
    }
    if (!IsTableNumber(field.table)) return number;
    const FieldArray& fields = TableFields(field.table);
    // A field Total of a table Orders reads "[Orders]Total". When the table exists but the field
    // does not, the table's name in brackets remains alone.
    std::string label = "[" + std::string(TableName(field.table)) + "]";
    if (fields.HasField(field.field)) label += std::string(fields.Field(field.field).name);
    return label;
}

void DrawFieldNode(const FormFieldNode& field, Rect rect) {
    {
        const ScopedClip clip(rect);
        if (field.noBackground == 0) toolbox::FillRect(rect, kWhitePattern);
        if (field.IsBooleanField()) {
            LookMessage message;
            message.message = static_cast<int16_t>(LookMessageCode::Draw);
            message.part = static_cast<int16_t>(LookPart::RadioPair);
            message.rect = rect;
            message.flags = look_flag::kEnabled;
            message.SetTitle(field.format);
            SendLookMessage(message, DrawerOf(field));
            // The pair is drawn here only when the look has not done it, with the same format for
            // its labels.
            if (message.notHandled != 0) DrawBooleanPair(rect, 2, field.format);
        } else {
            const std::string label = FieldLabel(field);
            const FontInfo font = toolbox::GetFontInfo();
            toolbox::SetTextMode(TransferMode::SourceOr);
            // On a system that writes from right to left, the label ends 2 pixels before the right
            // edge instead of starting 2 pixels after the left one.
            const bool mirrored = toolbox::GetSystemTextDirection() == kRightToLeft;
            toolbox::MoveTo(mirrored ? rect.right - 2 - toolbox::TextWidth(label) : rect.left + 2,
                            rect.top + font.LineHeight());
            toolbox::DrawText(label);
        }
    }
    if (field.bottomBand != 0 && field.IsTextOrPictureField()) {
        DrawScrollBand(Rect(rect.bottom, rect.left, rect.bottom + kBottomBand, rect.right));
    }
    // The frame follows the content and the band, so that neither paints over its edges.
    if (field.borderStyle != 0) {
        DrawFrame(field, LookPart::FieldFrame, rect, 0);
    } else {
        toolbox::FrameRect(rect);
    }
    // The mark is a hint for the screen and the printed layout; it is left out while the port
    // records a picture.
    if (field.methodId != 0 && !CurrentPort().picture) {
        // The method mark: a right triangle in the top left corner.
        const int side =
            std::min({15, static_cast<int>(rect.Width()), static_cast<int>(rect.Height())});
        // Row i is `side` - i pixels long, 15 down to 1 at full size. Both branches cover the same
        // pixels: printing draws them as lines in the foreground colour, otherwise they are erased
        // to the background colour.
        for (int i = 0; i < side; ++i) {
            if (IsPrintingPort()) {
                Line(rect.left, rect.top + i, rect.left + side - 1 - i, rect.top + i);
            } else {
                toolbox::EraseRect(
                    Rect(rect.top + i, rect.left, rect.top + i + 1, rect.left + side - i));
            }
        }
        // The mark covers part of the top and left edges, so the frame is drawn once more.
        toolbox::FrameRect(rect);
    }
}

// The port takes a text's style sheet, or its own font, size and style when it has none.
template <typename TextNode>
void SetTextLook(const TextNode& node) {
    // A style sheet takes precedence, and the node's own font, size and style are then ignored.
    if (node.styleSheet != TextNode::kNoStyleSheet) {
        SetPortTextStyle(node.styleSheet);
        return;
    }
    toolbox::SetTextFont(node.font);
    toolbox::SetTextSize(node.size);
    toolbox::SetTextFace(static_cast<TextFace>(node.style));
}

}  // namespace

// Sets the port up for this node before Draw branches to the drawing functions, which rely on the
// colours, pen and font found here.
void FormObjectNode::PreparePen() const {
    const LookDrawer drawer = DrawerOf(*this);
    const auto fore = static_cast<int32_t>(foreColor);
    const auto back = static_cast<int32_t>(backColor);
    switch (Kind()) {
        case FormObjectKind::Rect:
        case FormObjectKind::RoundRect:
        case FormObjectKind::Oval:
        case FormObjectKind::Line:
        case FormObjectKind::Grid: {
            SetColorsThroughLook(fore, back, drawer);
            // Grids pass through this cast too, so their node type must remain a kind of
            // FormShapeNode.
            const FormShapeNode& shape = AsShape(*this);
            // Negative widths are codes for special frames, which DrawRectNode and DrawLineNode
            // read from the node itself. The port gets 0 for them, as a pen size cannot be
            // negative.
            toolbox::SetPenSize(std::max<int>(shape.penWidth, 0),
                                std::max<int>(shape.penHeight, 0));
            toolbox::SetPenPattern(shape.penPattern);
            break;
        }
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: {
            SetColorsThroughLook(fore, back, drawer);
            const auto& text = static_cast<const FormTextNode&>(*this);
            SetTextLook(text);
            break;
        }
        case FormObjectKind::Active:
        case FormObjectKind::Field: {
            const auto& active = static_cast<const FormActiveNode&>(*this);
            if (Kind() == FormObjectKind::Active) {
                const auto& variable = static_cast<const FormVariableNode&>(*this);
                // A variable's automatic colours depend on its object type, so the type goes to
                // the look with the colours; a field needs no such value here.
                SetColorsForValueType(fore, back, static_cast<uint8_t>(variable.objectType),
                                      drawer);
            } else {
                SetColorsThroughLook(fore, back, drawer);
            }
            toolbox::ResetPen();
            SetTextLook(active);
            break;
        }
        default: SetColorsThroughLook(fore, back, drawer); break;
    }
}

void FormObjectNode::Draw(int dh, int dv) const {
    // PreparePen changes the font, so the guard has to be in place before it is called.
    const ScopedTextState textState;
    PreparePen();
    const Rect rect = this->rect.Moved(dh, dv);
    switch (Kind()) {
        case FormObjectKind::Grid:
            DrawGridNode(static_cast<const FormGridNode&>(*this), rect);
            break;
        case FormObjectKind::Rect: DrawRectNode(AsShape(*this), rect); break;
        case FormObjectKind::RoundRect: DrawRoundRectNode(AsShape(*this), rect); break;
        case FormObjectKind::Oval: DrawOvalNode(AsShape(*this), rect); break;
        case FormObjectKind::Line: DrawLineNode(AsShape(*this), rect); break;
        case FormObjectKind::Picture:
            // Both sorts of picture share one kind, and only the chunk id tells which node type
            // the cast may use.
            if (ChunkId() == kLibraryPictureChunk) {
                DrawStaticPictureNode(static_cast<const FormStaticPictureNode&>(*this), rect);
            } else {
                DrawPictureNode(static_cast<const FormPictureNode&>(*this), rect);
            }
            break;
        case FormObjectKind::Group: {
            const auto& group = static_cast<const FormGroupNode&>(*this);
            for (const FormObjectNode* child = group.children.First(); child != nullptr;
                 child = child->next) {
                // Children get the same offsets as the group, because their rectangles are stored
                // in the form's coordinates and not relative to the group. Each child prepares and
                // resets the port for itself.
                child->Draw(dh, dv);
            }
            if (borderStyle != 0) {
                // The group's frame is drawn after the children and so lies over them. It starts
                // one pixel inside at the top, left and bottom.
                Rect frame(rect.top + 1, rect.left + 1, rect.bottom - 1, rect.right);
                DrawFrame(*this, LookPart::FieldFrame, frame, kFrameOnly);
            }
            break;
        }
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox:
            DrawTextNode(static_cast<const FormTextNode&>(*this), rect);
            break;
        case FormObjectKind::IncludedList:
            DrawIncludedListNode(static_cast<const FormMultiNode&>(*this), rect);
            break;
        case FormObjectKind::Field:
            DrawFieldNode(static_cast<const FormFieldNode&>(*this), rect);
            break;
        default: break;  // variables draw nothing
    }
    // The next node or the caller finds a normal pen and black on white, whichever branch ran.
    toolbox::ResetPen();
    SetBlackOnWhite();
}

}  // namespace kz
