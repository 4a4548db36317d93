/*
 * Checks ToolboxResourceFile against resource files on disk: how a path turns into a file name,
 * how resources are added, replaced, resized and found, how string lists and references resolve,
 * and how current files nest. The fixture opens one file before each test and keeps it in an
 * optional, so that a test can close it early and open the same file again. Tests put contents in
 * through Add, with ListImage building string lists, and read them back through the returned
 * handles.
 */
#include "foundation/classlib/resource_files/toolbox_resource_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/classlib/files/win32_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/standard_types.h"
#include "support/array_contents.h"
#include "support/resource_test.h"

namespace kz {
namespace {

constexpr FourCharCode kData = "DATA"_code;

TextRun Windows(std::string_view text) {
    return {text, TextEncoding::Windows};
}

// Packs a 16-bit count and then Pascal strings: {"one", "two"} gives 2 and two strings of 4 bytes
// each, 10 bytes in all.
std::string ListImage(std::initializer_list<std::string_view> texts) {
    ByteWriter list(kNativeOrder);
    list.I16(static_cast<int16_t>(texts.size()));
    for (const std::string_view text : texts) list.WritePString(text);
    return std::string(AsText(list.View()));
}

class ToolboxFile : public test::ResourceTest {
protected:
    void SetUp() override {
        test::ResourceTest::SetUp();
        file_.emplace(Windows("texts.kzr"), IfResourceFileMissing::Create);
        ASSERT_TRUE(file_->IsOpen());
    }
    void TearDown() override {
        file_.reset();
        test::ResourceTest::TearDown();
    }

    // The returned id must equal the one asked for, so -1 cannot be passed here. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void Add(FourCharCode type, int16_t id, std::string_view contents, const char* name = "") {
        const WinText255 text(name);
        ASSERT_EQ(file_->AddResource(type, id, &text, contents.data(),
                                     static_cast<int32_t>(contents.size())),
                  id);
    }

    std::optional<ToolboxResourceFile> file_;
};

TEST_F(ToolboxFile, PathsTakeTheResourceExtension) {
    // Host names are short, so the long paths go through folders.
    const std::string deep = std::string(100, 'd') + "\\" + std::string(100, 'e') + "\\";
    std::filesystem::create_directories(
        HostPath(std::string(100, 'd') + "/" + std::string(100, 'e')));
    std::filesystem::create_directory(HostPath("a.b"));
    // The folders take 202 characters. With 49 more and a four-character extension the path
    // reaches 255 and still gets .RSR; with 50 it would reach 256, so that file goes without. The
    // dot in the folder name a.b must not be taken for an extension.
    const struct {
        std::string path;
        std::string onDisk;
    } cases[] = {
        {"notes.txt", "notes.RSR"},
        {"plain", "plain.RSR"},
        {"a.b\\inner", "a.b/inner.RSR"},
        {"x.longer", "x.longer.RSR"},
        {deep + std::string(49, 'n') + ".txt", deep + std::string(49, 'n') + ".RSR"},
        {deep + std::string(50, 'm'), deep + std::string(50, 'm')},
    };
    for (auto [path, onDisk] : cases) {
        const ToolboxResourceFile file(Windows(path), IfResourceFileMissing::Create);
        std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
        EXPECT_TRUE(std::filesystem::exists(HostPath(onDisk))) << path;
    }

    // An object whose file failed to open must still answer each call, with that call's failure
    // value.
    ToolboxResourceFile missing(Windows("absent"), IfResourceFileMissing::Fail);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Flush(), kResourceFileNotOpen);
    EXPECT_EQ(missing.AddResource(kData, 1, nullptr, "x", 1), -1);
    EXPECT_EQ(missing.GetResource(kData, 1, nullptr), nullptr);
    EXPECT_EQ(missing.GetTypeList(), nullptr);
    EXPECT_EQ(missing.CountResources(kData), 0);
    EXPECT_FALSE(missing.RemoveResourcesOfType(kData));

