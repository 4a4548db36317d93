#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/classlib/files/file_stream.h"
#include "foundation/classlib/files/win32_file.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/host/file_system.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/paths.h"
#include "support/array_contents.h"
#include "support/faulty_file_system.h"
#include "support/test_folders.h"

namespace kz {
namespace {

TextRun Windows(std::string_view text) {
    return {text, TextEncoding::Windows};
}

// A fresh default folder, and a type map that knows text and reports.
class FileLayer : public ::testing::Test {
protected:
    FileLayer() {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directory(folder_);
        EXPECT_EQ(SetDefaultFolder(folder_), kNoError);
        system_.AddFileMapRow("TEXT"_code, "TEXT"_code, "TXT "_code, false);
        system_.AddFileMapRow("KZSE"_code, "REPT"_code, "RPT "_code, false);
    }

    void Put(std::string_view name, std::string_view content) const {
        const std::string path = host::JoinPath(folder_, name);
        ASSERT_EQ(host::MakeFolders(host::ParentFolder(path)), kNoError);
        ASSERT_EQ(host::ReplaceWholeFile(path, AsBytes(content)), kNoError);
    }

    std::string Content(std::string_view name) const {
        const auto [code, bytes] = host::ReadWholeFile(host::JoinPath(folder_, name));
        return code == kNoError ? std::string(AsText(bytes)) : "(missing)";
    }

    const std::string folder_ = test::ScratchFolder() / "files";
    SystemServices system_;
    ScopedValue<SystemServices*> theSystem_{TheSystem, &system_};
};

TEST_F(FileLayer, TheTypeDecidesTheExtension) {
    Win32File text(Windows("notes.txt"));
    EXPECT_EQ(text.GetFileType(), "TEXT"_code);
    EXPECT_EQ(text.GetPath(), "notes");
    EXPECT_EQ(text.GetFullPath(), "notes.TXT");
    text.SetFileType("KZSE"_code);
    EXPECT_EQ(text.GetFullPath(), "notes.RPT");

    Win32File typed(Windows("sub\\report.doc"), "TEXT"_code, "KZ  "_code);
    EXPECT_EQ(typed.GetPath(), "sub\\report");
    EXPECT_EQ(typed.GetFullPath(), "sub\\report.TXT");
    EXPECT_EQ(typed.GetCreator(), "KZ  "_code);

    // An extension that no type stands for stays, or the file could never be found.
    Win32File unknown(Windows("data.xyz"));
    EXPECT_EQ(unknown.GetFileType(), 0u);
    EXPECT_EQ(unknown.GetFullPath(), "data.xyz");
    Win32File dotted(Windows("my.folder\\readme"));
    EXPECT_EQ(dotted.GetFullPath(), "my.folder\\readme");

    char buffer[8];
    text.GetFullPathC(buffer);
    EXPECT_STREQ(buffer, "notes");
    char wide[16];
    Win32File(TextRun(u"caf\u00e9.txt")).GetFullPathC(wide, TextEncoding::Mac);
    EXPECT_STREQ(wide, "caf\x8E.TXT");
}

TEST_F(FileLayer, CreateDeleteAndExistence) {
    Put("old.txt", "before");
    Win32File file(Windows("old.txt"));
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.Create(IfFileExists::Fail), kFileAlreadyThere);
    EXPECT_EQ(file.Create(IfFileExists::Replace), 0);
    EXPECT_EQ(file.GetState(), FileState::OpenReadWrite);
    EXPECT_EQ(file.Create(IfFileExists::Replace), kFileAlreadyThere);
    EXPECT_EQ(file.Delete(), kFileIsOpen);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), kFileClosed);
    EXPECT_EQ(Content("old.TXT"), "");

    EXPECT_EQ(file.Delete(), 0);
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.Delete(), kFileAbsent);
    EXPECT_EQ(file.Open(FileOpenMode::Read), kFileAbsent);
    EXPECT_EQ(file.GetSize(), -1);

    std::filesystem::create_directory(std::filesystem::path(folder_) / "folder.txt");
    Win32File folder(Windows("folder.txt"));
    EXPECT_FALSE(folder.Exists());
    EXPECT_EQ(folder.GetState(), FileState::OtherKind);
}

