// The two readers of the stored form. Both walk the same chunks with the same states; the
// document's reader keeps the nodes, the engine's turns each node into its form object at once.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "db/files/structure_format.h"
#include "forms/form_loader.h"
#include "forms/iff/iff_form.h"
#include "foundation/last_error.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/resource_byte_order.h"
#include "shell/resources/res_file.h"

namespace kz {

namespace {

// The page table of a form read from outside is kept to this size.
constexpr int kMostPages = 1000;

// A form's own group holds the form's chunks; an object's inner group holds objects and their
// states only.
enum class GroupLevel : bool { Form, Inner };

// What one of the two readers does with what the chunks say.
class FormPagesReader : public IffHandlers {
public:
    virtual ~FormPagesReader() = default;
    virtual FormReader Kind() const = 0;

    FormChunkReader chunks;
    FormProperties properties;
    // Tells a 'FLAG' that was read from default properties; the engine's reader overrides header
    // fields only when it is true.
    bool propertiesRead = false;
    FontMapList fonts;
    bool fontsRead = false;
    int16_t lastPage = -1;  // until 'PAG#'
    // The page that the next 'PAGE' chunk ends. It is counted here; the number stored in the chunk
    // is not used.
    int pageIndex = 0;

    virtual void TakeNameCounters(ByteReader&) {}
    [[nodiscard]] virtual ResultCode StartPages(int16_t last) = 0;
    // Takes a node just read, with its version fixed up.
    [[nodiscard]] virtual ResultCode TakeNode(std::unique_ptr<FormObjectNode> node) = 0;
    // Takes ownership of the list, whether or not the last object can hold one.
    [[nodiscard]] virtual ResultCode TakeValueList(Handle list) = 0;
    virtual void TakeMethod(ByteSpan) {}
    virtual void EndPage() = 0;
    // The inner group of the last object read, or false to skip it.
    virtual bool BeginGroup() = 0;
    // Called once for each BeginGroup that answered true, after a failed read too, so the readers'
    // group stacks stay balanced.
    virtual void EndGroup() = 0;

