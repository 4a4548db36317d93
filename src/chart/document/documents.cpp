/*
 * Runs the life of the editor and its documents, and resolves the references by which commands
 * name documents and objects. The globals own the documents through the document list, while the
 * current, last deactivated and template pointers only borrow from it and have to be cleared when
 * a document goes. StartEditor makes the tools and then the template, from which later documents
 * take their action mask and menu method. A document owns the objects in its object list; the
 * selection and the publications merely point at them, so disposal releases those holders first
 * and the objects last.
 */
#include "chart/document/documents.h"

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/document/selection.h"
#include "chart/draw/view.h"
#include "chart/editor/editor_menus.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/text/text_editing.h"
#include "platform/pstring.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {

namespace {

// Borrowed, not owned: whoever sets it must set it back to null before the globals go away. It is
// null until SetCurrentGlobals is called.
ChartGlobals* CurrentGlobalsRecord = nullptr;

constexpr int32_t kPageWidthPoints = 576;
constexpr int32_t kPageHeightPoints = 756;
constexpr int16_t kDefaultTextSize = 12;
constexpr int16_t kFirstToolResource = 14500;
// The frame every tool prototype is made with.
constexpr DocumentRect kPrototypeBounds{32768, -32768, -32768, 32768};
constexpr DocumentUnit kRoundedCorner = 20480;
constexpr int16_t kTemplateStringResource = 14501;
// Object references of commands.
constexpr int32_t kAllObjects = -1;
constexpr int32_t kSelectedObjects = 0;

// Menus are numbered from 1 while the defaults are stored from 0, so state 1 takes default 0 and
// so on up to kMenuCount. State 0 belongs to no default and starts with all its bits set.
void SetMenuStates(const ChartGlobals& globals, ChartDocument& document) {
    document.menuStates[0] = {0xFFFFFFFF, -1, 0};
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        document.menuStates[static_cast<size_t>(menu)] = {
            globals.menuEnableDefaults[static_cast<size_t>(menu - 1)], -1, 0};
    }
}

void TakeFromTemplate(const ChartGlobals& globals, ChartDocument& document) {
    const ChartDocument* source = globals.templateDocument;
    // There is no template while StartEditor is making the template itself; that document keeps
    // its initial action mask and menu method.
    if (source == nullptr) return;
    document.actionMask = source->actionMask;
    document.menuMethod = source->menuMethod.substr(0, kMaxMethodNameLength);
}

// The new object is entered in no document's list. The caller owns it, and here that means the
// tool table, until DisposeTools.
ChartObject* NewPrototype(const ChartDocument& scratch, ChartObjectKind kind) {
    ChartObject* prototype = NewObject(scratch, kind);
    prototype->bounds = kPrototypeBounds;
    return prototype;
}

void MakeTools(ChartGlobals& globals) {
    const ChartDocument scratch;
    for (int index = 0; index < kToolCount; ++index) {
        ToolEntry& tool = globals.toolTable[static_cast<size_t>(index)];
        // The reset overwrites the prototype pointer without disposing of the object, so
        // prototypes made earlier must have gone through DisposeTools before the tools are made
        // again.
        tool = ToolEntry{};
        tool.resourceId = static_cast<int16_t>(kFirstToolResource + index);
    }
    auto& table = globals.toolTable;
    table[static_cast<size_t>(Tool::Text)].pointerMode = 1;
    table[static_cast<size_t>(Tool::Line)].toolClass = ToolClass::PointByPoint;
    table[static_cast<size_t>(Tool::Polygon)].toolClass = ToolClass::PointByPoint;
    table[static_cast<size_t>(Tool::Polygon)].shapeVariant = 1;
    // Only these three tools are dragged out and get a prototype below. Tools not named in this
    // function keep the class that ToolEntry starts with.
    for (const Tool shape : {Tool::Rectangle, Tool::RoundedRectangle, Tool::Oval}) {
        table[static_cast<size_t>(shape)].toolClass = ToolClass::Dragged;
    }
    ChartObject* square = NewPrototype(scratch, ChartObjectKind::Rectangle);
    ChartObject* rounded = NewPrototype(scratch, ChartObjectKind::Rectangle);
    rounded->As<RectangleContent>().cornerRadius = kRoundedCorner;
    // The oval's radii and centre follow its frame, so that fitting it into a dragged rectangle
    // gives an oval of that rectangle.
    ChartObject* oval = NewArc(scratch, kPrototypeBounds, 0, 360);
    table[static_cast<size_t>(Tool::Rectangle)].prototype = square;
    table[static_cast<size_t>(Tool::RoundedRectangle)].prototype = rounded;
    table[static_cast<size_t>(Tool::Oval)].prototype = oval;
}

