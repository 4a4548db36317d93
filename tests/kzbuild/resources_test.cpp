// Runs kzbuild on small sources and reads the result as the engine does.
#include <cstdlib>

#include "platform/graphics/picture/picture.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/resources.h"
#include "support/resource_test.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// Drives the real kzbuild program through the shell. A test puts any extra sources in the folder
// first, then calls Build, which on success opens the resulting resource file so that Built can
// look in it.
class Kzbuild : public ResourceTest {
protected:
    // What kzbuild said about a.yaml and whatever else is in the folder; nothing on success.
    static std::string Build(std::string_view source) {
        WriteFile("a.yaml", source);
        // The cd makes both "." arguments and the messages file relative to the test folder, which
        // is why reported paths begin with "./". The single quotes keep a path with spaces in one
        // piece.
        const std::string command = "cd '" + HostPath("") + "' && '" +
                                    (ProgramFolder() / "kzbuild").string() +
                                    "' resources . . 2> messages";
        const bool succeeded = std::system(command.c_str()) == 0;
        const std::string messages = ReadFile("messages");
        // The exit status and the error output must agree: a failure has to explain itself, and a
        // success has to be silent.
        EXPECT_EQ(succeeded, messages.empty());
        if (succeeded) toolbox::OpenResourceFile(kProgramResourceFileName);
        return messages;
    }

    // Looks only in the current resource file, so the answer depends on which file was opened
    // last.
    static std::string Built(FourCharCode type, ResourceId id) {
        return Contents(toolbox::GetResourceInCurrentFile(type, id));
    }
};

TEST_F(Kzbuild, TextsAndRecords) {
    // This list has the same type and id as the one in a.yaml, so the two are merged. Item 1 is
    // given in both places with the same text, which is accepted; a differing text would be an
    // error.
    WriteFile("b.yaml", "- {kind: string-list, id: 1, items: {4: four, 1: Café}}");
    WriteFile("c.yaml", "{file: Other.RSR, resources: [{kind: string, id: 1, text: other}]}");
    WriteFile("lines.txt", "one\ntwo");
    ASSERT_EQ(Build(R"(
- {kind: string-list, id: 1, name: Words, items: [Café, two]}
- {kind: text, id: 1, from: lines.txt}
- kind: record
  type: mem!
  id: -2
  size: 24
  fields:
    i16 sizes: [1, -2]
    string3 short: ab
    u32 limit @10: 0x01020304
    list16 rows: [{bool shown: true, evenstring title: xy}]
- {kind: record, type: Demo, id: 1, order: big, fields: {code tag: ABCD, point at: [1, 2]}}
- {kind: byte-table, type: TRIC, id: 0, map: {abc: ABC, "éè": E, 0x30: 1}}
- {kind: byte-table, type: TRIC, id: 1, ranks: [aA, "1"]}
)"),
              "");

    // The count is 4, low byte first. Item 3 is given nowhere, so it becomes an empty string, the
    // lone 00 before "four".
    EXPECT_EQ(Contents(toolbox::GetNamedResourceInCurrentFile("STR#"_code, "Words")),
              Hex("0400 044361668e 0374776f 00 04666f7572"));
    EXPECT_EQ(Built("TEXT"_code, 1), "one\rtwo");
    // string3 takes a length byte and three characters, ending at offset 8; two zero bytes then
    // lead up to limit at 10. The list starts with a 16-bit count, evenstring is padded to an even
    // length, and three zeros fill the record to its size of 24.
    EXPECT_EQ(Built("mem!"_code, -2),
              Hex("0100feff 02616200 0000 04030201 0100 01 02787900 000000"));
    EXPECT_EQ(Built("Demo"_code, 1), Hex("41424344 0001 0002"));
    const std::string folding = Built("TRIC"_code, 0);
    // Unmapped bytes stand for themselves, as 'd' does. 0x8E is é in Mac Roman, so keys are
    // converted from UTF-8 before they index the table.
    EXPECT_EQ((std::string{folding['b'], folding['d'], folding[0x8E], folding['0']}), "BdE\1");
    const std::string ranks = Built("TRIC"_code, 1);
    // Later ranks get higher values, characters in one entry share a value, and unlisted bytes
    // fall just below the first rank.
    EXPECT_EQ((std::string{ranks[0xFF], ranks['a'], ranks['A'], ranks['1']}), Hex("fc fd fd fe"));

    // The string from c.yaml went to Other.RSR, so it can't be found until that file is opened and
    // becomes current.
    EXPECT_EQ(Built("STR "_code, 1), "(null)");
    toolbox::OpenResourceFile("Other.RSR");
    EXPECT_EQ(Built("STR "_code, 1), "\5other");
}

