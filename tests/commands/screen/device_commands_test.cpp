/*
 * Runs methods that use the clipboard, mouse, keys, system strings, fonts, posted events and text
 * conversions, and compares what they return with literals. Mouse and key input is scripted on a
 * simulated host and has to be played before a method can see it. Events travel through a second
 * process that collects them for the test. The clipboard, the mouse button setting and the current
 * process are shared state, so steps depend on those before them, and the tests reset what they
 * switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/variables/variable_access.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/windows.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "web/server/web_connection.h"

namespace kz {
namespace {

// The clipboard, the mouse, posted events and the conversions of texts, as methods use them.
class DeviceCommands : public test::LanguageTest {
protected:
    // Clearing the clipboard makes its first contents known. ShowFlag turns a Boolean into text,
    // so that several can be joined into one expected string.
    DeviceCommands() {
        ResizeScreen(1024, 768);
        toolbox::InitializeWindows();
        static_cast<void>(toolbox::ClearScrap());
        DefineMethod("ShowFlag", "If ($1)\n$0 := \"True\"\nElse\n$0 := \"False\"\nEndIf");
    }

    // Lets the host take the scripted input.
    static void PlayScript() {
        while (!test::user::IsFinished()) static_cast<void>(win32::GetCursorPos());
    }

    // The bytes are taken as they are, so the caller supplies the trailer too.
    static void SetPicture(std::string_view name, const std::vector<uint8_t>& bytes) {
        Handle picture = toolbox::NewHandle(static_cast<int32_t>(bytes.size()));
        std::ranges::copy(bytes, HandleBytes(picture).begin());
        SetProcessVariableValue(name, OwnedValue::OfPicture(picture));
    }
    static std::vector<uint8_t> Bytes(std::string_view name) {
        const ValueCell& value = GetProcessVariableValue(name);
        if (value.block.handle.Get() == nullptr) return {};
        const ByteSpan bytes = HandleBytes(value.block.handle.Get());
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(DeviceCommands, TheClipboardHoldsTextsDataAndPictures) {
    // The rows share the clipboard and the variables b and c. A size of -102 means that the type
    // is absent. In the third row the second ABCD replaces everything, so its 2 bytes and the -102
    // for TEXT add up to -100. The short type yields size 0 and leaves ABCD in place for the row
    // after it. A failed GetClipboardData empties c, which held two bytes.
    ExpectRuns({
        {"SetClipboardText(\"caf\u00e9\")\n$t := GetClipboardText\n"
         "$0 := ConvertToText(OK) + $t + ConvertToText(ClipboardDataSize(\"TEXT\"))",
         "1caf\u00e94"},
        // Data of a type that is there already replaces everything.
        {"DeclareBlob(b)\nTextToBlob(\"xy\"; b; 3)\nAppendClipboardData(\"ABCD\"; b)\n"
         "AppendClipboardData(\"TEXT\"; b)\n$0 := ConvertToText(OK) + "
         "ConvertToText(ClipboardDataSize(\"ABCD\")) + \" \" + GetClipboardText",
         "1-102 xy"},
        {"AppendClipboardData(\"ABCD\"; b)\nAppendClipboardData(\"ABCD\"; b)\n"
         "$0 := ClipboardDataSize(\"ABCD\") + "
         "ClipboardDataSize(\"TEXT\")",
         "-100"},
        // A type shorter than four characters names nothing.
        {"AppendClipboardData(\"AB\"; b)\n$0 := ConvertToText(OK) + "
         "ConvertToText(ClipboardDataSize(\"AB\"))",
         "00"},
        {"DeclareBlob(c)\nGetClipboardData(\"ABCD\"; c)\n$0 := ConvertToText(OK) + BlobToText(c; "
         "3)",
         "1xy"},
        {"ClearClipboard\nGetClipboardData(\"ABCD\"; c)\n$0 := ConvertToText(OK) + "
         "ConvertToText(BlobSize(c))",
         "00"},
        {"$t := GetClipboardText\n$0 := ConvertToText(OK) + $t", "0"},
    });

    // A picture goes without its trailer and comes back with a zero one.
    SetPicture("p", {1, 2, 3, 4, 9, 9, 9, 9, 9, 9});
    // Ten bytes less the six of the trailer leave 4, shown after the OK of 1.
    EXPECT_EQ(RunMethod("SetClipboardPicture(p)\n$0 := ConvertToText(OK) + "
                        "ConvertToText(ClipboardDataSize(\"PICT\"))"),
              "14");
    EXPECT_EQ(RunMethod("GetClipboardPicture(q)\n$0 := OK"), "1");
    EXPECT_EQ(Bytes("q"), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));
    SetPicture("p", {});
    // An empty picture fails, yet the picture put there before is gone as well.
    EXPECT_EQ(RunMethod("SetClipboardPicture(p)\n$0 := ConvertToText(OK) + "
                        "ConvertToText(ClipboardDataSize(\"PICT\"))"),
              "0-102");
    EXPECT_EQ(RunMethod("GetClipboardPicture(q)\n$0 := OK"), "0");
    EXPECT_TRUE(Bytes("q").empty());

    // A text longer than a text value holds is not taken.
    const std::string longText(32001, 'a');
    ASSERT_EQ(
        toolbox::PutScrap("TEXT"_code, ByteSpan(reinterpret_cast<const uint8_t*>(longText.data()),
                                                longText.size())),
        kNoError);
    EXPECT_EQ(RunMethod("$t := GetClipboardText\n$0 := ConvertToText(OK) + "
                        "ConvertToText(MeasureText($t))"),
              "00");
}

TEST_F(DeviceCommands, TheMouseButtonsCountThePrimaryOneFirst) {
    // The control key makes the scripted press one of the secondary button, and swapping exchanges
    // the two, so control with swapped buttons counts as 1 again.
    const struct {
        EventModifiers button;
        bool swapped;
        const char* expected;
    } cases[] = {
        {0, false, "1"},
        {kControlKey, false, "2"},
        {kControlKey, true, "1"},
        {0, true, "2"},
    };
    for (const auto& [button, swapped, expected] : cases) {
        win32::SwapMouseButton(swapped);
        // Point takes the vertical coordinate first, hence "200 120" for horizontal and vertical
        // below.
        test::user::Press(Point(120, 200), button);
        PlayScript();
        EXPECT_EQ(RunMethod("$h := 0\n$v := 0\n$b := 0\nGetMouse($h; $v; $b; *)\n"
                            "$0 := ConvertToText($h) + \" \" + ConvertToText($v) + \" \" + "
                            "ConvertToText($b)"),
                  std::string("200 120 ") + expected)
            << swapped;
        test::user::Release(Point(120, 200), button);
        PlayScript();
        // Starting from 9 shows that GetMouse itself writes the 0.
        EXPECT_EQ(RunMethod("$b := 9\nGetMouse($h; $v; $b; *)\n$0 := $b"), "0");
    }
    win32::SwapMouseButton(false);

    // The modifier keys, as the key map has them while they are held.
    test::user::Press(Point(10, 10), kShiftKey | kCommandKey);
    PlayScript();
    EXPECT_EQ(
        RunMethod("$0 := ShowFlag(ShiftDown) + ShowFlag(IsCommandDown) + "
                  "ShowFlag(IsCommandKeyDown) + ShowFlag(IsOptionDown) + ShowFlag(ControlDown)"),
        "TrueTrueTrueFalseFalse");
    test::user::Release(Point(10, 10), kShiftKey | kCommandKey);
    PlayScript();
    EXPECT_EQ(RunMethod("$0 := ShowFlag(ShiftDown)"), "False");
}

TEST_F(DeviceCommands, SystemStringsFontsAndSquareRoots) {
    // Numbers outside the system strings give an empty text and OK 0. An unknown font name leads
    // to font 0, and the first listed font has to survive the way from name to number and back.
    ExpectRuns({
        {"$t := GetSystemString(375)\n$0 := ConvertToText(OK) + $t", "1NewList"},
        {"$t := GetSystemString(0)\n$0 := ConvertToText(OK) + $t", "0"},
        {"$t := GetSystemString(99999)\n$0 := ConvertToText(OK) + $t", "0"},
        {"$0 := SquareRoot(6.25)", "2.5"},
        {"$0 := FontNumber(FontName(FontNumber(\"Nothing at all\")))", "0"},
        {"DeclareTextArray(f; 0)\nFontList(f)\n$0 := ShowFlag(CountArrayElements(f) > 0) + "
         "ShowFlag(FontName(FontNumber(f{1})) = f{1})",
         "TrueTrue"},
    });
}

TEST_F(DeviceCommands, EventsArePostedToTheProcessNamed) {
    std::vector<EventRecord> taken;
    const ProcessNumber listener = StartProcess([&] {
        // Ends the process after the third event, which is what RunUntilEnded waits for.
        while (taken.size() < 3) {
            EventRecord event;
            if (WaitNextProcessEvent(kKeyDownMask | kMouseDownMask | kKeyUpMask, event))
                taken.push_back(event);
        }
    });
    SetProcessVariableValue("p", OwnedValue::OfLongint(listener));
    // Only the low byte of a key code is kept: 321 is 256 + 65 and arrives as 65. The click gives
    // horizontal before vertical. Process 999 does not exist, and posting to it does not stop the
    // method.
    EXPECT_EQ(RunMethod("PostKey(321; 512; p)\nPostClick(30; 40; p; *)\n"
                        "PostEvent(4; 66; 7; 1; 2; 256; p)\nPostKey(65; 0; 999)\n$0 := 1"),
              "1");
    RunUntilEnded(listener);
    ASSERT_EQ(taken.size(), 3u);
    // what, message, when (for the last), where and modifiers; the record is packed.
    const auto shown = [](const EventRecord& event) {
        return std::to_string(static_cast<int>(event.what)) + " " + std::to_string(event.message) +
               " " + std::to_string(event.where.h) + "," + std::to_string(event.where.v) + " " +
               std::to_string(event.modifiers);
    };
    EXPECT_EQ(shown(taken[0]), "3 65 0,0 512");
    EXPECT_EQ(shown(taken[1]), "1 0 30,40 0");
    EXPECT_EQ(shown(taken[2]), "4 66 1,2 256");
    // EXPECT_EQ takes its arguments by reference, which cannot bind to a packed field, so the
    // value is copied first.
    const uint32_t when = taken[2].when;
    EXPECT_EQ(when, 7u);
}

// The table of the Mac characters that the platform's set lacks, and what they become.
constexpr std::pair<uint8_t, uint8_t> kUnpaired[] = {
    {173, 128}, {176, 129}, {178, 141}, {179, 142}, {182, 143}, {183, 144}, {184, 222},
    {185, 254}, {186, 157}, {189, 166}, {195, 178}, {197, 179}, {198, 185}, {215, 190},
    {218, 189}, {222, 138}, {223, 154}, {240, 173}, {245, 208}, {249, 188}, {250, 221},
    {251, 215}, {253, 158}, {254, 240}, {255, 253},
};

// The table is asked before Unicode, as its characters have no counterpart there: 173 becomes 128
// by the table alone. A 0 stands for no result.
uint8_t ExpectedWindowsByte(uint8_t mac) {
    if (mac < 128) return mac;
    for (const auto& [from, to] : kUnpaired) {
        if (from == mac) return to;
    }
    const std::optional<uint8_t> windows = UnicodeToWindows1252(MacRomanToUnicode(mac));
    return windows.value_or(0);
}

TEST_F(DeviceCommands, TextsConvertBetweenTheCharacterSets) {
    // Every character but the line ends and the ellipsis, which are expanded.
    std::string all;
    std::string expected;
    // Starts at 1 because a zero byte would end the text. Of the 255 values three are left out, so
    // 252 remain.
    for (int mac = 1; mac < 256; ++mac) {
        if (mac == '\r' || mac == '\n' || mac == 201) continue;
        all += static_cast<char>(mac);
        expected += static_cast<char>(ExpectedWindowsByte(static_cast<uint8_t>(mac)));
    }
    SetProcessVariableValue("t", OwnedValue::OfText(all + "\r\311"));
    // The carriage return becomes two characters and the ellipsis, octal 311 or 201, three dots:
    // 252 + 5 is 257.
    EXPECT_EQ(RunMethod("w := MacToWindowsText(t)\n$0 := MeasureText(w)"),
              std::to_string(all.size() + 5));
    const std::string windows(GetValueCellText(GetProcessVariableValue("w")));
    EXPECT_EQ(windows, expected + "\r\n...");
    EXPECT_EQ(RunMethod("m := WindowsToMacText(w)\n$0 := 1"), "1");
    // The way back restores the single line end but not the ellipsis, whose dots stay three
    // characters.
    EXPECT_EQ(std::string(GetValueCellText(GetProcessVariableValue("m"))), all + "\r...");

    // A text made three times as long by its line ends is cut to the longest result.
    std::string lines;
    // Each pair would grow from two characters to five, 80000 in all.
    for (int i = 0; i < 16000; ++i) lines += "\r\311";
    SetProcessVariableValue("u", OwnedValue::OfText(lines));
    EXPECT_EQ(RunMethod("$0 := ConvertToText(MeasureText(u)) + \" \" + "
                        "ConvertToText(MeasureText(MacToWindowsText(u)))"),
              "32000 32000");
    // Texts for a browser go through the serving process's maps, but for the two-byte sets.
    CurrentProcess->isWebProcess = true;
    CurrentProcess->web->charset = 0;
    // In Mac Roman 0x8E is é and 0xE9 is È, so the mapped byte shows as È when the result is read
    // as Mac text. The second map undoes the first.
    CurrentProcess->web->outMap[0x8E] = 0xE9;
    CurrentProcess->web->inMap[0xE9] = 0x8E;
    EXPECT_EQ(RunMethod("$0 := MacToWebText(\"caf\u00e9\")"), "caf\u00c8");
    EXPECT_EQ(RunMethod("$0 := WebToMacText(\"caf\u00c8\")"), "caf\u00e9");
    CurrentProcess->web->charset = 1;
    EXPECT_EQ(RunMethod("$0 := MacToWebText(\"caf\u00e9\")"), "caf\u00e9");
    // Reset so that the conversion below does not go through the web maps.
    CurrentProcess->isWebProcess = false;

    // The platform's text ends at its first zero byte.
    EXPECT_EQ(RunMethod("$0 := WindowsToMacText(\"ab\" + MakeCharacter(0) + \"cd\")"), "ab");
}

}  // namespace
}  // namespace kz
