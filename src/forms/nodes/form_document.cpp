/*
 * Loads a form from resource data into pages of nodes, and sorts, measures, draws or writes those
 * pages back. Load finds the resource and hands it to LoadData, which tells the two storage forms
 * apart; both paths end with page 1 current and each node's parent set. Page 0 and page 1 exist
 * from construction on, and the editing calls rely on that. The old reader numbers default names
 * through GlobalFormNameCounters, reset at the start of a load, and failures are reported through
 * LastError. FormDocNodeList walks the finished nodes, and ImportPluginForm uses it to bring a
 * form's methods into another file.
 */
#include "forms/nodes/form_document.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/old_form_reader.h"
#include "foundation/last_error.h"
#include "foundation/window/object_extras.h"
#include "language/alerts.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/hier/picture_capture.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

namespace {

// Raised by the constructor and lowered by the destructor. Documents cannot be copied, so the two
// stay balanced.
int LiveDocuments = 0;

// Tops closer than this count as one row.
constexpr int kRowSlack = 4;

// Children of groups learn their group, which the readers leave unset.
void AdoptChildren(FormNodeList& list, FormGroupNode* parent) {
    // Each node in the list gets the same parent, null for the top level of a page.
    // FormDocNodeList climbs through these pointers to leave a group, so both loaders run this
    // once their lists are complete.
    for (FormObjectNode* node = list.First(); node != nullptr; node = node->next) {
        node->parent = parent;
        if (node->IsGroup()) {
            auto* group = static_cast<FormGroupNode*>(node);
            AdoptChildren(group->children, group);
        }
    }
}

// Decides which nodes take part in the entry order; SortPage leaves the others unsorted. A group
// takes part as soon as one child does, at any depth, so it is moved as a whole.
bool IsEnterable(const FormObjectNode& node) {
    switch (node.Kind()) {
        case FormObjectKind::Field: {
            const Handle extras = static_cast<const FormFieldNode&>(node).extras.get();
            // A field without an extras block counts as enterable; only a block that says
            // otherwise takes it out.
            return extras == nullptr || BlockAs<ObjectExtras>(extras)->enterable != 0;
        }
        case FormObjectKind::Active: {
            using namespace active_type;
            constexpr uint32_t kEnterableTypes[] = {
                kEnterable,      kButton,        kRadioButton,   kCheckBox,
                kScrollableArea, kPluginArea,    kDropDownList,  kHierarchicalList,
                kComboBox,       kLookPopUpMenu, kDefaultButton, kSeparatorLine};
            const uint32_t type = static_cast<const FormVariableNode&>(node).objectType;
            return std::find(std::begin(kEnterableTypes), std::end(kEnterableTypes), type) !=
                   std::end(kEnterableTypes);
        }
        case FormObjectKind::IncludedList: return true;
        case FormObjectKind::Group: {
            const auto& group = static_cast<const FormGroupNode&>(node);
            for (const FormObjectNode* child = group.children.First(); child; child = child->next) {
                if (IsEnterable(*child)) return true;
            }
            return false;
        }
        default: return false;
    }
}

// Deeper groups than this are taken for damage.
constexpr int kDeepestGroup = 16;

// The kind byte of an old record picks the node class. Null means an unknown kind, and the reader
// must then give up, because only the node's own import tells how long a record is.
std::unique_ptr<FormObjectNode> NewNodeForOldKind(int kind, FormDocument* owner) {
    switch (static_cast<FormObjectKind>(kind)) {
        case FormObjectKind::Field: return std::make_unique<FormFieldNode>(owner);
        case FormObjectKind::Rect: return std::make_unique<FormRectNode>(owner);
        case FormObjectKind::RoundRect: return std::make_unique<FormRoundRectNode>(owner);
        case FormObjectKind::Oval: return std::make_unique<FormOvalNode>(owner);
        case FormObjectKind::Text: return std::make_unique<FormTextNode>(owner);
        case FormObjectKind::Line: return std::make_unique<FormLineNode>(owner);
        case FormObjectKind::Active: return std::make_unique<FormVariableNode>(owner);
        case FormObjectKind::Picture: return std::make_unique<FormPictureNode>(owner);
        case FormObjectKind::IncludedList: return std::make_unique<FormMultiNode>(owner);
        case FormObjectKind::Group: return std::make_unique<FormGroupNode>(owner);
        case FormObjectKind::Grid: return std::make_unique<FormGridNode>(owner);
        case FormObjectKind::GroupBox: return std::make_unique<FormGroupBoxNode>(owner);
        default: return nullptr;
    }
}

// One list of old records into `list`, up to its end record. False when a record cannot be read,
// names an unknown kind or runs past the data.
bool ReadOldNodeList(ByteReader& in, FormDocument& document, FormNodeList& list, int depth) {
    for (;;) {
        // Records start on even offsets, so a record of odd length is followed by one byte of
        // padding.
        in.AlignTo(2);
        const uint8_t kind = in.U8();
        in.Skip(1);
        if (!in.Ok()) return false;
        if (kind == 0) return true;
        std::unique_ptr<FormObjectNode> node = NewNodeForOldKind(kind, &document);
        if (node == nullptr) return false;
        // The node is offered all the remaining data, since its length is not known beforehand,
        // and the reader then goes back to the first unused byte. With 100 bytes of data, 60 of
        // them left and 24 used, the position becomes 100 - 60 + 24 = 64.
        const ByteSpan rest = in.Bytes(in.Remaining());
        const int32_t used = node->ImportOldRecord(rest);
        // A negative count is the node's way of reporting failure. A count beyond the data would
        // put the next record outside it.
        if (used < 0 || static_cast<size_t>(used) > rest.size()) return false;
        in.Seek(in.Position() - rest.size() + static_cast<size_t>(used));
        if (node->name.empty()) GiveDefaultName(*node, GlobalFormNameCounters);
        if (node->IsGroup()) {
            // A page's own list has depth 0, so 16 groups may be nested in one another and a
            // seventeenth makes the whole form unreadable. The limit also bounds the recursion on
            // damaged data.
            if (depth >= kDeepestGroup) return false;
            auto& group = static_cast<FormGroupNode&>(*node);
            if (!ReadOldNodeList(in, document, group.children, depth + 1)) return false;
        }
        if (node->IsField()) {
            // A field that its table does not have is left out.
            const auto& field = static_cast<const FormFieldNode&>(*node);
            // The test comes after the record has been read, so the reader already stands at the
            // next record and dropping the node loses nothing else.
            if (document.LacksField(field.table, field.field)) {
                document.NoteDroppedField();
                continue;
            }
        }
        list.Append(std::move(node));
    }
}

// Compares two neighbours with the slack of 4. After a first top of 100, a second top of 95 is out
// of order; tops from 96 to 104 count as the same row and the left edges decide.
bool OutOfOrder(const FormObjectNode& first, const FormObjectNode& second) {
    if (second.rect.top < first.rect.top - kRowSlack) return true;
    return std::abs(second.rect.top - first.rect.top) <= kRowSlack &&
           second.rect.left < first.rect.left;
}

// Where the farther of each pair of opposite sides lies.
Point FarCorner(const Rect& rect) {
    // The sides may be stored in either order, so the larger of each pair is taken. Point lists
    // the vertical coordinate first.
    return {std::max(rect.top, rect.bottom), std::max(rect.left, rect.right)};
}

}  // namespace

