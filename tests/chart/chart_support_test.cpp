// The chart's small routines: texts and numbers, colours and bits, memory calls, print rectangles
// and the texts of its error messages.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart/chart_results.h"
#include "chart/document/chart_globals.h"
#include "chart/support/chart_defaults.h"
#include "chart/support/chart_dialogs.h"
#include "chart/support/chart_platform.h"
#include "chart/support/chart_text.h"
#include "chart/support/checked_memory.h"
#include "chart_engine_fake.h"
#include "platform/byte_io.h"
#include "platform/result_code.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

// A package whose decimal point is a comma.
class CommaGlobals : public ::testing::Test {
protected:
    void SetUp() override {
        globals.decimalPoint = ',';
        // The text routines find the decimal point through the current globals, not through an
        // argument. TearDown takes the pointer back before the fixture's globals go away.
        SetCurrentGlobals(&globals);
    }
    void TearDown() override { SetCurrentGlobals(nullptr); }
    ChartGlobals globals;
};

TEST_F(CommaGlobals, NumbersUseThePackagesDecimalPoint) {
    EXPECT_EQ(ChartRealToText(3.5, 2), "3,50");
    const struct {
        const char* text;
        const char* trimmed;
    } trims[] = {{"12,500", "12,5"}, {"12,000", "12"}, {"1200", "1200"}, {"0,0", "0"}};
    for (const auto& [text, trimmed] : trims) {
        std::string value = text;
        TrimFraction(value);
        EXPECT_EQ(value, trimmed) << text;
    }
    double value = 0;
    // Text after the number is passed over, but a text that has no number in it is refused.
    EXPECT_TRUE(ChartTextToReal("12,5 kg", value));
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_FALSE(ChartTextToReal("kg", value));
    // The text stops at 15 characters although 20 is passed.
    EXPECT_EQ(RealToShortText(1.0 / 3.0, 20).size(), 15u);
}

TEST(ChartText, FindAndChangeTexts) {
    // Positions count from 1, which leaves 0 free to mean not found: "ab" starts at the third
    // character of "xxab".
    EXPECT_EQ(FindText("ab", "xxab"), 3);
    EXPECT_EQ(FindText("abc", "ab"), 0);
    EXPECT_EQ(FindText("q", "ab"), 0);
    EXPECT_EQ(CopyPStringLimited("engine", 0), "");
    EXPECT_EQ(CopyPStringLimited("engine", 3), "eng");
    std::string text = "total ^0 of ^0";
    ReplaceFirst("^0", "12", text);
    EXPECT_EQ(text, "total 12 of ^0");
    std::string full(250, 'a');
    // Texts are held to 255 characters. From 250, five of the ten characters fit, "01234", and the
    // rest are dropped without an error. The text is then full, so the 'z' is dropped as well and
    // '4' stays the last.
    AppendText(full, "0123456789");
    EXPECT_EQ(full.size(), 255u);
    AppendChar(full, 'z');
    EXPECT_EQ(full.back(), '4');
    // Unlike FindText, this counts from 0 and answers -1 for nothing found. The number is how many
    // characters are looked at: 'c' at index 2 is seen within three characters and missed within
    // two.
    EXPECT_EQ(FindChar('c', 3, "abc"), 2);
    EXPECT_EQ(FindChar('c', 2, "abc"), -1);
}

TEST(ChartText, TextHandles) {
    Handle handle = nullptr;
    // A null handle is made on the first call and used again for the longer text. Setting an empty
    // text gets rid of the handle and nulls the variable, which is why the test has nothing to
    // dispose of at its end.
    ASSERT_EQ(SetTextHandle("abc", handle), kNoError);
    EXPECT_EQ(TextFromHandle(handle), "abc");
    ASSERT_EQ(SetTextHandle("abcdef", handle), kNoError);
    EXPECT_EQ(TextFromHandle(handle).substr(0, 6), "abcdef");
    ASSERT_EQ(SetTextHandle("", handle), kNoError);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(TextFromHandle(nullptr), "");
}

TEST(ChartNumbers, RoundingToMultiplesAndFixedValues) {
    const struct {
        int32_t value, step, expected;
    } multiples[] = {{7, 10, 10},  {5, 10, 0},   {-7, 10, -10},
                     {15, 10, 10}, {16, 10, 20}, {-5, 10, 0}};
    for (const auto& [value, step, expected] : multiples) {
        EXPECT_EQ(RoundToMultiple(value, step), expected) << value << " by " << step;
    }
    const struct {
        double value;
        int32_t expected;
    } fixed[] = {{1.5, 2}, {1.25, 1}, {-1.5, -2}, {-1.25, -1}, {0.5, 1}};
    for (const auto& [value, expected] : fixed) {
        // Multiplying by 65536 makes a number with 16 bits of fraction: 1.25 becomes 81920, which
        // rounds to 1.
        EXPECT_EQ(FixedRound(static_cast<int32_t>(value * 65536)), expected) << value;
    }
}

