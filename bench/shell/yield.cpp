// shell.yield: a yield and resume among 100 ready processes, against the same hand-over between
// threads. shell.yield.explorer: the same while the runtime explorer watches, against the same
// without it.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/benchmark.h"
#include "debugger/explorer/category_items.h"
#include "debugger/window/explorer_list_pane.h"
#include "debugger/window/process_viewer.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz::bench {
namespace {

constexpr size_t kWorkers = 100;
constexpr int kRounds = 2000;

// Depends on the order of the turns.
void NoteTurn(uint64_t& digest, size_t worker) {
    digest = digest * 31 + worker;
}

// The open explorer: made before the work starts, it then does on each of its turns what the
// explorer does between its refreshes, its watch list and its process viewer looking whether their
// period has come, and refreshes when it has, at the explorer's own rates; and its buttons looking
// which commands the chosen process may be given.
void WatchUntilDone(const bool& done, bool& ready) {
    constexpr int32_t kExplorerRefreshTicks = 2 * 60;
    constexpr int kViewerSpeed = 1;
    ExplorerListPane watches(nullptr, ExplorerMode::Watch);
    watches.ObeyCommand(explorer_command::kResetWatchList);
    watches.SetRefreshInterval(kExplorerRefreshTicks);
    ProcessListPane viewer(nullptr);
    viewer.SetSpeed(kViewerSpeed);
    viewer.UpdateProcessViewer(true);
    watches.RefreshRows(true);
    ready = true;
    while (!done) {
        watches.UpdateContents(0);
        viewer.UpdateContents(0);
        for (int32_t command = process_command::kPause; command <= process_command::kAbort;
             ++command) {
            static_cast<void>(ViewerCommandAllowed(command, kFirstProcess));
        }
        YieldToScheduler();
    }
}

enum class Watched : bool { No, Yes };
// The explorer's process takes turns among the workers' and may change their order, so the
// watched case compares the number of turns.
enum class Digest : bool { Order, Count };

Run YieldAmongProcesses(Watched watched, Digest kind = Digest::Order) {
    uint64_t digest = 0;
    const auto work = [&digest, kind] {
        for (int round = 0; round < kRounds; ++round) {
            YieldToScheduler();
            if (kind == Digest::Count) {
                ++digest;
            } else {
                NoteTurn(digest, static_cast<size_t>(CurrentProcessNumber - 1));
            }
        }
    };
    bool done = false;
    bool ready = false;
    if (watched == Watched::Yes) {
        NewProcess([&] { WatchUntilDone(done, ready); }, -1, kDefaultStackSize, "explorer");
        while (!ready) RunMainLoopPass();
    }
    for (size_t worker = 0; worker < kWorkers; ++worker) {
        NewProcess(work, -1, kDefaultStackSize, "worker");
    }
    const int explorers = watched == Watched::Yes ? 1 : 0;
    Run run = Timed([&] {
        while (LiveProcessCount > explorers) RunMainLoopPass();
        return digest;
    });
    done = true;
    while (LiveProcessCount > 0) RunMainLoopPass();
    return run;
}

// Each thread has its own condition variable, so a hand-over wakes one thread only.
Run HandOverAmongThreads() {
    std::mutex mutex;
    std::vector<std::condition_variable> wakeUps(kWorkers);
    size_t turn = kWorkers;
    uint64_t digest = 0;
    const auto handTo = [&](size_t worker, std::unique_lock<std::mutex>& lock) {
        turn = worker;
        lock.unlock();
        wakeUps[worker].notify_one();
    };
    const auto work = [&](size_t worker) {
        for (int round = 0; round < kRounds; ++round) {
            std::unique_lock lock(mutex);
            wakeUps[worker].wait(lock, [&] { return turn == worker; });
            NoteTurn(digest, worker);
            handTo((worker + 1) % kWorkers, lock);
        }
    };
    std::vector<std::thread> threads;
    for (size_t worker = 0; worker < kWorkers; ++worker) threads.emplace_back(work, worker);
    return Timed([&] {
        std::unique_lock lock(mutex);
        handTo(0, lock);
        for (std::thread& thread : threads) thread.join();
        return digest;
    });
}

}  // namespace
}  // namespace kz::bench

int main() {
    kz::bench::ScratchFolder();
    kz::InitScheduler();
    using kz::bench::Digest;
    using kz::bench::Watched;
    using kz::bench::YieldAmongProcesses;
    kz::bench::Compare("shell.yield", {"kz", [] { return YieldAmongProcesses(Watched::No); }},
                       {"threads", kz::bench::HandOverAmongThreads});
    kz::bench::Compare(
        "shell.yield.explorer",
        {"kz, watched", [] { return YieldAmongProcesses(Watched::Yes, Digest::Count); }},
        {"kz", [] { return YieldAmongProcesses(Watched::No, Digest::Count); }});
    kz::ShutDownScheduler();
}
