// The links a document publishes, as deletes take objects out of them, and live content frozen.
#include <gtest/gtest.h>

#include "chart/document/chart_data_block.h"
#include "chart/document/document_files.h"
#include "chart/document/hot_links.h"
#include "chart/document/selection.h"
#include "chart_samples.h"
#include "platform/graphics/picture/picture.h"

namespace kz::chart {
namespace {

// Runs a chart document's published links and linked content against a fake host that the fixture
// installs for the length of a test. What the document tells the host ends up in LinkHost's lists
// as link names, and what the document asks for comes out of its two optionals. A test builds
// objects, publishes or links them, runs an operation and then checks both the document and the
// host's records. SetUp installs the host first because the links are published to it and read
// from it.
class LinkHost : public DocumentHost {
public:
    ResultCode PublishLink(ChartDocument&, const Publication& publication) override {
        published.push_back({NameOf(publication.key), publication.table});
        // Overwritten on each call, not summed, so it describes the latest publication only.
        subscribers = publication.subscribers.size();
        return kNoError;
    }
    void NotifyLink(const HotLinkRecord& key) override { withdrawn.push_back(NameOf(key)); }
    void ListenToLink(ChartDocument&, const HotLinkRecord& key, Listening listening) override {
        if (listening == Listening::Stop) withdrawn.push_back(NameOf(key));
    }
    void UnpublishLink(const HotLinkRecord& key) override { withdrawn.push_back(NameOf(key)); }
    ResultOr<LinkData> GetLinkData(const HotLinkRecord&) override {
        // An unset optional plays a link that is gone: the caller gets a failure, not an empty
        // value.
        if (!link.has_value()) return {Failure{kIoError}};
        return *link;
    }
    ResultOr<ByteVector> ReadFieldPicture(ChartDocument&, int16_t, int16_t) override {
        if (!field.has_value()) return {Failure{kNotAvailable}};
        return *field;
    }

    static std::string NameOf(const HotLinkRecord& key) { return key.Name(); }

    std::optional<LinkData> link;
    // Unset and empty differ here: unset makes ReadFieldPicture fail with kNotAvailable, while an
    // empty vector is a successful read of a field with nothing in it.
    std::optional<ByteVector> field;
    std::vector<std::pair<std::string, int16_t>> published;
    // Three callbacks append to this list, so a withdrawal that passes through each of them once
    // shows the link's name three times.
    std::vector<std::string> withdrawn;
    size_t subscribers = 0;
};

class HotLinks : public ::testing::Test {
protected:
    void SetUp() override { SetChartHost(&host); }
    // TearDown runs before the fixture's members are destroyed, so the pointer to host is dropped
    // while host still exists, and document is destroyed with no host set.
    void TearDown() override { SetChartHost(nullptr); }

    ChartObject* Add(ChartObjectKind kind) {
        ChartObject* object = NewObject(document, kind);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so
        // compiles only in void functions.
        EXPECT_EQ(AddObject(document, object), kNoError);
        return object;
    }
    void Publish(const char* name, std::vector<ChartObject*> objects) {
        PublishEntry entry;
        entry.name = name;
        entry.objects.entries = std::move(objects);
        AddHotLinkEntry(document, std::move(entry));
    }

