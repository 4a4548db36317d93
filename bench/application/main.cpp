// The work of an application's methods: records inserted, looked up by key, sorted and searched
// through the language, at the program's own settings, against the same work in Python's sqlite3
// module and in the sqlite3 shell, each with a cache of 64 MB.
//
// Each case but the first works on the file that the first has left. The table has a key and a
// name, both indexed, and an amount that is not: record i has the key i x 618031, the name "item"
// followed by i x 236069 and the amount i x 414217 + 0.25, each number taken modulo 1,000,000.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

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

constexpr int kCacheKilobytes = 64 * 1024;

struct Case {
    const char* name;
    int rounds;
    // The method Work, whose result is a number.
    const char* ours;
    // The body of a Python function of the connection `db` that answers the same number.
    const char* python;
    // SQL whose one row is that number.
    const char* shell;
};

constexpr Case kCases[] = {
    {"application.insert", 3,
     R"~($key := 0
        $name := 0
        $amount := 0
        For ($i; 1; 1000000)
            CreateRecord([Items])
            [Items]Key := $key
            [Items]Name := "item" + ConvertToText($name)
            [Items]Amount := $amount + 0.25
            SaveRecord([Items])
            $key := ($key + 618031) % 1000000
            $name := ($name + 236069) % 1000000
            $amount := ($amount + 414217) % 1000000
        EndFor
        $0 := RecordsInTable([Items]))~",
     R"~(db.execute("create table items (key integer, name text, amount real)")
    db.execute("create index items_key on items (key)")
    db.execute("create index items_name on items (name)")
    key = name = amount = 0
    for i in range(1000000):
        db.execute("insert into items values (?, ?, ?)", (key, "item" + str(name), amount + 0.25))
        key = (key + 618031) % 1000000
        name = (name + 236069) % 1000000
        amount = (amount + 414217) % 1000000
    db.commit()
    return db.execute("select count(*) from items").fetchone()[0])~",
     R"~(create table items (key integer, name text, amount real);
        create index items_key on items (key);
        create index items_name on items (name);
        with recursive n(i) as (select 0 union all select i + 1 from n where i < 999999)
        insert into items select i * 618031 % 1000000, 'item' || (i * 236069 % 1000000),
            i * 414217 % 1000000 + 0.25 from n;
        select count(*) from items;)~"},
    {"application.lookup", 5,
     R"~($sum := 0
        $key := 0
        For ($i; 1; 200000)
            Query([Items]; [Items]Key = $key)
            $sum := $sum + [Items]Amount
            $key := ($key + 732051) % 1000000
        EndFor
        $0 := $sum * 4)~",
     R"~(total = 0
    key = 0
    for i in range(200000):
        for (amount,) in db.execute("select amount from items where key = ?", (key,)):
            total += amount
        key = (key + 732051) % 1000000
    return total * 4)~",
     R"~(with recursive n(i) as (select 0 union all select i + 1 from n where i < 199999)
        select sum(amount) * 4 from n join items on key = i * 732051 % 1000000;)~"},
    // Every thousandth record of the order, weighed by its place.
    {"application.sort", 5,
     R"~(AllRecords([Items])
        OrderBy([Items]; [Items]Amount)
        $0 := 0
        For ($i; 1; 1000)
            GotoSelectedRecord([Items]; $i * 1000)
            $0 := $0 + $i * [Items]Key
        EndFor)~",
     R"~(keys = db.execute("select key from items order by amount").fetchall()
    return sum(i * keys[i * 1000 - 1][0] for i in range(1, 1001)))~",
     R"~(select sum(place / 1000 * key) from
            (select row_number() over (order by amount) as place, key from items)
        where place % 1000 = 0;)~"},
    {"application.select", 5,
     R"~(Query([Items]; [Items]Amount < 100000)
        $0 := RecordsInSelection([Items]))~",
     R"~(return len(db.execute("select rowid from items where amount < 100000").fetchall()))~",
     R"~(select count(*) from (select rowid from items where amount < 100000);)~"},
    // Each record of a selection read in turn, as a report reads it.
    {"application.report", 5,
     R"~(Query([Items]; [Items]Amount < 100000)
        $total := 0
        $letters := 0
        FirstRecord([Items])
        For ($i; 1; RecordsInSelection([Items]))
            $total := $total + [Items]Amount
            $letters := $letters + MeasureText([Items]Name)
            NextRecord([Items])
        EndFor
        $0 := $total * 4 + $letters)~",
     R"~(total = letters = 0
    for name, amount in db.execute("select name, amount from items where amount < 100000"):
        total += amount
        letters += len(name)
    return total * 4 + letters)~",
     R"~(select sum(amount) * 4 + sum(length(name)) from items where amount < 100000;)~"},
};