// The size does not grow steadily with the height: 24 gives 18 but 25 gives 14. A new height
// therefore cannot be judged from its neighbours. A negative height counts by its magnitude, so
// -13 gives the same 9 as 13.
TEST(ChartDefaults, MenuTextSizeFollowsTheInterfaceFont) {
    const struct {
        int height, size;
    } sizes[] = {{8, 6},   {9, 7},   {10, 7},  {12, 9}, {13, 9}, {16, 12},
                 {17, 12}, {24, 18}, {25, 14}, {7, 4},  {-13, 9}};
    for (const auto& [height, size] : sizes) EXPECT_EQ(MenuTextSize(height), size) << height;
}

TEST(ChartColours, ClassicConstantsAndPackedColours) {
    EXPECT_EQ(ClassicFromRGB({0, 32768, 4528}), 341);
    // Colours have to match a constant exactly; one step away from black there is none, and the
    // answer is 0.
    EXPECT_EQ(ClassicFromRGB({1, 1, 1}), 0);
    EXPECT_EQ(ClassicFromRGB({0, 0, 0}), 33);
    EXPECT_EQ(ClassicFromRGB({65535, 65535, 65535}), 30);
    RGBColor colour;
    RGBFromClassic(69, colour);
    EXPECT_EQ(colour.red, 64512);
    EXPECT_EQ(colour.blue, 1327);
    // The variable still holds the colour of 69 at this point. For 70 it is set to black rather
    // than left alone, which the constant 33 shows.
    RGBFromClassic(70, colour);
    EXPECT_EQ(ClassicFromRGB(colour), 33);
    // Packing keeps the high byte of every channel and leaves the lowest byte zero: 0x1234 becomes
    // 0x12. Unpacking repeats the byte, so 0x12 comes back as 0x1212 and the low half of the
    // original is lost, while 0xFFFF survives the trip whole.
    EXPECT_EQ(PackedFromColour({0x1234, 0xABCD, 0xFFFF}), 0x12ABFF00u);
    ColourFromPacked(0x12ABFF00u, colour);
    EXPECT_EQ(colour.red, 0x1212);
    EXPECT_EQ(colour.green, 0xABAB);
    EXPECT_EQ(colour.blue, 0xFFFF);
}

TEST(ChartDevices, ColourCountsAndPrintRectangles) {
    const ScreenDevice eightBit{{0, 0, 10, 10}, 8};
    const ScreenDevice full{{0, 0, 10, 10}, 32};
    // Eight bits give 256 colours. For 32 bits the count would not fit the signed result, so the
    // largest value stands for it. No device counts as two colours.
    EXPECT_EQ(DeviceColourCount(&eightBit), 256);
    EXPECT_EQ(DeviceColourCount(&full), 0x7FFFFFFF);
    EXPECT_EQ(DeviceColourCount(nullptr), 2);

    OwnedHandle record(toolbox::NewHandleClear(kPrintRecordSize));
    PrintRecordFields fields;
    fields.verticalResolution = fields.horizontalResolution = 300;
    fields.page = {0, 0, 3300, 2550};
    fields.paper = {-75, -75, 3375, 2625};
    ASSERT_TRUE(WritePrintRecord(record.get(), fields));
    Rect rect;
    // Converts from the printer's 300 dots an inch to 72: 3300 * 72 / 300 is 792 and 2550 * 72 /
    // 300 is 612. The paper starts at -75, which becomes -18, since it reaches out beyond the
    // printable page on all sides.
    PageRect72(rect, record.get());
    EXPECT_EQ(rect, (Rect{0, 0, 792, 612}));
    PaperRect72(rect, record.get());
    EXPECT_EQ(rect, (Rect{-18, -18, 810, 630}));
    // Without a record a fixed page of 756 by 576 is used, so callers get a usable size in that
    // case too.
    PageRect72(rect, nullptr);
    EXPECT_EQ(rect, (Rect{0, 0, 756, 576}));
    int32_t width = 0;
    int32_t height = 0;
    PageSize72(width, height, nullptr);
    // The size comes as fixed numbers with 16 bits of fraction, hence the shift. Width is the
    // right edge, 576, and height the bottom, 756, the reverse of their order in the rectangle.
    EXPECT_EQ(width, 576 << 16);
    EXPECT_EQ(height, 756 << 16);
}

