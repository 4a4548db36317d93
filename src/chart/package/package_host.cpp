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
    if (value == nullptr || TbGetHandleSize(value) == 0) return {Failure{kNoPicture}};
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
    if (code != kNoError) TbDisposeHandle(copy);
    return code;
}

// The origin pixel that a document brings from where it was saved is this view's again.
void PackageHost::ContentReplaced(ChartDocument& document) {
    if (document.hostKind == HostKind::Host) {
        ApplyDisplayOptions(document);
    } else {
        LayoutRulers(document);
        LayoutView(document);
    }
    if (document.port != nullptr) InvalView(&document);
}

void InstallPackageHost() {
    SetChartHost(&Host);
}

void RemovePackageHost() {
    SetChartHost(nullptr);
}

}  // namespace kz::chart
