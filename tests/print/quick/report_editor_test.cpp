#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/dialogs/criteria_pane.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "language/code/code_text.h"
#include "language/code/tokenizer.h"
#include "language/process_hooks.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "print/quick/editor/report_grid.h"
#include "print/quick/editor/report_sort_list.h"
#include "print/quick/report_document.h"
#include "print/quick/report_editor.h"
#include "print/quick/report_run.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/simple_items.h"

namespace kz {
namespace {

namespace fs = std::filesystem;
using namespace test::user;

// The menus of the editor, from the left of the bar.
constexpr int kLayoutMenuTitle = 1;

// The editor in front, and its parts.
struct Editor {
    KitWindow* window = nullptr;
    CriteriaPane* fields = nullptr;
    QuickReportGridPane* grid = nullptr;
    QuickReportSortList* sort = nullptr;

    static Editor InFront() {
        Editor editor;
        editor.window = KitWindow::FromToolboxWindow(toolbox::FrontWindow());
        if (editor.window == nullptr) return editor;
        for (int item = 1; item <= editor.window->CountItems(); ++item) {
            PaneBase* pane = editor.window->GetItem(item);
            if (auto* list = dynamic_cast<CriteriaPane*>(pane)) editor.fields = list;
            if (auto* grid = dynamic_cast<QuickReportGridPane*>(pane)) editor.grid = grid;
            if (auto* sort = dynamic_cast<QuickReportSortList*>(pane)) editor.sort = sort;
        }
        return editor;
    }

    Point Global(Point local) const {
        const ScopedPort port(window->GetToolboxWindow());
        return toolbox::LocalToGlobal(local);
    }

    // The middle of the field list's row of the field.
    Point FieldRow(FieldNumber field) const {
        const Rect frame = fields->GetFrame();
        for (int v = frame.top + 2; v < frame.bottom - 2; v += 2) {
            const Point point{static_cast<int16_t>(v), static_cast<int16_t>(frame.left + 30)};
            Rect row;
            const int number = fields->RowAtPoint(point, &row);
            const HierListItem* item = number > 0 ? fields->RowItem(number) : nullptr;
            if (item != nullptr && item->reference == field) return Global(row.Center());
        }
        ADD_FAILURE() << "no row for field " << field;
        return {};
    }

    // Right of the last column, in the cells.
    Point PastTheColumns() const {
        const int column = grid->Layout().ColumnCount();
        const Rect last =
            column > 0 ? grid->CellRect(column, kDetailRow) : grid->RowLabelRect(kDetailRow);
        return Global({static_cast<int16_t>((last.top + last.bottom) / 2),
                       static_cast<int16_t>(last.right + 30)});
    }

    Point Header(int column) const { return Global(grid->HeaderRect(column).Center()); }

    Point CellOf(int column, int row) const { return Global(grid->CellRect(column, row).Center()); }

    // The switch that sends the command.
    Point Switch(int32_t command) const {
        for (int item = 1; item <= window->CountItems(); ++item) {
            PaneBase* pane = window->GetItem(item);
            if (dynamic_cast<LookItem*>(pane) != nullptr && pane->GetCommand() == command) {
                const Rect frame = pane->GetFrame();
                return Global({static_cast<int16_t>((frame.top + frame.bottom) / 2),
                               static_cast<int16_t>(frame.left + 8)});
            }
        }
        ADD_FAILURE() << "no switch for command " << command;
        return {};
    }
};

TableNumber TableNamed(std::string_view name) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (TableName(table) == name) return table;
    }
    return 0;
}

FieldNumber FieldNamed(TableNumber table, std::string_view name) {
    const FieldArray& fields = TableFields(table);
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        if (fields.Field(field).name == name) return field;
    }
    return 0;
}

class QuickReportEditor : public test::LanguageTest {
protected:
    // The report of the table's records to a text file whose lines end with line feeds.
    std::string TextOfReport(TableNumber table, QuickReportDefinition definition) {
        const fs::path file = test::ScratchFolder() / "report.txt";
        fs::remove(file);
        definition.destination = ReportDestination::TextFile;
        Type("C:" + file.string() + "\n");
        RunInProcess([&] {
            SelectAllRecords(table);
            SetImportExportDelimiters({.field = '\t', .record = '\n'});
            EXPECT_TRUE(GenerateQuickReport(table, definition, ReportDialogs::Skipped,
                                            ReportPreview::IfProcessAsks));
        });
        std::ostringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }
};

