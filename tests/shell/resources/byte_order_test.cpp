/*
 * Checks that resource data is converted between the big-endian order of files and the order in
 * memory without touching bytes that are not numbers. A Sample turns one textual description into
 * both forms, and ExpectBothWays runs a conversion each way between them. The engine's
 * conversions, the layer's and those read from a template text are all tested with such samples.
 * Random data then goes through the layer's listed types, where converting there and back must
 * restore the original. The memory form has its numbers reversed, which suits a little-endian
 * host.
 */
#include <random>

#include "platform/host/file_system.h"
#include "platform/win32/profile.h"
#include "shell/resources/resource_flipper.h"
#include "shell/resources/scrambling.h"
#include "shell/resources/swap_templates.h"
#include "support/faulty_file_system.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

using ResourceByteOrder = ResourceTest;
using SwapTemplates = ResourceTest;

// A view into the string itself: conversions change text in place, and it must not be resized
// while the view is in use.
MutableByteSpan BytesOf(std::string& text) {
    return {reinterpret_cast<uint8_t*>(text.data()), text.size()};
}

// Both orders of a layout from one description: the groups in <> are numbers, given big-endian, and
// "*N" stands for N bytes that no conversion may touch.
struct Sample {
    Sample(std::string_view description) {
        std::istringstream groups{std::string(description)};
        for (std::string group; groups >> group;) {
            if (group.front() == '*') {
                // Counts down, so *4 gives 04 03 02 01; neighbouring bytes differ, and a swap
                // among them would show.
                for (int i = std::stoi(group.substr(1)); i > 0; --i) Append({char(i)}, false);
            } else {
                const bool isNumber = group.front() == '<';
                Append(Hex(isNumber ? group.substr(1, group.size() - 2) : group), isNumber);
            }
        }
    }
    Sample(const char* description) : Sample(std::string_view(description)) {}

    void Append(std::string bytes, bool isNumber) {
        inFile += bytes;
        // A group is reversed as a whole, so <01020304> is one 32-bit number while <0102> <0304>
        // are two of 16 bits.
        if (isNumber) std::ranges::reverse(bytes);
        inMemory += bytes;
    }

    std::string inFile, inMemory;
};

template <typename Convert>
void ExpectBothWays(const Sample& sample, Convert convert) {
    std::string data = sample.inFile;
    convert(SwapDirection::ToMemory, BytesOf(data));
    EXPECT_EQ(data, sample.inMemory);
    // Starts again from the expected data, not from the first result, so two errors that cancel
    // each other out still fail.
    data = sample.inMemory;
    convert(SwapDirection::ToFile, BytesOf(data));
    EXPECT_EQ(data, sample.inFile);
}

void ExpectEngineConversion(FourCharCode type, const Sample& sample) {
    SCOPED_TRACE(FourCharCodeText(type));
    ExpectBothWays(sample, [type](SwapDirection direction, MutableByteSpan data) {
        (direction == SwapDirection::ToFile ? ResConvertToFile : ResConvertToNative)(ByteOrder::Big,
                                                                                     type, data);
    });
}

const std::string kRect = " <0102> <0304> <0506> <0708> ";

