// The parts of the import and export editors that need no dialog: the texts of the delimiter
// choosers, shortened texts, and the column strip's model of headers and bindings.
#include <gtest/gtest.h>

#include "impexp/editors/chooser_texts.h"
#include "impexp/editors/column_strip.h"
#include "impexp/exchange_fixture.h"

namespace kz {
namespace {

constexpr std::string_view kSeparator = "-";

TEST(ChooserTexts, DelimitersShowAndReadInEachNotation) {
    using enum DelimiterNotation;
    const struct {
        const char* characters;
        DelimiterNotation notation;
        const char* text;
    } shown[] = {
        {"\r\n", Decimal, "13-10"},
        {"\r\n", Hexadecimal, "0D-0A"},
        {"\t", Characters, "\t"},
        {"", Decimal, ""},
    };
    for (const auto& [characters, notation, text] : shown) {
        EXPECT_EQ(FormatDelimiterText(characters, notation, kSeparator), text) << text;
        EXPECT_EQ(ParseDelimiterText(text, notation, kSeparator, 3), characters) << text;
    }
    EXPECT_EQ(FormatDelimiterText("\t", static_cast<DelimiterNotation>(9), kSeparator), "");

    const struct {
        const char* typed;
        DelimiterNotation notation;
        size_t most;
        const char* characters;
    } typed[] = {
        // Hexadecimal digits count in either case.
        {"0d-0A", Hexadecimal, 3, "\r\n"},
        // A piece gives its first character only.
        {";x-,y", Characters, 3, ";,"},
        // Pieces beyond what the chooser holds are dropped, never written past the group.
        {"1-2-3-4-5", Decimal, 3, "\x01\x02\x03"},
        {"44-59", Decimal, 1, ","},
        // A zero ends the characters, as it does in the stored group.
        {"9-0-44", Decimal, 3, "\t"},
        {"300", Decimal, 3, ","},  // the low byte of the number
        {"zz", Hexadecimal, 3, ""},
    };
    for (const auto& [text, notation, most, characters] : typed)
        EXPECT_EQ(ParseDelimiterText(text, notation, kSeparator, most), characters) << text;
}

// Six pixels a character.
int Measure(std::string_view text) {
    return static_cast<int>(text.size()) * 6;
}

TEST(ChooserTexts, TextsAndPathsAreShortenedToTheirWidth) {
    const struct {
        const char* text;
        int width;
        const char* shown;
    } titles[] = {
        {"abcdef", 36, "abcdef"},
        {"abcdefghij", 30, "ab..."},
        {"abcdefghij", 45, "abcd..."},
        // Never cut below two characters, except that a too wide text of two loses one.
        {"abc", 5, "ab..."},
        {"ab", 5, "a..."},
    };
    for (const auto& [text, width, shown] : titles)
        EXPECT_EQ(TruncateToWidth(text, width, Measure), shown) << text << " " << width;

    const struct {
        const char* path;
        int width;
        const char* shown;
    } paths[] = {
        {"C:/alpha/beta/file.txt", 132, "C:/alpha/beta/file.txt"},
        {"C:/alpha/beta/file.txt", 120, "C:/../beta/file.txt"},
        {"C:\\alpha\\beta\\file.txt", 102, "C:\\..\\..\\file.txt"},
        {"C:/alpha/beta/file.txt", 100, "C:/../../file..."},
    };
    for (const auto& [path, width, shown] : paths)
        EXPECT_EQ(ShortenPath(path, width, Measure), shown) << path << " " << width;
}

class StripColumns : public ExchangeCommands {
protected:
    // Three file columns, the first two bound to Name and Age.
    StripColumns() {
        session.tableNumber = people_;
        session.importColumns = {
            {.table = people_, .fieldNumber = 1}, {.table = people_, .fieldNumber = 2}, {}};
    }

    std::string Bindings() const {
        std::string shown;
        for (const TransferColumn& column : session.importColumns)
            shown += std::to_string(column.fieldNumber);
        return shown;
    }

