/*
 * Measures competing implementations of the same work and prints how they compare. Compare() runs
 * the sides in turn, round by round, through Measured(), which lowers this process's memory mark,
 * calls the side and fills in a peak where the side left it at 0. A side times its own work, in
 * this process with Timed() or in another program with RunChild(). The note and the scratch folder
 * are shared by the whole process.
 */
#include "bench/benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kz::bench {
namespace {

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the middle
// two: 1, 2, 3, 4 answers 3. The list must not be empty, so Compare() needs at least one round.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp() writes the chosen name over the X's, so the path is taken from the string only
        // afterwards.
        std::string pattern = std::filesystem::temp_directory_path() / "kz-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("cannot make a scratch folder");
            std::exit(1);
        }
        path_ = pattern;
        std::filesystem::create_directory(path_ / "home");
        setenv("KZ_HOME", (path_ / "home").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    ~TemporaryFolder() {
        // The overload with an error code keeps a failed removal from throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The high-water mark of the resident set is brought down to what is resident now, so that each
// side is measured alone.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// In bytes; 0 where the kernel does not say.
uint64_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel gives kilobytes: "VmHWM: 2048 kB" becomes 2,097,152. The conversion skips the
        // blanks and stops at the unit.
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// Runs one side with its peak memory noted in the run: this program's, unless the side gave that of
// the program that did its work.
Run Measured(const Side& side) {
    ResetPeakMemory();
    Run run = side.run();
    if (run.peakBytes == 0) run.peakBytes = PeakMemory();
    return run;
}

constexpr double kMegabyte = 1 << 20;

// Read when a line is printed, so a note set by a side during its rounds already shows on that
// case's line.
std::string LineNote;

}  // namespace

Run Timed(const std::function<uint64_t()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t result = work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), result};
}

void Compare(std::string_view caseName, const Side& ours, const Side& peer, int rounds) {
    Compare(caseName, ours, std::vector<Side>{peer}, rounds);
}

void Compare(std::string_view caseName, const Side& ours, const std::vector<Side>& peers,
             int rounds) {
    const std::string name(caseName);
    std::vector<double> ourTimes;
    std::vector<std::vector<double>> peerTimes(peers.size());
    uint64_t ourPeak = 0;
    std::vector<uint64_t> peerPeaks(peers.size());
    for (int round = 0; round < rounds; ++round) {
        const Run ourRun = Measured(ours);
        ourTimes.push_back(ourRun.seconds);
        ourPeak = std::max(ourPeak, ourRun.peakBytes);
        for (size_t i = 0; i < peers.size(); ++i) {
            const Run peerRun = Measured(peers[i]);
            // Checked in every round against our run of that same round, so a mismatch ends the
            // program before the case prints a line.
            if (ourRun.result != peerRun.result) {
                std::fprintf(stderr, "%s: the results differ: %lu against %s's %lu\n", name.c_str(),
                             ourRun.result, std::string(peers[i].name).c_str(), peerRun.result);
                std::exit(1);
            }
            peerTimes[i].push_back(peerRun.seconds);
            peerPeaks[i] = std::max(peerPeaks[i], peerRun.peakBytes);
        }
    }

    const double ourTime = Median(ourTimes);
    for (size_t i = 0; i < peers.size(); ++i) {
        const double peerTime = Median(peerTimes[i]);
        const std::string peer(peers[i].name);
        // The ratio is our time over the peer's: 50 ms against 100 ms prints 0.50, and below 1 we
        // are faster.
        std::printf("%-16s %s %9.2f ms   %s %9.2f ms   ratio %.2f   peak %s %.0f MB, %s %.0f MB",
                    name.c_str(), std::string(ours.name).c_str(), ourTime * 1000, peer.c_str(),
                    peerTime * 1000, ourTime / peerTime, std::string(ours.name).c_str(),
                    ourPeak / kMegabyte, peer.c_str(), peerPeaks[i] / kMegabyte);
        if (!LineNote.empty()) std::printf("   %s", LineNote.c_str());
        std::printf("\n");
    }
    std::fflush(stdout);
}

ChildRun RunChild(const std::vector<std::string>& arguments, const std::string& input) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        std::perror("cannot make a pipe");
        std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // Once duplicated, the originals must go: a writing end of its own input left open here
        // would keep the child from ever seeing the end of that input.
        for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(end);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        // Unlike exit(), this skips the destructors of statics, which in the forked copy would
        // remove the parent's scratch folder.
        _exit(127);
    }
    close(toChild[0]);
    // While the parent held this end, the reading loop below would never meet the end of the
    // output.
    close(fromChild[1]);
    // The input is small: a script that fits in the pipe.
    if (!input.empty() && write(toChild[1], input.data(), input.size()) < 0) std::perror("write");
    close(toChild[1]);
    ChildRun run;
    char buffer[4096];
    // Drained before the wait, since a child that fills the pipe blocks until someone reads.
    for (ssize_t count; (count = read(fromChild[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<size_t>(count));
    close(fromChild[0]);
    int status = 0;
    rusage usage{};
    // Gives the usage of this one child, not the maximum over all children so far; Linux counts
    // ru_maxrss in kilobytes.
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    run.seconds = elapsed.count();
    run.peakBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
    // Also catches a child ended by a signal and the 127 of a program that could not be started.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: %s\n", arguments[0].c_str(), run.output.c_str());
        std::exit(1);
    }
    return run;
}

void ReportAgainstLimits(std::string_view caseName, std::string_view name, double seconds,
                         uint64_t peakBytes, double limitSeconds, uint64_t limitBytes) {
    const std::string side(name);
    std::printf(
        "%-16s %s %9.2f ms   limit %9.2f ms   ratio %.2f   peak %s %.0f MB, limit %.0f MB\n",
        std::string(caseName).c_str(), side.c_str(), seconds * 1000, limitSeconds * 1000,
        seconds / limitSeconds, side.c_str(), peakBytes / kMegabyte, limitBytes / kMegabyte);
    std::fflush(stdout);
}

void NoteOnEachLine(std::string note) {
    LineNote = std::move(note);
}

const std::filesystem::path& ScratchFolder() {
    static const TemporaryFolder folder;
    return folder.Path();
}

}  // namespace kz::bench
