// The included list of a subtable field, shown by the form on screen, follows what a method of the
// form does to the field's subselection with the subrecord commands.
#include <gtest/gtest.h>

#include <vector>

#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/form_application.h"
#include "forms/runtime/people_forms.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

// Ben is created before Ann, so the list starts in an order that sorting by name would change. Had
// the children been created in alphabetical order, the test could not tell a reordered list from
// an untouched one.
constexpr std::string_view kFill = R"(CreateRecord([People])
[People]Name := "Eve"
CreateSubrecord([People]Kids)
[People]Kids.Kid := "Ben"
CreateSubrecord([People]Kids)
[People]Kids.Kid := "Ann"
SaveRecord([People])
)";

constexpr std::string_view kModify = R"(AllRecords([People])
FirstRecord([People])
ModifyRecordThroughForm([People])
)";

class SubrecordList : public FormApplicationTest {
protected:
    void SetUp() override {
        // `insert` leaves a key alone that the map already holds, so a file that `PeopleForms`
        // brings under one of these three paths would win over the one given here.
        std::map<std::string, std::string> files =
            PeopleForms("// Nothing to do.\n", "// Nothing to do.\n");
        files.insert({{"application.yaml", "tables:\n" + std::string(kPeopleTable)},
                      {"methods/Fill.txt", std::string(kFill)},
                      {"methods/Modify.txt", std::string(kModify)}});
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] {
            EXPECT_TRUE(RunProjectMethodByName("Fill"));
            EXPECT_EQ(ErrorVariable, 0);
        });
        AttachDesktop();
    }

    // Null stands both for a process that has ended and for one whose window shows no form yet.
    // `Settle` goes on waiting on null, while `ObjectRect` follows the pointer unchecked, so
    // settle the process before asking for a rectangle.
    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }
    static void Settle(ProcessNumber process) {
        RunUntil([process] {
            const ProcessRecord* record = FindLiveProcess(process);
            // The order matters: `record` is followed only once `Shown` has answered non-null,
            // which proves that the process is alive.
            return user::IsFinished() && Shown(process) != nullptr && IsAtRest(record->ownWindow);
        });
    }
    static Rect ObjectRect(ProcessNumber process, std::string_view name) {
        const Handle object = FindObjectByName(Shown(process)->formObjects, PString31(name));
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? GetFormObjectRect(object) : Rect{};
    }
    // What the window shows of a row of the list of children.
    static std::vector<Color> RowPixels(ProcessNumber process, int row) {
        const WindowRecord& window = *FindLiveProcess(process)->ownWindow;
        const Point origin = window.portRect.TopLeft();
        const Rect list = ObjectRect(process, "kids");
        std::vector<Color> pixels;
        // The first 20 pixels of the list are skipped and each row is 20 high, so row 0 covers
        // `top + 20` to `top + 39` and row 1 `top + 40` to `top + 59`. The outermost column on
        // either side is left out.
        for (int v = list.top + 20 + 20 * row; v < list.top + 40 + 20 * row; ++v) {
            for (int h = list.left + 1; h < list.right - 1; ++h) {
                pixels.push_back(window.surface.ColorAt(
                    {static_cast<int16_t>(v + origin.v), static_cast<int16_t>(h + origin.h)}));
            }
        }
        return pixels;
    }
};

// Ordered by a button's method, the rows show the children in their new order.
TEST_F(SubrecordList, ARowOrderThatAMethodGivesIsShown) {
    const ProcessNumber entry =
        StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("Modify")); });
    Settle(entry);
    const std::vector<Color> ben = RowPixels(entry, 0);
    const std::vector<Color> ann = RowPixels(entry, 1);
    // With equal pixels at the start, the comparisons after the click would hold even if no row
    // had moved, so the test stops here.
    ASSERT_NE(ben, ann);

    const Rect order = ObjectRect(entry, "bOrder");
    Click(entry, {static_cast<int16_t>((order.top + order.bottom) / 2),
                  static_cast<int16_t>((order.left + order.right) / 2)});
    // The rows may be read only after the click has been handled and the window is at rest again.
    Settle(entry);
    EXPECT_EQ(RowPixels(entry, 0), ann) << "Ann first";
    EXPECT_EQ(RowPixels(entry, 1), ben) << "then Ben";
    Type("\x1b");
    RunUntilEnded(entry);
}

}  // namespace
}  // namespace kz::test
