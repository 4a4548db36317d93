// The log selectors, as a package that restores a backup chooses the log, replays what it logged
// and reads the records that it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "api/entry_test_block.h"
#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/files/close_database.h"
#include "db/files/log/log_file.h"
#include "db/files/log/log_format.h"
#include "db/files/structure_file.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/structure_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// Table numbers follow the order in which the constructor's application.yaml lists the tables, so
// Customers is 1 and Orders is 2. Reordering that text means changing these constants.
constexpr TableNumber kCustomers = 1;
constexpr TableNumber kOrders = 2;

// Each test starts with the small shop application compiled and open, with no log chosen yet.
// Customer ids are unique, which decides the order in which the replay tests delete and change
// records.
class EntryLog : public StructureTest {
protected:
    EntryLog() {
        const std::filesystem::path source = ScratchFolder() / "shop source";
        WriteApplicationFiles({{"application.yaml", R"(tables:
  - name: Customers
    fields: [{name: Id, type: longint, unique: true}, {name: Name, type: alpha, length: 40}]
  - name: Orders
    fields:
      - {name: Customer, type: longint, relation: {table: Customers, field: Id}}
      - name: Lines
        type: subtable
        fields: [{name: Item, type: alpha}, {name: Quantity, type: integer}]
      - {name: Notes, type: text}
)"}},
                              source);
        EXPECT_EQ(CompileApplicationFolder(source, HostPath("Shop.KZB")), "");
        // Open() gives an empty optional on success, and it can only run once the line above has
        // compiled the application to Shop.KZB.
        EXPECT_EQ(Open(), std::nullopt);
    }

    // The stored form of a record, in a new handle, as a package reads it from the log.
    static Handle StoredForm(TableNumber table, RecordNumber record) {
        // One block serves both calls: the first makes the record current in the block's table,
        // and the second returns the stored form of that current record in reference. The handle
        // does not depend on the record afterwards, so tests can take it, delete the record and
        // still replay it.
        Block block;
        block->table = table;
        block->record = record;
        EXPECT_EQ(block.Call(KZEpGotoRecord), 0);
        EXPECT_EQ(block.Call(KZEpGetRecordHandle), 0);
        return static_cast<Handle>(block->reference.Get());
    }

    // Takes the length from the handle's real size, so header and handle agree. Without a handle
    // the length is 0, which suits a deletion.
    static KZLogEntryHeader Header(uint8_t operation, TableNumber table, RecordNumber record,
                                   Handle stored = nullptr) {
        return Header(operation, table, record,
                      stored != nullptr ? toolbox::GetHandleSize(stored) : 0);
    }
    // The length is given outright here, so that a test can make a header that disagrees with its
    // handle, such as 1000 or -1.
    static KZLogEntryHeader Header(uint8_t operation, TableNumber table, RecordNumber record,
                                   int32_t length) {
        // The braces zero the fields that are not set below.
        KZLogEntryHeader header{};
        header.operation = operation;
        header.table = table;
        header.record = record;
        header.length = length;
        return header;
    }

    // The selectors take the address of the header in number1, as a 32-bit slot, and the stored
    // record in reference. The caller owns the block, so it can set further inputs such as number2
    // beforehand and read the results afterwards.
    static int16_t Call(int32_t selector, KZLogEntryHeader& header, Handle stored, Block& block) {
        block->number1 = static_cast<int32_t>(KZAddressToSlot(&header));
        block->reference = Ref32<void>(static_cast<void*>(stored));
        return block.Call(selector);
    }
};

TEST_F(EntryLog, ReplayedOperationsChangeTheRecordsAsTheyWereLogged) {
    const RecordNumber ada = AddRecord(kCustomers, {1, Alpha("Ada")});
    const RecordNumber bob = AddRecord(kCustomers, {2, Alpha("Bob")});
    const RecordNumber cy = AddRecord(kCustomers, {3, Alpha("Cy")});
    const Handle bobs = StoredForm(kCustomers, bob);
    ASSERT_NE(bobs, nullptr);
    // Bob goes before the replay because Ada's record is about to take his Id 2, and two customers
    // may not share an Id. His stored form was taken above, while he still existed.
    ASSERT_EQ(DeleteRecord(kCustomers, bob), kNoError);

    RunInProcess([&] {
        // The logged change of Ada's record to the values in Bob's.
        Block change;
        // Operation 3 is a change: the header names Ada's record while the handle holds Bob's
        // values, so Id 1 becomes 2 and "Ada" becomes "Bob".
        KZLogEntryHeader modify = Header(3, kCustomers, ada, bobs);
        EXPECT_EQ(Call(KZEpApplyLogEntry, modify, bobs, change), 0);

        Block deletion;
        KZLogEntryHeader remove = Header(2, kCustomers, cy);
        EXPECT_EQ(Call(KZEpApplyLogEntry, remove, nullptr, deletion), 0);

        // Operations that the log never holds change nothing.
        for (const uint8_t unknown : {7, 8}) {
            Block nothing;
            // The header points at Ada's record, so an unknown operation that touched it would
            // show in the values checked below. The call still answers 0.
            KZLogEntryHeader header = Header(unknown, kCustomers, ada);
            EXPECT_EQ(Call(KZEpApplyLogEntry, header, nullptr, nothing), 0) << int{unknown};
        }
    });
    EXPECT_EQ(StoredValue(kCustomers, ada, 1), "2");
    EXPECT_EQ(StoredValue(kCustomers, ada, 2), "Bob");
    EXPECT_EQ(StoredValue(kCustomers, cy, 2), "-");
    ExpectSoundDataFile();
}

// A package that brings this data file up to date from another log changes it like any other
// writer: the log that is open takes each replayed change once, so the data file never gets ahead
// of its log and a crash loses none of them.
TEST_F(EntryLog, ReplayedChangesAreLoggedOnceAndSurviveACrash) {
    const RecordNumber ada = AddRecord(kCustomers, {1, Alpha("Ada")});
    const RecordNumber bob = AddRecord(kCustomers, {2, Alpha("Bob")});
    const Handle bobs = StoredForm(kCustomers, bob);
    ASSERT_NE(bobs, nullptr);
    // Deleting Bob before the log is opened keeps this deletion out of the log, and leaves his
    // record number free for the replayed addition to take again.
    ASSERT_EQ(DeleteRecord(kCustomers, bob), kNoError);
    ASSERT_EQ(OpenOrCreateLogFile("Shop.KLG"), kNoError);
    // Reads the log file from disk and strings together the operation codes of its entries, so
    // "123" means one addition, one deletion and one change, in that order.
    const auto loggedOperations = [this] {
        std::ifstream stream(HostPath("Shop.KLG"), std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(stream), {}};
        size_t end = 0;
        std::string operations;
        for (const log_format::Entry& entry : log_format::DecodeEntries(AsBytes(file), end)) {
            operations += std::to_string(int(entry.operation));
        }
        return operations;
    };
    ASSERT_EQ(loggedOperations(), "");

    // Ada's stored form has to be taken before the replay deletes her, since the last step writes
    // it into Bob's record.
    const Handle adas = StoredForm(kCustomers, ada);
    RunInProcess([&] {
        Block addition;
        KZLogEntryHeader add = Header(1, kCustomers, bob, bobs);
        EXPECT_EQ(Call(KZEpApplyLogEntry, add, bobs, addition), 0);
        Block deletion;
        KZLogEntryHeader remove = Header(2, kCustomers, ada);
        EXPECT_EQ(Call(KZEpApplyLogEntry, remove, nullptr, deletion), 0);
        Block change;
        // Ada's deletion must come first: this change gives Bob's record her Id 1, which is
        // unique.
        KZLogEntryHeader modify = Header(3, kCustomers, bob, adas);
        EXPECT_EQ(Call(KZEpApplyLogEntry, modify, adas, change), 0);
    });
    EXPECT_EQ(loggedOperations(), "123");

    // These three calls act out the crash. What is read after the next Open() must come from the
    // files on disk.
    AbandonDataFile();
    ReleaseLogFile();
    CloseDatabaseFiles();
    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(StoredValue(kCustomers, bob, 2), "Ada");
    EXPECT_EQ(StoredValue(kCustomers, ada, 2), "-");
    // The test names no log when it opens the database again, so the path shows that the log was
    // found and opened along with it.
    EXPECT_EQ(LogFilePath(), HostPath("Shop.KLG"));
    ExpectSoundDataFile();
}

TEST_F(EntryLog, AnAdditionThatGetsAnotherNumberThanItsLoggedOneSaysSo) {
    const RecordNumber ada = AddRecord(kCustomers, {1, Alpha("Ada")});
    const Handle stored = StoredForm(kCustomers, ada);
    ASSERT_EQ(DeleteRecord(kCustomers, ada), kNoError);
    Block block;
    // The header asks for record 500, but the table is empty after the deletion, so the new record
    // gets a different number.
    KZLogEntryHeader header = Header(1, kCustomers, 500, stored);
    RunInProcess([&] { EXPECT_EQ(Call(KZEpApplyLogEntry, header, stored, block), -9000); });
    Block count;
    count->table = kCustomers;
    EXPECT_EQ(count.Call(KZEpRecordsInSelection), 0);
    // Ada was deleted before the call, so the one customer counted is the replayed one: -9000
    // reports the differing number, and the record is added all the same.
    EXPECT_EQ(count->number1, 1);
    ExpectSoundDataFile();
}

TEST_F(EntryLog, BadHeadersAndHandlesChangeNothing) {
    const RecordNumber ada = AddRecord(kCustomers, {1, Alpha("Ada")});
    const Handle stored = StoredForm(kCustomers, ada);
    // A genuine handle of 12 zero bytes: it passes as a handle with a matching length, so only its
    // content can be refused.
    const Handle garbage = toolbox::NewHandleClear(12);
    uint8_t notAHandle[16] = {};
    const struct {
        const char* what;
        KZLogEntryHeader header;
        Handle handle;
        int16_t result;
    } cases[] = {
        {"a table that does not exist", Header(3, 9, ada, stored), stored, KZResultBadTable},
        {"a length past the handle", Header(3, kCustomers, ada, 1000), stored, kBadParameter},
        {"a negative length", Header(3, kCustomers, ada, -1), stored, kBadParameter},
        {"no handle", Header(3, kCustomers, ada, stored), nullptr, kBadParameter},
        {"a handle the engine did not give", Header(3, kCustomers, ada, stored),
         reinterpret_cast<Handle>(notAHandle), kBadParameter},
        {"bytes that are no record", Header(3, kCustomers, ada, garbage), garbage, kBadParameter},
    };
    // The case is copied because Call takes the header by a reference that is not const.
    for (auto c : cases) {
        RunInProcess([&] {
            Block block;
            EXPECT_EQ(Call(KZEpApplyLogEntry, c.header, c.handle, block), c.result) << c.what;
        });
        EXPECT_EQ(StoredValue(kCustomers, ada, 2), "Ada") << c.what;
    }
    Block nowhere;
    // An address of 0 stands for no header at all, which is refused before any record is involved.
    nowhere->number1 = 0;
    EXPECT_EQ(nowhere.Call(KZEpApplyLogEntry), kBadParameter);
    // Refused, both handles are still the package's.
    EXPECT_EQ(KZGetHandleSize(KZAddressToSlot(garbage)), 12);
    toolbox::DisposeHandle(stored);
    toolbox::DisposeHandle(garbage);
}

TEST_F(EntryLog, TheFieldsOfALoggedRecordAreReadAsText) {
    ASSERT_NE(AddRecord(kCustomers, {7, Alpha("Ada")}), kNoRecord);
    constexpr std::string_view kNote = "Late";
    // The values go in field order: customer Id 7, nothing for the Lines subtable, then the note,
    // which makes Notes field 3.
    const RecordNumber order = AddRecord(
        kOrders, {7, std::monostate{},
                  ByteSpan(reinterpret_cast<const uint8_t*>(kNote.data()), kNote.size())});
    // Record numbers start at 0, so this is the customer added above.
    const Handle customer = StoredForm(kCustomers, 0);
    const Handle orders = StoredForm(kOrders, order);
    const struct {
        int32_t selector;
        TableNumber table;
        Handle stored;
        int32_t field;
        int16_t result;
        const char* alpha;
        int32_t type;
    } cases[] = {
        {KZEpGetLogFieldText, kCustomers, customer, 1, 0, "7", -1},
        {KZEpGetLogFieldText, kCustomers, customer, 2, 0, "Ada", -1},
        {KZEpGetLogFieldTextByStructure, kCustomers, customer, 2, 0, "Ada", -1},
        {KZEpGetLogFieldType, kCustomers, customer, 1, 0, "", KZFieldLongint},
        {KZEpGetLogFieldType, kOrders, orders, 3, 0, "", KZFieldText},
        {KZEpGetLogFieldText, kCustomers, customer, 3, KZResultBadField, "", -1},
        {KZEpGetLogFieldTextByStructure, kCustomers, customer, 3, KZResultBadField, "", -1},
    };
    for (const auto& c : cases) {
        Block block;
        // The stale text and the -1 show what each call writes. Reading a text leaves number3 at
        // -1, reading a type empties the alpha, and a bad field also empties the alpha but leaves
        // number3 alone.
        block.SetAlpha("stale");
        block->number2 = c.field;
        block->number3 = -1;
        KZLogEntryHeader header = Header(1, c.table, 0, c.stored);
        EXPECT_EQ(Call(c.selector, header, c.stored, block), c.result) << c.selector << c.field;
        EXPECT_EQ(block.Alpha(), c.alpha) << c.selector << c.field;
        EXPECT_EQ(block->number3, c.type) << c.selector << c.field;
    }

    // A text comes in a new handle of the package's; the logged one stays the package's too.
    Block text;
    // number2 selects the field, here Notes. A text field answers through valueHandle and
    // valueSize instead of the alpha.
    text->number2 = 3;
    KZLogEntryHeader header = Header(1, kOrders, order, orders);
    EXPECT_EQ(Call(KZEpGetLogFieldText, header, orders, text), 0);
    const auto copy = static_cast<Handle>(text->valueHandle.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(text->valueSize, 4);
    // The view is given its length of 4 explicitly, because the bytes are counted by valueSize and
    // need no terminator.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(*copy), 4), "Late");
    EXPECT_EQ(KZGetHandleSize(KZAddressToSlot(orders)), header.length);
    toolbox::DisposeHandle(copy);
    toolbox::DisposeHandle(customer);
    toolbox::DisposeHandle(orders);
}

// The log's header as a package reads it: through the two addresses that the engine gives, or
// "-" when they lead nowhere.
std::string PublishedHeader(Ref32<void> header, Ref32<void> reference) {
    const auto* bytes = static_cast<const char*>(header.Get());
    const auto* word = static_cast<const int16_t*>(reference.Get());
    if (bytes == nullptr || word == nullptr) return "-";
    // The length of 4 keeps zero bytes in the string, so with no log open the result is four zero
    // characters followed by "/0".
    return std::string(bytes, 4) + "/" + std::to_string(*word);
}

std::string BackedUpLog;
std::string BackedUpHeader;
// Starts at -1, a value that differs from the 0 the test expects, so a callback that did not run
// would be noticed.
int BackupKind = -1;

// The backup call takes a plain function pointer, which cannot capture anything, so the results go
// into the variables above. The log's name is length-prefixed: byte 0 holds the count and the
// characters start at byte 1.
void KZ_CALL CopyLog(KZBackupEnvironment* environment) {
    BackedUpLog.assign(reinterpret_cast<const char*>(environment->logFileName + 1),
                       environment->logFileName[0]);
    BackupKind = environment->fullBackup;
    const auto* pair = static_cast<const Ref32<void>*>(environment->logState.Get());
    // The pair holds the address of the word first and that of the header second, hence the
    // swapped indexes.
    BackedUpHeader = pair != nullptr ? PublishedHeader(pair[1], pair[0]) : "-";
}

TEST_F(EntryLog, APackageReadsTheHeaderOfTheLog) {
    Block none;
    EXPECT_EQ(none.Call(KZEpGetLogHeader), 0);
    // The header's address comes back in reference and the word's in number1. Both lead somewhere
    // even with no log open, and the bytes there are zero.
    EXPECT_EQ(PublishedHeader(none->reference, Ref32<void>::FromValue(none->number1)),
              std::string(4, '\0') + "/0");

    ASSERT_EQ(OpenOrCreateLogFile("Shop.KLG"), kNoError);
    Block open;
    EXPECT_EQ(open.Call(KZEpGetLogHeader), 0);
    const auto* header = static_cast<const uint8_t*>(open->reference.Get());
    ASSERT_NE(header, nullptr);
    std::ifstream stream(HostPath("Shop.KLG"), std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(stream), {}};
    // Stops the test if the file is shorter than the 36 bytes compared next.
    ASSERT_GE(file.size(), 36u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header), 36), file.substr(0, 36));
}

