// The engine without a display, for tests whose code must run in a process.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/pstring.h"
#include "shell/processes/process_number.h"

namespace kz::test {

class EngineTest : public testing::Test {
protected:
    static constexpr int32_t kStackSize = 50000;

    // Starts the scheduler.
    EngineTest();
    // Ends the processes that are left.
    ~EngineTest() override;

    // Runs the body in a new process until that has ended. Other processes run whenever it yields.
    static void RunInProcess(std::function<void()> body, int32_t stackSize = kStackSize);

    // Runs the body in a new process up to its first yield. May be called inside a process.
    static ProcessNumber StartProcess(std::function<void()> body, PStringView name = "test",
                                      int32_t stackSize = kStackSize);

    // Lets the processes run until the condition holds. A minute of the engine's time without that
    // fails the test. May be called inside a process.
    static void RunUntil(const std::function<bool()>& condition);
    static void RunUntilEnded(ProcessNumber process);

    // For a fixture that must end them before it takes down what they use.
    static void EndAllProcesses();
};

}  // namespace kz::test
