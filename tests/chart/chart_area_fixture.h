// Chart areas as their host calls them: the four slots of an area call, and events sent through
// the package entry.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "chart/package/area_events.h"
#include "chart_package_fixture.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {

// The four slots of an area call, for an area at (10, 20) of its window.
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

// The form's table has one field, a picture field of the name given, whose value the record
// keeps as the engine does: it takes the handle it is given.
struct PictureField {
    static constexpr int32_t kPictureFieldType = 3;
    std::string_view name;
    OwnedHandle value{toolbox::NewHandle(0)};
    int stores = 0;

    void Answer(FakeEngine& engine) {
        engine.answer = [this](int32_t selector, EntryParamBlock& block) {
            if (selector == KZEpCountFields) block.number1 = 1;
            if (selector == KZEpGetFieldProperties) {
                block.number1 = kPictureFieldType;
                block.name.text[0] = static_cast<uint8_t>(name.size());
                std::copy(name.begin(), name.end(), block.name.text + 1);
            }
            if (selector == KZEpGetFieldValue) {
                block.valueHandle = Ref32<void>(static_cast<void*>(value.get()));
            }
            if (selector == KZEpSetFieldValue) {
                ++stores;
                value.reset(static_cast<Handle>(block.valueHandle.Get()));
            }
        };
    }
};

template <typename Base = ::testing::Test>
class ChartAreasOver : public ChartPackageOver<Base> {
protected:
    void Send(AreaCallSlots& area, int16_t what, int32_t when = 5, int16_t modifiers = 1) {
        Event(area, {.what = what, .when = when, .modifiers = modifiers});
    }
    void Event(AreaCallSlots& area, KZAreaEvent event) {
        area.event = event;
        int32_t result = 0;
        ChartPackageEntry(kAreaRoutine, area.Params(), &this->slot, &result);
    }
    ChartDocument* DocumentOf(const AreaCallSlots& area) {
        return DocumentFromReference(*this->globals, area.word);
    }
};

}  // namespace kz::chart