    Win32File folderFile(Windows("report.txt"), "TEXT"_code);
    ToolboxResourceFile byFolder(folderFile, IfResourceFileMissing::Create);
    EXPECT_TRUE(std::filesystem::exists(HostPath("report.RSR")));
}

TEST_F(ToolboxFile, AddingReplacesAndChoosesIdsThatNoOpenFileUses) {
    Add(kData, 128, "old");
    // Adding under a used id replaces both contents and name, so the count stays 1.
    Add(kData, 128, "new", "Second");
    EXPECT_EQ(file_->CountResources(kData), 1);
    EXPECT_EQ(Contents(file_->GetResource(kData, 128, nullptr)), "new");

    ToolboxResourceFile other(Windows("other"), IfResourceFileMissing::Create);
    static_cast<void>(other.AddResource(kData, 129, nullptr, "x", 1));
    // An id of -1 asks for a free one. The choice must avoid 128 in this file and also 129, which
    // the other open file uses.
    const int16_t chosen = file_->AddResource(kData, -1, nullptr, "any", 3);
    EXPECT_NE(chosen, -1);
    EXPECT_NE(chosen, 128);
    EXPECT_NE(chosen, 129);
    EXPECT_EQ(other.HasResource(kData, chosen), false);
    EXPECT_EQ(other.GetResource(kData, 128, nullptr), nullptr);

    // A name wins over a number: "0128" finds resource 300 by name, although it also reads as 128.
    // "128" matches no name and falls back to the id, case is ignored, and the trailing space in
    // "128 " spoils both ways.
    const struct {
        const char* text;
        const char* expected;
    } lookups[] = {{"128", "new"}, {"0128", "named"}, {"128 ", "(null)"}, {"second", "new"}};
    Add(kData, 300, "named", "0128");
    for (const auto& [text, expected] : lookups) {
        EXPECT_EQ(Contents(file_->GetResourceNamedByNumber(kData, WinText255(text), nullptr)),
                  expected)
            << text;
    }
    EXPECT_EQ(file_->GetResourceIdByCStringName(kData, "SECOND"), 128);
    EXPECT_EQ(file_->GetResourceIdByPascalName(kData, "nothing"), -1);
    EXPECT_EQ(test::Texts(file_->GetResourceNameList(kData)),
              (std::vector<std::string>{"Second", "", "0128"}));
    WinText255 name;
    file_->GetResourceName(name, kData, 300);
    EXPECT_EQ(name.ToBytes(TextEncoding::Windows), "0128");
}

TEST_F(ToolboxFile, ChangedResourcesStayInMemoryAndReachTheFile) {
    Add(kData, 1, "abc");
    ASSERT_EQ(file_->Flush(), 0);
    const ResourceHandle resource = file_->GetResource(kData, 1, nullptr);
    ASSERT_TRUE(file_->SetResourceSize(resource, 5));
    // The handle is dereferenced only after the resize, because growing may move the block.
    std::memcpy(*resource, "abcde", 5);
    // A changed resource keeps its block when released, so its handle can still be read and
    // written below.
    file_->ReleaseResource(resource);
    EXPECT_EQ(Contents(resource), "abcde");
    file_->WriteResource(resource);
    ASSERT_EQ(file_->Flush(), 0);
    file_.reset();

    ToolboxResourceFile again(Windows("texts"), IfResourceFileMissing::Fail);
    EXPECT_EQ(again.GetResourceSizeById(kData, 1), 5);
    EXPECT_EQ(Contents(again.GetResource(kData, 1, nullptr)), "abcde");
    // Detaching hands the block to the caller, who then has to dispose of it.
    const Handle detached = again.DetachResource(again.GetResource(kData, 1, nullptr));
    EXPECT_EQ(Contents(detached), "abcde");
    toolbox::DisposeHandle(detached);
    EXPECT_TRUE(again.RemoveResourcesOfType(kData));
    EXPECT_FALSE(again.HasResource(kData, 1));
}

