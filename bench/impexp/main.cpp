// Records written to and read from delimited text through the language's export and import
// commands, at the program's own settings, against the sqlite3 shell writing the same rows with
// its CSV mode and reading them back with its import command. The shell's times are those of the
// whole program, its start included. The shell writes with the program's delimiters, a tab between
// values and CR LF after each record, so that both files must hold the same bytes.
//
// The table has a longint key, an alpha name and a real amount: record i has the key i x 618031,
// the name "item" followed by i x 236069 and the amount i x 414217 + 0.25, each number taken
// modulo 1,000,000.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/benchmark.h"
#include "bench/engine_start.h"
#include "db/engine/data_file.h"
#include "db/engine/process_state.h"
#include "db/files/structure.h"
#include "language/code/tokenizer.h"
#include "language/runtime/methods.h"
#include "shell/memory/engine_heap.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/shell_services.h"

namespace kz::bench {
namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 5;

[[noreturn]] void GiveUp(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::exit(EXIT_FAILURE);
}

std::string InScratch(std::string_view name) {
    return ScratchFolder() / std::string(name);
}

// The text that a method holds for a path of the scratch folder.
std::string PathLiteral(std::string_view name) {
    return "\"" + InScratch(name) + "\"";
}

// A new data file, opened as the program opens a database: its heap made for it, at the
// program's settings.
class Database {
public:
    explicit Database(std::string_view name) {
        for (const char* name : {"Items", "Copy"}) {
            FieldArray& fields = TableFields(AppendTable(name));
            fields.Append({.name = "Key", .type = FieldType::Longint});
            fields.Append({.name = "Name", .alphaLength = 20});
            fields.Append({.name = "Amount", .type = FieldType::Real});
        }
        const std::string path = InScratch(name);
        std::filesystem::remove(path);
        AllocateEngineHeap(path);
        if (OpenDataFile(path) != kNoError) GiveUp("cannot open the data file");
        EnsureTableStates();
        NoteOnEachLine("cache " + std::to_string(DataFileCacheBytes() >> 10) + " KB");
    }
    ~Database() {
        AbandonDataFile();
        TableDirectory.clear();
        ReleaseEngineHeap();
    }
};

constexpr const char* kFill = R"~($key := 0
    $name := 0
    $amount := 0
    For ($i; 1; 100000)
        CreateRecord([Items])
        [Items]Key := $key
        [Items]Name := "item" + ConvertToText($name)
        [Items]Amount := $amount + 0.25
        SaveRecord([Items])
        $key := ($key + 618031) % 1000000
        $name := ($name + 236069) % 1000000
        $amount := ($amount + 414217) % 1000000
    EndFor
    $0 := RecordsInTable([Items]))~";

constexpr const char* kShellFill = R"~(create table items (key integer, name text, amount real);
with recursive n(i) as (select 0 union all select i + 1 from n where i < 99999)
insert into items select i * 618031 % 1000000, 'item' || (i * 236069 % 1000000),
    i * 414217 % 1000000 + 0.25 from n;
)~";

// A digest of the file's bytes (64-bit FNV-1a), equal for equal files. A file missing or empty
// ends the bench, lest two missing files agree.
uint64_t DigestOf(const std::string& path) {
    constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325;
    constexpr uint64_t kPrime = 0x100000001b3;
    std::error_code failed;
    if (std::filesystem::file_size(path, failed) == 0 || failed) GiveUp("no file at " + path);
    std::ifstream file(path, std::ios::binary);
    uint64_t digest = kOffsetBasis;
    char block[1 << 16];
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        for (std::streamsize index = 0; index < file.gcount(); ++index)
            digest = (digest ^ static_cast<uint8_t>(block[index])) * kPrime;
    }
    return digest;
}

// The file's digest is taken after the time, as the shell's is.
Run ExportOurs() {
    Run run = Timed([] {
        return static_cast<uint64_t>(RunWorkMethod("AllRecords([Items])\nExportText([Items]; " +
                                                   PathLiteral("ours.txt") + ")\n$0 := OK"));
    });
    if (run.result != 1) GiveUp("the export failed");
    run.result = DigestOf(InScratch("ours.txt"));
    return run;
}

// Into a table of a new data file, as the shell imports into a new database. The shell counts the
// rows whose amount, the last value of a line, came through, which a file read with the wrong
// delimiters would not give.
Run ImportOurs() {
    const Database fresh("Copy.KZD");
    return Timed([] {
        return static_cast<uint64_t>(RunWorkMethod("ImportText([Copy]; " + PathLiteral("ours.txt") +
                                                   ")\n$0 := RecordsInTable([Copy])"));
    });
}

Run RunShell(const std::string& database, const std::string& script,
             const std::function<uint64_t(const std::string&)>& result) {
    const ChildRun child = RunChild({"sqlite3", "-batch", "-noheader", database}, script);
    return {.seconds = child.seconds, .result = result(child.output), .peakBytes = child.peakBytes};
}

// The shell's CSV mode with the program's delimiters.
constexpr const char* kShellMode = ".mode csv\n.separator \"\\t\" \"\\r\\n\"\n";

Run ExportShell() {
    const std::string out = InScratch("shell.txt");
    return RunShell(InScratch("items.sqlite"),
                    std::string(kShellMode) + ".output " + out + "\nselect * from items;\n",
                    [&](const std::string&) { return DigestOf(out); });
}

Run ImportShell() {
    const std::string copy = InScratch("copy.sqlite");
    std::filesystem::remove(copy);
    return RunShell(copy,
                    "create table copy (key integer, name text, amount real);\n" +
                        std::string(kShellMode) + ".import " + InScratch("shell.txt") +
                        " copy\nselect count(amount) from copy;\n",
                    [](const std::string& output) {
                        return static_cast<uint64_t>(std::strtoull(output.c_str(), nullptr, 10));
                    });
}

}  // namespace
}  // namespace kz::bench

int main() {
    using namespace kz::bench;
    StartEngine();
    {
        const Database database("Items.KZD");
        if (RunWorkMethod(kFill) != kRecords) GiveUp("the records were not made");
        std::filesystem::remove(InScratch("items.sqlite"));
        RunChild({"sqlite3", "-batch", InScratch("items.sqlite")}, kShellFill);
        Compare("impexp.export", {"kz", ExportOurs}, {"shell", ExportShell}, kRounds);
    }
    Compare("impexp.import", {"kz", ImportOurs}, {"shell", ImportShell}, kRounds);
    kz::ShutDownScheduler();
}
