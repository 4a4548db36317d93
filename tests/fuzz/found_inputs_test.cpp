// The inputs in found/ are replayed by the target that bears their folder's name. A folder that
// names no target would be passed over without a word, and its fault could come back unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

std::set<std::string> TargetNames(const fs::path& folder) {
    const std::regex call(R"re(Fuzz\(\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream stream(entry.path());
        const std::string text{std::istreambuf_iterator<char>(stream), {}};
        for (std::sregex_iterator match(text.begin(), text.end(), call), end; match != end; ++match)
            names.insert((*match)[1]);
    }
    return names;
}

TEST(FoundInputs, EachFolderNamesATarget) {
    const fs::path folder = test::SourceFolder() / "tests/fuzz";
    const std::set<std::string> targets = TargetNames(folder);
    ASSERT_TRUE(targets.contains("web-request")) << "the targets were not found in " << folder;
    for (const auto& found : fs::directory_iterator(folder / "found")) {
        const std::string name = found.path().filename().string();
        EXPECT_TRUE(found.is_directory() && targets.contains(name))
            << "found/" << name << " is replayed by no target";
        if (found.is_directory()) {
            EXPECT_FALSE(fs::is_empty(found.path())) << "found/" << name;
        }
    }
}

}  // namespace
}  // namespace kz
