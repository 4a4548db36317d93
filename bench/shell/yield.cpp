// shell.yield: a yield and resume among 100 ready processes, against the same hand-over between
// threads.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/benchmark.h"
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

Run YieldAmongProcesses() {
    uint64_t digest = 0;
    const auto work = [&digest] {
        for (int round = 0; round < kRounds; ++round) {
            YieldToScheduler();
            NoteTurn(digest, static_cast<size_t>(CurrentProcessNumber - 1));
        }
    };
    for (size_t worker = 0; worker < kWorkers; ++worker) {
        NewProcess(work, -1, kDefaultStackSize, "worker");
    }
    return Timed([&] {
        while (LiveProcessCount > 0) RunMainLoopPass();
        return digest;
    });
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
    kz::bench::Compare("shell.yield", {"kz", kz::bench::YieldAmongProcesses},
                       {"threads", kz::bench::HandOverAmongThreads});
    kz::ShutDownScheduler();
}
