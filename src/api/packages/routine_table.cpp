#include "api/packages/routine_table.h"

#include <algorithm>
#include <optional>

#include "api/packages/package_table.h"
#include "db/files/structure_file.h"
#include "language/text/collation.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/string_list.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr size_t kLongestRoutineName = 30;
constexpr char kHiddenMark = '%';
constexpr char kMenuMark = '_';
constexpr char kParameterMark = '&';
constexpr char kResultMark = ':';
// Names that start so are the engine's own and are never looked up by name.
constexpr char kPrivateNameMark = '@';

// An encoded reference: a length of 7 or 5, the kind byte, then little-endian words.
constexpr uint8_t kEncodedReferenceKind = 2;
constexpr size_t kReferenceWithFile = 7;
constexpr size_t kReferenceWithoutFile = 5;

constexpr FourCharCode kPackageType = "KBNX"_code;
constexpr FourCharCode kStringListType = "STR#"_code;
// The declaration list's id, big-endian, in the package resource.
constexpr size_t kDeclarationListOffset = 8;

constexpr FourCharCode kPackageFileListType = "CPEL"_code;
constexpr size_t kPackageFileEntrySize = 64;

std::vector<RoutineEntry> Routines;
// Indexes into Routines, sorted by name; rebuilt on the first lookup after a change.
std::optional<std::vector<int>> NameIndex;

struct PackageFileEntry {
    PString63 name;
    ResourceFileRef file = kNoResourceFile;
};
std::vector<PackageFileEntry> PackageFiles;

struct KindLetter {
    char letter;
    RoutineArgKind asParameter;
    RoutineArgKind asResult;  // None: refused as a result
};
constexpr KindLetter kKindLetters[] = {
    {'B', RoutineArgKind::Integer, RoutineArgKind::Integer},
    {'I', RoutineArgKind::Integer, RoutineArgKind::Integer},
    {'L', RoutineArgKind::Longint, RoutineArgKind::Longint},
    {'S', RoutineArgKind::String, RoutineArgKind::String},
    {'T', RoutineArgKind::Text, RoutineArgKind::Text},
    {'D', RoutineArgKind::Date, RoutineArgKind::Date},
    {'P', RoutineArgKind::Picture, RoutineArgKind::Picture},
    {'Z', RoutineArgKind::Pointer, RoutineArgKind::None},
    {'N', RoutineArgKind::Number, RoutineArgKind::Number},
    {'R', RoutineArgKind::Real, RoutineArgKind::Number},
    {'8', RoutineArgKind::Real, RoutineArgKind::Real},
    {'X', RoutineArgKind::Variable, RoutineArgKind::None},
    {'Y', RoutineArgKind::Variable, RoutineArgKind::None},
    {'O', RoutineArgKind::Blob, RoutineArgKind::Blob},
    {'H', RoutineArgKind::Time, RoutineArgKind::Time},
};

const KindLetter* FindKindLetter(char letter) {
    const char upper =
        (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    const auto found = std::ranges::find(kKindLetters, upper, &KindLetter::letter);
    return found != std::end(kKindLetters) ? found : nullptr;
}

// The letter after the mark at `at`; 0 at the end of the text.
char LetterAfter(std::string_view text, size_t at) {
    return at + 1 < text.size() ? text[at + 1] : '\0';
}

void ReadParameters(std::string_view text, RoutineEntry& entry,
                    std::vector<DeclarationNotice>& notices) {
    for (size_t at = text.find(kParameterMark); at != std::string_view::npos;
         at = text.find(kParameterMark, at + 1)) {
        const KindLetter* kind = FindKindLetter(LetterAfter(text, at));
        if (kind == nullptr) {
            notices.push_back({DeclarationProblem::UnknownParameterKind, entry.name});
        } else if (std::ssize(entry.parameterKinds) >= kMostRoutineParameters) {
            notices.push_back({DeclarationProblem::TooManyParameters, entry.name});
        } else {
            entry.parameterKinds.push_back(kind->asParameter);
        }
    }
}

void ReadResult(std::string_view text, RoutineEntry& entry,
                std::vector<DeclarationNotice>& notices) {
    const size_t at = text.find(kResultMark);
    if (at == std::string_view::npos) return;
    const KindLetter* kind = FindKindLetter(LetterAfter(text, at));
    if (kind == nullptr || kind->asResult == RoutineArgKind::None) {
        notices.push_back({DeclarationProblem::UnknownResultKind, entry.name});
        return;
    }
    entry.resultKind = kind->asResult;
}

const std::vector<int>& SortedNames() {
    if (NameIndex) return *NameIndex;
    std::vector<int> index;
    for (int at = 0; at < std::ssize(Routines); ++at) {
        const PStringView name = Routines[static_cast<size_t>(at)].name;
        if (!name.empty() && name.front() != kPrivateNameMark) index.push_back(at);
    }
    std::ranges::stable_sort(index, [](int first, int second) {
        return CompareNamePStrings(Routines[static_cast<size_t>(first)].name,
                                   Routines[static_cast<size_t>(second)].name) == TextOrder::Less;
    });
    return NameIndex.emplace(std::move(index));
}

// Of routines that share a name, the one loaded first answers: the index keeps them in load order,
// and the search goes on to the left of an equal entry. The build checks calls with the same rule.
int FindRoutineByName(PStringView name) {
    const std::vector<int>& index = SortedNames();
    size_t low = 0;
    size_t high = index.size();
    int found = -1;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const int routine = index[middle];
        switch (CompareNamePStrings(Routines[static_cast<size_t>(routine)].name, name)) {
            case TextOrder::Greater: high = middle; break;
            case TextOrder::Less: low = middle + 1; break;
            default:
                found = routine;
                high = middle;
                break;
        }
    }
    return found + 1;
}

