// The printers of the host: the queues of its print server, which take a PDF document as it is.
// The server is the one that the host's settings name ($CUPS_SERVER among them). Without a server
// there are no queues, and nothing fails.
#pragma once

#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/result_code.h"

namespace kz::host {

// In the server's order; empty without a server. Asks the server, which may take a moment.
std::vector<std::string> PrintQueueNames();

// The settings are read once, at the first call that asks a server. From now on the calls ask the
// server at `address` (a host and port, or a socket's path); an empty one goes back to the server
// that the settings name, read again.
void UsePrintServer(const std::string& address);

// A sheet that a queue takes, upright, in points (72 to an inch), with the borders of it that the
// printer cannot print on.
struct QueuePaper {
    std::string name;  // as the server names it for people
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The sheets that the queue reports, in its order, each size once with the narrowest borders it
// is listed with; none when it reports none or the server cannot be asked.
std::vector<QueuePaper> PrintQueuePapers(const std::string& queue);

struct QueueJob {
    std::string title;
    int copies = 1;
    // Pages from 1; the whole document when they cover it.
    int firstPage = 1;
    int lastPage = 9999;
};

// kNoError once the server has taken the whole document; kIoError when it refused or could not be
// reached.
[[nodiscard]] ResultCode SendToPrintQueue(const std::string& queue, ByteSpan pdf,
                                          const QueueJob& job);

}  // namespace kz::host
