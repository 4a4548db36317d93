/*
 * Moves a document's content in and out: document files, picture files, files named after an area,
 * and the value of a picture field. Reading follows one path: the content is replaced, the file's
 * name and path are taken, the host is told, field dependencies are registered and linked content
 * is refreshed. Linked content comes last because it may mark the document modified again after
 * loading has cleared the mark. An empty file path means that no file is attached, so the next
 * save asks for one. Menu commands pass through FileMenuCommand, which shows failures not already
 * shown further down.
 */
#include "chart/document/document_files.h"

#include "chart/chart_services.h"

#include "chart/chart_results.h"
#include "chart/document/chart_data_block.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/document/hot_links.h"
#include "chart/document/selection.h"
#include "chart/draw/geometry.h"
#include "platform/graphics/picture/picture.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {

namespace {

// The prompts of the put-file dialogs.
constexpr int16_t kFilePrompts = 14512;
constexpr int kSaveAsPrompt = 5;
constexpr int kExportAllPrompt = 6;
constexpr int kExportSelectionPrompt = 7;

// A picture file starts with a header of its own, which nothing reads.
constexpr size_t kPictureFileHeader = 512;
// A picture field's value ends with a trailer of its own after the picture.
constexpr size_t kFieldPictureTrailer = 6;
// The part of an area's file name after the area's name, and the longest name kept before it.
constexpr std::string_view kAreaFileSuffix = "_";
// Counted in bytes and without the suffix and extension, which are added after the cut.
constexpr size_t kLongestAreaName = 254;
constexpr int kTextTool = 1;

// The values are the item numbers of the File menu, cast directly from the number that arrives.
// Numbers without a name here, such as 9 and 13, fall to the default case and do nothing.
enum class FileMenuItem : int {
    New = 1,
    Open = 2,
    ImportPicture = 3,
    Save = 4,
    SaveAs = 5,
    ExportAll = 6,
    ExportSelection = 7,
    SaveAreaFile = 8,
    PageSetUp = 10,
    Print = 11,
    PrintWithMerge = 12,
    OpenInWindow = 14,
};

std::string Prompt(int item) {
    return std::string(toolbox::GetIndexedString(kFilePrompts, item).View());
}

void ShowUnlessCancelled(ResultCode code) {
    // Cancelling is the user's own choice, so it is returned to callers as a code but not shown as
    // an error.
    if (code != kNoError && code != kCancelled) ChartHost().ShowError(code, ErrorAlert::File);
}

// What every open or new content ends with, whether it worked or not.
void RefreshAfterFileChange(ChartDocument& document) {
    // The text tool is available at a zoom of exactly 100 % and switched off at any other.
    document.toolEnabled[kTextTool] = document.settings.zoom == kFixedOne ? 1 : 0;
    document.redrawPending = 1;
    document.menusDirty = 1;
}

// Call this once the file has been read or written, since it clears the modified mark. With
// FileAfterOpen::Close the name stays for the title but the path is left empty, so a later save
// asks where to go.
void TakeFile(ChartDocument& document, const std::string& path, FileAfterOpen after) {
    document.fileName = std::string(host::LastName(path));
    document.filePath = after == FileAfterOpen::KeepOpen ? path : std::string{};
    document.modified = 0;
}

// After the content came from a stream: layout, title, links and fields follow it.
void AdoptReadContent(ChartDocument& document, TitleChange title) {
    DocumentHost& host = ChartHost();
    // The title is announced first, after TakeFile has set the name it is made from.
    if (title == TitleChange::Set) host.TitleChanged(document);
    host.ContentReplaced(document);
    host.Resubscribe(document);
    RegisterFieldDependencies(document);
    // Linked content that has changed since the file was written makes the document modified. This
    // works because the callers clear the mark before they come here.
    if (RefreshLinkedContent(document, document.objectList)) MarkModified(document);
}

// A picture object of the picture's natural size with its top left corner at the page's.
ChartObject* PictureAtPageCorner(const ChartDocument& document, ByteSpan picture) {
    const Rect frame = PictureFrame(picture);
    const DocumentUnit width = (frame.right - frame.left) * kUnitsPerPoint;
    const DocumentUnit height = (frame.bottom - frame.top) * kUnitsPerPoint;
    const DocumentRect& page = document.settings.pageBounds;
    // Document coordinates grow upwards, so the bottom edge is the top minus the height. A picture
    // of 100 by 50 points at a page corner of 0,0 ends at 100 points to the right and -50 points
    // vertically.
    return NewPictureObject(document, OwnedHandle(NewHandleFrom(picture)),
                            {page.top, page.left, page.top - height, page.left + width});
}

ResultCode AddPicture(ChartDocument& document, ByteSpan picture) {
    // Checked before the frame is read from the picture's header.
    if (!IsSoundPicture(picture)) return kNotAChart;
    ChartObject* object = PictureAtPageCorner(document, picture);
    if (object == nullptr) return kMemoryFull;
    if (const ResultCode result = AddObject(document, object); result != kNoError) {
        // The document did not take the object, so it still belongs to this function and is
        // disposed of here.
        DisposeObject(object);
        return result;
    }
    MarkModified(document);
    return kNoError;
}

ResultCode ImportPictureFile(ChartDocument& document, const std::string& path) {
    ResultOr<ByteVector> file = host::ReadWholeFile(path);
    if (!file.Ok()) return file.code;
    // The file has to hold its 512-byte header and at least a complete picture header after it, or
    // the copy and the header swap below would run past the end.
    if (file.value.size() < kPictureFileHeader + kPictureHeaderSize) return kNotAChart;
    ByteVector picture(file.value.begin() + kPictureFileHeader, file.value.end());
    // Has to come before AddPicture, which checks the picture and reads its frame from this
    // header.
    SwapPictureHeader(picture);
    return AddPicture(document, picture);
}

// Appends to the caller's list so that nested groups can add to the same one. Duplicates are kept:
// two references to the same field give two entries.
void CollectInto(const ChartObjectList& objects, std::vector<FieldDependency>& fields) {
    constexpr FieldDependency kFormulaPairs[] = {{-3, 0}, {-2, 0}};
    for (const ChartObject* object : objects.entries) {
        if (object == nullptr) continue;
        switch (object->kind) {
            case ChartObjectKind::Text:
                for (const FieldReference& reference : object->As<TextContent>().references) {
                    // A reference with a table below 1 names no field, and the two fixed pairs are
                    // entered for it. References to table 2, field 5 and to table 0 therefore give
                    // 2,5 then -3,0 then -2,0.
                    if (reference.table < 1) {
                        fields.insert(fields.end(), std::begin(kFormulaPairs),
                                      std::end(kFormulaPairs));
                    } else {
                        fields.push_back({reference.table, reference.field});
                    }
                }
                break;
            case ChartObjectKind::Picture:
                // A picture that is not linked depends on no field and adds nothing.
                if (PictureLinked(*object)) {
                    const auto& picture = object->As<PictureContent>();
                    fields.push_back({picture.linkedTable, picture.linkedField});
                }
                break;
            case ChartObjectKind::Group:
                CollectInto(object->As<GroupContent>().members, fields);
                break;
            default: break;
        }
    }
}

ResultCode ExportDialog(const ChartGlobals& globals, ChartDocument& document, SavedObjects which) {
    const int prompt = which == SavedObjects::All ? kExportAllPrompt : kExportSelectionPrompt;
    ResultOr<std::string> path =
        ChartHost().AskPutFile(Prompt(prompt), kPictureFileType, document.fileName);
    if (!path.Ok()) return path.code;
    // Exporting leaves the document's title, path and modified mark alone, as it is not a save of
    // the document.
    return SaveByType(globals, document, TitleChange::Keep, which, kPictureFileType, path.value);
}

ResultCode OpenDialog(ChartGlobals& globals, ChartDocument& document, FourCharCode type) {
    ResultOr<std::string> path = ChartHost().AskGetFile(type);
    if (!path.Ok()) return path.code;
    if (type == kDocumentFileType) {
        bool cancelled = false;
        // Asked after the file has been chosen, so leaving the file dialog raises no question
        // about saving. A picture is added to the content that is there and needs no such
        // question.
        if (!ConfirmSaveChanges(document, CancelChoice::Allowed, cancelled)) return kCancelled;
        return OpenByType(globals, document, OpenInto::NewContent, type, path.value);
    }
    return OpenByType(globals, document, OpenInto::CurrentContent, type, path.value);
}

ResultCode PrintCommand(ChartDocument& document, FileMenuItem item) {
    // Without a print record there is nothing to set up or print with, and the command ends
    // quietly.
    if (document.printRecord == nullptr) return kNoError;
    DocumentHost& host = ChartHost();
    switch (item) {
        case FileMenuItem::PageSetUp: return host.PageSetUp(document);
        case FileMenuItem::Print: return host.Print(document, DocumentHost::Merge::None);
        // FileMenuCommand passes three items here, so this is PrintWithMerge.
        default: return host.Print(document, DocumentHost::Merge::AskForSelection);
    }
}

// The flag is an index into templateFlags: SaveAreaFile asks with 0 and ReadAreaFile with 1, so
// writing and reading can go different ways. Without the environment flag both answers are false.
bool UsesEngineFiles(const ChartGlobals& globals, size_t flag) {
    return globals.environmentFlag != 0 && globals.templateFlags[flag] == 1;
}

// An area's name becomes a file name in the default folder: it may not lead elsewhere.
ResultOr<std::string> AreaFilePath(const std::string& name) {
    if (name.find_first_of("/\\") != std::string::npos) return {Failure{kBadFileName}};
    return host::JoinPath(DefaultFolder(), name);
}

// Where an area's file can come from, and whether it came.
enum class AreaFileWay : uint8_t { Engine, Direct };

// Tries one way with one name. ReadAreaFile goes on to its next attempt on kFileNotFound and stops
// at any other code.
ResultCode ReadAreaFileBy(AreaFileWay way, ChartDocument& document, const std::string& name,
                          TitleChange title) {
    if (way == AreaFileWay::Engine) {
        ResultOr<ByteVector> bytes = ChartHost().ReadEngineFile(name);
        if (!bytes.Ok()) return bytes.code;
        const ResultCode result = ReadDocument(document, bytes.value);
        if (result == kNoError) {
            // An engine file has no path here, so the name is kept and the document stays without
            // an attached file.
            TakeFile(document, name, FileAfterOpen::Close);
            AdoptReadContent(document, title);
        }
        RefreshAfterFileChange(document);
        return result;
    }
    ResultOr<std::string> path = AreaFilePath(name);
    if (!path.Ok()) return path.code;
    // A missing file is reported before anything is read, so the content is untouched when the
    // next name is tried.
    if (!host::Exists(path.value)) return kFileNotFound;
    return OpenDocumentFile(document, title, FileAfterOpen::Close, path.value);
}

}  // namespace

