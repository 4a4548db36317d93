// A folder of the test's own for the documents that its methods write and read. Methods name it
// through a text variable that holds its path, ending in a separator.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "language/variables/variable_access.h"
#include "platform/toolbox/paths.h"
#include "support/test_folders.h"

namespace kz::test {

// Which variable names the folder: the process variable `folder`, or the interprocess `<>folder`
// for methods that run in a process of their own.
enum class FolderVariable : bool { Process, Interprocess };

class DocumentFolder {
public:
    // Makes the folder `<scratch>/<kind>/<test's name>`. Needs the language to be set up.
    explicit DocumentFolder(std::string_view kind,
                            FolderVariable variable = FolderVariable::Process) {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        path_ = ScratchFolder() / kind / test->name();
        std::filesystem::create_directories(path_);
        OwnedValue path = OwnedValue::OfText(EngineFolderPathOf(path_.string()));
        if (variable == FolderVariable::Process) {
            SetProcessVariableValue("folder", std::move(path));
        } else {
            SetVariableValue("folder", std::move(path));
        }
    }

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Host(std::string_view name) const { return path_ / name; }

    // Empty for a file that is not there.
    std::string Read(std::string_view name) const {
        std::ifstream file(Host(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(Host(name), std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

}  // namespace kz::test
