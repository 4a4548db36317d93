#include "foundation/classlib/resource_files/module_resource_file.h"

#include <charconv>
#include <limits>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/files/folder_ref.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/system/code_pages.h"
#include "foundation/classlib/text/strings.h"

namespace kz {
namespace {

constexpr size_t kLongestName = 31;
constexpr size_t kLongestPath = 259;
constexpr char kNumberMark = '#';

ModuleResourceRef* RefOf(ResourceHandle resource) {
    return reinterpret_cast<ModuleResourceRef*>(resource);
}

}  // namespace

ModuleResourceFile::ModuleResourceFile(win32::Module module) : module_(module) {}

ModuleResourceFile::ModuleResourceFile(TextRun path) : ownsModule_(true) {
    Load(BytesInCodePage(path, TextEncoding::Windows));
}

ModuleResourceFile::ModuleResourceFile(const FolderRef& file) : ownsModule_(true) {
    Load(file.GetFullPath());
}

ModuleResourceFile::~ModuleResourceFile() {
    if (ownsModule_ && module_ != nullptr) win32::FreeLibrary(module_);
}

void ModuleResourceFile::Load(std::string_view path) {
    module_ = win32::LoadLibraryA(path.substr(0, kLongestPath));
}

std::string ModuleResourceFile::TypeName(FourCharCode type) {
    // What the type list gives for a type that the module numbers.
    if (type <= std::numeric_limits<uint16_t>::max()) return kNumberMark + std::to_string(type);
    std::string name = FourCharCodeText(type);
    if (name[0] >= '0' && name[0] <= '9') name.insert(name.begin(), '_');
    return name;
}

FourCharCode ModuleResourceFile::TypeOfName(std::string_view name) {
    if (name.starts_with(kNumberMark)) {
        int32_t number = 0;
        std::from_chars(name.data() + 1, name.data() + name.size(), number);
        return static_cast<FourCharCode>(static_cast<int32_t>(static_cast<int16_t>(number)));
    }
    if (name.starts_with('_')) name.remove_prefix(1);
    FourCharCode code = 0;
    for (size_t i = 0; i < 4; ++i) {
        code = code << 8 | (i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
    return code;
}

ResourceHandle ModuleResourceFile::NewRef(const win32::ModuleResource* info) const {
    if (info == nullptr) return nullptr;
    auto* ref = new ModuleResourceRef{info, nullptr, static_cast<int32_t>(info->data.size())};
    return reinterpret_cast<ResourceHandle>(ref);
}

ResourceHandle ModuleResourceFile::GetResourceByCStringName(FourCharCode type, const char* name,
                                                            uint8_t* found) {
    if (found != nullptr) *found = 1;
    if (name == nullptr) return nullptr;
    return NewRef(win32::FindResourceA(module_, name, TypeName(type)));
}

ResourceHandle ModuleResourceFile::GetResourceByPascalName(FourCharCode type, PStringView name,
                                                           uint8_t* found) {
    const std::string text =
        BytesInCodePage(TextRun(name, TextEncoding::Mac), TextEncoding::Windows)
            .substr(0, kLongestName);
    return GetResourceByCStringName(type, text.c_str(), found);
}

ResourceHandle ModuleResourceFile::GetResourceNamedByNumber(FourCharCode type, const String& text,
                                                            uint8_t* found) {
    const std::string name = BytesInCodePage(text, TextEncoding::Windows).substr(0, kLongestName);
    return GetResourceByCStringName(type, name.c_str(), found);
}

ResourceHandle ModuleResourceFile::GetIndResource(FourCharCode type, int32_t index, uint8_t*) {
    if (module_ == nullptr) return nullptr;
    const std::string typeName = TypeName(type);
    const auto names = win32::EnumResourceNamesA(module_, typeName);
    if (index < 1 || index > static_cast<int32_t>(names.size())) return nullptr;
    return NewRef(win32::FindResourceA(module_, names[static_cast<size_t>(index - 1)], typeName));
}

void ModuleResourceFile::ReleaseResource(ResourceHandle resource) {
    ForgetIfCached(resource);
    delete RefOf(resource);
}

Ptr ModuleResourceFile::LockResource(ResourceHandle resource) {
    ModuleResourceRef* ref = RefOf(resource);
    if (ref == nullptr) return nullptr;
    // The module's data is in memory for as long as the module is loaded.
    if (ref->data == nullptr) ref->data = ref->info->data.data();
    return const_cast<Ptr>(ref->data);
}

int32_t ModuleResourceFile::GetResourceSize(ResourceHandle resource) {
    const ModuleResourceRef* ref = RefOf(resource);
    return ref != nullptr ? ref->size : 0;
}

Handle ModuleResourceFile::DetachResource(ResourceHandle resource) {
    const Ptr data = LockResource(resource);
    if (data == nullptr) return nullptr;
    return HandleManager::NewHandleFromData(data, GetResourceSize(resource));
}

int32_t ModuleResourceFile::CountResources(FourCharCode type) {
    if (module_ == nullptr) return 0;
    return static_cast<int32_t>(win32::EnumResourceNamesA(module_, TypeName(type)).size());
}

std::unique_ptr<LongArray> ModuleResourceFile::GetTypeList() {
    if (module_ == nullptr) return nullptr;
    auto types = std::make_unique<LongArray>();
    if (types == nullptr) return nullptr;
    for (const std::string_view name : win32::EnumResourceTypesA(module_)) {
        types->AppendLong(static_cast<int32_t>(TypeOfName(name)));
    }
    return types;
}

std::unique_ptr<ObjectArray> ModuleResourceFile::GetResourceNameList(FourCharCode type) {
    if (module_ == nullptr) return nullptr;
    auto names = std::make_unique<ObjectArray>();
    if (names == nullptr) return nullptr;
    for (const std::string_view name : win32::EnumResourceNamesA(module_, TypeName(type))) {
        std::unique_ptr<String> text;
        if (name.starts_with('#')) {
            text = std::make_unique<WinText8>(name, TextEncoding::Windows);
        } else {
            text = std::make_unique<WinText31>(name, TextEncoding::Windows);
        }
        if (text == nullptr) return nullptr;
        names->AppendObject(std::move(text));
    }
    return names;
}

}  // namespace kz
