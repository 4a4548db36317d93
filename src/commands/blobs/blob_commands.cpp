// The BLOB commands: bytes between BLOBs and documents, numbers and texts at chosen offsets and
// byte orders, whole variables in a tagged form, byte ranges, and compression.
//
// Every offset is checked against the block before a byte moves, and every byte that a block gains
// without being written is zero.
#include <algorithm>
#include <cstring>

#include "commands/command_handlers.h"
#include "commands/documents/document_access.h"
#include "commands/documents/safe_save.h"
#include "db/files/stored_choice_list.h"
#include "editors/choice_lists/choice_lists.h"
#include "foundation/last_error.h"
#include "foundation/numbers/stored_real.h"
#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/streams/blob_compression.h"
#include "language/streams/value_stream.h"
#include "language/variables/variable_access.h"
#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr RuntimeErrorItem kBlobReadErrorItem = 116;
constexpr ResultCode kOutsideBlob = kStaleHandle;
constexpr ResultCode kExpandFailed = -10600;
constexpr FourCharCode kVariableTag = "BLVR"_code;
constexpr FourCharCode kListTag = "BLLS"_code;
// A list read from a BLOB keeps texts of any length a stored list holds.
constexpr int16_t kListTextLength = 255;
// Only a starting size: VariableToBlob cuts the block to the bytes really used before storing it.
constexpr int32_t kNewVariableBlobSize = 4096;
constexpr size_t kLongestBlobText = 32000;

// A missing block counts as empty, so the range checks below need no separate test for it.
int32_t SizeOf(Handle blob) {
    return blob == nullptr ? 0 : toolbox::GetHandleSize(blob);
}

// Resizes the block; the bytes it gains are zero. False without memory.
bool ResizeZeroed(Handle blob, int32_t size) {
    const int32_t old = toolbox::GetHandleSize(blob);
    if (toolbox::SetHandleSize(blob, size) != kNoError) return false;
    // The bytes are fetched after the resize, which may have moved the block. Growing from 10 to
    // 16 clears bytes 10 to 15.
    if (size > old) std::memset(HandleBytes(blob).data() + old, 0, static_cast<size_t>(size - old));
    return true;
}

// The block that a writer works on: the one the parameter holds, or a new empty one that the
// writer stores into it.
struct WritableBlob {
    Handle handle = nullptr;
    bool made = false;

    // The handle stays null when memory runs out, so test it before use. After that, end with
    // either Store or Abandon.
    explicit WritableBlob(Frame frame, int index) {
        handle = GetParamBlobHandle(frame, index);
        if (handle == nullptr) {
            handle = toolbox::NewHandleClear(0);
            made = handle != nullptr;
        }
    }
    // A block the writer made and did not store is freed.
    void Abandon() {
        // A block that came from the parameter still belongs to it and is left alone.
        if (made) toolbox::DisposeHandle(handle);
        handle = nullptr;
    }
    bool Store(Frame frame, int index) {
        // The handle is given up before the store, so a later Abandon has nothing left to free.
        const Handle stored = std::exchange(handle, nullptr);
        return StoreResizedHandleInParam(frame, index, stored, ValueType::Blob);
    }
};

// Only a variable can be an offset, because the commands write the new position back into it.
// Anything else gives no offset.
std::optional<int32_t> OffsetVariable(Frame frame, int index) {
    if (!IsVariableParam(frame, index)) return std::nullopt;
    return GetParamVariableNumber(frame, index);
}

