/*
 * Prints to a PDF file through the printing calls and reads the file back as a page count, text
 * and pixels; it also checks how print records are stored and mended. A job runs in a fixed order:
 * open the manager, fill a record, open a document, make it the current port, then open, draw and
 * close each page before closing the document. The drawing calls name no port and go to the
 * current one, so it must be set before anything is drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// The default paper starts a quarter of an inch above and left of the page.
constexpr int kMargin = 18;

// Takes a position on the page and shifts it to the sheet, so {100, 150} is read at {118, 168}.
// Dark means that the three parts average below 128.
bool IsDark(const Image& page, int v, int h) {
    const Color color = page.ColorAt({v + kMargin, h + kMargin});
    return RedOf(color) + GreenOf(color) + BlueOf(color) < 3 * 128;
}

// Points the printing calls at a PDF in a scratch folder and keeps a default record for the test.
// The members are initialised before the constructor's body uses them, and pdf_ must stay declared
// after folder_, from which it is built.
class Printer : public testing::Test {
protected:
    // Each test starts from an empty folder, whatever an earlier one of the run printed.
    Printer() {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        TbPrSetDestination(pdf_.string());
        TbPrOpen();
        TbPrDefault(record_.get());
    }
    ~Printer() override {
        TbPrClose();
        // The destination is not tied to the fixture and would pass to the next test if it were
        // not cleared.
        TbPrSetDestination({});
    }

    // Draws each page in its turn, as a printing loop does.
    template <typename... Pages>
    void Print(Pages... pages) {
        Port* document = TbPrOpenDoc(record_.get());
        // A failure here leaves only Print, not the test that called it, so the tests check the
        // error or the file afterwards.
        ASSERT_NE(document, nullptr);
        TbSetPort(document);
        const auto print = [&](auto drawing) {
            TbPrOpenPage(document, nullptr);
            drawing();
            TbPrClosePage(document);
        };
        (print(pages), ...);
        TbPrCloseDoc(document);
    }

    const std::filesystem::path folder_ = test::ScratchFolder() / "printed";
    const std::filesystem::path pdf_ = folder_ / "job.pdf";
    const OwnedHandle record_{TbNewHandleClear(kPrintRecordSize)};
};

TEST_F(Printer, PagesBecomeAPdfWithRealTextAndTheShapesTheScreenWouldShow) {
    Print(
        [] {
            TbTextFont(TbGetFNum(PString255("Helvetica")));
            TbTextSize(12);
            TbMoveTo(50, 60);
            // The byte 0x9F is ü in Mac Roman; the text read back from the PDF is UTF-8.
            TbDrawText("Invoice 1001 for M\x9Fller & Co.");
            TbFrameRect({100, 50, 200, 250});
            TbFillRect({120, 300, 180, 400}, kGrayPattern);
            TbPaintRect({300, 50, 340, 150});
            // Inverting cannot be said in PDF, so the page's pixels stand in for it.
            TbInvertRect({300, 100, 340, 200});
        },
        [] {
            TbMoveTo(50, 60);
            TbDrawText("Page two");
        });
    ASSERT_EQ(TbPrError(), kNoError);

    EXPECT_EQ(test::PrintedPageCount(pdf_), 2);
    const std::string text = test::PrintedText(pdf_);
    EXPECT_NE(text.find("Invoice 1001 for Müller & Co."), std::string::npos) << text;
    // A form feed marks the start of a new page in the extracted text.
    EXPECT_NE(text.find("\fPage two"), std::string::npos) << text;

    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bounds, Rect(0, 0, 792, 612));
    // Positions are relative to the page. The painted and the inverted rectangle overlap from
    // column 100 to 150, so column 125 turns white again while 175, white before, turns black. The
    // frame's bottom edge is exclusive, so its last row is 199.
    const struct {
        int v, h;
        bool dark;
        const char* where;
    } pixels[] = {
        {100, 150, true, "top of the frame"}, {199, 150, true, "bottom of the frame"},
        {150, 50, true, "left of the frame"}, {150, 150, false, "inside the frame"},
        {320, 75, true, "painted"},           {320, 125, false, "painted, then inverted"},
        {320, 175, true, "inverted white"},   {320, 250, false, "beside it all"},
        {60, 10, false, "left of the text"},  {400, 300, false, "an empty part of the page"},
    };
    for (const auto& [v, h, dark, where] : pixels) EXPECT_EQ(IsDark(*page, v, h), dark) << where;
    int darkInGrey = 0;
    for (int h = 300; h < 400; ++h) darkInGrey += IsDark(*page, 150, h);
    EXPECT_NEAR(darkInGrey, 50, 5) << "half of the grey pattern's pixels are set";
    // The baseline is at row 60, so these rows hold the letters of the 12-point text.
    int darkInText = 0;
    for (int v = 50; v < 62; ++v) {
        for (int h = 50; h < 120; ++h) darkInText += IsDark(*page, v, h);
    }
    EXPECT_GT(darkInText, 40) << "the letters have ink";
}

TEST_F(Printer, AJobGivenUpLeavesTheFileThatWasThere) {
    Print([] { TbPaintRect({0, 0, 10, 10}); });
    ASSERT_TRUE(std::filesystem::exists(pdf_));
    const auto before = std::filesystem::file_size(pdf_);

    // Written out instead of using Print, because the error has to be set while the second page is
    // still open.
    Port* document = TbPrOpenDoc(record_.get());
    ASSERT_NE(document, nullptr);
    TbSetPort(document);
    TbPrOpenPage(document, nullptr);
    TbMoveTo(50, 60);
    TbDrawText("Half a job");
    TbPrClosePage(document);
    TbPrOpenPage(document, nullptr);
    TbPrSetError(kPrintAborted);
    TbPrCloseDoc(document);

    EXPECT_EQ(TbPrError(), kPrintAborted);
    EXPECT_EQ(std::filesystem::file_size(pdf_), before);
    EXPECT_EQ(test::PrintedText(pdf_).find("Half a job"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1)
        << "nothing is left beside it";
}

TEST_F(Printer, AFileHoldsOnlyThePagesOfTheRecordsRange) {
    // The loop still draws all four sheets; the range in the record decides which of them reach
    // the file.
    PrintRecordFields record = ReadPrintRecord(record_.get());
    record.firstPage = 2;
    record.lastPage = 3;
    ASSERT_TRUE(WritePrintRecord(record_.get(), record));
    const auto page = [](const char* text) {
        return [text] {
            TbMoveTo(50, 60);
            TbDrawText(text);
        };
    };
    Print(page("Sheet one"), page("Sheet two"), page("Sheet three"), page("Sheet four"));
    ASSERT_EQ(TbPrError(), kNoError);

    EXPECT_EQ(test::PrintedPageCount(pdf_), 2);
    const std::string text = test::PrintedText(pdf_);
    EXPECT_EQ(text.find("Sheet one"), std::string::npos) << text;
    EXPECT_NE(text.find("Sheet two"), std::string::npos) << text;
    EXPECT_NE(text.find("\fSheet three"), std::string::npos) << text;
    EXPECT_EQ(text.find("Sheet four"), std::string::npos) << text;
}

TEST_F(Printer, DocumentsNeedTheManagerOpenAndCallsNeedADocument) {
    // Undoes the fixture's open; the TbPrOpen below restores it, so that the destructor's close
    // has its match.
    TbPrClose();
    EXPECT_EQ(TbPrOpenDoc(record_.get()), nullptr);
    EXPECT_EQ(TbPrError(), kBadParameter);
    TbPrOpen();
    Port stranger;
    TbPrOpenPage(&stranger, nullptr);
    EXPECT_EQ(TbPrError(), kBadParameter);
    EXPECT_EQ(TbPrPageCount(&stranger), 0);
}

TEST(PrintRecords, StoreTheirFieldsWhereTheLayoutSaysAndNoAddresses) {
    PrintRecordFields record = DefaultPrintRecord();
    record.copies = 3;
    record.documentLoop = DocumentLoop::Spooled;
    std::array<uint8_t, kPrintRecordSize> bytes = EncodePrintRecord(record);
    EXPECT_EQ(ByteReader(ByteSpan(bytes).subspan(8), kNativeOrder).ReadRect(), record.page);
    EXPECT_EQ(ByteReader(ByteSpan(bytes).subspan(16), kNativeOrder).ReadRect(), record.paper);
    EXPECT_EQ(bytes[66], 3);
    EXPECT_EQ(bytes[68], 1);

    // A record read from a file may hold anything where the idle procedure and spool file name
    // were; they are not kept.
    std::fill_n(bytes.begin() + 70, 8, 0x5A);
    EXPECT_EQ(DecodePrintRecord(bytes), record);
    // Encoding again writes zeros over those eight bytes, so nothing from the old file is passed
    // on.
    const auto written = EncodePrintRecord(DecodePrintRecord(bytes));
    EXPECT_TRUE(std::all_of(written.begin() + 70, written.begin() + 78, [](auto b) { return !b; }));
}

TEST(PrintRecords, ValidationMendsWhatThePrinterCannotDoAndKeepsTheJob) {
    const OwnedHandle handle(TbNewHandleClear(kPrintRecordSize));
    TbPrDefault(handle.get());
    // The result tells whether the record had to be changed.
    EXPECT_FALSE(TbPrValidate(handle.get())) << "the defaults need nothing";

    PrintRecordFields damaged = DefaultPrintRecord();
    damaged.verticalResolution = 0;
    damaged.copies = 2;
    damaged.documentLoop = DocumentLoop::Spooled;
    ASSERT_TRUE(WritePrintRecord(handle.get(), damaged));
    EXPECT_TRUE(TbPrValidate(handle.get()));
    const PrintRecordFields mended = ReadPrintRecord(handle.get());
    EXPECT_EQ(mended.verticalResolution, 72);
    EXPECT_EQ(mended.copies, 2);
    EXPECT_EQ(mended.documentLoop, DocumentLoop::Draft);

    PrintRecordFields outside = DefaultPrintRecord();
    // A page 900 rows high does not fit on the sheet of 792, so the default page takes its place.
    outside.page = {0, 0, 900, 576};
    ASSERT_TRUE(WritePrintRecord(handle.get(), outside));
    EXPECT_TRUE(TbPrValidate(handle.get()));
    EXPECT_EQ(ReadPrintRecord(handle.get()).page, DefaultPrintRecord().page);
}

}  // namespace
}  // namespace kz
