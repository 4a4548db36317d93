/*
 * Replays the report of successive runs and checks each run's opening list against the states that
 * the file could hold when the run before it was killed. A report passes from whole lines to the
 * list, which is compared with `possible_`, and then to the changes, which move `latest_` forward.
 * `durable_` trails it until a flush or a finished change lets it catch up. The reports must come
 * in the order of the runs, since each list is judged by what the earlier reports left behind.
 */
#include "invoice_book.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kz::test {
namespace {

// The numbers that follow the word, as in "revise 131 2"; empty when the line does not start with
// it or a number does not parse.
std::vector<int32_t> Numbers(std::string_view line, std::string_view word) {
    // The space must follow at once, so "end" does not match "ended 3", and a bare "end" gives no
    // numbers.
    if (!line.starts_with(word) || line.size() == word.size() || line[word.size()] != ' ')
        return {};
    std::vector<int32_t> numbers;
    std::string_view rest = line.substr(word.size());
    while (!rest.empty()) {
        if (rest.front() != ' ') return {};
        rest.remove_prefix(1);
        int32_t number = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (error != std::errc()) return {};
        numbers.push_back(number);
        rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    }
    return numbers;
}

std::string Quoted(std::string_view line) {
    return "\"" + std::string(line) + "\"";
}

}  // namespace

// The views point into the report's own characters, so that text must outlive them.
std::vector<std::string_view> WholeLines(std::string_view report) {
    std::vector<std::string_view> lines;
    for (size_t end; (end = report.find('\n')) != std::string_view::npos;) {
        lines.push_back(report.substr(0, end));
        report.remove_prefix(end + 1);
    }
    return lines;
}

// The first pass finds invoices missing or at another revision, the second those that only `found`
// has. Both count towards the same limit of five.
std::string DescribeDifference(const Invoices& expected, const Invoices& found) {
    constexpr int kShown = 5;
    std::ostringstream text;
    int shown = 0;
    for (const auto& [number, revision] : expected) {
        const auto there = found.find(number);
        if (there == found.end()) {
            text << " missing " << number << "/" << revision << ";";
        } else if (there->second != revision) {
            text << " " << number << " at revision " << there->second << " for " << revision << ";";
        } else {
            continue;
        }
        if (++shown == kShown) return text.str() + " ...";
    }
    for (const auto& [number, revision] : found) {
        if (expected.contains(number)) continue;
        text << " extra " << number << "/" << revision << ";";
        if (++shown == kShown) return text.str() + " ...";
    }
    return text.str();
}

std::vector<std::string> InvoiceBook::TakeRun(std::string_view report) {
    std::vector<std::string> problems;
    const std::vector<std::string_view> lines = WholeLines(report);
    // A run killed before it wrote a whole line leaves the book untouched.
    if (lines.empty()) return problems;
    if (lines.front() != "open") return {"the run's report begins with " + Quoted(lines.front())};

    State found;
    size_t next = 1;
    for (; next < lines.size(); ++next) {
        const std::string_view line = lines[next];
        if (const std::vector<int32_t> has = Numbers(line, "has"); has.size() == 2) {
            found.invoices[has[0]] = has[1];
        } else if (line.starts_with("broken ")) {
            // The broken invoice is not entered in `found`, so the list may also fail to match for
            // lack of it.
            problems.push_back("a reopened invoice is not whole: " + std::string(line));
        } else if (const std::vector<int32_t> opened = Numbers(line, "opened");
                   opened.size() == 1) {
            found.batch = opened[0];
            TakeList(found, problems);
            break;
        } else {
            problems.push_back("an unexpected line in the list: " + Quoted(line));
        }
    }
    // Killed while it listed: what it found so far was checked for being whole, and the book
    // stays as it was, since listing changes nothing.
    if (next == lines.size()) return problems;

    // The run before may have been killed inside a batch; without this, changes ahead of the first
    // "batch" line would be accepted.
    inBatch_ = false;
    for (++next; next < lines.size(); ++next) TakeChange(lines[next], problems);
    return problems;
}

