/*
 * Supplies the fallback answers behind the host interface and the switch that decides which host
 * the commands reach. Callers go through ChartHost(), which yields the installed object or, while
 * none is set, the shared default one. A derived host overrides what it can serve; a call it
 * leaves out ends in a body here, which reads no argument and changes no state.
 */
#include "chart/document/document_host.h"

namespace kz::chart {

namespace {

DocumentHost DefaultHost;
DocumentHost* InstalledHost = nullptr;

}  // namespace

ResultOr<std::string> DocumentHost::AskPutFile(const std::string&, FourCharCode,
                                               const std::string&) {
    // Differs from kCancelled on purpose: nobody declined, so a save that needs a path ends as an
    // error, not as a user's choice.
    return {Failure{kNotAvailable}};
}
ResultOr<std::string> DocumentHost::AskGetFile(FourCharCode) {
    return {Failure{kNotAvailable}};
}
// Saving keeps the work where nobody can be asked.
SaveChangesAnswer DocumentHost::AskSaveChanges(const ChartDocument&, CancelChoice) {
    // For a document without a file, this answer leads on to AskPutFile, which fails here too; the
    // failed save then stops the closing where cancel is allowed.
    return SaveChangesAnswer::Save;
}
bool DocumentHost::AskReplaceFile(const std::string&) {
    // Without consent an existing file stays as it is.
    return false;
}
void DocumentHost::ShowError(ResultCode, ErrorAlert) {}
void DocumentHost::ContentReplaced(ChartDocument&) {}
void DocumentHost::TitleChanged(ChartDocument&) {}
void DocumentHost::RegisterFields(ChartDocument&, const std::vector<FieldDependency>&) {}
void DocumentHost::Resubscribe(ChartDocument&) {}
ResultCode DocumentHost::PublishLink(ChartDocument&, const Publication&) {
    return kNotAvailable;
}
void DocumentHost::NotifyLink(const HotLinkRecord&) {}
void DocumentHost::ListenToLink(ChartDocument&, const HotLinkRecord&, Listening) {}
void DocumentHost::UnpublishLink(const HotLinkRecord&) {}
ResultOr<DocumentHost::LinkData> DocumentHost::GetLinkData(const HotLinkRecord&) {
    return {Failure{kNotAvailable}};
}
ResultCode DocumentHost::ExportPicture(ChartDocument&, const ChartObjectList&, const std::string&) {
    return kNotAvailable;
}
ResultOr<ByteVector> DocumentHost::ReadEngineFile(const std::string&) {
    // Agrees with EngineFileExists below, which denies every name.
    return {Failure{kFileNotFound}};
}
bool DocumentHost::EngineFileExists(const std::string&) {
    return false;
}
ResultCode DocumentHost::WriteEngineFile(const std::string&, ByteSpan) {
    return kNotAvailable;
}
ResultOr<ByteVector> DocumentHost::ReadFieldPicture(ChartDocument&, int16_t, int16_t) {
    return {Failure{kNotAvailable}};
}
ResultCode DocumentHost::StoreFieldPicture(ChartDocument&, int16_t, int16_t, ByteSpan) {
    return kNotAvailable;
}
int16_t DocumentHost::AskAutoSaveError(ChartDocument&, int16_t) {
    // Any other value would start another attempt with nobody there to end the retries.
    return 0;
}
ResultOr<std::string> DocumentHost::TableName(int16_t) {
    return {Failure{kNotAvailable}};
}
ResultOr<std::string> DocumentHost::FieldName(int16_t, int16_t) {
    return {Failure{kNotAvailable}};
}
ResultOr<FieldDependency> DocumentHost::FindField(const std::string&, const std::string&) {
    return {Failure{kNotAvailable}};
}
ResultOr<std::string> DocumentHost::CompileFormula(const std::string&) {
    return {Failure{kNotAvailable}};
}
ResultOr<std::string> DocumentHost::FormulaText(const std::string&) {
    return {Failure{kNotAvailable}};
}
ResultOr<std::string> DocumentHost::ReferenceValueText(const FieldReference&) {
    return {Failure{kNotAvailable}};
}
ResultCode DocumentHost::PageSetUp(ChartDocument&) {
    return kNotAvailable;
}
ResultCode DocumentHost::Print(ChartDocument&, Merge) {
    return kNotAvailable;
}

DocumentHost& ChartHost() {
    // Chosen anew on each call, so a kept reference does not follow a later SetChartHost.
    return InstalledHost != nullptr ? *InstalledHost : DefaultHost;
}

void SetChartHost(DocumentHost* host) {
    // The former host is neither told nor deleted.
    InstalledHost = host;
}

}  // namespace kz::chart
