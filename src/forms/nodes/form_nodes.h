// The editable model of a form: one node for each form object, in page lists held by a form
// document, and in the child lists of groups. Nodes read and write their chunks of the stored form,
// and become the engine's form objects; the run time keeps no nodes.
//
// A node list owns its nodes; a group owns its child list. Each node owns the handles it holds
// (picture, text, extras, value list) and frees them when it goes.
#pragma once

#include <cstdint>
#include <memory>

#include "forms/form_object.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/pstring.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"

namespace kz {

class FontMapList;
class FormDocument;
class FormGroupNode;
class FormObjectNode;
struct FormChunkReader;
struct FormChunkWriter;
struct IffContext;

// An owning list, linked through the nodes' next and previous.
// The border style of a shape drawn with a grey pen; the others draw with black.
constexpr int16_t kGrayBorderStyle = 2;

class FormNodeList {
public:
    FormNodeList() = default;
    FormNodeList(FormNodeList&& other) noexcept;
    FormNodeList& operator=(FormNodeList&& other) noexcept;
    ~FormNodeList() { Clear(); }

    FormObjectNode* First() const { return first_; }
    FormObjectNode* Last() const { return last_; }
    bool empty() const { return first_ == nullptr; }

    void Append(std::unique_ptr<FormObjectNode> node);
    // After `after`, which is in this list, or at the front for null.
    void InsertAfter(std::unique_ptr<FormObjectNode> node, FormObjectNode* after);
    // The node must be in this list; the caller gets it back unlinked.
    std::unique_ptr<FormObjectNode> Remove(FormObjectNode* node);
    void Clear();

private:
    FormObjectNode* first_ = nullptr;
    FormObjectNode* last_ = nullptr;
};

// The chunk of each node class.
constexpr FourCharCode kRectChunk = MakeFourCharCode("RECT");
constexpr FourCharCode kRoundRectChunk = MakeFourCharCode("RRCT");
constexpr FourCharCode kLineChunk = MakeFourCharCode("LINE");
constexpr FourCharCode kOvalChunk = MakeFourCharCode("OVAL");
constexpr FourCharCode kGridChunk = MakeFourCharCode("GRID");
constexpr FourCharCode kPictureChunk = MakeFourCharCode("PICT");
constexpr FourCharCode kLibraryPictureChunk = MakeFourCharCode("SPIC");
constexpr FourCharCode kGroupChunk = MakeFourCharCode("GRUP");
constexpr FourCharCode kTextChunk = MakeFourCharCode("TEXT");
constexpr FourCharCode kGroupBoxChunk = MakeFourCharCode("GRPB");
constexpr FourCharCode kIncludedListChunk = MakeFourCharCode("MULT");
constexpr FourCharCode kVariableChunk = MakeFourCharCode("VAR ");
constexpr FourCharCode kFieldChunk = MakeFourCharCode("FILD");

class FormObjectNode {
public:
    explicit FormObjectNode(FormDocument* owner) : owner(owner) {}
    FormObjectNode(const FormObjectNode&) = delete;
    FormObjectNode& operator=(const FormObjectNode&) = delete;
    virtual ~FormObjectNode() = default;

    // The kind of the object; a library picture answers Picture, and builds a LibraryPicture.
    virtual FormObjectKind Kind() const = 0;
    virtual FourCharCode ChunkId() const = 0;
    // The editor's tool that draws such an object.
    virtual int16_t ToolNumber() const = 0;