void InvoiceBook::TakeList(const State& found, std::vector<std::string>& problems) {
    ++listsChecked_;
    // The batch is compared as well as the invoices. A new book has one possible state, empty at
    // batch 0, so its first list must be just "opened 0".
    if (std::ranges::find(possible_, found) == possible_.end()) {
        std::string problem =
            "reopened at batch " + std::to_string(found.batch) + ", unlike what the file may hold:";
        for (const State& possible : possible_) {
            problem += " (batch " + std::to_string(possible.batch) + ")" +
                       DescribeDifference(possible.invoices, found.invoices);
        }
        problems.push_back(problem);
    }
    // The book goes on from what the file holds, so that one fault is told once.
    latest_ = durable_ = found;
    possible_ = {found};
}

void InvoiceBook::TakeChange(std::string_view line, std::vector<std::string>& problems) {
    if (const std::vector<int32_t> batch = Numbers(line, "batch"); batch.size() == 1) {
        // Only a "flushed" line brings the two states together here, so a difference means that
        // the last batch changed something and was not reported flushed.
        const bool unflushed = durability_ == Durability::FromEachFlush && latest_ != durable_;
        if (batch[0] != latest_.batch + 1 || unflushed) {
            problems.push_back("batch " + std::to_string(batch[0]) + " begins after batch " +
                               std::to_string(latest_.batch) + (unflushed ? ", unflushed" : ""));
        }
        inBatch_ = true;
        inTransaction_ = false;
        batchUnderWay_ = batch[0];
        return;
    }
    if (!inBatch_) {
        problems.push_back(Quoted(line) + " outside a batch");
        return;
    }
    const bool eachChange = durability_ == Durability::FromEachChange;
    if (line == "transaction") {
        inTransaction_ = true;
    } else if (line == "validate") {
        // Changes inside a transaction moved only `latest_`, so `durable_` is still the state
        // before it: the file holds all of them or none.
        if (eachChange) possible_ = {durable_, latest_};
    } else if (line == "done") {
        inTransaction_ = false;
        if (eachChange) {
            durable_ = latest_;
            possible_ = {latest_};
        }
    } else if (const std::vector<int32_t> ended = Numbers(line, "end");
               ended.size() == 1 && ended[0] == batchUnderWay_) {
        // The flush has been asked for but has not returned, so the file may hold the batch or
        // lack it.
        if (!eachChange) possible_ = {durable_, latest_};
    } else if (const std::vector<int32_t> flushed = Numbers(line, "flushed");
               flushed.size() == 1 && flushed[0] == batchUnderWay_) {
        durable_ = latest_;
        possible_ = {latest_};
        inBatch_ = false;
    } else {
        // `Apply` changes `latest_` in place, so the earlier state has to be copied first.
        const State before = latest_;
        if (!Apply(line)) {
            problems.push_back("a change that the book cannot make: " + Quoted(line));
        } else if (eachChange && !inTransaction_) {
            durable_ = before;
            // With invoice 11 at revision 0, "revise 11 1" leaves revisions 0 and 1 both possible;
            // the "done" that follows leaves only 1.
            possible_ = {before, latest_};
        }
    }
}

bool InvoiceBook::Apply(std::string_view line) {
    Invoices& invoices = latest_.invoices;
    if (const std::vector<int32_t> added = Numbers(line, "new"); added.size() == 1) {
        // Revising and deleting leave the batch number alone, so until batch 2 adds an invoice the
        // state still counts as batch 1.
        latest_.batch = batchUnderWay_;
        // An invoice starts at revision 0, and a number already in the book is refused without
        // touching its revision.
        return invoices.emplace(added[0], 0).second;
    }
    if (const std::vector<int32_t> revised = Numbers(line, "revise"); revised.size() == 2) {
        const auto there = invoices.find(revised[0]);
        // Revisions go up one at a time: an invoice at 0 accepts 1 and refuses 0 or 2.
        if (there == invoices.end() || there->second + 1 != revised[1]) return false;
        there->second = revised[1];
        return true;
    }
    if (const std::vector<int32_t> deleted = Numbers(line, "delete"); deleted.size() == 1) {
        return invoices.erase(deleted[0]) == 1;
    }
    return false;
}

}  // namespace kz::test