// The BLOB is the second parameter; "*" as the third or fourth appends; a number in a variable
// fourth is the offset, which then moves past the bytes. Without either the BLOB becomes exactly
// the bytes.
void WriteBytesToBlob(Frame frame, ByteSpan bytes) {
    const auto count = static_cast<int32_t>(bytes.size());
    WritableBlob blob(frame, parameters::ListToBlob::kBlob);
    if (blob.handle == nullptr) return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    const int32_t size = SizeOf(blob.handle);
    const bool append = IsOptionMarkerParam(frame, parameters::ListToBlob::kAppend) ||
                        IsOptionMarkerParam(frame, parameters::TextToBlob::kOffset);
    const std::optional<int32_t> offset =
        append ? std::nullopt : OffsetVariable(frame, parameters::TextToBlob::kOffset);
    int32_t start = 0;
    // Kept in 64 bits, so that a start near the largest longint plus the count cannot wrap before
    // the check below.
    int64_t end = count;
    if (append) {
        start = size;
        end = int64_t{size} + count;
    } else if (offset) {
        if (*offset < 0) {
            blob.Abandon();
            return RaiseRuntimeError(kBlobErrorItem, kOutsideBlob);
        }
        start = *offset;
        // Writing inside the BLOB never shortens it. With 20 bytes there, 8 bytes at offset 4
        // leave 20; at offset 30 they make 38, and bytes 20 to 29 are zero.
        end = std::max(int64_t{size}, int64_t{start} + count);
    }
    // A BLOB holds at most the largest longint of bytes, so a write that would end past it cannot
    // be made room for.
    if (end > INT32_MAX || !ResizeZeroed(blob.handle, static_cast<int32_t>(end))) {
        blob.Abandon();
        return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    }
    // An empty span may have no address at all, so nothing is copied for it.
    if (count > 0) std::memcpy(HandleBytes(blob.handle).data() + start, bytes.data(), bytes.size());
    if (offset) SetParamVariableLong(frame, parameters::TextToBlob::kOffset, start + count);
    if (blob.Store(frame, parameters::ListToBlob::kBlob)) SetOKVariable(true);
}

// The BLOB is the first parameter and the offset a number in a variable third, by default 0.
bool ReadBytesFromBlob(Frame frame, void* bytes, int32_t count) {
    const Handle blob = GetParamBlobHandle(frame, parameters::BlobToReal::kBlob);
    const std::optional<int32_t> offset = OffsetVariable(frame, parameters::BlobToReal::kOffset);
    const int32_t start = offset.value_or(0);
    // Subtracting from the size avoids the overflow that start + count could have. A missing BLOB
    // has size 0 and is refused here, before its bytes are asked for.
    if (start < 0 || count > SizeOf(blob) - start) {
        RaiseRuntimeError(kBlobReadErrorItem, kOutsideBlob);
        return false;
    }
    std::memcpy(bytes, HandleBytes(blob).data() + start, static_cast<size_t>(count));
    if (offset) SetParamVariableLong(frame, parameters::BlobToReal::kOffset, start + count);
    SetOKVariable(true);
    return true;
}

// How a text is laid out in a blob.
enum BlobText : int32_t {
    kZeroTerminatedText = 0,
    kByteCountedText = 1,
    kWordCountedText = 2,
    kTextOfGivenLength = 3,  // read only
};

// An absent option and a "*" in its place both give the fallback.
int32_t FormatOption(Frame frame, int index, int32_t fallback) {
    if (!HasParam(frame, index) || IsOptionMarkerParam(frame, index)) return fallback;
    return GetParamLong(frame, index);
}

// 1 is the opposite of the machine's order.
ByteOrder OrderOption(Frame frame, int index) {
    return FormatOption(frame, index, 0) == 1 ? ByteOrder::Big : kNativeOrder;
}

template <std::integral T>
void IntegerToBlob(Frame frame) {
    SetOKVariable(false);
    uint8_t bytes[sizeof(T)];
    // The number is cut to the width of T: as a 16-bit integer, 65537 is stored as 1.
    StoreInteger(bytes, static_cast<T>(GetParamLong(frame, parameters::IntegerToBlob::kNumber)),
                 OrderOption(frame, parameters::IntegerToBlob::kOrder));
    WriteBytesToBlob(frame, bytes);
}

template <std::integral T>
void BlobToInteger(Frame frame) {
    SetOKVariable(false);
    uint8_t bytes[sizeof(T)];
    const bool read = ReadBytesFromBlob(frame, bytes, sizeof(T));
    // After a failed read the bytes were never filled, so they are not decoded; the result is 0
    // and OK stays 0.
    SetResultLong(
        frame,
        read ? LoadInteger<T>(bytes, OrderOption(frame, parameters::BlobToInteger::kOrder)) : 0);
}

enum class RealFormat : int32_t { Native = 0, Extended = 1, BigDouble = 2 };