    [[nodiscard]] ResultCode ReadObjects(IffContext& level, GroupLevel depth);

private:
    // The inner group of the object read last, read or skipped.
    [[nodiscard]] ResultCode ReadInnerGroup(IffContext& level);
    // An object, or a state that the objects after it take; nothing when the chunk is neither.
    [[nodiscard]] std::optional<ResultCode> ReadObjectChunk(FourCharCode identifier,
                                                            const ByteVector& payload,
                                                            ByteReader& chunk);
    // A chunk of the form itself: its version, properties, pages and fonts. Others are skipped.
    [[nodiscard]] ResultCode ReadFormChunk(FourCharCode identifier, const ByteVector& payload,
                                           ByteReader& chunk);
};

bool IsGroupChunk(FourCharCode identifier) {
    return identifier == kIffForm || identifier == kIffList || identifier == kIffCat ||
           identifier == kIffProp;
}

ResultCode ReadChunkPayload(IffContext& level, ByteVector& payload) {
    // A negative size, such as the unknown-size mark, reads as an empty payload. The caller's
    // buffer is reused from chunk to chunk, so spans into it last only until the next read.
    payload.resize(static_cast<size_t>(std::max(level.size, 0)));
    return IffReadBytes(level, payload.data(), static_cast<int32_t>(payload.size()));
}

ResultCode FormPagesReader::ReadInnerGroup(IffContext& level) {
    // The subtype is tested first, so BeginGroup pushes nothing for a foreign group. An unread
    // group is no error: the next IffNextChunk passes over it.
    if (level.subtype != kObjectGroup || !BeginGroup()) return kIffOk;
    IffContext group;
    ResultCode result = IffOpenReadGroup(level, group);
    if (result == kIffOk) result = ReadObjects(group, GroupLevel::Inner);
    DiscardResult(IffCloseReadGroup(group),
                  "the group is read; a failure to pass its end shows in the next read");
    EndGroup();
    return result;
}

std::optional<ResultCode> FormPagesReader::ReadObjectChunk(FourCharCode identifier,
                                                           const ByteVector& payload,
                                                           ByteReader& chunk) {
    // Object identifiers are tried first; a null node means that the chunk is something else. The
    // version used for the fix-up is 0 until a 'Vers' chunk has been read.
    if (auto node = NewNodeForChunk(identifier, chunks.owner)) {
        const ResultCode result = node->ReadChunk(chunks, chunk);
        if (result != kIffOk) return result;
        node->FixUpVersion(chunks.version);
        return TakeNode(std::move(node));
    }
    switch (identifier) {
        case kDrawChunk: chunks.draw = DecodeFormDrawState(payload, chunks.order); return kIffOk;
        case kFontChunk: chunks.font = DecodeFormFontState(payload, chunks.order); return kIffOk;
        case kExtrasChunk:
            // Extras that no object has taken yet are replaced here.
            chunks.pendingExtras.reset(ReadObjectExtras(chunk));
            if (chunks.pendingExtras != nullptr) return kIffOk;
            // When the chunk itself held enough bytes the failure came from elsewhere, so
            // LastError is answered instead of kIffMalformed.
            return chunk.Ok() ? LastError : kIffMalformed;
        case kValueListChunk: {
            const Handle list = DecodeValueListChunk(payload);
            return list != nullptr ? TakeValueList(list) : LastError;
        }
        case kMethodChunk: TakeMethod(payload); return kIffOk;
        // An empty answer differs from kIffOk: it lets ReadObjects offer the chunk to
        // ReadFormChunk.
        default: return std::nullopt;
    }
}

ResultCode FormPagesReader::ReadFormChunk(FourCharCode identifier, const ByteVector& payload,
                                          ByteReader& chunk) {
    switch (identifier) {
        case kVersionChunk: chunks.version = chunk.I16(); return kIffOk;
        case kNameCountersChunk: TakeNameCounters(chunk); return kIffOk;
        case kFlagChunk:
            // Decoding depends on the version, so 'Vers' has to come before 'FLAG', as WriteLayout
            // puts it.
            properties = DecodeFormProperties(payload, chunks.order, chunks.version, Kind());
            propertiesRead = true;
            return kIffOk;
        case kPageCountChunk: {
            const int16_t last = chunk.I16();
            // Accepts 0 to 999, so at most 1000 pages. The range is checked before StartPages
            // allocates a table from a number found in the data, and Ok() catches a chunk too
            // short for the number.
            return chunk.Ok() && last >= 0 && last < kMostPages ? StartPages(last) : kIffMalformed;
        }
        case kPageChunk: EndPage(); return kIffOk;
        case kFontListChunk:
            fonts = FontMapList::Decode(payload, chunks.order);
            fontsRead = true;
            return kIffOk;
        default: return kIffOk;
    }
}

// Walks one level until its end or the first failure. ReadInnerGroup calls it again for the
// children of a group, so the recursion is as deep as the groups are nested, which
// IffOpenReadGroup limits.
ResultCode FormPagesReader::ReadObjects(IffContext& level, GroupLevel depth) {
    ByteVector payload;
    for (;;) {
        const ResultCode next = IffNextChunk(level);
        if (next == kIffEndOfGroup) return kIffOk;
        if (next < 0) return next;
        const auto identifier = static_cast<FourCharCode>(next);
        // A nested 'FORM' is handled before any payload is read, because its bytes are chunks for
        // a level of their own. The other group kinds are passed over unread.
        if (identifier == kIffForm) {
            if (const ResultCode result = ReadInnerGroup(level); result != kIffOk) return result;
            continue;
        }
        if (IsGroupChunk(identifier)) continue;
        if (const ResultCode read = ReadChunkPayload(level, payload); read != kIffOk) return read;
        ByteReader chunk(payload, chunks.order);
        std::optional<ResultCode> result = ReadObjectChunk(identifier, payload, chunk);
        // Form chunks count only at the outer level. A 'PAGE' inside an object's group is
        // therefore ignored and cannot end a page while a group is still open.
        if (!result && depth == GroupLevel::Form)
            result = ReadFormChunk(identifier, payload, chunk);
        // A chunk that neither method knows leaves the result empty and the walk goes on.
        if (result && *result != kIffOk) return *result;
    }
}

// The handler of the outermost group: a 'LAYO' or an 'OBJS' is read, anything else is not a form.
ResultCode ReadLayoutGroup(IffContext& context) {
    // The cast holds because ReadForm passes the reader itself as the handler table, and
    // FormPagesReader derives from IffHandlers.
    auto& reader = *static_cast<FormPagesReader*>(context.handlers);
    if (context.subtype != kLayoutGroup && context.subtype != kObjectsGroup) return kIffNotIff;
    // The order has to be set before the level is read, since each ByteReader and decoder below
    // takes it from here.
    reader.chunks.order = context.swap ? ByteOrder::Big : ByteOrder::Little;
    IffContext level;
    ResultCode result = IffOpenReadGroup(context, level);
    if (result == kIffOk) result = reader.ReadObjects(level, GroupLevel::Form);
    DiscardResult(IffCloseReadGroup(level),
                  "the group is read; a failure to pass its end shows in the next read");
    return result;
}

ResultCode ReadForm(Handle data, FormPagesReader& reader) {
    // The other handlers stay null, so only an outermost 'FORM' is read.
    reader.form = ReadLayoutGroup;
    reader.chunks.inDialog = RunningProcessInDialog();
    IffStream* stream = IffOpenHandleStream(data, 0);
    if (stream == nullptr) return kIffStreamFailed;
    ResultCode result = IffReadFile(*stream, &reader);
    IffCloseHandleStream(stream);
    return result == kIffStoppedEarly ? kIffOk : result;
}

// Adds the code under a free number of the current file: the layer's chain while the process is
// in a dialog, else the engine's files. Answers the number, or 0 when it could not be added.
ResourceId AddMethodResource(ByteSpan code, bool inDialog) {
    // Number 0 stands for failure throughout. The handle belongs to this function until a resource
    // file has accepted it, so both failure paths dispose of it, and after success it must not be
    // freed here.
    const ResourceId id = inDialog ? toolbox::UniqueResourceIdInCurrentFile(kMethodCodeType)
                                   : ResFileUniqueID(kMethodCodeType);
    if (id == 0) return 0;
    const Handle resource = NewHandleFrom(code);
    if (resource == nullptr) return 0;
    if (inDialog) {
        toolbox::AddResource(resource, kMethodCodeType, id);
        if (toolbox::ResourceError() != kNoError) {
            toolbox::DisposeHandle(resource);
            return 0;
        }
        // Without the mark, the Resource Manager would not write the new resource when the file is
        // updated.
        toolbox::MarkResourceChanged(resource);
        return id;
    }
    if (ResFileAddResource(resource, kMethodCodeType, id) != kNoError) {
        toolbox::DisposeHandle(resource);
        return 0;
    }
    ResFileMarkPurgeable(resource);
    return id;
}

// The document's reader.

class NodeReader final : public FormPagesReader {
public:
    // Keeps a reference, so the form has to outlive the reader. Pages are moved into it as they
    // end, which is why it holds the earlier pages after a failure.
    explicit NodeReader(FormNodePages& form) : form_(form) {}
    FormReader Kind() const override { return FormReader::Document; }

