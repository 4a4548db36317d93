// The areas of an output form and their printing: each runs its methods, then draws its objects
// where the page has got to; a page break closes the page with its footer and opens the next with
// its header. Everything here can yield.
#include <algorithm>

#include "debugger/process_hooks.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "language/call_frames.h"
#include "language/errors.h"
#include "language/runtime/break_totals.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "print/print_process_state.h"
#include "print/records/records_printer.h"

namespace kz::record_printing {

// Each area starts where the one above it ends, so the bands adjoin and no row of the form belongs
// to two of them. With header bottom 40, a break header at 60, detail bottom 100, breaks at 120
// and 150 and footer bottom 170, the detail is 60 to 100, the breaks are 100 to 120 and 120 to
// 150, and the footer is 150 to 170.
FormAreas::FormAreas(const FormMarkers& markers) {
    header = {0, markers.headerBottom};
    int16_t top = markers.headerBottom;
    for (const int16_t bottom : markers.breakHeaders) {
        breakHeaders.push_back({top, bottom});
        top = bottom;
    }
    detail = {top, markers.detailBottom};
    top = markers.detailBottom;
    std::vector<int16_t> breakMarkers = markers.breaks;
    // Without a list of break markers, a single break bottom below the detail still makes one
    // break area; at or above the detail's bottom it makes none.
    if (breakMarkers.empty() && markers.breakBottom > markers.detailBottom) {
        breakMarkers.push_back(markers.breakBottom);
    }
    for (const int16_t bottom : breakMarkers) {
        breaks.push_back({top, bottom});
        top = bottom;
    }
    // A footer marker above the last break would turn the band upside down; the maximum makes it
    // empty instead, and PrintFooter skips an empty footer.
    footer = {top, std::max(top, markers.footerBottom)};
}

std::optional<Area> FormAreas::BreakArea(int level) const {
    if (breaks.empty()) return std::nullopt;
    // With three break areas, level 0 gives index 3, the last, level 2 gives index 1, and level 5
    // gives -2, raised to 1. The level must not be negative, as -1 would index past the end.
    const int index = std::max(1, static_cast<int>(breaks.size()) - level);
    return breaks[index - 1];
}

void RecordsPrinter::RunAreaMethods(const Area& area, FormEvent event) {
    const RecordPtr record = Record();
    RunObjectListMethods(fields_, record, form_, ObjectListSource::Form, table_, event, area.top,
                         area.bottom, 0);
    if (entry_.codeId != 0 && IsFormEventEnabled(form_, event)) {
        PushFormMethodFrameByForm(&fields_, reinterpret_cast<const FormRecord*>(*form_));
        MethodSetting setting;
        setting.fields = &fields_;
        setting.record = record;
        setting.table = table_;
        setting.event = FormEventNumber(event);
        // The result is dropped, so PrepareArea learns of an error through ErrorVariable alone,
        // and the frame pushed above is popped whatever happened.
        static_cast<void>(ExecuteStoredMethod(entry_.codeId, setting));
        PopCallFrame();
    }
    HideDebuggerWindow();
}

void RecordsPrinter::PrepareArea(const Area& area, FormEvent event) {
    // Set before the methods run, because PrintArea reads the bottom back afterwards to place what
    // follows.
    CurrentPrintState().printArea =
        Rect(page_.position, 0, page_.position + area.Height(), kAreaRight);
    // Cleared so that a value left from earlier code does not abort the job; the test below must
    // see only what this area's methods set.
    ErrorVariable = 0;
    RunAreaMethods(area, event);
    if (ErrorVariable != 0) return AbortPrintJob();
    InitFormObjectValues(&fields_, Record().get(), form_, NewRecordDefaults::Off,
                         PluginLoadFlag::Off, ObjectSetUp::Everything);
}

void RecordsPrinter::DrawBandObjects(const Area& band, int at, int left, int right) {
    if (Aborted() || page_.port == nullptr) return;
    // The form's columns are shifted to the page and bounded by the printer's own. With left_ 100
    // and right_ 300, columns 20 to 250 of the form become 120 to 300.
    const Rect drawn(at, std::max<int>(left_, left_ + left), at + band.Height(),
                     std::min<int>(right_, left_ + right));
    const ScopedPort page(page_.port);
    const ScopedClip clip(drawn);
    // A band with its top at 60 drawn at 200 is offset by 140, so an object at row 70 of the form
    // lands at 210.
    const ScopedDrawOffset offset(left_, static_cast<int16_t>(at - band.top));
    const ScopedValue drawRect(CurrentFormState().drawRect, drawn);
    // An included list prints its rows as a subform in the detail, and nothing elsewhere.
    DrawFormObjects(&fields_, Record().get(), GetPageObjects(form_, 1), FormValues::Shown,
                    ListPlaceholders::Hidden, nullptr, ExternalAreas::Drawn);
    static_cast<void>(GetPageObjects(form_, 0));
}

void RecordsPrinter::PrintArea(const Area& area, FormEvent event) {
    if (Aborted() || page_.port == nullptr) return;
    PrintProcessState& print = CurrentPrintState();
    PrepareArea(area, event);
    // Tested again because PrepareArea may have aborted the job, and then nothing is drawn and the
    // position stays.
    if (Aborted()) return;
    {
        const ScopedValue footer(print.printingFooter, event == FormEvent::PrintedFooter);
        DrawBandObjects(area, page_.position);
    }
    // Headers, break headers included, advance by their own height; other areas end at the bottom
    // that printArea has after their methods. An area of 50 printed at 200 ends at 250, or at 230
    // if the bottom was changed to that.
    page_.position =
        event == FormEvent::HeaderDisplay ? page_.position + area.Height() : print.printArea.bottom;
    Job().progress = static_cast<int16_t>(std::clamp(page_.position, 0, UsableHeight()));
    PrintIdle();
}

void RecordsPrinter::PrintFooter() {
    if (areas_.footer.Height() == 0 || Aborted()) return;
    // The footer ignores where the page had got to: with 700 usable and a footer of 30, it prints
    // at 670.
    page_.position = UsableHeight() - areas_.footer.Height();
    PrintArea(areas_.footer, FormEvent::PrintedFooter);
}

void RecordsPrinter::PrintPageBreak() {
    if (Aborted()) return;
    // The same condition as in ReservedBottom, which keeps the room for this area; change both
    // together.
    if (!accumulating_ || outer_ != nullptr) {
        if (const std::optional<Area> first = areas_.BreakArea(kDeepestLevel)) {
            PrintArea(*first, FormEvent::PrintedBreak);
        }
    }
    if (outer_ != nullptr) {
        // The call climbs to the outermost form, which alone ends and begins the page. Headers
        // then print from the outermost inwards as the calls return, each below the last on the
        // shared cursor.
        outer_->PrintPageBreak();
        PrintArea(areas_.header, FormEvent::HeaderDisplay);
        return;
    }
    PrintFooter();
    EndPrintJob(page_.port);
    BeginPrintJob(page_.port);
    if (page_.port == nullptr) return AbortPrintJob();
    page_.position = 0;
    PrintArea(areas_.header, FormEvent::HeaderDisplay);
}

void RecordsPrinter::PrintBreakAreas(int16_t fromLevel, int16_t toLevel) {
    // Runs from the deepest level outwards: from 3 to 2, level 3 prints before level 2.
    for (int16_t level = fromLevel; level >= toLevel && !Aborted(); --level) {
        SetCurrentBreakLevel(level);
        const std::optional<Area> area = areas_.BreakArea(level);
        if (!area) continue;
        if (!Fits(*area)) PrintPageBreak();
        PrintArea(*area, FormEvent::PrintedBreak);
        // Comes after the area has printed, so that its methods run before the group is closed.
        CloseBreakGroup(level);
    }
}

void RecordsPrinter::PrintBreakHeaders(int16_t fromLevel) {
    const auto headers = static_cast<int16_t>(areas_.breakHeaders.size());
    // Levels count from 1 and stop at the fewer of the sort levels and the form's break headers.
    // With three levels and two headers, starting from 2 prints level 2 alone.
    for (int16_t level = fromLevel; level <= std::min(levels_, headers) && !Aborted(); ++level) {
        SetCurrentBreakLevel(level);
        const Area& area = areas_.breakHeaders[level - 1];
        if (!Fits(area)) PrintPageBreak();
        PrintArea(area, FormEvent::HeaderDisplay);
    }
}

}  // namespace kz::record_printing