TEST_F(ResourceByteOrder, StructureResources) {
    // Counts inside the data steer the conversion. FON# has 2 entries, each a number and a
    // length-prefixed string filled up to an even size: 02 41 42 and the filler ff. PIC# with a
    // count of 2 needs 2 + 2 * 34 = 70 bytes; its second sample has 36, so the count is converted
    // and the rest left alone. mxyz is converted at 8 bytes and left alone at 9.
    const std::pair<FourCharCode, std::string> cases[] = {
        {"schd"_code, "<0102> <0304> 05"},
        {"offs"_code, "<01020304> <05060708> 090a"},
        {"cook"_code, "<01020304> *4"},
        {"PICT"_code, "<0a0b>" + kRect + "*6"},
        {"QTab"_code, "<01020304> <01020304> <01020304> <01020304> <01020304> <0102> *3"},
        {"mxyz"_code, kRect},
        {"mxyz"_code, "*9"},
        {"BAKZ"_code, "<0002> <0001> *8 <0102> <01020304> <0304> <05060708>"},
        {"MBKZ"_code, "<0002> <0003> <0007>"},
        // An item's access group, between its key and mark and its process flag, is a number.
        {"MENK"_code, "<0001> *16 <0001> <01020304> *64 <0102> <0304> *2 <0506> *10 <00000009>"},
        {"FON#"_code, "<0002> <0102> 024142ff <0304> 0141"},
        {"PIC#"_code, "<0002> *32 <0102> *32 <0304>"},
        {"PIC#"_code, "<0002> *34"},
        {"Styl"_code, "<0001> <0001> *32 <0102> *204"},
        {"Styl"_code, "0101 *240"},
        {"NAM#"_code, "<00000001> <41424344> <00000002> <0102> *32 <0304> *32"},
        {"clut"_code, "<01020304> <0102> <0000>" + kRect + "*2"},
        {"SYNT"_code, "<00000001> <00000008> <0001> <0102> *2 <0102> *4 <0304> <0506>"},
        {"FOHE"_code,
         "<00000048> <01020304> <01020304> <0001> <01020304>" + kRect + kRect + "<01020304>"},
        {"FOHE"_code,
         "<54455854> <00000003> *4 <00000018> <0001> <0001> <01020304> <01020304> "
         "<01020304> <01020304> <0102> <0304> <00000012>" +
             kRect + "*2" + kRect},
        {"FOKZ"_code, "464f524d *20"},
        // A page with a group of a text and a field with help and entry attributes, then a picture.
        {"FOKZ"_code, "0d0d <0001> 1200" + kRect + "0500" + kRect + "*10 <0102>" + kRect +
                          "<0003> *4 0100" + kRect +
                          "*2 <0102> <0304> <0506> *6 <0102> <0304> <0506> 00ff <fffe> <0102> "
                          "<0001> <0102> *2 <0304> *2 <0506> *58 0141 0000 0a00" +
                          kRect + "<0000000b> <0102>" + kRect + "*2 0000 *2"},
        {"CCKZ"_code, kRect + "<ffff> <0018> <0001> <0000> <0102> <0304>" + kRect + "*8"},
    };
    for (const auto& [type, description] : cases) ExpectEngineConversion(type, {description});

    std::string data(9, 0);
    EXPECT_FALSE(ResConvertToNative(ByteOrder::Big, "mxyz"_code, BytesOf(data)));
    data = Hex("01020304");
    // Data already in native order counts as converted and stays as it is.
    EXPECT_TRUE(ResConvertToNative(kNativeOrder, "offs"_code, BytesOf(data)));
    EXPECT_EQ(data, Hex("01020304"));
}

TEST_F(ResourceByteOrder, UsersAreConvertedUnderTheirScrambling) {
    Sample users("<a0a0> <0001> <0001> <01020304> *80" + kRect + kRect + kRect +
                 "<01020304> <0002> *32 <0002> <0001> <0102> <0304>");
    const std::string key = ScramblingKey(KeyUse::UsersAndGroups);
    ASSERT_FALSE(key.empty());
    // The key goes by position, so both forms are scrambled after the swap. The conversion has to
    // unscramble, swap and scramble again; swapping scrambled bytes directly would move the key's
    // bytes along with the data.
    XorBufferWithKey(BytesOf(users.inFile), key);
    XorBufferWithKey(BytesOf(users.inMemory), key);
    ExpectEngineConversion("PAKZ"_code, users);

    // Comes after the conversion, since the sample was scrambled with the earlier key; from here
    // on the entry in KZ.INI replaces it.
    ASSERT_TRUE(win32::WritePrivateProfileString("Keys", "UsersKey", "our own", "KZ.INI"));
    EXPECT_EQ(ScramblingKey(KeyUse::UsersAndGroups), "our own");
}

TEST_F(ResourceByteOrder, LayerResources) {
    // FON# and Styl also occur in the engine's cases with other layouts: the layer has rules of
    // its own and leaves these 8 bytes of FON# unchanged.
    const std::pair<FourCharCode, std::string> cases[] = {
        {0x8B5896BF, "<0102> <0304>"},
        {"euro"_code, "<0102030405060708> *7"},
        {"FON#"_code, "*8"},
        {"Styl"_code, "*32 <0102> *4"},
        {"ExtW"_code, "*5 <01020304> *36 <05060708> *36"},
        {"WKTA"_code, "*354 <0102> <0304> <0001> *32" + kRect + "*4"},
        {"KBND"_code, "<0001> <01020304> <0102> <0304> *2"},
        {"MITM"_code, "0141 024142ff *8 <0102> <0304> <0001> <0102> <0304> *2"},
        {"MMBR"_code, "<0102> <0001> <0304> 0141 <0002> <0102> <0304> *2"},
        {"CLAC"_code, "<0102> <0304> <0506>"},
    };
    EXPECT_EQ(ResourceTypeTable().size(), 167u);
    for (const auto& [type, description] : cases) {
        SCOPED_TRACE(FourCharCodeText(type));
        ExpectBothWays({description}, [type](SwapDirection direction, MutableByteSpan data) {
            ConvertLayerResource(direction, type, data, nullptr);
        });
    }
}

