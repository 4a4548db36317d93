#include "form_application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/files/close_database.h"
#include "forms/process_hooks.h"
#include "language/code/vocabulary.h"
#include "language/process_hooks.h"
#include "language/process_state.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_queue.h"
#include "support/language_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {

namespace fs = std::filesystem;

FormApplicationTest::FormApplicationTest() {
    UseProgramResources();
    LoadLanguageResources();
}

FormApplicationTest::~FormApplicationTest() {
    EndAllProcesses();
    CurrentProcess->language.Reset();
    ReleaseLanguageGlobals();
}

void FormApplicationTest::WriteApplication(const std::map<std::string, std::string>& files) {
    fs::remove_all(HostPath("app"));
    for (const auto& [name, text] : files) {
        const fs::path path = fs::path(HostPath("app")) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
}

std::string FormApplicationTest::CompileAndOpen() {
    const std::string command = "'" + (ProgramFolder() / "kzbuild").string() + "' application '" +
                                HostPath("app") + "' '" + HostPath("App.KZB") + "' 2> '" +
                                HostPath("messages") + "'";
    const int status = std::system(command.c_str());
    std::stringstream messages;
    messages << std::ifstream(HostPath("messages")).rdbuf();
    if (status != 0) return "kzbuild: " + messages.str();
    if (const std::optional<OpenProblem> problem = Open("App.KZB")) {
        return "the application did not open (" + std::to_string(static_cast<int>(*problem)) + ")";
    }
    return "";
}

std::string FormApplicationTest::Restart() {
    EndAllProcesses();
    CloseDatabaseFiles();
    if (const std::optional<OpenProblem> problem = Open("App.KZB")) {
        return "the application did not open again (" + std::to_string(static_cast<int>(*problem)) +
               ")";
    }
    return "";
}

std::string FormApplicationTest::TextVariable(std::string_view name) {
    const ValueCell& value = GetProcessVariableValue(PString31(name));
    return Show(value);
}

void FormApplicationTest::Type(ProcessNumber process, std::string_view text) {
    for (const char character : text) {
        PostProcessEvent({.what = EventKind::KeyDown,
                          .message = static_cast<uint8_t>(character),
                          .when = TbTickCount()},
                         process);
    }
}

void FormApplicationTest::Click(ProcessNumber process, Point local) {
    Point global = local;
    if (ProcessWindow != nullptr) {
        const Rect& content = ProcessWindow->contentRegion.Bounds();
        global = Point(local.v + content.top, local.h + content.left);
    }
    PostProcessEvent({.what = EventKind::MouseDown, .when = TbTickCount(), .where = global},
                     process);
    PostProcessEvent({.what = EventKind::MouseUp, .when = TbTickCount(), .where = global}, process);
}

}  // namespace kz::test
