// The command names ('STR#' 8), their themes' titles ('STR#' 4) and the signatures ('SYNT' 0), all
// from the engine's command table.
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

ByteVector CompileThemes(const Node&) {
    ByteWriter out(kNativeOrder);
    out.I16(static_cast<int16_t>(kCommandThemeCount));
    for (size_t theme = 0; theme < kCommandThemeCount; ++theme) {
        out.WritePString(CommandThemeTitle(static_cast<CommandTheme>(theme)));
    }
    return out.Take();
}

ByteVector CompileSignatures(const Node&) {
    return EncodeCommandSignatures(CommandSignatureList());
}

const KindRegistration kCommandNames({.name = "command-names",
                                      .type = "STR#"_code,
                                      .compile = CompileNames});
const KindRegistration kCommandThemes({.name = "command-themes",
                                       .type = "STR#"_code,
                                       .compile = CompileThemes});
const KindRegistration kCommandSignatures({.name = "command-signatures",
                                           .type = "SYNT"_code,
                                           .compile = CompileSignatures});

}  // namespace
}  // namespace kz::build
