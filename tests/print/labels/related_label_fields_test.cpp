// Fields of related tables on labels: the editor's field list holds them beneath the fields that
// relate to their tables, and a printed label shows each record's related record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "db/files/structure.h"
#include "platform/toolbox/printing.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_field_list.h"
#include "print/labels/label_file.h"
#include "print/labels/label_storage.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// Each party has a host, and the host a town; a label shows no BLOB.
constexpr const char* kApplication = R"(tables:
  - name: Hosts
    fields:
      - {name: Code, type: alpha, length: 4, indexed: true}
      - {name: Name, type: alpha, length: 20}
      - {name: Town, type: alpha, length: 4, relation: {table: Towns, field: Code, automatic: one}}
  - name: Parties
    fields:
      - {name: Title, type: alpha, length: 20}
      - {name: Host, type: alpha, length: 4, relation: {table: Hosts, field: Code, automatic: one}}
      - {name: Poster, type: blob}
    forms:
      - name: Listed
        objects:
          - {field: Title, rect: [2, 10, 18, 200], framed: false}
    output form: Listed
  - name: Towns
    fields:
      - {name: Code, type: alpha, length: 4, indexed: true}
      - {name: Name, type: alpha, length: 20}
)";
// Tables are numbered from 1 in the order in which kApplication lists them. Hosts relates to
// Towns, which is declared after it, so that order has to suit these numbers and not the
// relations.
constexpr TableNumber kHosts = 1;
constexpr TableNumber kParties = 2;
constexpr TableNumber kTowns = 3;

// Reads one level of the list, leaving sublists to a call of their own. A null list gives no
// texts, so a missing sublist shows up as a failed comparison rather than a crash.
std::vector<std::string> Texts(const HierList* list) {
    std::vector<std::string> texts;
    for (const HierListItem* item = list != nullptr ? list->firstItem : nullptr; item != nullptr;
         item = item->next) {
        texts.emplace_back(item->text.View());
    }
    return texts;
}

// Gives the first row of this level with the text, or null when there is none. Unlike in Texts,
// the list itself must not be null. The result points into the list and is good for as long as the
// list's items are.
const HierListItem* ItemNamed(const HierList* list, std::string_view text) {
    for (const HierListItem* item = list->firstItem; item != nullptr; item = item->next) {
        if (item->text.View() == text) return item;
    }
    return nullptr;
}

class RelatedLabelFields : public test::LanguageTest {
protected:
    // No records are made here: the field list needs just the structure, and the printing test
    // creates its own.
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenApplication({{"application.yaml", kApplication}}), "");
    }
};

TEST_F(RelatedLabelFields, TheFieldListHoldsTheRelatedTablesBeneathTheirFields) {
    HierList list;
    InitHierList(&list, PresetSelection::No, 31);
    BuildLabelFieldList(kParties, &list);
    // Poster is left out, and Texts does not descend, so the fields of Hosts are not expected at
    // this level.
    EXPECT_EQ(Texts(&list), (std::vector<std::string>{"Title", "Host"}));
    const HierListItem* host = ItemNamed(&list, "Host");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->sublist, nullptr);
    EXPECT_EQ(Texts(host->sublist), (std::vector<std::string>{"Code", "Name", "Town"}));
    // The second step of the chain: Host in Parties leads to Hosts, and Town there leads on to
    // Towns, so the list must follow relations of related tables too.
    const HierListItem* town = ItemNamed(host->sublist, "Town");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(Texts(town->sublist), (std::vector<std::string>{"Code", "Name"}));

    // A row names its own table's field.
    list.selectedRow = 0;
    // Hosts and Towns both have a field called Name, so the row is looked up in Town's own
    // sublist; the text alone would not tell which table is meant. The choice must then come back
    // as table 3, field 2.
    ASSERT_TRUE(SelectHierListItem(&list,
                                   const_cast<HierListItem*>(ItemNamed(town->sublist, "Name")),
                                   ExpandSelected::No, kAlwaysScroll));
    const std::optional<LabelFieldChoice> chosen = SelectedLabelField(&list);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->table, kTowns);
    EXPECT_EQ(chosen->field, 2);
    // Comes last because host and town point at items of this list.
    DisposeHierList(&list);
}

