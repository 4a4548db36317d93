/*
 * Turns application files held in memory into an open application: they are written below the
 * scratch folder, compiled by kzbuild in a shell and opened from the structure it made. Each step
 * hands its problem back as text, with an empty string for success, and the first problem ends the
 * chain. Opening and reopening share one folder, which is how the data outlives a close.
 */
#include "support/application_text.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "db/files/open_structure.h"
#include "platform/toolbox/paths.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

fs::path ApplicationFolder() {
    return ScratchFolder() / "application";
}

// The structure is opened by its bare name, so the default folder has to be set first.
std::string OpenStructureIn(const fs::path& folder) {
    if (SetDefaultFolder(folder) != kNoError) return "the folder cannot be the default one";
    if (const std::optional<OpenFailure> failure = OpenStructure("App.KZB")) {
        return "the application did not open: " + DescribeOpenFailure(*failure);
    }
    return "";
}

}  // namespace

// The folder is emptied first, so no file of an earlier application gets compiled along. A name
// may hold folders: "forms/person.yaml" makes `forms` before the file.
void WriteApplicationFiles(const ApplicationFiles& files, const fs::path& folder) {
    fs::remove_all(folder);
    for (const auto& [name, text] : files) {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
}

std::string CompileApplicationFolder(const fs::path& folder, const fs::path& structure) {
    const fs::path messages = structure.parent_path() / "kzbuild messages";
    // The shell opens the message file before kzbuild runs, so its folder has to be there already.
    fs::create_directories(structure.parent_path());
    const std::string command = Quoted(ProgramFolder() / "kzbuild") + " application " +
                                Quoted(folder) + " " + Quoted(structure) + " 2> " +
                                Quoted(messages);
    const int status = std::system(command.c_str());
    std::stringstream text;
    // Inserting an empty file sets the failbit of `text`, but str() still answers "", which is
    // what the tests below rely on.
    text << std::ifstream(messages).rdbuf();
    // A build that succeeds says nothing, and one that fails says why.
    if (status == 0 && text.str().empty()) return "";
    if (status == 0) return "kzbuild built the structure but said: " + text.str();
    // An empty answer would mean success, so a silent failure is put into words.
    if (text.str().empty()) return "kzbuild failed without saying why";
    return "kzbuild: " + text.str();
}

ApplicationFiles SampleApplicationFiles() {
    namespace fs = std::filesystem;
    ApplicationFiles files;
    const fs::path root = SourceFolder() / "examples/orders";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // A fresh stream for each file: an empty one sets the failbit, and a shared stream would
        // then take nothing more.
        std::ostringstream text;
        text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        files[fs::relative(entry.path(), root).generic_string()] = text.str();
    }
    std::string& settings = files["application.yaml"];
    const std::string serves = "start web server: true";
    if (const size_t at = settings.find(serves); at != std::string::npos) {
        settings.replace(at, serves.size(), "start web server: false");
    }
    return files;
}

std::string OpenApplication(const ApplicationFiles& files) {
    const fs::path folder = ApplicationFolder();
    // Removes the last application's structure and data too; WriteApplicationFiles clears only
    // `source`.
    fs::remove_all(folder);
    WriteApplicationFiles(files, folder / "source");
    if (std::string problem = CompileApplicationFolder(folder / "source", folder / "App.KZB");
        !problem.empty()) {
        return problem;
    }
    UseProgramResources();
    return OpenStructureIn(folder);
}

std::string OpenTables(std::string_view tables) {
    return OpenApplication({{"application.yaml", "tables:\n" + std::string(tables)}});
}

// Neither compiles nor clears the folder, so the structure and the data are those of the last
// OpenApplication.
std::string ReopenApplication() {
    CloseDatabaseFiles();
    return OpenStructureIn(ApplicationFolder());
}

}  // namespace kz::test
