/*
 * Prints records of a small application, described in text, into a PDF file and checks what came
 * out. A test adds records, hands a method in the application's own language to RunMethod, which
 * gives back the method's $0 as text, then reads the file as lines of text or as an image whose
 * dark pixels are counted. Two further fixtures build on the first, one for rows printed inside a
 * detail, one for the preview and progress windows. Answers to dialogs are queued before
 * RunMethod, because the dialogs run inside that call. The print record, the preview flag and the
 * custom settings outlive a test and are put back by the fixtures or by the tests that change
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <utility>
#include <vector>

#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "print/job_windows.h"
#include "print/print_job.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "print/process_hooks.h"
#include "shell/processes/process_record.h"
#include "shell/startup/main_routine.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// Invoices printed through a form whose header names the job, whose detail shows an invoice,
// whose first break area closes a customer with a subtotal and whose last one gives the grand
// total; the footer numbers the pages.
constexpr const char* kApplication = R"(tables:
  - name: Invoices
    fields:
      - {name: Number, type: longint}
      - {name: Customer, type: alpha, length: 8}
      - {name: Total, type: real}
      - {name: Notes, type: text}
    forms:
      - name: Printed
        method: printed.txt
        events: 8388832
        bands: [30, 50, 90]
        breaks: [70]
        footer: 120
        objects:
          - {text: "Invoices by customer", rect: [5, 10, 25, 300], style: bold}
          - {field: Customer, rect: [32, 10, 48, 100], framed: false}
          - {field: Number, rect: [32, 110, 48, 200], framed: false}
          - {field: Total, rect: [32, 210, 48, 300], format: "###0.00", framed: false}
          - {field: Notes, rect: [32, 310, 48, 560], framed: false}
          - {display only: vSubtotal, rect: [52, 110, 68, 300], framed: false}
          - {display only: vGrand, rect: [72, 110, 88, 300], framed: false}
          - {display only: vPage, rect: [95, 10, 115, 300], framed: false}
    output form: Printed
  - name: Notes
    fields:
      - {name: Text, type: alpha}
  - name: Letters
    fields:
      - {name: Text, type: alpha}
    forms:
      - name: Letter
        page setup: {paper: A5, orientation: landscape}
        bands: [0, 20, 20]
        objects:
          - {field: Text, rect: [2, 10, 18, 300], framed: false}
    output form: Letter
  - name: Photos
    fields:
      - {name: Caption, type: alpha}
      - {name: Image, type: picture}
    forms:
      - name: Album
        bands: [20, 60, 60]
        objects:
          - {text: "Album", rect: [2, 10, 18, 300], style: bold}
          - {field: Caption, rect: [22, 10, 38, 100], framed: false}
          - {field: Image, rect: [22, 110, 38, 300], framed: false}
    output form: Album
  - name: Orders
    fields:
      - {name: Number, type: longint}
      - name: Lines
        type: subtable
        fields: [{name: Item, type: alpha}, {name: Quantity, type: longint}]
        forms:
          - name: Line row
            bands: [16, 32, 48]
            objects:
              - {text: "Items", rect: [0, 0, 16, 200], style: bold}
              - {field: Item, rect: [16, 0, 32, 100], framed: false}
              - {field: Quantity, rect: [16, 100, 32, 200], framed: false}
              - {text: "end of lines", rect: [32, 0, 48, 200]}
    forms:
      - name: Sheet
        bands: [20, 80, 80]
        objects:
          - {text: "Orders", rect: [2, 10, 18, 300], style: bold}
          - {field: Number, rect: [22, 10, 38, 100], framed: false}
          - {text: "beside", rect: [40, 10, 56, 60]}
          - {name: lines, included list: {subtable: Lines, list form: Line row},
             rect: [40, 80, 56, 400]}
          - {name: payments, included list: {table: Payments, list form: Payment row},
             rect: [60, 80, 76, 400]}
    output form: Sheet
  - name: Payments
    fields:
      - {name: Order, type: longint, relation: {table: Orders, field: Number, automatic: many}}
      - {name: Amount, type: real}
    forms:
      - name: Payment row
        bands: [16, 32, 48]
        objects:
          - {text: "Paid", rect: [0, 0, 16, 200], style: bold}
          - {field: Amount, rect: [16, 0, 32, 100], format: "###0.00", framed: false}
          - {text: "end of payments", rect: [32, 0, 48, 200]}
)";

// Event 6 fills a break area and event 7 the footer. At a break the current record is still the
// last one of the group that closes, so after ALPHA's invoices the subtotal names ALPHA although
// BETA comes next. The division by zero is reached only for invoice 13, which lets one test stop a
// job part-way; tests that expect a complete printout must not use that number.
constexpr const char* kFormMethod = R"(Choose
    When GetFormEventCode = 6
        If GetBreakLevel = 1
            vSubtotal := "Subtotal " + [Invoices]Customer + ": " + ConvertToText(GetSubtotal([Invoices]Total); "###0.00")
        Else
            vGrand := "Grand total: " + ConvertToText(GetSubtotal([Invoices]Total); "###0.00") + " highest " + ConvertToText(ComputeMaximum([Invoices]Total))
        EndIf
    When (GetFormEventCode = 23) & ([Invoices]Number = 13)
        $broken := 1 / 0
    When GetFormEventCode = 7
        vPage := "Page " + ConvertToText(GetPrintedPageNumber)
EndChoose
)";

class RecordsPrinting : public test::LanguageTest {
protected:
    RecordsPrinting() {
        EXPECT_EQ(test::OpenApplication(
                      {{"application.yaml", kApplication}, {"printed.txt", kFormMethod}}),
                  "");
        // The body runs after the member initialisers, so pdf_ already holds this test's path
        // here.
        std::filesystem::create_directories(pdf_.parent_path());
        toolbox::SetPrintDestination(pdf_.string());
        // The engine's print record outlives a test that changed it.
        toolbox::SetDefaultPrintRecord(EnginePrintRecord());
    }
    // The destination belongs to the toolbox and not to the fixture, so it is taken back lest
    // later printing go into this test's file.
    ~RecordsPrinting() override { toolbox::SetPrintDestination({}); }

    // AddRecord takes the values by position, so they stand in the order in which the table lists
    // its fields: number, customer, total, notes.
    void AddInvoice(int32_t number, const char* customer, double total,
                    const std::string& notes = {}) {
        AddRecord(kInvoices, {number, test::Alpha(customer), total, AsBytes(notes)});
    }

    // The printed lines without their blanks at either end, and without empty ones; a page ends
    // with a line "--".
    std::string PrintedLines() const {
        // The order of the four steps matters. Blanks are trimmed line by line only after form
        // feeds have become line ends, and runs of line ends are merged last, because a line of
        // blanks alone becomes empty only through the trimming.
        std::string text = std::regex_replace(test::PrintedText(pdf_), std::regex(" +"), " ");
        text = std::regex_replace(text, std::regex("\f"), "\n--\n");
        text = std::regex_replace(text, std::regex("^ +| +$", std::regex::multiline), "");
        return std::regex_replace(text, std::regex("\n+"), "\n");
    }

    // Tables are numbered from 1 in the order kApplication lists them, so Notes is 2, Letters 3
    // and Photos 4 where the tests give a bare number. Adding a table anywhere but at the end
    // shifts those numbers.
    static constexpr TableNumber kInvoices = 1;
    // Each test prints a file of its own, so that tests run in one process do not read another's.
    const std::filesystem::path pdf_ =
        test::ScratchFolder() / "printed" /
        (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf");
};

// One break level follows the first sort key, Customer, and the accumulator on Total feeds the
// subtotals. The asterisk prints without the dialogs, and $0 returns OK, "1" for a completed
// print. Other tests make variants of this text by regular expression, so the Customer sort key
// and the PrintSelection line must keep their wording.
constexpr const char* kPrintByCustomer = R"(AllRecords([Invoices])
OrderBy([Invoices]; [Invoices]Customer; >; [Invoices]Number; >)
SetBreakLevel(1)
DeclareAccumulators([Invoices]Total)
PrintSelection([Invoices]; *)
$0 := OK
)";

// The invoices are added out of order, so groups and subtotals come out right only if the sort is
// obeyed. ALPHA gives 10.50 - 2.25 = 8.25, BETA 5 + 30 = 35, GAMMA 7, and the three make 50.25.
TEST_F(RecordsPrinting, ASelectionSortedByCustomerPrintsASubtotalForEachAndTheirSum) {
    AddInvoice(3, "BETA", 30);
    AddInvoice(1, "ALPHA", 10.5);
    AddInvoice(4, "ALPHA", -2.25);
    AddInvoice(2, "BETA", 5);
    AddInvoice(5, "GAMMA", 7);
    ASSERT_EQ(RunMethod(kPrintByCustomer), "1");
    EXPECT_EQ(toolbox::GetPrintDocumentName(), "Printed")
        << "a queue lists the job under its form's name";

    EXPECT_EQ(PrintedLines(),
              "Invoices by customer\n"
              "ALPHA 1 10.50\n"
              "ALPHA 4 -2.25\n"
              "Subtotal ALPHA: 8.25\n"
              "BETA 2 5.00\n"
              "BETA 3 30.00\n"
              "Subtotal BETA: 35.00\n"
              "GAMMA 5 7.00\n"
              "Subtotal GAMMA: 7.00\n"
              "Grand total: 50.25 highest 30\n"
              "Page 1\n--\n");
    // Rectangles are given as top, left, bottom, right in the form's units, so the title's place
    // in the form, 5 to 25 down and from 10 across, is also where its pixels are looked for.
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    EXPECT_GT(test::DarkPixels(*page, {5, 10, 25, 150}), 100) << "the header's bold title";
    EXPECT_EQ(test::DarkPixels(*page, {300, 0, 700, 576}), 0) << "nothing between the grand "
                                                                 "total and the footer";
    // The footer band runs from 90 to 120 in the form and is thus 30 high. On a page of 756 rows
    // it starts at 726, and the page number, 5 to 25 into the band, lies between 731 and 751.
    EXPECT_GT(test::DarkPixels(*page, {756 - 30 + 5, 10, 756 - 30 + 25, 60}), 20)
        << "the footer at the foot of the page";
}

// False sorts before true, so the totals under 10 come first: 5 - 2.25 + 7 = 9.75, then 10.50 + 30
// = 40.50. Customers are mixed within a group here, and the subtotal bears the name of the group's
// last record, GAMMA and then BETA.
TEST_F(RecordsPrinting, AFormulaSortLevelBreaksWhereItsResultChanges) {
    AddInvoice(3, "BETA", 30);
    AddInvoice(1, "ALPHA", 10.5);
    AddInvoice(4, "ALPHA", -2.25);
    AddInvoice(2, "BETA", 5);
    AddInvoice(5, "GAMMA", 7);
    // Only the first sort key is exchanged; Number stays the second, which orders the first group
    // as 2, 4, 5.
    ASSERT_EQ(RunMethod(std::regex_replace(kPrintByCustomer, std::regex("\\[Invoices\\]Customer;"),
                                           "([Invoices]Total >= 10);")),
              "1");
    EXPECT_EQ(PrintedLines(),
              "Invoices by customer\n"
              "BETA 2 5.00\nALPHA 4 -2.25\nGAMMA 5 7.00\nSubtotal GAMMA: 9.75\n"
              "ALPHA 1 10.50\nBETA 3 30.00\nSubtotal BETA: 40.50\n"
              "Grand total: 50.25 highest 30\nPage 1\n--\n");
}

TEST_F(RecordsPrinting, APictureTallerThanItsFieldGoesOnBelowTheNextPagesHeader) {
    constexpr int kHeight = 1000;
    // Drawing is recorded into a picture through the current port, so a world of 10 by 10 is
    // enough for a picture 1000 high: its pixels are not what is kept.
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, Rect(0, 0, 10, 10));
    ASSERT_NE(world, nullptr);
    toolbox::SetPort(world);
    const OwnedHandle picture(toolbox::OpenPicture(Rect(0, 0, kHeight, 100)));
    toolbox::PaintRect(Rect(0, 0, kHeight, 100));
    toolbox::ClosePicture();
    // The desktop's port becomes current again before the world is disposed, or the current port
    // would be one that no longer exists.
    toolbox::SetPort(toolbox::GetDesktopPort());
    toolbox::DisposeGraphicsWorld(world);
    AddRecord(4, {test::Alpha("Tall"), HandleBytes(picture.get())});
    ASSERT_EQ(RunMethod("AllRecords([Photos])\nPrintSelection([Photos]; *)\n$0 := OK"), "1");

    // The caption is printed once, on the first page; the second repeats the header and carries
    // only the rest of the picture.
    EXPECT_EQ(PrintedLines(), "Album\nTall\n--\nAlbum\n--\n");
    const std::optional<Image> first = test::PrintedPage(pdf_, 1);
    const std::optional<Image> second = test::PrintedPage(pdf_, 2);
    ASSERT_TRUE(first && second);
    // 720 rows, whole rows of 16 from 22 down, fit the first page; the 280 left follow the header.
    EXPECT_GT(test::DarkPixels(*first, {24, 112, 740, 208}), 90 * 700);
    // The first part ends at 22 + 720 = 742, so the strip from 746 on is blank. On the second page
    // the remaining 280 rows end at 22 + 280 = 302, which is why dark rows are counted up to 298
    // and blank ones from 304.
    EXPECT_EQ(test::DarkPixels(*first, {746, 0, 756, 576}), 0);
    EXPECT_GT(test::DarkPixels(*second, {22, 112, 298, 208}), 90 * 270);
    EXPECT_EQ(test::DarkPixels(*second, {304, 0, 756, 576}), 0);
    // The field is 190 wide but the picture only 100, so it ends at column 110 + 100 = 210;
    // stretched to the field it would darken this area.
    EXPECT_EQ(test::DarkPixels(*first, {24, 212, 740, 300}), 0) << "drawn at its own width";
}

// A maximum that started from zero instead of from the first value would print 0 here. The sum is
// -4 - 2.5 = -6.50.
TEST_F(RecordsPrinting, TheHighestOfNegativeTotalsIsNoZero) {
    AddInvoice(1, "ALPHA", -4);
    AddInvoice(2, "ALPHA", -2.5);
    ASSERT_EQ(RunMethod(kPrintByCustomer), "1");
    EXPECT_NE(PrintedLines().find("Grand total: -6.50 highest -2.5\n"), std::string::npos)
        << PrintedLines();
}

TEST_F(RecordsPrinting, RefusesWhatCannotPrintAndSaysSo) {
    AddInvoice(1, "ALPHA", 1);
    // The Notes table has a record but no form, so its case fails for want of a form and not for
    // want of records.
    AddRecord(2, {test::Alpha("a note")});
    const struct {
        const char* method;
        std::string expected;
    } cases[] = {
        // Nothing printed is no success.
        {"AllRecords([Notes])\nPrintSelection([Notes]; *)\n$0 := OK", "0"},
        {"AllRecords([Invoices])\nQuery([Invoices]; [Invoices]Number = 7)\n"
         "PrintSelection([Invoices]; *)\n$0 := OK",
         "0"},
        // With nobody to answer the print dialogs nothing is accepted.
        {"AllRecords([Invoices])\nPrintSelection([Invoices])\n$0 := OK", "0"},
        // The mistakes of the second list of syntax errors are numbered from 1000 in the error.
        {"$0 := GetSubtotal([Invoices]Total)",
         Error(1000 - static_cast<int>(SyntaxError::SubtotalOutsideReport))},
        {"$0 := GetBreakLevel", Error(1000 - static_cast<int>(SyntaxError::WrongMoment))},
    };
    // The cases share one application, and the method's text is shown on a failure to tell which
    // of them went wrong.
    for (const auto& [method, expected] : cases) EXPECT_EQ(RunMethod(method), expected) << method;
}

TEST_F(RecordsPrinting, WithTheDialogsThePrintIsWhatTheUserAccepts) {
    AddInvoice(1, "ALPHA", 1);
    AddInvoice(2, "BETA", 2);
    // A dot does not match a line end, so the replacement stops at the end of the PrintSelection
    // line and leaves the one that returns OK. Without the asterisk the dialogs are shown.
    const std::string printWithDialogs = std::regex_replace(
        kPrintByCustomer, std::regex("PrintSelection.*"), "PrintSelection([Invoices])");
    enum class Answer { AcceptBoth, CancelPageSetup, CancelJob };
    const struct {
        Answer answer;
        const char* ok;
    } cases[] = {
        {Answer::CancelPageSetup, "0"},
        {Answer::CancelJob, "0"},
        {Answer::AcceptBoth, "1"},
    };
    // The accepted case comes last, because the checks after the loop read the file it leaves.
    for (const auto& [answer, ok] : cases) {
        // A file from an earlier case would make the existence check below meaningless.
        std::filesystem::remove(pdf_);
        using test::user::HitKey;
        // The keys are queued here and taken by the dialogs once RunMethod shows them. The page
        // set-up comes first, then the job dialog, so cancelling the job takes a Return for the
        // first and an Escape for the second.
        switch (answer) {
            case Answer::AcceptBoth:
                // Page set-up at half the size, then two copies.
                test::user::Type("50\n2\n");
                break;
            case Answer::CancelPageSetup: HitKey(VirtualKey::Escape); break;
            case Answer::CancelJob:
                HitKey(VirtualKey::Return);
                HitKey(VirtualKey::Escape);
                break;
        }
        EXPECT_EQ(RunMethod(printWithDialogs), ok) << static_cast<int>(answer);
        EXPECT_EQ(std::filesystem::exists(pdf_), answer == Answer::AcceptBoth)
            << static_cast<int>(answer);
    }
    EXPECT_EQ(PrintedLines(),
              "Invoices by customer\nALPHA 1 1.00\nSubtotal ALPHA: 1.00\nBETA 2 2.00\n"
              "Subtotal BETA: 2.00\nGrand total: 3.00 highest 2\nPage 1\n--\n");
    // A file is the document itself: the copies asked for are made when it is printed.
    EXPECT_EQ(test::PrintedPageCount(pdf_), 1) << "one copy of each page, whatever the copies";
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bounds, Rect(0, 0, 792, 612)) << "the paper stays letter at any scale";
    // The bold title, 5 to 25 units down, is drawn half as large.
    EXPECT_GT(test::DarkPixels(*page, {2, 5, 13, 70}), 30);
    // At full size the title starts at column 10, at half size at column 5, and it ends before
    // column 80; ink from there on would mean that the scale was not applied across.
    EXPECT_EQ(test::DarkPixels(*page, {2, 80, 13, 150}), 0);
}

// The structure's page offsets move the printout that far left and up, to make up for a printer
// that places it further in: what prints is the same, only moved.
TEST_F(RecordsPrinting, ThePageOffsetsMoveThePrintoutLeftAndUp) {
    AddInvoice(1, "ALPHA", 10);
    AddInvoice(2, "BETA", 20);
    // The settings are a global handle, so a cleared block takes its place for this test and the
    // real one is kept for later.
    const Handle savedSettings =
        std::exchange(CustSettings, toolbox::NewHandleClear(kCustSettingsSize));
    std::vector<Image> pages;
    // The first pass, with both offsets zero, gives the page to compare with; the second moves by
    // 20 across and 20 / 5 = 4 down. The two are stored as 16-bit values at bytes 64 and 66 of the
    // settings.
    for (const int16_t horizontal : {0, 20}) {
        const int16_t vertical = horizontal / 5;
        std::memcpy(HandleBytes(CustSettings).data() + 64, &horizontal, sizeof horizontal);
        std::memcpy(HandleBytes(CustSettings).data() + 66, &vertical, sizeof vertical);
        std::filesystem::remove(pdf_);
        ASSERT_EQ(RunMethod(kPrintByCustomer), "1") << horizontal;
        std::optional<Image> page = test::PrintedPage(pdf_, 1);
        ASSERT_TRUE(page) << horizontal;
        pages.push_back(std::move(*page));
    }
    // The exchange puts the saved handle back and yields the temporary one, so the global does not
    // refer to a disposed block.
    toolbox::DisposeHandle(std::exchange(CustSettings, savedSettings));
    // The area starts at column 30, so that its counterpart 20 further left still begins on the
    // page, at column 10. Ink left of column 30 is left out of both counts, since the move could
    // push it off the edge.
    const Rect printed = {0, 30, 140, 560};
    const int dark = test::DarkPixels(pages[0], printed);
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(test::DarkPixels(pages[1], printed.Moved(-20, -4)), dark);
    // The same place must differ as well; otherwise offsets that were ignored could pass on an
    // evenly filled area.
    EXPECT_NE(test::DarkPixels(pages[1], printed), dark);
}

// The second argument of SetBreakLevel asks for a new page after a break at level 1. The grand
// total gets no page of its own: it follows the last subtotal on page 2.
TEST_F(RecordsPrinting, APageBreakLevelGivesEachGroupItsOwnPageAndOneRecordPrintsAlone) {
    AddInvoice(1, "ALPHA", 1);
    AddInvoice(2, "BETA", 2);
    ASSERT_EQ(RunMethod(R"(AllRecords([Invoices])
OrderBy([Invoices]; [Invoices]Customer; >; [Invoices]Number; >)
SetBreakLevel(1; 1)
DeclareAccumulators([Invoices]Total)
PrintSelection([Invoices]; *)
$0 := OK)"),
              "1");
    EXPECT_EQ(PrintedLines(),
              "Invoices by customer\nALPHA 1 1.00\nSubtotal ALPHA: 1.00\nPage 1\n--\n"
              "Invoices by customer\nBETA 2 2.00\nSubtotal BETA: 2.00\n"
              "Grand total: 3.00 highest 2\nPage 2\n--\n");

    // The current record alone: no break areas, the header and the footer once.
    ASSERT_EQ(RunMethod("GotoRecord([Invoices]; 1)\nPrintRecord([Invoices]; *)\n$0 := OK"), "1");
    EXPECT_EQ(PrintedLines(), "Invoices by customer\nBETA 2 2.00\nPage 1\n--\n");
}

TEST_F(RecordsPrinting, AJobWaitingForThePrinterGivesUpWhenItsProcessIsAskedToStop) {
    AddInvoice(1, "ALPHA", 1);
    bool released = false;
    // The holder starts first and so has the printer before the other process asks for it. It
    // keeps it while RunUntil lets other processes run, and both functions work on this test's
    // local variables, so both processes must end before the test returns.
    const ProcessNumber holder = StartProcess([&] {
        EXPECT_EQ(TryReservePrinter(), 0);
        RunUntil([&] { return released; });
        ReleasePrinter();
    });
    std::string result = "waiting";
    const ProcessNumber waiter = StartProcess([&] { result = RunMethod(kPrintByCustomer); });
    // The request only sets a flag; the waiting process has to notice it itself, which is what
    // RunUntilEnded depends on.
    FindLiveProcess(waiter)->abortRequested = true;
    RunUntilEnded(waiter);
    EXPECT_NE(result, "1");
    EXPECT_FALSE(std::filesystem::exists(pdf_));
    EXPECT_EQ(PrinterHolder(), holder) << "the printer stays its holder's";
    released = true;
    // The printer is free only once the holder has ended. The print after that shows that the
    // abandoned wait left nothing behind that blocks a later job.
    RunUntilEnded(holder);
    EXPECT_EQ(RunMethod(kPrintByCustomer), "1");
}

TEST_F(RecordsPrinting, AFileThatCannotBeWrittenIsARuntimeError) {
    AddInvoice(1, "ALPHA", 1);
    const std::filesystem::path file = pdf_.parent_path() / "a file";
    // The temporary stream is closed at the end of this statement, so a plain file stands where
    // the next path needs a folder, and nothing can be created below it.
    std::ofstream(file) << "not a folder";
    toolbox::SetPrintDestination((file / "invoices.pdf").string());
    const std::string result = RunMethod(kPrintByCustomer);
    EXPECT_TRUE(result.starts_with("error -")) << result;
}

// The Letter form's header band is 0 high, so the text alone is printed. The bounds are 420 high
// and 595 wide, the sides of A5 in points with the longer one across.
TEST_F(RecordsPrinting, TheFormsPageSetupGivesThePaper) {
    AddRecord(3, {test::Alpha("Dear reader")});
    ASSERT_EQ(RunMethod("AllRecords([Letters])\nPrintSelection([Letters]; *)\n$0 := OK"), "1");
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bounds, Rect(0, 0, 420, 595)) << "A5 turned on its side";
    EXPECT_EQ(PrintedLines(), "Dear reader\n--\n");
}

TEST_F(RecordsPrinting, PrintSettingsAcceptedOverrideTheFormsPageSetup) {
    AddRecord(3, {test::Alpha("Dear reader")});
    // The result is two digits: OK after the settings dialogs, then OK after the print. "01" thus
    // means that the settings were cancelled and the print still went through.
    constexpr const char* kSettingsThenPrint =
        "$0 := \"\"\nRunPrintSettings\n$0 := ConvertToText(OK)\n"
        "AllRecords([Letters])\nPrintSelection([Letters]; *)\n$0 := $0 + ConvertToText(OK)";
    const struct {
        bool accepted;
        const char* ok;
        Rect paper;
    } cases[] = {
        {false, "01", Rect(0, 0, 420, 595)},  // the form's A5 on its side
        {true, "11", Rect(0, 0, 792, 612)},   // the letter that the dialogs showed
    };
    for (const auto& [accepted, ok, paper] : cases) {
        // Accepted settings change the engine's print record, so each case starts again from the
        // defaults.
        toolbox::SetDefaultPrintRecord(EnginePrintRecord());
        if (accepted) {
            // One Return for the page set-up and one for the job dialog; a single Escape at the
            // first ends both.
            test::user::HitKey(VirtualKey::Return);
            test::user::HitKey(VirtualKey::Return);
        } else {
            test::user::HitKey(VirtualKey::Escape);
        }
        EXPECT_EQ(RunMethod(kSettingsThenPrint), ok);
        const std::optional<Image> page = test::PrintedPage(pdf_, 1);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->bounds, paper) << accepted;
    }
}

// Sorted by customer, invoice 13 is the second of three, so the form's method fails after one
// detail has been printed. What was already printed must not reach a file.
TEST_F(RecordsPrinting, AJobThatAMethodStopsWritesNothing) {
    AddInvoice(1, "ALPHA", 1);
    AddInvoice(13, "BETA", 2);
    AddInvoice(14, "GAMMA", 3);
    const std::string stopped = RunMethod(kPrintByCustomer);
    EXPECT_FALSE(std::filesystem::exists(pdf_)) << stopped;
    EXPECT_NE(stopped, "1");
}

// Eighty lines in one field do not fit on a page, so the detail has to be split; text lines end in
// a carriage return here.
TEST_F(RecordsPrinting, ALongTextGoesOnBelowTheHeaderOfTheNextPageInWholeLines) {
    std::string notes;
    for (int line = 1; line <= 80; ++line) notes += "Line " + std::to_string(line) + "\r";
    AddInvoice(1, "ALPHA", 10, notes);
    AddInvoice(2, "BETA", 20, "Short");
    ASSERT_EQ(RunMethod(kPrintByCustomer), "1");

    const std::string printed = PrintedLines();
    // There is a page to append to from the start and a new one begins at each "--", so the list
    // ends with an empty string for what follows the last page: three printed pages give four
    // entries.
    std::vector<std::string> pages(1);
    for (size_t start = 0; start < printed.size();) {
        const size_t end = printed.find('\n', start);
        const std::string line = printed.substr(start, end - start);
        // The step past the line end relies on each line having one, the last included, which the
        // closing "--" line provides.
        start = end + 1;
        if (line == "--") {
            pages.emplace_back();
        } else {
            pages.back() += line + "\n";
        }
    }
    // Two pages for the first invoice, which keeps the rest of its last one to itself, a third for
    // the second, and what follows the last.
    ASSERT_EQ(pages.size(), 4u) << printed;
    EXPECT_EQ(pages[1].find("BETA"), std::string::npos) << pages[1];
    // The subtotal of ALPHA stands on the third page because the second is not filled up after the
    // long notes end; BETA's detail follows it there.
    EXPECT_TRUE(pages[2].starts_with("Invoices by customer\nSubtotal ALPHA: 10.00\nBETA 2 20.00"))
        << pages[2];
    // The count runs on over both pages, so a line lost or repeated at the page break shows up at
    // once.
    int expected = 1;
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(pages[page].starts_with("Invoices by customer\n")) << pages[page];
        EXPECT_TRUE(pages[page].ends_with("Page " + std::to_string(page + 1) + "\n"))
            << pages[page];
        // The search consumes the page's text, cutting it after each match, so the checks of the
        // header and the footer must come before it.
        for (std::smatch match; std::regex_search(pages[page], match, std::regex("Line (\\d+)"));
             pages[page] = match.suffix()) {
            EXPECT_EQ(std::stoi(match[1]), expected++) << "every line once, in order";
        }
    }
    // The count moves on after each match, so 80 lines leave it at 81; fewer mean that the end of
    // the notes was lost.
    EXPECT_EQ(expected, 81);

    const std::optional<Image> first = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(first);
    EXPECT_GT(test::DarkPixels(*first, {32, 10, 48, 60}), 20)
        << "the invoice's own fields stay visible beside its notes";
}

// PrintForm prints only the detail band, without header, break areas or footer, so rows 32 to 48
// of the form land at 2 to 18 on the page.
TEST_F(RecordsPrinting, PrintFormPutsEachDetailBelowTheLastOnOnePage) {
    AddInvoice(1, "ALPHA", 1);
    AddInvoice(2, "BETA", 2);
    ASSERT_EQ(RunMethod(R"(AllRecords([Invoices])
OrderBy([Invoices]; [Invoices]Number; >)
FirstRecord([Invoices])
PrintForm([Invoices]; "Printed")
NextRecord([Invoices])
PrintForm([Invoices]; "Printed")
$0 := OK)"),
              "1");
    EXPECT_FALSE(std::filesystem::exists(pdf_)) << "the job stays open for the method";
    // Ending the process's printing closes the open job, and only then is there a file to read.
    EndProcessPrinting();
    EXPECT_EQ(PrintedLines(), "ALPHA 1 1.00\nBETA 2 2.00\n--\n");
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    // The detail band is 20 units high: the second record's line lies 20 below the first.
    EXPECT_GT(test::DarkPixels(*page, {2, 10, 18, 60}), 20);
    EXPECT_GT(test::DarkPixels(*page, {22, 10, 38, 60}), 20);
    EXPECT_EQ(test::DarkPixels(*page, {40, 0, 700, 576}), 0);
}

// The method sets the page up from one table's form and prints through another's, which has no
// set-up of its own and so does not replace it.
TEST_F(RecordsPrinting, AFormsPageSetupServesThePrintThroughAnother) {
    AddInvoice(1, "ALPHA", 1);
    ASSERT_EQ(RunMethod("PageSetup([Letters]; \"Letter\")\nAllRecords([Invoices])\n"
                        "PrintSelection([Invoices]; *)\n$0 := OK"),
              "1");
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bounds, Rect(0, 0, 420, 595)) << "the letter's A5 on its side";
}

// Orders with their lines, a subtable, and their payments, a related table, each printed through
// a row form of its own inside the order's detail.
class SubformPrinting : public RecordsPrinting {
protected:
    static constexpr TableNumber kPayments = 6;

    // The order's lines, each "item quantity".
    static std::string AddOrder(int number, const std::vector<std::pair<std::string, int>>& lines) {
        std::string method = "CreateRecord([Orders])\n[Orders]Number := " + std::to_string(number);
        for (const auto& [item, quantity] : lines) {
            method += "\nCreateSubrecord([Orders]Lines)\n[Orders]Lines.Item := \"" + item +
                      "\"\n[Orders]Lines.Quantity := " + std::to_string(quantity);
        }
        return RunMethod(method + "\nSaveRecord([Orders])\n$0 := \"saved\"");
    }

    static constexpr const char* kPrintOrders =
        "AllRecords([Orders])\nOrderBy([Orders]; [Orders]Number; >)\n"
        "PrintSelection([Orders]; *)\n$0 := OK";
};

TEST_F(SubformPrinting, SubrecordsAndRelatedRecordsPrintThroughTheirRowForms) {
    ASSERT_EQ(AddOrder(1, {{"bolt", 2}, {"nut", 3}}), "saved");
    ASSERT_EQ(AddOrder(2, {}), "saved");
    AddRecord(kPayments, {int32_t{1}, 5.5});
    // No order has number 3, so its 9.00 must appear nowhere in the printout.
    AddRecord(kPayments, {int32_t{3}, 9.0});
    ASSERT_EQ(RunMethod(kPrintOrders), "1");
    // An order without lines or payments shows the subforms' header and first break area alone.
    EXPECT_EQ(PrintedLines(),
              "Orders\n1\nbeside Items\nbolt 2\nnut 3\nend of lines\n"
              "Paid\n5.50\nend of payments\n"
              "2\nbeside Items\nend of lines\nPaid\nend of payments\n--\n");
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    // The first order's rows lie in the subform's columns, below its header at 40 of the page.
    EXPECT_GT(test::DarkPixels(*page, {58, 80, 70, 120}), 20) << "bolt";
    // The text "beside" ends at row 56, just above the rows looked at here.
    EXPECT_EQ(test::DarkPixels(*page, {58, 0, 70, 78}), 0)
        << "nothing left of the subform but what is beside it";
}

// Sixty rows of 16 need 960 units, more than a page of 756 holds, so the list has to break.
TEST_F(SubformPrinting, ManySubrecordsGoOnBelowTheHeadersOfTheNextPage) {
    std::vector<std::pair<std::string, int>> lines;
    for (int line = 1; line <= 60; ++line) lines.emplace_back("item" + std::to_string(line), line);
    ASSERT_EQ(AddOrder(1, lines), "saved");
    ASSERT_EQ(RunMethod(kPrintOrders), "1");

    const std::string printed = PrintedLines();
    const size_t pageEnd = printed.find("--\n");
    ASSERT_NE(pageEnd, std::string::npos) << printed;
    const std::string first = printed.substr(0, pageEnd);
    const std::string second = printed.substr(pageEnd + 3);
    // The subform's closing area is printed on both pages, and on the second both headers are
    // repeated, but neither the order's number nor the text beside the list.
    EXPECT_TRUE(first.ends_with("end of lines\n")) << first;
    EXPECT_TRUE(second.starts_with("Orders\nItems\nitem")) << second;
    EXPECT_TRUE(second.ends_with("end of lines\nPaid\nend of payments\n--\n")) << second;
    int expected = 1;
    std::string rest = printed;
    for (std::smatch match; std::regex_search(rest, match, std::regex("item(\\d+) (\\d+)"));
         rest = match.suffix()) {
        EXPECT_EQ(std::stoi(match[1]), expected) << "every line once, in order";
        // An item carries its quantity in its name, so a row whose columns came from different
        // subrecords would be noticed.
        EXPECT_EQ(match[1], match[2]);
        ++expected;
    }
    EXPECT_EQ(expected, 61);
}

// Three pages: the notes of the first invoice run over onto the second, and the second invoice
// has the third.
class PrintPreview : public RecordsPrinting {
protected:
    PrintPreview() {
        std::string notes;
        for (int line = 1; line <= 80; ++line) notes += "Line " + std::to_string(line) + "\r";
        AddInvoice(1, "ALPHA", 10, notes);
        AddInvoice(2, "BETA", 20, "Short");
    }
    // The preview flag belongs to the process, which the next test shares when they run together.
    ~PrintPreview() override { CurrentPrintState().preview = false; }

    // The user's steps, each taken once the one before has played: a step that clicks queues the
    // click, and the next step waits for the program to have taken it.
    void Script(std::vector<std::function<void()>> steps) {
        // A test may hand over a second script after the first has played, so the position starts
        // again at the beginning.
        steps_ = std::move(steps);
        next_ = 0;
        test::user::Then([this] { TakeStep(); });
    }
    void TakeStep() {
        if (next_ >= steps_.size()) return;
        // The position moves on before the step runs, so the next call cannot take the same step
        // twice.
        steps_[next_++]();
        // The program draws what changed when it next waits for an event.
        test::user::Then([this] { test::user::Then([this] { TakeStep(); }); });
    }
    std::function<void()> Click(const char* button) {
        // The button's centre is looked up when the step runs, not when the script is written,
        // because the dialog does not exist until the method prints.
        return [button] { test::user::Click(test::CentreOfDialogObject(button)); };
    }
    // What the preview shows: the page shown, the pages made, and whether one can step back. Kept
    // as a screenshot too, to be looked at.
    std::function<void()> Note(const std::string& name) {
        // The name is copied into the step, which runs long after this call has returned.
        return [this, name] {
            DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
            // The button is asked about only when there is a dialog and it belongs to the preview;
            // for the progress window the note simply leaves "back" out.
            const bool back = dialog != nullptr && IsPreviewWindowOpen() &&
                              IsDialogVariableEnabled(*dialog, "b3");
            const WindowPtr front = toolbox::FrontWindow();
            seen_ +=
                std::string(front != nullptr ? toolbox::GetWindowTitle(front).View() : "none") +
                ": ";
            seen_ += name + " " + std::to_string(PreviewPageShown()) + "/" +
                     std::to_string(PreviewPageCount()) + (back ? " back" : "") + "\n";
            test::SaveScreenshot("preview_" + name);
        };
    }

    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    std::string seen_;
    const std::string previewThenPrint_ =
        std::string("SetPrintPreviewOption(True)\n") + kPrintByCustomer;
};

// In the expected notes the number after the slash counts the pages made. It grows from 1/1 to 2/2
// on the first step forward, stays at 2 on the way back, 1/2, and does not grow when the second
// page is shown again.
TEST_F(PrintPreview, ThePagesAreSteppedThroughZoomedAndOnePrintedFromThere) {
    Script({Note("first"), Click("b5"), Note("first_full_size"), Click("b5"),
            Click("b4"),  // the second page is made
            Note("second"), Click("b3"), Note("first_again"),
            Click("b1"),  // prints the first page alone
            Click("b4"), Note("second_again"),
            Click("b4"),    // the third page, the second invoice's, is made
            Click("b4")});  // past the last page: the job ends
    ASSERT_EQ(RunMethod(previewThenPrint_), "1");

    EXPECT_EQ(seen_,
              "Print Preview: first 1/1\nPrint Preview: first_full_size 1/1\n"
              "Print Preview: second 2/2 back\nPrint Preview: first_again 1/2\n"
              "Print Preview: second_again 2/2 back\n");
    EXPECT_EQ(toolbox::FrontWindow(), nullptr) << "the preview closes with the job";
    // Three pages were made for looking at, but the file holds only the one that was printed from
    // the preview.
    ASSERT_EQ(test::PrintedPageCount(pdf_), 1);
    const std::string printed = PrintedLines();
    EXPECT_TRUE(printed.starts_with("Invoices by customer\nALPHA 1 10.00 Line 1\n")) << printed;
    EXPECT_NE(printed.find("Page 1\n--\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("BETA"), std::string::npos) << "the other pages were only looked at";
}

TEST_F(PrintPreview, APagePrintedFromThereIsPrintedWhateverPagesTheJobAsksFor) {
    // Settings of the process's own, which ask for the second page alone.
    PrintRecordFields record = ReadPrintRecord(EnginePrintRecord());
    // The range excludes page 1, so a job that applied it to the page on view would print nothing.
    record.firstPage = record.lastPage = 2;
    ASSERT_TRUE(WritePrintRecord(EnginePrintRecord(), record));
    CurrentPrintState().settingsGiven = true;
    Script({Click("b1"), Click("b2")});  // prints the first page alone, then cancels
    // The job reports the cancel with "0", yet the page printed before it stays in the file.
    EXPECT_EQ(RunMethod(previewThenPrint_), "0");
    // Put back before the checks, since a failed ASSERT leaves the test at once.
    toolbox::SetDefaultPrintRecord(EnginePrintRecord());

    ASSERT_EQ(test::PrintedPageCount(pdf_), 1);
    EXPECT_TRUE(PrintedLines().starts_with("Invoices by customer\nALPHA 1 10.00 Line 1\n"))
        << PrintedLines();
}

TEST_F(PrintPreview, TheStructuresProgressSettingLeavesTheProgressWindowOut) {
    // The word of the custom settings that chooses what a job shows while it prints.
    constexpr size_t kProgressSetting = 70;
    constexpr int16_t kNoWindow = 1;
    const Handle saved = std::exchange(CustSettings, toolbox::NewHandleClear(kCustSettingsSize));
    std::memcpy(HandleBytes(CustSettings).data() + kProgressSetting, &kNoWindow, sizeof kNoWindow);
    Script({Note("printing")});
    EXPECT_EQ(RunMethod("SetPrintPreviewOption(False)\n" + std::string(kPrintByCustomer)), "1");
    toolbox::DisposeHandle(std::exchange(CustSettings, saved));
    // The search is case-sensitive, so it finds the progress window's title, "Printing", and not
    // the name of the note, "printing".
    EXPECT_EQ(seen_.find("Printing"), std::string::npos) << seen_;
    EXPECT_EQ(test::PrintedPageCount(pdf_), 3);
}

// The zoom button as the user sees it: its title, dimmed when a click on it would do nothing.
std::string ZoomButton() {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr) return "no dialog";
    std::string title;
    // The buttons may lie on either of two form pages, so the linked list of each is walked to its
    // end.
    for (const int page : {0, 1}) {
        for (Handle object = GetPageObjects(dialog->formWindow->formObjects, page);
             object != nullptr; object = ObjectOf(object).next) {
            // Only an object of this kind may be read as an ActiveObject, which has the variable's
            // name and, in its format, the button's title.
            if (ObjectOf(object).kind != FormObjectKind::Active) continue;
            const auto& button = ObjectAs<ActiveObject>(object);
            if (button.variableName.View() == "b5") title = std::string(button.format.View());
        }
    }
    // The result is not used; the call makes page 0 the last one asked for again, after the loop
    // has ended on page 1.
    static_cast<void>(GetPageObjects(dialog->formWindow->formObjects, 0));
    return title + (IsDialogVariableEnabled(*dialog, "b5") ? "" : " dimmed");
}

TEST_F(PrintPreview, TheZoomButtonSaysWhatAClickDoes) {
    // Both scripts add to the same list, three titles from the invoices and two from the letter.
    std::vector<std::string> seen;
    const auto note = [&seen] { seen.push_back(ZoomButton()); };
    // Letter paper is fitted into the window; a sheet of A5 across shows whole at full size.
    Script({note, Click("b5"), note, Click("b5"), note, Click("b2")});
    EXPECT_EQ(RunMethod(previewThenPrint_), "0");
    AddRecord(3, {test::Alpha("Dear reader")});
    Script({note, Click("b5"), note, Click("b2")});
    EXPECT_EQ(RunMethod("SetPrintPreviewOption(True)\nAllRecords([Letters])\n"
                        "PrintSelection([Letters]; *)\n$0 := OK"),
              "0");
    // The title names what a click would bring, so a page fitted into the window reads "Full
    // size". The A5 sheet reads the same before and after the click, because that click changes
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"Full size", "Whole page", "Full size",
                                              "Whole page dimmed", "Whole page dimmed"}));
}

// Had the method continued past BreakPage, its result would be "went on"; the error shows that it
// stopped at that statement.
TEST_F(PrintPreview, ACancelWhileAPageBreaksIsReportedAndBeginsNoPage) {
    Script({Click("b2")});  // the first page is shown as it ends, and the user cancels
    const std::string result = RunMethod(R"(SetPrintPreviewOption(True)
AllRecords([Invoices])
FirstRecord([Invoices])
PrintForm([Invoices]; "Printed")
BreakPage(1)
$0 := "went on"
)");
    EXPECT_EQ(result, Error(-128)) << "a cancel by the user";
    EXPECT_FALSE(PrintJob().begun) << "the job is given up";
    EXPECT_EQ(toolbox::FrontWindow(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(pdf_));
}

TEST_F(PrintPreview, CancellingPartWayWritesNoFile) {
    enum class Window { Preview, Progress };
    // The progress first: the preview option stays with the process.
    for (const Window window : {Window::Progress, Window::Preview}) {
        std::filesystem::remove(pdf_);
        if (window == Window::Preview) {
            Script({Click("b4"), Click("b2")});
        } else {
            Script({Note("progress"), Note("progress_further"), Click("b2")});
        }
        // The progress case turns the preview off in so many words, so its outcome does not depend
        // on what the process was left with.
        const std::string method = window == Window::Preview ? previewThenPrint_
                                                             : "SetPrintPreviewOption(False)\n" +
                                                                   std::string(kPrintByCustomer);
        EXPECT_EQ(RunMethod(method), "0") << static_cast<int>(window);
        EXPECT_FALSE(std::filesystem::exists(pdf_)) << static_cast<int>(window);
        EXPECT_EQ(toolbox::FrontWindow(), nullptr) << static_cast<int>(window);
    }
    // Only the progress case takes notes. Both read 0/0, because without a preview no page is
    // shown or made for one.
    EXPECT_EQ(seen_, "Printing: progress 0/0\nPrinting: progress_further 0/0\n");
    // Without anyone to look at it, a preview prints nothing.
    EXPECT_EQ(RunMethod(previewThenPrint_), "0");
    EXPECT_FALSE(std::filesystem::exists(pdf_));
}

}  // namespace
}  // namespace kz