void DisposeTools(ChartGlobals& globals) {
    // Goes over the whole table, the tools that were given no prototype included.
    for (ToolEntry& tool : globals.toolTable) DisposeObject(tool.prototype);
}

}  // namespace

ChartGlobals* CurrentGlobals() {
    return CurrentGlobalsRecord;
}

void SetCurrentGlobals(ChartGlobals* globals) {
    CurrentGlobalsRecord = globals;
}

std::string HotLinkRecord::Name() const {
    return std::string(PStringView::InField(name));
}

void HotLinkRecord::SetName(std::string_view text) {
    // Clearing the field first keeps the tail of a longer old name out of the record: after
    // "Sales", setting "Q1" leaves the length 2, the two letters and zeros.
    name.fill(0);
    // The capacity is one less than the field, because the first byte of a Pascal string holds its
    // length.
    PStringRef(name.data(), name.size() - 1).Assign(text);
}

HotLinkRecord MakeHotLinkRecord(FourCharCode kind, std::string_view name) {
    HotLinkRecord record;
    record.kind = kind;
    record.SetName(name);
    return record;
}

// Disposing here is what frees the objects of a document dropped halfway, such as the one a failed
// read was filling.
ChartDocument::~ChartDocument() {
    DisposeDocumentContent(*this);
}

// Runs whether or not StartEditor succeeded or StopEditor was called before, so StopEditor has to
// cope with globals that are only partly set up or already emptied.
ChartGlobals::~ChartGlobals() {
    StopEditor(*this);
}

ChartSettings DefaultSettings() {
    ChartSettings settings;
    settings.pageSize = {kPageWidthPoints * kUnitsPerPoint, kPageHeightPoints * kUnitsPerPoint};
    // The vertical axis points up: the top is the page height and the bottom is 0, with the origin
    // at the lower left corner. GetObjectBoundsForLanguage turns this round for commands.
    settings.pageBounds = {settings.pageSize.height, 0, 0, settings.pageSize.width};
    settings.textFormat.size = kDefaultTextSize;
    settings.defaultPen = {ShadePaint(kFullShade), kHairlineWidth};
    return settings;
}

// The two refusals come before anything is allocated. A later failure returns with the tools and
// menus already made and `ready` not set, and leaves the disposal to StopEditor.
ResultCode StartEditor(ChartGlobals& globals, int32_t freeHeap) {
    globals.commandOrigin = CommandOrigin::None;
    if (globals.interfaceVersion < kOldestEngineVersion) return kEngineTooOld;
    if (freeHeap < kMinimumFreeHeap) return kHeapTooSmall;
    globals.hasWaitNextEvent = 1;
    globals.hasProcessErrors = globals.interfaceVersion >= kModernEngineVersion ? 1 : 0;
    globals.doubleClick = globals.tripleClick = 0;
    globals.windowCount = 0;
    globals.paletteColors = globals.screenColors = 2;
    globals.commandResult = 0;
    globals.paletteFont = globals.appFont;
    globals.paletteFontSize = kDefaultTextSize;
    globals.basicColors = {0,
                           static_cast<int32_t>(0xFF000000),
                           0x00FF0000,
                           0x0000FF00,
                           0x00FFFF00,
                           static_cast<int32_t>(0xFF00FF00),
                           static_cast<int32_t>(0xFFFF0000)};
    MakeTools(globals);
    LoadEditorMenus(globals);
    // Replaces the 2 set above, which stands for a machine without colour.
    if (globals.hasColor != 0) globals.screenColors = MainScreenColours();
    // Must be null before the call below, which would otherwise copy from whatever template
    // pointer was left over.
    globals.templateDocument = nullptr;
    ResultOr<ChartDocument*> made = NewOffscreenDocument(globals);
    if (!made.Ok()) return made.code;
    made.value->hidden = 1;
    // Documents started afresh take the template's settings, its plane and view origin with
    // them: it gets the view every new document gets, so theirs shows the plane's top left.
    NewDocumentView(*made.value, made.value->frameRect);
    // The template is an ordinary member of the document list, which owns it, so it needs no
    // disposal of its own. It is named as the template only once it has its view.
    globals.templateDocument = made.value;
    globals.ready = 1;
    return kNoError;
}