TEST_F(ResourceByteOrder, AnyBytesOfAnyListedTypeSurviveTheRoundTrip) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (const FourCharCode type : ResourceTypeTable()) {
        for (const size_t size : {3, 45, 500}) {
            // Mostly zeros, so that counts are small and walks go deep.
            ByteVector original(size);
            for (uint8_t& byte : original) byte = random() % 3 == 0 ? random() % 4 : 0;
            // The first 16-bit number now reads the same in both orders, so a choice that depends
            // on it comes out the same on the way back.
            original[1] = original[0];

            ByteVector data = original;
            ConvertLayerResource(SwapDirection::ToFile, type, data, nullptr);
            ConvertLayerResource(SwapDirection::ToMemory, type, data, nullptr);
            EXPECT_EQ(data, original) << FourCharCodeText(type) << size;
        }
    }
}

// Three kinds of line ending have to be accepted. count and kind are read first because the repeat
// and the choice refer to them by name; nobody and Nothing match no field and no template, and
// take no bytes.
constexpr std::string_view kTemplateText =
    "Pair 1\r\nword [2]\r\nend\n\r"
    "Mixed 2\nlong count\nword kind\nstring\nalign2\nreal\n"
    "choice kind\ncase 1\nskip 2\nendcase\ncase 2\nword\nrepeat count Pair\nendcase\nendchoice\n"
    "repeat nobody Pair\ntimes 3 Nothing\ntimes 1 Pair\nend\n";

TEST_F(SwapTemplates, WalkFollowsCountsAndChoicesWithinItsBounds) {
    WriteFile("ByteSwap.TXT", kTemplateText);
    ASSERT_EQ(LoadSwapTemplates(0), kNoError);

    // Kind 1 has a string of 2, a filler byte for align2, a 10-byte real and 2 skipped bytes. Kind
    // 3 matches no case. Kind 2 has a word and then as many Pairs as count says, here 2.
    for (const std::string middle : {"<0001> 024142 ff *10 *2", "<0003> 0141 *10",
                                     "<0002> 0141 *10 <0909> <0102> <0304> <0506> <0708>"}) {
        const Sample sample("<00000002> " + middle + " <0a0b> <0c0d> *2");
        ExpectBothWays(sample, [](SwapDirection direction, MutableByteSpan data) {
            const SwapResult result = direction == SwapDirection::ToMemory
                                          ? SwapBlockToNative(2, data)
                                          : SwapBlockToFileOrderByName("Mixed", data);
            EXPECT_EQ(result.error, kNoError);
            // The last 2 bytes lie beyond the template. For kind 1 the walk takes 4 + 2 + 3 + 1 +
            // 10 + 2 + 4 = 26 of 28.
            EXPECT_EQ(result.consumed, data.size() - 2);
        });
    }

    std::string data = Hex("010203");
    EXPECT_EQ(SwapBlockToNative(1, BytesOf(data), kNativeOrder).error, kNoError);
    // An unknown template number is no error and changes nothing.
    EXPECT_EQ(SwapBlockToNative(99, BytesOf(data)).error, kNoError);
    // Pair needs 4 bytes and has 3: the first word is swapped, the second does not fit, and the
    // first stays swapped.
    EXPECT_EQ(SwapBlockToNative(1, BytesOf(data)).error, kSwapOverrun);
    EXPECT_EQ(data, Hex("020103"));
}

TEST_F(SwapTemplates, TheTextFileGoesOnlyOnceItIsStored) {
    FaultyFileSystem disk;
    WriteFile("ByteSwap.TXT", kTemplateText);
    toolbox::CreateResourceFile("own.RSR");
    const ResourceFileRef file = toolbox::OpenResourceFile("own.RSR");

    // Writes fail from the first one on, so the templates cannot be stored in own.RSR. Loading
    // still succeeds, but the text has to stay as the lasting copy.
    disk.FailFromNth(1, FileOperations::Writes, kDiskFull);
    EXPECT_EQ(LoadSwapTemplates(0), kNoError);
    EXPECT_TRUE(host::Exists(HostPath("ByteSwap.TXT")));

    disk.StopFailing();
    EXPECT_EQ(LoadSwapTemplates(0), kNoError);
    EXPECT_FALSE(host::Exists(HostPath("ByteSwap.TXT")));

    toolbox::CloseResourceFile(file);
    toolbox::OpenResourceFile("own.RSR");
    // With the text gone, this load depends on what was stored in own.RSR; the 4 bytes consumed
    // below are the two words of Pair.
    EXPECT_EQ(LoadSwapTemplates(0), kNoError);
    std::string data(4, 0);
    EXPECT_EQ(SwapBlockByName("Pair", BytesOf(data)).consumed, 4u);
}

}  // namespace
}  // namespace kz::test
