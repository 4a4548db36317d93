// A form with an object of every kind and every display type, drawn in each of the four looks and
// written as a PNG for people to look at. The test checks that every object drew something inside
// the area it may reach, and nothing outside the objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "db/files/opening_hooks.h"
#include "forms/drawing/form_drawing.h"
#include "platform/host/png_file.h"
#include "sample_form.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "ui/toolkit/drawing/emboss.h"

namespace kz {
namespace {

using test::SampleForm;

TEST(FormSheet, EveryObjectDrawsInEveryLook) {
    test::UseProgramResources();
    const SampleForm form;
    for (int look = 1; look <= 4; ++look) {
        SelectCurrentLook(static_cast<uint8_t>(look - 1));
        const auto world = test::SelectNewWorld(SampleForm::kBounds);
        PaintLookBackground(SampleForm::kBounds, nullptr);
        const std::optional<Image> background = Image::CopyOf(world->surface, SampleForm::kBounds);
        form.Draw();

        Region reach;
        for (Handle handle = form.First(); handle != nullptr; handle = ObjectOf(handle).next) {
            const FormObject& object = ObjectOf(handle);
            const Rect area = object.rect.Inset(-4, -4);
            reach |= Region(Rect(area.top, area.left, area.bottom + 1, area.right + 1));
            if (!SampleForm::ShouldShow(object, look)) continue;
            const std::optional<Image> before = Image::CopyOf(*background, area);
            const std::optional<Image> after = Image::CopyOf(world->surface, area);
            EXPECT_GT(test::CountDifferences(*before, *after), 0)
                << "look " << look << ": blank object of kind " << int(object.kind) << " at "
                << object.rect.top << "," << object.rect.left;
        }
        int strays = 0;
        const Rect& sheet = SampleForm::kBounds;
        for (int16_t v = sheet.top; v < sheet.bottom; ++v) {
            for (int16_t h = sheet.left; h < sheet.right; ++h) {
                if (reach.Contains({v, h})) continue;
                if (world->surface.ColorAt({v, h}) != background->ColorAt({v, h})) ++strays;
            }
        }
        EXPECT_EQ(strays, 0) << "look " << look;

        const char* folder = std::getenv("KZ_SCREENSHOTS");
        const std::filesystem::path path =
            (folder != nullptr ? std::filesystem::path(folder) : test::ScratchFolder()) /
            ("form_look" + std::to_string(look) + ".png");
        EXPECT_TRUE(host::SavePng(world->surface, path.string())) << path;
    }
}

}  // namespace
}  // namespace kz
