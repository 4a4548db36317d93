/*
 * Chart objects are drawn here by kind, as are the feedback shapes and handles that go over them.
 * DrawObject sends an object to the routine for its kind, and groups lead back to it for their
 * members. Pictures are handled in full: a name, a placeholder frame or the picture itself,
 * straight from the picture when upright and through a cached rendering when turned. The code
 * leans on shared state, namely the current port's pen, text, clip and procedures and the
 * document's settings and transform, which it mostly changes under scoped guards. Feedback and
 * handles are drawn in exclusive-or mode, so drawing them again the same way takes them off the
 * screen.
 */
#include "chart/draw/object_drawing.h"

#include <string>

#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/images.h"
#include "chart/draw/pen.h"
#include "chart/draw/rotation.h"
#include "chart/draw/shape_drawing.h"
#include "chart/draw/transform.h"
#include "chart/engine/engine_calls.h"
#include "chart/objects/objects.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

namespace {

constexpr int16_t kGroupBeginComment = 140;
constexpr int16_t kGroupEndComment = 141;
constexpr kz::Pattern kDarkGreyPattern{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};
// Names of what a picture follows are written in this font, inset so far from the frame.
constexpr int kNameTextSize = 9;
constexpr int kNameInset = 5;

void DrawPlaceholderFrame(ChartDocument& document, const ChartObject& object) {
    DrawCachePlaceholder(document, object, PlaceholderParts::Frame);
}

void WriteNameInFrame(const ChartDocument& document, const std::string& name, const Rect& frame) {
    const ScopedTextState text;
    const ScopedClip clip;
    // While a picture is being recorded the clip is the frame alone, so that whatever part of the
    // port happens to be clipped does not cut the recorded name. On screen the existing clip still
    // holds. The guard above puts the old clip back.
    CurrentPort().clip = document.recordingPicture ? Region(frame) : CurrentPort().clip & frame;
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kNameTextSize);
    toolbox::SetTextFace(kPlainFace);
    // Text is placed by its baseline, so the pen goes down by the ascent to keep the letters below
    // the top edge. The font must be set before it is measured. With a frame at left 40, top 100
    // and an ascent of 9, the name starts at (45, 109).
    toolbox::MoveTo(frame.left + kNameInset, frame.top + toolbox::GetFontInfo().ascent);
    toolbox::DrawText(name);
}

// A zero showValues means that names are shown in place of values.
bool ShowsFieldName(const ChartDocument& document, const ChartObject& object) {
    return document.settings.showValues == 0 && PictureLinked(object);
}

// A picture that follows a hot link shows what it was last sent while values are shown: the
// frame and the link's name stand for it only while names are, as they do for a field.
bool ShowsLinkName(const ChartDocument& document, const ChartObject& object) {
    return document.settings.showValues == 0 && object.link.Subscribed();
}

// The picture's own size in pixels at the document's scale, going from points through document
// units. The rectangle starts at (0, 0), so callers can place it by moving it to the wanted
// corner.
Rect NaturalSize(const ChartDocument& document, Handle picture) {
    const Rect frame = PictureFrame(picture);
    const int width = LengthToPixels(document, frame.Width() * kUnitsPerPoint);
    const int height = LengthToPixels(document, frame.Height() * kUnitsPerPoint);
    return {0, 0, height, width};
}

// Replaying a picture for a recorded drawing: every operation reaches the real port in the mode
// that only pictures keep, so that a printer may use the unrotated rendering and a screen shows
// nothing of it.
void ReplayFigure(DrawingVerb verb, const Figure& figure) {
    // The mode is forced at each operation rather than once before the replay, because the picture
    // can set pen modes of its own on the way. The guard then gives the picture's mode back for
    // the next operation.
    const ScopedValue<TransferMode> mode(CurrentPort().pen.mode, TransferMode::Invisible);
    toolbox::StandardFigure(verb, figure);
}

void ReplayLine(Point to) {
    const ScopedValue<TransferMode> mode(CurrentPort().pen.mode, TransferMode::Invisible);
    toolbox::StandardLine(to);
}

void ReplayText(std::string_view text) {
    // Text has a transfer mode separate from the pen's.
    const ScopedValue<TransferMode> mode(CurrentPort().text.mode, TransferMode::Invisible);
    toolbox::StandardText(text);
}