void StopEditor(ChartGlobals& globals) {
    globals.ready = 0;
    // The borrowed pointers are cleared before the list, since clearing the list destroys the
    // documents they point to.
    globals.currentDocument = globals.lastDeactivated = globals.templateDocument = nullptr;
    globals.documentList.clear();
    DisposeTools(globals);
    DisposeObjectList(globals.clipboardObjects);
}

ResultOr<ChartDocument*> NewOffscreenDocument(ChartGlobals& globals) {
    auto document = std::make_unique<ChartDocument>();
    document->settings = DefaultSettings();
    SetMenuStates(globals, *document);
    TakeFromTemplate(globals, *document);
    document->settings.autoSaveMode = static_cast<AutoSaveMode>(globals.paletteFlags);
    // Taken before the move below, which leaves the unique_ptr empty. The pointer stays good for
    // as long as the list holds the document, even when the list's storage grows.
    ChartDocument* made = document.get();
    globals.documentList.push_back(std::move(document));
    globals.currentDocument = made;
    return made;
}

void CloseDocumentRecord(ChartGlobals& globals, ChartDocument*& document) {
    if (document == nullptr) return;
    for (ChartDocument** held :
         {&globals.currentDocument, &globals.lastDeactivated, &globals.templateDocument}) {
        if (*held == document) *held = nullptr;
    }
    // Erasing the entry destroys the unique_ptr and with it the document, whose destructor
    // disposes of the content.
    std::erase_if(globals.documentList,
                  [document](const auto& listed) { return listed.get() == document; });
    document = nullptr;
}

// Compares addresses and never follows the pointer, so it can be asked about a document that may
// have been closed already.
bool IsOpenDocument(const ChartGlobals& globals, const ChartDocument* document) {
    return document != nullptr &&
           std::any_of(globals.documentList.begin(), globals.documentList.end(),
                       [document](const auto& listed) { return listed.get() == document; });
}

// The number is compared with the references of the listed documents and never followed.
ChartDocument* DocumentFromReference(const ChartGlobals& globals, int32_t reference) {
    // Tested before the list, so that the template is found by its fixed number. Without a
    // template this gives null.
    if (reference == kTemplateDocumentReference) return globals.templateDocument;
    if (reference == 0) return nullptr;
    for (const auto& listed : globals.documentList) {
        if (DocumentReference(listed.get()).Value() == reference) return listed.get();
    }
    return nullptr;
}

int32_t ReferenceOfDocument(const ChartGlobals& globals, const ChartDocument& document) {
    if (&document == globals.templateDocument) return kTemplateDocumentReference;
    // The cast only satisfies the parameter type; the document is not changed here, and just its
    // number is returned.
    return DocumentReference(const_cast<ChartDocument*>(&document)).Value();
}

// Objects are freed through the object list alone, at the end. Before that, everything that merely
// points at them lets go, or it would be left with pointers to freed objects. It runs both before
// a swap and in the destructor, so it must leave the document in a state that can be disposed of
// again.
void DisposeDocumentContent(ChartDocument& document) {
    // Objects that a pending delete keeps for its undo belong to nobody else.
    CommitUndo(document);
    ReleaseEditRecord(document);
    document.editObject = nullptr;
    // Only the group itself goes; its members are objects of the document and are freed with the
    // object list.
    DisposeGroupShell(document.selectionGroup);
    for (PublishEntry& entry : document.publishList) {
        // Published objects are shared with the object list, so just the list is released.
        // Disposing of the objects here would free them twice.
        DisposeListShell(entry.objects);
        DisposeListShell(entry.previousObjects);
    }
    document.publishList.clear();
    DisposeListShell(document.undoObjects);
    DisposeObjectList(document.objectList);
    document.zoomPositions.clear();
}

void SwapDocumentContent(ChartDocument& document, ChartDocument& from) {
    // The old content goes first, so `from` must be another document: swapping a document with
    // itself would lose everything.
    DisposeDocumentContent(document);
    document.settings = from.settings;
    document.printRecord = std::move(from.printRecord);
    document.objectList = std::move(from.objectList);
    // Moving need not empty every field of a list, so it is reset explicitly. Otherwise the
    // destructor of `from` could dispose of objects that now belong to `document`.
    from.objectList = ChartObjectList{};
    document.publishList = std::move(from.publishList);
    from.publishList.clear();
    document.zoomPositions = std::move(from.zoomPositions);
    from.zoomPositions.clear();
    // Only the version is taken over from the stream status; the read and write errors of
    // `document` stay.
    document.stream.fileVersion = from.stream.fileVersion;
}

