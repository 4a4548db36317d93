/*
 * Passes data through the clipboard in both directions and checks what each side sees. Put hands
 * over bytes under a four-character type, and Get reads a format back into a handle or reports the
 * refusal with its size. Some tests write the clipboard directly, to stand for data that another
 * program left there.
 */
#include "shell/startup/clipboard_exchange.h"

#include "platform/toolbox/memory.h"
#include "platform/win32/clipboard.h"
#include "support/program_resources.h"

namespace kz {
namespace {

class ClipboardExchangeTest : public testing::Test {
protected:
    // The clipboard outlives a single test, so each one starts by emptying it.
    ClipboardExchangeTest() { win32::EmptyClipboard(); }

    static bool Put(FourCharCode type, std::string_view data) {
        ClipboardExchange exchange{.type = type, .data = AsBytes(data)};
        return ExchangeClipboard(ClipboardRequest::Put, exchange);
    }

    // The data, or the size when it is negative.
    static std::string Get(win32::ClipboardFormat format, FourCharCode type) {
        const OwnedHandle destination(toolbox::NewHandle(0));
        ClipboardExchange exchange{
            .format = format, .type = type, .destination = destination.get()};
        if (!ExchangeClipboard(ClipboardRequest::Get, exchange))
            return "refused " + std::to_string(exchange.size);
        return std::string(AsText(HandleBytes(destination.get())));
    }
};

TEST_F(ClipboardExchangeTest, TextGetsTheLineEndsOfEachSide) {
    ASSERT_TRUE(Put("TEXT"_code, "a\rb\r\n"));
    // The lone return gains a line feed, the pair already there is not doubled, and a closing zero
    // byte is added: seven bytes in all.
    EXPECT_EQ(AsText(*win32::GetClipboardData(win32::kTextFormat)),
              std::string_view("a\r\nb\r\n\0", 7));
    win32::SetClipboardData(win32::kTextFormat, AsBytes(std::string_view("x\r\ny\0", 5)));
    EXPECT_EQ(Get(win32::kTextFormat, "TEXT"_code), "x\ry");
}

TEST_F(ClipboardExchangeTest, OtherTypesTravelInAPrivateFormatOfTheirOwn) {
    ASSERT_TRUE(Put("styl"_code, "abc"));
    // The second put replaces the first, so the read below finds four bytes and not three.
    ASSERT_TRUE(Put("styl"_code, "abcd"));
    const win32::ClipboardFormat format = FormatForType("styl"_code);
    EXPECT_EQ(format, win32::RegisterClipboardFormat("MAC styl"));
    EXPECT_EQ(TypeForFormat(format), "styl"_code);
    EXPECT_EQ(Get(format, "styl"_code), "abcd");
    // Asked as another type, the format is not this one's to answer.
    EXPECT_EQ(Get(format, "TEXT"_code), "refused 0");
}

TEST_F(ClipboardExchangeTest, ABlockThatIsShorterThanItsSizeSaysIsRefused) {
    const win32::ClipboardFormat format = RegisterScrapType("zzzz"_code);
    // A block starts with its length in four bytes, lowest first. A length of 2 before three bytes
    // drops the surplus one, while 100 before three bytes, or a block too short to hold the
    // length, is refused.
    const struct {
        ByteVector block;
        std::string expected;
    } cases[] = {
        {{3, 0, 0, 0, 'x', 'y', 'z'}, "xyz"},
        {{2, 0, 0, 0, 'x', 'y', 'z'}, "xy"},
        {{100, 0, 0, 0, 'x', 'y', 'z'}, "refused -102"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 'x'}, "refused -102"},
        {{1, 0}, "refused -102"},
    };
    for (const auto& [block, expected] : cases) {
        win32::SetClipboardData(format, block);
        EXPECT_EQ(Get(format, "zzzz"_code), expected);
    }
}

}  // namespace
}  // namespace kz
