/*
 * Checks the editor's services against real state: a formula edit that fails, a window frame
 * fitted into the frame area, a form looked up by name, and forms added to a table. The last of
 * these follows a form from the call into the structure file and the table's form list, so it
 * needs a scratch structure open before anything can be stored. Errors come back either through
 * the global ErrorVariable or as a returned code.
 */
#include "debugger/editor_services.h"

#include <gtest/gtest.h>

#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "foundation/window/windows.h"
#include "language/errors.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "shell/win32/frame_area.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/scratch_structure.h"

namespace kz {
namespace {

using EditorServices = test::LanguageTest;

// Without a screen for it the editor cannot run, which leaves every formula as it was.
TEST_F(EditorServices, AFormulaThatWasNotConfirmedIsAsItWas) {
    RaiseNotAvailable();  // Loads the message, whose handle stays.
    ErrorVariable = 0;
    const size_t handles = LiveHandleCount();
    Handle none = nullptr;
    EXPECT_FALSE(EditFormula(0, none, 0));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(LiveHandleCount(), handles);
    // Reading the error also clears it, so the second call starts without one left over.
    EXPECT_EQ(std::exchange(ErrorVariable, 0), kNotAvailable);

    const OwnedHandle formula(NewHandleFrom(AsBytes(std::string_view("kept"))));
    // EditFormula takes the handle by reference and could replace it. The copy in `given` shows
    // whether it did, while `formula` keeps ownership.
    Handle given = formula.get();
    EXPECT_FALSE(EditFormula(0, given, 0));
    EXPECT_EQ(given, formula.get());
    EXPECT_EQ(AsText(HandleBytes(given)), "kept");
    ErrorVariable = 0;
}

TEST_F(EditorServices, AWindowOutsideTheFrameMovesIntoIt) {
    const Rect content = GetFrameContentRect();
    // The highest top a moved window may have: its title bar sits above its rectangle, so there
    // must be room for that and the menu bar.
    const int top = content.top + GetDesktopMenuBarHeight() + GetTitleBarHeight();
    const struct {
        Rect given;
        Rect expected;
    } cases[] = {
        {{}, {0, 0, 200, 200}},
        {{content.top + 60, content.left + 10, content.top + 160, content.left + 110},
         {content.top + 60, content.left + 10, content.top + 160, content.left + 110}},
        {{-500, -400, -300, -100}, {top, content.left, top + 200, content.left + 300}},
        {{content.bottom + GetTitleBarHeight() + 5, 0, content.bottom + 105, 50},
         {top, content.left, top + 100 - GetTitleBarHeight(), content.left + 50}},
    };
    // An empty rectangle becomes 200 by 200 at the origin, and one that is already inside stays
    // put. The others move to the top left with their size kept: -500 to -300 is still 200 high,
    // and -400 to -100 still 300 wide.
    for (const auto& [given, expected] : cases) {
        Rect frame = given;
        FitWindowFrame(frame);
        EXPECT_EQ(frame, expected) << given.top << " " << given.left;
    }
}

TEST_F(EditorServices, RequireFormFindsTheFormByName) {
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields: [{name: Total, type: real}]
    forms: [{name: Entry, objects: [{field: Total}]}]
)"}}),
              "");
    // The name matches whatever its case. The last check asks for a form that exists, but in a
    // table number that does not.
    EXPECT_TRUE(RequireForm(1, "entry"));
    EXPECT_FALSE(RequireForm(1, "Gone"));
    EXPECT_FALSE(RequireForm(2, "Entry"));
}

TEST_F(EditorServices, AddedFormsAreStoredWithTheirEntry) {
    DefineTable("Orders", {{"Total", FieldType::Real}});
    const ByteVector first = {1, 2, 3};
    int16_t formId = 0;
    // With no structure file open the call must fail before it changes anything: no id is given
    // out and no form list is made.
    EXPECT_EQ(AddTableForm(TableFields(1), first, formId, {.name = "Entry"}), kResFileNotOpen);
    EXPECT_EQ(formId, 0);
    EXPECT_EQ(TableFields(1).formList, nullptr);

    test::OpenScratchStructure("added_forms");
    const ScopeExit close([] { test::CloseScratchStructure(); });
    const auto stored = [](FourCharCode type, ResourceId id) {
        return ReadOwnResource(StructureResourceFile, type, id);
    };

    // An id of 0 asks for a new form, and the call writes the id it chose back into the variable.
    ASSERT_EQ(AddTableForm(TableFields(1), first, formId, {.name = "Entry"}), kNoError);
    EXPECT_EQ(formId, 1);
    int16_t secondId = 0;
    ASSERT_EQ(AddTableForm(TableFields(1), ByteVector{9}, secondId, {.name = "List"}), kNoError);
    EXPECT_EQ(secondId, 2);
    EXPECT_EQ(stored("FOKZ"_code, 1).value, first);

    // The list on disk names both, each with its own form.
    const ResultOr<ByteVector> list = stored(kFormListType, TableFields(1).formListId);
    ASSERT_EQ(list.code, kNoError);
    const std::optional<TableFormList> decoded = DecodeFormList(list.value);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->forms.size(), 2u);
    EXPECT_EQ(decoded->forms[0].name.View(), "Entry");
    EXPECT_EQ(decoded->forms[0].formId, 1);
    EXPECT_EQ(decoded->forms[1].formId, 2);

    // Replacing a form's data drops the stale picture of its layout and adds no entry.
    ASSERT_EQ(WriteOwnResource(StructureResourceFile, "LAYc"_code, 1, ByteVector{7}), kNoError);
    const ByteVector changed = {4, 5};
    // `formId` still holds 1 from the first call, which makes this a replacement rather than an
    // addition.
    ASSERT_EQ(AddTableForm(TableFields(1), changed, formId, {.name = "Ignored"}), kNoError);
    EXPECT_EQ(formId, 1);
    EXPECT_EQ(stored("FOKZ"_code, 1).value, changed);
    EXPECT_EQ(stored("LAYc"_code, 1).code, kResFileResourceNotFound);
    EXPECT_EQ(TableFields(1).formList->forms.size(), 2u);
}

}  // namespace
}  // namespace kz
