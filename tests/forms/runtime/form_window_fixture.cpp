/*
 * Opens a one-table application written as text, keeps the object lists of its two forms, and
 * fills in a form window over them field by field instead of running a form command. The
 * constructor readies the screen, windows, menus and resources before it opens the application.
 * The window and the field handles borrow from the two form lists, so closing goes the other way:
 * window, form lists, database.
 */
#include "form_window_fixture.h"

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/close_database.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/layout.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "shell/shims/controls.h"
#include "support/application_text.h"
#include "support/program_resources.h"

namespace kz::test {

namespace {

// The header of the form, which the caller owns.
Handle LoadedForm(int number) {
    static_cast<void>(LoadForm(TableFields(1).formList->forms.at(number - 1).formId));
    EXPECT_NE(LoadedFormObjects, nullptr);
    // Emptying the global makes the caller the one owner, and lets the check above catch a next
    // load that leaves nothing there.
    return std::exchange(LoadedFormObjects, nullptr);
}

}  // namespace

void FormWindowTest::WindowDeleter::operator()(FormWindow* window) const {
    if (window == nullptr) return;
    // Read before the form window is disposed, since its fields are not to be touched afterwards.
    WindowPtr shown = window->window;
    DisposeFormWindow(window);
    if (shown != nullptr) toolbox::DisposeWindow(shown);
}

FormWindowTest::FormWindowTest() {
    ResizeScreen(1024, 768);
    toolbox::InitializeWindows();
    toolbox::InitializeMenus();
    UseProgramResources();
    OpenPeople({});
}

FormWindowTest::~FormWindowTest() {
    // The window must go while the window layer still stands.
    ClosePeople();
    toolbox::ShutdownLayer();
}

// Handles and window references that a test took before this call are dead after it.
void FormWindowTest::Rewrite(const PeopleForms& forms) {
    ClosePeople();
    OpenPeople(forms);
}

void FormWindowTest::OpenPeople(const PeopleForms& forms) {
    // Extra keys bring their own leading comma, so an empty string leaves the field's braces as
    // they are.
    const auto more = [](const std::string& keys) { return keys.empty() ? keys : ", " + keys; };
    // Top, left, bottom, right: the default 260 gives a column 50 pixels wide.
    const std::string listAge = "[22, 210, 38, " + std::to_string(forms.listAgeRight) + "]";
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 80}
      - {name: Age, type: longint}
    forms:
      - name: Entry
        font: 1
        objects:
          - {field: Name, rect: [10, 10, 30, 200])" + more(forms.nameKeys) +
                                                              R"(}
          - {field: Age, rect: )" + forms.ageRect + more(forms.ageKeys) +
                                                              R"(}
      - name: List
        font: 1
        bands: )" + forms.bands + R"(
        objects:
          - {field: Name, rect: [22, 10, 38, 200]}
          - {field: Age, rect: )" + listAge + R"(}
    input form: Entry
    output form: List
)"}}),
              "");
    header_ = LoadedForm(1);
    listHeader_ = LoadedForm(2);
    ASSERT_NE(header_, nullptr);
    ASSERT_NE(listHeader_, nullptr);
    // Relies on the order of the text above: Name comes first on page 1 and Age follows it.
    nameField_ = FormPages(header_)[1].first;
    ageField_ = ObjectOf(nameField_).next;
    listName_ = FormPages(listHeader_)[1].first;
    listAge_ = ObjectOf(listName_).next;
}

void FormWindowTest::ClosePeople() {
    // First, because the window points into the form lists disposed below.
    window_.reset();
    // The form code ran in no process, on the state of the one that stands for none.
    CurrentFormState() = {};
    DisposeFormObjectList(header_);
    DisposeFormObjectList(listHeader_);
    nameField_ = ageField_ = listName_ = listAge_ = nullptr;
    CloseDatabaseFiles();
}

void FormWindowTest::AddPeople(int count) {
    for (int i = 0; i < count; ++i) {
        // Numbering restarts at each call: after calls with 2 and 3 there are two of P0 and P1,
        // and all five records are selected.
        AddRecord(people_, {Alpha("P" + std::to_string(i)), int32_t{i}});
    }
    SelectAllRecords(people_);
}

FormWindow& FormWindowTest::OpenFormWindow(Mode mode, Bars bars, const Rect& bounds) {
    // Replaces the window of an earlier call, whose reference then dangles.
    window_.reset(NewFormWindow());
    FormWindow& window = *window_;
    window.window = toolbox::NewColorWindow(nullptr, bounds, "People", WindowShown::Yes,
                                            kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    window.tableNumber = people_;
    window.tableFields = &TableFields(people_);
    window.subtableNode = &FindSubtableNode(TableFields(people_));
    window.listMode = mode == Mode::List;
    window.formObjects = header_;
    window.pageObjects = window.listMode ? listName_ : nameField_;
    // Null for an input form, so that no list form stays behind from an earlier window.
    CurrentFormState().list.listForm = window.listMode ? listName_ : nullptr;
    window.currentPage = 1;
    window.includedListCount = 0;
    const TableState& table = TableStateOf(people_);
    // Taken once, here: make the wanted record current before opening the window.
    window.record = table.record;
    window.recordNumber = table.recordNumber;
    window.showScrollBars = bars == Bars::Shown;
    if (window.showScrollBars) {
        // Both bars exist before the layout call below, which works on the finished window.
        window.vScrollBar =
            NewControlAtOrigin(window.window, {0, 0, 100, 16}, "", true, 0, 0, 0, kScrollBar, 0);
        window.hScrollBar =
            NewControlAtOrigin(window.window, {0, 0, 16, 100}, "", true, 0, 0, 0, kScrollBar, 0);
    }
    context_ = {};
    context_.window = &window;
    context_.tableFields = window.tableFields;
    context_.record = window.record;
    RelayoutForm(context_, ResizeEvent::Deferred);
    // Set by hand, as no update event is handled here.
    window.drawn = true;
    return window;
}

Color FormWindowTest::PixelAt(Point local) const {
    const WindowRecord& shown = *window_->window;
    // Reads the window's own surface, so a window must be open.
    return shown.surface.ColorAt(local);
}

}  // namespace kz::test
