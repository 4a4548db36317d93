// Stand-ins for what is declared but not written yet.
#include "impexp/sessions.h"
#include "impexp/spreadsheet_formats.h"
#include "language/errors.h"

namespace kz {

bool RunImportWithEditor(std::string_view, TableNumber, Handle, bool) {
    RaiseNotAvailable();
    return false;
}
bool RunExportWithEditor(std::string_view, TableNumber, Handle, bool) {
    RaiseNotAvailable();
    return false;
}

ResultCode EncodeDifFile(const std::vector<TransferRow>&, std::string&) {
    return kNotAvailable;
}
ResultCode EncodeSylkFile(const std::vector<TransferRow>&, std::string&) {
    return kNotAvailable;
}
ResultCode DecodeDifFile(ByteSpan, std::vector<TransferRow>&) {
    return kNotAvailable;
}
ResultCode DecodeSylkFile(ByteSpan, std::vector<TransferRow>&) {
    return kNotAvailable;
}

}  // namespace kz
