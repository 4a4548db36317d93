/*
 * Copies the example application into a folder named after the running test, moves its web server
 * to a free port, compiles it and starts the program on the result. CompileTheSample must come
 * first, because OpenTheSample only reads the structure and home paths it filled in. Both failure
 * paths there record a test failure and return early, so a caller should look at the structure
 * before opening it.
 */
#include "walk_sample.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/application_text.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

// A port that nothing listens on now; the program takes it a moment later.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 asks the system to pick an unused port, on the loopback address alone.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    int port = 0;
    // The chosen port is known only after bind, so getsockname reads it back; if either call fails
    // the result stays 0.
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(probe);
    return port;
}

}  // namespace

WalkSample CompileTheSample(const std::string& setting) {
    WalkSample sample;
    // A folder of each test's own, since the tests of a run share the scratch folder.
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder =
        ScratchFolder() / (std::string(test.test_suite_name()) + "." + test.name());
    const fs::path source = folder / "orders";
    fs::create_directories(folder);
    // Without an overwrite option the copy throws on a file that already exists, so one test can
    // compile the sample once.
    fs::copy(SourceFolder() / "examples/orders", source, fs::copy_options::recursive);

    const fs::path settings = source / "application.yaml";
    std::ostringstream read;
    read << std::ifstream(settings, std::ios::binary).rdbuf();
    std::string text = read.str();
    const std::string port = "web server port: 8080";
    const size_t at = text.find(port);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the sample no longer serves on port 8080";
        return sample;
    }
    sample.port = FreePort();
    text.replace(at, port.size(), "web server port: " + std::to_string(sample.port));
    if (!setting.empty()) text.insert(text.find('\n', at) + 1, "  " + setting + "\n");
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the compiler reads them.
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;

    const fs::path structure = folder / "site" / "orders.KZB";
    if (const std::string said = CompileApplicationFolder(source, structure); !said.empty()) {
        ADD_FAILURE() << "the sample does not compile: " << said;
        return sample;
    }
    sample.structure = structure;
    sample.home = folder / "home";
    return sample;
}

std::unique_ptr<Child> OpenTheSample(const WalkSample& sample,
                                     const std::vector<std::string>& environment) {
    std::vector<std::string> variables = environment;
    variables.push_back("KZ_HOME=" + sample.home.string());
    // LeakSanitizer takes its list of leaks to ignore from this variable.
    variables.push_back("LSAN_OPTIONS=suppressions=" +
                        (SourceFolder() / "tests/e2e/host_leaks.supp").string());
    return std::make_unique<Child>(
        std::vector<std::string>{(ProgramFolder() / "KZ").string(), sample.structure.string()},
        variables);
}

}  // namespace kz::test