ResultCode OpenDocumentFile(ChartDocument& document, TitleChange title, FileAfterOpen after,
                            const std::string& path) {
    const ResultCode result = ReadDocumentFile(document, path);
    // Name and path change if the read succeeded; the refresh below runs either way, as a failed
    // read may have altered the content too.
    if (result == kNoError) {
        TakeFile(document, path, after);
        AdoptReadContent(document, title);
    }
    RefreshAfterFileChange(document);
    return result;
}

ResultCode OpenByType(ChartGlobals& globals, ChartDocument& document, OpenInto into,
                      FourCharCode type, const std::string& path) {
    if (type == kDocumentFileType) {
        const ResultCode result =
            OpenDocumentFile(document, TitleChange::Set, FileAfterOpen::KeepOpen, path);
        // The content came from a file and not from the field, so AutoSave has to write it to the
        // field.
        if (result == kNoError) document.writeBackPending = 1;
        return result;
    }
    // The type is checked first, so that a refused file leaves the content alone.
    if (PasteTypeIndex(globals, type) != 0) return kNotAChart;
    // The old content is gone before the picture is read. If the import then fails, the document
    // is left with fresh content rather than its earlier one.
    if (into == OpenInto::NewContent) NewDocumentContent(globals, document);
    const ResultCode result = ImportPictureFile(document, path);
    if (result == kNoError) document.redrawPending = 1;
    return result;
}

