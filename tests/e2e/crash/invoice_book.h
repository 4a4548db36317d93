// What the data file of the invoice application must hold, worked out from the report that its
// runs append to (see app/methods/SaveAndFlush.txt for the lines).
//
// The book keeps the state of the last batch that a run reported flushed, and the state of the
// batch after it when a run reported that batch whole but was killed before its flush returned: the
// file may then hold either. The next run's list of what it found settles which.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::test {

// Invoice number to revision.
using Invoices = std::map<int32_t, int32_t>;

class InvoiceBook {
public:
    // Takes the lines that one run appended, its last one perhaps cut short by the kill. Gives
    // what contradicts the book: a broken invoice, a list that matches no state that the file may
    // hold, a change to an invoice that the book does not have.
    std::vector<std::string> TakeRun(std::string_view report);

    int32_t FlushedBatch() const { return flushedBatch_; }
    const Invoices& Flushed() const { return flushed_; }
    // Runs whose list of what they found was complete.
    int ListsChecked() const { return listsChecked_; }

private:
    // Checks what a run found against what the file may hold, and settles the book on it.
    void TakeList(int32_t batch, const Invoices& found, std::vector<std::string>& problems);
    // Applies one change line to the batch under way.
    void TakeChange(std::string_view line, std::vector<std::string>& problems);

    Invoices flushed_;
    int32_t flushedBatch_ = 0;
    std::optional<Invoices> unflushed_;

    std::optional<Invoices> underWay_;
    int32_t underWayBatch_ = 0;
    int listsChecked_ = 0;
};

// The lines of a report that are whole: a last line without its line end is left out.
std::vector<std::string_view> WholeLines(std::string_view report);

// How two states differ, briefly: the first few invoices missing, extra or at another revision.
std::string DescribeDifference(const Invoices& expected, const Invoices& found);

}  // namespace kz::test