TEST_F(ToolboxFile, StringReferencesAndLists) {
    Add(kStringListType, 200, ListImage({"one", "two", "three", "four", "five"}), "Labels");
    Add(kStringType, 200, std::string("\x06single", 7));
    // After a colon, an id with a comma picks a list item, and an id alone the plain string. A
    // missing list or item gives an empty text, and list 200 must still work after the failed look
    // at 201.
    const struct {
        const char* reference;
        const char* expected;
    } cases[] = {
        {":200,3", "three"}, {":200", "single"}, {"plain text", "plain text"},
        {":200,9", ""},      {":201,1", ""},     {":200,1", "one"},
    };
    WinText255 text;
    for (const auto& [reference, expected] : cases) {
        file_->ResolveStringRef(text, reference);
        EXPECT_EQ(text.ToBytes(TextEncoding::Mac), expected) << reference;
    }
    // Index 0 never reads the cached list.
    file_->GetStringListItem(text, 200, 2);
    file_->GetStringListItem(text, 200, 0);
    // Item 0 means the plain string that has the list's id.
    EXPECT_EQ(text.ToBytes(TextEncoding::Mac), "single");
    file_->GetNamedStringListItem(text, WinText255("labels"), 4);
    EXPECT_EQ(text.ToBytes(TextEncoding::Mac), "four");

    EXPECT_EQ(test::Texts(file_->NewStringList(200)),
              (std::vector<std::string>{"one", "two", "three", "four", "five"}));
    EXPECT_EQ(file_->NewStringList(404), nullptr);
    const auto texts = test::TextArray({"kept"});
    // Appending keeps what the array holds, 1 + 5 = 6, whereas the lookup by name below empties it
    // even though no list has that name.
    file_->AppendStringList(200, *texts);
    EXPECT_EQ(texts->GetCount(), 6);
    EXPECT_EQ(test::Texts(*texts)[1], "one");
    file_->GetNamedStringList(WinText255("nobody"), *texts);
    EXPECT_EQ(texts->GetCount(), 0);

    const auto written = test::TextArray({"x", std::string(300, 'y')});
    // The gap becomes an empty second item, and the 300 letters are cut to 255, the most a length
    // byte can express.
    written->InsertGap(2, 1);
    EXPECT_EQ(file_->PutStringList(*written, 200, nullptr), 200);
    EXPECT_EQ(test::Texts(file_->NewStringList(200)),
              (std::vector<std::string>{"x", "", std::string(255, 'y')}));
    const int16_t chosen = file_->PutStringList(*test::TextArray({"z"}), -1, nullptr);
    EXPECT_EQ(test::Texts(file_->NewStringList(chosen)), (std::vector<std::string>{"z"}));
}

TEST_F(ToolboxFile, CurrentFilesNest) {
    ToolboxResourceFile other(Windows("other"), IfResourceFileMissing::Create);
    const ResourceFileRef before = toolbox::CurrentResourceFile();
    // Each object goes back to the file that was current at its own MakeCurrent, so restoring runs
    // in reverse order.
    file_->MakeCurrent();
    EXPECT_EQ(toolbox::CurrentResourceFile(), file_->GetFileNumber());
    other.MakeCurrent();
    EXPECT_EQ(toolbox::CurrentResourceFile(), other.GetFileNumber());
    other.RestoreCurrent();
    EXPECT_EQ(toolbox::CurrentResourceFile(), file_->GetFileNumber());
    file_->RestoreCurrent();
    EXPECT_EQ(toolbox::CurrentResourceFile(), before);
    // A second restore without a MakeCurrent in between changes nothing.
    file_->RestoreCurrent();
    EXPECT_EQ(toolbox::CurrentResourceFile(), before);

    // Each call leaves the current file as it found it.
    Add(kData, 5, "x");
    EXPECT_EQ(toolbox::CurrentResourceFile(), before);

    ToolboxResourceFile wrapper(other.GetFileNumber());
    EXPECT_TRUE(wrapper.IsOpen());
    // An object made from a file number can be pointed at another open file; of the two, only
    // file_ holds resource 5.
    wrapper.SetFileNumber(file_->GetFileNumber());
    EXPECT_TRUE(wrapper.HasResource(kData, 5));
}

}  // namespace
}  // namespace kz
