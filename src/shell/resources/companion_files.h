// Companion resource files: the layer's resource file that has another file's name and the
// extension RSR or KZR. Failures give kNoResourceFile; see toolbox::ResourceError for the reason.
#pragma once

#include "platform/toolbox/resources.h"

namespace kz {

ResourceFileRef OpenRsrResourceFile(PStringView name, int16_t volume, FilePermission permission);
ResourceFileRef OpenRsrResourceFileDefault(PStringView name);
ResourceFileRef OpenRsrResourceFileIn(int16_t volume, int32_t directory, PStringView name,
                                      FilePermission permission);
void CreateRsrResourceFile(PStringView name);

ResourceFileRef OpenKzrResourceFile(PStringView name, int16_t volume, FilePermission permission);
ResourceFileRef OpenKzrResourceFileDefault(PStringView name);
ResourceFileRef OpenKzrResourceFileIn(int16_t volume, int32_t directory, PStringView name,
                                      FilePermission permission);
void CreateKzrResourceFile(PStringView name);

}  // namespace kz