// The user builds a report of invoices by status and customer with the mouse: three fields dragged
// from the list into the grid and one double-clicked into it, the first two sorted, the total
// summed in every total row, two break levels added, the number column given a width of its own
// by its edge, the sort order changed in the sort list; then saves it under a name and closes the
// editor.
TEST_F(QuickReportEditor, AReportBuiltWithTheMouseIsSavedAsItWasBuilt) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    const FieldNumber status = FieldNamed(invoices, "Status");
    const FieldNumber customer = FieldNamed(invoices, "Customer");
    const FieldNumber number = FieldNamed(invoices, "Number");
    const FieldNumber total = FieldNamed(invoices, "Total");
    const fs::path document = test::ScratchFolder() / "built.report";
    // The editor runs outside any process here: its loop takes the input from the desktop itself,
    // which must not pass it to the scheduler's rounds meanwhile.
    const ScopedValue attached(DesktopIsAttached, true);
    const ScopedValue alone(NoProcessSwitch, true);
    int numberWidth = 0;

    HitKey(VirtualKey::Escape);  // no document: the editor opens
    // Each step queues its input, then the next step, which finds where things are once the input
    // before it has been played.
    const auto resize = [&] {
        const Editor now = Editor::InFront();
        const Rect header = now.grid->HeaderRect(3);
        numberWidth = header.Width() + 25;
        const auto at = [&](int h) {
            return now.Global(
                {static_cast<int16_t>((header.top + header.bottom) / 2), static_cast<int16_t>(h)});
        };
        Drag({at(header.right), at(header.right + 10), at(header.right + 25)});
        Then([&] {
            // The customer's direction turned round, then the customer put before the status.
            const Editor then = Editor::InFront();
            const Rect second = then.sort->RowRect(2);
            const Rect first = then.sort->RowRect(1);
            const auto middle = [](const Rect& row) {
                return Point{static_cast<int16_t>((row.top + row.bottom) / 2),
                             static_cast<int16_t>(row.left + 20)};
            };
            Click(then.Global({middle(second).v, static_cast<int16_t>(second.right - 10)}));
            const Point between{static_cast<int16_t>((middle(first).v + middle(second).v) / 2),
                                middle(first).h};
            Drag({then.Global(middle(second)), then.Global(between), then.Global(middle(first))});
        });
        Then([&] {
            const Editor then = Editor::InFront();
            Click(then.CellOf(2, LayoutRowOfTotal(1)));
            Type("Total of #");
            HitKey(VirtualKey::Return);
            Then([&] {
                test::SaveScreenshot("quick_report_editor");
                Shortcut('S');
                Type("C:" + document.string() + "\n");
                Shortcut('W');
            });
        });
    };
    const auto sortAndTotal = [&] {
        const Editor now = Editor::InFront();
        ASSERT_EQ(now.grid->Layout().ColumnCount(), 4);
        Click(now.Header(1));
        Click(now.Switch(grid_command::kSortColumn));
        Click(now.Header(2));
        Click(now.Switch(grid_command::kSortColumn));
        ChooseFromMenuBar(kLayoutMenuTitle, 'A');
        ChooseFromMenuBar(kLayoutMenuTitle, 'A');
        Click(now.Header(4));
        Click(now.Switch(grid_command::kFirstTotalKind));
        Click(now.Header(3));
        Click(now.Switch(grid_command::kToggleAutomaticWidth));
        Then(resize);
    };
    Then([&] {
        const Editor editor = Editor::InFront();
        ASSERT_NE(editor.grid, nullptr);
        ASSERT_NE(editor.fields, nullptr);
        const Rect grid = editor.grid->GetFrame();
        const Point farRight = editor.Global(
            {static_cast<int16_t>(grid.top + 40), static_cast<int16_t>(grid.right - 20)});
        for (const FieldNumber field : {status, customer, number}) {
            Drag({editor.FieldRow(field), farRight});
        }
        DoubleClick(editor.FieldRow(total));
        Then(sortAndTotal);
    });
    EXPECT_EQ(RunMethod("PrintQuickReport([Invoices]; *)\n$0 := ConvertToText(OK)"), "1");

    // Loaded again and printed, it shows what the grid showed: the subtotals of the inner level,
    // which is the status once the sort order was turned round, under their label.
    const fs::path pdf = test::ScratchFolder() / "printed" / "built.pdf";
    fs::create_directories(pdf.parent_path());
    toolbox::SetPrintDestination(pdf.string());
    EXPECT_EQ(RunMethod("If RecordsInTable([Invoices]) = 0\n    FillSampleData\nEndIf\n"
                        "Query([Invoices]; [Invoices]Number > 11440)\n"
                        "PrintQuickReport([Invoices]; \"C:" +
                        document.string() +
                        "\"; *)\n"
                        "$0 := ConvertToText(OK)"),
              "1");
    toolbox::SetPrintDestination({});
    const std::string printed = test::PrintedText(pdf);
    EXPECT_TRUE(std::regex_search(
        printed, std::regex(R"(Total of (Draft|Sent|Paid|Cancelled) +[\d,]+\.?\d*)")))
        << printed;

    std::ostringstream bytes;
    bytes << std::ifstream(document, std::ios::binary).rdbuf();
    const std::string stored = bytes.str();
    const ResultOr<DecodedQuickReport> read = DecodeQuickReport(AsBytes(stored));
    ASSERT_TRUE(read.Ok()) << read.code;
    const QuickReportDefinition& saved = read.value.definition;
    ASSERT_EQ(saved.ColumnCount(), 4);
    const FieldNumber fields[] = {status, customer, number, total};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(saved.columns[column].field, fields[column]) << column;
        EXPECT_EQ(saved.columns[column].fieldTable, 0) << column;
    }
    EXPECT_EQ(saved.sortEntries, (std::vector<int16_t>{-2, 1}));
    EXPECT_EQ(saved.totalRowCount, 3);
    for (const QuickReportTotalCell& cell : saved.columns[3].totals) {
        EXPECT_EQ(cell.kinds, total_kind::kSum);
    }
    EXPECT_EQ(saved.columns[1].totals[0].label, "Total of #");
    EXPECT_FALSE(saved.columns[2].automaticWidth);
    EXPECT_TRUE(saved.columns[0].automaticWidth);
    EXPECT_EQ(saved.columns[2].width, numberWidth);
}

