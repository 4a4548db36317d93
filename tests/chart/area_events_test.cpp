// Chart areas: the documents that their events make, answer and dispose of, and the hot-link
// requests whose source is a chart.
#include <gtest/gtest.h>

#include "chart/document/document_files.h"
#include "chart/document/document_stream.h"
#include "chart/document/hot_links.h"
#include "chart/document/publications.h"
#include "chart/document/selection.h"
#include "chart/draw/geometry.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart_area_fixture.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

// Adds hot-link requests to the area fixture, so that a test can act as the subscriber and ask for
// a chart's publication by name.
class ChartAreas : public ChartAreasOver<> {
protected:
    // The source is an area's word with the default selector and an open file's reference with
    // KZPackFileLinkData. The answer is 0 when the source holds no chart, -1 when the chart
    // doesn't publish that name, and otherwise a reference to a picture handle.
    int32_t AskForLink(int32_t source, std::string_view name,
                       int32_t selector = KZPackSubscriberLinkData) {
        KZHotLinkRequest request{};
        request.kind = "PICT"_code;
        // The name goes in with its length first: "Totals" becomes the byte 6 and then its six
        // letters.
        request.name[0] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), request.name + 1);
        // One slot serves both ways: it carries the request's reference in, and the call leaves
        // its answer there. The request must therefore live until the call returns.
        int32_t result = Ref32<void>(&request).Value();
        ChartPackageEntry(selector, static_cast<uint32_t>(source), &slot, &result);
        return result;
    }
};

// Follows the area's word through its life: 0 without a name, a document after the load, and 0
// again after the release.
TEST_F(ChartAreas, AnAreaHasADocumentFromItsLoadToItsRelease) {
    AreaCallSlots unnamed("", 400, 300);
    Send(unnamed, KZAreaInitialise);
    EXPECT_EQ(unnamed.word, 0);

    AreaCallSlots area("Sales", 400, 300);
    // Counted before the load, so the checks below hold however many documents are already open.
    const size_t open = globals->documentList.size();
    Send(area, KZAreaInitialise);
    ChartDocument* document = DocumentOf(area);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->name, "Sales");
    EXPECT_EQ(document->tableNumber, 5);
    EXPECT_EQ(document->hostKind, HostKind::Host);
    EXPECT_EQ(globals->documentList.size(), open + 1);

    // The answer packs two sizes into one message, 150 in the low 16 bits and 300 in the high 16
    // bits. They are the measures of the smallest area that the mode test below expects to stay an
    // ordinary one.
    Send(area, KZAreaSizeQuery);
    EXPECT_EQ(area.event.modifiers, KZAreaSizeAnswer);
    EXPECT_EQ(area.event.message & 0xFFFF, 150);
    EXPECT_EQ(area.event.message >> 16, 300);

    Send(area, KZAreaRelease);
    EXPECT_EQ(area.word, 0);
    EXPECT_EQ(globals->documentList.size(), open);

    // A word that names no open document is not followed.
    area.word = Ref32<void>(&area).Value();
    // The word is now a nonzero reference to something that is no document. The modifiers read 1
    // afterwards, where an answered query leaves KZAreaSizeAnswer.
    Send(area, KZAreaSizeQuery);
    EXPECT_EQ(area.event.modifiers, 1);
}

// The cases change one condition at a time around the small-area limit: with the option on, a
// width of 299 gives HostKeepKind and 300 gives Host. Modifiers of 0 give Offscreen, even with the
// option on.
TEST_F(ChartAreas, TheModeFollowsTheAreaAndWhatItIsMadeFor) {
    const struct {
        int16_t width, height;
        int32_t table;
        int16_t modifiers;
        bool compactOption;
        HostKind expected;
    } cases[] = {
        {299, 200, 5, 1, true, HostKind::HostKeepKind},
        {300, 150, 5, 1, true, HostKind::Host},
        {299, 200, 5, 1, false, HostKind::Host},
        {100, 100, -1, 1, true, HostKind::Host},  // a window of its own is never a label
        {400, 300, 5, 0, true, HostKind::Offscreen},
    };
    for (const auto& test : cases) {
        // Set before the load, which is when the document gets its mode. The assignment replaces
        // all the option flags, so nothing carries over from the previous case.
        globals->optionFlags = test.compactOption ? kCompactSmallAreas : 0;
        AreaCallSlots area("Chart", test.width, test.height);
        Send(area, KZAreaInitialise, test.table, test.modifiers);
        ChartDocument* document = DocumentOf(area);
        ASSERT_NE(document, nullptr) << test.width;
        EXPECT_EQ(document->hostKind, test.expected) << test.width << " " << test.table;
        EXPECT_EQ(document->inWindow, test.table == -1 ? 1 : 0);
        Send(area, KZAreaRelease);
    }
}

