#include "shell/resources/companion_files.h"

#include "shell/file_names.h"

namespace kz {
namespace {

constexpr std::string_view kRsr = "RSR";
constexpr std::string_view kKzr = "KZR";

PString255 CompanionName(PStringView name, std::string_view extension) {
    PString255 companion = name;
    SetFileExtension(companion, extension);
    return companion;
}

}  // namespace

ResourceFileRef OpenRsrResourceFile(PStringView name, int16_t volume, FilePermission permission) {
    return toolbox::OpenResourceFileWithPermission(CompanionName(name, kRsr), volume, permission);
}

ResourceFileRef OpenRsrResourceFileDefault(PStringView name) {
    return toolbox::OpenResourceFile(CompanionName(name, kRsr));
}

ResourceFileRef OpenRsrResourceFileIn(int16_t volume, int32_t directory, PStringView name,
                                      FilePermission permission) {
    return toolbox::OpenResourceFileInFolder(volume, directory, CompanionName(name, kRsr),
                                             permission);
}

void CreateRsrResourceFile(PStringView name) {
    toolbox::CreateResourceFile(CompanionName(name, kRsr));
}

ResourceFileRef OpenKzrResourceFile(PStringView name, int16_t volume, FilePermission permission) {
    return toolbox::OpenResourceFileWithPermission(CompanionName(name, kKzr), volume, permission);
}

ResourceFileRef OpenKzrResourceFileDefault(PStringView name) {
    return toolbox::OpenResourceFile(CompanionName(name, kKzr));
}

ResourceFileRef OpenKzrResourceFileIn(int16_t volume, int32_t directory, PStringView name,
                                      FilePermission permission) {
    return toolbox::OpenResourceFileInFolder(volume, directory, CompanionName(name, kKzr),
                                             permission);
}

void CreateKzrResourceFile(PStringView name) {
    toolbox::CreateResourceFile(CompanionName(name, kKzr));
}

}  // namespace kz