constexpr const char* kPythonFrame = R"~(import sqlite3, sys, time
def work(db):
    %s
db = sqlite3.connect(sys.argv[1])
db.execute("pragma journal_mode = wal")
db.execute("pragma synchronous = normal")
db.execute("pragma cache_size = -%d")
start = time.perf_counter()
result = work(db)
seconds = time.perf_counter() - start
db.close()
print(seconds, int(result))
)~";

[[noreturn]] void GiveUp(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::exit(EXIT_FAILURE);
}

std::string OurDataPath() {
    return ScratchFolder() / "Items.KZD";
}

std::string PeerDataPath(std::string_view peer) {
    return ScratchFolder() / (std::string(peer) + ".sqlite");
}

// Opened as the program opens a database: its heap made for it, at the program's settings.
class Database {
public:
    Database() {
        FieldArray& fields = TableFields(AppendTable("Items"));
        fields.Append({.name = "Key", .type = FieldType::Longint, .attributes = kFieldIndexed});
        fields.Append({.name = "Name", .alphaLength = 20, .attributes = kFieldIndexed});
        fields.Append({.name = "Amount", .type = FieldType::Real});
        AllocateEngineHeap(OurDataPath());
        if (OpenDataFile(OurDataPath()) != kNoError) GiveUp("cannot open the data file");
        EnsureTableStates();
        NoteOnEachLine("cache " + std::to_string(DataFileCacheBytes() >> 10) + " KB");
    }
    ~Database() {
        AbandonDataFile();
        TableDirectory.clear();
        ReleaseEngineHeap();
    }
};

uint64_t Digest(double result) {
    return static_cast<uint64_t>(std::llround(result));
}

Run RunOurs(const Case& work) {
    if (&work == &kCases[0]) std::filesystem::remove(OurDataPath());
    const Database database;
    return Timed([&] {
        const double result = RunWorkMethod(work.ours);
        if (FlushDataFile() != kNoError) GiveUp("cannot flush");
        return Digest(result);
    });
}

Run RunPython(const Case& work) {
    if (&work == &kCases[0]) std::filesystem::remove(PeerDataPath("python"));
    const std::filesystem::path script = ScratchFolder() / "work.py";
    {
        char text[4096];
        std::snprintf(text, sizeof text, kPythonFrame, work.python, kCacheKilobytes);
        std::ofstream(script) << text;
    }
    const ChildRun child = RunChild({"python3", script.string(), PeerDataPath("python")});
    Run run;
    double result = 0;
    if (std::sscanf(child.output.c_str(), "%lf %lf", &run.seconds, &result) != 2)
        GiveUp("python: " + child.output);
    run.result = Digest(result);
    run.peakBytes = child.peakBytes;
    return run;
}

// The shell's time is that of the whole program, its start included.
Run RunShell(const Case& work) {
    if (&work == &kCases[0]) std::filesystem::remove(PeerDataPath("shell"));
    const std::string script =
        "pragma journal_mode = wal;\npragma synchronous = normal;\n"
        "pragma cache_size = -" +
        std::to_string(kCacheKilobytes) + ";\n.output\n" + work.shell + "\n";
    const ChildRun child =
        RunChild({"sqlite3", "-batch", "-noheader", PeerDataPath("shell")}, script);
    // The pragma's answer comes first.
    const size_t last = child.output.find_last_not_of('\n');
    const size_t start = child.output.find_last_of('\n', last);
    const std::string line =
        child.output.substr(start == std::string::npos ? 0 : start + 1, last + 1);
    return {.seconds = child.seconds,
            .result = Digest(std::strtod(line.c_str(), nullptr)),
            .peakBytes = child.peakBytes};
}

}  // namespace
}  // namespace kz::bench

// With arguments, runs only the cases that they name; the first is always run, since the others
// work on what it leaves.
int main(int argc, char** argv) {
    using namespace kz::bench;
    const std::vector<std::string_view> chosen(argv + 1, argv + argc);
    StartEngine();
    for (const Case& work : kCases) {
        const bool first = &work == &kCases[0];
        if (!first && !chosen.empty() && std::ranges::find(chosen, work.name) == chosen.end())
            continue;
        Compare(work.name, {"kz", [&] { return RunOurs(work); }},
                {{"python", [&] { return RunPython(work); }},
                 {"shell", [&] { return RunShell(work); }}},
                work.rounds);
    }
    kz::ShutDownScheduler();
}
