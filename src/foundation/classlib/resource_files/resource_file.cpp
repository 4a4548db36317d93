#include "foundation/classlib/resource_files/resource_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/system/code_pages.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/standard_types.h"

namespace kz {
namespace {

// The bytes of a locked resource; none for a null one.
ByteSpan ResourceBytes(const void* data, int32_t size) {
    if (data == nullptr || size <= 0) return {};
    return {static_cast<const uint8_t*>(data), static_cast<size_t>(size)};
}

// The decimal number that a text is exactly, as in "128" or "-5" but not "0128" or "128 ".
std::optional<int16_t> ExactNumber(std::string_view text) {
    int16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (std::to_string(value) != text) return std::nullopt;
    return value;
}

// As a 16-bit number, leniently: an optional sign and the digits that follow.
int16_t NumberIn(std::string_view text) {
    int32_t value = 0;
    size_t position = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++position;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        value = (value * 10 + (text[position] - '0')) & 0xFFFF;
    }
    return static_cast<int16_t>(negative ? -value : value);
}

}  // namespace

ResourceSwapProc ResourceFile::SetSwapProc(ResourceSwapProc procedure) {
    return std::exchange(swapProc_, procedure);
}

void ResourceFile::ForgetCachedStringList() {
    cachedStringList_ = nullptr;
    cachedStringListId_ = -1;
}

std::optional<int16_t> ResourceIdOfText(const String& text) {
    return ExactNumber(BytesInCodePage(text, TextEncoding::Windows));
}

void ResourceFile::GetStringListItem(String& text, int16_t listId, int16_t index) {
    text.ClearText();
    if (index <= 0) {
        const ResourceHandle resource = GetResource(kStringType, listId, nullptr);
        if (resource == nullptr) return;
        const ByteSpan bytes = ResourceBytes(LockResource(resource), GetResourceSize(resource));
        if (!bytes.empty()) text.SetText(TextRun(PStringView::InField(bytes), TextEncoding::Mac));
        UnlockResource(resource);
        ReleaseResource(resource);
        return;
    }
    if (listId != cachedStringListId_) {
        if (cachedStringList_ != nullptr) ReleaseResource(cachedStringList_);
        cachedStringListId_ = listId;
        cachedStringList_ = GetResource(kStringListType, listId, nullptr);
    }
    if (cachedStringList_ == nullptr) return;
    const auto item = StringListItem(
        ResourceBytes(LockResource(cachedStringList_), GetResourceSize(cachedStringList_)), index);
    if (item) text.SetText(TextRun(*item, TextEncoding::Mac));
    UnlockResource(cachedStringList_);
}

void ResourceFile::ResolveStringRef(String& text, PStringView reference) {
    if (!reference.starts_with(':')) {
        text.SetText(TextRun(reference, GetBackEndKind()));
        return;
    }
    const std::string_view rest = reference.substr(1);
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        GetStringListItem(text, NumberIn(rest), 0);
    } else {
        GetStringListItem(text, NumberIn(rest.substr(0, comma)), NumberIn(rest.substr(comma + 1)));
    }
}

void ResourceFile::GetNamedStringListItem(String& text, const String& name, int16_t index) {
    const FourCharCode type = index > 0 ? kStringListType : kStringType;
    GetStringListItem(text, GetResourceIdByStringName(type, name), index > 0 ? index : int16_t{0});
}

void ResourceFile::AppendStringList(int16_t listId, ObjectArray& texts) {
    const ResourceHandle list = GetResource(kStringListType, listId, nullptr);
    if (list == nullptr) return;
    const ByteSpan bytes = ResourceBytes(LockResource(list), GetResourceSize(list));
    for (const std::string& text : DecodeStringList(bytes)) {
        auto element = std::make_unique<Text255>();
        if (element == nullptr) break;
        element->SetPascal(text);
        if (texts.AppendObject(std::move(element)) == kElementNotFound) break;
    }
    UnlockResource(list);
    ReleaseResource(list);
    // The cached list may have been this one, and released with it.
    ForgetIfCached(list);
}

void ResourceFile::GetStringList(int16_t listId, ObjectArray& texts) {
    texts.RemoveElements(1, texts.GetCount());
    AppendStringList(listId, texts);
}

void ResourceFile::GetNamedStringList(const String& name, ObjectArray& texts) {
    texts.RemoveElements(1, texts.GetCount());
    const int16_t listId = GetResourceIdByStringName(kStringListType, name);
    if (listId != -1) AppendStringList(listId, texts);
}

std::unique_ptr<ObjectArray> ResourceFile::NewStringList(int16_t listId) {
    auto texts = std::make_unique<ObjectArray>();
    if (texts == nullptr) return nullptr;
    AppendStringList(listId, *texts);
    if (texts->GetCount() == 0) return nullptr;
    return texts;
}

std::unique_ptr<ObjectArray> ResourceFile::NewNamedStringList(const String& name) {
    const int16_t listId = GetResourceIdByStringName(kStringListType, name);
    if (listId == -1) return nullptr;
    return NewStringList(listId);
}

int16_t ResourceFile::PutStringList(const ObjectArray& texts, int16_t listId, const String* name) {
    std::vector<std::string> items;
    for (int32_t index = 1; index <= std::min(texts.GetCount(), int32_t{INT16_MAX}); ++index) {
        const String* text = texts.GetAt(index);
        items.emplace_back(text != nullptr ? text->ToPascal(TextEncoding::Mac).View() : "");
    }
    const ByteVector image = EncodeStringList(items);
    const auto size = static_cast<int32_t>(image.size());

    // The old list goes only once the new one is in, or comes back when the new one fails.
    std::optional<std::string> old;
    if (listId != -1 && HasResource(kStringListType, listId)) {
        if (const ResourceHandle list = GetResource(kStringListType, listId, nullptr)) {
            const auto* data = reinterpret_cast<const char*>(LockResource(list));
            if (data != nullptr) old.emplace(data, static_cast<size_t>(GetResourceSize(list)));
            UnlockResource(list);
            ForgetIfCached(list);
        }
        if (!RemoveResourceById(kStringListType, listId)) return -1;
    }
    const int16_t id = AddResource(kStringListType, listId, name, image.data(), size);
    if (id == -1 && old) {
        static_cast<void>(AddResource(kStringListType, listId, name, old->data(),
                                      static_cast<int32_t>(old->size())));
    }
    return id;
}

ByteVector CopyResourceBytes(ResourceFile& file, FourCharCode type, int16_t id, uint8_t* found) {
    const ResourceHandle resource = file.GetResource(type, id, found);
    if (resource == nullptr) return {};
    ByteVector bytes;
    if (const auto* data = reinterpret_cast<const uint8_t*>(file.LockResource(resource))) {
        const int32_t size = std::max(file.GetResourceSize(resource), 0);
        bytes.assign(data, data + size);
    }
    file.UnlockResource(resource);
    file.ReleaseResource(resource);
    return bytes;
}

}  // namespace kz