// A field dropped on the sort list is sorted: in its own column when the report shows it, else in
// a new one at the end.
TEST_F(QuickReportEditor, AFieldDroppedOnTheSortListIsSorted) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    const FieldNumber status = FieldNamed(invoices, "Status");
    const FieldNumber customer = FieldNamed(invoices, "Customer");
    const ScopedValue attached(DesktopIsAttached, true);
    const ScopedValue alone(NoProcessSwitch, true);

    Then([&] {
        const Editor editor = Editor::InFront();
        ASSERT_NE(editor.sort, nullptr);
        DoubleClick(editor.FieldRow(customer));
        const Point list = editor.Global(editor.sort->GetFrame().Center());
        Drag({editor.FieldRow(status), list});
        Drag({editor.FieldRow(customer), list});
        Then([&] { Shortcut('W'); });
    });
    EXPECT_FALSE(RunQuickReportEditor(invoices));
    const ResultOr<DecodedQuickReport> kept = DecodeQuickReport(TableStateOf(invoices).quickReport);
    ASSERT_TRUE(kept.Ok()) << kept.code;
    const QuickReportDefinition& report = kept.value.definition;
    ASSERT_EQ(report.ColumnCount(), 2);
    EXPECT_EQ(report.columns[0].field, customer);
    EXPECT_EQ(report.columns[1].field, status);
    EXPECT_EQ(report.sortEntries, (std::vector<int16_t>{2, 1}));
}

