/*
 * Serves a form window whose user sits at a browser. WaitForBrowserRequest loops over incoming
 * requests, answers method calls and page requests on the spot, and returns a browser_request code
 * for those left to its caller. The two Send functions note the page's offers, render it, and
 * leave the result in the connection's renderedPage. OpenRequestedListRecord turns a chosen list
 * position into a loaded record, a double-click event and then record entry.
 */
#include "forms/runtime/browser_forms.h"

#include <string>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/form_process_state.h"
#include "forms/runtime/form_window.h"
#include "forms/runtime/posted_offers.h"
#include "forms/runtime/record_entry.h"
#include "forms/runtime/running_events.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "web/pages/form_pages.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"

namespace kz {
namespace {

// A page that could not be rendered is left empty: the connection then answers with its error
// page rather than with half a form.
void KeepRenderedPage(ResultCode rendered, std::string& page) {
    WebConnection& web = CurrentWeb();
    // The string is always assigned, so a failed render also clears a page left from an earlier
    // request.
    web.renderedPage = rendered == 0 ? std::move(page) : std::string();
}

}  // namespace

int16_t WaitForBrowserRequest() {
    while (true) {
        // A process without a context of its own has no browser that could ever answer it.
        if (!CurrentWeb().isContext || !AwaitContextRequest()) {
            CurrentProcess->okFlag = 0;
            SyncOKVariable();
            return browser_request::kConnectionLost;
        }
        WebConnection& web = CurrentWeb();
        // A break leaves only the switch and the loop waits again, so the caller sees just the
        // cases that return. An EntryPage request followed by a PostedForm gives one return,
        // kPostedForm.
        switch (static_cast<ContextRequest>(web.requestCode)) {
            case ContextRequest::MethodCall: HandleContextRequest(web); break;
            case ContextRequest::EntryPage: SendCurrentFormPage(); break;
            case ContextRequest::ListPage: SendSelectionPage(); break;
            case ContextRequest::PostedForm: return browser_request::kPostedForm;
            case ContextRequest::ShowRecord: return browser_request::kShowPosition;
            case ContextRequest::Tab: return browser_request::kBody;
            case ContextRequest::Refresh: return browser_request::kBodyToo;
            // Menu items, files and the others: the page that answers them shows the form again.
            default: break;
        }
    }
}

void SendCurrentFormPage() {
    std::string page;
    const FormWindow* window = CurrentFormState().currentFormWindow;
    if (window == nullptr) return KeepRenderedPage(kNoFormInContext, page);
    // The offers are replaced before rendering, so they are already the new ones even if rendering
    // fails and the page stays empty.
    NotePageOffers(*window);
    const ResultCode rendered = RenderFormPage(PageExtent::Full, PageCell::Form, nullptr, page);
    KeepRenderedPage(rendered, page);
}

void SendSelectionPage() {
    std::string page;
    const FormWindow* window = CurrentFormState().currentFormWindow;
    if (window == nullptr) return KeepRenderedPage(kNoFormInContext, page);
    NotePageOffers(*window);
    const ResultCode rendered = RenderListPage(PageExtent::Full, nullptr, nullptr, page);
    KeepRenderedPage(rendered, page);
}

void OpenRequestedListRecord(FormWindow& window) {
    const int32_t position = CurrentWeb().requestNumber;
    const TableNumber table = window.tableNumber;
    // Only a list window with a real table has rows to open; the table is tested before its state
    // is looked up.
    if (!window.listMode || table <= 0) return;
    TableState& state = TableStateOf(table);
    // Positions run from 0 to Count() - 1: of 10 records, 9 is accepted and 10 is not, and an
    // empty selection accepts none.
    if (position < 0 || position >= state.selection.Count()) return;
    // LoadSelectedRecord is given only the table, so the position has to be set before the call.
    state.position = position;
    LoadSelectedRecord(table);
    FormEventContext context{.window = &window, .tableFields = window.tableFields};
    // The event runs before entry opens, which lets the form's methods cancel the window and so
    // keep the record from opening.
    RunFormWindowEvent(window, 0, 0, 0, nullptr, form_event::kDoubleClick, context);
    if (window.cancelled) return;
    // The state is looked up again because the methods run by the event may have changed or
    // unloaded the record.
    const TableState& loaded = TableStateOf(table);
    if (loaded.record == nullptr) return;
    // A record that another process holds is only shown.
    const bool entry = window.entryMode && !loaded.lockedElsewhere;
    static_cast<void>(RunRecordEntry(TableFields(table), loaded.record, loaded.recordNumber, table,
                                     entry ? EntryMode::Entry : EntryMode::DisplayOnly,
                                     EntryScope::Record, ScrollBars::Shown));
}

}  // namespace kz
