/*
 * Converts resources whose layouts hold counts, names and nested lists, by walking through them
 * once. The routines move the ByteSwapper forward field by field: numbers are swapped, bytes
 * without an order are skipped, and the counts met on the way say how often the next part repeats.
 * The swapper carries the direction, so the same walk serves reading and writing. Where a size is
 * checked, a mismatch either leaves the entries as they are or marks the data as failed.
 */
#include "shell/resources/swap/layouts.h"

#include "shell/resources/scrambling.h"
#include "shell/resources/swap_templates.h"

namespace kz {
namespace {

constexpr size_t kNameFieldSize = sizeof(PString31);

// Entries of `size` bytes that start with a name and one number.
void SwapNamedEntries(ByteSwapper& list, int count, size_t size) {
    // The count comes from the data and may be wrong, so the entries must fill the rest exactly:
    // two styles of 238 bytes need 476. Otherwise they stay as they are.
    if (list.Remaining() != count * size) return;
    list.Repeat(count, [&] {
        list.Skip(kNameFieldSize);
        list.Word();
        list.Skip(size - kNameFieldSize - sizeof(int16_t));
    });
}

void SwapUsersAndGroups(ByteSwapper& data) {
    constexpr uint16_t kLongRecordsMarker = 0xA0A0;
    constexpr int kUserTemplate = 38, kShortUserTemplate = 107, kGroupTemplate = 40;
    constexpr size_t kUserSize = 112, kShortUserSize = 96, kEmptyGroupSize = 38;

    // Both bytes of the marker are the same, so it is recognised in either order.
    const bool hasLongRecords = data.Peek<uint16_t>() == kLongRecordsMarker;
    if (hasLongRecords) data.Word();
    const int userCount = data.Word();
    const int groupCount = data.Word();
    data.Repeat(userCount, [&] {
        hasLongRecords ? SwapRecord(data, kUserTemplate, kUserSize)
                       : SwapRecord(data, kShortUserTemplate, kShortUserSize);
    });
    data.Repeat(groupCount, [&] {
        // The number of members stands both before the name and after it.
        const auto members = data.Peek<uint16_t>();
        if (members != data.Peek<uint16_t>(sizeof members + kNameFieldSize)) return data.Fail();
        // The count, once both copies agree, sets the length of the record: with 3 members it is
        // 38 + 6 = 44 bytes.
        SwapRecord(data, kGroupTemplate, kEmptyGroupSize + members * sizeof(int16_t));
    });
    if (data.Remaining() != 0) data.Fail();
}

void SwapHelpIndex(ByteSwapper& help) {
    help.Longs(2);
    help.Repeat(help.Word(), [&] {
        help.Long();
        help.Words(8);
    });
    help.Long();
}

void SwapStyledHelpText(ByteSwapper& help) {
    const size_t textLength = help.Value<uint32_t>();
    help.Skip(textLength + textLength % 2);

    const size_t runsLength = help.Value<uint32_t>();
    // Bounded by runsLength, so a wrong run count cannot reach the styles.
    ByteSwapper runs(help.Direction(), help.Skip(runsLength));
    const int runCount = runs.Word();
    const int styleCount = runs.Word();
    runs.Longs(4);
    runs.Words(2 * runCount);

    help.Long();
    help.Repeat(styleCount, [&] {
        help.Words(4);
        help.Skip(2);
        help.Words(4);
    });
}

}  // namespace

void SwapRecord(ByteSwapper& data, int templateNumber, size_t size) {
    // The template sees this record's bytes only, and data moves on by the full size whatever the
    // template covers.
    ByteSwapper record(data.Direction(), data.Skip(size));
    SwapByTemplate(templateNumber, record);
}

void SwapStyleList(ByteSwapper& styles) {
    constexpr size_t kHeaderSize = 4, kStyleSize = 238;
    constexpr int kMostStyles = 255;
    // Peek leaves the bytes alone, so a list that is refused here is not half converted.
    if (styles.Remaining() < kHeaderSize || styles.Peek<uint16_t>() > kMostStyles) return;
    const int count = styles.Word();
    styles.Word();
    SwapNamedEntries(styles, count, kStyleSize);
}

void SwapUserResource(ByteSwapper& users) {
    constexpr size_t kHeaderSize = 6;
    const MutableByteSpan bytes = users.Rest();
    if (bytes.size() < kHeaderSize) return;
    const std::string key = ScramblingKey(KeyUse::UsersAndGroups);
    // The counts can be read only while the bytes are unscrambled. The span was taken before the
    // swapper moved, so the second pass starts at the same byte with the same key and restores the
    // scrambling.
    XorBufferWithKey(bytes, key);
    SwapUsersAndGroups(users);
    XorBufferWithKey(bytes, key);
}

void SwapHelpResource(ByteSwapper& help) {
    // The kind's first byte in memory order.
    const auto layout = static_cast<char>(help.Long());
    layout == 'H' || layout == 'O' ? SwapHelpIndex(help) : SwapStyledHelpText(help);
}

void SwapNameList(ByteSwapper& names) {
    names.Repeat(names.Value<uint32_t>(), [&] {
        names.Long();
        names.Repeat(names.Value<uint32_t>(), [&] {
            names.Word();
            names.Skip(kNameFieldSize);
        });
    });
}

void SwapPictureIndex(ByteSwapper& index) {
    const int count = index.Word();
    if (count > 0) SwapNamedEntries(index, count, kNameFieldSize + sizeof(ResourceId));
}

void SwapFontList(ByteSwapper& fonts) {
    fonts.Repeat(fonts.Word(), [&] {
        fonts.Word();
        fonts.SkipEvenPString();
    });
}

void SwapCommandSyntax(ByteSwapper& syntax) {
    const int32_t commandCount = syntax.Long();
    syntax.Longs(commandCount);
    syntax.Repeat(commandCount, [&] {
        const int parameterCount = syntax.Word();
        syntax.Word();
        syntax.Repeat(parameterCount, [&] {
            syntax.Skip(2);
            syntax.Word();
            syntax.Skip(4);
            syntax.Words(2);
        });
    });
}

void SwapKbnxResource(ByteSwapper& bundle) {
    bundle.Repeat(bundle.Word(), [&] {
        bundle.Long();
        bundle.Words(2);
    });
}

void SwapMitmResource(ByteSwapper& item) {
    item.SkipEvenPString();
    item.SkipEvenPString();
    item.Skip(8);
    item.Words(2);
    // One word more than the count follows: a count of 2 has 3 words after it.
    item.Words(item.Word() + 1);
}

void SwapMmbrResource(ByteSwapper& bar) {
    bar.Word();
    bar.Repeat(bar.Word(), [&] {
        bar.Word();
        bar.SkipEvenPString();
        bar.Words(bar.Word());
    });
}

}  // namespace kz
