#include "forms/runtime/browser/browser_forms.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/runtime/browser/posted_offers.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "shell/processes/process_record.h"
#include "web/pages/form_pages.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_methods.h"
#include "web/server/web_server.h"

namespace kz {
namespace {

// A page that could not be rendered is left empty: the connection then answers with its error
// page rather than with half a form.
void KeepRenderedPage(ResultCode rendered, std::string& page) {
    WebConnection& web = CurrentWeb();
    web.renderedPage = rendered == 0 ? std::move(page) : std::string();
}

// A method that a request runs while a dialog waits for its browser runs with the process's own
// variables, not with the dialog's.
class DialogSetAside {
public:
    DialogSetAside() {
        const FormWindow* window = RunningFormWindow();
        DialogContext* dialog = window != nullptr ? window->dialogContext : nullptr;
        if (dialog == nullptr || dialog->entry == nullptr || !dialog->entry->entered) return;
        dialog_ = dialog;
        entry_ = dialog->entry;
        LeaveDialogContext(*dialog_, *entry_);
    }
    ~DialogSetAside() {
        if (dialog_ != nullptr) EnterDialogContext(*dialog_, *entry_);
    }
    DialogSetAside(const DialogSetAside&) = delete;
    DialogSetAside& operator=(const DialogSetAside&) = delete;

private:
    DialogContext* dialog_ = nullptr;
    DialogEntryRecord* entry_ = nullptr;
};

std::vector<ValueCell> CellsOf(std::span<const OwnedValue> values) {
    std::vector<ValueCell> cells;
    for (const OwnedValue& value : values) cells.push_back(*value);
    return cells;
}

bool IsMethodRequest(ContextRequest request) {
    return request == ContextRequest::MenuItem || request == ContextRequest::MethodCall ||
           request == ContextRequest::PostedMethodForm;
}

}  // namespace

bool BrowserCanAnswer() {
    const WebConnection* web = CurrentProcess->web.IfMade();
    return CurrentProcess->isWebProcess && web != nullptr && web->isContext;
}

bool WaitForNextWebRequest() {
    WebConnection& web = CurrentWeb();
    if (web.isContext && AwaitContextRequest()) return true;
    CurrentProcess->okFlag = 0;
    SyncOKVariable();
    // A process that is no context has no browser that could ever answer it.
    if (!web.isContext) return false;
    CurrentProcess->abortRequested = true;
    web.pendingPage.reset();
    if (ErrorVariable == 0) ErrorVariable = kWebConnectionClosed;
    return false;
}

int16_t WaitForBrowserRequest() {
    while (true) {
        if (!WaitForNextWebRequest()) return browser_request::kConnectionLost;
        WebConnection& web = CurrentWeb();
        switch (static_cast<ContextRequest>(web.requestCode)) {
            case ContextRequest::MethodCall: RunWebRequestMethod(web.requestCode); break;
            case ContextRequest::File: ServeWebRequestsUntilDone(); break;
            case ContextRequest::EntryPage: SendCurrentFormPage(); break;
            case ContextRequest::ListPage: SendSelectionPage(); break;
            case ContextRequest::PostedForm: return browser_request::kPostedForm;
            case ContextRequest::ShowRecord: return browser_request::kShowPosition;
            case ContextRequest::Tab: return browser_request::kBody;
            case ContextRequest::Refresh: return browser_request::kBodyToo;
            // Menu items, forms posted to a method and the others: the page that answers them
            // shows the form again.
            default: break;
        }
    }
}

void ServeWebRequestsUntilDone(std::optional<std::string> page) {
    WebConnection& web = CurrentWeb();
    if (page) web.pendingPage = std::move(page);
    if (!web.isContext) return;
    while (web.pendingPage && !IsCurrentProcessStopping()) {
        // The wait lets the connection that is waiting for this context send the page.
        if (!WaitForNextWebRequest()) return;
        const bool method = IsMethodRequest(static_cast<ContextRequest>(web.requestCode));
        // The method that the page led to runs before the one that served it goes on, unless that
        // one runs for a served page itself: pages that lead from method to method are then
        // served one after the other, not each inside the last.
        if (method && !web.servingFromMethod) {
            const ScopedValue serving(web.servingFromMethod, true);
            RunWebRequestMethod(web.requestCode);
            if (web.requestHeld) return;
            web.requestCode = 0;
        } else if (method || !web.pendingPage) {
            web.requestHeld = true;
            return;
        }
    }
}

void RunWebRequestMethod(int16_t kind) {
    WebConnection& web = CurrentWeb();
    const int16_t method = std::exchange(web.requestArgument, int16_t{0});
    const std::vector<OwnedValue> parameters = std::exchange(web.requestParameters, {});
    const std::string body = std::exchange(web.requestBody, {});
    const DialogSetAside aside;
    switch (static_cast<ContextRequest>(kind)) {
        case ContextRequest::MenuItem:
            if (method > 0) RunTopLevelMethod(method);
            break;
        case ContextRequest::MethodCall:
            // The first parameter is the result; the method receives the others.
            if (method > 0) {
                const std::span<const OwnedValue> all(parameters);
                RunTopLevelMethod(method, CellsOf(all.subspan(std::min<size_t>(1, all.size()))));
            }
            break;
        case ContextRequest::PostedMethodForm: {
            // A form of the application's own pages: its values go to process variables, unless
            // one of them cannot be stored, which the browser's next page tells.
            std::vector<PostedValue> values = ParsePostedBody(body, web.requestText.value_or(""));
            if (const std::optional<std::string> refused = DecodePostedValues(values)) {
                ShowAttentionAlert(PString255(UnstorableValueMessage(*refused)));
                break;
            }
            for (const PostedValue& posted : values) AssignPostedVariable(posted);
            if (method > 0) RunTopLevelMethod(method);
            break;
        }
        default: break;
    }
    if (ErrorVariable == kWebConnectionClosed) ErrorVariable = 0;
}

void SendCurrentFormPage() {
    std::string page;
    const FormWindow* window = CurrentFormState().currentFormWindow;
    if (window == nullptr) return KeepRenderedPage(kNoFormInContext, page);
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
    if (!window.listMode || table <= 0) return;
    TableState& state = TableStateOf(table);
    if (position < 0 || position >= state.selection.Count()) return;
    state.position = position;
    // The record opens as a form opens on it, with the records that its automatic relations give.
    LoadSelectedRecord(table, kWithRelations);
    FormEventContext context{.window = &window, .tableFields = window.tableFields};
    RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::DoubleClick, context);
    if (window.cancelled) return;
    const TableState& loaded = TableStateOf(table);
    if (loaded.record == nullptr) return;
    // A record that another process holds is only shown.
    const bool entry = window.entryMode && !loaded.lockedElsewhere;
    static_cast<void>(RunRecordEntry(TableFields(table), loaded.record, loaded.recordNumber, table,
                                     entry ? EntryMode::Entry : EntryMode::DisplayOnly,
                                     EntryScope::Record, ScrollBars::Shown));
}

}  // namespace kz
