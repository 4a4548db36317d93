// String lists written by each writer and read back by each reader: the resource through the
// toolbox, the cached reader, the class library and the commands, after the file has been closed
// and opened again; and the list of values of a form variable, as it is in memory and in a stored
// form of either byte order, through the web page of a tab strip.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/files/opening_hooks.h"
#include "document_folder.h"
#include "forms/form_object.h"
#include "forms/iff/iff_form.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/resources.h"
#include "language/values/arrays.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/standard_types.h"
#include "support/language_fixture.h"
#include "web/pages/form_objects_html.h"

namespace kz {
namespace {

using Items = std::vector<std::string>;

// A row of the tables in the test below: a function with the name that a failed check prints, so
// that one loop can run functions, static members and lambdas alike.
template <typename Signature>
struct Named {
    const char* name;
    std::function<Signature> call;
};

// Every writer and reader uses this one ID, so each list needs a file of its own.
constexpr ResourceId kList = 300;

// Nothing is escaped, so the items given to WriteByCommand must not contain quotes.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class StringListFormats : public test::LanguageTest {
protected:
    // The destructor's body runs before documents_ is destroyed, so resource files still open
    // after a failed check are closed while the folder object exists.
    ~StringListFormats() override { CloseLanguageResFiles(); }

    static ResourceFileRef File() {
        // The commands give a resource file as a time.
        return static_cast<ResourceFileRef>(GetProcessVariableValue("f").time);
    }

    // The process variable f gets a new value here, so a reference taken from File() earlier must
    // not be used afterwards. ASSERT_EQ in a helper ends the helper alone; the calling test goes
    // on.
    static void Reopen() {
        ASSERT_EQ(RunMethod("CloseResourceFile(f)\nf := OpenResourceFile(folder + \"lists.rsr\")\n"
                            "$0 := OK"),
                  "1");
    }

    // Builds one method that fills an array and stores it. For "one", "" and "three" it declares 3
    // elements and assigns $items{1} to $items{3}; an empty list declares 0 and assigns nothing.
    static void WriteByCommand(const Items& items) {
        std::string method = "DeclareTextArray($items; " + std::to_string(items.size()) + ")\n";
        for (size_t item = 0; item < items.size(); ++item)
            method += "$items{" + std::to_string(item + 1) + "} := " + Quoted(items[item]) + "\n";
        method += "ArrayToStringList($items; " + std::to_string(kList) + "; f)\n$0 := OK";
        ASSERT_EQ(RunMethod(method), "1");
    }

    // The array is the process variable aRead and not a local with $, so it can still be read
    // after the method has ended. The parameter is there to give all readers the same signature.
    static Items ReadIntoArray(const Items&) {
        RunMethod("StringListToArray(" + std::to_string(kList) + "; aRead; f)");
        const ArrayValue& array = AsArray(GetProcessVariableValue("aRead"));
        Items read;
        for (int32_t element = 1; element <= array.data.count; ++element)
            read.emplace_back(GetValueCellText(ViewArrayElement(array, element)));
        return read;
    }

    // Asks for one item more than was written. The extra one must be empty and is then dropped; a
    // text in its place stays and makes the comparison fail. Three items mean four reads, and an
    // empty second item is kept because just the last is looked at. An empty list still makes one
    // read, so back() has an element.
    static Items ReadItemByItem(const Items& items) {
        Items read;
        for (size_t item = 1; item <= items.size() + 1; ++item) {
            read.push_back(Evaluate("GetStringListItem(" + std::to_string(kList) + "; " +
                                    std::to_string(item) + "; f)"));
        }
        if (read.back().empty()) read.pop_back();
        return read;
    }