// Unknown format numbers fall back to the native form. RealToBlob and BlobToReal both choose
// through here, so they agree on what a number means.
RealFormat RealFormatOf(Frame frame, int index) {
    const int32_t format = FormatOption(frame, index, 0);
    return format == 1 || format == 2 ? static_cast<RealFormat>(format) : RealFormat::Native;
}

void RealToBlob(Frame frame) {
    SetOKVariable(false);
    const double number = GetParamReal(frame, parameters::RealToBlob::kNumber);
    // Room for the longest form, the 10-byte extended; the two double forms use 8 bytes.
    uint8_t bytes[10];
    size_t count = 8;
    switch (RealFormatOf(frame, parameters::RealToBlob::kFormat)) {
        case RealFormat::Extended:
            DoubleToExtendedBE(number, bytes);
            count = 10;
            break;
        case RealFormat::BigDouble:
            StoreInteger(bytes, std::bit_cast<uint64_t>(number), ByteOrder::Big);
            break;
        case RealFormat::Native: StoreInteger(bytes, std::bit_cast<uint64_t>(number)); break;
    }
    WriteBytesToBlob(frame, ByteSpan(bytes, count));
}

void BlobToReal(Frame frame) {
    SetOKVariable(false);
    const RealFormat format = RealFormatOf(frame, parameters::BlobToReal::kFormat);
    uint8_t bytes[10];
    // Must match what RealToBlob writes for the same format, or the offset would stop in the
    // middle of a number.
    const int32_t count = format == RealFormat::Extended ? 10 : 8;
    if (!ReadBytesFromBlob(frame, bytes, count)) return SetResultReal(frame, 0);
    const double number =
        format == RealFormat::Extended
            ? ExtendedBEToDouble(bytes)
            : std::bit_cast<double>(LoadInteger<uint64_t>(
                  bytes, format == RealFormat::BigDouble ? ByteOrder::Big : kNativeOrder));
    SetResultReal(frame, number);
}

void TextToBlob(Frame frame) {
    SetOKVariable(false);
    std::string_view text = GetParamText(frame, parameters::TextToBlob::kText);
    // The order matters for the two-byte count, which is thus the same on every machine.
    ByteWriter writer(ByteOrder::Big);
    switch (FormatOption(frame, parameters::TextToBlob::kFormat, kZeroTerminatedText)) {
        case kZeroTerminatedText:
            // "abc" takes four bytes, the last of them zero.
            writer.Bytes(AsBytes(text));
            writer.U8(0);
            break;
        case kByteCountedText:
            // Cut before the count is written, so that the count fits its single byte and agrees
            // with the bytes after it.
            text = text.substr(0, kMaxPStringLength);
            writer.U8(static_cast<uint8_t>(text.size()));
            writer.Bytes(AsBytes(text));
            break;
        case kWordCountedText:
            writer.U16(static_cast<uint16_t>(text.size()));
            writer.Bytes(AsBytes(text));
            break;
        // No count and no ending zero: to read the text back with kTextOfGivenLength, its length
        // must be known or it must run to the end of the BLOB.
        default: writer.Bytes(AsBytes(text)); break;
    }
    WriteBytesToBlob(frame, writer.View());
}