FormDocument::FormDocument() : pages_(2) {
    ++LiveDocuments;
}

FormDocument::~FormDocument() {
    --LiveDocuments;
}

int FormDocument::LiveCount() {
    return LiveDocuments;
}

bool FormDocument::Load() {
    // The pages are emptied before anything can fail, so a failed load leaves no nodes of an
    // earlier form behind.
    pages_.clear();
    pages_.resize(2);
    currentPage_ = 1;
    LastError = kNoError;
    if (formId_ == 0) return true;
    // In a dialog the form comes through the toolbox's own resource lookup; otherwise the
    // structure file is made current for the length of the load.
    if (RunningProcessInDialog()) {
        const Handle resource = toolbox::GetResource(kFormType, formId_);
        if (resource == nullptr) {
            LastError =
                toolbox::ResourceError() != kNoError ? toolbox::ResourceError() : kResourceNotFound;
            return false;
        }
        return LoadData(resource);
    }
    const CurrentResFileScope structure(StructureResourceFile);
    const Handle resource = ResFileGetResource(kFormType, formId_);
    if (resource == nullptr) {
        LastError = ResFileLastError != kNoError ? ResFileLastError : kResourceNotFound;
        return false;
    }
    // The data must stay in memory while it is read, because building the nodes allocates memory
    // and could purge it. It becomes purgeable again whether or not the load succeeded.
    ResFileMarkNonPurgeable(resource);
    const bool loaded = LoadData(resource);
    ResFileMarkPurgeable(resource);
    return loaded;
}

