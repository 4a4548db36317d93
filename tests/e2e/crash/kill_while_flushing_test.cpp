// The real program saves and flushes invoices in a loop (app/methods/SaveAndFlush.txt) and is
// killed with SIGKILL at random moments, often while a flush is under way. Each run first lists
// what it found, so every reopening is checked against the book: every invoice that was reported
// flushed is there and whole, with its lines and total, and a batch whose flush was cut short is
// there whole or not at all. A last run only lists, and the data file then passes the integrity
// check.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "db/engine/data_file.h"
#include "invoice_book.h"
#include "program_run.h"
#include "support/application_text.h"
#include "support/event_log_lines.h"
#include "support/structure_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr uint32_t kSeed = 20261229;
constexpr int kRounds = 16;
// Under the sanitizers, on a busy machine, the program can take long to open.
constexpr auto kPatience = std::chrono::seconds(120);

std::string ReadFrom(const fs::path& path, size_t offset) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The batches that the report says were asked to flush.
size_t FlushesAskedFor(std::string_view report) {
    return static_cast<size_t>(std::ranges::count_if(
        WholeLines(report), [](std::string_view line) { return line.starts_with("end "); }));
}

class KillWhileFlushing : public StructureTest {
protected:
    static fs::path Structure() { return HostPath("Invoices.KZB"); }
    static fs::path Report() { return HostPath("report.txt"); }

    static void Compile() {
        ASSERT_EQ(CompileApplicationFolder(SourceFolder() / "tests/e2e/crash/app", Structure()),
                  "");
        std::ofstream(Report()).flush();
    }

    static void SetMode(std::string_view mode) {
        std::ofstream(HostPath("mode.txt")) << mode << "\n";
    }

    ProgramRun Start(int round) {
        return ProgramRun(ProgramFolder() / "KZ", Structure(), ScratchFolder() / "program-home",
                          ScratchFolder() / ("run" + std::to_string(round)));
    }

    // Kills the program in each round, and checks what the next run finds against the book.
    void KillRepeatedly(InvoiceBook& book) {
        SetMode("churn");
        std::mt19937 random(kSeed);
        int killedInFlush = 0;
        for (int round = 0; round < kRounds; ++round) {
            ProgramRun run = Start(round);
            // Half of the kills fall at any moment, opening included; the others just after the
            // method has asked for a flush, while it is usually still being written.
            if (round % 2 == 0) {
                std::this_thread::sleep_for(milliseconds(random() % 2500));
            } else {
                const size_t batches = 1 + random() % 40;
                ASSERT_TRUE(AwaitReport(run,
                                        [&](std::string_view text) {
                                            return text.find("opened") != std::string_view::npos &&
                                                   FlushesAskedFor(text) >= batches;
                                        }))
                    << "round " << round << ": " << run.ErrorOutput();
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
            }
            const int status = run.Stop(SIGKILL);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "round " << round << ": the program " << DescribeStatus(status)
                << " before the kill: " << run.ErrorOutput();
            EXPECT_EQ(WithoutDatabaseOpened(run.ErrorOutput()), "") << "round " << round;

            const std::string lines = TakeReport();
            for (const std::string& problem : book.TakeRun(lines))
                ADD_FAILURE() << "round " << round << ": " << problem;
            const std::vector<std::string_view> whole = WholeLines(lines);
            if (!whole.empty() && whole.back().starts_with("end ")) ++killedInFlush;
        }
        std::cout << "seed " << kSeed << ": " << kRounds << " kills, " << killedInFlush
                  << " of them during a flush; at batch " << book.LatestBatch() << " with "
                  << book.Latest().size() << " invoices\n";
    }

    // Runs the program in the mode until it has listed what it found, and quits it as a user
    // does; the book checks the list.
    void RunToList(std::string_view mode, InvoiceBook& book, int round) {
        SetMode(mode);
        const int listsBefore = book.ListsChecked();
        {
            ProgramRun run = Start(round);
            ASSERT_TRUE(AwaitReport(run, [](std::string_view text) {
                return text.find("opened") != std::string_view::npos;
            })) << run.ErrorOutput();
            EXPECT_EQ(DescribeStatus(run.Stop(SIGTERM)), "exited with 0");
            EXPECT_EQ(WithoutDatabaseOpened(run.ErrorOutput()), "");
        }
        for (const std::string& problem : book.TakeRun(TakeReport()))
            ADD_FAILURE() << mode << " run: " << problem;
        EXPECT_EQ(book.ListsChecked(), listsBefore + 1);
    }

