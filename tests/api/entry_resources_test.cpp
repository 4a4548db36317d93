// The resource selectors, on the structure's own resource file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "api/entry_test_block.h"
#include "db/files/structure_file.h"
#include "forms/runtime/form_application.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "print/print_job.h"
#include "shell/resources/res_file.h"

namespace kz::test {
namespace {

// Calls the resource selectors through a zeroed parameter block and checks what comes back in it
// as well as what is left behind: the current resource file, the count of open files and the files
// on disk. Most calls name the file in the block's table, the type in number1 and the id in
// number2, which the fixture's helper fills in. The fixture first compiles and opens a small
// application, so that StructureResourceFile stands for a real file that resources can be added
// to. References and handles that a test opens or makes are mostly given back before it ends, as
// the open counts would otherwise differ.
constexpr FourCharCode kType = "PKGd"_code;

class EntryResources : public FormApplicationTest {
protected:
    // One table with one field is enough here, since the tests need an open structure file and not
    // its contents.
    void SetUp() override {
        WriteApplication(
            {{"application.yaml",
              "tables:\n  - name: People\n    fields:\n      - {name: Name, type: alpha}\n"}});
        // An empty string means success. A fatal failure in SetUp keeps the test body from
        // running, so no test starts without the structure's file.
        ASSERT_EQ(CompileAndOpen(), "");
    }

    // The id stays 0 where the call is to give one back, or where it goes by something else, such
    // as a name or a handle.
    static Block OnType(ResourceId id = 0) {
        Block block;
        block->table = StructureResourceFile;
        block->number1 = static_cast<int32_t>(kType);
        block->number2 = id;
        return block;
    }
};

TEST_F(EntryResources, APackageKeepsResourcesOfItsOwnInTheStructure) {
    // Noted before the first call: a selector may work in another file but has to leave the
    // current one as it was.
    const ResFileRef current = ResFileGetCurrent();
    Block add = OnType();
    add->flag1 = 1;
    add.SetName("Settings");
    // Six bytes without a terminator. The same 6 has to come back as the handle's size and later
    // as number3 of the resource's info.
    add->reference = Ref32<void>(static_cast<void*>(toolbox::CopyPointerToHandle("abcdef", 6)));
    EXPECT_EQ(add.Call(KZEpAddResource), 0);
    // The block went in with id 0, so a positive number here was chosen by the call.
    const ResourceId id = static_cast<ResourceId>(add->number2);
    EXPECT_GT(id, 0);
    EXPECT_EQ(ResFileGetCurrent(), current);

    // The type is this test's own, so the resource just added is the only one counted. The block
    // is used again after the removal.
    Block count = OnType();
    EXPECT_EQ(count.Call(KZEpCountResources), 0);
    EXPECT_EQ(count->number3, 1);
    Block get = OnType(id);
    EXPECT_EQ(get.Call(KZEpGetResource), 0);
    const Handle resource = LiveHandleFromValue(get->reference.Value());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(resource), 6);
    // This block carries no id and no name, only the handle, so the id, name and size checked
    // below must have been written by the call.
    Block info = OnType();
    info->reference = get->reference;
    EXPECT_EQ(info.Call(KZEpGetResourceInfo), 0);
    EXPECT_EQ(info->number2, id);
    EXPECT_EQ(info.Name(), "Settings");
    EXPECT_EQ(info->number3, 6);

    Block ids = OnType();
    EXPECT_EQ(ids.Call(KZEpGetResourceIds), 0);
    const Handle list = LiveHandleFromValue(ids->reference.Value());
    ASSERT_NE(list, nullptr);
    // One resource gives a list of exactly one id, with no count in front of it.
    EXPECT_EQ(toolbox::GetHandleSize(list), int32_t(sizeof(ResourceId)));
    toolbox::DisposeHandle(list);