    // Reads the node's chunk, taking what the chunk leaves out from the reader's current states.
    // Fails with kIffMalformed when a field that must be there is missing, or with kIffMemory.
    [[nodiscard]] virtual ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) = 0;
    // Writes the state chunks the node needs, then its own. The first failure is answered.
    [[nodiscard]] virtual ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) = 0;
    // A new engine object, or null with the memory error in LastError. Moves a picture's or a
    // text's handle into it and changes the node in no other way.
    [[nodiscard]] virtual Handle BuildEngineObject() = 0;
    virtual void FixUpVersion(int16_t) {}
    // Reads the node from its record of the old storage form (the bytes after the record's kind):
    // answers the bytes it takes, or -1 when the record cannot be read.
    virtual int32_t ImportOldRecord(ByteSpan record) = 0;
    // Objects with a font of their own and no style sheet take the local font number.
    virtual void RemapFont(const FontMapList&) {}
    // Percent of every coordinate, with integer truncation.
    virtual void ScaleBy(int percent, bool scalePictures);
    // The rectangle and what its border and bottom band add to it.
    virtual Rect GetBounds() const;

    bool IsGroup() const { return Kind() == FormObjectKind::Group; }
    bool IsGrid() const { return Kind() == FormObjectKind::Grid; }
    bool IsField() const { return Kind() == FormObjectKind::Field; }
    bool IsVariable() const { return Kind() == FormObjectKind::Active; }
    bool IsActive() const { return IsField() || IsVariable(); }
    bool IsIncludedList() const { return Kind() == FormObjectKind::IncludedList; }

    // Design-time drawing, as a document renders a page: PreparePen sets the port's colours, pen
    // and font for the node; Draw prepares the pen and draws the node moved by (dh, dv), fields by
    // their names and variables not at all, and leaves black on white and the normal pen.
    void PreparePen() const;
    void Draw(int dh, int dv) const;

    FormObjectNode* next = nullptr;
    FormObjectNode* previous = nullptr;
    FormGroupNode* parent = nullptr;  // set by its owner; the readers leave it empty
    Rect rect;
    uint32_t foreColor = 0;
    uint32_t backColor = 0x00FFFFFF;
    int16_t look = 0;         // 0: none of its own
    int16_t borderStyle = 0;  // 1 and 2 draw one pixel outside, 3 to 5 two
    uint8_t marked = 0;
    uint8_t resizeFlags = 0;  // FormResizeFlag bits, handed to the engine object
    PString31 name;
    FormDocument* owner = nullptr;

protected:
    // The look and the border, as the engine object wants them.
    LookDrawer EngineLookDrawer() const;
};

class FormShapeNode : public FormObjectNode {
public:
    using FormObjectNode::FormObjectNode;

    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;

    Pattern fillPattern;
    Pattern penPattern;
    int16_t penWidth = 0;
    int16_t penHeight = 0;
    uint8_t framed = 0;
    uint8_t filled = 0;
    uint8_t pictureComment = 0;

protected:
    void CopyShapeInto(ShapeObject& object) const;
    [[nodiscard]] ResultCode WriteDrawState(FormChunkWriter& writer, IffContext& context) const;
    void TakeDrawState(const FormChunkReader& reader);
};

class FormRectNode : public FormShapeNode {
public:
    using FormShapeNode::FormShapeNode;
    FormObjectKind Kind() const override { return FormObjectKind::Rect; }
    FourCharCode ChunkId() const override { return kRectChunk; }
    int16_t ToolNumber() const override { return 1; }
};

class FormRoundRectNode : public FormRectNode {
public:
    using FormRectNode::FormRectNode;
    FormObjectKind Kind() const override { return FormObjectKind::RoundRect; }
    FourCharCode ChunkId() const override { return kRoundRectChunk; }
    int16_t ToolNumber() const override { return 2; }
};

class FormOvalNode : public FormShapeNode {
public:
    using FormShapeNode::FormShapeNode;
    FormObjectKind Kind() const override { return FormObjectKind::Oval; }
    FourCharCode ChunkId() const override { return kOvalChunk; }
    int16_t ToolNumber() const override { return 3; }
};

class FormLineNode : public FormShapeNode {
public:
    using FormShapeNode::FormShapeNode;
    FormObjectKind Kind() const override { return FormObjectKind::Line; }
    FourCharCode ChunkId() const override { return kLineChunk; }
    int16_t ToolNumber() const override { return 4; }
};

class FormGridNode : public FormShapeNode {
public:
    using FormShapeNode::FormShapeNode;
    FormObjectKind Kind() const override { return FormObjectKind::Grid; }
    FourCharCode ChunkId() const override { return kGridChunk; }
    int16_t ToolNumber() const override { return 9; }
    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;