    // What the runs appended to the report since the last call.
    std::string TakeReport() {
        std::string lines = ReadFrom(Report(), reportRead_);
        reportRead_ += lines.size();
        return lines;
    }

    // Waits until the report has grown by a text for which `enough` holds. False when the program
    // ends first or takes too long.
    template <typename Condition>
    bool AwaitReport(ProgramRun& run, Condition enough) const {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            if (enough(ReadFrom(Report(), reportRead_))) return true;
            if (!run.IsRunning()) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // The last run only lists what it finds; then the test opens the data file itself.
    void ExpectSoundAtTheEnd(InvoiceBook& book) {
        ASSERT_NO_FATAL_FAILURE(RunToList("check", book, kRounds));
        EXPECT_GT(book.Latest().size(), 0U);
        ASSERT_EQ(Open("Invoices.KZB"), std::nullopt);
        EXPECT_EQ(CheckDataFile(), std::vector<std::string>());
    }

    size_t reportRead_ = 0;
};

TEST_F(KillWhileFlushing, EveryFlushedInvoiceIsThereWholeAfterEachKill) {
    ASSERT_NO_FATAL_FAILURE(Compile());
    InvoiceBook book(Durability::FromEachFlush);
    ASSERT_NO_FATAL_FAILURE(KillRepeatedly(book));
    ExpectSoundAtTheEnd(book);
}

// With a log, a kill loses at most the change that was being made.
TEST_F(KillWhileFlushing, WithALogEveryChangeIsThereWholeAfterEachKill) {
    ASSERT_NO_FATAL_FAILURE(Compile());
    InvoiceBook book(Durability::FromEachChange);
    ASSERT_NO_FATAL_FAILURE(RunToList("log", book, -1));
    ASSERT_TRUE(std::filesystem::exists(HostPath("invoices.log")));
    ASSERT_NO_FATAL_FAILURE(KillRepeatedly(book));
    ExpectSoundAtTheEnd(book);
}

// A change to the indexes is written to the structure at once and reaches the data file with the
// next flush. Each change below is followed by a kill before that flush, and the next run must
// find through the indexes what a scan of the records finds.
TEST_F(KillWhileFlushing, TheIndexesAgreeWithTheRecordsAfterAKillThatFollowsAnIndexChange) {
    ASSERT_NO_FATAL_FAILURE(Compile());
    const char* const changes[] = {"add", "drop", "add", "swap", "restore", "swap", "drop"};
    int round = 0;
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        SetMode(std::string("index ") + change);
        {
            ProgramRun run = Start(round++);
            ASSERT_TRUE(AwaitReport(run, [](std::string_view text) {
                return text.find("changed") != std::string_view::npos;
            })) << run.ErrorOutput();
            const int status = run.Stop(SIGKILL);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the program " << DescribeStatus(status) << ": " << run.ErrorOutput();
        }
        TakeReport();
        SetMode("indexes");
        ProgramRun run = Start(round++);
        ASSERT_TRUE(AwaitReport(run, [](std::string_view text) {
            return text.find("indexes checked") != std::string_view::npos;
        })) << run.ErrorOutput();
        EXPECT_EQ(DescribeStatus(run.Stop(SIGTERM)), "exited with 0");
        EXPECT_EQ(WithoutDatabaseOpened(run.ErrorOutput()), "");
        const std::string report = TakeReport();
        EXPECT_EQ(report.find("differ"), std::string::npos) << report;
        const size_t checked = report.find("indexes checked");
        const std::string_view counts =
            std::string_view(report).substr(checked + std::strlen("indexes checked "));
        const size_t of = counts.find(" of ");
        EXPECT_EQ(counts.substr(0, of), counts.substr(of + 4, counts.find('\n') - of - 4))
            << report;
    }
    std::cout << std::size(changes) << " kills after an index change, each followed by a check\n";
    ASSERT_EQ(Open("Invoices.KZB"), std::nullopt);
    EXPECT_EQ(CheckDataFile(), std::vector<std::string>());
}

