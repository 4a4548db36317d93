// A form of the program's own, for a dialog that opens it by the resource's name.
#include "kzbuild/form_source.h"
#include "kzbuild/kind.h"

namespace kz::build {
namespace {

ByteVector Compile(const Node& entry) {
    return CompileFormSource(entry, FormSourceContext{}).data;
}

const KindRegistration kForm({.name = "form", .type = "FOKZ"_code, .compile = Compile});

}  // namespace
}  // namespace kz::build
