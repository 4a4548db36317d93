// The font, justification and display format that the labels editor gives texts and field
// elements: each reaches every selected text as one change, and the printed label shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "language/text/collation.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/printing.h"
#include "print/labels/label_design_area.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_file.h"
#include "print/labels/label_looks.h"
#include "print/labels/label_storage.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// One alpha, one real and one longint field give a plain text, a number with decimals and a whole
// number to format. The output form is there for the table's list; the labels take their fields
// from the label document.
constexpr const char* kApplication = R"(tables:
  - name: Members
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Dues, type: real}
      - {name: Visits, type: longint}
    forms:
      - name: Listed
        objects:
          - {field: Name, rect: [2, 10, 18, 200], framed: false}
    output form: Listed
)";

// Fields are numbered from 1 in the order in which kApplication lists them, so a field put in
// between there changes these numbers too.
constexpr FieldNumber kName = 1;
constexpr FieldNumber kDues = 2;
constexpr FieldNumber kVisits = 3;

class LabelTextLooks : public test::LanguageTest {
protected:
    // The base class sets up first, because opening the application and RunMethod build on it.
    // AllRecords leaves the one new record as the selection that PrintLabels later prints, and the
    // "1" confirms that it holds exactly that record.
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenApplication({{"application.yaml", kApplication}}), "");
        folder_ = test::ScratchFolder() / "label_text_looks";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_EQ(RunMethod("CreateRecord([Members])\n[Members]Name := \"Ada\"\n"
                            "[Members]Dues := 1234.5\n[Members]Visits := 12345\n"
                            "SaveRecord([Members])\nAllRecords([Members])\n"
                            "$0 := RecordsInSelection([Members])"),
                  "1");
        // One label to a sheet, so the single record's label is the whole of page 1.
        document_.labelsAcross = 1;
        document_.labelsDown = 1;
    }
    // ForgetLabelUndo takes no document: what undo remembers lives outside document_ and would
    // otherwise outlast the test that made the change.
    void TearDown() override {
        ForgetLabelUndo();
        test::LanguageTest::TearDown();
    }

    // A field element in the editor's first look, black on white, across the label's top 200
    // points, the only one selected.
    int AddField(FieldNumber field, int16_t top) {
        LabelElement look = LabelDocument::NewDefaultElement();
        GiveLook(look, kDefaultLabelLook);
        const std::optional<int> added = AddFieldElement(document_, 1, field, {top, 0}, look);
        EXPECT_TRUE(added);
        // With the left edge at 0, this makes the element 200 points wide, the width that the
        // justification test measures its ink against.
        document_.elements[static_cast<size_t>(*added)].rect.right = 200;
        // The fields added earlier have to lose their selection first, or the next format or
        // attribute would reach them as well.
        DeselectAllElements(document_);
        document_.elements[static_cast<size_t>(*added)].selected = true;
        return *added;
    }

    // PrintLabels reads a label file, so the document goes out through the encoder and comes back
    // from disk: what is checked on paper has also survived being stored. The printed PDF's path
    // is returned for the caller to read.
    fs::path Print(const std::string& name) {
        const fs::path file = folder_ / (name + ".lbl");
        const ByteVector bytes = EncodeLabelDocument(document_);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before PrintLabels opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
        const fs::path pdf = folder_ / (name + ".pdf");
        toolbox::SetPrintDestination(pdf.string());
        // An EXPECT, since an ASSERT cannot return from a function that yields a value; a failed
        // print thus still reaches the line that resets the destination.
        EXPECT_EQ(RunMethod("PrintLabels([Members]; \"C:" + file.string() +
                            "\"; *)\n$0 := ConvertToText(OK)"),
                  "1")
            << name;
        toolbox::SetPrintDestination({});
        return pdf;
    }

    // GoogleTest builds a new fixture object for each test, so each starts from fresh default
    // values, without elements another test added.
    LabelDocument document_ = NewLabelDocumentValues();
    fs::path folder_;
};

TEST_F(LabelTextLooks, FormatsPrintTheValuesTheyDescribe) {
    const struct {
        FieldNumber field;
        const char* format;
        const char* printed;
    } cases[] = {
        {kDues, "###,###,##0.00", "1,234.50"},
        {kVisits, "###,###,##0", "12,345"},
        {kName, "", "Ada"},
    };
    int16_t top = 0;
    for (const auto& [field, format, printed] : cases) {
        // Each field lies 20 points below the one before, at 0, 20 and 40, and is alone in being
        // selected when its format is applied.
        AddField(field, top);
        ApplyFormatToSelection(document_, format);
        top = static_cast<int16_t>(top + 20);
    }
    const std::string text = test::PrintedText(Print("formats"));
    for (const auto& [field, format, printed] : cases) {
        EXPECT_NE(text.find(printed), std::string::npos) << format << " in\n" << text;
    }
    // 1234.5 with two forced decimals and a thousands comma prints as 1,234.50, which does not
    // contain 1234.5; finding that string would mean that the raw value was printed somewhere.
    EXPECT_EQ(text.find("1234.5"), std::string::npos) << "the unformatted value";
}

