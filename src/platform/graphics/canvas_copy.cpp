/*
 * Copies pixels between surfaces, or within one, with scaling, masks and transfer modes.
 * Canvas::Copy works out which destination pixels have a source, then either moves whole rows in
 * memory or sends them through a sampler and a row painter. The sampler must be given its columns
 * for a rectangle before it is asked for that rectangle's rows. Overlap is handled by row order on
 * the fast path and by a snapshot of the source on the other. Scroll is a copy of the surface onto
 * itself.
 */
#include <cstring>

#include "platform/graphics/canvas.h"
#include "platform/graphics/pixel_depths.h"
#include "platform/graphics/row_painter.h"
#include "platform/graphics/scaling.h"

namespace kz {
namespace {

bool SharePixels(const Surface& a, const Surface& b) {
    // Compares the two address ranges from first row to end. The built-in < has no defined order
    // for pointers into different buffers, but std::less does.
    const std::less<const uint8_t*> before;
    return before(a.pixels, b.Row(b.bounds.bottom)) && before(b.pixels, a.Row(a.bounds.bottom));
}

bool IsStretched(const BitsTransfer& transfer) {
    return transfer.sourceRect.Width() != transfer.destinationRect.Width() ||
           transfer.sourceRect.Height() != transfer.destinationRect.Height();
}

// Between 32-bit surfaces. Taking the rows in the right order makes overlap harmless.
void MoveRows(const BitsTransfer& transfer, const Surface& destination, const Rect& rect) {
    const int dv = transfer.sourceRect.top - transfer.destinationRect.top;
    const int sourceLeft = rect.left + transfer.sourceRect.left - transfer.destinationRect.left;
    const auto from = [&](int v) { return DirectPixels(transfer.source, v + dv, sourceLeft); };
    const auto to = [&](int v) { return DirectPixels(destination, v, rect.left); };
    // When the destination lies lower in memory, the top row goes first. Moving up by 3, row 10
    // reads row 13 before row 13 is itself overwritten. Otherwise the bottom row goes first, for
    // the same reason.
    const bool downwards = std::less<>()(to(rect.top), from(rect.top));
    for (int row = 0; row < rect.Height(); ++row) {
        const int v = downwards ? rect.top + row : rect.bottom - 1 - row;
        // Source and destination can overlap within one row when the move is sideways, which
        // memcpy does not allow.
        std::memmove(to(v), from(v), rect.Width() * sizeof(Color));
    }
}

// The source pixels that make up one destination pixel, along one axis.
struct Samples {
    int first;
    // Exclusive, and at least one past `first`.
    int end;
};

// Maps destination coordinates to source coordinates along one axis. The source range may reach
// past the surface, so results are held between `lowest` and `limit`.
struct SampleAxis {
    int sourceStart, sourceSize, destinationStart, destinationSize;
    int lowest, limit;  // what the source surface really has
    bool averages;

    Samples At(int coordinate) const {
        // Counting in half pixels lets a pixel's centre be a whole number. Shrinking 10 source
        // pixels to 4, destination pixel 1 has its centre at half 3, and 3 * 10 / 8 picks source
        // pixel 3. When averaging, its edges at halves 2 and 4 give source pixels 2 up to but not
        // including 5.
        const int64_t halves = 2 * int64_t{coordinate - destinationStart};
        // SourceAt may return `limit` itself, which is one past the last readable pixel.
        const int first = std::min(SourceAt(averages ? halves : halves + 1), limit - 1);
        // Keeping at least one sample means that Averaged never divides by a count of zero.
        return {first, averages ? std::max(first + 1, SourceAt(halves + 2)) : first + 1};
    }

    int SourceAt(int64_t halfPixels) const {
        const int64_t offset = halfPixels * sourceSize / (2 * destinationSize);
        return static_cast<int>(std::clamp<int64_t>(sourceStart + offset, lowest, limit));
    }
};

// Gives the colours that a transfer brings to the rows of the destination.
class SourceSampler {
public:
    // Holds a reference to the transfer's source, so the transfer must outlive the sampler. Each
    // axis decides on averaging for itself: 100 x 50 shrunk to 50 x 50 averages across but not
    // down.
    SourceSampler(const BitsTransfer& transfer, Shrinking shrinking)
        : source_(transfer.source), format_(source_) {
        const Rect& from = transfer.sourceRect;
        const Rect& to = transfer.destinationRect;
        const bool average = shrinking == Shrinking::Average;
        across_ = {from.left,
                   from.Width(),
                   to.left,
                   to.Width(),
                   source_.bounds.left,
                   source_.bounds.right,
                   average && to.Width() < from.Width()};
        down_ = {from.top,
                 from.Height(),
                 to.top,
                 to.Height(),
                 source_.bounds.top,
                 source_.bounds.bottom,
                 average && to.Height() < from.Height()};
    }

    // Must be called before Row, with a range that is not empty. It sizes the buffers so that a
    // source row is read just from the first column needed to the last.
    void SelectColumns(int left, int right) {
        colors_.resize(right - left);
        firstColumn_ = across_.At(left).first;
        sourceRow_.resize(across_.At(right - 1).end - firstColumn_);
        columns_.clear();
        // Without scaling across, the source row can be used directly. Averaging down still needs
        // the column list, because Averaged walks it even when each entry covers one pixel.
        if (across_.sourceSize == across_.destinationSize && !down_.averages) return;
        for (int h = left; h < right; ++h) {
            const Samples samples = across_.At(h);
            columns_.push_back({samples.first - firstColumn_, samples.end - firstColumn_});
        }
    }

