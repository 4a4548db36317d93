// A splitter in a form moves its neighbours: dragged by the user, or moved by a method through its
// variable, over an application written as text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Layouts
    fields:
      - {name: Width, type: longint}
    forms: [forms/halves.yaml]
    input form: Halves
)";

// The kinds of button that can split a form, each with a table whose form it divides.
constexpr const char* kSplittingButtons[] = {"button", "area button", "bevel button",
                                             "invisible button"};

// A vertical splitter between two buttons: the left one widens with it, the right one follows.
constexpr std::string_view kHalvesForm = R"(name: Halves
objects:
  - {button: bLeft, title: Left, rect: [20, 20, 60, 180], resize: widen}
  - {separator: vSplit, rect: [10, 195, 200, 201]}
  - {button: bRight, title: Right, rect: [20, 220, 60, 400]}
  - {button: bMeasure, title: Measure, rect: [300, 20, 320, 100], method: measure.txt}
  - {button: bNarrow, title: Narrow, rect: [300, 220, 320, 300], method: narrow.txt}
  - {default button: bOK, title: OK, action: accept, rect: [300, 120, 320, 200]}
)";

// Notes the left and right edges of the three objects, and the splitter's value, which a drag
// leaves at 0 once its click is done.
constexpr std::string_view kMeasure = R"(vNote := vNote + "|"
GetObjectRect(*; "bLeft"; $l; $t; $r; $b)
vNote := vNote + ConvertToText($l) + "-" + ConvertToText($r)
GetObjectRect(*; "vSplit"; $l; $t; $r; $b)
vNote := vNote + " " + ConvertToText($l) + "-" + ConvertToText($r) + "=" + ConvertToText(vSplit)
GetObjectRect(*; "bRight"; $l; $t; $r; $b)
vNote := vNote + " " + ConvertToText($l) + "-" + ConvertToText($r)
)";

// The same halves divided by a button whose action is to split: the kind of button is filled in.
constexpr std::string_view kPanesForm = R"(name: Panes
objects:
  - {button: bLeft, title: Left, rect: [20, 20, 60, 180], resize: widen}
  - {variable: vSplit, type: %s, action: splitter, rect: [10, 195, 200, 201]}
  - {button: bRight, title: Right, rect: [20, 220, 60, 400]}
  - {button: bMeasure, title: Measure, rect: [300, 20, 320, 100], method: measure.txt}
  - {default button: bOK, title: OK, action: accept, rect: [300, 120, 320, 200]}
)";

class Splitters : public FormApplicationTest {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{
            {"forms/halves.yaml", std::string(kHalvesForm)},
            {"forms/measure.txt", std::string(kMeasure)},
            {"forms/narrow.txt", "vSplit := -20\n"},
            {"methods/Split.txt", "vNote := \"\"\nAddRecordThroughForm([Layouts])\n"}};
        std::string application(kApplication);
        int number = 0;
        for (const char* kind : kSplittingButtons) {
            const std::string table = "Panes" + std::to_string(++number);
            application += "  - name: " + table +
                           "\n    fields:\n      - {name: Width, type: longint}\n" +
                           "    forms: [forms/" + table + ".yaml]\n    input form: Panes\n";
            std::string form(kPanesForm);
            form.replace(form.find("%s"), 2, kind);
            files["forms/" + table + ".yaml"] = form;
            files["methods/" + table + ".txt"] =
                "vNote := \"\"\nAddRecordThroughForm([" + table + "])\n";
        }
        files["application.yaml"] = application;
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // Runs the project method, which opens a form, until the form is in front.
    static ProcessNumber Open(std::string method) {
        Note.clear();
        const ProcessNumber entry = StartWindowedProcess([method] {
            EXPECT_TRUE(RunProjectMethodByName(method));
            ErrorVariable = 0;
            Note = TextVariable("vNote");
        });
        RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
        return entry;
    }

    static inline std::string Note;
};

