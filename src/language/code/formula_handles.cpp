// Code in the handles that plug-ins keep.
#include <algorithm>

#include "language/code/method_code.h"
#include "language/code/tokenizer.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr FourCharCode kTokenizedTag = "TOKN"_code;
constexpr FourCharCode kExternalTag = "XTRN"_code;
constexpr uint32_t kCodeVersion = 0x0658;
constexpr size_t kFormulaHeaderSize = 32;

// The tag reads correctly in just one of the two orders, so it also tells how the rest was
// written.
std::optional<ByteOrder> OrderOfFormula(ByteSpan bytes) {
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        if (ByteReader(bytes, order).U32() == kTokenizedTag) return order;
    }
    return std::nullopt;
}

std::optional<MethodCode> DecodeFormula(ByteSpan bytes, ByteOrder order) {
    // A handle shorter than the header gives an empty block rather than a subspan past its end.
    return MethodCode::FromBlock(bytes.subspan(std::min(kFormulaHeaderSize, bytes.size())), order);
}

ByteVector EncodeFormula(const MethodCode& code, ByteOrder order) {
    ByteWriter writer(order);
    writer.U32(kTokenizedTag);
    writer.U32(kCodeVersion);
    writer.U32(kExternalTag);
    // The three values take 12 bytes; zeros fill the rest so that the code block begins where
    // DecodeFormula looks for it.
    writer.AlignTo(kFormulaHeaderSize);
    writer.Bytes(code.ToBlock(order));
    return writer.Take();
}

}  // namespace

Handle NewTokenizedFormulaHandle(const MethodCode& code) {
    return NewHandleFrom(EncodeFormula(code, kNativeOrder));
}

bool HoldsTokenizedFormula(Handle handle) {
    return handle != nullptr && OrderOfFormula(HandleBytes(handle)).has_value();
}

// Decodes in the order found and encodes in the other. Without a tag, or with damaged code, the
// handle is left as it was.
ResultCode SwapTokenizedCodeInPlace(Handle handle) {
    const MutableByteSpan bytes = HandleBytes(handle);
    const std::optional<ByteOrder> order = OrderOfFormula(bytes);
    const std::optional<MethodCode> code = order ? DecodeFormula(bytes, *order) : std::nullopt;
    if (!code) return kBadParameter;
    const ByteVector swapped =
        EncodeFormula(*code, *order == ByteOrder::Big ? ByteOrder::Little : ByteOrder::Big);
    // The handle is not resized: at most its present size is written, and bytes beyond the encoded
    // formula keep their contents.
    std::copy_n(swapped.begin(), std::min(swapped.size(), bytes.size()), bytes.begin());
    return kNoError;
}

// A handle without the tag is taken as source text and tokenized. After a syntax error `code`
// still receives what the tokenizer made of the line, whereas the other failures leave it
// untouched.
ResultCode LoadCodeFromHandle(Handle handle, MethodCode& code) {
    if (handle == nullptr) return kEmptyHandle;
    const ByteSpan bytes = HandleBytes(handle);
    if (const std::optional<ByteOrder> order = OrderOfFormula(bytes)) {
        std::optional<MethodCode> decoded = DecodeFormula(bytes, *order);
        if (!decoded) return kBadParameter;
        code = std::move(*decoded);
        return kNoError;
    }
    TokenizedLine line = TokenizeText(AsText(bytes));
    code = std::move(line.code);
    return line.error ? ResultCode(static_cast<int32_t>(line.error->error)) : kNoError;
}

}  // namespace kz
