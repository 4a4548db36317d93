/*
 * Puts a PictureEditDocument through editing sessions on tiny generated pictures and compares the
 * pixels as rows of text, '#' for black and '.' for white. Drawing goes to the work port, Commit
 * carries it to the store, and Revert brings the work port back to the last commit. Ending an edit
 * with Save leaves a result for TakeResult in the form the document was opened from. The tests
 * also cover a floating selection, unreadable picture data and resizing.
 */
#include "editors/pictures/picture_edit_document.h"

#include <gtest/gtest.h>

#include "picture_canvas_samples.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture/picture.h"
#include "ui/classlib/pictures/picture_shape.h"

namespace kz {
namespace {

using test::Patch;
using test::PictureOf;
using test::Sketch;
using test::SketchOfPort;

// Draws straight on the work port without committing, so the caller decides whether Commit, Revert
// or EndEdit follows. The document must already be in an edit, since the work port is used
// unchecked.
void Paint(PictureEditDocument& document, int h, int v, int width, int height) {
    document.GetWorkPort()->SetFillRGB(kPortBlack);
    document.GetWorkPort()->FillArea(h, v, width, height);
}

// The saved picture, played into a white 32-bit image of its size.
Sketch Played(ByteSpan picture) {
    // The target starts at 0, 0 whatever the frame's own origin is. Rect takes top, left, bottom,
    // right, so a picture 8 wide and 2 high gives Rect(0, 0, 2, 8).
    const Rect frame = PictureFrame(picture);
    Image image = *Image::Create(Rect(0, 0, frame.Height(), frame.Width()), 32);
    Canvas canvas(image);
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(PlayPicture(picture, Rect(0, 0, frame.Height(), frame.Width()), canvas));
    return test::SketchOf(image);
}

TEST(PictureDocument, UndoGoesBackToTheLastCommitAndNoFurther) {
    auto document = test::EditedDocument(PictureOf(8, 3, {{0, 0, 2, 1, kPortBlack}}));
    const Sketch before = SketchOfPort(*document->GetWorkPort());
    EXPECT_EQ(before, (Sketch{"##......", "........", "........"}));

    // Committing the untouched picture fixes the state that Revert must come back to.
    document->Commit();
    // Covers columns 4 to 6 of rows 1 and 2, hence "....###." in the last row.
    Paint(*document, 4, 1, 3, 2);
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort())[2], "....###.");
    document->Revert();
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort()), before);
    // If Revert swapped two states, this second call would bring the paint back.
    document->Revert();
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort()), before) << "one level only";
}

// Saving gives back what the source was: PICT data, a picture value or a new shape, and each
// holds the pixels drawn.
TEST(PictureDocument, SavingGivesThePictureOfTheSourcesKind) {
    const ByteVector bytes = PictureOf(8, 2);
    const Sketch drawn{"..##....", "..##...."};
    // `takes` must move the picture out of `result` into a variable of the test, because `result`
    // ends with this lambda while the picture is still looked at or disposed of afterwards. A
    // failing ASSERT in here leaves the lambda, not the whole test.
    const auto check = [&](PictureEditDocument& document, auto takes) {
        ASSERT_TRUE(document.BeginEdit());
        Paint(document, 2, 0, 2, 2);
        // There is no Commit before this, so saving has to include work that was not yet
        // committed.
        document.EndEdit(EndEditing::Save, Ports::Dispose);
        EXPECT_FALSE(document.IsEditing());
        EditedPicture result = document.TakeResult();
        const Handle data = takes(result);
        ASSERT_NE(data, nullptr);
        const std::span<uint8_t> saved = HandleBytes(data);
        EXPECT_EQ(Played(ByteSpan(saved.data(), saved.size())), drawn);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(document.TakeResult())) << "once";
    };

    PictureEditDocument fromData(NewHandleFrom(bytes), Acceptance::Accepted);
    Handle taken = nullptr;
    check(fromData, [&](EditedPicture& result) {
        taken = std::get<Handle>(result);
        return taken;
    });
    // A bare handle has no owner to free it; the other two kinds come back in a unique_ptr.
    toolbox::DisposeHandle(taken);

    PictureValue value(bytes.data(), static_cast<int32_t>(bytes.size()));
    PictureEditDocument fromValue(value, Acceptance::Accepted);
    std::unique_ptr<PictureValue> newValue;
    check(fromValue, [&](EditedPicture& result) {
        newValue = std::move(std::get<std::unique_ptr<PictureValue>>(result));
        return newValue->GetHandle();
    });
    EXPECT_EQ(value.GetWidth(), 8) << "the caller's value is left alone";

    PictureShape shape(bytes.data(), static_cast<int32_t>(bytes.size()), PictureFormat::Pict);
    PictureEditDocument fromShape(shape, Acceptance::Accepted);
    std::unique_ptr<PictureShape> newShape;
    check(fromShape, [&](EditedPicture& result) {
        newShape = std::move(std::get<std::unique_ptr<PictureShape>>(result));
        return newShape->GetPicture()->GetHandle();
    });
    EXPECT_NE(newShape.get(), &shape);
    EXPECT_NE(shape.GetPicture(), nullptr);
}

