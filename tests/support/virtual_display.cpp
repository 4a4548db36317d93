/*
 * Starts a private X server and a program on it as child processes, plays the user through shell
 * tools and reads the screen back as pixels. SetUp must have stored the server's number in
 * `display`, because Run and StartProgram pass it on as DISPLAY. FindHostWindow then fills
 * `hostOrigin`, which At and PixelOf add to the program's coordinates, so it comes before clicks
 * and pixel checks. Results are awaited by polling up to a deadline rather than by fixed sleeps.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/graphics/pixel_format.h"
#include "platform/host/png_file.h"
#include "support/accented_keys.h"
#include "support/test_folders.h"

extern char** environ;

namespace kz::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The limit for one wait on a line, an exit, a picture or the clipboard. The loops return as soon
// as they have their result, so the full time is spent only when something fails to come.
constexpr auto kPatience = 20s;

// An X window dump: a header of big-endian words, the window's name, a colour map, then the
// pixels row by row. Only what a true-colour screen of 24 or 32 bits writes is read.
namespace xwd {
// These are indices of 32-bit words, not byte offsets: kWidth = 4 means bytes 16 to 19. The fixed
// part of the header is kWords * 4 = 100 bytes.
constexpr size_t kHeaderSize = 0, kFormat = 2, kWidth = 4, kHeight = 5, kByteOrder = 7,
                 kBitsPerPixel = 11, kBytesPerLine = 12, kRedMask = 14, kGreenMask = 15,
                 kBlueMask = 16, kColorCount = 19, kWords = 25;
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kLeastSignificantFirst = 0;
// The bytes of one colour map entry. The map lies between the header and the pixels, so it has to
// be skipped even though its colours are not used.
constexpr size_t kColorSize = 12;
}  // namespace xwd

// The caller must have checked that the word lies within the bytes. The cast keeps a char above
// 0x7F from being sign-extended over the bytes already gathered: 00 00 05 00 gives 0x500, which is
// 1280.
uint32_t BigEndianWord(std::string_view bytes, size_t index) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) word = word << 8 | static_cast<uint8_t>(bytes[index * 4 + i]);
    return word;
}

// The eight bits of a channel's mask, moved down to the low byte.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined.
    if (mask == 0) return 0;
    // For example, pixel 0x123456 with mask 0xFF00 leaves 0x3400, which moves down by 8 to 0x34.
    return static_cast<uint8_t>((pixel & mask) >> std::countr_zero(mask));
}

std::optional<Image> DecodeWindowDump(std::string_view bytes) {
    // The words below are read without a check of their own, so the whole fixed header must be
    // there first.
    if (bytes.size() < xwd::kWords * 4) return std::nullopt;
    const auto word = [&](size_t index) { return BigEndianWord(bytes, index); };
    const uint32_t width = word(xwd::kWidth), height = word(xwd::kHeight);
    const uint32_t bytesPerLine = word(xwd::kBytesPerLine);
    // The header size counts the window's name too. The sum is made in 64 bits so that large
    // header values cannot wrap round and pass the size check: a header of 107 bytes with 256
    // colours puts the pixels at 107 + 3072 = 3179.
    const uint64_t start =
        uint64_t{word(xwd::kHeaderSize)} + uint64_t{word(xwd::kColorCount)} * xwd::kColorSize;
    const uint32_t pixelBytes = word(xwd::kBitsPerPixel) / 8;
    // The order matters: the width is bounded before it is multiplied by the pixel size. The bound
    // of 8192 also keeps both sides within the int16_t of the Rect below.
    if (word(xwd::kFormat) != xwd::kZPixmap || (pixelBytes != 3 && pixelBytes != 4) || width == 0 ||
        width > 8192 || height > 8192 || bytesPerLine < width * pixelBytes ||
        start + uint64_t{bytesPerLine} * height > bytes.size()) {
        return std::nullopt;
    }
    // Rect takes top, left, bottom, right, so the height comes before the width.
    std::optional<Image> picture =
        Image::Create(Rect(0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)), 32);
    if (!picture) return std::nullopt;
    PixelFormat format(*picture);
    const bool lowFirst = word(xwd::kByteOrder) == xwd::kLeastSignificantFirst;
    const uint32_t red = word(xwd::kRedMask), green = word(xwd::kGreenMask),
                   blue = word(xwd::kBlueMask);
    // The usual order of the channels is taken as it comes, without asking the masks.
    const bool usual = red == 0xFF0000 && green == 0xFF00 && blue == 0xFF && lowFirst;
    for (uint32_t v = 0; v < height; ++v) {
        const auto* row = reinterpret_cast<const uint8_t*>(bytes.data() + start + v * bytesPerLine);
        uint8_t* out = picture->Row(static_cast<int>(v));
        for (uint32_t h = 0; h < width; ++h) {
            const uint8_t* p = row + h * pixelBytes;
            if (usual) {
                // With the low byte first, memory holds blue, green, red: the bytes 56 34 12 make
                // 0x123456. A fourth byte, if there is one, is ignored.
                const Color color = Color{p[2]} << 16 | Color{p[1]} << 8 | p[0];
                std::memcpy(out + h * 4, &color, 4);
                continue;
            }
            uint32_t pixel = 0;
            // The shift depends on the byte order. Three bytes 12 34 56 with the high byte first
            // are shifted by 16, 8 and 0 and give 0x123456.
            for (uint32_t i = 0; i < pixelBytes; ++i)
                pixel |= uint32_t{p[i]} << (lowFirst ? 8 * i : 8 * (pixelBytes - 1 - i));
            const Color color = Color{Channel(pixel, red)} << 16 |
                                Color{Channel(pixel, green)} << 8 | Channel(pixel, blue);
            StorePixel(out, static_cast<int>(h), 32, format.PixelFor(color));
        }
    }
    return picture;
}

std::filesystem::path ScreenshotFolder() {
    const char* folder = std::getenv("KZ_SCREENSHOTS");
    return folder != nullptr ? fs::path(folder) : ScratchFolder();
}

// The mask keeps the text to six digits, which fit the buffer with their terminator. The letters
// are capitals, so a Sight's colour must be written as FF00AA, not ff00aa, to compare equal.
std::string AsHex(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", color & 0xFFFFFF);
    return text;
}

}  // namespace

// An unset PATH finds nothing, and an empty entry is passed over instead of being taken as the
// current folder.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// The horizontal number is read first, although Point is built with the vertical one first. From
// "window at 120 45" with two words skipped comes h = 120 and v = 45.
Point PointAfter(const std::string& line, size_t words) {
    std::istringstream in(line);
    std::string word;
    for (size_t i = 0; i < words; ++i) in >> word;
    Point point;
    in >> point.h >> point.v;
    return point;
}

// Within single quotes a shell takes everything literally except the quote itself, so each one
// closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char character : text)
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    return quoted + "'";
}

// --- Child

Child::Child(const std::vector<std::string>& arguments,
             const std::vector<std::string>& extraEnvironment) {
    int output[2];
    // Both ends close on exec, so the child keeps only the copy that dup2 puts on its standard
    // output. If no pipe can be made, pid_ stays -1 and Started answers false.
    if (pipe2(output, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The extra variables go ahead of the inherited ones, so that a lookup that takes the first
    // match finds the test's DISPLAY and not the user's own.
    std::vector<std::string> environment = extraEnvironment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    std::vector<char*> envp;
    // The pointers are taken only once the vector is complete, since growing it could move the
    // strings.
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // The first argument names the program, so the list must not be empty. A name without a slash,
    // such as Xvfb, is looked up on PATH; the path that StartProgram gives is used as it is.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, reading would not come to an end after the child has
    // gone.
    close(output[1]);
    output_ = output[0];
}

Child::~Child() {
    // A child that does not end when asked is killed, so that a test never waits on it for ever.
    if (Terminate() == -1 && pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        // Waiting without a limit is possible here because SIGKILL cannot be ignored, and it
        // collects the child so that no zombie is left.
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

// Lines that do not match are used up, though Transcript keeps them. Waits must therefore follow
// the order in which the program prints.
std::string Child::WaitForLine(const std::string& prefix) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
        // One read can bring several lines, so those already buffered are tried before polling;
        // poll knows nothing of what lies in pending_.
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
        // Zero bytes mean that the child closed its output, so the wait ends early. An unfinished
        // last line stays in pending_ and is not answered.
        if (count <= 0) return {};
        pending_.append(buffer, static_cast<size_t>(count));
    }
}

int Child::WaitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once collected, the process number may be given to another process. The flag keeps
            // Terminate and the destructor from signalling it.
            exited_ = true;
            // A death by signal is told as shells do it: SIGTERM, 15, gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

// Answers -1 both when there is nothing to end and when the child outlives the wait, which is why
// the destructor looks at pid_ and exited_ as well.
int Child::Terminate() {
    if (pid_ <= 0 || exited_) return -1;
    kill(pid_, SIGTERM);
    return WaitForExit();
}

std::string Child::Transcript() const {
    std::string all;
    for (const std::string& line : seen_) all += line + "\n";
    return all;
}

// --- The display

void VirtualDisplayTest::SetUp() {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed, so there is no display to test on";
    for (const char* tool : {"xdotool", "import", "convert", "xclip"}) {
        ASSERT_TRUE(OnPath(tool)) << tool << " is missing; scripts/packages.txt lists it";
    }
    StartServer();
    // A failed assertion in StartServer leaves only that function, so the empty display is what
    // stops the set-up here.
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    ASSERT_TRUE(BindAccentedLetters(display)) << "no spare keys for the accented letters";
}

void VirtualDisplayTest::StartServer() {
    // The server writes its display number to the end that it inherits, once it is ready.
    int ready[2];
    // Plain pipe is used because the server has to inherit the write end under its own number;
    // only the read end is then marked to close on exec.
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(fcntl(ready[0], F_SETFD, FD_CLOEXEC), 0);
    // KZ_TEST_DISPLAY names the display to take, on a machine whose displays are handed out;
    // otherwise the server takes the first free one. Either way it writes the number when ready.
    std::vector<std::string> arguments{"Xvfb"};
    if (const char* chosen = std::getenv("KZ_TEST_DISPLAY")) arguments.emplace_back(chosen);
    // Without -noreset the server would forget what a tool set on the root window, such as the
    // work area, as soon as the tool disconnected.
    arguments.insert(arguments.end(), {"-displayfd", std::to_string(ready[1]), "-screen", "0",
                                       "1280x900x24", "-nolisten", "tcp", "-noreset"});
    server = std::make_unique<Child>(arguments, std::vector<std::string>{});
    // This follows the start, since the server must have inherited the end first. With our copy
    // closed, a server that dies ends the read below and leaves `display` empty.
    close(ready[1]);
    // It writes the newline apart, so the pipe stays open for as long as the server runs.
    serverReady = ready[0];
    std::string number;
    for (char character = 0; character != '\n';) {
        pollfd readable{.fd = serverReady, .events = POLLIN};
        if (poll(&readable, 1, 10'000) <= 0 || read(serverReady, &character, 1) != 1) return;
        number += character;
    }
    // The text "7" and its newline become ":7".
    display = ":" + std::to_string(std::atoi(number.c_str()));
}

void VirtualDisplayTest::TearDown() {
    // The program is ended before the server, so that it does not lose its display while still
    // running.
    trial.reset();
    server.reset();
    if (serverReady >= 0) close(serverReady);
}

void VirtualDisplayTest::StartProgram(const std::string& name,
                                      const std::vector<std::string>& arguments) {
    // The system's message bus library keeps a buffer to the end, which is not ours to free.
    const fs::path suppressions = ScratchFolder() / "leaks.supp";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program starts.
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    std::vector<std::string> command{(ProgramFolder() / name).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    trial = std::make_unique<Child>(
        command, std::vector<std::string>{"DISPLAY=" + display,
                                          "LSAN_OPTIONS=suppressions=" + suppressions.string()});
    // This tells only that the process was started. A test still has to wait for a printed line
    // before it plays the user.
    ASSERT_TRUE(trial->Started());
}

void VirtualDisplayTest::FindHostWindow(const std::string& title) {
    // With --sync the search waits for the window to appear, and --shell prints NAME=value lines.
    // The result is a snapshot: after the window moves, this must be called again.
    std::istringstream geometry(
        Run("xdotool search --sync --name " + Quoted(title) + " getwindowgeometry --shell"));
    for (std::string line; std::getline(geometry, line);) {
        if (line.starts_with("X=")) hostOrigin.h = static_cast<int16_t>(std::stoi(line.substr(2)));
        if (line.starts_with("Y=")) hostOrigin.v = static_cast<int16_t>(std::stoi(line.substr(2)));
        if (line.starts_with("WIDTH="))
            hostSize.h = static_cast<int16_t>(std::stoi(line.substr(6)));
        if (line.starts_with("HEIGHT="))
            hostSize.v = static_cast<int16_t>(std::stoi(line.substr(7)));
    }
}

std::string VirtualDisplayTest::Run(const std::string& command, Status status) {
    // The tools read and write text in the locale's encoding, which must be UTF-8.
    const std::string line = "DISPLAY=" + display + " LC_ALL=C.UTF-8 " + command;
    std::string output;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        // The output is appended by count, not as a C string, because Capture reads a binary dump
        // full of zero bytes through here.
        char buffer[512];
        while (size_t count = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
        const int exit = pclose(pipe);
        if (status == Status::MustSucceed) {
            EXPECT_EQ(exit, 0) << line;
        }
    }
    return output;
}

// With the host window at h 100, v 50, the point h 10, v 20 gives "110 70", horizontal first as
// xdotool expects.
std::string VirtualDisplayTest::At(Point global) const {
    return std::to_string(hostOrigin.h + global.h) + " " + std::to_string(hostOrigin.v + global.v);
}

void VirtualDisplayTest::Click(Point global, int times) {
    Run("xdotool mousemove " + At(global) + " click --repeat " + std::to_string(times) +
        " --delay 80 1");
}

void VirtualDisplayTest::Drag(Point from, Point by) {
    // A single xdotool call holds the button from press to release. Multiplying before dividing
    // makes the last step exact: a distance of 25 goes 2, 5, 7 and so on up to 25.
    std::string script = "xdotool mousemove " + At(from) + " mousedown 1";
    for (int step = 1; step <= 10; ++step) {
        script +=
            " mousemove " + At(from + Point(by.v * step / 10, by.h * step / 10)) + " sleep 0.03";
    }
    Run(script + " mouseup 1");
}

// The names go in unquoted, so one call can press several keys separated by spaces.
void VirtualDisplayTest::Keys(const std::string& keys) {
    Run("xdotool key --delay 40 " + keys);
}

Image VirtualDisplayTest::Capture() {
    std::optional<Image> picture = DecodeWindowDump(Run("xwd -root -silent"));
    EXPECT_TRUE(picture.has_value()) << "xwd gave no picture of " << display;
    return picture ? std::move(*picture) : Image();
}

std::string VirtualDisplayTest::Keep(const Image& picture, const std::string& name) {
    const std::string path = (ScreenshotFolder() / (name + ".png")).string();
    EXPECT_TRUE(host::SavePng(picture, path)) << path;
    return path;
}

std::string VirtualDisplayTest::Screenshot(const std::string& name) {
    return Keep(Capture(), "screen_" + name);
}

std::string VirtualDisplayTest::PixelOf(const std::string& screenshot, Point global) {
    const std::string at =
        std::to_string(hostOrigin.h + global.h) + "," + std::to_string(hostOrigin.v + global.v);
    return Run("convert " + Quoted(screenshot) + " -format '%[hex:u.p{" + at + "}]' info:");
}

std::string VirtualDisplayTest::PixelOf(const Image& picture, Point global) const {
    return AsHex(picture.ColorAt({static_cast<int16_t>(hostOrigin.v + global.v),
                                  static_cast<int16_t>(hostOrigin.h + global.h)}));
}

std::string VirtualDisplayTest::ScreenshotShowing(const std::string& name,
                                                  const std::vector<Sight>& sights) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
        // The same picture is judged and kept, so the file shows exactly what the checks saw. With
        // no sights the first picture is accepted.
        const Image picture = Capture();
        const bool shown = std::ranges::all_of(sights, [&](const Sight& sight) {
            return PixelOf(picture, sight.global) == sight.colour;
        });
        if (shown || std::chrono::steady_clock::now() >= deadline) {
            for (const Sight& sight : sights)
                EXPECT_EQ(PixelOf(picture, sight.global), sight.colour) << sight.what;
            return Keep(picture, "screen_" + name);
        }
        std::this_thread::sleep_for(100ms);
    }
}

std::string VirtualDisplayTest::ClipboardOnceItHolds(const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
        // xclip fails while the clipboard has no text to give, which is expected during the wait.
        // Nothing is asserted here; the caller compares the text it gets.
        std::string text = Run("xclip -o -selection clipboard", Status::MayFail);
        if (text == expected || std::chrono::steady_clock::now() >= deadline) return text;
        std::this_thread::sleep_for(100ms);
    }
}

std::string VirtualDisplayTest::Expect(const std::string& line) {
    // The wait matches by prefix but the check wants the whole line, so "open 12" ends a wait for
    // "open 1" and fails it. StartProgram must have run before.
    const std::string seen = trial->WaitForLine(line);
    EXPECT_EQ(seen, line) << trial->Transcript();
    return seen;
}

}  // namespace kz::test
