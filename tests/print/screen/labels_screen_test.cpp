// The labels editor on a real display, worked with a real mouse and keyboard: two fields and a
// text put on the label and dragged apart, a rectangle drawn with the tool and resized by its
// handle, and the second label of the sheet chosen in the page preview to print first; the
// document then saved, loaded back and printed.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/printed_pages.h"
#include "support/virtual_display.h"

namespace kz::test {
namespace {

struct Element {
    int kind = 0;
    Rect rect;
    std::string text;
};

Element ElementOfLine(const std::string& line) {
    std::istringstream words(line.substr(std::string("element ").size()));
    Element element;
    int top = 0, left = 0, bottom = 0, right = 0;
    words >> element.kind >> top >> left >> bottom >> right;
    element.rect = Rect(top, left, bottom, right);
    std::getline(words >> std::ws, element.text);
    return element;
}

int Occurrences(const std::string& text, std::string_view word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

class LabelsEditorOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("labels_trial");
        fields = PointAfter(trial->WaitForLine("item fields "), 2);
        preview = PointAfter(trial->WaitForLine("item preview "), 2);
        tabs = PointAfter(trial->WaitForLine("item tabs "), 2);
        addField = PointAfter(trial->WaitForLine("item b_AddField "), 2);
        copyText = PointAfter(trial->WaitForLine("item b_CopyText "), 2);
        text = PointAfter(trial->WaitForLine("item v_Static_Text "), 2);
        print = PointAfter(trial->WaitForLine("item b_LabelsPrint "), 2);
        tool = PointAfter(trial->WaitForLine("item bg_Tool "), 2);
        pageSetup = PointAfter(trial->WaitForLine("item b_PageSetup "), 2);
        layoutForms = PointAfter(trial->WaitForLine("item dd_LayoutLab "), 2);
        foreColour = PointAfter(trial->WaitForLine("item pp_PicPop_ForeCol "), 2);
        fillPattern = PointAfter(trial->WaitForLine("item pp_PicPop_Fill "), 2);
        defaultLook = PointAfter(trial->WaitForLine("item b_DefaultLook "), 2);
        acrossUp = PointAfter(trial->WaitForLine("item b_Accross_Up "), 2);
        downDown = PointAfter(trial->WaitForLine("item b_Down_Down "), 2);
        marginsMode = PointAfter(trial->WaitForLine("item jrb_PageSize "), 2);
        justification = PointAfter(trial->WaitForLine("item dd_FontJust "), 2);
        format = PointAfter(trial->WaitForLine("item dd_FormatStr "), 2);
        bold = PointAfter(trial->WaitForLine("item chk_Bold "), 2);
        underline = PointAfter(trial->WaitForLine("item chk_Underline "), 2);
        save = PointAfter(trial->WaitForLine("item b_LabelsSave "), 2);
        load = PointAfter(trial->WaitForLine("item b_LabelsLoad "), 2);
        sheet = PointAfter(trial->WaitForLine("item dd_StandardCode "), 2);
        label = PointAfter(trial->WaitForLine("label "), 1);
        ASSERT_FALSE(trial->WaitForLine("editor Labels_Editor").empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    static constexpr int kRowHeight = 15;
    Point FieldRow(int row) const { return fields + Point(kRowHeight * (row - 1) + 7, 20); }
    // A point of the label, which the editor shows at its size.
    Point OnLabel(int h, int v) const { return label + Point(v, h); }

    // Accepts the editor and reads the elements of the document printed after it.
    std::vector<Element> PrintedElements(int count) {
        Click(print);
        EXPECT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
        std::vector<Element> elements;
        for (int index = 0; index < count; ++index) {
            elements.push_back(ElementOfLine(trial->WaitForLine("element ")));
        }
        return elements;
    }

    // The labels printed once the editor was accepted, as text.
    std::string PrintedLabels() {
        pdf = trial->WaitForLine("pdf ").substr(4);
        EXPECT_EQ(trial->WaitForLine("printed "), "printed 1") << trial->Transcript();
        EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
        return PrintedText(pdf);
    }

    Point fields, preview, tabs, pageSetup, addField, copyText, text, print, tool, label,
        layoutForms;
    Point foreColour, fillPattern, defaultLook;
    Point acrossUp, downDown, marginsMode, justification, format, bold, underline, save, load;
    Point sheet;
    int fileDialogs = 0;

    // The name is typed once the dialog takes the input: keys that came earlier would go to the
    // editor.
    void AnswerFileDialog(const std::string& name, const std::string& screenshot) {
        const std::string line = "file dialog " + std::to_string(++fileDialogs);
        ASSERT_EQ(trial->WaitForLine(line), line) << trial->Transcript();
        Run("xdotool type --delay 40 '" + name + "'");
        Screenshot(screenshot);
        Keys("Return");
    }
    std::filesystem::path pdf;
};

TEST_F(LabelsEditorOnScreen, ObjectsArePlacedMovedAndResizedWithTheMouse) {
    Screenshot("labels_editor_opened");
    Click(FieldRow(1));
    Click(addField);
    Click(FieldRow(2));
    Click(addField);
    Click(text);
    Keys("T h a n k space y o u");
    Click(copyText);
    // All three stand 10 points from the label's left, 20 above its bottom (113 high); the text,
    // put on last, lies in front and is dragged up first, then the city.
    Drag(OnLabel(20, 98), Point(-60, 0));
    Drag(OnLabel(20, 98), Point(-30, 0));
    Screenshot("labels_editor_moved");

    Click(tool);
    Click(tool + Point(26, -10));  // the second item: rectangles
    Drag(OnLabel(150, 11), Point(44, 70));
    // Its handle at the bottom right corner takes it 30 points wider and 25 lower.
    Drag(OnLabel(220, 55), Point(25, 30));
    ScreenshotShowing("labels_editor_resized", {{OnLabel(249, 40), "000000", "the right edge"},
                                                {OnLabel(200, 79), "000000", "the bottom edge"}});
    // The sheet of letter paper, 2 labels of 255 x 113 points across, 18 from the paper's left and
    // top, is shown at 238 / 792 of its size; the second label's middle is 400 points across.
    const double scale = 238.0 / 792;
    const int paperLeft = (188 - static_cast<int>(612 * scale)) / 2;
    Click(preview +
          Point(1 + static_cast<int>(74 * scale), 1 + paperLeft + static_cast<int>(400 * scale)));
    Screenshot("labels_editor_start_chosen");
    // A page set-up given up changes no margin.
    Click(pageSetup);
    Screenshot("labels_editor_page_setup");
    Keys("Escape");
    Click(print);
    ASSERT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("margins "), "margins 18 18 18 18");

    std::vector<Element> elements;
    for (int index = 0; index < 4; ++index) {
        elements.push_back(ElementOfLine(trial->WaitForLine("element ")));
    }
    EXPECT_EQ(elements[0].kind, 7);
    EXPECT_EQ(elements[0].text, "[Customers]Name");
    EXPECT_EQ(elements[0].rect.TopLeft(), Point(93, 10));
    EXPECT_EQ(elements[1].text, "[Customers]City");
    EXPECT_EQ(elements[1].rect.TopLeft(), Point(63, 10));
    EXPECT_EQ(elements[2].kind, 1);
    EXPECT_EQ(elements[2].text, "Thank you");
    EXPECT_EQ(elements[2].rect.TopLeft(), Point(33, 10));
    EXPECT_EQ(elements[3].kind, 2);
    EXPECT_EQ(elements[3].rect, Rect(11, 150, 80, 250));

    const std::filesystem::path pdf = trial->WaitForLine("pdf ").substr(4);
    EXPECT_EQ(trial->WaitForLine("printed "), "printed 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
    const std::string printed = PrintedText(pdf);
    for (const char* shown : {"Ada Berg", "Oslo", "Elena Fischer", "Bremen", "Thank"}) {
        EXPECT_NE(printed.find(shown), std::string::npos) << shown << "\n" << printed;
    }
    const std::optional<Image> page = PrintedPage(pdf, 1);
    ASSERT_TRUE(page);
    // The first label stays blank; the second holds the first customer's rectangle. Labels stand
    // at the page's corner, 255 points apart.
    EXPECT_EQ(DarkPixels(*page, Rect(0, 0, 100, 250)), 0);
    EXPECT_GT(DarkPixels(*page, Rect(11, 255 + 150, 13, 255 + 250)), 50);
}

// Fields dragged out of the list land on the label where they are dropped: the name on the empty
// label, the city onto the name's element, which it joins on its line, and the city again below.
TEST_F(LabelsEditorOnScreen, FieldsDraggedFromTheListLandWhereTheyAreDropped) {
    Drag(FieldRow(1), OnLabel(30, 20) - FieldRow(1));
    // Held over the name's element, the city frames it as the element it would join.
    Run("xdotool mousemove " + At(FieldRow(2)) + " mousedown 1 mousemove " +
        At(FieldRow(2) + Point(0, 30)) + " sleep 0.1 mousemove " + At(OnLabel(40, 25)) +
        " sleep 0.1 mousemove " + At(OnLabel(41, 26)));
    Screenshot("labels_editor_field_over_element");
    Run("xdotool mouseup 1");
    Drag(FieldRow(2), OnLabel(30, 70) - FieldRow(2));
    Screenshot("labels_editor_fields_dropped");

    const std::vector<Element> elements = PrintedElements(2);
    EXPECT_EQ(elements[0].kind, 7);
    EXPECT_EQ(elements[0].text, "[Customers]Name+[Customers]City");
    EXPECT_EQ(elements[0].rect.TopLeft(), Point(20, 30));
    EXPECT_EQ(elements[1].kind, 7);
    EXPECT_EQ(elements[1].text, "[Customers]City");
    EXPECT_EQ(elements[1].rect.TopLeft(), Point(70, 30));
    const std::string printed = PrintedLabels();
    for (const char* shown : {"Ada Berg Oslo", "Bruno Costa Porto", "Elena Fischer Bremen"}) {
        EXPECT_NE(printed.find(shown), std::string::npos) << shown << "\n" << printed;
    }
}

// A form chosen for the labels shows in the design area and prints in each label with the
// record's values.
TEST_F(LabelsEditorOnScreen, AFormChosenForTheLabelsPrintsInEachWithItsValues) {
    Click(layoutForms);
    // The third item, Tag, two rows below the pop-up, which opens on the item chosen.
    Click(layoutForms + Point(49, -80));
    Screenshot("labels_editor_form_chosen");
    Click(print);
    ASSERT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("form "), "form 2 Tag");
    const std::string printed = PrintedLabels();
    for (const char* name : {"Ada Berg", "Bruno Costa", "Carla Dubois", "Dario Eriksson"}) {
        EXPECT_NE(printed.find(name), std::string::npos) << name << "\n" << printed;
    }
    EXPECT_EQ(Occurrences(printed, "Welcome"), 5) << printed;
    EXPECT_EQ(printed.find("Oslo"), std::string::npos) << "the form shows no city";
}

// Pixels of the rectangle of a printed page, in the page's coordinates, that are clearly red.
int RedPixels(const Image& paper, const Rect& onPage) {
    constexpr int kPageInset = 18;
    int count = 0;
    for (int v = onPage.top; v < onPage.bottom; ++v) {
        for (int h = onPage.left; h < onPage.right; ++h) {
            const Color colour = paper.ColorAt(Point(v + kPageInset, h + kPageInset));
            const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF,
                      blue = colour & 0xFF;
            count += red > 150 && green < 100 && blue < 100;
        }
    }
    return count;
}

// A field of the related table, opened beneath the field that relates to it, and a typed text are
// dragged onto the label; the text takes a colour from the pop-up. Both print: the related
// record's value on each label, the text in its colour.
TEST_F(LabelsEditorOnScreen, ARelatedFieldAndATextDraggedOnPrintInTheirLooks) {
    // The third field, Country, opens the countries' fields beneath it when its column is
    // clicked; their names are the fifth row.
    Click(FieldRow(3) + Point(0, -16));
    Screenshot("labels_editor_related_open");
    Drag(FieldRow(5), OnLabel(30, 20) - FieldRow(5));
    Click(text);
    Keys("G r e e t i n g s");
    Drag(text, OnLabel(30, 60) - text);
    // The text, dropped, is the selection; the fourth colour of the pop-up's first row is red.
    Click(foreColour);
    Screenshot("labels_editor_colours_open");
    Click(foreColour + Point(11, 170));
    ScreenshotShowing("labels_editor_text_red",
                      {{OnLabel(30, 60), "000000", "the handle of the selected text"},
                       {foreColour, "DD0000", "the pop-up's red"}});
    // The pop-ups show the look of the object clicked: the field's black, then the text's red.
    // The field, made red too, takes the default look back.
    Click(OnLabel(40, 24));
    ScreenshotShowing("labels_editor_field_look", {{foreColour, "000000", "the field's black"}});
    Click(foreColour);
    Click(foreColour + Point(11, 170));
    ScreenshotShowing("labels_editor_field_red", {{foreColour, "DD0000", "the field's red"}});
    Click(defaultLook);
    ScreenshotShowing("labels_editor_field_default", {{foreColour, "000000", "black again"}});
    Click(OnLabel(40, 64));
    ScreenshotShowing("labels_editor_text_look", {{foreColour, "DD0000", "the text's red"}});
    // The patterns offered, which a press away from them leaves as they were.
    Click(fillPattern);
    Screenshot("labels_editor_patterns_open");
    Keys("Escape");

    Click(print);
    ASSERT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
    const Element field = ElementOfLine(trial->WaitForLine("element "));
    EXPECT_EQ(field.kind, 7);
    EXPECT_EQ(field.text, "[Countries]Name");
    EXPECT_EQ(field.rect.TopLeft(), Point(20, 30));
    // Black on white, a 1-point pen: the default look.
    EXPECT_EQ(trial->WaitForLine("look "), "look 271 271 256 256 1");
    const Element greeting = ElementOfLine(trial->WaitForLine("element "));
    EXPECT_EQ(greeting.kind, 1);
    EXPECT_EQ(greeting.text, "Greetings");
    EXPECT_EQ(greeting.rect.TopLeft(), Point(60, 30));
    EXPECT_EQ(trial->WaitForLine("look "), "look 259 259 256 256 1") << "red, the fourth colour";

    const std::string printed = PrintedLabels();
    for (const char* country : {"Norway", "Portugal", "France", "Sweden", "Germany"}) {
        EXPECT_NE(printed.find(country), std::string::npos) << country << "\n" << printed;
    }
    EXPECT_EQ(Occurrences(printed, "Greetings"), 5) << printed;
    const std::optional<Image> page = PrintedPage(pdf, 1);
    ASSERT_TRUE(page);
    Keep(*page, "labels_printed_in_their_looks");
    // The first label's greeting is red, its country is not; so is the second label's greeting.
    EXPECT_GT(RedPixels(*page, Rect(60, 30, greeting.rect.bottom, greeting.rect.right)), 10);
    EXPECT_EQ(RedPixels(*page, Rect(20, 30, field.rect.bottom, field.rect.right)), 0);
    EXPECT_GT(RedPixels(*page, Rect(60, 255 + 30, greeting.rect.bottom, 255 + greeting.rect.right)),
              10);
    EXPECT_GT(DarkPixels(*page, Rect(20, 30, field.rect.bottom, field.rect.right)), 10);
}

// The text pop-ups and style boxes give a new field its look, and the count buttons and the
// size mode the sheet its layout: the document printed holds them all, and its labels stand three
// across.
TEST_F(LabelsEditorOnScreen, TheTextLookAndTheSheetComeFromThePopUpsAndButtons) {
    // A pop-up opens with its item under the mouse; the items are 20 points apart. What they show
    // is what the field put on the label takes.
    Click(justification);
    Click(justification + Point(64, 0));  // the fourth: right
    Click(format);
    Click(format + Point(20, 0));  // the second: thousands grouped
    Click(bold);
    Click(underline);
    Click(FieldRow(1));
    Click(addField);
    Click(acrossUp);
    Click(downDown);
    Click(marginsMode);
    Screenshot("labels_editor_text_and_sheet");
    Click(print);
    ASSERT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("sheet "), "sheet 3 6 1");
    EXPECT_EQ(ElementOfLine(trial->WaitForLine("element ")).text, "[Customers]Name");
    EXPECT_EQ(trial->WaitForLine("text "), "text 5 9 -1 ###,###,##0") << "bold and underlined";
    const std::string printed = PrintedLabels();
    EXPECT_NE(printed.find("Ada"), std::string::npos) << printed;
}

// A page set-up gives the sheet the page's margins, so the sheet pop-up names no standard sheet
// after it, and the sheet chosen before is chosen again with its margins: 18 from the top and 13
// from the left. Still named, it would open at its own item and give the next one, 36 from the top.
TEST_F(LabelsEditorOnScreen, AStandardSheetChosenAgainAfterAPageSetUpGivesItsMargins) {
    Click(sheet);
    Click(sheet + Point(20, 0));  // the second: the first standard sheet
    Click(pageSetup);
    Screenshot("labels_editor_sheet_page_setup");
    Keys("Return");
    Click(sheet);
    Click(sheet + Point(20, 0));
    Screenshot("labels_editor_sheet_again");
    Click(print);
    ASSERT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("margins ").substr(0, 14), "margins 18 13 ");
    EXPECT_EQ(trial->WaitForLine("printed "), "printed 1") << trial->Transcript();
}

