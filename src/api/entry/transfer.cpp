// Forms and project methods of the structure as packages see them: which changed since a time,
// which one a name stands for, each with its comment, which packages may write, their export into
// transfer files, what such a file holds and its import.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "api/entry/selector_table.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "forms/form_objects.h"
#include "forms/nodes/form_document.h"
#include "language/runtime/methods.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"

namespace kz {

namespace {

// The failure code of this family.
constexpr int16_t kTransferFailed = 1;

enum class TransferKind : int16_t { TableForm = 1, ProjectMethod = 2 };

constexpr FourCharCode kFormType = "FOKZ"_code;
constexpr FourCharCode kFormCommentType = "FOHE"_code;
constexpr FourCharCode kMethodType = "CCKZ"_code;
constexpr FourCharCode kMethodCommentType = "CCHE"_code;
constexpr size_t kNameCapacity = sizeof(KZFormChange::name) - 1;

// A form or a method of the structure, by its resource.
struct Found {
    TransferKind kind;
    int16_t id;
};

// The comment of a form or method: a copy of its comment resource that the caller owns; null when
// it has none.
Handle CommentOf(const Found& found) {
    const CurrentResFileScope structure(StructureResourceFile);
    const FourCharCode type =
        found.kind == TransferKind::TableForm ? kFormCommentType : kMethodCommentType;
    return ResFileReadCopy(type, found.id);
}

// "table.form" when that fits a list entry's name, else the table's name alone: a name is never cut
// into something that names another form.
PString31 TableFormName(PStringView table, PStringView form) {
    if (table.size() + 1 + form.size() > kNameCapacity) return PString31(table);
    std::string name(table);
    name += '.';
    name += form;
    return PString31(name);
}

// The time of the block's date at 298 and seconds at 272, in the resource files' count.
ResourceTime BlockCutOff(const EntryParamBlock& block) {
    const CalendarTime date{
        .year = block.date.year, .month = block.date.month, .day = block.date.day, .second = 0};
    const DateSeconds seconds = toolbox::DateToSeconds(date) + block.number1;
    return static_cast<ResourceTime>(
        std::clamp<DateSeconds>(seconds, 0, std::numeric_limits<ResourceTime>::max()));
}

bool ChangedAfter(FourCharCode type, int16_t id, ResourceTime cutOff) {
    const CurrentResFileScope structure(StructureResourceFile);
    const ResourceTime modified = ResFileGet1ModTime(type, id);
    return ResFileLastError == kNoError && modified / 60 > cutOff / 60;
}

// The entries of one list as 40-byte records; each comment handle is the caller's.
struct ChangeList {
    std::vector<KZFormChange> entries;
    std::vector<int32_t> ids;

