// The chunk of each node class. Numbers are in the stream's order; a rect is top, left, bottom and
// right; a string is a length byte and its characters; a look is 32-bit, of which the low 16 bits
// count; a border is 16-bit. Where a chunk may end early the fields left keep their constructed
// values, so a reader asks before such a field whether the chunk goes on.
//
//   shapes 'RECT' 'RRCT' 'LINE' 'OVAL' (after 'DRAW')   rect | name | look, border, option byte
//   'GRID' (after 'DRAW')   rect, name, look, border, option byte, rows, columns
//   'PICT'   rect, 32-bit size s, s bytes of picture | name | display mode | option byte |
//            alignment | look, border
//   'SPIC'   rect, picture number, picture name, name | display mode | option byte | alignment |
//            look, border
//   'GRUP'   rect | name | look, border | option byte; then its children in a 'FORM' 'OBJG'
//   'TEXT' 'GRPB' (after 'FONT')   rect, background pattern, filled, 32-bit length t, t characters
//            | name | option byte | foreground | background | look, border
//   'MULT'   rect, name, look, border, list flags, table, list form name, detail form name |
//            option byte, auto-size
//   'VAR ' 'FILD' (after 'DRAW', 'FONT' and 'SATT' as needed): rect, entry option 1, entry
//            option 2, 16 bits spare, help number, method number, the format padded to an even
//            length; then the rest of each, below.
#include <algorithm>

#include "db/files/structure.h"
#include "forms/iff/iff_form.h"
#include "forms/nodes/form_nodes.h"
#include "foundation/window/object_extras.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/guards.h"
#include "ui/toolkit/text/style_sheets.h"

namespace kz {

namespace {

// Forms before this version had no keyboard stops of their own: focus stood for both.
constexpr int16_t kFormVersionWithKeyboardStops = 3;
// A field of up to this many lines follows its style sheet's new line height.
constexpr int kMostRefittedLines = 2;
// What a button and a pop-up add to the line they hold, above and below it.
constexpr int kButtonLineMargin = 2;
constexpr int kPopUpLineMargin = 3;

ResultCode Finish(const ByteReader& chunk) {
    return chunk.Ok() ? kIffOk : kIffMalformed;
}

void WriteLookAndBorder(ByteWriter& chunk, const FormObjectNode& node) {
    chunk.I32(node.look);
    chunk.I16(node.borderStyle);
}

void ReadLookAndBorder(ByteReader& chunk, FormObjectNode& node) {
    node.look = static_cast<int16_t>(chunk.I32());
    node.borderStyle = chunk.I16();
}

// Rect, name, look, border and option byte: how shapes, grids and groups begin.
void WriteObjectHead(ByteWriter& chunk, const FormObjectNode& node) {
    chunk.WriteRect(node.rect);
    chunk.WritePString(node.name);
    WriteLookAndBorder(chunk, node);
    chunk.U8(node.resizeFlags);
}

// The line height of a style sheet now, with the port's text state kept.
int CurrentStyleLineHeight(int16_t styleSheet) {
    const ScopedTextState keep;
    return StyleLineHeight(styleSheet);
}

// A height that was `recorded` lines of `lines` pixels becomes as many of `now` pixels.
int16_t RefitBottom(const Rect& rect, int recorded, int now) {
    return static_cast<int16_t>(rect.top + static_cast<double>(rect.Height()) / recorded * now);
}

// A name of five characters that begins with one of the reference marks is a reference whose
// 32-bit number follows the mark.
constexpr uint8_t kReferenceNameLength = 5;
constexpr uint8_t kReferenceMarks[] = {1, 7};

void SwapVariableReference(MutableByteSpan nameField, ByteOrder order) {
    constexpr size_t kNumberAt = 2;  // after the length byte and the mark
    if (order != ByteOrder::Big || nameField.size() < 1 + kReferenceNameLength ||
        nameField[0] != kReferenceNameLength) {
        return;
    }
    if (std::ranges::find(kReferenceMarks, nameField[1]) == std::end(kReferenceMarks)) return;
    std::reverse(nameField.begin() + kNumberAt, nameField.begin() + kNumberAt + sizeof(int32_t));
}

ResultCode WriteFontState(FormChunkWriter& writer, IffContext& context, FormFontState font) {
    const FormFontState& last = writer.font;
    const bool differs = font.alignment != last.alignment || font.style != last.style ||
                         font.styleSheet != last.styleSheet ||
                         (font.styleSheet == FormFontState::kNoStyleSheet &&
                          (font.font != last.font || font.size != last.size));
    writer.fonts.Add(font.font);
    if (!differs) return kIffOk;
    font.lineHeight = font.styleSheet == FormFontState::kNoStyleSheet
                          ? 0
                          : static_cast<int16_t>(CurrentStyleLineHeight(font.styleSheet));
    writer.font = font;
    return writer.Put(context, kFontChunk, EncodeFormFontState(font, writer.order));
}

}  // namespace

// Shapes.

void FormShapeNode::TakeDrawState(const FormChunkReader& reader) {
    const FormDrawState& draw = reader.draw;
    fillPattern = draw.fill;
    penPattern = draw.pen;
    penWidth = draw.penWidth;
    penHeight = draw.penHeight;
    foreColor = draw.foreColor;
    backColor = draw.backColor;
    filled = draw.filled;
    framed = draw.framed;
    pictureComment = draw.penMode;
}

ResultCode FormShapeNode::WriteDrawState(FormChunkWriter& writer, IffContext& context) const {
    const FormDrawState draw{.fill = fillPattern,
                             .pen = penPattern,
                             .penWidth = penWidth,
                             .penHeight = penHeight,
                             .foreColor = foreColor,
                             .backColor = backColor,
                             .filled = filled != 0,
                             .framed = framed != 0,
                             .penMode = pictureComment};
    if (draw == writer.draw) return kIffOk;
    writer.draw = draw;
    return writer.Put(context, kDrawChunk, EncodeFormDrawState(draw, writer.order));
}

ResultCode FormShapeNode::ReadChunk(FormChunkReader& reader, ByteReader& chunk) {
    TakeDrawState(reader);
    rect = chunk.ReadRect();
    if (chunk.AtEnd()) return Finish(chunk);
    name = chunk.ReadPString();
    if (chunk.AtEnd()) return Finish(chunk);
    ReadLookAndBorder(chunk, *this);
    resizeFlags = chunk.U8();
    return Finish(chunk);
}

ResultCode FormShapeNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    if (const ResultCode result = WriteDrawState(writer, context); result != kIffOk) return result;
    ByteWriter chunk(writer.order);
    WriteObjectHead(chunk, *this);
    return writer.Put(context, ChunkId(), chunk.View());
}