    void TakeNameCounters(ByteReader& chunk) override {
        for (uint32_t& counter : form_.nameCounters) {
            // A short chunk sets the counters it covers and leaves the others: with 10 bytes the
            // first two are read, and the 2 bytes left over are ignored.
            if (chunk.Remaining() < sizeof(counter)) break;
            counter = chunk.U32();
        }
    }

    ResultCode StartPages(int16_t last) override {
        lastPage = last;
        pageIndex = 0;
        // A second 'PAG#' drops the pages stored so far and starts again at page 0. With `last` 0
        // there is one page.
        form_.pages.clear();
        form_.pages.resize(static_cast<size_t>(last) + 1);
        return kIffOk;
    }

    ResultCode TakeNode(std::unique_ptr<FormObjectNode> node) override {
        // Names are given while reading, so the numbers follow on from a 'Nam#' chunk only when it
        // came before the objects.
        if (node->name.empty()) GiveDefaultName(*node, form_.nameCounters);
        // The pointer is taken before the move. The list that receives the node owns it, and
        // lastNode_ only refers to it.
        lastNode_ = node.get();
        Target().Append(std::move(node));
        return kIffOk;
    }

    ResultCode TakeValueList(Handle list) override {
        // The list is owned at once, so it is freed when the object before it is not a variable.
        OwnedHandle owned(list);
        if (lastNode_ != nullptr && lastNode_->IsVariable()) {
            static_cast<FormVariableNode*>(lastNode_)->valueList = std::move(owned);
        }
        return kIffOk;
    }

