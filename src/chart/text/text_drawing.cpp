/*
 * Draws text objects through a text-edit record and adds the picture comments that describe them
 * to a printer. DrawTextObject leads: it refreshes the rectangles, gets a record, and then draws
 * turned text from a cached image, text at 100% directly, and text at other zooms through a scaled
 * picture. All three paths reach the characters through DrawTextBlock. The frame follows, and the
 * closing comment comes last. Records, pens, clips and modes are changed through scoped guards, so
 * early returns restore them too.
 */
#include "chart/text/text_drawing.h"

#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/images.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/draw/rotation.h"
#include "chart/draw/text_records.h"
#include "chart/draw/transform.h"
#include "chart/text/text_objects.h"
#include "platform/byte_io.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/traps.h"

namespace kz::chart {

namespace {

// The justification byte of the text comment: left, centre, right; 0 for anything else.
constexpr uint8_t kCommentLeft = 1;
constexpr uint8_t kCommentCentre = 2;
constexpr uint8_t kCommentRight = 3;
constexpr uint8_t kCommentUnflipped = 0;
constexpr uint8_t kCommentLineSpacing = 1;
// Frame pens this wide or wider lie half outside the bounds.
constexpr DocumentUnit kWideFrame = 2048;

// Text is drawn over what is behind it: while a block updates itself, erasing does nothing.
void EraseNothing(const Rect&) {}

uint8_t CommentJustification(int justification) {
    switch (justification) {
        case kAlignedLeft: return kCommentLeft;
        case kAlignedCentre: return kCommentCentre;
        case kAlignedRight: return kCommentRight;
        default: return 0;
    }
}

// The record of the object: the document's while it is edited, else one made for the call.
class [[nodiscard]] DrawnRecord {
public:
    // An object in editing is drawn from the live record, so what was just typed shows. If the
    // document has no record for it, one is opened as for other objects.
    DrawnRecord(ChartDocument& document, const ChartObject& object)
        : edited_(document.editObject == &object ? document.editRecord : nullptr),
          record_(edited_ != nullptr ? edited_ : OpenTextRecord(document, object)) {}
    ~DrawnRecord() {
        // The edited record belongs to the document and must outlive the drawing; only a record
        // opened here is disposed of.
        if (edited_ == nullptr) DisposeTextRecord(record_);
    }
    DrawnRecord(const DrawnRecord&) = delete;
    DrawnRecord& operator=(const DrawnRecord&) = delete;
    TextEditHandle Get() const { return record_; }

private:
    // Must stay declared before record_: members are initialised in the order of declaration, and
    // record_ is chosen by reading edited_.
    TextEditHandle edited_;
    TextEditHandle record_;
};

// The rectangles the block lays itself out in while it is drawn.
class [[nodiscard]] ScopedRecordRects {
public:
    // The old rectangles are copied in the initialisers, before the body overwrites them.
    ScopedRecordRects(TextEditHandle record, const Rect& dest, const Rect& view)
        : record_(record), dest_((*record)->destRect), view_((*record)->viewRect) {
        (*record)->destRect = dest;
        (*record)->viewRect = view;
    }
    ~ScopedRecordRects() {
        (*record_)->destRect = dest_;
        (*record_)->viewRect = view_;
    }
    ScopedRecordRects(const ScopedRecordRects&) = delete;
    ScopedRecordRects& operator=(const ScopedRecordRects&) = delete;

private:
    // The handle is kept, not a pointer to the record, and is followed again on destruction, as
    // the block may have moved meanwhile. The record must therefore outlive this guard.
    TextEditHandle record_;
    Rect dest_;
    Rect view_;
};

// A turned text is recorded a second time unturned, where only a printer that turns text itself
// sees it.
void RecordUnturnedText(ChartDocument& document, bool commented, TextEditHandle record) {
    const Rect area = (*record)->destRect;
    if (commented) WriteTextCenterComment(document, area, record);
    // The mode is set in the record because DrawTextBlock takes it from there, unless the pen is
    // in PatternXor.
    const ScopedValue<TransferMode> invisible((*record)->transferMode, TransferMode::Invisible);
    DrawTextBlock(document, area, record);
}

void DrawTurnedText(ChartDocument& document, ChartObject& object, bool commented,
                    TextEditHandle record) {
    ImageRecord* cache = object.Cache();
    // Only an empty cache is filled here. One that already holds an image is drawn as it is, so a
    // change to the text has to empty the cache to be seen.
    if (cache != nullptr && cache->Empty()) {
        BuildRotationCache(document, object, RenderTextForCache);
    }
    DrawRotationCache(document, object);
    if (document.recordingPicture) RecordUnturnedText(document, commented, record);
}

}  // namespace

void DrawTextBlock(ChartDocument&, const Rect& area, TextEditHandle record) {
    if (record == nullptr) return;
    // An exclusive-or pen makes the text exclusive-or as well, so drawing it a second time takes
    // it away again. The record's own mode comes back when the guard ends.
    const TransferMode mode = CurrentPort().pen.mode == TransferMode::PatternXor
                                  ? TransferMode::SourceXor
                                  : (*record)->transferMode;
    const ScopedValue<TransferMode> transfer((*record)->transferMode, mode);
    const ScopedTrapPatch<void(const Rect&)> transparent(EraseRectTrap, EraseNothing);
    UpdateText(area, record);
}

void DrawTextZoomed(ChartDocument& document, const Rect& area100, const Rect& zoomed,
                    TextEditHandle record) {
    Port& port = CurrentPort();
    OwnedHandle picture;
    {
        // A recording already under way is set aside while the text gets a picture of its own. It
        // is back in place when this scope ends, so the DrawPicture below is recorded into it.
        const ScopedValue<std::shared_ptr<PictureRecording>> suspended(port.picture, nullptr);
        const ScopedClip clip;
        // Set before the picture is opened, so the recording starts with a clip no larger than the
        // text.
        port.clip = Region(area100);
        picture.reset(toolbox::OpenPicture(area100));
        if (picture == nullptr) return;
        DrawTextBlock(document, area100, record);
        toolbox::ClosePicture();
    }
    // The picture's frame is area100, so the ratio of the two rectangles does the scaling: 100 by
    // 20 drawn into 200 by 40 doubles the letters, while the line breaks stay those of 100%.
    toolbox::DrawPicture(picture.get(), zoomed);
}

void DrawTextFrame(ChartDocument& document, const ChartObject& object) {
    const ChartPen& pen = object.As<TextContent>().framePen;
    if (pen.paint.paintKind == PaintKind::None) return;
    const TransformState transform = SaveTransform(document);
    InstallObjectRotation(document, object);
    {
        const ScopedPen saved;
        ApplyPen(document, pen);
        DocumentRect frame = object.bounds;
        if (pen.penWidth >= kWideFrame) {
            // A negative inset widens the rectangle: a pen 2048 wide moves each side out by 1024.
            // Only the copy changes, not the object's bounds.
            InsetRect32(frame, -pen.penWidth / 2, -pen.penWidth / 2);
            frame.right -= kUnitsPerPoint;
            frame.bottom += kUnitsPerPoint;
        }
        // The frame goes out as four corners because the installed rotation may turn it, and a
        // turned frame is no longer an upright rectangle. Closing the line draws the left side.
        const DocumentPoint corners[] = {{frame.top, frame.left},
                                         {frame.top, frame.right},
                                         {frame.bottom, frame.right},
                                         {frame.bottom, frame.left}};
        DrawPolyline(document, corners, PathClosing::Closed);
        if (document.recordingPicture) {
            // The scoped pen restores the port but cannot take back a width comment already in the
            // picture, so a width of one point is recorded for what follows.
            EmitLineWidthComment(document, kUnitsPerPoint);
            toolbox::SetPenSize(1, 1);
        }
    }
    RestoreTransform(document, transform);
    // The colour is set to 0, not to what it was before the call.
    SetChartForeColour(0);
}

ResultCode RenderTextForCache(ChartDocument& document, const ChartObject& object, int depth,
                              ImageRecord& image) {
    const DrawnRecord record(document, object);
    // The record is tested before the image is made, so a failure here leaves the image untouched.
    if (record.Get() == nullptr) return kMemoryFull;
    const Rect dest = RectToPixelsAt100(document, object.bounds);
    // The image has its own origin: bounds with top 100, left 50, bottom 120 and right 150 become
    // an area 20 high and 100 wide at 0, 0.
    const Rect area{0, 0, dest.Height(), dest.Width()};
    if (const ResultCode made = NewImage(depth, area, image); made != kNoError) return made;
    // The record still holds the object's place in the document and would draw outside the image.
    // Declared after `record`, this guard puts the rectangles back before the record can be
    // disposed of.
    const ScopedRecordRects moved(record.Get(), area, area);
    DrawIntoImage(image, [&] { DrawTextBlock(document, area, record.Get()); });
    return kNoError;
}

bool WriteTextBeginComment(ChartDocument&, const ChartObject& object, TextEditHandle record) {
    const int16_t angle = RotationCommentAngle(object.angle);
    ByteWriter data(ByteOrder::Big);
    data.U8(CommentJustification(TextAlignmentOf(record)));
    data.U8(kCommentUnflipped);
    // The angle is written twice, here as a whole number and below as a fixed-point one: 90, then
    // 90 * kFixedOne. With the four single bytes the comment has 10 bytes, and their order is part
    // of its format.
    data.I16(angle);
    data.U8(kCommentLineSpacing);
    data.U8(0);
    data.I32(angle * kFixedOne);
    toolbox::AddPictureComment(kTextBeginComment, data.View());
    return true;
}

void WriteTextCenterComment(ChartDocument&, const Rect& area, TextEditHandle record) {
    const Point first = TextPointOf(0, record);
    const int baseline = area.top + toolbox::TextEditGetStyle(0, record).ascent;
    {
        const ScopedPen hidden;
        // A pen of size 0 leaves no mark. The line only puts the start of the first baseline into
        // the picture, the point from which the offsets below are measured.
        toolbox::SetPenSize(0, 0);
        toolbox::MoveTo(first.h, baseline);
        toolbox::LineTo(first.h, baseline);
    }
    ByteWriter data(ByteOrder::Big);
    // Distance from that point to the centre, vertical first: in an area 40 high and 100 wide,
    // with ascent 12 and text starting at the left edge, 20 - 12 = 8 and 50 - 0 = 50. Multiplying
    // before halving keeps the half of an odd size.
    data.I32((area.Height() * kFixedOne) / 2 - (baseline - area.top) * kFixedOne);
    data.I32((area.Width() * kFixedOne) / 2 - (first.h - area.left) * kFixedOne);
    toolbox::AddPictureComment(kTextCenterComment, data.View());
}

void DrawTextObject(ChartDocument& document, ChartObject& object) {
    // Has to come first, since area100 below is read from the rectangles this sets.
    SetTextRects(document, object);
    const DrawnRecord record(document, object);
    // Without a record a placeholder stands in for the text. No opening comment has been written
    // yet, so none needs closing.
    if (record.Get() == nullptr) {
        DrawCachePlaceholder(document, object, PlaceholderParts::Frame);
        return;
    }
    const Rect area100 = object.As<TextContent>().textBlock.destRect;
    const bool commented =
        document.recordingPicture && WriteTextBeginComment(document, object, record.Get());
    // The angle is tested before the zoom, so turned text goes through the cache at every zoom.
    if (object.angle != 0) {
        DrawTurnedText(document, object, commented, record.Get());
    } else if (document.settings.zoom == kFixedOne) {
        DrawTextBlock(document, area100, record.Get());
    } else {
        DrawTextZoomed(document, area100, RectToPixels(document, object.bounds), record.Get());
    }
    if (!object.Has(ObjectFlag::Editing)) DrawTextFrame(document, object);
    // Written only when the opening comment was, and after the frame, which thus lies between the
    // two.
    if (commented) toolbox::AddPictureComment(kTextEndComment);
}

}  // namespace kz::chart