    int16_t rows = 2;
    int16_t columns = 2;
};

class FormPictureNode : public FormObjectNode {
public:
    using FormObjectNode::FormObjectNode;
    FormObjectKind Kind() const override { return FormObjectKind::Picture; }
    FourCharCode ChunkId() const override { return kPictureChunk; }
    int16_t ToolNumber() const override { return 5; }
    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;
    void ScaleBy(int percent, bool scalePictures) override;

    OwnedHandle picture;  // in the machine's order
    uint8_t displayMode = 0;
    uint8_t alignment = 0;  // a PictureObject::Alignment; any other value scales

protected:
    [[nodiscard]] ResultCode ReadTail(ByteReader& chunk);
    void WriteTail(ByteWriter& chunk) const;
};

// A picture of the picture library, by number and name.
class FormStaticPictureNode : public FormPictureNode {
public:
    using FormPictureNode::FormPictureNode;
    FourCharCode ChunkId() const override { return kLibraryPictureChunk; }
    int16_t ToolNumber() const override { return 6; }
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;

    PString31 pictureName;
    int16_t pictureNumber = 0;
};

class FormGroupNode : public FormObjectNode {
public:
    using FormObjectNode::FormObjectNode;
    FormObjectKind Kind() const override { return FormObjectKind::Group; }
    FourCharCode ChunkId() const override { return kGroupChunk; }
    int16_t ToolNumber() const override { return 10; }
    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;
    void ScaleBy(int percent, bool scalePictures) override;
    void RemapFont(const FontMapList& fonts) override;

    FormNodeList children;
};

// Static text; a group box is a text with a frame around its title.
class FormTextNode : public FormObjectNode {
public:
    static constexpr int16_t kNoStyleSheet = -1;

    using FormObjectNode::FormObjectNode;
    FormObjectKind Kind() const override { return FormObjectKind::Text; }
    FourCharCode ChunkId() const override { return kTextChunk; }
    int16_t ToolNumber() const override { return 7; }
    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;
    void RemapFont(const FontMapList& fonts) override;
    void ScaleBy(int percent, bool scalePictures) override;

    // Fails with the memory error.
    [[nodiscard]] ResultCode SetText(std::string_view characters);
    std::string_view Text() const;

    Pattern backPattern;  // its first four bytes 0xFF: the background colour
    int16_t font = 0;
    int16_t size = 0;
    int16_t alignment = 0;
    int16_t style = 0;
    int16_t styleSheet = kNoStyleSheet;
    int16_t lineHeight = 0;
    OwnedHandle text;  // the characters, no length prefix
    uint8_t filled = 0;
    uint8_t previewFrame = 0;
};

class FormGroupBoxNode : public FormTextNode {
public:
    using FormTextNode::FormTextNode;
    FormObjectKind Kind() const override { return FormObjectKind::GroupBox; }
    FourCharCode ChunkId() const override { return kGroupBoxChunk; }
    int16_t ToolNumber() const override { return 8; }
    Handle BuildEngineObject() override;
};

// Records of a related table shown through a list form.
class FormMultiNode : public FormObjectNode {
public:
    using FormObjectNode::FormObjectNode;
    FormObjectKind Kind() const override { return FormObjectKind::IncludedList; }
    FourCharCode ChunkId() const override { return kIncludedListChunk; }
    int16_t ToolNumber() const override { return 11; }
    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;
    Rect GetBounds() const override;

    int16_t listFlags = 0;
    // Negative: a table of the structure, its number negated; positive: a related table.
    int16_t table = 0;
    PString31 listFormName;
    PString31 detailFormName;
    uint8_t autoSize = 0;  // the height fits whole rows of its form when it becomes an object

private:
    void FitToRows();
};

// Fields and variables.
class FormActiveNode : public FormObjectNode {
public:
    static constexpr int16_t kNoStyleSheet = -1;

    explicit FormActiveNode(FormDocument* owner);
    Rect GetBounds() const override;
    void RemapFont(const FontMapList& fonts) override;
    void ScaleBy(int percent, bool scalePictures) override;

