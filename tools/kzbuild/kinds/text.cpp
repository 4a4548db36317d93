// One length-prefixed string, and bare text of any length.
#include "kzbuild/kind.h"

namespace kz::build {
namespace {

// Compiles a single string or a plain text to bytes: the string is written with its length first,
// the text is copied with neither length nor terminator.
ByteVector CompileString(const Node& entry) {
    ByteWriter out;
    out.WritePString(entry["text"].Text(kMaxPStringLength));
    return out.Take();
}

ByteVector CompileText(const Node& entry) {
    const Node* file = entry.Find("from");
    // A "from" file wins: when an entry has both, its "text" is not read.
    const std::string text = file ? file->FileText() : entry["text"].Text();
    return {text.begin(), text.end()};
}

const KindRegistration kString({.name = "string", .type = "STR "_code, .compile = CompileString});
const KindRegistration kText({.name = "text", .type = "TEXT"_code, .compile = CompileText});

}  // namespace
}  // namespace kz::build
