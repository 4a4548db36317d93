/*
 * Embosses an area already on screen, and draws small icons, look parts and a palette picture. The
 * embossing reads the pixels back into a one-bit image and repaints them in two colours obtained
 * from the running form's look. The look functions fill a LookMessage and pass it to a drawer,
 * which gets everything it needs from that record.
 */
#include "ui/toolkit/drawing/emboss.h"

#include "forms/form_window.h"
#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

// The look's shade for the drawn shape: its button shadow in looks 2 and 3.
constexpr int32_t kEmbossShade = -3;

}  // namespace

void EmbossRect(const Rect& rect) {
    Port& port = CurrentPort();
    // The shape comes from pixels already in the port, so drawing that is recorded, redirected or
    // sent to a printer is left alone.
    if (port.picture || port.procs != nullptr || IsPrintingPort()) return;
    const Rect area = rect.Intersection(port.portRect);
    if (area.IsEmpty()) return;
    std::optional<Image> shape = Image::Create({0, 0, area.Height(), area.Width()}, 1);
    if (!shape) return;
    const EmbossColours chosen = EmbossColoursFor(RunningFormLook());
    // Copying between depths depends on the port's colours; black on white turns dark pixels into
    // set bits.
    ScopedColors colours(kBlackColor, kWhiteColor);
    // The copy must be taken before the erase below destroys the original.
    toolbox::CopyBits(port.surface, *shape, area, shape->bounds);
    // The copy shifted by one pixel would otherwise spill past the right and bottom edges.
    ScopedClip clip(area);
    toolbox::SetBackgroundColor(chosen.ground);
    toolbox::EraseRect(area);
    // SourceClear paints the set bits in the background colour, so the ground colour has to give
    // way to white first.
    toolbox::SetBackgroundColor(kWhiteColor);
    toolbox::CopyBits(*shape, port.surface, shape->bounds, area.Moved(1, 1),
                      TransferMode::SourceClear);
    // The shape's own place is whitened too, so the or that follows lands on white and not on the
    // ground. A single set pixel at (5, 5) ends in the shape colour, with white at (6, 6).
    toolbox::CopyBits(*shape, port.surface, shape->bounds, area, TransferMode::SourceClear);
    toolbox::SetForegroundColor(chosen.shape);
    toolbox::CopyBits(*shape, port.surface, shape->bounds, area, TransferMode::SourceOr);
}

EmbossColours EmbossColoursFor(LookDrawer look) {
    if (look == nullptr)
        return {SystemRgb(SystemColorIndex::Face), SystemRgb(SystemColorIndex::Shadow)};
    // A look answers by setting the port's colours. They are read into the result before this
    // scope ends and puts the earlier ones back.
    ScopedColors saved;
    SetColorsThroughLook(kEmbossShade, kAutomaticBackground, look);
    return {toolbox::GetBackgroundColor(), toolbox::GetForegroundColor()};
}

void DrawSmallIcon(int id, int index, Point corner, IconCorner which) {
    const std::optional<Image> icon = LoadSmallIcon(id, static_cast<size_t>(std::max(index, 0)));
    if (!icon) return;
    // With BottomRight the corner marks the icon's end, so the icon extends up and to the left
    // from it.
    const Point topLeft = which == IconCorner::TopLeft
                              ? corner
                              : Point(corner.v - kSmallIconSide, corner.h - kSmallIconSide);
    const Rect square{topLeft.v, topLeft.h, topLeft.v + kSmallIconSide, topLeft.h + kSmallIconSide};
    toolbox::CopyBits(*icon, CurrentPort().surface, icon->bounds, square, TransferMode::SourceOr);
}

void DrawThroughThirdLook(LookPart part, const Rect& rect, int16_t variant, uint8_t flags,
                          uint8_t kind, int32_t foreColour, int32_t backColour) {
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(part);
    message.variant = variant;
    message.flags = flags;
    message.valueKind = kind;
    message.rect = rect;
    message.foreColour = foreColour;
    message.backColour = backColour;
    // The drawer is called directly and its notHandled answer is dropped.
    GetLookDrawer(3)(&message);
}

void DrawLookPart(const Rect& rect, LookPart part, int16_t variant) {
    DrawThroughThirdLook(part, rect, variant, 0, 0, kAutomaticBackground, kAutomaticForeground);
    // The colours from before the call are not brought back; a caller that needs them must save
    // them.
    SetBlackOnWhite();
}

void InitLookDrawMessage(const Rect& rect, LookMessage& message) {
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(LookPart::Thermometer);
    message.rect = rect;
    message.foreColour = kAutomaticForeground;
    message.backColour = kAutomaticBackground;
    // The flags are added to those already in the message. Fields not set here, such as the
    // variant, keep the values they came with.
    message.flags =
        static_cast<uint8_t>(message.flags | look_flag::kEnabled | look_flag::kRangeGiven);
    message.value = 0;
}

int16_t PaintLookBackground(const Rect& rect, LookDrawer drawer) {
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(LookPart::Background);
    message.rect = rect;
    if (IsPrintingPort()) {
        GetLookDrawer(1)(&message);
    } else {
        SendLookMessage(message, drawer);
    }
    // The drawer reports through the message, so this is read only after it has run.
    return message.notHandled;
}

Handle MakePalettePicture(int cellSize, int gap) {
    // A zero cell size replaces the gap as well, whatever was passed.
    if (cellSize == 0) {
        cellSize = 8;
        gap = 2;
    }
    const int pitch = cellSize + gap;
    const Rect frame{0, 0, 16 * pitch, 16 * pitch};
    // These scopes outlive ClosePicture, so restoring the colours and pen is not recorded in the
    // picture.
    ScopedColors colours;
    ScopedPen pen;
    Handle picture = toolbox::OpenPicture(frame);
    if (picture == nullptr) return nullptr;
    toolbox::SetBackgroundColor(InterfaceColours.HighlightText);
    toolbox::EraseRect(frame);
    toolbox::ResetPen();
    for (int index = 0; index < 256; ++index) {
        const int row = index / 16, column = index % 16;
        // Half the gap goes before the first cell. With cells of 8 and gaps of 2 the pitch is 10,
        // and entry 17, in row 1 and column 1, fills 11 to 19 both ways.
        const int top = gap / 2 + row * pitch, left = gap / 2 + column * pitch;
        toolbox::SetForegroundColor(RGBColor::From(PaletteEntryColor(index)));
        toolbox::FillRect({top, left, top + cellSize, left + cellSize}, kBlackPattern);
    }
    toolbox::ClosePicture();
    return picture;
}

}  // namespace kz
