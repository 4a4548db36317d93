// Replacing a document as a whole, so that a failure at any point leaves the old one as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/byte_io.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

namespace host {
class File;
}

// The bytes go into a new file beside the document, which is made durable and then takes the
// document's name. Relative paths are taken from the default folder. Fails with kFileLocked for a
// read-only document, and with the layer's codes; the new file is then removed. Does not yield.
[[nodiscard]] ResultCode SaveDocumentSafely(PStringView path, ByteSpan bytes);

// The same for a document whose bytes come in parts, each written to the new file as it is
// appended, so that none of them need be held whole:
//
//   StreamedSave save;
//   ResultCode code = save.Begin(path);
//   for (...) if (code == kNoError) code = save.Append(block);
//   if (code == kNoError) code = save.Commit();
//
// States: Idle, then Writing once Begin has made the new file, then Committed once it has the
// document's name, or Abandoned after any failure or Abandon. Only Writing accepts bytes. Until
// Committed the document is as it was; leaving Writing any other way removes the new file, and so
// does destroying a save that is still Writing. No call yields.
class StreamedSave {
public:
    StreamedSave();
    ~StreamedSave();
    StreamedSave(const StreamedSave&) = delete;
    StreamedSave& operator=(const StreamedSave&) = delete;

    // Fails as SaveDocumentSafely does before it writes, and with kBadParameter when not Idle.
    [[nodiscard]] ResultCode Begin(PStringView path);
    // Writes the bytes after those appended before. kBadParameter when not Writing.
    [[nodiscard]] ResultCode Append(ByteSpan bytes);
    // Makes the new file durable and renames it over the document. kBadParameter when not
    // Writing.
    [[nodiscard]] ResultCode Commit();
    // Drops the new file, leaving the document as it was.
    void Abandon();

private:
    enum class State : uint8_t { Idle, Writing, Committed, Abandoned };

    // Leaves Writing, or Idle, for Abandoned; answers the code.
    [[nodiscard]] ResultCode Fail(ResultCode code);
    void RemoveAside();

    State state_ = State::Idle;
    std::string target_;
    std::string aside_;
    std::unique_ptr<host::File> file_;
    uint64_t written_ = 0;
};

}  // namespace kz
