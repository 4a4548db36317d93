/*
 * Checks that the interface's font settings end up in pixels, whether they come from the program's
 * 'INTK' words or from an 'xfon' resource in a structure. The conversion is tested by direct
 * calls. Loading and saving work on the global InterfaceFonts, which is cleared before a load so
 * that a match must come from the file.
 */
#include "shell/interface_fonts.h"

#include <filesystem>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "shell/resources/res_file.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz {
namespace {

TEST(InterfaceFonts, TheProgramsSettingsAreInPointsAndBecomePixels) {
    // The usual 'INTK' words: main font 1 at 12 and 9 points, list font 4 at 9 points.
    const uint8_t intk[] = {1, 0, 12, 0, 9, 0, 4, 0, 9, 0};
    // Sizes grow by 4/3: 9 points become 12 pixels and 12 become 16. List font 4 comes out as font
    // 1.
    EXPECT_EQ(NormaliseFontSettings(FontSettingsFromIntk(intk), FontSizeUnit::Points),
              (InterfaceFontSettings{1, 12, 16, 1, 12}));
    // Pixel sizes pass unchanged, but main font 3 still becomes 1.
    EXPECT_EQ(NormaliseFontSettings({3, 10, 14, 2, 11}, FontSizeUnit::Pixels),
              (InterfaceFontSettings{1, 10, 14, 2, 11}));
}

TEST(InterfaceFonts, AStructureMayReplaceThemAndKeepsThemInPixels) {
    const std::filesystem::path folder = test::ScratchFolder() / "fonts";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    test::UseProgramResources();
    ResFileInit();
    const ResFileRef file = ResFileCreate("Fonts.KZB", kDefaultVolume, "KZ06"_code, "BAS5"_code);
    ASSERT_NE(file, kNoResFile);

    const struct {
        // The sixth word tells the unit: 1 keeps the stored sizes, 0 turns 9 and 12 points into 12
        // and 16 pixels.
        int16_t unitFlag;
        InterfaceFontSettings expected;
    } cases[] = {{1, {2, 9, 12, 3, 9}}, {0, {2, 12, 16, 3, 12}}};
    for (const auto& [unitFlag, expected] : cases) {
        const int16_t words[] = {2, 9, 12, 3, 9, unitFlag};
        const Handle stored = toolbox::CopyPointerToHandle(words, sizeof words);
        ASSERT_EQ(ResFileAddResource(stored, "xfon"_code, 0), kNoError);
        InterfaceFonts = {};
        LoadFontSettings();
        EXPECT_EQ(InterfaceFonts, expected) << unitFlag;
    }

    // Saved, they read back as they are.
    InterfaceFonts = {1, 10, 13, 1, 11};
    ASSERT_EQ(SaveFontSettings(), kNoError);
    InterfaceFonts = {};
    LoadFontSettings();
    EXPECT_EQ(InterfaceFonts, (InterfaceFontSettings{1, 10, 13, 1, 11}));
    EXPECT_EQ(ResFileCloseFile(file), kNoError);
}

}  // namespace
}  // namespace kz
