// An empty structure file in a scratch folder of its own, open as the structure's resource file,
// for tests of what the engine keeps among a structure's resources.
#pragma once

#include <filesystem>
#include <string>

#include "db/files/structure_editing.h"
#include "db/files/structure_file.h"
#include "platform/toolbox/paths.h"
#include "shell/resources/res_file.h"
#include "support/test_folders.h"

namespace kz::test {

// The folder becomes the default one.
inline void OpenScratchStructure(const std::string& folderName) {
    const std::filesystem::path folder = ScratchFolder() / folderName;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    EXPECT_EQ(SetDefaultFolder(folder), kNoError);
    StructureResourceFile =
        ResFileCreate("Scratch.KZB", kDefaultVolume, "KZ06"_code, kStructureFileType);
    EXPECT_EQ(InitStructure(StructureResourceFile), kNoError);
}

inline void CloseScratchStructure() {
    static_cast<void>(ResFileCloseFile(StructureResourceFile));
    StructureResourceFile = kNoResFile;
}

}  // namespace kz::test