    // Keeps `extras` and drops it again when it says no more than its absence would.
    void SetExtras(OwnedHandle extras);

    int16_t font = 0;
    int16_t style = 0;
    int16_t size = 0;
    int16_t alignment = 0;
    int16_t styleSheet = kNoStyleSheet;
    int16_t lineHeight = 0;
    uint8_t entryOptions = 0;
    uint8_t entryFlags[4] = {1, 1, 0, 0};  // by FormEntryFlag
    // The object takes 16 more pixels at its bottom, for the scroll bar of a text area.
    uint8_t bottomBand = 0;
    uint8_t framed = 1;
    int16_t methodId = 0;
    int16_t spare1 = 0;
    int16_t helpId = 0;
    int16_t helpPart1 = 0;
    int16_t helpPart2 = 0;
    OwnedHandle extras;  // ObjectExtras; none when it would hold only defaults
    uint32_t attributes = kDefaultAttributesPlain;
    PString255 format;  // a one-character format holds a format code
    uint32_t eventMask = 0;
    uint8_t noBackground = 0;

protected:
    virtual bool IsVariableNode() const = 0;
    [[nodiscard]] ResultCode WriteStateChunks(FormChunkWriter& writer, IffContext& context) const;
    void TakeStates(FormChunkReader& reader);
    void WriteCommonBlock(ByteWriter& chunk, uint8_t secondOption) const;
    void ReadCommonBlock(ByteReader& chunk, uint8_t& secondOption);
    void WriteTail(ByteWriter& chunk) const;
    // Answers whether the attributes were there.
    bool ReadTail(FormChunkReader& reader, ByteReader& chunk);
    uint8_t PackedEntryFlags() const;
    void UnpackEntryFlags(uint8_t bits);
};

class FormVariableNode : public FormActiveNode {
public:
    explicit FormVariableNode(FormDocument* owner);
    FormObjectKind Kind() const override { return FormObjectKind::Active; }
    FourCharCode ChunkId() const override { return kVariableChunk; }
    int16_t ToolNumber() const override;
    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;
    void FixUpVersion(int16_t version) override;

    PString31 variableName;
    uint32_t objectType = 0;  // the display type; 15 is kept as 0
    uint32_t automaticAction = 0;
    uint8_t entryOption2 = 0;
    uint8_t shortcutCharacter = 0;
    uint8_t shortcutKeyCode = 0;
    int16_t shortcutModifiers = 0;
    uint8_t interprocess = 0;
    OwnedHandle valueList;  // 'DfSt'

protected:
    bool IsVariableNode() const override { return true; }
};

class FormFieldNode : public FormActiveNode {
public:
    using FormActiveNode::FormActiveNode;
    FormObjectKind Kind() const override { return FormObjectKind::Field; }
    FourCharCode ChunkId() const override { return kFieldChunk; }
    int16_t ToolNumber() const override { return 12; }
    int32_t ImportOldRecord(ByteSpan record) override;
    [[nodiscard]] ResultCode ReadChunk(FormChunkReader& reader, ByteReader& chunk) override;
    [[nodiscard]] ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override;
    Handle BuildEngineObject() override;
    void FixUpVersion(int16_t version) override;

    int16_t field = 0;
    int16_t table = 0;  // 0: the owner's own table
    uint8_t entryOption2 = 0;
    uint8_t fieldOption = 0;

    // The field's type in the owner's structure, or -1 when it cannot be found.
    int FieldType() const;
    bool HasKnownTable() const { return FieldType() >= 0; }
    bool IsBooleanField() const { return FieldType() == kBooleanFieldType; }
    bool IsTextOrPictureField() const {
        return FieldType() == kTextFieldType || FieldType() == kPictureFieldType;
    }

protected:
    static constexpr int kTextFieldType = 2;
    static constexpr int kPictureFieldType = 3;
    static constexpr int kBooleanFieldType = 6;

    bool IsVariableNode() const override { return false; }
};

// The node class whose chunk has that identifier, or null for another chunk.
std::unique_ptr<FormObjectNode> NewNodeForChunk(FourCharCode chunk, FormDocument* owner);

}  // namespace kz