TEST_F(EntryLog, ANewLogBeginsWhileThePreviousOneIsPutAsideForTheBackup) {
    Block none;
    // Preset to -1 so that the 0 below is known to be written by the call. Having no log to
    // replace is not an error.
    none->number4 = -1;
    EXPECT_EQ(none.Call(KZEpNewLogFile), 0);
    EXPECT_EQ(none->number4, 0);

    ASSERT_EQ(OpenOrCreateLogFile("Shop.KLG"), kNoError);
    // Gives the first log an entry, so it is longer than the freshly begun one it is compared
    // with.
    AddRecord(kCustomers, {1, Alpha("Ada")});
    // With an error_code, file_size does not throw for an absent file but returns the largest
    // uintmax_t, so the comparison fails instead of the test being cut short.
    const auto size = [](std::string_view name) {
        std::error_code error;
        return std::filesystem::file_size(HostPath(name), error);
    };
    const uintmax_t logged = size("Shop.KLG");
    Block rotate;
    EXPECT_EQ(rotate.Call(KZEpNewLogFile), 0);
    EXPECT_EQ(size("Shop.KLG.2"), logged);
    EXPECT_LT(size("Shop.KLG"), logged);
    EXPECT_EQ(LogFilePath(), HostPath("Shop.KLG"));
    const uintmax_t fresh = size("Shop.KLG");
    AddRecord(kCustomers, {2, Alpha("Bob")});
    EXPECT_GT(size("Shop.KLG"), fresh) << "changes go to the new log";

    // A backup of the log alone hands the package the log that was put aside.
    RunInProcess([] {
        Block backup;
        backup->reference = Ref32<void>(reinterpret_cast<void*>(&CopyLog));
        // A 1 here asks for the log alone, which the callback sees as a fullBackup of 0.
        backup->number1 = 1;
        EXPECT_EQ(backup.Call(KZEpBackupCall), 0);
    });
    EXPECT_EQ(BackupKind, 0);
    EXPECT_EQ(BackedUpLog, "Shop.KLG.2");
    std::ifstream log(HostPath("Shop.KLG"), std::ios::binary);
    std::string signature(4, '\0');
    log.read(signature.data(), 4);
    EXPECT_EQ(BackedUpHeader, signature + "/0") << "the header of the new log";
    EXPECT_LT(size("Shop.KLG"), size("Shop.KLG.2"));
    ExpectSoundDataFile();
}