int FindEncodedRoutine(PStringView key) {
    ByteReader reader(AsBytes(key.substr(1)), ByteOrder::Little);
    const int16_t id = reader.I16();
    const int16_t number = reader.I16();
    if (key.size() == kReferenceWithoutFile) return FindRoutineInPackage(id, number);
    const int16_t fileIndex = reader.I16();
    const PackageEntry* package =
        FindPackage(FindPackageByIdAndFile(id, PackageFileRef(fileIndex)));
    if (package == nullptr || number < 1 || number > package->routineCount) return 0;
    return package->firstRoutine + number;
}

bool IsEncodedReference(PStringView key) {
    return (key.size() == kReferenceWithFile || key.size() == kReferenceWithoutFile) &&
           static_cast<uint8_t>(key.front()) == kEncodedReferenceKind;
}

}  // namespace

bool ReadPackageResources(PackageResources& resources) {
    const Handle package = toolbox::GetIndexedResourceInCurrentFile(kPackageType, 1);
    if (package == nullptr) return false;
    const ResourceInfo info = toolbox::GetResourceInfo(package);
    ByteReader reader(HandleBytes(package), ByteOrder::Big);
    reader.Skip(kDeclarationListOffset);
    resources.id = info.id;
    resources.name = info.name.View();
    resources.declarationListId = reader.I16();
    if (!reader.Ok()) return false;
    const Handle list =
        toolbox::GetResourceInCurrentFile(kStringListType, resources.declarationListId);
    if (list == nullptr) return false;
    resources.declarations = DecodeStringList(HandleBytes(list));
    return true;
}

RoutineEntry ParseRoutineDeclaration(PStringView text, int16_t package, int16_t declarationListId,
                                     int16_t number, std::vector<DeclarationNotice>& notices) {
    RoutineEntry entry{
        .package = package, .declarationListId = declarationListId, .numberInPackage = number};
    size_t end = text.find('(');
    if (end == std::string_view::npos) end = text.find(kResultMark);
    const bool plainName = end == std::string_view::npos;
    entry.name = text.substr(
        0, plainName ? kLongestRoutineName : std::min(end + 1, kLongestRoutineName) - 1);
    if (!entry.name.empty()) {
        entry.menu = entry.name.View().front() == kMenuMark;
        entry.hidden = entry.menu || entry.name.View().front() == kHiddenMark;
    }
    if (plainName) return entry;
    ReadParameters(text, entry, notices);
    ReadResult(text, entry, notices);
    if (!entry.parameterKinds.empty()) entry.hidden = false;
    return entry;
}

void AppendRoutine(RoutineEntry entry) {
    Routines.push_back(std::move(entry));
    NameIndex.reset();
}

int RoutineCount() {
    return static_cast<int>(Routines.size());
}

void ClearRoutineTable() {
    Routines.clear();
    NameIndex.reset();
}

int FindRoutineNumber(PStringView key) {
    if (Routines.empty() || key.empty()) return 0;
    return IsEncodedReference(key) ? FindEncodedRoutine(key) : FindRoutineByName(key);
}

int FindRoutineInPackage(int16_t packageId, int16_t numberInPackage) {
    const PackageEntry* package = FindPackage(FindPackageByResourceId(packageId));
    if (package == nullptr || numberInPackage < 1 || numberInPackage > package->routineCount) {
        return 0;
    }
    return package->firstRoutine + numberInPackage;
}

const RoutineEntry* FindRoutineEntry(int routine) {
    if (routine < 1 || routine > std::ssize(Routines)) return nullptr;
    const RoutineEntry& entry = Routines[static_cast<size_t>(routine - 1)];
    // A routine that an empty declaration holds the place of cannot be called.
    return entry.name.empty() ? nullptr : &entry;
}

ResourceFileRef PackageFileRef(int16_t index) {
    if (index < 0 || index >= std::ssize(PackageFiles)) return kNoResourceFile;
    return PackageFiles[static_cast<size_t>(index)].file;
}

void LoadPackageFileList() {
    PackageFiles.clear();
    if (StructureResourceFile == kNoResFile) return;
    const CurrentResFileScope structure(StructureResourceFile);
    const Handle list = ResFileReadCopy(kPackageFileListType, 0);
    if (list == nullptr) return;
    ByteReader reader(HandleBytes(list), kNativeOrder);
    const int16_t count = reader.I16();
    for (int entry = 0; entry < count && reader.Remaining() >= kPackageFileEntrySize; ++entry) {
        ByteReader fields(reader.Bytes(kPackageFileEntrySize));
        PackageFiles.push_back({.name = fields.ReadPStringField(kPackageFileEntrySize - 2)});
    }
    toolbox::DisposeHandle(list);
}

void NotePackageFileRef(PStringView fileName, ResourceFileRef file) {
    for (PackageFileEntry& entry : PackageFiles) {
        if (CompareNamePStrings(entry.name, fileName) == TextOrder::Equal) entry.file = file;
    }
}

}  // namespace kz
