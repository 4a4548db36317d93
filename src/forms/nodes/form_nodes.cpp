/*
 * Links the nodes of the form model into owning lists, and applies scaling, font remapping, text
 * changes and bounds to them. A list takes each node out of its unique_ptr and owns it through the
 * raw next and previous links until Remove hands it back or Clear deletes it. ScaleBy and
 * RemapFont are virtual, and a group passes both on to its children, so one call on a node reaches
 * everything nested in it. NewNodeForChunk makes the empty node that fits a chunk identifier;
 * filling it is a separate step.
 */
#include "forms/nodes/form_nodes.h"

#include <algorithm>
#include <utility>

#include "forms/iff/form_state_chunks.h"
#include "forms/nodes/form_document.h"
#include "foundation/window/object_extras.h"

namespace kz {

namespace {

// The product is formed in int, so it may exceed 16 bits before the division. The division
// truncates toward zero: at 50 percent, 15 gives 7 and -15 gives -7.
int16_t Scaled(int16_t coordinate, int percent) {
    return static_cast<int16_t>(coordinate * percent / 100);
}

void ScaleRect(Rect& rect, int percent) {
    // Each edge is scaled on its own, so rounding can shift the size by a pixel: left 5 and right
    // 10 at 50 percent give 2 and 5, a width of 3.
    rect = Rect(Scaled(rect.top, percent), Scaled(rect.left, percent), Scaled(rect.bottom, percent),
                Scaled(rect.right, percent));
}

// Keeps the width and height and moves the top-left corner.
void MoveScaled(Rect& rect, int percent) {
    // The size is taken before rect is overwritten. A top of 100 with a height of 40 at 50 percent
    // gives top 50 and bottom 90.
    const int height = rect.Height();
    const int width = rect.Width();
    const int16_t top = Scaled(rect.top, percent);
    const int16_t left = Scaled(rect.left, percent);
    rect = Rect(top, left, top + height, left + width);
}

}  // namespace

// Only the two end pointers change hands; the nodes stay where they are. The source is left empty,
// so its destructor deletes nothing.
FormNodeList::FormNodeList(FormNodeList&& other) noexcept
    : first_(std::exchange(other.first_, nullptr)), last_(std::exchange(other.last_, nullptr)) {}

FormNodeList& FormNodeList::operator=(FormNodeList&& other) noexcept {
    // Without this test a self-move would delete the very nodes it is meant to keep.
    if (this != &other) {
        Clear();
        first_ = std::exchange(other.first_, nullptr);
        last_ = std::exchange(other.last_, nullptr);
    }
    return *this;
}

void FormNodeList::Append(std::unique_ptr<FormObjectNode> node) {
    // In an empty list last_ is null, which InsertAfter takes as the front, so the first node
    // needs no case of its own.
    InsertAfter(std::move(node), last_);
}

void FormNodeList::InsertAfter(std::unique_ptr<FormObjectNode> node, FormObjectNode* after) {
    // From here the list's links are the only owner. The node must not be null and must not be
    // linked into another list.
    FormObjectNode* added = node.release();
    // The successor is null when the node goes to the end, and then last_ has to move to it. In an
    // empty list both ends come to point at the new node.
    FormObjectNode* before = after != nullptr ? after->next : first_;
    added->previous = after;
    added->next = before;
    if (after != nullptr) {
        after->next = added;
    } else {
        first_ = added;
    }
    if (before != nullptr) {
        before->previous = added;
    } else {
        last_ = added;
    }
}

std::unique_ptr<FormObjectNode> FormNodeList::Remove(FormObjectNode* node) {
    // A missing neighbour means that the node is an end of the list, so first_ or last_ moves
    // instead. Removing the only node sets both to null.
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        first_ = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        last_ = node->previous;
    }
    // The links are cleared only after the neighbours have been joined through them.
    node->next = nullptr;
    node->previous = nullptr;
    return std::unique_ptr<FormObjectNode>(node);
}