TEST_F(FileLayer, ReadsAndWritesReportShortfallsAndModes) {
    Put("data.txt", std::string(140, 'x'));
    Win32File file(Windows("data.txt"));
    EXPECT_EQ(file.GetSize(), 140);
    char buffer[100];
    int32_t count = 100;
    EXPECT_EQ(file.Read(buffer, count), kFileClosed);
    EXPECT_EQ(file.GetPosition(), -1);

    ASSERT_EQ(file.Open(FileOpenMode::Read), 0);
    EXPECT_EQ(file.Open(FileOpenMode::Read), kFileIsOpen);
    EXPECT_EQ(file.SetPosition(100), 0);
    EXPECT_EQ(file.Read(buffer, count), kFileEnd);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(file.GetPosition(), 140);
    EXPECT_EQ(file.SkipBy(-40), 0);
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_EQ(file.Write("y", 1), kFileNotWritable);
    EXPECT_EQ(file.SetSize(10), kFileNotWritable);
    EXPECT_EQ(file.Close(), 0);

    EXPECT_EQ(file.Open(static_cast<FileOpenMode>(5)), kFileNotOpened);
    ASSERT_EQ(file.Open(FileOpenMode::Any), 0);
    EXPECT_EQ(file.GetState(), FileState::OpenSharedWrite);
    EXPECT_EQ(file.SetSize(10), 0);
    EXPECT_EQ(file.SetPosition(10), 0);
    EXPECT_EQ(file.Write("yz", 2), 0);
    EXPECT_EQ(file.GetSize(), 12);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(Content("data.txt"), "xxxxxxxxxxyz");
}

TEST_F(FileLayer, CopiesKeepTheTypeAndFailOnAnyError) {
    const std::string contents(70000, 'c');
    Put("source.txt", contents);
    Win32File source(Windows("source.txt"));
    EXPECT_EQ(source.CopyToNamed("copy", IfFileExists::Fail), 0);
    EXPECT_EQ(Content("copy.TXT"), contents);
    EXPECT_EQ(source.CopyToNamed("copy", IfFileExists::Fail), kFileAlreadyThere);

    Put("other.rpt", "old");
    Win32File target(Windows("other.rpt"));
    EXPECT_EQ(source.CopyTo(target, IfFileExists::Replace), 0);
    EXPECT_EQ(Content("other.TXT"), contents);
    EXPECT_EQ(Content("other.rpt"), "old");
    EXPECT_EQ(source.CopyFrom(target, IfFileExists::Replace), kFileNotAvailable);
    EXPECT_EQ(source.GetState(), FileState::Closed);

    Win32File absent(Windows("absent.txt"));
    EXPECT_EQ(absent.CopyToNamed("anything", IfFileExists::Replace), kFileAbsent);

    for (const auto kinds : {test::FileOperations::Reads, test::FileOperations::Writes}) {
        test::FaultyFileSystem disk;
        disk.FailNth(2, kinds);
        EXPECT_NE(source.CopyToNamed("failed", IfFileExists::Replace), 0);
        EXPECT_TRUE(disk.HasFailed());
    }
}

