// The styled text pane in a scroller of a window: typing, the keyboard's selection rules, the edit
// commands and their limits, styles, and selecting and scrolling with the mouse.
#include <gtest/gtest.h>

#include "classlib_fixture.h"

#include <memory>
#include <optional>
#include <string>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/text_edit.h"
#include "support/desktop_fixture.h"
#include "support/faulty_file_system.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/text/help_text.h"
#include "ui/classlib/text/key_filters.h"
#include "ui/classlib/text/plain_text_pane.h"
#include "ui/classlib/text/styled_text_pane.h"

namespace kz::test {
namespace {

// A typed character carries no key code, and Key below carries a key code with no character. The
// pane has to tell text from editing keys by which of the two is set.
KeyEvent Typed(char character) {
    return KeyEvent(static_cast<char16_t>(character), 0, KeyModifiers::None);
}
KeyEvent Key(int16_t key, KeyModifiers modifiers = KeyModifiers::None) {
    return KeyEvent(0, key, modifiers);
}
constexpr KeyModifiers kShift = KeyModifiers::Shift;

std::string Repeated(char character, size_t count) {
    return std::string(count, character);
}

// A window of 300 by 200 with a scroller along its whole client area and the text pane in it.
class StyledText : public DesktopTest {
protected:
    StyledText() {
        UseProgramResources();
        InitLookRegistry();
        window = std::make_unique<NativeControlPane>(static_cast<Pane*>(nullptr),
                                                     kDocumentWindowType, WindowFeatures{});
        // The text pane is asked to take the focus last, when it sits in the scroller and the
        // window is shown, since the key tests depend on that focus.
        window->MoveTo(100, 100);
        window->ResizeTo(300, 200);
        scroller = new ScrollerPane(window.get(), ScrollBars::Vertical);
        scroller->ResizeTo(300, 200);
        text = new StyledTextPane(scroller, StyledTextFlags{.userFlagA = true});
        scroller->SetContent(text);
        window->SetShown(true);
        EXPECT_TRUE(text->RequestFocus());
    }
    ~StyledText() override {
        // The window goes first, with the look registry still up. Left to the member's own
        // destructor, it would be destroyed only after the registry was shut down.
        window.reset();
        ShutdownLookRegistry();
    }

    std::string Text() const { return std::string(text->GetTextBytes()); }
    std::pair<int32_t, int32_t> Selection() const {
        int32_t start = 0;
        int32_t end = 0;
        text->GetSelection(start, end);
        return {start, end};
    }
    void Select(int32_t start, int32_t end) { text->SetSelection(start, end); }
    void Type(const std::string& characters) {
        // The answer of HandleKey is dropped, so a refused character shows only in the text. Tests
        // of refusal call HandleKey themselves.
        for (const char character : characters) text->HandleKey(Typed(character));
    }
    // A point of the text's view in global coordinates.
    Point Global(int32_t h, int32_t v) const {
        int32_t screenH = 0;
        int32_t screenV = 0;
        text->GetScreenOrigin(screenH, screenV);
        // Point takes v before h, so the arguments change places here.
        return Point(static_cast<int16_t>(screenV + v), static_cast<int16_t>(screenH + h));
    }
    void PutTextOnScrap(const std::string& bytes) {
        // A failed ASSERT leaves only this helper and the test goes on. The scrap is cleared first
        // so that the text is its only content.
        ASSERT_EQ(toolbox::ClearScrap(), kNoError);
        ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes(bytes)), kNoError);
    }
    // The answer tells whether the pane took the command, not whether anything changed: a paste
    // that is too long and an undo both answer true.
    bool Command(int32_t code) { return text->HandleMessage(text, code, 0); }

    std::unique_ptr<NativeControlPane> window;
    ScrollerPane* scroller = nullptr;
    StyledTextPane* text = nullptr;
};