TEST_F(RelatedLabelFields, ALabelPrintsTheRelatedRecordsValues) {
    const fs::path folder = test::ScratchFolder() / "related_labels";
    fs::remove_all(folder);
    fs::create_directories(folder);
    LabelDocument document = NewLabelDocumentValues();
    // One column of four rows holds the three parties on a single sheet, one label for each.
    document.labelsAcross = 1;
    document.labelsDown = 4;
    document.labelRect = {0, 0, 100, 300};
    LabelElement look = LabelDocument::NewDefaultElement();
    look.justification = label_justification::kLeft;
    const std::optional<int> element = AddFieldElement(document, kParties, 1, {10, 10}, look);
    ASSERT_TRUE(element);
    // Each call extends the same element, joining the new field to its text with a plus sign; on
    // paper the values stand apart by a space.
    AddFieldToElement(document, *element, kHosts, 2, FieldPlacement::SameLine);
    AddFieldToElement(document, *element, kTowns, 2, FieldPlacement::SameLine);
    // From 10 to 290 there is room for all three values on one line, still inside the label's 300
    // points.
    document.elements[static_cast<size_t>(*element)].rect.right = 290;
    EXPECT_EQ(document.elements[1].text, "[Parties]Title+[Hosts]Name+[Towns]Name");
    const fs::path file = folder / "parties.lbl";
    const ByteVector bytes = EncodeLabelDocument(document);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));

    const fs::path pdf = folder / "parties.pdf";
    toolbox::SetPrintDestination(pdf.string());
    // Garden and Supper share host EF, with Picnic's AB sorted between them, so the related
    // records must change from label to label and back again. Values left over from the label
    // before would print the wrong name. For Picnic, AB finds Ada, whose town OS finds Oslo.
    const std::string ok = RunMethod(
        "CreateRecord([Towns])\n[Towns]Code := \"OS\"\n[Towns]Name := \"Oslo\"\n"
        "SaveRecord([Towns])\n"
        "CreateRecord([Towns])\n[Towns]Code := \"BR\"\n[Towns]Name := \"Bremen\"\n"
        "SaveRecord([Towns])\n"
        "CreateRecord([Hosts])\n[Hosts]Code := \"AB\"\n[Hosts]Name := \"Ada\"\n"
        "[Hosts]Town := \"OS\"\nSaveRecord([Hosts])\n"
        "CreateRecord([Hosts])\n[Hosts]Code := \"EF\"\n[Hosts]Name := \"Elena\"\n"
        "[Hosts]Town := \"BR\"\nSaveRecord([Hosts])\n"
        "CreateRecord([Parties])\n[Parties]Title := \"Garden\"\n[Parties]Host := \"EF\"\n"
        "SaveRecord([Parties])\n"
        "CreateRecord([Parties])\n[Parties]Title := \"Picnic\"\n[Parties]Host := \"AB\"\n"
        "SaveRecord([Parties])\n"
        "CreateRecord([Parties])\n[Parties]Title := \"Supper\"\n[Parties]Host := \"EF\"\n"
        "SaveRecord([Parties])\n"
        "AllRecords([Parties])\nOrderBy([Parties]; [Parties]Title; >)\n"
        "PrintLabels([Parties]; \"C:" +
        file.string() + "\"; *)\n$0 := ConvertToText(OK)");
    // Reset ahead of the ASSERT, which would leave the test at once and keep the destination set
    // for later prints.
    toolbox::SetPrintDestination({});
    ASSERT_EQ(ok, "1");
    const std::string printed = test::PrintedText(pdf);
    // Looking for the whole phrase shows that a title, its host and the host's town stand together
    // on one label, which separate searches for the three words would not.
    for (const char* label : {"Garden Elena Bremen", "Picnic Ada Oslo", "Supper Elena Bremen"}) {
        EXPECT_NE(printed.find(label), std::string::npos) << label << "\n" << printed;
    }
}

}  // namespace
}  // namespace kz