    ImportExportSession session{false};
};

TEST_F(StripColumns, AnImportMovesFieldsBetweenTheFilesColumns) {
    ColumnStrip strip(session, TransferDirection::Import);
    ASSERT_EQ(strip.HeaderCount(), 3);
    strip.MoveColumn(0, 2);
    EXPECT_EQ(Bindings(), "201");
    EXPECT_EQ(strip.SelectedHeader(), 2);
    // A field feeds one column: binding it elsewhere takes it from where it was.
    strip.Select(0, SelectionClick::Alone);
    strip.BindSelectedColumn(people_, 1);
    EXPECT_EQ(Bindings(), "100");
    // Leaving a column out moves the fields after it one file column to the left.
    strip.BindSelectedColumn(people_, 1);
    session.importColumns[2].fieldNumber = 3;
    session.importColumns[2].table = people_;
    strip.Select(0, SelectionClick::Alone);
    strip.DeleteSelectedColumns();
    EXPECT_EQ(Bindings(), "030");
    EXPECT_EQ(strip.HeaderCount(), 3);
}

TEST_F(StripColumns, HeadersStandSideBySideAndKeepAWidthThatCanBeTaken) {
    ColumnStrip strip(session, TransferDirection::Import);
    EXPECT_EQ(strip.ResizeHeader(0, 3), ColumnStrip::kNarrowestHeader);
    EXPECT_EQ(strip.ResizeHeader(1, 140), 140);
    EXPECT_EQ(strip.HeaderLeft(2), ColumnStrip::kNarrowestHeader + 140);
    EXPECT_EQ(strip.HeaderAt(ColumnStrip::kNarrowestHeader + 139), 1);
    EXPECT_EQ(strip.HeaderAt(strip.HeadersWidth()), -1);
    EXPECT_EQ(strip.HitPart(1, Point(10, 2)), HeaderPart::LeftEdge);
    EXPECT_EQ(strip.HitPart(1, Point(10, 138)), HeaderPart::RightEdge);
    EXPECT_EQ(strip.HitPart(1, Point(10, 60)), HeaderPart::Title);
    EXPECT_EQ(strip.HitPart(1, Point(5, 128)), HeaderPart::Chooser);
    EXPECT_EQ(strip.HitPart(1, Point(strip.HeaderHeight() - 1, 128)), HeaderPart::Title);
    EXPECT_EQ(strip.HitPart(1, Point(strip.HeaderHeight() + 1, 60)), HeaderPart::Inside);
    // Rebuilt over the same columns, the headers keep their widths.
    strip.Rebuild();
    EXPECT_EQ(strip.Header(1).width, 140);
}

// A column of one character is narrower than the mark of its menu's usual place: the mark shrinks
// into the middle, between the edges that drags take, and a press there opens the menu.
TEST_F(StripColumns, EveryFixedWidthHeaderShowsTheMarkOfItsMenuWhole) {
    session.formatKind = FormatKind::FormatTextFixed;
    session.importColumns[0].width = 1;
    session.importColumns[1].width = 20;
    session.importColumns[2].width = 3;
    ColumnStrip strip(session, TransferDirection::Import);
    for (int header = 0; header < strip.HeaderCount(); ++header) {
        const Rect mark = strip.ChooserMark(header);
        EXPECT_GE(mark.Height(), 3) << header;
        EXPECT_GE(mark.Width(), 5) << header;
        EXPECT_EQ(strip.HitPart(header, Point(mark.top, mark.left)), HeaderPart::Chooser) << header;
        EXPECT_EQ(strip.HitPart(header, Point(mark.top, mark.right - 1)), HeaderPart::Chooser)
            << header;
    }
    // A wide header keeps it at its right.
    EXPECT_EQ(strip.ChooserMark(1).right, strip.Header(1).width - 4);
}

// A drag of an edge, as the dialog runs it: each place of the mouse in turn, then the drag's end.
// The preview is as high as its lines, up to fifty lines.
TEST_F(StripColumns, ThePreviewHoldsItsLinesUpToFifty) {
    ColumnStrip strip(session, TransferDirection::Import);
    const auto heightOf = [&](size_t lines) {
        strip.SetSamples(std::vector<TransferRow>(lines, TransferRow{"Ann", "41"}));
        return strip.PreviewHeight();
    };
    const int one = heightOf(1);
    EXPECT_GT(one, 0);
    for (const size_t lines : {0, 20, 49, 50})
        EXPECT_EQ(heightOf(lines), one * static_cast<int>(lines)) << lines;
    EXPECT_EQ(heightOf(200), one * 50);
}

TEST_F(StripColumns, AFixedWidthImportsDraggedEdgeMovesTheCutAndClosesAColumnItPasses) {
    session.formatKind = FormatKind::FormatTextFixed;
    const int character = PreviewCharacterWidth();
    const auto pixels = [&](int characters) { return character * characters + 8; };
    const struct {
        const char* drag;
        int header;
        bool lastEdge;
        std::vector<int> places;  // the header's width at each place of the mouse
        const char* during;       // the columns' widths before the drag ends
        const char* after;
        const char* bindings;  // the fields of the columns left
    } cases[] = {
        {"within the next column", 0, false, {pixels(13)}, "13 2 5", "13 2 5", "120"},
        {"past the next column's far side", 0, false, {pixels(40)}, "15 0 5", "15 5", "10"},
        {"back again before the end",
         0,
         false,
         {pixels(40), pixels(13)},
         "13 2 5",
         "13 2 5",
         "120"},
        {"to less than a character", 1, false, {character + 7}, "10 0 10", "10 10", "10"},
        {"the last edge inwards", 2, true, {pixels(3)}, "10 5 3 2", "10 5 3 2", "1200"},
        {"the last edge outwards", 2, true, {pixels(9)}, "10 5 5 0", "10 5 5", "120"},
    };
    for (const auto& test : cases) {
        session.importColumns = {{.table = people_, .fieldNumber = 1, .width = 10},
                                 {.table = people_, .fieldNumber = 2, .width = 5},
                                 {.width = 5}};
        ColumnStrip strip(session, TransferDirection::Import);
        const auto widths = [&] {
            std::string shown;
            for (const TransferColumn& column : session.importColumns)
                shown += (shown.empty() ? "" : " ") + std::to_string(column.width);
            return shown;
        };
        if (test.lastEdge) strip.AppendColumn();
        for (const int place : test.places) strip.ResizeHeader(test.header, place);
        EXPECT_EQ(widths(), test.during) << test.drag;
        for (int header = 0; header < strip.HeaderCount(); ++header) {
            const int characters = session.importColumns[static_cast<size_t>(header)].width;
            EXPECT_EQ(strip.Header(header).width, characters == 0 ? 0 : pixels(characters))
                << test.drag << ": a closed header has no width, the others snap";
        }
        strip.DropClosedColumns();
        EXPECT_EQ(widths(), test.after) << test.drag;
        EXPECT_EQ(strip.HeaderCount(), static_cast<int>(session.importColumns.size()));
        EXPECT_EQ(Bindings(), test.bindings) << test.drag;
    }
}

TEST_F(StripColumns, AWidthTypedIntoAFixedWidthHeaderRecutsTheLine) {
    session.formatKind = FormatKind::FormatTextFixed;
    using enum TypedWidth;
    const struct {
        int header;
        int characters;
        TypedWidth outcome;
        const char* widths;
        const char* bindings;
    } cases[] = {
        {0, 8, Taken, "8 7 5 ", "120"},
        // The next column must keep a character.
        {0, 15, Refused, "10 5 5 ", "120"},
        {0, 14, Taken, "14 1 5 ", "120"},
        // The last column, made narrower, leaves the rest of the line to a new one.
        {2, 3, Taken, "10 5 3 2 ", "1200"},
        {2, 9, Taken, "10 5 9 ", "120"},
        // 0 removes the column; its characters go to the next, or to the previous for the last.
        {1, 0, ColumnRemoved, "10 10 ", "10"},
        {2, 0, ColumnRemoved, "10 10 ", "12"},
    };
    for (const auto& [header, characters, outcome, widths, bindings] : cases) {
        session.importColumns = {{.table = people_, .fieldNumber = 1, .width = 10},
                                 {.table = people_, .fieldNumber = 2, .width = 5},
                                 {.width = 5}};
        ColumnStrip strip(session, TransferDirection::Import);
        EXPECT_EQ(strip.TypeWidth(header, characters), outcome) << header << " " << characters;
        std::string shown;
        for (const TransferColumn& column : session.importColumns)
            shown += std::to_string(column.width) + " ";
        EXPECT_EQ(shown, widths) << header << " " << characters;
        EXPECT_EQ(Bindings(), bindings) << header << " " << characters;
        EXPECT_EQ(strip.HeaderCount(), static_cast<int>(session.importColumns.size()));
    }

    // An export's column takes any width but none, and its header snaps to the characters.
    ColumnStrip strip(session, TransferDirection::Export);
    ASSERT_TRUE(strip.AddExportColumn({.table = people_, .fieldNumber = 1}));
    strip.ShowWidthFields(true);
    EXPECT_EQ(strip.TypeWidth(0, 12), Taken);
    EXPECT_EQ(session.exportColumns[0].width, 12);
    EXPECT_EQ(strip.Header(0).width, PreviewCharacterWidth() * 12 + 8);
    EXPECT_EQ(strip.TypeWidth(0, 0), Refused);
    EXPECT_EQ(session.exportColumns[0].width, 12);
    // A width of more characters than a pane has pixels leaves the header as wide as it can be,
    // never of a width that wrapped round to nothing.
    EXPECT_EQ(strip.TypeWidth(0, 9000), Taken);
    EXPECT_EQ(session.exportColumns[0].width, 9000);
    EXPECT_GT(strip.Header(0).width, PreviewCharacterWidth() * 12 + 8);
}

// A fixed-width import's column splits in two at a point that depends on its width; the new
// column comes after it, selected, bound to nothing.
TEST_F(StripColumns, AFixedWidthColumnSplitsAfterTenCharactersOrInHalf) {
    session.formatKind = FormatKind::FormatTextFixed;
    const struct {
        int selected;  // -1: none, which splits the first
        int16_t width;
        const char* widths;
        const char* bindings;
    } cases[] = {
        {1, 25, "10 10 15 5 ", "1200"}, {1, 7, "10 4 3 5 ", "1200"}, {-1, 11, "10 1 5 5 ", "1020"},
        {1, 3, "10 2 1 5 ", "1200"},    {1, 2, "10 2 5 ", "120"},
    };
    for (const auto& [selected, width, widths, bindings] : cases) {
        session.importColumns = {{.table = people_, .fieldNumber = 1, .width = 10},
                                 {.table = people_, .fieldNumber = 2, .width = 5},
                                 {.width = 5}};
        session.importColumns[selected < 0 ? 0 : static_cast<size_t>(selected)].width = width;
        ColumnStrip strip(session, TransferDirection::Import);
        if (selected >= 0) strip.Select(selected, SelectionClick::Alone);
        const int added = strip.SplitColumn();
        const bool split = std::string(bindings).size() > 3;
        EXPECT_EQ(added, split ? std::max(selected, 0) + 1 : -1) << width;
        std::string shown;
        for (const TransferColumn& column : session.importColumns)
            shown += std::to_string(column.width) + " ";
        EXPECT_EQ(shown, widths) << width;
        EXPECT_EQ(Bindings(), bindings) << width;
        EXPECT_EQ(strip.HeaderCount(), static_cast<int>(session.importColumns.size()));
        if (split) {
            EXPECT_EQ(strip.SelectedHeader(), added) << width;
        }
    }
    // Delimited text has no widths to split.
    session.formatKind = FormatKind::FormatTextDelimited;
    ColumnStrip strip(session, TransferDirection::Import);
    EXPECT_EQ(strip.SplitColumn(), -1);
}

// Width fields are there only in fixed-width text while they are shown, and the row of headers
// is as high as they need: a line and a margin at first, two lines and room while shown, a little
// more than at first once hidden again. A field is wider for a width of two digits.
TEST_F(StripColumns, TheRowOfHeadersMakesRoomForTheWidthFieldsWhileTheyAreShown) {
    session.formatKind = FormatKind::FormatTextFixed;
    session.importColumns[0].width = 9;
    session.importColumns[1].width = 10;
    ColumnStrip strip(session, TransferDirection::Import);
    const int line = HeaderLineHeight();
    EXPECT_FALSE(strip.HasWidthFields());
    EXPECT_EQ(strip.StripHeight(), line + 8);
    strip.ShowWidthFields(true);
    EXPECT_TRUE(strip.HasWidthFields());
    EXPECT_EQ(strip.StripHeight(), 2 * line + 24);
    EXPECT_EQ(strip.HeaderHeight(), 2 * line + 22);
    EXPECT_EQ(strip.WidthFieldRect(0), Rect(line + 10, 2, 2 * line + 14, 24));
    EXPECT_EQ(strip.WidthFieldRect(1), Rect(line + 10, 2, 2 * line + 14, 36));
    strip.ShowWidthFields(false);
    EXPECT_EQ(strip.StripHeight(), line + 12);
    // Delimited text has no widths to type.
    session.formatKind = FormatKind::FormatTextDelimited;
    ColumnStrip delimited(session, TransferDirection::Import);
    delimited.ShowWidthFields(true);
    EXPECT_FALSE(delimited.HasWidthFields());
    EXPECT_EQ(delimited.StripHeight(), line + 8);
}

TEST_F(StripColumns, ATipNamesTheTableAndTheLengthOfAnAlpha) {
    session.importColumns[2].variable = "vNote";
    ColumnStrip strip(session, TransferDirection::Import);
    // Name is an alpha of the default length.
    EXPECT_EQ(strip.TipText(0), "People Name (20)");
    EXPECT_EQ(strip.TipText(1), "People Age");
    EXPECT_EQ(strip.TipText(2), "vNote");
}

TEST_F(StripColumns, SelectionsByClickToggleAndRangeInListOrder) {
    ColumnStrip strip(session, TransferDirection::Import);
    strip.Select(2, SelectionClick::Alone);
    strip.Select(0, SelectionClick::Range);
    EXPECT_TRUE(strip.Header(0).selected && strip.Header(1).selected && strip.Header(2).selected);
    strip.Select(1, SelectionClick::Toggle);
    EXPECT_FALSE(strip.Header(1).selected);
    strip.Select(1, SelectionClick::Alone);
    EXPECT_FALSE(strip.Header(0).selected || strip.Header(2).selected);
}

TEST_F(StripColumns, AnExportAddsAfterTheSelectedColumnAndRefusesFieldsItCannotWrite) {
    ColumnStrip strip(session, TransferDirection::Export);
    EXPECT_FALSE(strip.AddExportColumn({.table = people_, .fieldNumber = 99}));
    ASSERT_TRUE(strip.AddExportColumn({.table = people_, .fieldNumber = 1}));
    ASSERT_TRUE(strip.AddExportColumn({.table = people_, .fieldNumber = 2}));
    strip.Select(0, SelectionClick::Alone);
    ASSERT_TRUE(strip.AddExportColumn({.table = people_, .fieldNumber = 5}));
    std::string order;
    for (const TransferColumn& column : session.exportColumns)
        order += std::to_string(column.fieldNumber);
    EXPECT_EQ(order, "152");
    EXPECT_EQ(session.exportColumns[1].type, FieldType::Real);
    strip.MoveColumn(2, 0);
    strip.Select(1, SelectionClick::Alone);
    strip.DeleteSelectedColumns();
    order.clear();
    for (const TransferColumn& column : session.exportColumns)
        order += std::to_string(column.fieldNumber);
    EXPECT_EQ(order, "25");
}

}  // namespace
}  // namespace kz
