// Labels printed through a table's forms: the output form repeated across and down the page when
// no label document is named, and a form chosen by the document printed inside each label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/toolbox/printing.h"
#include "print/labels/label_document.h"
#include "print/labels/label_file.h"
#include "print/labels/label_storage.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// Badge, the output form: a header that is not printed, then a detail band 40 points high with
// the name and a black mark whose right edge, 170, is the form's width. Tag fills a label: the
// name at its top and a black square below.
constexpr const char* kApplication = R"(tables:
  - name: Guests
    fields:
      - {name: Name, type: alpha, length: 20}
    forms:
      - name: Badge
        bands: [20, 60, 60]
        objects:
          - {text: "Guest list", rect: [2, 10, 18, 120], style: bold}
          - {field: Name, rect: [22, 10, 38, 120], framed: false}
          - {rectangle: mark, rect: [42, 130, 58, 170], filled: true}
      - name: Tag
        objects:
          - {field: Name, rect: [10, 10, 26, 150], framed: false}
          - {rectangle: square, rect: [40, 20, 70, 50], filled: true}
    output form: Badge
)";

constexpr int16_t kTagForm = 2;
// The letter sheet of 21 labels, three across and seven down, 189 x 108 points.
constexpr ResourceId kLetterSheetOf21 = 1300;
// The page of the default print record begins a quarter of an inch inside the paper, and is
// 576 points wide and 756 high: three badges across, eighteen rows down.
constexpr int kPageInset = 18;
constexpr int kBadgesOnAPage = 54;

class FormLabels : public test::LanguageTest {
protected:
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenApplication({{"application.yaml", kApplication}}), "");
        // The scratch folder outlives each test of the program: what an earlier one printed goes.
        folder_ = test::ScratchFolder() / "labels";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        pdf_ = folder_ / "labels.pdf";
    }

    // Makes `guests` guests named "Guest 11" and on, selects them in order and runs `print`;
    // answers OK.
    std::string PrintGuests(int guests, const std::string& print) {
        toolbox::SetPrintDestination(pdf_.string());
        const std::string answer =
            RunMethod("For ($i; 1; " + std::to_string(guests) +
                      ")\n    CreateRecord([Guests])\n"
                      "    [Guests]Name := \"Guest \" + ConvertToText($i + 10)\n"
                      "    SaveRecord([Guests])\nEndFor\n"
                      "AllRecords([Guests])\nOrderBy([Guests]; [Guests]Name; >)\n" +
                      print + "\n$0 := ConvertToText(OK)");
        toolbox::SetPrintDestination({});
        return answer;
    }

    // Saves the document beside the printed file and prints `guests` guests from it; answers OK.
    std::string PrintTags(const LabelDocument& document, int guests) {
        const fs::path file = folder_ / "tags.lbl";
        const ByteVector bytes = EncodeLabelDocument(document);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
        return PrintGuests(guests, "PrintLabels([Guests]; \"C:" + file.string() + "\"; *)");
    }

    static std::string Guest(int number) { return "Guest " + std::to_string(number + 10); }

    fs::path folder_;
    fs::path pdf_;
};

