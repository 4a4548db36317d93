// Objects inserted, duplicated, copied, cut and pasted, and charts saved into their picture field.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart/document/chart_data_block.h"
#include "chart/document/clipboard.h"
#include "chart/document/document_files.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/document/hot_links.h"
#include "chart/document/insertion.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/objects/object_stream.h"
#include "chart/objects/shapes.h"
#include "chart_samples.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "support/drawing_samples.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

// Drives the chart's insert, duplicate, copy, cut, paste and auto-save calls on one document, with
// an in-memory host in place of the program that owns the picture field. The fixture makes that
// document, a 100 x 100 offscreen world and helpers that build boxes in pixels; a test adds and
// selects boxes, runs a command and then looks at the object list, undo state, clipboard, scrap or
// stored field. Document units are 1024 to a pixel, and vertical ones grow upwards, so moving down
// subtracts.
constexpr DocumentUnit kPixel = 1024;

// Holds a single field picture in memory whatever table and field are asked for, and records
// stores, questions and published links so that tests can compare them.
class FieldHost : public DocumentHost {
public:
    ResultOr<ByteVector> ReadFieldPicture(ChartDocument&, int16_t, int16_t) override {
        return field;
    }
    ResultCode StoreFieldPicture(ChartDocument&, int16_t table, int16_t fieldNumber,
                                 ByteSpan picture) override {
        // Refusing before anything is recorded leaves the field and the stored pair as the last
        // successful store made them.
        if (refuse) return kDiskFull;
        stored = {table, fieldNumber};
        field.assign(picture.begin(), picture.end());
        return kNoError;
    }
    // Answers are taken from the front of the queue, one per question. Once the queue is empty the
    // answer is 0, which ends the asking, so a test that sets no answers sees a single question.
    int16_t AskAutoSaveError(ChartDocument&, int16_t value) override {
        asked.push_back(value);
        if (answers.empty()) return 0;
        const int16_t answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    ResultCode PublishLink(ChartDocument&, const Publication& publication) override {
        published.emplace_back(publication.table, publication.field);
        return kNoError;
    }
    // Stands in for the file dialog: the user is taken to have named the scratch file at once.
    ResultOr<std::string> AskPutFile(const std::string&, FourCharCode,
                                     const std::string&) override {
        return keptIn;
    }

    ByteVector field;
    bool refuse = false;
    std::pair<int16_t, int16_t> stored{};
    std::vector<int16_t> asked;
    std::vector<int16_t> answers;
    std::vector<std::pair<int16_t, int16_t>> published;
    std::string keptIn = (kz::test::ScratchFolder() / "kept.chart").string();
};

class ChartClipboard : public ::testing::Test {
protected:
    // The host is installed before the document is started, so it is already there for anything
    // the start may ask. The origin at pixel 0, 0 and the 100 x 100 drawing rectangle match the
    // offscreen world.
    void SetUp() override {
        SetChartHost(&host);
        document = test::StartWithDocument(globals);
        SetOriginPixel(*document, {0, 0});
        document->drawRect = {0, 0, 100, 100};
    }
    // The host is a member of the fixture, so the pointer to it must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { SetChartHost(nullptr); }

    // A rectangle of the given pixels below and right of the page's top left corner.
    ChartObject* Box(int top, int left, int bottom, int right) {
        const DocumentRect& page = document->settings.pageBounds;
        // Vertical offsets are subtracted and horizontal ones added. Box(10, 10, 20, 30) gives top
        // = page.top - 10240, bottom = page.top - 20480, left = page.left + 10240 and right =
        // page.left + 30720. The box belongs to no list until it is added or inserted.
        ChartObject* box =
            NewRectangleObject(*document,
                               {page.top - top * kPixel, page.left + left * kPixel,
                                page.top - bottom * kPixel, page.left + right * kPixel},
                               0);
        box->As<RectangleContent>().pen = {ShadePaint(kFullShade), kHairlineWidth};
        return box;
    }
    ChartObject* Added(ChartObject* object) {
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this helper has
        // to return the object.
        EXPECT_EQ(AddObject(*document, object), kNoError);
        return object;
    }
    void SelectOnly(ChartObject* object) {
        SetListSelected(document->objectList, false);
        object->Set(ObjectFlag::Selected, true);
        // The flags alone are not enough: the document keeps a selection of its own, which is
        // rebuilt from them after they change.
        RebuildSelection(*document);
    }

