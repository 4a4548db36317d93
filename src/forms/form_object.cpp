/*
 * Builds, links, resizes and frees the relocatable blocks that make up a form. The New functions
 * construct a record in a fresh block and set its kind, which later decides how the block is read
 * and what is freed with it. Objects join a page through AppendToChain. The page table sits behind
 * the header's record in the same block, so a pointer or span into it goes stale when
 * SetFormLastPage moves that block. DisposeFormObjectList takes apart a form or a plain chain,
 * freeing what an object owns before its block.
 */
#include "forms/form_object.h"

#include <new>
#include <utility>

#include "foundation/memory/handles.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

namespace {

// The header's pages follow it in its block.
constexpr int32_t kPagesOffset =
    (sizeof(FormHeader) + alignof(FormPage) - 1) / alignof(FormPage) * alignof(FormPage);

// `lastPage` is an index, so 1 makes room for two pages: with 8-byte handles, kPagesOffset + 32
// bytes.
int32_t HeaderSize(int lastPage) {
    return kPagesOffset + (lastPage + 1) * static_cast<int32_t>(sizeof(FormPage));
}

template <typename T>
Handle NewObject(FormObjectKind kind, int32_t size = sizeof(T)) {
    const Handle object = NewHandleChecked(size);
    if (object == nullptr) return nullptr;
    // Constructs the record alone; space beyond sizeof(T), such as a header's pages, is left for
    // the caller to construct. The kind is set afterwards because T{} would reset it.
    new (*object) T{};
    ObjectOf(object).kind = kind;
    return object;
}

Handle NewShape(FormObjectKind kind) {
    return NewObject<ShapeObject>(kind);
}

// The owner's field is null before the block is freed, so a second call finds nothing to free.
void DisposeHandleIfAny(Handle& handle) {
    if (handle != nullptr)
        DiscardResult(DisposeHandleChecked(std::exchange(handle, nullptr)),
                      "fails only for a block that is not a handle");
}

// Frees what the object owns; the block itself stays.
void DisposeOwned(Handle object) {
    // A library picture falls to the default because its picture is only lent by the cache.
    // Shapes, grids, groups and included lists own nothing.
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field:
            DisposeObjectExtras(ObjectAs<FieldObject>(object).extras);
            break;
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: DisposeHandleIfAny(ObjectAs<TextObject>(object).text); break;
        case FormObjectKind::Active: {
            ActiveObject& active = ObjectAs<ActiveObject>(object);
            DisposeObjectExtras(active.extras);
            DisposeHandleIfAny(active.valueList);
            if (active.choiceHierList != nullptr) {
                FreeHierList(std::exchange(active.choiceHierList, nullptr));
            }
            // Only scrollable areas link to one another, so for these types nextInGroup can hold
            // nothing but the look's state, whatever the look is by now.
            if (active.objectType == active_type::kDropDownList ||
                active.objectType == active_type::kLookPopUpMenu) {
                DisposeHandleIfAny(active.nextInGroup);
            }
            break;
        }
        case FormObjectKind::Picture: {
            PictureObject& picture = ObjectAs<PictureObject>(object);
            if (picture.picture != nullptr)
                toolbox::KillPicture(std::exchange(picture.picture, nullptr));
            break;
        }
        default: break;
    }
}

void DisposeChain(Handle object) {
    while (object != nullptr) {
        // Read first, since the link lies in the block that is about to be freed.
        const Handle next = ObjectOf(object).next;
        DisposeOwned(object);
        DiscardResult(DisposeHandleChecked(object), "fails only for a block that is not a handle");
        object = next;
    }
}

// Goes through the page table, because the header's own next would lead to page 1 only and miss
// the other pages.
void DisposeForm(Handle header) {
    const std::span<FormPage> pages = FormPages(header);
    // Page 0 may have been linked in front of the page shown.
    if (pages[0].last != nullptr) ObjectOf(pages[0].last).next = nullptr;
    // The header's block has to outlive this loop, as the span of pages lies inside it.
    for (size_t page = pages.size(); page-- > 0;) {
        DisposeChain(std::exchange(pages[page].first, nullptr));
        pages[page].last = nullptr;
    }
    DiscardResult(DisposeHandleChecked(header), "fails only for a block that is not a handle");
}

}  // namespace

Handle NewFieldObject() {
    return NewObject<FieldObject>(FormObjectKind::Field);
}
Handle NewRectObject() {
    return NewShape(FormObjectKind::Rect);
}
Handle NewRoundRectObject() {
    return NewShape(FormObjectKind::RoundRect);
}
Handle NewOvalObject() {
    return NewShape(FormObjectKind::Oval);
}
Handle NewLineObject() {
    return NewShape(FormObjectKind::Line);
}

