/*
 * Draws one cell of a picture that holds a grid of cells, and finds the cell under a point.
 * ParsePictureFormat splits a format string into the grid, the picture and the options;
 * DrawPictureCell then uses CellRect to locate the cell and scales the whole picture so that this
 * cell covers the target. Cells are numbered from 1, row by row, in both CellRect and CellAtPoint.
 * Grid edges come from repeated division of what remains, which spreads leftover pixels over the
 * parts.
 */
#include "forms/drawing/picture_cells.h"

#include "language/formats/number_formats.h"
#include "language/variables/variable_access.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/resources.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/pictures/recolouring.h"

namespace kz {
namespace {

// Cuts the next field off the front of `rest`, which moves past the separator. After the last
// field `rest` is empty and further calls return empty parts, so a format may stop early: its
// missing numbers become 0 and a missing picture null.
std::string_view NextPart(std::string_view& rest) {
    const size_t separator = rest.find(kFormatFieldSeparator);
    const std::string_view part = rest.substr(0, separator);
    rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    return part;
}

int PartAsNumber(std::string_view part) {
    return part.empty() ? 0 : static_cast<int>(PStringToLong(part));
}

Handle PictureOfVariable(std::string_view name) {
    const VariableRef variable = ParseVariableName(PString31(name));
    const ValueCell& value = variable.scope == VariableScope::Interprocess
                                 ? GetVariableValue(variable.name)
                                 : GetProcessVariableValue(variable.name);
    if (value.type != ValueType::Picture) return nullptr;
    // The handle is passed on without copying, so the picture still belongs to the variable's
    // value and must not be disposed of by whoever receives it.
    return value.block.handle;
}

// A colon and a number name a resource for the toolbox lookup, a question mark and a number one
// for ResFileGetResource. If the number reads as 0, the whole part, prefix included, is tried as a
// variable name.
Handle PictureOfPart(std::string_view part) {
    constexpr FourCharCode kPicture = "PICT"_code;
    if (part.starts_with(':')) {
        const int number = PartAsNumber(part.substr(1));
        if (number != 0) return toolbox::GetResource(kPicture, static_cast<ResourceId>(number));
    } else if (part.starts_with('?')) {
        const int number = PartAsNumber(part.substr(1));
        if (number != 0) return ResFileGetResource(kPicture, static_cast<ResourceId>(number));
    }
    if (part.empty()) return nullptr;
    return PictureOfVariable(part);
}

// Where the edges of `count` equal parts of [start, end) fall: part i (from 0) begins at the
// answer's first and ends at its second.
struct Span {
    int start = 0;
    int end = 0;
};
Span PartSpan(int start, int end, int count, int index) {
    // A remainder of 1 is taken as a grid whose neighbouring cells share a border line. For 0 to
    // 31 in 3 parts, the end drops to 30 and each part gets one pixel more: 0 to 11, 10 to 21, 20
    // to 31. With 0 to 32 nothing is shared and the parts are 0 to 10, 10 to 21, 21 to 32. `count`
    // must be at least 1, which CellRect checks.
    const bool sharedBorder = (end - start) % count == 1;
    if (sharedBorder) --end;
    int left = start;
    for (int i = 0; i < index; ++i) left += (end - left) / (count - i);
    const int right = left + (end - left) / (count - index) + (sharedBorder ? 1 : 0);
    return {left, right};
}

// The index (from 0) of the part that holds `position`, the parts ending as CellAtPoint finds
// them.
int PartAt(int start, int end, int count, int position) {
    int edge = start;
    for (int i = 0; i < count - 1; ++i) {
        edge += (end - edge) / (count - i);
        // A position exactly on an edge goes to the part before it: for 0 to 32 in 3 parts, 10 is
        // in part 0 and 11 in part 1. The last edge is not computed, as whatever remains belongs
        // to the last part.
        if (edge >= position) return i;
    }
    return count - 1;
}

}  // namespace

int PictureFormat::SteppingFrames() const {
    int frames = CellCount();
    if (Has(picture_flag::kDisabledFrame)) --frames;
    if (Has(picture_flag::kRollover)) --frames;
    // A single cell with both flags set would otherwise give -1.
    return std::max(frames, 0);
}

PictureFormat ParsePictureFormat(PStringView format, PictureFormatForm form) {
    PictureFormat parsed;
    std::string_view rest = format;
    // Counts beyond what a picture's 16-bit frame could hold are cut there, so that their
    // product cannot overflow.
    parsed.columns = std::clamp(PartAsNumber(NextPart(rest)), 0, 32767);
    parsed.rows = std::clamp(PartAsNumber(NextPart(rest)), 0, 32767);
    parsed.picture = PictureOfPart(NextPart(rest));
    // Each NextPart call consumes a field, so the order of these statements is the field order of
    // the format. Buttons have flags and then an interval; the other form puts two margins before
    // the flags. Margins may be negative, the interval may not.
    if (form == PictureFormatForm::Button) {
        parsed.flags = static_cast<uint32_t>(PartAsNumber(NextPart(rest)));
        parsed.interval = std::max(PartAsNumber(NextPart(rest)), 0);
    } else {
        parsed.horizontalMargin = PartAsNumber(NextPart(rest));
        parsed.verticalMargin = PartAsNumber(NextPart(rest));
        parsed.flags = static_cast<uint32_t>(PartAsNumber(NextPart(rest)));
    }
    return parsed;
}

bool CellRect(const Rect& picture, int cell, int columns, int rows, Rect& result) {
    // On false, `result` is left untouched. With 4 columns, cell 6 is in column 5 % 4 = 1 and row
    // 5 / 4 = 1, counted from 0.
    if (columns < 1 || rows < 1 || cell < 1 || cell > int64_t{columns} * rows) return false;
    const Span across = PartSpan(picture.left, picture.right, columns, (cell - 1) % columns);
    const Span down = PartSpan(picture.top, picture.bottom, rows, (cell - 1) / columns);
    result = Rect(down.start, across.start, down.end, across.end);
    return true;
}

int CellAtPoint(const Rect& rect, int columns, int rows, int fallback, Point point) {
    if (columns < 1 || rows < 1 || !rect.Contains(point)) return fallback;
    const int row = PartAt(rect.top, rect.bottom, rows, point.v);
    const int column = PartAt(rect.left, rect.right, columns, point.h);
    return 1 + row * columns + column;
}

void DrawPictureCell(const PictureFormat& format, const Rect& rect, int cell, CellDimming dimming) {
    const ScopedPen pen;
    if (format.picture == nullptr) {
        toolbox::SetPenSize(1, 1);
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(rect);
        return;
    }
    const Rect frame = PictureFrame(format.picture);
    const Rect picture = frame.Moved(-frame.left, -frame.top);
    Rect source;
    // A cell outside the grid, or a grid with 0 columns or rows, draws nothing at all, not even
    // the grey frame.
    if (!CellRect(picture, cell, format.columns, format.rows, source)) return;
    // A picture with fewer pixels than cells yields cells of no width or height; the minimum of 1
    // keeps the divisions below valid.
    const int cellWidth = std::max(source.Width(), 1);
    const int cellHeight = std::max(source.Height(), 1);
    // The rectangle for the entire picture, placed so that the wanted cell falls on `rect`. For
    // cell 2 of 3 in a picture 120 wide, the source is 40 to 80; with `rect` from 100 to 180 the
    // picture spans 100 - 80 = 20 to 180 + 80 = 260, twice its size. The clip below hides the
    // other cells.
    const Rect destination(
        rect.top - source.top * rect.Height() / cellHeight,
        rect.left - source.left * rect.Width() / cellWidth,
        rect.bottom + (picture.bottom - source.bottom) * rect.Height() / cellHeight,
        rect.right + (picture.right - source.right) * rect.Width() / cellWidth);
    const ScopedClip clip(rect);
    DrawPictureTransparently(format.picture, destination, format.Has(picture_flag::kTransparent));
    if (dimming == CellDimming::Dimmed) {
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::SetPenMode(TransferMode::NotPatternClear);
        toolbox::PaintRect(rect);
    }
}

}  // namespace kz
