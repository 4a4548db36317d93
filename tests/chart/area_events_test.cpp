// Chart areas: the documents that their events make, answer and dispose of, and the hot-link
// requests whose source is a chart.
#include <gtest/gtest.h>

#include "chart/package/area_events.h"
#include "chart_package_fixture.h"

namespace kz::chart {
namespace {

// The four slots of an area call.
struct AreaCallSlots {
    KZAreaEvent event{};
    KZRect rect{};
    std::array<uint8_t, 32> name{};
    int32_t word = 0;
    std::array<Ref32<void>, 4> slots{};

    AreaCallSlots(std::string_view areaName, int16_t width, int16_t height) {
        rect = {10, 20, static_cast<int16_t>(10 + height), static_cast<int16_t>(20 + width)};
        name[0] = static_cast<uint8_t>(areaName.size());
        std::copy(areaName.begin(), areaName.end(), name.begin() + 1);
        slots = {Ref32<void>(&event), Ref32<void>(&rect), Ref32<void>(name.data()),
                 Ref32<void>(&word)};
    }
    uint32_t Params() { return static_cast<uint32_t>(Ref32<void>(slots.data()).Value()); }
};

class ChartAreas : public ChartPackage {
protected:
    void Send(AreaCallSlots& area, int16_t what, int32_t when = 5, int16_t modifiers = 1) {
        area.event = KZAreaEvent{};
        area.event.what = what;
        area.event.when = when;
        area.event.modifiers = modifiers;
        int32_t result = 0;
        ChartPackageEntry(kAreaRoutine, area.Params(), &slot, &result);
    }
    ChartDocument* DocumentOf(const AreaCallSlots& area) {
        return DocumentFromReference(*globals, area.word);
    }
    int32_t AskForLink(int32_t source, std::string_view name) {
        KZHotLinkRequest request{};
        request.kind = "PICT"_code;
        request.name[0] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), request.name + 1);
        int32_t result = Ref32<void>(&request).Value();
        ChartPackageEntry(KZPackSubscriberLinkData, static_cast<uint32_t>(source), &slot, &result);
        return result;
    }
};

TEST_F(ChartAreas, AnAreaHasADocumentFromItsLoadToItsRelease) {
    AreaCallSlots unnamed("", 400, 300);
    Send(unnamed, KZAreaInitialise);
    EXPECT_EQ(unnamed.word, 0);

    AreaCallSlots area("Sales", 400, 300);
    const size_t open = globals->documentList.size();
    Send(area, KZAreaInitialise);
    ChartDocument* document = DocumentOf(area);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->name, "Sales");
    EXPECT_EQ(document->tableNumber, 5);
    EXPECT_EQ(document->hostKind, HostKind::Host);
    EXPECT_EQ(globals->documentList.size(), open + 1);

    Send(area, KZAreaSizeQuery);
    EXPECT_EQ(area.event.modifiers, KZAreaSizeAnswer);
    EXPECT_EQ(area.event.message & 0xFFFF, 150);
    EXPECT_EQ(area.event.message >> 16, 300);

    Send(area, KZAreaRelease);
    EXPECT_EQ(area.word, 0);
    EXPECT_EQ(globals->documentList.size(), open);

    // A word that names no open document is not followed.
    area.word = Ref32<void>(&area).Value();
    Send(area, KZAreaSizeQuery);
    EXPECT_EQ(area.event.modifiers, 1);
}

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
    EXPECT_EQ(AskForLink(Ref32<void>(&area).Value(), "Totals"), 0);
    EXPECT_EQ(AskForLink(area.word, "Totals"), -1);
    Send(area, KZAreaRelease);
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
    engine.duringMethod = [&] {
        AskForLink(second.word, "Totals");
        seenInside = globals->currentDocument;
    };
    Arguments command;
    command.reference = first.word;
    Run(12, command);
    EXPECT_EQ(seenInside, outer);
    EXPECT_EQ(globals->currentDocument, outer);
}

}  // namespace
}  // namespace kz::chart
