// The File menu of a document: what is asked, what is saved, what is refused, and what a field's
// value gives back. The user, the view and the engine are a recording stand-in.
#include <gtest/gtest.h>

#include <map>

#include "chart/chart_results.h"
#include "chart/document/chart_data_block.h"
#include "chart/document/document_files.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/document/selection.h"
#include "chart/objects/object_stream.h"
#include "chart_samples.h"
#include "platform/graphics/picture/picture.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

// Stands in for the user through preset answers and counts or stores what it is told. An empty put
// or get path plays a cancelled file dialog, which is the state a test starts with.
class RecordingHost : public DocumentHost {
public:
    ResultOr<std::string> AskPutFile(const std::string&, FourCharCode type,
                                     const std::string&) override {
        putTypes.push_back(type);
        if (putPath.empty()) return {Failure{kCancelled}};
        return putPath;
    }
    ResultOr<std::string> AskGetFile(FourCharCode) override {
        if (getPath.empty()) return {Failure{kCancelled}};
        return getPath;
    }
    SaveChangesAnswer AskSaveChanges(const ChartDocument&, CancelChoice) override {
        ++questions;
        return answer;
    }
    bool AskReplaceFile(const std::string&) override { return replace; }
    void ShowError(ResultCode code, ErrorAlert) override { errors.push_back(code); }
    void TitleChanged(ChartDocument&) override { ++titles; }
    void Resubscribe(ChartDocument&) override { ++resubscribed; }
    ResultCode PublishLink(ChartDocument&, const Publication& publication) override {
        // Publications without a label leave no trace, so the list holds the labels alone.
        if (publication.label != nullptr) republished.push_back(*publication.label);
        return kNoError;
    }
    void RegisterFields(ChartDocument&, const std::vector<FieldDependency>& list) override {
        // Each call replaces the list, so a test sees the latest registration and not a sum of
        // them.
        fields = list;
    }
    [[nodiscard]] ResultCode ExportPicture(ChartDocument&, const ChartObjectList& objects,
                                           const std::string&) override {
        exported = objects.Count();
        return kNoError;
    }
    ResultOr<ByteVector> ReadEngineFile(const std::string& name) override {
        const auto found = engineFiles.find(name);
        if (found == engineFiles.end()) return {Failure{kFileNotFound}};
        return found->second;
    }
    bool EngineFileExists(const std::string& name) override { return engineFiles.contains(name); }
    [[nodiscard]] ResultCode WriteEngineFile(const std::string& name, ByteSpan bytes) override {
        engineFiles[name] = ByteVector(bytes.begin(), bytes.end());
        return kNoError;
    }

    std::string putPath;
    std::string getPath;
    SaveChangesAnswer answer = SaveChangesAnswer::Save;
    bool replace = true;
    int questions = 0;
    int titles = 0;
    int resubscribed = 0;
    // Minus 1 means that no export took place, which a count of 0 objects could not express.
    int32_t exported = -1;
    std::vector<FourCharCode> putTypes;
    std::vector<ResultCode> errors;
    std::vector<std::string> republished;
    std::vector<FieldDependency> fields;
    // The engine's files by name, kept in memory: what is written here can be read back by name,
    // and an unknown name answers file not found.
    std::map<std::string, ByteVector> engineFiles;
};

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the document is made, so the host is in place during start-up.
        SetChartHost(&host);
        document = test::StartWithDocument(globals);
    }
    // Runs before the members are destroyed, so the host pointer never outlives the host.
    void TearDown() override { SetChartHost(nullptr); }

    static std::string PathOf(const char* name) {
        return (kz::test::ScratchFolder() / name).string();
    }
    void Fill() {
        test::FillSampleDocument(*document);
        // The tests that compare this document's objects with a copy read back fill it here, so
        // the flags are dropped before anything is written or compared.
        test::DropMomentaryFlags(document->objectList);
    }

    RecordingHost host;
    ChartGlobals globals;
    ChartDocument* document = nullptr;
};