void FormDocument::KeepFirstPage() {
    constexpr size_t kLeastPages = 2;
    if (pages_.size() < kLeastPages) pages_.resize(kLeastPages);
}

bool FormDocument::LoadData(Handle data) {
    // Both are per load: default names start counting afresh, and the notice about dropped fields
    // may appear once more.
    GlobalFormNameCounters = {};
    droppedFieldNoted_ = false;
    if (!IsIffForm(HandleBytes(data))) return LoadOldData(HandleBytes(data));
    // The reader fills a separate set of pages, so when it fails the document's own pages and
    // properties are untouched. It starts from the document's present properties.
    FormNodePages read;
    read.properties = properties;
    const ResultCode result = ReadIffFormToNodes(data, this, read);
    if (result != kIffOk) {
        LastError = static_cast<ResultCode>(result);
        return false;
    }
    pages_ = std::move(read.pages);
    KeepFirstPage();
    properties = read.properties;
    look = static_cast<int16_t>(properties.look);
    std::copy_n(read.nameCounters.begin(), 19, nameCounters.begin());
    for (FormNodeList& page : pages_) AdoptChildren(page, nullptr);
    currentPage_ = 1;
    return true;
}

// Version 13 and then one list for each page; without that version, one list for page 1. A form
// whose lists cannot be read keeps one empty page.
bool FormDocument::LoadOldData(ByteSpan data) {
    ByteReader in(data, kNativeOrder);
    int pages = 1;
    if (!data.empty() && data[0] == kOldFormVersion) {
        in.Skip(2);
        pages = in.I16();
    }
    // This catches data too short for the page count as well as a negative count, which would turn
    // into a huge size in the conversion below.
    if (!in.Ok() || pages < 0) {
        LastError = kUnknownFormFormat;
        return false;
    }
    pages_.clear();
    // Old forms have no list for page 0, so it stays empty: a count of 3 gives four lists, with
    // reading starting at index 1. A count of 0 gives page 0 alone, and KeepFirstPage then adds
    // page 1.
    pages_.resize(static_cast<size_t>(pages) + 1);
    for (int page = 1; page <= pages; ++page) {
        if (!ReadOldNodeList(in, *this, pages_[static_cast<size_t>(page)], 0)) {
            ClearPages();
            LastError = kUnknownFormFormat;
            return false;
        }
    }
    KeepFirstPage();
    std::copy_n(GlobalFormNameCounters.begin(), 19, nameCounters.begin());
    for (FormNodeList& page : pages_) AdoptChildren(page, nullptr);
    currentPage_ = 1;
    return true;
}

