/*
 * Builds form documents node by node and checks how they are sorted, walked, drawn, saved and
 * loaded. AddButton appends a variable to the current page, and Names reads a page back in chain
 * order for comparison. The loading tests share a fixture that keeps a fresh structure file open
 * in the global StructureResourceFile. A form must be added there as a FOKZ resource before
 * SetForm and Load can find it, while LoadData takes a handle directly. Methods lie beside the
 * forms as CCKZ resources, and nodes refer to them by number.
 */
#include "forms/nodes/form_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/files/fields.h"
#include "db/files/structure_file.h"
#include "forms/iff/iff.h"
#include "forms/iff/iff_form.h"
#include "foundation/last_error.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "support/resource_test.h"

namespace kz {
namespace {

// Page(-1) is the current page, so a caller that wants another page calls SetCurrentPage first.
// The document takes ownership of the node; the returned pointer is valid only while the document
// holds it. Rectangles are given as top, left, bottom, right.
FormVariableNode* AddButton(FormDocument& document, const char* name, Rect rect) {
    auto node = std::make_unique<FormVariableNode>(&document);
    node->variableName = name;
    node->name = name;
    node->objectType = 2;
    node->rect = rect;
    FormVariableNode* added = node.get();
    FormNodeList& page = *document.Page(-1);
    document.InsertAfter(std::move(node), page.Last());
    return added;
}

std::vector<std::string> Names(FormDocument& document, int page) {
    std::vector<std::string> names;
    for (FormObjectNode* node = document.GetPageFirstObject(page); node; node = node->next)
        names.push_back(node->name.ToString());
    return names;
}

// Tops that lie close together count as one row, and within a row the left edge decides. right
// (top 12) and left (top 15) differ by 3, so left edge 10 comes before 100; lowLeft (top 20) is 5
// below left and starts a new row. The caption has the smallest top of all and still ends up last,
// so a text does not compete with the variables for a place.
TEST(FormDocuments, EntryOrderFollowsRowsAndColumns) {
    FormDocument document;
    AddButton(document, "lowLeft", {20, 10, 30, 50});  // 5 pixels below: a row of its own
    AddButton(document, "right", {12, 100, 22, 150});  // 3 pixels below the next: the same row
    AddButton(document, "left", {15, 10, 25, 50});
    auto text = std::make_unique<FormTextNode>(&document);
    text->name = "caption";
    text->rect = Rect(0, 0, 10, 10);
    document.InsertAfter(std::move(text), document.Page(-1)->Last());
    document.SortEntryOrder(EntrySort::EveryPage);
    EXPECT_EQ(Names(document, 1),
              (std::vector<std::string>{"left", "right", "lowLeft", "caption"}));

    FormDocument kept;
    AddButton(kept, "second", {50, 0, 60, 10});
    AddButton(kept, "first", {0, 0, 10, 10});
    // first lies 50 pixels above second, so a sort by rows would swap them; with keepOrder set,
    // the save must leave the chain as it was inserted.
    kept.properties.keepOrder = true;
    OwnedHandle saved(toolbox::NewHandle(0));
    ASSERT_TRUE(kept.SaveToHandle(saved.get()));
    EXPECT_EQ(Names(kept, 1), (std::vector<std::string>{"second", "first"}));
}

TEST(FormDocuments, AFailedSaveLeavesTheDestinationAsItWas) {
    FormDocument document;
    FormVariableNode* broken = AddButton(document, "vBroken", {0, 0, 10, 10});
    // The node owns its extras, so reset hands the new block over to it. The short block makes the
    // save fail, and the destination must then keep its three bytes in both size and content.
    broken->extras.reset(toolbox::NewHandle(10));  // shorter than any extras record
    const uint8_t before[] = {1, 2, 3};
    OwnedHandle destination(toolbox::CopyPointerToHandle(before, sizeof before));
    EXPECT_FALSE(document.SaveToHandle(destination.get()));
    ASSERT_EQ(toolbox::GetHandleSize(destination.get()), 3);
    EXPECT_EQ((*destination)[2], 3);
}

TEST(FormDocuments, PagesOutsideTheFormHaveNoObjects) {
    FormDocument document;
    AddButton(document, "only", {0, 0, 10, 10});
    EXPECT_NE(document.GetPageFirstObject(1), nullptr);
    EXPECT_EQ(document.GetPageFirstObject(document.LastPage() + 1), nullptr);
    EXPECT_EQ(document.GetPageFirstObject(-2), nullptr);
    EXPECT_EQ(document.CountPageObjects(-1), 1);
}

TEST(FormDocuments, TheCursorWalksGroupsAndMarkedNodes) {
    FormNodeList list;
    auto group = std::make_unique<FormGroupNode>(nullptr);
    group->name = "group";
    for (const char* name : {"inner1", "inner2"}) {
        auto child = std::make_unique<FormRectNode>(nullptr);
        child->name = name;
        // The parent link is set by hand here. A walk that reaches inner2 has no next node left
        // inside the group and has to come back out to reach the group's sibling.
        child->parent = group.get();
        group->children.Append(std::move(child));
    }
    FormGroupNode* groupNode = group.get();
    list.Append(std::move(group));
    auto after = std::make_unique<FormRectNode>(nullptr);
    after->name = "after";
    list.Append(std::move(after));
    const auto walk = [](FormDocNodeList cursor) {
        std::vector<std::string> names;
        for (FormObjectNode* node = cursor.Current(); node; node = cursor.Next())
            names.push_back(node->name.ToString());
        return names;
    };
    using Groups = FormDocNodeList::Groups;
    EXPECT_EQ(walk(FormDocNodeList(list.First(), Groups::Descend)),
              (std::vector<std::string>{"group", "inner1", "inner2", "after"}));
    EXPECT_EQ(walk(FormDocNodeList(list.First(), Groups::Skip)),
              (std::vector<std::string>{"group", "after"}));
    EXPECT_EQ(walk(FormDocNodeList::OfGroup(*groupNode)),
              (std::vector<std::string>{"inner1", "inner2"}));
    // The third argument limits the walk to marked nodes. Nothing is marked yet, so even Current()
    // must be null; once the last node is marked it is the one result, though the walk starts at
    // the unmarked group.
    EXPECT_TRUE(walk(FormDocNodeList(list.First(), Groups::Descend, true)).empty());
    list.Last()->marked = 1;
    EXPECT_EQ(walk(FormDocNodeList(list.First(), Groups::Descend, true)),
              (std::vector<std::string>{"after"}));
}

// The picture is as large as the objects and shows the background page's frame under the page.
TEST(FormDocuments, APageBecomesAPictureOfItsLayout) {
    FormDocument document;
    auto frame = std::make_unique<FormRectNode>(&document);
    frame->rect = Rect(0, 0, 40, 60);
    frame->framed = 1;
    frame->penWidth = frame->penHeight = 1;
    frame->penPattern = kBlackPattern;
    // InsertAfter works on the current page, so page 0, the background, is chosen for the frame
    // and page 1 for the button. A null predecessor puts the node at the front.
    document.SetCurrentPage(0);
    document.InsertAfter(std::move(frame), nullptr);
    document.SetCurrentPage(1);
    AddButton(document, "bOK", {10, 10, 30, 50});
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, Rect(0, 0, 100, 100));
    ASSERT_NE(world, nullptr);
    {
        // The inner block restores the former port before the world is disposed of; otherwise the
        // current port would refer to a surface that is gone.
        const ScopedPort port(world);
        OwnedHandle picture(document.RenderPageToPicture(1, true));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(PictureFrame(picture.get()), Rect(0, 0, 40, 60));
        toolbox::DrawPicture(picture.get(), Rect(0, 0, 40, 60));
        // Row 0, column 30 lies on the frame's top line. Row 20, column 55 lies between the
        // button's right edge at 50 and the frame's right line at 59, so neither object draws
        // there.
        EXPECT_EQ(world->surface.ColorAt({0, 30}), kBlackPixel);
        EXPECT_NE(world->surface.ColorAt({20, 55}), kBlackPixel);  // the ground the look paints
    }
    toolbox::DisposeGraphicsWorld(world);
}

class FormDocumentLoading : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        StructureResourceFile = ResFileCreate("doc.rsr", 0, "KZKZ"_code, "BAS5"_code);
        ASSERT_NE(StructureResourceFile, kNoResFile);
    }
    void TearDown() override {
        EXPECT_EQ(ResFileCloseFile(StructureResourceFile), kNoError);
        StructureResourceFile = kNoResFile;
        ResourceTest::TearDown();
    }
};

