// web.static: a 4 KB file over 16 connections at once; web.latency: single requests to an idle
// server, 50 ms apart; web.method: a method named in the URL finds a record by its key and replies
// with it, against the same reply as a static file. The engine's program against nginx with one
// worker and no keep-alive, both on the loopback, started by this program and asked by the same
// client. The memory on each line is that of the process that answers: the engine's program and
// nginx's worker, not the client's. $KZ_BENCH_PORT, when set, is the first of the two ports they
// listen on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmark.h"

namespace kz::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStaticRequests = 4000;
constexpr int kStaticConnections = 16;
constexpr int kLatencyRequests = 40;
constexpr int kMemoryRequests = 100000;
constexpr size_t kFileSize = 4096;
constexpr int kNotes = 100;
constexpr int kMethodRequests = 2000;
constexpr int kFoundNote = 42;

// A port that the kernel finds free, or the next of those from $KZ_BENCH_PORT on when it is set.
uint16_t FreePort() {
    static int next = std::getenv("KZ_BENCH_PORT") ? std::atoi(std::getenv("KZ_BENCH_PORT")) : 0;
    if (next > 0) return static_cast<uint16_t>(next++);
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// The body of a 200 reply; empty for anything else.
std::string Fetch(uint16_t port, const std::string& path) {
    const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::string reply;
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        send(descriptor, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[16384];
        ssize_t count;
        while ((count = recv(descriptor, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, static_cast<size_t>(count));
    }
    close(descriptor);
    const size_t end = reply.find("\r\n\r\n");
    if (!reply.starts_with("HTTP/1.") || reply.compare(9, 3, "200") != 0 ||
        end == std::string::npos)
        return {};
    return reply.substr(end + 4);
}

uint64_t Digest(const std::string& body) {
    uint64_t digest = 1469598103934665603ull;
    for (const char character : body)
        digest = (digest ^ static_cast<uint8_t>(character)) * 1099511628211ull;
    return digest;
}

struct Server {
    std::string name;
    pid_t pid = 0;
    // The process that answers requests, once it serves: nginx's master hands them to its worker.
    pid_t serving = 0;
    uint16_t port = 0;
    std::string prefix;  // Before the file's name in a URL.
};

pid_t Launch(const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        std::_Exit(127);
    }
    return pid;
}

// The servers that run, so that no way out of the program leaves one behind.
std::vector<pid_t>& RunningServers() {
    static std::vector<pid_t> servers;
    return servers;
}

void StopServer(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::erase(RunningServers(), pid);
}

void StopRunningServers() {
    while (!RunningServers().empty()) StopServer(RunningServers().back());
}

// The first child of the process found, or 0.
pid_t ChildOf(pid_t parent) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat)) continue;
        // The process's name, in parentheses, may hold spaces; its state and parent follow it.
        std::istringstream after(stat.substr(stat.rfind(')') + 1));
        char state = 0;
        pid_t itsParent = 0;
        if (after >> state >> itsParent && itsParent == parent)
            return static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
    }
    return 0;
}

void WaitUntilServing(const Server& server, const std::string& file) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (!Fetch(server.port, server.prefix + file).empty()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "web: %s did not start serving\n", server.name.c_str());
    std::exit(1);
}

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

Server StartEngine(const fs::path& site) {
    Server server{.name = "KZ", .port = FreePort(), .prefix = "/KZBin/"};
    const fs::path application = ScratchFolder() / "application";
    fs::create_directories(application);
    std::ofstream(application / "application.yaml")
        << "settings:\n  web server port: " << server.port
        << "\n  start web server: true\n"
           "tables:\n  - name: Notes\n    fields:\n"
           "      - {name: Key, type: alpha, unique: true}\n"
           "      - {name: Text, type: alpha, length: 40}\n"
           "menu bars:\n  - - title: Notes\n      items:\n        - {text: Quit}\n";
    fs::create_directories(application / "database");
    fs::create_directories(application / "methods");
    std::ofstream(application / "database/startup.txt")
        << "For ($i; 1; " << kNotes
        << ")\nCreateRecord([Notes])\n[Notes]Key := \"/\" + ConvertToText($i)\n"
           "[Notes]Text := \"Note \" + ConvertToText($i)\nSaveRecord([Notes])\nEndFor\n";
    std::ofstream(application / "methods/Find.txt")
        << "Query([Notes]; [Notes]Key = $1)\nvText := [Notes]Text\nSendWebFile(\"note.shtml\")\n";
    const std::string structure = (site / "Bench.KZB").string();
    const pid_t builder = Launch(
        {(ProgramFolder() / "kzbuild").string(), "application", application.string(), structure});
    int status = 0;
    waitpid(builder, &status, 0);
    if (status != 0) {
        std::fprintf(stderr, "web: kzbuild could not compile the application\n");
        std::exit(1);
    }
    server.pid = Launch({(ProgramFolder() / "KZ").string(), structure});
    server.serving = server.pid;
    RunningServers().push_back(server.pid);
    return server;
}

