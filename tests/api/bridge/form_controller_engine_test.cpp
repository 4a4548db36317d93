// A form controller against the engine's own dialogs: one of the program's forms runs as its
// modal dialog, and the engine's events find the controller through its dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/bridge/bridge_call.h"
#include "api/bridge/controller/edit_engine_object_dialog.h"
#include "api/bridge/controller/form_controller.h"
#include "api/bridge/data/field_or_formula.h"
#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/runtime/form_application.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

class ControllerInEngine : public EngineTest {
protected:
    ControllerInEngine() {
        UseProgramResources();
        // As at start-up: the program's resources are the application's, the class library's too.
        ApplicationResourceFile = toolbox::CurrentResourceFile();
        StartClassLibrary(EntryPointDispatcher);
    }
    ~ControllerInEngine() override {
        StopClassLibrary();
        ApplicationResourceFile = kNoResourceFile;
    }
};

// The program's attention alert: its message is "mess0" and "bOK" accepts it.
class Attention final : public FormController {
public:
    Attention() : FormController(nullptr, "attention") {}

    bool OnLoad() override {
        SetString("mess0", Text255("Saved."));
        return true;
    }
    void OnObjectChanged(const String& object, int16_t) override {
        heard.push_back(object.ToBytes());
    }
    bool ValidateObjectB(const String&, int16_t page) override {
        Text255 message;
        GetString("mess0", message);
        heard.push_back("accepted " + message.ToBytes() + " on page " + std::to_string(page));
        return true;
    }

    std::vector<std::string> heard;
};

TEST_F(ControllerInEngine, AProgramFormRunsAsTheControllersModalDialog) {
    ClickDialogObjectWhenShown("bOK");
    uint8_t result = 0;
    std::vector<std::string> heard;
    // The engine's dialogs belong to the process that makes them, as the controller does.
    RunInProcess([&] {
        Attention dialog;
        EXPECT_EQ(FindFormController(dialog.GetDialog()), &dialog);
        result = dialog.DoModal(0);
        heard = dialog.heard;
        EXPECT_EQ(dialog.GetWindow(), nullptr);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"bOK", "accepted Saved. on page 1"}));
}

// A package asks for a form to be run by a controller of the class library and learns whether
// the user accepted it.
TEST_F(ControllerInEngine, APackageRunsAFormThroughAController) {
    ClickDialogObjectWhenShown("bOK");
    int16_t result = -1;
    int32_t accepted = -1;
    RunInProcess([&] {
        BridgeCall call;
        call.PutName(Text255("attention"));
        call.Send(KZEpRunFormController);
        result = call.Result();
        accepted = call->number1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(accepted, 1);
}

// The formula's field, and the format's, in the form's own coordinates, right of any text the
// tests put there.
constexpr int kLongestTyped = 16;
constexpr Point kFormulaField{100, 200};
constexpr Point kFormatField{289, 262};

// The row of the second field of the first table in the list of fields.
constexpr Point kBornRow{98, 80};
// The tabs of the two pages.
constexpr Point kFieldTab{30, 40};
constexpr Point kFormulaTab{30, 100};

void ClickInFront(Point point) {
    user::Then([point] {
        const Point origin = toolbox::FrontWindow()->contentRegion.Bounds().TopLeft();
        user::Click(
            {static_cast<int16_t>(origin.v + point.v), static_cast<int16_t>(origin.h + point.h)});
    });
}

// Once the dialog is in front: clicks into the field, types the text in place of what it holds and
// leaves the field.
// The objects that every page shows are not among those the scripted user finds by name.
void TypeInto(Point field, std::string text) {
    user::Then([field, text] {
        const Point origin = toolbox::FrontWindow()->contentRegion.Bounds().TopLeft();
        user::Click(
            {static_cast<int16_t>(origin.v + field.v), static_cast<int16_t>(origin.h + field.h)});
        for (int erased = 0; erased < kLongestTyped; ++erased) user::HitKey(VirtualKey::Backspace);
        user::Type(text);
        user::HitKey(VirtualKey::Tab);
    });
}

// The program's form of a field or formula reference, filled as its dialog fills it.
class ReferenceForm final : public FormController {
public:
    ReferenceForm() : FormController(nullptr, "EditEngineObject") {}

    bool OnLoad() override {
        FillArrayFromResource("vTab", "STR#"_code, 11003);
        SetString("vFormula", Text255("[People]Name + \" (\" + String([People]Age) + \")\""));
        SetString("vFormat", Text255("###,##0.00"));
        FillArrayFromResource("vFormats", "STR#"_code, 74);
        return true;
    }
    void OnObjectChanged(const String& object, int16_t page) override {
        heard.push_back(object.ToBytes() + " on page " + std::to_string(page));
    }

    bool ValidateObjectB(const String&, int16_t page) override {
        if (page == 2) SaveScreenshot("edit_engine_object_formula");
        return true;
    }

    std::vector<std::string> heard;
};

// The tab strip turns the pages by itself; the controller hears of it on the page it turned to.
TEST_F(ControllerInEngine, TheReferenceFormTurnsItsPagesByItsTabs) {
    user::Then([] { SaveScreenshot("edit_engine_object_field"); });
    ClickInFront(kFormulaTab);
    ClickDialogObjectWhenShown("bOK");
    uint8_t result = 0;
    std::vector<std::string> heard;
    RunInProcess([&] {
        ReferenceForm dialog;
        result = dialog.DoModal(0);
        heard = dialog.heard;
    });
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "bOK on page 2");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "vTab on page 2"), heard.end());
}