TEST_F(FormDocumentLoading, ASavedFormLoadsAgainAndAMissingOneFails) {
    FormDocument original;
    AddButton(original, "bOK", {40, 100, 60, 180});
    AddButton(original, "bCancel", {40, 10, 60, 90});
    original.properties.title = "Saved";
    // A bare handle, because adding it as a resource hands it over to the resource file; an owning
    // wrapper would free it a second time.
    Handle saved = toolbox::NewHandle(0);
    ASSERT_TRUE(original.SaveToHandle(saved));
    {
        const CurrentResFileScope structure(StructureResourceFile);
        ASSERT_EQ(ResFileAddResource(saved, "FOKZ"_code, 3), kNoError);
    }
    FormDocument loaded;
    loaded.SetForm(3);
    ASSERT_TRUE(loaded.Load());
    // Both buttons have top 40 and share a row, so bCancel at left 10 comes before bOK at left 100
    // although it was added second.
    EXPECT_EQ(Names(loaded, 1), (std::vector<std::string>{"bCancel", "bOK"}));
    EXPECT_EQ(loaded.properties.title.View(), "Saved");
    EXPECT_EQ(loaded.GetPageFirstObject(1)->owner, &loaded);
    // The size is measured from the form's origin: 180 is bOK's right edge and 60 the common
    // bottom, with nothing taken off for the empty 10 pixels left of bCancel.
    loaded.ComputeSize();
    EXPECT_EQ(loaded.Width(), 180);
    EXPECT_EQ(loaded.Height(), 60);

    FormDocument missing;
    missing.SetForm(99);
    EXPECT_FALSE(missing.Load());
    EXPECT_NE(LastError, kNoError);
    EXPECT_EQ(missing.GetPageFirstObject(1), nullptr);
}

