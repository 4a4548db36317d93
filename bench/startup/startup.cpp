// Starts the release program on an application and watches its window on a display of its own
// (Xvfb), against the limits that a user's start must keep:
//
//   startup.mapped   until the X server maps the program's window;
//   startup.window   until the window shows what it keeps showing, the menu bar's strip aside: the
//                    desktop and the application's first window, drawn;
//   startup.menus    the same with the menu bar, whose redraw waits until no change to it has
//                    been asked for during a quarter of a second;
//
// each with the program's peak resident memory once it has kept still. The application is the
// sample by default, or the folder given as the argument. The first start, which makes the data
// file and may fill it, is not timed.
//
//   usage: startup_bench [APPLICATION_FOLDER]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmark.h"

namespace kz::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRounds = 7;
constexpr double kTimeLimit = 0.3;
constexpr uint64_t kMemoryLimit = 64 << 20;
constexpr auto kPatience = std::chrono::seconds(60);
// The program has finished starting once its window has shown the same for this long. Its memory
// is read then.
constexpr double kSettlingSeconds = 1.5;
// The strip at the top of the frame that the menu bar takes.
constexpr int kMenuBarHeight = 20;
constexpr uint64_t kDigestStart = 1469598103934665603ull;
constexpr uint64_t kDigestPrime = 1099511628211ull;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "startup: %s\n", why.c_str());
    std::exit(1);
}

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// Children that run, so that no way out of the program leaves one behind. Never destroyed: the
// handler that stops them at exit is installed before the first child starts, and runs only after
// a static object made later is gone.
std::vector<pid_t>& Children() {
    static auto* const children = new std::vector<pid_t>;
    return *children;
}

int Stop(pid_t pid, int signal) {
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    std::erase(Children(), pid);
    return status;
}

void StopChildren() {
    while (!Children().empty()) Stop(Children().back(), SIGKILL);
}

// Runs a program with its standard output and error in a file of the scratch folder.
pid_t Launch(const std::vector<std::string>& arguments, const std::string& display,
             const std::string& outputName) {
    const std::string output = (ScratchFolder() / outputName).string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(126);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Children().push_back(pid);
    return pid;
}

// A server of our own, which picks a free display itself and says which once it is ready.
std::string StartXvfb() {
    int ready[2];
    if (pipe(ready) != 0) Fail("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
               "tcp", "-br", static_cast<char*>(nullptr));
        _exit(127);
    }
    Children().push_back(pid);
    close(ready[1]);
    std::string number;
    char character;
    while (read(ready[0], &character, 1) == 1 && character != '\n') number += character;
    close(ready[0]);
    if (number.empty()) Fail("Xvfb did not start; it is in the package xvfb");
    return ":" + number;
}

// Errors about windows that have gone since they were mapped are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// From the kernel's account of the process.
uint64_t PeakResidentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// Seconds of processor time, user and system, that the process has used.
double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; fields 14 and 15 of the line follow it.
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::vector<std::string> fields;
    for (size_t at = end + 2; at < text.size();) {
        const size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    if (fields.size() < 13) return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The display, listened to for the windows that are mapped on it.
class WatchedDisplay {
public:
    // Digests of what a window shows, from rows across its height: all of them, and those below
    // the menu bar's strip.
    struct Look {
        uint64_t all = 0;
        uint64_t belowMenuBar = 0;
    };

    explicit WatchedDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        if (display_ == nullptr) Fail("cannot open the display " + name);
        XSetErrorHandler(IgnoreErrors);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~WatchedDisplay() { XCloseDisplay(display_); }
    WatchedDisplay(const WatchedDisplay&) = delete;
    WatchedDisplay& operator=(const WatchedDisplay&) = delete;

    // Forgets the windows mapped so far.
    void Drain() {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    // The next top-level window that is mapped; none when the program ends first or the deadline
    // passes.
    std::optional<Window> AwaitMap(Clock::time_point deadline, pid_t program) {
        while (Clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return event.xmap.window;
            }
            if (waitpid(program, nullptr, WNOHANG) != 0) return std::nullopt;
            pollfd wait{.fd = ConnectionNumber(display_), .events = POLLIN, .revents = 0};
            poll(&wait, 1, 10);
        }
        return std::nullopt;
    }

    // Zeroes when the window cannot be read.
    Look Read(Window window) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
        constexpr int kRows = 32;
        Look look{.all = kDigestStart, .belowMenuBar = kDigestStart};
        for (int row = 0; row < kRows; ++row) {
            const int y = attributes.height * (2 * row + 1) / (2 * kRows);
            XImage* image =
                XGetImage(display_, window, 0, y, static_cast<unsigned>(attributes.width), 1,
                          AllPlanes, ZPixmap);
            if (image == nullptr) return {};
            for (int x = 0; x < attributes.width; ++x) {
                const uint64_t pixel = XGetPixel(image, x, 0) & 0xFFFFFF;
                look.all = (look.all ^ pixel) * kDigestPrime;
                if (y >= kMenuBarHeight)
                    look.belowMenuBar = (look.belowMenuBar ^ pixel) * kDigestPrime;
            }
            XDestroyImage(image);
        }
        return look;
    }

private:
    Display* display_;
};

