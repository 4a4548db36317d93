/*
 * Checks the IFF stream layer by writing small documents of nested groups and chunks, reading them
 * back and misusing both directions on purpose. WriteDocument and ReadDocument are the two halves
 * of a round trip over a handle or a file, while Group and Chunk build the same kind of data byte
 * by byte, so that the reader can be tested without the writer. Reading is driven by callbacks:
 * IffReadFile calls the handler for the group it meets, which opens a level, steps through it with
 * IffNextChunk and closes it. Positive results of IffNextChunk are chunk identifiers, the others
 * status codes.
 */
#include "forms/iff/iff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes, so they stay usable after the handle is resized or freed.
Bytes HandleContents(Handle handle) {
    const std::span<uint8_t> bytes = HandleBytes(handle);
    return {bytes.begin(), bytes.end()};
}

// The range must lie within the bytes, since it is not checked here.
std::string Text(const Bytes& bytes, size_t from, size_t count) {
    return {reinterpret_cast<const char*>(bytes.data() + from), count};
}

// A document as a reader of this system meets it: a form 'TEST' holding a chunk of text, one of
// 16-bit and 32-bit words and a nested form.
struct Document {
    std::string text;
    int16_t shortWord = 0;
    int32_t longWord = 0;
    FourCharCode nestedSubtype = 0;
    // Stays -1 when the nested form has no chunk, which tells that case apart from a chunk of size
    // 0.
    int32_t nestedChunkSize = -1;
};

// The first step that fails is the one reported: each later step runs only while the result is
// still kIffOk. The stream is left open for the caller to close.
ResultCode WriteDocument(IffStream& stream) {
    IffContext top;
    IffContext form;
    IffContext nested;
    // Sizes given as unknown are filled in once the chunk or group ends, so this works only on a
    // stream that can go back to its headers.
    ResultCode result = IffBeginWrite(stream, top, kIffUnknownSize);
    if (result == kIffOk)
        result = IffBeginWriteGroup(top, kIffForm, kIffUnknownSize, "TEST"_code, form);
    if (result == kIffOk) result = IffBeginChunk(form, "TEXT"_code, kIffUnknownSize);
    // Two writes go into one chunk and make 13 bytes. The odd total means a pad byte has to
    // follow.
    if (result == kIffOk) result = IffWriteBytes(form, "hello ", 6);
    if (result == kIffOk) result = IffWriteBytes(form, "chunks!", 7);
    if (result == kIffOk) result = IffEndChunk(form);
    // The bytes are laid out low byte first by hand, because chunk data is written as it stands.
    // Only the headers are put into the stream's order by the writer.
    const uint8_t words[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12};  // 0x1234, then 0x12345678
    if (result == kIffOk) result = IffPutChunk(form, "WORD"_code, 6, words);
    if (result == kIffOk)
        result = IffBeginWriteGroup(form, kIffForm, kIffUnknownSize, "INNR"_code, nested);
    if (result == kIffOk) result = IffPutChunk(nested, "ODD "_code, 3, "abc");
    // Groups close from the inside out, as the size of the outer form includes the nested one.
    if (result == kIffOk) result = IffEndWriteGroup(nested);
    if (result == kIffOk) result = IffEndWriteGroup(form);
    return result;
}

struct DocumentReader : IffHandlers {
    Document document;
    std::vector<FourCharCode> seen;
};

// Called while the outer level stands on the nested form, so the context passed in is the outer
// one and already knows the subtype.
ResultCode ReadNested(IffContext& context) {
    Document& document = static_cast<DocumentReader*>(context.handlers)->document;
    document.nestedSubtype = context.subtype;
    IffContext level;
    if (const ResultCode opened = IffOpenReadGroup(context, level); opened != kIffOk) return opened;
    ResultCode result = IffNextChunk(level);
    // Only the first chunk is recorded. The loop after it steps over the remaining ones until the
    // end of the group or an error.
    if (result > 0) document.nestedChunkSize = level.size;
    while (result > 0) result = IffNextChunk(level);
    EXPECT_EQ(IffCloseReadGroup(level), kNoError);
    // Reaching the end of the group is the normal way out and counts as success for the caller. An
    // error passes through unchanged.
    return result == kIffEndOfGroup ? kIffOk : result;
}