// A text, a field that its table has, one that it lacks, and a group with a line.
TEST_F(FormDocumentLoading, AnOldFormBecomesNodesWithoutTheFieldsItsTableLacks) {
    ByteWriter old(kNativeOrder);
    old.U8(13);
    old.U8(0);
    old.I16(1);
    old.U16(static_cast<uint16_t>(FormObjectKind::Text));
    old.WriteRect({0, 0, 10, 40});
    old.Zeros(20);
    old.I16(2);
    old.Bytes(AsBytes("Hi"));
    // The table below has ten fields, so 1 exists while 12 and 13 do not. Two missing fields are
    // needed to show that the message comes once for the form and not once per field.
    for (const int16_t number : {1, 12, 13}) {
        old.U16(static_cast<uint16_t>(FormObjectKind::Field));
        old.WriteRect({20, 0, 36, 100});
        old.Zeros(6);
        old.I16(number);
        old.Zeros(12);
        old.U16(0);  // an empty format, padded
        old.I16(0);  // no entry rules
    }
    old.U16(static_cast<uint16_t>(FormObjectKind::Group));
    old.WriteRect({40, 0, 80, 80});
    old.U16(static_cast<uint16_t>(FormObjectKind::Line));
    old.WriteRect({50, 0, 50, 80});
    old.Zeros(26);
    old.U16(0);
    old.U16(0);
    {
        const CurrentResFileScope structure(StructureResourceFile);
        ASSERT_EQ(ResFileAddResource(NewHandleFrom(old.View()), "FOKZ"_code, 4), kNoError);
        // Six bytes fewer removes both end marks and the last two bytes of the line record, so
        // reading the line runs past the end of the data.
        ByteVector cut(old.View().begin(), old.View().end() - 6);
        ASSERT_EQ(ResFileAddResource(NewHandleFrom(cut), "FOKZ"_code, 5), kNoError);
    }
    FieldArray fields;
    fields.descriptors.resize(10);
    FormDocument document;
    document.SetTable(&fields);
    document.SetForm(4);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(document.Load());
    const std::string told = testing::internal::GetCapturedStderr();
    // Equal first and last positions rule out a second message, but they are also equal when there
    // is no message at all, which is why the next check is needed too.
    EXPECT_EQ(told.find("left out"), told.rfind("left out")) << "told once: " << told;
    EXPECT_NE(told.find("left out"), std::string::npos) << told;
    std::vector<FormObjectKind> kinds;
    for (FormObjectNode* node = document.GetPageFirstObject(1); node; node = node->next)
        kinds.push_back(node->Kind());
    EXPECT_EQ(kinds, (std::vector<FormObjectKind>{FormObjectKind::Text, FormObjectKind::Field,
                                                  FormObjectKind::Group}));
    const auto& group = static_cast<FormGroupNode&>(*document.Page(1)->Last());
    ASSERT_NE(group.children.First(), nullptr);
    EXPECT_EQ(group.children.First()->parent, &group);
    EXPECT_FALSE(document.GetPageFirstObject(1)->name.empty());

    FormDocument quiet;
    quiet.SetTable(&fields);
    quiet.SetForm(4);
    quiet.SetLoadMessages(FormDocument::LoadMessages::Quiet);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(quiet.Load());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    FormDocument overrun;
    overrun.SetForm(5);
    EXPECT_FALSE(overrun.Load());
    // After the failure the document is an empty form of one page; what was read before the cut is
    // not kept.
    EXPECT_EQ(overrun.LastPage(), 1);
    EXPECT_EQ(overrun.GetPageFirstObject(1), nullptr);
}