ResultCode FormGridNode::ReadChunk(FormChunkReader& reader, ByteReader& chunk) {
    TakeDrawState(reader);
    rect = chunk.ReadRect();
    name = chunk.ReadPString();
    ReadLookAndBorder(chunk, *this);
    resizeFlags = chunk.U8();
    rows = chunk.I16();
    columns = chunk.I16();
    return Finish(chunk);
}

ResultCode FormGridNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    if (const ResultCode result = WriteDrawState(writer, context); result != kIffOk) return result;
    ByteWriter chunk(writer.order);
    WriteObjectHead(chunk, *this);
    chunk.I16(rows);
    chunk.I16(columns);
    return writer.Put(context, ChunkId(), chunk.View());
}

// Pictures.

// Display mode, option byte, alignment, look and border, each of which may be left out.
ResultCode FormPictureNode::ReadTail(ByteReader& chunk) {
    uint8_t* const bytes[] = {&displayMode, &resizeFlags, &alignment};
    for (uint8_t* byte : bytes) {
        if (chunk.AtEnd()) return Finish(chunk);
        *byte = chunk.U8();
    }
    if (chunk.AtEnd()) return Finish(chunk);
    ReadLookAndBorder(chunk, *this);
    return Finish(chunk);
}

void FormPictureNode::WriteTail(ByteWriter& chunk) const {
    chunk.U8(displayMode);
    chunk.U8(resizeFlags);
    chunk.U8(alignment);
    WriteLookAndBorder(chunk, *this);
}

ResultCode FormPictureNode::ReadChunk(FormChunkReader& reader, ByteReader& chunk) {
    rect = chunk.ReadRect();
    const ByteSpan data = chunk.Bytes(chunk.U32());
    if (!chunk.Ok()) return kIffMalformed;
    picture.reset(NewHandleFrom(data));
    if (picture == nullptr) return toolbox::MemoryError();
    if (reader.order == ByteOrder::Big) SwapPictureHeader(HandleBytes(picture.get()));
    if (chunk.AtEnd()) return Finish(chunk);
    name = chunk.ReadPString();
    return ReadTail(chunk);
}