TEST_F(StyledText, TypedCharactersGoInAndNonPrintingKeysAreRefused) {
    Type("ab\tc");
    EXPECT_EQ(Text(), "ab\tc");
    EXPECT_TRUE(text->IsModified());
    EXPECT_FALSE(text->HandleKey(Key(extended_char::kF1))) << "F1 types nothing";
    EXPECT_FALSE(text->HandleKey(KeyEvent(u'x', 'X', KeyModifiers::Command)))
        << "a shortcut is the window's";
    // Delete takes the character before the caret, here the c at the end. Forward delete below
    // takes the one after it, so the caret is first moved to 0.
    EXPECT_TRUE(text->HandleKey(Key(extended_char::kDelete)));
    EXPECT_EQ(Text(), "ab\t");
    Select(0, 0);
    EXPECT_TRUE(text->HandleKey(Key(extended_char::kForwardDelete)));
    EXPECT_EQ(Text(), "b\t");
}

// Offsets of the record are 16 bits, so text is held to 31999 characters however it comes.
TEST_F(StyledText, TextIsHeldTo31999CharactersWhenSetTypedOrPasted) {
    // Setting a text that is too long cuts it to the limit, while a typed character or a paste
    // that does not fit is refused as a whole.
    text->SetTextBytes(Repeated('x', 40000), TextPlacement::ReplaceAll);
    EXPECT_EQ(text->GetTextLength(TextScope::All), kMaxStyledTextLength);
    EXPECT_FALSE(text->HandleKey(Typed('a')));
    EXPECT_EQ(text->GetTextLength(TextScope::All), kMaxStyledTextLength);

    text->SetTextBytes(Repeated('x', 31995), TextPlacement::ReplaceAll);
    Select(10, 10);
    PutTextOnScrap("12345");
    EXPECT_TRUE(Command(CommandTable::kPaste));
    EXPECT_EQ(text->GetTextLength(TextScope::All), 31995) << "32000 would be one too many";
    // 31995 and 4 make 31999, which just fits. The caret is still at 10 after the refused paste,
    // so the digits land there, with two of the old characters on either side in the substring
    // below.
    PutTextOnScrap("1234");
    EXPECT_TRUE(Command(CommandTable::kPaste));
    EXPECT_EQ(text->GetTextLength(TextScope::All), kMaxStyledTextLength);
    EXPECT_EQ(Text().substr(8, 8), "xx1234xx");
    // The text is full, but the four selected characters leave as four come in, so the length to
    // test is 31999 - 4 + 4.
    Select(0, 4);
    PutTextOnScrap("abcd");
    EXPECT_TRUE(Command(CommandTable::kPaste)) << "what replaces the selection fits";
    EXPECT_EQ(Text().substr(0, 6), "abcdxx");
}

TEST_F(StyledText, ShiftedArrowsExtendTheSelectionFromTheEndTheyStartedAt) {
    text->SetTextBytes("0123456789abcdefghij", TextPlacement::ReplaceAll);
    // Each step starts from the selection the one before it left, so the order of the rows
    // matters. Offset 10 is the fixed end: two steps left give 8 to 10, two steps right close the
    // selection, and further ones open it on the other side. A plain left from 10 to 11 goes to 9,
    // one before the start, rather than stopping at 10.
    const struct {
        int16_t key;
        KeyModifiers modifiers;
        std::pair<int32_t, int32_t> selection;
    } steps[] = {
        {extended_char::kLeft, kShift, {9, 10}},
        {extended_char::kLeft, kShift, {8, 10}},
        {extended_char::kRight, kShift, {9, 10}},
        {extended_char::kRight, kShift, {10, 10}},
        {extended_char::kRight, kShift, {10, 11}},
        {extended_char::kRight, kShift, {10, 12}},
        {extended_char::kLeft, kShift, {10, 11}},
        {extended_char::kLeft, KeyModifiers::None, {9, 9}},
        {extended_char::kRight, KeyModifiers::None, {10, 10}},
    };
    Select(10, 10);
    for (const auto& [key, modifiers, selection] : steps) {
        EXPECT_TRUE(text->HandleKey(Key(key, modifiers)));
        EXPECT_EQ(Selection(), selection) << "key " << key;
    }
}