    test::DocumentFolder documents_{"string_lists"};
};

// The resource goes into the current resource file, which the caller must have set. From
// AddResource on the handle belongs to that file, so it is not disposed here.
void WriteEncoded(const Items& items) {
    const Handle list = NewHandleFrom(EncodeStringList(items));
    toolbox::AddResource(list, kStringListType, kList, "");
    ASSERT_EQ(toolbox::ResourceError(), kNoError);
}

// Each text is handed over to the array with its ownership. Pascal strings hold at most 255
// characters, the length of the longest item in the test.
void WriteByClassLibrary(const Items& items) {
    ObjectArray texts;
    for (const std::string& item : items) {
        auto text = std::make_unique<Text255>();
        text->SetPascal(item);
        texts.AppendObject(std::move(text));
    }
    ToolboxResourceFile file(toolbox::CurrentResourceFile());
    ASSERT_EQ(file.PutStringList(texts, kList, nullptr), kList);
}

// Reads one past the end like ReadItemByItem, here from the current resource file and not through
// f.
Items ReadByToolbox(const Items& items) {
    Items read;
    for (size_t item = 1; item <= items.size() + 1; ++item)
        read.emplace_back(toolbox::GetIndexedString(kList, static_cast<int>(item)).View());
    if (read.back().empty()) read.pop_back();
    return read;
}

// The ID is the same in every round, so strings still cached from an earlier file would show as a
// mismatch once the list changes.
Items ReadCached(const Items& items) {
    Items read;
    for (size_t item = 1; item <= items.size() + 1; ++item)
        read.emplace_back(GetIndStringCached(kList, static_cast<int16_t>(item)).View());
    if (read.back().empty()) read.pop_back();
    return read;
}

// The array knows its count, so no extra read is needed to find the end; its elements are numbered
// from 1.
Items ReadByClassLibrary(const Items&) {
    ObjectArray texts;
    ToolboxResourceFile(toolbox::CurrentResourceFile()).GetStringList(kList, texts);
    Items read;
    for (int32_t index = 1; index <= texts.GetCount(); ++index)
        read.emplace_back(texts.GetAt(index)->ToPascal().View());
    return read;
}

// A tab strip without an array in its variable shows its own list.
Items ReadByWebPage(Handle list) {
    // Takes over the handle and disposes of it. The valueList is cleared first, so that tabs does
    // not hold a disposed handle when it is destroyed.
    ActiveObject tabs;
    tabs.valueList = list;
    const Items labels = TabLabels(ValueCell(), tabs);
    tabs.valueList = nullptr;
    toolbox::DisposeHandle(list);
    return labels;
}

Handle ValueListInMemory(const Items& items) {
    return NewHandleFrom(EncodeValueList(items));
}

// Takes the list through its stored form and back. The handle in memory is disposed of here, while
// the decoded one goes to the caller, who must dispose of it.
Handle ValueListStored(const Items& items, ByteOrder order) {
    const Handle memory = ValueListInMemory(items);
    const Handle read = DecodeValueListChunk(EncodeValueListChunk(memory, order));
    toolbox::DisposeHandle(memory);
    return read;
}

// The lists cover the edges of the format: no items, an empty item between others, an item of the
// full 255 characters, and 256 items, a count that does not fit in one byte and would read as 1
// with its two bytes swapped.
TEST_F(StringListFormats, EveryWriterIsReadBackByEveryReader) {
    Items many;
    for (int item = 1; item <= 256; ++item) many.push_back("item " + std::to_string(item));
    const std::vector<Items> lists = {
        {}, {"one", "", "three"}, {std::string(255, 'x'), "last"}, many};
    const Named<void(const Items&)> writers[] = {
        {"encoded", WriteEncoded},
        {"command", WriteByCommand},
        {"class library", WriteByClassLibrary},
    };
    const Named<Items(const Items&)> readers[] = {
        {"toolbox", ReadByToolbox},
        {"cached", ReadCached},
        {"class library", ReadByClassLibrary},
        {"the array command", ReadIntoArray},
        {"the item command", ReadItemByItem},
    };
    // Both stored forms share one function, and the lambdas fix the byte order to give it the
    // signature of the table.
    const Named<Handle(const Items&)> valueLists[] = {
        {"in memory", ValueListInMemory},
        {"stored big-endian",
         [](const Items& items) { return ValueListStored(items, ByteOrder::Big); }},
        {"stored little-endian",
         [](const Items& items) { return ValueListStored(items, ByteOrder::Little); }},
    };
    for (const Items& items : lists) {
        for (const auto& writer : writers) {
            ASSERT_EQ(RunMethod("f := CreateResourceFile(folder + \"lists.rsr\")\n$0 := OK"), "1");
            {
                // The scope has its own block so that it ends before Reopen closes the file and
                // gives f a new value.
                const CurrentResourceFileScope current(File());
                writer.call(items);
            }
            Reopen();
            const CurrentResourceFileScope current(File());
            for (const auto& reader : readers) {
                // A failed check names the size, the writer and the reader, since the same line
                // runs for every combination of the three.
                EXPECT_EQ(reader.call(items), items) << items.size() << " items written by "
                                                     << writer.name << ", read by " << reader.name;
            }
            // The file is deleted so that the next writer, which uses the same name, starts with a
            // new one.
            ASSERT_EQ(RunMethod("CloseResourceFile(f)\nDeleteDocument(folder + \"lists.rsr\")\n"
                                "$0 := OK"),
                      "1");
        }
        // Value lists need no file; ReadByWebPage disposes of the handle that each call makes.
        for (const auto& list : valueLists)
            EXPECT_EQ(ReadByWebPage(list.call(items)), items) << items.size() << " " << list.name;
    }
}

}  // namespace
}  // namespace kz
