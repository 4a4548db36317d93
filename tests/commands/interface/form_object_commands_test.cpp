// The commands that change the objects of the form a method runs in: which objects a selection
// names, and what each command does to each kind.
#include <gtest/gtest.h>

#include <memory>

#include "db/files/fields.h"
#include "forms/form_object.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz::test {
namespace {

// A form of two pages: page 1 holds a button, an enterable variable, a text, a rectangle and a
// field; page 2 a second button whose name shares the first's beginning.
class FormObjectCommands : public LanguageTest {
protected:
    // The form is built by hand rather than read from a file, and its window has no window on the
    // screen until a derived fixture gives it one. The table comes first, so that [People]Name
    // means something to the methods that the tests tokenize.
    FormObjectCommands() : window(NewFormWindow(), &DisposeFormWindow) {
        EXPECT_EQ(test::OpenTables("  - {name: People, fields: [{name: Name, type: alpha}]}\n"),
                  "");
        window->tableNumber = table;
        window->formObjects = NewFormHeader();
        // Chain writes the entries for pages 1 and 2 by index, so the page count has to be set
        // before the first chain is stored.
        EXPECT_EQ(SetFormLastPage(window->formObjects, 2), kNoError);
        window->currentPage = 1;

        // A Rect is written top, left, bottom, right, so this button is 80 wide and 20 high. The
        // language gives the same rectangle as left, top, right, bottom: 10, 10, 90, 30.
        save = Active("bSave", "bSave", active_type::kButton, {10, 10, 30, 90});
        // The object's name and its variable differ here, so a test can tell a selection by object
        // name ("*; name") from one by variable.
        name = Active("vNameArea", "vName", active_type::kEnterable, {40, 10, 60, 200});
        title = Add(NewTextObject(), "tTitle", {70, 10, 90, 200});
        box = Add(NewRectObject(), "rBox", {100, 10, 140, 200});
        field = Add(NewFieldObject(), "fName", {150, 10, 170, 200});
        // Field 1 is Name, the only field of People; with this number [People]Name finds the
        // object.
        ObjectAs<FieldObject>(field).field = 1;
        Chain(1, {save, name, title, box, field});
        saveAll = Active("bSaveAll", "bSaveAll", active_type::kButton, {10, 100, 30, 180});
        Chain(2, {saveAll});
    }
    // The body runs before the member window is released, so the list can still be reached through
    // it.
    ~FormObjectCommands() override { DisposeFormObjectList(window->formObjects); }

    static Handle Add(Handle object, const char* objectName, Rect rect) {
        ObjectOf(object).name = objectName;
        ObjectOf(object).rect = rect;
        return object;
    }
    static Handle Active(const char* objectName, const char* variable, uint8_t type, Rect rect) {
        const Handle object = Add(NewActiveObject(), objectName, rect);
        ObjectAs<ActiveObject>(object).variableName = variable;
        ObjectAs<ActiveObject>(object).objectType = type;
        return object;
    }
    // Links the objects through next in the order given and stores the first and the last as the
    // page's ends. The list must not be empty, since front() and back() need an element; the last
    // object's own next is left as it was.
    void Chain(int page, std::vector<Handle> objects) {
        for (size_t k = 0; k + 1 < objects.size(); ++k) ObjectOf(objects[k]).next = objects[k + 1];
        FormPage& stored = FormPages(window->formObjects)[static_cast<size_t>(page)];
        stored = {objects.front(), objects.back()};
    }

    // Runs the source as a method of the window's form; answers $0 or the error.
    std::string RunInForm(std::string_view source) {
        // The form window passed here is what lets a command find objects; a run without it has no
        // form. A method that sets no $0 shows as "undefined".
        const OwnedValue result = ExecuteMethod(Tokenize(source), 0, {.formWindow = window.get()});
        // The error is read and then cleared, so one failing run cannot make the next one of the
        // same test look failed.
        const int error = ErrorVariable;
        ErrorVariable = 0;
        return error != 0 ? Error(error) : Show(*result);
    }

