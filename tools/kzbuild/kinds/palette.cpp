// Lists of colours. The word "standard" stands for the screen's default 256.
#include "kzbuild/kind.h"
#include "kzbuild/pixmap.h"
#include "platform/toolbox/resources/resource_byte_order.h"

namespace kz::build {
namespace {

// Compiles a list of colours into one of two binary forms. Both compilers take their colours from
// ReadColors, so an entry spells them the same way under either kind, and only the encoding
// differs. The registrations at the end tie each compiler to a kind name and a type code.
ColorTable ReadColors(const Node& entry) {
    constexpr int kStandardDepth = 8;
    const Node& list = entry["colors"];
    // Any other scalar falls through to Items() below.
    if (list.IsScalar() && list.Source() == "standard") return *StandardColorTable(kStandardDepth);

    ColorTable colors;
    for (const Node& color : list.Items()) colors.push_back(ReadColor(color));
    return colors;
}

ByteVector CompilePalette(const Node& entry) {
    return EncodePalette(ReadColors(entry));
}

ByteVector CompileColorTable(const Node& entry) {
    ByteVector table = EncodeColorTable(ReadColors(entry));
    // The swapper is built over table itself, so the swap has to be done before table is returned.
    ByteSwapper toMemory(SwapDirection::ToMemory, table);
    SwapColorTable(toMemory);
    return table;
}

const KindRegistration kPalette({.name = "palette",
                                 .type = "pltt"_code,
                                 .compile = CompilePalette});
const KindRegistration kColorTable({.name = "color-table",
                                    .type = "clut"_code,
                                    .compile = CompileColorTable});

}  // namespace
}  // namespace kz::build