    // The method of the field or variable just read becomes a method resource of the current file,
    // under a number that the file does not use yet.
    void TakeMethod(ByteSpan code) override {
        if (lastNode_ == nullptr || !lastNode_->IsActive()) return;
        // The bytes are copied because the conversion below changes them in place, while `code`
        // only views the chunk's payload.
        ByteVector bytes(code.begin(), code.end());
        if (chunks.order != kNativeOrder) {
            ConvertLayerResource(SwapDirection::ToMemory, kMethodCodeType, bytes, nullptr);
        }
        const ResourceId id = AddMethodResource(bytes, chunks.inDialog);
        // When the resource could not be added the node keeps the methodId it had, and reading
        // goes on without an error.
        if (id != 0) static_cast<FormActiveNode*>(lastNode_)->methodId = id;
    }

    void EndPage() override {
        // A page beyond the last one announced is dropped, and so is any page that ends before
        // 'PAG#', while lastPage is still -1.
        if (pageIndex <= lastPage) {
            form_.pages[static_cast<size_t>(pageIndex)] = std::move(current_);
        }
        current_.Clear();
        // The next page must not attach a value list, a method or an inner group to an object of
        // this one.
        lastNode_ = nullptr;
        ++pageIndex;
    }

    bool BeginGroup() override {
        if (lastNode_ == nullptr || !lastNode_->IsGroup()) return false;
        groups_.push_back(static_cast<FormGroupNode*>(lastNode_));
        return true;
    }

    void EndGroup() override {
        // The group becomes the last object again, so a value list or method that follows the
        // inner group does not go to the group's last child.
        lastNode_ = groups_.back();
        groups_.pop_back();
    }

    // Runs after a failed read too. Objects that no 'PAGE' chunk closed are still in current_ and
    // are freed with the reader.
    void Finish() {
        form_.properties = properties;
        form_.version = chunks.version;
        if (form_.pages.empty()) form_.pages.resize(1);
        if (!fontsRead) return;
        for (const FormNodeList& page : form_.pages) {
            for (FormObjectNode* node = page.First(); node != nullptr; node = node->next) {
                node->RemapFont(fonts);
            }
        }
    }

private:
    // New nodes go to the innermost open group, or straight to the page when none is open.
    FormNodeList& Target() { return groups_.empty() ? current_ : groups_.back()->children; }

    FormNodePages& form_;
    FormNodeList current_;
    FormObjectNode* lastNode_ = nullptr;
    std::vector<FormGroupNode*> groups_;
};

// The engine's reader.

struct ChainExtent {
    // Starting at 1 keeps the extent positive: an empty chain measures 1 by 1.
    int right = 1;
    int bottom = 1;
};

ChainExtent ExtentOf(Handle chain) {
    ChainExtent extent;
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        extent.right = std::max<int>(extent.right, ObjectOf(object).rect.right);
        extent.bottom = std::max<int>(extent.bottom, ObjectOf(object).rect.bottom);
    }
    return extent;
}

// The first object with the name wins when several share it.
Handle FindByName(Handle chain, PStringView name) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).name.View() == name) return object;
    }
    return nullptr;
}

int MeasuredLineHeight(const ActiveObject& area) {
    // This changes the text settings of the current port, so the caller has to save and restore
    // them.
    toolbox::SetTextFont(area.font);
    toolbox::SetTextSize(std::abs(area.size));
    toolbox::SetTextFace(static_cast<TextFace>(area.style));
    const FontInfo info = toolbox::GetFontInfo();
    return info.ascent + info.descent + info.leading;
}

bool IsScrollableArea(Handle object) {
    // The kind is tested first, because objectType may be read only from an active object.
    return ObjectOf(object).kind == FormObjectKind::Active &&
           ObjectAs<ActiveObject>(object).objectType == active_type::kScrollableArea;
}

