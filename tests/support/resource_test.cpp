/*
 * Gives each test an emptied folder as the default one and resets the engine's resource files
 * before and after it. The helpers resolve names against the current default folder and carry
 * bytes in strings, so that a test can compare files and handles directly.
 */
#include "support/resource_test.h"

#include <fstream>

#include "platform/host/file_system.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "shell/resources/res_file.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {

void ResourceTest::SetUp() {
    const std::filesystem::path folder = ScratchFolder() / "resources";
    // The scratch folder is shared by the whole run, so files of an earlier test would still be
    // here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    UseProgramResources();
    ResFileInit();
}

void ResourceTest::TearDown() {
    ResFileInit();
    CloseAllResourceFiles();
}

std::string ResourceTest::HostPath(std::string_view name) {
    return host::JoinPath(DefaultFolder(), name);
}

std::string ResourceTest::ReadFile(std::string_view name) {
    return std::string(AsText(host::ReadWholeFile(HostPath(name)).value));
}

void ResourceTest::WriteFile(std::string_view name, std::string_view contents) {
    std::ofstream(HostPath(name), std::ios::binary) << contents;
}

void ResourceTest::MakeReadOnly(std::string_view name) {
    std::filesystem::permissions(HostPath(name), std::filesystem::perms::owner_read);
}

Handle ResourceTest::HandleOf(std::string_view contents) {
    return NewHandleFrom(AsBytes(contents));
}

std::string ResourceTest::Contents(Handle handle) {
    return std::string(handle ? AsText(HandleBytes(handle)) : "(null)");
}

void ResourceTest::SetContents(Handle handle, std::string_view contents) {
    // The size is set first, and the handle is dereferenced only afterwards, because resizing may
    // move the block.
    ASSERT_EQ(toolbox::SetHandleSize(handle, static_cast<int32_t>(contents.size())), kNoError);
    std::ranges::copy(contents, *handle);
}

std::string Hex(std::string_view digits) {
    std::string packed(digits);
    std::erase(packed, ' ');
    std::string bytes;
    // Takes two digits at a time, so "4B 5A" is packed to "4B5A" and yields the bytes 75 and 90,
    // the text "KZ". The digits must come in pairs.
    for (size_t i = 0; i < packed.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(packed.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace kz::test
