// The palette commands of methods, through the package entry as the engine calls them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "chart/chart_results.h"
#include "chart/support/chart_palette.h"
#include "chart_package_fixture.h"

namespace kz::chart {
namespace {

// Runs two palette commands through the package entry, one turning a palette index into a colour
// and one finding the entry nearest a colour. Call puts the argument in the first slot, runs the
// command and returns its result, while success or failure is read afterwards from
// globals->commandResult. Most expected values rest on a five-colour palette that the fixture
// installs before each test.
constexpr int32_t kPaletteColourCommand = 80;
constexpr int32_t kNearestPaletteIndexCommand = 81;

// Packed as the chart keeps colours, 0xRRGGBB00; methods see red + 256 x green + 65536 x blue.
constexpr std::array<int32_t, 5> kSmallPalette = {
    static_cast<int32_t>(0xFFFFFF00), 0x00000000, 0x40000000, 0x00800000, 0x00008000,
};

class PaletteCommands : public ChartPackage {
protected:
    void SetUp() override {
        ChartPackage::SetUp();
        // Set after the base set-up, so that nothing there replaces the palette the expected
        // values depend on.
        globals->palette = kSmallPalette;
    }
    int32_t Call(int32_t command, int32_t argument) {
        Arguments arguments;
        index = static_cast<int16_t>(argument);
        colour = argument;
        // Arguments go by reference, so the width must fit the command: a 16-bit index for the
        // first, a 32-bit colour for the second. For 0x606000 the narrowed index is filled too,
        // but the slot does not refer to it.
        arguments.slots[0] =
            command == kPaletteColourCommand ? Ref32<void>(&index) : Ref32<void>(&colour);
        Run(command, arguments);
        return arguments.result;
    }
    int16_t index = 0;
    int32_t colour = 0;
};

// Indexes count from 1. Entry 4 is packed as 0x00800000, green 0x80, and comes back as 256 x 0x80
// = 0x8000; entry 5, blue 0x80, comes back as 0x800000.
TEST_F(PaletteCommands, AnEntryGivesItsColourInTheLanguagesOrder) {
    const struct {
        int32_t index, colour, code;
    } cases[] = {
        {1, 0xFFFFFF, kNoError},
        {2, 0, kNoError},
        {3, 0x40, kNoError},
        {4, 0x8000, kNoError},
        {5, 0x800000, kNoError},
        {0, kNoAnswer, kBadPaletteIndex},
        {6, kNoAnswer, kBadPaletteIndex},
        {-1, kNoAnswer, kBadPaletteIndex},
    };
    for (const auto& [entry, expected, code] : cases) {
        EXPECT_EQ(Call(kPaletteColourCommand, entry), expected) << entry;
        EXPECT_EQ(globals->commandResult, code) << entry;
    }
}

// Ties go to the lower index. Red 0x20 is 0x20 away from both black and entry 3, so black wins;
// red 0x21 is 0x21 from black but 0x1F from entry 3.
TEST_F(PaletteCommands, TheNearestEntryIsTheFirstOfTheClosest) {
    const struct {
        int32_t colour, index;
        const char* why;
    } cases[] = {
        {0xFFFFFF, 1, "white itself"},
        {0x010101, 2, "one off black in each byte"},
        {0x20, 2, "red 0x20 lies as near black as entry 3, and black comes first"},
        {0x21, 3, "red 0x21 is nearer entry 3"},
        {0x606000, 4, "equally near the green and the blue entry: the green comes first"},
        {0x800000, 5, "the blue entry itself"},
    };
    for (const auto& [colourValue, expected, why] : cases) {
        EXPECT_EQ(Call(kNearestPaletteIndexCommand, colourValue), expected) << why;
        EXPECT_EQ(globals->commandResult, kNoError) << why;
    }
}

TEST_F(PaletteCommands, ThePackagesOwnPaletteIsTheOneRead) {
    globals->palette = PackagePalette();
    ASSERT_FALSE(globals->palette.empty());
    EXPECT_EQ(Call(kPaletteColourCommand, 1), 0xFFFFFF);
    const int32_t last = static_cast<int32_t>(globals->palette.size());
    const int32_t colourOfLast = Call(kPaletteColourCommand, last);
    EXPECT_EQ(globals->commandResult, kNoError);
    // The search answers the first match, so getting the last index back also shows that no
    // earlier entry has that colour.
    EXPECT_EQ(Call(kNearestPaletteIndexCommand, colourOfLast), last)
        << "the palette holds no colour twice";
    Call(kPaletteColourCommand, last + 1);
    EXPECT_EQ(globals->commandResult, kBadPaletteIndex);
}

TEST_F(PaletteCommands, WithoutAnyPaletteBothCommandsFail) {
    globals->palette = {};
    EXPECT_EQ(Call(kPaletteColourCommand, 1), kNoAnswer);
    // Index 1 lies outside an empty palette too, yet the code is kNoPalette: a lacking palette is
    // reported ahead of a bad index.
    EXPECT_EQ(globals->commandResult, kNoPalette);
    EXPECT_EQ(Call(kNearestPaletteIndexCommand, 0), kNoAnswer);
    EXPECT_EQ(globals->commandResult, kNoPalette);
}

}  // namespace
}  // namespace kz::chart
