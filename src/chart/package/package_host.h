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
    // The structure's names through the engine; a table or field it does not have fails with
    // the engine's code, and a field found by its names with kBadField when there is none.
    ResultOr<std::string> TableName(int16_t table) override;
    ResultOr<std::string> FieldName(int16_t table, int16_t field) override;
    ResultOr<FieldDependency> FindField(const std::string& table,
                                        const std::string& field) override;
};

void InstallPackageHost();
void RemovePackageHost();

}  // namespace kz::chart
