// Quitting on a real display while a chart window shows a changed chart: the user clears the
// chart of the sample's invoices and ends the program as closing its window does; the chart asks
// whether to keep its changes, without a Cancel, and Save writes it where the user types, before
// the program ends. Screenshots at each step. With the structure's menus in use, which the chart
// window hides, the program's Quit key, the host window's close box and the host's signal each
// end the program from the chart window, and each asks first.
#include <filesystem>
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

// Sends the window the host's request to close, as a window manager's close box does.
constexpr const char* kCloseRequest = R"(
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("sent", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("kind", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
message = Message(type=33, display=display, window=window, format=32,
                  kind=x.XInternAtom(display, b"WM_PROTOCOLS", 0))
message.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(message))
x.XFlush(display)
)";

class ChartQuitOnScreen : public VirtualDisplayTest {
protected:
    // A dialog's window takes a moment to come up.
    void Settle() { Run("sleep 1"); }

    // Starts the trial and changes its chart; answers the trial's process number.
    std::string OpenChangedChart(const std::vector<std::string>& arguments) {
        StartProgram("chart_quit_trial", arguments);
        const std::string pid = trial->WaitForLine("pid ");
        const Point chart = PointAfter(trial->WaitForLine("chart "), 1);
        EXPECT_EQ(trial->WaitForLine("ready"), "ready") << trial->Transcript();
        FindHostWindow("KZ");
        if (IsSkipped() || HasFailure()) return {};
        Click(chart);
        Keys("ctrl+a");
        Keys("BackSpace");
        EXPECT_EQ(trial->WaitForLine("modified"), "modified") << trial->Transcript();
        return pid.size() > 4 ? pid.substr(4) : std::string();
    }

    // The save question came up, without a Cancel; answers where its button lies.
    Point QuestionButton(const std::string& button) {
        const Point place = PointAfter(trial->WaitForLine("place " + button + " "), 2);
        EXPECT_EQ(trial->WaitForLine("cancel "), "cancel off") << trial->Transcript();
        EXPECT_EQ(trial->WaitForLine("front "), "front ct_SaveChanges") << trial->Transcript();
        Settle();
        return place;
    }
};

TEST_F(ChartQuitOnScreen, TheProgramQuitsFromAChartWindowThatHidesItsMenus) {
    const struct {
        const char* name;
        const char* how;  // "key", "close" or "signal"
    } ways[] = {{"quit_key", "key"}, {"close_box", "close"}, {"signal", "signal"}};
    const bool canClose = OnPath("python3");
    for (const auto& [name, how] : ways) {
        SCOPED_TRACE(name);
        if (std::string(how) == "close" && !canClose) continue;
        const std::string pid = OpenChangedChart({"menus"});
        if (IsSkipped() || HasFatalFailure() || pid.empty()) return;
        Screenshot(std::string("chart_quit_") + name + "_changed");
        if (std::string(how) == "key") Keys("ctrl+q");
        if (std::string(how) == "signal") Run("kill -TERM " + pid);
        if (std::string(how) == "close") {
            const std::string window = Run("xdotool search --name KZ | head -n 1");
            Run("python3 -c " + Quoted(kCloseRequest) + " " + window);
        }
        const Point discard = QuestionButton("vDiscard");
        Screenshot(std::string("chart_quit_") + name + "_question");
        Click(discard);
        EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
    }
}

TEST_F(ChartQuitOnScreen, AChangedChartAsksToBeSavedBeforeTheProgramEnds) {
    StartProgram("chart_quit_trial");
    const std::string pid = trial->WaitForLine("pid ");
    const std::string file = trial->WaitForLine("file ");
    const Point chart = PointAfter(trial->WaitForLine("chart "), 1);
    ASSERT_EQ(trial->WaitForLine("ready"), "ready") << trial->Transcript();
    const size_t space = file.find(' ', 5);
    ASSERT_NE(space, std::string::npos) << file;
    const std::filesystem::path saved = file.substr(5, space - 5);
    const std::string typed = file.substr(space + 1);
    FindHostWindow("KZ");
    if (IsSkipped() || HasFatalFailure()) return;
    Screenshot("chart_quit_start");

    // Everything selected and cleared.
    Click(chart);
    Keys("ctrl+a");
    Keys("BackSpace");
    ASSERT_EQ(trial->WaitForLine("modified"), "modified") << trial->Transcript();
    Screenshot("chart_quit_cleared");

    // The host asks the program to end, as closing its window does.
    Run("kill -TERM " + pid.substr(4));
    const Point save = PointAfter(trial->WaitForLine("place vOk "), 2);
    EXPECT_FALSE(trial->WaitForLine("place vDiscard ").empty()) << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("cancel "), "cancel off") << trial->Transcript();
    ASSERT_EQ(trial->WaitForLine("front "), "front ct_SaveChanges") << trial->Transcript();
    Settle();
    Screenshot("chart_quit_question");

    Click(save);
    Settle();
    Screenshot("chart_quit_save_as");
    Keys("ctrl+a");
    Run("xdotool type --delay 40 " + Quoted(typed));
    Keys("Return");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
    if (std::filesystem::exists(saved)) {
        EXPECT_GT(std::filesystem::file_size(saved), 0u) << saved;
    }
}

}  // namespace
}  // namespace kz::test