struct Edited {
    uint8_t result = 0;
    int16_t code = -1;
    std::string format;
    int16_t table = -1;
    bool formula = false;
    std::string name;
    std::string nameOfTyped;  // the name of a reference to the formula typed
};

class ReferenceDialog : public ControllerInEngine {
protected:
    // Runs the reference's dialog as the bridge does, then reads the reference back.
    static Edited EditReference(FieldOrFormula& reference, const char* typed = "");
};

Edited ReferenceDialog::EditReference(FieldOrFormula& reference, const char* typed) {
    Edited edited;
    RunInProcess([&] {
        Text255 typedName;
        FieldOrFormula{Text255(typed)}.GetName(typedName);
        edited.nameOfTyped = typedName.ToBytes();
        edited.result = TheBridge->RunEditEngineObjectDialog(reference);
        Text255 format;
        edited.code = reference.GetFormat(format);
        edited.format = format.ToBytes();
        int16_t field = 0;
        reference.GetTableField(edited.table, field);
        edited.formula = reference.GetFormula() != nullptr;
        Text255 name;
        reference.GetName(name);
        edited.name = name.ToBytes();
    });
    return edited;
}

// On the formula page every format is listed: alpha and number formats give the code 0, the date
// and time formats their place in their own list. A formula typed is the one kept.
TEST_F(ReferenceDialog, KeepsTheFormulaTypedAndTheFormatsCode) {
    const struct {
        const char* format;
        int16_t code;
    } cases[] = {
        {"12/31/2024", 103},
        {"08:30", 202},
        {"###,##0.00", 0},
        {"Never listed", 0},
    };
    for (const auto& [format, code] : cases) {
        FieldOrFormula reference{Text255("1+2")};
        TypeInto(kFormulaField, "2*3");
        TypeInto(kFormatField, format);
        ClickDialogObjectWhenShown("bOK");
        const Edited edited = EditReference(reference, "2*3");
        EXPECT_EQ(edited.result, 1) << format;
        EXPECT_EQ(edited.code, code) << format;
        EXPECT_EQ(edited.format, format);
        EXPECT_EQ(edited.table, 0);
        EXPECT_TRUE(edited.formula);
        EXPECT_EQ(edited.name, edited.nameOfTyped) << "the formula typed, compiled";
    }
}

TEST_F(ReferenceDialog, ChangesNothingWhenCancelled) {
    FieldOrFormula reference{Text255("1+2")};
    reference.SetFormatText(Text255("##0.0"));
    TypeInto(kFormatField, "12/31/2024");
    ClickDialogObjectWhenShown("bCancel");
    const Edited edited = EditReference(reference, "1+2");
    EXPECT_EQ(edited.result, 0);
    EXPECT_EQ(edited.code, 0);
    EXPECT_EQ(edited.format, "##0.0");
    EXPECT_EQ(edited.name, edited.nameOfTyped);
}

// Accepted on the field page, the reference is the field chosen, table 1 field 1 until the list
// chooses another, and its formula is gone.
TEST_F(ReferenceDialog, AcceptedOnTheFieldPageDropsTheFormula) {
    FieldOrFormula reference{Text255("1+2")};
    ClickInFront(kFieldTab);
    ClickDialogObjectWhenShown("bOK");
    const Edited edited = EditReference(reference);
    EXPECT_EQ(edited.result, 1);
    EXPECT_EQ(edited.table, 1);
    EXPECT_FALSE(edited.formula);
}

// On a database: the list holds the tables with their fields, and a click on a field chooses it.
class ReferenceDialogOnDatabase : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Born, type: date}
)"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        ApplicationResourceFile = program_;
        StartClassLibrary(EntryPointDispatcher);
    }
    void TearDown() override {
        StopClassLibrary();
        ApplicationResourceFile = kNoResourceFile;
    }

private:
    // The program's resources, current once the fixture has put them in place.
    const ResourceFileRef program_ = toolbox::CurrentResourceFile();
};

TEST_F(ReferenceDialogOnDatabase, AFieldClickedInTheListIsTheOneKept) {
    user::Then([] { SaveScreenshot("edit_engine_object_fields"); });
    ClickInFront(kBornRow);
    ClickDialogObjectWhenShown("bOK");
    uint8_t result = 0;
    int16_t table = 0, field = 0;
    std::string name;
    bool done = false;
    StartWindowedProcess([&] {
        FieldOrFormula chosen(1, 1, StructureView::Real);
        result = TheBridge->RunEditEngineObjectDialog(chosen);
        chosen.GetTableField(table, field);
        Text255 text;
        chosen.GetName(text);
        name = text.ToBytes();
        done = true;
    });
    RunUntil([&] { return done; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(table, 1);
    EXPECT_EQ(field, 2);
    EXPECT_EQ(name, "[People]Born");
}

}  // namespace
}  // namespace kz::test