struct Start {
    double mapped = 0;
    double window = 0;
    double menus = 0;
    uint64_t peakBytes = 0;
};

// One start of the program, ended with SIGTERM once it has kept still.
Start TimeOneStart(WatchedDisplay& watched, const std::string& display, const fs::path& structure,
                   int round) {
    watched.Drain();
    const std::string output = "run" + std::to_string(round) + ".txt";
    const Clock::time_point start = Clock::now();
    const pid_t pid =
        Launch({(ProgramFolder() / "KZ").string(), structure.string()}, display, output);
    const std::optional<Window> window = watched.AwaitMap(start + kPatience, pid);
    if (!window) Fail("the program showed no window; see " + output);
    Start measured{.mapped = SecondsSince(start)};
    // Each moment is the last change before the window kept still for the settling time.
    WatchedDisplay::Look look = watched.Read(*window);
    measured.window = measured.menus = measured.mapped;
    while (SecondsSince(start) - measured.menus < kSettlingSeconds) {
        if (SecondsSince(start) > 60) Fail("the program's window did not keep still");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const WatchedDisplay::Look now = watched.Read(*window);
        if (now.belowMenuBar != look.belowMenuBar) measured.window = SecondsSince(start);
        if (now.all != look.all) measured.menus = SecondsSince(start);
        look = now;
    }
    measured.peakBytes = PeakResidentBytes(pid);
    const int status = Stop(pid, SIGTERM);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("SIGTERM did not end the program normally; see " + output);
    return measured;
}

// The first start makes the data file, and the application's start-up method may fill it: that
// run goes on until it has used no processor time for a while.
void StartOnceUntilIdle(const std::string& display, const fs::path& structure) {
    const pid_t pid =
        Launch({(ProgramFolder() / "KZ").string(), structure.string()}, display, "first.txt");
    const Clock::time_point start = Clock::now();
    double before = -1;
    while (SecondsSince(start) < 300) {
        std::this_thread::sleep_for(milliseconds(500));
        if (waitpid(pid, nullptr, WNOHANG) != 0) Fail("the first start ended; see first.txt");
        const double used = ProcessorSeconds(pid);
        if (used - before < 0.02) break;
        before = used;
    }
    Stop(pid, SIGTERM);
}

fs::path Compile(const fs::path& application) {
    const fs::path structure = ScratchFolder() / "app" / (application.filename().string() + ".KZB");
    fs::create_directories(structure.parent_path());
    const pid_t pid = Launch({(ProgramFolder() / "kzbuild").string(), "application",
                              application.string(), structure.string()},
                             "", "kzbuild.txt");
    int status = 0;
    waitpid(pid, &status, 0);
    std::erase(Children(), pid);
    if (status != 0) Fail("kzbuild could not compile " + application.string());
    return structure;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace
}  // namespace kz::bench

int main(int argc, char** argv) {
    using namespace kz::bench;
    const fs::path application =
        argc > 1 ? fs::absolute(argv[1]) : fs::path(KZ_SOURCE_FOLDER) / "examples/orders";
    std::atexit(StopChildren);
    const fs::path structure = Compile(application);
    const std::string display = StartXvfb();
    WatchedDisplay watched(display);
    StartOnceUntilIdle(display, structure);

    std::vector<double> mapped;
    std::vector<double> window;
    std::vector<double> menus;
    uint64_t peak = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Start start = TimeOneStart(watched, display, structure, round);
        mapped.push_back(start.mapped);
        window.push_back(start.window);
        menus.push_back(start.menus);
        peak = std::max(peak, start.peakBytes);
    }
    ReportAgainstLimits("startup.mapped", "KZ", Median(mapped), peak, kTimeLimit, kMemoryLimit);
    ReportAgainstLimits("startup.window", "KZ", Median(window), peak, kTimeLimit, kMemoryLimit);
    ReportAgainstLimits("startup.menus", "KZ", Median(menus), peak, kTimeLimit, kMemoryLimit);
    return 0;
}
