// Turns drawing into the bytes of a picture.
#pragma once

#include "platform/graphics/drawing_state.h"
#include "platform/graphics/picture/opcodes.h"

namespace kz {

// Before each operation it writes those settings that the operation needs and that have changed.
// A clip too intricate for the format, with some 16,000 corners, is recorded as its bounds.
class PictureRecorder final : public DrawingTarget {
public:
    explicit PictureRecorder(const Rect& frame);

    void DrawFigure(const DrawingState& state, DrawingVerb verb, const Figure& figure) override;
    void DrawLine(const DrawingState& state, Point to) override;
    void DrawText(const DrawingState& state, std::string_view text) override;
    void DrawBits(const DrawingState& state, const BitsTransfer& transfer) override;
    // Data beyond 32,767 bytes is cut.
    void AddComment(int16_t kind, ByteSpan data) override;

    // The coordinates of every place have grown by this much.
    void ShiftOrigin(int dh, int dv);
    void End();

    // What was written since the last call. Together the pieces are the picture in its form in
    // memory, with 0 for its length.
    ByteVector TakeBytes();

private:
    void Begin(PictureOp op, int variant = 0);
    // Begins `op` and notes the value, unless that is what playing would have anyway.
    template <typename T>
    bool BeginIfChanged(PictureOp op, T& recorded, const T& value);

    void UpdateClipAndColors(const DrawingState& state);
    void UpdatePen(const PenState& pen);
    void UpdatePattern(PictureOp op, Pattern& recorded, const Pattern& pattern);
    void UpdateText(const TextState& text);
    void UpdateFont(int16_t font);
    bool WriteFigure(DrawingVerb verb, const Figure& figure);
    void WriteIntricateRegion(DrawingVerb verb, const Region& region);

    ByteWriter writer_;
    DrawingState recorded_;
    bool clipIsRecorded_ = false;
    Point corner_;
};

}  // namespace kz
