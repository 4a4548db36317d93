// What the engine's quit asks of the chart windows that run their own loop: each is asked to close
// as a window closed by force is, and its loop, in the process that opened it, asks whether to
// keep the document's changes (with no Cancel, since the quit goes on) and ends. The quit runs
// the processes until every window has answered, and only then asks the processes to stop.
//
// States of a window here: running -> asked (RequestChartWindowsClose) -> answered (its loop, or
// AnswerCloseNow, settled the changes) -> its loop has ended, and its process closes the window.
// Light on purpose: callers outside the chart need not see documents.
#pragma once

#include <vector>

namespace kz {
struct WindowRecord;
}

namespace kz::chart {

// Asks every chart window whose loop runs to close; answers the windows asked. Does not yield.
std::vector<WindowRecord*> RequestChartWindowsClose();
// Whether the window is a chart window whose loop runs. Such a window stands in for the program's
// windows and menus while it is open, so the program's quit may be asked from it. Does not yield.
bool IsChartWindowInLoop(const WindowRecord* window);
// Whether the window was asked and has yet to answer.
bool AwaitsCloseAnswer(const WindowRecord* window);
// The answer given now, in the calling process, for a window whose loop cannot run before the
// quit goes on because the caller is that loop's process. Yields while the question is up.
void AnswerCloseNow(const WindowRecord* window);

}  // namespace kz::chart