void ReplayBits(const BitsTransfer& transfer) {
    // A bits transfer carries its mode with it, so a changed copy is passed on and the port is
    // left alone.
    BitsTransfer invisible = transfer;
    invisible.mode = TransferMode::Invisible;
    toolbox::StandardBits(invisible);
}

void ReplayPicture(Handle picture, const Rect& rect) {
    DrawingProcs procs;
    // Starting from the standard set keeps the procedures that are not replaced below working. The
    // replacements call the standard routines directly, so they do not come back to themselves
    // through the port.
    toolbox::GetStandardDrawingProcs(procs);
    procs.figure = ReplayFigure;
    procs.line = ReplayLine;
    procs.text = ReplayText;
    procs.bits = ReplayBits;
    // The port points at a local structure here, so the old procedures must be back before it goes
    // out of scope; the guard, declared later, is destroyed first.
    const ScopedValue<DrawingProcs*> replaying(CurrentPort().procs, &procs);
    toolbox::DrawPicture(picture, rect);
}

// A picture scaled into the rectangle; replayed while a turned picture records its unrotated
// rendering.
void PlacePicture(const ChartDocument& document, Handle picture, const Rect& rect) {
    // Recording alone is not enough: an upright picture is recorded with a visible pen and takes
    // the plain call. The pen mode marks the unrotated pass, and it has to be carried into the
    // picture's operations by the replay.
    if (document.recordingPicture && CurrentPort().pen.mode == TransferMode::Invisible) {
        ReplayPicture(picture, rect);
    } else {
        toolbox::DrawPicture(picture, rect);
    }
}

// The picture, or what stands for it, placed in the pixel rectangle.
void DrawPictureContent(ChartDocument& document, const ChartObject& object, const Rect& rect) {
    const auto& content = object.As<PictureContent>();
    if (ShowsFieldName(document, object)) {
        DrawPlaceholderFrame(document, object);
        WriteNameInFrame(document, BuildTableFieldName(content.linkedTable, content.linkedField),
                         rect);
        return;
    }
    if (ShowsLinkName(document, object)) {
        DrawPlaceholderFrame(document, object);
        WriteNameInFrame(document, object.link.name, rect);
        return;
    }
    Handle picture = content.picture.get();
    if (picture == nullptr) {
        DrawPlaceholderFrame(document, object);
        return;
    }
    const Rect natural = NaturalSize(document, picture);
    switch (content.placement) {
        case PicturePlacement::ScaledToBounds: PlacePicture(document, picture, rect); return;
        case PicturePlacement::CentredNatural: {
            // Half the natural size is taken off the centre to get the corner: 100 by 60 pixels
            // about (200, 150) start at (150, 120). No clip is set here, so a picture larger than
            // the rectangle reaches past it.
            const Point centre = rect.Center();
            toolbox::DrawPicture(picture, natural.Moved(centre.h - natural.Width() / 2,
                                                        centre.v - natural.Height() / 2));
            return;
        }
        case PicturePlacement::TopLeftNatural:
            toolbox::DrawPicture(picture, natural.Moved(rect.left, rect.top));
            return;
    }
}

// The picture at 100 % into a new image the size of its bounds, the view moved onto the object.
ResultCode RenderPictureAt100(ChartDocument& document, const ChartObject& object, int depth,
                              ImageRecord& image) {
    const Rect pixels = RectToPixelsAt100(document, object.bounds);
    const Rect area{0, 0, pixels.Height(), pixels.Width()};
    // The image is made before the view is touched, so a failure returns with the settings as they
    // were.
    if (const ResultCode made = NewImage(depth, area, image); made != kNoError) return made;
    // Assigning the settings to themselves changes nothing; the guard is there to save them, and
    // it undoes the zoom and origin below on return.
    const ScopedValue<ChartSettings> view(document.settings, document.settings);
    SetZoomValue(document, kFixedOne);
    // The object's top left corner is mapped to pixel (0, 0) of the image. Passing `area` would
    // not be enough, because the placeholder frame and the natural size are worked out through the
    // document's view.
    SetViewOrigin(document, {object.bounds.top, object.bounds.left});
    SetOriginPixel(document, {0, 0});
    ResetTransform(document);
    DrawIntoImage(image, [&] { DrawPictureContent(document, object, area); });
    return kNoError;
}

