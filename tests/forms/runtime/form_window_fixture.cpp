#include "form_window_fixture.h"

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/layout.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "shell/shims/controls.h"
#include "support/program_resources.h"

namespace kz::test {

namespace {

Handle FieldOn(int16_t field, const Rect& rect, const char* name) {
    Handle object = NewFieldObject();
    FieldObject& shown = ObjectAs<FieldObject>(object);
    shown.field = field;
    shown.rect = rect;
    shown.name.Assign(name);
    shown.font = 1;
    shown.size = 12;
    shown.framed = 1;
    shown.foreColor = 0x000000;
    shown.backColor = 0xFFFFFF;
    return object;
}

}  // namespace

void FormWindowTest::WindowDeleter::operator()(FormWindow* window) const {
    if (window == nullptr) return;
    WindowPtr shown = window->window;
    DisposeFormWindow(window);
    if (shown != nullptr) TbDisposeWindow(shown);
}

FormWindowTest::FormWindowTest() {
    ResizeScreen(1024, 768);
    TbInitWindows();
    TbInitMenus();
    UseProgramResources();
    people_ = DefineTable("People", {{"Name", FieldType::Alpha}, {"Age", FieldType::Longint}});
    auto forms = std::make_shared<TableFormList>();
    forms->forms.push_back({.name = "Entry"});
    forms->forms.push_back({.name = "List", .markers = kListBands()});
    forms->defaultInputForm = 1;
    forms->defaultOutputForm = 2;
    TableFields(people_).formList = forms;
    OpenData();

    nameField_ = FieldOn(1, kNameRect, "Name");
    ageField_ = FieldOn(2, kAgeRect, "Age");
    ObjectOf(nameField_).next = ageField_;
    listName_ = FieldOn(1, {22, 10, 38, 200}, "Name");
    listAge_ = FieldOn(2, {22, 210, 38, 260}, "Age");
    ObjectOf(listName_).next = listAge_;
    header_ = NewFormHeader();
    FormPage& page = FormPages(header_)[1];
    page.first = nameField_;
    page.last = ageField_;
    ObjectOf(header_).next = nameField_;
}

FormWindowTest::~FormWindowTest() {
    window_.reset();
    DisposeFormObjectList(header_);
    DisposeFormObjectList(listName_);
    // The form code ran in no process, on the state of the one that stands for none.
    CurrentFormState() = {};
    TbShutdownLayer();
}

void FormWindowTest::AddPeople(int count) {
    for (int i = 0; i < count; ++i) {
        AddRecord(people_, {Alpha("P" + std::to_string(i)), int32_t{i}});
    }
    SelectAllRecords(people_);
}

FormWindow& FormWindowTest::OpenFormWindow(Mode mode, Bars bars, const Rect& bounds) {
    window_.reset(NewFormWindow());
    FormWindow& window = *window_;
    window.window =
        TbNewCWindow(nullptr, bounds, "People", true, kDocumentWindow, kInFrontOfAll, true, 0);
    window.tableNumber = people_;
    window.tableFields = &TableFields(people_);
    window.subtableNode = &FindSubtableNode(TableFields(people_));
    window.listMode = mode == Mode::List;
    window.formObjects = header_;
    window.pageObjects = window.listMode ? listName_ : nameField_;
    CurrentFormState().list.listForm = window.listMode ? listName_ : nullptr;
    window.currentPage = 1;
    window.includedListCount = 0;
    const TableState& table = TableStateOf(people_);
    window.record = table.record;
    window.recordNumber = table.recordNumber;
    window.showScrollBars = bars == Bars::Shown;
    if (window.showScrollBars) {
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
    window.drawn = true;
    return window;
}

Color FormWindowTest::PixelAt(Point local) const {
    const WindowRecord& shown = *window_->window;
    return shown.surface.ColorAt(local);
}

}  // namespace kz::test
