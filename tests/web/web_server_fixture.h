// A structure whose web server listens on a free port of the loopback, and a browser to ask it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "editors/users/user_records.h"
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
        InitScheduler();
        port_ = FreeLoopbackPort();
        // The source lies outside the structure's folder, which the server serves.
        const std::filesystem::path source = ScratchFolder() / "shop source";
        WriteApplicationFiles(
            {{"application.yaml", "settings: {web server port: " + std::to_string(port_) + "}\n" +
                                      std::string(kTables)}},
            source);
        EXPECT_EQ(CompileApplicationFolder(source, HostPath("Shop.KZB")), "");
        EXPECT_FALSE(Open().has_value());
        Setting("wcgi"_code, -1, 1);
    }

    ~WebServerTest() override {
        RunInProcess([] { StopWebServer(); });
    }

    static void Setting(FourCharCode type, int16_t id, int32_t value) {
        EXPECT_EQ(SetPreferenceLong(type, id, value), kNoError);
    }

    bool Start() {
        bool started = false;
        RunInProcess([&] { started = StartWebServer(WebStartReport::Quiet); });
        return started;
    }

    // Adds a project method with that source.
    static void AddMethod(std::string_view name, std::string_view source) {
        LoadLanguageResources();
        ProjectMethodTable.push_back({.name = PString31(name), .codeId = 1});
        ProjectMethodTable.back().code = TokenizeMethod(source).code;
        ForgetTranslatedCode();
    }

    static void GiveTheDesignerAPassword(std::string_view password) {
        UserTables[0].users.resize(2);
        UserTables[0].users[0].name = "Designer";
        UserTables[0].users[0].password = EncodePassword(password);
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
};

}  // namespace kz::test
