#include "foundation/resources.h"

#include <array>

#include "foundation/package_resources.h"
#include "foundation/text/characters.h"
#include "foundation/text/pstrings.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/script.h"
#include "shell/resources/res_file.h"

namespace kz {

namespace {

// In a two-byte script the texts of this list depend on the system.
constexpr int16_t kDateTextList = 73;
constexpr int16_t kTwoByteDateTextList = -18000;
constexpr int16_t kDatePatternItem = 4;

// Where the last item was read, and how to tell that it is still the same list.
struct ListIdentity {
    int16_t id = 0;
    ResourceFileRef file = kNoResourceFile;
    const uint8_t* bytes = nullptr;
    size_t size = 0;

    bool operator==(const ListIdentity&) const = default;
};
ListIdentity CachedList;
StringListCursor CachedCursor;

PStringView ReadListItem(ByteSpan list, int index, StringListCursor& cursor) {
    return StringListItem(list, index, cursor).value_or(PStringView());
}

PString255 SystemDatePattern() {
    // By DateOrder.
    constexpr std::array<std::string_view, 6> kOrders = {"MDY", "DMY", "YMD", "MYD", "DYM", "YDM"};
    const InternationalFormats& formats = toolbox::GetInternationalFormats();
    PString255 pattern;
    if (static_cast<size_t>(formats.dateOrder) >= kOrders.size()) return pattern;
    for (const char letter : kOrders[static_cast<size_t>(formats.dateOrder)]) {
        if (!pattern.empty()) pattern.Append(formats.dateSeparator);
        PStrJoin(pattern, pattern, letter, letter);
    }
    return pattern;
}

}  // namespace

Handle GetResourceChecked(FourCharCode type, int16_t id) {
    const Handle resource = toolbox::GetResource(type, id);
    LastError = toolbox::ResourceError();
    return resource;
}

ResultCode AddResourceChecked(Handle data, FourCharCode type, int16_t id, PStringView name) {
    toolbox::AddResource(data, type, id, name);
    return LastError = toolbox::ResourceError();
}

ResultCode ChangeAndWriteResource(Handle resource, FileUpdate update) {
    toolbox::MarkResourceChanged(resource);
    if (toolbox::ResourceError() == kNoError) toolbox::WriteResource(resource);
    if (toolbox::ResourceError() == kNoError && update == FileUpdate::Now)
        toolbox::UpdateResourceFile(toolbox::CurrentResourceFile());
    return LastError = toolbox::ResourceError();
}

ResultCode MarkResourceChanged(Handle resource, FileUpdate update) {
    LastError = ResFileChangedResource(resource);
    if (LastError != kNoError || update == FileUpdate::Later) return LastError;
    return LastError = ResFileUpdateFile(ResFileHomeFile(resource));
}

int16_t NewUniqueResourceId(FourCharCode type) {
    return ResFileUniqueID(type);
}

// The handle is asked for every time, because one that was kept could since have been released.
PString255 GetIndStringCached(int16_t listId, int16_t index) {
    if (TwoByteScript && listId == kDateTextList) {
        if (index == kDatePatternItem) return SystemDatePattern();
        if (index < kDatePatternItem) listId = kTwoByteDateTextList;
    }
    const Handle resource = toolbox::GetResource("STR#"_code, listId);
    const ByteSpan list = resource ? HandleBytes(resource) : ByteSpan{};
    if (list.empty()) return toolbox::GetIndexedString(listId, index);

    const ListIdentity identity{listId, toolbox::CurrentResourceFile(), list.data(), list.size()};
    if (std::exchange(CachedList, identity) != identity) CachedCursor = {};
    return ReadListItem(list, index, CachedCursor);
}

PString80 PackageTextListItem(int16_t packageNumber, int16_t index) {
    const std::optional<PackageThemeList> themes = FindPackageThemeList(packageNumber);
    if (!themes) return {};
    const CurrentResourceFileScope restoreFile;
    if (themes->file != kNoResourceFile) toolbox::UseResourceFile(themes->file);
    Handle list = toolbox::GetResourceInCurrentFile("THM#"_code, themes->id);
    if (list == nullptr) list = GetResourceChecked("THM#"_code, themes->id);
    StringListCursor cursor;
    return ReadListItem(HandleBytes(list), index, cursor);
}

}  // namespace kz