TEST_F(FileLayer, FoldersAreMadeListedAndEntered) {
    DirectoryScan folder(Windows("box"));
    EXPECT_EQ(folder.GetPath(), "box\\");
    EXPECT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.List(nullptr, ListedKinds::FilesAndFolders), nullptr);
    EXPECT_EQ(folder.DeleteFolder(), kFileAbsent);
    EXPECT_EQ(folder.CreateFolder(IfFileExists::Fail), 0);
    EXPECT_TRUE(folder.IsEmpty());
    EXPECT_EQ(folder.CreateFolder(IfFileExists::Fail), kFileAlreadyThere);

    Put("box/.hidden", "");
    EXPECT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.DeleteFolder(), kFolderNotEmpty);
    EXPECT_EQ(folder.CreateFolder(IfFileExists::Replace), kFolderNotEmpty);
    Put("box/a.txt", "");
    Put("box/b.rpt", "");
    Put("box/c", "");
    Put("box/inner/d.txt", "");

    using Names = std::vector<std::string>;
    LongArray reports;
    reports.AppendLong(static_cast<int32_t>("KZSE"_code));
    const struct {
        const LongArray* filter;
        ListedKinds kinds;
        Names expected;
    } listings[] = {
        {nullptr, ListedKinds::FilesAndFolders, {"a.txt", "b.rpt", "c", "inner"}},
        {nullptr, ListedKinds::Files, {"a.txt", "b.rpt", "c"}},
        {nullptr, ListedKinds::Folders, {"inner"}},
        {&reports, ListedKinds::FilesAndFolders, {"b.rpt", "inner"}},
    };
    for (const auto& [filter, kinds, expected] : listings) {
        auto names = test::Texts(folder.List(filter, kinds), TextEncoding::Windows);
        ASSERT_TRUE(names);
        std::sort(names->begin(), names->end());
        EXPECT_EQ(*names, expected) << static_cast<int>(kinds);
    }

    DirectoryScan inner(Windows("box\\inner"));
    EXPECT_EQ(inner.LeaveFolder(), -1);
    ASSERT_EQ(inner.EnterFolder(), 0);
    EXPECT_TRUE(Win32File(Windows("d.txt")).Exists());
    EXPECT_EQ(inner.LeaveFolder(), 0);
    EXPECT_FALSE(Win32File(Windows("d.txt")).Exists());
    EXPECT_TRUE(Win32File(Windows("box\\inner\\d.txt")).Exists());
    EXPECT_EQ(DirectoryScan(Windows("nowhere")).EnterFolder(), -1);

    DirectoryScan empty(Windows("empty\\"));
    ASSERT_EQ(empty.CreateFolder(IfFileExists::Fail), 0);
    EXPECT_EQ(empty.DeleteFolder(), 0);
    EXPECT_FALSE(empty.Exists());
}

TEST_F(FileLayer, StreamsReadThroughTheirBufferAndStopAtTheEnd) {
    std::string contents;
    for (int i = 0; i < 100; ++i) contents += static_cast<char>('a' + i % 26);
    Put("hundred.txt", contents);
    Win32File file(Windows("hundred.txt"));
    FileStream stream(&file);
    ASSERT_EQ(stream.OpenRead(), 0);
    EXPECT_EQ(file.GetState(), FileState::OpenRead);
    EXPECT_EQ(stream.GetLength(), 100);
    char bytes[20] = {};
    int32_t count = 10;
    EXPECT_EQ(stream.Read(bytes, count), 0);
    EXPECT_EQ(std::string_view(bytes, 10), contents.substr(0, 10));
    EXPECT_EQ(stream.SetPosition(95), 0);
    EXPECT_EQ(stream.Read(bytes, count), kEndOfStream);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(std::string_view(bytes, 5), contents.substr(95));
    count = 1;
    EXPECT_EQ(stream.Read(bytes, count), kEndOfStream);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stream.GetPosition(), 100);
    EXPECT_EQ(stream.SetPosition(101), kEndOfStream);
    EXPECT_EQ(stream.SetPosition(40), 0);
    count = 20;
    EXPECT_EQ(stream.Read(bytes, count), 0);
    EXPECT_EQ(std::string_view(bytes, 20), contents.substr(40, 20));
    EXPECT_EQ(stream.Write("x", 1), kStreamNotOpenForWriting);
    EXPECT_EQ(stream.CloseRead(), 0);
    EXPECT_EQ(file.GetState(), FileState::Closed);

    // Opened on an empty file, the stream has no buffer; what is added later is still read.
    Put("grown.txt", "");
    Win32File grown(Windows("grown.txt"));
    FileStream late(&grown);
    ASSERT_EQ(late.OpenRead(), 0);
    std::ofstream(host::JoinPath(folder_, "grown.txt"), std::ios::app) << "late";
    count = 4;
    EXPECT_EQ(late.Read(bytes, count), 0);
    EXPECT_EQ(std::string_view(bytes, count), "late");
    EXPECT_EQ(late.CloseRead(), 0);

    EXPECT_EQ(FileStream(nullptr).OpenRead(), kStreamWithoutStorage);
    Win32File absent(Windows("absent.txt"));
    EXPECT_EQ(FileStream(&absent).OpenRead(), kStreamFileNotOpened);
}