TEST_F(Kzbuild, ImagesAndMenusAreReadByTheEngine) {
    // Sixteen rows of sixteen pixels, separated by spaces, with the only '#' at row 1, column 1,
    // counting from zero.
    std::string square;
    for (int row = 0; row < 16; ++row)
        square += row == 1 ? ".#.............. " : "................ ";
    ASSERT_EQ(Build(R"(
- {kind: color-icon, id: 1, colors: {r: "#FF0000"}, scale: 2, pixels: "r_ #."}
- {kind: picture, id: 1, pixels: "#_# ..."}
- {kind: palette, id: 1, colors: ["#102030", [1, 2, 3]]}
- {kind: color-table, id: 1, colors: standard}
- {kind: pattern-list, id: 1, patterns: [[1, 2, 3, 4, 5, 6, 7, 8]]}
- kind: menu
  id: 5
  title: File
  items: [{text: Open, key: O}, "-", {text: Recent, submenu: 9, enabled: false}]
- {kind: cursor, id: 9, hot-spot: [1, 2], pixels: ")" +
                    square + R"("}
- {kind: small-icon, id: 1, pixels: ")" +
                    square + "\"}"),
              "");

    const std::optional<ColorIcon> icon = DecodeColorIcon(AsBytes(Built("cicn"_code, 1)));
    ASSERT_TRUE(icon);
    // Two rows of two pixels at scale 2 give a 4 by 4 icon. Pixel {1, 1} still belongs to the red
    // 'r' block, while {1, 2} falls in the '_' block, which the mask leaves out.
    EXPECT_EQ(icon->Bounds(), Rect(0, 0, 4, 4));
    EXPECT_EQ(icon->pixels.ColorAt({1, 1}), 0xFF0000u);
    EXPECT_EQ(icon->mask.ColorAt({1, 2}), kWhitePixel);

    const std::string picture = Built("PICT"_code, 1);
    EXPECT_TRUE(IsSoundPicture(AsBytes(picture)));
    EXPECT_EQ(PictureFrame(AsBytes(picture)), Rect(0, 0, 2, 3));

    // Entries count from zero, so entry 1 is the second color, the one written as a list.
    EXPECT_EQ(toolbox::GetPaletteEntryColor(toolbox::GetNewPalette(1), 1), (RGBColor{1, 2, 3}));
    EXPECT_EQ(DecodeColorTable(AsBytes(Built("clut"_code, 1)), kNativeOrder),
              *StandardColorTable(8));
    EXPECT_EQ(DecodePatternList(AsBytes(Built("PAT#"_code, 1))).value().at(0).rows[7], 8);
    EXPECT_EQ(toolbox::GetCursor(9)->hotSpot, Point(1, 2));
    EXPECT_EQ(LoadSmallIcon(1).value().ColorAt({1, 1}), kBlackPixel);

    const MenuData menu = DecodeMenu(AsBytes(Built("MENU"_code, 5))).value();
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].key, 'O');
    EXPECT_TRUE(menu.items[1].IsSeparator() && menu.items[2].HasSubmenu());
    EXPECT_FALSE(menu.items[2].enabled);
}

TEST_F(Kzbuild, AMistakeIsReportedWithFileLineAndColumnAndNothingIsWritten) {
    const std::string first = "- {kind: string-list, id: 1, items: [one]}\n";
    const std::pair<const char*, std::string> cases[] = {
        {"- {kind: string, type: STR#, id: 1, text: x}",
         "'STR#' 1 is already defined at ./a.yaml:1:3"},
        {"- {kind: string-list, id: 1, items: [uno]}",
         "item 1 is already defined at ./a.yaml:1:38"},
        {"- {kind: strung, id: 1}", "unknown kind 'strung'"},
        {"- {kind: string, id: 1}", "'text' is missing"},
        {"- {kind: string, id: 1, text: x, nmae: y}", "'nmae' has no meaning here"},
        {"- {kind: string, id: 1, text: x, text: y}", "'text' comes twice"},
        {"- {kind: string, id: 40000, text: x}", "expected a whole number from -32768 to 32767"},
        {"- {kind: string, id: 1, text: Ж}", "the text has a character that Mac Roman lacks"},
        {"- {kind: string, id: 1, text: ]}", "illegal flow end"},
        {"- {kind: record, type: Demo, id: 1, fields: {i32 a: 1, i16 b @2: 1}}",
         "the fields before this take 2 bytes too many"},
        {"- {kind: color-icon, id: 1, pixels: '## #'}", "row 2 is not as long as row 1"},
    };
    for (const auto& [second, reason] : cases) {
        const std::string message = Build(first + second);
        EXPECT_TRUE(message.starts_with("./a.yaml:2:")) << message;
        // "./a.yaml:2:" is 11 characters long, so the search starts at the column number and finds
        // the colon after it. A result above 11 means that the column has at least one digit.
        const size_t column = message.find(':', 11);
        EXPECT_GT(column, 11u) << message;
        EXPECT_EQ(message.substr(column, reason.size() + 2), ": " + reason) << message;
    }
    // Checked after the whole loop, since the cases share one folder and a file left by any of
    // them would still be there.
    EXPECT_FALSE(host::Exists(HostPath(kProgramResourceFileName)));
}

}  // namespace
}  // namespace kz::test
