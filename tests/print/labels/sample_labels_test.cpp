/*
 * Builds a label document in memory, writes it encoded to a scratch file, prints it through the
 * language's PrintLabels command into a PDF, and checks the result. The first test reads back the
 * PDF's text and counts dark pixels where labels should and should not be; the second looks at the
 * label height left in the current document after the job. Both use the same sheet, text, line and
 * disc, so the measurements in the checks must follow the layout built here. The print destination
 * is global state: it is set before the method runs and cleared straight after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/files/structure.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_file.h"
#include "print/labels/label_printing.h"
#include "print/labels/label_storage.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The letter sheet of 21 labels, three across and seven down, 189 x 108 points.
constexpr ResourceId kLetterSheetOf21 = 1300;
// Must have two digits, because the query appends it to "C000" to form the highest customer code,
// here "C00030".
constexpr int kCustomers = 30;
constexpr int16_t kStartLabel = 5;
// The page of the default print record begins a quarter of an inch inside the paper.
constexpr int kPageInset = 18;

// Table numbers start at 1, so 0 can stand for a name that no table has.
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

// A black disc, 30 points across.
ByteVector Disc() {
    // Recording a picture needs a current port. The world can be smaller than the picture because
    // only the recorded drawing is kept, not the world's pixels.
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, Rect(0, 0, 10, 10));
    toolbox::SetPort(world);
    const OwnedHandle picture(toolbox::OpenPicture(Rect(0, 0, 30, 30)));
    toolbox::PaintOval(Rect(0, 0, 30, 30));
    toolbox::ClosePicture();
    // The port moves back to the desktop before the world is disposed of, so the current port
    // never refers to a world that is gone.
    toolbox::SetPort(toolbox::GetDesktopPort());
    toolbox::DisposeGraphicsWorld(world);
    const std::span<uint8_t> bytes = HandleBytes(picture.get());
    // The bytes are copied into the vector while the handle that owns them is still alive.
    return {bytes.begin(), bytes.end()};
}

// On each label: the customer's name with its city on the line below, a line under them and the
// disc at the right.
LabelDocument CustomerLabels() {
    LabelDocument document = NewLabelDocumentValues();
    EXPECT_TRUE(ApplyStandardLabelSheet(document, kLetterSheetOf21));
    document.startLabel = kStartLabel;
    document.labelRect = {0, 0, document.labelHeight, document.labelWidth};
    const TableNumber customers = TableNamed("Customers");
    LabelElement look = LabelDocument::NewDefaultElement();
    look.fontSize = 10;
    look.justification = label_justification::kLeft;
    look.fillBackground = -1;
    const std::optional<int> fields =
        AddFieldElement(document, customers, FieldNamed(customers, "Name"), {12, 10}, look);
    EXPECT_TRUE(fields.has_value());
    AddFieldToElement(document, *fields, customers, FieldNamed(customers, "City"),
                      FieldPlacement::NewLine);
    // Ends the text at 140, short of the disc, whose left edge is at 148.
    document.elements[static_cast<size_t>(*fields)].rect.right = 140;
    LabelElement pen = look;
    pen.penWidth = 2;
    // For a line element this field carries the direction of the line; pen is a copy, so the text
    // keeps its left justification.
    pen.justification = static_cast<int16_t>(LineDirection::Horizontal);
    EXPECT_TRUE(AddShapeElement(document, LabelElementKind::Line, {60, 10, 63, 175}, pen));
    EXPECT_TRUE(AddPictureElement(document, Disc(), {15, 148}));
    return document;
}

class SampleLabels : public test::LanguageTest {
protected:
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    }
};

// A final line feed adds no empty last line, so a list that ends each name with one gives exactly
// one entry per name.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST_F(SampleLabels, CustomersPrintThreeAcrossFromTheChosenLabel) {
    const fs::path folder = test::ScratchFolder() / "labels";
    fs::create_directories(folder);
    const fs::path file = folder / "customers.lbl";
    const ByteVector bytes = EncodeLabelDocument(CustomerLabels());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before PrintLabels opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    const fs::path pdf = folder / "labels.pdf";
    toolbox::SetPrintDestination(pdf.string());
    // Sample data is filled in only when the table is empty. The names are gathered in the order
    // of the sorted selection that is then printed, and OK is appended as the last character,
    // giving "name, line feed, ..., 1".
    const std::string answer = RunMethod(
        "If RecordsInTable([Customers]) = 0\n    FillSampleData\nEndIf\n"
        "Query([Customers]; [Customers]Code <= \"C000" +
        std::to_string(kCustomers) +
        "\")\nOrderBy([Customers]; [Customers]Code; >)\n"
        "$names := \"\"\n"
        "For ($i; 1; RecordsInSelection([Customers]))\n"
        "    GotoSelectedRecord([Customers]; $i)\n"
        "    $names := $names + [Customers]Name + MakeCharacter(10)\nEndFor\n"
        "PrintLabels([Customers]; \"C:" +
        file.string() + "\"; *)\n$0 := $names + ConvertToText(OK)");
    // Cleared before the assertions, since a failing ASSERT leaves the test at once and would keep
    // the destination set.
    toolbox::SetPrintDestination({});
    ASSERT_FALSE(answer.empty());
    ASSERT_EQ(answer.back(), '1') << answer;
    const std::vector<std::string> names = Lines(answer.substr(0, answer.size() - 1));
    ASSERT_EQ(std::ssize(names), kCustomers);

    // 4 places left free, then 30 labels: 17 on the first sheet and 13 on the second.
    ASSERT_EQ(test::PrintedPageCount(pdf), 2);
    const std::string text = test::PrintedText(pdf);
    for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << name;
    const size_t pageBreak = text.find('\f');
    // Counting from 0, names[16] is the 17th and last label of the first sheet, and names[17]
    // opens the second; a form feed parts the pages in the text.
    EXPECT_LT(text.find(names[16]), pageBreak);
    EXPECT_GT(text.find(names[17]), pageBreak);

    const std::optional<Image> first = test::PrintedPage(pdf, 1);
    ASSERT_TRUE(first);
    // Labels stand 13 points from the paper's left and 18 from its top, 198 and 108 apart; the
    // page's coordinates begin 18 points inside the paper.
    const auto label = [](int row, int column) {
        const int top = 18 + (row - 1) * 108 - kPageInset;
        // Column 1 comes out at 13 - 18 = -5, so its left edge lies outside the page's
        // coordinates; column 2 starts at 193.
        const int left = 13 + (column - 1) * 198 - kPageInset;
        return Rect(top, left, top + 108, left + 189);
    };
    const auto disc = [&](int row, int column) {
        const Rect at = label(row, column);
        // The picture was placed at 15 down and 148 across and is 30 points each way, hence 45 and
        // 178.
        return Rect(at.top + 15, at.left + 148, at.top + 45, at.left + 178);
    };
    const auto underline = [&](int row, int column) {
        const Rect at = label(row, column);
        // Stops 10 points inside the left end of the line and 5 inside the right, so the ends
        // don't affect the count.
        return Rect(at.top + 60, at.left + 20, at.top + 64, at.left + 170);
    };
    // Label 5 is the second of the second row; the four before it stay blank.
    for (const auto& [row, column] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}}) {
        EXPECT_EQ(test::DarkPixels(*first, label(row, column)), 0) << row << "," << column;
    }
    for (const auto& [row, column] : {std::pair{2, 2}, {2, 3}, {7, 3}}) {
        EXPECT_GT(test::DarkPixels(*first, disc(row, column)), 500) << row << "," << column;
        EXPECT_GT(test::DarkPixels(*first, underline(row, column)), 250) << row << "," << column;
    }
}

// Labels sized for a taller paper shrink on the letter sheet they print on until all seven rows
// stand between the margins (756 points), and the document keeps the height.
TEST_F(SampleLabels, LabelsTooTallForThePaperShrinkUntilEveryRowIsOnIt) {
    const fs::path folder = test::ScratchFolder() / "tall";
    fs::create_directories(folder);
    const fs::path file = folder / "tall.lbl";
    LabelDocument document = CustomerLabels();
    // Seven rows of 120 need 840 points, more than the 792 of the paper's height, so the job has
    // to shrink them.
    document.labelHeight = 120;
    document.bottomMargin = kPageInset;
    const ByteVector bytes = EncodeLabelDocument(document);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    toolbox::SetPrintDestination((folder / "tall.pdf").string());
    const std::string answer = RunMethod(
        "If RecordsInTable([Customers]) = 0\n    FillSampleData\nEndIf\n"
        "AllRecords([Customers])\nPrintLabels([Customers]; \"C:" +
        file.string() + "\"; *)\n$0 := ConvertToText(OK)");
    toolbox::SetPrintDestination({});
    ASSERT_EQ(answer, "1");
    const LabelDocument* printed = CurrentLabelDocument();
    ASSERT_NE(printed, nullptr);
    // (792 - 18 - 18) / 7 = 756 / 7 = 108, with no remainder. With the top margin of 18 the last
    // row then ends at 774, exactly on the bottom margin, which is why the next check allows
    // equality.
    EXPECT_EQ(printed->labelHeight, (792 - 18 - kPageInset) / 7);
    EXPECT_LE(printed->topMargin + 7 * printed->labelHeight,
              printed->paperRect.Height() - printed->bottomMargin);
}

}  // namespace
}  // namespace kz
