/*
 * Checks editable text records in an open window: line breaking, hit testing, keys, mouse, scrap,
 * styles, caret and scrolling. The fixture opens the window, makes its port current and hands out
 * records through Make, which it disposes of at the end. The tests change a record by calls or by
 * writing its fields, then read back its text, its selection or the pixels on the screen. Mouse
 * tests queue a script of presses and moves and then run it with RunEventLoop, because a click is
 * tracked until its release. Rectangles are written top, left, bottom, right, and points vertical
 * first.
 */
#include "platform/toolbox/text_edit.h"

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

// In screen coordinates, whereas kView is local to the window: the view's corner (10, 10) lies at
// (110, 110) on the screen.
constexpr Rect kWindowBounds{100, 100, 400, 500};
constexpr Rect kView{10, 10, 210, 310};

class TextEditing : public DesktopTest {
protected:
    // The window member is opened before this body runs, so the loop handles the events of its
    // opening. Port, font and size come before any record because the tests work out expected
    // widths with TbTextWidth, which goes by the current port.
    TextEditing() {
        RunEventLoop();
        TbSetPort(window);
        TbTextFont(kSystemFont);
        TbTextSize(12);
    }
    ~TextEditing() override {
        // Only records listed in made are disposed of here, so a test that disposes of its own
        // record must keep it off the list.
        for (TextEditHandle edit : made) TbTEDispose(edit);
    }

    // The width moves only the right edge of the rectangle in which lines wrap; the view stays
    // kView whatever the width. A styled record differs only in the call that creates it.
    TextEditHandle Make(std::string_view text, int width = kView.Width(), bool styled = false) {
        const Rect dest{kView.top, kView.left, kView.bottom, kView.left + width};
        TextEditHandle edit = styled ? TbTEStyleNew(dest, kView) : TbTENew(dest, kView);
        made.push_back(edit);
        TbTESetText(text, edit);
        return edit;
    }

    // Returns lineCount + 1 offsets, because the entry after the last line's start is the length
    // of the text. An empty text has no lines and yields the single offset 0.
    static std::vector<int> LineStarts(TextEditHandle edit) {
        const TextEditRecord& record = **edit;
        return {record.lineStarts.begin(), record.lineStarts.begin() + record.lineCount + 1};
    }

    static std::string Scrap() {
        const OwnedHandle bytes(TbNewHandle(0));
        // A negative size means that the scrap holds no text at all, which has to stay distinct
        // from text of length zero.
        const int32_t size = TbGetScrap(bytes.get(), "TEXT"_code);
        return size < 0 ? "<none>" : std::string(AsText(HandleBytes(bytes.get())));
    }

    // Global, in the middle of the character's line.
    static Point OnScreen(TextEditHandle edit, int offset) {
        // TbTEGetPoint answers with the bottom of the line, where the next line begins, so the
        // point is raised by four pixels to hit the character's own line.
        const Point bottom = TbTEGetPoint(offset, edit);
        return {kWindowBounds.top + bottom.v - 4, kWindowBounds.left + bottom.h};
    }

    WindowPtr window = OpenWindow(kWindowBounds, "Text");
    std::vector<TextEditHandle> made;
};

TEST_F(TextEditing, LinesBreakAfterSpacesReturnsAndOverlongWords) {
    // One pixel more than "one two " needs, so that in the second case the first line ends at
    // offset 8 and "three" moves down. Its return at 13 still belongs to that line, "four" starts
    // at 14 and the text ends at 18.
    const int width = TbTextWidth("one two ") + 1;
    const struct {
        const char* text;
        std::vector<int> starts;
    } cases[] = {
        {"", {0}},
        {"one two three\rfour", {0, 8, 14, 18}},
        {"one\r", {0, 4}},
        {"one\r\r", {0, 4, 5}},
        // Spaces may hang past the edge; only the next word moves down.
        {"one two      three", {0, 13, 18}},
    };
    for (const auto& [text, starts] : cases) {
        EXPECT_EQ(LineStarts(Make(text, width)), starts) << text;
    }

    // A word without spaces leaves no good place to break, so it must be cut between letters. At
    // least three offsets mean at least two lines, which also keeps starts[1] + 1 within the word.
    const std::string word(40, 'm');
    const TextEditHandle edit = Make(word, width);
    const std::vector<int> starts = LineStarts(edit);
    ASSERT_GE(starts.size(), 3u);
    // Together these two pin the cut exactly: the first line fits, and with one more letter it
    // would not.
    EXPECT_EQ(TbTextWidth(word.substr(0, starts[1])) <= width, true);
    EXPECT_GT(TbTextWidth(word.substr(0, starts[1] + 1)), width);

    (*edit)->lineBreaking = LineBreaking::AtReturnsOnly;
    // Writing the field does not move the lines by itself; they are worked out again here, and the
    // 40 letters become one line.
    TbTECalText(edit);
    EXPECT_EQ(LineStarts(edit), (std::vector<int>{0, 40}));
}

