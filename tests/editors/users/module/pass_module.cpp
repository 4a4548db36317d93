// A users-and-passwords module for the tests: user 5, "Module user", logs in; user 1 passes every
// check; users belong to group 3 alone.
#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t kIdentifier = 0x1234;

int16_t Word(const uint8_t* block, int offset) {
    int16_t value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

void SetWord(uint8_t* block, int offset, int16_t value) {
    std::memcpy(block + offset, &value, sizeof value);
}

}  // namespace

extern "C" int16_t PassMain(uint8_t* block) {
    switch (Word(block, 0)) {
        case 1: std::memcpy(block + 8, &kIdentifier, sizeof kIdentifier); return 0;
        case 2: return 0;
        case 3: SetWord(block, 2, 5); return 0;
        case 4: return Word(block, 4) == 3 ? 0 : 1;
        case 5: {
            const int32_t count = 2;
            std::memcpy(block + 2, &count, sizeof count);
            return 0;
        }
        default: return Word(block, 2) == 1 ? 0 : 1;
    }
}
