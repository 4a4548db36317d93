// Lists of 8 x 8 patterns, and coloured tiles.
#include "kzbuild/kind.h"
#include "kzbuild/pixmap.h"

namespace kz::build {
namespace {

// A pixmap, or its eight rows as numbers.
Pattern ReadPattern(const Node& source) {
    Pattern pattern;
    constexpr int kSide = 8;
    if (source.IsList()) {
        // transform stops only when the items run out, so the list must not hold more numbers than
        // pattern.rows has room for; kSide tells Items the size expected. Each number has to fit a
        // uint8_t, 0 to 255.
        std::ranges::transform(source.Items(kSide), pattern.rows.begin(),
                               [](const Node& row) { return row.Integer<uint8_t>(); });
    } else {
        // A source that is no list is read as an image of the same side, so both spellings fill
        // the same rows.
        std::ranges::copy(ReadBits(source, kSide), pattern.rows.begin());
    }
    return pattern;
}

ByteVector CompileList(const Node& entry) {
    std::vector<Pattern> patterns;
    for (const Node& item : entry["patterns"].Items()) patterns.push_back(ReadPattern(item));
    return EncodePatternList(patterns);
}

ByteVector CompileTile(const Node& entry) {
    // Only the pixels are encoded; the mask that ReadColorImage also gives is left out of the
    // tile.
    return EncodePixelPattern(ReadColorImage(entry).pixels);
}

const KindRegistration kList({.name = "pattern-list", .type = "PAT#"_code, .compile = CompileList});
const KindRegistration kTile({.name = "pixel-pattern",
                              .type = "ppat"_code,
                              .compile = CompileTile});

}  // namespace
}  // namespace kz::build