ResultCode FormPictureNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    ByteWriter chunk(writer.order);
    chunk.WriteRect(rect);
    const ByteSpan data = picture != nullptr ? ByteSpan(HandleBytes(picture.get())) : ByteSpan();
    chunk.U32(static_cast<uint32_t>(data.size()));
    const size_t start = chunk.Size();
    chunk.Bytes(data);
    ByteVector bytes = chunk.Take();
    if (writer.order == ByteOrder::Big) SwapPictureHeader(MutableByteSpan(bytes).subspan(start));
    ByteWriter rest(writer.order);
    rest.Bytes(bytes);
    rest.WritePString(name);
    WriteTail(rest);
    return writer.Put(context, ChunkId(), rest.View());
}

ResultCode FormStaticPictureNode::ReadChunk(FormChunkReader&, ByteReader& chunk) {
    rect = chunk.ReadRect();
    pictureNumber = chunk.I16();
    pictureName = chunk.ReadPString();
    name = chunk.ReadPString();
    return ReadTail(chunk);
}

// The look and the border are written too, so that they survive a save.
ResultCode FormStaticPictureNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    ByteWriter chunk(writer.order);
    chunk.WriteRect(rect);
    chunk.I16(pictureNumber);
    chunk.WritePString(pictureName);
    chunk.WritePString(name);
    WriteTail(chunk);
    return writer.Put(context, ChunkId(), chunk.View());
}

// Groups. The children are written by the form's writer, which knows the inner group.

ResultCode FormGroupNode::ReadChunk(FormChunkReader&, ByteReader& chunk) {
    rect = chunk.ReadRect();
    if (chunk.AtEnd()) return Finish(chunk);
    name = chunk.ReadPString();
    if (chunk.AtEnd()) return Finish(chunk);
    ReadLookAndBorder(chunk, *this);
    if (chunk.AtEnd()) return Finish(chunk);
    resizeFlags = chunk.U8();
    return Finish(chunk);
}

ResultCode FormGroupNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    ByteWriter chunk(writer.order);
    WriteObjectHead(chunk, *this);
    return writer.Put(context, ChunkId(), chunk.View());
}

// Texts and group boxes.

ResultCode FormTextNode::ReadChunk(FormChunkReader& reader, ByteReader& chunk) {
    const FormFontState& state = reader.font;
    font = state.font;
    size = state.size;
    alignment = state.alignment;
    style = state.style;
    styleSheet = state.styleSheet;
    rect = chunk.ReadRect();
    const ByteSpan pattern = chunk.Bytes(8);
    if (!pattern.empty()) std::copy(pattern.begin(), pattern.end(), backPattern.rows.begin());
    filled = chunk.U8();
    const ByteSpan characters = chunk.Bytes(chunk.U32());
    if (!chunk.Ok()) return kIffMalformed;
    if (const ResultCode result = SetText(AsText(characters)); result != kNoError) return result;
    if (!chunk.AtEnd()) name = chunk.ReadPString();
    if (!chunk.AtEnd()) resizeFlags = chunk.U8();
    if (!chunk.AtEnd()) {
        foreColor = chunk.U32();
        backColor = chunk.U32();
    }
    if (!chunk.AtEnd()) ReadLookAndBorder(chunk, *this);
    if (!chunk.Ok()) return kIffMalformed;
    if (styleSheet != kNoStyleSheet) {
        const int now = CurrentStyleLineHeight(styleSheet);
        if (Kind() == FormObjectKind::Text && state.lineHeight > 0 && now >= 0) {
            rect.bottom = RefitBottom(rect, state.lineHeight, now);
        }
        lineHeight = static_cast<int16_t>(now);
    }
    return kIffOk;
}

ResultCode FormTextNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    const FormFontState state{.font = font,
                              .size = size,
                              .alignment = alignment,
                              .style = style,
                              .styleSheet = styleSheet};
    if (const ResultCode result = WriteFontState(writer, context, state); result != kIffOk) {
        return result;
    }
    ByteWriter chunk(writer.order);
    chunk.WriteRect(rect);
    chunk.Bytes(backPattern.rows);
    chunk.U8(filled);
    const std::string_view characters = Text();
    chunk.U32(static_cast<uint32_t>(characters.size()));
    chunk.Bytes(AsBytes(characters));
    chunk.WritePString(name);
    chunk.U8(resizeFlags);
    chunk.U32(foreColor);
    chunk.U32(backColor);
    WriteLookAndBorder(chunk, *this);
    return writer.Put(context, ChunkId(), chunk.View());
}

