#include "bench/storage/sides.h"

int main() {
    using namespace kz::bench;
    Compare("storage.insert", {"kz", engine::Insert}, {"sqlite", sqlite::Insert}, 3);
    Compare("storage.lookup", {"kz", engine::Lookup}, {"sqlite", sqlite::Lookup});
}