    LinkHost host;
    ChartDocument document;
};

TEST_F(HotLinks, ALinkLeftEmptyByACommittedDeleteIsWithdrawn) {
    ChartObject* a = Add(ChartObjectKind::Rectangle);
    ChartObject* b = Add(ChartObjectKind::Line);
    Publish("Sales", {a});
    Publish("Both", {a, b});
    a->Set(ObjectFlag::Selected, true);
    // The flag was set by hand, so the selection is rebuilt from the flags before ClearSelection,
    // which deletes the selected objects rather than just deselecting them.
    RebuildSelection(document);
    ClearSelection(document);

    // The delete takes the object out of both links at once and keeps the lists for the undo.
    EXPECT_EQ(host.published,
              (std::vector<std::pair<std::string, int16_t>>{{"Sales", kObjectsChangedTable},
                                                            {"Both", kObjectsChangedTable}}));
    ASSERT_EQ(document.publishList.size(), 2u);
    EXPECT_TRUE(document.publishList[0].objects.Empty());
    EXPECT_EQ(document.publishList[0].previousObjects.entries, (std::vector{a}));
    EXPECT_EQ(document.publishList[1].objects.entries, (std::vector{b}));
    EXPECT_EQ(document.hotLinksChanged, 1);
    // Emptied is not yet withdrawn: while the delete can still be undone, the host hears nothing
    // about Sales going away.
    EXPECT_TRUE(host.withdrawn.empty());

    CommitUndo(document);
    // Every record is for Sales. Both still publishes b, so the commit only empties its
    // previousObjects.
    EXPECT_EQ(host.withdrawn, (std::vector<std::string>{"Sales", "Sales", "Sales"}));
    ASSERT_EQ(document.publishList.size(), 1u);
    EXPECT_EQ(document.publishList[0].name, "Both");
    EXPECT_TRUE(document.publishList[0].previousObjects.Empty());
}

TEST_F(HotLinks, EntriesAreFoundByKindAndNameCaseAside) {
    Publish("Sales", {});
    PublishEntry text;
    text.name = "Sales";
    text.linkKind = kTextLinkKind;
    AddHotLinkEntry(document, std::move(text));
    PublishEntry probe;
    probe.name = "SALES";
    probe.linkKind = kTextLinkKind;
    // Two entries share the name, so only the kind in the key can lead to index 1.
    PublishEntry* found = FindHotLinkEntry(document, HotLinkKey(probe));
    ASSERT_NE(found, nullptr);
    // The result points at an element of the list, so it is compared before the removal below,
    // which moves this entry to index 0.
    EXPECT_EQ(found, &document.publishList[1]);
    probe.name = "Sale";
    EXPECT_EQ(FindHotLinkEntry(document, HotLinkKey(probe)), nullptr);
    RemoveHotLinkEntry(document, document.publishList[0]);
    EXPECT_EQ(document.publishList.size(), 1u);
    EXPECT_EQ(document.publishList[0].linkKind, kTextLinkKind);
}

TEST_F(HotLinks, FrozenContentKeepsItsTextAndLosesItsLinks) {
    document.settings.showValues = 1;  // values shown: the text already holds what it keeps
    ChartObject* text = Add(ChartObjectKind::Text);
    text->As<TextContent>().textBlock.text = "Total 12";
    text->As<TextContent>().references = {NewFieldReference(2, 3, 0, 0)};
    ChartObject* picture = NewObject(document, ChartObjectKind::Picture);
    SetPictureLink(*picture, 4, 5);
    ChartObject* graph = NewObject(document, ChartObjectKind::Graph);
    SetObjectLink(*graph, {7, kTextLinkKind, "Figures"});
    ChartObjectList members;
    // The picture and the graph enter the document only through the group, so the checks below
    // also need links to be found and frozen inside groups.
    members.entries = {picture, graph};
    ChartObject* group = NewGroup(document, std::move(members));
    ASSERT_EQ(AddObject(document, group), kNoError);
    Publish("All", {text, group});
    ASSERT_EQ(PublishLinkEntry(document, document.publishList[0], 0, 0, 0, nullptr), kNoError);
    // Only the graph, linked with SetObjectLink, counts as a subscriber; the text's field
    // reference and the picture's field link do not.
    EXPECT_EQ(host.subscribers, 1u);

    EXPECT_TRUE(HasLinkedContent(document.objectList));
    EXPECT_TRUE(FreezeLinkedContent(document, document.objectList));
    EXPECT_FALSE(HasLinkedContent(document.objectList));
    EXPECT_EQ(text->As<TextContent>().textBlock.text, "Total 12");
    EXPECT_FALSE(graph->link.Subscribed());
    EXPECT_TRUE(group->Has(ObjectFlag::Changed));
    EXPECT_EQ(document.changeFlags & 1, 1u);
    // The result tells whether anything changed, so a second pass over frozen content returns
    // false.
    EXPECT_FALSE(FreezeLinkedContent(document, document.objectList));
}

TEST_F(HotLinks, ASubscriberTakesWhatItsLinkPublishes) {
    ChartObject* picture = Add(ChartObjectKind::Picture);
    picture->bounds = {0, 0, -1024, 1024};
    SetObjectLink(*picture, {1, kPictureLinkKind, "Logo"});
    const ByteVector published = test::SamplePicture();
    // The document counts 1024 units to each unit of the frame, and its bottom lies below its top
    // as a smaller number. A frame 40 high and 30 wide would give a bottom of -40960 and a right
    // of 30720 from a corner at 0, 0.
    const Rect frame = PictureFrame(published);

    // The first member is the stamp. It equals the 1 the picture subscribed with, so the bytes are
    // not taken even though the picture is still empty.
    host.link = DocumentHost::LinkData{1, published};
    EXPECT_FALSE(UpdateSubscriber(document, *picture));  // the stamp has not moved
    EXPECT_EQ(picture->As<PictureContent>().picture, nullptr);

    host.link = DocumentHost::LinkData{2, published};
    EXPECT_TRUE(UpdateSubscriber(document, *picture));
    EXPECT_EQ(picture->link.editionStamp, 2);
    EXPECT_EQ(HandleBytes(picture->As<PictureContent>().picture.get()).size(), published.size());
    // It follows its picture: the size changes, the top left corner stays.
    EXPECT_EQ(picture->bounds, (DocumentRect{0, 0, -(frame.bottom - frame.top) * 1024,
                                             (frame.right - frame.left) * 1024}));

    // Text for a picture, or a link that is gone, ends the subscription; the picture stays.
    picture->link.dataKind = kTextLinkKind;
    // The stamp moves from 2 to 3, so the update cannot be passed over as already seen.
    host.link = DocumentHost::LinkData{3, ByteVector{'a'}};
    EXPECT_TRUE(UpdateSubscriber(document, *picture));
    EXPECT_FALSE(picture->link.Subscribed());
    SetObjectLink(*picture, {3, kPictureLinkKind, "Logo"});
    host.link.reset();
    // No data was taken, yet the result is true, because ending the subscription is itself a
    // change.
    EXPECT_TRUE(UpdateSubscriber(document, *picture));
    EXPECT_FALSE(picture->link.Subscribed());
    EXPECT_NE(picture->As<PictureContent>().picture, nullptr);
}

TEST_F(HotLinks, ALinkedPictureTakesItsFieldAgain) {
    ChartObject* picture = Add(ChartObjectKind::Picture);
    SetPictureLink(*picture, 2, 7);
    // Without the field's value nothing changes.
    EXPECT_FALSE(RefreshLinkedContent(document, document.objectList));

    // The field's picture without its trailer and without the chart data behind it.
    ChartDocument other;
    ChartObject* line = NewObject(other, ChartObjectKind::Line);
    ASSERT_EQ(AddObject(other, line), kNoError);
    ByteVector value = test::SamplePicture();
    ASSERT_EQ(WriteChartData(value, other, other.objectList, DataBlockParts::ObjectsOnly),
              kNoError);
    // Six more bytes take the place of the trailer. The value is now picture, chart data and
    // trailer, and only the first part may reach the object.
    value.resize(value.size() + 6);
    host.field = value;
    EXPECT_TRUE(RefreshLinkedContent(document, document.objectList));
    EXPECT_EQ(ByteVector(HandleBytes(picture->As<PictureContent>().picture.get()).begin(),
                         HandleBytes(picture->As<PictureContent>().picture.get()).end()),
              test::SamplePicture());
    EXPECT_TRUE(picture->Has(ObjectFlag::Changed));

    // An empty field takes the picture away.
    host.field = ByteVector{};
    // Unlike the failed read at the start, an empty value is an answer, so this counts as a
    // change.
    EXPECT_TRUE(RefreshLinkedContent(document, document.objectList));
    EXPECT_EQ(picture->As<PictureContent>().picture, nullptr);
}

}  // namespace
}  // namespace kz::chart
