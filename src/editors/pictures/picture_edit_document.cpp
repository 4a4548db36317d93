/*
 * Carries one picture from its source through editing to a saved result. The constructors bring
 * their different sources down to one shape pointer and take the size from it. BeginEdit draws
 * that shape into a work bitmap and a store bitmap and lets go of the source. From then on Commit
 * and Revert copy between the two, and a floating selection is redrawn over a freshly reverted
 * work bitmap. A saving EndEdit drops the selection, commits, and builds the result from the
 * store, which TakeResult hands out once editing is over.
 */
#include "editors/pictures/picture_edit_document.h"

#include <algorithm>

#include "editors/pictures/picture_pixels.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {
namespace {

// A frame larger than this on either side is not believed: the picture is taken as damaged.
constexpr int kLargestPictureSide = 4096;

// Both ends matter: 0 and negative sides fail, 4096 passes, 4097 fails.
bool IsSaneSide(int side) {
    return side > 0 && side <= kLargestPictureSide;
}

// An empty span means there is no PICT data to check, which SizeToSource does not count as damage.
// The span views the handle's memory and copies nothing.
ByteSpan PictBytes(const PictureValue* value) {
    if (value == nullptr || value->GetPictureFormat() != PictureFormat::Pict ||
        value->GetHandle() == nullptr) {
        return {};
    }
    const std::span<uint8_t> bytes = HandleBytes(value->GetHandle());
    return ByteSpan(bytes.data(), bytes.size());
}

}  // namespace

PictureEditDocument::PictureEditDocument(Handle picture, Acceptance acceptance)
    : kind_(kPictDataSource), accepted_(acceptance) {
    // Without a handle source_ stays null and the size 0 x 0; SizeToSource must not run then, as
    // it dereferences source_.
    if (picture == nullptr) return;
    ownSource_ = std::make_unique<PictureShape>(
        std::make_unique<PictureValue>(picture, PictureOwnership::Owned));
    source_ = ownSource_.get();
    SizeToSource();
}

PictureEditDocument::PictureEditDocument(PictureShape& shape, Acceptance acceptance)
    : kind_(kPictureShapeSource), accepted_(acceptance), source_(&shape) {
    // ownSource_ stays null here, so BeginEdit merely forgets the caller's shape where it would
    // destroy an owned one.
    SizeToSource();
}

PictureEditDocument::PictureEditDocument(PictureValue& value, Acceptance acceptance)
    : kind_(kPictureValueSource), accepted_(acceptance) {
    // The value stays the caller's: the shape borrows its data.
    if (value.GetPictureFormat() == PictureFormat::Pict) {
        ownSource_ = std::make_unique<PictureShape>(
            std::make_unique<PictureValue>(value.GetHandle(), PictureOwnership::Borrowed));
    } else {
        // Other formats are cloned. The clone comes back under a base type, so it is released and
        // cast down before the shape takes it over.
        ownSource_ = std::make_unique<PictureShape>(
            std::unique_ptr<PictureValue>(static_cast<PictureValue*>(value.Clone().release())));
    }
    source_ = ownSource_.get();
    SizeToSource();
}

PictureEditDocument::PictureEditDocument(ByteSpan picture, Acceptance acceptance)
    : kind_(kPictDataSource), accepted_(acceptance) {
    if (picture.empty()) return;
    ownSource_ = std::make_unique<PictureShape>(
        picture.data(), static_cast<int32_t>(picture.size()), PictureFormat::Pict);
    source_ = ownSource_.get();
    SizeToSource();
}

PictureEditDocument::~PictureEditDocument() {
    EndEdit(EndEditing::Discard, Ports::Dispose);
}

// A PICT source whose opcodes cannot be followed is damaged. Its frame still gives the size when
// it is believable.
void PictureEditDocument::SizeToSource() {
    const PictureValue* value = source_->GetPicture();
    const ByteSpan bytes = PictBytes(value);
    int width = value != nullptr ? value->GetWidth() : 0;
    int height = value != nullptr ? value->GetHeight() : 0;
    if (!bytes.empty() && !IsSoundPicture(bytes)) {
        damaged_ = true;
        const Rect frame = PictureFrame(bytes);
        // Both sides must pass or both become 0: a frame of 5000 x 300 gives 0 x 0, which leaves
        // room for SetFallbackSize.
        width = IsSaneSide(frame.Width()) && IsSaneSide(frame.Height()) ? frame.Width() : 0;
        height = width != 0 ? frame.Height() : 0;
    }
    // The clamp comes before the narrowing, so a width of 40000 becomes 4096 and does not wrap to
    // a negative int16_t.
    width_ = totalWidth_ = static_cast<int16_t>(std::clamp(width, 0, kLargestPictureSide));
    height_ = totalHeight_ = static_cast<int16_t>(std::clamp(height, 0, kLargestPictureSide));
}

