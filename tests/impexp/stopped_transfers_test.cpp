// An import and an export stopped half-way with the Stop button of their thermometer, clicked as a
// user clicks it, and then run again from the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/engine/records/record_locks.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "impexp/exchange_fixture.h"
#include "language/errors.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_record.h"
#include "shell/progress.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/thermometer.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"

namespace kz {
namespace {

constexpr int kRecords = 10000;

std::string PersonLine(int number) {
    return "Person " + std::to_string(number) + "\t" + std::to_string(number);
}

size_t OpenFileCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

std::vector<std::string> LinesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// The desktop hands its input to the processes, as the program's does, and time passes quickly
// enough for a transfer of a few thousand records to show its thermometer for a while.
class PacedDesktop {
public:
    PacedDesktop() {
        InitScheduler();
        clock_.AdvanceAtEachReading(std::chrono::milliseconds(40));
    }

private:
    test::FakeClock clock_;
};

class StoppedTransfers : public ExchangeCommands {
protected:
    StoppedTransfers() {
        std::ofstream file(FileNamed("people.txt"), std::ios::binary);
        for (int number = 1; number <= kRecords; ++number) file << PersonLine(number) << "\n";
    }

    // The thermometer of the process, once it is on the screen.
    static ThermometerWindow* ShownThermometer(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        const ProgressProcessState* state = record != nullptr ? record->progress.IfMade() : nullptr;
        if (state == nullptr) return nullptr;
        auto* thermometer = dynamic_cast<ThermometerWindow*>(state->thermometer.get());
        if (thermometer == nullptr || thermometer->Window() == nullptr) return nullptr;
        return thermometer->Window()->visible != 0 ? thermometer : nullptr;
    }

    // The user waits for the process's thermometer to show that many records done, and clicks its
    // Stop button.
    void StopOnceThisFar(ProcessNumber process, int32_t done, int turnsLeft = 100000) {
        test::user::Then([=, this] {
            ThermometerWindow* thermometer = ShownThermometer(process);
            if (thermometer == nullptr || thermometer->Current() < done) {
                if (turnsLeft > 0) StopOnceThisFar(process, done, turnsLeft - 1);
                return;
            }
            const Point origin = thermometer->Window()->contentRegion.Bounds().TopLeft();
            test::user::Click(origin + thermometer->StopButton().Center());
            stopPressed_ = true;
        });
    }

    // What the process holds of the table and of the system.
    struct Held {
        size_t files = 0;
        bool loaded = false;
        RecordNumber current = 0;
        int32_t locks = 0;
        bool operator==(const Held&) const = default;
    };
    static Held WhatIsHeld(TableNumber table) {
        const TableState& state = TableStateOf(table);
        return {OpenFileCount(), state.record != nullptr, state.recordNumber,
                CountLockedRecords(table)};
    }

    // A stop is no error, and nothing of the run is left behind in the process: no thermometer, no
    // stop pending, no other record held or locked than before, no file open.
    void ExpectNothingLeft(TableNumber table, const Held& before) const {
        EXPECT_TRUE(stopPressed_) << "the thermometer never showed";
        EXPECT_EQ(ErrorVariable, 0);
        EXPECT_TRUE(Notices().empty());
        EXPECT_EQ(CurrentProcess->progress->thermometer, nullptr);
        EXPECT_EQ(CurrentProcess->progress->nesting, 0);
        EXPECT_EQ(OpenProgressCount, 0);
        EXPECT_FALSE(UserInterrupt);
        EXPECT_TRUE(WhatIsHeld(table) == before);
    }

    bool stopPressed_ = false;
};

// The records before the stop come in whole and stay, as the selection; the import says it did not
// finish. Run again, it brings the whole file, beside the records of the first run.
TEST_F(StoppedTransfers, AnImportStoppedHalfWayKeepsWholeRecordsAndRunsAgainInFull) {
    const PacedDesktop paced;
    RunInProcess([&] {
        const std::string import = "ImportText([Copy]; " + PathLiteral("people.txt") + ")";
        const Held before = WhatIsHeld(copy_);
        StopOnceThisFar(CurrentProcessNumber, kRecords / 4);
        EXPECT_EQ(RunMethod(import + "\n$0 := OK"), "0");
        const std::vector<RecordNumber> first = Selected(copy_);
        ASSERT_GE(first.size(), static_cast<size_t>(kRecords / 4));
        ASSERT_LT(first.size(), static_cast<size_t>(kRecords));
        for (size_t index = 0; index < first.size(); ++index) {
            const int number = static_cast<int>(index) + 1;
            ASSERT_EQ(
                StoredValue(copy_, first[index], 1) + "\t" + StoredValue(copy_, first[index], 2),
                PersonLine(number));
        }
        EXPECT_EQ(RunMethod("$0 := RecordsInTable([Copy])"), std::to_string(first.size()));
        ExpectNothingLeft(copy_, before);

        EXPECT_EQ(RunMethod(import + "\n$0 := OK"), "1");
        const std::vector<RecordNumber> second = Selected(copy_);
        ASSERT_EQ(second.size(), static_cast<size_t>(kRecords));
        for (size_t index = 0; index < second.size(); ++index) {
            const int number = static_cast<int>(index) + 1;
            ASSERT_EQ(
                StoredValue(copy_, second[index], 1) + "\t" + StoredValue(copy_, second[index], 2),
                PersonLine(number));
        }
        EXPECT_EQ(RunMethod("$0 := RecordsInTable([Copy])"),
                  std::to_string(first.size() + kRecords));
    });
}

// The file of a stopped export holds the records before the stop, each whole, and its end; the
// export says it did not finish. Run again, it writes every record.
TEST_F(StoppedTransfers, AnExportStoppedHalfWayWritesWholeRecordsAndRunsAgainInFull) {
    const std::string people = PathLiteral("people.txt");
    RunInProcess(
        [&] { EXPECT_EQ(RunMethod("ImportText([People]; " + people + ")\n$0 := OK"), "1"); });
    const PacedDesktop paced;
    const std::filesystem::path out = FileNamed("out.txt");
    const std::string exportText =
        "AllRecords([People])\nExportText([People]; " + PathLiteral("out.txt") + ")\n$0 := OK";
    RunInProcess([&] {
        static_cast<void>(RunMethod("AllRecords([People])"));
        const Held before = WhatIsHeld(people_);
        StopOnceThisFar(CurrentProcessNumber, kRecords / 4);
        EXPECT_EQ(RunMethod(exportText), "0");
        ExpectNothingLeft(people_, before);
    });
    const std::vector<std::string> stopped = LinesOf(out);
    ASSERT_GE(stopped.size(), static_cast<size_t>(kRecords / 4));
    ASSERT_LT(stopped.size(), static_cast<size_t>(kRecords));

    RunInProcess([&] { EXPECT_EQ(RunMethod(exportText), "1"); });
    const std::vector<std::string> whole = LinesOf(out);
    ASSERT_EQ(whole.size(), static_cast<size_t>(kRecords));
    for (size_t index = 0; index < whole.size(); ++index) {
        ASSERT_TRUE(whole[index].starts_with(PersonLine(static_cast<int>(index) + 1) + "\t"))
            << whole[index];
        if (index < stopped.size()) {
            ASSERT_EQ(stopped[index], whole[index]);
        }
    }
}

}  // namespace
}  // namespace kz
