// A print server of a test's own, on a port of its own, with raw queues whose backend keeps every
// document as it arrives. It needs the server's daemon and root to start it (the server drops to
// its own user for the backend); CanStartPrintServer says whether this machine has both.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kz::test {

inline constexpr const char* kPrintServerDaemon = "/usr/sbin/cupsd";
inline constexpr const char* kKeepingQueue = "keep";

inline constexpr const char* kBorderedQueue = "sheets";

bool CanStartPrintServer();

// The server is the process's while the object lives: CUPS_SERVER names it meanwhile.
class PrivatePrintServer {
public:
    PrivatePrintServer();
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer&) = delete;
    PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

    // Adds the queue once the server answers, raw or with the description given. Whether it could.
    bool AddQueue(const std::string& queue = kKeepingQueue,
                  const std::string& driver = "-m raw") const;

    // Adds a queue whose printer takes three sheets, A4 the first, then US Letter and A5, each with
    // a border of a quarter of an inch that it cannot print on, and PDF as it is.
    bool AddBorderedQueue(const std::string& queue = kBorderedQueue) const;

    // The document that a queue kept, once one has; empty when none came in time. The name it was
    // sent under lies beside it, in a file of the extension ".title".
    std::filesystem::path AwaitDocument() const;

    bool IsRunning() const { return daemon_ != 0; }

private:
    void Write(const char* name, const std::string& text) const;

    std::filesystem::path root_;
    std::filesystem::path kept_;
    pid_t daemon_ = 0;
};

}  // namespace kz::test