bool FormDocument::SaveToHandle(Handle destination) {
    SortEntryOrder(EntrySort::EveryPage);
    // The separate look member wins over the one in the properties, so a change made only to
    // properties.look is lost here.
    properties.look = look;
    OwnedHandle written(toolbox::NewHandle(0));
    if (written == nullptr) return false;
    if (!WriteIffForm(pages_, written.get(), properties, &nameCounters)) return false;
    const std::span<const uint8_t> bytes = HandleBytes(written.get());
    // The destination is touched only now that the whole form has been written. Resizing may move
    // its block, so the handle is dereferenced afterwards, for the copy.
    if (toolbox::SetHandleSize(destination, static_cast<int32_t>(bytes.size())) != kNoError)
        return false;
    std::copy(bytes.begin(), bytes.end(), *destination);
    return true;
}

void FormDocument::SetCurrentPage(int16_t page) {
    // A page outside the document is ignored and the current page stays. That keeps Page(-1) from
    // answering null, which InsertAfter, Remove and the marked sort depend on.
    if (page >= 0 && page <= LastPage()) currentPage_ = page;
}

FormNodeList* FormDocument::Page(int page) {
    // Only -1 stands for the current page; other negative numbers answer null.
    if (page == -1) page = currentPage_;
    if (page < 0 || page > LastPage()) return nullptr;
    return &pages_[static_cast<size_t>(page)];
}

FormObjectNode* FormDocument::GetPageFirstObject(int page) {
    FormNodeList* list = Page(page);
    return list != nullptr ? list->First() : nullptr;
}

int FormDocument::CountPageObjects(int page) {
    int count = 0;
    for (FormObjectNode* node = GetPageFirstObject(page); node != nullptr; node = node->next) {
        ++count;
    }
    return count;
}

void FormDocument::InsertAfter(std::unique_ptr<FormObjectNode> node, FormObjectNode* after) {
    FormNodeList& page = *Page(-1);
    node->owner = this;
    page.InsertAfter(std::move(node), after);
}

std::unique_ptr<FormObjectNode> FormDocument::Remove(FormObjectNode* node) {
    // The node must be on the current page. Ownership passes to the caller, so ignoring the result
    // deletes the node.
    return Page(-1)->Remove(node);
}

void FormDocument::ClearPages() {
    pages_.clear();
    pages_.resize(2);
    currentPage_ = 1;
}

void FormDocument::SortEntryOrder(EntrySort sort) {
    // Sorting the marked objects is done even when the form keeps its order; the flag holds back
    // only the sort of every page, page 0 included.
    if (sort == EntrySort::MarkedObjects) {
        SortPage(*Page(-1), sort);
        return;
    }
    if (properties.keepOrder) return;
    for (FormNodeList& page : pages_) SortPage(page, sort);
}

// Neighbours in the walk of enterable objects change places until a pass changes nothing; those in
// order with other objects between them are brought together.
void FormDocument::SortPage(FormNodeList& page, EntrySort sort) {
    // Only the page's top-level nodes are looked at; the order inside a group is left as it is.
    const auto counts = [&](const FormObjectNode& node) {
        return IsEnterable(node) && (sort == EntrySort::EveryPage || node.marked != 0);
    };
    const auto nextCounted = [&](FormObjectNode* from) {
        while (from != nullptr && !counts(*from)) from = from->next;
        return from;
    };
    int objects = 0;
    for (const FormObjectNode* node = page.First(); node != nullptr; node = node->next) ++objects;
    // Positions need not order consistently within the slack, so the passes are bounded too.
    int passes = objects + 1;
    // Take tops 0, 4 and 8 with lefts 20, 10 and 0. The second belongs before the first and the
    // third before the second, yet the first belongs before the third, being 8 higher. Such a
    // circle would change on every pass, so the count of passes ends it.
    for (bool changed = true; changed && passes-- > 0;) {
        changed = false;
        FormObjectNode* first = nextCounted(page.First());
        while (first != nullptr) {
            FormObjectNode* second = nextCounted(first->next);
            if (second == nullptr) break;
            // The first stays where it is in the walk and is compared with the next counted node,
            // so a node that belongs late passes several others in one pass. A first node without
            // a predecessor gives null, which means the front of the page.
            if (OutOfOrder(*first, *second)) {
                // The second goes in front of the first.
                page.InsertAfter(page.Remove(second), first->previous);
                changed = true;
                continue;
            }
            if (second != first->next) {
                page.InsertAfter(page.Remove(second), first);
                changed = true;
            }
            first = second;
        }
    }
}

