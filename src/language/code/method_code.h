// Tokenized code: a formula, or one line of a method.
//
// A block of code is a 16-byte header and the tokens; it is padded to 24 bytes at least.
//
//   0  i16  marker (the debugger keeps the line's break point here)
//   2  i16  byte length of the tokens
//   4       12 bytes, zero
//
// A token is its kind, a zero byte and the following, padded to an even length. Strings have a
// length byte.
//
//   Operator                     u8 code
//   Command, Parameter           i16 number
//   Constant                     u8 value type, 0, then a double, an i32, three i16 or a string
//   Field                        i16 field, i16 table, i16 path length, i16 to a step of the path
//   the three kinds of variable  string, i32 -1, u8 scope
//   Method, NamedRoutine,
//   NamedConstant                string
//   PackageRoutine               i16 package, i16 number, string
//   Comment, Unreadable          i16 number, string
//
// A method is stored ('CCKZ') as 8 bytes that editors use, an i16 line count whose sign does not
// matter, and for each line an i16 size and the block.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "language/code/token.h"
#include "platform/byte_io.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

class Routine;

constexpr size_t kCodeHeaderSize = 16;
constexpr size_t kEmptyCodeSize = 24;
constexpr size_t kMaxTokenBytes = 32766 - kCodeHeaderSize;

// A value: copies are independent. Its tokens are in memory order, and may be damaged if they came
// from outside; CheckMethodCode tells.
class MethodCode {
public:
    MethodCode() = default;
    explicit MethodCode(ByteSpan tokens) : tokens_(tokens.begin(), tokens.end()) {}

    // None when the header is cut off or claims more than there is, or when tokens of the other
    // byte order cannot be converted.
    static std::optional<MethodCode> FromBlock(ByteSpan block, ByteOrder order = kNativeOrder);
    ByteVector ToBlock(ByteOrder order = kNativeOrder) const;

    bool IsEmpty() const { return tokens_.empty(); }
    ByteSpan Tokens() const { return tokens_; }
    bool operator==(const MethodCode& other) const { return tokens_ == other.tokens_; }

    int16_t marker = 0;

    // Kept by the evaluator, so that a formula is translated once however often it runs.
    std::shared_ptr<const Routine>& Translation() const { return translation_; }

private:
    friend bool AppendToken(MethodCode& code, const Token& token);

    ByteVector tokens_;
    mutable std::shared_ptr<const Routine> translation_;
};

// The lines of a method.
using CodeList = std::vector<MethodCode>;

// The token at the offset, which starts at 0 and is moved past it. End after the last token; a
// damaged token reads as Unreadable and is the last.
Token ReadToken(const MethodCode& code, size_t& offset);
std::vector<Token> ReadTokens(const MethodCode& code);
// False, and no change, when the code would grow too long.
bool AppendToken(MethodCode& code, const Token& token);

// Converts tokens that are in the order `from` to the other one. False when a token is cut off or
// of an unknown kind; those before it have been converted.
[[nodiscard]] bool SwapTokenSequence(ByteOrder from, MutableByteSpan tokens);

// None when the data are damaged.
std::optional<CodeList> DecodeCodeList(ByteSpan stored, ByteOrder order = kNativeOrder);
ByteVector EncodeCodeList(const CodeList& lines, ByteOrder order = kNativeOrder);

// Code for plug-ins has 32 bytes before its block: 'TOKN', the engine's version, 'XTRN' and zeros.
// Null without memory.
Handle NewTokenizedFormulaHandle(const MethodCode& code);
// Whether the handle holds such code, in either byte order, rather than text.
bool HoldsTokenizedFormula(Handle handle);
// Turns such a handle from the byte order it is in to the other. kBadParameter for anything else.
[[nodiscard]] ResultCode SwapTokenizedCodeInPlace(Handle handle);
// Takes such a handle in either byte order, or else tokenizes the text in it. Fails with
// kEmptyHandle, with kBadParameter for damaged code, or with the number of a syntax error.
[[nodiscard]] ResultCode LoadCodeFromHandle(Handle handle, MethodCode& code);

}  // namespace kz
