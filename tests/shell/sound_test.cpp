// Sounds kept as resources.
#include "shell/win32/sound.h"

#include <gtest/gtest.h>

#include "platform/byte_io.h"

namespace kz::test {
namespace {

// Writes the resource big-endian: 20 bytes up to the end of the command, a 22-byte sound header,
// then the samples, sample i holding i modulo 256. The 20 written after the command is the offset
// of that header, so it must change with any field added before it.
ByteVector SoundResource(int16_t format, uint16_t command, int rate, size_t samples) {
    ByteWriter writer(ByteOrder::Big);
    writer.I16(format);
    writer.I16(1);
    writer.I16(5);
    writer.I32(0);
    writer.I16(1);
    writer.U16(command);
    writer.I16(0);
    writer.I32(20);
    writer.I32(0);
    writer.I32(static_cast<int32_t>(samples));
    writer.U32(static_cast<uint32_t>(rate) << 16);
    writer.I32(0);
    writer.I32(0);
    writer.U8(0);
    writer.U8(60);
    for (size_t i = 0; i < samples; ++i) writer.U8(static_cast<uint8_t>(i));
    return writer.Take();
}

TEST(Sounds, OnlyASingleSampledSoundIsPlayed) {
    const ByteVector good = SoundResource(1, 0x8051, 11025, 100);
    const auto sound = DecodeSoundResource(good);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->samplesPerSecond, 11025);
    ASSERT_EQ(sound->samples.size(), 100u);
    EXPECT_EQ(sound->samples[7], 7);

    EXPECT_FALSE(DecodeSoundResource(SoundResource(1, 0x8051, 11025, 0))) << "the header alone";
    EXPECT_FALSE(DecodeSoundResource(SoundResource(1, 0x8050, 11025, 10))) << "another command";
    EXPECT_FALSE(DecodeSoundResource(SoundResource(2, 0x8051, 11025, 10))) << "another format";
    // Thirty bytes end halfway through the rate, which takes bytes 28 to 31, so the sound header
    // itself is incomplete.
    EXPECT_FALSE(DecodeSoundResource(ByteSpan(good).first(30)));
}

}  // namespace
}  // namespace kz::test