TEST(ChartHandles, BytesInsideHandles) {
    OwnedHandle handle(toolbox::CopyPointerToHandle("abcdef", 6));
    // The first number is an offset from 0 and the second a count, so "bc" goes from "abcdef".
    ASSERT_EQ(DeleteHandleBytes(handle.get(), 1, 2), kNoError);
    EXPECT_EQ(TextFromHandle(handle.get()), "adef");
    ASSERT_EQ(InsertHandleBytes(handle.get(), 1, 2), kNoError);
    EXPECT_EQ(toolbox::GetHandleSize(handle.get()), 6);
    // The two new bytes at offsets 1 and 2 have no promised contents, so the comparison starts
    // behind them.
    EXPECT_EQ(TextFromHandle(handle.get()).substr(3), "def");
    ASSERT_EQ(SetHandleSizeCleared(handle.get(), 9), kNoError);
    EXPECT_EQ(HandleBytes(handle.get())[8], 0);
    Handle counted = nullptr;
    ASSERT_EQ(NewCountedArray(3, counted), kNoError);
    // A counted array takes four bytes ahead of its items and two for each item: 10 bytes for
    // three and 14 for five.
    EXPECT_EQ(toolbox::GetHandleSize(counted), 4 + 3 * 2);
    ASSERT_EQ(SetCountedArrayCount(5, counted), kNoError);
    EXPECT_EQ(toolbox::GetHandleSize(counted), 4 + 5 * 2);
    // This one is a plain handle and has to be disposed of by hand; the other belongs to an
    // OwnedHandle.
    ChartDisposeHandle(counted);
}

TEST(ChartCheckedMemory, TheChartsBlocksStayLockedAndBadArgumentsDoNothing) {
    const Handle made = ChartNewHandle(16);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(ChartHandleLocked(made));
    ChartUnlockHandle(made);
    EXPECT_FALSE(ChartHandleLocked(made));
    // The handle was unlocked just before, so this shows that a change of size locks it again,
    // besides changing the size.
    ChartSetHandleSize(made, 32);
    EXPECT_TRUE(ChartHandleLocked(made));
    EXPECT_EQ(toolbox::GetHandleSize(made), 32);
    Handle copy = made;
    // The variable passed in is replaced by the copy. The original lives on under `made`, and both
    // need their own disposal.
    ASSERT_EQ(ChartHandToHand(copy), kNoError);
    EXPECT_NE(copy, made);
    ChartDisposeHandle(copy);
    ChartDisposeHandle(made);
    EXPECT_FALSE(ChartHandleValid(made));
    ChartDisposeHandle(made);  // a second time is ignored

    Handle none = nullptr;
    EXPECT_EQ(ChartHandToHand(none), kNotAHandle);
    EXPECT_EQ(none, nullptr);
    char from[4] = {1, 2, 3, 4};
    char to[4] = {};
    // A count of zero and a null source both leave the target alone. The call with good arguments
    // follows, so that the zero in the target is known to come from the refusal and not from a
    // routine that does nothing.
    ChartMoveBytes(from, to, 0);
    ChartMoveBytes(nullptr, to, 4);
    EXPECT_EQ(to[0], 0);
    ChartMoveBytes(from, to, 4);
    EXPECT_EQ(to[3], 4);
}

// Texts from string lists of a resource file of the test's own.
class ChartMessages : public ::testing::Test {
protected:
    // The program's resources come first and the test's own file is opened after them, so that
    // lists added to it are found ahead of the program's. The folder is emptied to start without
    // the file of an earlier run, and made the default because the file is named without a path.
    void SetUp() override {
        test::UseProgramResources();
        const std::filesystem::path folder = test::ScratchFolder() / "chart_messages";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_EQ(SetDefaultFolder(folder), kNoError);
        toolbox::CreateResourceFile("messages.rsrc");
        file_ = toolbox::OpenResourceFile("messages.rsrc");
    }
    void TearDown() override { toolbox::CloseResourceFile(file_); }

    static void AddList(int16_t id, int count, std::string_view prefix) {
        std::vector<std::string> items;
        // Numbering starts at 1, so the number at the end of a text is its position in the list.
        for (int item = 1; item <= count; ++item)
            items.push_back(std::string(prefix) + std::to_string(item));
        toolbox::AddResource(NewHandleFrom(EncodeStringList(items)), "STR#"_code, id);
    }

private:
    ResourceFileRef file_ = kNoResourceFile;
};

