// A form with an object of every kind and a variable of every display type, compiled from text by
// kzbuild, loaded from the structure and drawn in each of the four looks. The pictures go where
// the sheets of drawn forms go, for people to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/engine/records/record_buffer.h"
#include "db/files/form_list.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/iff/iff_form.h"
#include "forms/nodes/form_document.h"
#include "forms/nodes/form_nodes.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/host/png_file.h"
#include "sample_form.h"
#include "shell/resources/res_file.h"
#include "support/application_text.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "support/structure_fixture.h"
#include "support/test_folders.h"
#include "ui/toolkit/drawing/emboss.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// Rect takes top, left, bottom and right, so the sheet is 600 high and 760 wide. The lowest object
// in kForm ends at row 590 and the rightmost at column 740, which leaves room for the four pixels
// of margin that the first test looks at around an object.
constexpr Rect kSheet{0, 0, 600, 760};

// Orders is the only table, so the tests reach it as table 1, and its fields are numbered in the
// order listed: Customer is 1, Paid is 4. Reordering them would shift the numbers passed to
// SetRecordFieldValue.
constexpr std::string_view kApplication = R"(tables:
  - name: Orders
    fields:
      - {name: Customer, type: alpha, length: 40}
      - {name: Amount, type: real}
      - {name: Day, type: date}
      - {name: Paid, type: boolean}
      - {name: Notes, type: text}
      - {name: Photo, type: picture}
    forms: [forms/every.yaml]
picture library:
  - {number: 7, name: Stamp, pixels: "#.#"}
)";

// A rect reads top, left, bottom, right: [10, 10, 30, 170] is 20 high and 160 wide. Apart from the
// group box and what stands in it, neighbours are at least 8 pixels apart, so areas grown by 4 on
// each side do not overlap. Several objects share a variable: vScale feeds a thermometer, a ruler
// and a dial, atChoices five choosers. An added entry changes the count of 47 that the first test
// ends with.
constexpr std::string_view kForm = R"(name: Every kind
objects:
  - {field: Customer, rect: [10, 10, 30, 170], border: 1}
  - {field: Amount, rect: [40, 10, 60, 170], border: 1, format: "###,##0.00"}
  - {field: Day, rect: [70, 10, 90, 170], border: 1}
  - {field: Paid, rect: [100, 10, 120, 170], border: 1, format: "Paid;Open"}
  - {field: Notes, rect: [130, 10, 180, 170], border: 1}
  - {field: Photo, rect: [190, 10, 240, 90], border: 1}
  - {rectangle: rBox, rect: [10, 190, 50, 260], filled: true}
  - {round rectangle: rRound, rect: [10, 270, 50, 340], filled: true}
  - {oval: oRing, rect: [60, 190, 100, 260], filled: true}
  - {line: lCross, rect: [60, 270, 100, 340]}
  - {grid: gCells, rect: [110, 190, 150, 340], rows: 2, columns: 3}
  - {text: "Orders of the week", rect: [160, 190, 180, 340]}
  - group box: Delivery
    rect: [190, 190, 250, 340]
  - group:
      - {variable: vInGroup, type: enterable, rect: [210, 200, 230, 330], border: 1}
  - picture:
      colors: {r: "#DD0806", b: "#0000D4"}
      pixels: |
        rrrrbbbb
        rrrrbbbb
        bbbbrrrr
        bbbbrrrr
    rect: [190, 100, 240, 170]
  - library picture: {number: 7, name: Stamp}
    rect: [260, 10, 300, 80]
  - included list: {table: Orders, list form: Every kind}
    rect: [260, 90, 300, 170]
  - {variable: vName, type: enterable, rect: [10, 360, 30, 540], border: 4}
  - {variable: vCount, type: display only, rect: [40, 360, 60, 540], border: 1, format: "##0"}
  - {button: bOK, title: OK, rect: [70, 360, 92, 440]}
  - {default button: bCancel, title: Cancel, rect: [70, 460, 92, 540]}
  - {radio button: rbOn, title: Radio, rect: [100, 360, 120, 450]}
  - {check box: vOn, title: Check, rect: [100, 460, 120, 540]}
  - {pop-up: atChoices, rect: [130, 360, 150, 540]}
  - {list: atChoices, rect: [160, 360, 230, 540], border: 1}
  - {variable: bHidden, type: invisible button, rect: [240, 360, 260, 440], border: 2}
  - {variable: bArea, type: area button, rect: [240, 460, 260, 540], border: 1}
  - {variable: vOn, type: inverting button, rect: [270, 360, 290, 440], border: 1}
  - {variable: vArea, type: external area, rect: [270, 460, 290, 540], border: 1}
  - {variable: vPlugin, type: plug-in area, rect: [300, 360, 320, 440], border: 1}
  - {thermometer: vScale, rect: [300, 460, 320, 540], format: "0;100;10;0;0"}
  - {variable: vScale, type: ruler, rect: [330, 360, 370, 540], format: "0;100;10;5;18"}
  - {variable: vScale, type: dial, rect: [380, 360, 440, 420], format: "0;100;10;0;0"}
  - {variable: vCell, type: cell grid, rect: [380, 430, 440, 540], format: "3;2"}
  - {tab strip: atTabs, rect: [450, 10, 520, 370]}
  - {variable: vCell, type: picture pop-up, rect: [450, 390, 482, 422], format: "2;2;vPicture"}
  - {variable: vFrame, type: picture button, rect: [450, 430, 482, 462], format: "2;2;vPicture;0;0"}
  - {variable: vOff, type: bevel button, rect: [450, 470, 474, 540], title: Bevel}
  - {variable: vOn, type: look check box, rect: [490, 390, 514, 460], title: Bold}
  - {variable: rbA, type: look radio button, rect: [490, 470, 514, 540], title: Left}
  - {variable: atChoices, type: drop-down list, rect: [530, 270, 552, 400]}
  - {variable: atChoices, type: combo box, rect: [530, 410, 552, 540], border: 1}
  - {hierarchical list: vList, rect: [560, 270, 590, 400], border: 1}
  - {variable: vList, type: hierarchical pop-up, rect: [560, 410, 580, 540], border: 1}
  - {variable: atChoices, type: look pop-up, rect: [10, 560, 32, 740]}
  - {separator: sLine, rect: [50, 560, 52, 740]}
)";

