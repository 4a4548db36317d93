// A display of a test's own: a virtual X server, a program of the engine on it, and a user played
// by xdotool. The screenshots are left in $KZ_SCREENSHOTS, or the scratch folder.
//
// A fixture derives from VirtualDisplayTest, whose SetUp skips the test without Xvfb and fails it
// without the other tools; it then starts its program with StartProgram and waits for the lines
// that the program prints.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/graphics/surface.h"

namespace kz::test {

// A child process, ended when this ends, whose standard output can be read by lines.
class Child {
public:
    Child(const std::vector<std::string>& arguments,
          const std::vector<std::string>& extraEnvironment);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // The next line that begins with the prefix; empty when none comes in time.
    std::string WaitForLine(const std::string& prefix);
    // The exit status, or -1 when it does not end in time.
    int WaitForExit();
    // Asks the child to end, as Ctrl+C in a terminal does, and answers as WaitForExit.
    int Terminate();
    std::string Transcript() const;

private:
    int pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
    std::string pending_;
    std::vector<std::string> seen_;
};

bool OnPath(const std::string& program);
// For a shell.
std::string Quoted(const std::string& text);
// The point written as "H V" after the first `words` words of a line that a program printed.
Point PointAfter(const std::string& line, size_t words);

class VirtualDisplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program of the build's program folder, on the display, with the arguments given.
    void StartProgram(const std::string& name, const std::vector<std::string>& arguments = {});
    // Learns where the host window with that title lies on the screen, and its size.
    void FindHostWindow(const std::string& title);

    enum class Status { MustSucceed, MayFail };
    // Runs a command on the display and answers what it printed.
    std::string Run(const std::string& command, Status status = Status::MustSucceed);

    // xdotool takes screen coordinates; these are the layer's global ones.
    std::string At(Point global) const;
    void Click(Point global, int times = 1);
    void Drag(Point from, Point by);
    void Keys(const std::string& keys);

    // What the display shows, read with xwd: the image tools cost a loaded machine a second or
    // more a call, and a walk takes hundreds of pictures. Empty when the display cannot be read.
    Image Capture();
    // Keeps the picture as NAME.png among the screenshots and answers the path.
    static std::string Keep(const Image& picture, const std::string& name);
    // Captures the display and keeps it as screen_NAME.png.
    std::string Screenshot(const std::string& name);
    // As RRGGBB.
    std::string PixelOf(const std::string& screenshot, Point global);
    std::string PixelOf(const Image& picture, Point global) const;

    struct Sight {
        Point global;
        std::string colour;  // as RRGGBB
        std::string what;
    };
    // The program reports an action before the screen shows it, and the host presents it when the
    // program next waits, so screenshots are taken until every pixel is as expected or patience
    // runs out. Answers the last screenshot.
    std::string ScreenshotShowing(const std::string& name, const std::vector<Sight>& sights);
    // What the host's clipboard holds once it holds `expected`, or after patience runs out.
    std::string ClipboardOnceItHolds(const std::string& expected);
    // Waits for the program to print the line.
    std::string Expect(const std::string& line);

    int serverReady = -1;
    std::unique_ptr<Child> server;
    std::unique_ptr<Child> trial;
    std::string display;
    Point hostOrigin;
    Point hostSize;  // its width in h, its height in v

private:
    void StartServer();
};

}  // namespace kz::test