void BlobToText(Frame frame) {
    SetOKVariable(false);
    // Set first, so that every early return leaves an empty text with OK at 0.
    SetResultText(frame, "");
    const Handle blob = GetParamBlobHandle(frame, parameters::BlobToText::kBlob);
    const std::optional<int32_t> offset = OffsetVariable(frame, parameters::BlobToText::kOffset);
    const int32_t size = SizeOf(blob);
    const int32_t start = offset.value_or(0);
    // An offset exactly at the end is allowed and gives an empty text. Unlike ReadBytesFromBlob,
    // an offset outside the BLOB raises no error here.
    if (start < 0 || start > size) return;
    const ByteSpan rest = size == 0 ? ByteSpan() : ByteSpan(HandleBytes(blob)).subspan(start);
    size_t skip = 0;
    size_t length = 0;
    bool endsWithZero = false;
    switch (FormatOption(frame, parameters::BlobToText::kFormat, kZeroTerminatedText)) {
        case kZeroTerminatedText: {
            const auto zero = std::ranges::find(rest, 0);
            // Without a zero byte the text runs to the end of the BLOB.
            length = static_cast<size_t>(zero - rest.begin());
            endsWithZero = zero != rest.end();
            break;
        }
        case kByteCountedText:
            if (!rest.empty()) {
                skip = 1;
                length = rest[0];
            }
            break;
        case kWordCountedText:
            if (rest.size() >= sizeof(uint16_t)) {
                skip = sizeof(uint16_t);
                length = LoadInteger<uint16_t>(rest.data(), ByteOrder::Big);
            }
            break;
        case kTextOfGivenLength:
            // Without a length the whole rest is read; a negative length counts as 0.
            length = HasParam(frame, parameters::BlobToText::kLength)
                         ? static_cast<size_t>(
                               std::max(GetParamLong(frame, parameters::BlobToText::kLength), 0))
                         : rest.size();
            break;
        default: return;
    }
    const size_t wanted = length;
    // A count stored in the BLOB can claim more than is there: a count byte of 10 with 4 bytes
    // after it gives 4. The skip is never more than the rest, so the subtraction cannot wrap.
    length = std::min({length, rest.size() - skip, kLongestBlobText});
    SetResultText(frame, AsText(rest.subspan(skip, length)));
    // The zero byte that ends a text is passed over, unless the text was cut before it.
    const size_t after = endsWithZero && length == wanted ? 1 : 0;
    if (offset)
        SetParamVariableLong(frame, parameters::BlobToText::kOffset,
                             start + static_cast<int32_t>(skip + length + after));
    SetOKVariable(true);
}

// Writes straight into the parameter's block, or into a new one, instead of building the bytes
// aside as TextToBlob does. That is why a failure has to undo its own work.
void VariableToBlob(Frame frame) {
    SetOKVariable(false);
    Handle existing = GetParamBlobHandle(frame, parameters::VariableToBlob::kBlob);
    const bool made = existing == nullptr;
    const Handle blob = made ? toolbox::NewHandleClear(kNewVariableBlobSize) : existing;
    if (blob == nullptr) return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    // A new block counts as empty despite its starting size, so appending to it begins at 0.
    const int32_t previous = made ? 0 : toolbox::GetHandleSize(blob);
    int32_t start = 0;
    if (IsOptionMarkerParam(frame, parameters::VariableToBlob::kOffset)) {
        start = previous;
    } else if (const std::optional<int32_t> offset =
                   OffsetVariable(frame, parameters::VariableToBlob::kOffset)) {
        start = *offset;
    }
    const auto fail = [&](ResultCode code) {
        // A new block is freed here. One held by the parameter is not: it is cut at the start
        // offset when that lies inside its old bytes, which drops the partly written value and
        // whatever followed.
        if (made) {
            toolbox::DisposeHandle(blob);
        } else if (start >= 0 && start < previous) {
            DiscardResult(toolbox::SetHandleSize(blob, start), "shrinking a block cannot fail");
        }
        RaiseRuntimeError(kBlobErrorItem, code);
    };
    if (start < 0) return fail(kOutsideBlob);
    // The gap between the old end and the offset is filled with zeros before the value is written
    // after it.
    if (start > toolbox::GetHandleSize(blob) && !ResizeZeroed(blob, start))
        return fail(kMemoryFull);

    GrowBuffer buffer;
    AttachGrowBuffer(buffer, false, blob, start);
    // The tag is stored in the machine's own order, so a reader on a machine of the other order
    // sees it reversed and can tell.
    const FourCharCode tag = kVariableTag;
    ResultCode code = AppendToGrowBuffer(buffer, &tag, sizeof tag);
    if (code == kNoError) {
        const std::optional<VariableRef> source =
            GetParamVariable(frame, parameters::VariableToBlob::kSource);
        // A source that is no variable writes a default value rather than failing.
        const OwnedValue value = source ? GetVariableByRef(*source) : OwnedValue();
        code = WriteValueToGrowBuffer(buffer, *value);
    }
    if (code != kNoError) return fail(code);
    const int32_t end = GetGrowBufferLength(buffer);
    // With an offset or "*" the old bytes after the value stay: 100 bytes with a value ending at
    // 40 remain 100. Without that parameter the BLOB ends at 40.
    const int32_t kept =
        HasParam(frame, parameters::VariableToBlob::kOffset) ? std::max(end, previous) : end;
    if (!ResizeZeroed(blob, kept)) return fail(kMemoryFull);
    if (!StoreResizedHandleInParam(frame, parameters::VariableToBlob::kBlob, blob, ValueType::Blob))
        return;
    // The test leaves out "*", which has no variable to receive the new position.
    if (IsVariableParam(frame, parameters::VariableToBlob::kOffset))
        SetParamVariableLong(frame, parameters::VariableToBlob::kOffset, end);
    SetOKVariable(true);
}