// The book must notice what the program could get wrong; otherwise the tests above cannot fail.
TEST(InvoiceBook, TellsALostOrHalfMadeChangeFromASoundOne) {
    const std::string killedInAChange =
        "open\nopened 0\nbatch 1\nnew 11\ndone\nnew 12\ndone\nend 1\nflushed 1\n"
        "batch 2\nnew 21\ndone\nrevise 11 1\ndone\ndelete 12\n";
    const std::string killedBeforeFlush = killedInAChange + "done\nend 2\n";
    const struct {
        Durability durability;
        const char* what;
        const char* nextRun;
        bool sound;
    } cases[] = {
        {Durability::FromEachFlush, "the flushed batch", "open\nhas 11 0\nhas 12 0\nopened 1\n",
         true},
        {Durability::FromEachFlush, "the batch being flushed, whole",
         "open\nhas 11 1\nhas 21 0\nopened 2\n", true},
        {Durability::FromEachFlush, "killed while listing", "open\nhas 11 0\n", true},
        {Durability::FromEachFlush, "a flushed invoice lost", "open\nhas 11 0\nopened 1\n", false},
        {Durability::FromEachFlush, "a half-flushed batch",
         "open\nhas 11 1\nhas 12 0\nhas 21 0\nopened 2\n", false},
        {Durability::FromEachFlush, "an old revision in a whole batch",
         "open\nhas 11 0\nhas 21 0\nopened 2\n", false},
        {Durability::FromEachFlush, "a broken invoice",
         "open\nbroken 11 0: total 3\nhas 12 0\nopened 1\n", false},
        {Durability::FromEachFlush, "a batch never flushed", "open\nopened 3\n", false},
        {Durability::FromEachChange, "every change", "open\nhas 11 1\nhas 21 0\nopened 2\n", true},
        {Durability::FromEachChange, "all but the change under way",
         "open\nhas 11 1\nhas 12 0\nhas 21 0\nopened 2\n", true},
        {Durability::FromEachChange, "a change done lost",
         "open\nhas 11 0\nhas 12 0\nhas 21 0\nopened 2\n", false},
        {Durability::FromEachChange, "only what was flushed",
         "open\nhas 11 0\nhas 12 0\nopened 1\n", false},
    };
    for (const auto& c : cases) {
        InvoiceBook book(c.durability);
        const bool logged = c.durability == Durability::FromEachChange;
        EXPECT_EQ(book.TakeRun(logged ? killedInAChange : killedBeforeFlush),
                  std::vector<std::string>())
            << c.what;
        EXPECT_EQ(book.TakeRun(c.nextRun).empty(), c.sound) << c.what;
    }

    // Batch 2 again, as one transaction, killed while it was validated or before.
    const std::string inATransaction =
        "open\nopened 0\nbatch 1\nnew 11\ndone\nnew 12\ndone\nend 1\nflushed 1\n"
        "batch 2\ntransaction\nnew 21\nrevise 11 1\ndelete 12\n";
    const struct {
        const char* what;
        const char* killedAfter;
        const char* nextRun;
        bool sound;
    } transactions[] = {
        {"none of it before validating", "", "open\nhas 11 0\nhas 12 0\nopened 1\n", true},
        {"part of it before validating", "", "open\nhas 11 0\nhas 12 0\nhas 21 0\nopened 2\n",
         false},
        {"all of it while validating", "validate\n", "open\nhas 11 1\nhas 21 0\nopened 2\n", true},
        {"none of it while validating", "validate\n", "open\nhas 11 0\nhas 12 0\nopened 1\n", true},
        {"part of it while validating", "validate\n", "open\nhas 11 1\nhas 12 0\nopened 1\n",
         false},
        {"none of it once validated", "validate\ndone\n", "open\nhas 11 0\nhas 12 0\nopened 1\n",
         false},
    };
    for (const auto& c : transactions) {
        InvoiceBook book(Durability::FromEachChange);
        EXPECT_EQ(book.TakeRun(inATransaction + c.killedAfter), std::vector<std::string>())
            << c.what;
        EXPECT_EQ(book.TakeRun(c.nextRun).empty(), c.sound) << c.what;
    }
}

}  // namespace
}  // namespace kz::test