void PictureEditDocument::SetFallbackSize(int16_t width, int16_t height) {
    if (!damaged_ || editing_ || width_ != 0 || !IsSaneSide(width) || !IsSaneSide(height)) return;
    width_ = totalWidth_ = width;
    height_ = totalHeight_ = height;
}

void PictureEditDocument::SetReadOnly(bool readOnly) {
    const PictureValue* value = source_ != nullptr ? source_->GetPicture() : nullptr;
    // QuickTime data wins over the argument: passing false still leaves such a document read-only
    // while it has its source.
    readOnly_ = readOnly || (value != nullptr && value->HasQuickTimeData());
}

// --- The bitmaps

void PictureEditDocument::MoveStoreOrigin(int32_t h, int32_t v) {
    if (store_ == nullptr) return;
    // The earlier origin is popped first, so at most one pushed origin is on the store and moves
    // do not pile up.
    if (storeOriginPushed_) store_->PopOrigin();
    store_->PushOrigin(h, v);
    storeOriginPushed_ = true;
}

void PictureEditDocument::Commit() {
    if (work_ == nullptr || store_ == nullptr) return;
    if (selection_ != nullptr) {
        // A floating selection is never committed; the copies it left behind are.
        if (!selection_->HasStamps()) return;
        // Revert wipes the floating pixels from the work bitmap, so that just the stamps are added
        // to the committed state before the copy below.
        Revert();
        selection_->DrawStamps(*work_, true);
    }
    CopyPixels(*work_, WholeOf(width_, height_), *store_, WholeOf(width_, height_));
}

void PictureEditDocument::Revert() {
    if (work_ == nullptr || store_ == nullptr) return;
    CopyPixels(*store_, WholeOf(width_, height_), *work_, WholeOf(width_, height_));
}

void PictureEditDocument::RestoreArea(const RectShape& area) {
    if (work_ == nullptr || store_ == nullptr) return;
    CopyPixels(*store_, area, *work_, area);
}

bool PictureEditDocument::DrawWorkTo(const RectShape& source, GdiPort& port,
                                     const RectShape& target, int16_t mode) {
    if (work_ == nullptr) return false;
    if (selection_ != nullptr) {
        // Starting from the store removes the selection from its former place. Anything else drawn
        // into the work bitmap since the last Commit goes too.
        Revert();
        selection_->Draw(*work_);
    }
    work_->CopyBits(source, port, target, mode);
    return true;
}

void PictureEditDocument::DrawStoreTo(const RectShape& source, GdiPort& port,
                                      const RectShape& target, int16_t mode) {
    if (store_ == nullptr) return;
    // The source rectangle counts from the corner of the whole matrix, so the cell's origin is
    // lifted for the copy and put back after it. With cells of 32 x 32, column 2 and row 1 return
    // to (64, 32).
    ResetStoreOrigin();
    store_->CopyBits(source, port, target, mode);
    if (cellMode_ == CellMode::OneCell) MoveStoreOrigin(column_ * width_, row_ * height_);
}

void PictureEditDocument::DrawSourceTo(GdiPort& port, const RectShape& target) {
    if (editing_ || source_ == nullptr) return;
    ErasePort(port, target);
    if (damaged_) return;
    source_->SetBounds(target.GetLeft(), target.GetTop(), target.GetWidth(), target.GetHeight());
    port.DrawPicture(*source_);
    source_->SetBounds(0, 0, width_, height_);
}

// --- Editing

