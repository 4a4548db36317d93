// The dialogs of hot links and fields worked by a scripted user, and the links menu's removal of
// the objects that follow a link.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/dialogs/fake_form_fixture.h"
#include "chart/dialogs/hot_link_dialogs.h"
#include "chart/document/publications.h"
#include "chart/document/selection.h"
#include "chart/objects/objects.h"

namespace kz::chart {
namespace {

using test::FakeForm;

// This item first asks for a link with the same choice form that ChooseSubscribedLink opens, and
// then removes the objects that follow it.
constexpr int16_t kRemoveLinkedObjectsItem = 10;

// Object makes an object that is in no list yet, so a test can either place it in a group or hand
// it to Add for the document's top level. Dialog steps may hold expectations of their own, which
// check the form as it stands at that moment of the run.
class LinkDialogs : public FakeFormDialogs {
protected:
    ChartObject* Object(ChartObjectKind kind, DocumentRect bounds, std::string_view link = {}) {
        ChartObject* object = NewObject(*document, kind);
        object->bounds = bounds;
        // Without a link name the object gets no link at all, which is how the tests make objects
        // that a removal must spare.
        if (!link.empty()) SetObjectLink(*object, LinkInfo{1, kPictureLinkKind, std::string(link)});
        return object;
    }
    // The same pointer is returned, so a test can add an object and keep hold of it in one
    // expression.
    ChartObject* Add(ChartObject* object) {
        EXPECT_EQ(AddObject(*document, object), kNoError);
        return object;
    }
};

TEST_F(LinkDialogs, TheChoiceListsEachLinkOnceAndOffersOkOnceOneIsPicked) {
    Add(Object(ChartObjectKind::Picture, {100, 0, 0, 100}, "Sales"));
    // The group holds one link that differs from the first picture's merely in case and one that
    // is new. The list must look inside groups, show Sales once in the spelling met first, and add
    // Stock.
    ChartObjectList members;
    members.entries = {Object(ChartObjectKind::Picture, {100, 0, 0, 100}, "SALES"),
                       Object(ChartObjectKind::Picture, {100, 0, 0, 100}, "Stock")};
    Add(NewGroup(*document, std::move(members)));

    form.Then("vList", [](FakeForm& f) {
        EXPECT_EQ(f.lists["vList"], (std::vector<std::string>{"Sales", "Stock"}));
        EXPECT_EQ(f.lists["vTyp"], (std::vector<std::string>{"PICT", "PICT"}));
        // OK is still disabled at this point, as the step looks before it makes its choice; the
        // vOK step then finds it enabled.
        EXPECT_FALSE(f.enabled["vOK"]);
        f.longs["vList"] = 2;
    });
    form.Then("vOK", [](FakeForm& f) { EXPECT_TRUE(f.enabled["vOK"]); });
    form.Accept();
    const ResultOr<HotLinkRecord> chosen = ChooseSubscribedLink(*document);
    EXPECT_EQ(form.opened, "ct_HLChoose");
    EXPECT_EQ(form.texts["vTitle"], "Remove the Objects of a Link");
    ASSERT_TRUE(chosen.Ok());
    EXPECT_EQ(chosen.value.Name(), "Stock");
    EXPECT_EQ(chosen.value.kind, kPictureLinkKind);

    // Accepted with nothing picked, or cancelled, nothing is chosen.
    form = {};
    // Accepting without a choice must end as a cancel does, so callers have one code to handle for
    // both.
    form.Accept();
    EXPECT_EQ(ChooseSubscribedLink(*document).code, kCancelled);
    form = {};
    form.Cancel();
    EXPECT_EQ(ChooseDocumentLink(*document, LinkChoice::Withdraw).code, kCancelled);
}

TEST_F(LinkDialogs, AFormatPickedFromTheListKeepsItsKindWhenItsTextIsEdited) {
    // The first row picks entry 20, a date format, and then types another text: the date number 2
    // stays and the typed text replaces the entry's. In the last row, 0 means that no entry is
    // chosen, and the text comes back empty.
    const struct {
        int32_t picked;
        const char* typed;  // null: the text as picked
        int16_t date, time;
        bool empty;
    } cases[] = {
        {20, "dd/mm/yyyy", 2, 0, false},
        {26, nullptr, 0, 2, false},
        {3, nullptr, 0, 0, false},
        {0, nullptr, 0, 0, true},  // no entry empties the text
    };
    for (const auto& [picked, typed, date, time, empty] : cases) {
        form = {};
        form.Then("vList", [picked](FakeForm& f) {
            EXPECT_EQ(f.texts["vFormat"], "###");
            // There is no leading No format row here, unlike the list for value labels, so each
            // format stands one place earlier: the first date format is entry 19 here and 20
            // there.
            EXPECT_EQ(f.lists["vList"].size(), 29u);
            f.longs["vList"] = picked;
        });
        if (typed != nullptr) {
            // This step is queued after the pick, because the point is that editing the text
            // doesn't undo the kind that the pick has set.
            form.Then("vFormat", [typed](FakeForm& f) { f.texts["vFormat"] = typed; });
        }
        form.Accept();
        const ResultOr<ReferenceFormat> format = RunFieldFormatDialog(*document, "###");
        EXPECT_EQ(form.opened, "ct_FieldFormat");
        ASSERT_TRUE(format.Ok()) << picked;
        EXPECT_EQ(format.value.dateFormat, date) << picked;
        EXPECT_EQ(format.value.timeFormat, time) << picked;
        // Picks count from 1 and rows from 0, hence the subtraction. The empty case has to be
        // sorted out before it, since a pick of 0 would give an index far out of range.
        const std::string expected = typed != nullptr ? std::string(typed)
                                     : empty          ? std::string()
                                             : form.lists["vList"][static_cast<size_t>(picked - 1)];
        EXPECT_EQ(format.value.text, expected) << picked;
        EXPECT_EQ(format.value.text.empty(), empty) << picked;
    }
}

TEST_F(LinkDialogs, APublicationNeedsANameOfAtMost31Characters) {
    form.Then("vName", [](FakeForm& f) { f.texts["vName"] = std::string(40, 'n'); });
    form.Accept();
    const ResultOr<std::string> name = RunHotLinkPublishDialog(*document);
    EXPECT_EQ(form.opened, "ct_HLPublish");
    ASSERT_TRUE(name.Ok());
    // The 40 typed characters are cut to the first 31 instead of being refused.
    EXPECT_EQ(name.value, std::string(31, 'n'));
    form = {};
    // No name was typed this time, and OK without a name counts as a cancel.
    form.Accept();
    EXPECT_EQ(RunHotLinkPublishDialog(*document).code, kCancelled);
}

// The objects of the chosen link go, a group keeps its other members within new bounds, and the
// publications drop what went; a name nothing follows changes nothing.
TEST_F(LinkDialogs, RemovingALinksObjectsKeepsTheRestOfTheirGroups) {
    Add(Object(ChartObjectKind::Picture, {1000, 0, 0, 1000}, "Feed"));
    ChartObject* kept = Object(ChartObjectKind::Rectangle, {9000, 5000, 8000, 6000});
    ChartObject* member = Object(ChartObjectKind::Picture, {500, 0, 0, 500}, "feed");
    ChartObjectList members;
    members.entries = {member, kept};
    ChartObject* group = Add(NewGroup(*document, std::move(members)));
    ChartObject* other = Add(Object(ChartObjectKind::Rectangle, {300, 300, 200, 400}));
    // The publication lists a member of the group beside a top-level object, so the removal must
    // drop entries for nested objects too.
    PublishEntry entry;
    entry.name = "Mine";
    entry.objects.entries = {member, other};
    document->publishList.push_back(std::move(entry));
    // Building the objects may have marked the document, so the flag is cleared to let the command
    // alone set it again.
    document->modified = 0;

    form.Then("vList", [](FakeForm& f) { f.longs["vList"] = 1; });
    form.Accept();
    EXPECT_EQ(HotLinkMenuCommand(*document, kRemoveLinkedObjectsItem), kNoError);
    EXPECT_EQ(document->objectList.entries, (std::vector<ChartObject*>{group, other}));
    // The group stays a group even with a single member left.
    ASSERT_EQ(group->As<GroupContent>().members.entries, (std::vector<ChartObject*>{kept}));
    // The bounds shrink to the remaining rectangle, whose top of 9000 lies above its bottom of
    // 8000, since document coordinates grow upwards.
    EXPECT_EQ(group->bounds.top, 9000);
    EXPECT_EQ(group->bounds.left, 5000);
    EXPECT_EQ(document->publishList.at(0).objects.entries, (std::vector<ChartObject*>{other}));
    EXPECT_EQ(document->publishList.at(0).republishPending, 1);
    EXPECT_EQ(document->modified, 1);

    document->modified = 0;
    // The link is already gone, so this second removal finds nothing and must not mark the
    // document as modified.
    RemoveLinkedObjects(*document, "Feed");
    EXPECT_EQ(document->objectList.Count(), 2);
    EXPECT_EQ(document->modified, 0);
}

}  // namespace
}  // namespace kz::chart
