// Chart documents in files: replaced only by a whole write, read only when whole.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/document/document_files.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/objects/object_stream.h"
#include "chart_samples.h"
#include "support/faulty_file_system.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

// Saves sample documents into a scratch folder with SaveDocumentAs, opens them again with
// OpenDocumentFile, and checks both the documents in memory and the bytes on disk. FileBytes and
// ReplaceWholeFile go round the document code, so a test can look at a file or plant old or
// truncated contents whatever state a save left. Each test has its own file name and does not rely
// on another's file.
std::string PathOf(const char* name) {
    return (kz::test::ScratchFolder() / name).string();
}

ByteVector FileBytes(const std::string& path) {
    return host::ReadWholeFile(path).value;
}

TEST(DocumentFiles, SavedAndOpenedAgain) {
    const std::string path = PathOf("Sales.KCT");
    ChartDocument saved;
    test::FillSampleDocument(saved);
    // Flags of the moment do not survive a save, so they are dropped here first; otherwise the
    // lists compared below would differ.
    test::DropMomentaryFlags(saved.objectList);
    saved.modified = 1;
    ASSERT_EQ(SaveDocumentAs(saved, TitleChange::Keep, path), kNoError);
    EXPECT_EQ(saved.fileName, "Sales.KCT");
    EXPECT_EQ(saved.modified, 0);

    ChartDocument opened;
    ASSERT_EQ(OpenDocumentFile(opened, TitleChange::Keep, FileAfterOpen::KeepOpen, path), kNoError);
    EXPECT_TRUE(ObjectListsEqual(opened.objectList, saved.objectList));
    EXPECT_EQ(opened.fileName, "Sales.KCT");
}

// Every write, sync and rename of the save can fail in turn: the file then holds one of the two
// documents whole, and the old one unless the new one was already in its place.
TEST(DocumentFiles, AFailedSaveLeavesTheOldFileWhole) {
    const std::string path = PathOf("Kept.KCT");
    ChartDocument before;
    test::FillSampleDocument(before);
    ASSERT_EQ(SaveDocumentAs(before, TitleChange::Keep, path), kNoError);
    const ByteVector old = FileBytes(path);

    ChartDocument after;
    test::FillSampleDocument(after);
    after.settings.gridStep = 999;
    const ByteVector replacement = WriteDocument(after).value;
    bool keptOld = false;
    // Ends at the first save that meets no fault. If a save made three changes, rounds 1 to 3
    // would each fail at a different one and round 4 would leave the new file for the final read.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        bool failed = false;
        {
            // The inner block ends the faulty disk's life before the file is read and put back
            // below.
            kz::test::FaultyFileSystem disk;
            disk.FailNth(nth, kz::test::FileOperations::Changes);
            const ResultCode result = SaveDocumentAs(after, TitleChange::Keep, path);
            failed = disk.HasFailed();
            EXPECT_EQ(result != kNoError, failed);
        }
        if (!failed) break;
        const ByteVector now = FileBytes(path);
        EXPECT_TRUE(now == old || now == replacement);
        keptOld = keptOld || now == old;
        // A fault after the replacement leaves the new document in place; without the old bytes
        // back, the next round could not show which one its save kept.
        ASSERT_EQ(host::ReplaceWholeFile(path, old), kNoError);
    }
    // Fails if no round met a fault, or if each fault came only after the old file was gone.
    EXPECT_TRUE(keptOld);
    ChartDocument reread;
    ASSERT_EQ(OpenDocumentFile(reread, TitleChange::Keep, FileAfterOpen::KeepOpen, path), kNoError);
    EXPECT_EQ(reread.settings.gridStep, 999);
}

TEST(DocumentFiles, AShortFileEndsAtTheEndOfFileAndChangesNothing) {
    const std::string path = PathOf("Short.KCT");
    ChartDocument saved;
    test::FillSampleDocument(saved);
    ASSERT_EQ(SaveDocumentAs(saved, TitleChange::Keep, path), kNoError);
    ByteVector bytes = FileBytes(path);
    bytes.resize(bytes.size() / 2);
    ASSERT_EQ(host::ReplaceWholeFile(path, bytes), kNoError);

    // Filled and named beforehand, so that a partly applied read would show in the object count or
    // the name.
    ChartDocument open;
    test::FillSampleDocument(open);
    open.fileName = "Earlier.KCT";
    EXPECT_EQ(OpenDocumentFile(open, TitleChange::Keep, FileAfterOpen::KeepOpen, path), kEndOfFile);
    EXPECT_EQ(open.objectList.Count(), 6);
    EXPECT_EQ(open.fileName, "Earlier.KCT");
}

}  // namespace
}  // namespace kz::chart