// Three cases. A sizing object ending at 300 by 200, with properties of 20 by 10, gives 320 by
// 210. Without one, a width above 0 is the size itself: 500 by -300 gives 500 by 300. Otherwise
// the objects' extent counts and the properties are margins: an extent of 300 with a width of -20
// gives 320.
void FormDocument::ComputeSize() {
    int width = 0;
    int height = 0;
    bool found = false;
    if (!properties.sizingObject.empty()) {
        for (const FormNodeList& page : pages_) {
            for (const FormObjectNode* node = page.First(); node && !found; node = node->next) {
                if (node->name.View() != properties.sizingObject.View()) continue;
                const Point corner = FarCorner(node->rect);
                // An object whose far corner is at the origin gives no size, so the search goes on
                // to another of the same name.
                if (corner.h == 0 && corner.v == 0) continue;
                width = corner.h;
                height = corner.v;
                found = true;
            }
            if (found) break;
        }
    }
    if (!found && properties.width > 0) {
        width_ = properties.width;
        height_ = static_cast<int16_t>(std::abs(properties.height));
        return;
    }
    if (!found) {
        for (const FormNodeList& page : pages_) {
            for (const FormObjectNode* node = page.First(); node != nullptr; node = node->next) {
                const Point corner = FarCorner(node->rect);
                width = std::max<int>(width, corner.h);
                height = std::max<int>(height, corner.v);
            }
        }
    }
    width_ = static_cast<int16_t>(width + std::abs(properties.width));
    height_ = static_cast<int16_t>(height + std::abs(properties.height));
}

Handle FormDocument::RenderPageToPicture(int page, bool withBackground) {
    FormNodeList* shown = Page(page);
    if (shown == nullptr) return nullptr;
    // The frame, the clip and the background all take their size from here, so it is computed
    // afresh before drawing.
    ComputeSize();
    const Rect frame(0, 0, height_, width_);
    PictureCapture* capture = BeginPictureCapture();
    if (capture == nullptr) return nullptr;
    Handle picture = toolbox::OpenPicture(frame);
    if (picture != nullptr) {
        const ScopedDrawingState keep;
        const ScopedClip clip(frame);
        PaintLookBackground(frame, look != 0 ? GetLookDrawer(look) : nullptr);
        const auto draw = [](const FormNodeList& list) {
            for (const FormObjectNode* node = list.First(); node; node = node->next)
                node->Draw(0, 0);
        };
        // When page 0 itself is asked for, it is not drawn a second time as its own background.
        if (withBackground && shown != &pages_[0]) draw(pages_[0]);
        draw(*shown);
        toolbox::ClosePicture();
    }
    // The capture is ended even when no picture could be opened. If ending it fails, the picture
    // is disposed of and null is answered.
    if (EndPictureCapture(capture, picture) != kNoError && picture != nullptr) {
        toolbox::KillPicture(std::exchange(picture, nullptr));
    }
    return picture;
}

Handle MakeFormPicture(const FieldArray& table, int form) {
    const FormListEntry* entry = table.formList ? table.formList->Find(form) : nullptr;
    if (entry == nullptr) return nullptr;
    FormDocument document;
    // The table must be set before loading, since the old reader checks fields of table 0 against
    // it.
    document.SetTable(&table);
    document.SetForm(entry->formId);
    document.SetLoadMessages(FormDocument::LoadMessages::Quiet);
    if (!document.Load()) return nullptr;
    // The picture records drawing commands, not pixels, so a world of one pixel is enough to
    // provide a port. The port is put back by the inner scope before the world is disposed of.
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, Rect(0, 0, 1, 1));
    if (world == nullptr) return nullptr;
    Handle picture = nullptr;
    {
        const ScopedPort port(world);
        picture = document.RenderPageToPicture(1, true);
    }
    toolbox::DisposeGraphicsWorld(world);
    return picture;
}