TEST_F(EntryLog, APackageChoosesAnExistingLogOrANewOne) {
    const auto choose = [](int32_t selector, std::string_view name) {
        Block block;
        block.SetName(name);
        block->number1 = StructureFolder;
        return block.Call(selector);
    };
    // A failed choice leaves no log open, as the empty path after it shows.
    EXPECT_EQ(choose(KZEpOpenLogFile, "Absent.KLG"), kFileNotFound);
    EXPECT_EQ(LogFilePath(), "");
    WriteFile("Taken.KLG", "not a log");
    // Creating refuses a name that is already in use, whatever the file holds.
    EXPECT_EQ(choose(KZEpCreateLogFile, "Taken.KLG"), kFileExists);
    EXPECT_EQ(choose(KZEpCreateLogFile, std::string(41, 'L')), kBadFileName);
    EXPECT_EQ(LogFilePath(), "");

    EXPECT_EQ(choose(KZEpCreateLogFile, "Shop.KLG"), 0);
    EXPECT_EQ(LogFilePath(), HostPath("Shop.KLG"));
    // The log that is open is given up for the one chosen, which must suit the data file.
    EXPECT_EQ(choose(KZEpOpenLogFile, "Taken.KLG"), kLogDamaged);
    // Shop.KLG was created for this data file a few lines above, so it suits and can be opened
    // again after the refused choice.
    EXPECT_EQ(choose(KZEpOpenLogFile, "Shop.KLG"), 0);
    EXPECT_EQ(LogFilePath(), HostPath("Shop.KLG"));
}

}  // namespace
}  // namespace kz::test
