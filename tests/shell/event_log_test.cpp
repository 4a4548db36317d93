// Reports to the system's event log.
#include "shell/event_log.h"

#include <gtest/gtest.h>

#include "platform/win32/registry.h"

namespace kz::test {
namespace {

std::string Reported(LogEvent event, std::initializer_list<LogArgument> arguments) {
    testing::internal::CaptureStderr();
    WriteEventLogEntry(event, arguments);
    return testing::internal::GetCapturedStderr();
}

TEST(EventLog, EventsAreReportedWithTheirTypeAndTypedArguments) {
    StartEventLog("KZ Server", "Messages.DLL");
    const struct {
        LogEvent event;
        std::initializer_list<LogArgument> arguments;
        const char* expected;
    } cases[] = {
        {LogEvent::MethodError,
         {PStringView("Disk \x8A"
                      "a")},
         "error 0xC0000007: Disk \xC3\xA4"
         "a"},
        {LogEvent::TransactionProblem, {12}, "warning 0x80000001: 12"},
        // Numbers of any size stay numbers.
        {LogEvent::TransactionProblem, {70000}, "warning 0x80000001: 70000"},
        {LogEvent::MethodInformation, {PStringView("one"), 2}, "information 0x40000008: one; 2"},
        {LogEvent::DatabaseOpened, {PStringView("Orders")}, "success 0x00000002: Orders"},
    };
    for (const auto& [event, arguments, expected] : cases) {
        const std::string line = Reported(event, arguments);
        EXPECT_NE(line.find(std::string("KZ Server: ") + expected), std::string::npos) << line;
    }

    const auto key = win32::RegOpenKeyExA(
        win32::LocalMachineKey(),
        "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\KZ Server");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(win32::RegQueryValueExA(*key, "EventMessageFile")->data, "Messages.DLL");

    StopEventLog();
    EXPECT_EQ(Reported(LogEvent::MethodError, {PStringView("gone")}), "");
}

TEST(EventLog, WithoutAMessageFileTheSourcesOwnLibraryIsRegistered) {
    StartEventLog("Orders.exe");
    const auto key = win32::RegOpenKeyExA(
        win32::LocalMachineKey(),
        "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Orders.exe");
    ASSERT_TRUE(key.has_value());
    const std::string file = win32::RegQueryValueExA(*key, "EventMessageFile")->data;
    EXPECT_TRUE(file.ends_with("\\Orders.dll")) << file;
    EXPECT_EQ(win32::RegQueryValueExA(*key, "TypesSupported"), win32::RegistryValue::Number(7));
    StopEventLog();
}

}  // namespace
}  // namespace kz::test
