// The methods of a form at their three levels, run for one form event.
#include <gtest/gtest.h>

#include <utility>

#include "db/engine/records/record_buffer.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_objects.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/running_events.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Count, type: integer}
      - {name: Word, type: alpha, length: 20}
    forms: [forms/thing.yaml]
    input form: Thing
)";

// Count wants the load, the click and the close; Word only the click; the button only a click of
// its own, so a double click reaches it as a click. The form takes what its default mask gives,
// which leaves the close out.
constexpr std::string_view kForm = R"(name: Thing
method: form.txt
objects:
  - {field: Count, label: "Count:", method: count.txt, events: 16777234}
  - {field: Word, label: "Word:", method: word.txt, events: 16}
buttons:
  - {button: bGo, title: Go, method: go.txt, events: 16}
)";

std::string Logger(std::string_view name) {
    return "vLog := vLog + \"" + std::string(name) +
           "\" + ConvertToText(GetFormEventCode) + \";\"\n";
}

class FormMethods : public FormApplicationTest {
protected:
    void SetUp() override { Open(kApplication, kForm); }

    void Open(std::string_view application, std::string_view form) {
        WriteApplication({{"application.yaml", std::string(application)},
                          {"forms/thing.yaml", std::string(form)},
                          {"forms/form.txt", Logger("form")},
                          {"forms/count.txt", Logger("count")},
                          {"forms/word.txt", Logger("word")},
                          {"forms/done.txt", Logger("done")},
                          {"forms/go.txt", Logger("go")},
                          {"forms/text.txt", Logger("text")},
                          {"forms/quiet.txt", Logger("quiet")}});
        ASSERT_EQ(CompileAndOpen(), "");
    }

    // The log that the methods leave for one event of the form.
    static std::string LogOfEvent(FormEvent event) {
        std::string log;
        RunInProcess([&] {
            SetProcessVariableValue(PString31("vLog"), OwnedValue::OfText(""));
            const RecordPtr record = NewRecordBuffer(TableFields(1));
            RunFormEventMethods(TableFields(1), record, 1, 1, kNewRecord, 1, event);
            log = TextVariable("vLog");
        });
        return log;
    }
};

TEST_F(FormMethods, ObjectsRunInChainOrderBeforeTheFormAndOnlyForTheirEvents) {
    const struct {
        FormEvent event;
        const char* log;
    } cases[] = {
        {FormEvent::Click, "count4;word4;go4;form4;"},
        // The button and Word want only the click, and see the double click as one.
        {FormEvent::DoubleClick, "count4;word4;go4;form13;"},
        // Count wants the close, but the form does not, so nothing at all runs.
        {FormEvent::Close, ""},
        // Every object with a method runs while the form is being used, whatever it wants.
        {FormEvent::During, "count2;word2;go2;form2;"},
    };
    for (const auto& [event, log] : cases)
        EXPECT_EQ(LogOfEvent(event), log) << FormEventNumber(event);
}

TEST_F(FormMethods, TheLoadEventRunsTheObjectsThatWantItAndTheForm) {
    std::string log;
    RunInProcess([&] {
        SetProcessVariableValue(PString31("vLog"), OwnedValue::OfText(""));
        const RecordPtr record = NewRecordBuffer(TableFields(1));
        RunFormLoadMethods(TableFields(1), record, 1, kNewRecord, 1, nullptr, kNoFormWindowMarker);
        log = TextVariable("vLog");
    });
    EXPECT_EQ(log, "count1;form1;");
}

TEST_F(FormMethods, AnObjectListRunsOnlyTheObjectsAcrossTheBand) {
    std::string log;
    RunInProcess([&] {
        SetProcessVariableValue(PString31("vLog"), OwnedValue::OfText(""));
        const RecordPtr record = NewRecordBuffer(TableFields(1));
        LoadForm(TableFields(1).formList->forms[0].formId);
        Handle form = std::exchange(LoadedFormObjects, nullptr);
        Handle count = GetPageObjects(form, 1);
        while (count != nullptr && ObjectOf(count).kind != FormObjectKind::Field) {
            count = ObjectOf(count).next;
        }
        ASSERT_NE(count, nullptr);
        const Rect band = ObjectOf(count).rect;
        RunObjectListMethods(TableFields(1), record, form, ObjectListSource::Form, 1,
                             FormEvent::Click, band.top, band.bottom - 1, 0);
        log = TextVariable("vLog");
        DisposeFormObjectList(form);
        // A form of the background alone has no page 1, and nothing to run.
        Handle background = NewFormHeader();
        ASSERT_EQ(SetFormLastPage(background, 0), kNoError);
        RunObjectListMethods(TableFields(1), record, background, ObjectListSource::Form, 1,
                             FormEvent::Click, band.top, band.bottom - 1, 0);
        DisposeFormObjectList(background);
    });
    EXPECT_EQ(log, "count4;");
}

TEST_F(FormMethods, TheObjectsWithMethodsAreListedForTheDebugger) {
    std::string listed;
    for (const FormObjectMethod& object : ListFormObjectMethods(TableFields(1), 1)) {
        listed += std::string(object.name) + (object.methodNumber != 0 ? " " : "? ");
    }
    EXPECT_EQ(listed, "[Things]Count [Things]Word bGo ");
    EXPECT_TRUE(ListFormObjectMethods(TableFields(1), 2).empty());
}

// Objects whose source names no events get the ones their kind is used for: a button and a
// boolean its click, an entry its data change. An empty mask written out still means none.
class DefaultObjectEvents : public FormMethods {
protected:
    void SetUp() override {
        Open(R"(tables:
  - name: Things
    fields:
      - {name: Count, type: integer}
      - {name: Done, type: boolean}
    forms: [forms/thing.yaml]
    input form: Thing
)",
             R"(name: Thing
objects:
  - {field: Count, method: count.txt}
  - {field: Done, method: done.txt}
  - {variable: vText, method: text.txt}
  - {variable: vQuiet, method: quiet.txt, events: 0}
buttons:
  - {button: bGo, title: Go, method: go.txt}
)");
    }
};

TEST_F(DefaultObjectEvents, AMethodRunsForItsObjectsUsualEvents) {
    const struct {
        FormEvent event;
        const char* log;
    } cases[] = {
        {FormEvent::Click, "done4;go4;"},
        {FormEvent::DataChange, "count20;text20;"},
        {FormEvent::Close, ""},
    };
    for (const auto& [event, log] : cases)
        EXPECT_EQ(LogOfEvent(event), log) << FormEventNumber(event);
}

}  // namespace
}  // namespace kz::test
