// The host that chart documents reach the engine and the view through while the package runs:
// installed at the package's start, taken away at its quit. What it does not serve keeps the
// answers of the plain DocumentHost.
#pragma once

#include "chart/document/document_host.h"

namespace kz::chart {

class PackageHost : public DocumentHost {
public:
    // The picture of the field of the current record, copied; kNoPicture when it holds none.
    ResultOr<ByteVector> ReadFieldPicture(ChartDocument& document, int16_t table,
                                          int16_t field) override;
    // The record takes a copy of the picture; the engine's error comes back unchanged. May yield.
    [[nodiscard]] ResultCode StoreFieldPicture(ChartDocument& document, int16_t table,
                                               int16_t field, ByteSpan picture) override;
    // The view is laid out again for the document's own settings, as its area or window stands
    // (with every display option in a full chart), and drawn again at the next update: the whole
    // area of a document in a form, the view of one in a window of its own.
    void ContentReplaced(ChartDocument& document) override;
    // The window of a document in a chart window of its own takes the document's file name
    // (draw/areas.h, ShowFileTitle).
    void TitleChanged(ChartDocument& document) override;
    // The structure's names through the engine; a table or field it does not have fails with
    // the engine's code, and a field found by its names with kBadField when there is none.
    ResultOr<std::string> TableName(int16_t table) override;
    ResultOr<std::string> FieldName(int16_t table, int16_t field) override;
    ResultOr<FieldDependency> FindField(const std::string& table,
                                        const std::string& field) override;

    // The platform's save and open dialogs: the host path chosen, or kCancelled. The open dialog
    // offers only files of the type.
    ResultOr<std::string> AskPutFile(const std::string& prompt, FourCharCode type,
                                     const std::string& proposedName) override;
    ResultOr<std::string> AskGetFile(FourCharCode type) override;
    // In the engine's alert window: the message of the chart or file code, or for a chart read
    // from a field the package's message with the code in it.
    void ShowError(ResultCode code, ErrorAlert alert) override;
    // In the engine's confirm window; true for OK.
    bool AskReplaceFile(const std::string& name) override;
    // The engine forms that ask the user (dialogs/file_dialogs.h). A question that cannot be
    // shown keeps the work: it answers Save, and after a failed automatic save it gives up.
    SaveChangesAnswer AskSaveChanges(const ChartDocument& document, CancelChoice cancel) override;
    int16_t AskAutoSaveError(ChartDocument& document, int16_t value) override;
    // The page set-up on the document's print record, and printing with the print dialog (after
    // the choice of a table and its records with AskForSelection). kCancelled when the user
    // gave up. Yield.
    [[nodiscard]] ResultCode PageSetUp(ChartDocument& document) override;
    [[nodiscard]] ResultCode Print(ChartDocument& document, Merge merge) override;
    // A field's value in the current record, or a formula's, as the reference's format shows it.
    ResultOr<std::string> ReferenceValueText(const FieldReference& reference) override;

    // Hot links through the engine (package_links.cpp). A publication sends the fields and the
    // subscriptions of its objects; one labelled with its document's file names the file by its
    // last name and folder, so that the engine can read it while the document is closed. The
    // document answers for its own publications while it listens to them. Each may yield.
    void Resubscribe(ChartDocument& document) override;
    [[nodiscard]] ResultCode PublishLink(ChartDocument& document,
                                         const Publication& publication) override;
    void NotifyLink(const HotLinkRecord& key) override;
    void ListenToLink(ChartDocument& document, const HotLinkRecord& key,
                      Listening listening) override;
    void UnpublishLink(const HotLinkRecord& key) override;
    ResultOr<LinkData> GetLinkData(const HotLinkRecord& key) override;
};

void InstallPackageHost();
void RemovePackageHost();

}  // namespace kz::chart
