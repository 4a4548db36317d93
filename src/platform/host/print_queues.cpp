#include "platform/host/print_queues.h"

#include <cups/cups.h>

#include <span>

namespace kz::host {
namespace {

constexpr int kWholeDocumentLastPage = 9999;

}  // namespace

std::vector<std::string> PrintQueueNames() {
    cups_dest_t* destinations = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    std::vector<std::string> names;
    for (const cups_dest_t& destination : std::span(destinations, count)) {
        if (destination.instance == nullptr) names.emplace_back(destination.name);
    }
    cupsFreeDests(count, destinations);
    return names;
}

ResultCode SendToPrintQueue(const std::string& queue, ByteSpan pdf, const QueueJob& job) {
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (job.copies > 1) {
        optionCount =
            cupsAddOption("copies", std::to_string(job.copies).c_str(), optionCount, &options);
    }
    if (job.firstPage > 1 || job.lastPage < kWholeDocumentLastPage) {
        const std::string range =
            std::to_string(job.firstPage) + "-" + std::to_string(job.lastPage);
        optionCount = cupsAddOption("page-ranges", range.c_str(), optionCount, &options);
    }
    const int id =
        cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), job.title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (id == 0) return kIoError;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE) {
        return kIoError;
    }
    const bool written =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data()),
                             pdf.size()) == HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
    return written && finished ? kNoError : kIoError;
}

}  // namespace kz::host
