#include "db/files/data_segments.h"

#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/files/structure_file.h"
#include "language/errors.h"
#include "platform/host/file_system.h"

namespace kz {
namespace {

// The structure's name with the segment's number for extension: "Shop.KZB" proposes "Shop.2".
PString255 ProposedName(size_t segmentNumber) {
    std::string name(StructureFileName.View());
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return PString255(name + "." + std::to_string(segmentNumber));
}

bool Fail(ResultCode error, std::string_view path) {
    RaiseErrorWithText(database_message::kFlushingCache, error, PString255(path));
    return false;
}

}  // namespace

bool RunDataSegmentsDialog() {
    if (!IsDataFileOpen()) return false;
    const std::optional<std::string> chosen =
        AskForDataSegmentPath(ProposedName(DataSegmentTable().size() + 1));
    if (!chosen) return false;
    const auto [pathError, hostPath] = HostPathFromStructure(*chosen);
    if (pathError) return Fail(pathError, *chosen);
    if (const ResultCode error = CreateDataSegment(hostPath, 0)) return Fail(error, *chosen);
    // The segments that could grow without end stop where they are, so that the data go on in
    // the new one. It must exist first: the flush that records a limit needs room for its pages.
    const std::vector<DataSegment> segments = DataSegmentTable();
    for (size_t s = 0; s + 1 < segments.size(); ++s) {
        if (segments[s].sizeLimit != 0) continue;
        if (const ResultCode error = SetDataSegmentLimit(static_cast<int>(s), segments[s].size)) {
            return Fail(error, *chosen);
        }
    }
    return true;
}

}  // namespace kz