TEST_F(TextEditing, OffsetsAndPointsAgreeOnEveryLineAndAlignment) {
    for (const TextAlignment alignment :
         {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        const TextEditHandle edit = Make("alpha beta\rgamma delta epsilon", 120);
        TbTESetAlignment(alignment, edit);
        const TextEditRecord& record = **edit;
        // Line numbers in TbTEGetHeight start at 1 and include both ends, so (1, 1) is the height
        // of the first line alone.
        const int lineHeight = TbTEGetHeight(1, 1, edit);
        EXPECT_EQ(TbTEGetHeight(1, record.lineCount, edit), lineHeight * record.lineCount);
        // The offset equal to the length counts too, since the caret can stand after the last
        // character. At a wrapped line's start, point and offset must both choose the lower line,
        // or the round trip would fail there.
        for (int offset = 0; offset <= record.length; ++offset) {
            const Point bottom = TbTEGetPoint(offset, edit);
            // Half a line above the bottom is the middle of the line, so rounding at its edges
            // cannot pick a neighbour.
            const Point inside{bottom.v - lineHeight / 2, bottom.h};
            EXPECT_EQ(TbTEGetOffset(inside, edit), offset) << offset;
        }
        // A line's end stands at the edge that it is aligned with.
        const Point endOfFirst = TbTEGetPoint(10, edit);
        if (alignment == TextAlignment::Right) {
            EXPECT_EQ(endOfFirst.h, record.destRect.right);
        }
        if (alignment == TextAlignment::Left) {
            EXPECT_EQ(TbTEGetPoint(0, edit).h, record.destRect.left);
        }
        // Beyond the text is its end; above it, its start.
        EXPECT_EQ(TbTEGetOffset({400, 0}, edit), record.length);
        EXPECT_EQ(TbTEGetOffset({-50, 500}, edit), 0);
    }
}

// Offsets in "one two three": "two" is 4 to 7, "three" is 8 to 13, and 13 is the end. Typing
// replaces a selection, while a plain arrow only collapses it to the edge on its side, so Left
// from 4 to 7 gives 4 and not 3.
TEST_F(TextEditing, KeysEditAndMoveTheSelection) {
    constexpr EventModifiers kShift = kShiftKey;
    constexpr EventModifiers kCommand = kCommandKey;
    // With shift, one end stays fixed and the other moves: from 10, two steps left give 8 to 10,
    // and a step right then gives 9 to 10 instead of widening to 11. With command, the arrows go
    // by words, and a letter that is no editing command, such as q, is not typed.
    const struct {
        // The selection before the first key; selStart and selEnd are the one expected after the
        // last key.
        int start, end;
        std::vector<std::pair<uint8_t, EventModifiers>> keys;
        const char* text;
        int selStart, selEnd;
    } cases[] = {
        {4, 7, {{'X', 0}}, "one X three", 5, 5},
        {0, 0, {{key::kBackspace, 0}}, "one two three", 0, 0},
        {3, 3, {{key::kBackspace, 0}}, "on two three", 2, 2},
        {3, 3, {{key::kDelete, 0}}, "onetwo three", 3, 3},
        {10, 10, {{key::kLeft, kShift}, {key::kLeft, kShift}}, "one two three", 8, 10},
        {10,
         10,
         {{key::kLeft, kShift}, {key::kLeft, kShift}, {key::kRight, kShift}},
         "one two three",
         9,
         10},
        {4, 7, {{key::kLeft, 0}}, "one two three", 4, 4},
        {4, 7, {{key::kRight, 0}}, "one two three", 7, 7},
        {9, 9, {{key::kLeft, kCommand}}, "one two three", 8, 8},
        {5, 5, {{key::kRight, kCommand}, {key::kRight, kCommand | kShift}}, "one two three", 7, 13},
        {5, 5, {{key::kEnd, 0}}, "one two three", 13, 13},
        {5, 5, {{key::kHome, 0}}, "one two three", 0, 0},
        {5, 5, {{'a', kCommand}}, "one two three", 0, 13},
        {5, 5, {{'q', kCommand}, {key::kEscape, 0}, {key::kPageDown, 0}}, "one two three", 5, 5},
        {3, 3, {{0x8E, 0}, {key::kTab, 0}}, "one\x8E\t two three", 5, 5},
    };
    for (const auto& [start, end, keys, text, selStart, selEnd] : cases) {
        // Each case gets a fresh record, so a selection or text left by one case cannot reach the
        // next.
        const TextEditHandle edit = Make("one two three");
        TbTESetSelect(start, end, edit);
        for (const auto& [character, modifiers] : keys) {
            TbTEKeyWithModifiers(character, modifiers, edit);
        }
        EXPECT_EQ(EditedText(edit), text) << start << " " << keys.size();
        EXPECT_EQ((*edit)->selStart, selStart) << text;
        EXPECT_EQ((*edit)->selEnd, selEnd) << text;
    }
}

TEST_F(TextEditing, UpAndDownKeepTheirColumnAcrossShortLines) {
    // The lines start at 0, 9 and 12. Column 6 does not exist in "ab", so the caret stops at its
    // end, 9 + 2 = 11, but the column is remembered and gives 12 + 6 = 18 on the third line.
    const TextEditHandle edit = Make("abcdefgh\rab\rabcdefgh");
    TbTESetSelect(6, 6, edit);
    TbTEKey(key::kDown, edit);
    EXPECT_EQ((*edit)->selStart, 11);  // the end of the short line
    TbTEKey(key::kDown, edit);
    EXPECT_EQ((*edit)->selStart, 18);  // the column again
    // There is no line below the last one, so Down goes to the end of the text, 20; in the same
    // way Up on the first line goes to 0.
    TbTEKey(key::kDown, edit);
    EXPECT_EQ((*edit)->selStart, 20);
    // Setting the selection by a call puts the caret on the first line, from which the next Up has
    // no line to go to.
    TbTESetSelect(2, 2, edit);
    TbTEKey(key::kUp, edit);
    EXPECT_EQ((*edit)->selStart, 0);
}

TEST_F(TextEditing, TheTextStaysWithinItsLimit) {
    const TextEditHandle edit = Make(std::string(kMaxEditLength - 2, 'x'));
    // Only two characters still fit, so the insertion is shortened to "ab" rather than refused;
    // the key after it finds no room and changes nothing.
    TbTEInsert("abcd", edit);
    EXPECT_EQ((*edit)->length, kMaxEditLength);
    EXPECT_EQ(EditedText(edit).substr(kMaxEditLength - 3), "xab");
    TbTEKey('z', edit);
    EXPECT_EQ((*edit)->length, kMaxEditLength);

    // Callers set the selection beyond the text and the record takes it back.
    (*edit)->selStart = 0;
    (*edit)->selEnd = 32767;
    // The end is brought back to the length before anything is removed, so exactly the whole text
    // goes and the handle shrinks to zero bytes with it.
    TbTEDelete(edit);
    EXPECT_EQ((*edit)->length, 0);
    EXPECT_EQ(TbGetHandleSize(TbTEGetText(edit)), 0);
}

TEST_F(TextEditing, InsertingKeepsTheSelectionOnItsCharacters) {
    const TextEditHandle edit = Make("one three");
    TbTESetSelect(4, 9, edit);
    // The text goes in front of the selection and does not replace it, unlike typing or pasting.
    // "three" was 4 to 9 and moves by the four inserted characters to 8 to 13.
    TbTEInsert("two ", edit);
    EXPECT_EQ(EditedText(edit), "one two three");
    EXPECT_EQ((*edit)->selStart, 8);
    EXPECT_EQ((*edit)->selEnd, 13);

    // A caller may replace the text in the handle and ask for the lines again.
    const char replacement[] = "a\rb";
    // The handle must have its new size before the copy, and it is dereferenced afresh afterwards
    // because resizing can move its block. The array's closing null is left out, as the length is
    // kept in the record.
    ASSERT_EQ(TbSetHandleSize((*edit)->text, 3), kNoError);
    std::copy_n(replacement, 3, *(*edit)->text);
    (*edit)->length = 3;
    // Besides finding the lines again, this brings the old selection, 8 to 13, back within the
    // three characters that are left.
    TbTECalText(edit);
    EXPECT_EQ(LineStarts(edit), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ((*edit)->selEnd, 3);
}

TEST_F(TextEditing, CutCopyAndPasteGoThroughTheScrap) {
    const TextEditHandle source = Make("one two three");
    const TextEditHandle target = Make("[]");

    TbTESetSelect(4, 4, source);
    (void)TbZeroScrap();
    TbTECopy(source);
    EXPECT_EQ(Scrap(), "<none>") << "copying nothing leaves the scrap alone";

    // "two " with its space, so the cut leaves exactly one space in "one three".
    TbTESetSelect(4, 8, source);
    TbTECut(source);
    EXPECT_EQ(EditedText(source), "one three");
    EXPECT_EQ(Scrap(), "two ");
    TbTESetSelect(1, 1, target);
    TbTEPaste(target);
    EXPECT_EQ(EditedText(target), "[two ]");
    EXPECT_EQ((*target)->selStart, 5);

    // What another puts on the scrap is pasted next, as far as the caller lets it.
    (void)TbZeroScrap();
    (void)TbPutScrap("TEXT"_code, AsBytes("pasted"));
    // Asking for the handle takes in the text that was put on the scrap from outside. Shortening
    // that same handle to four bytes limits what the next paste inserts.
    const Handle scrap = TbTEScrapHandle();
    EXPECT_EQ(AsText(HandleBytes(scrap)), "pasted");
    ASSERT_EQ(TbSetHandleSize(scrap, 4), kNoError);
    // Selects all nine characters of "one three", which the paste replaces.
    TbTESetSelect(0, 9, source);
    TbTEPaste(source);
    EXPECT_EQ(EditedText(source), "past");

    TbTEInit();
    TbTESetSelect(0, 0, source);
    TbTEPaste(source);
    EXPECT_EQ(EditedText(source), "past") << "the emptied scrap pastes nothing";

    TbTEKeyWithModifiers('c', kCommandKey, target);  // nothing selected
    // The copy above had only a caret, so it must not disturb what follows: the cut takes all six
    // characters of "[two ]", and the two pastes put them back twice.
    TbTESetSelect(0, 6, target);
    TbTEKeyWithModifiers('x', kCommandKey, target);
    TbTEKeyWithModifiers('v', kCommandKey, target);
    TbTEKeyWithModifiers('v', kCommandKey, target);
    EXPECT_EQ(EditedText(target), "[two ][two ]");
}

TEST_F(TextEditing, StylesFollowTheTextThroughEditsAndTheScrap) {
    // "bold" is at offsets 6 to 10. The first argument of TbTESetStyle names the fields to apply,
    // so the others in the style given are ignored.
    const TextEditHandle edit = Make("plain bold plain", kView.Width(), true);
    TbTESetSelect(6, 10, edit);
    TbTESetStyle(kStyleFace, {.face = kBoldFace}, StyleRedraw::Yes, edit);
    // Colouring "bo" splits the bold run in two, so the style at 7 starts at 6 and the one at 9
    // starts at 8, though both are bold.
    TbTESetSelect(6, 8, edit);
    TbTESetStyle(kStyleColor, {.color = RGBColor::From(0xFF0000)}, StyleRedraw::No, edit);
    EXPECT_EQ(TbTEGetStyle(7, edit).style.face, kBoldFace);
    EXPECT_EQ(TbTEGetStyle(7, edit).start, 6);
    EXPECT_EQ(TbTEGetStyle(9, edit).start, 8);
    EXPECT_EQ(TbTEGetStyle(12, edit).style.face, kPlainFace);
    EXPECT_GT(TbTEGetStyle(7, edit).height, 0);

    // What is typed after a bold letter is bold; a style chosen at the caret applies to typing.
    TbTESetSelect(10, 10, edit);
    // The new letter lands at offset 10 between a bold run and a plain one and takes its style
    // from the character before the caret.
    TbTEKey('!', edit);
    EXPECT_EQ(TbTEGetStyle(10, edit).style.face, kBoldFace);
    // With nothing selected no letter changes: the size is held for the next key, so "?" gets 20
    // while "!" keeps 12.
    TbTESetStyle(kStyleSize, {.size = 20}, StyleRedraw::No, edit);
    TbTEKey('?', edit);
    EXPECT_EQ(TbTEGetStyle(11, edit).style.size, 20);
    EXPECT_EQ(TbTEGetStyle(10, edit).style.size, 12);

    // Emptied, a text keeps the style of its first character for what is typed next.
    const TextEditHandle emptied = Make("", kView.Width(), true);
    TbTEInsert("ab", emptied);
    // Only "a" gets size 18, so the 18 found on "c" below can come only from the first character.
    TbTESetSelect(0, 1, emptied);
    TbTESetStyle(kStyleSize, {.size = 18}, StyleRedraw::No, emptied);
    TbTESetSelect(0, 2, emptied);
    TbTEDelete(emptied);
    TbTEKey('c', emptied);
    EXPECT_EQ(TbTEGetStyle(0, emptied).style.size, 18);

    // Toggling takes away a face that the whole selection has, and adds one that only some has.
    TbTESetSelect(6, 10, edit);
    ContinuousStyle continuous = TbTEContinuousStyle(kWholeStyle, edit);
    // The mode lists the fields that agree over the whole selection. Colour is missing because
    // "bo" is red and "ld" is black.
    EXPECT_EQ(continuous.mode, kStyleFont | kStyleFace | kStyleSize);
    EXPECT_EQ(continuous.style.face, kBoldFace);
    TbTESetStyle(kStyleFace | kToggleFace, {.face = kBoldFace}, StyleRedraw::No, edit);
    EXPECT_EQ(TbTEGetStyle(6, edit).style.face, kPlainFace);
    // None of these ten letters is italic yet, so the toggle adds the face to all of them.
    TbTESetSelect(0, 10, edit);
    TbTESetStyle(kStyleFace | kToggleFace, {.face = kItalicFace}, StyleRedraw::No, edit);
    EXPECT_EQ(TbTEContinuousStyle(kStyleFace, edit).style.face, kItalicFace);

    // Only the red letters become blue.
    TbTESetSelect(0, 16, edit);
    // The first style says what to look for and the second what to put there, both limited to the
    // fields in the mask. "ld" is within the selection but stays black.
    TbTEReplaceStyle(kStyleColor, {.color = RGBColor::From(0xFF0000)},
                     {.color = RGBColor::From(0x0000FF)}, StyleRedraw::No, edit);
    EXPECT_EQ(TbTEGetStyle(6, edit).style.color, RGBColor::From(0x0000FF));
    EXPECT_EQ(TbTEGetStyle(9, edit).style.color, kBlackColor);

    TbTESetSelect(11, 14, edit);
    TbTEActivate(edit);
    SaveScreenshot("styled_text");

    // Copied with its styles, the text pastes with them into another styled record.
    TbTESetSelect(4, 8, edit);
    TbTECopy(edit);
    const TextEditHandle other = Make("", kView.Width(), true);
    TbTEStylePaste(other);
    EXPECT_EQ(EditedText(other), "n bo");
    EXPECT_EQ(TbTEGetStyle(0, other).style.face, kItalicFace);
    EXPECT_EQ(TbTEGetStyle(3, other).style.color, RGBColor::From(0x0000FF));
    // Reads the styles of the selection that is still set. The two runs start at 0 and 2, because
    // starts are counted from the selection and not from the text.
    const OwnedHandle styles(TbGetStylScrap(edit));
    const auto runs = DecodeStyleScrap(HandleBytes(styles.get()));
    ASSERT_TRUE(runs);
    EXPECT_EQ(runs->size(), 2u);
    EXPECT_EQ((*runs)[1].start, 2);
}

TEST_F(TextEditing, StyleScrapsRoundTripAndDamagedOnesAreIgnored) {
    // Fields that are not named keep their defaults, so the second run has a plain face.
    const StyleRuns runs{{.start = 0, .style = {.font = 3, .face = kBoldFace, .size = 9}},
                         {.start = 5, .style = {.font = 4, .size = 14, .color = {1, 2, 3}}}};
    const ByteVector bytes = EncodeStyleScrap(runs, ByteOrder::Big);
    // Two bytes come first and then 20 for each run, 42 for two runs. A run opens with its start
    // in four bytes, so the low byte of the second start is byte 2 + 20 + 3 = 25.
    EXPECT_EQ(bytes.size(), 2u + 2 * 20);
    EXPECT_EQ(bytes[2 + 20 + 3], 5);  // the second start, big-endian
    const auto decoded = DecodeStyleScrap(bytes, ByteOrder::Big);
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)[1].style, runs[1].style);
    // Each shorter prefix must be refused, from no bytes up to all but the last one, instead of
    // yielding the runs that happen to be complete.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(DecodeStyleScrap(ByteSpan(bytes).first(cut), ByteOrder::Big)) << cut;
    }
    StyleRuns backwards = runs;
    // Both runs now start at 0. Starts have to increase, so even equal ones are refused.
    backwards[1].start = 0;
    EXPECT_FALSE(DecodeStyleScrap(EncodeStyleScrap(backwards)));

    const TextEditHandle edit = Make("", kView.Width(), true);
    const OwnedHandle damaged(NewHandleFrom(ByteSpan(bytes).first(10)));
    // Damaged styles cost only the styles: the text still goes in, with the record's own font.
    TbTEStyleInsert("hello", damaged.get(), edit);
    EXPECT_EQ(EditedText(edit), "hello");
    const OwnedHandle good(NewHandleFrom(EncodeStyleScrap(runs)));
    // Inserted at the caret after "hello", the runs' starts 0 and 5 become 5 and 10 in the record.
    TbTEStyleInsert("0123456789", good.get(), edit);
    EXPECT_EQ(EditedText(edit), "hello0123456789");
    EXPECT_EQ(TbTEGetStyle(2, edit).style.font, (*edit)->font);
    EXPECT_EQ(TbTEGetStyle(5, edit).style.font, 3);
    EXPECT_EQ(TbTEGetStyle(10, edit).style.font, 4);
}