ResultCode SaveByType(const ChartGlobals& globals, ChartDocument& document, TitleChange title,
                      SavedObjects which, FourCharCode type, const std::string& path) {
    // A document file holds the whole document, so the choice between all objects and the
    // selection does not matter for this type.
    if (type == kDocumentFileType) return SaveDocumentAs(document, title, path);
    const ChartObjectList* objects = &document.objectList;
    if (which == SavedObjects::Selection) {
        if (document.selectionGroup == nullptr) return kNothingToExport;
        objects = &SelectionMembers(document);
    }
    if (objects->Empty()) return kNoObjects;
    if (ExportTypeIndex(globals, type) != 0) return kNotAChart;
    return ChartHost().ExportPicture(document, *objects, path);
}

ResultCode SaveDocumentAs(ChartDocument& document, TitleChange title, const std::string& path) {
    // The file is written first. If that fails, the name, path and modified mark stay as they were
    // and the document still counts as unsaved.
    if (const ResultCode result = WriteDocumentFile(document, path); result != kNoError) {
        return result;
    }
    TakeFile(document, path, FileAfterOpen::KeepOpen);
    if (title == TitleChange::Set) ChartHost().TitleChanged(document);
    // Done last, when the file that the links are told about exists under this path.
    RepublishAll(document, 0, &path);
    return kNoError;
}