// The text typed into the text box stays there through a save and a load: put on the label after
// each, it is the text typed.
TEST_F(LabelsEditorOnScreen, TheTextBoxKeepsItsTextThroughSaveAndOpen) {
    Click(text);
    Keys("K e e p Tab");
    Click(copyText);
    Click(save);
    AnswerFileDialog("kept.lbl", "labels_editor_saving");
    Run("sleep 0.5");
    Screenshot("labels_editor_saved");
    Click(save);
    AnswerFileDialog("kept.lbl", "labels_editor_saving_again");
    Run("sleep 0.5");
    Keys("y");
    Run("sleep 0.5");
    Screenshot("labels_editor_saved_again");
    Click(save);
    const std::string line = "file dialog " + std::to_string(++fileDialogs);
    ASSERT_EQ(trial->WaitForLine(line), line) << trial->Transcript();
    Keys("Escape");
    Run("sleep 0.5");
    Screenshot("labels_editor_save_cancelled");
    Click(load);
    AnswerFileDialog("kept.lbl", "labels_editor_opening");
    Run("sleep 0.5");
    Screenshot("labels_editor_opened_again");
    Click(copyText);
    Click(print);
    ASSERT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
    for (int put = 1; put <= 2; ++put) {
        const std::string line = trial->WaitForLine("element ");
        ASSERT_FALSE(line.empty()) << put << "\n" << trial->Transcript();
        EXPECT_EQ(ElementOfLine(line).text, "Keep") << put;
    }
}

// The preview's second tab shows the letter sheet turned a quarter, its top edge at the left and
// its right edge, with no margin, at the top; the labels, laid out across the turned paper, stand
// from its top. A click on the middle of the second, 400 points across and 56 down, chooses it.
TEST_F(LabelsEditorOnScreen, TheSidewaysPreviewChoosesTheStartLabelToo) {
    Screenshot("labels_editor_upright");
    Click(tabs + Point(12, 80));
    Run("sleep 0.3");
    // The turned paper, 792 wide and 612 high, fills the area's 188 across.
    const double scale = 188.0 / 792;
    const int paperTop = (238 - static_cast<int>(612 * scale)) / 2;
    const Point second = preview + Point(1 + paperTop + static_cast<int>(56 * scale),
                                         1 + static_cast<int>(400 * scale));
    ScreenshotShowing("labels_editor_sideways", {{second, "FFFFFF", "inside the second label"}});
    Click(second);
    Screenshot("labels_editor_sideways_chosen");
    Click(print);
    ASSERT_EQ(trial->WaitForLine("accepted "), "accepted 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("start "), "start 2") << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