// GoogleTest constructs a new fixture for each test, so the folder is written and compiled again
// each time, and the test body then opens the result itself.
class CompiledForm : public test::StructureTest {
protected:
    // The files have to be on disk before the compile starts, and the path forms/every.yaml must
    // match the one the table lists in kApplication.
    CompiledForm() {
        test::UseProgramResources();
        test::WriteApplicationFiles({{"application.yaml", std::string(kApplication)},
                                     {"forms/every.yaml", std::string(kForm)}},
                                    HostPath("app"));
        // ASSERT macros cannot be used in a constructor, so a failed compile is only recorded here
        // and the test body still starts. Its ASSERT on Open is the first check that can stop it.
        EXPECT_EQ(test::CompileApplicationFolder(HostPath("app"), HostPath("Every.KZB")), "");
    }

    static void SetText(std::string_view name, std::string_view text) {
        SetProcessVariableValue(PString31(name), OwnedValue::OfText(text));
    }
    // Numbers go in as reals whatever object shows them: the count 42 and the 1 that switches vOn
    // on are stored alike.
    static void SetNumber(std::string_view name, double number) {
        SetProcessVariableValue(PString31(name), OwnedValue::OfReal(number));
    }
};

// The proof of drawing is a difference in pixels: the empty background is copied first, the page
// is drawn over it, and the surroundings of an object are then compared in both pictures. This
// says that something appeared, not that it looks right; the saved pictures are there for that.
TEST_F(CompiledForm, EveryKindLoadsAndDrawsInEveryLook) {
    ASSERT_EQ(Open("Every.KZB"), std::nullopt);
    const TableFormList& forms = *TableFields(1).formList;
    ASSERT_EQ(forms.forms.size(), 1u);
    // LoadForm leaves its result in LoadedFormObjects, so the header is picked up there straight
    // after the call. The test disposes of the chain through this local handle at the end.
    LoadForm(forms.forms[0].formId);
    Handle header = LoadedFormObjects;
    ASSERT_NE(header, nullptr);

    // Notes and Photo, fields 5 and 6, are not given a value, yet the loop below still expects
    // them to leave a mark.
    const RecordPtr record = NewRecordBuffer(TableFields(1));
    EXPECT_EQ(SetRecordFieldValue(*record, 1, PString80("Ada Lovelace")), kNoError);
    EXPECT_EQ(SetRecordFieldValue(*record, 2, 1234.5), kNoError);
    // The day comes first, then the month: 28 could not be a month.
    EXPECT_EQ(SetRecordFieldValue(*record, 3, Date{28, 12, 2026}), kNoError);
    EXPECT_EQ(SetRecordFieldValue(*record, 4, true), kNoError);
    // Variables are set once, ahead of the loop, so the four looks draw the same values and differ
    // only in style.
    SetText("vName", "Grace Hopper");
    SetText("vInGroup", "In a group");
    SetNumber("vCount", 42);
    SetNumber("vOn", 1);
    SetNumber("vScale", 65);
    SetNumber("vCell", 2);
    test::SetTextArrayVariable("atChoices", {"Apples", "Pears", "Plums", "Cherries"}, 2);
    test::SetTextArrayVariable("atTabs",
                               {"General", "Address", "Billing", "Shipping", "Notes", "History",
                                "Totals", "Extras", "More"},
                               3);

    // Declared outside the loop because the count is checked after it. It restarts at zero for
    // each look, so the check sees one page of objects and not the sum of four.
    size_t objects = 0;
    for (int look = 1; look <= 4; ++look) {
        // Looks are counted from 1 in messages and file names but from 0 here: look 4 is selected
        // as 3.
        SelectCurrentLook(static_cast<uint8_t>(look - 1));
        const auto world = test::SelectNewWorld(kSheet);
        PaintLookBackground(kSheet, nullptr);
        // The copy must be taken between painting the background and drawing the objects.
        // Comparing with plain white instead would take a look's own background for ink.
        const std::optional<Image> background = Image::CopyOf(world->surface, kSheet);
        // The chain begins with the first object and not with the form header, so the header is
        // not counted below. Objects of the background page, if there are some, come in front.
        const Handle page = GetPageObjects(header, 1);
        DrawFormObjects(&TableFields(1), record.get(), page, FormValues::Shown,
                        ListPlaceholders::Shown, nullptr, ExternalAreas::Drawn);
        objects = 0;
        for (Handle handle = page; handle != nullptr; handle = ObjectOf(handle).next) {
            const FormObject& object = ObjectOf(handle);
            // Counted before the skip below, so the group adds to the 47 although it draws
            // nothing.
            ++objects;
            // Groups are excused in all looks, a hierarchical pop-up without a border only in
            // looks 1 and 2: in look 3 it has to draw. The kind is tested before the casts, so an
            // object of another kind is not read as an ActiveObject.
            const bool drawsNothing =
                object.kind == FormObjectKind::Group ||
                (object.kind == FormObjectKind::Active &&
                 ObjectAs<ActiveObject>(handle).borderStyle == 0 &&
                 ObjectAs<ActiveObject>(handle).objectType == active_type::kHierarchicalPopUp &&
                 look < 3);
            if (drawsNothing) continue;
            // A negative inset grows the area, since borders may lie outside the rectangle:
            // Customer's 10, 10, 30, 170 becomes 6, 6, 34, 174. The intersection keeps the copy
            // within the sheet.
            const Rect area = object.rect.Inset(-4, -4).Intersection(kSheet);
            const std::optional<Image> before = Image::CopyOf(*background, area);
            const std::optional<Image> after = Image::CopyOf(world->surface, area);
            EXPECT_GT(test::CountDifferences(*before, *after), 0)
                << "look " << look << ": blank object of kind " << int(object.kind) << " at "
                << object.rect.top << "," << object.rect.left;
        }
        // With KZ_SCREENSHOTS unset the pictures go to the scratch folder. The look number in the
        // name keeps the four from overwriting one another.
        const char* folder = std::getenv("KZ_SCREENSHOTS");
        const fs::path path = (folder != nullptr ? fs::path(folder) : test::ScratchFolder()) /
                              ("compiled_form_look" + std::to_string(look) + ".png");
        EXPECT_TRUE(host::SavePng(world->surface, path.string())) << path;
    }
    // Every object of the source, the group's member among them.
    EXPECT_EQ(objects, 47u);
    DisposeFormObjectList(header);
}

