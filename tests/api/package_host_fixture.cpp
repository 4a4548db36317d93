/*
 * Prepares a folder of test packages, opens or restarts an application over it, and returns what
 * happened as plain strings for tests to compare. Results come back by two routes: standard error
 * is captured around an opening, while packages append to a journal file whose path they take from
 * an environment variable. Tests install packages first, then open, then run methods and take the
 * journal. Taking the journal empties it, so each reading covers only what came after the last.
 */
#include "package_host_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "api/process_hooks.h"
#include "forms/runtime/windows/form_window.h"
#include "language/code/tokenizer.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/character_sets.h"
#include "shell/event_log.h"
#include "shell/processes/process_record.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

// The loading tests spell this name out in the log lines they expect, such as "\RedEVE\Notes.so",
// so the two change together.
constexpr std::string_view kPackageFolder = "RedEVE";

}  // namespace

fs::path PackageHostTest::PackageFolderPath() {
    return fs::path(HostPath(kPackageFolder));
}

std::string PackageHostTest::JournalPath() {
    return HostPath("journal.txt");
}

void PackageHostTest::SetUp() {
    setenv("KZ_PACKAGE_JOURNAL", JournalPath().c_str(), 1);
    fs::remove(JournalPath());
    StartEventLog("KZ");
}

void PackageHostTest::TearDown() {
    // The processes that the fixture ends later are no package's business.
    UnloadPackages();
    // Stopped only after the unloading, as is the variable's removal: a package looks the variable
    // up for each line and writes nothing without it, so its "quit" line needs it still set.
    StopEventLog();
    unsetenv("KZ_PACKAGE_JOURNAL");
}

void PackageHostTest::InstallPackages(std::initializer_list<std::string_view> names) {
    fs::remove_all(PackageFolderPath());
    // The copies below do not create directories; an empty list leaves an empty folder.
    fs::create_directories(PackageFolderPath());
    for (const std::string_view name : names) {
        CopyPackageFile(std::string(name) + ".so", std::string(name) + ".so");
        CopyPackageFile(std::string(name) + ".RSR", std::string(name) + ".RSR");
    }
}

void PackageHostTest::WritePackageFile(std::string_view name, std::string_view content) {
    std::ofstream(PackageFolderPath() / name, std::ios::binary) << content;
}

void PackageHostTest::CopyPackageFile(std::string_view from, std::string_view to) {
    fs::copy_file(fs::path(KZ_TEST_PACKAGES) / from, PackageFolderPath() / to,
                  fs::copy_options::overwrite_existing);
}

std::string PackageHostTest::OpenLogged(const std::map<std::string, std::string>& files) {
    WriteApplication(files);
    testing::internal::CaptureStderr();
    const std::string problem = CompileAndOpen();
    // Fetched even when there is a problem, because this also ends the capture, and googletest
    // allows one at a time. An empty return therefore means success with nothing logged.
    const std::string logged = testing::internal::GetCapturedStderr();
    return problem.empty() ? logged : problem;
}

std::string PackageHostTest::RestartLogged() {
    testing::internal::CaptureStderr();
    const std::string problem = Restart();
    const std::string logged = testing::internal::GetCapturedStderr();
    return problem.empty() ? logged : problem;
}

std::string PackageHostTest::TakeJournal() {
    std::ifstream journal(JournalPath());
    std::stringstream lines;
    lines << journal.rdbuf();
    journal.close();
    // Packages open the file anew in append mode for each line, so the next one recreates it. With
    // no file, the result is empty.
    fs::remove(JournalPath());
    return lines.str();
}

std::string PackageHostTest::TakeJournalOfEvents() {
    std::istringstream lines(TakeJournal());
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with(" started") && !line.ends_with(" ended")) kept += line + "\n";
    }
    return kept;
}

std::string PackageHostTest::LinesWith(const std::string& journal,
                                       std::initializer_list<std::string_view> words) {
    std::string kept;
    size_t start = 0;
    while (start < journal.size()) {
        const size_t end = journal.find('\n', start);
        // Without a final newline, `end` is npos and the oversized count is cut at the journal's
        // end.
        const std::string line = journal.substr(start, end - start);
        for (const std::string_view word : words) {
            if (line.ends_with(word)) kept += line + "\n";
        }
        start = end == std::string::npos ? journal.size() : end + 1;
    }
    return kept;
}

const FormWindow* PackageHostTest::ShownForm(ProcessNumber process) {
    const ProcessRecord* record = FindLiveProcess(process);
    return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
}

std::string PackageHostTest::RunMethodText(std::string_view source) {
    std::string shown;
    RunInProcess([&] {
        const OwnedValue result = ExecuteMethod(TokenizeMethod(Utf8ToMacRoman(source)).code, 0);
        // An error wins over the result, and the exchange resets it to 0 so that the next run
        // starts clear: -9949 gives "error -9949".
        shown = ErrorVariable != 0 ? "error " + std::to_string(std::exchange(ErrorVariable, 0))
                                   : Show(*result);
    });
    return shown;
}

}  // namespace kz::test
