// Reports to the system's event log.
#include "shell/event_log.h"

#include <gtest/gtest.h>

#include "platform/win32/registry.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

// Entries are read back from standard error, so the capture must begin before the entry is
// written. An empty result means that nothing was reported.
std::string Reported(LogEvent event, std::initializer_list<LogArgument> arguments) {
    testing::internal::CaptureStderr();
    WriteEventLogEntry(event, arguments);
    return testing::internal::GetCapturedStderr();
}

TEST(EventLog, EventsAreReportedInTheProgramsWordsWithTheirArguments) {
    UseProgramResources();
    StartEventLog("KZ Server", "Messages.DLL");
    // The byte 8A of the argument must come out as the UTF-8 pair C3 A4. The literals are split
    // before the letter a because a hex escape swallows every hex digit that follows it. The
    // percent sign in "50% done" must survive, so arguments may not be treated as formats, and
    // 70000 does not fit in 16 bits.
    const struct {
        LogEvent event;
        std::initializer_list<LogArgument> arguments;
        const char* expected;
    } cases[] = {
        {LogEvent::MethodError,
         {PStringView("Disk \x8A"
                      "a")},
         "KZ Server: error: Disk \xC3\xA4"
         "a\n"},
        {LogEvent::MethodWarning, {PStringView("low")}, "KZ Server: warning: low\n"},
        {LogEvent::MethodInformation, {PStringView("50% done")}, "KZ Server: 50% done\n"},
        // Numbers of any size stay numbers.
        {LogEvent::TransactionProblem,
         {70000},
         "KZ Server: warning: A transaction of process 70000 could not be completed.\n"},
        {LogEvent::DatabaseOpened,
         {PStringView("Orders")},
         "KZ Server: The database Orders is open.\n"},
        {LogEvent::WebServerStarted,
         {PStringView("orders.KZB")},
         "KZ Server: The web server has started for orders.KZB.\n"},
        {LogEvent::WebServerStopped,
         {PStringView("orders.KZB")},
         "KZ Server: The web server has stopped for orders.KZB.\n"},
    };
    for (const auto& [event, arguments, expected] : cases) {
        const std::string line = Reported(event, arguments);
        // Only the end of the line is compared, which leaves open what may stand before the
        // source's name.
        EXPECT_TRUE(line.ends_with(expected)) << line;
    }

    // Starting the log also registers the source, under a key of its own name, with the message
    // file it was given.
    const auto key = win32::RegOpenKeyExA(
        win32::LocalMachineKey(),
        "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\KZ Server");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(win32::RegQueryValueExA(*key, "EventMessageFile")->data, "Messages.DLL");

    // After the stop an entry is dropped without a word.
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
    // The library takes the source's name with the extension exchanged, Orders.exe giving
    // Orders.dll. Its folder depends on where the program runs, so only the end is compared.
    EXPECT_TRUE(file.ends_with("\\Orders.dll")) << file;
    EXPECT_EQ(win32::RegQueryValueExA(*key, "TypesSupported"), win32::RegistryValue::Number(7));
    StopEventLog();
}

}  // namespace
}  // namespace kz::test
