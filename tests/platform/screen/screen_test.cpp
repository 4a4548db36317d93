// The layer on a real display: a virtual X server of the test's own, the trial program on it, and
// a user played by xdotool. The screenshots are left in $KZ_SCREENSHOTS, or the scratch folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/font.h"
#include "support/test_folders.h"

extern char** environ;

namespace kz::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kPatience = 20s;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A child process, ended when this ends, whose standard output can be read by lines.
class Child {
public:
    Child(const std::vector<std::string>& arguments,
          const std::vector<std::string>& extraEnvironment) {
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment = extraEnvironment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            environment.push_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        output_ = output[0];
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }

    // The next line that begins with the prefix; empty when none comes in time.
    std::string WaitForLine(const std::string& prefix) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (true) {
            for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                seen_.push_back(line);
                if (line.starts_with(prefix)) return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) return {};
            pollfd readable{.fd = output_, .events = POLLIN};
            if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) return {};
            char buffer[4096];
            const ssize_t count = read(output_, buffer, sizeof buffer);
            if (count <= 0) return {};
            pending_.append(buffer, static_cast<size_t>(count));
        }
    }

    // The exit status, or -1 when it does not end in time.
    int WaitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    std::string Transcript() const {
        std::string all;
        for (const std::string& line : seen_) all += line + "\n";
        return all;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
    std::string pending_;
    std::vector<std::string> seen_;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char character : text)
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    return quoted + "'";
}

class ScreenTrial : public testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed, so there is no display to test on";
        for (const char* tool : {"xdotool", "import", "convert", "xclip"}) {
            ASSERT_TRUE(OnPath(tool)) << tool << " is missing; scripts/packages.txt lists it";
        }
        StartServer();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        StartTrial();
    }

    void StartServer() {
        // The server writes its display number to the end that it inherits, once it is ready.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(fcntl(ready[0], F_SETFD, FD_CLOEXEC), 0);
        server = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                     "1280x900x24", "-nolisten", "tcp"},
            std::vector<std::string>{});
        close(ready[1]);
        // It writes the newline apart, so the pipe stays open for as long as the server runs.
        serverReady = ready[0];
        std::string number;
        for (char character = 0; character != '\n';) {
            pollfd readable{.fd = serverReady, .events = POLLIN};
            if (poll(&readable, 1, 10'000) <= 0 || read(serverReady, &character, 1) != 1) return;
            number += character;
        }
        display = ":" + std::to_string(std::atoi(number.c_str()));
    }

    void TearDown() override {
        trial.reset();
        server.reset();
        if (serverReady >= 0) close(serverReady);
    }

    void StartTrial() {
        // The system's message bus library keeps a buffer to the end, which is not ours to free.
        const fs::path suppressions = ScratchFolder() / "leaks.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        trial = std::make_unique<Child>(
            std::vector<std::string>{(ProgramFolder() / "screen_trial").string()},
            std::vector<std::string>{"DISPLAY=" + display,
                                     "LSAN_OPTIONS=suppressions=" + suppressions.string()});
        ASSERT_TRUE(trial->Started());
        for (const char* prefix : {"title File", "title Edit"}) {
            ASSERT_FALSE(trial->WaitForLine(prefix).empty()) << trial->Transcript();
        }
        std::istringstream paint(trial->WaitForLine("title Paint").substr(12));
        paint >> paintTitle.h >> paintTitle.v;
        std::istringstream field(trial->WaitForLine("field ").substr(6));
        field >> fieldOrigin.h >> fieldOrigin.v;
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();

        std::istringstream geometry(
            Run("xdotool search --sync --name 'Screen trial' "
                "getwindowgeometry --shell"));
        for (std::string line; std::getline(geometry, line);) {
            if (line.starts_with("X="))
                hostOrigin.h = static_cast<int16_t>(std::stoi(line.substr(2)));
            if (line.starts_with("Y="))
                hostOrigin.v = static_cast<int16_t>(std::stoi(line.substr(2)));
        }
    }

    enum class Status { MustSucceed, MayFail };

    // Runs a command on the display and answers what it printed.
    std::string Run(const std::string& command, Status status = Status::MustSucceed) {
        // The tools read and write text in the locale's encoding, which must be UTF-8.
        const std::string line = "DISPLAY=" + display + " LC_ALL=C.UTF-8 " + command;
        std::string output;
        if (FILE* pipe = popen(line.c_str(), "r")) {
            char buffer[512];
            while (size_t count = fread(buffer, 1, sizeof buffer, pipe))
                output.append(buffer, count);
            const int exit = pclose(pipe);
            if (status == Status::MustSucceed) {
                EXPECT_EQ(exit, 0) << line;
            }
        }
        return output;
    }

    // xdotool takes screen coordinates; these are the layer's global ones.
    std::string At(Point global) const {
        return std::to_string(hostOrigin.h + global.h) + " " +
               std::to_string(hostOrigin.v + global.v);
    }
    void Click(Point global, int times = 1) {
        Run("xdotool mousemove " + At(global) + " click --repeat " + std::to_string(times) +
            " --delay 80 1");
    }
    void Drag(Point from, Point by) {
        std::string script = "xdotool mousemove " + At(from) + " mousedown 1";
        for (int step = 1; step <= 10; ++step) {
            script += " mousemove " + At(from + Point(by.v * step / 10, by.h * step / 10)) +
                      " sleep 0.03";
        }
        Run(script + " mouseup 1");
    }
    void Keys(const std::string& keys) { Run("xdotool key --delay 40 " + keys); }

    std::string Screenshot(const std::string& name) {
        const char* folder = std::getenv("KZ_SCREENSHOTS");
        const fs::path path = fs::path(folder != nullptr ? folder : ScratchFolder().string()) /
                              ("screen_" + name + ".png");
        Run("import -window root " + Quoted(path.string()));
        return path.string();
    }
    // As RRGGBB.
    std::string PixelOf(const std::string& screenshot, Point global) {
        const std::string at =
            std::to_string(hostOrigin.h + global.h) + "," + std::to_string(hostOrigin.v + global.v);
        return Run("convert " + Quoted(screenshot) + " -format '%[hex:u.p{" + at + "}]' info:");
    }

    struct Sight {
        Point global;
        std::string colour;  // as RRGGBB
        std::string what;
    };
    // The trial reports an action before the screen shows it, and the host presents it when the
    // trial next waits, so screenshots are taken until every pixel is as expected or patience runs
    // out. Answers the last screenshot.
    std::string ScreenshotShowing(const std::string& name, const std::vector<Sight>& sights) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (true) {
            const std::string screenshot = Screenshot(name);
            const bool shown = std::ranges::all_of(sights, [&](const Sight& sight) {
                return PixelOf(screenshot, sight.global) == sight.colour;
            });
            if (shown || std::chrono::steady_clock::now() >= deadline) {
                for (const Sight& sight : sights)
                    EXPECT_EQ(PixelOf(screenshot, sight.global), sight.colour) << sight.what;
                return screenshot;
            }
            std::this_thread::sleep_for(100ms);
        }
    }

    // What the host's clipboard holds once it holds `expected`, or after patience runs out: the
    // owner of the selection may take it a moment after the tool or the trial says it did.
    std::string ClipboardOnceItHolds(const std::string& expected) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (true) {
            std::string text = Run("xclip -o -selection clipboard", Status::MayFail);
            if (text == expected || std::chrono::steady_clock::now() >= deadline) return text;
            std::this_thread::sleep_for(100ms);
        }
    }

    std::string Expect(const std::string& line) {
        const std::string seen = trial->WaitForLine(line);
        EXPECT_EQ(seen, line) << trial->Transcript();
        return seen;
    }

    int serverReady = -1;
    std::unique_ptr<Child> server;
    std::unique_ptr<Child> trial;
    std::string display;
    Point hostOrigin;
    Point paintTitle;
    Point fieldOrigin;
};