// The scrollable areas of a group scroll together as the columns of one list: the widest-reaching
// area goes to the end of the chain and carries groupLast, every area links to the area before it,
// and all take the largest line height. Only areas are linked, since nextInGroup of other types
// holds state that their objects own.
void GroupScrollableAreas(FormPage& chain, Handle group) {
    // Puts back the text settings that MeasuredLineHeight changes.
    const ScopedTextState keepText;
    Handle rightmost = nullptr;
    Handle rightmostPrevious = nullptr;
    // The walk begins at the group object, which is no scrollable area itself. A found area
    // therefore has a real predecessor to unlink it from, even when it is the group's first
    // member.
    Handle previous = group;
    int tallest = 0;
    int tallestHeight = 0;  // of the area with the tallest lines, which every area takes
    for (Handle object = group; object != nullptr;
         previous = object, object = ObjectOf(object).next) {
        if (!IsScrollableArea(object)) continue;
        ActiveObject& area = ObjectAs<ActiveObject>(object);
        const int height = MeasuredLineHeight(area);
        if (height > tallest) {
            tallest = height;
            tallestHeight = area.rect.Height();
        }
        // With equal right edges the earlier area is kept.
        if (rightmost == nullptr || area.rect.right > ObjectOf(rightmost).rect.right) {
            rightmost = object;
            rightmostPrevious = previous;
        }
        // An inner group that ended earlier may have set this; the enclosing group links its areas
        // anew and marks a single last one.
        area.groupLast = 0;
    }
    if (rightmost == nullptr) return;
    // An area that is already last must be left alone, or unlinking it would cut it off the chain.
    // Otherwise it moves: for group G with areas A (right 200) and B (right 100), the chain G, A,
    // B becomes G, B, A.
    if (rightmost != chain.last) {
        ObjectOf(rightmostPrevious).next = ObjectOf(rightmost).next;
        ObjectOf(chain.last).next = rightmost;
        ObjectOf(rightmost).next = nullptr;
        chain.last = rightmost;
    }
    // This second walk comes after the move, so the links follow the final order. In the example
    // above B links to nothing, A links to B, and A carries groupLast.
    Handle before = nullptr;
    for (Handle object = group; object != nullptr; object = ObjectOf(object).next) {
        if (!IsScrollableArea(object)) continue;
        ActiveObject& area = ObjectAs<ActiveObject>(object);
        area.nextInGroup = before;
        if (tallestHeight > 0) {
            area.lineHeight = static_cast<int16_t>(tallest);
            // Each area keeps its own top and takes the height of the area with the tallest lines,
            // so the columns show the same rows.
            area.rect.bottom = static_cast<int16_t>(area.rect.top + tallestHeight);
        }
        before = object;
    }
    ObjectAs<ActiveObject>(rightmost).groupLast = 1;
}

class EngineReader final : public FormPagesReader {
public:
    // Frees what an unfinished read built. Finish has already emptied chain_ and given the header
    // away when it succeeds.
    ~EngineReader() override {
        DisposeFormObjectList(chain_.first);
        DisposeFormObjectList(header_);
    }
    FormReader Kind() const override { return FormReader::Engine; }

    ResultCode StartPages(int16_t last) override {
        // A second 'PAG#' is refused here, because the header's table may already own the chains
        // of finished pages.
        if (header_ != nullptr) return kIffMalformed;
        header_ = NewFormHeader();
        if (header_ == nullptr || SetFormLastPage(header_, last) != kNoError) {
            return kIffObjectFailed;
        }
        lastPage = last;
        pageIndex = 0;
        FormHeader& form = ObjectAs<FormHeader>(header_);
        if (propertiesRead) {
            // The flags are set nowhere else, so they are taken only from a 'FLAG' that came
            // before 'PAG#', the order in which WriteLayout puts them. Finish sets the other three
            // again for a later 'FLAG'.
            form.formFlags = properties.flags;
            form.resizable = properties.resizable;
            form.fixedWidth = properties.fixedWidth;
            form.fixedHeight = properties.fixedHeight;
        }
        return kIffOk;
    }

    ResultCode TakeNode(std::unique_ptr<FormObjectNode> node) override {
        const auto formLook = static_cast<int16_t>(FormLook());
        // The form's look applies only to objects that have none of their own, and a negative
        // border style is then raised to 0.
        if (formLook != 0 && node->look == 0) {
            node->look = formLook;
            node->borderStyle = std::max<int16_t>(node->borderStyle, 0);
        }
        const Handle object = node->BuildEngineObject();
        if (object == nullptr) return kIffObjectFailed;
        // The engine's chain is flat: the members of a group follow the group object in the same
        // chain. The node itself is freed when this method returns.
        AppendToChain(chain_, object);
        lastObject_ = object;
        // Every open group counts the object, so an outer group includes what its inner groups
        // hold. A group whose only child is a group of two fields gets 3, the inner one 2.
        for (Group& group : groups_) ++group.members;
        return kIffOk;
    }

