// The lines of an invoice entered in place in its included list, as a user enters them: what the
// list shows while a row is typed into, below its rows, and around a line opened in full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/engine/selections/current_selection.h"
#include "form_application.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Invoices
    fields:
      - {name: Number, type: longint, unique: true}
      - {name: Total, type: real}
      - {name: Notes, type: text}
      - {name: ResultCode, type: alpha, length: 10, choices: Statuses}
    forms: [forms/invoice.yaml]
    input form: Invoice
  - name: Lines
    fields:
      - name: Invoice
        type: longint
        relation: {table: Invoices, field: Number, automatic: many, copies value: true}
      - {name: Product, type: alpha, length: 8}
      - {name: Quantity, type: integer}
      - {name: Price, type: real}
      - {name: Amount, type: real, modifiable: false}
    forms: [forms/line.yaml, forms/line_row.yaml]
    input form: Line
    output form: Line row
choice lists:
  Statuses: [Draft, Sent]
)";

constexpr std::string_view kInvoiceForm = R"(name: Invoice
look: 2
method: invoice.txt
objects:
  - {field: Number, label: "Invoice:", width: 80}
  - name: lines
    label: "Lines:"
    included list: {table: Lines, list form: Line row, detail form: Line, rows: entered}
    width: 340
    height: 140
  - {button: bAddLine, title: Add line, action: add row}
  - {button: bOpenLine, title: Open line, action: open row, beside: true}
  - {button: bDeleteLine, title: Delete line, action: delete row, beside: true}
  - {display only: vTotal, label: "Total:", format: "###,##0.00", width: 120, align: right}
  - {field: Total, label: "Stored:", format: "###,##0.00", width: 120, align: right,
     entry: {enterable: false}}
  - {field: Notes, label: "Notes:", width: 300}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: Save, action: accept}
)";

// The total follows the lines, whether they change in the list or in the line's own form.
constexpr std::string_view kInvoiceMethod = R"(Choose
    When GetFormEventCode = 1
        RelateMany([Invoices]Number)
        vTotal := ComputeSum([Lines]Amount)
    When (GetFormEventCode = 20) | (GetFormEventCode = 3) | (GetFormEventCode = 26)
        vTotal := ComputeSum([Lines]Amount)
        [Invoices]Total := vTotal
EndChoose
)";

// Framed cells under a header of 20; the amount follows what is typed.
constexpr std::string_view kLineRow = R"(name: Line row
method: line.txt
bands: [20, 40, 40]
objects:
  - {text: Product, at: [2, 6], style: bold}
  - {text: Quantity, at: [2, 90], width: 60, align: right, style: bold}
  - {field: Product, at: [21, 6], width: 70}
  - {field: Quantity, at: [21, 90], width: 60, align: right}
  - {field: Price, at: [21, 160], width: 80, align: right, format: "###,##0.00"}
  - {field: Amount, at: [21, 250], width: 80, align: right, format: "###,##0.00", framed: false,
     entry: {enterable: false}}
)";

constexpr std::string_view kLineMethod = R"(If (GetFormEventCode = 20) | (GetFormEventCode = 3)
    [Lines]Amount := [Lines]Quantity * [Lines]Price
EndIf
)";

constexpr std::string_view kLineForm = R"(name: Line
look: 2
method: line.txt
objects:
  - {field: Product, label: "Product:"}
  - {field: Quantity, label: "Quantity:"}
  - {field: Price, label: "Price:", format: "###,##0.00"}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: Save, action: accept}
)";

constexpr std::string_view kMethods[][2] = {
    {"Add", "AddRecordThroughForm([Invoices])\n"},
    {"Modify",
     "AllRecords([Invoices])\nFirstRecord([Invoices])\nModifyRecordThroughForm([Invoices])\n"},
    {"Two lines",
     "CreateRecord([Invoices])\n[Invoices]Number := 7\nSaveRecord([Invoices])\n"
     "For ($i; 1; 2)\n    CreateRecord([Lines])\n    [Lines]Invoice := 7\n"
     "    [Lines]Product := \"P\" + ConvertToText($i)\n    [Lines]Quantity := $i\n"
     "    [Lines]Price := 10\n    [Lines]Amount := 10 * $i\n    SaveRecord([Lines])\nEndFor\n"},
};

