// The view options of an area that methods show and hide: the tool strip, the two view flags,
// the scroll bars and the rulers.
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"

namespace kz::chart {
namespace {

// The positions after the area.
struct ViewOptionParameter {
    enum : int { kOption = 2, kShown = 3 };
};

enum class ViewOption : int16_t {
    ToolStrip = 1,
    ViewFlag2 = 2,
    ViewFlag3 = 3,
    FirstScrollBar = 4,
    SecondScrollBar = 5,
    ScrollBars = 6,
    SecondRuler = 7,
    FirstRuler = 8,
    Rulers = 9,
};
constexpr int16_t kFirstViewOption = 1;
constexpr int16_t kLastViewOption = 9;

bool EitherSet(const std::array<uint8_t, 2>& bytes) {
    return bytes[0] != 0 || bytes[1] != 0;
}

// The option's state; none for a number outside the options.
std::optional<bool> ViewOptionShown(const ChartDocument& document, int16_t option) {
    const ChartSettings& settings = document.settings;
    switch (static_cast<ViewOption>(option)) {
        case ViewOption::ToolStrip: return settings.toolStripShown != 0;
        case ViewOption::ViewFlag2: return settings.viewFlag2 != 0;
        case ViewOption::ViewFlag3: return settings.viewFlag3 != 0;
        case ViewOption::FirstScrollBar: return settings.scrollBarsShown[0] != 0;
        case ViewOption::SecondScrollBar: return settings.scrollBarsShown[1] != 0;
        case ViewOption::ScrollBars: return EitherSet(settings.scrollBarsShown);
        case ViewOption::SecondRuler: return settings.rulersShown[1] != 0;
        case ViewOption::FirstRuler: return settings.rulersShown[0] != 0;
        case ViewOption::Rulers: return EitherSet(settings.rulersShown);
    }
    return std::nullopt;
}

// Only the options that stand for both scroll bars or both rulers can be set from a method.
bool IsSettableViewOption(int16_t option) {
    switch (static_cast<ViewOption>(option)) {
        case ViewOption::ToolStrip:
        case ViewOption::ViewFlag2:
        case ViewOption::ViewFlag3:
        case ViewOption::ScrollBars:
        case ViewOption::Rulers: return true;
        default: return false;
    }
}

// Stores the option's new state; whether the view must be laid out again.
bool StoreViewOption(ChartDocument& document, ViewOption option, bool show) {
    ChartSettings& settings = document.settings;
    const uint8_t byte = show ? 1 : 0;
    switch (option) {
        case ViewOption::ToolStrip:
            settings.toolStripShown = byte;
            // An area of a form keeps the byte for when it is shown in a window of its own.
            return document.hostKind == HostKind::Host;
        case ViewOption::ViewFlag2: settings.viewFlag2 = byte; return true;
        case ViewOption::ViewFlag3: settings.viewFlag3 = byte; return true;
        case ViewOption::ScrollBars:
            settings.scrollBarsShown = {byte, byte};
            settings.scrollBarsEnabled = byte;
            return true;
        case ViewOption::Rulers: settings.rulersShown = {byte, byte}; return true;
        default: return false;
    }
}

}  // namespace

ResultCode SetViewOptionFromCommand(ChartDocument& document, int16_t option, int16_t value,
                                    bool& changed) {
    changed = false;
    if (!IsSettableViewOption(option)) return kBadViewOption;
    const bool shown = ViewOptionShown(document, option).value_or(false);
    const bool show =
        static_cast<ViewOptionValue>(value) == ViewOptionValue::Toggle ? !shown : value != 0;
    if (show == shown) return kNoError;
    changed = StoreViewOption(document, static_cast<ViewOption>(option), show);
    return kNoError;
}

void RedrawView(ChartDocument& document) {
    InvalView(&document);
}

}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode GetViewOption(CommandContext& command) {
    *command.result = kNoAnswer;
    const int16_t option = command.Argument<int16_t>(ViewOptionParameter::kOption);
    if (option < kFirstViewOption || option > kLastViewOption) return kBadViewOption;
    *command.result = ViewOptionShown(command.document, option).value_or(false) ? 1 : 0;
    return kNoError;
}

ResultCode SetViewOption(CommandContext& command) {
    ChartDocument& document = command.document;
    bool changed = false;
    const ResultCode code =
        SetViewOptionFromCommand(document, command.Argument<int16_t>(ViewOptionParameter::kOption),
                                 command.Argument<int16_t>(ViewOptionParameter::kShown), changed);
    if (code != kNoError) return code;
    MarkModified(document);
    if (changed) {
        RelayoutDocument(document);
        RedrawView(document);
    }
    return kNoError;
}

}  // namespace kz::chart::commands