TEST_F(FileCommands, ExportRefusesWhatIsNotThere) {
    const struct {
        bool withObjects;
        bool withSelection;
        SavedObjects which;
        FourCharCode type;
        ResultCode result;
    } cases[] = {
        {false, false, SavedObjects::All, kPictureFileType, kNoObjects},
        {true, false, SavedObjects::Selection, kPictureFileType, kNothingToExport},
        {true, true, SavedObjects::All, "TEXT"_code, kNotAChart},
        {true, true, SavedObjects::Selection, kPictureFileType, kNoError},
    };
    for (const auto& [withObjects, withSelection, which, type, result] : cases) {
        ChartDocument& open = *NewOffscreenDocument(globals).value;
        if (withObjects) test::FillSampleDocument(open);
        if (withSelection) {
            // Everything is deselected and then only the first object is marked. The flag is set
            // directly on the object, so the selection has to be rebuilt from the flags before the
            // export looks at it.
            SetListSelected(open.objectList, false);
            open.objectList.entries[0]->Set(ObjectFlag::Selected, true);
            RebuildSelection(open);
        }
        // Reset for each case, so a refused export is seen to have stopped before the host was
        // called.
        host.exported = -1;
        EXPECT_EQ(SaveByType(globals, open, TitleChange::Keep, which, type, PathOf("x.PCT")),
                  result);
        // One object arrives: the selection was exported, not the whole sample.
        EXPECT_EQ(host.exported, result == kNoError ? 1 : -1);
    }
}

TEST_F(FileCommands, SavingAsKeepsTheFileAndPublishesFromIt) {
    Fill();
    document->modified = 1;
    const std::string path = PathOf("Kept.KCT");
    // A file of three bytes already stands at the chosen path, so saving has to write over it with
    // a real document.
    ASSERT_EQ(host::ReplaceWholeFile(path, ByteVector{1, 2, 3}), kNoError);
    host.putPath = path;
    // Item 5 asks for a path, which the host answers from putPath; item 4 further down uses the
    // path the document took from this save.
    FileMenuCommand(globals, *document, 5);
    EXPECT_EQ(host.putTypes, (std::vector{kDocumentFileType}));
    EXPECT_EQ(document->filePath, path);
    EXPECT_EQ(document->fileName, "Kept.KCT");
    EXPECT_EQ(document->modified, 0);
    EXPECT_EQ(host.titles, 1);
    // The publication carries the full path of the new file as its label, not the bare file name.
    EXPECT_EQ(host.republished, (std::vector{path}));

    // Saving again writes to the same file without asking.
    document->settings.gridStep = 4242;
    FileMenuCommand(globals, *document, 4);
    // Still one entry from the first save: the dialog was not shown again.
    EXPECT_EQ(host.putTypes.size(), 1u);
    // Read back into a fresh document, so the grid step and the objects can only have come from
    // the file.
    ChartDocument reread;
    ASSERT_EQ(ReadDocumentFile(reread, path), kNoError);
    EXPECT_EQ(reread.settings.gridStep, 4242);
    EXPECT_TRUE(ObjectListsEqual(reread.objectList, document->objectList));
}

