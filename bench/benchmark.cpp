#include "bench/benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace kz::bench {
namespace {

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class TemporaryFolder {
public:
    TemporaryFolder() {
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
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// Runs one side with its peak memory noted in the run.
Run Measured(const Side& side) {
    ResetPeakMemory();
    Run run = side.run();
    run.peakBytes = PeakMemory();
    return run;
}

constexpr double kMegabyte = 1 << 20;

}  // namespace

Run Timed(const std::function<uint64_t()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t result = work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), result};
}

void Compare(std::string_view caseName, const Side& ours, const Side& peer, int rounds) {
    const std::string name(caseName);
    std::vector<double> ourTimes;
    std::vector<double> peerTimes;
    uint64_t ourPeak = 0;
    uint64_t peerPeak = 0;
    for (int round = 0; round < rounds; ++round) {
        const Run ourRun = Measured(ours);
        const Run peerRun = Measured(peer);
        if (ourRun.result != peerRun.result) {
            std::fprintf(stderr, "%s: the results differ: %lu against the peer's %lu\n",
                         name.c_str(), ourRun.result, peerRun.result);
            std::exit(1);
        }
        ourTimes.push_back(ourRun.seconds);
        peerTimes.push_back(peerRun.seconds);
        ourPeak = std::max(ourPeak, ourRun.peakBytes);
        peerPeak = std::max(peerPeak, peerRun.peakBytes);
    }

    const double ourTime = Median(ourTimes);
    const double peerTime = Median(peerTimes);
    std::printf("%-16s %s %9.2f ms   %s %9.2f ms   ratio %.2f   peak %s %.0f MB, %s %.0f MB\n",
                name.c_str(), std::string(ours.name).c_str(), ourTime * 1000,
                std::string(peer.name).c_str(), peerTime * 1000, ourTime / peerTime,
                std::string(ours.name).c_str(), ourPeak / kMegabyte, std::string(peer.name).c_str(),
                peerPeak / kMegabyte);
    std::fflush(stdout);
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

const std::filesystem::path& ScratchFolder() {
    static const TemporaryFolder folder;
    return folder.Path();
}

}  // namespace kz::bench