    void Add(PStringView name, const Found& found) {
        KZFormChange entry{};
        PStringRef(entry.name, kNameCapacity).Assign(name);
        const Handle comment = CommentOf(found);
        entry.comment = Ref32<void>(static_cast<void*>(comment));
        entry.commentLength = comment != nullptr ? toolbox::GetHandleSize(comment) : 0;
        entries.push_back(entry);
        ids.push_back(found.id);
    }
};

Handle HandleOfBytes(const void* bytes, size_t size) {
    return toolbox::CopyPointerToHandle(bytes, static_cast<int32_t>(size));
}

void FreeComments(const std::vector<KZFormChange>& entries) {
    for (const KZFormChange& entry : entries) {
        if (const Handle comment = LiveHandleFromValue(entry.comment.Value())) {
            toolbox::DisposeHandle(comment);
        }
    }
}

void EpListFormResources(EntryParamBlock& block) {
    const ResourceTime cutOff = BlockCutOff(block);
    ChangeList forms;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        const auto& list = TableFields(table).formList;
        if (list == nullptr) continue;
        for (const FormListEntry& form : list->forms) {
            if (!ChangedAfter(kFormType, form.formId, cutOff)) continue;
            forms.Add(TableFormName(TableName(table), form.name),
                      {TransferKind::TableForm, form.formId});
        }
    }
    ChangeList methods;
    for (const ProjectMethod& method : ProjectMethodTable) {
        if (!ChangedAfter(kMethodType, method.codeId, cutOff)) continue;
        methods.Add(method.name, {TransferKind::ProjectMethod, method.codeId});
    }
    std::vector<int32_t> ids = forms.ids;
    ids.insert(ids.end(), methods.ids.begin(), methods.ids.end());
    const Handle formList =
        HandleOfBytes(forms.entries.data(), forms.entries.size() * sizeof(KZFormChange));
    const Handle methodList =
        HandleOfBytes(methods.entries.data(), methods.entries.size() * sizeof(KZFormChange));
    const Handle idList = HandleOfBytes(ids.data(), ids.size() * sizeof(int32_t));
    if (formList == nullptr || methodList == nullptr || idList == nullptr) {
        for (const Handle handle : {formList, methodList, idList}) toolbox::DisposeHandle(handle);
        FreeComments(forms.entries);
        FreeComments(methods.entries);
        block.result = kTransferFailed;
        return;
    }
    block.number3 = Ref32<void>(static_cast<void*>(formList)).Value();
    block.criterionCount = static_cast<int16_t>(forms.entries.size());
    block.number1 = Ref32<void>(static_cast<void*>(methodList)).Value();
    block.number2 = static_cast<int32_t>(methods.entries.size());
    block.number4 = Ref32<void>(static_cast<void*>(idList)).Value();
}

// "table.form" names a table's form, split at the first "."; any other name a project method.
// Names compare exactly.
std::optional<Found> FindByName(std::string_view name) {
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        for (const ProjectMethod& method : ProjectMethodTable) {
            if (method.name.View() == name)
                return Found{TransferKind::ProjectMethod, method.codeId};
        }
        return std::nullopt;
    }
    const std::string_view tableName = name.substr(0, dot);
    const std::string_view formName = name.substr(dot + 1);
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (TableName(table) != tableName) continue;
        const auto& list = TableFields(table).formList;
        if (list == nullptr) return std::nullopt;
        for (const FormListEntry& form : list->forms) {
            if (form.name.View() == formName) return Found{TransferKind::TableForm, form.formId};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Found> FindBlockName(EntryParamBlock& block) {
    const std::optional<Found> found = FindByName(BlockName(block).View());
    if (!found) {
        block.result = kTransferFailed;
        return std::nullopt;
    }
    block.criterionCount = static_cast<int16_t>(found->kind);
    block.number1 = found->id;
    return found;
}

void EpFindMethodByName(EntryParamBlock& block) {
    static_cast<void>(FindBlockName(block));
}

void EpFindMethodByNameEx(EntryParamBlock& block) {
    const std::optional<Found> found = FindBlockName(block);
    if (!found) return;
    const Handle comment = CommentOf(*found);
    const int32_t size = comment != nullptr ? toolbox::GetHandleSize(comment) : 0;
    block.valueSize = BlockSizeWord(size);
    block.valueHandle = Ref32<void>(static_cast<void*>(comment));
}

// A resource of a transfer file, gathered before the file is touched.
struct Piece {
    FourCharCode type;
    int16_t id;
    OwnedHandle data;
};

constexpr FourCharCode kTransferFileType = "KZTR"_code;
constexpr FourCharCode kTransferCreator = "KZrt"_code;
constexpr FourCharCode kTableNameType = "TBKZ"_code;
constexpr FourCharCode kFormEntryType = "form"_code;
constexpr FourCharCode kMethodEntryType = "TPKZ"_code;
constexpr ResourceId kTransferEntryId = 128;
constexpr size_t kFormListHeaderSize = 6;

// The structure's resource, copied; none when it has no such resource.
bool AddStructureResource(std::vector<Piece>& pieces, FourCharCode type, int16_t id) {
    if (id == 0) return false;
    const CurrentResFileScope structure(StructureResourceFile);
    OwnedHandle copy(ResFileReadCopy(type, id));
    if (copy == nullptr) return false;
    pieces.push_back({type, id, std::move(copy)});
    return true;
}

bool AddBytes(std::vector<Piece>& pieces, FourCharCode type, ByteSpan bytes) {
    OwnedHandle data(NewHandleFrom(bytes));
    if (data == nullptr) return false;
    pieces.push_back({type, kTransferEntryId, std::move(data)});
    return true;
}

// The form's entry, its resource and comment, its table's name and the methods of the form and of
// its objects. False when the structure has no such form.
bool GatherForm(std::vector<Piece>& pieces, int16_t formId) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        const auto& list = TableFields(table).formList;
        if (list == nullptr) continue;
        for (size_t i = 0; i < list->forms.size(); ++i) {
            const FormListEntry& form = list->forms[i];
            if (form.formId != formId) continue;
            if (!AddStructureResource(pieces, kFormType, formId)) return false;
            TableFormList one;
            one.forms.push_back(form);
            const ByteVector entry = EncodeFormList(one);
            PString31 tableName(TableName(table));
            uint8_t name[32] = {};
            std::memcpy(name, tableName.Stored(), tableName.size() + 1);
            if (!AddBytes(pieces, kFormEntryType, ByteSpan(entry).subspan(kFormListHeaderSize)) ||
                !AddBytes(pieces, kTableNameType, ByteSpan(name, sizeof name))) {
                return false;
            }
            AddStructureResource(pieces, kFormCommentType, formId);
            for (const FormObjectMethod& object :
                 ListFormObjectMethods(TableFields(table), static_cast<int>(i + 1))) {
                AddStructureResource(pieces, kMethodType, object.methodNumber);
                AddStructureResource(pieces, kMethodCommentType, object.methodNumber);
            }
            AddStructureResource(pieces, kMethodType, form.codeId);
            return true;
        }
    }
    return false;
}