TEST_F(ScreenTrial, WindowsMenusAndTextWorkWithARealMouseAndKeyboard) {
    ScreenshotShowing("start", {{{100, 100}, "E04040", "the back window's paint"},
                                {{250, 400}, "FFFFFF", "the front window over the back one"}});

    // Dragging a window brings it to the front, and what it leaves is drawn again.
    Drag({69, 200}, {250, 200});
    Expect("window Back 260 330");
    ScreenshotShowing("back_in_front", {{{100, 100}, "D5DAE1", "the desktop where it was"},
                                        {{250, 400}, "FFFFFF", "the other window where it was"},
                                        {{355, 600}, "E04040", "the back window, moved"}});
    Drag({169, 500}, {0, 250});
    Expect("window Front 550 180");
    ScreenshotShowing("front_again", {{{250, 400}, "D5DAE1", "the desktop where it was"},
                                      {{355, 600}, "FFFFFF", "the front window, moved"},
                                      {{500, 400}, "E04040", "the back window, uncovered"}});

    // A menu item by mouse, another by its shortcut, Control standing for Command.
    Click(paintTitle);
    Click({paintTitle.v + 26, paintTitle.h + 30});
    Expect("command Paint Blue");
    ScreenshotShowing("blue", {{{500, 400}, "3060D0", "painted blue"}});
    Keys("ctrl+g");
    Expect("command Paint Green");
    ScreenshotShowing("green", {{{500, 400}, "30A050", "painted green"}});

    // Only what the drawing calls changed reaches the host window: pixels changed behind their back
    // stay unseen, while nothing there changes.
    Keys("ctrl+k");
    Expect("command Paint Unseen");
    const Sight unseenDesktop{{110, 810}, "D5DAE1", "the desktop, changed behind its back"};
    ScreenshotShowing("unseen", {{{345, 275}, "FFFF00", "the square drawn"}, unseenDesktop});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(PixelOf(Screenshot("still_unseen"), unseenDesktop.global), unseenDesktop.colour)
        << unseenDesktop.what;

    // Typing, with an accented letter; a word selected by a double click, copied and pasted.
    const Point field = fieldOrigin + Point(0, 250);
    Click(field + Point(5, 5));
    Expect("text  0 0");
    Run("xdotool type --delay 40 " + Quoted("Hello wörld"));
    Expect("text Hello wörld 11 11");
    const TextMeasurer measurer({.font = kSystemFont, .size = 13});
    Click(field + Point(7, measurer.Width("Hello w\x9A")), 2);
    Expect("text Hello wörld 6 11");
    Screenshot("word_selected");
    Keys("ctrl+c");
    Expect("command Edit Copy");
    EXPECT_EQ(ClipboardOnceItHolds("wörld"), "wörld") << "on the host's clipboard";
    Keys("End space ctrl+v");
    Expect("text Hello wörld wörld 17 17");
    Screenshot("pasted");

    // Text that another program put on the clipboard.
    Run("sh -c " + Quoted("printf 'from the host' | xclip -i -selection clipboard >/dev/null"));
    ASSERT_EQ(ClipboardOnceItHolds("from the host"), "from the host") << "xclip took the clipboard";
    Keys("shift+Home ctrl+v");
    Expect("text from the host 13 13");
    Screenshot("from_host");

    Keys("ctrl+q");
    Expect("command File Quit");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