// A selection lifted out of the picture leaves its hole in the store and floats over the work
// bitmap; it reaches the store only once dropped and committed.
TEST(PictureDocument, AFloatingSelectionIsNeverCommitted) {
    auto document = test::EditedDocument(PictureOf(8, 2, {{0, 0, 2, 2, kPortBlack}}));
    document->SetSelection(
        std::make_unique<RectTool>(*document->GetWorkPort(), RectShape(0, 0, 2, 2)));
    document->GetSelection()->SetFrameShown(false);
    // The move begins while the bounds still enclose the black square, so those are the pixels
    // lifted. The new bounds then put them at columns 5 and 6.
    document->GetSelection()->BeginMove();
    document->GetSelection()->SetBounds(RectShape(5, 0, 2, 2));

    DibSectionPort screen(8, 2, kPicturePortDepth);
    ASSERT_TRUE(document->DrawWorkTo(WholeOf(8, 2), screen, WholeOf(8, 2), kCopyPixels));
    EXPECT_EQ(SketchOfPort(screen), (Sketch{".....##.", ".....##."}));
    document->Commit();
    EXPECT_EQ(SketchOfPort(*document->GetStorePort()), (Sketch{"........", "........"}))
        << "the hole it left, without the selection";

    EXPECT_TRUE(document->DropSelection(PictureEditDocument::AfterDrop::Delete));
    EXPECT_EQ(document->GetSelection(), nullptr);
    // Dropping merges the selection into the work bitmap; this commit is what takes it to the
    // store.
    document->Commit();
    EXPECT_EQ(SketchOfPort(*document->GetStorePort()), (Sketch{".....##.", ".....##."}));
    // With no selection left there is nothing to drop, which is answered with false.
    EXPECT_FALSE(document->DropSelection(PictureEditDocument::AfterDrop::Delete));
}

// A picture that cannot be read opens as a white picture of its frame's size (or of the size its
// opener gives when the frame says nothing believable), and its bytes stay as they were.
TEST(PictureDocument, AnUnreadablePictureOpensEmptyAndIsKept) {
    ByteVector damaged = PictureOf(12, 5);
    // The header is spared so that the frame can still be read as 12 x 5; only what follows it
    // becomes nonsense.
    std::fill(damaged.begin() + kPictureHeaderSize, damaged.end(), 0x77);
    const ByteVector original = damaged;

    PictureEditDocument document(damaged, Acceptance::Accepted);
    EXPECT_TRUE(document.IsDamaged());
    EXPECT_EQ(document.GetWidth(), 12);
    EXPECT_EQ(document.GetHeight(), 5);
    DibSectionPort screen(12, 5, kPicturePortDepth);
    // The screen is blackened first, so the white row found later can only come from DrawSourceTo.
    screen.SetFillRGB(kPortBlack);
    screen.FillArea(0, 0, 12, 5);
    document.DrawSourceTo(screen, WholeOf(12, 5));
    EXPECT_EQ(SketchOfPort(screen)[2], "............");
    ASSERT_TRUE(document.BeginEdit());
    EXPECT_EQ(SketchOfPort(*document.GetWorkPort())[4], "............");
    document.EndEdit(EndEditing::Discard, Ports::Dispose);
    EXPECT_EQ(damaged, original);

    // With every byte 0xFF each frame coordinate reads as -1, and -1 less -1 gives a width of 0.
    ByteVector noFrame(40, 0xFF);
    PictureEditDocument frameless(noFrame, Acceptance::Accepted);
    EXPECT_TRUE(frameless.IsDamaged());
    EXPECT_EQ(frameless.GetWidth(), 0);
    // Set before BeginEdit, which makes the work port in this size.
    frameless.SetFallbackSize(30, 20);
    ASSERT_TRUE(frameless.BeginEdit());
    EXPECT_EQ(frameless.GetWorkPort()->GetWidth(), 30);
}

TEST(PictureDocument, ResizingCropsExtendsOrScales) {
    const ByteVector picture = PictureOf(8, 2, {{0, 0, 4, 2, kPortBlack}});
    // The source is 8 x 2 with its left 4 columns black. Cropping to 10 x 3 adds white at the
    // right and bottom, cropping to 8 x 1 loses the lower row, and scaling to 16 x 2 doubles the 4
    // black columns to 8.
    const struct {
        int16_t width;
        int16_t height;
        ResizeMode mode;
        Sketch expected;
    } cases[] = {
        {10, 3, ResizeMode::Crop, {"####......", "####......", ".........."}},
        {8, 1, ResizeMode::Crop, {"####...."}},
        {16, 2, ResizeMode::Scale, {"########........", "########........"}},
    };
    for (const auto& [width, height, mode, expected] : cases) {
        auto document = test::EditedDocument(picture);
        ASSERT_TRUE(document->Resize(width, height, mode)) << width;
        EXPECT_EQ(document->GetTotalWidth(), width);
        // Resize changes both bitmaps itself; no Commit is needed for the store to follow.
        EXPECT_EQ(SketchOfPort(*document->GetStorePort()), expected) << width;
        EXPECT_EQ(SketchOfPort(*document->GetWorkPort()), expected) << width;
    }
    auto document = test::EditedDocument(picture);
    EXPECT_FALSE(document->Resize(0, 5, ResizeMode::Crop)) << "a picture of no size";
    EXPECT_EQ(document->GetWidth(), 8);
}

}  // namespace
}  // namespace kz