bool GatherMethod(std::vector<Piece>& pieces, int16_t codeId) {
    for (const ProjectMethod& method : ProjectMethodTable) {
        if (method.codeId != codeId) continue;
        if (!AddStructureResource(pieces, kMethodType, codeId)) return false;
        const ByteVector entry = EncodeProjectMethods(std::span(&method, 1));
        if (!AddBytes(pieces, kMethodEntryType, entry)) return false;
        AddStructureResource(pieces, kMethodCommentType, codeId);
        return true;
    }
    return false;
}

// Replaces the file with one that holds the pieces.
bool WriteTransferFile(PStringView name, std::vector<Piece>& pieces) {
    const CurrentResFileScope current;
    DiscardResult(toolbox::DeleteFile(name, 0), "a file that is not there is not in the way");
    const ResFileRef file = ResFileCreate(name, 0, kTransferCreator, kTransferFileType);
    if (file == kNoResFile) return false;
    bool written = ResFileLastError == kNoError;
    for (Piece& piece : pieces) {
        if (!written) break;
        written = ResFileAddResource(piece.data.get(), piece.type, piece.id) == kNoError;
        if (written) static_cast<void>(piece.data.release());
    }
    return ResFileCloseFile(file) == kNoError && written;
}

// The form or method is gathered whole before the file of that name is replaced, so that one that
// does not exist leaves the file as it was. A save dialog is not offered: a name is needed.
void EpExportForms(EntryParamBlock& block) {
    const PString255 name(BlockName(block).View());
    const auto id = static_cast<int16_t>(block.number1);
    std::vector<Piece> pieces;
    const bool gathered =
        block.criterionCount == int16_t(TransferKind::TableForm)       ? GatherForm(pieces, id)
        : block.criterionCount == int16_t(TransferKind::ProjectMethod) ? GatherMethod(pieces, id)
                                                                       : false;
    if (name.empty() || !gathered || !WriteTransferFile(name, pieces)) {
        block.result = kTransferFailed;
    }
}

// The kind and id of what a transfer file holds, with its comment in a new handle of the caller's.
// The entries keep the id at the same place: after the 32-byte name.
void EpListFormsOfFile(EntryParamBlock& block) {
    const PString255 name(BlockName(block).View());
    const CurrentResFileScope current;
    const ResFileRef file =
        name.empty() ? kNoResFile : ResFileOpen(name, 0, ResFileSharing::Shared);
    if (file == kNoResFile) {
        block.result = kTransferFailed;
        return;
    }
    constexpr size_t kIdOffset = 32;
    std::optional<Found> found;
    for (const auto& [type, kind] : {std::pair{kMethodEntryType, TransferKind::ProjectMethod},
                                     {kFormEntryType, TransferKind::TableForm}}) {
        const OwnedHandle entry(ResFileReadCopy(type, kTransferEntryId));
        const ByteSpan bytes = HandleBytes(entry.get());
        if (bytes.size() < kIdOffset + sizeof(int16_t)) continue;
        int16_t id;
        std::memcpy(&id, bytes.data() + kIdOffset, sizeof id);
        found = Found{kind, id};
        break;
    }
    Handle comment = nullptr;
    if (found) {
        const FourCharCode type =
            found->kind == TransferKind::TableForm ? kFormCommentType : kMethodCommentType;
        comment = ResFileReadCopy(type, found->id);
    }
    DiscardResult(ResFileCloseFile(file), "the file was only read");
    if (!found) {
        block.result = kTransferFailed;
        return;
    }
    block.integer = static_cast<int16_t>(found->kind);
    block.number1 = found->id;
    const int32_t size = comment != nullptr ? toolbox::GetHandleSize(comment) : 0;
    block.valueSize = BlockSizeWord(size);
    block.valueHandle = Ref32<void>(static_cast<void*>(comment));
}