Handle NewTextObject() {
    const Handle text = NewObject<TextObject>(FormObjectKind::Text);
    // A text starts with its background painted; a group box keeps the record's 0.
    if (text != nullptr) ObjectAs<TextObject>(text).filled = 1;
    return text;
}

// The object's own next is not cleared, so it must be null, or whatever it leads to would hang
// behind the page's last object. The header's next is not updated either: whoever fills page 1 has
// to set it.
void AppendToChain(FormPage& chain, Handle object) {
    if (chain.first == nullptr) {
        chain.first = object;
    } else {
        ObjectOf(chain.last).next = object;
    }
    chain.last = object;
}

Handle NewGroupBoxObject() {
    return NewObject<TextObject>(FormObjectKind::GroupBox);
}
Handle NewActiveObject() {
    return NewObject<ActiveObject>(FormObjectKind::Active);
}
Handle NewPictureObject() {
    return NewObject<PictureObject>(FormObjectKind::Picture);
}
Handle NewIncludedListObject() {
    return NewObject<IncludedListObject>(FormObjectKind::IncludedList);
}
Handle NewGroupObject() {
    return NewObject<GroupObject>(FormObjectKind::Group);
}
Handle NewGridObject() {
    return NewObject<GridObject>(FormObjectKind::Grid);
}

Handle NewFormHeader() {
    constexpr int kLastPage = 1;
    const Handle header = NewObject<FormHeader>(FormObjectKind::Header, HeaderSize(kLastPage));
    if (header == nullptr) return nullptr;
    // Must come before FormPages, which takes its length from this field: with the default 0, page
    // 1 would stay unconstructed.
    ObjectAs<FormHeader>(header).lastPage = kLastPage;
    for (FormPage& page : FormPages(header)) new (&page) FormPage{};
    return header;
}

// The span points into the header's block and is good only until that block moves. A lastPage of 1
// gives two entries.
std::span<FormPage> FormPages(Handle header) {
    const FormHeader& form = ObjectAs<FormHeader>(header);
    auto* pages = reinterpret_cast<FormPage*>(*header + kPagesOffset);
    return {pages, static_cast<size_t>(form.lastPage + 1)};
}

ResultCode SetFormLastPage(Handle header, int16_t lastPage) {
    if (lastPage < 0) return kBadParameter;
    const int16_t oldLast = ObjectAs<FormHeader>(header).lastPage;
    // Resized before lastPage changes, so that after a failure the field still matches the block.
    const ResultCode result = SetHandleSizeChecked(header, HeaderSize(lastPage));
    if (result != kNoError) return result;
    ObjectAs<FormHeader>(header).lastPage = lastPage;
    // Taken after the resize, which may have moved the block.
    const std::span<FormPage> pages = FormPages(header);
    // Going from 1 to 3 constructs pages 2 and 3; shrinking constructs nothing.
    for (int page = oldLast + 1; page <= lastPage; ++page) new (&pages[page]) FormPage{};
    return kNoError;
}

void DisposeFormObjectList(Handle& head) {
    // Cleared before anything is freed, so the caller is not left with a handle to a freed block.
    const Handle list = std::exchange(head, nullptr);
    if (list == nullptr) return;
    // The first block's kind decides. A plain chain is freed from this object to its end, so an
    // object that still links to it from before would be left with a dangling next.
    if (ObjectOf(list).kind == FormObjectKind::Header) {
        DisposeForm(list);
    } else {
        DisposeChain(list);
    }
}

// The kind plays no part. The two values differ in bits 1 and 3 alone, which the plain one has
// set.
uint32_t GetDefaultObjectAttributes(FormObjectKind, int choice) {
    return choice != 0 ? kDefaultAttributesChosen : kDefaultAttributesPlain;
}

int32_t NewWebPictureNumber() {
    static int32_t last = 0;
    // Going from INT32_MAX to 1 avoids both signed overflow and 0, which stands for no number.
    // After that, numbers can repeat.
    last = last == INT32_MAX ? 1 : last + 1;
    return last;
}

bool HasObjectCustomLook(const ActiveObject& object) {
    // Answered without asking for the look, which plays no part for this type.
    if (object.objectType == active_type::kDropDownList) return true;
    if (object.objectType != active_type::kLookPopUpMenu) return false;
    // Judged by the look of the moment, so the answer can change with lookDrawer; DisposeOwned
    // goes by the type alone for that reason.
    const int look = GetLookNumber(object.lookDrawer);
    return look != look_number::kFlat && look != look_number::kGrey;
}

}  // namespace kz