// The same form written back big-endian and read again draws to the same pixels; its nodes draw the
// layout in every place an object stands.
TEST_F(CompiledForm, TheBigEndianTwinDrawsTheSame) {
    ASSERT_EQ(Open("Every.KZB"), std::nullopt);
    const int16_t formId = TableFields(1).formList->forms.at(0).formId;
    const Handle stored = ResFileGetResource("FOKZ"_code, formId);
    ASSERT_NE(stored, nullptr);
    FormNodePages nodes;
    // These nodes serve twice: they are the source of the twin, and later they give the places
    // where the document's drawing is checked.
    ASSERT_EQ(ReadIffFormToNodes(stored, nullptr, nodes), kIffOk);
    // Starts with no bytes and is filled by WriteIffForm; the OwnedHandle frees it when the test
    // ends.
    const OwnedHandle twin(toolbox::NewHandle(0));
    ASSERT_TRUE(WriteIffForm(nodes.pages, twin.get(), nodes.properties, &nodes.nameCounters,
                             ByteOrder::Big));
    // Without this check a writer that ignored the byte order would produce two forms in the same
    // order, and the pixel comparison would prove nothing.
    EXPECT_NE(HandleBytes(twin.get())[0], HandleBytes(stored)[0]);  // the group's tag reversed

    test::SetTextArrayVariable("atTabs", {"General", "Address"}, 1);
    SelectCurrentLook(1);
    // Each call draws on a new world and returns it, so the first picture is still alive when the
    // second is compared with it. There is no record, as Layout shows the form without values.
    const auto draw = [](Handle header) {
        auto world = test::SelectNewWorld(kSheet);
        DrawFormObjects(&TableFields(1), nullptr, GetPageObjects(header, 1), FormValues::Layout,
                        ListPlaceholders::Shown, nullptr, ExternalAreas::Drawn);
        return world;
    };
    Handle little = LoadIffForm(stored);
    Handle big = LoadIffForm(twin.get());
    ASSERT_NE(little, nullptr);
    ASSERT_NE(big, nullptr);
    const auto first = draw(little);
    const auto second = draw(big);
    EXPECT_EQ(test::CountDifferences(first->surface, second->surface), 0);
    DisposeFormObjectList(little);
    DisposeFormObjectList(big);

    // As a document of the form's table draws its page: fields by their names.
    FormDocument document;
    // The table and the form are chosen before Load, which needs both to find what it reads.
    document.SetTable(&TableFields(1));
    document.SetForm(formId);
    ASSERT_TRUE(document.Load());
    // The nodes draw on whichever world was selected last. The loop after this one selects small
    // worlds of its own, so all drawing on this one has to be finished first.
    const auto layout = test::SelectNewWorld(kSheet);
    for (const FormObjectNode* node = document.GetPageFirstObject(1); node != nullptr;
         node = node->next) {
        node->Draw(0, 0);
    }
    int drawn = 0;
    for (const FormObjectNode* node = nodes.pages.at(1).First(); node != nullptr;
         node = node->next) {
        // Variables draw nothing, and so does a group of them without a border.
        if (node->IsVariable() || node->IsGroup()) continue;
        const Rect area = node->rect.Inset(-2, -2).Intersection(kSheet);
        // An untouched world of the same size stands for blank paper, so a difference means ink.
        // For the separator at rows 50 to 52 the area compared runs from 48 to 54.
        const auto white = test::SelectNewWorld(area);
        const std::optional<Image> shown = Image::CopyOf(layout->surface, area);
        if (test::CountDifferences(white->surface, *shown) > 0)
            ++drawn;
        else
            ADD_FAILURE() << "nothing drawn for the node at " << node->rect.top << ","
                          << node->rect.left;
    }
    // The loop would also pass if it skipped every node or found none; this demands at least
    // sixteen that drew.
    EXPECT_GT(drawn, 15);
    const char* folder = std::getenv("KZ_SCREENSHOTS");
    // The failures above do not end the test, so the picture is also written when a node came out
    // blank, which is when it is most useful.
    EXPECT_TRUE(host::SavePng(
        layout->surface,
        ((folder != nullptr ? fs::path(folder) : test::ScratchFolder()) / "compiled_form_nodes.png")
            .string()));
}

}  // namespace
}  // namespace kz
