// The common dialogs of SystemServices.
#include <algorithm>

#include "foundation/classlib/files/file_dialog_spec.h"
#include "foundation/classlib/files/win32_file.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/code_pages.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/win32/dialogs/dialogs.h"

namespace kz {
namespace {

constexpr std::string_view kEveryFile = "*.*";
constexpr size_t kLongestTitle = 255;

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                    : character;
    });
    return text;
}

std::string Windows(const String& text) {
    return BytesInCodePage(text, TextEncoding::Windows);
}

win32::FileFilter FilterOf(const FileTypeEntry& entry, std::string patterns) {
    patterns = Lowercase(patterns.empty() ? std::string(kEveryFile) : patterns);
    return {Windows(entry.GetDescription()) + " (" + patterns + ")", patterns};
}

win32::FileDialog DialogFor(const FileDialogSpec& spec) {
    win32::FileDialog dialog;
    Text255 title;
    spec.GetTitle(title);
    dialog.title = Windows(title).substr(0, kLongestTitle);
    dialog.filterIndex = std::max<int>(spec.GetCurrentIndex(), 1);
    return dialog;
}

}  // namespace

std::vector<win32::FileFilter> SystemServices::OpenFilters(const FileDialogSpec& spec) const {
    std::vector<win32::FileFilter> filters;
    for (int32_t index = 1; index <= spec.CountEntries(); ++index) {
        const FileTypeEntry& entry = *spec.GetEntry(index);
        std::string patterns;
        const int32_t count = entry.GetTypes().GetCount();
        const bool onlyAny = count == 1 && entry.GetType(1) == kAnyFileType;
        for (int32_t index = 1; index <= count; ++index) {
            const FourCharCode type = entry.GetType(index);
            const ExtensionCode extension = MapFileType(type);
            if (onlyAny || extension == 0) continue;
            if (!patterns.empty()) patterns += ';';
            patterns += "*." + (type == kAnyFileType ? "*" : ExtensionText(extension));
        }
        filters.push_back(FilterOf(entry, patterns));
    }
    return filters;
}

std::vector<win32::FileFilter> SystemServices::SaveFilters(const FileDialogSpec& spec) const {
    std::vector<win32::FileFilter> filters;
    for (int32_t index = 1; index <= spec.CountEntries(); ++index) {
        const FileTypeEntry& entry = *spec.GetEntry(index);
        const FourCharCode first = entry.GetTypes().GetCount() > 0 ? entry.GetType(1) : 0;
        const ExtensionCode extension = MapFileType(first);
        const bool every = extension == 0 || first == kAnyFileType;
        filters.push_back(FilterOf(entry, every ? "" : "*." + ExtensionText(extension)));
    }
    return filters;
}

std::string SystemServices::NameForFilter(std::string_view name, ExtensionCode extension) {
    std::string result(name.substr(0, name.find('.')));
    if (result.empty()) result = "*";
    return result + "." + (extension == 0 ? "*" : Lowercase(ExtensionText(extension)));
}

std::unique_ptr<Win32File> SystemServices::AskOpenFile(OpenDialogSpec& spec, String* chosenName) {
    win32::FileDialog dialog = DialogFor(spec);
    dialog.filters = OpenFilters(spec);
    const win32::FileChoice choice = win32::GetOpenFileName(dialog);
    if (!choice.IsChosen()) return nullptr;
    if (chosenName != nullptr) chosenName->SetText(TextRun(choice.path, TextEncoding::Windows));
    spec.SetCurrentIndex(static_cast<int16_t>(choice.filterIndex));
    FourCharCode type = 0;
    if (const ExtensionCode extension = GetExtensionCode(choice.path)) {
        type = MapExtensionToType(extension);
        if (type == 0) type = AddTypeForExtension(extension);
    }
    const TextRun path(choice.path, TextEncoding::Windows);
    return std::unique_ptr<Win32File>(new Win32File(path, chosenName != nullptr ? 0 : type));
}

std::unique_ptr<Win32File> SystemServices::AskSaveFile(const FileObject* proposed,
                                                       SaveDialogSpec& spec) {
    win32::FileDialog dialog = DialogFor(spec);
    dialog.filters = SaveFilters(spec);
    dialog.fileName = std::string(kEveryFile);
    if (proposed != nullptr) {
        const std::string& path = proposed->GetPath();
        const size_t folderEnd = path.find_last_of("\\/");
        std::string name = folderEnd == std::string::npos ? path : path.substr(folderEnd + 1);
        if (folderEnd != std::string::npos) dialog.initialFolder = path.substr(0, folderEnd);
        const ExtensionCode extension = MapFileType(proposed->GetFileType());
        dialog.fileName =
            (name.empty() ? "*" : name) + "." + (extension == 0 ? "*" : ExtensionText(extension));
    }
    dialog.filterChanged = [this, &spec](int filterIndex, std::string_view name) {
        spec.SetCurrentIndex(static_cast<int16_t>(filterIndex));
        const auto* types = spec.GetEntryTypes(filterIndex);
        return NameForFilter(name,
                             types != nullptr ? MapFileType(FourCharCode(types->GetLong(1))) : 0);
    };
    const win32::FileChoice choice = win32::GetSaveFileName(dialog);
    if (!choice.IsChosen()) return nullptr;
    spec.SetCurrentIndex(static_cast<int16_t>(choice.filterIndex));
    return std::unique_ptr<Win32File>(new Win32File(TextRun(choice.path, TextEncoding::Windows),
                                                    spec.GetFirstType(), spec.GetFirstCreator()));
}

std::unique_ptr<Win32File> SystemServices::AskOpenFileFromResource(ResourceFile& file, int16_t id,
                                                                   FourCharCode* chosenType) {
    OpenDialogSpec spec(file, id);
    auto chosen = AskOpenFile(spec, nullptr);
    if (chosenType != nullptr) *chosenType = chosen ? spec.GetDefaultType() : 0;
    return chosen;
}

std::unique_ptr<Win32File> SystemServices::AskOpenFileByName(ResourceFile& file, const String& name,
                                                             FourCharCode* chosenType) {
    return AskOpenFileFromResource(file, file.GetNamedResourceIdS(kOpenDescription, name),
                                   chosenType);
}

std::unique_ptr<Win32File> SystemServices::AskSaveFileFromResource(const FileObject* proposed,
                                                                   ResourceFile& file, int16_t id,
                                                                   FourCharCode* chosenType) {
    SaveDialogSpec spec(file, id);
    auto chosen = AskSaveFile(proposed, spec);
    if (chosenType != nullptr) *chosenType = chosen ? spec.GetDefaultType() : 0;
    return chosen;
}

std::unique_ptr<Win32File> SystemServices::AskSaveFileByName(const FileObject* proposed,
                                                             ResourceFile& file, const String& name,
                                                             FourCharCode* chosenType) {
    return AskSaveFileFromResource(proposed, file, file.GetNamedResourceIdS(kSaveDescription, name),
                                   chosenType);
}

std::unique_ptr<DirectoryScan> SystemServices::BrowseForFolder(const String& title) {
    const auto folder = win32::BrowseForFolder(Windows(title), lastFolder_);
    if (!folder || folder->empty()) return nullptr;
    lastFolder_ = *folder;
    return std::unique_ptr<DirectoryScan>(
        new DirectoryScan(TextRun(lastFolder_, TextEncoding::Windows)));
}

bool SystemServices::ChooseColor(Color& color) {
    const auto chosen = win32::ChooseColor(color, customColors_);
    if (!chosen || *chosen == color) return false;
    color = *chosen;
    return true;
}

}  // namespace kz
