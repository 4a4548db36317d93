// kzbuild turns text sources into the files that the engine reads. See docs/resources.md.
#include <cstdio>
#include <fstream>
#include <string_view>

#include "commands/table/command_table.h"

#include "kzbuild/application.h"
#include "kzbuild/keys.h"
#include "kzbuild/program_resources.h"

namespace {

// Runs the job that the first argument names. The two builders stand in kCommands and take a
// source and an output, while the writers of references and headers take a single path and are
// tested before that table. Arguments that match no job fall through to the usage lines.
struct Command {
    const char* name;
    const char* arguments;
    void (*run)(const std::string& source, const std::string& output);
};

// Both loops in main walk this table, so a new row gets its dispatch and its usage line together.
constexpr Command kCommands[] = {
    {"resources", "SOURCE_FOLDER OUTPUT_FOLDER", kz::build::BuildProgramResources},
    {"application", "SOURCE_FOLDER OUTPUT.KZB", kz::build::BuildApplication},
};

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program's own name, so 3 means a command and one path.
    if (argc == 3 && std::string_view(argv[1]) == "command-reference") {
        std::ofstream(argv[2], std::ios::binary) << kz::CommandReference();
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "command-numbers") {
        std::ofstream(argv[2], std::ios::binary) << kz::CommandNumbersHeader();
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "command-parameters") {
        std::ofstream(argv[2], std::ios::binary) << kz::CommandParametersHeader();
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "key-reference") {
        return kz::build::WriteKeyReference(argv[2]) ? 0 : 1;
    }
    for (const Command& command : kCommands) {
        if (argc != 4 || std::string_view(argv[1]) != command.name) continue;
        // run gives no result, so the status is 0 whenever it comes back.
        command.run(argv[2], argv[3]);
        return 0;
    }
    // A known command with the wrong number of arguments ends up here too. The status 2 tells
    // wrong usage apart from the 1 of a key reference that could not be written.
    for (const Command& command : kCommands) {
        std::fprintf(stderr, "usage: kzbuild %s %s\n", command.name, command.arguments);
    }
    std::fprintf(stderr, "usage: kzbuild command-reference OUTPUT.md\n");
    std::fprintf(stderr, "usage: kzbuild command-numbers OUTPUT.h\n");
    std::fprintf(stderr, "usage: kzbuild command-parameters OUTPUT.h\n");
    std::fprintf(stderr, "usage: kzbuild key-reference GUIDE.md\n");
    return 2;
}
