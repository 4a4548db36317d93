#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

fs::path RowsFolder() {
    return test::SourceFolder() / "tests/e2e/requests/rows";
}

// One test for each file of rows, named after it.
std::vector<std::string> RowFiles() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(RowsFolder())) {
        if (entry.path().extension() == ".py") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RawRequests : public testing::TestWithParam<std::string> {};

// The real program answers raw requests as the rows of the file expect: raw_http.py says how.
TEST_P(RawRequests, AreAnsweredAsTheRowsSay) {
    const std::string command =
        "python3 '" + (test::SourceFolder() / "tests/e2e/requests/raw_http.py").string() + "' '" +
        test::ProgramFolder().string() + "' '" + (test::ScratchFolder() / "requests").string() +
        "' '" + (RowsFolder() / (GetParam() + ".py")).string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

INSTANTIATE_TEST_SUITE_P(Rows, RawRequests, testing::ValuesIn(RowFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char character) { return !std::isalnum(character); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace kz