void FormDocument::NoteDroppedField() {
    constexpr int16_t kFormObjectNames = 803;
    constexpr int16_t kDroppedFieldItem = 69;
    // A quiet load returns before the flag is set and shows no alert.
    if (droppedFieldNoted_ || messages_ == LoadMessages::Quiet) return;
    droppedFieldNoted_ = true;
    ShowAttentionAlert(toolbox::GetIndexedString(kFormObjectNames, kDroppedFieldItem).View());
}

bool FormDocument::LacksField(int16_t table, int16_t field) const {
    // Table 0 means the document's own table. When that is not set, or the number names no table,
    // nothing is known and the field is kept.
    const FieldArray* fields = table == 0             ? table_
                               : IsTableNumber(table) ? &TableFields(table)
                                                      : nullptr;
    return fields != nullptr && !fields->HasField(field);
}

int FormDocument::FieldTypeOf(int16_t table, int16_t field) const {
    const FieldArray* fields = table == 0             ? table_
                               : IsTableNumber(table) ? &TableFields(table)
                                                      : nullptr;
    if (fields == nullptr || !fields->HasField(field)) return -1;
    return static_cast<int>(fields->Field(field).type);
}

FormDocNodeList::FormDocNodeList(FormObjectNode* start, Groups groups, bool markedOnly)
    : start_(start), markedOnly_(markedOnly), descend_(groups == Groups::Descend) {
    // A marked walk starts at the first marked sibling, and is empty when there is none.
    if (markedOnly_) {
        while (start_ != nullptr && start_->marked == 0) start_ = start_->next;
    }
    Restart();
}

FormDocNodeList FormDocNodeList::OfGroup(FormGroupNode& group) {
    FormDocNodeList walk(group.children.First(), Groups::Descend);
    walk.root_ = &group;
    // The constructor looked one step ahead before the root was known. Without this second start,
    // a group with a single child would lead on to the group's own siblings.
    walk.Restart();
    return walk;
}

void FormDocNodeList::Restart() {
    current_ = start_;
    next_ = Successor(current_);
}

FormObjectNode* FormDocNodeList::Next() {
    // The step was worked out on the previous call, so a node inserted directly after the current
    // one is not visited.
    current_ = next_;
    next_ = Successor(current_);
    return current_;
}

FormObjectNode* FormDocNodeList::Successor(FormObjectNode* node) const {
    if (node == nullptr) return nullptr;
    // Children come straight after their group: a list A, G with children b and c, then D is
    // walked as A, G, b, c, D. An unmarked top-level group is not entered in a marked walk, while
    // a group inside another is.
    if (descend_ && node->IsGroup() && (!markedOnly_ || node->marked != 0 || node->parent)) {
        if (FormObjectNode* child = static_cast<FormGroupNode*>(node)->children.First()) {
            return child;
        }
    }
    // Inside a group no mark counts.
    for (FormObjectNode* at = node; at != nullptr && at != root_; at = at->parent) {
        for (FormObjectNode* sibling = at->next; sibling != nullptr; sibling = sibling->next) {
            if (!markedOnly_ || sibling->parent != nullptr || sibling->marked != 0) return sibling;
        }
    }
    return nullptr;
}

