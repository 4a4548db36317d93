// What the data file of the invoice application may hold, worked out from the report that its
// runs append to (see app/methods/SaveAndFlush.txt for the lines).
//
// The book keeps the states that the file may be found in if the program is killed now. Without a
// log that is the state of the last batch reported flushed, and also the next batch's when a run
// asked for its flush but was killed before the flush returned. With a log it is the state after
// every change reported done, and after the one begun since, if any; the changes of a transaction
// count as one, begun when it is validated. The next run's list of what it
// found must match one of them, and settles which.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kz::test {

// Invoice number to revision.
using Invoices = std::map<int32_t, int32_t>;

enum class Durability { FromEachFlush, FromEachChange };

class InvoiceBook {
public:
    explicit InvoiceBook(Durability durability) : durability_(durability) {}

    // Takes the lines that one run appended, its last one perhaps cut short by the kill. Gives
    // what contradicts the book: a broken invoice, a list that matches no state that the file may
    // hold, a change to an invoice that the book does not have.
    std::vector<std::string> TakeRun(std::string_view report);

    // The state after every change reported so far.
    const Invoices& Latest() const { return latest_.invoices; }
    int32_t LatestBatch() const { return latest_.batch; }
    // Runs whose list of what they found was complete.
    int ListsChecked() const { return listsChecked_; }

private:
    struct State {
        Invoices invoices;
        // The last batch that added an invoice.
        int32_t batch = 0;
        bool operator==(const State&) const = default;
    };

    void TakeList(const State& found, std::vector<std::string>& problems);
    // Applies one line of the batches to the book.
    void TakeChange(std::string_view line, std::vector<std::string>& problems);
    // Applies a change to `latest_`; false when the book does not hold the invoice so.
    bool Apply(std::string_view line);

    Durability durability_;
    State latest_;
    // The last state that is surely in the file.
    State durable_;
    std::vector<State> possible_{State{}};
    bool inBatch_ = false;
    // A transaction's changes are made together, when it is validated.
    bool inTransaction_ = false;
    int32_t batchUnderWay_ = 0;
    int listsChecked_ = 0;
};

// The lines of a report that are whole: a last line without its line end is left out.
std::vector<std::string_view> WholeLines(std::string_view report);

// How two states differ, briefly: the first few invoices missing, extra or at another revision.
std::string DescribeDifference(const Invoices& expected, const Invoices& found);

}  // namespace kz::test
