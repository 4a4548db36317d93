// The looks of label elements as the editor's pop-ups offer them: outline and fill patterns, two
// colours and a pen, each chosen by its item, and the pictures in which the pop-ups show them.
//
//   outline and fill   item 1 no pattern, item n >= 2 pattern n - 1 of 'PAT#' 1300
//   colours            item n (1 to 16) is colour code 255 + n, entry n - 1 of the labels' own
//                      palette, 'pltt' 1300, in which labels are drawn and printed
//   pen                item n is a pen n - 1 points wide, 0 for no outline
//
// An element without an outline pattern keeps a negative frame background, one that is not filled
// a negative fill background; the colour codes themselves stay, so that taking a pattern again
// gives the element back its colour. Nothing here yields.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/color.h"
#include "platform/handle.h"
#include "platform/toolbox/resources.h"
#include "print/labels/label_document.h"

namespace kz {

constexpr ResourceId kLabelPatternList = 1300;
constexpr ResourceId kLabelPalette = 1300;
constexpr int16_t kNoPatternItem = 1;
// The pattern pop-up's items after "none" are the patterns of the list, in order.
constexpr int16_t kFirstPatternItem = 2;
constexpr int16_t kLabelPatternItems = 21;
constexpr int16_t kLabelColourItems = 16;
constexpr int16_t kFirstLabelColour = 256;
constexpr int16_t kLabelPenItems = 5;

// The items of the five pop-ups.
struct LabelLook {
    int16_t frame = 2;
    int16_t fill = 21;
    int16_t fore = 16;
    int16_t back = 1;
    int16_t pen = 2;
    friend bool operator==(const LabelLook&, const LabelLook&) = default;
};
// What b_DefaultLook and a new editor show.
constexpr LabelLook kDefaultLabelLook{};

// Pattern item n >= 2; black when the resource has no such pattern. Item 1 has none: black.
Pattern LabelPatternOfItem(int16_t item);
int16_t LabelColourOfItem(int16_t item);
// The colour of a code of the sixteen; none for another code, which is the engine's indexed colour.
std::optional<RGBColor> LabelColourOfCode(int16_t code);
// The item that shows the element's look; items outside their range show as the defaults.
LabelLook LookOfElement(const LabelElement& element);

// The sign of a background code for an element with (Shown) or without (Hidden) its pattern. A
// code of 0 hides as -1, which shows again as 0.
enum class PatternShown : bool { Hidden, Shown };
int16_t SignedBackground(int16_t code, PatternShown shown);
// The colour code keeps the sign, and so the pattern's presence, of `previous`.
int16_t WithSignOf(int16_t previous, int16_t code);

// The element takes the whole look: pen and text colour, both backgrounds, both patterns and the
// pen width.
void GiveLook(LabelElement& element, const LabelLook& look);

// The pictures of the pop-ups, one cell for each item, row by row: the palette 4 by 4, the
// patterns 7 by 3 after a cell crossed out for none, the pens 1 by 5. The caller owns the handle;
// null when memory ran out. Draw in the current port.
constexpr int kPaletteColumns = 4;
constexpr int kPatternColumns = 7;
Handle MakeLabelPalettePicture();
Handle MakeLabelPatternPicture();
Handle MakeLabelPenPicture();

}  // namespace kz