// Mirrors the choices of DrawPictureContent and must change with them: a name counts as content
// even when there is no picture.
bool HasSomethingToShow(const ChartDocument& document, const ChartObject& object) {
    return ShowsFieldName(document, object) || ShowsLinkName(document, object) ||
           object.As<PictureContent>().picture != nullptr;
}

// The unrotated rendering is handed over first, for a recording; the turned image follows. There
// is no early return, so the recording begun here is ended on either branch.
void DrawTurnedPicture(ChartDocument& document, ChartObject& object) {
    BeginTurnedRecording(document, object, [&] {
        DrawPictureContent(document, object, RectToPixels(document, object.bounds));
    });
    if (!HasSomethingToShow(document, object)) {
        DrawPlaceholderFrame(document, object);
    } else {
        auto& content = object.As<PictureContent>();
        // The turned rendering is built only when the cache is empty and is then reused by later
        // redraws, so a change to what the picture shows must drop the cache.
        if (content.cache.Empty()) BuildRotationCache(document, object, RenderPictureAt100);
        DrawRotationCache(document, object);
    }
    EndTurnedRecording(document);
}

// Brackets a drawing routine that also serves normal drawing, so that it can be used for feedback.
// The two calls are a plain pair and not a guard, so `draw` must return normally for the second to
// run.
template <typename Draw>
void WithFeedbackLowered(ChartDocument& document, const Draw& draw) {
    LowerFeedback(document);
    draw();
    RaiseFeedback(document);
}

}  // namespace

void DrawObject(ChartDocument& document, ChartObject& object) {
    // A hidden group hides its members too, since they are reached only through it.
    if (object.Has(ObjectFlag::Hidden)) return;
    switch (object.kind) {
        case ChartObjectKind::Text: DrawTextObject(document, object); return;
        case ChartObjectKind::Picture: DrawPictureObject(document, object); return;
        case ChartObjectKind::Graph: DrawGraphObject(document, object); return;
        case ChartObjectKind::Bitmap: DrawBitmapObject(document, object); return;
        case ChartObjectKind::Rectangle: DrawRectangleObject(document, object); return;
        case ChartObjectKind::Polygon: DrawPolygonObject(document, object); return;
        case ChartObjectKind::Arc: DrawArcObject(document, object); return;
        case ChartObjectKind::Line: DrawLineObject(document, object); return;
        case ChartObjectKind::Group: DrawGroup(document, object); return;
    }
}

void DrawGroup(ChartDocument& document, ChartObject& group) {
    // The begin and end comments must stay paired around the members. A group inside a group comes
    // back here through DrawObject, so its pair nests inside the outer one.
    if (document.recordingPicture) toolbox::AddPictureComment(kGroupBeginComment);
    for (ChartObject* member : group.As<GroupContent>().members.entries) {
        if (member != nullptr) DrawObject(document, *member);
    }
    if (document.recordingPicture) toolbox::AddPictureComment(kGroupEndComment);
}

void DrawObjectsInRect(ChartDocument& document, const DocumentRect& rect, ChartObjectList& list) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr || object->Has(ObjectFlag::Hidden)) continue;
        if (object->kind == ChartObjectKind::Group) {
            // A group is opened up instead of being drawn whole, so members away from the
            // rectangle are skipped. DrawGroup is not involved on this path, and no group comments
            // are recorded. List order is drawing order, with later objects on top.
            DrawObjectsInRect(document, rect, object->As<GroupContent>().members);
        } else if (ObjectTouches(*object, rect)) {
            DrawObject(document, *object);
        }
    }
}

void DrawPictureObject(ChartDocument& document, ChartObject& object) {
    // During feedback a frame stands for the picture whatever its angle or content, so no cache is
    // built while something is being dragged or sized.
    if (InFeedback(document)) {
        DrawPlaceholderFrame(document, object);
        return;
    }
    if (object.angle != 0) {
        DrawTurnedPicture(document, object);
        return;
    }
    DrawPictureContent(document, object, RectToPixels(document, object.bounds));
}

