// A form window over a table of a data file, with a page of objects that the test builds, for the
// tests of entering, leaving and checking values.
//
//   OpenTables("  - {name: Items, fields: [{name: Code, type: longint}]}\n");
//   StartWindow(1);
//   Handle code = AddField(1);
#pragma once

#include <vector>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"

namespace kz::test {

class EntryWindowTest : public DatabaseTest {
protected:
    EntryWindowTest() { UseProgramResources(); }
    ~EntryWindowTest() override {
        WindowPtr shown = window != nullptr ? window->window : nullptr;
        if (window != nullptr) {
            window->pageObjects = nullptr;
            DisposeFormWindow(window);
        }
        DisposeFormObjectList(chain);
        // The form code ran in no process, on the state of the one that stands for none.
        CurrentFormState() = {};
        if (shown != nullptr) {
            toolbox::DisposeWindow(shown);
            toolbox::ShutdownLayer();
        }
    }

    // Opens an application of these tables alone, as test::OpenTables does.
    static void OpenTables(std::string_view tables) { ASSERT_EQ(test::OpenTables(tables), ""); }

    // An entry window on a new record of the table, its page empty so far.
    void StartWindow(TableNumber table) {
        static_cast<void>(LoadRecord(kNewRecord, table));
        window = NewFormWindow();
        window->tableFields = &TableFields(table);
        window->tableNumber = table;
        window->record = TableStateOf(table).record;
        window->recordNumber = kNewRecordNumber;
        window->entryMode = true;
        window->includedListCount = 0;
        window->formArea = {0, 0, 400, 600};
        context.window = window;
        context.tableFields = window->tableFields;
        context.record = window->record;
        window->eventContext = &context;
    }

    // Puts the form in a window in front of all others, as keys need it.
    void ShowWindow() {
        ResizeScreen(1024, 768);
        toolbox::InitializeWindows();
        toolbox::InitializeMenus();
        window->window =
            toolbox::NewColorWindow(nullptr, {40, 40, 440, 640}, "Entry", WindowShown::Yes,
                                    kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    }

    // Appends an object to the page, one below the other.
    Handle Append(Handle object) {
        FormObject& added = ObjectOf(object);
        const auto top = static_cast<int16_t>(20 + 30 * count_++);
        added.rect = {top, 100, static_cast<int16_t>(top + 20), 300};
        if (chain == nullptr) {
            chain = object;
        } else {
            Handle last = chain;
            while (ObjectOf(last).next != nullptr) last = ObjectOf(last).next;
            ObjectOf(last).next = object;
        }
        window->pageObjects = chain;
        return object;
    }
    // A field object that keyboard navigation stops at.
    Handle AddField(FieldNumber field) {
        Handle object = NewFieldObject();
        FieldObject& added = ObjectAs<FieldObject>(object);
        added.field = field;
        added.entryFlags[kEntryFlagKeyboardStop] = 1;
        return Append(object);
    }
    // A variable of the process shown as an enterable area.
    Handle AddVariable(PStringView name, uint8_t displayType = 0) {
        Handle object = NewActiveObject();
        ActiveObject& added = ObjectAs<ActiveObject>(object);
        added.variableName = PString31(name);
        added.objectType = displayType;
        added.entryFlags[kEntryFlagKeyboardStop] = 1;
        return Append(object);
    }

    std::unique_ptr<GraphicsWorld> world = SelectNewWorld({0, 0, 400, 600});
    FormWindow* window = nullptr;
    FormEventContext context;
    Handle chain = nullptr;

private:
    int count_ = 0;
};

}  // namespace kz::test
