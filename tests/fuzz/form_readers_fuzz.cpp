/*
 * Damages saved forms in an interchange format and in an older layout, and runs each input through
 * two readers. The first kind of sample is a node tree put through the form writer, the second is
 * laid out by hand. Object lists are only built and disposed, but an input accepted as nodes or as
 * a document must also be writable again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/form_object.h"
#include "forms/iff/iff_form.h"
#include "forms/nodes/form_document.h"
#include "forms/nodes/form_nodes.h"
#include "forms/old_form_reader.h"
#include "foundation/window/object_extras.h"
#include "fuzz/fuzzer.h"
#include "platform/toolbox/memory.h"

namespace kz::test {
namespace {

// A form of a group of scrollable areas, a text, a field with entry rules and a variable with a
// list of values.
std::vector<FormNodeList> SamplePages() {
    std::vector<FormNodeList> pages(2);
    auto group = std::make_unique<FormGroupNode>(nullptr);
    group->rect = Rect(0, 0, 100, 200);
    for (int column = 0; column < 2; ++column) {
        auto area = std::make_unique<FormVariableNode>(nullptr);
        area->objectType = active_type::kScrollableArea;
        // The areas sit side by side, 0 to 50 and 50 to 100, inside the group's width of 200.
        area->rect = Rect(10, column * 50, 90, column * 50 + 50);
        group->children.Append(std::move(area));
    }
    // The group moves into the page only once its children are in, as the local pointer is empty
    // afterwards.
    pages[1].Append(std::move(group));
    auto text = std::make_unique<FormTextNode>(nullptr);
    EXPECT_EQ(text->SetText("Title"), kNoError);
    pages[0].Append(std::move(text));
    auto field = std::make_unique<FormFieldNode>(nullptr);
    field->format = "0.00";
    OwnedHandle extras(NewObjectExtrasHandle());
    // The rule is set while `extras` still owns the block, before the handle is moved into the
    // field.
    BlockAs<ObjectExtras>(extras.get())->mandatory = 1;
    field->SetExtras(std::move(extras));
    pages[1].Append(std::move(field));
    auto variable = std::make_unique<FormVariableNode>(nullptr);
    const uint8_t values[] = {'#', 'R', 'T', 'S', 1, 0, 2, 'o', 'k'};
    variable->valueList.reset(toolbox::CopyPointerToHandle(values, sizeof values));
    pages[1].Append(std::move(variable));
    return pages;
}

ByteVector Written(ByteOrder order) {
    OwnedHandle data(toolbox::NewHandle(0));
    EXPECT_TRUE(WriteIffForm(SamplePages(), data.get(), {}, nullptr, order));
    // The bytes are copied out because the handle does not outlive this function.
    const std::span<const uint8_t> bytes = HandleBytes(data.get());
    return {bytes.begin(), bytes.end()};
}

// A text, a line and, in a group, a scrollable area with entry rules.
ByteVector OldSample() {
    ByteWriter out(kNativeOrder);
    out.U8(kOldFormVersion);
    out.U8(0);
    out.I16(1);
    out.U16(static_cast<uint16_t>(FormObjectKind::Text));
    out.WriteRect({0, 0, 10, 40});
    out.Zeros(20);
    out.I16(2);
    out.Bytes(AsBytes("Hi"));
    out.U16(static_cast<uint16_t>(FormObjectKind::Line));
    // The line runs from 40 back to 0, so its rectangle has its right edge before its left.
    out.WriteRect({5, 40, 5, 0});
    out.Zeros(26);
    // The group's objects follow it directly and end at a zero kind, the same mark that ends the
    // page, so the sample needs two zeros to close.
    out.U16(static_cast<uint16_t>(FormObjectKind::Group));
    out.WriteRect({0, 0, 90, 90});
    out.U16(static_cast<uint16_t>(FormObjectKind::Active));
    out.WriteRect({10, 10, 80, 80});
    out.WritePStringField("aList", 12);
    out.Zeros(12);
    out.U8(active_type::kScrollableArea);
    out.Zeros(9);
    out.U8(1);
    out.U8('#');  // the format, padded
    out.I16(1);   // extras follow
    out.Zeros(36);
    out.WritePStringField("none", 32);
    out.U8(0);
    out.U8(0);
    out.U16(0);  // the group ends
    out.U16(0);  // the page ends
    return ByteVector(out.View().begin(), out.View().end());
}

TEST(FormReaderFuzz, InterchangeForms) {
    // With both byte orders as seeds, the mutations start from well-formed input of either kind.
    Fuzz("iff-form", {Written(ByteOrder::Little), Written(ByteOrder::Big)}, [](ByteSpan input) {
        OwnedHandle data(NewHandleFrom(input));
        Handle header = LoadIffForm(data.get());
        DisposeFormObjectList(header);
        FormNodePages nodes;
        if (ReadIffFormToNodes(data.get(), nullptr, nodes) == kIffOk) {
            OwnedHandle again(toolbox::NewHandle(0));
            EXPECT_TRUE(WriteIffForm(nodes.pages, again.get(), nodes.properties));
        }
    });
}

TEST(FormReaderFuzz, OldForms) {
    // The undamaged sample must be read without error here: the target below ignores the reader's
    // result, so a refused seed would go unnoticed there.
    Handle sample = nullptr;
    EXPECT_EQ(ReadOldForm(OldSample(), sample), kNoError);
    DisposeFormObjectList(sample);
    Fuzz("old-form", {OldSample()}, [](ByteSpan input) {
        // Starting from null leaves a defined value to dispose if the reader fails before setting
        // it.
        Handle header = nullptr;
        (void)ReadOldForm(input, header);
        DisposeFormObjectList(header);
        OwnedHandle data(NewHandleFrom(input));
        FormDocument document;
        if (document.LoadData(data.get())) {
            OwnedHandle saved(toolbox::NewHandle(0));
            EXPECT_TRUE(document.SaveToHandle(saved.get()));
        }
    });
}

}  // namespace
}  // namespace kz::test
