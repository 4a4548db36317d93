/*
 * Times the same five cases on SQLite. Each case opens its own connection and prepares its
 * statement before the timed work, which then only binds, steps and resets. Results are built as
 * on the engine's side, from row numbers counted from 0 or from the name's first letter and the
 * whole part of the amount. Insert creates the tables and indexes that the other cases need.
 */
#include <sqlite3.h>

#include <memory>

#include "bench/storage/sides.h"
#include "bench/storage/workload.h"
#include "platform/check.h"

namespace kz::bench::sqlite {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// SQLite numbers the rows of a new table from 1, so taking this off turns the first row into
// record 0.
constexpr int64_t kFirstRowId = 1;

std::string DataPath() {
    return ScratchFolder() / "bench.sqlite";
}

// Open with a cold cache.
class Database {
public:
    Database() {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        Check(sqlite3_open_v2(DataPath().c_str(), &connection_, flags, nullptr));
        // Exclusive locking is set before WAL is first used, which lets SQLite keep the WAL index
        // in its own memory instead of a shared file. A negative cache_size counts in units of
        // 1024 bytes: 64 << 20 bytes becomes -65536.
        Execute(
            "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL;"
            "PRAGMA synchronous = NORMAL; PRAGMA cache_size = -" +
            std::to_string(kCacheBytes / 1024));
    }
    ~Database() { sqlite3_close(connection_); }

    void Execute(const std::string& sql) const {
        Check(sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, nullptr));
    }

    // The connection must outlive the statement, since sqlite3_close refuses while one is not
    // finalized. Each case therefore declares its Database first, so that it is destroyed last.
    Statement Prepare(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(connection_, sql, -1, &statement, nullptr));
        return {statement, sqlite3_finalize};
    }

private:
    void Check(int result) const {
        if (result != SQLITE_OK) Fatal(sqlite3_errmsg(connection_));
    }

    sqlite3* connection_ = nullptr;
};

uint64_t SumOfRows(const Statement& query) {
    uint64_t sum = 0;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        sum += static_cast<uint64_t>(sqlite3_column_int64(query.get(), 0) - kFirstRowId);
    }
    // A statement still in progress refuses new bindings, so without this Range could not set its
    // next bounds.
    sqlite3_reset(query.get());
    return sum;
}

}  // namespace

Run Insert() {
    std::filesystem::remove(DataPath());
    const Database database;
    database.Execute(
        "CREATE TABLE items (key INTEGER, name TEXT COLLATE NOCASE, amount REAL);"
        "CREATE INDEX by_key ON items (key); CREATE INDEX by_name ON items (name)");
    const Statement insert = database.Prepare("INSERT INTO items VALUES (?, ?, ?)");
    return Timed([&] {
        uint64_t inserted = 0;
        // One transaction holds all the rows; without it each insertion would commit on its own.
        database.Execute("BEGIN");
        for (int32_t i = 0; i < kRecords; ++i) {
            const std::string name = NameOf(i);
            sqlite3_bind_int(insert.get(), 1, KeyOf(i));
            // SQLITE_STATIC makes SQLite read the string's own bytes, so name has to live until
            // the statement has run.
            sqlite3_bind_text(insert.get(), 2, name.data(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_double(insert.get(), 3, AmountOf(i));
            inserted += sqlite3_step(insert.get()) == SQLITE_DONE;
            sqlite3_reset(insert.get());
        }
        database.Execute("COMMIT");
        return inserted;
    });
}

Run Lookup() {
    const Database database;
    const Statement find = database.Prepare("SELECT name, amount FROM items WHERE key = ?");
    return Timed([&] {
        uint64_t digest = 0;
        database.Execute("BEGIN");
        for (int32_t i = 0; i < kLookups; ++i) {
            sqlite3_bind_int(find.get(), 1, LookupKey(i));
            sqlite3_step(find.get());
            // The column's text lasts only until the next step or reset, so both values are
            // digested before the reset.
            digest = Digest(digest, sqlite3_column_text(find.get(), 0)[0]);
            digest = Digest(digest, int64_t(sqlite3_column_double(find.get(), 1)));
            sqlite3_reset(find.get());
        }
        database.Execute("COMMIT");
        return digest;
    });
}

Run Range() {
    const Database database;
    const Statement find = database.Prepare("SELECT rowid FROM items WHERE key >= ? AND key < ?");
    return Timed([&] {
        uint64_t digest = 0;
        for (int32_t i = 0; i < kRanges; ++i) {
            sqlite3_bind_int(find.get(), 1, RangeStart(i));
            sqlite3_bind_int(find.get(), 2, RangeStart(i) + kRangeLength);
            digest += SumOfRows(find);
        }
        return digest;
    });
}

Run Sort() {
    const Database database;
    const Statement sort = database.Prepare("SELECT rowid FROM items ORDER BY amount");
    return Timed([&] {
        uint64_t digest = 0;
        while (sqlite3_step(sort.get()) == SQLITE_ROW) {
            digest = Digest(digest, sqlite3_column_int64(sort.get(), 0) - kFirstRowId);
        }
        return digest;
    });
}

Run Scan() {
    const Database database;
    // No index covers amount, so SQLite has to read the whole table.
    const Statement find = database.Prepare("SELECT rowid FROM items WHERE amount < ?");
    return Timed([&] {
        sqlite3_bind_double(find.get(), 1, kScanLimit);
        return SumOfRows(find);
    });
}

}  // namespace kz::bench::sqlite