    std::unique_ptr<FormWindow, decltype(&DisposeFormWindow)> window;
    const TableNumber table = 1;
    Handle save = nullptr, name = nullptr, title = nullptr, box = nullptr, field = nullptr;
    Handle saveAll = nullptr;
};

TEST_F(FormObjectCommands, ANameWithTheWildcardReachesObjectsOnEveryPage) {
    // The name begins both bSave on page 1 and bSaveAll on page 2, while page 1 is the current
    // one; the selection therefore cannot be limited to the page shown.
    RunInForm("SetVisible(*; \"bSave@\"; False)");
    for (const Handle button : {save, saveAll}) {
        EXPECT_EQ(ObjectOf(button).hidden, 1);
        EXPECT_LT(ObjectOf(button).rect.right, 0) << "moved away by 10000 pixels";
    }
    EXPECT_EQ(ObjectOf(name).hidden, 0);
    // A hidden object still tells where it shows.
    EXPECT_EQ(RunInForm("GetObjectRect(*; \"bSaveAll\"; l; t; r; b)\n$0 := ConvertToText(l)+\",\"+"
                        "ConvertToText(t)+\",\"+ConvertToText(r)+\",\"+ConvertToText(b)"),
              "100,10,180,30");
    // The number 1 serves as True. Showing must undo the shift exactly, so both rectangles are
    // compared whole with the ones the fixture gave.
    RunInForm("SetVisible(*; \"bSave@\"; 1)");
    EXPECT_EQ(ObjectOf(save).hidden, 0);
    EXPECT_EQ(ObjectOf(save).rect, (Rect{10, 10, 30, 90}));
    EXPECT_EQ(ObjectOf(saveAll).rect, (Rect{10, 100, 30, 180}));
}

TEST_F(FormObjectCommands, AVariableOrAFieldNamesTheObjectsThatShowIt) {
    // The first call reaches the object called vNameArea through its variable vName, the second
    // goes by table and field, and the third names a variable that no object shows.
    RunInForm("SetFontSize(vName; 14)\nSetFontSize([People]Name; 11)\nSetFontSize(vOther; 20)");
    EXPECT_EQ(ObjectAs<ActiveObject>(name).size, 14);
    EXPECT_EQ(ObjectAs<FieldObject>(field).size, 11);
    EXPECT_EQ(ObjectAs<ActiveObject>(save).size, 0);
    // An object name cut to 31 characters, and one that nothing has, change nothing else.
    EXPECT_EQ(RunInForm("SetFontSize(*; \"nothing by this name at all, no, nothing\"; 9)"),
              "undefined");
    EXPECT_EQ(ObjectAs<TextObject>(title).size, 0);
}

// The code picks one of two schemes. A positive 70 is cut to 63, which gives 63 mod 8 = 7 over 63
// / 8 = 7. For 9, the remainder 1 becomes 0 and the quotient stays 1. Minus 257 gives 256 + 1 over
// 256 + 1. Zero goes with the negative codes and so gives 256 over 256.
TEST_F(FormObjectCommands, ColourCodesSplitIntoForegroundAndBackground) {
    const struct {
        int32_t code;
        int32_t foreground;
        int32_t background;
    } cases[] = {
        {2, 2, 0},                     // the eight-colour scheme: value mod 8 over value / 8
        {9, 0, 1},                     // with 0 and 1 exchanged in the foreground
        {8, 1, 1},        {70, 7, 7},  // cut to 63
        {-257, 257, 257},  // palette entries: 256 + (-code mod 256) over 256 + (-code / 256)
        {0, 256, 256},
    };
    for (const auto& [code, foreground, background] : cases) {
        RunInForm("SetColor(*; \"tTitle\"; " + std::to_string(code) + ")\nSetColor(*; \"rBox\"; " +
                  std::to_string(code) + ")");
        // The expected values come from the same lookup by colour number, so the test pins how a
        // code is split and not which colours the numbers stand for.
        const ObjectColourValues expected = GetObjectColorValues(foreground, background);
        for (const Handle object : {title, box}) {
            // Texts and shapes keep their colours in different structures, so the handle has to be
            // read as the type that fits its kind.
            const uint32_t fore = IsTextKind(ObjectOf(object).kind)
                                      ? ObjectAs<TextObject>(object).foreColor
                                      : ObjectAs<ShapeObject>(object).foreColor;
            const uint32_t back = IsTextKind(ObjectOf(object).kind)
                                      ? ObjectAs<TextObject>(object).backColor
                                      : ObjectAs<ShapeObject>(object).backColor;
            EXPECT_EQ(fore, static_cast<uint32_t>(expected.foreground)) << code;
            EXPECT_EQ(back, static_cast<uint32_t>(expected.background)) << code;
        }
    }
    // These values are stored just as given; the splitting of codes does not apply to them.
    RunInForm("SetRgbColors(*; \"rBox\"; 0x00112233; 0x00445566)");
    EXPECT_EQ(ObjectAs<ShapeObject>(box).foreColor, 0x00112233u);
    EXPECT_EQ(ObjectAs<ShapeObject>(box).backColor, 0x00445566u);
}

TEST_F(FormObjectCommands, FontsSizesAndStylesGoToTheKindsThatHaveThem) {
    // A lone wildcard names every object, the rectangle too, so each command also meets a kind
    // that has no font and must pass over it.
    RunInForm("SetFont(*; \"@\"; 3)\nSetFontSize(*; \"@\"; -4)\nSetFontStyle(*; \"@\"; 0x0105)");
    for (const Handle object : {save, name}) {
        EXPECT_EQ(ObjectAs<ActiveObject>(object).font, 3);
        EXPECT_EQ(ObjectAs<ActiveObject>(object).size, 0) << "a negative size counts as 0";
        EXPECT_EQ(ObjectAs<ActiveObject>(object).style, 5) << "the low eight bits";
    }
    EXPECT_EQ(ObjectAs<TextObject>(title).font, 3);
    EXPECT_EQ(ObjectAs<FieldObject>(field).style, 5);
    const PString255 fontName = toolbox::GetFontName(4);
    // The test stops here if the font has no name, as the next method would then be given an empty
    // one.
    ASSERT_FALSE(fontName.empty());
    RunInForm("SetFont(vName; \"" + fontName.ToString() + "\")");
    // The expected number is looked up from the name again instead of being written as 4, so the
    // test holds even where the name leads to another number.
    EXPECT_EQ(ObjectAs<ActiveObject>(name).font, toolbox::GetFontNumber(toolbox::GetFontName(4)));
}

// A button keeps its title in format, the member that holds the display format of an enterable
// variable. A title accepted by vNameArea would therefore overwrite its format, which is why that
// must stay empty.
TEST_F(FormObjectCommands, OnlyTitledKindsTakeATitle) {
    RunInForm("SetButtonTitle(bSave; \"Store\")\nSetButtonTitle(*; \"vNameArea\"; \"No\")");
    EXPECT_EQ(ObjectAs<ActiveObject>(save).format, "Store");
    EXPECT_EQ(ObjectAs<ActiveObject>(name).format, "");
}

TEST_F(FormObjectCommands, DisablingMarksTheVariableUnlessTheButtonActsByItself) {
    // Both variables must exist before the commands run, because the checks below follow the
    // result of Find without testing it for null.
    SetProcessVariableValue("vName", OwnedValue::OfText("Ann"));
    SetProcessVariableValue("bSave", OwnedValue::OfReal(0));
    ObjectAs<ActiveObject>(save).automaticAction = 4;  // an automatic button keeps its state
    // Here the variables are reached through their objects, so the button's automatic action is
    // seen and bSave is passed over while vName is marked.
    RunInForm("DisableObjects(*; \"@\")");
    EXPECT_TRUE(ProcessVariables().Find("vName")->IsDisabled());
    EXPECT_FALSE(ProcessVariables().Find("bSave")->IsDisabled());
    // A variable named directly is disabled whatever its objects are.
    RunInForm("DisableObjects(bSave)");
    EXPECT_TRUE(ProcessVariables().Find("bSave")->IsDisabled());
    RunInForm("EnableObjects(bSave)\nEnableObjects(vName)");
    EXPECT_FALSE(ProcessVariables().Find("bSave")->IsDisabled());
    EXPECT_FALSE(ProcessVariables().Find("vName")->IsDisabled());
}

TEST_F(FormObjectCommands, PropertiesLiveInTheObjectAndItsExtras) {
    // Making a variable non-enterable changes two places, the object's type and the flag in its
    // extras, and the two must agree after each call.
    RunInForm("SetEnterable(vName; False)");
    const ActiveObject& area = ObjectAs<ActiveObject>(name);
    EXPECT_EQ(area.objectType, active_type::kNonEnterable);
    ASSERT_NE(area.extras, nullptr);
    EXPECT_EQ(BlockAs<ObjectExtras>(area.extras)->enterable, 0);
    RunInForm(
        "SetEnterable(vName; True)\nSetFormat(vName; \"###.00\")\n"
        "SetObjectText(vName; \"~A\")\nSetChoiceList(vName; \"\")");
    EXPECT_EQ(area.objectType, active_type::kEnterable);
    EXPECT_EQ(area.format, "###.00");
    // The extras are looked up again after the commands, because the filter is stored in the same
    // block and makes it grow: "~A" adds two bytes to the empty size. The empty list name stands
    // for no list.
    const ObjectExtras& extras = *BlockAs<ObjectExtras>(area.extras);
    EXPECT_EQ(extras.enterable, 1);
    EXPECT_EQ(extras.filterLength, 2);
    EXPECT_EQ(toolbox::GetHandleSize(area.extras), kEmptyObjectExtrasSize + 2);
    EXPECT_EQ(extras.choiceList, ObjectExtras::kNoList);
    EXPECT_EQ(extras.choiceListFlag, 0);
    // Texts and shapes have no extras.
    RunInForm("SetFormat(*; \"tTitle\"; \"x\")");
    // The text's own content is still unset, so the format was not stored there in place of
    // extras.
    EXPECT_EQ(ObjectAs<TextObject>(title).text, nullptr);
}

TEST_F(FormObjectCommands, ObjectsMoveByOffsetsOrToARectangle) {
    // The horizontal offset comes first: left and right go from 10 and 200 to 15 and 205, top and
    // bottom from 100 and 140 to 90 and 130.
    RunInForm("MoveObjects(*; \"rBox\"; 5; -10)");
    EXPECT_EQ(ObjectOf(box).rect, (Rect{90, 15, 130, 205}));
    // Two further values change the size and leave the corner in place: the right edge goes from
    // 205 to 225 and the bottom from 130 to 140.
    RunInForm("MoveObjects(*; \"rBox\"; 0; 0; 20; 10)");
    EXPECT_EQ(ObjectOf(box).rect, (Rect{90, 15, 140, 225}));
    // With the closing star the four values are no offsets but the new left, top, right and
    // bottom.
    RunInForm("MoveObjects(*; \"rBox\"; 1; 2; 3; 4; *)");
    EXPECT_EQ(ObjectOf(box).rect, (Rect{2, 1, 4, 3}));
    // Every object of the name moves, on every page, a hidden one where it would show.
    RunInForm("SetVisible(*; \"bSaveAll\"; False)\nMoveObjects(*; \"bSave@\"; 100; 1)");
    EXPECT_EQ(ObjectOf(save).rect, (Rect{11, 110, 31, 190}));
    // The stored rectangle of a hidden object lies off the window, so the place where it would
    // show is asked of FormObjectRef: left 100 + 100, top 10 + 1.
    EXPECT_EQ(FormObjectRef(saveAll, window.get()).GetRect(), (Rect{11, 200, 31, 280}));
}

// A rectangle of four values: left, top, right, bottom.
std::string Quad(int left, int top, int right, int bottom) {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

TEST_F(FormObjectCommands, AnObjectsRectangleHoldsEveryObjectTheSelectionNames) {
    // Several objects give the smallest rectangle around them all. For both buttons the left edge
    // is the lesser of 10 and 100, the right edge the greater of 90 and 180. A selection that
    // names nothing sets the four variables to 0.
    const struct {
        const char* selection;
        std::string expected;
    } cases[] = {
        {"*; \"bSave\"", Quad(10, 10, 90, 30)},
        {"*; \"bSave@\"", Quad(10, 10, 180, 30)},  // both pages' buttons
        {"*; \"@Area\"", Quad(10, 40, 200, 60)},
        {"vName", Quad(10, 40, 200, 60)},
        {"*; \"nothing\"", Quad(0, 0, 0, 0)},
    };
    for (const auto& [selection, expected] : cases) {
        EXPECT_EQ(RunInForm(std::string("GetObjectRect(") + selection +
                            "; l; t; r; b)\n$0 := ConvertToText(l)+\",\"+ConvertToText(t)+\",\"+"
                            "ConvertToText(r)+\",\"+ConvertToText(b)"),
                  expected)
            << selection;
    }
}

// The same form in a window on the screen, which shows page 1.
class FormObjectCommandsOnScreen : public FormObjectCommands {
protected:
    // The base has already built the form, so only the window is added. It is 500 wide and 400
    // high, and the form area is its port rectangle, which puts form and window on the same
    // coordinates.
    FormObjectCommandsOnScreen() {
        ResizeScreen(800, 600);
        toolbox::InitializeWindows();
        port = toolbox::NewColorWindow(nullptr, {40, 40, 440, 540}, "", WindowShown::Yes,
                                       kDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
        window->window = port;
        window->formArea = port->portRect;
    }
    // This runs before the base's destructor, which releases the form. The scroll bar and the
    // window are unhooked first, so the form holds on to neither once the layer is shut down.
    ~FormObjectCommandsOnScreen() override {
        SetObjectScrollBar(field, nullptr);
        window->window = nullptr;
        toolbox::ShutdownLayer();
    }

    // Empties what waits to be drawn, so a later check sees only what the next command marked.
    // ValidateRect works on the current port, hence the guard.
    void ValidateWindow() const {
        const ScopedPort current(port);
        toolbox::ValidateRect(port->portRect);
    }

    // Whether the point of the window, in its local coordinates, waits to be drawn again.
    bool WaitsForUpdate(Point local) const {
        const Rect content = port->contentRegion.Bounds();
        // The update region is kept in screen coordinates, so the content's corner is added: with
        // the corner at 40, 40 the local point 160, 100 becomes 200, 140.
        return port->updateRegion.Contains({local.v + content.top, local.h + content.left});
    }

    WindowPtr port = nullptr;
};

TEST_F(FormObjectCommandsOnScreen, AMoveRedrawsThePageShownAndTheScrollBarStaysBesideItsText) {
    // The text field's scroll bar lies at its right, 15 pixels wide.
    const ControlHandle bar = toolbox::NewControl(port, {149, 200, 171, 215}, "", ControlShown::Yes,
                                                  0, 0, 10, kScrollBar, 0);
    SetObjectScrollBar(field, bar);
    ValidateWindow();

    RunInForm("MoveObjects(*; \"fName\"; 5; 100; 20; 30)");
    // The top is 150 + 100 and the left 10 + 5; the right edge is 200 + 5 + 20 and the bottom 170
    // + 100 + 30. The bar keeps its one pixel above and below the field.
    EXPECT_EQ(ObjectOf(field).rect, (Rect{250, 15, 300, 225}));
    EXPECT_EQ((*bar)->bounds, (Rect{249, 225, 301, 240})) << "beside the text, still 15 wide";
    // Each point lies in only one of the two rectangles, 160 in the old rows 150 to 170 and 290 in
    // the new rows 250 to 300, so both areas must have been marked.
    EXPECT_TRUE(WaitsForUpdate({160, 100})) << "where the field was";
    EXPECT_TRUE(WaitsForUpdate({290, 100})) << "where it is now";

    // A button of another page moves without a redraw; it is drawn when its page comes.
    ValidateWindow();
    RunInForm("MoveObjects(*; \"bSaveAll\"; -80; 300)");
    EXPECT_EQ(ObjectOf(saveAll).rect, (Rect{310, 20, 330, 100}));
    // The first point lies in the button's new rectangle and the second in its old one; neither
    // may wait while page 1 is shown.
    EXPECT_FALSE(WaitsForUpdate({320, 50}));
    EXPECT_FALSE(WaitsForUpdate({20, 140}));
}

TEST_F(FormObjectCommands, WithoutAFormNothingChangesAndNothingFails) {
    // ExpectRuns is given no form window, so the fixture's form exists but the method cannot reach
    // it. The rectangle's variables are still set, to 0.
    ExpectRuns({
        {"SetVisible(*; \"bSave\"; False)\nSetColor(vName; 3)\n$0 := 1", "1"},
        {"GetObjectRect(*; \"bSave\"; l; t; r; b)\n$0 := r", "0"},
    });
    EXPECT_EQ(ObjectOf(save).hidden, 0);
}

}  // namespace
}  // namespace kz::test