TEST_F(TextEditing, TheMouseSetsExtendsAndSelectsByWords) {
    const TextEditHandle edit = Make("one two three\rfour five");
    TbTEActivate(edit);
    // Queues press, click handling and release, then runs them. The check comes after the loop,
    // when tracking has ended and the selection is final.
    const auto clickThen = [&](Point where, EventModifiers modifiers, auto check) {
        user::Press(where, modifiers);
        user::Then([&, where, modifiers] {
            // The click wants coordinates of the current port, which is the window set by the
            // fixture.
            const Point local = TbGlobalToLocal(where);
            TbTEClick(local, (modifiers & kShiftKey) != 0, edit);
        });
        user::Release(where, modifiers);
        RunEventLoop();
        check();
    };
    // Every press is tracked inside the script, so its release ends the click.
    clickThen(OnScreen(edit, 5), 0, [&] {
        EXPECT_EQ((*edit)->selStart, 5);
        EXPECT_EQ((*edit)->selEnd, 5);
    });
    // Extends from the caret at 5 across the return at 13 into the second line.
    clickThen(OnScreen(edit, 16), kShiftKey, [&] {
        EXPECT_EQ((*edit)->selStart, 5);
        EXPECT_EQ((*edit)->selEnd, 16);
    });

    // The drag first goes right to 12 and then left past its start. The pressed offset, 9, stays
    // fixed and becomes the end of the selection.
    user::Press(OnScreen(edit, 9));
    user::Then([&] { TbTEClick(TbGetMouse(), false, edit); });
    user::MoveTo(OnScreen(edit, 12));
    user::MoveTo(OnScreen(edit, 2));
    user::Release(OnScreen(edit, 2));
    RunEventLoop();
    EXPECT_EQ((*edit)->selStart, 2);
    EXPECT_EQ((*edit)->selEnd, 9);

    // A second click soon after at the same place selects the word, dragging adds whole words.
    user::Press(OnScreen(edit, 5));
    user::Then([&] { TbTEClick(TbGetMouse(), false, edit); });
    user::Release(OnScreen(edit, 5));
    user::Press(OnScreen(edit, 5));
    user::Then([&] { TbTEClick(TbGetMouse(), false, edit); });
    user::MoveTo(OnScreen(edit, 10));
    user::Release(OnScreen(edit, 10));
    RunEventLoop();
    // The second press takes "two", 4 to 7. Dragging to 10, inside "three", brings in that whole
    // word up to 13.
    EXPECT_EQ((*edit)->selStart, 4);
    EXPECT_EQ((*edit)->selEnd, 13);

    // A third click takes the paragraph with its return.
    for (int click = 0; click < 3; ++click) {
        user::Press(OnScreen(edit, 9));
        user::Then([&] { TbTEClick(TbGetMouse(), false, edit); });
        user::Release(OnScreen(edit, 9));
    }
    RunEventLoop();
    // The first paragraph is 0 to 13, and its return makes it 14.
    EXPECT_EQ((*edit)->selStart, 0);
    EXPECT_EQ((*edit)->selEnd, 14);
}

