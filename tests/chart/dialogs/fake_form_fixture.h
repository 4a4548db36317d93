// The chart package on a fake engine whose dialog service is a FakeForm, which a test plays as the
// user, with the package's template document to work on.
#pragma once

#include "chart/chart_package_fixture.h"
#include "chart/dialogs/fake_form.h"
#include "chart/draw/coordinates.h"
#include "support/program_resources.h"

namespace kz::chart {

class FakeFormDialogs : public ChartPackage {
protected:
    void SetUp() override {
        kz::test::UseProgramResources();
        ChartPackage::SetUp();
        engine.answer = [this](int32_t selector, EntryParamBlock& block) {
            form.Answer(selector, block);
        };
        document = globals->templateDocument;
    }
    // A page of that many points, shown from its top left corner a pixel to a point.
    void ShowPage(int height, int width) {
        SetOriginPixel(*document, {0, 0});
        document->settings.pageBounds = {0, 0, -height * kUnitsPerPoint, width * kUnitsPerPoint};
        document->drawRect = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    }

    test::FakeForm form;
    ChartDocument* document = nullptr;
};

}  // namespace kz::chart
