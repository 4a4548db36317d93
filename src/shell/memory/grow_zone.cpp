#include "shell/memory/grow_zone.h"

#include "api/process_hooks.h"
#include "db/engine/data_file.h"
#include "debugger/break_points.h"
#include "foundation/memory/handles.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/pictures/picture_library.h"
#include "web/server/web_server.h"

namespace kz {
namespace {

// Asked of the resource files beyond the shortfall, so that the next allocations find room too.
constexpr int32_t kResourcePurgeMargin = 2500;

}  // namespace

int32_t EngineGrowZone(int32_t bytesNeeded) {
    CountGrowZoneCall();
    if (!PurgeAllowed) return 0;
    int32_t freed = ResFilePurge(bytesNeeded + kResourcePurgeMargin);
    if (freed < bytesNeeded) freed += PurgeDatabaseCaches(bytesNeeded - freed);
    if (freed > 0) return freed;
    if (FlushPictureCache(0) > 0) return 1;
    const bool idleServers = CountIdlePooledProcesses() > 0;
    if (idleServers) {
        EndIdlePooledProcesses();
        return 1;
    }
    return AskPackagesForMemory();
}

}  // namespace kz
