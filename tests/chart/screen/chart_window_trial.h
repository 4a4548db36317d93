// What the trials of the chart's own window share: a line told on standard output, and a chart
// editor whose one document is shown in a chart window on the layer's desktop, its port current,
// for the trial to fill before it hands the window to the user.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "chart/document/documents.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"

namespace kz::chart::trial {

inline void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A point of the current port as the trials tell points: "H V" in global coordinates.
inline std::string Place(Point local) {
    const Point global = toolbox::LocalToGlobal(local);
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

// Tells "ITEM VALUE", or "ITEM" alone for an empty value, the first time and again only when the
// value changes, so that a trial watching every wait tells each thing once.
class Teller {
public:
    void Tell(const std::string& item, const std::string& value = {}) {
        const auto told = told_.find(item);
        if (told != told_.end() && told->second == value) return;
        told_[item] = value;
        Say(value.empty() ? item : item + " " + value);
    }
    void Forget() { told_.clear(); }

private:
    std::map<std::string, std::string> told_;
};

// What a trial ends with when its window cannot be shown.
enum class Failure : int { None = 0, Editor = 1, NoDisplay = 2 };

// Starts the editor with a document in a chart window of its own, on a desktop titled so. Null,
// with the failure, when there is no display or the window cannot be made.
inline ChartDocument* OpenTrialWindow(ChartGlobals& globals, const char* desktopTitle,
                                      Failure& failure) {
    (void)toolbox::InitializeLayer({});
    failure = Failure::NoDisplay;
    if (!ShowOwnDesktop(desktopTitle)) return nullptr;
    failure = Failure::Editor;
    (void)OpenProgramResourceFile();
    globals.interfaceVersion = kOldestEngineVersion;
    SetCurrentGlobals(&globals);
    if (StartEditor(globals, INT32_MAX) != kNoError) return nullptr;
    ResultOr<ChartDocument*> made = NewOffscreenDocument(globals);
    if (!made.Ok()) return nullptr;
    ChartDocument* document = made.value;
    document->hostKind = HostKind::Host;
    document->frameRect = {40, 20, 600, 800};
    NewDocumentView(*document, ContentFromArea(*document));
    document->settings.confirmClose = 0;
    if (OpenInChartWindow(*document) != kNoError) return nullptr;
    toolbox::SetPort(document->window);
    failure = Failure::None;
    return document;
}

// Closes the window and ends what OpenTrialWindow started; the document goes.
inline void CloseTrialWindow(ChartGlobals& globals, ChartDocument*& document) {
    CloseChartWindow(*document);
    CloseDocumentRecord(globals, document);
    StopEditor(globals);
    SetCurrentGlobals(nullptr);
    toolbox::ShutdownLayer();
}

}  // namespace kz::chart::trial
