// The looks that the editor's pop-ups give label objects, read back from the pixels of the design
// area's drawing and of the printed label: what is shown is what prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/printing.h"
#include "print/labels/label_design_area.h"
#include "print/labels/label_drawing.h"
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

constexpr const char* kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Name, type: alpha, length: 20}
    forms:
      - name: Listed
        objects:
          - {field: Name, rect: [2, 10, 18, 200], framed: false}
    output form: Listed
)";

// Items of the colour pop-ups and the colours of the labels' palette they give.
constexpr int16_t kOrange = 3;  // #FF6600
constexpr int16_t kRed = 4;     // #DD0000
constexpr int16_t kBlue = 7;    // #0000CC
constexpr int16_t kGreen = 9;   // #00AA00
constexpr int16_t kWhite = 1;
// Items of the pattern pop-ups: none, black, white.
constexpr int16_t kNone = 1;
constexpr int16_t kSolid = 2;
constexpr int16_t kClear = 21;

// Each case is a rectangle over an orange backdrop: its top edge, `depth` points in, shows the
// outline, its middle the inside.
struct LookCase {
    const char* what;
    LabelLook look;
    int depth;
    Color outline;
    Color inside;
};
constexpr Rect kShape{20, 20, 60, 100};
constexpr Point kOutlineAt{20, 60};
constexpr Point kInsideAt{40, 60};
const LookCase kCases[] = {
    {"the default look", kDefaultLabelLook, 1, 0x000000, 0xFFFFFF},
    {"red filled solid",
     {.frame = kSolid, .fill = kSolid, .fore = kRed, .back = kBlue},
     1,
     0xDD0000,
     0xDD0000},
    {"red on a clear blue fill",
     {.frame = kSolid, .fill = kClear, .fore = kRed, .back = kBlue},
     1,
     0xDD0000,
     0x0000CC},
    {"no fill shows what is behind", {.fill = kNone}, 1, 0x000000, 0xFF6600},
    {"no outline pattern",
     {.frame = kNone, .fore = kRed, .back = kBlue, .pen = 4},
     1,
     0x0000CC,
     0x0000CC},
    {"no pen", {.fore = kRed, .back = kBlue, .pen = 1}, 1, 0x0000CC, 0x0000CC},
    {"a pen of 3 points", {.back = kGreen, .pen = 4}, 3, 0x000000, 0x00AA00},
};

LabelElement Shape(const Rect& rect, const LabelLook& look) {
    LabelElement element = LabelDocument::NewDefaultElement();
    element.kind = LabelElementKind::Rectangle;
    element.rect = rect;
    GiveLook(element, look);
    return element;
}

// The case's shape over the backdrop, on a label whose corner is the origin.
LabelDocument Sheet(const LookCase& shown) {
    LabelDocument document = NewLabelDocumentValues();
    document.labelsAcross = 1;
    document.labelsDown = 1;
    document.labelRect = {0, 0, document.labelHeight, document.labelWidth};
    document.elements.push_back(
        Shape({10, 10, 70, 110}, {.fill = kSolid, .fore = kOrange, .pen = 1}));
    document.elements.push_back(Shape(kShape, shown.look));
    return document;
}

class LabelLooks : public test::LanguageTest {
protected:
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenApplication({{"application.yaml", kApplication}}), "");
        folder_ = test::ScratchFolder() / "label_looks";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_EQ(RunMethod("CreateRecord([Things])\n[Things]Name := \"one\"\nSaveRecord([Things])"
                            "\nAllRecords([Things])\n$0 := RecordsInSelection([Things])"),
                  "1");
    }

    // The label printed once; its page.
    std::optional<Image> Printed(const LabelDocument& document, const std::string& name) {
        const fs::path file = folder_ / (name + ".lbl");
        const ByteVector bytes = EncodeLabelDocument(document);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
        const fs::path pdf = folder_ / (name + ".pdf");
        toolbox::SetPrintDestination(pdf.string());
        const std::string ok = RunMethod("PrintLabels([Things]; \"C:" + file.string() +
                                         "\"; *)\n$0 := ConvertToText(OK)");
        toolbox::SetPrintDestination({});
        EXPECT_EQ(ok, "1") << name;
        return test::PrintedPage(pdf, 1);
    }

    fs::path folder_;
};

// The page of the default print record, and so the label's corner, is a quarter of an inch inside
// the paper.
constexpr int kPageInset = 18;

TEST_F(LabelLooks, WhatTheDesignAreaShowsIsWhatPrints) {
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, Rect(0, 0, 120, 200));
    ASSERT_NE(world, nullptr);
    for (const LookCase& shown : kCases) {
        const LabelDocument document = Sheet(shown);
        {
            const ScopedPort port(world);
            toolbox::EraseRect(Rect(0, 0, 120, 200));
            for (int index = 1; index <= document.ElementCount(); ++index) {
                DrawLabelElement(document, document.elements[static_cast<size_t>(index)], {},
                                 LabelDrawing::Design, LabelColours::Own);
            }
        }
        const Surface& drawn = toolbox::GetGraphicsWorldPixelMap(*world);
        const Point outline = kOutlineAt + Point(shown.depth - 1, 0);
        EXPECT_EQ(drawn.ColorAt(outline), shown.outline) << shown.what;
        EXPECT_EQ(drawn.ColorAt(kInsideAt), shown.inside) << shown.what;

        const std::optional<Image> page = Printed(document, "look");
        ASSERT_TRUE(page) << shown.what;
        const Point onPaper(kPageInset, kPageInset);
        EXPECT_EQ(page->ColorAt(outline + onPaper), shown.outline) << shown.what << ", printed";
        EXPECT_EQ(page->ColorAt(kInsideAt + onPaper), shown.inside) << shown.what << ", printed";
    }
    toolbox::DisposeGraphicsWorld(world);
}