// One at a time, so that a long list does not recurse.
void FormNodeList::Clear() {
    while (first_ != nullptr) delete Remove(first_).release();
}

LookDrawer FormObjectNode::EngineLookDrawer() const {
    return look != 0 ? GetLookDrawer(look) : nullptr;
}

void FormObjectNode::ScaleBy(int percent, bool) {
    ScaleRect(rect, percent);
}

Rect FormObjectNode::GetBounds() const {
    // A style of 4 turns the rectangle 10, 10, 20, 20 into 8, 8, 22, 22. Styles outside 1 to 5 add
    // nothing.
    const int grow = borderStyle >= 1 && borderStyle <= 2   ? 1
                     : borderStyle >= 3 && borderStyle <= 5 ? 2
                                                            : 0;
    return Rect(rect.top - grow, rect.left - grow, rect.bottom + grow, rect.right + grow);
}

void FormPictureNode::ScaleBy(int percent, bool scalePictures) {
    // Pictures that are not to be scaled keep their size in pixels and only follow the layout to
    // its new place.
    if (scalePictures) {
        ScaleRect(rect, percent);
    } else {
        MoveScaled(rect, percent);
    }
}

void FormGroupNode::ScaleBy(int percent, bool scalePictures) {
    FormObjectNode::ScaleBy(percent, scalePictures);
    // The children's coordinates are scaled by the same percentage as the group's own rectangle,
    // not relative to it. A nested group repeats this for its own children.
    for (FormObjectNode* child = children.First(); child != nullptr; child = child->next) {
        child->ScaleBy(percent, scalePictures);
    }
}

void FormGroupNode::RemapFont(const FontMapList& fonts) {
    for (FormObjectNode* child = children.First(); child != nullptr; child = child->next) {
        child->RemapFont(fonts);
    }
}

ResultCode FormTextNode::SetText(std::string_view characters) {
    const auto count = static_cast<int32_t>(characters.size());
    // The first text creates the handle and later ones resize it. A failed resize returns before
    // anything is copied. `characters` must not view this node's own text, because resizing can
    // move the block.
    if (text == nullptr) {
        text.reset(toolbox::NewHandle(count));
        if (text == nullptr) return toolbox::MemoryError();
    } else if (const ResultCode resized = toolbox::SetHandleSize(text.get(), count);
               resized != kNoError) {
        return resized;
    }
    std::copy(characters.begin(), characters.end(), *text);
    return kNoError;
}

std::string_view FormTextNode::Text() const {
    if (text == nullptr) return {};
    // The length is the size of the handle, as nothing else records it. The view points into the
    // block, so it must not be used after the text is resized or released.
    return {reinterpret_cast<const char*>(*text),
            static_cast<size_t>(toolbox::GetHandleSize(text.get()))};
}

void FormTextNode::RemapFont(const FontMapList& fonts) {
    if (styleSheet == kNoStyleSheet) fonts.Remap(font);
}

void FormTextNode::ScaleBy(int percent, bool scalePictures) {
    FormObjectNode::ScaleBy(percent, scalePictures);
    // With a style sheet the size comes from the sheet, so the node's own is left alone.
    if (styleSheet == kNoStyleSheet) size = Scaled(size, percent);
}

Rect FormMultiNode::GetBounds() const {
    Rect bounds = FormObjectNode::GetBounds();
    bounds.bottom += 16;
    return bounds;
}

FormActiveNode::FormActiveNode(FormDocument* owner) : FormObjectNode(owner) {}

Rect FormActiveNode::GetBounds() const {
    Rect bounds = FormObjectNode::GetBounds();
    if (bottomBand != 0) bounds.bottom += 16;
    return bounds;
}

void FormActiveNode::RemapFont(const FontMapList& fonts) {
    if (styleSheet == kNoStyleSheet) fonts.Remap(font);
}