    // Declared first, so the world is current before the document is made and is destroyed after
    // the globals and the host.
    std::unique_ptr<GraphicsWorld> world = kz::test::SelectNewWorld({0, 0, 100, 100});
    FieldHost host;
    ChartGlobals globals;
    ChartDocument* document = nullptr;
};

TEST_F(ChartClipboard, InsertedObjectsGoWhereTheyAreAsked) {
    // The position is given horizontal first, 30 right and 20 down from the page's top left
    // corner, whereas points and rectangles here put the vertical value first.
    const InsertOptions at{Undoable::Yes, SelectInserted::Yes, 30 * kPixel, 20 * kPixel};
    ChartObject* box = Box(0, 0, 10, 10);
    ASSERT_EQ(InsertObject(*document, at, box), kNoError);
    const DocumentRect& page = document->settings.pageBounds;
    EXPECT_EQ(box->bounds.left, page.left + 30 * kPixel);
    EXPECT_EQ(box->bounds.top, page.top - 20 * kPixel);
    EXPECT_EQ(SingleSelected(*document, AllowGroup::No), box);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Insert));
    // The undo list names the inserted object itself, not a copy of it.
    EXPECT_EQ(document->undoObjects.entries, (std::vector{box}));

    // Without a position a list of the selection's size lands one grid step right and down of
    // the selection's centre.
    ChartObject* same = Box(0, 0, 10, 10);
    InsertOptions fitting = at;
    fitting.h = fitting.v = kNoPosition;
    const DocumentPoint centre = box->bounds.Centre();
    ASSERT_EQ(InsertObject(*document, fitting, same), kNoError);
    // Down is a smaller vertical value, so the grid step is subtracted from v and added to h.
    EXPECT_EQ(same->bounds.Centre(), (DocumentPoint{centre.v - document->settings.gridStep,
                                                    centre.h + document->settings.gridStep}));
    EXPECT_EQ(document->objectList.Count(), 2);
}

TEST_F(ChartClipboard, DuplicatesMoveAwayWhileThePageHoldsThem) {
    ChartObject* box = Added(Box(10, 10, 20, 20));
    SelectOnly(box);
    ASSERT_EQ(DuplicateSelection(*document), kNoError);
    ChartObject* first = SingleSelected(*document, AllowGroup::No);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, box);
    // 10240 units are 10 pixels: the copy lies 10 to the right and, as its top is smaller by as
    // much, 10 down.
    EXPECT_EQ(first->bounds.left - box->bounds.left, 10240);
    EXPECT_EQ(first->bounds.top - box->bounds.top, -10240);
    // The first copy is now the selection, so the second is measured from it: left edges run 10,
    // 20, 30 pixels from the page's edge.
    ASSERT_EQ(DuplicateSelection(*document), kNoError);
    ChartObject* second = SingleSelected(*document, AllowGroup::No);
    EXPECT_EQ(second->bounds.left - first->bounds.left, 10240);
    EXPECT_EQ(document->objectList.Count(), 3);
    EXPECT_EQ(document->lastAction, static_cast<uint16_t>(DocumentAction::Pasted));

    // At the page's corner there is no room: the copy stays where its original is.
    const DocumentRect& page = document->settings.pageBounds;
    ChartObject* corner = Added(Box(0, 0, 0, 0));
    // An empty rectangle on the page's bottom right corner, where a step right or down would leave
    // the page.
    corner->bounds = {page.bottom, page.right, page.bottom, page.right};
    SelectOnly(corner);
    // Cleared so that nothing carried over from the two duplicates above decides this case.
    document->pasteOffsetActive = 0;
    ASSERT_EQ(DuplicateSelection(*document), kNoError);
    EXPECT_EQ(SingleSelected(*document, AllowGroup::No)->bounds, corner->bounds);
}

