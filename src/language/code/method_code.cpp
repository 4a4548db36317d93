/*
 * Stores code as a packed run of tokens and converts it between memory, single blocks and whole
 * lists of lines. DecodeToken and EncodeToken define the bytes of a token, and the rest is built
 * on them. A MethodCode keeps its tokens in native order, so FromBlock and ToBlock swap them when
 * the block uses the other order. Damage is recorded in the ByteReader, so a decoded value counts
 * only once Ok() has been checked.
 */
#include "language/code/method_code.h"

#include <algorithm>
#include <cstdlib>

#include "language/code/vocabulary.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

// EncodeCodeList fills this space with kEditorWindow, and DecodeCodeList skips it unread.
constexpr size_t kEditorHeaderSize = 8;
constexpr Rect kEditorWindow{80, 40, 400, 400};

// Fails the reader on an empty name or one that is too long; the token already holds the text by
// then, so callers go by Ok().
void ReadName(ByteReader& reader, Token& token, size_t longest = PString31::capacity()) {
    token.text = reader.ReadPString();
    if (token.text.empty() || token.text.size() > longest) reader.Fail();
}

void ReadConstant(ByteReader& reader, ValueCell& constant) {
    constant.type = static_cast<ValueType>(reader.U8());
    reader.Skip(1);
    switch (constant.type) {
        case ValueType::Real: constant.real = reader.Double(); break;
        case ValueType::Longint:
        case ValueType::Time: constant.longint = reader.I32(); break;
        // Braces evaluate from left to right, so the reads happen in stored order: day, month,
        // year. Parentheses would not promise that.
        case ValueType::Date: constant.date = {reader.I16(), reader.I16(), reader.I16()}; break;
        case ValueType::FixedString:
            SetValueCellFixedString(constant, reader.ReadPString(), kMaxPStringLength);
            break;
        default: reader.Fail();
    }
}

void WriteConstant(ByteWriter& writer, const ValueCell& constant) {
    // Every kind of text is stored as a FixedString, the one text type ReadConstant accepts.
    writer.U8(static_cast<uint8_t>(constant.IsText() ? ValueType::FixedString : constant.type));
    writer.U8(0);
    switch (constant.type) {
        case ValueType::Real: writer.Double(constant.real); break;
        case ValueType::Longint:
        case ValueType::Time: writer.I32(constant.longint); break;
        case ValueType::Date:
            writer.I16(constant.date.day);
            writer.I16(constant.date.month);
            writer.I16(constant.date.year);
            break;
        default: writer.WritePString(GetValueCellText(constant));
    }
}

void ReadField(ByteReader& reader, FieldToken& field) {
    field = {reader.I16(), reader.I16(), reader.I16()};
    // Checked before the loop, because a stored length beyond kMaxSubtablePath would write past
    // the end of `path`.
    if (field.pathLength < 0 || field.pathLength > kMaxSubtablePath) return reader.Fail();
    for (int step = 0; step < field.pathLength; ++step) field.path[step] = reader.I16();
}

void WriteField(ByteWriter& writer, const FieldToken& field) {
    writer.I16(field.field);
    writer.I16(field.table);
    writer.I16(field.pathLength);
    for (int step = 0; step < field.pathLength; ++step) writer.I16(field.path[step]);
}

// A token is a kind byte, a filler byte, its contents and padding to an even length. EncodeToken
// has to write exactly what is read here, field by field.
Token DecodeToken(ByteReader& reader) {
    using enum TokenKind;
    Token token;
    token.kind = static_cast<TokenKind>(reader.U8());
    reader.Skip(1);
    switch (token.kind) {
        case Operator:
            token.op = static_cast<kz::Operator>(reader.U8());
            // IntegerDivide has to remain the highest operator, or new ones are refused as damage.
            if (token.op == Operator::None || token.op > Operator::IntegerDivide) reader.Fail();
            break;
        case Command:
        case Parameter: token.number = reader.I16(); break;
        case Constant: ReadConstant(reader, token.constant); break;
        case Field: ReadField(reader, token.field); break;
        case ProcessVariable:
        case InterprocessVariable:
        case LocalVariable:
            ReadName(reader, token);
            // Passes over the element number and scope byte that EncodeToken adds after the name;
            // neither is kept in the token.
            reader.Skip(sizeof(int32_t) + 1);
            break;
        case Method:
        case NamedRoutine: ReadName(reader, token); break;
        case NamedConstant: ReadName(reader, token, kMaxConstantNameLength); break;
        case PackageRoutine: token.package = reader.I16(); [[fallthrough]];
        case Comment:
        case Unreadable:
            token.number = reader.I16();
            token.text = reader.ReadPString();
            break;
        default:
            // Other kinds up to NamedConstant have no contents. A kind added after it needs this
            // bound raised as well.
            if (token.kind > NamedConstant) reader.Fail();
    }
    reader.AlignTo(2);
    return token;
}