void BlobToVariable(Frame frame) {
    SetOKVariable(false);
    const Handle blob = GetParamBlobHandle(frame, parameters::BlobToVariable::kBlob);
    const std::optional<int32_t> offset =
        OffsetVariable(frame, parameters::BlobToVariable::kOffset);
    const int32_t start = offset.value_or(0);
    const int32_t size = SizeOf(blob);
    // Too few bytes for a tag, or a foreign tag below, ends quietly with OK at 0; an error is
    // raised only once the tag shows that a value should follow.
    if (start < 0 || size - start < static_cast<int32_t>(sizeof(FourCharCode))) return;
    const FourCharCode tag = LoadInteger<uint32_t>(HandleBytes(blob).data() + start);
    if (tag != kVariableTag && tag != ReverseBytes(kVariableTag)) return;
    GrowBuffer buffer;
    // Reading starts after the four tag bytes, and a reversed tag tells the buffer that the value
    // has the other byte order.
    AttachGrowBufferForReading(buffer, tag != kVariableTag, blob, start + 4);
    OwnedValue value;
    if (const ResultCode code = ReadValueFromGrowBuffer(buffer, *value); code != kNoError)
        return RaiseRuntimeError(kBlobReadErrorItem, code);
    const int32_t end = GetGrowBufferPosition(buffer);
    // In compiled mode an undefined value is refused before it reaches the target variable.
    if (CompiledMode && value->IsUndefined())
        return RaiseSyntaxError(SyntaxError::WrongDeclaredType);
    if (!SetParamValue(frame, parameters::BlobToVariable::kTarget, std::move(value))) return;
    // The offset moves only after the value is stored, so a failed read can be tried again from
    // the same place.
    if (offset) SetParamVariableLong(frame, parameters::BlobToVariable::kOffset, end);
    SetOKVariable(true);
}

// Counts items at every depth: two items, one of them with a sublist of three, give 5. BlobToList
// compares this with the number of items it made.
int CountStoredItems(const std::vector<StoredChoiceItem>& items) {
    int count = 0;
    for (const StoredChoiceItem& item : items) count += 1 + CountStoredItems(item.sublist);
    return count;
}

// A number from the method names a list only when the chain of live lists holds it.
void ListToBlob(Frame frame) {
    SetOKVariable(false);
    HierList* list = HierListFromReference(GetParamLong(frame, parameters::ListToBlob::kList));
    // An unknown list leaves OK at 0 without an error.
    if (list == nullptr) return;
    const StoredChoiceList header{.iconId = list->triangleIcon,
                                  .modifiable = list->editingAllowed,
                                  .rowHeight = list->minimumRowHeight};
    ByteWriter writer(ByteOrder::Big);
    writer.U32(kListTag);
    // The header is encoded from a list without items and cut to its fixed size; the items are
    // then written from the live list.
    writer.Bytes(ByteSpan(EncodeChoiceList(header)).first(kChoiceListHeaderSize));
    if (!WriteHierListItems(writer, list->firstItem)) return;
    WriteBytesToBlob(frame, writer.View());
}