TEST_F(ChartClipboard, CopiesComeBackFromTheClipboardOrTheScrap) {
    ChartObject* box = Added(Box(10, 10, 20, 30));
    SelectOnly(box);
    ASSERT_EQ(CopyObjects(globals, *document, ScrapObjects::Carried), kNoError);
    ASSERT_EQ(globals.clipboardObjects.Count(), 1);
    // The handle starts empty; GetScrap sizes it to the data and answers the length, or a negative
    // code when the scrap holds no such type.
    OwnedHandle scrap(toolbox::NewHandle(0));
    ASSERT_GT(toolbox::GetScrap(scrap.get(), "PICT"_code), 0);
    // Kept as plain bytes because the same picture is put back on the scrap later and then
    // stripped.
    const ByteVector picture(HandleBytes(scrap.get()).begin(), HandleBytes(scrap.get()).end());
    EXPECT_TRUE(FindChartData(picture).has_value());
    const Rect frame = PictureFrame(picture);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.left, 0);
    EXPECT_GT(frame.right, box->bounds.Width() / kPixel);

    ASSERT_EQ(PasteObjects(globals, *document), kNoError);
    ASSERT_EQ(document->objectList.Count(), 2);
    // The paste goes behind the existing object, so the original stays at index 0.
    ChartObject* pasted = document->objectList.entries[1];
    EXPECT_TRUE(pasted->Has(ObjectFlag::Selected));
    EXPECT_EQ(pasted->bounds.Width(), box->bounds.Width());
    EXPECT_EQ(document->modified, 1);

    // Someone else's scrap drops the chart's clipboard; the chart data behind its picture still
    // gives objects.
    ASSERT_EQ(toolbox::ClearScrap(), kNoError);
    ASSERT_EQ(toolbox::PutScrap("PICT"_code, picture), kNoError);
    ASSERT_EQ(PasteObjects(globals, *document), kNoError);
    EXPECT_TRUE(globals.clipboardObjects.Empty());
    ASSERT_EQ(document->objectList.Count(), 3);
    EXPECT_EQ(document->objectList.entries[2]->kind, ChartObjectKind::Rectangle);

    ByteVector stripped = picture;
    // Stripping works in place, hence the copy. The chart data goes, but what remains must still
    // parse as a picture.
    StripChartData(stripped);
    EXPECT_FALSE(FindChartData(stripped).has_value());
    EXPECT_TRUE(IsSoundPicture(stripped));
}

TEST_F(ChartClipboard, ACutLeavesTheObjectsOnTheClipboardAndTheUndo) {
    ChartObject* kept = Added(Box(0, 0, 5, 5));
    ChartObject* cut = Added(Box(10, 10, 20, 20));
    SelectOnly(cut);
    ASSERT_EQ(CutObjects(globals, *document, ScrapObjects::Left), kNoError);
    EXPECT_EQ(document->objectList.entries, (std::vector{kept}));
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Cut));
    ASSERT_EQ(globals.clipboardObjects.Count(), 1);
    // The clipboard holds a copy, not the very object taken out of the document's list.
    EXPECT_NE(globals.clipboardObjects.entries[0], cut);
    OwnedHandle scrap(toolbox::NewHandle(0));
    ASSERT_GT(toolbox::GetScrap(scrap.get(), "PICT"_code), 0);
    // With ScrapObjects::Left the scrap still gets a picture, but one without chart data behind
    // it.
    EXPECT_FALSE(FindChartData(HandleBytes(scrap.get())).has_value());
}

