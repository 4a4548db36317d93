/*
 * Runs a program in a forked child with its output sent to files, and polls, signals and reaps it
 * from the parent. The constructor does not wait for the exec, so a program that cannot be started
 * shows up later, as exit status 127. IsRunning and Stop share the child's id, which is zero once
 * either has reaped it.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_folders.h"

namespace kz::test {
namespace fs = std::filesystem;

ProgramRun::ProgramRun(const fs::path& program, const fs::path& structure, const fs::path& home,
                       const fs::path& output)
    : errorPath_(output.string() + ".err") {
    fs::create_directories(home);
    const std::string outPath = output.string() + ".out";
    // A build with the sanitizers reports what the host's libraries leave behind at the end.
    const std::string leaks = "LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                              (SourceFolder() / "tests/e2e/host_leaks.supp").string();
    pid_ = fork();
    if (pid_ != 0) return;

    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errorPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit, unlike exit, leaves alone the exit handlers and unflushed streams that the child
    // inherited from the test.
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
        _exit(126);
    }
    setenv("KZ_HOME", home.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // putenv keeps this pointer instead of a copy, so the string must live until execl.
    putenv(const_cast<char*>(leaks.c_str()));
    execl(program.c_str(), program.c_str(), structure.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

ProgramRun::~ProgramRun() {
    if (IsRunning()) Stop(SIGKILL);
}

bool ProgramRun::IsRunning() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status_, WNOHANG) == 0) return true;
    // A reaped id may be given to another process, so it must not be signalled again.
    pid_ = 0;
    return false;
}

int ProgramRun::Stop(int signal) {
    // If it ended by itself, no signal is sent and its own status is returned.
    if (!IsRunning()) return status_;
    kill(pid_, signal);
    waitpid(pid_, &status_, 0);
    pid_ = 0;
    return status_;
}

std::string ProgramRun::ErrorOutput() const {
    std::ifstream file(errorPath_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exited with " + std::to_string(WEXITSTATUS(status));
}

}  // namespace kz::test
