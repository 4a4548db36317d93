// Opening an application beside a package folder: the engine loads no packages, and says so in the
// event log when the folder holds some.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/runtime/form_application.h"
#include "shell/event_log.h"
#include "support/event_log_lines.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
)";

class PackageFolders : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)}});
        ASSERT_EQ(CompileAndOpen(), "");
        StartEventLog("KZ");
    }
    void TearDown() override { StopEventLog(); }

    // What the event log says while the application opens again with these files in the folder.
    static std::string LoggedWhenOpenedWith(std::string_view folder,
                                            std::initializer_list<std::string_view> files) {
        fs::remove_all(HostPath("RedEVE"));
        fs::remove_all(HostPath("Plug-ins"));
        if (!folder.empty()) fs::create_directories(HostPath(folder));
        for (const std::string_view file : files) {
            std::ofstream(fs::path(HostPath(folder)) / file) << "package";
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(Restart(), "");
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(PackageFolders, AFolderThatHoldsPackagesIsReportedOnce) {
    const std::string notice = "are not loaded: this engine has no plug-in host.";
    const struct {
        std::string_view folder;
        std::initializer_list<std::string_view> files;
        bool reported;
    } cases[] = {
        {"", {}, false},
        {"RedEVE", {}, false},
        // Help pages beside packages belong to the Help menu.
        {"RedEVE", {"Tools.htm", "Tools.HLP"}, false},
        {"RedEVE", {"Tools.so"}, true},
        {"RedEVE", {"CHARTS.KZX", "Mail.dll", "Tools.so"}, true},
        // Only the folder of that name holds packages.
        {"Plug-ins", {"Tools.so"}, false},
    };
    for (const auto& [folder, files, reported] : cases) {
        const std::string logged = WithoutDatabaseOpened(LoggedWhenOpenedWith(folder, files));
        SCOPED_TRACE(folder);
        if (!reported) {
            EXPECT_EQ(logged, "");
            continue;
        }
        // One line, with the time first.
        EXPECT_EQ(logged.find('\n'), logged.size() - 1) << logged;
        EXPECT_NE(logged.find(" KZ: warning: The plug-in packages in C:\\"), std::string::npos)
            << logged;
        EXPECT_TRUE(logged.ends_with("\\RedEVE\\ " + notice + "\n")) << logged;
    }
}

}  // namespace
}  // namespace kz::test
