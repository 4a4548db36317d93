/*
 * Writes a form into a handle as interchange chunks, and converts value lists between their memory
 * and chunk forms. WriteIffForm empties the handle, opens a stream and one outer group over it,
 * and WriteLayout fills that group: the fixed chunks first, then the objects page by page. One
 * FormChunkWriter passes through the whole walk and carries the states last written and the fonts
 * met so far, so objects have to be written in reading order. The first result that is not kIffOk
 * ends the walk and is what the caller gets.
 */
#include "forms/iff/iff_form.h"

#include <algorithm>
#include <utility>

#include "foundation/last_error.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/string_list.h"
#include "shell/processes/process_record.h"

namespace kz {

namespace {

ResultCode Put16(FormChunkWriter& writer, IffContext& context, FourCharCode id, int16_t value) {
    ByteWriter chunk(writer.order);
    chunk.I16(value);
    return writer.Put(context, id, chunk.View());
}

// The settings that the first 'DRAW' and 'FONT' of every form carry.
FormDrawState DefaultDrawState() {
    return FormDrawState{
        .fill = kBlackPattern, .pen = kBlackPattern, .penWidth = 1, .penHeight = 1, .framed = true};
}

FormFontState DefaultFontState() {
    return FormFontState{.font = 0, .size = 12};
}

ResultCode WriteObjectList(FormChunkWriter& writer, IffContext& context, const FormNodeList& list);

// The object's own chunk comes first, because a reader attaches an inner group to the object read
// just before it. A group without children still gets an empty inner group. After a failure the
// inner group is left open.
ResultCode WriteObject(FormChunkWriter& writer, IffContext& context, FormObjectNode& node) {
    if (const ResultCode result = node.WriteChunk(writer, context); result != kIffOk) return result;
    if (!node.IsGroup()) return kIffOk;
    IffContext inner;
    ResultCode result = IffBeginWriteGroup(context, kIffForm, kIffUnknownSize, kObjectGroup, inner);
    if (result == kIffOk) {
        result = WriteObjectList(writer, inner, static_cast<FormGroupNode&>(node).children);
    }
    if (result == kIffOk) result = IffEndWriteGroup(inner);
    return result;
}

// Stops at the first object that fails: what follows would be read against the wrong state.
ResultCode WriteObjectList(FormChunkWriter& writer, IffContext& context, const FormNodeList& list) {
    for (FormObjectNode* node = list.First(); node != nullptr; node = node->next) {
        if (const ResultCode result = WriteObject(writer, context, *node); result != kIffOk) {
            return result;
        }
    }
    return kIffOk;
}

ResultCode WriteLayout(IffContext& form, std::span<const FormNodeList> pages,
                       const FormProperties& properties, const FormNameCounters& counters,
                       ByteOrder order) {
    // The writer starts from the same states that the first 'DRAW' and 'FONT' put down below, so
    // its idea of the current state matches a reader's from the first object on.
    FormChunkWriter writer{.order = order, .draw = DefaultDrawState(), .font = DefaultFontState()};
    ResultCode result = Put16(writer, form, kVersionChunk, kIffFormVersion);
    ByteWriter names(order);
    for (const uint32_t counter : counters) names.U32(counter);
    if (result == kIffOk) result = writer.Put(form, kNameCountersChunk, names.View());
    if (result == kIffOk) {
        result = writer.Put(form, kDrawChunk, EncodeFormDrawState(writer.draw, order));
    }
    if (result == kIffOk) {
        result = writer.Put(form, kFontChunk, EncodeFormFontState(writer.font, order));
    }
    if (result == kIffOk) {
        result = writer.Put(form, kFlagChunk, EncodeFormProperties(properties, order));
    }
    // The chunk holds the last page's number, not the count: three pages give 2. WriteIffForm
    // turns away an empty span, which would give -1.
    const auto lastPage = static_cast<int16_t>(pages.size() - 1);
    if (result == kIffOk) result = Put16(writer, form, kPageCountChunk, lastPage);
    for (int16_t page = 0; result == kIffOk && page <= lastPage; ++page) {
        result = WriteObjectList(writer, form, pages[static_cast<size_t>(page)]);
        if (result == kIffOk) result = Put16(writer, form, kPageChunk, page);
    }
    // The fonts are known only once the objects are written, so their list comes last and readers
    // remap at the end.
    if (result == kIffOk && !writer.fonts.empty()) {
        result = writer.Put(form, kFontListChunk, writer.fonts.Encode(order));
    }
    return result;
}

}  // namespace

ResultCode FormChunkWriter::Put(IffContext& context, FourCharCode identifier, ByteSpan payload) {
    return IffPutChunk(context, identifier, static_cast<int32_t>(payload.size()), payload.data());
}

bool WriteIffForm(std::span<const FormNodeList> pages, Handle destination,
                  const FormProperties& properties, const FormNameCounters* counters,
                  ByteOrder order, ResultCode* result) {
    // An empty span is refused before the handle is touched, so its old contents stay.
    ResultCode written = pages.empty() ? kIffMisuse : kIffOk;
    if (written == kIffOk && toolbox::SetHandleSize(destination, 0) != kNoError)
        written = kIffStreamFailed;
    IffStream* stream = written == kIffOk ? IffOpenHandleStream(destination, 0) : nullptr;
    if (written == kIffOk && stream == nullptr) written = kIffStreamFailed;
    IffContext top;
    IffContext form;
    if (written == kIffOk) written = IffBeginWrite(*stream, top, kIffUnknownSize);
    // This has to come before the first group is begun, since the levels below inherit the flag;
    // headers then match the order of the payloads.
    top.swap = order == ByteOrder::Big;
    if (written == kIffOk) {
        written = IffBeginWriteGroup(top, kIffForm, kIffUnknownSize, kLayoutGroup, form);
    }
    if (written == kIffOk) {
        written = WriteLayout(form, pages, properties,
                              counters != nullptr ? *counters : GlobalFormNameCounters, order);
    }
    if (written == kIffOk) written = IffEndWriteGroup(form);
    // The stream is closed after a failure too, and a failed close is reported only when nothing
    // failed earlier.
    if (stream != nullptr && IffClose(stream) != kNoError && written == kIffOk) {
        written = kIffStreamFailed;
    }
    if (result != nullptr) *result = written;
    return written == kIffOk;
}

bool IsIffForm(ByteSpan data) {
    if (data.size() < kIffWordSize) return false;
    const std::string_view start = AsText(data.first(kIffWordSize));
    return start == "FORM" || start == "MROF";
}

namespace {

// Shorter than a tag and a count: kept as it is, in either direction.
bool IsValueListStub(ByteSpan bytes) {
    return bytes.size() < kValueListTagSize + kStringListCountSize;
}

}  // namespace

ByteVector EncodeValueListChunk(Handle list, ByteOrder order) {
    const ByteSpan bytes = HandleBytes(list);
    if (IsValueListStub(bytes)) return ByteVector(bytes.begin(), bytes.end());
    // The list is decoded from memory order and encoded again in the requested one.
    return EncodeValueList(DecodeValueList(bytes), order);
}

Handle DecodeValueListChunk(ByteSpan chunk) {
    const Handle list = [&] {
        if (IsValueListStub(chunk)) return NewHandleFrom(chunk);
        // The bytes of the tag decide the order, not the order of the stream the chunk came from.
        const bool big = AsText(chunk.first(kValueListTagSize)) == "STR#";
        return NewHandleFrom(
            EncodeValueList(DecodeValueList(chunk, big ? ByteOrder::Big : ByteOrder::Little)));
    }();
    // This is set on success as well, so an older error does not linger.
    LastError = toolbox::MemoryError();
    return list;
}

bool RunningProcessInDialog() {
    return CurrentProcess != nullptr && CurrentProcess->inDialog;
}

}  // namespace kz