TEST_F(ChartAreas, ALinkAnswerSaysWhetherItsSourceAndItsPublicationExist) {
    AreaCallSlots area("Sales", 400, 300);
    Send(area, KZAreaInitialise);
    // The first request names a reference that is no document and gets 0; the second names the
    // open chart, which publishes nothing yet, and gets -1.
    EXPECT_EQ(AskForLink(Ref32<void>(&area).Value(), "Totals"), 0);
    EXPECT_EQ(AskForLink(area.word, "Totals"), -1);
    Send(area, KZAreaRelease);
}

// A publication whose objects changed since the last event is announced after the next one, so
// that those who follow it take the change; one that did not change is not announced again.
TEST_F(ChartAreas, AChangedPublicationIsAnnouncedAfterTheNextEvent) {
    AreaCallSlots area("Rain", 400, 300);
    Send(area, KZAreaInitialise);
    ChartDocument* document = DocumentOf(area);
    ASSERT_NE(document, nullptr);
    ChartObject* box =
        NewRectangleObject(*document, {20 * kUnitsPerPoint, 0, 0, 40 * kUnitsPerPoint}, 0);
    ASSERT_EQ(AddObject(*document, box), kNoError);
    ChartObjectList published;
    published.entries = {box};
    ASSERT_EQ(Publish(*document, MakeHotLinkRecord(kPictureLinkKind, "Rain"), published), kNoError);
    Send(area, KZAreaIdle);
    // Taken after an idle event, so that an announcement due to publishing itself is not counted
    // as one for the change.
    const int before = engine.Count(KZEpNotifyHotLink);

    TouchObject(*document, *box);
    Send(area, KZAreaIdle);
    EXPECT_EQ(engine.Count(KZEpNotifyHotLink), before + 1);
    Send(area, KZAreaIdle);
    EXPECT_EQ(engine.Count(KZEpNotifyHotLink), before + 1);
    Send(area, KZAreaRelease);
}

// An area named "Sketch" is tied here to the picture field "Sketch_", so its document has a field
// to be stored in.
class BoundChartArea : public ChartAreas {
protected:
    void SetUp() override {
        // The field's answers are in place before the rest of the fixture is set up.
        field.Answer(engine);
        ChartAreas::SetUp();
    }

    void ClickAt(AreaCallSlots& area, Point where) {
        Event(area, {.what = KZAreaMouseDown, .whereV = where.v, .whereH = where.h});
    }

    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 400, 500});
    PictureField field{"Sketch_"};
    // Both are references into field, so field must stay declared before them. The tests read the
    // stored chart through one and the number of stores through the other.
    OwnedHandle& fieldValue = field.value;
    int& stores = field.stores;
};

TEST_F(BoundChartArea, AnEditedChartGoesBackIntoItsFieldWhenTheAreaLosesTheEntry) {
    AreaCallSlots area("Sketch", 400, 300);
    Send(area, KZAreaInitialise);
    ChartDocument* document = DocumentOf(area);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->fieldNumber, 1);
    const DocumentRect& page = document->settings.pageBounds;
    // Bounds run top, left, bottom, right, and vertical values fall going down the page: from 20
    // to 60 points below its top, the rectangle is 40 high and 60 wide.
    ChartObject* rectangle =
        NewRectangleObject(*document,
                           {page.top - 20 * kUnitsPerPoint, page.left + 20 * kUnitsPerPoint,
                            page.top - 60 * kUnitsPerPoint, page.left + 80 * kUnitsPerPoint},
                           0);
    // Adding the object directly does not count as an edit to be stored: the first loss of the
    // entry below still leaves stores at 0.
    ASSERT_EQ(AddObject(*document, rectangle), kNoError);
    // A copy, because the arrow key changes the rectangle's own bounds.
    const DocumentRect placed = rectangle->bounds;

    // Losing the entry with nothing changed stores nothing.
    Send(area, KZAreaSelect);
    Send(area, KZAreaDeselect);
    EXPECT_EQ(stores, 0);

    const Rect shown = ObjectPixelRect(*document, *rectangle);
    // Five pixels inside the top left corner, so the click selects the rectangle and the key has
    // something to move.
    ClickAt(area, {static_cast<int16_t>(shown.top + 5), static_cast<int16_t>(shown.left + 5)});
    EXPECT_EQ(SelectionMembers(*document).entries, std::vector{rectangle});
    Event(area, {.what = KZAreaKeyDown, .message = 0x1D});
    // Read before the next event, since the area's event record is used again for each one.
    const int32_t answer = area.event.message;
    EXPECT_NE(answer, KZAreaKeyNotHandled) << "the arrow is the area's";
    Send(area, KZAreaDeselect);
    ASSERT_EQ(stores, 1);

    // The field now holds the chart as it was left, which a new document reads back.
    ChartDocument read;
    ASSERT_EQ(ReadFieldValue(read, Reload::No, HandleBytes(fieldValue.get())), kNoError);
    ASSERT_EQ(read.objectList.Count(), 1);
    // The key moved the rectangle one point to the right and left its height on the page alone.
    EXPECT_EQ(read.objectList.entries[0]->bounds.left, placed.left + kUnitsPerPoint);
    EXPECT_EQ(read.objectList.entries[0]->bounds.top, placed.top);
    Send(area, KZAreaDeselect);
    EXPECT_EQ(stores, 1) << "what is saved is not saved again";
    Send(area, KZAreaRelease);
}

