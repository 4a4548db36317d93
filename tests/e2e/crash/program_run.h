// The real program, started on a structure as a user starts it, without a display and with a
// settings folder of its own, and ended from outside.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kz::test {

class ProgramRun {
public:
    // Starts `program` on `structure`; its standard output and error go to `output`.out and .err.
    ProgramRun(const std::filesystem::path& program, const std::filesystem::path& structure,
               const std::filesystem::path& home, const std::filesystem::path& output);
    // Kills it if it is still running.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // False once it has ended, which reaps it.
    bool IsRunning();
    // Sends the signal and waits for the end. The status as waitpid gives it.
    int Stop(int signal);
    // What it wrote to standard error so far.
    std::string ErrorOutput() const;

private:
    pid_t pid_ = 0;
    int status_ = 0;
    std::filesystem::path errorPath_;
};

// A description of a wait status, such as "killed by signal 9" or "exited with 1".
std::string DescribeStatus(int status);

}  // namespace kz::test
