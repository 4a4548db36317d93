/*
 * Checks the lookups between key codes, character codes and KeyId values, then the standard
 * colours and the conversion of fixed-point numbers. The key and number functions are called
 * without any setup. The colour test depends on the global CurrentControlLook, which decides
 * whether the built-in colours or an installed look answers.
 */
#include "foundation/classlib/keys/key_tables.h"

#include <gtest/gtest.h>

#include "foundation/classlib/standard_colors.h"
#include "foundation/numbers/numerics.h"

namespace kz {
namespace {

TEST(KeyTables, NameTheKeysThatTypeNoCharacter) {
    const struct {
        uint16_t keyCode;
        KeyId byKeyCode;
        uint8_t character;
    } cases[] = {
        {36, KeyId::Return, 13}, {76, KeyId::Enter, 152}, {82, KeyId::None, 128},
        {92, KeyId::None, 137},  {122, KeyId::F1, 158},   {111, KeyId::F12, 169},
        {105, KeyId::F13, 155},  {113, KeyId::F15, 157},  {117, KeyId::ForwardDelete, 150},
        {126, KeyId::Up, 144},   {67, KeyId::None, '*'},  {0x100 | 36, KeyId::Return, 13},
    };
    // Each row is followed both ways: key code 122 gives F1 and character 158, and 158 leads back
    // to F1. The last row sets a bit above the low byte, which must not change the result.
    for (const auto& [keyCode, byKeyCode, character] : cases) {
        EXPECT_EQ(KeyIdFromKeyCode(keyCode), byKeyCode) << keyCode;
        EXPECT_EQ(CharCodeFromKeyCode(keyCode), character) << keyCode;
        EXPECT_EQ(KeyIdFromCharCode(character), byKeyCode) << keyCode;
    }
    EXPECT_EQ(KeyIdFromCharCode('a'), KeyId::None);
    EXPECT_EQ(KeyIdFromCharCode(9), KeyId::Tab);
}

TEST(KeyTables, OtherKeysAnswerOnlyDigitsAndCapitals) {
    // Whatever the layout, these keys type letters, digits or punctuation with Shift held.
    for (uint16_t keyCode = 0; keyCode < 36; ++keyCode) {
        const uint8_t character = CharCodeFromKeyCode(keyCode);
        // The exact character depends on the keyboard layout, so only the permitted set is
        // checked; 0 stands for a key that gives neither digit nor capital.
        EXPECT_TRUE(character == 0 || (character >= '0' && character <= '9') ||
                    (character >= 'A' && character <= 'Z'))
            << keyCode << " gave " << int{character};
    }
}

TEST(StandardColors, AreBuiltInUntilALookIsInstalled) {
    EXPECT_EQ(StandardColor(0), 0xFFFFFF);
    EXPECT_EQ(StandardColor(1), 0xE6E6E6);
    EXPECT_EQ(StandardColor(10), 0);
    EXPECT_EQ(StandardColor(11), 0x0000FF);
    EXPECT_EQ(StandardColor(15), 0xFF0FFF);
    EXPECT_EQ(StandardColor(20), -1);
    EXPECT_EQ(StandardColor(-1), -1);
    uint8_t red = 0, green = 0, blue = 0;
    StandardColorParts(14, red, green, blue);
    EXPECT_EQ(std::make_tuple(red, green, blue), std::make_tuple(255, 255, 0));

    struct Look final : InstalledLook {
        WindowsColor Color(int16_t index) override { return 0x010203 + index; }
        void Draw(int32_t request, int32_t, int32_t, int32_t, int32_t, int32_t) override {
            drawn = request;
        }
        int32_t drawn = 0;
    } look;
    // No look is installed yet, so this call has to cope with a null CurrentControlLook.
    DrawWithLook(7, 0, 0, 0, 0, 0);
    CurrentControlLook = &look;
    // Index 20 gave -1 above; the look now supplies the colour.
    EXPECT_EQ(StandardColor(20), 0x010203 + 20);
    DrawWithLook(7, 0, 0, 0, 0, 0);
    CurrentControlLook = nullptr;
    EXPECT_EQ(look.drawn, 7);
}

TEST(FixedToReal, KeepsTheSignOfTheWholePart) {
    EXPECT_EQ(FixedToReal(0x00018000), 1.5);
    // The high word of -0x8000 is -1 and the low word is a half, which adds up to -0.5.
    EXPECT_EQ(FixedToReal(-0x8000), -0.5);
}

}  // namespace
}  // namespace kz