TEST_F(StyledText, ShiftUpAndDownSelectWholeLinesAcrossTheCaret) {
    text->SetTextBytes("first\rsecond\rthird", TextPlacement::ReplaceAll);
    // The second line starts at 6 and the third at 13. Where the caret lands in another line
    // depends on the widths of the characters, so the checks name only the line and not the
    // offset, except on the way back to the fixed end at 9.
    Select(9, 9);  // "sec|ond"
    EXPECT_TRUE(text->HandleKey(Key(extended_char::kUp, kShift)));
    EXPECT_LT(Selection().first, 6) << "from the first line";
    EXPECT_EQ(Selection().second, 9);
    EXPECT_TRUE(text->HandleKey(Key(extended_char::kDown, kShift)));
    EXPECT_EQ(Selection(), std::make_pair(9, 9)) << "back down to where it began";
    EXPECT_TRUE(text->HandleKey(Key(extended_char::kDown, kShift)));
    EXPECT_EQ(Selection().first, 9);
    EXPECT_GT(Selection().second, 13) << "into the third line";
    EXPECT_TRUE(text->HandleKey(Key(extended_char::kUp)));
    EXPECT_LT(Selection().first, 13) << "a plain arrow moves the caret up a line";
}

// Bit n - 1 enables edit command n.
TEST_F(StyledText, TheCommandStatusFollowsTheTextAndTheSelection) {
    // 0x10 is bit 4, so command 5 is enabled alone.
    EXPECT_EQ(text->GetCommandStatus(), 0x10u) << "empty: paste only";
    text->SetTextBytes("abc", TextPlacement::ReplaceAll);
    const struct {
        int32_t start;
        int32_t end;
        uint32_t status;
    } cases[] = {{3, 3, 0x70}, {0, 3, 0x3C}, {1, 2, 0x7C}, {0, 0, 0x70}};
    for (const auto& [start, end, status] : cases) {
        Select(start, end);
        EXPECT_EQ(text->GetCommandStatus(), status) << start << ".." << end;
    }
}

TEST_F(StyledText, CutClearAndPasteChangeTheTextAndMarkItModified) {
    text->SetTextBytes("one two three", TextPlacement::ReplaceAll);
    EXPECT_FALSE(text->IsModified()) << "setting the text is the owner's doing";
    // The selection takes the space after the word too, so that cutting leaves "one three" with a
    // single space and pasting at the start needs none added.
    Select(4, 8);
    EXPECT_TRUE(Command(CommandTable::kCut));
    EXPECT_EQ(Text(), "one three");
    EXPECT_TRUE(text->IsModified());
    Select(0, 0);
    EXPECT_TRUE(Command(CommandTable::kPaste));
    EXPECT_EQ(Text(), "two one three");
    // Offset 3 is the space after "two", and clearing it joins the two words.
    Select(3, 3);
    EXPECT_TRUE(Command(CommandTable::kClear)) << "an empty selection clears the next character";
    EXPECT_EQ(Text(), "twoone three");
    EXPECT_TRUE(Command(CommandTable::kSelectAll));
    EXPECT_EQ(Selection(), std::make_pair(0, 12));
    EXPECT_TRUE(Command(CommandTable::kUndo)) << "answered, though it does nothing";
    EXPECT_EQ(Text(), "twoone three");
}

