// A file on the other end of a request channel: every operation is a request to the remote file
// service, and the object keeps only the name, the type, the creator and the state that the
// server last reported. Results are the file results of folder_ref.h as the server computes them;
// a request that gets no reply gives -1, and the position and size queries 0.
//
// Each operation waits for its reply, which may yield, as the channel does.
#pragma once

#include <memory>

#include "foundation/classlib/files/folder_ref.h"

namespace kz {

class StreamPort;

class RemoteFile final : public FileObject {
public:
    // Tells the server about the file. Without a channel the object makes one of its own that
    // carries nothing, so that every request fails. A wide name is sent as at most 127
    // characters.
    RemoteFile(TextRun name, FourCharCode type, FourCharCode creator, StreamPort* channel);
    // Closes an open file, then tells the server that the object is gone.
    ~RemoteFile() override;

    [[nodiscard]] FileResult Create(IfFileExists ifExists) override;
    [[nodiscard]] FileResult Delete() override;
    [[nodiscard]] FileResult Open(FileOpenMode mode) override;
    [[nodiscard]] FileResult Close() override;
    // `count` becomes the number of bytes that arrived; the server's error, or kFileEnd when the
    // reply falls short.
    [[nodiscard]] FileResult Read(void* buffer, int32_t& count) override;
    [[nodiscard]] FileResult Write(const void* bytes, int32_t count) override;
    int32_t GetPosition() override;
    [[nodiscard]] FileResult SetPosition(int32_t position) override;
    [[nodiscard]] FileResult SkipBy(int32_t distance) override;
    int32_t GetSize() override;
    [[nodiscard]] FileResult SetSize(int32_t size) override;
    // Copies go through the local side's CopyFrom.
    [[nodiscard]] FileResult CopyTo(FileObject&, IfFileExists) override {
        return kFileNotAvailable;
    }
    [[nodiscard]] FileResult CopyToNamed(std::string_view, IfFileExists) override {
        return kFileNotAvailable;
    }
    bool IsRemote() const override { return true; }

protected:
    // The name is the server's business, extension and all.
    std::string Extension() const override { return {}; }

private:
    struct Parameter {
        FourCharCode tag;
        int32_t value;
    };
    enum class Reply { Result, ResultAndState };

    // The first four bytes of the reply, or `failure` when the request gets none.
    int32_t Request(FourCharCode code, std::initializer_list<Parameter> parameters,
                    std::string_view data, Reply reply, int32_t failure = kFileSystemFailure);
    // The path as the server takes it: with its zero byte.
    std::string PathWithZero() const;

    std::unique_ptr<StreamPort> ownChannel_;
    StreamPort* channel_;
};

}  // namespace kz