bool PictureEditDocument::BeginEdit() {
    // Answers true when already editing, and false for a read-only document that is not.
    if (editing_ || readOnly_) return editing_;
    work_ = NewWhitePort(width_, height_);
    store_ = NewWhitePort(width_, height_);
    // Both bitmaps or neither: on failure the source is still in place, and the document goes on
    // showing it.
    if (work_ == nullptr || store_ == nullptr) {
        work_.reset();
        store_.reset();
        return false;
    }
    storeOriginPushed_ = false;
    if (source_ != nullptr && !damaged_) {
        source_->SetBounds(0, 0, width_, height_);
        work_->DrawPicture(*source_);
    }
    // The source may go only after it has been drawn above; from here the bitmaps are the picture.
    ownSource_.reset();
    source_ = nullptr;
    // Makes the store equal to the work bitmap, so the first Revert returns to the source as
    // drawn.
    Commit();
    editing_ = true;
    accepted_ = Acceptance::Accepted;
    return true;
}

void PictureEditDocument::EndEdit(EndEditing ending, Ports ports) {
    if (!editing_) return;
    if (ending == EndEditing::Save) {
        // The selection must be gone before Commit, which would otherwise copy no more than its
        // stamps.
        DropSelection(AfterDrop::Delete);
        Commit();
        std::unique_ptr<PictureValue> picture = store_ ? store_->GetPicture() : nullptr;
        if (picture != nullptr) {
            if (kind_ == kPictureValueSource) {
                result_ = std::move(picture);
            } else if (kind_ == kPictureShapeSource) {
                result_ = std::make_unique<PictureShape>(std::move(picture));
            } else {
                result_ = picture->DetachHandle();
            }
        }
    }
    if (ports == Ports::Dispose) {
        work_.reset();
        store_.reset();
        storeOriginPushed_ = false;
    }
    selection_.reset();
    editing_ = false;
}

EditedPicture PictureEditDocument::TakeResult() {
    if (editing_) return {};
    return std::exchange(result_, {});
}

bool PictureEditDocument::Resize(int16_t width, int16_t height, ResizeMode mode) {
    // Checked before the selection is dropped, so a refused size leaves it floating.
    if (!IsSaneSide(width) || !IsSaneSide(height) || !editing_) return false;
    DropSelection(AfterDrop::Delete);
    if (cellMode_ == CellMode::Single) return ResizeWhole(width, height, mode);
    return ResizeCells(width, height, mode);
}

bool PictureEditDocument::ResizeWhole(int16_t width, int16_t height, ResizeMode mode) {
    Commit();
    work_ = NewWhitePort(width, height);
    if (work_ == nullptr || store_ == nullptr) return false;
    if (mode == ResizeMode::Scale) {
        CopyPixels(*store_, WholeOf(width_, height_), *work_, WholeOf(width, height));
    } else {
        // Crop keeps the common area: from 100 x 80 to 60 x 120, the top left 60 x 80 survives and
        // the rest is white.
        const RectShape kept = WholeOf(std::min(width, width_), std::min(height, height_));
        CopyPixels(*store_, kept, *work_, kept);
    }
    // The old size is needed by the copies above, so it changes only now.
    width_ = totalWidth_ = width;
    height_ = totalHeight_ = height;
    store_ = NewWhitePort(width, height);
    storeOriginPushed_ = false;
    if (store_ != nullptr)
        CopyPixels(*work_, WholeOf(width, height), *store_, WholeOf(width, height));
    return true;
}

void PictureEditDocument::SetSelection(std::unique_ptr<PictureTool> selection) {
    if (selection_ != nullptr || selection == nullptr) return;
    if (store_ != nullptr && selection->GetLastChange() != SelectionChange::Pasted) {
        // The hole goes into the store, so each later Revert shows it beneath the moving
        // selection.
        selection->DrawCleared(*store_);
    }
    selection_ = std::move(selection);
}

bool PictureEditDocument::DropSelection(AfterDrop after) {
    if (selection_ == nullptr) return false;
    Revert();
    // The frame is hidden while drawing, so that it does not become part of the picture.
    selection_->SetFrameShown(false);
    if (work_ != nullptr) selection_->Draw(*work_);
    if (after == AfterDrop::Delete) {
        selection_.reset();
    } else {
        selection_->SetFrameShown(true);
    }
    return true;
}

void PictureEditDocument::DeleteSelection(AfterDelete after) {
    selection_.reset();
    // For a selection lifted from the picture, the store already has the hole, so reverting shows
    // the area cleared.
    if (after == AfterDelete::Revert) Revert();
}

void PictureEditDocument::AnimateSelection() {
    if (selection_ != nullptr && work_ != nullptr) selection_->AnimateFrame(*work_);
}

}  // namespace kz
