/*
 * Builds form objects by hand and checks the defaults of their constructors and the freeing of
 * whole forms. A form is a header handle with a table of pages, each page holding the first and
 * last object of a chain linked by next. AddToPage and TextWith make such chains, and
 * LiveHandleCount shows whether DisposeFormObjectList gave back what they took.
 */
#include "forms/form_object.h"

#include <gtest/gtest.h>

#include "foundation/window/object_extras.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// Appends `object` to the page's chain.
void AddToPage(Handle header, int page, Handle object) {
    FormPage& entry = FormPages(header)[page];
    if (entry.first == nullptr) {
        entry.first = object;
    } else {
        // The old last object must get its link before entry.last moves on, or the new object
        // could not be reached from the page's first.
        ObjectOf(entry.last).next = object;
    }
    entry.last = object;
}

Handle TextWith(const char* characters) {
    const Handle text = NewTextObject();
    // Copies three bytes whatever the text, so callers pass three characters. The copy belongs to
    // the text object and is freed with it.
    ObjectAs<TextObject>(text).text = toolbox::CopyPointerToHandle(characters, 3);
    return text;
}

TEST(FormObjects, ConstructorsGiveTheirDefaults) {
    Handle text = NewTextObject();
    Handle box = NewGroupBoxObject();
    Handle active = NewActiveObject();
    Handle line = NewLineObject();
    Handle header = NewFormHeader();
    EXPECT_EQ(ObjectOf(text).kind, FormObjectKind::Text);
    EXPECT_EQ(ObjectAs<TextObject>(text).filled, 1);
    EXPECT_EQ(ObjectAs<TextObject>(box).filled, 0);
    EXPECT_EQ(ObjectOf(line).kind, FormObjectKind::Line);
    const ActiveObject& variable = ObjectAs<ActiveObject>(active);
    EXPECT_EQ(variable.runIndex, -1);
    EXPECT_EQ(variable.groupLast, 1);
    EXPECT_EQ(variable.eventMask, 0xFFFFFFFEu);
    const FormHeader& form = ObjectAs<FormHeader>(header);
    EXPECT_EQ(form.formFlags, 0xFEFD27FFu);
    EXPECT_EQ(form.width, -1);
    EXPECT_EQ(form.maxWidth, 32767);
    EXPECT_EQ(FormPages(header).size(), 2u);
    // Disposing takes the handle by reference and clears it, hence the list of addresses. It also
    // works on a single object without a header.
    for (Handle* object : {&text, &box, &active, &line, &header}) DisposeFormObjectList(*object);
    EXPECT_EQ(header, nullptr);
}

TEST(FormObjects, DefaultAttributesDependOnTheChoiceAlone) {
    for (const FormObjectKind kind : {FormObjectKind::Field, FormObjectKind::Active}) {
        EXPECT_EQ(GetDefaultObjectAttributes(kind, 0), 0x009801FAu);
        EXPECT_EQ(GetDefaultObjectAttributes(kind, 3), 0x009801F0u);
    }
}

// Page 0 linked in front of page 2, a text on each page, a variable with extras and a value list,
// a list drop-down with a look state: each block is freed once, and none is left.
TEST(FormObjects, DisposingAFormFreesEveryBlockOnce) {
    const size_t before = LiveHandleCount();
    Handle header = NewFormHeader();
    ASSERT_EQ(SetFormLastPage(header, 2), kNoError);
    AddToPage(header, 0, TextWith("abc"));
    AddToPage(header, 1, TextWith("def"));
    const Handle variable = NewActiveObject();
    ObjectAs<ActiveObject>(variable).extras = NewObjectExtrasHandle();
    ObjectAs<ActiveObject>(variable).valueList = toolbox::NewHandle(8);
    AddToPage(header, 2, variable);
    const Handle dropDown = NewActiveObject();
    ObjectAs<ActiveObject>(dropDown).objectType = active_type::kLookPopUpMenu;
    // For this type nextInGroup holds a block that the object owns. In the scrollable area below,
    // the same field points to the variable, which is freed as part of page 2 and must not be
    // freed through the link.
    ObjectAs<ActiveObject>(dropDown).nextInGroup = toolbox::NewHandle(4);
    AddToPage(header, 2, dropDown);
    // Scrollable areas link to one another without owning.
    const Handle area = NewActiveObject();
    ObjectAs<ActiveObject>(area).objectType = active_type::kScrollableArea;
    ObjectAs<ActiveObject>(area).nextInGroup = variable;
    AddToPage(header, 2, area);
    // From here a walk along page 0 runs on into page 2, so the three objects there can be reached
    // twice, through this link and through their own page entry.
    ObjectOf(FormPages(header)[0].last).next = FormPages(header)[2].first;

    DisposeFormObjectList(header);
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(LiveHandleCount(), before);
}

}  // namespace
}  // namespace kz