// Undone, the format comes off the element it reached; a shape, which shows no text, keeps none.
TEST_F(LabelTextLooks, AFormatIsOneUndoableChangeOfTheSelectedTexts) {
    const int field = AddField(kDues, 0);
    ASSERT_TRUE(AddShapeElement(document_, LabelElementKind::Rectangle, {40, 0, 60, 40},
                                LabelDocument::NewDefaultElement()));
    // The rectangle is selected along with the field, so it is its kind, and not a missing
    // selection, that keeps the format off it. As the last element added it is the one at the
    // back.
    SelectAllElements(document_);
    ApplyFormatToSelection(document_, "0.00");
    EXPECT_EQ(document_.elements[static_cast<size_t>(field)].format, "0.00");
    EXPECT_EQ(document_.elements.back().format, "");
    UndoLabelChange(document_);
    EXPECT_EQ(document_.elements[static_cast<size_t>(field)].format, "");
}

// The name goes with the number, so that the label reads the same font on another machine, and
// the text's height follows the font; a line keeps its direction where texts keep their
// justification.
TEST_F(LabelTextLooks, FontAndJustificationGoToTextsAlone) {
    const std::vector<std::string> families = FontFamilyNames();
    ASSERT_FALSE(families.empty());
    // Any installed family will do, so the last is taken; the test needs it to have a number other
    // than 0.
    const int16_t font = toolbox::GetFontNumber(PString255(families.back()));
    ASSERT_NE(font, 0);
    const int field = AddField(kName, 0);
    ASSERT_TRUE(AddShapeElement(document_, LabelElementKind::Line, {40, 0, 60, 40},
                                LabelDocument::NewDefaultElement()));
    SelectAllElements(document_);
    // The line and the old justification are copied here, before any change; a reference would
    // follow the changes and compare equal to itself.
    const LabelElement line = document_.elements.back();
    const int16_t justification = document_.elements[static_cast<size_t>(field)].justification;

    // The size and the font both bear on the height of the text, so the rectangle is compared with
    // ElementTextHeight after both are set.
    ApplyAttributeToSelection(document_, LabelAttribute::FontSize, 18);
    ApplyAttributeToSelection(document_, LabelAttribute::Font, font);
    ApplyAttributeToSelection(document_, LabelAttribute::Justification,
                              label_justification::kRight);
    const LabelElement& text = document_.elements[static_cast<size_t>(field)];
    EXPECT_EQ(text.fontNumber, font);
    EXPECT_TRUE(SameText(text.fontName, families.back())) << text.fontName;
    EXPECT_EQ(text.rect.Height(), ElementTextHeight(text));
    EXPECT_EQ(text.justification, label_justification::kRight);
    EXPECT_EQ(document_.elements.back(), line) << "the line is as it was";

    // Justification was the last of three changes, so a single undo restores that value while the
    // font, changed one step earlier, stays.
    UndoLabelChange(document_);
    EXPECT_EQ(document_.elements[static_cast<size_t>(field)].justification, justification);
    EXPECT_EQ(document_.elements[static_cast<size_t>(field)].fontNumber, font)
        << "one undo, one change";
}

// The ink of a name in an element 200 points wide moves with its justification; the outline stays
// clear of where the ink is looked for.
TEST_F(LabelTextLooks, TheJustificationPrintsAsSet) {
    const int field = AddField(kName, 0);
    // Edges run top, left, bottom, right: the two areas span 2 to 60 and 140 to 198 across, each 2
    // points in from an end of the element.
    const Rect left{2, 2, 12, 60};
    const Rect right{2, 140, 12, 198};
    const struct {
        int16_t justification;
        bool inkLeft;
        bool inkRight;
    } cases[] = {
        {label_justification::kLeft, true, false},
        {label_justification::kRight, false, true},
        {label_justification::kCentre, false, false},
    };
    for (const auto& [justification, inkLeft, inkRight] : cases) {
        document_.elements[static_cast<size_t>(field)].selected = true;
        ApplyAttributeToSelection(document_, LabelAttribute::Justification, justification);
        // The justification's number goes into the file name, so each case prints to a label file
        // and a PDF of its own.
        const std::optional<Image> page =
            test::PrintedPage(Print("justified" + std::to_string(justification)), 1);
        ASSERT_TRUE(page);
        EXPECT_EQ(test::DarkPixels(*page, left) > 0, inkLeft) << justification;
        EXPECT_EQ(test::DarkPixels(*page, right) > 0, inkRight) << justification;
    }
}

}  // namespace
}  // namespace kz
