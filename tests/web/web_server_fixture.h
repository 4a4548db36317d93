// A structure whose web server listens on a free port of the loopback, and a browser to ask it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "db/files/close_database.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "db/files/user_records.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/runtime/methods.h"
#include "shell/preferences.h"
#include "shell/processes/main_loop.h"
#include "support/application_text.h"
#include "support/program_resources.h"
#include "support/structure_fixture.h"
#include "support/test_folders.h"
#include "web/process_hooks.h"
#include "web_client.h"

namespace kz::test {

class WebServerTest : public StructureTest {
protected:
    static constexpr std::string_view kTables = R"(tables:
  - name: Customers
    fields: [{name: Id, type: longint, unique: true}, {name: Name, type: alpha, length: 40}]
)";

    WebServerTest() {
        UseProgramResources();
        LoadLanguageResources();
        InitScheduler();
        port_ = FreeLoopbackPort();
        Settings("web without contexts", "true");
    }

    ~WebServerTest() override {
        RunInProcess([] { StopWebServer(); });
    }

    // A key of the application's settings with its value as the text writes it, such as
    // Settings("web home page", "home.shtml"); the application is built and opened again.
    void Settings(std::string_view key, std::string_view value) {
        settings_[std::string(key)] = value;
        Build();
    }

    bool Start() {
        bool started = false;
        RunInProcess([&] { started = StartWebServer(WebStartReport::Quiet); });
        return started;
    }

    // A project method with that source, whose lines may end in returns as a method's text does.
    void AddMethod(std::string_view name, std::string_view source) {
        std::string text(source);
        std::replace(text.begin(), text.end(), '\r', '\n');
        files_["methods/" + std::string(name) + ".txt"] = text + "\n";
        Build();
    }

    // The menu bars of application.yaml, as its "menu bars:" section is written.
    void AddMenuBars(std::string_view bars) {
        menus_ = "menu bars:\n" + std::string(bars);
        Build();
    }

    // The designer, with that password, and a guest without one, whom the program lets in.
    void GiveTheDesignerAPassword(std::string_view password) {
        ::setenv("KZ_TEST_DESIGNER_PASSWORD", std::string(password).c_str(), 1);
        users_ =
            "users: [{name: Designer, password variable: KZ_TEST_DESIGNER_PASSWORD}, "
            "{name: Guest}]\n";
        Settings("default user", "Guest");
        ::unsetenv("KZ_TEST_DESIGNER_PASSWORD");
    }

    std::string Exchange(std::string_view request) {
        WebClient client(port_);
        EXPECT_TRUE(client.Connected());
        client.Send(request);
        RunUntil([&] { return client.Receive(); });
        return client.Reply();
    }

    HttpReply Get(std::string_view path) {
        return ParseReply(Exchange("GET " + std::string(path) + " HTTP/1.0\r\n\r\n"));
    }

    uint16_t port_ = 0;

private:
    // Compiles the application's files into the structure and opens it. The source lies outside
    // the structure's folder, which the server serves.
    void Build() {
        CloseDatabaseFiles();
        std::string settings = "settings: {web server port: " + std::to_string(port_);
        for (const auto& [key, value] : settings_) settings += ", " + key + ": " + value;
        files_["application.yaml"] = settings + "}\n" + users_ + menus_ + std::string(kTables);
        const std::filesystem::path source = ScratchFolder() / "shop source";
        WriteApplicationFiles(files_, source);
        EXPECT_EQ(CompileApplicationFolder(source, HostPath("Shop.KZB")), "");
        EXPECT_FALSE(Open().has_value());
    }

    ApplicationFiles files_;
    std::map<std::string, std::string> settings_;
    std::string users_;
    std::string menus_;
};

}  // namespace kz::test