TEST_F(StyledText, AWholeTextStyleChangeKeepsTheSelectionAndASelectionChangeStaysInIt) {
    text->SetTextBytes("abcdefgh", TextPlacement::ReplaceAll);
    Select(3, 5);
    text->SetTextSize(18, TextScope::All);
    EXPECT_EQ(Selection(), std::make_pair(3, 5));
    EXPECT_EQ(text->GetTextSize(0, 8), 18);
    text->ToggleBold(0, TextScope::Selection);
    // The pair -1, -1 asks about the current selection.
    EXPECT_EQ(text->GetTextFace(-1, -1), kBoldFace);
    // A range answers with a face only where all of it has that face, so bold on 3 to 5 does not
    // show for the whole text. Offset 4 below lies inside the bold part.
    EXPECT_EQ(text->GetTextFace(0, 8), kPlainFace) << "not all of it is bold";
    EXPECT_EQ(text->GetTextFace(4, 0), kBoldFace);
    text->SetTextColor(0x0000FF, TextScope::All);
    EXPECT_EQ(text->GetTextColor(0, 8), 0x0000FFu);
}

TEST_F(StyledText, TheContentGrowsWithTheLinesAndTypingKeepsTheCaretInView) {
    const int32_t empty = text->GetContentHeight();
    EXPECT_EQ(empty, text->GetHeight()) << "never less than the pane";
    std::string lines;
    for (int line = 0; line < 40; ++line) lines += "line " + std::to_string(line) + "\r";
    text->SetTextBytes(lines, TextPlacement::ReplaceAll);
    EXPECT_GT(text->GetContentHeight(), text->GetHeight());
    // The caret is put after the last line, and typing there has to bring it into view without
    // scrolling past the content height less the pane height.
    Select(static_cast<int32_t>(lines.size()), static_cast<int32_t>(lines.size()));
    Type("end");
    EXPECT_GT(text->GetScrollV(), 0) << "the caret at the end is scrolled into view";
    EXPECT_LE(text->GetScrollV(), text->GetContentHeight() - text->GetHeight());
}

// Where a scroll pane finds its own corner, in window coordinates, when it draws.
class CornerProbe final : public ScrollPane {
public:
    explicit CornerProbe(ContainerPane* parent) : ScrollPane(parent) {}
    void Draw(GdiPort& port) override {
        int32_t offsetH = 0;
        int32_t offsetV = 0;
        port.GetOffscreenOffset(offsetH, offsetV);
        // The scroll position is the content coordinate at the pane's corner. The port turns it
        // into a device coordinate, and the offscreen offset is added so that the result holds for
        // the window even when drawing goes to an offscreen image.
        drawnAt = Point(static_cast<int16_t>(port.DeviceY(GetScrollV()) + offsetV),
                        static_cast<int16_t>(port.DeviceX(GetScrollH()) + offsetH));
    }
    // Empty until Draw runs, so a redraw that never came can be told from one at the wrong place.
    std::optional<Point> drawnAt;
};

TEST_F(StyledText, AScrolledPaneRedrawnAtOnceDrawsAtItsOwnPlace) {
    auto* probe = new CornerProbe(window.get());
    probe->MoveTo(20, 30);
    probe->ResizeTo(100, 100);
    probe->SetContentSize(100, 1000, TellScroller::No);
    probe->ScrollTo(0, 300, TellScroller::No);
    for (const bool whole : {true, false}) {
        // Cleared on each pass, or a position left by an earlier drawing would satisfy the check.
        probe->drawnAt.reset();
        if (whole) {
            probe->InvalidateAll(Redraw::Now);
        } else {
            // The area is given in content coordinates: with the pane scrolled to 300, it starts
            // at the top left corner of the view.
            probe->InvalidateArea(0, 300, 50, 50, Redraw::Now);
        }
        ASSERT_TRUE(probe->drawnAt.has_value());
        // The pane was moved to 20 across and 30 down, which Point takes as 30, 20. The scroll
        // position of 300 must not show in it.
        EXPECT_EQ(*probe->drawnAt, Point(30, 20)) << (whole ? "all" : "an area");
    }
}

