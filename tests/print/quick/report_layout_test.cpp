/*
 * Checks that edits made through a ReportLayout reach the report definition it was built on, and
 * that nothing beside the edited part changes. The layout works on the caller's definition in
 * place, so the tests call the layout and then read the definition's columns, sort entries and
 * totals directly. Cells are given as a column and a row counted from 1, where 0 stands for all of
 * them, while the vectors that are read back count from 0. Steps within a test build on each
 * other, so their order matters.
 */
#include <gtest/gtest.h>

#include "print/quick/editor/report_layout.h"

namespace kz {
namespace {

// Four field columns of fields 1 to 4, the second sorted descending and the fourth ascending.
QuickReportDefinition FourColumns() {
    QuickReportDefinition definition = InitQuickReportDefinition(1);
    for (FieldNumber field = 1; field <= 4; ++field) {
        QuickReportColumn column = NewQuickReportColumn(definition);
        column.field = field;
        definition.columns.push_back(column);
    }
    // An entry is a column's position, not its field number, and a minus sign makes it descending.
    definition.sortEntries = {-2, 4};
    return definition;
}

// The field numbers in column order show which columns moved, since each starts with a different
// one; 0 is a column without a field.
std::vector<FieldNumber> Fields(const QuickReportDefinition& definition) {
    std::vector<FieldNumber> fields;
    for (const QuickReportColumn& column : definition.columns) fields.push_back(column.field);
    return fields;
}

TEST(QuickReportLayout, SortEntriesFollowTheirColumns) {
    QuickReportDefinition definition = FourColumns();
    ReportLayout layout(definition);
    // The new column pushes the others one place right, so entries -2 and 4 become -3 and 5, with
    // the direction kept.
    EXPECT_EQ(layout.InsertColumn(1), 1);
    EXPECT_EQ(Fields(definition), (std::vector<FieldNumber>{0, 1, 2, 3, 4}));
    EXPECT_EQ(definition.sortEntries, (std::vector<int16_t>{-3, 5}));
    // Column 3 now holds field 2, the one sorted descending. Its entry -3 is dropped, and 5
    // becomes 4 because the last column moves left.
    layout.DeleteColumn(3);
    EXPECT_EQ(Fields(definition), (std::vector<FieldNumber>{0, 1, 3, 4}));
    EXPECT_EQ(definition.sortEntries, (std::vector<int16_t>{4})) << "its entry goes with it";
    layout.SetColumnSorted(1, true);
    EXPECT_EQ(definition.sortEntries, (std::vector<int16_t>{4})) << "a column without a field";
    layout.SetColumnSorted(2, true);
    layout.SetColumnSorted(2, true);
    EXPECT_EQ(definition.sortEntries, (std::vector<int16_t>{4, 2})) << "once";
    layout.ReverseSortEntry(2);
    EXPECT_EQ(definition.sortEntries, (std::vector<int16_t>{4, -2}));
    // Row 0 selects the whole column, so its field is cleared and entry -2 goes, but the column
    // itself remains and 4 needs no renumbering.
    layout.ClearSelection({2, 0});
    EXPECT_EQ(definition.sortEntries, (std::vector<int16_t>{4})) << "a cleared column has no field";
}

// Positions refer to the list before the move: moving entry 1 to position 3 puts it before the 3,
// which gives 2, 1, 3. Position 0, or one past the end such as 9, moves the entry to the end.
TEST(QuickReportLayout, ASortEntryMovesBeforeTheOneAtItsNewPlace) {
    const struct {
        int entry;
        int position;
        std::vector<int16_t> expected;
    } cases[] = {
        {1, 3, {2, 1, 3}}, {3, 1, {3, 1, 2}}, {2, 0, {1, 3, 2}},
        {1, 9, {2, 3, 1}}, {2, 2, {1, 2, 3}}, {3, 2, {1, 3, 2}},
    };
    for (const auto& [entry, position, expected] : cases) {
        QuickReportDefinition definition = FourColumns();
        definition.sortEntries = {1, 2, 3};
        ReportLayout(definition).MoveSortEntry(entry, position);
        EXPECT_EQ(definition.sortEntries, expected) << entry << " to " << position;
    }
}

TEST(QuickReportLayout, TotalRowsStayWithinTheirLimits) {
    QuickReportDefinition definition = FourColumns();
    ReportLayout layout(definition);
    definition.columns[0].totals[0].kinds = total_kind::kSum;
    definition.SetRowHidden(LayoutRowOfTotal(1), true);
    // The new row goes in before the grand total, which stays last. Its sum and its hidden flag
    // must both move from row 1 to row 2.
    EXPECT_EQ(layout.InsertTotalRow(0, ReportLayout::NewRow::Empty), LayoutRowOfTotal(1));
    EXPECT_EQ(definition.totalRowCount, 2);
    EXPECT_EQ(definition.columns[0].totals[1].kinds, total_kind::kSum) << "the grand total moved";
    EXPECT_TRUE(definition.IsRowHidden(LayoutRowOfTotal(2)));
    EXPECT_FALSE(definition.IsRowHidden(LayoutRowOfTotal(1)));
    layout.DeleteTotalRow(LayoutRowOfTotal(2));
    EXPECT_EQ(definition.totalRowCount, 2) << "the grand total stays";
    // Inserting returns 0 once the limit is reached, and that is what ends this loop.
    while (layout.InsertTotalRow(LayoutRowOfTotal(1), ReportLayout::NewRow::CopyOfRow) != 0) {
    }
    EXPECT_EQ(definition.totalRowCount, kMaxTotalRows);
    // Every column holds one total cell per total row, so the vectors must grow together with the
    // count.
    for (const QuickReportColumn& column : definition.columns) {
        EXPECT_EQ(std::ssize(column.totals), kMaxTotalRows);
    }
    layout.DeleteTotalRow(LayoutRowOfTotal(1));
    EXPECT_EQ(definition.totalRowCount, kMaxTotalRows - 1);
}

// A total cell holds either a label or a set of totals, and setting one clears the other.
TEST(QuickReportLayout, ATotalChosenForAColumnIsChosenInEveryRow) {
    QuickReportDefinition definition = FourColumns();
    SetTotalRowCount(definition, 3);
    ReportLayout layout(definition);
    definition.columns[1].totals[2].label = "All";
    layout.SetTotalKind({2, 0}, total_kind::kAverage, true);
    EXPECT_TRUE(layout.HasTotalKind({2, 0}, total_kind::kAverage));
    EXPECT_TRUE(definition.columns[1].totals[2].label.empty()) << "totals in place of the label";
    // Taking the average out of one row is enough to make the answer for the whole column false,
    // as that needs it in every row.
    layout.SetTotalKind({2, LayoutRowOfTotal(1)}, total_kind::kAverage, false);
    EXPECT_FALSE(layout.HasTotalKind({2, 0}, total_kind::kAverage));
    EXPECT_TRUE(layout.HasTotalKind({2, LayoutRowOfTotal(2)}, total_kind::kAverage));
    layout.SetCellText(2, LayoutRowOfTotal(2), "Total of #");
    EXPECT_EQ(definition.columns[1].totals[1].kinds, 0) << "a label in place of the totals";
}

// A font, size, style or justification goes to a cell alone, to a row in every column, to a column
// in all its rows, or with nothing selected to the default, which has no justification.
TEST(QuickReportLayout, ALookChangesWhatIsSelected) {
    using Part = ReportLayout::LookChange::Part;
    QuickReportDefinition definition = FourColumns();
    // A second total row gives the single-cell change below a neighbour that must stay as it was.
    SetTotalRowCount(definition, 2);
    ReportLayout layout(definition);
    const int firstTotal = LayoutRowOfTotal(1);

    layout.ChangeLook({2, kTitleRow}, {.part = Part::Size, .value = 18});
    EXPECT_EQ(definition.columns[1].titleLook.size, 18);
    EXPECT_EQ(definition.columns[0].titleLook.size, kApplicationFontSize);
    EXPECT_EQ(definition.columns[1].valueLook.size, kApplicationFontSize);

    layout.ChangeLook({0, kDetailRow}, {.part = Part::FaceBit, .value = 2});
    for (const QuickReportColumn& column : definition.columns) {
        EXPECT_EQ(column.valueLook.face, 2) << "italic in every column's detail";
        EXPECT_EQ(column.titleLook.face, 0);
    }
    // Turning the bit off brings the face back to 0; when not stated, as above, the bit is turned
    // on.
    layout.ChangeLook({0, kDetailRow}, {.part = Part::FaceBit, .value = 2, .on = false});
    EXPECT_EQ(definition.columns[3].valueLook.face, 0);

    // Row 0 reaches the title, the detail and both totals of column 3, and column 2 keeps its
    // default.
    layout.ChangeLook({3, 0}, {.part = Part::Justification, .value = 11});
    EXPECT_EQ(definition.columns[2].titleJustification, ReportJustification::Centre);
    EXPECT_EQ(definition.columns[2].valueJustification, ReportJustification::Centre);
    for (const QuickReportTotalCell& cell : definition.columns[2].totals) {
        EXPECT_EQ(cell.justification, ReportJustification::Centre);
    }
    EXPECT_EQ(definition.columns[1].valueJustification, ReportJustification::Default);

    layout.ChangeLook({4, firstTotal}, {.part = Part::Font, .value = 3});
    EXPECT_EQ(definition.columns[3].totals[0].look.font, 3);
    EXPECT_EQ(definition.columns[3].totals[1].look.font, 1);
    // Asserted rather than expected, because the next line reads through the pointer.
    ASSERT_NE(layout.SelectionLook({4, firstTotal}), nullptr);
    EXPECT_EQ(layout.SelectionLook({4, firstTotal})->font, 3);
    EXPECT_EQ(layout.SelectionLook({0, firstTotal}), nullptr) << "a whole row has no one look";
    EXPECT_EQ(layout.SelectionJustification({}), nullptr);

    const ReportTextLook before = definition.defaultLook;
    // With nothing selected there is no justification to set, so only the size that follows may
    // change the default look.
    layout.ChangeLook({}, {.part = Part::Justification, .value = 9});
    layout.ChangeLook({}, {.part = Part::Size, .value = 9});
    EXPECT_EQ(definition.defaultLook.size, 9);
    EXPECT_EQ(definition.defaultLook.font, before.font);
    EXPECT_EQ(NewQuickReportColumn(definition).titleLook.size, 9) << "new columns take it";
    // A column or row outside the report is ignored; 24 is used nowhere else here, so finding it
    // would show a stray change.
    layout.ChangeLook({9, kTitleRow}, {.part = Part::Size, .value = 24});  // no such column
    layout.ChangeLook({1, 9}, {.part = Part::Size, .value = 24});          // no such row
    for (const QuickReportColumn& column : definition.columns) {
        EXPECT_NE(column.titleLook.size, 24);
    }
}

}  // namespace
}  // namespace kz
