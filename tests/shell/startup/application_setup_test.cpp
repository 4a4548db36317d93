#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/toolbox/files.h"
#include "platform/toolbox/paths.h"
#include "shell/shell_services.h"
#include "support/faulty_file_system.h"
#include "support/test_folders.h"

namespace kz {
namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

TEST(FlushAllVolumes, PutsWhatWasWrittenOnTheDisk) {
    const std::filesystem::path folder = test::ScratchFolder() / "flushed";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    for (const bool flush : {false, true}) {
        test::FaultyFileSystem disk;
        const std::string name = flush ? "kept" : "lost";
        ASSERT_EQ(TbCreate(name, kDefaultVolume, "KZ06"_code, "TEXT"_code), kNoError);
        const auto [opened, file] = TbFSOpen(name, kDefaultVolume);
        ASSERT_EQ(opened, kNoError);
        int32_t count = 5;
        ASSERT_EQ(TbFSWrite(file, count, "words"), kNoError);
        if (flush) FlushAllVolumes();
        disk.CutPower(test::Survival::Nothing);
        EXPECT_EQ(Contents(folder / name), flush ? "words" : "") << name;
        TbFSClose(file);
    }
}

}  // namespace
}  // namespace kz