// The cases fall through to share their endings: a PackageRoutine writes package, number and text,
// a Comment number and text, a Method the text alone.
void EncodeToken(ByteWriter& writer, const Token& token) {
    using enum TokenKind;
    writer.U8(static_cast<uint8_t>(token.kind));
    writer.U8(0);
    switch (token.kind) {
        case Operator: writer.U8(static_cast<uint8_t>(token.op)); break;
        case Command:
        case Parameter: writer.I16(token.number); break;
        case Constant: WriteConstant(writer, token.constant); break;
        case Field: WriteField(writer, token.field); break;
        case ProcessVariable:
        case InterprocessVariable:
        case LocalVariable:
            writer.WritePString(token.text);
            writer.I32(kNoElement);
            writer.U8(static_cast<uint8_t>(MakeVariableRef(token).scope));
            break;
        case PackageRoutine: writer.I16(token.package); [[fallthrough]];
        case Comment:
        case Unreadable: writer.I16(token.number); [[fallthrough]];
        case Method:
        case NamedRoutine:
        case NamedConstant: writer.WritePString(token.text); break;
        default: break;
    }
    writer.AlignTo(2);
}

}  // namespace

// Tokens in the other order are decoded while being swapped, so damage refuses the block at once.
// In native order they are taken as they are, and damage shows up later in ReadToken.
std::optional<MethodCode> MethodCode::FromBlock(ByteSpan block, ByteOrder order) {
    ByteReader reader(block, order);
    const int16_t marker = reader.I16();
    const uint16_t length = reader.U16();
    reader.Seek(kCodeHeaderSize);
    MethodCode code(reader.Bytes(length));
    code.marker = marker;
    if (!reader.Ok() || length > kMaxTokenBytes) return std::nullopt;
    if (order != kNativeOrder && !SwapTokenSequence(order, code.tokens_)) return std::nullopt;
    return code;
}

ByteVector MethodCode::ToBlock(ByteOrder order) const {
    ByteWriter writer(order);
    writer.I16(marker);
    writer.I16(static_cast<int16_t>(tokens_.size()));
    writer.AlignTo(kCodeHeaderSize);
    writer.Bytes(tokens_);
    ByteVector block = writer.Take();
    if (order != kNativeOrder) {
        // Damaged tokens stay as they are, and are refused when they are read again.
        static_cast<void>(
            SwapTokenSequence(kNativeOrder, std::span(block).subspan(kCodeHeaderSize)));
    }
    // Padding comes after the swap, which would otherwise decode the added zeros as tokens too.
    block.resize(std::max(block.size(), kEmptyCodeSize));
    return block;
}

// Moves `offset` past the token, also when it is damaged and an Unreadable one carrying the error
// number is returned. At the end a default token is returned, which ReadTokens takes as its sign
// to stop.
Token ReadToken(const MethodCode& code, size_t& offset) {
    if (offset >= code.Tokens().size()) return {};
    ByteReader reader(code.Tokens().subspan(offset), kNativeOrder);
    const Token token = DecodeToken(reader);
    offset += reader.Position();
    if (reader.Ok()) return token;
    return {.kind = TokenKind::Unreadable,
            .number = static_cast<int16_t>(SyntaxError::DamagedCode)};
}

std::vector<Token> ReadTokens(const MethodCode& code) {
    std::vector<Token> tokens;
    for (size_t offset = 0;;) {
        const Token token = ReadToken(code, offset);
        if (token.kind == TokenKind::End) return tokens;
        tokens.push_back(token);
    }
}

// The token is encoded on its own first, so that its size is known and a refusal leaves the code
// unchanged.
bool AppendToken(MethodCode& code, const Token& token) {
    ByteWriter writer(kNativeOrder);
    EncodeToken(writer, token);
    if (code.tokens_.size() + writer.Size() > kMaxTokenBytes) return false;
    code.tokens_.insert(code.tokens_.end(), writer.View().begin(), writer.View().end());
    // The translation was made from the shorter sequence and no longer matches.
    code.translation_.reset();
    return true;
}

// Encodes into a separate buffer and copies it over at the end, since the reader is still reading
// the same bytes. Nothing more is encoded once the reader has failed, so false can mean that the
// tokens before the damage are already swapped.
bool SwapTokenSequence(ByteOrder from, MutableByteSpan tokens) {
    ByteReader reader(tokens, from);
    ByteWriter writer(from == ByteOrder::Big ? ByteOrder::Little : ByteOrder::Big);
    while (!reader.AtEnd()) {
        const Token token = DecodeToken(reader);
        if (reader.Ok()) EncodeToken(writer, token);
    }
    std::ranges::copy(writer.View(), tokens.begin());
    return reader.Ok();
}

std::optional<CodeList> DecodeCodeList(ByteSpan stored, ByteOrder order) {
    ByteReader reader(stored, order);
    reader.Skip(kEditorHeaderSize);
    CodeList lines;
    // The count is stored negated, and abs accepts either sign: three lines are written as -3 and
    // read as 3.
    for (int count = std::abs(reader.I16()); count > 0; --count) {
        std::optional<MethodCode> line = MethodCode::FromBlock(reader.Bytes(reader.U16()), order);
        if (!line) return std::nullopt;
        lines.push_back(std::move(*line));
    }
    if (!reader.Ok()) return std::nullopt;
    return lines;
}

// Each line is preceded by the size of its block, padding included, which DecodeCodeList needs to
// find the next line.
ByteVector EncodeCodeList(const CodeList& lines, ByteOrder order) {
    ByteWriter writer(order);
    writer.WriteRect(kEditorWindow);
    writer.I16(static_cast<int16_t>(-std::ssize(lines)));
    for (const MethodCode& line : lines) {
        const ByteVector block = line.ToBlock(order);
        writer.I16(static_cast<int16_t>(block.size()));
        writer.Bytes(block);
    }
    return writer.Take();
}

}  // namespace kz