TEST_F(TextEditing, TheCaretBlinksAndTheHighlightComesOffWhenInactive) {
    // Time stands still unless the test advances it, so the blinking does not depend on how fast
    // the test runs.
    FakeClock clock;
    const TextEditHandle edit = Make("caret");
    TbTEUpdate(kView, edit);
    // All later comparisons are with this picture of the text without caret or highlight, so an
    // empty difference means that both are off.
    const Image inactive = CaptureScreen();
    TbTESetSelect(2, 2, edit);
    TbTEActivate(edit);
    const Region caret = ChangedSince(inactive);
    EXPECT_FALSE(caret.IsEmpty());
    EXPECT_EQ(caret.Bounds().Width(), 1);

    TbTEIdle(edit);
    EXPECT_EQ(ChangedSince(inactive), caret) << "not yet time";
    // The caret time is in sixtieths of a second: 30 ticks would give 500 + 20 = 520 milliseconds.
    // The extra 20 make up for rounding down and exceed one tick.
    clock.Advance(std::chrono::milliseconds(1000 * TbGetCaretTime() / 60 + 20));
    TbTEIdle(edit);
    EXPECT_TRUE(ChangedSince(inactive).IsEmpty());
    clock.Advance(std::chrono::milliseconds(1000 * TbGetCaretTime() / 60 + 20));
    TbTEIdle(edit);
    EXPECT_EQ(ChangedSince(inactive), caret);

    TbTESetSelect(0, 5, edit);
    EXPECT_GT(ChangedSince(inactive).Bounds().Width(), 10);
    TbTEDeactivate(edit);
    EXPECT_TRUE(ChangedSince(inactive).IsEmpty());
}