class InPlaceRows : public FormApplicationTest {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{{"application.yaml", std::string(kApplication)},
                                                 {"forms/invoice.yaml", std::string(kInvoiceForm)},
                                                 {"forms/invoice.txt", std::string(kInvoiceMethod)},
                                                 {"forms/line_row.yaml", std::string(kLineRow)},
                                                 {"forms/line.yaml", std::string(kLineForm)},
                                                 {"forms/line.txt", std::string(kLineMethod)}};
        for (const auto& [name, text] : kMethods) {
            files["methods/" + std::string(name) + ".txt"] = text;
        }
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Two lines")); });
        AttachDesktop();
    }

    static ProcessNumber Start(std::string_view method) {
        const ProcessNumber process = StartWindowedProcess([method = std::string(method)] {
            EXPECT_TRUE(RunProjectMethodByName(method));
            ErrorVariable = 0;
        });
        Settle();
        Invoice = FindFormWindowOf(toolbox::FrontWindow());
        return process;
    }

    static int32_t RecordCount(TableNumber table) {
        int32_t count = 0;
        RunInProcess([&] { count = SelectAllRecords(table); });
        return count;
    }
    static constexpr TableNumber kLines = 2;

    // The invoice's form window; a line opened in full has a form window of its own.
    static inline FormWindow* Invoice = nullptr;
    static const FormWindow* Front() { return Invoice; }

    // Lets the processes run until the input is taken and the front form has drawn it.
    static void Settle() {
        RunUntil([] {
            WindowRecord* front = toolbox::FrontWindow();
            if (!user::IsFinished()) return false;
            return FindFormWindowOf(front) == nullptr ? front->updateRegion.IsEmpty()
                                                      : IsAtRest(front);
        });
    }

    // Where an object of the invoice's page lies in the window, form coordinates less the scroll:
    // a variable's, the list, or the Total field.
    static Rect PlaceOf(std::string_view variable) {
        const FormWindow& window = *Front();
        for (Handle object = window.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            const FormObject& found = ObjectOf(object);
            bool named = false;
            switch (found.kind) {
                case FormObjectKind::Active:
                    named = ObjectAs<ActiveObject>(object).variableName == variable;
                    break;
                case FormObjectKind::IncludedList: named = variable == "lines"; break;
                case FormObjectKind::Field:
                    named = variable == "Total" && ObjectAs<FieldObject>(object).field == 2;
                    break;
                default: break;
            }
            if (named) return found.rect.Moved(-window.scrollH, -window.scrollV);
        }
        ADD_FAILURE() << "no object " << variable;
        return {};
    }
    static Point CentreOf(std::string_view variable) {
        const Rect rect = PlaceOf(variable);
        return {static_cast<int16_t>((rect.top + rect.bottom) / 2),
                static_cast<int16_t>((rect.left + rect.right) / 2)};
    }
    // A cell of the list's row, `left` and `width` as the row's form places it.
    static Rect RowCell(int row, int left, int width) {
        const Rect list = PlaceOf("lines");
        const auto top = static_cast<int16_t>(list.top + 20 + 20 * row);
        return {static_cast<int16_t>(top + 2), static_cast<int16_t>(list.left + left + 2),
                static_cast<int16_t>(top + 18), static_cast<int16_t>(list.left + left + width - 2)};
    }
    static Rect ProductCell(int row) { return RowCell(row, 6, 70); }
    static Point FirstRow() {
        return {static_cast<int16_t>(ProductCell(0).top + 4), ProductCell(0).left};
    }
    // Picks the first row, adds a line and types its product, quantity and price, leaving the
    // price.
    static void TypeNewLine(ProcessNumber entry) {
        Click(entry, FirstRow());
        Click(entry, CentreOf("bAddLine"));
        Type("P3\t4\t9\t");
        Settle();
    }

    // Dark pixels inside a rectangle of the front window, in its local coordinates: text drawn
    // there, or a frame.
    static int DarkPixels(const Rect& local) {
        const Rect content = toolbox::FrontWindow()->contentRegion.Bounds();
        int dark = 0;
        for (int v = local.top; v < local.bottom; ++v) {
            for (int h = local.left; h < local.right; ++h) {
                const Color color = ScreenColor({static_cast<int16_t>(content.top + v),
                                                 static_cast<int16_t>(content.left + h)});
                if ((color & 0xFF) < 0x60) ++dark;
            }
        }
        return dark;
    }
    // The colours of a rectangle of the front window, row by row.
    static std::vector<Color> PixelsOf(const Rect& local) {
        const Rect content = toolbox::FrontWindow()->contentRegion.Bounds();
        std::vector<Color> pixels;
        for (int v = local.top; v < local.bottom; ++v) {
            for (int h = local.left; h < local.right; ++h) {
                pixels.push_back(ScreenColor({static_cast<int16_t>(content.top + v),
                                              static_cast<int16_t>(content.left + h)}));
            }
        }
        return pixels;
    }
};