TEST_F(StyledText, AMouseDragSelectsAndScrollsPastTheBottomEdge) {
    std::string lines;
    for (int line = 0; line < 40; ++line) lines += "line " + std::to_string(line) + "\r";
    text->SetTextBytes(lines, TextPlacement::ReplaceAll);
    user::Drag({Global(1, 5), Global(60, 5), Global(60, 30)});
    // Click is called directly below, so the mouse-down is taken from the queue first and only the
    // rest of the drag is left for it to follow.
    static_cast<void>(NextEvent(kMouseDownMask));
    text->Click(PanePoint(1, 5));
    EXPECT_EQ(Selection().first, 0);
    EXPECT_GT(Selection().second, 5) << "into the second line";
    EXPECT_EQ(text->GetScrollV(), 0);

    text->ScrollTo(0, 0, TellScroller::Yes);
    // The pane is 200 high, so 250 lies below it. The point is repeated to keep the mouse held
    // there while the selection is tracked, which is what makes the text scroll on.
    user::Drag({Global(1, 5), Global(60, 100), Global(60, 250), Global(60, 250), Global(60, 250),
                Global(60, 250)});
    static_cast<void>(NextEvent(kMouseDownMask));
    text->Click(PanePoint(1, 5));
    EXPECT_GT(text->GetScrollV(), 0) << "held below the view, the text scrolls";
    EXPECT_GT(Selection().second, 100);
}

// Through the window's event loop: a click into text scrolled down puts the caret on the line
// shown under the mouse, at the character there.
TEST_F(StyledText, AClickIntoScrolledTextPlacesTheCaretUnderTheMouse) {
    std::string lines;
    // Counting from 10 gives each number two digits, so each line has 8 characters with its return
    // and offsets can be worked out.
    for (int line = 0; line < 40; ++line) lines += "line " + std::to_string(line + 10) + "\r";
    text->SetTextBytes(lines, TextPlacement::ReplaceAll);
    const int32_t lineHeight = text->GetVLineStep(StepToward::End);
    ASSERT_GT(lineHeight, 0);
    // Scrolling by whole lines puts the start of a line exactly at the top of the view, so a point
    // half a line down falls on it.
    text->ScrollTo(0, 10 * lineHeight, TellScroller::Yes);
    ASSERT_EQ(text->GetScrollV(), 10 * lineHeight);
    // The first line in view is "line 20", which starts at 10 lines of 8 characters.
    user::Click(Global(1, lineHeight / 2));
    RunEventLoop([](const EventRecord& event) { static_cast<void>(ClassLibraryEventLoop(event)); });
    // Ten lines of 8 characters come before the line clicked, and 1 pixel from the left is in
    // front of its first character: offset 80. An offset that forgot the scroll position would
    // fall in the first line.
    EXPECT_EQ(Selection(), std::make_pair(80, 80));
    EXPECT_EQ(text->GetScrollV(), 10 * lineHeight);
}

// A packed set of resources in a handle of its own.
class Resources {
public:
    // The file is built on the handle, so image_ has to be declared before file_: members are
    // initialised in the order of their declaration.
    Resources() : image_(HandleManager::NewEmptyHandle()), file_(image_, PackedImage::Create) {}
    ~Resources() { HandleManager::DisposeHandle(image_); }
    ResourceFile& File() { return file_; }
    void Add(FourCharCode type, int16_t id, ByteSpan bytes) {
        // AddResource answers the id on success. A failed ASSERT leaves this helper only, and the
        // test goes on without the resource.
        ASSERT_EQ(
            file_.AddResource(type, id, nullptr, bytes.data(), static_cast<int32_t>(bytes.size())),
            id);
    }

private:
    Handle image_;
    PackedResourceFile file_;
};