    ResultCode TakeValueList(Handle list) override {
        if (lastObject_ == nullptr || ObjectOf(lastObject_).kind != FormObjectKind::Active) {
            // The list was handed over, so it is disposed of when no active object can take it.
            toolbox::DisposeHandle(list);
            return kIffOk;
        }
        Handle& valueList = ObjectAs<ActiveObject>(lastObject_).valueList;
        // The object may hold a list already, which would leak if it were just overwritten.
        if (valueList != nullptr) toolbox::DisposeHandle(valueList);
        valueList = list;
        return kIffOk;
    }

    void EndPage() override {
        if (header_ != nullptr && pageIndex <= lastPage) {
            // The page table takes the chain over. Clearing chain_ below keeps the destructor from
            // freeing the same objects again.
            FormPages(header_)[static_cast<size_t>(pageIndex)] = chain_;
        } else {
            DisposeFormObjectList(chain_.first);
        }
        chain_ = {};
        lastObject_ = nullptr;
        ++pageIndex;
    }

    bool BeginGroup() override {
        if (lastObject_ == nullptr || ObjectOf(lastObject_).kind != FormObjectKind::Group) {
            return false;
        }
        groups_.push_back({lastObject_, 0});
        return true;
    }

    void EndGroup() override {
        const Group group = groups_.back();
        groups_.pop_back();
        ObjectAs<GroupObject>(group.object).memberCount = static_cast<int16_t>(group.members);
        // This has to run now, while the group's members are still the tail of the chain:
        // GroupScrollableAreas takes everything after the group object as its members.
        GroupScrollableAreas(chain_, group.object);
        lastObject_ = group.object;
    }

    // The header, sized and titled, or null when the form had no pages.
    Handle Finish() {
        // Objects after the last 'PAGE' chunk belong to no page and are freed.
        DisposeFormObjectList(chain_.first);
        chain_ = {};
        if (header_ == nullptr) return nullptr;
        const std::span<FormPage> pages = FormPages(header_);
        if (fontsRead) RemapFormFonts(fonts, header_);
        FormHeader& form = ObjectAs<FormHeader>(header_);
        // The header leads to the objects of page 1; with page 0 alone there are none to lead to.
        form.next = form.lastPage >= 1 ? pages[1].first : nullptr;
        form.name = properties.title;
        const int look = FormLook();
        form.lookDrawer = look != 0 ? GetLookDrawer(look) : nullptr;
        if (propertiesRead) {
            form.resizable = properties.resizable;
            form.fixedWidth = properties.fixedWidth;
            form.fixedHeight = properties.fixedHeight;
        }
        // The limits depend on the resizable and fixed settings, so those are copied before this
        // call.
        SizeWindow(form, pages);
        // Giving the header away leaves null in the member, so the destructor does not free what
        // the caller now holds.
        return std::exchange(header_, nullptr);
    }

private:
    struct Group {
        Handle object;
        int members;
    };

    int FormLook() const {
        // In a dialog, a form that brought properties takes look 3 whatever it stored. Otherwise
        // the low 16 bits count: 0x00010002 gives 2.
        if (chunks.inDialog && propertiesRead) return 3;
        return static_cast<int16_t>(properties.look & 0xFFFF);
    }

    // The size comes from a named object, from the stored numbers, or from the extent of the
    // objects. Page 1 is the first page and page 0 lies behind it, so both are searched and
    // measured.
    void SizeWindow(FormHeader& form, std::span<FormPage> pages) {
        const Handle firstPage = pages.size() > 1 ? pages[1].first : nullptr;
        int16_t widthField = properties.width;
        const int16_t heightField = properties.height;
        if (!properties.sizingObject.empty()) {
            Handle sizing = FindByName(firstPage, properties.sizingObject);
            if (sizing == nullptr) sizing = FindByName(pages[0].first, properties.sizingObject);
            if (sizing != nullptr) {
                // With a sizing object the stored width and height are margins: a right edge of
                // 300 and a width of 20 give 320.
                form.width = static_cast<int16_t>(ObjectOf(sizing).rect.right + widthField);
                form.height = static_cast<int16_t>(ObjectOf(sizing).rect.bottom + heightField);
                LimitWindow(form);
                return;
            }
            // When the named object is missing, the width falls back to the extent with a margin
            // of 5: objects reaching 400 give 405.
            widthField = -5;
        }
        if (widthField > 0 && properties.sizingObject.empty()) {
            form.width = widthField;
            form.height = heightField;
        } else {
            ChainExtent extent = ExtentOf(firstPage);
            const ChainExtent background = ExtentOf(pages[0].first);
            extent.right = std::max(extent.right, background.right);
            extent.bottom = std::max(extent.bottom, background.bottom);
            // A stored width of zero or less asks for the extent, and subtracting it adds a
            // margin: 400 with -10 gives 410.
            form.width = static_cast<int16_t>(extent.right - widthField);
            form.height = static_cast<int16_t>(extent.bottom - heightField);
        }
        LimitWindow(form);
    }

