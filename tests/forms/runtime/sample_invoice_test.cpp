// The sample order book as a user works in it on the desktop in memory: an invoice's lines added in
// its list, one deleted with its Delete line button, and the total on screen and in the stored
// invoice; a product's picture, made up with it and chosen with the product form's button.
#include <gtest/gtest.h>

#include <vector>

#include "form_application.h"
#include "forms/drawing/form_drawing.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/events.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

// Two products at round prices, in place of the made-up order book of the sample's first start.
constexpr std::string_view kStock = R"(CreateRecord([Products])
[Products]Code := "PEN"
[Products]Name := "Pen"
[Products]Price := 10
SaveRecord([Products])
CreateRecord([Products])
[Products]Code := "PAD"
[Products]Name := "Pad"
[Products]Price := 20
SaveRecord([Products])
)";

constexpr std::string_view kStored = R"(AllRecords([Invoices])
FirstRecord([Invoices])
RelateMany([Invoices]Number)
vStored := ConvertToText([Invoices]Total) + ";" + ConvertToText(RecordsInSelection([Lines]))
vStored := vStored + ";" + ConvertToText(ComputeSum([Lines]Amount))
)";

constexpr std::string_view kReopen = R"(AllRecords([Invoices])
FirstRecord([Invoices])
PlaceWindow(560; 600; "Invoice")
ModifyRecordThroughForm([Invoices])
)";

// An invoice of one line, a pen; and the Line form opened on a new line while a product is current.
constexpr std::string_view kPenInvoice = R"(CreateRecord([Invoices])
[Invoices]Number := 1
[Invoices]Customer := "C1"
SaveRecord([Invoices])
CreateRecord([Lines])
[Lines]Invoice := 1
[Lines]Product := "PEN"
[Lines]Quantity := 1
[Lines]Price := 10
SaveRecord([Lines])
)";
// Which of the order book's pictures the current product shows, told apart by their sizes: its
// name, "other", or "none" when it shows no picture.
constexpr std::string_view kPictureOf = R"($0 := "none"
If PictureByteSize([Products]Photo) > 0
    $0 := "other"
    ProductPictures(->$numbers; ->$names)
    For ($i; 1; CountArrayElements($numbers))
        GetPictureResource($numbers{$i}; $picture)
        If PictureByteSize($picture) = PictureByteSize([Products]Photo)
            $0 := $names{$i}
        EndIf
    EndFor
EndIf
)";
// Of the made-up products, how many show their category's picture, and how many there are.
constexpr std::string_view kPictured = R"(MakeProducts
Query([Products]; [Products]Category # "")
$matching := 0
For ($i; 1; RecordsInSelection([Products]))
    GotoSelectedRecord([Products]; $i)
    If PictureOf = [Products]Category
        $matching := $matching + 1
    EndIf
EndFor
vPictured := ConvertToText($matching) + "/" + ConvertToText(RecordsInSelection([Products]))
)";
constexpr std::string_view kDeskLamp = R"(Query([Products]; [Products]Name = "Desk lamp")
PlaceWindow(520; 335; "Product")
ModifyRecordThroughForm([Products])
)";
constexpr std::string_view kDeskLampPicture = R"(Query([Products]; [Products]Name = "Desk lamp")
vShown := PictureOf
)";
constexpr std::string_view kNewLine = R"(AllRecords([Products])
FirstRecord([Products])
PlaceWindow(520; 300; "Line")
AddRecordThroughForm([Lines])
)";

// A new customer cancelled, then the search dialog over the customers in the same process, as a
// browser's context runs them one after the other.
// A new customer cancelled, then the search dialog over the customers in the same process, as a
// browser's context runs them one after the other. The method ends by telling what it saw.
constexpr std::string_view kCancelThenFind = R"(NewCustomer
$new := "no"
If (IsNewRecord([Customers]))
    $new := "yes"
EndIf
DeclareTextArray(vFindCity; 1)
vFindCity{1} := "Any city"
vFindCity := 1
EditInDialog([Customers]; "Find customers")
Alert("new after the cancel: " + $new + "; dialog accepted: " + ConvertToText(OK))
)";

class SampleInvoice : public FormApplicationTest {
protected:
    // The sample, but that its first start makes up nothing.
    void SetUp() override {
        std::map<std::string, std::string> files = SampleSources();
        files["database/startup.txt"] = "// Nothing is made up.\n";
        files["methods/Stock.txt"] = kStock;
        files["methods/Stored.txt"] = kStored;
        files["methods/Reopen.txt"] = kReopen;
        files["methods/PenInvoice.txt"] = kPenInvoice;
        files["methods/NewLine.txt"] = kNewLine;
        files["methods/CancelThenFind.txt"] = kCancelThenFind;
        files["methods/PictureOf.txt"] = kPictureOf;
        files["methods/Pictured.txt"] = kPictured;
        files["methods/DeskLamp.txt"] = kDeskLamp;
        files["methods/DeskLampPicture.txt"] = kDeskLampPicture;
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Stock")); });
        AttachDesktop();
    }