Server StartNginx(const fs::path& site) {
    Server server{.name = "nginx", .port = FreePort(), .prefix = "/"};
    const fs::path prefix = ScratchFolder() / "nginx";
    fs::create_directories(prefix / "logs");
    std::ofstream(prefix / "nginx.conf")
        // Run by root, its worker would become a user that cannot read the scratch folder.
        << (geteuid() == 0 ? "user root;\n" : "") << "daemon off;\nworker_processes 1;\npid "
        << (prefix / "nginx.pid").string() << ";\nerror_log "
        << (prefix / "logs/error.log").string()
        << ";\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
           "  keepalive_timeout 0;\n  client_body_temp_path "
        << (prefix / "body").string() << ";\n  proxy_temp_path " << (prefix / "proxy").string()
        << ";\n  fastcgi_temp_path " << (prefix / "fastcgi").string() << ";\n  uwsgi_temp_path "
        << (prefix / "uwsgi").string() << ";\n  scgi_temp_path " << (prefix / "scgi").string()
        << ";\n  server {\n    listen 127.0.0.1:" << server.port << ";\n    root " << site.string()
        << ";\n  }\n}\n";
    server.pid =
        Launch({"/usr/sbin/nginx", "-p", prefix.string(), "-c", (prefix / "nginx.conf").string()});
    RunningServers().push_back(server.pid);
    return server;
}

// Kilobytes resident now, and at the most, from the kernel's account of the process.
std::pair<long, long> ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    long now = 0;
    long peak = 0;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) now = std::atol(line.c_str() + 6);
        if (line.starts_with("VmHWM:")) peak = std::atol(line.c_str() + 6);
    }
    return {now, peak};
}

// The work of a side, with the peak memory of the process that answered it.
Side ServerSide(const Server& server, std::function<Run()> work) {
    return {server.name, [&server, work = std::move(work)] {
                // Brings the high-water mark down to what is resident now.
                std::ofstream("/proc/" + std::to_string(server.serving) + "/clear_refs") << "5";
                Run run = work();
                run.peakBytes =
                    static_cast<uint64_t>(ResidentKilobytes(server.serving).second) * 1024;
                return run;
            }};
}

Side StaticSide(const Server& server, const std::string& path, int requests = kStaticRequests) {
    return ServerSide(server, [&server, path, requests] {
        return Timed([&] {
            std::atomic<uint64_t> digest{0};
            std::vector<std::thread> clients;
            for (int c = 0; c < kStaticConnections; ++c) {
                clients.emplace_back([&] {
                    for (int r = 0; r < requests / kStaticConnections; ++r)
                        digest += Digest(Fetch(server.port, path));
                });
            }
            for (std::thread& client : clients) client.join();
            return digest.load();
        });
    });
}

Side LatencySide(const Server& server, const std::string& file) {
    return ServerSide(server, [&server, file] {
        Run run;
        for (int r = 0; r < kLatencyRequests; ++r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto start = Clock::now();
            run.result += Digest(Fetch(server.port, server.prefix + file));
            run.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        return run;
    });
}

// Memory after a warm-up and after many more requests: a server that keeps something of each
// request grows between the two.
void ReportMemory(const Server& server, const std::string& file) {
    for (int r = 0; r < 1000; ++r) Fetch(server.port, server.prefix + file);
    const long before = ResidentKilobytes(server.serving).first;
    std::vector<std::thread> clients;
    for (int c = 0; c < kStaticConnections; ++c) {
        clients.emplace_back([&] {
            for (int r = 0; r < kMemoryRequests / kStaticConnections; ++r)
                Fetch(server.port, server.prefix + file);
        });
    }
    for (std::thread& client : clients) client.join();
    const auto [after, peak] = ResidentKilobytes(server.serving);
    std::printf(
        "web.memory       %s resident %.1f MB after 1000 requests, %.1f MB after %d more "
        "(peak %.1f MB)\n",
        server.name.c_str(), before / 1024.0, after / 1024.0, kMemoryRequests, peak / 1024.0);
}

}  // namespace
}  // namespace kz::bench

int main() {
    using namespace kz::bench;
    const fs::path site = ScratchFolder() / "site";
    fs::create_directories(site);
    const std::string file = "page4k.txt";
    std::string contents;
    for (size_t i = 0; i < kFileSize; ++i) contents += static_cast<char>('a' + i % 26);
    std::ofstream(site / file) << contents;

    std::atexit(StopRunningServers);
    const Server engine = StartEngine(site);
    Server nginx = StartNginx(site);
    WaitUntilServing(engine, file);
    WaitUntilServing(nginx, file);
    nginx.serving = ChildOf(nginx.pid);
    if (nginx.serving == 0) {
        std::fprintf(stderr, "web: nginx serves without a worker\n");
        std::exit(1);
    }

    Compare("web.static", StaticSide(engine, engine.prefix + file), StaticSide(nginx, "/" + file));
    Compare("web.latency", LatencySide(engine, file), LatencySide(nginx, file));
    // The record's text, as the method's page gives it and as the peer's file holds it.
    const std::string note = "Note " + std::to_string(kFoundNote);
    std::ofstream(site / "note.shtml") << "[vText]";
    std::ofstream(site / "note.txt") << note;
    const std::string method = "/KZAction/Find/" + std::to_string(kFoundNote);
    if (Fetch(engine.port, method) != note) {
        std::fprintf(stderr, "web: the method gave \"%s\"\n", Fetch(engine.port, method).c_str());
        std::exit(1);
    }
    Compare("web.method", StaticSide(engine, method, kMethodRequests),
            StaticSide(nginx, "/note.txt", kMethodRequests));
    ReportMemory(engine, file);
    ReportMemory(nginx, file);

    StopRunningServers();
    return 0;
}