    void LimitWindow(FormHeader& form) const {
        // A window that is not resizable keeps its computed size and gets the widest limits.
        if (form.resizable == 0) {
            form.minWidth = form.minHeight = 50;
            form.maxWidth = form.maxHeight = 32767;
            return;
        }
        const auto limit = [](uint8_t fixed, int16_t minimum, int16_t maximum, int16_t& size,
                              int16_t& outMinimum, int16_t& outMaximum) {
            // A fixed side has both limits pinned to the computed size, so the size has to be set
            // before this runs.
            if (fixed != 0) {
                outMinimum = outMaximum = size;
                return;
            }
            outMinimum = minimum;
            // std::clamp needs a lower bound that is not above the upper one. A minimum of 200
            // with a maximum of 100 makes both 200, and a size of 150 becomes 200.
            outMaximum = std::max(maximum, minimum);
            size = std::clamp(size, outMinimum, outMaximum);
        };
        limit(form.fixedWidth, properties.minimumWidth, properties.maximumWidth, form.width,
              form.minWidth, form.maxWidth);
        limit(form.fixedHeight, properties.minimumHeight, properties.maximumHeight, form.height,
              form.minHeight, form.maxHeight);
    }

    Handle header_ = nullptr;
    // The objects read since the last 'PAGE' chunk, owned here until EndPage passes them on or
    // frees them.
    FormPage chain_;
    Handle lastObject_ = nullptr;
    std::vector<Group> groups_;
};

struct DefaultName {
    FormObjectKind kind;
    int16_t item;
};
constexpr DefaultName kDefaultNames[] = {
    {FormObjectKind::Field, 32},  {FormObjectKind::Rect, 33},    {FormObjectKind::RoundRect, 41},
    {FormObjectKind::Oval, 40},   {FormObjectKind::Text, 34},    {FormObjectKind::Line, 35},
    {FormObjectKind::Active, 36}, {FormObjectKind::Picture, 37}, {FormObjectKind::IncludedList, 38},
    {FormObjectKind::Group, 42},  {FormObjectKind::Grid, 39},    {FormObjectKind::GroupBox, 43},
};
constexpr int16_t kObjectNameList = 803;

}  // namespace

void GiveDefaultName(FormObjectNode& node, FormNameCounters& counters) {
    const FormObjectKind kind = node.Kind();
    // A kind that is not in the table leaves the name and the counters unchanged.
    for (const DefaultName& entry : kDefaultNames) {
        if (entry.kind != kind) continue;
        // Raised before use: a counter at 4 names this object with 5 and stays at 5, so the next
        // one gets 6. The kind indexes the counters directly and has to be below 21.
        const uint32_t number = ++counters[static_cast<size_t>(kind)];
        PString255 name = toolbox::GetIndexedString(kObjectNameList, entry.item);
        name.Append(std::to_string(number));
        node.name = name.View();
        return;
    }
}

ResultCode ReadIffFormToNodes(Handle data, FormDocument* owner, FormNodePages& form) {
    NodeReader reader(form);
    reader.chunks.owner = owner;
    const ResultCode result = ReadForm(data, reader);
    // Called whatever the result, so the form has its properties and at least one page even after
    // a failure.
    reader.Finish();
    return result;
}

Handle LoadIffForm(Handle data) {
    ResultCode result = kIffOk;
    Handle header = nullptr;
    {
        // The reader lives in a block of its own so that its destructor has run before LastError
        // is set below.
        EngineReader reader;
        result = ReadForm(data, reader);
        if (result == kIffOk) header = reader.Finish();
        // A read that succeeds without any 'PAG#' chunk made no header and counts as malformed.
        if (result == kIffOk && header == nullptr) result = kIffMalformed;
    }
    // Freeing what a failed read built sets LastError too.
    LastError = static_cast<ResultCode>(result);
    return header;
}

}  // namespace kz
