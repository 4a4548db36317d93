// The package start and the life of documents.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/document/documents.h"
#include "chart/objects/objects.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

// Starts the editor on fresh globals with different engine versions and heap sizes, then follows
// one offscreen document from its creation to its closing. The tests set interfaceVersion before
// they call StartEditor, because the start is accepted or refused on it. The last test changes the
// template before it makes the document, since a new document takes its menu method and action
// mask from there.
TEST(ChartStart, RefusesAnOldEngineAndASmallHeap) {
    // The last two rows differ by one in the heap and so pin the limit as inclusive. The first row
    // has enough heap, which leaves the version as the only ground for its refusal.
    const struct {
        uint16_t version;
        int32_t heap;
        int32_t result;
    } cases[] = {{1316, kMinimumFreeHeap, kEngineTooOld},
                 {1624, kMinimumFreeHeap - 1, kHeapTooSmall},
                 {1624, kMinimumFreeHeap, kNoError}};
    for (const auto& [version, heap, result] : cases) {
        ChartGlobals globals;
        globals.interfaceVersion = version;
        EXPECT_EQ(StartEditor(globals, heap), result) << version;
        // A refused start must leave ready at 0 and no template behind.
        EXPECT_EQ(globals.ready, result == kNoError ? 1 : 0);
        EXPECT_EQ(globals.templateDocument != nullptr, result == kNoError);
    }
}

TEST(ChartStart, MakesTheToolsAndTheTemplate) {
    ChartGlobals globals;
    globals.interfaceVersion = 1624;
    ASSERT_EQ(StartEditor(globals, kMinimumFreeHeap), kNoError);
    EXPECT_EQ(globals.hasProcessErrors, 1);
    const auto& tools = globals.toolTable;
    EXPECT_EQ(tools[6].resourceId, 14506);
    EXPECT_EQ(tools[1].pointerMode, 1);
    EXPECT_EQ(tools[6].toolClass, ToolClass::PointByPoint);
    EXPECT_EQ(tools[6].shapeVariant, 1);
    EXPECT_EQ(tools[3].prototype->As<RectangleContent>().cornerRadius, 0);
    EXPECT_EQ(tools[4].prototype->As<RectangleContent>().cornerRadius, 20480);
    EXPECT_EQ(tools[5].prototype->As<ArcContent>().arcAngle, 360);
    // The sides run top, left, bottom, right, and vertical values grow upwards, so top is the
    // larger: a square about the origin.
    EXPECT_EQ(tools[5].prototype->bounds, (DocumentRect{32768, -32768, -32768, 32768}));
    ASSERT_NE(globals.templateDocument, nullptr);
    EXPECT_EQ(globals.templateDocument->hidden, 1);
    EXPECT_EQ(DocumentFromReference(globals, kTemplateDocumentReference), globals.templateDocument);
}

TEST(ChartDocuments, StartFromTheMenusAndTheTemplate) {
    // The program's resources stay open once any test has opened them, so this test opens them
    // itself rather than depend on the order it runs in.
    test::UseProgramResources();
    ChartGlobals globals;
    globals.interfaceVersion = 1624;
    ASSERT_EQ(StartEditor(globals, kMinimumFreeHeap), kNoError);
    globals.templateDocument->menuMethod = "ChartMenus";
    globals.templateDocument->actionMask = 0x800;

    ChartDocument* document = NewOffscreenDocument(globals).value;
    EXPECT_EQ(globals.currentDocument, document);
    EXPECT_EQ(document->hostKind, HostKind::Unshown);
    EXPECT_EQ(document->menuStates[0], (MenuState{0xFFFFFFFF, -1, 0}));
    // The Edit menu with its separators (items 2, 8 and 10) disabled.
    EXPECT_EQ(document->menuStates[3], (MenuState{0xFFFFFAFB, -1, 0}));
    EXPECT_EQ(document->menuMethod, "ChartMenus");
    EXPECT_EQ(document->actionMask, 0x800u);
    EXPECT_EQ(document->settings.zoom, kFixedOne);
    EXPECT_EQ(document->settings.lastClick.v, kNoClick);

    const int32_t reference = ReferenceOfDocument(globals, *document);
    EXPECT_GT(reference, 0);
    EXPECT_EQ(DocumentFromReference(globals, reference), document);
    // A number merely near a real reference must not resolve to the document.
    EXPECT_EQ(DocumentFromReference(globals, reference + 4), nullptr);
    EXPECT_EQ(DocumentFromReference(globals, 0), nullptr);

    // CloseDocumentRecord clears the pointer it is given, so a copy goes in and document keeps the
    // old address to be looked up below.
    ChartDocument* closed = document;
    CloseDocumentRecord(globals, closed);
    EXPECT_EQ(closed, nullptr);
    EXPECT_EQ(globals.currentDocument, nullptr);
    EXPECT_FALSE(IsOpenDocument(globals, document));
    EXPECT_EQ(DocumentFromReference(globals, reference), nullptr);
}

}  // namespace
}  // namespace kz::chart