    // The result points into the sampler's own buffers, so it holds only until the next call to
    // Row or SelectColumns.
    std::span<const Color> Row(int v) {
        const Samples rows = down_.At(v);
        if (across_.averages || down_.averages) return Averaged(rows);
        ReadSourceRow(rows.first);
        if (columns_.empty()) return sourceRow_;
        for (size_t i = 0; i < colors_.size(); ++i) colors_[i] = sourceRow_[columns_[i].first];
        return colors_;
    }

private:
    struct Sum {
        uint64_t red = 0, green = 0, blue = 0, count = 0;
    };

    void ReadSourceRow(int v) {
        format_.ReadColors(source_.Row(v), firstColumn_ - source_.bounds.left, sourceRow_);
    }

    std::span<const Color> Averaged(Samples rows) {
        // Clears the totals left by the previous destination row.
        sums_.assign(colors_.size(), {});
        for (int v = rows.first; v < rows.end; ++v) {
            ReadSourceRow(v);
            for (size_t i = 0; i < sums_.size(); ++i) {
                for (int column = columns_[i].first; column < columns_[i].end; ++column) {
                    sums_[i].red += RedOf(sourceRow_[column]);
                    sums_[i].green += GreenOf(sourceRow_[column]);
                    sums_[i].blue += BlueOf(sourceRow_[column]);
                    ++sums_[i].count;
                }
            }
        }
        // The division rounds down: reds of 10, 20, 30 and 41 add up to 101 and average to 25.
        std::ranges::transform(sums_, colors_.begin(), [](const Sum& sum) {
            return MakeColor(sum.red / sum.count, sum.green / sum.count, sum.blue / sum.count);
        });
        return colors_;
    }

    const Surface& source_;
    PixelFormat format_;
    SampleAxis across_;
    SampleAxis down_;
    int firstColumn_ = 0;
    std::vector<Samples> columns_;  // within sourceRow_; empty when it can be used as it is
    std::vector<Color> sourceRow_;
    std::vector<Color> colors_;
    std::vector<Sum> sums_;
};

// A bitmap takes both of the caller's colours. A colour source gets plain black and white, so that
// it isn't tinted, but a transparent mode keeps the caller's background colour as its key.
Ink InkFor(const BitsTransfer& transfer, Color fore, Color back) {
    if (transfer.source.IsBitMap()) return Ink{transfer.mode, fore, back}.ForBits();
    const bool hasKey = Blend(transfer.mode).kind == Blend::Kind::Transparent;
    return {transfer.mode, kBlackPixel, hasKey ? back : kWhitePixel};
}

void CopySamples(BitsTransfer transfer, const Surface& destination, const Region& area,
                 const Ink& ink, Shrinking shrinking) {
    // Must stay alive until the last row is painted, since the transfer then reads the snapshot's
    // pixels. Without it, painting could change source pixels that later rows still need.
    std::optional<Image> snapshot;
    if (SharePixels(transfer.source, destination)) {
        snapshot = Image::CopyOf(transfer.source, transfer.sourceRect);
        // With no snapshot, nothing is painted.
        if (!snapshot) return;
        transfer.source = *snapshot;
    }
    SourceSampler sampler(transfer, shrinking);
    RowPainter painter(destination, ink);
    for (const Rect& rect : area.Rects()) {
        sampler.SelectColumns(rect.left, rect.right);
        for (int v = rect.top; v < rect.bottom; ++v) painter.Paint(v, rect.left, sampler.Row(v));
    }
}

}  // namespace

void Canvas::Copy(const BitsTransfer& transfer, Color fore, Color back) {
    const Surface& source = transfer.source;
    const Rect available = transfer.sourceRect.Intersection(source.bounds);
    const Blend blend(transfer.mode);
    if (!source.IsUsable() || available.IsEmpty() || transfer.destinationRect.IsEmpty()) return;
    // Destination pixels whose source would lie outside the source surface are left out and keep
    // their colours.
    Region drawn = clip_ & Scaling(transfer.sourceRect, transfer.destinationRect).Map(available);
    // The mask is in destination coordinates.
    if (transfer.mask) drawn &= *transfer.mask;
    if (drawn.IsEmpty() || blend.kind == Blend::Kind::None) return;

    const bool isPlain = blend.kind == Blend::Kind::Copy && !blend.invertsSource;
    // The row order in MoveRows protects one rectangle at a time. With several on shared pixels,
    // an earlier one could overwrite what a later one has yet to read, so that case goes through
    // the snapshot.
    if (isPlain && source.depth == kTrueColourDepth && surface_.depth == kTrueColourDepth &&
        !IsStretched(transfer) && (drawn.IsRect() || !SharePixels(source, surface_))) {
        for (const Rect& rect : drawn.Rects()) MoveRows(transfer, surface_, rect);
    } else {
        CopySamples(transfer, surface_, drawn, InkFor(transfer, fore, back),
                    isPlain && !source.IsBitMap() ? shrinking_ : Shrinking::DropPixels);
    }
    NoteChange(drawn);
}

Region Canvas::Scroll(const Rect& area, int dh, int dv) {
    const Region scrolled = clip_ & area;
    // A pixel is refilled only if it and the pixel it comes from are both in the scrolled part.
    // Moving an area from 0 to 100 right by 10 refills 10 to 100 and returns 0 to 10 for the
    // caller to redraw. A shift larger than the area returns all of it.
    const Region refilled = scrolled & scrolled.Moved(dh, dv);
    const Rect& target = refilled.Bounds();
    if (!refilled.IsEmpty()) {
        // The bounds may cover more than the refilled region, so the region is also passed as the
        // mask.
        Copy({surface_, target.Moved(-dh, -dv), target, TransferMode::SourceCopy, &refilled});
    }
    return scrolled - refilled;
}

}  // namespace kz
