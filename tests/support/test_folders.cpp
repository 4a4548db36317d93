/*
 * Finds the folders the tests use; the scratch folder is made on first use and then stays the
 * same.
 */
#include "support/test_folders.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kz::test {

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = std::filesystem::temp_directory_path() / "kz-test-XXXXXX";
        // Replaces the six X characters in place, so the pattern must be writable and afterwards
        // holds the real name.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("cannot make a scratch folder");
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

std::filesystem::path SourceFolder() {
    return KZ_SOURCE_FOLDER;
}

std::filesystem::path ProgramFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

}  // namespace kz::test