// The editor keeps the last report of each table for its next opening, destination included.
TEST_F(QuickReportEditor, OpensAgainOnTheReportItLeft) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    const FieldNumber total = FieldNamed(invoices, "Total");
    const ScopedValue attached(DesktopIsAttached, true);
    const ScopedValue alone(NoProcessSwitch, true);
    constexpr int kDestinationMenuTitle = 4;  // after the font and style menus
    constexpr int16_t kDestinationMenu = 856;
    constexpr int16_t kTextFileItem = 2;

    Then([&] {
        DoubleClick(Editor::InFront().FieldRow(total));
        ChooseFromMenuBar(kDestinationMenuTitle, 'T');
        Shortcut('W');
    });
    EXPECT_FALSE(RunQuickReportEditor(invoices)) << "nothing printed or saved";
    int columns = 0;
    uint8_t mark = 0;
    Then([&] {
        columns = Editor::InFront().grid->Layout().ColumnCount();
        mark = toolbox::GetMenuItemMark(toolbox::GetMenuHandle(kDestinationMenu), kTextFileItem);
        Shortcut('W');
    });
    EXPECT_FALSE(RunQuickReportEditor(invoices));
    EXPECT_EQ(columns, 1);
    EXPECT_NE(mark, 0) << "the text file is checked";
}

// A menu item's method that runs in a process of its own opens the editor with the editor's
// menus in the bar: its window coming to the front must not put the process's own bar back.
TEST_F(QuickReportEditor, InAProcessOfItsOwnTheEditorShowsItsMenus) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    constexpr int16_t kReportMenu = 331;
    constexpr int16_t kCloseItem = 4;
    InitScheduler();
    bool shown = false;
    RunInProcess([&] {
        RunInProcess([&] {
            GiveProcessItsMenus();
            ASSERT_NE(CurrentProcess->menuBarNumber, 0) << "the process has a bar of its own";
            Then([&] {
                const std::vector<MenuHandle> bar = toolbox::GetMenuBarMenus();
                shown = std::ranges::any_of(bar, [](MenuHandle menu) {
                    return menu == toolbox::GetMenuHandle(kReportMenu);
                });
                KitWindow::FromToolboxWindow(toolbox::FrontWindow())
                    ->DoMenuCommand(kReportMenu, kCloseItem, 0);
            });
            EXPECT_FALSE(RunQuickReportEditor(invoices));
        });
    });
    EXPECT_TRUE(shown);
}

// The grid's context menus, opened with the right button and worked with the keys: the column's
// sorts it and makes all its rows bold, the cell's puts a sum in a total cell, and the detail
// cell's gives the column a display format.
TEST_F(QuickReportEditor, TheContextMenusActOnTheSelection) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    const FieldNumber total = FieldNamed(invoices, "Total");
    const ScopedValue attached(DesktopIsAttached, true);
    const ScopedValue alone(NoProcessSwitch, true);
    constexpr uint8_t kBoldFace = 1;
    // Down to an item, into its submenu and down to an item of that, and chosen.
    const auto downAndChoose = [](int steps, int submenuSteps = 0) {
        for (int step = 0; step < steps; ++step) HitKey(VirtualKey::Down);
        if (submenuSteps > 0) HitKey(VirtualKey::Right);
        for (int step = 1; step < submenuSteps; ++step) HitKey(VirtualKey::Down);
        HitKey(VirtualKey::Return);
    };
    QuickReportDefinition seen;
    Then([&] {
        const Editor editor = Editor::InFront();
        DoubleClick(editor.FieldRow(total));
        Then([&] {
            const Editor shown = Editor::InFront();
            Click(shown.Header(1), kControlKey);
            downAndChoose(5);  // insert, delete, hide, edit, then sort
            Click(shown.Header(1), kControlKey);
            // past sort, repeat values, automatic width and font, size, alignment to style: bold
            downAndChoose(11, 2);
            Click(shown.CellOf(1, 3), kControlKey);
            downAndChoose(1);  // sum
            Click(shown.CellOf(1, kDetailRow), kControlKey);
            // the totals are dimmed: font, size, alignment, style, then the first format
            downAndChoose(5, 1);
            Then([&] {
                seen = Editor::InFront().grid->Layout().Definition();
                Shortcut('W');
            });
        });
    });
    static_cast<void>(RunQuickReportEditor(invoices));
    ASSERT_EQ(seen.ColumnCount(), 1);
    const QuickReportColumn& column = seen.columns[0];
    EXPECT_EQ(seen.sortEntries, std::vector<int16_t>{1});
    EXPECT_EQ(column.titleLook.face & kBoldFace, kBoldFace);
    EXPECT_EQ(column.valueLook.face & kBoldFace, kBoldFace);
    ASSERT_FALSE(column.totals.empty());
    EXPECT_EQ(column.totals.back().kinds & total_kind::kSum, total_kind::kSum);
    EXPECT_FALSE(column.displayFormat.empty()) << "a number format was chosen";
}