// Each row sets the document's state and the user's answer, then gives whether closing goes on and
// whether it counts as cancelled. The first row answers Cancel, but nothing was modified, so the
// question is not asked and closing goes on.
TEST_F(FileCommands, TheQuestionBeforeClosing) {
    const struct {
        uint8_t modified;
        SaveChangesAnswer answer;
        bool hasFile;
        CancelChoice choice;
        bool goesOn;
        bool cancelled;
    } cases[] = {
        {0, SaveChangesAnswer::Cancel, true, CancelChoice::Allowed, true, false},
        {1, SaveChangesAnswer::Cancel, true, CancelChoice::Allowed, false, true},
        {1, SaveChangesAnswer::DontSave, true, CancelChoice::Allowed, true, false},
        {1, SaveChangesAnswer::Save, true, CancelChoice::Allowed, true, false},
        // No file and the dialog cancelled: closing stops only where it may.
        {1, SaveChangesAnswer::Save, false, CancelChoice::Allowed, false, true},
        {1, SaveChangesAnswer::Save, false, CancelChoice::NotAllowed, true, false},
    };
    const std::string path = PathOf("Closing.KCT");
    for (const auto& [modified, answer, hasFile, choice, goesOn, cancelled] : cases) {
        SCOPED_TRACE(static_cast<int>(answer));
        host.answer = answer;
        // Without a path, Save has to ask for one. The host's putPath stays empty in this test, so
        // that dialog is always cancelled and the two last rows differ only in whether cancelling
        // is allowed.
        document->filePath = hasFile ? path : std::string{};
        document->modified = modified;
        bool wasCancelled = false;
        EXPECT_EQ(ConfirmSaveChanges(*document, choice, wasCancelled), goesOn);
        EXPECT_EQ(wasCancelled, cancelled);
        // Going on clears the path, also after a successful save; a cancelled close keeps it. In
        // the second row the path is therefore still there, in the fifth there was none to keep.
        EXPECT_EQ(document->filePath.empty(), goesOn || !hasFile);
        if (answer == SaveChangesAnswer::Save && hasFile) {
            EXPECT_EQ(document->modified, 0);
        }
    }
    // Six rows, five questions: the unmodified document is closed without one.
    EXPECT_EQ(host.questions, 5);
    // A cancelled dialog is a decision of the user and is not shown as an error.
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(FileCommands, OpeningByTypeTakesDocumentsAndPictures) {
    Fill();
    const std::string chart = PathOf("Open.KCT");
    ASSERT_EQ(WriteDocumentFile(*document, chart), kNoError);
    ChartDocument& opened = *NewOffscreenDocument(globals).value;
    ASSERT_EQ(OpenByType(globals, opened, OpenInto::NewContent, kDocumentFileType, chart),
              kNoError);
    EXPECT_TRUE(ObjectListsEqual(opened.objectList, document->objectList));
    // Opening as new content ties the document to the file, and the host is told once of the title
    // and once to subscribe again.
    EXPECT_EQ(opened.filePath, chart);
    EXPECT_EQ(opened.writeBackPending, 1);
    EXPECT_EQ(host.titles, 1);
    EXPECT_EQ(host.resubscribed, 1);
    // The sample's text references a field and a formula; its picture is linked.
    EXPECT_EQ(host.fields, CollectFieldDependencies(document->objectList));
    // Without this, two empty lists would satisfy the comparison above.
    EXPECT_FALSE(host.fields.empty());

    // A picture file: 512 bytes nobody reads, then the picture stored.
    ByteVector picture = test::SamplePicture();
    // The frame is read while the header is still in memory order; the swap below puts it in the
    // order of the file, where the same read would give other numbers.
    const Rect frame = PictureFrame(picture);
    ByteVector file(512, 0);
    SwapPictureHeader(picture);
    file.insert(file.end(), picture.begin(), picture.end());
    const std::string pict = PathOf("Drawing.PCT");
    ASSERT_EQ(host::ReplaceWholeFile(pict, file), kNoError);
    const int32_t count = opened.objectList.Count();
    // Into the current content the picture is added to the objects already there and comes last,
    // so back() finds it.
    ASSERT_EQ(OpenByType(globals, opened, OpenInto::CurrentContent, kPictureFileType, pict),
              kNoError);
    ASSERT_EQ(opened.objectList.Count(), count + 1);
    const ChartObject* added = opened.objectList.entries.back();
    EXPECT_EQ(added->kind, ChartObjectKind::Picture);
    // The frame is in points and the bounds are in document units, hence the factor.
    EXPECT_EQ(added->bounds.Width(), (frame.right - frame.left) * kUnitsPerPoint);
    EXPECT_EQ(opened.modified, 1);

    // Another type is refused before anything changes.
    EXPECT_EQ(OpenByType(globals, opened, OpenInto::NewContent, "TEXT"_code, pict), kNotAChart);
    // The count still includes the picture added before and nothing more, though the refused call
    // asked for new content.
    EXPECT_EQ(opened.objectList.Count(), count + 1);
}

TEST_F(FileCommands, FieldsThatTextsAndPicturesFollow) {
    ChartObject* text = NewObject(*document, ChartObjectKind::Text);
    FieldReference field = NewFieldReference(2, 3, 0, 0);
    FieldReference formula = NewFieldReference(FieldReference::kFormulaTable, 0, 4, 0);
    text->As<TextContent>().references = {field, formula};
    ChartObject* picture = NewObject(*document, ChartObjectKind::Picture);
    SetPictureLink(*picture, 5, 6);
    // Has no link and so adds no entry to the expected list.
    ChartObject* unlinked = NewObject(*document, ChartObjectKind::Picture);
    ChartObjectList members;
    members.entries = {picture, unlinked};
    ChartObjectList list;
    // The pictures sit inside a group, so the collection has to go down into members. The result
    // follows the order of the objects: the text's field 2, 3 comes first and the picture's link
    // 5, 6 last.
    list.entries = {text, NewGroup(*document, std::move(members))};
    EXPECT_EQ(CollectFieldDependencies(list),
              (std::vector<FieldDependency>{{2, 3}, {-3, 0}, {-2, 0}, {5, 6}}));
    // These objects were never added to the document, so the list is released here.
    DisposeObjectList(list);
}

TEST_F(FileCommands, NewContentComesFromTheTemplate) {
    ChartDocument& templateDocument = *globals.templateDocument;
    ChartObject* line = NewObject(templateDocument, ChartObjectKind::Line);
    ASSERT_EQ(AddObject(templateDocument, line), kNoError);
    // A marker value: finding 777 in the document later shows that the settings came from the
    // template.
    templateDocument.settings.gridStep = 777;
    Fill();
    document->filePath = PathOf("Old.KCT");
    document->fileName = "Old.KCT";
    // The document is modified, so the question is asked once. Don't save lets the command go on,
    // and the sample content is then discarded.
    host.answer = SaveChangesAnswer::DontSave;
    document->modified = 1;

    FileMenuCommand(globals, *document, 1);
    EXPECT_EQ(host.questions, 1);
    // The new content belongs to no file, so the old path and name are gone and a later save has
    // to ask.
    EXPECT_TRUE(document->filePath.empty() && document->fileName.empty());
    EXPECT_EQ(globals.untitledCount, 1);
    EXPECT_EQ(document->settings.gridStep, 777);
    ASSERT_EQ(document->objectList.Count(), 1);
    // The object is a copy with its own address; the template keeps its line for the next new
    // document. The id is 1 again, although the sample objects had used ids before.
    EXPECT_NE(document->objectList.entries[0], line);
    EXPECT_EQ(document->objectList.entries[0]->id, 1);
    EXPECT_TRUE(document->publishList.empty());
    EXPECT_EQ(document->writeBackPending, 1);
}

// The first call leaves the request at 1, so the 0 after the second shows that a document in its
// own window has the request cleared, not merely left alone.
TEST_F(FileCommands, TheAreaMenuItemAsksForTheEditorWindow) {
    document->hostKind = HostKind::Host;
    FileMenuCommand(globals, *document, 14);
    EXPECT_EQ(document->openInWindowRequest, 1);
    document->hostKind = HostKind::OwnWindow;
    FileMenuCommand(globals, *document, 14);
    EXPECT_EQ(document->openInWindowRequest, 0);
}

TEST_F(FileCommands, AnAreasOwnFileInTheFolderOrWithTheEngine) {
    ASSERT_EQ(SetDefaultFolder(kz::test::ScratchFolder().string()), kNoError);
    Fill();
    document->name = "Sales";
    // The file name is the area's name, an underscore and the extension.
    EXPECT_EQ(AreaFileName(*document), "Sales_.KCT");
    ASSERT_EQ(SaveAreaFile(globals, *document), kNoError);
    const std::string path = host::JoinPath(DefaultFolder(), "Sales_.KCT");
    ASSERT_TRUE(host::Exists(path));
    // Saving an area's file does not tie the document to it, unlike Save As from the menu.
    EXPECT_TRUE(document->filePath.empty());

    // Replaced only when the user agrees.
    host.replace = false;
    // The bytes are taken before the grid step changes. The refused save would therefore have
    // written something different, and equal bytes afterwards prove that the file was left alone.
    const ByteVector before = host::ReadWholeFile(path).value;
    document->settings.gridStep = 31;
    EXPECT_EQ(SaveAreaFile(globals, *document), kCancelled);
    EXPECT_EQ(host::ReadWholeFile(path).value, before);

    ChartDocument& area = *NewOffscreenDocument(globals).value;
    // The name alone leads to the file: the reading document gets the same name and no path.
    area.name = "Sales";
    ASSERT_EQ(ReadAreaFile(globals, area), kNoError);
    EXPECT_TRUE(ObjectListsEqual(area.objectList, document->objectList));

    // The engine's own files, tried first when the package is told so.
    globals.environmentFlag = 1;
    globals.templateFlags = {1, 1};
    host.replace = true;
    // The grid step of 31 set earlier goes to the engine's copy only; the file in the folder still
    // holds the older value.
    ASSERT_EQ(SaveAreaFile(globals, *document), kNoError);
    ASSERT_TRUE(host.engineFiles.contains("Sales_.KCT"));
    ChartDocument& fromEngine = *NewOffscreenDocument(globals).value;
    fromEngine.name = "Sales";
    ASSERT_EQ(ReadAreaFile(globals, fromEngine), kNoError);
    // 31 is found in the engine's file and not in the folder's, so this shows which of the two was
    // read first.
    EXPECT_EQ(fromEngine.settings.gridStep, 31);

    // A name may not lead out of the folder.
    globals.environmentFlag = 0;
    // With the flag at 0 the file would go to the folder again, and this name would climb to the
    // folder above it. It is refused with a code of its own.
    document->name = "../Sales";
    EXPECT_EQ(SaveAreaFile(globals, *document), kBadFileName);
}

TEST_F(FileCommands, AFieldValueGivesBackTheChartItCarries) {
    Fill();
    // The value starts as an ordinary picture and the chart data is appended behind it, so the
    // same bytes can carry both.
    ByteVector value = test::SamplePicture();
    ASSERT_EQ(WriteChartData(value, *document, document->objectList, DataBlockParts::WholeDocument),
              kNoError);
    value.resize(value.size() + 6);  // the field's trailer

    ChartDocument& whole = *NewOffscreenDocument(globals).value;
    // Set beforehand, so the 0 expected below shows that loading a whole document clears the flag.
    whole.modified = 1;
    ASSERT_EQ(ReadFieldValue(whole, Reload::No, value), kNoError);
    EXPECT_TRUE(ObjectListsEqual(whole.objectList, document->objectList));
    // With the whole document, the settings and the publication come along with the objects.
    EXPECT_EQ(whole.settings, document->settings);
    EXPECT_EQ(whole.publishList.size(), 1u);
    EXPECT_EQ(whole.modified, 0);

    // Objects alone are added to what is there.
    ByteVector objectsOnly = test::SamplePicture();
    ASSERT_EQ(
        WriteChartData(objectsOnly, *document, document->objectList, DataBlockParts::ObjectsOnly),
        kNoError);
    // This value gets no trailer bytes, and its objects are still found. The document already
    // holds a line, which has to survive the reading.
    ChartDocument& adding = *NewOffscreenDocument(globals).value;
    ASSERT_EQ(AddObject(adding, NewObject(adding, ChartObjectKind::Line)), kNoError);
    ASSERT_EQ(ReadFieldValue(adding, Reload::No, objectsOnly), kNoError);
    EXPECT_EQ(adding.objectList.Count(), document->objectList.Count() + 1);
    // The line stays at entry 0, so entry 1 is the first object that was read; it takes id 2, the
    // next after the line's.
    EXPECT_EQ(adding.objectList.entries[1]->id, 2);

    // A plain picture becomes a picture object of its own size.
    ByteVector plain = test::SamplePicture();
    const Rect frame = PictureFrame(plain);
    // Six more bytes as a trailer, but no chart data in front of them: the reader has only the
    // picture to go on.
    plain.resize(plain.size() + 6);
    ChartDocument& picture = *NewOffscreenDocument(globals).value;
    ASSERT_EQ(ReadFieldValue(picture, Reload::Yes, plain), kNoError);
    ASSERT_EQ(picture.objectList.Count(), 1);
    const ChartObject* object = picture.objectList.entries[0];
    EXPECT_EQ(object->kind, ChartObjectKind::Picture);
    EXPECT_EQ(object->bounds.Height(), (frame.bottom - frame.top) * kUnitsPerPoint);
    // The stored picture is as long as the sample itself, so the six trailer bytes were cut off
    // and did not end up in the object.
    EXPECT_EQ(HandleBytes(object->As<PictureContent>().picture.get()).size(),
              test::SamplePicture().size());
}

}  // namespace
}  // namespace kz::chart