// Every count and length comes from the BLOB, so the whole list is read and checked before any
// list is made: a cut or damaged list gives 0 and leaves nothing behind.
void BlobToList(Frame frame) {
    SetOKVariable(false);
    SetResultLong(frame, 0);
    const Handle blob = GetParamBlobHandle(frame, parameters::BlobToList::kBlob);
    const std::optional<int32_t> offset = OffsetVariable(frame, parameters::BlobToList::kOffset);
    const int32_t start = offset.value_or(0);
    if (start < 0 || start >= SizeOf(blob)) return;
    const ByteSpan bytes = ByteSpan(HandleBytes(blob)).subspan(static_cast<size_t>(start));
    // This reader goes through the whole stored list once to prove that it is complete; a second
    // one below builds the live list from the same bytes.
    ByteReader checker(bytes, ByteOrder::Big);
    const FourCharCode tag = checker.U32();
    if (!checker.Ok() || (tag != kListTag && tag != ReverseBytes(kListTag))) return;
    // Must be taken before ReadChoiceList moves the reader on: the items begin after the tag and
    // the fixed header.
    const size_t itemsStart = checker.Position() + kChoiceListHeaderSize;
    const StoredChoiceList stored = ReadChoiceList(checker);
    if (!checker.Ok()) return;

    HierList* list = NewHierList(PresetSelection::No, kListTextLength);
    if (list == nullptr) return RaiseRuntimeError(kBlobReadErrorItem, kMemoryFull);
    list->triangleIcon = stored.iconId;
    list->editingAllowed = stored.modifiable;
    list->minimumRowHeight = stored.rowHeight;
    ByteReader reader(bytes.subspan(itemsStart), ByteOrder::Big);
    HierListItem* last = nullptr;
    int count = 0;
    ReadHierListItems(reader, list, last, count);
    // The bytes were already found complete, so a smaller count means that some item could not be
    // made. The partial list is freed before the error is raised.
    if (!reader.Ok() || count != CountStoredItems(stored.items)) {
        FreeHierList(list);
        return RaiseRuntimeError(kBlobReadErrorItem, kMemoryFull);
    }
    if (offset)
        SetParamVariableLong(frame, parameters::BlobToList::kOffset,
                             start + static_cast<int32_t>(checker.Position()));
    SetOKVariable(true);
    SetResultLong(frame, HierListReference(list));
}

void CopyBlob(Frame frame) {
    SetOKVariable(false);
    const Handle source = GetParamBlobHandle(frame, parameters::CopyBlob::kSource);
    const int32_t from = GetParamLong(frame, parameters::CopyBlob::kFrom);
    const int32_t to = GetParamLong(frame, parameters::CopyBlob::kTo);
    const int32_t length = GetParamLong(frame, parameters::CopyBlob::kLength);
    // A bad range ends with OK at 0 and no error. A missing source has size 0 and stops here as
    // well.
    if (length <= 0 || from < 0 || to < 0 || length > SizeOf(source) - from) return;
    // Copied first: the destination may be the source.
    const std::vector<uint8_t> bytes(HandleBytes(source).begin() + from,
                                     HandleBytes(source).begin() + from + length);
    WritableBlob destination(frame, parameters::CopyBlob::kDestination);
    if (destination.handle == nullptr) return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    // The 64-bit test comes first, so the 32-bit sum in the next condition is computed only when
    // it fits. Copying 6 bytes to offset 10 of a 4-byte BLOB makes 16 bytes, with 4 to 9 zero.
    if (int64_t{to} + length > INT32_MAX ||
        !ResizeZeroed(destination.handle, std::max(SizeOf(destination.handle), to + length))) {
        destination.Abandon();
        return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    }
    std::memcpy(HandleBytes(destination.handle).data() + to, bytes.data(), bytes.size());
    if (destination.Store(frame, parameters::CopyBlob::kDestination)) SetOKVariable(true);
}

void InsertInBlob(Frame frame) {
    SetOKVariable(false);
    const int32_t offset = GetParamLong(frame, parameters::InsertInBlob::kOffset);
    const int32_t length = GetParamLong(frame, parameters::InsertInBlob::kLength);
    // Only the low eight bits count: a filler of 256 writes zeros.
    const auto filler =
        static_cast<uint8_t>(HasParam(frame, parameters::InsertInBlob::kFiller)
                                 ? GetParamLong(frame, parameters::InsertInBlob::kFiller)
                                 : 0);
    if (length <= 0 || offset < 0) return;
    WritableBlob blob(frame, parameters::InsertInBlob::kBlob);
    if (blob.handle == nullptr) return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    const int32_t size = SizeOf(blob.handle);
    // An offset past the end first extends the BLOB to it, so the new size is counted from the
    // larger of the two.
    if (int64_t{std::max(size, offset)} + length > INT32_MAX ||
        !ResizeZeroed(blob.handle, std::max(size, offset) + length)) {
        blob.Abandon();
        return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    }
    uint8_t* bytes = HandleBytes(blob.handle).data();
    // The tail moves up before the gap is filled, and the ranges may overlap. With 10 bytes,
    // inserting 3 at offset 2 moves bytes 2 to 9 to 5 to 12.
    if (offset < size) std::memmove(bytes + offset + length, bytes + offset, size - offset);
    // Past the end, the gap takes the filler too: 4 bytes, offset 6 and length 3 give 9 bytes,
    // with the filler in 4 to 8.
    const int32_t fillFrom = std::min(offset, size);
    std::memset(bytes + fillFrom, filler, static_cast<size_t>(offset + length - fillFrom));
    if (blob.Store(frame, parameters::InsertInBlob::kBlob)) SetOKVariable(true);
}