TEST_F(BoundChartArea, ALinkPublishedInAChartFileIsAnsweredFromTheOpenFile) {
    AreaCallSlots area("Sketch", 400, 300);
    Send(area, KZAreaInitialise);
    ChartDocument* document = DocumentOf(area);
    ASSERT_NE(document, nullptr);
    const DocumentRect& page = document->settings.pageBounds;
    // The rectangle is 40 points high and 60 wide; the picture's frame, checked at the end, adds
    // 11 each way and comes to 51 by 71.
    ChartObject* rectangle = NewRectangleObject(
        *document,
        {page.top, page.left, page.top - 40 * kUnitsPerPoint, page.left + 60 * kUnitsPerPoint}, 0);
    ASSERT_EQ(AddObject(*document, rectangle), kNoError);
    // A later request finds the entry by this name and kind, so both must match what AskForLink
    // sends.
    PublishEntry entry;
    entry.name = "Totals";
    entry.linkKind = "PICT"_code;
    entry.objects.entries = {rectangle};
    AddHotLinkEntry(*document, std::move(entry));
    const std::string path = (kz::test::ScratchFolder() / "published.chart").string();
    ASSERT_EQ(WriteDocumentFile(*document, path), kNoError);
    // The document is written before this, because the release disposes of it. From here on only
    // the file can supply the link.
    Send(area, KZAreaRelease);

    const ResultOr<FileRef> file =
        toolbox::OpenFileWithPermission(path, kDefaultVolume, FilePermission::ReadWrite);
    ASSERT_TRUE(file.Ok());
    // Read from its start, wherever the engine left the file's mark.
    ASSERT_EQ(toolbox::SetFilePosition(file.value, PositionMode::FromEnd, 0), kNoError);
    const int32_t answer = AskForLink(file.value, "Totals", KZPackFileLinkData);
    ASSERT_NE(answer, 0) << "the file holds a chart";
    ASSERT_NE(answer, -1) << "the chart publishes the link";
    // Both special answers are ruled out first, since only a real reference may be turned into a
    // handle. The test then owns the picture and disposes of it.
    OwnedHandle picture(static_cast<Handle>(Ref32<void>::FromValue(answer).Get()));
    // The 40 by 60 rectangle with the margin that its redraw covers all round.
    EXPECT_EQ(PictureFrame(HandleBytes(picture.get())), (Rect{0, 0, 51, 71}));
    EXPECT_EQ(AskForLink(file.value, "Other", KZPackFileLinkData), -1);
    EXPECT_EQ(toolbox::CloseFile(file.value), kNoError);
    EXPECT_EQ(AskForLink(file.value, "Totals", KZPackFileLinkData), 0) << "a closed file";
}

TEST_F(ChartAreas, AnInnerCallGivesTheOuterCommandItsDocumentBack) {
    AreaCallSlots first("First", 400, 300);
    AreaCallSlots second("Second", 400, 300);
    Send(first, KZAreaInitialise);
    Send(second, KZAreaInitialise);
    ChartDocument* outer = DocumentOf(first);
    // The error method, while the outer command's document is current, asks for a link of the
    // other document, which makes that one current for the inner call.
    Arguments name;
    name.TextFirst("OnError");
    Run(kSetErrorMethodCommand, name);
    engine.methodNumber = 3;
    ChartDocument* seenInside = nullptr;
    // The document is noted after the inner request has returned, while the outer command is still
    // running, so this checks that it is restored at once and not just at the end of the command.
    engine.duringMethod = [&] {
        AskForLink(second.word, "Totals");
        seenInside = globals->currentDocument;
    };
    // Inserting no picture fails.
    Arguments command;
    command.reference = first.word;
    Run(7, command);
    // The variable starts as null, so this also fails if the error method never ran while the
    // first area has its document.
    EXPECT_EQ(seenInside, outer);
    EXPECT_EQ(globals->currentDocument, outer);
}

}  // namespace
}  // namespace kz::chart