void DrawObjectFeedback(ChartDocument& document, FeedbackShape shape, const ChartObject& object) {
    const ScopedPen pen;
    const ScopedTransform transform(document);
    // The mode is set after the pen is saved, and the routines called below inherit it. Drawing
    // the same shape twice under the same view restores the pixels.
    toolbox::SetPenMode(TransferMode::PatternXor);
    // Tested before the shape, so a line appears as itself even when an outline is asked for.
    if (object.kind == ChartObjectKind::Line) {
        WithFeedbackLowered(document, [&] { DrawLineObject(document, object); });
        return;
    }
    if (shape == FeedbackShape::Outline) {
        DrawOutlineFeedback(document, object);
        return;
    }
    switch (object.kind) {
        case ChartObjectKind::Group:
            // Members show their own shapes, and nested groups are opened in the same way.
            DrawListFeedback(document, FeedbackShape::Own, object.As<GroupContent>().members);
            return;
        case ChartObjectKind::Rectangle: DrawRectangleFeedback(document, object); return;
        case ChartObjectKind::Polygon:
            WithFeedbackLowered(document, [&] { DrawPolygonObject(document, object); });
            return;
        case ChartObjectKind::Arc:
            WithFeedbackLowered(document, [&] { DrawArcObject(document, object); });
            return;
        // Text, pictures, graphs and bitmaps have no cheaper shape of their own and show their
        // outline.
        default: DrawOutlineFeedback(document, object); return;
    }
}

void DrawListFeedback(ChartDocument& document, FeedbackShape shape, const ChartObjectList& list) {
    for (const ChartObject* object : list.entries) {
        if (object != nullptr) DrawObjectFeedback(document, shape, *object);
    }
}

void DrawOutlineFeedback(ChartDocument& document, const ChartObject& object) {
    const ScopedTransform transform(document);
    const ScopedPen pen;
    // The offset is set to 0 for the one-pixel frame and comes back on return. The pen's mode is
    // deliberately not set here, because the exclusive-or mode has to come from the caller.
    const ScopedValue<int16_t> thin(document.penOffset, 0);
    ApplyObjectRotation(document, object);
    toolbox::SetPenPattern(kDarkGreyPattern);
    toolbox::SetPenSize(1, 1);
    FrameUnitsRect(document, object.bounds);
}

void DrawObjectHandles(ChartDocument& document, uint8_t hitMode, const ChartObject& object) {
    if (object.Has(ObjectFlag::Hidden)) return;
    // Every return below passes through this guard, which takes the object's rotation off the
    // transform again. The pen's mode and colours are the caller's business, as in
    // DrawHandlesInRect.
    const ScopedTransform transform(document);
    InstallObjectRotation(document, object);
    switch (object.kind) {
        case ChartObjectKind::Text:
            // Text that is being edited shows no handles.
            if (!object.Has(ObjectFlag::Editing)) DrawBoundsHandles(document, object);
            return;
        case ChartObjectKind::Graph: DrawGraphObjectMarks(document, object); return;
        case ChartObjectKind::Polygon: PolygonHandles(document, hitMode, object); return;
        case ChartObjectKind::Arc: ArcHandles(document, hitMode, object); return;
        case ChartObjectKind::Line: LineHandles(document, object); return;
        default: DrawBoundsHandles(document, object); return;
    }
}

void DrawHandlesInRect(ChartDocument& document, const DocumentRect& rect, uint8_t hitMode,
                       const ChartObjectList& list) {
    const ScopedPen pen;
    const ScopedColors colours(kBlackColor, CurrentPort().backColor);
    // The reset must come before the mode is set, because it also puts the pen's mode back to
    // plain copying.
    toolbox::ResetPen();
    toolbox::SetPenMode(TransferMode::PatternXor);
    for (const ChartObject* object : list.entries) {
        // Groups are tested and marked as one object here, unlike in DrawObjectsInRect, so a group
        // gets handles on its bounds and its members get none.
        if (object != nullptr && ObjectTouches(*object, rect)) {
            DrawObjectHandles(document, hitMode, *object);
        }
    }
}

}  // namespace kz::chart
