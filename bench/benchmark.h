// Times the engine against a peer doing the same work.
//
// A group is a folder here with a main() and a CMakeLists.txt that calls kz_benchmark_group().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::bench {

struct Run {
    double seconds = 0;
    // A digest of what the work produced; both sides must arrive at the same one.
    uint64_t result = 0;
    // The most memory resident at once while the side ran, its setup included. Filled in by
    // Compare(), which prints the largest of its rounds; a side whose work is done by a program of
    // its own gives that program's, and this program's memory is left out.
    uint64_t peakBytes = 0;
};

struct Side {
    std::string_view name;
    // Prepares, does the work once under Timed(), and clears up.
    std::function<Run()> run;
};

Run Timed(const std::function<uint64_t()>& work);

// Runs the two sides in turn and prints the case's line: both median times, their ratio and the
// peak memory of each side.
// Ends the program with status 1 when their results differ.
void Compare(std::string_view caseName, const Side& ours, const Side& peer, int rounds = 5);
// The same against several peers, all of them in turn in each round: a line for each peer.
void Compare(std::string_view caseName, const Side& ours, const std::vector<Side>& peers,
             int rounds = 5);

// Printed at the end of every case's line from now on, such as the size of the cache in effect.
void NoteOnEachLine(std::string note);

// Runs the program with the arguments and waits for it: what it printed, and its peak memory.
struct ChildRun {
    std::string output;
    uint64_t peakBytes = 0;
    double seconds = 0;
};
ChildRun RunChild(const std::vector<std::string>& arguments, const std::string& input = {});

// Prints a case that is measured against limits rather than a peer, in the same line: the time
// and the peak memory beside their limits, and the time's ratio to its limit.
void ReportAgainstLimits(std::string_view caseName, std::string_view name, double seconds,
                         uint64_t peakBytes, double limitSeconds, uint64_t limitBytes);

// An empty folder that is removed when the program ends. The first call also points $KZ_HOME into
// it and unsets the display.
const std::filesystem::path& ScratchFolder();

}  // namespace kz::bench
