/*
 * Turns images drawn as text into bits or colour icons. ReadPixmap checks the rows and joins them
 * into one string without separators, which the callers index by row times width plus column.
 * ReadBits maps two characters straight to bits, while ReadColorImage looks characters up in a
 * legend that ReadColor helps to fill.
 */
#include "kzbuild/pixmap.h"

#include <map>
#include <sstream>

namespace kz::build {
namespace {

using Legend = std::map<char, std::optional<Color>>;

// The three built-in characters come first and the entry's colours are assigned over them, so an
// entry may redefine even '#'. A colour of nullopt means transparent.
Legend ReadLegend(const Node& entry) {
    Legend legend{{'#', kBlackPixel}, {'.', kWhitePixel}, {kTransparentPixel, std::nullopt}};
    if (const Node* colors = entry.Find("colors")) {
        for (const auto& [key, color] : colors->Members()) {
            // The size counts bytes, so a character that takes several in UTF-8 is refused.
            if (key.Source().size() != 1) key.Fail("a colour is named by one character");
            legend[key.Source().front()] = ReadColor(color).Packed();
        }
    }
    return legend;
}

}  // namespace

Pixmap ReadPixmap(const Node& pixels) {
    Pixmap pixmap;
    std::istringstream rows(pixels.Source());
    // Extraction splits at white space, so blanks and line ends both separate rows and neither can
    // be a pixel: "##. .##" is two rows of three.
    for (std::string row; rows >> row; ++pixmap.height) {
        if (pixmap.height == 0) pixmap.width = static_cast<int>(row.size());
        if (std::ssize(row) != pixmap.width) {
            pixels.Fail("row " + std::to_string(pixmap.height + 1) + " is not as long as row 1");
        }
        pixmap.characters += row;
    }
    if (pixmap.height == 0) pixels.Fail("the image is empty");
    return pixmap;
}

Pixmap ReadPixmap(const Node& pixels, int side) {
    Pixmap pixmap = ReadPixmap(pixels);
    if (pixmap.width != side || pixmap.height != side) {
        pixels.Fail("expected a square of " + std::to_string(side) + " pixels a side");
    }
    return pixmap;
}

ByteVector ReadBits(const Node& pixels, int side) {
    const std::string characters = ReadPixmap(pixels, side).characters;
    if (characters.find_first_not_of("#.") != std::string::npos) {
        pixels.Fail("only '#' and '.' can be used here");
    }
    // A side of 16 gives 256 pixels in 32 bytes. Rows follow one another without padding, so a row
    // starts on a byte when the side is a multiple of 8.
    ByteVector bits(characters.size() / 8);
    for (size_t i = 0; i < characters.size(); ++i) {
        // The remainder is taken before the shift: pixel 10 sets 0x80 >> 2 = 0x20 in byte 1.
        if (characters[i] == '#') bits[i / 8] |= 0x80 >> i % 8;
    }
    return bits;
}

ColorIcon ReadColorImage(const Node& entry) {
    constexpr int kLargestScale = 16;
    const Node& pixels = entry["pixels"];
    const Pixmap pixmap = ReadPixmap(pixels);
    const Legend legend = ReadLegend(entry);
    const Node* scaleNode = entry.Find("scale");
    const int scale = scaleNode ? static_cast<int>(scaleNode->Integer(1, kLargestScale)) : 1;

    std::vector<std::optional<Color>> colors;
    for (int v = 0; v < pixmap.height * scale; ++v) {
        for (int h = 0; h < pixmap.width * scale; ++h) {
            // Repeats a pixel as a block of scale by scale. With width 4 and scale 2, the point v
            // = 3, h = 5 comes from row 1, column 2, which is character 6.
            const char character = pixmap.characters[v / scale * pixmap.width + h / scale];
            const auto color = legend.find(character);
            if (color == legend.end()) {
                pixels.Fail(std::string("'") + character + "' is not among the colors");
            }
            colors.push_back(color->second);
        }
    }
    std::optional<ColorIcon> image = MakeColorIcon(pixmap.width * scale, colors);
    if (!image) pixels.Fail("the image is too large");
    return std::move(*image);
}

RGBColor ReadColor(const Node& color) {
    if (color.IsList()) {
        const auto channels = color.Items(3);
        return {channels[0].Integer<uint16_t>(), channels[1].Integer<uint16_t>(),
                channels[2].Integer<uint16_t>()};
    }
    // In YAML an unquoted # after a space starts a comment, so such a colour arrives without text
    // and fails the length check.
    const std::string text = color.IsScalar() ? color.Source() : "";
    if (text.size() != 7 || text.front() != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        color.Fail("expected \"#RRGGBB\", in quotes");
    }
    return RGBColor::From(static_cast<Color>(std::stoul(text.substr(1), nullptr, 16)));
}

}  // namespace kz::build