// Included lists.

ResultCode FormMultiNode::ReadChunk(FormChunkReader&, ByteReader& chunk) {
    rect = chunk.ReadRect();
    name = chunk.ReadPString();
    ReadLookAndBorder(chunk, *this);
    listFlags = chunk.I16();
    table = chunk.I16();
    // A table of the structure that is not there any more becomes the first related one.
    if (table < 0 && !IsTableNumber(-table)) table = 1;
    listFormName = chunk.ReadPString();
    detailFormName = chunk.ReadPString();
    if (chunk.AtEnd()) return Finish(chunk);
    resizeFlags = chunk.U8();
    autoSize = chunk.U8();
    return Finish(chunk);
}

ResultCode FormMultiNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    ByteWriter chunk(writer.order);
    chunk.WriteRect(rect);
    chunk.WritePString(name);
    WriteLookAndBorder(chunk, *this);
    chunk.I16(listFlags);
    chunk.I16(table);
    chunk.WritePString(listFormName);
    chunk.WritePString(detailFormName);
    chunk.U8(resizeFlags);
    chunk.U8(autoSize);
    return writer.Put(context, ChunkId(), chunk.View());
}

// Fields and variables.

void FormActiveNode::TakeStates(FormChunkReader& reader) {
    const FormFontState& state = reader.font;
    font = state.font;
    size = state.size;
    alignment = state.alignment;
    style = state.style;
    styleSheet = state.styleSheet;
    foreColor = reader.draw.foreColor;
    backColor = reader.draw.backColor;
    extras = std::move(reader.pendingExtras);
    helpPart1 = 0;
    helpPart2 = 0;
}

ResultCode FormActiveNode::WriteStateChunks(FormChunkWriter& writer, IffContext& context) const {
    if (foreColor != writer.draw.foreColor || backColor != writer.draw.backColor) {
        writer.draw.foreColor = foreColor;
        writer.draw.backColor = backColor;
        const ResultCode result =
            writer.Put(context, kDrawChunk, EncodeFormDrawState(writer.draw, writer.order));
        if (result != kIffOk) return result;
    }
    const FormFontState state{.font = font,
                              .size = size,
                              .alignment = alignment,
                              .style = style,
                              .styleSheet = styleSheet};
    if (const ResultCode result = WriteFontState(writer, context, state); result != kIffOk) {
        return result;
    }
    if (extras == nullptr) return kIffOk;
    ByteWriter record(writer.order);
    if (!WriteObjectExtras(record, extras.get())) return kIffMalformed;
    return writer.Put(context, kExtrasChunk, record.View());
}

void FormActiveNode::WriteCommonBlock(ByteWriter& chunk, uint8_t secondOption) const {
    chunk.WriteRect(rect);
    chunk.U8(entryOptions);
    chunk.U8(secondOption);
    chunk.I16(spare1);
    chunk.I16(helpId);
    chunk.I16(methodId);
    chunk.WritePString(format);
    if (IffStringIsPadded(format.size())) chunk.U8(0);
}

void FormActiveNode::ReadCommonBlock(ByteReader& chunk, uint8_t& secondOption) {
    rect = chunk.ReadRect();
    entryOptions = chunk.U8();
    secondOption = chunk.U8();
    spare1 = chunk.I16();
    helpId = chunk.I16();
    methodId = chunk.I16();
    format = chunk.ReadPString();
    if (IffStringIsPadded(format.size())) chunk.Skip(1);
}

// Look and border, name, attributes, entry flags, option byte, bottom band, help reference,
// no-background flag, event mask.
void FormActiveNode::WriteTail(ByteWriter& chunk) const {
    WriteLookAndBorder(chunk, *this);
    chunk.WritePString(name);
    chunk.U32(attributes);
    chunk.U8(PackedEntryFlags());
    chunk.U8(resizeFlags);
    chunk.U8(bottomBand);
    const bool helpKnown = helpId != 0 && helpPart1 != 0 && helpPart2 != 0;
    chunk.U32(helpKnown ? static_cast<uint32_t>(static_cast<uint16_t>(helpPart1)) << 16 |
                              static_cast<uint16_t>(helpPart2)
                        : 0);
    chunk.U8(noBackground);
    chunk.U32(eventMask);
}