TEST_F(FileLayer, WritingStreamsHoldBytesBackUntilTheyMustGo) {
    Put("out.txt", std::string(100, '.'));
    Win32File file(Windows("out.txt"));
    {
        FileStream writer(&file);
        ASSERT_EQ(writer.OpenWrite(), 0);
        EXPECT_EQ(FileStream(&file).OpenWrite(), kStreamAlreadyOpen);
        EXPECT_EQ(writer.Write("0123456789", 10), 0);
        EXPECT_EQ(Content("out.txt").substr(0, 10), std::string(10, '.'));
        EXPECT_EQ(file.GetSize(), 100);

        // Another reader of the file sees what the writer holds back.
        FileStream reader(&file);
        ASSERT_EQ(reader.OpenRead(), 0);
        char bytes[10] = {};
        int32_t count = 10;
        EXPECT_EQ(reader.Read(bytes, count), 0);
        EXPECT_EQ(std::string_view(bytes, 10), "0123456789");
        EXPECT_EQ(reader.CloseRead(), 0);
        EXPECT_EQ(writer.CloseWrite(Truncate::Yes), 0);
    }
    EXPECT_EQ(Content("out.txt"), "0123456789");
    EXPECT_EQ(file.GetState(), FileState::Closed);
    EXPECT_EQ(file.GetAttachedStream(), nullptr);

    const std::string large(70000, 'L');
    FileStream writer(&file);
    writer.SetBufferSize(FileStream::kDefaultBufferSize);
    ASSERT_EQ(writer.OpenWrite(), 0);
    EXPECT_EQ(writer.SetPosition(5), 0);
    EXPECT_EQ(writer.Write(large.data(), static_cast<int32_t>(large.size())), 0);
    EXPECT_TRUE(Content("out.txt") == "01234" + large);
    EXPECT_EQ(writer.SetPosition(70010), 0);
    EXPECT_EQ(writer.GetLength(), 70010);
    EXPECT_EQ(writer.Write("end", 3), 0);
    EXPECT_EQ(writer.CloseWrite(Truncate::No), 0);
    EXPECT_TRUE(Content("out.txt") == "01234" + large + std::string(5, '\0') + "end");

    file.SetFileType("KZSE"_code);
    Put("kept.rpt", std::string(100, '.'));
    Win32File kept(Windows("kept.rpt"));
    FileStream overwrite(&kept);
    ASSERT_EQ(overwrite.OpenWrite(), 0);
    EXPECT_EQ(overwrite.Write("abc", 3), 0);
    EXPECT_EQ(overwrite.CloseWrite(Truncate::No), 0);
    EXPECT_EQ(Content("kept.rpt"), "abc" + std::string(97, '.'));

    // Going back to fill in a header and then cutting keeps the body written after it.
    FileStream rewrite(&kept);
    ASSERT_EQ(rewrite.OpenWrite(), 0);
    EXPECT_EQ(rewrite.Write("head:body", 9), 0);
    EXPECT_EQ(rewrite.SetPosition(0), 0);
    EXPECT_EQ(rewrite.Write("HEAD", 4), 0);
    EXPECT_EQ(rewrite.CloseWrite(Truncate::Yes), 0);
    EXPECT_EQ(Content("kept.rpt"), "HEAD:body");

    ASSERT_EQ(kept.Open(FileOpenMode::Read), 0);
    EXPECT_EQ(FileStream(&kept).OpenWrite(), kStreamFileReadOnly);
}

}  // namespace
}  // namespace kz