ResultCode SaveDocument(ChartDocument& document) {
    // The dialog shows its own failure, so this returns without showing it again.
    if (document.filePath.empty()) return SaveDocumentAsDialog(document, TitleChange::Set);
    CommitUndo(document);
    const ResultCode result = SaveDocumentAs(document, TitleChange::Keep, document.filePath);
    ShowUnlessCancelled(result);
    return result;
}

ResultCode SaveDocumentAsDialog(ChartDocument& document, TitleChange title) {
    ResultOr<std::string> path =
        ChartHost().AskPutFile(Prompt(kSaveAsPrompt), kDocumentFileType, document.fileName);
    ResultCode result = path.code;
    if (path.Ok()) {
        // The undo step is committed once a path is chosen, so cancelling the dialog leaves it
        // open.
        CommitUndo(document);
        result = SaveDocumentAs(document, title, path.value);
    }
    ShowUnlessCancelled(result);
    return result;
}

// True means the caller may go on and replace or close the content; `cancelled` tells why it may
// not. It asks when the setting demands it, closing has not been confirmed already and the
// document is modified; otherwise it goes straight on.
bool ConfirmSaveChanges(ChartDocument& document, CancelChoice choice, bool& cancelled) {
    cancelled = false;
    const bool asks = document.settings.confirmClose == 1 && document.closeConfirmed == 0;
    if (asks && document.modified != 0) {
        switch (ChartHost().AskSaveChanges(document, choice)) {
            case SaveChangesAnswer::Save: {
                const ResultCode saved = SaveDocument(document);
                // Closing after a failed save would lose the work the user asked to keep.
                if (saved != kNoError && choice == CancelChoice::Allowed) {
                    // Leaving the Save As dialog counts as well, since it returns kCancelled.
                    // Where cancelling is not allowed, a failed save is passed over and closing
                    // goes on.
                    cancelled = true;
                    return false;
                }
                break;
            }
            case SaveChangesAnswer::Cancel: cancelled = true; return false;
            case SaveChangesAnswer::DontSave: break;
        }
    }
    // The path is forgotten here, so new content cannot be saved over the old file by mistake.
    CloseDocumentFile(document);
    return true;
}

// Detaches the file but keeps fileName, which the title and the save dialogs still use.
void CloseDocumentFile(ChartDocument& document) {
    document.filePath.clear();
    document.fileRefNum = 0;
    document.volumeRefNum = 0;
}

void NewDocumentContent(ChartGlobals& globals, ChartDocument& document) {
    CloseDocumentFile(document);
    ++globals.untitledCount;
    DisposeDocumentContent(document);
    document.fileName.clear();
    const ChartDocument* source = globals.templateDocument;
    // New content starts as a copy of the template document. The template itself, or a program
    // without one, starts from the built-in settings instead.
    if (source != nullptr && source != &document) {
        CopyDefaultDocument(document, *source);
    } else {
        document.settings = DefaultSettings();
    }
    document.modified = 0;
    // Set although the content is not modified: the field still holds the previous chart until
    // AutoSave replaces it.
    document.writeBackPending = 1;
    ChartHost().TitleChanged(document);
    ChartHost().ContentReplaced(document);
    RegisterFieldDependencies(document);
    RefreshAfterFileChange(document);
}

void CopyDefaultDocument(ChartDocument& document, const ChartDocument& source) {
    // Copying a document onto itself would dispose of the very content to be copied.
    if (&source == &document) return;
    DisposeDocumentContent(document);
    document.settings = source.settings;
    document.printRecord.reset(
        source.printRecord != nullptr ? toolbox::CopyHandle(source.printRecord.get()) : nullptr);
    ResultOr<ChartObjectList> copy = CopyObjectList(source.objectList);
    // The copied settings bring the source's last object id along, so it is reset before the
    // copies are added.
    document.settings.lastObjectId = 0;
    // Objects that could not be added still belong to the copy and are disposed of. The document
    // then keeps the copied settings without them, and the caller is not told.
    if (copy.Ok() && AddObjects(document, copy.value) != kNoError) DisposeObjectList(copy.value);
}

