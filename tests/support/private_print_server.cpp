/*
 * Starts a CUPS daemon in a folder tree of its own and points this process at it. The constructor
 * writes the configuration and a small shell backend, then spawns the daemon without waiting for
 * it to listen; AddQueue bridges that gap by trying again. A printed document travels from the
 * queue to the backend, which copies it into the kept folder, where AwaitDocument polls for it.
 * The destructor stops the daemon and takes the redirection back.
 */
#include "support/private_print_server.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/host/print_queues.h"
#include "support/test_folders.h"

extern char** environ;

namespace kz::test {
namespace {

namespace fs = std::filesystem;

// A port that nothing listens on now, so that tests run side by side each have a server of their
// own: the system chooses it for a socket bound to port 0.
std::string FreeLocalAddress() {
    // The socket never listens: bind makes the system pick a port, getsockname reads it back, and
    // closing the socket leaves the port for the daemon to take.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (probe >= 0) close(probe);
    return "127.0.0.1:" + std::to_string(port);
}

// Chosen once, when the program starts, so servers made one after another in a process share the
// address. Each must have ended before the next can listen there.
const std::string kServer = FreeLocalAddress();

// The imageable areas are the paper sizes less 18 points on each side: A4 is 595 by 842, which
// leaves 18 to 577 across and 18 to 824 up. The cupsFilter line names no filter program, so PDF
// reaches the backend unconverted.
constexpr const char* kBorderedPrinter = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SHEETS.PPD"
*Manufacturer: "Test"
*Product: "(Sheets)"
*ModelName: "Sheets"
*ShortNickName: "Sheets"
*NickName: "Sheets"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea A5/A5: "18 18 402 577"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A5/A5: "420 595"
)ppd";

}  // namespace

bool CanStartPrintServer() {
    return fs::exists(kPrintServerDaemon) && geteuid() == 0;
}

PrivatePrintServer::PrivatePrintServer()
    : root_(ScratchFolder() / "print server"), kept_(ScratchFolder() / "kept") {
    // An earlier server of the same run leaves its folders, and documents that are not this one's.
    fs::remove_all(root_);
    fs::remove_all(kept_);
    fs::create_directories(root_ / "backend");
    for (const char* folder : {"spool", "cache", "state", "log"}) {
        fs::create_directories(root_ / folder);
    }
    fs::create_directories(kept_);
    fs::create_directories(root_ / "tmp");
    // The umask trims the rights of a newly made folder, so these two are opened explicitly for
    // processes that run as another user.
    for (const fs::path& open : {kept_, root_ / "tmp"}) {
        fs::permissions(open, fs::perms::all);
    }
    // ServerBin below is the root folder, so the server looks there for both its helper programs
    // and its backends. The link supplies the installed helpers, while the backend folder holds
    // nothing but the script written here.
    fs::create_directory_symlink("/usr/lib/cups/daemon", root_ / "daemon");
    Write("cupsd.conf",
          "Listen " + kServer +
              "\nLogLevel warn\nDefaultAuthType None\nWebInterface No\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    AuthType None\n    Order deny,allow\n"
              "  </Limit>\n</Policy>\n");
    const std::string root = root_.string();
    Write("cups-files.conf", "ServerRoot " + root + "\nServerBin " + root + "\nRequestRoot " +
                                 root + "/spool\nTempDir " + root + "/tmp\nCacheDir " + root +
                                 "/cache\nStateDir " + root + "/state\nErrorLog " + root +
                                 "/log/error_log\n");
    // Called without arguments, a backend must list its devices. Otherwise the arguments are job
    // number, user, title, copies, options and perhaps a file; without the file the document comes
    // on standard input. Job 7 becomes job-7.title and job-7.pdf, the title first, so that it is
    // already there when the document is found.
    Write("backend/keep",
          "#!/bin/sh\n"
          "if [ $# -eq 0 ]; then echo 'direct keep \"Unknown\" \"Keeps documents\"'; exit 0; fi\n"
          "folder=${DEVICE_URI#keep://}\n"
          "printf '%s' \"$3\" > \"$folder/job-$1.title\"\n"
          "if [ -n \"$6\" ]; then cat \"$6\" > \"$folder/job-$1.pdf\"; "
          "else cat > \"$folder/job-$1.pdf\"; fi\n");
    // Only a backend that its owner alone may run runs as root, which reaches the test's
    // scratch folder.
    fs::permissions(root_ / "backend/keep", fs::perms::owner_all);
    const std::string config = (root_ / "cupsd.conf").string();
    const std::string files = (root_ / "cups-files.conf").string();
    // The -f option keeps the daemon in the foreground. Without it the daemon would detach into
    // another process, and the number in daemon_ would no longer be the one to signal and wait
    // for.
    const char* arguments[] = {kPrintServerDaemon, "-f",   "-c", config.c_str(), "-s",
                               files.c_str(),      nullptr};
    if (posix_spawn(&daemon_, kPrintServerDaemon, nullptr, nullptr, const_cast<char**>(arguments),
                    environ) != 0) {
        // The process number is unspecified after a failed spawn; 0 is what IsRunning and the
        // destructor take for no daemon.
        daemon_ = 0;
    }
    // The CUPS tools and library started from here on read the variable; the host layer is told
    // separately.
    setenv("CUPS_SERVER", kServer.c_str(), 1);
    host::UsePrintServer(kServer);
}

PrivatePrintServer::~PrivatePrintServer() {
    if (daemon_ != 0) {
        kill(daemon_, SIGTERM);
        // Waiting reaps the child and also makes sure that it has let go of the port before
        // another server is started.
        waitpid(daemon_, nullptr, 0);
    }
    unsetenv("CUPS_SERVER");
    host::UsePrintServer("");
}

bool PrivatePrintServer::AddQueue(const std::string& queue, const std::string& driver) const {
    const std::string command = "lpadmin -h " + kServer + " -p " + queue + " -E -v keep://" +
                                kept_.string() + " " + driver + " 2>/dev/null";
    // Fifty tries with pauses of 100 ms give the daemon at least five seconds to begin answering.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (std::system(command.c_str()) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool PrivatePrintServer::AddBorderedQueue(const std::string& queue) const {
    const fs::path description = ScratchFolder() / (queue + ".ppd");
    // The temporary stream is closed at the end of this statement, so the description is complete
    // on disk before lpadmin reads it.
    std::ofstream(description) << kBorderedPrinter;
    return AddQueue(queue, "-P " + description.string());
}

fs::path PrivatePrintServer::AwaitDocument() const {
    // Gives up after about ten seconds, with an empty path.
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const auto& entry : fs::directory_iterator(kept_)) {
            if (entry.path().extension() == ".pdf" && fs::file_size(entry.path()) > 0) {
                // The file is non-empty as soon as the backend has written its first bytes; the
                // pause gives the rest time to arrive.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return entry.path();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

void PrivatePrintServer::Write(const char* name, const std::string& text) const {
    std::ofstream(root_ / name) << text;
}

}  // namespace kz::test