TEST_F(FormLabels, WithoutADocumentTheOutputFormFillsThePageAcrossThenDown) {
    constexpr int kGuests = 60;
    ASSERT_EQ(PrintGuests(kGuests, "PrintLabels([Guests]; *)"), "1");
    ASSERT_EQ(test::PrintedPageCount(pdf_), 2);
    const std::string text = test::PrintedText(pdf_);
    const size_t pageBreak = text.find('\f');
    for (int guest = 1; guest <= kGuests; ++guest) {
        const size_t at = text.find(Guest(guest));
        ASSERT_NE(at, std::string::npos) << guest;
        EXPECT_EQ(at < pageBreak, guest <= kBadgesOnAPage) << guest;
    }
    EXPECT_EQ(text.find("Guest list"), std::string::npos) << "the header is no part of a badge";

    // The mark of the badge in row `row` and column `column`, from 0, on the page.
    const auto mark = [](int row, int column) {
        const int top = row * 40 + 22;
        const int left = column * 170 + 130;
        return Rect(top, left, top + 16, left + 40);
    };
    const std::optional<Image> first = test::PrintedPage(pdf_, 1);
    const std::optional<Image> second = test::PrintedPage(pdf_, 2);
    ASSERT_TRUE(first && second);
    for (const auto& [row, column] : {std::pair{0, 0}, {0, 2}, {17, 0}, {17, 2}}) {
        EXPECT_GT(test::DarkPixels(*first, mark(row, column)), 500) << row << "," << column;
    }
    // Nothing beyond the third column, nor below the eighteenth row.
    EXPECT_EQ(test::DarkPixels(*first, Rect(0, 3 * 170, 720, 576)), 0);
    EXPECT_EQ(test::DarkPixels(*first, Rect(720, 0, 756, 576)), 0);
    // The six left over take two rows of the second page.
    EXPECT_GT(test::DarkPixels(*second, mark(1, 2)), 500);
    EXPECT_EQ(test::DarkPixels(*second, Rect(80, 0, 756, 576)), 0);
}

TEST_F(FormLabels, AnEmptySelectionPrintsNothing) {
    ASSERT_EQ(PrintGuests(0, "PrintLabels([Guests]; *)"), "0");
    EXPECT_FALSE(fs::exists(pdf_));
}

// The letter sheet of 21 with the Tag form in each label.
LabelDocument TagSheet() {
    LabelDocument document = NewLabelDocumentValues();
    EXPECT_TRUE(ApplyStandardLabelSheet(document, kLetterSheetOf21));
    document.labelRect = {0, 0, document.labelHeight, document.labelWidth};
    document.layoutForm = kTagForm;
    document.layoutFormName = "Tag";
    return document;
}

// The tag's square in label `label` of a sheet whose labels stand 13 points from the paper's left
// and 18 from its top, 198 apart across and `pitch` down, on the printed page.
Rect TagSquare(int label, int pitch) {
    const int top = 18 + (label - 1) / 3 * pitch - kPageInset + 40;
    const int left = 13 + (label - 1) % 3 * 198 - kPageInset + 20;
    return {top, left, top + 30, left + 30};
}

TEST_F(FormLabels, TheDocumentsLayoutFormFillsEachLabel) {
    constexpr int kGuests = 8;
    ASSERT_EQ(PrintTags(TagSheet(), kGuests), "1");
    ASSERT_EQ(test::PrintedPageCount(pdf_), 1);
    const std::string text = test::PrintedText(pdf_);
    for (int guest = 1; guest <= kGuests; ++guest) {
        EXPECT_NE(text.find(Guest(guest)), std::string::npos) << guest;
    }
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    for (int label = 1; label <= kGuests; ++label) {
        EXPECT_GT(test::DarkPixels(*page, TagSquare(label, 108)), 800) << label;
    }
    EXPECT_EQ(test::DarkPixels(*page, TagSquare(kGuests + 1, 108)), 0);
}

// Rows with gaps between them keep the sheet's pitch down to the last row: the fit leaves the gaps
// out of the labels' height.
TEST_F(FormLabels, RowsWithGapsBetweenThemKeepTheirPitch) {
    LabelDocument document = TagSheet();
    document.verticalGap = 4;
    document.labelHeight = 104;  // 7 x 104 + 6 x 4 = 752 of the 756 between the margins
    ASSERT_EQ(PrintTags(document, 21), "1");
    ASSERT_EQ(test::PrintedPageCount(pdf_), 1);
    const std::optional<Image> page = test::PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    for (const int label : {1, 3, 19, 21}) {
        EXPECT_GT(test::DarkPixels(*page, TagSquare(label, 108)), 800) << label;
    }
}

}  // namespace
}  // namespace kz
