// The body of every connection process: it serves the connection that it was handed, then waits
// in the pool for the next one or ends.
#pragma once

namespace kz {

void ConnectionProcessMain();

}  // namespace kz