// The style menu acts on the whole column that a field double-clicked into the grid became, the
// hide command then offers to show it again, and the headers and footers dialog opens from the
// report menu and leaves the report alone when cancelled.
TEST_F(QuickReportEditor, TheStyleMenuChangesTheSelectedColumnInAllItsRows) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    const FieldNumber total = FieldNamed(invoices, "Total");
    const ScopedValue attached(DesktopIsAttached, true);
    const ScopedValue alone(NoProcessSwitch, true);
    constexpr int kReportMenuTitle = 0;
    constexpr int kStyleMenuTitle = 3;
    constexpr int16_t kLayoutMenu = 332;
    constexpr int16_t kHideItem = 9;
    std::string hideItem;

    Then([&] {
        DoubleClick(Editor::InFront().FieldRow(total));
        ChooseFromMenuBar(kStyleMenuTitle, 'B');
        ChooseFromMenuBar(kStyleMenuTitle, 'C');
        Shortcut('H');  // hides the column
        ChooseFromMenuBar(kReportMenuTitle, 'H');
        test::ClickDialogObjectWhenShown("cbFace407");
        test::ClickDialogObjectWhenShown("bCancel");
        Then([&] {
            hideItem =
                toolbox::GetMenuItemText(toolbox::GetMenuHandle(kLayoutMenu), kHideItem).ToString();
            Shortcut('W');
        });
    });
    EXPECT_FALSE(RunQuickReportEditor(invoices));
    const ResultOr<DecodedQuickReport> kept = DecodeQuickReport(TableStateOf(invoices).quickReport);
    ASSERT_TRUE(kept.Ok()) << kept.code;
    const QuickReportDefinition& report = kept.value.definition;
    ASSERT_EQ(report.ColumnCount(), 1);
    const QuickReportColumn& column = report.columns[0];
    EXPECT_EQ(column.titleLook.face, 1) << "bold";
    EXPECT_EQ(column.valueLook.face, 1);
    EXPECT_EQ(column.totals[0].look.face, 1);
    EXPECT_EQ(column.valueJustification, ReportJustification::Centre);
    EXPECT_EQ(column.totals[0].justification, ReportJustification::Centre);
    EXPECT_EQ(report.defaultLook.face, 0);
    EXPECT_EQ(report.headerLook.face, 0) << "the dialog was cancelled";
    EXPECT_TRUE(column.hidden);
    EXPECT_EQ(hideItem, "Show") << "the command says what it would do to the selection";
}

// A field's column whose content is edited in the formula editor becomes a formula column named
// after the report's counter, and prints what the same formula written in a method computes.
TEST_F(QuickReportEditor, AColumnEditedInTheFormulaEditorBecomesAFormulaColumn) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    const FieldNumber total = FieldNamed(invoices, "Total");
    const ScopedValue attached(DesktopIsAttached, true);
    const ScopedValue alone(NoProcessSwitch, true);
    std::string shownAtFirst;

    HitKey(VirtualKey::Escape);  // no document: the editor opens
    Then([&] {
        DoubleClick(Editor::InFront().FieldRow(total));
        Then([&] {
            const Point header = Editor::InFront().Header(1);
            DoubleClick(header);
            Then([&] {
                shownAtFirst =
                    GetDialogVariableString(*DialogOfWindow(toolbox::FrontWindow()), "vFormula")
                        .ToString();
                Click(test::CentreOfDialogObject("vFormula"));  // below the text: at its end
                Type("*2");
                test::ClickDialogObjectWhenShown("bOK");
                Then([] { Shortcut('W'); });
            });
        });
    });
    EXPECT_FALSE(RunQuickReportEditor(invoices));
    EXPECT_EQ(shownAtFirst, "[Invoices]Total") << "the field's column starts as its field";

    const ResultOr<DecodedQuickReport> kept = DecodeQuickReport(TableStateOf(invoices).quickReport);
    ASSERT_TRUE(kept.Ok()) << kept.code;
    const QuickReportDefinition& report = kept.value.definition;
    ASSERT_EQ(report.ColumnCount(), 1);
    const QuickReportColumn& column = report.columns[0];
    ASSERT_TRUE(column.IsFormula());
    EXPECT_EQ(column.resultVariable, PString31("C1"));
    EXPECT_EQ(DetokenizeCode(column.formula, &TableFields(invoices)), "[Invoices]Total * 2");

    QuickReportDefinition written = report;
    written.columns[0].formula = TokenizeMethod("[Invoices]Total*2").code.front();
    const std::string expected = TextOfReport(invoices, written);
    EXPECT_NE(expected.find('\n'), std::string::npos);
    EXPECT_EQ(TextOfReport(invoices, report), expected);
}