TEST_F(StyledText, TextAndItsStylesAreSavedAndLoadedAsResources) {
    Resources resources;
    EXPECT_EQ(text->SaveText(nullptr, 128), save_text::kNoFile);
    // Saving nothing counts as a failure to write the text, and no style resource may be left
    // behind without its text.
    EXPECT_EQ(text->SaveText(&resources.File(), 128), save_text::kTextNotWritten);
    EXPECT_FALSE(resources.File().HasResource("styl"_code, 128)) << "an empty text writes nothing";

    text->SetTextBytes("plain and bold", TextPlacement::ReplaceAll);
    Select(10, 14);
    text->ToggleBold(0, TextScope::Selection);
    EXPECT_EQ(text->SaveText(&resources.File(), 128), save_text::kSaved);
    EXPECT_EQ(Selection(), std::make_pair(0, 14)) << "the whole text stays selected";

    // The type names the styles, and the text is found under the same id.
    text->LoadText(resources.File(), "styl"_code, 128, nullptr);
    EXPECT_EQ(Text(), "plain and bold");
    EXPECT_EQ(text->GetTextFace(11, 0), kBoldFace);
    EXPECT_EQ(text->GetTextFace(2, 0), kPlainFace);
    // The text counts as modified after a save and a load, so a caller cannot rely on either to
    // clear the mark.
    EXPECT_TRUE(text->IsModified());

    // Text without styles of its id loads plainly; an unknown type loads nothing.
    resources.Add("TEXT"_code, 129, AsBytes("just text"));
    text->LoadText(resources.File(), "styl"_code, 129, nullptr);
    EXPECT_EQ(Text(), "just text");
    EXPECT_EQ(text->GetTextFace(0, 9), kPlainFace);
    // The text loaded before goes as well: the pane ends up empty instead of keeping its old
    // content.
    text->LoadText(resources.File(), "PICT"_code, 129, nullptr);
    EXPECT_EQ(Text(), "");
}

// A save is reported only once the file has taken it: a disk that refuses the writes fails it at
// the styles, which are written first.
TEST_F(StyledText, ASaveTheDiskRefusesIsNotReportedAsSaved) {
    const std::string path = (ScratchFolder() / "refused.RSR").string();
    ToolboxResourceFile file(TextRun(path, TextEncoding::Windows), IfResourceFileMissing::Create);
    ASSERT_TRUE(file.IsOpen());
    text->SetTextBytes("kept on disk", TextPlacement::ReplaceAll);
    {
        // The failures last as long as this object, so the scope ends before the second save. That
        // one succeeds on the same file and pane, which shows that a failed save spoils neither.
        FaultyFileSystem disk;
        disk.FailFromNth(1, FileOperations::Writes, kDiskFull);
        EXPECT_EQ(text->SaveText(&file, 128), save_text::kStylesNotWritten);
    }
    EXPECT_EQ(text->SaveText(&file, 128), save_text::kSaved);
}

TEST_F(StyledText, HelpResourcesLoadInTheHelpStyleOrTheirOwnAndDamagedOnesLoadNothing) {
    Resources resources;
    const HelpText plain{.text = "Help me", .styles = {}, .selection = std::make_pair(1, 3)};
    resources.Add("HEXY"_code, 1, WriteHelpTextStream(plain));
    StyleRuns italic{{.start = 0, .style = {.font = 1, .face = kItalicFace, .size = 14}}};
    ByteVector withFiller = WriteHelpTextStream({.text = "Styled", .styles = italic});
    resources.Add("KZHE"_code, 2, withFiller);
    // Resource 2 was added before this change and still loads as italic below, so the file holds
    // its own copy. The sum is 25, and the face itself is the byte before, at 24.
    withFiller[8 + 4 + 2 + 11] = kUnderlineFace;  // the byte after the first entry's face
    resources.Add("KZHE"_code, 3, withFiller);
    ByteVector otherVersion = WriteHelpTextStream(plain);
    otherVersion[4] = 127;
    resources.Add("KZHE"_code, 4, otherVersion);
    resources.Add("KZHE"_code, 5, ByteVector{0, 0, 1, 0});  // a flat header and nothing more
    resources.Add("KZHE"_code, 6, ByteVector(4, 0));

    text->LoadText(resources.File(), "HEXY"_code, 1, nullptr);
    EXPECT_EQ(Text(), "Help me");
    // A help text without styles of its own is shown bold at size 9, and the selection stored with
    // it is restored.
    EXPECT_EQ(text->GetTextFace(0, 7), kBoldFace);
    EXPECT_EQ(text->GetTextSize(0, 7), 9);
    EXPECT_EQ(Selection(), std::make_pair(1, 3));

    text->LoadText(resources.File(), "KZHE"_code, 2, nullptr);
    EXPECT_EQ(Text(), "Styled");
    EXPECT_EQ(text->GetTextFace(0, 6), kItalicFace);
    EXPECT_EQ(text->GetTextSize(0, 6), 14);
    text->LoadText(resources.File(), "KZHE"_code, 3, nullptr);
    // The face byte still says italic, so the byte after it wins when it is set.
    EXPECT_EQ(text->GetTextFace(0, 6), kUnderlineFace) << "the filler byte names the face";

    for (int16_t damaged : {4, 5, 6}) {
        text->LoadText(resources.File(), "KZHE"_code, damaged, nullptr);
        EXPECT_EQ(Text(), "") << damaged;
    }
}

