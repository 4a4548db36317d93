/*
 * Runs a reader over its seeds and then over mutated copies of them, and keeps the input that
 * breaks it. Fuzz adds the saved finds to the seeds before anything runs, so they are replayed and
 * then mutated like the rest. While the reader runs, a global points at its input; the failure
 * check, the sanitizer's callback and the abort handler all save through that pointer.
 */
#include "fuzz/fuzzer.h"

#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>

#include "support/test_folders.h"

namespace kz::test {
namespace {

class Mutator {
public:
    Mutator(const std::vector<ByteVector>& seeds, uint32_t randomSeed)
        : seeds_(seeds), random_(randomSeed) {}

    // Each input starts from a fresh copy of a seed, so damage does not build up from one to the
    // next. It gets 1 to 8 changes: a draw of 3 from Below(4) makes the limit 8, a draw of 0 makes
    // it 1 and so gives exactly one change.
    ByteVector Next() {
        ByteVector input = AnySeed();
        // Mostly one or two changes, so that the reader gets past its first checks.
        for (size_t changes = 1 + Below(1 << Below(4)); changes > 0; --changes) Change(input);
        return input;
    }

private:
    size_t Below(size_t limit) { return limit == 0 ? 0 : random_() % limit; }
    const ByteVector& AnySeed() { return seeds_[Below(seeds_.size())]; }

    // Returns a view of 1 to 128 bytes, cut short where the span ends. An empty span gives an
    // empty piece.
    ByteSpan AnyPieceOf(ByteSpan bytes) {
        const ByteSpan tail = bytes.subspan(Below(bytes.size()));
        return tail.first(std::min(tail.size(), 1 + Below(1 << Below(8))));
    }

    void Change(ByteVector& input) {
        if (input.empty()) return InsertPiece(input);
        // A change of size may invalidate this reference, so only the cases that keep the size use
        // it.
        uint8_t& byte = input[Below(input.size())];
        switch (Below(10)) {
            case 0: byte ^= 1 << Below(8); break;
            case 1: byte = Below(256); break;
            // The unsigned difference may wrap, but narrowing to a byte makes it -4 to 4: a draw
            // of 0 turns 1 into 253.
            case 2: byte += Below(9) - 4; break;
            case 3: byte = input[Below(input.size())]; break;
            case 4: input.resize(Below(input.size())); break;
            case 5: ErasePiece(input); break;
            case 6: InsertPiece(input); break;
            case 7: PlantEdgeValue<int8_t>(input); break;
            case 8: PlantEdgeValue<int16_t>(input); break;
            default: PlantEdgeValue<int32_t>(input); break;
        }
    }

    void ErasePiece(ByteVector& input) {
        const ByteSpan piece = AnyPieceOf(input);
        const auto first = input.begin() + (piece.data() - input.data());
        input.erase(first, first + piece.size());
    }

    void InsertPiece(ByteVector& input) {
        // The piece comes from a seed and not from `input`, since a vector cannot insert a range
        // of itself.
        const ByteSpan piece = AnyPieceOf(AnySeed());
        input.insert(input.begin() + Below(input.size() + 1), piece.begin(), piece.end());
    }

    // Overwrites a random place with an extreme or small value or the input's own length, cut to
    // T: 300 becomes 44 as int8_t. The last offset is size - sizeof(T), so a 10-byte input takes
    // an int32_t at 0 to 6.
    template <typename T>
    void PlantEdgeValue(ByteVector& input) {
        if (input.size() < sizeof(T)) return;
        using Limits = std::numeric_limits<T>;
        const T values[] = {0, 1, -1, Limits::min(), Limits::max(), static_cast<T>(input.size())};
        StoreInteger(&input[Below(input.size() - sizeof(T) + 1)], values[Below(std::size(values))],
                     Below(2) == 0 ? ByteOrder::Big : ByteOrder::Little);
    }

    const std::vector<ByteVector>& seeds_;
    std::mt19937 random_;
};

std::string CurrentName;
const ByteVector* CurrentInput = nullptr;

void SaveCurrentInput() {
    if (CurrentInput == nullptr) return;
    const auto path = ProgramFolder() / ("failed-" + CurrentName);
    // The pointer is cleared as it is used, so a second call, such as an abort after a sanitizer
    // report, saves nothing more.
    std::ofstream(path, std::ios::binary) << AsText(*std::exchange(CurrentInput, nullptr));
    std::fprintf(stderr, "The input is saved as %s\n", path.c_str());
}

void SaveInputOnDeath() {
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_set_death_callback(SaveCurrentInput);
#endif
    std::signal(SIGABRT, [](int) { SaveCurrentInput(); });
}

void AddEarlierFinds(std::string_view name, std::vector<ByteVector>& seeds) {
    const auto folder = SourceFolder() / "tests/fuzz/found" / name;
    if (!std::filesystem::exists(folder)) return;
    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
    // Directory order is unspecified; sorting keeps the seed order, and with it the repeatable
    // mutations, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream stream(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>());
    }
}

}  // namespace

void Fuzz(std::string_view name, std::vector<ByteVector> seeds,
          const std::function<void(ByteSpan input)>& read, int rounds) {
    ASSERT_FALSE(seeds.empty());
    AddEarlierFinds(name, seeds);
    CurrentName = name;
    SaveInputOnDeath();

    const auto survives = [&](const ByteVector& bytes) {
        // A copy has no spare capacity, so the sanitizer sees a read past its end.
        const ByteVector input = bytes;
        CurrentInput = &input;
        read(input);
        // HasFailure covers the whole test, so a check that failed before Fuzz was called also
        // stops it at the first seed.
        if (testing::Test::HasFailure()) SaveCurrentInput();
        // `input` ends with this call, so a later crash must not find a pointer to it.
        CurrentInput = nullptr;
        return !testing::Test::HasFailure();
    };
    if (!std::all_of(seeds.begin(), seeds.end(), survives)) return;

    if (const char* seconds = std::getenv("KZ_FUZZ_SECONDS")) {
        using Clock = std::chrono::steady_clock;
        // The clock is read only between inputs, so a slow one runs past the limit. A value that
        // is not a number counts as 0 seconds and leaves just the seeds.
        const auto end = Clock::now() + std::chrono::seconds(std::atoi(seconds));
        Mutator mutator(seeds, std::random_device()());
        size_t tried = 0;
        while (Clock::now() < end && survives(mutator.Next())) ++tried;
        std::fprintf(stderr, "%s: %zu fresh inputs survived\n", CurrentName.c_str(), tried);
    } else {
        Mutator mutator(seeds, 1);
        while (rounds-- > 0 && survives(mutator.Next())) continue;
    }
}

}  // namespace kz::test
