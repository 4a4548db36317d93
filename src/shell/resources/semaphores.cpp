/*
 * Keeps each semaphore that is taken in a map, with its owner and the processes that wait for it.
 * SetSemaphore inserts the caller as owner or, if it may wait, queues it and yields. Release
 * passes ownership straight to a waiter, so the entry stays in the map and no other process can
 * slip in between. The waiter learns the outcome from the owner field, after looking the semaphore
 * up again.
 */
#include "shell/resources/semaphores.h"

#include <deque>
#include <map>
#include <optional>

#include "foundation/text/pstrings.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

struct Waiter {
    ProcessNumber process = 0;
    // On the waiter's stack. Never followed here: the process may have been killed.
    const int16_t* word = nullptr;
};

struct NamedSemaphore {
    ProcessNumber owner = 0;
    std::deque<Waiter> waiters;
};

// A semaphore that is free is not in the list. Nothing refers to one across a yield.
std::optional<std::map<std::string, NamedSemaphore>> SemaphoreList;

std::string KeyOf(PStringView name) {
    PString255 key = name;
    PStrTruncate(key, PString31::capacity());
    return key.ToString();
}

NamedSemaphore* Find(const std::string& key) {
    if (!SemaphoreList) return nullptr;
    const auto found = SemaphoreList->find(key);
    return found == SemaphoreList->end() ? nullptr : &found->second;
}

bool Wake(const Waiter& waiter) {
    return SetProcessWaitWordValue(waiter.process, 0, waiter.word);
}

void RemoveWaiter(NamedSemaphore& semaphore, ProcessNumber process) {
    std::erase_if(semaphore.waiters,
                  [&](const Waiter& waiter) { return waiter.process == process; });
}

// Whether the semaphore was handed to the caller before the time ran out. Yields.
bool WaitInLine(const std::string& key, int32_t ticks) {
    const ProcessNumber self = CurrentProcessNumber;
    int16_t word = 1;
    // The caller has just found the semaphore taken and has not yielded since, so Find cannot give
    // null.
    Find(key)->waiters.push_back({self, &word});
    WaitForWord(word, ticks);

    NamedSemaphore* semaphore = Find(key);
    if (semaphore == nullptr) return false;
    // After a timeout the waiter is still in line and its word is about to go; after a handover
    // Release has already taken it out.
    RemoveWaiter(*semaphore, self);
    return semaphore->owner == self;
}

// Hands the semaphore to the first waiter that is still waiting, or frees it.
void Release(const std::string& key) {
    NamedSemaphore& semaphore = *Find(key);
    while (!semaphore.waiters.empty()) {
        const Waiter next = semaphore.waiters.front();
        semaphore.waiters.pop_front();
        // A waiter that cannot be woken is dropped and the next one is tried.
        if (Wake(next)) {
            semaphore.owner = next.process;
            return;
        }
    }
    SemaphoreList->erase(key);
}

bool TakeIfFree(const std::string& key) {
    return SemaphoreList->try_emplace(key, NamedSemaphore{CurrentProcessNumber}).second;
}

}  // namespace

bool SemaphoresAreShared = false;

void InitSemaphores() {
    SemaphoreList.emplace();
}

bool SetSemaphore(PStringView name, int32_t ticks) {
    if (!SemaphoreList) return true;
    const std::string key = KeyOf(name);
    if (TakeIfFree(key)) return false;
    if (Find(key)->owner == CurrentProcessNumber) return SemaphoresAreShared;
    if (ticks <= 0 || CurrentProcessNumber == kMainLoop) return true;
    // If the time ran out, the semaphore may have been freed instead of handed over, so one last
    // try is made.
    return !WaitInLine(key, ticks) && !TakeIfFree(key);
}

int16_t TestSemaphore(PStringView name) {
    const NamedSemaphore* semaphore = Find(KeyOf(name));
    return semaphore ? semaphore->owner : ProcessNumber{0};
}

void ClearSemaphore(PStringView name) {
    const std::string key = KeyOf(name);
    const NamedSemaphore* semaphore = Find(key);
    if (semaphore && (SemaphoresAreShared || semaphore->owner == CurrentProcessNumber))
        Release(key);
}

void ReleaseProcessSemaphores(int16_t processNumber) {
    if (!SemaphoreList) return;
    std::vector<std::string> held;
    for (auto& [key, semaphore] : *SemaphoreList) {
        RemoveWaiter(semaphore, processNumber);
        // Release may erase from the map, which would upset this loop, so the names are collected
        // first. By the time they are released the process waits nowhere and cannot be handed a
        // semaphore again.
        if (semaphore.owner == processNumber && !SemaphoresAreShared) held.push_back(key);
    }
    for (const std::string& key : held) Release(key);
}

}  // namespace kz