    // The first invoice as it is stored: its total, the number of its lines and their sum.
    std::string StoredInvoice() {
        std::string stored;
        RunInProcess([&] {
            EXPECT_TRUE(RunProjectMethodByName("Stored"));
            stored = TextVariable("vStored");
        });
        return stored;
    }
    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }
    // The window has taken every key and click and shows what they led to.
    static bool Settled(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return user::IsFinished() && record != nullptr && Shown(process) != nullptr &&
               IsAtRest(record->ownWindow);
    }
    // Where the invoice form shows its object, in the window's coordinates.
    static Rect ObjectRect(ProcessNumber process, std::string_view name) {
        const Handle object = FindObjectByName(Shown(process)->formObjects, PString31(name));
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? GetFormObjectRect(object) : Rect{};
    }
    static Point Middle(const Rect& rect) {
        return {static_cast<int16_t>((rect.top + rect.bottom) / 2),
                static_cast<int16_t>((rect.left + rect.right) / 2)};
    }
    // The product cell of a row of the lines' list, below its header of 20 pixels, rows of 20.
    static Point ProductCell(ProcessNumber process, int row) {
        const Rect list = ObjectRect(process, "lines");
        return {static_cast<int16_t>(list.top + 20 + 20 * row + 10),
                static_cast<int16_t>(list.left + 30)};
    }
    static std::vector<Color> TotalPixels(ProcessNumber process) {
        std::vector<Color> pixels;
        const WindowRecord& window = *FindLiveProcess(process)->ownWindow;
        const Point origin = window.portRect.TopLeft();
        const Rect total = ObjectRect(process, "vTotal");
        for (int16_t v = total.top; v < total.bottom; ++v) {
            for (int16_t h = total.left; h < total.right; ++h) {
                pixels.push_back(window.surface.ColorAt(
                    {static_cast<int16_t>(v + origin.v), static_cast<int16_t>(h + origin.h)}));
            }
        }
        return pixels;
    }
    // Adds a line with the button and types its product and quantity; its price is the product's.
    // The entry stays in the line.
    static void AddLine(ProcessNumber process, std::string_view product) {
        Click(process, Middle(ObjectRect(process, "bAddLine")));
        Type(std::string(product) + "\t1\t");
    }
    // Whether the window shows the Line form, which a line of the invoice opens in the same window.
    static bool ShowsTheLineForm(ProcessNumber process) {
        const FormWindow* shown = Shown(process);
        return shown != nullptr && FindObjectByName(shown->formObjects, PString31("ProductName"));
    }
    // Whether the shown form's object shows anything: a field without a frame that shows no text
    // is one colour.
    static bool ShowsAnything(ProcessNumber process, std::string_view name) {
        const WindowRecord& window = *FindLiveProcess(process)->ownWindow;
        const Point origin = window.portRect.TopLeft();
        const Handle object = FindObjectByName(Shown(process)->formObjects, PString31(name));
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) return false;
        const Rect area = GetFormObjectRect(object);
        const auto at = [&](int16_t v, int16_t h) {
            return window.surface.ColorAt(
                {static_cast<int16_t>(v + origin.v), static_cast<int16_t>(h + origin.h)});
        };
        for (int16_t v = area.top; v < area.bottom; ++v) {
            for (int16_t h = area.left; h < area.right; ++h) {
                if (at(v, h) != at(area.top, area.left)) return true;
            }
        }
        return false;
    }
    // The rows of the list of lines; -1 while the window shows no list.
    static int Rows(ProcessNumber process) {
        const FormWindow* window = Shown(process);
        if (window == nullptr || window->includedListAreas.empty()) return -1;
        return window->includedListAreas[0].rowCount;
    }
};