// A report wider and taller than the window: its bar moves the columns under the header band by a
// page, the columns then clicked are the ones shown there, and End and Home show the last rows
// and the first.
TEST_F(QuickReportEditor, TheScrollBarMovesAWideReportAcross) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    QuickReportDefinition wide = InitQuickReportDefinition(invoices);
    constexpr int kColumns = 12;
    constexpr int16_t kWidth = 150;
    for (int column = 0; column < kColumns; ++column) {
        QuickReportColumn added = NewQuickReportColumn(wide);
        added.field = FieldNamed(invoices, "Total");
        added.automaticWidth = false;
        added.width = kWidth;
        wide.columns.push_back(added);
    }
    SetTotalRowCount(wide, kMaxTotalRows);  // and taller
    TableStateOf(invoices).quickReport = EncodeQuickReport(wide);
    const ScopedValue attached(DesktopIsAttached, true);
    const ScopedValue alone(NoProcessSwitch, true);
    int firstLeft = 0;
    int movedLeft = 0;
    int cellsLeft = 0;
    int clicked = 0;
    int expected = 0;
    int rowsTop = 0;
    int rowsTopAtEnd = 0;
    int rowsTopAtHome = 0;

    Then([&] {
        const Editor editor = Editor::InFront();
        ScrollBarItem* bar = editor.grid->GetHorizontalScrollBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_GT(bar->GetMaximum(), 0) << "the columns reach past the window";
        firstLeft = editor.grid->HeaderRect(1).left;
        cellsLeft = editor.grid->CellRect(1, kTitleRow).left;
        const Rect frame = bar->GetFrame();
        Click(editor.Global({static_cast<int16_t>((frame.top + frame.bottom) / 2),
                             static_cast<int16_t>(frame.right - 30)}));
        Then([&] {
            const Editor then = Editor::InFront();
            movedLeft = then.grid->HeaderRect(1).left;
            // The column now just right of the labels.
            expected = 1 + (cellsLeft - movedLeft) / kWidth;
            const Rect header = then.grid->HeaderRect(expected);
            Click(then.Global({static_cast<int16_t>((header.top + header.bottom) / 2),
                               static_cast<int16_t>(std::max<int>(header.left, cellsLeft) + 5)}));
            Then([&] {
                clicked = Editor::InFront().grid->Selection().column;
                rowsTop = Editor::InFront().grid->RowLabelRect(1).top;
                HitKey(VirtualKey::End);
                Then([&] {
                    rowsTopAtEnd = Editor::InFront().grid->RowLabelRect(1).top;
                    test::SaveScreenshot("quick_report_scrolled");
                    HitKey(VirtualKey::Home);
                    Then([&] {
                        rowsTopAtHome = Editor::InFront().grid->RowLabelRect(1).top;
                        Shortcut('W');
                    });
                });
            });
        });
    });
    EXPECT_FALSE(RunQuickReportEditor(invoices));
    EXPECT_LT(movedLeft, firstLeft - kWidth) << "more than a column across";
    EXPECT_GT(expected, 1);
    EXPECT_EQ(clicked, expected);
    EXPECT_LT(rowsTopAtEnd, rowsTop) << "End shows the last rows";
    EXPECT_EQ(rowsTopAtHome, rowsTop) << "Home the first again";
}

}  // namespace
}  // namespace kz
