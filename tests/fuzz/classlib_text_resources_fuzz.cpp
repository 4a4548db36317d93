/*
 * Feeds damaged resource bytes to a styled text pane and to the menu bar reader, and checks what
 * must hold whatever those bytes are. The first target stores one input under two resource types
 * in a resource file built in memory, and the pane loads each in turn. The second compares the
 * number of menu ids returned with the number the input has room for.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "fuzz/fuzzer.h"
#include "platform/toolbox/text_styles.h"
#include "ui/classlib/menus/menu_bar.h"
#include "ui/classlib/panes/container_pane.h"
#include "ui/classlib/text/help_text.h"
#include "ui/classlib/text/styled_text_pane.h"

namespace kz::test {
namespace {

ByteVector HelpSeed() {
    const StyleRuns styles{{.start = 0, .style = {.font = 1, .face = kBoldFace, .size = 9}},
                           {.start = 4, .style = {.font = 2, .face = kItalicFace, .size = 12}}};
    return WriteHelpTextStream(
        {.text = "Some help text", .styles = styles, .selection = std::make_pair(2, 5)});
}

// A flat image: text "Flat", one run of style 0, one style.
ByteVector FlatSeed() {
    ByteWriter writer(kNativeOrder);
    writer.U32(0x00010000);
    writer.I32(4);
    writer.Bytes(AsBytes("Flat"));
    // Each length counts the bytes after it: 28 covers the run block, 2 + 2 + 16 + 2 + 2 + 2 + 2,
    // and 18 the style block that follows. A field added to either block must be added to its
    // length. The second run entry, at 4, marks the end of the four-byte text.
    writer.I32(28);
    writer.I16(1);
    writer.I16(1);
    writer.Zeros(16);
    writer.I16(0);
    writer.I16(0);
    writer.I16(4);
    writer.I16(0);
    writer.I32(18);
    writer.I16(1);
    writer.I16(12);
    writer.I16(9);
    writer.I16(1);
    writer.U8(kBoldFace);
    writer.U8(0);
    writer.I16(9);
    writer.Zeros(6);
    return writer.Take();
}

// The same bytes as a help resource of either form, and as the styles of a 'TEXT': whatever they
// hold, the pane keeps a text within its limit and a selection inside it.
TEST(ClassLibraryTextResourcesFuzz, HelpAndStyleResources) {
    const ByteVector scrap = EncodeStyleScrap(
        {{.start = 0, .style = {.font = 1, .size = 10}}, {.start = 3, .style = {.size = 20}}});
    Fuzz("classlib_styled_text", {HelpSeed(), FlatSeed(), scrap}, [](ByteSpan input) {
        Handle image = HandleManager::NewEmptyHandle();
        {
            // The file and the pane live in this inner block so that both are gone before the
            // handle beneath them is disposed.
            PackedResourceFile resources(image, PackedImage::Create);
            const auto size = static_cast<int32_t>(input.size());
            ASSERT_EQ(resources.AddResource("KZHE"_code, 1, nullptr, input.data(), size), 1);
            ASSERT_EQ(resources.AddResource("styl"_code, 1, nullptr, input.data(), size), 1);
            ASSERT_EQ(resources.AddResource("TEXT"_code, 1, nullptr, "Some text", 9), 1);
            StyledTextPane pane(nullptr, StyledTextFlags{.userFlagA = true});
            // One pane takes both loads, so the second starts from whatever the first left behind.
            for (const FourCharCode type : {"KZHE"_code, "styl"_code}) {
                pane.LoadText(resources, type, 1, nullptr);
                const int32_t length = pane.GetTextLength(TextScope::All);
                EXPECT_LE(length, kMaxStyledTextLength);
                int32_t start = 0;
                int32_t end = 0;
                pane.GetSelection(start, end);
                EXPECT_LE(0, start);
                EXPECT_LE(start, end);
                EXPECT_LE(end, length);
                static_cast<void>(pane.GetTextFace(0, length));
            }
        }
        HandleManager::DisposeHandle(image);
    });
}

// A damaged 'XMBR' names no more menus than it holds ids for.
TEST(ClassLibraryTextResourcesFuzz, MenuBarResources) {
    Fuzz("classlib_menu_bars", {WriteMenuBarResource({300, 301, 302}, kNativeOrder)},
         [](ByteSpan input) {
             const std::vector<int16_t> ids = ReadMenuBarResource(input, kNativeOrder);
             // Ids take two bytes each after the first 66, so three ids need 72 bytes and 67 bytes
             // hold none. Shorter inputs are handled apart because the unsigned subtraction would
             // wrap to a huge count.
             const size_t held = input.size() < 66 ? 0 : (input.size() - 66) / 2;
             EXPECT_LE(ids.size(), held);
         });
}

}  // namespace
}  // namespace kz::test