TEST_F(TextEditing, AnAutomaticRecordScrollsToTheSelection) {
    std::string text;
    // Forty lines are more than the view of 200 pixels can show, so the end of the text starts out
    // below it.
    for (int line = 0; line < 40; ++line) text += "line " + std::to_string(line) + "\r";
    const TextEditHandle edit = Make(text);
    TbTEAutoView(true, edit);
    TbTEActivate(edit);
    TbTESetSelect(static_cast<int>(text.size()), static_cast<int>(text.size()), edit);
    const TextEditRecord& record = **edit;
    // Scrolling moves the destination rectangle and leaves the view alone, so a top above the view
    // means that the text went up.
    EXPECT_LT(record.destRect.top, kView.top);
    const Point caret = TbTEGetPoint(record.selStart, edit);
    EXPECT_LE(caret.v, kView.bottom);
    EXPECT_GE(caret.v, kView.top);

    TbTESetSelect(0, 0, edit);
    EXPECT_EQ(record.destRect.top, kView.top);

    TbTEAutoView(false, edit);
    // Scrolling by hand is relative: 30 up from the view's top at 10 puts the text at -20.
    TbTEScroll(0, -30, edit);
    EXPECT_EQ(record.destRect.top, kView.top - 30);
}

TEST_F(TextEditing, AFieldWithoutWrappingScrollsSidewaysToTheCaret) {
    const TextEditHandle edit = Make("", 80);
    (*edit)->viewRect = {kView.top, kView.left, kView.top + 20, kView.left + 80};
    (*edit)->lineBreaking = LineBreaking::AtReturnsOnly;
    TbTEAutoView(true, edit);
    TbTEActivate(edit);
    // The scrolling happens key by key, since no call here asks for it. Breaking only at returns
    // keeps all 28 letters on one line, which outgrows the 80 pixels.
    for (const char character : std::string_view("a line longer than the field")) {
        TbTEKey(static_cast<uint8_t>(character), edit);
    }
    const TextEditRecord& record = **edit;
    EXPECT_EQ(record.lineCount, 1);
    EXPECT_LT(record.destRect.left, kView.left);
    const Point caret = TbTEGetPoint(record.selStart, edit);
    EXPECT_GE(caret.h, record.viewRect.left);
    EXPECT_LE(caret.h, record.viewRect.right);
    TbTEKey(key::kHome, edit);
    EXPECT_EQ(record.destRect.left, kView.left);
}