ResultCode ReadDocument(IffContext& context) {
    auto& reader = *static_cast<DocumentReader*>(context.handlers);
    // Refused before a level is opened, so there is nothing to close on this path.
    if (context.subtype != "TEST"_code) return kIffNotIff;
    IffContext level;
    if (const ResultCode opened = IffOpenReadGroup(context, level); opened != kIffOk) return opened;
    ResultCode result = kIffOk;
    while (result == kIffOk) {
        result = IffNextChunk(level);
        // Leaves on the end of the group as well as on errors. Past this line the result is an
        // identifier.
        if (result <= 0) break;
        const auto identifier = static_cast<FourCharCode>(result);
        reader.seen.push_back(identifier);
        if (identifier == "TEXT"_code) {
            char text[64] = {};
            // Overwrites the identifier held in result. The loop goes on only while result is
            // kIffOk, so every branch has to replace it.
            result = IffReadBytes(level, text, level.size);
            reader.document.text.assign(text, static_cast<size_t>(level.size));
        } else if (identifier == "WORD"_code) {
            // The counts are in bytes: 2 for the short, then 4 for the long that follows it in the
            // same chunk. Both calls turn the values into the machine's order, unlike
            // IffReadBytes.
            result = IffReadShorts(level, &reader.document.shortWord, 2);
            if (result == kIffOk) result = IffReadLongs(level, &reader.document.longWord, 4);
        } else if (identifier == kIffForm) {
            result = ReadNested(level);
        } else {
            // Unknown chunks are passed over. Without this line the identifier would remain in
            // result and end the loop early.
            result = kIffOk;
        }
    }
    EXPECT_EQ(IffCloseReadGroup(level), kNoError);
    return result == kIffEndOfGroup ? kIffOk : result;
}

// Only forms get a handler, which is enough because the documents read with it start with one.
DocumentReader NewReader() {
    DocumentReader reader;
    reader.form = ReadDocument;
    return reader;
}

// The document begins after base zero bytes, which shows that the stream's offsets count from its
// base and not from the start of the handle. Closing the stream leaves the handle alive, and the
// caller owns it.
Handle WrittenDocument(int32_t base) {
    Handle handle = toolbox::NewHandleClear(base);
    IffStream* stream = IffOpenHandleStream(handle, base);
    EXPECT_EQ(WriteDocument(*stream), kIffOk);
    EXPECT_EQ(IffClose(stream), kNoError);
    return handle;
}

ResultCode ReadBytes(const Bytes& bytes, IffHandlers& reader) {
    OwnedHandle handle(NewHandleFrom(bytes));
    IffStream* stream = IffOpenHandleStream(handle.get(), 0);
    // The result is kept so that the stream can be closed while its handle still exists.
    const ResultCode result = IffReadFile(*stream, &reader);
    IffCloseHandleStream(stream);
    return result;
}