    // Listed with its name, and got again without its data.
    Block named = OnType();
    EXPECT_EQ(named.Call(KZEpGetResourceList), 0);
    const Handle entries = LiveHandleFromValue(named->reference.Value());
    ASSERT_NE(entries, nullptr);
    // A fatal check, because the next line reads the handle's contents as one whole entry.
    ASSERT_EQ(toolbox::GetHandleSize(entries), int32_t(sizeof(KZResourceListEntry)));
    const auto* entry = reinterpret_cast<const KZResourceListEntry*>(*entries);
    EXPECT_EQ(entry->id, id);
    // The name starts with its length byte: name[0] is 8 for "Settings" and the characters begin
    // at name + 1. The entry points into the handle, so it is read before the handle is disposed
    // of.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(entry->name + 1), entry->name[0]),
              "Settings");
    toolbox::DisposeHandle(entries);
    // Written to the file before the handle is detached and freed, so that the next call has to
    // find the resource again in the file and not in memory.
    ASSERT_EQ(ResFileUpdateFile(StructureResourceFile), kNoError);
    ResFileDetachResource(resource);
    toolbox::DisposeHandle(resource);
    Block unloaded = OnType(id);
    EXPECT_EQ(unloaded.Call(KZEpGetUnloadedResource), 0);
    const Handle empty = LiveHandleFromValue(unloaded->reference.Value());
    ASSERT_NE(empty, nullptr);
    // Six bytes are stored, yet the handle is empty: it stands for the resource without its data
    // having been read.
    EXPECT_EQ(toolbox::GetHandleSize(empty), 0);
    // Loading has to be on for the calls that follow, whatever the get without data did with it.
    EXPECT_TRUE(ResFileSetLoad(true));

    // Removed by its name.
    Block remove = OnType(0);
    // With id 0 the name decides which resource goes, and the id found for it comes back in
    // number2.
    remove.SetName("Settings");
    EXPECT_EQ(remove.Call(KZEpRemoveResource), 0);
    EXPECT_EQ(remove->number2, id);
    // The block from the first count still holds 1 in number3, so the 0 below is the call's own
    // answer.
    EXPECT_EQ(count.Call(KZEpCountResources), 0);
    EXPECT_EQ(count->number3, 0);
}

TEST_F(EntryResources, APackageOpensAFileOfItsOwnOnlyWithItsCompanion) {
    // Both files are made alike and closed again; the companion made after the loop is the one
    // difference between them.
    for (const char* name : {"Pack.KZR", "Lone.KZR"}) {
        const ResFileRef made = ResFileCreate(name, 0, "KZ06"_code, "PKGf"_code);
        ASSERT_NE(made, kNoResFile);
        ASSERT_EQ(ResFileCloseFile(made), kNoError);
    }
    toolbox::CreateResourceFile("Pack.RSR");
    const ResFileRef current = ResFileGetCurrent();
    // Counted after the preparations, so that it measures just what the calls under test leave
    // open.
    const int open = ResFileOpenCount();
    // Gives the result, the package's own file from table and its companion from field, in that
    // order.
    const auto openFile = [](const char* path) {
        Block block;
        // The reference holds a plain pointer to the path here, not a handle. The cast away from
        // const is needed because the block's reference is to a void that may be changed.
        block->reference = Ref32<void>(static_cast<void*>(const_cast<char*>(path)));
        block->flag1 = 3;  // reading and writing
        const int16_t result = block.Call(KZEpOpenResourceFile);
        return std::tuple(result, block->table, block->field);
    };
    const auto [result, own, companion] = openFile("Pack.KZR");
    EXPECT_EQ(result, 0);
    ASSERT_GT(own, 0);
    EXPECT_NE(companion, kNoResourceFile);
    EXPECT_EQ(ResFileGetCurrent(), current);
    // Given back through the selector that a package would use, so that the open count can return
    // to its starting value below.
    Block close;
    close->table = own;
    EXPECT_EQ(close.Call(KZEpCloseResourceFile), 0);
    toolbox::CloseResourceFile(companion);

    const auto [lone, loneOwn, loneCompanion] = openFile("Lone.KZR");
    EXPECT_NE(lone, 0);
    // When the call fails both references are -1, so a package cannot take an old value for an
    // open file.
    EXPECT_EQ(loneOwn, -1);
    EXPECT_EQ(loneCompanion, -1);
    // Lone.KZR itself exists, so it is the missing companion that makes the call fail. If the file
    // stayed open after that, the count would be one higher.
    EXPECT_EQ(ResFileOpenCount(), open) << "nothing stays open";
    EXPECT_NE(std::get<0>(openFile("Absent.KZR")), 0);
    EXPECT_EQ(ResFileOpenCount(), open);
}

