/*
 * Starts a private print server and checks what reaches it: the pages and title of a job, the
 * papers a queue names and the page area that validation leaves. The chosen queue and the document
 * name are settings that the printing calls share, so they are set just before use and cleared
 * again. Tests that need the server are skipped where it cannot be started; the last one checks
 * the lookup with no server to answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "support/printed_pages.h"
#include "support/private_print_server.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

using test::PrivatePrintServer;
constexpr const char* kQueue = test::kKeepingQueue;

TEST(PrintQueues, AJobGoesToTheServersQueueAsTheSamePages) {
    if (!test::CanStartPrintServer()) {
        GTEST_SKIP() << "needs the print server's daemon and root to start it";
    }
    const PrivatePrintServer server;
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(server.AddQueue());
    const std::vector<std::string> queues = TbPrQueues();
    EXPECT_NE(std::ranges::find(queues, kQueue), queues.end());

    TbPrOpen();
    TbPrSetQueue(kQueue);
    // The queue lists the job under the document's name, not the file's.
    TbPrSetDocumentName("Invoices of März");
    const OwnedHandle record(TbNewHandleClear(kPrintRecordSize));
    TbPrDefault(record.get());
    Port* document = TbPrOpenDoc(record.get());
    // The name is taken when the document opens, so it can be cleared before any page is drawn.
    TbPrSetDocumentName({});
    ASSERT_NE(document, nullptr);
    TbSetPort(document);
    for (const char* text : {"First page to the queue", "Second page to the queue"}) {
        TbPrOpenPage(document, nullptr);
        TbMoveTo(50, 60);
        TbDrawText(text);
        TbPrClosePage(document);
    }
    TbPrCloseDoc(document);
    // Saved before the queue is cleared and the manager closed, so that the assertion sees the
    // result of the job and the clean-up runs even if it failed.
    const ResultCode sent = TbPrError();
    TbPrSetQueue({});
    TbPrClose();
    ASSERT_EQ(sent, kNoError);

    const fs::path kept = server.AwaitDocument();
    ASSERT_FALSE(kept.empty()) << "the queue kept no document";
    EXPECT_EQ(test::PrintedPageCount(kept), 2);
    // The job's title is kept beside the document, in a file of the same name ending in .title.
    std::ifstream title(fs::path(kept).replace_extension(".title"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(title), {}), "Invoices of März");
    const std::string text = test::PrintedText(kept);
    EXPECT_NE(text.find("First page to the queue\n\fSecond page to the queue"), std::string::npos)
        << text;
}

// A queue that describes its printer names its sheets, and the page set-up offers those; a raw
// queue names none, and the page set-up offers its standard list.
TEST(PrintQueues, AQueueNamesTheSizesOfPaperItTakes) {
    if (!test::CanStartPrintServer()) {
        GTEST_SKIP() << "needs the print server's daemon and root to start it";
    }
    const PrivatePrintServer server;
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(server.AddQueue());
    ASSERT_TRUE(server.AddBorderedQueue());
    const struct {
        const char* queue;
        bool namesSheets;
    } cases[] = {{kQueue, false}, {"sheets", true}, {"", false}};
    for (const auto& [queue, namesSheets] : cases) {
        TbPrSetQueue(queue);
        const std::vector<PaperSize> papers = TbPrQueuePapers();
        // Cleared before the checks, since an assertion that fails leaves the test at once.
        TbPrSetQueue({});
        EXPECT_EQ(!papers.empty(), namesSheets) << queue;
        if (!namesSheets) continue;
        const auto a4 = std::ranges::find_if(papers, [](const PaperSize& paper) {
            // A4 is 595.28 by 841.89 points, so whole numbers need some room; less than two points
            // either way counts as the same sheet.
            return std::abs(paper.width - 595) < 2 && std::abs(paper.height - 842) < 2;
        });
        ASSERT_NE(a4, papers.end()) << queue;
        EXPECT_FALSE(a4->name.empty());
        for (const PaperSize& paper : papers) {
            // Each paper also matches itself, so a count of 1 means no duplicate. Widths of 595
            // and 596 with equal heights count as one size, 595 and 597 as two.
            EXPECT_EQ(std::ranges::count_if(papers,
                                            [&](const PaperSize& other) {
                                                return std::abs(other.width - paper.width) < 2 &&
                                                       std::abs(other.height - paper.height) < 2;
                                            }),
                      1)
                << paper.name << " once";
        }
    }
}

// A page that covers the whole sheet is brought inside the borders that the queue cannot print;
// the PDF file and a raw queue print the whole sheet.
TEST(PrintQueues, ValidatingKeepsThePageOffTheBordersThatTheQueueCannotPrint) {
    if (!test::CanStartPrintServer()) {
        GTEST_SKIP() << "needs the print server's daemon and root to start it";
    }
    const PrivatePrintServer server;
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(server.AddQueue());
    ASSERT_TRUE(server.AddBorderedQueue());
    PrintRecordFields whole = DefaultPrintRecord();
    whole.page = whole.paper = whole.bandPage = Rect(0, 0, 792, 612);
    // Positions are relative to the page's corner. With a border of 18 units on each side the page
    // loses 36 both ways, and the paper runs from -18, -18 to 774, 594.
    const struct {
        const char* queue;
        Rect page;
        Rect paper;
    } cases[] = {
        {"sheets", {0, 0, 792 - 36, 612 - 36}, {-18, -18, 792 - 18, 612 - 18}},
        {kQueue, whole.page, whole.paper},
        {"", whole.page, whole.paper},
    };
    const OwnedHandle record(TbNewHandleClear(kPrintRecordSize));
    for (const auto& [queue, page, paper] : cases) {
        // Validation changes the record in place, so each queue starts from the whole sheet again.
        ASSERT_TRUE(WritePrintRecord(record.get(), whole));
        TbPrSetQueue(queue);
        EXPECT_EQ(TbPrValidate(record.get()), page != whole.page) << queue;
        TbPrSetQueue({});
        const PrintRecordFields validated = ReadPrintRecord(record.get());
        EXPECT_EQ(validated.page, page) << queue;
        EXPECT_EQ(validated.paper, paper) << queue;
    }
}

TEST(PrintQueues, WithoutAServerThereAreNoneAndNothingFails) {
    // Points the CUPS client at a local port where no server is expected, so the search finds
    // nobody and has to give an empty list.
    setenv("CUPS_SERVER", "127.0.0.1:18489", 1);
    EXPECT_TRUE(TbPrQueues().empty());
    unsetenv("CUPS_SERVER");
}

}  // namespace
}  // namespace kz