std::vector<FieldDependency> CollectFieldDependencies(const ChartObjectList& objects) {
    std::vector<FieldDependency> fields;
    CollectInto(objects, fields);
    return fields;
}

void RegisterFieldDependencies(ChartDocument& document) {
    // An empty list is handed over too: the engine then forgets what the document followed.
    ChartHost().RegisterFields(document, CollectFieldDependencies(document.objectList));
    // The engine now has the current list, so no registration is outstanding.
    document.dependenciesPending = 0;
}

// Cases that break leave their result to be shown at the end. Those that return have either shown
// their own failure, as the saves do, or have none to show, so no error appears twice.
void FileMenuCommand(ChartGlobals& globals, ChartDocument& document, int item) {
    ResultCode result = kNoError;
    switch (static_cast<FileMenuItem>(item)) {
        case FileMenuItem::New: {
            bool cancelled = false;
            // Here true is enough to go on; a cancelled question simply leaves the document alone.
            if (ConfirmSaveChanges(document, CancelChoice::Allowed, cancelled)) {
                NewDocumentContent(globals, document);
            }
            return;
        }
        case FileMenuItem::Open: result = OpenDialog(globals, document, kDocumentFileType); break;
        case FileMenuItem::ImportPicture:
            result = OpenDialog(globals, document, kPictureFileType);
            break;
        case FileMenuItem::Save: DiscardResult(SaveDocument(document), "shown"); return;
        case FileMenuItem::SaveAs:
            DiscardResult(SaveDocumentAsDialog(document, TitleChange::Set), "shown");
            return;
        case FileMenuItem::ExportAll:
            result = ExportDialog(globals, document, SavedObjects::All);
            break;
        case FileMenuItem::ExportSelection:
            result = ExportDialog(globals, document, SavedObjects::Selection);
            break;
        case FileMenuItem::SaveAreaFile:
            DiscardResult(SaveAreaFile(globals, document), "shown");
            return;
        case FileMenuItem::PageSetUp:
        case FileMenuItem::Print:
        case FileMenuItem::PrintWithMerge:
            result = PrintCommand(document, static_cast<FileMenuItem>(item));
            break;
        case FileMenuItem::OpenInWindow:
            // A document already in a window ignores the item. Otherwise the host kind decides the
            // request: Host sets it, OwnWindow clears it and other kinds leave it unchanged.
            if (document.inWindow != 0) return;
            if (document.hostKind == HostKind::Host) document.openInWindowRequest = 1;
            if (document.hostKind == HostKind::OwnWindow) document.openInWindowRequest = 0;
            return;
        default: return;
    }
    ShowUnlessCancelled(result);
}

// The editor's menu: the handler shows its own failures.
ResultCode FileMenuCommand(ChartDocument& document, int16_t item) {
    ChartGlobals* globals = CurrentGlobals();
    // This failure concerns the missing globals alone. Once the command has run the result is
    // kNoError, even if the command itself failed.
    if (globals == nullptr) return kNotAvailable;
    FileMenuCommand(*globals, document, item);
    return kNoError;
}

// An area named Sales gives Sales_ and the extension, and a name of 300 bytes keeps its first 254.
// An unnamed area gives an empty string, which callers must check for.
std::string AreaFileName(const ChartDocument& document) {
    if (document.name.empty()) return {};
    return document.name.substr(0, kLongestAreaName) + std::string(kAreaFileSuffix) +
           kDocumentExtension;
}

ResultCode SaveAreaFile(ChartGlobals& globals, ChartDocument& document) {
    const std::string name = AreaFileName(document);
    if (name.empty()) return kNoError;
    DocumentHost& host = ChartHost();
    const bool engine = UsesEngineFiles(globals, 0);
    ResultOr<std::string> path = AreaFilePath(name);
    // The engine is given the bare name, so a name unfit for a path does not matter to it. When
    // the file is written directly, a bad name ends the save here and is shown below.
    ResultCode result = engine ? kNoError : path.code;
    if (result == kNoError) {
        const bool exists = engine ? host.EngineFileExists(name) : host::Exists(path.value);
        // Declining to replace the file returns at once, with the undo step uncommitted and
        // nothing written.
        if (exists && !host.AskReplaceFile(name)) return kCancelled;
        CommitUndo(document);
        if (engine) {
            ResultOr<ByteVector> bytes = WriteDocument(document);
            result = bytes.Ok() ? host.WriteEngineFile(name, bytes.value) : bytes.code;
        } else {
            result = SaveDocumentAs(document, TitleChange::Keep, path.value);
            // SaveDocumentAs has attached the area file. It is detached again, so that an ordinary
            // Save asks for a file instead of writing over this one.
            if (result == kNoError) CloseDocumentFile(document);
        }
    }
    ShowUnlessCancelled(result);
    return result;
}