// A package makes a file of its own, with an empty structure that it can then build, and the
// companion beside it; a file that is there already, or one whose companion cannot be made, leaves
// nothing new behind.
TEST_F(EntryResources, APackageMakesAFileOfItsOwnWithItsCompanion) {
    const ResFileRef current = ResFileGetCurrent();
    // The structure's kind of file and the toolbox's kind each have a current file of their own,
    // and making a pair must change neither.
    const ResourceFileRef currentCompanion = toolbox::CurrentResourceFile();
    const int open = ResFileOpenCount();
    const auto create = [](const char* path) {
        Block block;
        block->reference = Ref32<void>(static_cast<void*>(const_cast<char*>(path)));
        const int16_t result = block.Call(KZEpCreateResourceFile);
        return std::tuple(result, block->table, block->field);
    };
    const auto [result, own, companion] = create("Made.KZB");
    ASSERT_EQ(result, 0);
    ASSERT_GT(own, 0);
    ASSERT_NE(companion, kNoResourceFile);
    EXPECT_EQ(ResFileGetCurrent(), current);
    EXPECT_EQ(toolbox::CurrentResourceFile(), currentCompanion);
    // The block's table field goes in as the file's reference and comes back as the number of the
    // new table, which is 1 because the file's structure was empty.
    Block table;
    table->table = own;
    table.SetName("Notes");
    EXPECT_EQ(table.Call(KZEpStructAddTable), 0);
    EXPECT_EQ(table->table, 1);
    EXPECT_EQ(ResFileCloseFile(own), kNoError);
    toolbox::CloseResourceFile(companion);
    // The companion has the name of the package's file with the ending changed, Made.KZB giving
    // Made.RSR.
    EXPECT_TRUE(std::filesystem::exists(HostPath("Made.RSR")));

    EXPECT_EQ(std::get<0>(create("Made.KZB")), kFileExists);
    // Asked a second time on purpose: had the first refusal removed the file, this call would make
    // it anew and give a reference instead of -1.
    EXPECT_EQ(std::get<1>(create("Made.KZB")), -1);
    // A folder that already has the companion's name keeps a file of that name from being made,
    // while Blocked.KZB itself could be.
    std::filesystem::create_directory(HostPath("Blocked.RSR"));
    const auto [blocked, blockedOwn, blockedCompanion] = create("Blocked.KZB");
    EXPECT_NE(blocked, 0);
    EXPECT_EQ(blockedOwn, -1);
    EXPECT_EQ(blockedCompanion, -1);
    EXPECT_FALSE(std::filesystem::exists(HostPath("Blocked.KZB")));
    EXPECT_EQ(ResFileOpenCount(), open);

    // The engine keeps no resource file of this format to lend.
    Block engine;
    engine->flag1 = 1;
    // A value left in number1, to show that the failing call sets it to 0.
    engine->number1 = 5;
    EXPECT_EQ(engine.Call(KZEpOpenEngineResourceFile), kResFileNotOpen);
    EXPECT_EQ(engine->number1, 0);
    // The same block with the flag off succeeds, so the result of the failed call is overwritten
    // too.
    engine->flag1 = 0;
    EXPECT_EQ(engine.Call(KZEpOpenEngineResourceFile), 0);
}

