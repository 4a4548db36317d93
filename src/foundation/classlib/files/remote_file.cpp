/*
 * Turns file operations into messages on a StreamPort: a four-character code, tagged numbers and
 * sometimes data bytes. Request makes a whole exchange and fetches one number from the reply; Read
 * runs its own, because its bytes can come in several messages. The constructor announces the file
 * by name and the destructor withdraws it, while the requests in between carry no name. The state
 * follows the "stat" value in the replies to create, delete, open and close.
 */
#include "foundation/classlib/files/remote_file.h"

#include <cstring>

#include "foundation/classlib/tasks/task.h"

namespace kz {
namespace {

constexpr size_t kLongestWideName = 127;

// Runs before the base class converts the name, so the limit counts wide characters and not
// converted bytes. Names in other encodings pass uncut.
TextRun SentName(TextRun name) {
    if (name.encoding == TextEncoding::Wide && name.count > int32_t{kLongestWideName}) {
        name.count = kLongestWideName;
    }
    return name;
}

}  // namespace

RemoteFile::RemoteFile(TextRun name, FourCharCode type, FourCharCode creator, StreamPort* channel)
    : FileObject(SentName(name), type, creator), channel_(channel) {
    // After this channel_ is not null, and the other methods use it without a test. A channel that
    // the caller passes in must outlive the object, because the destructor still sends through it.
    if (channel_ == nullptr) {
        ownChannel_ = std::make_unique<StreamPort>(0, 0, nullptr);
        channel_ = ownChannel_.get();
    }
    static_cast<void>(Request(
        "ct__"_code,
        {{"kind"_code, static_cast<int32_t>(type)}, {"crat"_code, static_cast<int32_t>(creator)}},
        PathWithZero(), Reply::Result));
}

RemoteFile::~RemoteFile() {
    // Closing comes first, while the server still knows the file.
    if (IsOpenState(GetState())) static_cast<void>(Close());
    static_cast<void>(Request("dt__"_code, {}, PathWithZero(), Reply::Result));
}

std::string RemoteFile::PathWithZero() const {
    // The zero becomes part of the string's size, and Request sends exactly that many bytes:
    // "a.txt" goes out as 6.
    return GetPath() + '\0';
}

int32_t RemoteFile::Request(FourCharCode code, std::initializer_list<Parameter> parameters,
                            std::string_view data, Reply reply, int32_t failure) {
    // The channel keeps its parameters between calls, so those of the last exchange are removed
    // before new ones are put.
    channel_->ClearParams();
    for (const Parameter& parameter : parameters) {
        static_cast<void>(channel_->PutParam(parameter.tag, parameter.value));
    }
    if (channel_->SendRequest(static_cast<int32_t>(code), data.data(),
                              static_cast<int32_t>(data.size())) != 0) {
        return failure;
    }
    int32_t result = 0;
    if (channel_->ReadReply(&result, sizeof result) != 0) return failure;
    int32_t state = 0;
    // A reply without "stat" leaves the state as it was.
    if (reply == Reply::ResultAndState && channel_->GetParam("stat"_code, state) == 0) {
        SetState(static_cast<FileState>(state));
    }
    return result;
}

FileResult RemoteFile::Create(IfFileExists ifExists) {
    // The server decides about an existing file; nothing is checked on this side first.
    const int32_t replace = ifExists == IfFileExists::Replace ? 1 : 0;
    return Request("crea"_code, {{"ovrw"_code, replace}}, {}, Reply::ResultAndState);
}

FileResult RemoteFile::Delete() {
    return Request("delt"_code, {}, {}, Reply::ResultAndState);
}

FileResult RemoteFile::Open(FileOpenMode mode) {
    return Request("open"_code, {{"acss"_code, static_cast<int32_t>(mode)}}, {},
                   Reply::ResultAndState);
}

FileResult RemoteFile::Close() {
    return Request("cloz"_code, {}, {}, Reply::ResultAndState);
}

// Whatever ends the read, count tells how many bytes were stored. If 1000 are asked and messages
// bring 600 and 400, the result is 0; if the second is empty and without an error, it is kFileEnd
// with a count of 600.
FileResult RemoteFile::Read(void* buffer, int32_t& count) {
    const int32_t asked = std::max(count, 0);
    count = 0;
    channel_->ClearParams();
    static_cast<void>(channel_->PutParam("size"_code, asked));
    if (channel_->SendRequest(static_cast<int32_t>("gdat"_code), nullptr, 0) != 0) {
        return kFileSystemFailure;
    }
    // The reply comes in messages, each with its share of the bytes. One that claims more than
    // is left, or brings nothing, or cannot be read, ends the read: the peer is not trusted.
    while (count < asked) {
        // A message may lack either value. Clearing first makes a missing one read as 0, not as
        // the value of the message before.
        channel_->ClearParams();
        if (channel_->ReceiveReply(static_cast<int32_t>("gdat"_code), 0, 0) != 0) {
            return kFileSystemFailure;
        }
        int32_t error = 0;
        int32_t size = 0;
        static_cast<void>(channel_->GetParam("err_"_code, error));
        static_cast<void>(channel_->GetParam("size"_code, size));
        // Keeps the next bytes inside the caller's buffer. Comparing with what is left avoids a
        // sum that could overflow.
        if (size < 0 || size > asked - count) return kFileSystemFailure;
        if (size > 0) {
            if (channel_->ReadReply(static_cast<uint8_t*>(buffer) + count, size) != 0) {
                return kFileSystemFailure;
            }
            count += size;
        }
        // Looked at after the bytes are stored, so data that arrives together with an error still
        // counts.
        if (error != 0) return error;
        if (size == 0) return kFileEnd;
    }
    return 0;
}

FileResult RemoteFile::Write(const void* bytes, int32_t count) {
    // A negative count would turn into a huge size_t in the cast below.
    if (count < 0) return kFileSystemFailure;
    return Request("pdat"_code, {}, {static_cast<const char*>(bytes), static_cast<size_t>(count)},
                   Reply::Result);
}

int32_t RemoteFile::GetPosition() {
    return Request("gpos"_code, {}, {}, Reply::Result, 0);
}

FileResult RemoteFile::SetPosition(int32_t position) {
    return Request("spos"_code, {{"posi"_code, position}}, {}, Reply::Result);
}

FileResult RemoteFile::SkipBy(int32_t distance) {
    // Uses the same tag as SetPosition, but the value is a distance; the request code tells the
    // two apart.
    return Request("spbo"_code, {{"posi"_code, distance}}, {}, Reply::Result);
}

int32_t RemoteFile::GetSize() {
    return Request("gsiz"_code, {}, {}, Reply::Result, 0);
}

FileResult RemoteFile::SetSize(int32_t size) {
    return Request("ssiz"_code, {{"size"_code, size}}, {}, Reply::Result);
}

}  // namespace kz
