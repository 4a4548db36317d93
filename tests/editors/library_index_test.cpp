/*
 * Encodes a picture index to bytes and decodes it again, checking the stored size, the shortened
 * name and the refusal of incomplete input.
 */
#include "editors/pictures/library_index.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

TEST(PictureIndex, RoundTripsAndRefusesWhatIsCutOff) {
    const PictureIndex index{{"Logo", 3}, {"A name longer than thirty-one characters", -2}};
    const ByteVector stored = EncodePictureIndex(index);
    // Two bytes precede the entries, which take 34 bytes each whatever the name's length: 70 here.
    EXPECT_EQ(stored.size(), 2u + 2 * 34);
    const std::optional<PictureIndex> read = DecodePictureIndex(stored);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].name, "Logo");
    EXPECT_EQ((*read)[0].id, 3);
    EXPECT_EQ((*read)[1].name, "A name longer than thirty-one c");
    EXPECT_EQ((*read)[1].id, -2);

    EXPECT_FALSE(DecodePictureIndex(ByteSpan(stored).first(stored.size() - 1)));
    EXPECT_FALSE(DecodePictureIndex({}));
    // An empty index still encodes to something decodable, unlike no bytes at all.
    EXPECT_TRUE(DecodePictureIndex(EncodePictureIndex({}))->empty());
}

}  // namespace
}  // namespace kz
