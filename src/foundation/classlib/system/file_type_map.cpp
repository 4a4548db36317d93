// The file type map of SystemServices.
#include <algorithm>
#include <array>
#include <string_view>

#include "foundation/classlib/system/system_services.h"
#include "platform/toolbox/standard_types.h"

namespace kz {
namespace {

using CodeBytes = std::array<uint8_t, 4>;

CodeBytes BytesOf(FourCharCode code) {
    return {static_cast<uint8_t>(code >> 24), static_cast<uint8_t>(code >> 16),
            static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
}

FourCharCode CodeOf(const CodeBytes& bytes) {
    FourCharCode code = 0;
    for (const uint8_t byte : bytes) code = code << 8 | byte;
    return code;
}

// From the first character into the high byte; zero bytes after a short text.
FourCharCode PackText(std::string_view text) {
    CodeBytes bytes{};
    std::copy_n(text.begin(), std::min<size_t>(text.size(), bytes.size()), bytes.begin());
    return CodeOf(bytes);
}

bool IsDigitOrCapital(uint8_t character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z');
}

// The documents that the engine reads and writes itself, whatever the resource files map.
constexpr struct {
    FourCharCode type;
    std::string_view extension;
} kEngineDocuments[] = {
    {"PICT"_code, "PCT"},
};

}  // namespace

void SystemServices::AddEngineDocumentTypes() {
    for (const auto& [type, extension] : kEngineDocuments) {
        if (!IsKnownType(type)) AddFileMapRow(type, type, PackText(extension), false);
    }
}

ExtensionCode SystemServices::NormalizeExtension(ExtensionCode code) {
    CodeBytes bytes = BytesOf(code);
    for (auto last = bytes.rbegin(); last != bytes.rend() && *last == ' '; ++last) *last = 0;
    if (bytes[0] == '.') {
        std::shift_left(bytes.begin(), bytes.end(), 1);
        bytes.back() = 0;
    }
    if (!std::all_of(bytes.begin(), bytes.end(), IsDigitOrCapital)) {
        for (uint8_t& byte : bytes) {
            if (byte >= 'a' && byte <= 'z') byte = static_cast<uint8_t>(byte - 'a' + 'A');
        }
    }
    return CodeOf(bytes);
}

ExtensionCode SystemServices::GetExtensionCode(std::string_view fileName) {
    constexpr size_t kFarthestStop = 6;
    constexpr size_t kNearestStop = 2;
    if (fileName.size() < kNearestStop) return 0;
    const size_t first = fileName.size() - std::min(fileName.size(), kFarthestStop);
    const size_t stop = fileName.find('.', first);
    if (stop == std::string_view::npos || stop > fileName.size() - kNearestStop) return 0;
    return NormalizeExtension(PackText(fileName.substr(stop + 1, 4)));
}

std::string SystemServices::ExtensionText(ExtensionCode code) {
    std::string text;
    for (const uint8_t byte : BytesOf(code)) {
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text;
}

void SystemServices::AddFileMapRow(FourCharCode type, FourCharCode alternate,
                                   ExtensionCode extension, bool flag) {
    fileMap_.push_back({type, alternate, NormalizeExtension(extension), flag});
}

void SystemServices::RemoveType(FourCharCode type) {
    const auto row = std::find_if(fileMap_.begin(), fileMap_.end(),
                                  [type](const FileMapRow& each) { return each.type == type; });
    if (row != fileMap_.end()) fileMap_.erase(row);
}

const SystemServices::FileMapRow* SystemServices::FindType(FourCharCode type) const {
    const auto row = std::find_if(fileMap_.begin(), fileMap_.end(),
                                  [type](const FileMapRow& each) { return each.type == type; });
    return row == fileMap_.end() ? nullptr : &*row;
}

ExtensionCode SystemServices::MapFileType(FourCharCode type) const {
    if (type == kAnyFileType) return kAnyFileType;
    const FileMapRow* row = FindType(type);
    return row ? row->extension : 0;
}

FourCharCode SystemServices::MapExtensionToType(ExtensionCode extension) const {
    if (extension == kAnyFileType) return kAnyFileType;
    for (const FileMapRow& row : fileMap_) {
        if (row.extension == extension) return row.type;
    }
    return 0;
}

FourCharCode SystemServices::MapTypeToAlternate(FourCharCode type) const {
    if (type == kAnyFileType) return kAnyFileType;
    const FileMapRow* row = FindType(type);
    return row ? row->alternate : 0;
}

bool SystemServices::IsKnownType(FourCharCode type) const {
    return type == kAnyFileType || FindType(type) != nullptr;
}

bool SystemServices::TypeFlag(FourCharCode type) const {
    const FileMapRow* row = FindType(type);
    return row != nullptr && row->flag;
}

FourCharCode SystemServices::TypeForCode(FourCharCode code, bool flag,
                                         const std::string_view* fileName) const {
    if (code == kAnyFileType) return kAnyFileType;
    if (fileName != nullptr && code == kTextType) {
        const ExtensionCode extension = GetExtensionCode(*fileName);
        for (const FileMapRow& row : fileMap_) {
            if (row.extension == extension && row.flag == flag) return row.type;
        }
        return kTextType;
    }
    for (const FileMapRow& row : fileMap_) {
        if (row.alternate == code && row.flag == flag) return row.type;
    }
    return 0;
}

FourCharCode SystemServices::NewTemporaryType() const {
    return PackText("8" + std::to_string(fileMap_.size() + 1));
}

FourCharCode SystemServices::AddTypeForCode(FourCharCode code) {
    const FourCharCode type = NewTemporaryType();
    fileMap_.push_back({type, code, type, false});
    return type;
}

FourCharCode SystemServices::AddTypeForExtension(ExtensionCode extension) {
    const FourCharCode type = NewTemporaryType();
    fileMap_.push_back({type, type, NormalizeExtension(extension), false});
    return type;
}

}  // namespace kz