ResultOr<ChartObject*> FindCommandObject(ChartDocument& document, ChartObjectKind kind,
                                         int32_t id) {
    ChartObject* found = nullptr;
    if (id == kAllObjects) {
        if (document.objectList.Empty()) return {Failure{kNoObjects}};
        found = document.objectList.entries.front();
    } else if (id == kSelectedObjects) {
        if (document.selectionGroup == nullptr) return {Failure{kNothingSelected}};
        const ChartObjectList& members = document.selectionGroup->As<GroupContent>().members;
        if (members.Empty()) return {Failure{kNothingSelected}};
        found = members.entries.front();
    } else if (id < 0) {
        return {Failure{kBadObjectReference}};
    } else {
        found = FindObjectById(document.objectList, id, SearchGroups::No);
        if (found == nullptr) return {Failure{kNoSuchObject}};
    }
    // The kind is checked on the one object that the reference picked, with no search for a better
    // match: -1 fails when the first object is of another kind, even if a later one would fit.
    if (found == nullptr || found->kind != kind) return {Failure{kWrongObjectKind}};
    return found;
}

namespace {

// Copies the pointers, not the objects, which stay with the document. Whoever receives the list
// may release the list but must not dispose of what it holds.
ChartObjectList SharedList(const ChartObjectList& list) {
    ChartObjectList shared;
    shared.entries = list.entries;
    return shared;
}

}  // namespace

ResultOr<ChartObjectList> GetCommandObjects(const ChartDocument& document, SearchGroups search,
                                            int32_t id) {
    if (id == kAllObjects) {
        if (document.objectList.Empty()) return {Failure{kNoObjects}};
        return SharedList(document.objectList);
    }
    if (id == kSelectedObjects) {
        if (document.selectionGroup == nullptr) return {Failure{kNothingSelected}};
        // A selection group without members gives an empty list and no error, so a caller has to
        // be ready for zero objects.
        return SharedList(document.selectionGroup->As<GroupContent>().members);
    }
    if (id < 0) return {Failure{kBadObjectReference}};
    ChartObject* found = FindObjectById(document.objectList, id, search);
    if (found == nullptr) return {Failure{kNoSuchObject}};
    ChartObjectList one;
    one.entries.push_back(found);
    return one;
}

std::array<double, 4> GetObjectBoundsForLanguage(const ChartDocument& document,
                                                 const ChartObject* object) {
    if (object == nullptr) return {};
    const DocumentRect& page = document.settings.pageBounds;
    const DocumentRect& bounds = object->bounds;
    // Dividing by a double keeps fractions of a point, which an integer division would drop.
    const auto points = [](DocumentUnit units) { return units / double{kUnitsPerPoint}; };
    // Heights are measured down from the page's top. With the page's top at 756 points and its
    // left at 0, an object with left 100, top 700, right 300 and bottom 600 gives 100, 56, 300 and
    // 156.
    return {points(bounds.left - page.left), points(page.top - bounds.top),
            points(bounds.right - page.left), points(page.top - bounds.bottom)};
}

int MenuIndexOf(const ChartGlobals& globals, int16_t menuNumber) {
    for (int index = 1; index <= kMenuCount; ++index) {
        const MenuHandle menu = globals.menus[static_cast<size_t>(index - 1)];
        // A handle is a pointer to a pointer, and either may be null, so both are tested before
        // the menu's number is read. The first match wins.
        if (menu != nullptr && *menu != nullptr && (*menu)->id == menuNumber) return index;
    }
    return 0;
}

std::string GetTemplateString() {
    return GetPackageString(kTemplateStringResource);
}

std::string GetPackageString(int16_t id) {
    const Handle resource = toolbox::GetStringResource(id);
    if (resource == nullptr) return {};
    const std::span<uint8_t> bytes = HandleBytes(resource);
    // An empty resource has no length byte to read, and the subtraction below would wrap round to
    // a huge size.
    if (bytes.empty()) return {};
    // The length byte is held to what the resource really contains: a byte of 200 in a resource of
    // 11 bytes gives 10 characters.
    const size_t length = std::min<size_t>(bytes[0], bytes.size() - 1);
    return std::string(bytes.begin() + 1, bytes.begin() + 1 + static_cast<ptrdiff_t>(length));
}

// The result serves as an index into a list of one type, so 0 means found; do not test it as a
// truth value.
int PasteTypeIndex(const ChartGlobals& globals, FourCharCode type) {
    return type == globals.pasteTypes ? 0 : -1;
}

int ExportTypeIndex(const ChartGlobals& globals, FourCharCode type) {
    return type == globals.exportTypes ? 0 : -1;
}

}  // namespace kz::chart
