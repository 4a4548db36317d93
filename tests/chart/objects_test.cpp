// Objects and the lists that hold them.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/document/documents.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/object_stream.h"
#include "chart/objects/objects.h"
#include "chart_samples.h"

namespace kz::chart {
namespace {

// Objects made here belong to no list at first. Those that a test does not add to a document, it
// disposes of itself.
class ChartObjects : public ::testing::Test {
protected:
    ChartObject* Make(ChartObjectKind kind) { return NewObject(document, kind); }
    ChartObject* Group(std::initializer_list<ChartObject*> members) {
        ChartObjectList list;
        list.entries = members;
        return NewGroup(document, std::move(list));
    }

    ChartDocument document;
};

TEST_F(ChartObjects, RecordSizesByKind) {
    const struct {
        int kind;
        int32_t size;
    } cases[] = {{0, 0},  {1, 76}, {2, 62}, {3, 34}, {4, 98}, {5, 64},
                 {6, 64}, {7, 80}, {8, 64}, {9, 34}, {10, 0}};
    // Kinds 1 to 9 have a record size; the numbers just outside that range, 0 and 10, must give 0.
    for (const auto& [kind, size] : cases) EXPECT_EQ(ObjectRecordSize(kind), size) << kind;
    ChartObject* line = Make(ChartObjectKind::Line);
    SetObjectLink(*line, {0, kPictureLinkKind, "Sales"});
    EXPECT_EQ(line->link.StoredLength(), 14);
    // A stored record is the fixed size for its kind plus the link, here 64 + 14 = 78 bytes.
    EXPECT_EQ(StoredRecordLength(*line), 64 + 14);
    // DisposeObject takes the pointer by reference and clears it, so no dangling pointer is left
    // in the caller.
    DisposeObject(line);
    EXPECT_EQ(line, nullptr);
}

TEST_F(ChartObjects, AddingNumbersGroupsDepthFirst) {
    ChartObject* a = Make(ChartObjectKind::Rectangle);
    ChartObject* b = Make(ChartObjectKind::Line);
    ChartObject* h = Group({b});
    ChartObject* g = Group({a, h});
    ASSERT_EQ(AddObject(document, g), kNoError);
    // Numbers are given on adding, not on creation, and a group comes before its members. Although
    // b was made before h, it is numbered last: g 1, a 2, h 3, b 4.
    EXPECT_EQ((std::vector{g->id, a->id, h->id, b->id}), (std::vector{1, 2, 3, 4}));
    EXPECT_EQ(FindObjectById(document.objectList, 4, SearchGroups::Yes), b);
    EXPECT_EQ(FindObjectById(document.objectList, 4, SearchGroups::No), nullptr);
    EXPECT_EQ(FindObjectById(ChartObjectList{}, 1, SearchGroups::Yes), nullptr);
}

TEST_F(ChartObjects, ListsCompactAndRefuseToGrowPastTheirLimit) {
    ChartObject* x = Make(ChartObjectKind::Arc);
    ChartObject* y = Make(ChartObjectKind::Arc);
    ChartObjectList list;
    list.entries = {x, nullptr, y, nullptr};
    CompactObjectList(list);
    EXPECT_EQ(list.entries, (std::vector{x, y}));
    DisposeObjectList(list);

    ChartObjectList full;
    ASSERT_EQ(SetObjectListCount(32600, full), kNoError);
    ChartObjectList more;
    ASSERT_EQ(SetObjectListCount(200, more), kNoError);
    // The sum, 32600 + 200 = 32800 entries, is over the limit. A refused append must leave the
    // list as it was, so the count afterwards is still 32600. No objects were put in these lists,
    // so nothing has to be disposed of.
    EXPECT_EQ(AppendObjectList(more, full), kListFull);
    EXPECT_EQ(full.Count(), 32600);
    EXPECT_EQ(SetObjectListCount(32701, full), kListFull);
    EXPECT_EQ(full.Count(), 32600);
    EXPECT_EQ(NewObjectList(32701).code, kListFull);
    EXPECT_EQ(NewObjectList(3).value.entries, (std::vector<ChartObject*>(3, nullptr)));
    // Reference lists of text blocks have no such limit.
    std::vector<FieldReference> references;
    SetReferenceListCount(32701, references);
    EXPECT_EQ(references.size(), 32701u);
}

TEST_F(ChartObjects, ACopyIsDeepAndUnnumbered) {
    test::FillSampleDocument(document);
    for (ChartObject* object : document.objectList.entries) {
        // The pointer is null for an object that has no cache. Otherwise the cache is given a few
        // bytes, so that the empty one found in the copy below proves that copying leaves it out.
        if (ImageRecord* cache = object->Cache()) {
            cache->pixels = OwnedHandle(NewHandleFrom(ByteVector(4, 1)));
        }
        ResultOr<ChartObject*> copy = CopyObject(*object);
        ASSERT_TRUE(copy.Ok());
        EXPECT_EQ(copy.value->id, 0);
        EXPECT_EQ(copy.value->bounds, object->bounds);
        EXPECT_EQ(copy.value->flags, object->flags);
        if (ImageRecord* cache = copy.value->Cache()) {
            EXPECT_TRUE(cache->Empty());
        }
        // The copy has id 0, so it borrows the original's number to let ObjectsEqual compare the
        // rest. Groups are not compared that way, because their copied members still have id 0. A
        // cache filled in the original and empty in the copy must not count as a difference.
        copy.value->id = object->id;
        if (object->kind == ChartObjectKind::Group) {
            // Members are copies too, numbered when the group is added.
            const ChartObjectList& members = copy.value->As<GroupContent>().members;
            EXPECT_EQ(members.Count(), object->As<GroupContent>().members.Count());
            EXPECT_EQ(members.entries[0]->id, 0);
        } else {
            EXPECT_TRUE(ObjectsEqual(*copy.value, *object)) << static_cast<int>(object->kind);
        }
        DisposeObject(copy.value);
    }
    const auto& picture = document.objectList.entries[1]->As<PictureContent>();
    ResultOr<ChartObject*> copy = CopyObject(*document.objectList.entries[1]);
    // Different handles show that the picture data was duplicated. With a shared handle, disposing
    // of the copy would free the original's picture.
    EXPECT_NE(copy.value->As<PictureContent>().picture.get(), picture.picture.get());
    DisposeObject(copy.value);
}

TEST_F(ChartObjects, ACopyThatRunsOutOfMemoryLeavesNothing) {
    ChartObject* picture = NewPictureObject(
        document, OwnedHandle(NewHandleFrom(test::SamplePicture())), {1024, 0, 0, 1024});
    // Counted after the picture is made, so its own handle is in both counts, and before the
    // failure is armed. The copy's first allocation then fails, and an equal count shows that
    // nothing half made was left behind.
    const size_t handles = LiveHandleCount();
    FailNthAllocation(1);
    const ResultOr<ChartObject*> copy = CopyObject(*picture);
    EXPECT_EQ(copy.code, kMemoryFull);
    EXPECT_EQ(copy.value, nullptr);
    EXPECT_EQ(LiveHandleCount(), handles);
    DisposeObject(picture);
}

TEST_F(ChartObjects, TypeCodesThatCommandsReport) {
    ChartObject* oval = Make(ChartObjectKind::Arc);
    // A full turn backwards is still an oval, so -360 reports 8, while the quarter of 90 below
    // reports 9.
    oval->As<ArcContent>().arcAngle = -360;
    ChartObject* arc = Make(ChartObjectKind::Arc);
    arc->As<ArcContent>().arcAngle = 90;
    ChartObject* linkedText = Make(ChartObjectKind::Text);
    SetObjectLink(*linkedText, {0, kTextLinkKind, "T"});
    ChartObject* group = Group({Make(ChartObjectKind::Picture)});
    group->As<GroupContent>().members.entries[0]->link.name = "P";
    const struct {
        ChartObject* object;
        int16_t code;
    } cases[] = {{oval, 8}, {arc, 9}, {linkedText, 2}, {group, 11}};
    for (const auto& [object, code] : cases) {
        EXPECT_EQ(GetObjectTypeCode(*object), code);
        DisposeObject(const_cast<ChartObject*&>(object));
    }
}

TEST_F(ChartObjects, VisibilityReachesEveryDepthAndSelectionDoesNot) {
    ChartObject* inner = Make(ChartObjectKind::Line);
    ChartObject* group = Group({Group({inner})});
    // The line sits two groups down, so hiding has to pass through the inner group to reach it.
    // Selecting, further below, stops at the outer group.
    SetObjectVisible(*group, false);
    EXPECT_FALSE(ObjectIsVisible(*inner));
    ChartObjectList list;
    list.entries = {group};
    SetListSelected(list, true);
    EXPECT_TRUE(group->Has(ObjectFlag::Selected));
    EXPECT_FALSE(inner->Has(ObjectFlag::Selected));
    SetListMarked(list, true);
    EXPECT_TRUE(inner->Has(ObjectFlag::Mark));
    EXPECT_EQ(CountMarked(list), 1);
    DisposeObjectList(list);
}

TEST_F(ChartObjects, DeselectingAGraphDropsItsSelectedPart) {
    test::FillSampleDocument(document);
    ChartObject* graph = document.objectList.entries[2];
    ASSERT_EQ(graph->kind, ChartObjectKind::Graph);
    // If no part were selected in the sample graph to begin with, the final check for 0 would
    // prove nothing.
    ASSERT_NE(SelectedPart(*graph->As<GraphContent>().graph), 0);
    SetListSelected(document.objectList, true);
    EXPECT_NE(SelectedPart(*graph->As<GraphContent>().graph), 0);
    SetListSelected(document.objectList, false);
    EXPECT_FALSE(graph->Has(ObjectFlag::Selected));
    EXPECT_EQ(SelectedPart(*graph->As<GraphContent>().graph), 0);
}

TEST_F(ChartObjects, CommandReferencesFindTheirObject) {
    ChartGlobals globals;
    ChartDocument& open = *NewOffscreenDocument(globals).value;
    // Reference -1 stands for the document's objects and 0 for the selection, so an empty document
    // gives each its own error. A number such as -5 is a bad reference, and a positive one is an
    // object's id.
    EXPECT_EQ(FindCommandObject(open, ChartObjectKind::Line, -1).code, kNoObjects);
    EXPECT_EQ(FindCommandObject(open, ChartObjectKind::Line, 0).code, kNothingSelected);
    EXPECT_EQ(FindCommandObject(open, ChartObjectKind::Line, -5).code, kBadObjectReference);
    ChartObject* line = NewObject(open, ChartObjectKind::Line);
    ASSERT_EQ(AddObject(open, line), kNoError);
    EXPECT_EQ(FindCommandObject(open, ChartObjectKind::Line, line->id).value, line);
    // The id exists, so the wrong kind is reported rather than a missing object. One past the only
    // id in the document is the missing case.
    EXPECT_EQ(FindCommandObject(open, ChartObjectKind::Arc, line->id).code, kWrongObjectKind);
    EXPECT_EQ(FindCommandObject(open, ChartObjectKind::Line, line->id + 1).code, kNoSuchObject);
}

TEST_F(ChartObjects, CommandReferencesNameListsOfObjects) {
    ChartGlobals globals;
    ChartDocument& open = *NewOffscreenDocument(globals).value;
    EXPECT_EQ(GetCommandObjects(open, SearchGroups::No, -1).code, kNoObjects);
    ChartObject* inner = NewObject(open, ChartObjectKind::Line);
    ChartObjectList members;
    members.entries = {inner};
    ChartObject* group = NewGroup(open, std::move(members));
    ASSERT_EQ(AddObject(open, group), kNoError);
    ChartObjectList selected;
    selected.entries = {group};
    // The selection names the same object that the document's list already holds, not a copy,
    // which is why references -1 and 0 below both yield group.
    open.selectionGroup = NewGroup(open, std::move(selected));
    // AddObject has already numbered the objects, so inner->id is settled when this table is
    // built. The line lies inside the group and is found only when groups are searched.
    const struct {
        int32_t reference;
        SearchGroups search;
        ResultCode code;
        std::vector<ChartObject*> objects;
    } cases[] = {
        {-1, SearchGroups::No, kNoError, {group}},
        {0, SearchGroups::No, kNoError, {group}},
        {-2, SearchGroups::No, kBadObjectReference, {}},
        {inner->id, SearchGroups::No, kNoSuchObject, {}},
        {inner->id, SearchGroups::Yes, kNoError, {inner}},
    };
    for (const auto& [reference, search, code, objects] : cases) {
        ResultOr<ChartObjectList> found = GetCommandObjects(open, search, reference);
        EXPECT_EQ(found.code, code) << reference;
        // A failed lookup must return an empty list along with its code.
        EXPECT_EQ(found.value.entries, objects) << reference;
    }
}

TEST_F(ChartObjects, TheLanguageSeesBoundsInPointsFromThePageTopDown) {
    document.settings.pageBounds = {800 * 1024, 0, 0, 600 * 1024};
    ChartObject* box = Make(ChartObjectKind::Rectangle);
    box->bounds = {790 * 1024, 10 * 1024, 700 * 1024, 110 * 1024 + 512};
    // The order becomes left, top, right, bottom, with heights measured down from the page top:
    // 800 - 790 = 10 and 800 - 700 = 100. The extra 512 units on the right are half a point,
    // giving 110.5. A null object gives four zeros.
    EXPECT_EQ(GetObjectBoundsForLanguage(document, box), (std::array{10.0, 10.0, 110.5, 100.0}));
    EXPECT_EQ(GetObjectBoundsForLanguage(document, nullptr), (std::array{0.0, 0.0, 0.0, 0.0}));
    DisposeObject(box);
}

}  // namespace
}  // namespace kz::chart