TEST_F(EntryResources, ThePrinterFileIsTheOneThatWasCurrentWhenPrintingBegan) {
    Block before;
    EXPECT_EQ(before.Call(KZEpGetPrinterResourceFile), 0);
    EXPECT_EQ(before->number4, kNoResourceFile);
    toolbox::CreateResourceFile("Printing.RSR");
    // The file opened last is the current one, so this is what OpenPrinting finds when it starts.
    const ResourceFileRef printing = toolbox::OpenResourceFile("Printing.RSR");
    ASSERT_NE(printing, kNoResourceFile);
    // A fatal check inside the lambda leaves only the lambda, not the test.
    RunInProcess([&] {
        ASSERT_EQ(OpenPrinting(), kNoError);
        // Closed before the question is asked: the answer is the reference noted when printing
        // began, and not whatever file is current now.
        toolbox::CloseResourceFile(printing);
        Block block;
        EXPECT_EQ(block.Call(KZEpGetPrinterResourceFile), 0);
        EXPECT_EQ(block->number4, printing);
        ClosePrintSession();
        Block after;
        EXPECT_EQ(after.Call(KZEpGetPrinterResourceFile), 0);
        EXPECT_EQ(after->number4, kNoResourceFile) << "forgotten once the printer is given back";
    });
}

TEST_F(EntryResources, AFileThatIsNotOpenOrAHandleThatIsNoResourceChangesNothing) {
    const ResFileRef current = ResFileGetCurrent();
    for (const int32_t selector :
         {KZEpCountResources, KZEpAddResource, KZEpUniqueResourceId, KZEpUpdateResourceFile,
          KZEpCloseResourceFile, KZEpSwapResourceFile}) {
        Block block = OnType();
        // No open file has this reference. It and the 5 below are marks that a refused call must
        // leave in the block.
        block->table = 77;
        block->number3 = 5;
        block->reference = Ref32<void>(static_cast<void*>(toolbox::NewHandle(4)));
        // Taken from the block before the call, so that the test can free the handle whatever the
        // call does. A refused add must not have taken it over.
        const Handle data = LiveHandleFromValue(block->reference.Value());
        EXPECT_EQ(block.Call(selector), kResFileNotOpen) << selector;
        EXPECT_EQ(block->number3, 5) << selector;
        EXPECT_EQ(block->table, 77) << selector;
        toolbox::DisposeHandle(data);
    }
    // Here the file is a good one and the handle is live, so the refusal comes from the handle not
    // being a resource.
    Block plain = OnType();
    OwnedHandle notResource(toolbox::NewHandle(4));
    plain->reference = Ref32<void>(static_cast<void*>(notResource.get()));
    for (const int32_t selector : {KZEpReleaseResource, KZEpWriteResource, KZEpLockResource}) {
        EXPECT_EQ(plain.Call(selector), kResFileNotAResource) << selector;
    }
    // The structure's file is the engine's to close.
    EXPECT_EQ(OnType().Call(KZEpCloseResourceFile), kResFileNotOpen);
    EXPECT_EQ(ResFileGetCurrent(), current);
}

// The maker's settings lie in a folder of their own among the user's settings.
TEST_F(EntryResources, TheMakersFolderIsInTheSettingsFolder) {
    std::string expected = "C:" + std::filesystem::path(std::getenv("KZ_HOME")).string();
    std::replace(expected.begin(), expected.end(), '/', '\\');
    Block block;
    EXPECT_EQ(block.Call(KZEpGetMakerFolderPath), 0);
    EXPECT_EQ(block.Name(), expected + "\\TEV\\");
}

// A package finds files beside the structure by the path of its folder, in the engine's form.
TEST_F(EntryResources, TheStructuresFolderIsGivenAsAnEnginePath) {
    // The file's name is dropped and its folder kept: /tmp/t/App.KZB gives C:\tmp\t, to which the
    // closing backslash is added below.
    std::string expected = "C:" + std::filesystem::path(HostPath("App.KZB")).parent_path().string();
    std::replace(expected.begin(), expected.end(), '/', '\\');
    Block block;
    // The path comes back in the field that names are passed in, so an old name there has to be
    // replaced whole.
    block.SetName("left over");
    EXPECT_EQ(block.Call(KZEpGetStructureFolderPath), 0);
    EXPECT_EQ(block.Name(), expected + "\\");
}

}  // namespace
}  // namespace kz::test