// For 0x12345678 the big-endian shifts are 24, 16, 8 and 0, giving 12 34 56 78. The little-endian
// ones run the other way and give 78 56 34 12.
void PutWord(Bytes& bytes, uint32_t word, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

// Chunks from identifiers and payloads, each padded to even, inside a group of that kind.
Bytes Group(FourCharCode group, FourCharCode subtype, const std::vector<Bytes>& members,
            bool bigEndian = false) {
    Bytes body;
    // The subtype is part of the body, so the size of a group includes its four bytes: a group
    // without members has size 4.
    PutWord(body, subtype, bigEndian);
    for (const Bytes& member : members) body.insert(body.end(), member.begin(), member.end());
    Bytes bytes;
    PutWord(bytes, group, bigEndian);
    PutWord(bytes, static_cast<uint32_t>(body.size()), bigEndian);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The size in the header leaves out the pad. Three bytes of data give a size of 3 but take 8 + 3 +
// 1 = 12 bytes.
Bytes Chunk(FourCharCode identifier, const Bytes& payload, bool bigEndian = false) {
    Bytes bytes;
    PutWord(bytes, identifier, bigEndian);
    PutWord(bytes, static_cast<uint32_t>(payload.size()), bigEndian);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    if (payload.size() % 2 != 0) bytes.push_back(0);
    return bytes;
}

TEST(Iff, WritesLittleEndianHeadersAndPatchesUnknownSizes) {
    // A base other than 0 moves all offsets below by 10.
    OwnedHandle handle(WrittenDocument(10));
    const Bytes bytes = HandleContents(handle.get());
    // Base, 'FORM' header and subtype, 'TEXT' header and 13 bytes with a pad, 'WORD' of 6, the
    // nested form with a chunk of 3 and its pad.
    ASSERT_EQ(bytes.size(), 10u + 12 + 8 + 14 + 8 + 6 + 12 + 8 + 4);
    EXPECT_EQ(Text(bytes, 10, 4), "MROF");
    // The size leaves out the base of 10 and the form's own header of 8. With 82 bytes in all that
    // is 64, which fits into the lowest byte.
    EXPECT_EQ(bytes[14], bytes.size() - 18);
    EXPECT_EQ(Text(bytes, 18, 4), "TSET");
    EXPECT_EQ(Text(bytes, 22, 4), "TXET");
    // The size of the data without its pad, which stands at 30 + 13 = 43.
    EXPECT_EQ(bytes[26], 13);
    EXPECT_EQ(Text(bytes, 30, 13), "hello chunks!");
    EXPECT_EQ(bytes[43], 0);
    EXPECT_EQ(bytes.back(), 0);

    DocumentReader reader = NewReader();
    OwnedHandle copy(NewHandleFrom(bytes));
    // Opened at the same base, so the reader starts at the form and not at the zeros before it.
    IffStream* stream = IffOpenHandleStream(copy.get(), 10);
    EXPECT_EQ(IffReadFile(*stream, &reader), kIffOk);
    IffCloseHandleStream(stream);
    EXPECT_EQ(reader.document.text, "hello chunks!");
    EXPECT_EQ(reader.document.shortWord, 0x1234);
    EXPECT_EQ(reader.document.longWord, 0x12345678);
    EXPECT_EQ(reader.document.nestedSubtype, "INNR"_code);
    EXPECT_EQ(reader.document.nestedChunkSize, 3);
    EXPECT_EQ(reader.seen, (std::vector<FourCharCode>{"TEXT"_code, "WORD"_code, kIffForm}));
}

TEST(Iff, ReadsTheBigEndianTwinToTheSameValues) {
    // The same two numbers as in WriteDocument, now high byte first. A reader that took the order
    // from the machine instead of the data would give 0x3412 for the first.
    const Bytes words = {0x12, 0x34, 0x12, 0x34, 0x56, 0x78};
    const Bytes bigEndian =
        Group(kIffForm, "TEST"_code,
              {Chunk("TEXT"_code, {'h', 'i'}, true), Chunk("WORD"_code, words, true),
               Group(kIffForm, "INNR"_code, {Chunk("ODD "_code, {'a', 'b', 'c'}, true)}, true)},
              true);
    EXPECT_EQ(Text(bigEndian, 0, 4), "FORM");
    DocumentReader reader = NewReader();
    EXPECT_EQ(ReadBytes(bigEndian, reader), kIffOk);
    EXPECT_EQ(reader.document.text, "hi");
    EXPECT_EQ(reader.document.shortWord, 0x1234);
    EXPECT_EQ(reader.document.longWord, 0x12345678);
    EXPECT_EQ(reader.document.nestedSubtype, "INNR"_code);
    EXPECT_EQ(reader.document.nestedChunkSize, 3);
}

TEST(Iff, RefusesWhatIsNotAGroup) {
    // In turn: nothing at all, one byte less than a chunk header, a plain chunk where a group is
    // needed, and a group of a kind that cannot stand at the top.
    const Bytes cases[] = {
        {},
        {'M', 'R', 'O', 'F', 0, 0, 0},
        Chunk("ABCD"_code, {1, 2, 3, 4}),
        Group(kIffProp, "TEST"_code, {}),
    };
    for (const Bytes& bytes : cases) {
        DocumentReader reader = NewReader();
        EXPECT_EQ(ReadBytes(bytes, reader), kIffNotIff) << bytes.size();
    }
}

// The level of a form whose chunks are given, just opened.
struct OpenedForm {
    // The stream works on this handle, so the handle must outlive it. The destructor's body closes
    // the stream before the members are destroyed.
    OwnedHandle handle;
    IffStream* stream = nullptr;
    IffContext top;
    IffContext level;

    explicit OpenedForm(const Bytes& bytes) : handle(NewHandleFrom(bytes)) {
        stream = IffOpenHandleStream(handle.get(), 0);
        // No handlers are needed, because the tests step through the level themselves.
        EXPECT_EQ(IffBeginRead(*stream, top, nullptr), kIffOk);
        EXPECT_EQ(IffNextChunk(top), static_cast<ResultCode>(kIffForm));
        EXPECT_EQ(IffOpenReadGroup(top, level), kIffOk);
    }
    ~OpenedForm() { IffCloseHandleStream(stream); }
};

TEST(Iff, KeepsReadsInsideTheirChunkAndGroup) {
    {
        OpenedForm empty(Group(kIffForm, "TEST"_code, {}));
        EXPECT_EQ(IffNextChunk(empty.level), kIffEndOfGroup);
        // The context holds the same code that was returned, so code looking only at the context
        // sees the end too.
        EXPECT_EQ(empty.level.identifier, kIffEndOfGroup);
    }
    {
        OpenedForm form(Group(kIffForm, "TEST"_code, {Chunk("DATA"_code, Bytes(8, 7))}));
        ASSERT_EQ(IffNextChunk(form.level), static_cast<ResultCode>("DATA"_code));
        uint8_t buffer[10];
        // A read past the chunk is refused as a whole and uses up nothing, so the 8 bytes that are
        // there can still be read next.
        EXPECT_EQ(IffReadBytes(form.level, buffer, 10), kIffPastChunk);
        EXPECT_EQ(form.level.count, 0);
        EXPECT_EQ(IffReadBytes(form.level, buffer, 8), kIffOk);
        EXPECT_EQ(IffNextChunk(form.level), kIffEndOfGroup);
    }
    {
        // A chunk claiming 100 bytes where the group has 6 after its header.
        Bytes bytes = Group(kIffForm, "TEST"_code, {Chunk("DATA"_code, Bytes(6, 1))});
        // The form's header and subtype take 12 bytes and the chunk's identifier 4, which puts the
        // lowest byte of its size at 16.
        bytes[16] = 100;
        OpenedForm form(bytes);
        EXPECT_EQ(IffNextChunk(form.level), kIffMalformed);
        // Cut back to what the group really has left, so the size stays within the group even
        // after the error.
        EXPECT_EQ(form.level.size, 6);
    }
    {
        // An odd chunk steps over its pad to the next.
        OpenedForm form(Group(kIffForm, "TEST"_code,
                              {Chunk("ODD "_code, {1, 2, 3}), Chunk("NEXT"_code, {9, 9})}));
        EXPECT_EQ(IffNextChunk(form.level), static_cast<ResultCode>("ODD "_code));
        EXPECT_EQ(IffNextChunk(form.level), static_cast<ResultCode>("NEXT"_code));
        EXPECT_EQ(form.level.size, 2);
    }
}

TEST(Iff, AShortReadIsMalformedNotComplete) {
    // The data ends before its chunk does, as when the handle was cut after the stream was opened.
    OpenedForm form(Group(kIffForm, "TEST"_code, {Chunk("DATA"_code, Bytes(20, 5))}));
    ASSERT_EQ(IffNextChunk(form.level), static_cast<ResultCode>("DATA"_code));
    // The whole form takes 12 + 8 + 20 = 40 bytes. Cutting it to 30 leaves 10 of the chunk's 20,
    // although its header, already read, still promises all of them.
    ASSERT_EQ(toolbox::SetHandleSize(form.handle.get(), 30), kNoError);
    uint8_t buffer[20];
    EXPECT_EQ(IffReadBytes(form.level, buffer, 20), kIffMalformed);
    // Nothing counts as read, even though some of the bytes were there.
    EXPECT_EQ(form.level.count, 0);
}

TEST(Iff, WriterRefusesMisuse) {
    OwnedHandle handle(toolbox::NewHandle(0));
    IffStream* stream = IffOpenHandleStream(handle.get(), 0);
    IffContext top;
    ASSERT_EQ(IffBeginWrite(*stream, top, kIffUnknownSize), kIffOk);
    // The top level takes groups only. With no chunk open, the write and the end below are refused
    // as well.
    EXPECT_EQ(IffBeginChunk(top, "DATA"_code, 4), kIffMisuse);
    EXPECT_EQ(IffWriteBytes(top, "x", 1), kIffMisuse);
    EXPECT_EQ(IffEndChunk(top), kIffMisuse);
    IffContext form;
    ASSERT_EQ(IffBeginWriteGroup(top, kIffForm, kIffUnknownSize, "TEST"_code, form), kIffOk);
    // Putting a chunk in one call needs its real size, as that is also the number of bytes to take
    // from the pointer.
    EXPECT_EQ(IffPutChunk(form, "DATA"_code, kIffUnknownSize, "x"), kIffMisuse);
    // A reader gets identifiers and status codes through the same return value, so a negative
    // identifier could not be told from a code.
    EXPECT_EQ(IffBeginChunk(form, static_cast<FourCharCode>(-5), 4), kIffMisuse);
    // The size of 10 is now a promise. After 9 bytes, 2 more would make 11 and are refused, and
    // ending the chunk with 9 is refused too.
    ASSERT_EQ(IffBeginChunk(form, "DATA"_code, 10), kIffOk);
    EXPECT_EQ(IffBeginChunk(form, "MORE"_code, 4), kIffMisuse);
    EXPECT_EQ(IffWriteBytes(form, "123456789", 9), kIffOk);
    EXPECT_EQ(IffWriteBytes(form, "12", 2), kIffMisuse);
    EXPECT_EQ(IffEndChunk(form), kIffMisuse);
    // A context with a chunk still open cannot be closed.
    EXPECT_EQ(IffCloseWriteContext(form), kIffMisuse);
    IffCloseHandleStream(stream);

    // One group to a stream.
    OwnedHandle second(toolbox::NewHandle(0));
    stream = IffOpenHandleStream(second.get(), 0);
    ASSERT_EQ(IffBeginWrite(*stream, top, kIffUnknownSize), kIffOk);
    ASSERT_EQ(IffPutChunk(top, kIffCat, 4, "    "), kIffOk);
    // The stream already holds its one group, so a second is refused although its kind would be
    // allowed.
    EXPECT_EQ(IffBeginChunk(top, kIffForm, kIffUnknownSize), kIffMisuse);
    EXPECT_EQ(IffBeginWrite(*stream, top, 7), kIffMisuse);
    IffCloseHandleStream(stream);
}

TEST(Iff, AFailedWriteStopsTheDocument) {
    OwnedHandle handle(toolbox::NewHandle(0));
    IffStream* stream = IffOpenHandleStream(handle.get(), 0);
    IffContext top;
    IffContext form;
    ASSERT_EQ(IffBeginWrite(*stream, top, kIffUnknownSize), kIffOk);
    ASSERT_EQ(IffBeginWriteGroup(top, kIffForm, kIffUnknownSize, "TEST"_code, form), kIffOk);
    const std::vector<uint8_t> big(5000, 1);
    // Set only after the handle, the stream and the vector exist, so that the failure hits the put
    // below.
    FailNthAllocation(1);
    EXPECT_EQ(IffPutChunk(form, "DATA"_code, 5000, big.data()), kIffStreamFailed);
    // The result says only that the stream failed. The cause is kept separately as the last error.
    EXPECT_EQ(IffLastError(), kMemoryFull);
    EXPECT_EQ(IffClose(stream), kNoError);
    // The form's header and subtype take 12 bytes and the chunk's header 8. None of the 5000 bytes
    // of data is there.
    EXPECT_EQ(toolbox::GetHandleSize(handle.get()), 20);
}

TEST(Iff, MemoryStreamsSeekInsideTheirData) {
    OwnedHandle handle(toolbox::NewHandleClear(10));
    // With a base of 2 in a handle of 10, the stream's positions run from 0 to 8.
    IffStream* stream = IffOpenHandleStream(handle.get(), 2);
    const struct {
        int32_t offset;
        PositionMode mode;
        ResultCode result;
        int32_t position;
    } cases[] = {
        {3, PositionMode::FromStart, kNoError, 3},
        {-1, PositionMode::FromEnd, kNoError, 7},
        {5, PositionMode::FromEnd, kEndOfFile, 8},
        {-1, PositionMode::FromStart, kBadFilePosition, 0},
        {4, PositionMode::FromMark, kNoError, 4},
    };
    for (const auto& [offset, mode, result, position] : cases) {
        EXPECT_EQ(IffStreamSeek(*stream, offset, mode), result) << offset;
        EXPECT_EQ(stream->position, position) << offset;
    }
    // The first error is the one kept. Neither the later bad position nor the successful seek
    // replaces it.
    EXPECT_EQ(IffLastError(), kEndOfFile);
    IffCloseHandleStream(stream);
}

TEST(Iff, ListsTakePropertiesOnlyFirstAndConcatenationsNone) {
    struct Counter : IffHandlers {
        int properties = 0;
        int forms = 0;
    };
    // Static, so that the lambdas below can reach the current counter without capturing anything
    // and can be used as plain functions.
    static Counter* counter = nullptr;
    const auto countProperty = [](IffContext&) -> ResultCode {
        ++counter->properties;
        return kIffOk;
    };
    const auto countForm = [](IffContext&) -> ResultCode {
        ++counter->forms;
        return kIffOk;
    };
    const auto readMembers = [](IffContext& context) -> ResultCode {
        // Passes the same handlers on, so the members of the group are counted by the callbacks
        // above.
        return IffReadListOrCat(context, counter);
    };
    const Bytes prop = Group(kIffProp, "TEST"_code, {});
    const Bytes form = Group(kIffForm, "TEST"_code, {});
    const struct {
        FourCharCode group;
        std::vector<Bytes> members;
        ResultCode result;
        int properties;
        // The expected counts show where reading stopped. In a list, a property after a form is an
        // error, but that form has been counted by then. A concatenation accepts neither
        // properties nor plain chunks.
        int forms;
    } cases[] = {
        {kIffList, {prop, prop, form, form}, kIffOk, 2, 2},
        {kIffList, {form, prop}, kIffMalformed, 0, 1},
        {kIffCat, {prop}, kIffMalformed, 0, 0},
        {kIffCat, {form, Chunk("DATA"_code, {})}, kIffMalformed, 0, 1},
    };
    for (const auto& [group, members, result, properties, forms] : cases) {
        Counter handlers;
        handlers.property = countProperty;
        handlers.form = countForm;
        handlers.list = readMembers;
        handlers.concatenation = readMembers;
        // Has to point to this pass's handlers before the read starts, as the callbacks count
        // through it.
        counter = &handlers;
        EXPECT_EQ(ReadBytes(Group(group, "TEST"_code, members), handlers), result);
        EXPECT_EQ(handlers.properties, properties);
        EXPECT_EQ(handlers.forms, forms);
    }
}

TEST(Iff, FileStreamsWriteAndReadTheSameDocument) {
    const std::string path = EnginePathOf((test::ScratchFolder() / "document.iff").string());
    // The file has to exist first, since opening a stream does not create one, as the missing file
    // at the end shows.
    ASSERT_EQ(toolbox::CreateFile(path, 0, 0, 0), kNoError);
    IffStream* stream = IffOpenFileStream(0, path);
    ASSERT_EQ(IffLastError(), kNoError);
    EXPECT_EQ(WriteDocument(*stream), kIffOk);
    // Closed before the file is opened again, so that the read starts from a finished document.
    EXPECT_EQ(IffClose(stream), kNoError);

    stream = IffOpenFileStream(0, path);
    ASSERT_EQ(IffLastError(), kNoError);
    DocumentReader reader = NewReader();
    EXPECT_EQ(IffReadFile(*stream, &reader), kIffOk);
    EXPECT_EQ(IffClose(stream), kNoError);
    EXPECT_EQ(reader.document.text, "hello chunks!");
    EXPECT_EQ(reader.document.nestedChunkSize, 3);

    stream = IffOpenFileStream(0, path + ".missing");
    EXPECT_EQ(IffLastError(), kFileNotFound);
    // Even a failed open returns a stream that has to be closed, and closing it is not an error.
    EXPECT_EQ(IffClose(stream), kNoError);
}

}  // namespace
}  // namespace kz