// In the current file.
bool HasResource(FourCharCode type, int16_t id) {
    const std::vector<ResourceId> ids = ResFileGetIDList(type);
    return std::ranges::find(ids, id) != ids.end();
}

// Importing. The transfer file's resources are read while it is current, and written into the
// structure under ids that the structure does not use yet.

// A copy of the transfer file's resource, which must be current; empty when it has none.
ByteVector TransferResource(FourCharCode type, ResourceId id) {
    const OwnedHandle copy(ResFileReadCopy(type, id));
    const ByteSpan bytes = HandleBytes(copy.get());
    return ByteVector(bytes.begin(), bytes.end());
}

// The code keeps its id unless the structure uses it already; its comment goes with it. The id
// it is stored under, or 0 when it could not be stored.
int16_t ImportCode(const ByteVector& code, const ByteVector& comment, int16_t id) {
    {
        const CurrentResFileScope structure(StructureResourceFile);
        if (HasResource(kMethodType, id)) id = ResFileUniqueID(kMethodType);
    }
    if (id == 0 || WriteOwnResource(StructureResourceFile, kMethodType, id, code) != kNoError) {
        return 0;
    }
    if (!comment.empty() &&
        WriteOwnResource(StructureResourceFile, kMethodCommentType, id, comment) != kNoError) {
        return 0;
    }
    return id;
}

// A project method that has a name already is added beside it.
bool ImportProjectMethod(const ByteVector& entry) {
    std::optional<std::vector<ProjectMethod>> methods = DecodeProjectMethods(entry);
    if (!methods || methods->size() != 1) return false;
    ProjectMethod method = methods->front();
    const ByteVector code = TransferResource(kMethodType, method.codeId);
    if (code.empty()) return false;
    method.codeId =
        ImportCode(code, TransferResource(kMethodCommentType, method.codeId), method.codeId);
    if (method.codeId == 0) return false;
    ProjectMethodTable.push_back(method);
    ForgetTranslatedCode();
    return WriteOwnResource(StructureResourceFile, kProjectMethodsType, 0,
                            EncodeProjectMethods(ProjectMethodTable)) == kNoError;
}

TableNumber FindTableNamed(PStringView name) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (std::string_view(TableName(table)) == std::string_view(name)) return table;
    }
    return 0;
}

// The form joins its table's list under a new id, with its comment and its form method; the
// methods of its objects come along from the transfer file, which must be open, each under an id
// that the structure does not use, and the form is renumbered to match.
bool ImportTableForm(ResFileRef transfer, const ByteVector& tableName, const ByteVector& entry) {
    if (tableName.empty()) return false;
    ByteReader nameReader(tableName);
    const TableNumber table = FindTableNamed(nameReader.ReadPStringField(tableName.size()));
    ByteWriter listed(kNativeOrder);
    listed.I16(1);
    listed.Zeros(kFormListHeaderSize - sizeof(int16_t));
    listed.Bytes(entry);
    std::optional<TableFormList> decoded = DecodeFormList(listed.View());
    if (table == 0 || !decoded || decoded->forms.size() != 1) return false;
    FormListEntry form = decoded->forms.front();
    const ByteVector formBytes = TransferResource(kFormType, form.formId);
    if (formBytes.empty()) return false;
    const ByteVector comment = TransferResource(kFormCommentType, form.formId);
    const ByteVector code =
        form.codeId != 0 ? TransferResource(kMethodType, form.codeId) : ByteVector();
    const ByteVector codeComment =
        form.codeId != 0 ? TransferResource(kMethodCommentType, form.codeId) : ByteVector();
    int16_t formId = 0;
    {
        const CurrentResFileScope structure(StructureResourceFile);
        formId = ResFileUniqueID(kFormType);
    }
    if (formId == 0 || WriteOwnResource(StructureResourceFile, kFormType, formId, formBytes) ||
        (!comment.empty() &&
         WriteOwnResource(StructureResourceFile, kFormCommentType, formId, comment))) {
        return false;
    }
    if (!code.empty() && (form.codeId = ImportCode(code, codeComment, form.codeId)) == 0) {
        return false;
    }
    if (ImportPluginForm(formId, transfer, StructureResourceFile) != kNoError) return false;
    form.formId = formId;
    FieldArray& fields = TableFields(table);
    if (fields.formList == nullptr) fields.formList = std::make_shared<TableFormList>();
    fields.formList->forms.push_back(form);
    return WriteOwnResource(StructureResourceFile, kFormListType, fields.formListId,
                            EncodeFormList(*fields.formList)) == kNoError;
}