void FormActiveNode::ScaleBy(int percent, bool scalePictures) {
    FormObjectNode::ScaleBy(percent, scalePictures);
    if (styleSheet == kNoStyleSheet) size = Scaled(size, percent);
}

void FormActiveNode::SetExtras(OwnedHandle replacement) {
    if (replacement.get() != extras.get()) extras = std::move(replacement);
    // The handle leaves its owner for the call, which may dispose of it; whatever `kept` holds
    // afterwards is taken back. What counts as default depends on whether this is a variable or a
    // field.
    Handle kept = extras.release();
    DisposeObjectExtrasIfDefault(kept,
                                 IsVariableNode() ? ExtrasOwner::Variable : ExtrasOwner::Field);
    extras.reset(kept);
}

uint8_t FormActiveNode::PackedEntryFlags() const {
    uint8_t bits = 0;
    for (int flag = 0; flag < 4; ++flag) {
        // Flag n becomes bit n, so the initial flags 1, 1, 0, 0 pack to 3. A nonzero flag counts
        // as set, and unpacking gives back exactly 1.
        if (entryFlags[flag] != 0) bits |= static_cast<uint8_t>(1 << flag);
    }
    return bits;
}

void FormActiveNode::UnpackEntryFlags(uint8_t bits) {
    for (int flag = 0; flag < 4; ++flag) entryFlags[flag] = (bits >> flag) & 1;
}

namespace {

// The name counter is one for the whole program.
uint32_t VariableNameCounter = 0;

}  // namespace

FormVariableNode::FormVariableNode(FormDocument* owner) : FormActiveNode(owner) {
    variableName = "Variable";
    // The counter is raised for each node constructed, including those NewNodeForChunk makes, so
    // the numbers of new variables can have gaps.
    variableName.Append(std::to_string(++VariableNameCounter));
}

int16_t FormVariableNode::ToolNumber() const {
    static constexpr int16_t kTools[] = {13, 13,  14, 22, 20, 28, 25, 16, 17, 24,
                                         35, 100, 33, 34, 32, 0,  31, 29, 15, 21,
                                         23, 28,  19, 26, 30, 27, 28, 18, 14, 36};
    // The type is unsigned, so one comparison covers the whole range. The table serves types 0 to
    // 29; larger ones answer 0, as type 15 does.
    return objectType < std::size(kTools) ? kTools[objectType] : 0;
}

// Without a document no structure is known.
int FormFieldNode::FieldType() const {
    return owner != nullptr ? owner->FieldTypeOf(table, field) : -1;
}

std::unique_ptr<FormObjectNode> NewNodeForChunk(FourCharCode chunk, FormDocument* owner) {
    // Each case must agree with the ChunkId of the class it makes, and a new node class needs a
    // case here to be readable.
    switch (chunk) {
        case kRectChunk: return std::make_unique<FormRectNode>(owner);
        case kRoundRectChunk: return std::make_unique<FormRoundRectNode>(owner);
        case kLineChunk: return std::make_unique<FormLineNode>(owner);
        case kOvalChunk: return std::make_unique<FormOvalNode>(owner);
        case kGridChunk: return std::make_unique<FormGridNode>(owner);
        case kPictureChunk: return std::make_unique<FormPictureNode>(owner);
        case kLibraryPictureChunk: return std::make_unique<FormStaticPictureNode>(owner);
        case kGroupChunk: return std::make_unique<FormGroupNode>(owner);
        case kTextChunk: return std::make_unique<FormTextNode>(owner);
        case kGroupBoxChunk: return std::make_unique<FormGroupBoxNode>(owner);
        case kIncludedListChunk: return std::make_unique<FormMultiNode>(owner);
        case kVariableChunk: return std::make_unique<FormVariableNode>(owner);
        case kFieldChunk: return std::make_unique<FormFieldNode>(owner);
        default: return nullptr;
    }
}

}  // namespace kz