TEST_F(ChartMessages, ErrorCodesFindTheirTexts) {
    // The lengths matter: 22 takes in the last system text asked for, and 66 ends the chart list
    // just before the code 67 used below.
    AddList(kSystemErrorTexts, 22, "system ");
    AddList(14521, 66, "chart ");
    EXPECT_EQ(ChartErrorText(-43), "system 8");
    EXPECT_EQ(ChartErrorText(-108), "system 20");
    // What this system does not do says so, as the new graph of a chart button without a graph.
    EXPECT_EQ(ChartErrorText(kNotAvailable), "system 22");
    // A code without a text of its own gets the first system text with the code put after it:
    // "system 1" and "-4". In the same way 67, one past the chart list, gives "system 1" and "67".
    EXPECT_EQ(ChartErrorText(-4), "system 1-4");
    EXPECT_EQ(ChartErrorText(20), "chart 20");
    EXPECT_EQ(ChartErrorText(67), "system 167");
}

TEST_F(ChartMessages, TheCharacterListAnswersZeroPastItsEnd) {
    ByteWriter writer;
    // The list is a 16-bit count followed by the characters, which are asked for from 1. Zero
    // stands for all that is not there: a position past the end, position 0, or a list that does
    // not exist.
    writer.I16(3);
    for (const char character : {'[', '.', ']'}) writer.U8(static_cast<uint8_t>(character));
    toolbox::AddResource(NewHandleFrom(writer.View()), "CHR#"_code, kChartCharsList);
    EXPECT_EQ(CharFromList(kChartCharsList, 2), '.');
    EXPECT_EQ(CharFromList(kChartCharsList, 4), 0);
    EXPECT_EQ(CharFromList(kChartCharsList, 0), 0);
    EXPECT_EQ(CharFromList(kChartCharsList + 1, 1), 0);
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart {
namespace {

TEST_F(ChartMessages, ADialogIsPlacedAThirdDownTheMainScreen) {
    ASSERT_TRUE(ResizeScreen(800, 600));
    ByteWriter dialog;
    // The resource starts with its rectangle as top, left, bottom and right, here 200 high and 300
    // wide.
    for (const int16_t side : {0, 0, 200, 300}) dialog.I16(side);
    dialog.I16(0);
    toolbox::AddResource(NewHandleFrom(dialog.View()), "DLOG"_code, 14600);
    const std::optional<Rect> placed = PlaceDialogResource(nullptr, nullptr, "DLOG"_code, 14600);
    ASSERT_TRUE(placed);
    // Across, the dialog is centred: (800 - 300) / 2 is 250. Down, it starts at 144 and ends at
    // 344, so less room is left above it than below.
    EXPECT_EQ(*placed, (Rect{144, 250, 344, 550}));
    // The new place is also written into the loaded resource, so whatever builds the dialog from
    // it afterwards sees the placed rectangle.
    ByteReader stored(HandleBytes(toolbox::GetResource("DLOG"_code, 14600)));
    EXPECT_EQ(stored.I16(), 144);
    EXPECT_EQ(stored.I16(), 250);
    EXPECT_FALSE(PlaceDialogResource(nullptr, nullptr, "DITL"_code, 14600));
    // Taller than the screen, it starts just below the menu bar.
    EXPECT_EQ(PlaceOnScreen(nullptr, nullptr, {0, 0, 700, 100}).top, 13);
}

TEST_F(ChartMessages, ReadErrorsNameTheirCode) {
    // The message used is the fifth of the list, so the four before it only hold its place. The
    // mark ^0 is where the code goes.
    toolbox::AddResource(NewHandleFrom(EncodeStringList(std::vector<std::string>{
                             "one", "two", "three", "four", "The chart could not be read (^0)."})),
                         "STR#"_code, kPackageMessages);
    FakeEngine engine;
    FakeEngineScope scope(engine);
    std::string shown;
    engine.answer = [&shown](int32_t selector, EntryParamBlock& block) {
        if (selector == KZEpConfirm) block.number2 = 1;
        if (selector != KZEpAlert && selector != KZEpConfirm) return;
        // The engine gets the address of a text whose first byte is its length. It is copied
        // during the call, as the test has no claim on that memory afterwards.
        const auto* text = static_cast<const uint8_t*>(Ref32<void>::FromValue(block.number1).Get());
        shown.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    };
    ShowReadError(nullptr, -39);
    EXPECT_EQ(shown, "The chart could not be read (-39).");
    // A read error only informs, so it goes out as an alert and asks nothing.
    EXPECT_EQ(engine.Count(KZEpConfirm), 0);

    EXPECT_EQ(ChartAlert(nullptr, kConfirmAlert, "Sure?"), kAlertOk);
    EXPECT_EQ(shown, "Sure?");
    EXPECT_EQ(ChartAlert(nullptr, kNoteAlert, "Note"), kAlertOther);
    // An alert number that is neither of the two kinds must not reach the engine at all; an equal
    // count of calls before and after shows that.
    const size_t calls = engine.calls.size();
    EXPECT_EQ(ChartAlert(nullptr, 14600, "Nothing"), kAlertOther);
    EXPECT_EQ(engine.calls.size(), calls);
}

TEST(ChartPopUps, TheBoxSitsBesideItsLabel) {
    const MenuHandle menu = toolbox::NewMenu(300, "Sizes");
    toolbox::AppendMenu(menu, "Small;Large");
    const struct {
        PopUpShape shape;
        int16_t labelWidth;
        Rect box, arrow;
    } cases[] = {
        {PopUpShape::ArrowOnly, 50, {0, 50, 20, 73}, {6, 55, 12, 66}},
        {PopUpShape::ArrowOnly, 0, {0, 0, 20, 23}, {6, 5, 12, 16}},
    };
    for (const auto& [shape, labelWidth, box, arrow] : cases) {
        const std::optional<PopUpItem> item =
            NewPopUpItem(nullptr, menu, 1, {0, 0, 20, 200}, labelWidth, PopUpBox::Box, shape);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->box, box) << labelWidth;
        EXPECT_EQ(item->arrow, arrow) << labelWidth;
    }
    const std::optional<PopUpItem> wide =
        NewPopUpItem(nullptr, menu, 1, {0, 0, 20, 200}, 40, PopUpBox::Box, PopUpShape::WithText);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->box.left, 40);
    // With a text the width depends on the font, so the test fixes the left edge and only asks
    // that the box is narrower than the item. The 7 to the right of the arrow is the same as in
    // the shape without text.
    EXPECT_LT(wide->box.right, 200);
    EXPECT_EQ(wide->box.right - wide->arrow.right, 7);
    toolbox::DisposeMenu(menu);
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart {
namespace {

TEST(ChartDialogPictures, MagentaShowsAsTheButtonFace) {
    std::optional<Image> image = Image::Create({0, 0, 2, 2}, 32);
    ASSERT_TRUE(image);
    auto* pixels = reinterpret_cast<Color*>(image->Row(0));
    // Full red and blue without green is the colour that stands for the button face; the pixel
    // beside it is ordinary and has to come through unchanged.
    pixels[0] = MakeColor(255, 0, 255);
    pixels[1] = MakeColor(10, 20, 30);
    Port port;
    toolbox::OpenPort(port);
    DialogBitsProc({*image, image->bounds, {0, 0, 2, 2}});
    const RGBColor face = toolbox::GetSystemColor(SystemColor::ButtonFace);
    // System colours have 16 bits a channel and pixels 8, so the high byte is taken. The top byte
    // of a screen pixel is masked off below, as it is not part of the colour.
    const Color expected = MakeColor(face.red >> 8, face.green >> 8, face.blue >> 8);
    EXPECT_EQ(ScreenSurface().ColorAt({0, 0}) & 0xFFFFFF, expected);
    EXPECT_EQ(ScreenSurface().ColorAt({0, 1}) & 0xFFFFFF, MakeColor(10, 20, 30));
    EXPECT_EQ(pixels[0], MakeColor(255, 0, 255)) << "the caller's image stays as it was";
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart {
namespace {

// Adds nothing to the test's own file, so the lookups go on to the program's resources. This
// checks the real texts, where the tests above put lists of their own in front of them.
TEST_F(ChartMessages, TheProgramCarriesThePackagesTexts) {
    // The cast keeps the comparison right where char is signed, since 0xC9 would otherwise be a
    // negative number.
    EXPECT_EQ(static_cast<uint8_t>(CharFromList(kChartCharsList, kEllipsisChar)), 0xC9);
    EXPECT_EQ(CharFromList(kChartCharsList, 4), '[');
    EXPECT_FALSE(ChartErrorText(kNoSuchDocument).empty());
    EXPECT_EQ(ChartErrorText(-43), "The file was not found.");
}

}  // namespace
}  // namespace kz::chart