// A variable followed by the code of its method, as a form that carries its methods along has it.
class VariableWithMethod : public FormVariableNode {
public:
    using FormVariableNode::FormVariableNode;
    ResultCode WriteChunk(FormChunkWriter& writer, IffContext& context) override {
        // The variable's own chunk has to come first, since loading gives a method chunk to the
        // object before it. If writing the variable fails, the error is passed on and no method
        // chunk follows.
        const ResultCode written = FormVariableNode::WriteChunk(writer, context);
        if (written != kIffOk) return written;
        return IffPutChunk(context, kMethodChunk, sizeof kCode, kCode);
    }
    // Five bytes is an odd length, so a pad byte wrongly counted as code would show when the bytes
    // are compared.
    static constexpr uint8_t kCode[] = {1, 2, 3, 4, 5};
};

TEST_F(FormDocumentLoading, AMethodCarriedInTheFormBecomesAMethodResourceOfItsOwn) {
    {
        const CurrentResFileScope structure(StructureResourceFile);
        ASSERT_EQ(ResFileAddResource(NewHandleFrom(AsBytes("in use")), "CCKZ"_code, 1), kNoError);
    }
    FormDocument original;
    auto node = std::make_unique<VariableWithMethod>(&original);
    node->variableName = "vTotal";
    node->rect = {10, 10, 30, 110};
    original.InsertAfter(std::move(node), nullptr);
    AddButton(original, "bOK", {40, 100, 60, 180});
    OwnedHandle saved(toolbox::NewHandle(0));
    ASSERT_TRUE(original.SaveToHandle(saved.get()));

    const CurrentResFileScope structure(StructureResourceFile);
    FormDocument loaded;
    ASSERT_TRUE(loaded.LoadData(saved.get()));
    const auto& variable = static_cast<const FormVariableNode&>(*loaded.GetPageFirstObject(1));
    ASSERT_EQ(variable.variableName.View(), "vTotal");
    ASSERT_NE(variable.methodId, 0);
    EXPECT_NE(variable.methodId, 1) << "a number the file already uses";
    const Handle method = ResFileGetResource("CCKZ"_code, variable.methodId);
    ASSERT_NE(method, nullptr);
    const std::span<const uint8_t> code = HandleBytes(method);
    EXPECT_EQ(
        ByteVector(code.begin(), code.end()),
        ByteVector(std::begin(VariableWithMethod::kCode), std::end(VariableWithMethod::kCode)));
    const auto& button = static_cast<const FormVariableNode&>(*variable.next);
    EXPECT_EQ(button.methodId, 0) << "the code belongs to the object before it";
}

