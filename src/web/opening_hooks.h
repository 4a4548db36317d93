// What the opening of a database asks of the web server.
#pragma once

namespace kz {

void ReadWebSettings();

// Whether the user is told that there is no network component.
enum class WebStartReport { Quiet, Alert };

// True when the server runs afterwards. Yields.
bool StartWebServer(WebStartReport report);

}  // namespace kz