TEST_F(TextEditing, ADisposedRecordIsLeftAlone) {
    // Made without Make, since the fixture would otherwise dispose of the same record a second
    // time.
    const TextEditHandle edit = TbTENew(kView, kView);
    EXPECT_TRUE(TbIsTextEdit(edit));
    TbTEDispose(edit);
    EXPECT_FALSE(TbIsTextEdit(edit));
    EXPECT_FALSE(TbIsTextEdit(nullptr));
    TbTESetText("ignored", edit);
    TbTEKey('x', edit);
    EXPECT_EQ(TbTEGetOffset({20, 20}, edit), 0);
    EXPECT_EQ(EditedText(edit), "");

    // Makes the next allocation fail, which the caller must see as a null handle.
    FailNthAllocation(1);
    EXPECT_EQ(TbTENew(kView, kView), nullptr);
}

TEST_F(TextEditing, AnEmptyViewStillTakesKeys) {
    // No letter fits a width of zero, yet breaking lines, moving the caret and updating must all
    // finish and keep the text.
    const Rect empty{40, 40, 40, 40};
    const TextEditHandle edit = TbTENew(empty, empty);
    made.push_back(edit);
    TbTEActivate(edit);
    TbTEKey('a', edit);
    TbTEIdle(edit);
    TbTEUpdate(kView, edit);
    EXPECT_EQ(EditedText(edit), "a");
}

TEST_F(TextEditing, ATextBoxIsMeasuredAsItIsDrawn) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const int width = 100;
    const Point size = MeasureWrappedText(text, width);
    EXPECT_LE(size.h, width);
    // More than one line high, so the text really was wrapped and the comparison below covers
    // several lines.
    EXPECT_GT(size.v, TbGetFontInfo().LineHeight());
    const Rect box{10, 10, 10 + size.v, 10 + width};
    TbTextBox(text, box, TextAlignment::Left);
    const Image drawn = CaptureScreen();
    {
        const ScopedPort port(window);
        // The negative inset widens the box by five pixels on each side, so ink that strayed
        // outside would be erased too and show up in the difference.
        TbEraseRect(box.Inset(-5, -5));
    }
    const Region ink = ChangedSince(drawn);
    EXPECT_FALSE(ink.IsEmpty());
    // The box is local to the window and the changes are in screen coordinates, so it is moved by
    // the window's corner first.
    EXPECT_TRUE((ink - Region(box.Moved(kWindowBounds.left, kWindowBounds.top))).IsEmpty());
}

}  // namespace
}  // namespace kz::test
