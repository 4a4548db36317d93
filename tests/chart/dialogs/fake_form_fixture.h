// The chart package on a fake engine whose forms a scripted user works (fake_form.h), with the
// template document to open the dialogs over.
#pragma once

#include "chart/chart_package_fixture.h"
#include "chart/dialogs/fake_form.h"
#include "support/program_resources.h"

namespace kz::chart::test {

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
    FakeForm form;
    ChartDocument* document = nullptr;
};

}  // namespace kz::chart::test
