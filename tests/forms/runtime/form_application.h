// Applications written as text, compiled by kzbuild and opened as a user opens them, for the tests
// of forms at run time; and the input that a test feeds a process's event queue.
//
//   WriteApplication({{"application.yaml", kApplication}, {"forms/thing.yaml", kForm}});
//   ASSERT_EQ(CompileAndOpen(), "");
//   const ProcessNumber entry = StartProcess([] { ... RunRecordEntry(...) ... });
//   Type(entry, "12\t");
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "shell/processes/process_number.h"
#include "support/structure_fixture.h"

namespace kz::test {

class FormApplicationTest : public StructureTest {
protected:
    // The program's resources, keywords and commands, for methods to run.
    FormApplicationTest();
    ~FormApplicationTest() override;

    // Writes the files into the folder "app", replacing what was there.
    static void WriteApplication(const std::map<std::string, std::string>& files);
    // Compiles "app" into "App.KZB" and opens it; what went wrong, or nothing.
    static std::string CompileAndOpen();
    // Ends the processes, closes the application as a quit does and opens it again.
    static std::string Restart();

    // The text of a process variable; empty when it holds none.
    static std::string TextVariable(std::string_view name);

    // Posts a key-down for each character ('\t' is Tab, '\r' Return) to the process's queue.
    static void Type(ProcessNumber process, std::string_view text);
    // Posts a click at a point of the window, in its local coordinates.
    static void Click(ProcessNumber process, Point local);
};

}  // namespace kz::test
