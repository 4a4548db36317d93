// The window a form is shown in, when a menu item's process shows it: sized to hold the whole form
// and titled after its table, unless a method gave the window its place or its title first.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/process_hooks.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/startup/main_routine.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
      - {name: Name, type: alpha}
      - name: Maker
        type: alpha
        relation: {table: Makers, field: Code, automatic: one}
    forms: [forms/part.yaml, forms/sheet.yaml, forms/card.yaml, forms/poster.yaml,
            forms/search.yaml, forms/roomy.yaml]
    input form: Part
    output form: Part
  - name: Makers
    fields:
      - {name: Code, type: alpha}
    forms:
      - name: Maker
        objects: [{field: Code, width: 100}, {default button: bOK, title: OK, action: accept}]
    input form: Maker
)";

// Its objects reach 480 pixels across and 350 down, the buttons lowest.
constexpr std::string_view kPart = R"(name: Part
objects:
  - {field: Maker, at: [40, 20], width: 100}
  - {text: "Name:", at: [10, 20]}
  - {field: Name, at: [80, 20], width: 400}
  - {text: "Code:", at: [10, 200]}
  - {field: Code, at: [80, 200], width: 100}
buttons:
  - {button: bCancel, title: Cancel, action: cancel, rect: [330, 300, 350, 380]}
  - {default button: bOK, title: OK, action: accept, rect: [330, 400, 350, 480]}
)";

constexpr std::string_view kSheet = R"(name: Sheet
resizable: true
objects:
  - {field: Name, at: [20, 20], width: 200, resize: [widen]}
)";

// A form of a size of its own, larger than its objects.
constexpr std::string_view kCard = R"(name: Card
size: [400, 300]
objects:
  - {field: Name, label: "Name:", width: 120}
  - {default button: bOK, title: OK, action: accept}
)";

// One larger than any screen.
constexpr std::string_view kPoster = R"(name: Poster
size: [3000, 2000]
objects:
  - {field: Name, label: "Name:", width: 120}
)";

// A small dialog, and a resizable form that asks for more room than the dialog's window has.
constexpr std::string_view kSearch = R"(name: Search
title: Find parts
size: [200, 100]
objects:
  - {field: Name, label: "Name:", width: 100}
)";

constexpr std::string_view kRoomy = R"(name: Roomy
resizable: true
minimum size: [360, 200]
objects:
  - {field: Name, at: [20, 20], width: 100}
)";

class FormWindowFrames : public FormApplicationTest {
protected:
    enum class WindowPerForm : bool { Off, On };
    virtual WindowPerForm Setting() const { return WindowPerForm::Off; }