TEST_F(Splitters, ADraggedSplitterMovesItsNeighboursAndAMethodMovesItBack) {
    const ProcessNumber entry = Open("Split");
    Click(entry, {310, 60});
    Drag(entry, {100, 198}, {100, 238});
    user::Then([] { SaveScreenshot("splitter_dragged"); });
    Click(entry, {310, 60});
    Click(entry, {310, 260});
    Click(entry, {310, 60});
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Note,
              "|20-180 195-201=0 220-400"
              "|20-220 235-241=0 260-440"
              "|20-200 215-221=-20 240-420");
}

// A splitter moved by a method as far as it goes, with a text beyond it whose left edge follows the
// splitter. The text can shrink to nothing, or to its scroll bar's width when it has one.
std::string NotesForm(std::string_view name, bool scrollBar) {
    return "name: " + std::string(name) + R"(
objects:
  - {separator: vSplit, rect: [10, 195, 200, 201]}
  - {field: Notes, rect: [20, 220, 100, 400], resize: widen)" +
           (scrollBar ? ", scroll bar: true" : "") + R"(}
  - {button: bFar, title: Far, rect: [300, 20, 320, 80], method: far.txt}
  - {button: bMeasure, title: Measure, rect: [300, 90, 320, 150], method: where.txt}
  - {default button: bOK, title: OK, action: accept, rect: [300, 160, 320, 190]}
)";
}

class SplitterLimits : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", R"(tables:
  - name: Notebook
    fields:
      - {name: Notes, type: text}
    forms: [forms/bare.yaml, forms/barred.yaml]
    input form: Bare
)"},
                          {"forms/bare.yaml", NotesForm("Bare", false)},
                          {"forms/barred.yaml", NotesForm("Barred", true)},
                          {"forms/far.txt", "vSplit := 500\n"},
                          {"forms/where.txt",
                           "GetObjectRect(*; \"vSplit\"; $l; $t; $r; $b)\n"
                           "vLeft := ConvertToText($l)\n"},
                          {"methods/Bare.txt", "AddRecordThroughForm([Notebook])\n"},
                          {"methods/Barred.txt",
                           "InputForm([Notebook]; \"Barred\")\n"
                           "AddRecordThroughForm([Notebook])\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // The splitter's left edge after the form's method moved it as far as it goes, in the form
    // that the project method enters a record through.
    static std::string FarthestSplitter(const char* method) {
        const ProcessNumber entry = StartWindowedProcess([method] {
            EXPECT_TRUE(RunProjectMethodByName(method));
            ErrorVariable = 0;
            Left = TextVariable("vLeft");
        });
        RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
        Click(entry, {310, 50});
        Click(entry, {310, 120});
        Click(entry, {310, 175});
        RunUntilEnded(entry);
        return Left;
    }

    static inline std::string Left;
};

TEST_F(SplitterLimits, ATextWithAScrollBarOfItsOwnKeepsRoomForItBesideASplitter) {
    // The splitter goes 180 pixels, the text's width, from 195; 15 pixels less when the text keeps
    // room for its scroll bar.
    EXPECT_EQ(FarthestSplitter("Bare"), "375");
    EXPECT_EQ(FarthestSplitter("Barred"), "360");
}

// A button that splits the form drags from the press, whatever kind of button it is: the splitter
// follows the mouse and moves its neighbours when it is released, as a separator does.
TEST_F(Splitters, AButtonThatSplitsDragsFromThePress) {
    int number = 0;
    for (const char* kind : kSplittingButtons) {
        SCOPED_TRACE(kind);
        const ProcessNumber entry = Open("Panes" + std::to_string(++number));
        Click(entry, {310, 60});
        Drag(entry, {100, 198}, {100, 238});
        Click(entry, {310, 60});
        Type("\r");
        RunUntilEnded(entry);
        EXPECT_EQ(Note, "|20-180 195-201=0 220-400|20-220 235-241=0 260-440");
    }
}

}  // namespace
}  // namespace kz::test
