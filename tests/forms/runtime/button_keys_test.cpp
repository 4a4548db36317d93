// Keys that press buttons and other controls: Return for the default button and a button's own
// shortcut in a window smaller than its form, typed as a user types them on the desktop in memory;
// and the keys of a control that holds the entry.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/drawing/active_objects.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry_window_fixture.h"
#include "forms/runtime/events/keys.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Title, type: alpha}
    forms: [forms/note.yaml]
    input form: Note
)";

// Wider and taller than the window the method gives it: its buttons stand where the window's
// horizontal scroll bar covers them.
constexpr std::string_view kNoteForm = R"(name: Note
objects:
  - {field: Title, at: [20, 100], width: 120}
  - {text: Far right, at: [20, 700]}
  - {button: bMark, title: Mark, shortcut: M, method: mark.txt, rect: [222, 20, 242, 100]}
  - {default button: bOK, title: OK, action: none, method: ok.txt, rect: [222, 120, 242, 200]}
)";

// The buttons count their presses in interprocess variables, which the test reads while the window
// is open.
constexpr std::string_view kMethods[][2] = {
    {"Note",
     "<>vOKs := 0\n<>vMarks := 0\nSetWindowRect(40; 60; 40 + 300; 60 + 240)\n"
     "AddRecordThroughForm([Notes])\n"},
};

class ButtonKeys : public FormApplicationTest {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{{"application.yaml", std::string(kApplication)},
                                                 {"forms/note.yaml", std::string(kNoteForm)},
                                                 {"forms/ok.txt", "<>vOKs := <>vOKs + 1\n"},
                                                 {"forms/mark.txt", "<>vMarks := <>vMarks + 1\n"}};
        for (const auto& [name, text] : kMethods) {
            files["methods/" + std::string(name) + ".txt"] = text;
        }
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    static ProcessNumber Start() {
        return StartWindowedProcess([] {
            EXPECT_TRUE(RunProjectMethodByName("Note"));
            ErrorVariable = 0;
        });
    }

    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }

    // Lets the processes run until the buttons have been pressed so often; a key that went
    // elsewhere leaves the test waiting until it gives up.
    static void AwaitPresses(std::string_view expected) {
        RunUntil([&] { return user::IsFinished() && Presses() == expected; });
    }

    static std::string Presses() {
        return TextVariableOfAll("vOKs") + "/" + TextVariableOfAll("vMarks");
    }
    static std::string TextVariableOfAll(std::string_view name) {
        return Show(GetVariableValue(PString31(name)));
    }
};

TEST_F(ButtonKeys, KeysPressButtonsThatTheScrollBarCovers) {
    const ProcessNumber entry = Start();
    RunUntil([&] {
        const FormWindow* window = Shown(entry);
        return window != nullptr && window->drawn && window->entryObject != nullptr;
    });
    const FormWindow& window = *Shown(entry);
    ASSERT_NE(window.hScrollBar, nullptr) << "the form should not fit its window";
    // The buttons' centres lie under the bar.
    const Rect bar = (*window.hScrollBar)->bounds;
    ASSERT_TRUE(bar.Contains({232, 60}) && bar.Contains({232, 160}));

    Type("A\r");
    AwaitPresses("1/0");
    user::Shortcut('M');
    AwaitPresses("1/1");
    Type("\r");
    AwaitPresses("2/1");
    EXPECT_EQ(window.scrollH, 0) << "the keys went to the scroll bar";
    EXPECT_EQ(toolbox::GetControlValue(window.hScrollBar), 0);
    EXPECT_EQ(window.scrollV, 0);
    EXPECT_EQ((*window.entryText)->length, 1) << "the entry stays where it was";
    Type("\x1b");
    RunUntilEnded(entry);
}

// The keys of a control that holds the entry, in a window that does not stand at the screen's
// corner: the arrows choose the next radio button of the group, Space toggles a check box.
class HeldControlKeys : public EntryWindowTest {
protected:
    HeldControlKeys() {
        OpenTables("  - {name: Notes, fields: [{name: Title, type: alpha}]}\n");
        StartWindow(1);
        ShowWindow();
        for (const char* name : {"aFirst", "aSecond", "aThird", "vBox"}) {
            SetProcessVariableValue(PString31(name), OwnedValue::OfReal(0));
        }
        SetProcessVariableValue("aFirst", OwnedValue::OfReal(1));
        first = AddControl("aFirst", active_type::kRadioButton);
        second = AddControl("aSecond", active_type::kRadioButton);
        third = AddControl("aThird", active_type::kRadioButton);
        box = AddControl("vBox", active_type::kCheckBox);
    }

    Handle AddControl(PStringView name, uint8_t displayType) {
        Handle object = AddVariable(name, displayType);
        ObjectAs<ActiveObject>(object).entryFlags[kEntryFlagFocus] = 1;
        return object;
    }

    void Press(uint8_t key) {
        context.event = {.what = EventKind::KeyDown, .message = key};
        HandleFormKey(context);
    }

    static std::string Values() {
        std::string values;
        for (const char* name : {"aFirst", "aSecond", "aThird", "vBox"}) {
            values += Show(GetProcessVariableValue(PString31(name)));
        }
        return values;
    }

    Handle first = nullptr;
    Handle second = nullptr;
    Handle third = nullptr;
    Handle box = nullptr;
};

TEST_F(HeldControlKeys, ArrowsChooseTheNeighbourAndSpaceTogglesTheBox) {
    EnterObject(window->tableFields, window->record, first, context);
    ASSERT_EQ(window->entryObject, first);
    Press(key::kRight);
    EXPECT_EQ(Values(), "0100");
    EXPECT_EQ(window->entryObject, second);
    Press(key::kRight);
    EXPECT_EQ(Values(), "0010");
    Press(key::kUp);
    EXPECT_EQ(Values(), "0100");

    EnterObject(window->tableFields, window->record, box, context);
    ASSERT_EQ(window->entryObject, box);
    Press(' ');
    EXPECT_EQ(Values(), "0101");
    Press(' ');
    EXPECT_EQ(Values(), "0100");
}

}  // namespace
}  // namespace kz::test
