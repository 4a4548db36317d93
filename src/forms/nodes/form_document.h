// A form of the structure held as nodes, for the work that is not running it: listing its fields
// and variables, copying its methods, saving it again or making a picture of it. The document owns
// its pages and their nodes. Nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/iff/iff_form.h"
#include "forms/nodes/form_nodes.h"
#include "platform/handle.h"

namespace kz {

struct FieldArray;

// What sorting the entry order takes in: every page, or the marked objects of the current page.
enum class EntrySort : bool { EveryPage, MarkedObjects };

class FormDocument {
public:
    FormDocument();
    ~FormDocument();
    FormDocument(const FormDocument&) = delete;
    FormDocument& operator=(const FormDocument&) = delete;

    static int LiveCount();

    // The table whose fields the form's field objects of table 0 name; null for none.
    void SetTable(const FieldArray* fields) { table_ = fields; }
    const FieldArray* Table() const { return table_; }
    // The 'FOKZ' resource to load.
    void SetForm(int16_t formId) { formId_ = formId; }
    // Whether loading tells the user, once a load, that fields the table lacks were left out.
    enum class LoadMessages { Shown, Quiet };
    void SetLoadMessages(LoadMessages messages) { messages_ = messages; }
    // Leaves the field out; the first time in a load, tells the user, unless quiet.
    void NoteDroppedField();

    // Loads the form in either storage form. Answers false, with an empty document, when the form
    // is missing or cannot be read (LastError says why); number 0 loads nothing and succeeds.
    [[nodiscard]] bool Load();
    // Replaces the contents of `destination` with the form, only once the whole form is written:
    // on failure `destination` keeps what it held. Sorts the entry order first unless the
    // keep-order flag is set.
    [[nodiscard]] bool SaveToHandle(Handle destination);
    // Loads the form from resource data in either storage form, as Load does.
    [[nodiscard]] bool LoadData(Handle data);

    int16_t LastPage() const { return static_cast<int16_t>(pages_.size() - 1); }
    int16_t CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int16_t page);
    // -1 for the current page; null for a page that does not exist.
    FormNodeList* Page(int page);
    FormObjectNode* GetPageFirstObject(int page);
    int CountPageObjects(int page);
    // Into the current page: after `after`, or at the front for null.
    void InsertAfter(std::unique_ptr<FormObjectNode> node, FormObjectNode* after);
    std::unique_ptr<FormObjectNode> Remove(FormObjectNode* node);
    // Leaves page 0 and one empty page.
    void ClearPages();

    // Entry order follows the position: top to bottom, and left to right where tops differ by no
    // more than 4 pixels, on every page or among the marked objects of the current page.
    void SortEntryOrder(EntrySort sort);

    // The window's size, from the sizing object, the properties or the objects' extent.
    void ComputeSize();
    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }

    // A picture of the page as laid out, with the background page first when asked; null when
    // memory is short. Draws in the current port, which it leaves as it was.
    [[nodiscard]] Handle RenderPageToPicture(int page, bool withBackground);

    // The field's type in the table its number names, or -1 when it has none.
    int FieldTypeOf(int16_t table, int16_t field) const;
    // Only a table that is known can lack a field.
    bool LacksField(int16_t table, int16_t field) const;

    FormProperties properties;
    FormNameCounters nameCounters{};
    int16_t look = 0;

private:
    [[nodiscard]] bool LoadOldData(ByteSpan data);
    // A form has at least page 0, whose objects every page shows, and page 1.
    void KeepFirstPage();
    void SortPage(FormNodeList& page, EntrySort sort);

    const FieldArray* table_ = nullptr;
    int16_t formId_ = 0;
    LoadMessages messages_ = LoadMessages::Shown;
    bool droppedFieldNoted_ = false;
    std::vector<FormNodeList> pages_;
    int16_t currentPage_ = 1;
    int16_t width_ = 0;
    int16_t height_ = 0;
};

// A picture of page 1 of the table's form with that number in its form list, with the background
// page; null when the form cannot be loaded.
[[nodiscard]] Handle MakeFormPicture(const FieldArray& table, int form);

// A package's form copied into another file brings its objects' methods along: each field or
// variable with a method has that method's code and its companion moved from `source` into
// `destination`. A method number that the destination already uses is replaced by a free one, and
// the form, renumbered, is written over itself. Fails when the form cannot be read or rewritten,
// or a method cannot be added; what was moved by then stays. The current file is kept.
[[nodiscard]] ResultCode ImportPluginForm(int16_t formId, int16_t source, int16_t destination);

// Asks for a text size: the dialog "ChooseAnotherSize" offers `size`, or 12 when it lies outside
// 1-127. Answers the size typed, or kSizeNotChosen when the dialog was cancelled or cannot be
// shown. Yields.
constexpr int32_t kSizeNotChosen = -1000;
int32_t ChooseAnotherSize(int32_t size);

// Walks a document's nodes in list order: from a start node over its following siblings, into
// groups when asked, and with `markedOnly` over marked top-level nodes alone. The next node is
// found one step ahead, so the current one may be removed.
class FormDocNodeList {
public:
    enum class Groups { Skip, Descend };

    FormDocNodeList(FormObjectNode* start, Groups groups, bool markedOnly = false);
    // The children of a group only.
    static FormDocNodeList OfGroup(FormGroupNode& group);

    FormObjectNode* Current() const { return current_; }
    FormObjectNode* Next();
    void Restart();

private:
    FormObjectNode* Successor(FormObjectNode* node) const;

    FormObjectNode* start_ = nullptr;
    FormObjectNode* current_ = nullptr;
    FormObjectNode* next_ = nullptr;
    FormGroupNode* root_ = nullptr;  // the group whose subtree alone is walked
    bool markedOnly_ = false;
    bool descend_ = false;
};

}  // namespace kz
