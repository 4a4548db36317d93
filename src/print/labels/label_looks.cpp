/*
 * Converts between the item numbers of the pop-ups and what a label element stores: patterns,
 * signed background codes and a pen width. LookOfElement reads an element into items and GiveLook
 * writes items back, both through the pattern list that LabelPatterns fetches anew. The sign of a
 * background code tells whether the pattern is present: SignedBackground sets it, WithSignOf
 * carries it over to another colour, and ItemOfColour drops it. The three picture functions share
 * CellPicture, which opens a picture, lets a callback paint the cells and closes it again.
 */
#include "print/labels/label_looks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

// Each cell is as large as the inside of the pop-ups on the form, which show one unscaled.
constexpr int kCellWidth = 48;
constexpr int kCellHeight = 18;
static_assert(kLabelColourItems % kPaletteColumns == 0, "the palette fills its rows");
// Blank points at each end of a pen sample.
constexpr int kPenInset = 6;
// A hidden code of 0 is kept as this, and shows again as 0.
constexpr int16_t kHiddenZero = -1;

// A missing or undecodable resource gives an empty list, not an error; the callers then fall back
// to black or to a default item.
std::vector<Pattern> LabelPatterns() {
    const Handle resource = toolbox::GetResource("PAT#"_code, kLabelPatternList);
    if (resource == nullptr) return {};
    std::optional<std::vector<Pattern>> patterns = DecodePatternList(HandleBytes(resource));
    return patterns ? std::move(*patterns) : std::vector<Pattern>{};
}

// Cells count from 0, across and then down: index 5 in 4 columns is the second cell of the second
// row, {18, 48, 36, 96}.
Rect CellAt(int index, int columns) {
    const int top = index / columns * kCellHeight;
    const int left = index % columns * kCellWidth;
    return {top, left, top + kCellHeight, left + kCellWidth};
}

// A white cell struck through: no pattern, no outline.
void DrawCrossedOut(const Rect& cell) {
    const Rect inside = cell.Inset(1, 1);
    toolbox::EraseRect(inside);
    toolbox::FrameRect(inside);
    // The pen hangs below and to the right of its point, so the line's ends stay one point inside
    // the bottom and right edges.
    toolbox::MoveTo(inside.left, inside.bottom - 1);
    toolbox::LineTo(inside.right - 1, inside.top);
}

// Records the cells that `draw` paints into a picture of `count` cells, `columns` to a row.
template <typename Draw>
Handle CellPicture(int count, int columns, Draw draw) {
    const int rows = (count + columns - 1) / columns;
    const Rect frame{0, 0, rows * kCellHeight, columns * kCellWidth};
    const ScopedDrawingState saved;
    const Handle picture = toolbox::OpenPicture(frame);
    if (picture == nullptr) return nullptr;
    // Set while the picture is open, so that the settings are recorded with it and do not depend
    // on the pen and colours the port had before.
    toolbox::ResetPen();
    toolbox::SetClassicForegroundColor(ClassicColor::Black);
    toolbox::SetClassicBackgroundColor(ClassicColor::White);
    toolbox::EraseRect(frame);
    for (int index = 0; index < count; ++index) draw(index, CellAt(index, columns));
    toolbox::ClosePicture();
    return picture;
}

// Gives 0, which is no item, for a pattern that is not in the list or lies past the last item. The
// first of equal patterns wins.
int16_t ItemOfPattern(const Pattern& pattern, const std::vector<Pattern>& patterns) {
    const auto found = std::ranges::find(patterns, pattern);
    if (found == patterns.end()) return 0;
    const auto item = found - patterns.begin() + kFirstPatternItem;
    return item > kLabelPatternItems ? 0 : static_cast<int16_t>(item);
}

// The sign is ignored, so a hidden background still shows its colour: -258 gives 258 - 256 + 1 =
// item 3. Code 272 would be item 17 and gives the fallback.
int16_t ItemOfColour(int16_t code, int16_t fallback) {
    const int item = std::abs(code) - kFirstLabelColour + 1;
    return item >= 1 && item <= kLabelColourItems ? static_cast<int16_t>(item) : fallback;
}

}  // namespace

Pattern LabelPatternOfItem(int16_t item) {
    const std::vector<Pattern> patterns = LabelPatterns();
    const int index = item - kFirstPatternItem;
    return index >= 0 && index < std::ssize(patterns) ? patterns[static_cast<size_t>(index)]
                                                      : kBlackPattern;
}

std::optional<RGBColor> LabelColourOfCode(int16_t code) {
    const int index = code - kFirstLabelColour;
    // Negative codes end here too, so the code of a hidden background must lose its sign before it
    // is looked up.
    if (index < 0 || index >= kLabelColourItems) return std::nullopt;
    const Palette palette = toolbox::GetNewPalette(kLabelPalette);
    if (palette == nullptr) return std::nullopt;
    return toolbox::GetPaletteEntryColor(palette, index);
}