TEST_F(SampleInvoice, DeletingALineTakesItsAmountOffTheTotalOnScreenAndInTheStoredInvoice) {
    const ProcessNumber entry = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("NewInvoice"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(entry); });
    const std::vector<Color> blank = TotalPixels(entry);

    Click(entry, ProductCell(entry, 0));  // into the list, which the line buttons wait for
    AddLine(entry, "PEN");
    AddLine(entry, "PAD");
    RunUntil([&] { return Settled(entry) && Rows(entry) == 2 && TotalPixels(entry) != blank; });
    const std::vector<Color> thirty = TotalPixels(entry);  // 10 + 20
    AddLine(entry, "PAD");
    RunUntil([&] { return Settled(entry) && Rows(entry) == 3 && TotalPixels(entry) != thirty; });
    const std::vector<Color> fifty = TotalPixels(entry);
    user::Then([] { SaveScreenshot("sample_invoice_three_lines"); });

    // The second line, a pad, goes: the total shows 30 again, as it did before the third line.
    // Its cell is clicked once the list's last click is too old to make a double click, which
    // would open the line.
    const uint32_t lastClick = toolbox::TickCount();
    RunUntil([&] { return toolbox::TickCount() - lastClick > toolbox::GetDoubleClickTime(); });
    Click(entry, ProductCell(entry, 1));
    Click(entry, Middle(ObjectRect(entry, "bDeleteLine")));
    RunUntil([&] { return Settled(entry) && Rows(entry) == 2 && TotalPixels(entry) != fifty; });
    user::Then([] { SaveScreenshot("sample_invoice_line_deleted"); });
    EXPECT_TRUE(TotalPixels(entry) == thirty);
    // No line holds the entry now: the button deletes nothing and says what it waits for.
    Click(entry, Middle(ObjectRect(entry, "bDeleteLine")));
    Type("\r");
    EXPECT_NE(AwaitMessage().find("Click the line to delete"), std::string::npos);
    RunUntil([&] { return Settled(entry); });
    EXPECT_EQ(Rows(entry), 2);

    Click(entry, Middle(ObjectRect(entry, "bOK")));
    RunUntilEnded(entry);
    ASSERT_EQ(Restart(), "");
    EXPECT_EQ(StoredInvoice(), "30;2;30");

    // The invoice opened again shows its lines with none chosen, so the button deletes none.
    const ProcessNumber again = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Reopen"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(again) && Rows(again) == 2; });
    EXPECT_TRUE(TotalPixels(again) == thirty);
    Click(again, Middle(ObjectRect(again, "bDeleteLine")));
    Type("\r");
    EXPECT_NE(AwaitMessage().find("Click the line to delete"), std::string::npos);
    Click(again, Middle(ObjectRect(again, "bOK")));
    RunUntilEnded(again);
    EXPECT_EQ(StoredInvoice(), "30;2;30");
}

// The way the README enters an invoice: a line typed in its new row, then a click into the notes,
// which takes the entry out of the list, and Save.
TEST_F(SampleInvoice, ALineTypedInItsRowIsStoredWhenTheEntryGoesOnToTheNotes) {
    const ProcessNumber entry = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("NewInvoice"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(entry); });
    Click(entry, ProductCell(entry, 0));
    AddLine(entry, "PAD");
    RunUntil([&] { return Settled(entry) && Rows(entry) == 1; });
    Click(entry, Middle(ObjectRect(entry, "Notes")));
    Type("Left at the door");
    RunUntil([&] { return Settled(entry); });
    Click(entry, Middle(ObjectRect(entry, "bOK")));
    RunUntilEnded(entry);

    ASSERT_EQ(Restart(), "");
    EXPECT_EQ(StoredInvoice(), "20;1;20");
}

TEST_F(SampleInvoice, TheLineFormShowsTheNameOfTheLinesOwnProductOrNone) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("PenInvoice")); });

    // A new line names nothing, though a product was current before it.
    const ProcessNumber line = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("NewLine"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(line); });
    EXPECT_FALSE(ShowsAnything(line, "ProductName"));
    Type("\x1b");
    RunUntilEnded(line);

    // A stored line opened from its invoice's list names its pen: the row clicked, then Open line.
    const ProcessNumber invoice = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Reopen"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(invoice) && Rows(invoice) == 1; });
    Click(invoice, ProductCell(invoice, 0));
    Click(invoice, Middle(ObjectRect(invoice, "bOpenLine")));
    RunUntil([&] { return Settled(invoice) && ShowsTheLineForm(invoice); });
    EXPECT_TRUE(ShowsAnything(invoice, "ProductName"));
    Type("\x1b");
    RunUntil([&] { return Settled(invoice) && !ShowsTheLineForm(invoice); });
    Type("\x1b");
    RunUntilEnded(invoice);
}

TEST_F(SampleInvoice, ACancelledNewCustomerDoesNotHoldUpTheSearchDialogThatFollows) {
    const ProcessNumber entry = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("CancelThenFind"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(entry); });
    Type("\x1b");
    RunUntil([&] { return Settled(entry) && Shown(entry)->recordNumber != kNewRecord; });
    Type("\r\r");  // Find, and the answer to what the dialog's Find leads to
    const std::string told = AwaitMessage();
    EXPECT_EQ(told, "new after the cancel: no; dialog accepted: 1");
    if (told.starts_with("new after")) RunUntilEnded(entry);
}

TEST_F(SampleInvoice, AMadeUpProductShowsItsCategorysPictureAndTheButtonChoosesAnother) {
    std::string pictured;
    RunInProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("Pictured"));
        pictured = TextVariable("vPictured");
    });
    EXPECT_EQ(pictured, "29/29");

    // The button offers the pictures by name in a menu with none of its rows lit; two steps down
    // is the second, Furniture, which the saved product keeps.
    const ProcessNumber product = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("DeskLamp"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(product); });
    Click(product, Middle(ObjectRect(product, "bPicture")));
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    RunUntil([&] { return Settled(product); });
    user::Then([] { SaveScreenshot("sample_product_picture_chosen"); });
    Click(product, Middle(ObjectRect(product, "bOK")));
    RunUntilEnded(product);
    std::string shown;
    RunInProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("DeskLampPicture"));
        shown = TextVariable("vShown");
    });
    EXPECT_EQ(shown, "Furniture");
}

}  // namespace
}  // namespace kz::test
