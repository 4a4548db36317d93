// A stream over the value of one text, picture or BLOB field of a table's current record.
//
//   EngineDataStream stream(table, field, StructureView::Real);
//   if (stream.OpenRead() == 0) { ... stream.Read(buffer, count) ...; stream.CloseRead(); }
//   if (stream.OpenWrite() == 0) { stream.Write(bytes, n); stream.CloseWrite(Truncate::Yes); }
//
// States: closed (no handle) -> reading (the field's own handle, lent by the engine and locked
// while the stream holds it) -> closed; closed -> writing (a handle of the stream's, growing as
// bytes come) -> closed, the handle then stored in the field and kept by the engine. The status
// sticks as every stream's does; statuses up to kEndOfStream are cleared by positioning. Only the
// opening and closing calls reach the engine, and they can yield.
#pragma once

#include <cstdint>

#include "api/engine_bridge.h"
#include "foundation/classlib/streams/stream.h"

namespace kz {

// The statuses of this stream besides those of every stream.
constexpr ResultCode kFieldStreamNotWriting = 205;
constexpr ResultCode kFieldStreamNotOpened = 208;
constexpr ResultCode kFieldStreamRefused = 212;

class EngineDataStream final : public Stream {
public:
    EngineDataStream(int16_t table, int16_t field, StructureView view);
    // A stream still writing frees its handle; one still reading gives the engine's back.
    ~EngineDataStream() override;

    [[nodiscard]] ResultCode OpenRead() override;
    [[nodiscard]] ResultCode OpenWrite() override;
    [[nodiscard]] ResultCode CloseRead() override;
    // Stores the bytes written in the field. The field keeps the whole handle, so the handle is cut
    // to the data whatever `truncate` says. Answers kFieldStreamRefused, the handle freed, when
    // the engine refuses it.
    [[nodiscard]] ResultCode CloseWrite(Truncate truncate) override;
    [[nodiscard]] ResultCode Write(const void* bytes, int32_t count) override;
    [[nodiscard]] ResultCode Read(void* bytes, int32_t& count) override;
    int32_t GetLength() override { return length_; }
    int32_t GetPosition() override;
    // Resizes the handle of a stream that is writing; the data is cut to it.
    [[nodiscard]] ResultCode SetLength(int32_t length) override;
    // A negative position is refused with kEndOfStream, and the position stays.
    [[nodiscard]] ResultCode SetPosition(int32_t position) override;

    // For the bridge's exchanges with the engine.
    int16_t GetTable() const { return table_; }
    int16_t GetField() const { return field_; }
    StructureView GetView() const { return view_; }
    Handle GetDataHandle() const { return handle_; }
    // Lends the field's handle to the stream, positioned at its start.
    void LendFieldHandle(Handle handle);
    void DropHandle();

private:
    // Unlocks, resizes and locks again; false, the status 203, when the handle did not reach it.
    [[nodiscard]] bool Resize(int32_t size);

    Handle handle_ = nullptr;
    int32_t position_ = 0;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
    int16_t table_;
    int16_t field_;
    StructureView view_;
    bool writing_ = false;
};

}  // namespace kz
