/*
 * Writes the raw files of a dossier, opens it with language commands and checks how accounts,
 * auxiliaries and entries are created, found and walked. Data travels through process variables: a
 * method fills them before a create command, load and walk commands fill them again, and OKGS
 * reports success. The open dossier and these variables keep their state between runs, so the
 * cases of a test depend on the ones before them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "language/variables/variable_access.h"
#include "platform/toolbox/paths.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// A dossier with no entries, made in a folder of the test's own; its path is the process variable
// `dossier`. Accounts may be given as record images of (number, name).
class DossierCommands : public test::LanguageTest {
protected:
    DossierCommands() {
        // Dossier paths have at most 80 characters.
        folder_ = test::ScratchFolder() / "dossier";
        // The tests of this class share one folder, so whatever an earlier test or run left there
        // has to go first.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    // A derived destructor runs before that of its base, so the language can still run a method
    // here. The result is ignored.
    ~DossierCommands() override { RunMethod("CloseDossier"); }

    // Each number becomes one 104-byte account record, and 0 stands for a free record. For {0,
    // 40100000} the header therefore starts with the 16-bit counts 1 in use and 1 free. The counts
    // must agree with the records that follow.
    void MakeDossier(const std::vector<int32_t>& accounts) {
        std::string header(2894 + 120, '\0');
        int16_t inUse = 0;
        int16_t free = 0;
        std::string records;
        for (const int32_t number : accounts) {
            std::string record(104, '\0');
            std::memcpy(record.data(), &number, 4);
            const int16_t none = -1;
            // These four 16-bit fields hold -1 for "no link"; the zero fill alone would not say
            // that.
            for (const size_t chain : {4, 6, 40, 42}) std::memcpy(record.data() + chain, &none, 2);
            records += record;
            ++(number != 0 ? inUse : free);
        }
        std::memcpy(header.data(), &inUse, 2);
        std::memcpy(header.data() + 2, &free, 2);
        Write("Books", header);
        Write("Books.CPT", records);
        for (const char* suffix : {".ECR", ".Cl-Fo", ".Aux", ".adr"})
            Write(std::string("Books") + suffix, "");
        // The variable holds the path without a suffix, which names the header file and is also
        // the stem of the other files.
        SetProcessVariableValue("dossier",
                                OwnedValue::OfText(EngineFolderPathOf(folder_.string()) + "Books"));
    }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    int32_t AccountNumberAt(int record) const {
        std::ifstream file(folder_ / "Books.CPT", std::ios::binary);
        // Records are numbered from 1, so record 2 starts at byte 104. The number stays 0 when the
        // file is too short.
        file.seekg((record - 1) * 104);
        int32_t number = 0;
        file.read(reinterpret_cast<char*>(&number), 4);
        return number;
    }

    std::filesystem::path folder_;
};

TEST_F(DossierCommands, AccountsAreCreatedFoundAndWalkedInNumberOrder) {
    MakeDossier({});
    // A second account with the same number is refused. The short number 41 finds 41000000; 5
    // matches nothing, so the next account, 60100000, is loaded with OKGS 0, and 7 lies past the
    // last. The label is cut to 25 characters, counting its final space. The walk goes by number
    // although 60100000 was created first, and stepping past the end sets OKGS to 0.
    ExpectRuns({
        {"OpenDossier(dossier)\n$0 := OKGS", "1"},
        {"CNUM := 60100000\nCAND := 10\nCANC := 0\nCLIB := \"Purchases\"\nCreateAccount\n"
         "CNUM := 41000000\nCAND := 0\nCANC := 100\nCLIB := \"Clients and customers of the firm\"\n"
         "CreateAccount\n$0 := OKGS",
         "1"},
        {"CNUM := 41000000\nCreateAccount\n$0 := OKGS", "0"},
        {"LoadAccount(41)\n$0 := ConvertToText(CNUM) + \" \" + CLIB + ConvertToText(OKGS)",
         "41000000 Clients and customers of 1"},
        {"LoadAccount(5)\n$0 := ConvertToText(CNUM) + ConvertToText(OKGS)", "601000000"},
        {"LoadAccount(7)\n$0 := OKGS", "0"},
        {"$0 := \"\"\nFirstAccount\nWhile (Not(IsPastLastAccount))\n"
         "$0 := $0 + ConvertToText(CNUM) + \" \"\nNextAccount\nEndWhile\n"
         "NextAccount\n$0 := $0 + ConvertToText(OKGS)",
         "41000000 60100000 0"},
    });
    RunMethod("CloseDossier");
    // Without an open dossier these commands raise an error and do not merely set OKGS.
    EXPECT_EQ(RunMethod("NextAccount"), Error(SyntaxError::DossierNotOpen));
    EXPECT_EQ(RunMethod("$0 := IsPastLastAccount"), Error(SyntaxError::DossierNotOpen));
    EXPECT_EQ(RunMethod("OpenDossier(dossier)\n$0 := ConvertToText(CNUM) + ConvertToText(OKGS)"),
              "410000001")
        << "the accounts were written, and the first is loaded";
}

TEST_F(DossierCommands, ANewAccountTakesAFreeRecordAndNeverALiveOne) {
    MakeDossier({0, 40100000});
    EXPECT_EQ(RunMethod("OpenDossier(dossier)\nCNUM := 70000000\nCreateAccount\n$0 := OKGS"), "1");
    // Read straight from disk: the new account took free record 1, and the live account in record
    // 2 is untouched.
    EXPECT_EQ(AccountNumberAt(1), 70000000);
    EXPECT_EQ(AccountNumberAt(2), 40100000);
    EXPECT_EQ(RunMethod("OpenDossier(dossier + \"Missing\")\n$0 := OKGS"), "0");
    // The failed open has also closed the dossier that was open before it.
    EXPECT_EQ(RunMethod("LoadAccount(401)"), Error(SyntaxError::DossierNotOpen));
    // Multiplying a text repeats it, so this path gains 120 characters and exceeds the limit of
    // 80.
    EXPECT_EQ(RunMethod("OpenDossier(dossier + \"/../\" * 30)\n$0 := OKGS"), "0");
}

TEST_F(DossierCommands, AuxiliariesEntriesAndLettering) {
    MakeDossier({41100000, 60000000});
    // The search text may stand anywhere in a name, so "pon" finds Dupont. While the first entry's
    // -50 is not balanced, an entry with another EJOUR or EDAT is refused; one with the same two
    // values and +50 is accepted. Joined results read in parts: "1021" is ENUM 102 and `$ok` 1,
    // and "1027aab" is 102, EAUX 7 and ELET. Applying the code aab to the balanced pair turns it
    // into AAB. The last case keeps the two signs in separate totals, 50 and 50, instead of a net
    // 0.
    ExpectRuns({
        {"OpenDossier(dossier)\nACPT := 41100000\nANUM := 7\nALIB := \"Dupont\"\n"
         "AADR1 := \"1 rue Haute\"\nAAND := 0\nAANC := 0\nCreateAuxiliary\n"
         "ANUM := 8\nALIB := \"Martin\"\nAADR1 := \"\"\nCreateAuxiliary\n$0 := OKGS",
         "1"},
        {"LoadAccount(411)\nFindAuxiliary(\"pon\")\n$0 := ConvertToText(ANUM) + AADR1 + "
         "ConvertToText(AGEN)",
         "71 rue Haute1"},
        {"LoadAccount(411)\nFindAuxiliary(8)\n$0 := ALIB + AADR1", "MartinMartin"},
        {"LoadAccount(411)\nFindAuxiliary(0)\n$0 := OKGS", "0"},
        {"LoadAccount(411)\n$0 := \"\"\nFirstAuxiliary\nWhile (Not(IsPastLastAuxiliary))\n"
         "$0 := $0 + ALIB\nNextAuxiliary\nEndWhile",
         "DupontMartin"},
        {"ECPT := 411\nEAUX := 7\nEJOUR := 1\nEDAT := '2024-05-02'\nEVAL := -50\n"
         "ELIB := \"Invoice\"\nELET := \"aab\"\nEPIEC := \"F12\"\nCreateEntry\n$0 := OKGS",
         "1"},
        {"EJOUR := 2\nEVAL := 50\nCreateEntry\n$0 := OKGS", "0"},
        {"EJOUR := 1\nEDAT := '2024-05-03'\nCreateEntry\n$0 := OKGS", "0"},
        {"EDAT := '2024-05-02'\nEVAL := 50\nELIB := \"Payment\"\nCreateEntry\n$ok := OKGS\n"
         "LoadEntry(1)\n$0 := ConvertToText(ENUM) + ConvertToText($ok)",
         "1021"},
        {"LoadAccount(411)\nFindAuxiliary(7)\nFirstEntry\n$0 := \"\"\n"
         "While (Not(IsPastLastEntry))\n$0 := $0 + ELIB + ConvertToText(EVAL) + \" \"\n"
         "NextEntry\nEndWhile",
         "Invoice-50 Payment50 "},
        {"LoadEntry(1)\n$0 := ConvertToText(ENUM) + ConvertToText(EAUX) + ELET", "1027aab"},
        {"LoadEntry(1)\n$0 := IsPastLastEntry", "True"},
        {"LoadEntry(2)\n$0 := OKGS", "0"},
        {"LoadAccount(411)\nFindAuxiliary(7)\n$0 := NextLetteringCode", "aac"},
        {"LoadAccount(411)\nFindAuxiliary(7)\nFirstEntry\nApplyLetteringCode(\"aab\")\n"
         "LoadEntry(0)\n$0 := ELET + ConvertToText(OKGS)",
         "AAB1"},
        {"LoadAccount(411)\n$0 := ConvertToText(CPERD) + \" \" + ConvertToText(CPERC)", "50 50"},
    });
}

}  // namespace
}  // namespace kz