// An item out of range takes the nearest colour: 0 becomes code 256, and 20 becomes code 271.
int16_t LabelColourOfItem(int16_t item) {
    return static_cast<int16_t>(kFirstLabelColour - 1 +
                                std::clamp<int16_t>(item, 1, kLabelColourItems));
}

LabelLook LookOfElement(const LabelElement& element) {
    const std::vector<Pattern> patterns = LabelPatterns();
    const auto patternItem = [&](const Pattern& pattern, int16_t background, int16_t fallback) {
        // Tested before the pattern, because an element keeps its old pattern while it is hidden.
        if (background < 0) return kNoPatternItem;
        const int16_t item = ItemOfPattern(pattern, patterns);
        return item != 0 ? item : fallback;
    };
    // The pen item is one more than the width and stops at the last item, so a width of 7 shows as
    // item 5.
    return {
        .frame =
            patternItem(element.framePattern, element.frameBackground, kDefaultLabelLook.frame),
        .fill = patternItem(element.fillPattern, element.fillBackground, kDefaultLabelLook.fill),
        .fore = ItemOfColour(element.penColour, kDefaultLabelLook.fore),
        .back = ItemOfColour(element.fillBackground, kDefaultLabelLook.back),
        .pen = static_cast<int16_t>(std::clamp<int>(element.penWidth + 1, 1, kLabelPenItems)),
    };
}

// Accepts a code of either sign, so giving the same state twice changes nothing: 260 hides as -260
// and shows again as 260. Zero has no negative and needs its own value.
int16_t SignedBackground(int16_t code, PatternShown shown) {
    if (shown == PatternShown::Shown) return code == kHiddenZero ? int16_t{0} : std::abs(code);
    if (code == 0) return kHiddenZero;
    return static_cast<int16_t>(-std::abs(code));
}

int16_t WithSignOf(int16_t previous, int16_t code) {
    return SignedBackground(code, previous < 0 ? PatternShown::Hidden : PatternShown::Shown);
}

void GiveLook(LabelElement& element, const LabelLook& look) {
    const int16_t fore = LabelColourOfItem(look.fore);
    const int16_t back = LabelColourOfItem(look.back);
    const auto shown = [](int16_t item) {
        return item == kNoPatternItem ? PatternShown::Hidden : PatternShown::Shown;
    };
    element.penColour = fore;
    element.colour = fore;
    element.frameBackground = SignedBackground(back, shown(look.frame));
    element.fillBackground = SignedBackground(back, shown(look.fill));
    // Without a pattern item the stored pattern stays untouched; only the sign set above hides it.
    if (look.frame != kNoPatternItem) element.framePattern = LabelPatternOfItem(look.frame);
    if (look.fill != kNoPatternItem) element.fillPattern = LabelPatternOfItem(look.fill);
    element.penWidth = static_cast<int16_t>(std::clamp<int>(look.pen, 1, kLabelPenItems) - 1);
}

Handle MakeLabelPalettePicture() {
    return CellPicture(kLabelColourItems, kPaletteColumns, [](int index, const Rect& cell) {
        const std::optional<RGBColor> colour =
            LabelColourOfCode(static_cast<int16_t>(kFirstLabelColour + index));
        toolbox::SetForegroundColor(colour.value_or(toolbox::GetPaletteEntryColor(nullptr, index)));
        toolbox::PaintRect(cell.Inset(1, 1));
        // CellPicture sets black once, before its loop, so the cell's colour must be replaced
        // before the frame is drawn.
        toolbox::SetClassicForegroundColor(ClassicColor::Black);
        toolbox::FrameRect(cell.Inset(1, 1));
    });
}

Handle MakeLabelPatternPicture() {
    const std::vector<Pattern> patterns = LabelPatterns();
    return CellPicture(kLabelPatternItems, kPatternColumns, [&](int index, const Rect& cell) {
        // Index 0 is item 1; another index draws item index + 1, so index 1 shows the first
        // pattern of the list.
        if (index == 0) return DrawCrossedOut(cell);
        toolbox::FillRect(cell.Inset(1, 1), LabelPatternOfItem(static_cast<int16_t>(index + 1)));
        toolbox::FrameRect(cell.Inset(1, 1));
    });
}

Handle MakeLabelPenPicture() {
    return CellPicture(kLabelPenItems, 1, [](int index, const Rect& cell) {
        if (index == 0) return DrawCrossedOut(cell);
        // The index is also the pen's width. Half of it is taken off because the pen hangs below
        // its point: in the cell from 36 to 54 a width of 2 starts at 44 and covers 44 to 46,
        // around the centre 45.
        const int middle = (cell.top + cell.bottom - index) / 2;
        toolbox::SetPenSize(index, index);
        toolbox::MoveTo(cell.left + kPenInset, middle);
        toolbox::LineTo(cell.right - kPenInset - index, middle);
        toolbox::SetPenSize(1, 1);
    });
}

}  // namespace kz