void DeleteFromBlob(Frame frame) {
    SetOKVariable(false);
    const Handle blob = GetParamBlobHandle(frame, parameters::DeleteFromBlob::kBlob);
    const int32_t offset = GetParamLong(frame, parameters::DeleteFromBlob::kOffset);
    int32_t length = GetParamLong(frame, parameters::DeleteFromBlob::kLength);
    const int32_t size = SizeOf(blob);
    if (blob == nullptr || length <= 0 || offset < 0 || offset > size) return;
    // Deleting past the end stops at it: 10 bytes, offset 6 and length 100 leave 6. At an offset
    // equal to the size nothing is removed, yet OK becomes 1.
    length = std::min(length, size - offset);
    uint8_t* bytes = HandleBytes(blob).data();
    // The tail must move down before the block shrinks, or its last bytes would be cut off.
    std::memmove(bytes + offset, bytes + offset + length, size - offset - length);
    DiscardResult(toolbox::SetHandleSize(blob, size - length), "shrinking a block cannot fail");
    if (StoreResizedHandleInParam(frame, parameters::DeleteFromBlob::kBlob, blob, ValueType::Blob))
        SetOKVariable(true);
}

void CompressBlob(Frame frame) {
    SetOKVariable(false);
    const Handle blob = GetParamBlobHandle(frame, parameters::CompressBlob::kBlob);
    // A BLOB that is already compressed is left alone, with OK at 0, so it is never compressed
    // twice.
    if (blob == nullptr || GetBlobCompressionInfo(blob).method != BlobCompression::None) return;
    const int32_t method = HasParam(frame, parameters::CompressBlob::kMethod)
                               ? GetParamLong(frame, parameters::CompressBlob::kMethod)
                               : 1;
    // Method 2 is the fast one; any other number, like an absent parameter, means compact.
    const auto chosen = method == 2 ? BlobCompression::Fast : BlobCompression::Compact;
    if (CompressBlobHandle(chosen, blob) <= 0) return;
    if (StoreResizedHandleInParam(frame, parameters::CompressBlob::kBlob, blob, ValueType::Blob))
        SetOKVariable(true);
}

void ExpandBlob(Frame frame) {
    SetOKVariable(false);
    const Handle blob = GetParamBlobHandle(frame, parameters::ExpandBlob::kBlob);
    if (blob == nullptr) return;
    const int32_t answer = ExpandBlobHandle(blob);
    // A positive answer is success. Answers in the range of known failures raise an error; the
    // rest leave OK at 0 silently.
    if (answer > 0) {
        if (StoreResizedHandleInParam(frame, parameters::ExpandBlob::kBlob, blob, ValueType::Blob))
            SetOKVariable(true);
    } else if (answer >= kBlobNoMemory && answer <= kBlobNotCompressed) {
        RaiseRuntimeError(kBlobReadErrorItem, kExpandFailed);
    }
}

void GetBlobProperties(Frame frame) {
    const BlobCompressionInfo info =
        GetBlobCompressionInfo(GetParamBlobHandle(frame, parameters::GetBlobProperties::kBlob));
    SetParamVariableLong(frame, parameters::GetBlobProperties::kCompressed,
                         static_cast<int32_t>(info.method));
    SetParamVariableLong(frame, parameters::GetBlobProperties::kExpanded, info.expandedSize);
    SetParamVariableLong(frame, parameters::GetBlobProperties::kSize, info.currentSize);
}

