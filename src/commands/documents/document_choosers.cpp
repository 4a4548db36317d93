#include "commands/documents/document_choosers.h"

#include <vector>

#include "commands/documents/document_access.h"
#include "foundation/last_error.h"
#include "language/formats/file_types.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/folders.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/standard_types.h"
#include "platform/win32/dialogs/file_dialogs.h"
#include "shell/file_names.h"

namespace kz {
namespace {

constexpr FourCharCode kReportType = "KZSE"_code;
constexpr FourCharCode kApplicationTypesResource = "KZTY"_code;
// The resource holds this many file types.
constexpr size_t kApplicationTypeCount = 4;
constexpr int16_t kClassLibraryStrings = 128;
constexpr int kOpenPromptItem = 2;
constexpr int kUnknownTypeItem = 7;

std::string UpperCased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string FirstThreeCharacters(FourCharCode type) {
    const std::string name = FourCharCodeText(type);
    return name.substr(0, 3);
}

struct TypeDescription {
    std::string extension;
    std::string description;  // In the Windows character set.
};

// For a dialog's filter: the table's row, else the type's first three characters in capitals.
TypeDescription DescribeType(FourCharCode type) {
    FileTypeRow row;
    if (FindFileTypeEntry(type, row)) return {row.extension, row.description};
    std::string description(
        toolbox::GetIndexedString(kClassLibraryStrings, kUnknownTypeItem).View());
    if (description.empty()) description = "Document";
    return {UpperCased(FirstThreeCharacters(type)), MacToWindowsText(description)};
}

win32::FileFilter FilterOf(FourCharCode type) {
    TypeDescription described = DescribeType(type);
    return {std::move(described.description), "*." + described.extension};
}

// Where a dialog's answer leaves the path, the reply and the folders.
void TakeDialogChoice(const win32::FileChoice& choice, FourCharCode type, PString255& path) {
    if (!choice.IsChosen()) {
        path.Clear();
        return;
    }
    const std::string chosen = WindowsToMacText(choice.path);
    const size_t slash = chosen.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : chosen.substr(0, slash + 1);
    DocumentReply.good = true;
    DocumentReply.name = std::string_view(chosen).substr(slash + 1);
    DocumentReply.type = type == document_types::kAnyFile || type == document_types::kAnyType
                             ? FileTypeOfName(chosen)
                             : type;
    if (const auto [code, host] = HostPathOf(folder); code == kNoError) {
        if (const auto [wdCode, reference] = WorkingDirectoryOf(host); wdCode == kNoError) {
            DocumentReply.folder = reference;
            CurrentDocumentFolder = reference;
            LastError = toolbox::SetDefaultVolume(reference);
        }
    }
    path = chosen;
}

// Whether a full stop follows the last folder separator.
bool HasExtensionAfterLastFolder(std::string_view path) {
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos || dot > slash;
}

void StoreInDocumentVariable(PStringView path, bool cutFirst) {
    const ValueCell& current = GetProcessVariableValue("DOCUMENT");
    if (current.type == ValueType::FixedString) {
        const size_t capacity = static_cast<size_t>(std::max<int16_t>(current.string.capacity, 1));
        std::string_view text = path;
        if (cutFirst || text.size() > capacity) text = text.substr(0, capacity);
        SetProcessVariableValue("DOCUMENT", OwnedValue::OfFixedString(text, capacity));
        return;
    }
    SetProcessVariableValue("DOCUMENT", OwnedValue::OfText(path));
}

std::vector<FourCharCode> TypesOffered(FourCharCode type, bool& withPrompt) {
    using namespace document_types;
    withPrompt = false;
    switch (type) {
        case kAnyFile:
        case kAnyType: return {};
        case kStructures: withPrompt = true; return {"BAS5"_code, "BASY"_code};
        case kDataFiles: return {"dat5"_code, "dax5"_code};
        case kDataFilesOrData: withPrompt = true; return {"dat5"_code, "data"_code};
        case kReports: return {kReportType};
        case kApplicationTypes: {
            const Handle stored = toolbox::GetResource(kApplicationTypesResource, 0);
            if (stored == nullptr ||
                toolbox::GetHandleSize(stored) <
                    static_cast<int32_t>(kApplicationTypeCount * sizeof(FourCharCode)))
                return {};
            std::vector<FourCharCode> types;
            const std::span<const uint8_t> bytes = HandleBytes(stored);
            for (size_t i = 0; i < kApplicationTypeCount; ++i) {
                const std::string_view text(
                    reinterpret_cast<const char*>(&bytes[i * sizeof(FourCharCode)]),
                    sizeof(FourCharCode));
                const FourCharCode code = MakeFourCharCode(text);
                if (code != 0) types.push_back(code);
            }
            return types;
        }
        default: return {type};
    }
}

win32::FileDialog SaveDialogOf(const TypeDescription& described) {
    win32::FileDialog dialog;
    dialog.filters.push_back({described.description, "*." + described.extension});
    dialog.defaultExtension = described.extension;
    return dialog;
}

DialogItemList AddedItemsOf(int16_t itemsId) {
    const Handle stored = toolbox::GetResource("DITL"_code, itemsId);
    if (stored == nullptr) return {};
    return DecodeDialogItems(HandleBytes(stored)).value_or(DialogItemList{});
}

}  // namespace

std::string DefaultExtensionOf(FourCharCode type) {
    FileTypeRow row;
    if (FindFileTypeEntry(type, row)) return row.extension;
    return type == 0 ? "TXT" : FirstThreeCharacters(type);
}

void ChooseSaveDocumentIn(const CustomSaveDialog& layout, PString255& path, FourCharCode type) {
    if (type == 0) type = kTextType;
    win32::FileDialog dialog = SaveDialogOf(DescribeType(type));
    dialog.title = MacToWindowsText(layout.prompt);
    dialog.topLeft = layout.topLeft;
    dialog.addedItems = AddedItemsOf(layout.itemsId);
    dialog.hook = layout.hook;
    DocumentReply.good = false;
    TakeDialogChoice(win32::GetSaveFileName(dialog), type, path);
    StoreInDocumentVariable(path, false);
}

void ChooseSaveDocument(PString255& path, std::string_view proposedName, Question question,
                        FourCharCode type, DocumentVariable variable) {
    if (type == 0) type = kTextType;
    const TypeDescription described = DescribeType(type);
    if (path.empty() || question == Question::Always) {
        win32::FileDialog dialog = SaveDialogOf(described);
        if (!path.empty()) {
            dialog.fileName =
                MacToWindowsText(FolderPathOf(CurrentDocumentFolder) + path.ToString());
        } else if (!proposedName.empty()) {
            dialog.fileName = MacToWindowsText(proposedName);
        }
        DocumentReply.good = false;
        TakeDialogChoice(win32::GetSaveFileName(dialog), type, path);
    } else {
        DocumentReply.folder = kDefaultVolume;
        if (!HasExtensionAfterLastFolder(path)) SetFileExtension(path, described.extension);
        DocumentReply.good = !path.empty();
        DocumentReply.type = type;
    }
    if (variable == DocumentVariable::Set) StoreInDocumentVariable(path, false);
}

int16_t ChooseOpenDocument(PString255& path, FourCharCode type, DocumentVariable variable) {
    int16_t filterIndex = 0;
    if (!path.empty()) {
        DocumentReply.folder = kDefaultVolume;
        FourCharCode named = type;
        if (named == document_types::kAnyType) named = kTextType;
        if (named == document_types::kReports) named = kReportType;
        if (!toolbox::GetFileInfo(path, kDefaultVolume).Ok() &&
            !HasExtensionAfterLastFolder(path)) {
            SetFileExtension(path, DefaultExtensionOf(named));
        }
        DocumentReply.good = true;
        DocumentReply.type = named;
    } else {
        bool withPrompt = false;
        win32::FileDialog dialog;
        for (const FourCharCode offered : TypesOffered(type, withPrompt)) {
            dialog.filters.push_back(FilterOf(offered));
        }
        if (withPrompt) {
            dialog.title = MacToWindowsText(
                toolbox::GetIndexedString(kClassLibraryStrings, kOpenPromptItem).View());
        }
        DocumentReply.good = false;
        const win32::FileChoice choice = win32::GetOpenFileName(dialog);
        TakeDialogChoice(choice, type, path);
        if (choice.IsChosen()) filterIndex = static_cast<int16_t>(choice.filterIndex);
    }
    if (variable == DocumentVariable::Set) StoreInDocumentVariable(path, true);
    return filterIndex;
}

}  // namespace kz
