// The chart package started on a fake engine, with the arguments of its commands.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "chart/commands/command_table.h"
#include "chart/document/documents.h"
#include "chart/package/package_entry.h"
#include "chart_engine_fake.h"

namespace kz::chart {

// The arguments of one command call: slots to a reference and a string, the rest null.
struct Arguments {
    int32_t reference = kTemplateDocumentReference;
    std::array<uint8_t, 256> text{};
    std::array<Ref32<void>, 12> slots{};  // as many as the longest declaration this fixture runs
    int32_t result = 0;

    Arguments() {
        slots[0] = Ref32<void>(&reference);
        slots[1] = Ref32<void>(text.data());
    }
    // A string in the first slot, for the commands that take or answer one there.
    void TextFirst(std::string_view value) {
        text[0] = static_cast<uint8_t>(value.size());
        std::copy(value.begin(), value.end(), text.begin() + 1);
        slots[0] = Ref32<void>(text.data());
    }
    std::string Text() const { return std::string(text.begin() + 1, text.begin() + 1 + text[0]); }
    uint32_t Params() { return static_cast<uint32_t>(Ref32<void>(slots.data()).Value()); }
};

// The package started for each test of a fixture over `Base`, and ended after it.
template <typename Base = ::testing::Test>
class ChartPackageOver : public Base {
protected:
    void SetUp() override {
        int32_t result = 0;
        ChartPackageEntry(KZPackInit, 0, &slot, &result);
        globals = CurrentGlobals();
        ASSERT_NE(globals, nullptr);
        ASSERT_EQ(globals->ready, 1);
    }
    void TearDown() override {
        int32_t result = 0;
        ChartPackageEntry(KZPackQuit, 0, &slot, &result);
    }

    void Run(int32_t command, Arguments& arguments) {
        ChartPackageEntry(command, arguments.Params(), &slot, &arguments.result);
    }
    int32_t LastError() {
        Arguments arguments;
        arguments.TextFirst("");
        Run(kGetLastErrorCommand, arguments);
        return arguments.result;
    }
    int32_t ReferenceOf(ChartDocument& document) { return ReferenceOfDocument(*globals, document); }

    FakeEngine engine;
    FakeEngineScope scope{engine};
    int32_t slot = 0;
    ChartGlobals* globals = nullptr;
};
using ChartPackage = ChartPackageOver<>;

}  // namespace kz::chart
