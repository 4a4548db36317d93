/*
 * Turns a formula's text into length-prefixed bytes and back, and moves those bytes to and from
 * disk. Only the encode and decode pair knows the layout; saving and loading pass whole files
 * through it and hand on the first failure code they meet.
 */
#include "editors/formula/formula_file.h"

#include <cstdint>
#include <limits>

#include "platform/host/file_system.h"

namespace kz {
namespace {

// 32767, so the narrowing cast of the count cannot give a negative number, which decoding refuses.
constexpr size_t kLongestText = std::numeric_limits<int16_t>::max();

}  // namespace

ByteVector EncodeFormulaFile(std::string_view text) {
    const std::string_view kept = text.substr(0, kLongestText);
    ByteWriter writer;
    writer.I16(static_cast<int16_t>(kept.size()));
    writer.Bytes(ByteSpan(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()));
    return writer.Take();
}

ResultOr<std::string> DecodeFormulaFile(ByteSpan bytes) {
    ByteReader reader(bytes);
    const int16_t length = reader.I16();
    if (!reader.Ok()) return Failure{kEndOfFile};
    if (length < 0) return Failure{kIoError};
    // Checked before the bytes are taken: a count of 10 with 4 bytes left fails here, while a
    // count of 0 passes and gives an empty text.
    if (reader.Remaining() < static_cast<size_t>(length)) return Failure{kEndOfFile};
    const ByteSpan text = reader.Bytes(static_cast<size_t>(length));
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

ResultCode SaveFormulaFile(const std::string& path, std::string_view text) {
    return host::ReplaceWholeFile(path, EncodeFormulaFile(text));
}

ResultCode LoadFormulaFile(const std::string& path, std::string& text) {
    const ResultOr<ByteVector> bytes = host::ReadWholeFile(path);
    if (!bytes.Ok()) return bytes.code;
    ResultOr<std::string> decoded = DecodeFormulaFile(bytes.value);
    if (!decoded.Ok()) return decoded.code;
    text = std::move(decoded.value);
    return kNoError;
}

}  // namespace kz