void DocumentToBlob(Frame frame) {
    SetOKVariable(false);
    const PString255 path = GetParamPath(frame, parameters::DocumentToBlob::kPath);
    if (path.empty()) return RaiseErrorWithText(kOpenDocumentErrorItem, kFileNotFound, path);
    const auto [openCode, file] =
        toolbox::OpenFileWithPermission(path, kDefaultVolume, FilePermission::Read);
    if (openCode != kNoError) return RaiseErrorWithText(kOpenDocumentErrorItem, openCode, path);
    auto [code, length] = toolbox::GetEndOfFile(file);
    Handle blob = nullptr;
    // A handle's size is a 32-bit number, so a longer document is reported as lack of memory
    // before the length is narrowed.
    if (code == kNoError && length > INT32_MAX) code = kMemoryFull;
    if (code == kNoError) {
        blob = toolbox::NewHandleClear(static_cast<int32_t>(length));
        if (blob == nullptr) code = kMemoryFull;
    }
    if (code == kNoError) {
        auto count = static_cast<int32_t>(length);
        code = toolbox::ReadFile(file, count, HandleBytes(blob).data());
        // A read that brings fewer bytes than the document's length counts as a failure, so no
        // partly filled BLOB is stored.
        if (code == kNoError && count != length) code = kEndOfFile;
    }
    const ResultCode closed = toolbox::CloseFile(file);
    // The file is closed on success and on failure, and an earlier error takes precedence over one
    // from closing.
    if (code == kNoError) code = closed;
    LastError = code;
    if (code != kNoError) {
        // Until it is stored, the block belongs to this function and must be freed on failure.
        if (blob != nullptr) toolbox::DisposeHandle(blob);
        return RaiseErrorWithText(kOpenDocumentErrorItem, code, path);
    }
    if (StoreResizedHandleInParam(frame, parameters::DocumentToBlob::kBlob, blob, ValueType::Blob))
        SetOKVariable(true);
}

// The document is written aside and then takes the old one's place, so that a failed write
// leaves the old document as it was.
void BlobToDocument(Frame frame) {
    SetOKVariable(false);
    const PString255 path = GetParamPath(frame, parameters::BlobToDocument::kPath);
    if (path.empty()) return RaiseErrorWithText(kCreateDocumentErrorItem, kFileNotFound, path);
    const Handle blob = GetParamBlobHandle(frame, parameters::BlobToDocument::kBlob);
    // A BLOB without a block is empty and writes an empty document; a parameter of another type is
    // an error.
    if (blob == nullptr &&
        GetParamValue(frame, parameters::BlobToDocument::kBlob).type != ValueType::Blob)
        return RaiseErrorWithText(kCreateDocumentErrorItem, kEmptyHandle, path);
    const ByteSpan bytes = blob == nullptr ? ByteSpan() : ByteSpan(HandleBytes(blob));
    const ResultCode code = SaveDocumentSafely(path, bytes);
    LastError = code;
    if (code != kNoError) return RaiseErrorWithText(kCreateDocumentErrorItem, code, path);
    SetOKVariable(true);
}

// The integer and longint commands share their templates and differ only in width: two bytes and
// four.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::DocumentToBlob, DocumentToBlob},
    {Command::BlobToDocument, BlobToDocument},
    {Command::VariableToBlob, VariableToBlob},
    {Command::BlobToVariable, BlobToVariable},
    {Command::CompressBlob, CompressBlob},
    {Command::ExpandBlob, ExpandBlob},
    {Command::GetBlobProperties, GetBlobProperties},
    {Command::IntegerToBlob, IntegerToBlob<int16_t>},
    {Command::BlobToInteger, BlobToInteger<int16_t>},
    {Command::LongintToBlob, IntegerToBlob<int32_t>},
    {Command::BlobToLongint, BlobToInteger<int32_t>},
    {Command::RealToBlob, RealToBlob},
    {Command::BlobToReal, BlobToReal},
    {Command::TextToBlob, TextToBlob},
    {Command::BlobToText, BlobToText},
    {Command::ListToBlob, ListToBlob},
    {Command::BlobToList, BlobToList},
    {Command::CopyBlob, CopyBlob},
    {Command::InsertInBlob, InsertInBlob},
    {Command::DeleteFromBlob, DeleteFromBlob},
};

}  // namespace

// The span points at a constant table that lasts as long as the program, so it can be kept.
std::span<const CommandHandlerEntry> BlobCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
