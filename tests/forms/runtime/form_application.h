// Applications written as text, compiled by kzbuild and opened as a user opens them, for the tests
// of forms at run time; and the input that a test feeds a process's event queue.
//
//   WriteApplication({{"application.yaml", kApplication}, {"forms/thing.yaml", kForm}});
//   ASSERT_EQ(CompileAndOpen(), "");
//   const ProcessNumber entry = StartProcess([] { ... RunRecordEntry(...) ... });
//   Type(entry, "12\t");
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/toolbox/windows.h"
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
    // The files of the sample order book, by their names in its folder, as they are but that its
    // web server stays off: other tests may hold its port.
    static std::map<std::string, std::string> SampleSources();
    // Compiles "app" into "App.KZB"; what went wrong, or nothing.
    static std::string Compile();
    // Compiles it and opens it; what went wrong, or nothing.
    static std::string CompileAndOpen();
    // Ends the processes, closes the application as a quit does and opens it again.
    static std::string Restart();

    // The text of a process variable; empty when it holds none.
    static std::string TextVariable(std::string_view name);

    // An application of one table, opened on the desktop in memory with the class library started,
    // for tests of what runs in engine tasks; StopClassLibrary ends the last. What went wrong, or
    // nothing.
    static std::string OpenForTasks();

    // Puts the program on a desktop in memory, as it is on a display: input then reaches the
    // process of the front window through the main loop, and tracking loops poll the mouse.
    static void AttachDesktop();

    // Starts a process with a window of its own in front, as a user's process has, and runs the
    // body in it up to its first wait; forms the body opens are drawn in that window.
    static ProcessNumber StartWindowedProcess(std::function<void()> body,
                                              std::string_view name = "Entry");

    // What a user does on the attached desktop; it happens as the processes run. Line ends are
    // Return, '\t' is Tab, '\b' Backspace and '\x1b' Escape.
    static void Type(std::string_view text);
    // A click at a point of the process's window, in its local coordinates.
    static void Click(ProcessNumber process, Point local);
    static void ShiftClick(ProcessNumber process, Point local);
    static void DoubleClick(ProcessNumber process, Point local);
    // The button pressed at one point and released at another.
    static void Drag(ProcessNumber process, Point from, Point to);

    // Whether the form window has been drawn whole and the process that shows it waits for the
    // user with nothing left to take. A window marked drawn, with an empty update region, may not
    // be painted yet: the scheduler moves that region aside and queues an update for the process,
    // which a process switched out when its time is up (as on a busy machine) has not taken yet.
    static bool IsAtRest(const WindowRecord* window);

    // The message of the alert or question in front; empty when none is shown.
    static std::string ShownMessage();
    // Lets the processes run until an alert or question is shown, and answers its message. Type
    // its answer first: a dialog that nobody can answer does not wait.
    static std::string AwaitMessage();
};

}  // namespace kz::test