ResultCode ReadAreaFile(ChartGlobals& globals, ChartDocument& document) {
    const std::string name = AreaFileName(document);
    if (name.empty()) return kFileNotFound;
    std::vector<AreaFileWay> ways{AreaFileWay::Direct};
    // With the environment flag both ways are tried, and templateFlags[1] decides which is first.
    // Without it the engine is never asked.
    if (globals.environmentFlag != 0) {
        ways = UsesEngineFiles(globals, 1) ? std::vector{AreaFileWay::Engine, AreaFileWay::Direct}
                                           : std::vector{AreaFileWay::Direct, AreaFileWay::Engine};
    }
    // An offscreen document has its title left alone.
    const TitleChange title =
        document.hostKind == HostKind::Offscreen ? TitleChange::Keep : TitleChange::Set;
    // The second name to try is the first without its extension, such as Sales_. The extension was
    // appended by AreaFileName, so the subtraction cannot go below zero.
    const std::string bare =
        name.substr(0, name.size() - std::string_view(kDocumentExtension).size());
    ResultCode result = kFileNotFound;
    for (const AreaFileWay way : ways) {
        // Both names are tried one way before the next way is used. With Direct first, that is the
        // full name and the bare name in the folder, then the same two from the engine.
        for (const std::string& tried : {name, bare}) {
            result = ReadAreaFileBy(way, document, tried, title);
            // A file that was found but could not be read ends the search, so its error reaches
            // the caller instead of being hidden by a later attempt.
            if (result != kFileNotFound) return result;
        }
    }
    return result;
}

// Takes one of three kinds of value: chart data with settings replaces the whole document, chart
// data with objects alone adds them to it, and a plain picture becomes a picture object. With
// Reload::Yes the old content goes in the last two cases too.
ResultCode ReadFieldValue(ChartDocument& document, Reload reload, ByteSpan value) {
    ChartData data;
    if (const std::optional<size_t> found = FindChartData(value)) {
        // The data is read into a local first, so a damaged value is shown and refused with the
        // document still intact.
        if (const ResultCode result = ReadChartData(value, *found, data); result != kNoError) {
            ChartHost().ShowError(result, ErrorAlert::FieldValue);
            return result;
        }
    }
    const bool replaced = data.hasSettings || reload == Reload::Yes;
    if (data.hasSettings) {
        DisposeDocumentContent(document);
        document.settings = data.settings;
        document.printRecord = std::move(data.printRecord);
        document.objectList = std::move(data.objects);
        // The document owns these objects now. A moved-from list has no promised state, so it is
        // emptied to leave them with one owner.
        data.objects = ChartObjectList{};
        document.publishList = std::move(data.publications);
        data.publications.clear();
        document.stream.fileVersion = data.version;
    } else {
        if (reload == Reload::Yes) DisposeDocumentContent(document);
        if (data.hasObjects) {
            const DocumentRect bounds = ListBounds(data.objects);
            const DocumentRect& page = document.settings.pageBounds;
            // Brings the objects' top left corner to the page's: with bounds starting at 300 and
            // the page at 100, they move by -200 horizontally.
            MoveObjects(page.left - bounds.left, page.top - bounds.top, data.objects);
            if (const ResultCode result = AddObjects(document, data.objects); result != kNoError) {
                return result;
            }
        } else if (value.size() > kFieldPictureTrailer) {
            // The field's last six bytes are its trailer and not part of the picture. A value of
            // six bytes or less adds nothing and is accepted as empty.
            const ResultCode result =
                AddPicture(document, value.first(value.size() - kFieldPictureTrailer));
            if (result != kNoError) return result;
        }
    }
    // Loading is not an edit, but AddPicture marks the document modified, so the marks are cleared
    // after the content is in place and before linked content can set them for a real change.
    document.modified = 0;
    document.writeBackPending = 0;
    ChartHost().Resubscribe(document);
    RegisterFieldDependencies(document);
    if (RefreshLinkedContent(document, document.objectList)) MarkModified(document);
    // Objects or a picture added to existing content do not count as a replacement, so the host is
    // not told of one.
    if (replaced) ChartHost().ContentReplaced(document);
    return kNoError;
}

}  // namespace kz::chart