TEST_F(ChartClipboard, AutoSaveWritesWhatTheModeAsks) {
    ChartObject* box = Added(Box(10, 10, 20, 20));
    // Gives the document one published link, so that each mode shows whether saving publishes it
    // again.
    PublishEntry entry;
    entry.name = "Box";
    entry.objects.entries = {box};
    AddHotLinkEntry(*document, std::move(entry));
    document->tableNumber = 3;
    document->fieldNumber = 2;
    // A field of 40 bytes whose last six are a recognisable trailer. The host replaces the field
    // whole on a store, so the trailer is found afterwards only if AutoSave carried it over.
    host.field = ByteVector(40, 0);
    std::copy_n("TRAILR", 6, host.field.end() - 6);
    using Published = std::vector<std::pair<int16_t, int16_t>>;
    const struct {
        AutoSaveMode mode;
        bool hasObjects;
        bool emptyPicture;
        Published published;  // the links published again from the field
    } cases[] = {{AutoSaveMode::Picture, false, false, {}},
                 {AutoSaveMode::Data, true, true, {{3, 2}}},
                 {AutoSaveMode::PictureAndData, true, false, {{3, 2}}}};
    // The cases share one field: each save starts from what the one before stored, so the trailer
    // has to survive three saves in a row.
    for (const auto& [mode, hasObjects, emptyPicture, published] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        document->settings.autoSaveMode = mode;
        // Set anew for each case, since a successful save clears it.
        document->writeBackPending = 1;
        host.published.clear();
        ASSERT_TRUE(AutoSave(*document));
        EXPECT_EQ(document->writeBackPending, 0);
        EXPECT_EQ(host.stored, (std::pair<int16_t, int16_t>{3, 2}));
        EXPECT_EQ(host.published, published);
        EXPECT_EQ(ByteVector(host.field.end() - 6, host.field.end()),
                  ByteVector("TRAILR", "TRAILR" + 6));
        ChartData data;
        const std::optional<size_t> found = FindChartData(host.field);
        ASSERT_TRUE(found.has_value());
        ASSERT_EQ(ReadChartData(host.field, *found, data), kNoError);
        EXPECT_TRUE(data.hasSettings);
        EXPECT_EQ(data.hasObjects, hasObjects);
        const Rect frame = PictureFrame(host.field);
        // Saving data alone stores a 1 x 1 picture as a carrier; the other two modes must give a
        // different frame.
        EXPECT_EQ(frame == (Rect{0, 0, 1, 1}), emptyPicture);
    }
    // A refused store keeps the write-back pending and asks what to do.
    host.refuse = true;
    document->settings.autoSaveMode = AutoSaveMode::PictureAndData;
    document->writeBackPending = 1;
    EXPECT_FALSE(AutoSave(*document));
    EXPECT_EQ(document->writeBackPending, 1);
    // One question, told that nothing has been tried yet. The list also shows that the three
    // successful saves above asked nothing.
    EXPECT_EQ(host.asked, (std::vector<int16_t>{0}));
    // Nothing is saved for a chart bound to no field.
    document->fieldNumber = 0;
    EXPECT_FALSE(AutoSave(*document));
}

TEST_F(ChartClipboard, AFailedAutoSaveTriesWhatTheUserChoosesAndCanKeepTheChartInAFile) {
    Added(Box(10, 10, 20, 20));
    document->tableNumber = 3;
    document->fieldNumber = 2;
    document->settings.autoSaveMode = AutoSaveMode::PictureAndData;
    host.refuse = true;
    // Removes a file left by an earlier run, so that reading it below proves this run wrote it.
    std::filesystem::remove(host.keptIn);

    // Each choice is tried in turn, and the question is told what has been tried so far.
    host.answers = {1, 2, 4};
    document->writeBackPending = 1;
    EXPECT_FALSE(AutoSave(*document));
    // The value passed is the sum of the choices tried: 0 at first, 1 after choice 1, then 1 + 2 =
    // 3. Choice 4 ends the questions.
    EXPECT_EQ(host.asked, (std::vector<int16_t>{0, 1, 3}));
    // Keeping the chart in a file does not count as storing it in the field, so AutoSave still
    // answers false and the write-back stays pending.
    EXPECT_EQ(document->writeBackPending, 1);

    // The last choice put the chart into the file the user named, whole.
    ChartDocument kept;
    ASSERT_EQ(ReadDocumentFile(kept, host.keptIn), kNoError);
    EXPECT_EQ(kept.objectList.Count(), 1);
}

