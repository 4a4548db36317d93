/*
 * Gives a test an empty folder on disk that is also the default folder, so the relative names a
 * test hands to the code under test and the names it hands to Put and Content reach the same
 * files.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"
#include "support/test_folders.h"

namespace kz::test {

// Makes a fresh folder the default one.
class FolderTest : public testing::Test {
protected:
    FolderTest() {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directory(folder_);
        EXPECT_EQ(SetDefaultFolder(folder_), kNoError);
    }

    std::string HostPath(std::string_view name) const { return host::JoinPath(folder_, name); }

    void Put(std::string_view name, std::string_view content) const {
        ASSERT_EQ(host::MakeFolders(host::ParentFolder(HostPath(name))), kNoError);
        ASSERT_EQ(host::ReplaceWholeFile(HostPath(name), AsBytes(content)), kNoError);
    }

    std::string Content(std::string_view name) const {
        const auto [code, bytes] = host::ReadWholeFile(HostPath(name));
        // A file that cannot be read gives this text instead of stopping the test, so a failed
        // comparison shows what happened.
        return code == kNoError ? std::string(AsText(bytes)) : "(missing)";
    }

    const std::string folder_ = ScratchFolder() / "work";
};

}  // namespace kz::test