namespace {

constexpr FourCharCode kMethodCompanionType = "CCHE"_code;
constexpr const char* kSizeDialog = "ChooseAnotherSize";
constexpr const char* kSizeVariable = "Size";

// Moves the method numbered `id`, with its companion, from the source into the current file, as
// `newId` there. A source without the method moves nothing.
ResultCode MoveMethod(ResFileRef source, ResourceId id, ResourceId newId) {
    std::vector<std::pair<FourCharCode, Handle>> moved;
    {
        // Both resources are collected while the source is current. The scope must end before
        // writing, so that the writes go to the caller's current file.
        const CurrentResFileScope from(source);
        for (const FourCharCode type : {kMethodCodeType, kMethodCompanionType}) {
            const Handle resource = ResFileGet1Resource(type, id);
            if (resource == nullptr) continue;
            ResFileDetachResource(resource);
            moved.emplace_back(type, resource);
        }
    }
    ResultCode result = kNoError;
    for (const auto& [type, resource] : moved) {
        if (result == kNoError) result = ResFileWriteResource(resource, type, newId);
        // The detached handles belong to this function and are released even when an earlier write
        // failed and the rest are skipped.
        toolbox::DisposeHandle(resource);
    }
    return result;
}

}  // namespace

ResultCode ImportPluginForm(int16_t formId, int16_t source, int16_t destination) {
    const CurrentResFileScope into(destination);
    const Handle stored = ResFileGet1Resource(kFormType, formId);
    if (stored == nullptr)
        return ResFileLastError != kNoError ? ResFileLastError : kResourceNotFound;
    FormDocument document;
    document.SetLoadMessages(FormDocument::LoadMessages::Quiet);
    if (!document.LoadData(stored)) return LastError;
    bool renumbered = false;
    for (int page = 0; page <= document.LastPage(); ++page) {
        // Page 0 and objects inside groups are included, so methods of the background page come
        // along too.
        FormDocNodeList walk(document.GetPageFirstObject(page), FormDocNodeList::Groups::Descend);
        for (FormObjectNode* node = walk.Current(); node != nullptr; node = walk.Next()) {
            if (!node->IsActive()) continue;
            auto& active = static_cast<FormActiveNode&>(*node);
            const ResourceId id = active.methodId;
            if (id == 0) continue;
            ResourceId newId = id;
            // If an object uses method 7 and the destination already has a 7, a free number such
            // as 12 is taken: the source's 7 is stored as 12 and the object refers to 12.
            if (ResFileGet1Resource(kMethodCodeType, id) != nullptr) {
                newId = ResFileUniqueID(kMethodCodeType);
                if (newId == 0) return kResourceNotFound;
                active.methodId = newId;
                renumbered = true;
            }
            if (const ResultCode moved = MoveMethod(source, id, newId)) return moved;
        }
    }
    // The form is written only when a number changed. Saving also sorts the entry order unless the
    // form keeps it.
    if (renumbered) {
        OwnedHandle rewritten(toolbox::NewHandle(0));
        if (rewritten == nullptr || !document.SaveToHandle(rewritten.get())) return kMemoryFull;
        if (const ResultCode error = ResFileAddResource(rewritten.get(), kFormType, formId)) {
            return error;
        }
        // Once added, the handle belongs to the resource file, so it is released from its owner
        // here; on the error paths above the owner still disposes of it.
        ResFileMarkPurgeable(rewritten.release());
    }
    return ResFileUpdateFile(destination);
}

int32_t ChooseAnotherSize(int32_t size) {
    constexpr int32_t kUsualSize = 12;
    constexpr int32_t kLargestSize = 127;
    if (size < 1 || size > kLargestSize) size = kUsualSize;
    const ScopedPort port(toolbox::GetPort());
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return kSizeNotChosen;
    // The size is set before the dialog opens, so that the dialog has it to offer from the start.
    SetDialogVariableLong(*context, kSizeVariable, size);
    DialogContext* dialog = OpenFormDialog(kSizeDialog, {}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        return kSizeNotChosen;
    }
    DialogRound round;
    while (!round.ended) round = RunDialogModal(*dialog);
    // The answer is read before the dialog is closed. A cancelled dialog gives kSizeNotChosen
    // whatever was typed.
    const int32_t chosen =
        round.cancelled ? kSizeNotChosen : GetDialogVariableLong(*dialog, kSizeVariable);
    CloseFormDialog(dialog);
    return chosen;
}

}  // namespace kz
