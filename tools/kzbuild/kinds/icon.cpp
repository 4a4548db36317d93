// Icons: black and white ones, which are bare bits, and coloured ones with a mask.
#include "kzbuild/kind.h"
#include "kzbuild/pixmap.h"

namespace kz::build {
namespace {

ByteVector CompileSmall(const Node& entry) {
    ByteWriter out;
    for (const Node& image : entry["pixels"].OneOrMore()) {
        out.Bytes(ReadBits(image, kSmallIconSide));
    }
    return out.Take();
}

ByteVector CompileLarge(const Node& entry) {
    return ReadBits(entry["pixels"], kLargeIconSide);
}

ByteVector CompileColor(const Node& entry) {
    return EncodeColorIcon(ReadColorImage(entry));
}

const KindRegistration kSmall({.name = "small-icon", .type = "SICN"_code, .compile = CompileSmall});
const KindRegistration kLarge({.name = "icon", .type = "ICON"_code, .compile = CompileLarge});
const KindRegistration kColor({.name = "color-icon", .type = "cicn"_code, .compile = CompileColor});

}  // namespace
}  // namespace kz::build
