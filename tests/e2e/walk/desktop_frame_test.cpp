// The frame a user meets on the desktop after serving browsers without a display, with the same
// settings: the run that had no screen must leave the frame's place to the runs that had one, and
// a run that had one keeps it.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "walk_sample.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

class DesktopFrame : public VirtualDisplayTest {};

TEST_F(DesktopFrame, OnlyARunThatShowedTheFrameKeepsItsPlace) {
    const WalkSample sample = CompileTheSample();
    ASSERT_FALSE(sample.structure.empty());

    {
        const auto headless = OpenTheSample(sample, {"DISPLAY=", "WAYLAND_DISPLAY="});
        ASSERT_TRUE(headless->Started());
        const std::string answered =
            "curl -s -o /dev/null -m 5 http://127.0.0.1:" + std::to_string(sample.port) +
            "/KZBlank";
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (std::system(answered.c_str()) != 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the server never answered";
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_EQ(headless->Terminate(), 0);
    }

    trial = OpenTheSample(sample, {"DISPLAY=" + display});
    ASSERT_TRUE(trial->Started());
    FindHostWindow("KZ");
    const int width = hostSize.h, height = hostSize.v;
    // The display is 1280 by 900; the frame leaves room for a window manager's decorations only.
    EXPECT_GE(width, 1200);
    EXPECT_GE(height, 820);
    Screenshot("frame_after_a_run_without_a_display");
    EXPECT_EQ(trial->Terminate(), 0);

    // The run that showed the frame keeps its place: left, top, right, bottom on the screen.
    std::ostringstream kept;
    kept << std::ifstream(sample.home / "WIN.INI").rdbuf();
    const std::string place =
        "MDI=" + std::to_string(hostOrigin.h) + " " + std::to_string(hostOrigin.v) + " " +
        std::to_string(hostOrigin.h + width) + " " + std::to_string(hostOrigin.v + height);
    EXPECT_NE(kept.str().find(place), std::string::npos) << kept.str();
}

}  // namespace
}  // namespace kz::test