bool FormActiveNode::ReadTail(FormChunkReader& reader, ByteReader& chunk) {
    if (chunk.AtEnd()) return false;
    ReadLookAndBorder(chunk, *this);
    if (chunk.AtEnd()) return false;
    name = chunk.ReadPString();
    if (chunk.AtEnd()) return false;
    attributes = chunk.U32();
    if (chunk.AtEnd()) return true;
    UnpackEntryFlags(chunk.U8());
    if (chunk.AtEnd()) return true;
    resizeFlags = chunk.U8();
    if (chunk.AtEnd()) return true;
    bottomBand = chunk.U8();
    if (chunk.AtEnd()) return true;
    const uint32_t help = chunk.U32();
    if (reader.inDialog) {
        helpPart1 = static_cast<int16_t>(help >> 16);
        helpPart2 = static_cast<int16_t>(help & 0xFFFF);
    }
    if (chunk.AtEnd()) return true;
    noBackground = chunk.U8();
    if (chunk.AtEnd()) return true;
    eventMask = chunk.U32();
    return true;
}

// 'VAR ' continues: the variable name's length + 1 (at least 8) and that many bytes of its name
// field; the type block (32-bit display type, 32-bit automatic action, interprocess byte, a spare
// byte, a carried byte, a spare byte, the attribute choice and a spare byte, the shortcut's
// character and key code and its 16-bit modifiers); then the tail above.
ResultCode FormVariableNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    if (const ResultCode result = WriteStateChunks(writer, context); result != kIffOk)
        return result;
    ByteWriter chunk(writer.order);
    WriteCommonBlock(chunk, entryOption2);
    const size_t count = std::max<size_t>(variableName.size() + 1, 8);
    chunk.U8(static_cast<uint8_t>(count));
    ByteWriter nameField(writer.order);
    nameField.WritePStringField(variableName, count);
    ByteVector stored = nameField.Take();
    SwapVariableReference(stored, writer.order);
    chunk.Bytes(stored);
    chunk.U32(NormalActiveType(objectType));
    chunk.U32(automaticAction);
    chunk.U8(interprocess);
    chunk.Zeros(5);
    chunk.U8(shortcutCharacter);
    chunk.U8(shortcutKeyCode);
    chunk.I16(shortcutModifiers);
    WriteTail(chunk);
    if (const ResultCode result = writer.Put(context, ChunkId(), chunk.View()); result != kIffOk) {
        return result;
    }
    if (valueList == nullptr) return kIffOk;
    return writer.Put(context, kValueListChunk,
                      EncodeValueListChunk(valueList.get(), writer.order));
}

namespace {

// A format given as one of the codes of the built-in formats rather than as a pattern.
bool IsFormatCode(const PString255& format) {
    constexpr uint8_t kFirstFormatCode = 16;
    constexpr uint8_t kLastFormatCode = 24;
    return format.size() == 1 && format[0] >= kFirstFormatCode && format[0] <= kLastFormatCode;
}

// Heights follow a style sheet whose line height changed from `recorded` to `now` since the form
// was saved: a field of one or two lines refits, and buttons, boxes and pop-ups grow or shrink by
// the change when they no longer hold a line.
void RefitToStyleSheet(FormVariableNode& node, int recorded, int now) {
    Rect& rect = node.rect;
    const int height = rect.Height();
    switch (node.objectType) {
        case active_type::kEnterable:
        case active_type::kNonEnterable:
            if (!IsFormatCode(node.format) && recorded > 0 &&
                height / recorded <= kMostRefittedLines) {
                rect.bottom = RefitBottom(rect, recorded, now);
            }
            break;
        case active_type::kButton:
        case active_type::kDefaultButton:
            if (recorded < now && height - kButtonLineMargin < now) rect.bottom += now - recorded;
            break;
        case active_type::kRadioButton:
        case active_type::kCheckBox:
            if (recorded > now && height < now) rect.bottom += now - recorded;
            break;
        case active_type::kPopUpMenu:
        case active_type::kLookPopUpMenu:
            if ((node.objectType == active_type::kPopUpMenu || node.look == look_number::kFlat ||
                 node.look == look_number::kGrey) &&
                recorded < now && height - kPopUpLineMargin < now) {
                rect.bottom += now - recorded;
            }
            break;
        default: break;
    }
}

}  // namespace

