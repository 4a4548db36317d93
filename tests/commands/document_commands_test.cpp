/*
 * Runs methods that create, open, resize, rename, copy, move and list documents in a scratch
 * folder, then checks the shown result, the process variables left behind and the files on disk.
 * Methods build their paths by joining a name to the variable `folder`, and the C++ side reaches
 * the same files through the host path. Failures show up either as an error that becomes the
 * method's result or as a value such as OK, and the tests pin down which one each command uses.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "document_folder.h"
#include "language/variables/variable_access.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using enum SyntaxError;

// Each test works in a folder of its own, named in methods by the process variable `folder`.
class DocumentCommands : public test::LanguageTest {
protected:
    // Show of a process variable.
    static std::string Var(PStringView name) { return test::Show(GetProcessVariableValue(name)); }

    // The base fixture is constructed before this member, as it must be, because making the folder
    // also sets a process variable. A new object for each test takes the name of the test that is
    // running.
    test::DocumentFolder documents_{"documents"};
};

TEST_F(DocumentCommands, CreateOpenAppendAndClose) {
    documents_.Write("notes.txt", "four");
    // OK is copied to `done` straight after the command under test, because `$0` carries the
    // position and the document still has to be closed.
    EXPECT_EQ(RunMethod("$d := CreateDocument(folder + \"fresh.txt\")\ndone := OK\n"
                        "$0 := GetDocumentPosition($d)\nCloseDocument($d)"),
              "0");
    EXPECT_EQ(Var("done"), "1");
    EXPECT_TRUE(std::filesystem::exists(documents_.Host("fresh.txt")));
    // Appending starts at the end of the document, which holds the four bytes of "four".
    EXPECT_EQ(RunMethod("$d := AppendDocument(folder + \"notes.txt\")\n"
                        "$0 := GetDocumentPosition($d)\nCloseDocument($d)"),
              "4");
    // Creating a document that exists leaves it empty.
    EXPECT_EQ(RunMethod("$d := CreateDocument(folder + \"notes.txt\")\nCloseDocument($d)\n"
                        "$0 := GetDocumentSize(folder + \"notes.txt\")"),
              "0");
    // A failed open ends the method with its error, so the assignment from OK does not supply the
    // result.
    EXPECT_EQ(RunMethod("$d := OpenDocument(folder + \"missing.txt\")\n$0 := OK"),
              Error(kFileNotFound));
}

TEST_F(DocumentCommands, NamedPathsGetTheirTypesExtension) {
    // A name without an extension gets one, and `DOCUMENT` then holds the full path as it was
    // created, not as it was asked for.
    EXPECT_EQ(RunMethod("$d := CreateDocument(folder + \"report\")\nCloseDocument($d)\n"
                        "$0 := DOCUMENT"),
              Var("folder") + "report.TEX");
    // A full stop in a folder's name is not an extension.
    std::filesystem::create_directories(documents_.Host("a.b"));
    // The only full stop in the name given is in the folder `a.b`. A search that ignored the
    // separator would take it for an extension and add none. The extension is the first three
    // characters of the type, so WXYZ gives .WXY.
    EXPECT_EQ(RunMethod("$d := CreateDocument(folder + \"a.b\\\\report\"; \"WXYZ\")\n"
                        "CloseDocument($d)\n$0 := OK"),
              "1");
    EXPECT_TRUE(std::filesystem::exists(documents_.Host("a.b/report.WXY")));
}

TEST_F(DocumentCommands, NameOnlyOpeningNamesAndOpensNothing) {
    documents_.Write("kept.txt", "x");
    // With 3 as the last argument the command only stores the path in `DOCUMENT`. The reference
    // returned is zero, so there is nothing to close. `DOCUMENT` is reset first, so the path found
    // afterwards comes from this call.
    EXPECT_EQ(RunMethod("DOCUMENT := \"\"\n$d := OpenDocument(folder + \"kept.txt\"; \"\"; 3)\n"
                        "done := OK\n$0 := $d"),
              "'00:00:00'");
    EXPECT_EQ(Var("done"), "1");
    EXPECT_EQ(Var("DOCUMENT"), Var("folder") + "kept.txt");
}

TEST_F(DocumentCommands, DeletingSetsOK) {
    documents_.Write("gone.txt", "x");
    // The order matters: the first case removes the document, so the second finds nothing to
    // delete and reports that through OK, not as an error.
    ExpectRuns({
        {"DeleteDocument(folder + \"gone.txt\")\n$0 := OK", "1"},
        {"DeleteDocument(folder + \"gone.txt\")\n$0 := OK", "0"},
    });
    EXPECT_FALSE(std::filesystem::exists(documents_.Host("gone.txt")));
}

TEST_F(DocumentCommands, FileTypesMustBeWellFormed) {
    // A type of five characters is refused. Extensions are matched without regard to case, so QQX
    // registered for QQQQ also serves "list.qqx". An extension with no registered type gives
    // itself in capitals, and a name with no extension gives nothing, hence "ZZ//".
    ExpectRuns({
        {"AddFileTypeExtension(\"ABCDE\"; \"abc\")", Error(BadFileType)},
        {"AddFileTypeExtension(\"ABCD\"; \"\")", Error(BadExtension)},
        {"AddFileTypeExtension(\"QQQQ\"; \"QQX\"; \"Queue\")\n"
         "$0 := GetDocumentType(\"list.qqx\")",
         "QQQQ"},
        {"$0 := GetDocumentType(\"list.zz\") + \"/\" + GetDocumentType(\"list.\") + \"/\" + "
         "GetDocumentType(\"list\")",
         "ZZ//"},
    });
}

TEST_F(DocumentCommands, SettingATypeRenamesTheDocument) {
    documents_.Write("report.txt", "r");
    // Setting the type replaces the extension on disk: ZYXW turns .txt into .ZYX. The result
    // "undefined" shows that the method ended without an error.
    EXPECT_EQ(RunMethod("SetDocumentType(folder + \"report.txt\"; \"ZYXW\")"), "undefined");
    EXPECT_TRUE(std::filesystem::exists(documents_.Host("report.ZYX")));
    EXPECT_FALSE(std::filesystem::exists(documents_.Host("report.txt")));
}

TEST_F(DocumentCommands, PositionsStayInsideTheDocument) {
    documents_.Write("four.bin", "abcd");
    // Moving by -10 in four bytes stops at 0 and does not go before the start. Mode 3 counts from
    // the current position, so 3 - 1 gives 2. The case that cuts the document to two bytes comes
    // after the one that needs position 3, since they share the file. A reference of zero gives
    // -1.
    ExpectRuns({
        {"$d := OpenDocument(folder + \"four.bin\")\nSetDocumentPosition($d; -10; 2)\n"
         "$0 := GetDocumentPosition($d)\nCloseDocument($d)",
         "0"},
        {"$d := OpenDocument(folder + \"four.bin\")\nSetDocumentPosition($d; 3)\n"
         "SetDocumentPosition($d; -1; 3)\n$0 := GetDocumentPosition($d)\nCloseDocument($d)",
         "2"},
        {"$d := OpenDocument(folder + \"four.bin\")\nSetDocumentSize($d; 2)\n"
         "$0 := GetDocumentSize($d)\nCloseDocument($d)",
         "2"},
        {"$0 := GetDocumentPosition('0:00')", "-1"},
    });
}

TEST_F(DocumentCommands, FoldersAndDocumentsAreListed) {
    std::filesystem::create_directories(documents_.Host("inner"));
    documents_.Write("one.txt", "1");
    documents_.Write("two.txt", "22");
    // The lists go into process variables so that they can be read after the method ends.
    RunMethod("ListFolders(folder; f)\nListDocuments(folder; d)");
    EXPECT_EQ(Var("f"), "{inner}");
    EXPECT_EQ(Var("d"), "{one.txt, two.txt}");
    // A variable that held a number becomes an empty array for an empty folder, so 0 elements + OK
    // gives 1. A folder that does not exist is an error instead. TestPathName gives 0 for a
    // folder, 1 for a document and a negative code for neither.
    ExpectRuns({
        {"$f := 1\nListFolders(folder + \"inner\"; $f)\n$0 := CountArrayElements($f) + OK", "1"},
        {"ListFolders(folder + \"nowhere\"; $f)", Error(kFileNotFound)},
        {"$0 := TestPathName(folder + \"inner\")", "0"},
        {"$0 := TestPathName(folder + \"one.txt\")", "1"},
        {"$0 := TestPathName(folder + \"none\")", "-43"},
    });
}

TEST_F(DocumentCommands, DocumentsAreMovedAndCopied) {
    documents_.Write("a.txt", "alpha");
    documents_.Write("b.txt", "beta");
    // The cases build on one another. Copying onto a document that exists is refused unless "*" is
    // passed; after that copy, b.txt holds "alpha", and the move then takes a.txt away to c.txt.
    ExpectRuns({
        {"CopyDocument(folder + \"a.txt\"; folder + \"b.txt\")", Error(kFileNotFound)},
        {"CopyDocument(folder + \"a.txt\"; folder + \"b.txt\"; \"*\")\n$0 := OK", "1"},
        {"MoveDocument(folder + \"a.txt\"; folder + \"c.txt\")\n$0 := OK", "1"},
    });
    EXPECT_EQ(documents_.Read("b.txt"), "alpha");
    EXPECT_EQ(documents_.Read("c.txt"), "alpha");
    EXPECT_FALSE(std::filesystem::exists(documents_.Host("a.txt")));
}

TEST_F(DocumentCommands, AFailureTellsWhatTheEngineWasDoing) {
    documents_.Write("a.txt", "alpha");
    documents_.Write("b.txt", "beta");
    const struct {
        const char* source;
        const char* shown;
    } cases[] = {
        {"$d := OpenDocument(folder + \"missing.txt\")", "The document could not be opened."},
        {"$0 := GetDocumentSize(folder + \"missing.txt\")", "The document could not be opened."},
        {"CopyDocument(folder + \"a.txt\"; folder + \"b.txt\")",
         "The document could not be copied."},
        {"MoveDocument(folder + \"none.txt\"; folder + \"c.txt\")",
         "The document could not be moved."},
    };
    for (const auto& [source, shown] : cases) {
        // Notices gather across runs, so they are cleared before each case. The size is asserted
        // before the first element is read.
        Notices().clear();
        static_cast<void>(RunMethod(source));
        ASSERT_EQ(Notices().size(), 1u) << source;
        EXPECT_EQ(Notices()[0].message, shown) << source;
    }
}

TEST_F(DocumentCommands, PropertiesOfADocument) {
    documents_.Write("p.txt", "x");
    // The second argument locks the document, and the first value read back, `$l`, reports that
    // lock. It is lifted before the method ends, so the document is not left locked in the scratch
    // folder.
    EXPECT_EQ(RunMethod("SetDocumentProperties(folder + \"p.txt\"; True)\n"
                        "GetDocumentProperties(folder + \"p.txt\"; $l; $i; $cd; $ct; $md; $mt)\n"
                        "SetDocumentProperties(folder + \"p.txt\"; False)\n"
                        "done := OK\n$0 := $l & ($md > '2020-01-01')"),
              "True");
    EXPECT_EQ(Var("done"), "1");
    EXPECT_EQ(RunMethod("GetDocumentProperties(folder + \"none.txt\"; $l; $i; $cd; $ct; $md; $mt)"),
              Error(kFileNotFound));
}

TEST_F(DocumentCommands, TheEngineDescribesItself) {
    ExpectValues({
        {"GetVersionText(\"*\")", "F0010658"},
        {"GetVersionText", "0658"},
        {"AlwaysOne", "1"},
        {"IsCompiledMode", "False"},
        {"QueryEnvironment(\"ab\")", "-1"},
        {"QueryEnvironment(\"zzzz\")", std::to_string(-5551)},
        {"GetDataSegmentPath(7)", ""},
    });
    // No particular path is expected. Two calls must agree, and the path must end in a separator
    // so that a name can be joined to it directly.
    EXPECT_EQ(RunMethod("$0 := GetSystemFolder"), RunMethod("$0 := GetSystemFolder"));
    EXPECT_TRUE(RunMethod("$0 := GetSystemFolder").ends_with("\\"));
}

}  // namespace
}  // namespace kz