    void SetUp() override {
        const std::string settings = Setting() == WindowPerForm::On
                                         ? "settings: {window per form: true}\n"
                                         : "settings: {window per form: false}\n";
        WriteApplication(
            {{"application.yaml", settings + std::string(kApplication)},
             {"forms/part.yaml", std::string(kPart)},
             {"forms/sheet.yaml", std::string(kSheet)},
             {"forms/card.yaml", std::string(kCard)},
             {"forms/poster.yaml", std::string(kPoster)},
             {"forms/search.yaml", std::string(kSearch)},
             {"forms/roomy.yaml", std::string(kRoomy)},
             {"methods/SearchThenRoomy.txt",
              "EditInDialog([Parts]; \"Search\")\n"
              "InputForm([Parts]; \"Roomy\")\nAddRecordThroughForm([Parts])\n"},
             {"methods/CardDialog.txt", "EditInDialog([Parts]; \"Card\")\n"},
             {"methods/CardAdd.txt",
              "InputForm([Parts]; \"Card\")\nAddRecordThroughForm([Parts])\n"},
             {"methods/CardModify.txt",
              "CreateRecord([Parts])\nSaveRecord([Parts])\n"
              "InputForm([Parts]; \"Card\")\nModifyRecordThroughForm([Parts])\n"},
             {"methods/CardList.txt", "OutputForm([Parts]; \"Card\")\nListParts\n"},
             {"methods/PosterDialog.txt", "EditInDialog([Parts]; \"Poster\")\n"},
             {"methods/PosterAdd.txt",
              "InputForm([Parts]; \"Poster\")\nAddRecordThroughForm([Parts])\n"},
             {"methods/PosterWindow.txt",
              "$window := OpenFormWindow([Parts]; \"Poster\")\n"
              "GetWindowRect($left; $top; $right; $bottom; $window)\n"
              "vWindowRect := ConvertToText($left) + \" \" + ConvertToText($top) + \" \" + "
              "ConvertToText($right) + \" \" + ConvertToText($bottom)\nCloseWindow($window)\n"},
             {"methods/AddSheet.txt",
              "InputForm([Parts]; \"Sheet\")\nAddRecordThroughForm([Parts])\n"},
             {"methods/AddPart.txt", "AddRecordThroughForm([Parts])\n"},
             {"methods/ListParts.txt",
              "For ($i; 1; 2)\nCreateRecord([Parts])\nSaveRecord([Parts])\nEndFor\n"
              "AllRecords([Parts])\nDisplaySelection([Parts])\n"},
             {"methods/Dialog.txt", "EditInDialog([Parts]; \"Part\")\n"},
             {"methods/TitledDialog.txt",
              "SetWindowTitle(\"Choose a part\")\nEditInDialog([Parts]; \"Part\")\n"},
             {"methods/TitledAdd.txt",
              "SetWindowTitle(\"New part\")\nAddRecordThroughForm([Parts])\n"},
             {"methods/TitledList.txt", "SetWindowTitle(\"All parts\")\nListParts\n"},
             {"methods/PlacedAdd.txt",
              "SetWindowRect(100; 100; 400; 300)\nAddRecordThroughForm([Parts])\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        // The user's process, which the menu items' processes come after. An item without a
        // process of its own runs its method here, in the user's window, while the structure's
        // menus show.
        user_ = StartProcess(
            [this] {
                while (!ended_) {
                    WaitUntil([this] { return ended_ || !userMethod_.empty(); });
                    if (ended_) return;
                    const WindowPtr window = toolbox::NewColorWindow(
                        nullptr, {50, 50, 200, 350}, "Application", WindowShown::Yes,
                        kZoomDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
                    ASSERT_NE(window, nullptr);
                    CurrentProcess->ownWindow = ProcessWindow = window;
                    UserLoopIdle = false;
                    EXPECT_TRUE(RunProjectMethodByName(PString31(userMethod_)));
                    UserLoopIdle = true;
                    userMethod_.clear();
                }
            },
            "User");
    }

    void TearDown() override { ended_ = true; }

    bool ended_ = false;
    ProcessNumber user_ = 0;
    std::string userMethod_;

    // Runs the method in the user's own process, as a menu item without a process of its own
    // does, and answers the title of the window that shows its form.
    std::string TitleInUserProcess(std::string_view method) {
        userMethod_ = method;
        WindowPtr window = nullptr;
        RunUntil([&] {
            const ProcessRecord* record = FindLiveProcess(user_);
            window = record != nullptr ? record->ownWindow : nullptr;
            return window != nullptr && FindFormWindowOf(window) != nullptr && IsAtRest(window);
        });
        const std::string title(toolbox::GetWindowTitle(window).View());
        Type("\x1b");
        RunUntil([&] { return userMethod_.empty(); });
        return title;
    }

    // Each method, run as a menu item runs it, shows a form in a window that holds the whole
    // form, on the screen, with the title given.
    static void ExpectWholeForms(const std::vector<std::pair<const char*, const char*>>& cases) {
        const Rect screen = toolbox::GetDesktopRegion().Bounds();
        const Point extent = FormExtent();
        ASSERT_GT(extent.h, 400);
        for (const auto& [method, title] : cases) {
            const Shown shown = ShowThroughMenu(method);
            EXPECT_GE(shown.port.Width(), extent.h) << method;
            EXPECT_GE(shown.port.Height(), extent.v) << method;
            EXPECT_EQ(shown.content.Intersection(screen), shown.content) << method;
            EXPECT_EQ(shown.title, title) << method;
        }
    }

    // Each command that shows a form gives its window the form's own size, within the screen;
    // so does the command that opens a window for a form.
    static void ExpectFormsOwnSize() {
        const Rect screen = toolbox::GetDesktopRegion().Bounds();
        for (const char* method : {"CardDialog", "CardAdd", "CardModify", "CardList"}) {
            const Shown shown = ShowThroughMenu(method);
            EXPECT_EQ(shown.port.Width(), 400) << method;
            EXPECT_EQ(shown.port.Height(), 300) << method;
        }
        for (const char* method : {"PosterDialog", "PosterAdd"}) {
            const Shown shown = ShowThroughMenu(method);
            EXPECT_EQ(shown.content.Intersection(screen), shown.content) << method;
            EXPECT_GT(shown.port.Width(), screen.Width() / 2) << method;
        }
        std::string place;
        RunUntilEnded(StartProcess([&] {
            EXPECT_TRUE(RunProjectMethodByName("PosterWindow"));
            place = TextVariable("vWindowRect");
        }));
        Rect content;
        std::istringstream(place) >> content.left >> content.top >> content.right >> content.bottom;
        EXPECT_EQ(content.Intersection(screen), content) << place;
        EXPECT_GT(content.Width(), screen.Width() / 2) << place;
    }

    // How far the objects of the table's form reach, right and down.
    static Point FormExtent() {
        const FieldArray& fields = TableFields(1);
        LoadForm(fields.formList->Find(fields.formList->defaultInputForm)->formId);
        Handle header = std::exchange(LoadedFormObjects, nullptr);
        const Handle page = GetPageObjects(header, 1);
        const Point extent{static_cast<int16_t>(GetObjectsMaxBottom(page)),
                           static_cast<int16_t>(GetObjectsMaxRight(page))};
        DisposeFormObjectList(header);
        return extent;
    }

    struct Shown {
        Rect port;
        Rect content;
        std::string title;
    };

    // Runs the method in a process of its own, as a menu item does: in a window that the
    // process made hidden, at the place of a new process's window. Notes the window of the form
    // the method shows, and cancels the form.
    static Shown ShowThroughMenu(std::string_view method,
                                 const std::function<void(WindowPtr)>& use = {}) {
        const ProcessNumber process = StartProcess(
            [method = PString31(method)] {
                const WindowPtr window = toolbox::NewColorWindow(
                    nullptr, {50, 50, 200, 350}, "Item", WindowShown::No, kZoomDocumentWindow,
                    kInFrontOfAll, CloseBox::Without, 0);
                ASSERT_NE(window, nullptr);
                window->kind = kUnshownProcessWindowKind;
                CurrentProcess->ownWindow = ProcessWindow = window;
                EXPECT_TRUE(RunProjectMethodByName(method));
            },
            "Item");
        WindowPtr window = nullptr;
        RunUntil([&] {
            const ProcessRecord* record = FindLiveProcess(process);
            window = record != nullptr ? record->ownWindow : nullptr;
            return window != nullptr && IsAtRest(window);
        });
        if (use) use(window);
        const Shown shown{window->portRect, window->contentRegion.Bounds(),
                          std::string(toolbox::GetWindowTitle(window).View())};
        if (std::getenv("KZ_SCREENSHOTS") != nullptr) SaveScreenshot(std::string(method));
        Type("\x1b");
        RunUntilEnded(process);
        return shown;
    }
};

// Each form opens in a window of its own size.
class FormWindowFramesPerForm : public FormWindowFrames {
protected:
    WindowPerForm Setting() const override { return WindowPerForm::On; }
};

TEST_F(FormWindowFrames, AFormShownByAMenuItemGetsAWindowThatHoldsItWhole) {
    // A title that the method gave the window stays over the record's form; a list's counts.
    ExpectWholeForms({{"AddPart", "Table: Parts"},
                      {"ListParts", "Parts: 2 of 2"},
                      {"TitledAdd", "New part"},
                      {"TitledList", "Parts: 4 of 4"}});
}

TEST_F(FormWindowFramesPerForm, AFormShownByAMenuItemGetsAWindowThatHoldsItWhole) {
    // A dialog shows its lowest buttons. Its window takes the form's title (its name, when it has
    // none) in place of the process's name, but keeps one that the method gave.
    ExpectWholeForms(
        {{"AddPart", "Table: Parts"}, {"Dialog", "Part"}, {"TitledDialog", "Choose a part"}});
}

TEST_F(FormWindowFrames, AFormsOwnSizeIsItsWindowsSize) {
    ExpectFormsOwnSize();
}

TEST_F(FormWindowFramesPerForm, AFormsOwnSizeIsItsWindowsSize) {
    ExpectFormsOwnSize();
}

TEST_F(FormWindowFrames, AFormShownInTheUsersOwnProcessIsTitledAfterItsTable) {
    ASSERT_EQ(user_, kFirstProcess);
    EXPECT_EQ(TitleInUserProcess("AddPart"), "Table: Parts");
    EXPECT_EQ(TitleInUserProcess("ListParts"), "Parts: 2 of 2");
    EXPECT_EQ(TitleInUserProcess("Dialog"), "Application") << "a dialog keeps the window's title";
}

TEST_F(FormWindowFrames, AWindowThatAMethodPlacedKeepsItsPlace) {
    const Shown shown = ShowThroughMenu("PlacedAdd");
    EXPECT_EQ(shown.content, Rect(100, 100, 300, 400));
    EXPECT_EQ(shown.title, "Table: Parts");
}

TEST_F(FormWindowFramesPerForm, DraggingTheCornerOfAResizableFormsWindowResizesIt) {
    Rect before;
    const Shown shown = ShowThroughMenu("AddSheet", [&](WindowPtr window) {
        const FormWindow* form = FindFormWindowOf(window);
        ASSERT_NE(form, nullptr);
        Handle field = form->pageObjects;
        while (field != nullptr && ObjectOf(field).kind != FormObjectKind::Field) {
            field = ObjectOf(field).next;
        }
        ASSERT_NE(field, nullptr);
        const FormObjectRef ref(field, const_cast<FormWindow*>(form));
        const Rect fieldBefore = ref.GetWindowRect();
        before = window->contentRegion.Bounds();

        const Point corner{before.bottom + 1, before.right + 1};
        user::Drag({corner, corner + Point{20, 30}, corner + Point{40, 60}});
        RunUntil([&] { return user::IsFinished() && IsAtRest(window); });

        // The field follows the window's width, and is drawn again whole where it was.
        const Rect fieldAfter = ref.GetWindowRect();
        EXPECT_EQ(fieldAfter.Width(), fieldBefore.Width() + 60);
        const ScopedPort port(window);
        const Point oldRightEdge =
            toolbox::LocalToGlobal({(fieldAfter.top + fieldAfter.bottom) / 2, fieldBefore.right});
        for (const int h : {-1, 0, 1}) {
            EXPECT_EQ(ScreenColor(oldRightEdge + Point{0, h}), kWhitePixel)
                << "no trace of its old frame";
        }
    });
    EXPECT_EQ(shown.content.TopLeft(), before.TopLeft());
    EXPECT_EQ(shown.content.Width(), before.Width() + 60);
    EXPECT_EQ(shown.content.Height(), before.Height() + 40);
}

// The dialog gives the process's window its size; the next form still gets the room it asks for.
TEST_F(FormWindowFrames, AFormAfterASmallDialogGetsAtLeastItsMinimumSize) {
    const Shown shown = ShowThroughMenu("SearchThenRoomy", [&](WindowPtr window) {
        EXPECT_EQ(window->portRect.Width(), 200);
        EXPECT_EQ(toolbox::GetWindowTitle(window).View(), "Find parts");
        Type("\x1b");
        RunUntil([&] { return IsAtRest(window) && window->portRect.Width() != 200; });
    });
    EXPECT_GE(shown.port.Width(), 360);
    EXPECT_GE(shown.port.Height(), 200);
}

// A new maker, entered in its own small form when the part names one that is not there yet: the
// part's form comes back in the window as it was, not in the maker's.
TEST_F(FormWindowFramesPerForm, AFormEnteredOverAnotherGivesTheWindowBack) {
    Rect before;
    const Shown shown = ShowThroughMenu("AddPart", [&](WindowPtr window) {
        before = window->contentRegion.Bounds();
        // Tab leaves the field, and Return takes the offer of a new maker.
        Type("ZZ\t\r");
        RunUntil([&] { return IsAtRest(window) && window->contentRegion.Bounds() != before; });
        // The maker's form, in the process's window made to its size.
        EXPECT_LT(window->contentRegion.Bounds().Width(), before.Width());
        Type("\r");
        RunUntil([&] { return IsAtRest(window) && window->contentRegion.Bounds() == before; });
    });
    EXPECT_EQ(shown.content, before);
    EXPECT_EQ(shown.title, "Table: Parts");
}

}  // namespace
}  // namespace kz::test
