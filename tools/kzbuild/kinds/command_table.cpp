// The command names ('STR#' 8) and signatures ('SYNT' 0), both from the engine's command table.
// Their entries carry nothing but the id, so that the table stays the one place that says them.
#include "commands/table/command_table.h"
#include "kzbuild/kind.h"

namespace kz::build {
namespace {

ByteVector CompileNames(const Node&) {
    const std::vector<std::string> names = CommandNameList();
    ByteWriter out(kNativeOrder);
    out.I16(static_cast<int16_t>(names.size()));
    for (const std::string& name : names) out.WritePString(name);
    return out.Take();
}

ByteVector CompileSignatures(const Node&) {
    return EncodeCommandSignatures(CommandSignatureList());
}

const KindRegistration kCommandNames({.name = "command-names",
                                      .type = "STR#"_code,
                                      .compile = CompileNames});
const KindRegistration kCommandSignatures({.name = "command-signatures",
                                           .type = "SYNT"_code,
                                           .compile = CompileSignatures});

}  // namespace
}  // namespace kz::build