// A field element's outline, one point outside its rectangle, stands over its fill and its text
// and prints as the design area shows it; without a pen only the design area marks it, in grey.
TEST_F(LabelLooks, AFieldElementsOutlinePrintsAsShown) {
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, Rect(0, 0, 120, 200));
    ASSERT_NE(world, nullptr);
    const struct {
        int16_t pen;
        Color drawn;
        Color printed;
    } cases[] = {{2, 0xDD0000, 0xDD0000}, {1, 0xAAAAAA, 0xFFFFFF}};
    for (const auto& [pen, drawnColour, printedColour] : cases) {
        LabelDocument document = NewLabelDocumentValues();
        document.labelsAcross = 1;
        document.labelsDown = 1;
        document.labelRect = {0, 0, document.labelHeight, document.labelWidth};
        LabelElement look = LabelDocument::NewDefaultElement();
        GiveLook(look, {.fore = kRed, .pen = pen});
        ASSERT_TRUE(AddFieldElement(document, 1, 1, kShape.TopLeft(), look));
        document.elements[1].rect = kShape;
        const Point frame = kShape.TopLeft() + Point(-1, 41);
        {
            const ScopedPort port(world);
            toolbox::EraseRect(Rect(0, 0, 120, 200));
            DrawLabelElement(document, document.elements[1], {}, LabelDrawing::Design,
                             LabelColours::Own);
        }
        const Color drawn = toolbox::GetGraphicsWorldPixelMap(*world).ColorAt(frame);
        if (pen == 1) {
            EXPECT_NE(drawn, 0xFFFFFFu) << "the grey guide";
        } else {
            EXPECT_EQ(drawn, drawnColour);
        }
        const std::optional<Image> page = Printed(document, "field");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->ColorAt(frame + Point(kPageInset, kPageInset)), printedColour) << pen;
    }
    toolbox::DisposeGraphicsWorld(world);
}

// The pop-ups' looks go to the selection, each once undoable; Shift keeps the text colour and the
// fill; the default look comes back as a single change.
TEST_F(LabelLooks, ThePopUpsChangeTheSelectionAndTheDefaultLookIsOneChange) {
    LabelDocument document;
    document.elements.push_back(Shape(kShape, kDefaultLabelLook));
    document.elements.push_back(Shape(kShape, kDefaultLabelLook));
    document.elements[1].selected = true;
    const LabelElement before = document.elements[1];
    const LabelElement other = document.elements[2];

    ApplyAttributeToSelection(document, LabelAttribute::PenColour, kRed, kShiftKey);
    ApplyAttributeToSelection(document, LabelAttribute::BackColour, kBlue, kShiftKey);
    ApplyAttributeToSelection(document, LabelAttribute::FillPattern, kNone);
    const LabelElement& changed = document.elements[1];
    EXPECT_EQ(changed.penColour, kFirstLabelColour + kRed - 1);
    EXPECT_EQ(changed.colour, before.colour) << "Shift keeps the text colour";
    EXPECT_EQ(changed.frameBackground, kFirstLabelColour + kBlue - 1);
    EXPECT_EQ(changed.fillBackground, -before.fillBackground) << "unfilled, its colour kept";
    EXPECT_EQ(LookOfElement(changed),
              (LabelLook{.frame = kSolid, .fill = kNone, .fore = kRed, .back = kWhite}));
    EXPECT_EQ(document.elements[2], other) << "not selected";
    ApplyAttributeToSelection(document, LabelAttribute::FillPattern, kClear);
    EXPECT_EQ(document.elements[1].fillBackground, before.fillBackground);

    ApplyAttributeToSelection(document, LabelAttribute::PenColour, kGreen);
    ApplyLookToSelection(document, kDefaultLabelLook);
    EXPECT_EQ(LookOfElement(document.elements[1]), kDefaultLabelLook);
    UndoLabelChange(document);
    EXPECT_EQ(document.elements[1].colour, kFirstLabelColour + kGreen - 1)
        << "one undo takes the whole default look back";
    ForgetLabelUndo();
}

// A pop-up's choice can reach the selection twice, and Default Look be pressed again: a change that
// changes nothing must not take the way back from the change before.
TEST_F(LabelLooks, ALookGivenAgainKeepsTheWayBack) {
    LabelDocument document;
    document.elements.push_back(Shape(kShape, kDefaultLabelLook));
    document.elements[1].selected = true;
    ApplyAttributeToSelection(document, LabelAttribute::PenColour, kGreen);
    ApplyLookToSelection(document, kDefaultLabelLook);
    ApplyLookToSelection(document, kDefaultLabelLook);
    ApplyAttributeToSelection(document, LabelAttribute::PenColour, kDefaultLabelLook.fore);
    UndoLabelChange(document);
    EXPECT_EQ(document.elements[1].colour, kFirstLabelColour + kGreen - 1);
    ForgetLabelUndo();
}

// Undo a second time gives the change back, and the label stays the target of the Edit menu that
// asks for it.
TEST_F(LabelLooks, UndoAgainRedoes) {
    LabelDocument document;
    document.elements.push_back(Shape(kShape, kDefaultLabelLook));
    document.elements[1].selected = true;
    document.designAreaActive = true;
    ApplyAttributeToSelection(document, LabelAttribute::PenColour, kGreen);
    UndoLabelChange(document);
    EXPECT_EQ(LookOfElement(document.elements[1]), kDefaultLabelLook);
    EXPECT_TRUE(document.designAreaActive);
    UndoLabelChange(document);
    EXPECT_EQ(document.elements[1].colour, kFirstLabelColour + kGreen - 1);
    ForgetLabelUndo();
}

}  // namespace
}  // namespace kz