// A plain text pane in a control whose command holds the text 42, focused.
class PlainText : public testing::Test {
protected:
    PlainText() {
        // The command has to exist and hold its text before the control and the pane are made, as
        // the pane takes its value from there.
        NamedCommand* command = root.Add(30, "Amount");
        command->SetText(nullptr, Text255("42"), Redraw::Later);
        control = new CountingControl(&root, 30);
        const RectShape frame(0, 0, 120, 20);
        pane = new PlainTextPane(control, &frame);
        pane->SetActive(true);
        EXPECT_TRUE(pane->RequestFocus());
        // This brings "42" into the pane and leaves it unmodified, which is where each test
        // starts.
        pane->RevertToControlValue();
    }
    std::string Text() const {
        MacHandleString text;
        pane->GetText(text);
        return text.ToBytes();
    }

    TestRoot root;
    CountingControl* control = nullptr;
    PlainTextPane* pane = nullptr;
};

TEST_F(StyledText, APlainTextPaneTakesTheEditFontAtTheSizeThePortDrawsIt) {
    // Every look's edit font is of 8 points: 10.67 pixels, which the port draws as 11.
    for (const int16_t look : {look_index::kFlat, look_index::kSystem, look_index::kGreyRamp}) {
        // This test uses the styled text fixture because that one sets up the look registry. The
        // pane is made anew after each change of look, so it takes its font from the look just
        // set.
        SetCurrentLookIndex(look);
        TestRoot root;
        const RectShape frame(0, 0, 120, 20);
        const PlainTextPane pane(&root, &frame);
        EXPECT_EQ(toolbox::TextEditGetStyle(0, pane.GetTextEdit()).style.size, 11) << look;
    }
}

TEST_F(PlainText, KeysTheControlNeedsAreLeftToItAndEveryHandledKeyMarksTheText) {
    EXPECT_EQ(Text(), "42");
    EXPECT_FALSE(pane->IsModified());
    for (const int16_t key : {extended_char::kTab, extended_char::kReturn, extended_char::kUp,
                              extended_char::kDown, extended_char::kEnter})
        EXPECT_FALSE(pane->HandleKey(Key(key))) << key;
    EXPECT_FALSE(pane->IsModified());
    pane->SetSelection(2, 2);
    // A handled key answers true even if it has nothing to delete.
    EXPECT_TRUE(pane->HandleKey(Key(extended_char::kForwardDelete))) << "at the end: nothing";
    EXPECT_EQ(Text(), "42");
    EXPECT_TRUE(pane->HandleKey(Key(extended_char::kLeft, kShift)));
    EXPECT_TRUE(pane->HandleKey(Key(extended_char::kLeft, kShift)));
    int32_t start = 0;
    int32_t end = 0;
    pane->GetSelection(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 2));
    // The text is still "42" here: the mark follows the handled keys, not a comparison of the
    // text.
    EXPECT_TRUE(pane->IsModified()) << "an arrow counts";
    pane->SetSelection(0, 0);
    EXPECT_TRUE(pane->HandleKey(Key(extended_char::kForwardDelete)));
    EXPECT_EQ(Text(), "2");
}

