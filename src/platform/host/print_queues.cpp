/*
 * Talks to the CUPS server: lists its queues, reads the sheets that one of them takes, and sends a
 * finished PDF to one. The requests go over the library's default connection, which UsePrintServer
 * redirects for those that follow. Lists and options that CUPS allocates are freed here, once
 * their strings have been copied or sent.
 */
#include "platform/host/print_queues.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace kz::host {
namespace {

// The same number as the default of QueueJob::lastPage: from here up, a last page sets no limit.
constexpr int kWholeDocumentLastPage = 9999;
// The server gives sizes in hundredths of a millimetre.
constexpr double kPointsPerHundredthMillimetre = 72.0 / 2540.0;
// Two sheets whose sides differ by no more than this, in points, are one size: the server lists a
// size again for each set of margins it can print with.
constexpr double kSameSide = 2;

// Adds a sheet, or merges it into the first one known with the same size, which keeps its name and
// its sides.
void AddPaper(std::vector<QueuePaper>& papers, QueuePaper paper) {
    if (paper.width <= 0 || paper.height <= 0) return;
    // 21000 by 29700 hundredths of a millimetre come to 595.3 by 841.9 points, so a listing of 595
    // by 842 counts as the same sheet.
    const auto same = std::ranges::find_if(papers, [&](const QueuePaper& known) {
        return std::abs(known.width - paper.width) <= kSameSide &&
               std::abs(known.height - paper.height) <= kSameSide;
    });
    if (same == papers.end()) {
        papers.push_back(std::move(paper));
        return;
    }
    // Each border is narrowed by itself, so the result can mix listings: left 12 and top 12 merged
    // with left 0 and top 18 give left 0 and top 12.
    for (auto border :
         {&QueuePaper::left, &QueuePaper::top, &QueuePaper::right, &QueuePaper::bottom}) {
        (*same).*border = std::min((*same).*border, paper.*border);
    }
}

}  // namespace

std::vector<std::string> PrintQueueNames() {
    cups_dest_t* destinations = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    std::vector<std::string> names;
    for (const cups_dest_t& destination : std::span(destinations, count)) {
        // A destination with an instance is a saved set of options for a queue, and would name
        // that queue a second time.
        if (destination.instance == nullptr) names.emplace_back(destination.name);
    }
    cupsFreeDests(count, destinations);
    return names;
}

void UsePrintServer(const std::string& address) {
    cupsSetServer(address.empty() ? nullptr : address.c_str());
}

std::vector<QueuePaper> PrintQueuePapers(const std::string& queue) {
    std::vector<QueuePaper> papers;
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (destination == nullptr) return papers;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, destination)) {
        constexpr unsigned kFlags = CUPS_MEDIA_FLAGS_DEFAULT;
        const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, destination, info, kFlags);
        for (int index = 0; index < count; ++index) {
            cups_size_t size{};
            // A size that cannot be read is passed over, and the others are still listed.
            if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, destination, info, index, kFlags,
                                         &size)) {
                continue;
            }
            const char* shown =
                cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, destination, info, kFlags, &size);
            constexpr double kPoints = kPointsPerHundredthMillimetre;
            // CUPS calls the height of an upright sheet its length. Without a name for people, the
            // sheet goes by its media keyword.
            AddPaper(papers, {.name = shown != nullptr ? shown : size.media,
                              .width = size.width * kPoints,
                              .height = size.length * kPoints,
                              .left = size.left * kPoints,
                              .top = size.top * kPoints,
                              .right = size.right * kPoints,
                              .bottom = size.bottom * kPoints});
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, destination);
    return papers;
}

ResultCode SendToPrintQueue(const std::string& queue, ByteSpan pdf, const QueueJob& job) {
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (job.copies > 1) {
        optionCount =
            cupsAddOption("copies", std::to_string(job.copies).c_str(), optionCount, &options);
    }
    // The range is sent only when it leaves something out: 3 to 9999 gives "3-9999", while 1 to
    // 9999 gives no option.
    if (job.firstPage > 1 || job.lastPage < kWholeDocumentLastPage) {
        const std::string range =
            std::to_string(job.firstPage) + "-" + std::to_string(job.lastPage);
        optionCount = cupsAddOption("page-ranges", range.c_str(), optionCount, &options);
    }
    const int id =
        cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), job.title.c_str(), optionCount, options);
    // The options serve only to create the job, so they are freed before the result is looked at,
    // whichever way it went.
    cupsFreeOptions(optionCount, options);
    if (id == 0) return kIoError;
    // The 1 at the end says that this is the last document of the job, so the server need not wait
    // for more.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE) {
        return kIoError;
    }
    const bool written =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data()),
                             pdf.size()) == HTTP_STATUS_CONTINUE;
    // Called even after a failed write, because it ends the request and reads the server's answer.
    // The job counts as sent only when both succeeded.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
    return written && finished ? kNoError : kIoError;
}

}  // namespace kz::host