// The package's form names methods 3 and 4; the application already has a method 3 of its own.
TEST_F(FormDocumentLoading, AnImportedPackageFormBringsItsMethodsUnderFreeNumbers) {
    const ResFileRef package = ResFileCreate("package.rsr", 0, "KZKZ"_code, "BAS5"_code);
    ASSERT_NE(package, kNoResFile);
    const auto put = [](ResFileRef file, FourCharCode type, ResourceId id, const char* bytes) {
        const CurrentResFileScope current(file);
        EXPECT_EQ(ResFileAddResource(NewHandleFrom(AsBytes(bytes)), type, id), kNoError);
    };
    // ResFileGet1Resource looks in the current file alone. A search through the other open files
    // could find the package's copy and hide a method that was not brought over.
    const auto bytesOf = [](ResFileRef file, FourCharCode type, ResourceId id) {
        const CurrentResFileScope current(file);
        const Handle resource = ResFileGet1Resource(type, id);
        if (resource == nullptr) return std::string("none");
        const std::span<const uint8_t> bytes = HandleBytes(resource);
        return std::string(bytes.begin(), bytes.end());
    };
    // Method 3 has a companion CCHE resource that must move to the same new number; method 4 has
    // none.
    put(package, "CCKZ"_code, 3, "total code");
    put(package, "CCHE"_code, 3, "total cache");
    put(package, "CCKZ"_code, 4, "count code");
    put(StructureResourceFile, "CCKZ"_code, 3, "own method");

    FormDocument form;
    AddButton(form, "bTotal", {10, 10, 30, 90})->methodId = 3;
    AddButton(form, "bCount", {40, 10, 60, 90})->methodId = 4;
    Handle saved = toolbox::NewHandle(0);
    ASSERT_TRUE(form.SaveToHandle(saved));
    {
        const CurrentResFileScope structure(StructureResourceFile);
        ASSERT_EQ(ResFileAddResource(saved, "FOKZ"_code, 9), kNoError);
    }

    // Form 9 is already in the structure file but still names the package's methods. The import
    // copies those methods over and changes the numbers inside the form to match.
    ASSERT_EQ(ImportPluginForm(9, package, StructureResourceFile), kNoError);
    FormDocument imported;
    imported.SetForm(9);
    ASSERT_TRUE(imported.Load());
    const auto& total = static_cast<const FormVariableNode&>(*imported.GetPageFirstObject(1));
    const auto& count = static_cast<const FormVariableNode&>(*total.next);
    ASSERT_EQ(total.variableName.View(), "bTotal");
    EXPECT_NE(total.methodId, 3) << "renumbered, for the file's own 3 stays";
    // 4 is free in the structure file and is kept. The new number for the other method must
    // therefore avoid 4 as well as 3.
    EXPECT_EQ(count.methodId, 4);
    EXPECT_EQ(bytesOf(StructureResourceFile, "CCKZ"_code, total.methodId), "total code");
    EXPECT_EQ(bytesOf(StructureResourceFile, "CCHE"_code, total.methodId), "total cache");
    EXPECT_EQ(bytesOf(StructureResourceFile, "CCKZ"_code, 3), "own method");
    EXPECT_EQ(bytesOf(StructureResourceFile, "CCKZ"_code, 4), "count code");
    EXPECT_EQ(ResFileCloseFile(package), kNoError);
}

}  // namespace
}  // namespace kz
