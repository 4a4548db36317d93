// Printed pages as a PDF document. Each page is drawn through a DrawingTarget in the printer's
// units, as a recording is played into it; text stays text, in the fonts it was drawn with, which
// the document embeds. What PDF cannot express (inverting, exclusive-or, pixels copied through a
// mask) is drawn on a raster copy of the page as well, and that area of the raster is placed on the
// page instead.
//
// The document is built in memory, so a job that is given up leaves no file behind; whoever
// finishes it decides where the bytes go. No call yields.
#pragma once

#include <memory>

#include "platform/byte_io.h"
#include "platform/graphics/drawing_state.h"

namespace kz::host {

// A sheet of paper in the printer's units: the rectangle of the whole sheet, with the printable
// page somewhere inside it, and the units to an inch in each direction.
struct PaperGeometry {
    Rect paper;
    Point resolution{72, 72};
};

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Begins a page, ending the one that is open. The target lives until EndPage or Finish and
    // draws in the paper's units. Null when the paper is empty or memory is short.
    DrawingTarget* BeginPage(const PaperGeometry& geometry);
    void EndPage();
    int PageCount() const { return pageCount_; }

    // Ends the open page and the document, and gives its bytes: empty when the document could not
    // be made. Nothing can be drawn afterwards.
    ByteVector Finish();

private:
    class Page;

    ByteVector bytes_;
    struct Surface;
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<Page> page_;
    int pageCount_ = 0;
    bool failed_ = false;
};

}  // namespace kz::host
