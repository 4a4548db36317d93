#include <functional>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/private_print_server.h"

namespace kz::test {
namespace {

// Where the controls lie in the dialogs' content: the first column of controls beside the list.
constexpr int kSetupSide = 232;
constexpr int kJobSide = 272;
constexpr int kLine = 22;
constexpr int kListTop = 38;
constexpr int kRow = 18;

// Clicks once the dialog is up, then does what follows.
void ClickInContent(int v, int h, const std::function<void()>& then = {}) {
    user::Then([=] {
        const Rect content = TbGetWindowBounds(TbFrontWindow());
        user::Click(
            {static_cast<int16_t>(content.top + v), static_cast<int16_t>(content.left + h)});
        if (then) then();
    });
}

void Accept() {
    user::HitKey(VirtualKey::Return);
}
void Cancel() {
    user::HitKey(VirtualKey::Escape);
}

class PrintDialogs : public DesktopTest {
protected:
    PrintDialogs() { TbPrDefault(record_.get()); }
    ~PrintDialogs() override { TbPrSetPreviewOption(std::nullopt); }

    PrintRecordFields Record() const { return ReadPrintRecord(record_.get()); }

    const OwnedHandle record_{TbNewHandleClear(kPrintRecordSize)};
};

TEST_F(PrintDialogs, TheJobDialogSetsCopiesAndPagesOnlyWhenAccepted) {
    // Copies, then the range from 2 to 5, which picks "From" by itself.
    user::Type("3\t2\t5");
    user::Then([] { SaveScreenshot("print_job_dialog"); });
    user::HitKey(VirtualKey::Return);
    ASSERT_TRUE(TbPrJobDialog(record_.get()));
    PrintRecordFields record = Record();
    EXPECT_EQ(std::tie(record.copies, record.firstPage, record.lastPage, record.fromUser),
              std::make_tuple(3, 2, 5, 1));
    EXPECT_EQ(TbPrGetQueue(), "") << "the PDF file is the only destination without a server";

    // No copies, and an end before the start, are refused and the dialog stays.
    user::Type("0\n2\t4\t3\n9\n");
    ASSERT_TRUE(TbPrJobDialog(record_.get()));
    record = Record();
    EXPECT_EQ(std::tie(record.copies, record.firstPage, record.lastPage), std::make_tuple(2, 4, 9));

    // "All" again.
    ClickInContent(16 + 2 * kLine + 10, kJobSide + 10, Accept);
    ASSERT_TRUE(TbPrJobDialog(record_.get()));
    record = Record();
    EXPECT_EQ(std::tie(record.firstPage, record.lastPage), std::make_tuple(1, 9999));

    const PrintRecordFields kept = Record();
    user::Type("7");
    user::HitKey(VirtualKey::Escape);
    EXPECT_FALSE(TbPrJobDialog(record_.get()));
    EXPECT_EQ(Record(), kept);
    EXPECT_FALSE(TbPrJobDialog(record_.get())) << "nobody to answer";
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(PrintDialogs, TheJobDialogNamesThePdfFile) {
    TbPrSetDestination("/var/printed/first.pdf");
    // Past the copies and the range to the file's name, which the tab key selects whole.
    user::Type("1\t\t\t/var/printed/second.pdf\n");
    ASSERT_TRUE(TbPrJobDialog(record_.get()));
    EXPECT_EQ(TbPrGetDestination(), "/var/printed/second.pdf");
    // Cancelled, the name is not kept.
    user::Type("1\t\t\t/var/printed/third.pdf");
    Cancel();
    EXPECT_FALSE(TbPrJobDialog(record_.get()));
    EXPECT_EQ(TbPrGetDestination(), "/var/printed/second.pdf");
    TbPrSetDestination({});
}

TEST_F(PrintDialogs, ThePreviewBoxIsOfferedOnlyWhenAsked) {
    const Point box{16 + 5 * kLine + 10, kJobSide + 10};
    TbPrSetPreviewOption(false);
    ClickInContent(box.v, box.h, [] {
        user::Then([] { SaveScreenshot("print_job_dialog_preview"); });
        Accept();
    });
    ASSERT_TRUE(TbPrJobDialog(record_.get()));
    EXPECT_EQ(TbPrGetPreviewOption(), true);

    // Cancelled, the box's state is not kept.
    ClickInContent(box.v, box.h, Cancel);
    EXPECT_FALSE(TbPrJobDialog(record_.get()));
    EXPECT_EQ(TbPrGetPreviewOption(), true);

    TbPrSetPreviewOption(std::nullopt);
    ClickInContent(box.v, box.h, Accept);
    ASSERT_TRUE(TbPrJobDialog(record_.get()));
    EXPECT_EQ(TbPrGetPreviewOption(), std::nullopt);
}

TEST_F(PrintDialogs, PageSetupKeepsWhatItShowsAndTurnsTypedSettingsIntoTheRecord) {
    // Accepted as shown, the record stays exact although the margins show in whole millimetres.
    user::HitKey(VirtualKey::Return);
    ASSERT_TRUE(TbPrStlDialog(record_.get()));
    EXPECT_EQ(Record(), DefaultPrintRecord());

    // Landscape letter at half size with 10 mm all round: 144 units to an inch, so 2 to a point,
    // and 10 mm is 56.7 units: the page is 1224 - 113.4 by 1584 - 113.4 of them.
    user::Type("50\t10\t10\t10\t10");
    ClickInContent(16 + kLine + 10, kSetupSide + 120, [] {
        user::Then([] { SaveScreenshot("page_setup_dialog"); });
        Accept();
    });
    ASSERT_TRUE(TbPrStlDialog(record_.get()));
    PrintRecordFields record = Record();
    EXPECT_EQ(std::tie(record.verticalResolution, record.horizontalResolution),
              std::make_tuple(144, 144));
    EXPECT_EQ(record.page, (Rect{0, 0, 1111, 1471}));
    EXPECT_EQ(record.paper, (Rect{-57, -57, 1111 + 57, 1471 + 57}));
    EXPECT_EQ(std::tie(record.paperWidth, record.paperHeight), std::make_tuple(1320, 1020));
    EXPECT_FALSE(TbPrValidate(record_.get())) << "the printer takes it as it is";

    // A4, the third paper, upright again; the scale and margins are kept.
    ClickInContent(kListTop + 2 * kRow + 9, 60,
                   [] { ClickInContent(16 + kLine + 10, kSetupSide + 10, Accept); });
    ASSERT_TRUE(TbPrStlDialog(record_.get()));
    record = Record();
    EXPECT_EQ(std::tie(record.paperWidth, record.paperHeight), std::make_tuple(992, 1403));
    EXPECT_EQ(record.paper.Width(), std::lround(595.3 * 2));

    // Margins that leave no page and a scale beyond reason are refused.
    const PrintRecordFields kept = Record();
    user::Type("1000\n100\t200\t\t200\t\n");
    user::HitKey(VirtualKey::Escape);
    EXPECT_FALSE(TbPrStlDialog(record_.get()));
    EXPECT_EQ(Record(), kept);
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(PrintDialogs, PageSetupKeepsTheMarginsOffTheBordersThatTheQueueCannotPrint) {
    if (!CanStartPrintServer()) GTEST_SKIP() << "needs the print server's daemon and root";
    const PrivatePrintServer server;
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(server.AddBorderedQueue());
    TbPrSetQueue("sheets");
    // Letter with 2 mm all round, narrower than the printer's quarter of an inch.
    user::Type("100\t2\t2\t2\t2");
    Accept();
    const bool accepted = TbPrStlDialog(record_.get());
    TbPrSetQueue({});
    ASSERT_TRUE(accepted);
    const PrintRecordFields record = Record();
    EXPECT_EQ(record.page, (Rect{0, 0, 792 - 36, 612 - 36}));
    EXPECT_EQ(record.paper, (Rect{-18, -18, 792 - 18, 612 - 18}));
}

}  // namespace
}  // namespace kz::test