// The invoice's method stores the total when a line changes, and the list draws its rows while the
// new row's record holds changes that are not saved yet: neither may cost the list its rows, or the
// row its entry.
TEST_F(InPlaceRows, LeavingACellOfANewRowKeepsTheRowsShownAndTheEntryInTheRow) {
    const ProcessNumber entry = Start("Modify");
    const int firstProduct = DarkPixels(ProductCell(0));
    ASSERT_GT(firstProduct, 0);
    Click(entry, {static_cast<int16_t>(ProductCell(0).top + 4), ProductCell(0).left});
    Click(entry, CentreOf("bAddLine"));
    Type("P3\t");
    Settle();
    SaveScreenshot("in_place_row_left");
    EXPECT_EQ(DarkPixels(ProductCell(0)), firstProduct) << "a row entered before";
    EXPECT_GT(DarkPixels(ProductCell(2)), 0) << "what was typed into the new row";
    EXPECT_EQ(Front()->scrollH, 0);
    EXPECT_NE(Front()->entryObject, nullptr) << "the entry went on to the quantity";

    // The price is the row's fourth field, as the status is the invoice's: the click that the entry
    // makes in it offers no choice list of the invoice's.
    Type("4\t9\r");
    RunUntilEnded(entry);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kLines), 3);
    EXPECT_EQ(StoredValue(kLines, 2, 2), "P3");
    EXPECT_EQ(StoredValue(kLines, 2, 3), "4");
    EXPECT_EQ(StoredValue(kLines, 2, 4), "9");
    EXPECT_EQ(StoredValue(kLines, 2, 5), "36") << "the row's method ran";
}

// The line's own form shows in the invoice's window; the list's scroll bar, under it, is hidden
// until the line is saved. The row buttons then work on the list as before.
TEST_F(InPlaceRows, ALineOpenedInFullHidesTheListUnderItAndTheListTakesRowsAfterwards) {
    const ProcessNumber entry = Start("Modify");
    FormWindow* invoice = Invoice;
    ASSERT_NE(invoice, nullptr);
    ASSERT_EQ(invoice->includedListAreas.size(), 1U);
    const ControlHandle listBar = invoice->includedListAreas[0].scrollBar;
    ASSERT_EQ((*listBar)->visible, kControlShown);
    const Point add = CentreOf("bAddLine");
    Click(entry, {static_cast<int16_t>(ProductCell(1).top + 4), ProductCell(1).left});
    Click(entry, CentreOf("bOpenLine"));
    RunUntil([&] { return invoice->rowEntryAreaIndex != 0 && user::IsFinished(); });
    Settle();
    SaveScreenshot("line_in_full");
    EXPECT_NE((*listBar)->visible, kControlShown);

    Type("\t7\r");  // the quantity, and Save
    RunUntil([&] { return invoice->rowEntryAreaIndex == 0 && user::IsFinished(); });
    Settle();
    EXPECT_EQ((*listBar)->visible, kControlShown);
    EXPECT_EQ(FindFormWindowOf(toolbox::FrontWindow()), invoice)
        << "the window is the invoice's again";
    Click(entry, add);
    Type("P4\t\t\r");
    RunUntilEnded(entry);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kLines), 3);
    EXPECT_EQ(StoredValue(kLines, 1, 3), "7");
    EXPECT_EQ(StoredValue(kLines, 2, 2), "P4");
}