// The view a host shows starts well inside its port, whose clip it leaves there; the picture
// still holds all that the objects cover, as the view draws it.
TEST_F(ChartClipboard, APictureOfObjectsHoldsThemWholeWhereverThePortIsClipped) {
    const DocumentRect& page = document->settings.pageBounds;
    // Puts the page's corner at the port's corner, so the pixels given to Box are also port
    // pixels. The two boxes overlap and together span 30 to 90 both ways.
    SetViewOrigin(*document, {page.top, page.left});
    Added(Box(30, 50, 70, 90));
    Added(Box(60, 30, 90, 70));
    // Drawn straight into the fixture's world, which serves as the reference image for the
    // comparison below.
    for (ChartObject* object : document->objectList.entries) DrawObject(*document, *object);
    const Rect covered = ListInvalRect(*document, document->objectList);
    ASSERT_GT(covered.top, 20);
    ASSERT_GT(covered.left, 20);

    const std::unique_ptr<GraphicsWorld> shown = kz::test::SelectNewWorld({0, 0, 100, 100});
    // This clip hides the top 20 rows and left 45 columns of the covered area; a picture recorded
    // through it would lack them.
    toolbox::SetClip(Region(Rect{covered.top + 20, covered.left + 45, 100, 100}));
    const ResultOr<ByteVector> picture = PictureOfObjects(*document, document->objectList);
    ASSERT_TRUE(picture.Ok());
    EXPECT_EQ(GetOriginPixel(*document), (Point{0, 0})) << "the view is put back";
    // Opened again before playback, or the port's clip would cut the picture while it is being
    // drawn.
    toolbox::SetClip(Region(Rect{0, 0, 100, 100}));
    OwnedHandle handle(NewHandleFrom(picture.value));
    // DrawPicture scales a picture to its destination, so the rectangle must have the picture's
    // own size for the pixels to match: the covered area and one pixel more at the bottom and
    // right.
    toolbox::DrawPicture(handle.get(),
                         {covered.top, covered.left, static_cast<int16_t>(covered.bottom + 1),
                          static_cast<int16_t>(covered.right + 1)});
    EXPECT_EQ(kz::test::CountDifferences(toolbox::GetGraphicsWorldPixelMap(*world),
                                         toolbox::GetGraphicsWorldPixelMap(*shown)),
              0)
        << ::testing::PrintToString(kz::test::SketchOf(toolbox::GetGraphicsWorldPixelMap(*shown)));
    // The second world is freed when the test ends, so the fixture's world is made current again
    // first.
    toolbox::SetGraphicsWorld(world.get());
}

TEST_F(ChartClipboard, FieldPicturesLoseTheirTrailer) {
    // The trailer is six bytes, and more than ten must remain in front of it: 16 bytes count as no
    // picture, while 17 give 17 - 6 = 11.
    EXPECT_EQ(CopyPictureWithoutTrailer(ByteVector(16, 1)).code, kNoPicture);
    EXPECT_EQ(CopyPictureWithoutTrailer(ByteVector(17, 1)).value, ByteVector(11, 1));
}

TEST_F(ChartClipboard, ATextBlockCoversTheSelectionOrStartsAtTheInsertionPoint) {
    document->settings.textFormat = {3, 14, 1, static_cast<int32_t>(0xFF000000)};
    ChartObject* square = MakeTextBlock(*document, "Sales");
    const DocumentPoint corner = InsertionPoint(*document);
    // With nothing selected the block is a square of 221184 / 1024 = 216 pixels, reaching down and
    // right from the insertion point.
    EXPECT_EQ(square->bounds,
              (DocumentRect{corner.v, corner.h, corner.v - 221184, corner.h + 221184}));
    const ChartTextBlock& text = square->As<TextContent>().textBlock;
    EXPECT_EQ(text.text, "Sales");
    EXPECT_EQ(text.destRect.right, 32000);
    ASSERT_EQ(text.styles.size(), 1u);
    EXPECT_EQ(text.styles[0].font, 3);
    // The format's colour is packed as 0xRRGGBB00, and its red byte 0xFF widens to the 16-bit
    // 0xFFFF in the style.
    EXPECT_EQ(text.styles[0].red, 0xFFFF);
    // The block was never added to the document, so the test has to dispose of it itself.
    DisposeObject(square);

    ChartObject* box = Added(Box(10, 10, 20, 30));
    SelectOnly(box);
    ChartObject* covering = MakeTextBlock(*document, "Title");
    EXPECT_EQ(covering->bounds, box->bounds);
    DisposeObject(covering);
}

}  // namespace
}  // namespace kz::chart
