#include "invoice_book.h"

#include <charconv>
#include <sstream>

namespace kz::test {
namespace {

// The numbers that follow the word, as in "revise 131 2"; empty when the line does not start with
// it or a number does not parse.
std::vector<int32_t> Numbers(std::string_view line, std::string_view word) {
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

std::vector<std::string_view> WholeLines(std::string_view report) {
    std::vector<std::string_view> lines;
    for (size_t end; (end = report.find('\n')) != std::string_view::npos;) {
        lines.push_back(report.substr(0, end));
        report.remove_prefix(end + 1);
    }
    return lines;
}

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
    if (lines.empty()) return problems;
    if (lines.front() != "open") return {"the run's report begins with " + Quoted(lines.front())};

    Invoices found;
    size_t next = 1;
    for (; next < lines.size(); ++next) {
        const std::string_view line = lines[next];
        if (const std::vector<int32_t> has = Numbers(line, "has"); has.size() == 2) {
            found[has[0]] = has[1];
        } else if (line.starts_with("broken ")) {
            problems.push_back("a reopened invoice is not whole: " + std::string(line));
        } else if (const std::vector<int32_t> opened = Numbers(line, "opened");
                   opened.size() == 1) {
            TakeList(opened[0], found, problems);
            break;
        } else {
            problems.push_back("an unexpected line in the list: " + Quoted(line));
        }
    }
    // Killed while it listed: what it found so far was checked for being whole, and the book
    // stays as it was, since listing changes nothing.
    if (next == lines.size()) return problems;

    underWay_.reset();
    for (++next; next < lines.size(); ++next) TakeChange(lines[next], problems);
    return problems;
}

void InvoiceBook::TakeList(int32_t batch, const Invoices& found,
                           std::vector<std::string>& problems) {
    ++listsChecked_;
    if (batch == flushedBatch_) {
        unflushed_.reset();
        if (found != flushed_) {
            problems.push_back(
                "reopened at batch " + std::to_string(batch) +
                ", the last flushed, it differs:" + DescribeDifference(flushed_, found));
        }
        return;
    }
    if (batch == flushedBatch_ + 1 && unflushed_) {
        if (found != *unflushed_) {
            problems.push_back("reopened at batch " + std::to_string(batch) +
                               ", whose flush was under way, it differs:" +
                               DescribeDifference(*unflushed_, found));
        }
        flushed_ = *std::exchange(unflushed_, std::nullopt);
        flushedBatch_ = batch;
        return;
    }
    problems.push_back("reopened at batch " + std::to_string(batch) + " when batch " +
                       std::to_string(flushedBatch_) + " was the last flushed" +
                       (unflushed_ ? " and the next was being flushed" : ""));
}

void InvoiceBook::TakeChange(std::string_view line, std::vector<std::string>& problems) {
    if (const std::vector<int32_t> batch = Numbers(line, "batch"); batch.size() == 1) {
        if (batch[0] != flushedBatch_ + 1) {
            problems.push_back("batch " + std::to_string(batch[0]) + " follows batch " +
                               std::to_string(flushedBatch_));
        }
        underWay_ = flushed_;
        underWayBatch_ = batch[0];
        return;
    }
    if (!underWay_) {
        problems.push_back(Quoted(line) + " outside a batch");
        return;
    }
    Invoices& invoices = *underWay_;
    if (const std::vector<int32_t> added = Numbers(line, "new"); added.size() == 1) {
        if (!invoices.emplace(added[0], 0).second) {
            problems.push_back("invoice " + std::to_string(added[0]) + " is added twice");
        }
    } else if (const std::vector<int32_t> revised = Numbers(line, "revise"); revised.size() == 2) {
        const auto there = invoices.find(revised[0]);
        if (there == invoices.end() || there->second + 1 != revised[1]) {
            problems.push_back("the run revised an invoice that the book does not hold so: " +
                               Quoted(line));
        }
        invoices[revised[0]] = revised[1];
    } else if (const std::vector<int32_t> deleted = Numbers(line, "delete"); deleted.size() == 1) {
        if (invoices.erase(deleted[0]) == 0) {
            problems.push_back("the run deleted an invoice that the book does not hold: " +
                               Quoted(line));
        }
    } else if (const std::vector<int32_t> ended = Numbers(line, "end");
               ended.size() == 1 && ended[0] == underWayBatch_) {
        unflushed_ = invoices;
    } else if (const std::vector<int32_t> flushed = Numbers(line, "flushed");
               flushed.size() == 1 && unflushed_ && flushed[0] == underWayBatch_) {
        flushed_ = *std::exchange(unflushed_, std::nullopt);
        flushedBatch_ = flushed[0];
        underWay_.reset();
    } else {
        problems.push_back("an unexpected line among the changes: " + Quoted(line));
    }
}

}  // namespace kz::test
