/*
 * Runs the five storage cases, the engine against SQLite in each, with the insertion first because
 * the others read what it stores.
 */
#include "bench/storage/sides.h"

int main() {
    using namespace kz::bench;
    Compare("storage.insert", {"kz", engine::Insert}, {"sqlite", sqlite::Insert}, 3);
    Compare("storage.lookup", {"kz", engine::Lookup}, {"sqlite", sqlite::Lookup});
    Compare("storage.range", {"kz", engine::Range}, {"sqlite", sqlite::Range});
    Compare("storage.sort", {"kz", engine::Sort}, {"sqlite", sqlite::Sort});
    Compare("storage.scan", {"kz", engine::Scan}, {"sqlite", sqlite::Scan});
}