ResultCode FormVariableNode::ReadChunk(FormChunkReader& reader, ByteReader& chunk) {
    TakeStates(reader);
    ReadCommonBlock(chunk, entryOption2);
    const uint8_t count = chunk.U8();
    const ByteSpan nameField = chunk.Bytes(count);
    if (!nameField.empty()) {
        ByteVector stored(nameField.begin(), nameField.end());
        SwapVariableReference(stored, reader.order);
        variableName = ByteReader(stored).ReadPStringField(stored.size());
    }
    objectType = NormalActiveType(chunk.U32());
    automaticAction = chunk.U32();
    interprocess = chunk.U8();
    chunk.Skip(3);
    const uint8_t attributeChoice = chunk.U8();
    chunk.Skip(1);
    shortcutCharacter = chunk.U8();
    shortcutKeyCode = chunk.U8();
    shortcutModifiers = chunk.I16();
    if (!chunk.Ok()) return kIffMalformed;
    if (!ReadTail(reader, chunk)) {
        attributes = attributeChoice == 0 ? kDefaultAttributesChosen : kDefaultAttributesPlain;
    }
    if (bottomBand != 0) noBackground = 0;
    if (!chunk.Ok()) return kIffMalformed;
    const int recorded = reader.font.lineHeight;
    if (styleSheet == kNoStyleSheet) return kIffOk;
    const int now = CurrentStyleLineHeight(styleSheet);
    lineHeight = static_cast<int16_t>(now);
    if (now > 0 && recorded >= 0) RefitToStyleSheet(*this, recorded, now);
    return kIffOk;
}

void FormVariableNode::FixUpVersion(int16_t version) {
    if (version < 1) entryFlags[kEntryFlagFocus] = 1;
    if (version >= kFormVersionWithKeyboardStops) return;
    entryFlags[kEntryFlagKeyboardStop] = entryFlags[kEntryFlagFocus];
    using namespace active_type;
    constexpr uint32_t kKeepFocus[] = {kEnterable,    kNonEnterable,     kPluginArea,
                                       kDropDownList, kHierarchicalList, kComboBox,
                                       kLookPopUpMenu};
    const bool kept =
        std::find(std::begin(kKeepFocus), std::end(kKeepFocus), objectType) != std::end(kKeepFocus);
    if (!kept && !RunningProcessInDialog()) entryFlags[kEntryFlagFocus] = 0;
}

// 'FILD' continues: field number, table number, the attribute choice, the field option byte; then
// the tail above.
ResultCode FormFieldNode::WriteChunk(FormChunkWriter& writer, IffContext& context) {
    if (const ResultCode result = WriteStateChunks(writer, context); result != kIffOk)
        return result;
    ByteWriter chunk(writer.order);
    const uint8_t secondOption =
        entryOption2 != 0 || IsTextOrPictureField() ? entryOption2 : uint8_t{1};
    WriteCommonBlock(chunk, secondOption);
    chunk.I16(field);
    chunk.I16(table);
    chunk.U8(0);
    chunk.U8(fieldOption);
    WriteTail(chunk);
    return writer.Put(context, ChunkId(), chunk.View());
}

ResultCode FormFieldNode::ReadChunk(FormChunkReader& reader, ByteReader& chunk) {
    TakeStates(reader);
    ReadCommonBlock(chunk, entryOption2);
    field = chunk.I16();
    table = chunk.I16();
    const uint8_t attributeChoice = chunk.U8();
    fieldOption = chunk.U8();
    if (!chunk.Ok()) return kIffMalformed;
    if (!ReadTail(reader, chunk)) {
        attributes = attributeChoice != 0 ? kDefaultAttributesChosen : kDefaultAttributesPlain;
    }
    if (bottomBand != 0) noBackground = 0;
    if (!chunk.Ok()) return kIffMalformed;
    const int recorded = reader.font.lineHeight;
    if (styleSheet == kNoStyleSheet || IsBooleanField()) return kIffOk;
    const int now = CurrentStyleLineHeight(styleSheet);
    lineHeight = static_cast<int16_t>(now);
    if (now > 0 && recorded > 0 && rect.Height() / recorded <= kMostRefittedLines) {
        rect.bottom = RefitBottom(rect, recorded, now);
    }
    return kIffOk;
}

void FormFieldNode::FixUpVersion(int16_t version) {
    if (version < 1) entryFlags[kEntryFlagFocus] = entryFlags[kEntryFlagKeyboardStop] = 1;
    if (version < kFormVersionWithKeyboardStops) {
        entryFlags[kEntryFlagKeyboardStop] = entryFlags[kEntryFlagFocus];
    }
}

}  // namespace kz