// The project method or table form of a transfer file joins the structure. An open dialog is not
// offered: a name is needed.
void EpImportForms(EntryParamBlock& block) {
    const PString255 name(BlockName(block).View());
    if (name.empty() || StructureResourceFile == kNoResFile) {
        block.result = kTransferFailed;
        return;
    }
    bool imported = false;
    {
        const CurrentResFileScope current;
        const ResFileRef file = ResFileOpen(name, 0, ResFileSharing::Shared);
        if (file == kNoResFile) {
            block.result = kTransferFailed;
            return;
        }
        const ByteVector method = TransferResource(kMethodEntryType, kTransferEntryId);
        imported = !method.empty()
                       ? ImportProjectMethod(method)
                       : ImportTableForm(file, TransferResource(kTableNameType, kTransferEntryId),
                                         TransferResource(kFormEntryType, kTransferEntryId));
        DiscardResult(ResFileCloseFile(file), "the file was only read");
    }
    if (!imported || ResFileUpdateFile(StructureResourceFile) != kNoError) {
        block.result = kTransferFailed;
    }
}

// The comment record of a form or a method, as it is stored: a marker, the text, and the lengths
// of its style runs and style table, which a plain text has none of. Numbers in memory order.
constexpr uint32_t kFormCommentMarker = 0x00010000;
constexpr uint32_t kMethodCommentMarker = 0x00010002;

ByteVector EncodeComment(TransferKind kind, ByteSpan text) {
    ByteWriter writer(kNativeOrder);
    writer.U32(kind == TransferKind::TableForm ? kFormCommentMarker : kMethodCommentMarker);
    writer.U32(static_cast<uint32_t>(text.size()));
    writer.Bytes(text);
    writer.AlignTo(2);
    writer.U32(0);
    writer.U32(0);
    return writer.Take();
}

bool IsFormId(int16_t formId) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        const auto& list = TableFields(table).formList;
        if (list != nullptr && std::ranges::any_of(list->forms, [&](const FormListEntry& form) {
                return form.formId == formId;
            })) {
            return true;
        }
    }
    return false;
}

// The text at 392 and 394 as the value of a field is passed: its length, or -1 for the whole of
// a handle of 32768 bytes or more. None for a handle that the engine did not give out or that is
// shorter than the length.
std::optional<ByteSpan> BlockTextValue(const EntryParamBlock& block) {
    if (block.valueSize == 0) return ByteSpan();
    const Handle handle = LiveHandleFromValue(block.valueHandle.Value());
    if (handle == nullptr) return std::nullopt;
    const int32_t size = toolbox::GetHandleSize(handle);
    const int32_t length = block.valueSize < 0 ? size : block.valueSize;
    if (length > size) return std::nullopt;
    return ByteSpan(static_cast<const uint8_t*>(*handle), static_cast<size_t>(length));
}

// The comment of form or method number 272 becomes the text; a comment that the structure cannot
// store leaves the form or method as it was.
void EpSetFormComment(EntryParamBlock& block) {
    const auto kind = static_cast<TransferKind>(block.criterionCount);
    const auto id = static_cast<int16_t>(block.number1);
    const std::optional<ByteSpan> text = BlockTextValue(block);
    const CurrentResFileScope structure(StructureResourceFile);
    const bool exists = kind == TransferKind::TableForm       ? IsFormId(id)
                        : kind == TransferKind::ProjectMethod ? HasResource(kMethodType, id)
                                                              : false;
    if (!text || !exists || StructureResourceFile == kNoResFile) {
        block.result = kTransferFailed;
        return;
    }
    const FourCharCode type =
        kind == TransferKind::TableForm ? kFormCommentType : kMethodCommentType;
    const bool hadComment = HasResource(type, id);
    OwnedHandle comment(NewHandleFrom(EncodeComment(kind, *text)));
    if (comment == nullptr || ResFileWriteResource(comment.get(), type, id) != kNoError ||
        ResFileUpdateFile(StructureResourceFile) != kNoError) {
        if (!hadComment) ResFileRemoveResourceById(type, id);
        block.result = kTransferFailed;
    }
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpListFormResources, EpListFormResources},
    {KZEpExportForms, EpExportForms},
    {KZEpImportForms, EpImportForms},
    {KZEpSetFormComment, EpSetFormComment},
    {KZEpListFormsOfFile, EpListFormsOfFile},
    {KZEpFindMethodByName, EpFindMethodByName},
    {KZEpFindMethodByNameEx, EpFindMethodByNameEx},
};

}  // namespace

std::span<const SelectorEntry> TransferSelectors() {
    return kSelectors;
}

}  // namespace kz