// The row's method computes the amount when the quantity changes: the row shows it at once, in the
// row, before the row is saved. Row 0 then shows what row 1 shows.
TEST_F(InPlaceRows, AValueTheRowsMethodChangesIsRedrawnInItsRow) {
    const ProcessNumber entry = Start("Modify");
    const auto sameAmounts = [] {
        const Rect first = RowCell(0, 250, 80);
        const Rect second = RowCell(1, 250, 80);
        const Rect content = toolbox::FrontWindow()->contentRegion.Bounds();
        int differing = 0;
        for (int v = 0; v < first.Height(); ++v) {
            for (int h = 0; h < first.Width(); ++h) {
                const auto at = [&](const Rect& cell) {
                    return ScreenColor({static_cast<int16_t>(content.top + cell.top + v),
                                        static_cast<int16_t>(content.left + cell.left + h)});
                };
                if (at(first) != at(second)) ++differing;
            }
        }
        return differing == 0;
    };
    ASSERT_FALSE(sameAmounts()) << "10.00 and 20.00";
    Click(entry, {static_cast<int16_t>(ProductCell(0).top + 4), ProductCell(0).left});
    Type("\t2\t");
    Settle();
    EXPECT_TRUE(sameAmounts()) << "the first line's amount is 20.00 now";
    Type("\r");
    RunUntilEnded(entry);
}

// The row's method computes the line's amount and the invoice's method the total, which it also
// stores in the invoice's record: both show as soon as the line is typed, exactly as they show
// when the saved invoice is opened again.
TEST_F(InPlaceRows, FiguresThatARowEventComputesShowBeforeTheInvoiceIsSaved) {
    const ProcessNumber entry = Start("Modify");
    const Rect newAmount = RowCell(2, 250, 80);
    const auto totalBefore = PixelsOf(PlaceOf("vTotal"));
    const auto storedBefore = PixelsOf(PlaceOf("Total"));
    const auto amountBefore = PixelsOf(newAmount);
    TypeNewLine(entry);
    SaveScreenshot("in_place_row_figures");
    const auto amountTyped = PixelsOf(newAmount);
    const auto totalTyped = PixelsOf(PlaceOf("vTotal"));
    const auto storedTyped = PixelsOf(PlaceOf("Total"));
    EXPECT_FALSE(amountTyped == amountBefore) << "the new line shows its amount";
    EXPECT_FALSE(totalTyped == totalBefore) << "the total moved from 30 to 66";
    EXPECT_FALSE(storedTyped == storedBefore) << "the stored total moved from 0 to 66";
    Click(entry, FirstRow());
    Type("\r");
    RunUntilEnded(entry);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kLines), 3);
    EXPECT_EQ(StoredValue(kLines, 2, 5), "36");
    const ProcessNumber again = Start("Modify");
    SaveScreenshot("in_place_row_figures_reopened");
    EXPECT_TRUE(PixelsOf(newAmount) == amountTyped) << "the new line's amount, 36.00";
    EXPECT_TRUE(PixelsOf(PlaceOf("vTotal")) == totalTyped) << "the total, 66.00";
    EXPECT_TRUE(PixelsOf(PlaceOf("Total")) == storedTyped) << "the stored total, 66.00";
    Type("\x1b");
    RunUntilEnded(again);
}

// The row's cells are 22 pixels high in rows of 20, as the sample's are, so that the frames of one
// row meet those of the next. What the entry draws in a cell of the new row stays within its row:
// the top of the empty row below, with its frame line, is as the list drew it.
TEST_F(InPlaceRows, TheCellsOfANewRowLeaveTheRowBelowAsTheListDrewIt) {
    const ProcessNumber entry = Start("Modify");
    const Rect list = PlaceOf("lines");
    const auto rowTop = [&](int row) { return static_cast<int16_t>(list.top + 20 + 20 * row); };
    const Rect belowNewRow{rowTop(3), list.left, static_cast<int16_t>(rowTop(3) + 3), list.right};
    const auto before = PixelsOf(belowNewRow);
    TypeNewLine(entry);
    SaveScreenshot("in_place_row_below");
    EXPECT_TRUE(PixelsOf(belowNewRow) == before) << "the frame line of the row below was lost";
    Type("\x1b");
    RunUntilEnded(entry);
}

// A click on a row's cell that takes no entry, such as the computed amount, still picks the row:
// the row buttons then work on it, not on no row at all.
TEST_F(InPlaceRows, ARowPickedByACellThatTakesNoEntryIsTheOneTheRowButtonsWorkOn) {
    const ProcessNumber entry = Start("Modify");
    const Rect secondAmount = RowCell(1, 250, 80);
    Click(entry, {static_cast<int16_t>(secondAmount.top + 4), secondAmount.left});
    Click(entry, CentreOf("bDeleteLine"));
    Settle();
    Type("\r");
    RunUntilEnded(entry);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kLines), 1) << "the second line is deleted";
    EXPECT_EQ(StoredValue(kLines, 0, 2), "P1");
}

}  // namespace
}  // namespace kz::test