TEST_F(PlainText, UndoTakesBackTheControlsValue) {
    pane->SetSelection(2, 2);
    EXPECT_TRUE(pane->HandleKey(Typed('7')));
    EXPECT_EQ(Text(), "427");
    // Bit 0 is command 1, undo. It is on while there is a change to take back, and gone once undo
    // has restored the value: 0x70 is commands 5 to 7 alone.
    EXPECT_EQ(pane->GetCommandStatus() & 0x01u, 0x01u);
    EXPECT_TRUE(pane->HandleMessage(pane, CommandTable::kUndo, 0));
    EXPECT_EQ(Text(), "42");
    EXPECT_FALSE(pane->IsModified());
    EXPECT_EQ(pane->GetCommandStatus(), 0x70u);

    pane->SetSelection(1, 1);
    // The styled pane clears the next character in this case, so the two panes must not share this
    // rule.
    EXPECT_TRUE(pane->HandleMessage(pane, CommandTable::kClear, 0));
    EXPECT_EQ(Text(), "") << "clear with nothing selected empties the text";
    EXPECT_TRUE(pane->IsModified());
}

TEST_F(PlainText, APasteThatWouldPass31999CharactersIsRefused) {
    const auto paste = [this](size_t count) {
        ASSERT_EQ(toolbox::ClearScrap(), kNoError);
        ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes(Repeated('x', count))), kNoError);
        // The caret at the end selects nothing, so the two characters of "42" count in full
        // towards the limit.
        pane->SetSelection(2, 2);
        EXPECT_TRUE(pane->HandleMessage(pane, CommandTable::kPaste, 0));
    };
    // 2 and 31998 make 32000, which is refused as a whole and leaves no mark. The second paste, of
    // 31997, reaches 31999 exactly.
    paste(kMaxStyledTextLength - 1);
    EXPECT_EQ(Text(), "42") << "32000 would be one too many";
    EXPECT_FALSE(pane->IsModified());
    paste(kMaxStyledTextLength - 2);
    EXPECT_EQ(Text().size(), static_cast<size_t>(kMaxStyledTextLength));
    EXPECT_TRUE(pane->IsModified());
}

TEST_F(PlainText, AKeyFilterRefusesCharactersWithoutABeep) {
    const UnsignedIntegerKeyFilter digits;
    pane->SetKeyFilter(&digits);
    pane->SetSelection(0, 0);
    EXPECT_FALSE(pane->HandleKey(Typed('a')));
    // The filter takes no separators either, only the digit below, which goes in at the caret in
    // front of "42".
    EXPECT_FALSE(pane->HandleKey(Typed(',')));
    EXPECT_TRUE(pane->HandleKey(Typed('1')));
    EXPECT_EQ(Text(), "142");
}

TEST(PlainTextPanes, APaneWithoutAFrameIsFiveByFiveAndSoIsItsRecord) {
    TestRoot root;
    PlainTextPane pane(&root, nullptr);
    EXPECT_EQ(pane.GetWidth(), 5);
    EXPECT_EQ(pane.GetHeight(), 5);
    // A reference into the handle's block and not a copy, so the check after MoveTo reads the
    // record as it is then.
    const TextEditRecord& record = **pane.GetTextEdit();
    EXPECT_EQ(record.viewRect, Rect(0, 0, 5, 5));
    EXPECT_EQ(record.destRect, Rect(0, 0, 5, 5));
    pane.MoveTo(10, 20);
    // Moving to 10 across and 20 down gives top 20, left 10, bottom 25 and right 15. The record
    // has to follow the pane, or the text would be drawn at the old place.
    EXPECT_EQ(record.viewRect, Rect(20, 10, 25, 15));
}

}  // namespace
}  // namespace kz::test
