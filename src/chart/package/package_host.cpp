#include "chart/package/package_host.h"

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/document/clipboard.h"
#include "chart/draw/areas.h"
#include "chart/draw/view.h"
#include "chart/engine/engine_calls.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

PackageHost Host;

}  // namespace

ResultOr<ByteVector> PackageHost::ReadFieldPicture(ChartDocument&, int16_t table, int16_t field) {
    Handle value = nullptr;
    if (const ResultCode code = ChartEpGetFieldHandle(table, field, value); code != kNoError) {
        return {Failure{code}};
    }
    if (value == nullptr || toolbox::GetHandleSize(value) == 0) return {Failure{kNoPicture}};
    const std::span<uint8_t> bytes = HandleBytes(value);
    return ByteVector(bytes.begin(), bytes.end());
}

ResultCode PackageHost::StoreFieldPicture(ChartDocument&, int16_t table, int16_t field,
                                          ByteSpan picture) {
    // The form shows what changed in its record once the area's call ends.
    if (const ResultCode code = ChartEpInitFormObjects(); code != kNoError) return code;
    Handle copy = NewHandleFrom(picture);
    if (copy == nullptr) return kMemoryFull;
    const ResultCode code = ChartEpSetPictureField(table, field, copy);
    // The record keeps the handle it took; one that it refused is still ours.
    if (code != kNoError) toolbox::DisposeHandle(copy);
    return code;
}

// The origin pixel that a document brings from where it was saved is this view's again. An area
// may show its menu bar, tool row or scroll bars now where it did not before, so all of it is
// drawn again.
void PackageHost::ContentReplaced(ChartDocument& document) {
    if (document.hostKind == HostKind::Host) {
        ApplyDisplayOptions(document);
        if (document.port != nullptr) InvalInHost(&document, document.frameRect);
        return;
    }
    LayoutRulers(document);
    LayoutView(document);
    if (document.port != nullptr) InvalView(&document);
}

void PackageHost::TitleChanged(ChartDocument& document) {
    ShowFileTitle(document);
}

ResultOr<std::string> PackageHost::TableName(int16_t table) {
    uint8_t shown = 0;
    std::string name;
    if (const ResultCode code = ChartEpGetTableName(table, shown, &name); code != kNoError) {
        return {Failure{code}};
    }
    return name;
}

ResultOr<std::string> PackageHost::FieldName(int16_t table, int16_t field) {
    int32_t type = 0;
    int32_t attributes = 0;
    std::string name;
    if (const ResultCode code = ChartEpGetFieldInfo(table, field, type, attributes, &name);
        code != kNoError) {
        return {Failure{code}};
    }
    return name;
}

ResultOr<FieldDependency> PackageHost::FindField(const std::string& table,
                                                 const std::string& field) {
    FieldDependency found;
    if (const ResultCode code =
            ChartEpFindFieldByName("[" + table + "]" + field, found.table, found.field);
        code != kNoError) {
        return {Failure{code}};
    }
    if (found.table < 1 || found.field < 1) return {Failure{kBadField}};
    return found;
}

void InstallPackageHost() {
    SetChartHost(&Host);
}

void RemovePackageHost() {
    SetChartHost(nullptr);
}

}  // namespace kz::chart
